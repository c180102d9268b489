#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <ctime>

// The longest time the GUI thread let a 1 ms timer wait while it runs, in wall time and in the
// thread's own CPU time (on a busy machine the wall time also counts the waits for a core; the
// CPU time is what a quiet machine would wait).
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
            const qint64 cpu = ThreadCpuNs();
            longestCpuNs_ = qMax(longestCpuNs_, cpu - cpuMark_);
            cpuMark_ = cpu;
        });
        clock_.start();
        cpuMark_ = ThreadCpuNs();
        timer_.start();
    }
    double LongestMs() const { return qMax(longestNs_, clock_.nsecsElapsed()) / 1e6; }
    double LongestCpuMs() const { return qMax(longestCpuNs_, ThreadCpuNs() - cpuMark_) / 1e6; }

private:
    static qint64 ThreadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longestNs_ = 0;
    qint64 cpuMark_ = 0;
    qint64 longestCpuNs_ = 0;
};
