#pragma once

// "Nothing was sent" checked after the event that would come before it: once every request that
// the application's thread sent has come back (it is recorded by then), the service's `role` has
// recorded none since the last reset. A send that the code would make later, on a timer of its
// own, needs the wait for that timer first (PastTimer.h).

#include "localservice/LocalService.h"
#include "tests/support/RequestsBack.h"

inline bool NothingSent(const LocalService& service, LocalService::Role role)
{
    return WaitForRequestsBack() && service.RequestCount(role) == 0;
}
