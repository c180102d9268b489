#pragma once

// Destroying a network manager waits up to 5 s for its HTTP thread, and a reply aborted while the
// server keeps sending (an endless header line, say) keeps that thread busy. The library therefore
// never destroys a manager on the thread that uses it: the manager moves to one process-wide
// thread and is destroyed there. Internal to the library.

class QNetworkAccessManager;

class ApiManagerReaper
{
public:
    // Takes over `manager`, which has no parent and no reply left. With `later` it stays on this
    // thread until control returns to the event loop, for a manager that may be emitting a
    // signal further up the stack.
    static void Dispose(QNetworkAccessManager* manager, bool later);
};
