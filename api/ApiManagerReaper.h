#pragma once

// Destroying a network manager waits up to 5 s for its HTTP thread, and a reply aborted while the
// server keeps sending (an endless header line, say) keeps that thread busy. The library therefore
// never destroys a manager on the thread that uses it: the manager moves to one process-wide
// thread and is destroyed there. A manager that never sent a request has no HTTP thread yet and is
// destroyed on its own thread: Qt queues network-configuration notices on that thread to an object
// inside the manager, and destroying it elsewhere races with their delivery. Internal to the library.

class QNetworkAccessManager;

class ApiManagerReaper
{
public:
    // Takes over `manager`, which has no parent and no reply left. With `later` it stays on this
    // thread until control returns to the event loop, for a manager that may be emitting a
    // signal further up the stack.
    static void Dispose(QNetworkAccessManager* manager, bool later);
    // Notes that `manager` has sent a request (and so has started its HTTP thread).
    static void MarkUsed(QNetworkAccessManager* manager);
};
