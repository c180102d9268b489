#pragma once

// A second account acting through the library in the test process, beside the program: the
// library pointed at the world's service (trusting its CA) and signed in with the password.

#include "e2e/E2eWorld.h"
#include "support/ServiceCall.h"

#include "api/ServerRecords.h"
#include "api/TokenRecords.h"

inline server_info E2eServer(const QString& host, const char* type)
{
    server_info info;
    info.host = host;
    info.type = QString::fromLatin1(type);
    info.scheme = 2;
    return info;
}

// True once the library holds the account's token.
inline bool SignInThroughLibrary(E2eWorld& world, const QString& loginId, const QString& password)
{
    Holvikapi::SetExtraCaFile(world.StateDir() + QStringLiteral("/ca.pem"));
    Holvikapi::SetDispatcherInfo(api_version_v3, world.Service().Host("dispatcher"));
    Holvikapi::SetServerInfo(E2eServer(world.Service().Host("auth"), "auth"), E2eServer(world.Service().Host("edge"), "edge"),
                             E2eServer(world.Service().Host("event"), "event"), E2eServer(world.Service().Host("file"), "file"));
    post_token_password_Arg login;
    login.username = loginId;
    login.password = password;
    login.client_id = QStringLiteral("e2e");
    login.client_secret = QStringLiteral("e2e-secret");
    return CallOnce<post_token_password_Ret>(&Holvikapi::post_token_password, login).http_result == 0;
}
