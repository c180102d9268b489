#pragma once

// CPU time of the calling thread, for time budgets that a loaded machine (a parallel test run, a
// sanitizer build beside it) does not stretch the way it stretches wall time.

#include <QtCore/QtGlobal>

#include <ctime>

inline qint64 ThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
