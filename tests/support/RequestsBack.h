#pragma once

// Before a test ends a session, or destroys the windows that asked: the requests that the
// library's objects of the application's thread sent have come back, and their callbacks have run
// (an answer read on a worker counts until then). Dropping them is not enough: one dropped while
// Qt's network thread is still opening its connection (a TLS handshake takes a while on a loaded
// machine) goes out all the same, after its test has ended. The web views' page requests count
// too (their network manager counts them). Not covered: requests of other threads (the event
// channel's poll), and ones the program sends itself without Holvikapi::CountRequestOnItsWay.

#include "api/Holvikapi.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtTest/QtTest>

#include <functional>

// `kept`: how many the test leaves on their way on purpose (answers the service holds). The count
// must stay there over a few turns of the event loop: a callback may send the next request a turn
// later. False when they did not come back in time.
inline bool WaitForRequestsBack(const std::function<int()>& kept = {}, int timeoutMs = 10000 * TimeFactor())
{
    QElapsedTimer clock;
    clock.start();
    int quietTurns = 0;
    while (quietTurns < 3) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(10);
        const bool quiet = Holvikapi::GetRequestsOnTheirWay() <= (kept ? kept() : 0);
        quietTurns = quiet ? quietTurns + 1 : 0;
    }
    return true;
}
