#pragma once

// Work done on another thread, reported back on the thread of a receiver object: Post() queues a
// call to run there, and drops it when the receiver has been destroyed by then (the call is then
// destroyed without running). Made on the receiver's thread; Post() may be called from any thread,
// and the object may be copied into the worker. Until the posted call has run or been dropped (or,
// without one, the last copy has gone), it counts among the requests on their way
// (Holvikapi::GetRequestsOnTheirWay): a test that waits for them waits for the callback too.

#include "api/HolvikapiGlobal.h"

#include <functional>
#include <memory>

class QObject;

class HOLVIKAPI_EXPORT ApiHandoff
{
public:
    explicit ApiHandoff(QObject* receiver);

    void Post(std::function<void()> call) const;

private:
    struct Link;
    std::shared_ptr<Link> link_;
    std::shared_ptr<void> onItsWay_;
};
