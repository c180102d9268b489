#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// The stop request of one event thread, shared with the deliveries it has handed to the GUI
// thread (they may outlive the thread object). Every wait of the thread (its pauses, a pending
// delivery) runs on this object's condition, so the stop cuts each of them short.
class EventStop
{
public:
    // Any thread: sets the flag and wakes every wait.
    void Request();
    bool IsRequested() const { return exit_.load(); }

    // Waits `ms` or until the stop; false when stopped (also when it already was).
    bool Pause(int ms);
    // Waits until `done` holds (checked with the lock held) or the stop is requested.
    void WaitUntil(const std::function<bool()>& done);
    // Runs `change` with the lock held, then wakes the waits.
    void Change(const std::function<void()>& change);

private:
    std::atomic<bool> exit_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};
