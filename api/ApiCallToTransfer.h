#pragma once

// ApiCallTo for the transfers (api/ApiCallTo.h): their progress goes to `progress` with
// `progressContext`, a context the caller keeps alive for as long as the request runs.

#include "api/ApiCallTo.h"

template <class Api, class Arg, class Receiver, class Ret>
bool ApiCallTo(Api* api, bool (Api::*method)(const Arg&, void*, ApiProgressCallback, void*, ApiCallback),
               const Arg& arg, void* progressContext, ApiProgressCallback progress, Receiver* receiver,
               void (Receiver::*member)(const Ret&))
{
    static_assert(std::is_base_of<QObject, Receiver>::value, "the receiver is a QObject");
    static_assert(std::is_same<typename std::decay<decltype(Ret::arg)>::type, Arg>::value,
                  "the member takes the result record of the call");
    auto* relay = new ApiCallRelayTo<Receiver, Ret>(receiver, member);
    const bool issued = (api->*method)(arg, progressContext, progress, relay, &ApiCallRelay::Callback);
    ApiCallRelay::Drop(relay, &ApiCallRelay::Callback);
    return issued;
}
