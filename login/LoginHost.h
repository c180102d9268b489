#pragma once

#include <QtCore/QString>

// What the login dialog asks of the owner of the session, which lives above this folder (the main
// window) and installs itself with LoginDlg::SetHost. What the dialog tells the owner (a login, an
// unlock, a log-out, a menu choice) goes out as the dialog's signals.
class LoginHost
{
public:
    virtual ~LoginHost();

    // Tries a TCP connection to "host[:port]" (port 443 when none), blocking up to 5 s; on success
    // the local address of that connection becomes GetLocalIp.
    virtual bool CheckConnection(const QString& host) = 0;
    virtual QString GetLocalIp() const = 0;
    // The login id of the signed-in user; empty when nobody is signed in.
    virtual QString GetUserId() const = 0;
    virtual bool IsSignedIn() const = 0;
};
