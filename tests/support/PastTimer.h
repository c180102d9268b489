#pragma once

// For a check behind a timer of the code under test: a timer started after the code's, a little
// longer (a coarse timer may fire up to 5 % late), fires after it whatever the machine's speed.
// Once Wait() returns, what the code's timer sent is on its way or there, and what it did not
// send it will not send.

#include "tests/support/TimeFactor.h"

#include <QtCore/QTimer>
#include <QtTest/QtTest>

class PastTimer
{
public:
    // Start it after whatever starts the code's timer of `intervalMs`.
    explicit PastTimer(int intervalMs)
    {
        follower_.setSingleShot(true);
        follower_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&follower_, &QTimer::timeout, [this] { fired_ = true; });
        followerMs_ = intervalMs + intervalMs / 20 + 20;
        follower_.start(followerMs_);
    }

    bool Wait()
    {
        return QTest::qWaitFor([this] { return fired_; }, followerMs_ + 10000 * TimeFactor());
    }

private:
    QTimer follower_;
    int followerMs_ = 0;
    bool fired_ = false;
};

// The earliest that a coarse timer of `intervalMs` fires after it was started (Qt lets it fire up
// to 5 % early), less a millisecond of rounding in each of two clocks: a lower bound for a test
// that measures from before the timer started.
inline int CoarseTimerEarliestMs(int intervalMs)
{
    return intervalMs - intervalMs / 20 - 2;
}

inline bool WaitPastTimer(int intervalMs)
{
    PastTimer past(intervalMs);
    return past.Wait();
}
