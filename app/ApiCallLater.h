#pragma once

// ApiCallTo (api/ApiCallTo.h) whose answer reaches the member function after the library's
// callback has returned, with a copy of the result record: the member may open a modal box or run
// a local event loop, which must never happen inside the library's dispatch. The answer is dropped
// when the object is gone by then.
//
//     ApiCallLater(&api_, &Holvikapi::get_server, arg, this, &LoginDlg::OnServerReply);
//     ...
//     void LoginDlg::OnServerReply(const get_server_Ret& ret) { ... MsgBox ... }

#include "api/ApiCallTo.h"

#include <QtCore/QTimer>

template <class Receiver, class Ret>
class ApiCallLaterRelay final : public ApiCallRelay
{
public:
    ApiCallLaterRelay(Receiver* receiver, void (Receiver::*member)(const Ret&)) : receiver_(receiver), member_(member) {}

private:
    void Deliver(common_Ret* result) override
    {
        Receiver* receiver = receiver_.data();
        if (!receiver)
            return;
        QTimer::singleShot(0, receiver, [receiver, member = member_, copy = *static_cast<const Ret*>(result)] {
            (receiver->*member)(copy);
        });
    }

    QPointer<Receiver> receiver_;
    void (Receiver::*member_)(const Ret&);
};

template <class Api, class Arg, class Receiver, class Ret>
bool ApiCallLater(Api* api, bool (Api::*method)(const Arg&, void*, ApiCallback), const Arg& arg, Receiver* receiver,
                  void (Receiver::*member)(const Ret&))
{
    static_assert(std::is_base_of<QObject, Receiver>::value, "the receiver is a QObject");
    static_assert(std::is_same<typename std::decay<decltype(Ret::arg)>::type, Arg>::value,
                  "the member takes the result record of the call");
    auto* relay = new ApiCallLaterRelay<Receiver, Ret>(receiver, member);
    const bool issued = (api->*method)(arg, relay, &ApiCallRelay::Callback);
    ApiCallRelay::Drop(relay, &ApiCallRelay::Callback);
    return issued;
}
