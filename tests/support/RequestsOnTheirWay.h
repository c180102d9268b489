#pragma once

// Waiting for the requests a test started before the windows that sent them go: a window deleted
// with a request on its way aborts it, but what it already wrote may still reach the service after
// the test has ended (in the next test's round).

#include "api/Holvikapi.h"
#include "localservice/LocalService.h"
#include "tests/support/TimeFactor.h"

// True once no library object of this thread has a request on its way (answers in, their
// callbacks run); false after the give-up time.
inline bool NoRequestOnItsWay(int timeoutMs = 10000)
{
    return LocalService::SpinUntil([] { return Holvikapi::GetThreadRequestCount() == 0; }, timeoutMs * TimeFactor());
}
