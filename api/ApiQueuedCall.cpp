/*
 * Keeps an entry's caller held through ApiCallRelay from SetCaller until destruction, dropping
 * whichever caller it replaces.
 */
#include "api/ApiQueuedCall.h"

#include "api/ApiCallTo.h"

ApiQueuedCall::~ApiQueuedCall()
{
    ApiCallRelay::Drop(context, callback);
}

void ApiQueuedCall::SetCaller(void* callerContext, ApiCallback callerCallback)
{
    ApiCallRelay::Hold(callerContext, callerCallback);
    ApiCallRelay::Drop(context, callback);
    context = callerContext;
    callback = callerCallback;
}
