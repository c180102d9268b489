#pragma once

// The library pointed at the local service: its hosts, its CA trusted, a token it knows. Shared by
// the tests (through ServiceFixture.h) and the benchmarks, which run without QtTest.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"
#include "localservice/ServiceState.h"

using Role = LocalService::Role;

inline server_info ServerAt(const QString& host, const char* type, int scheme = 2)
{
    server_info info;
    info.host = host;
    info.type = QString::fromLatin1(type);
    info.scheme = scheme;
    return info;
}

inline server_info ServerOf(const LocalService& service, Role role, const char* type)
{
    return ServerAt(service.Host(role), type);
}

// Points the library's four servers at the service.
inline void UseServiceHosts(const LocalService& service)
{
    Holvikapi::SetServerInfo(ServerOf(service, Role::Auth, "auth"), ServerOf(service, Role::Edge, "edge"),
                             ServerOf(service, Role::Event, "event"), ServerOf(service, Role::File, "file"));
}

// Points the library's shared state at the running service (dispatcher and servers), trusting its CA.
inline bool UseService(const LocalService& service)
{
    Holvikapi::SetDispatcherInfo(api_version_v3, service.Host(Role::Auth));
    UseServiceHosts(service);
    return Holvikapi::SetExtraCaFile(service.CaCertificatePath());
}

// Starts the service and points the library's shared state at it, trusting its CA; tokens start
// empty.
inline bool StartService(LocalService& service, const LocalService::Options& options = {})
{
    return service.Start(options) && UseService(service);
}

// A token that the service knows, without a login.
inline ServiceState::Token SignIn(LocalService& service, quint64 user = 101)
{
    const ServiceState::Token token = service.State().IssueToken(user);
    Holvikapi::SetAccessToken(token.accessToken);
    Holvikapi::SetTokenType(token.tokenType);
    Holvikapi::SetRefreshToken(token.refreshToken);
    return token;
}
