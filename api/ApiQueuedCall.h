#pragma once

// An entry of a library object's queue of calls that go out one at a time (messages): the
// call's own entry type derives from it and adds its request record. The frame only destroys
// entries (Clear, network reset, destruction); it never calls their callbacks.

#include "api/ApiTypes.h"

struct ApiQueuedCall
{
    void* context = nullptr;
    ApiCallback callback = nullptr;

    ApiQueuedCall() = default;
    virtual ~ApiQueuedCall();
    // Sets the caller, whom the entry keeps (a relay of ApiCallTo) until it is destroyed.
    void SetCaller(void* callerContext, ApiCallback callerCallback);
    Q_DISABLE_COPY(ApiQueuedCall)
};
