#pragma once

// Turns the event loop until the condition holds; false after `timeoutMs`.

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <functional>

inline bool SpinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
