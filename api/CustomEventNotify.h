#pragma once

// The notice that the library and the event thread post to the main window; the main window
// answers every code with a logout.

#include "api/HolvikapiGlobal.h"

#include <QtCore/QEvent>

enum NotifyCode
{
    nt_event_logout = 1,     // the long poll failed more than ten times in a row
    nt_api_logout = 2,       // a request issued again failed again (time-out, dropped connection)
    nt_user_password = 3,    // the account's password was changed
    nt_user_multilogin = 4,  // the account logged in elsewhere
    nt_user_drop = 5,        // the account was dropped
};

class HOLVIKAPI_EXPORT CustomEventNotify : public QEvent
{
public:
    static const QEvent::Type EventType = static_cast<QEvent::Type>(QEvent::User + 1);  // 1001

    explicit CustomEventNotify(int code = 0);
    ~CustomEventNotify() override;

    int code;
};
