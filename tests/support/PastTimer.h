#pragma once

// For a "nothing happened" check behind a timer of the code under test: returns once a timer of
// `intervalMs`, started by the code before this call, has fired (whatever the machine's speed),
// so that what it would have sent is on its way or there. A timer started later and a little
// longer than the code's (a coarse timer may fire up to 5 % late) fires after it.

#include "tests/support/TimeFactor.h"

#include <QtCore/QTimer>
#include <QtTest/QtTest>

inline bool WaitPastTimer(int intervalMs)
{
    bool fired = false;
    QTimer follower;
    follower.setSingleShot(true);
    follower.setTimerType(Qt::PreciseTimer);
    QObject::connect(&follower, &QTimer::timeout, [&fired] { fired = true; });
    const int followerMs = intervalMs + intervalMs / 20 + 20;
    follower.start(followerMs);
    return QTest::qWaitFor([&fired] { return fired; }, followerMs + 10000 * TimeFactor());
}
