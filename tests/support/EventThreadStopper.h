#pragma once

// An event thread owned by a test: one that a failing test leaves running is stopped and waited
// for before it is deleted.

#include "events/ResponseEventThread.h"

#include <memory>

struct EventThreadStopper
{
    void operator()(ResponseEventThread* thread) const
    {
        thread->exit(0);
        thread->wait();
        delete thread;
    }
};
using EventThread = std::unique_ptr<ResponseEventThread, EventThreadStopper>;
