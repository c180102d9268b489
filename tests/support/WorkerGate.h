#pragma once

// A gate at which worker threads wait, through a test seam's hook, until the test opens it: a
// decode is held on its worker while the test does something meanwhile. Opened at the latest when
// the gate goes out of scope, so that no worker is left waiting after a failed check.

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

class WorkerGate
{
public:
    WorkerGate() : opened_(promise_.get_future().share()) {}
    ~WorkerGate() { Open(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // For the seam: counts the worker's arrival, then waits until the gate opens (a minute at most).
    std::function<void()> Hook() const
    {
        return [arrived = arrived_, opened = opened_] {
            arrived->fetch_add(1);
            opened.wait_for(std::chrono::seconds(60));
        };
    }
    // How many workers came to the gate so far.
    int Arrived() const { return arrived_->load(); }
    void Open()
    {
        if (!open_)
            promise_.set_value();
        open_ = true;
    }

private:
    std::shared_ptr<std::atomic<int>> arrived_ = std::make_shared<std::atomic<int>>(0);
    std::promise<void> promise_;
    std::shared_future<void> opened_;
    bool open_ = false;
};
