/*
 * Every wait and every change shares one mutex and one condition. exit_ is atomic so that
 * IsRequested can read it without the lock. Request still sets it under the lock, so a waiter
 * between its predicate check and its sleep cannot miss the wake.
 */
#include "events/EventStop.h"

#include <chrono>

void EventStop::Request()
{
    Change([this] { exit_.store(true); });
}

bool EventStop::Pause(int ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // A negative or zero `ms` becomes a zero wait that only reports the flag; for example, -5
    // waits 0 ms.
    wake_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return exit_.load(); });
    return !exit_.load();
}

void EventStop::WaitUntil(const std::function<bool()>& done)
{
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [&] { return exit_.load() || done(); });
}

void EventStop::Change(const std::function<void()>& change)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        change();
    }
    wake_.notify_all();
}
