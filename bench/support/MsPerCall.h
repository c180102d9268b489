#pragma once

// Milliseconds one call takes on average: a few warm-up calls, then as many as fit in `spanMs`.

#include <QtCore/QElapsedTimer>

#include <functional>

inline double MsPerCall(const std::function<void()>& call, int warmUp = 10, int spanMs = 1500)
{
    for (int i = 0; i < warmUp; ++i)
        call();
    QElapsedTimer timer;
    timer.start();
    long calls = 0;
    while (timer.elapsed() < spanMs) {
        call();
        ++calls;
    }
    return double(timer.nsecsElapsed()) / 1e6 / double(calls);
}
