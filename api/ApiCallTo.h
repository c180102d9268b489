#pragma once

// Calling the library for a QObject: the answer goes to one of the object's member functions,
// typed, and is dropped when the object is gone by then. No void* casts, no static trampolines:
//
//     ApiCallTo(api_, &Holvikapi::get_server, arg, this, &MainWindow::OnServerInfo);
//     ...
//     void MainWindow::OnServerInfo(const get_server_Ret& ret) { ... }
//
// It returns what the request method returns (false: not issued, and no answer follows unless
// the method documents a report before it returns). Between the library and the object stands a
// small relay, passed as the call's context with ApiCallRelay::Callback: it holds the object in
// a QPointer, and the library keeps it exactly as long as it keeps the request (through a retry
// too), whichever way the request ends: answered, dropped by Clear or by the library object's
// destruction, or never issued.

#include "api/ApiTypes.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <type_traits>

class HOLVIKAPI_EXPORT ApiCallRelay
{
public:
    // The callback that goes with a relay as context.
    static void Callback(void* context, common_Ret* result);
    // The library holds a relay while a request or a queued call refers to it; for any other
    // callback these do nothing.
    static void Hold(void* context, ApiCallback callback);
    static void Drop(void* context, ApiCallback callback);
    // Relays alive in this process (diagnostics and tests).
    static int LiveCount();

protected:
    ApiCallRelay();
    virtual ~ApiCallRelay();
    virtual void Deliver(common_Ret* result) = 0;

private:
    int holders_ = 1;  // the caller's own, until the request method returns

    Q_DISABLE_COPY(ApiCallRelay)
};

template <class Receiver, class Ret>
class ApiCallRelayTo final : public ApiCallRelay
{
public:
    ApiCallRelayTo(Receiver* receiver, void (Receiver::*member)(const Ret&)) : receiver_(receiver), member_(member) {}

private:
    void Deliver(common_Ret* result) override
    {
        if (Receiver* receiver = receiver_.data())
            (receiver->*member_)(*static_cast<const Ret*>(result));
    }

    QPointer<Receiver> receiver_;
    void (Receiver::*member_)(const Ret&);
};

template <class Api, class Arg, class Receiver, class Ret>
bool ApiCallTo(Api* api, bool (Api::*method)(const Arg&, void*, ApiCallback), const Arg& arg, Receiver* receiver,
               void (Receiver::*member)(const Ret&))
{
    static_assert(std::is_base_of<QObject, Receiver>::value, "the receiver is a QObject");
    static_assert(std::is_same<typename std::decay<decltype(Ret::arg)>::type, Arg>::value,
                  "the member takes the result record of the call");
    auto* relay = new ApiCallRelayTo<Receiver, Ret>(receiver, member);
    const bool issued = (api->*method)(arg, relay, &ApiCallRelay::Callback);
    ApiCallRelay::Drop(relay, &ApiCallRelay::Callback);
    return issued;
}
