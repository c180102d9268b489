#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

// The longest time the GUI thread let a 1 ms timer wait while it runs.
class StallWatch
{
public:
    StallWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longestNs_ = qMax(longestNs_, clock_.nsecsElapsed());
            clock_.restart();
        });
        clock_.start();
        timer_.start();
    }
    double LongestMs() const { return qMax(longestNs_, clock_.nsecsElapsed()) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestNs_ = 0;
};
