/*
 * Counts the relays alive in the process and keeps each relay's holders. Callback holds the relay
 * while it delivers the answer. Hold and Drop act only for Callback with a non-null context, and
 * the last Drop deletes the relay.
 */
#include "api/ApiCallTo.h"

#include <atomic>

namespace {
std::atomic<int> g_liveRelays{0};
}  // namespace

ApiCallRelay::ApiCallRelay()
{
    ++g_liveRelays;
}

ApiCallRelay::~ApiCallRelay()
{
    --g_liveRelays;
}

void ApiCallRelay::Callback(void* context, common_Ret* result)
{
    // Held while the answer is delivered: the receiver may drop the request's last holder.
    Hold(context, &Callback);
    static_cast<ApiCallRelay*>(context)->Deliver(result);
    Drop(context, &Callback);
}

void ApiCallRelay::Hold(void* context, ApiCallback callback)
{
    if (callback == &Callback && context)
        ++static_cast<ApiCallRelay*>(context)->holders_;
}

void ApiCallRelay::Drop(void* context, ApiCallback callback)
{
    if (callback != &Callback || !context)
        return;
    auto* relay = static_cast<ApiCallRelay*>(context);
    // The count starts at one for the caller, so the relay survives the request call until
    // ApiCallTo drops it.
    if (--relay->holders_ == 0)
        delete relay;
}

int ApiCallRelay::LiveCount()
{
    return g_liveRelays.load();
}
