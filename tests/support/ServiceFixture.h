#pragma once

// What the library call tests share: the local service with its CA trusted by the library,
// the library pointed at it, callbacks that keep a copy of their result, and the log file.

#include "api/Holvikapi.h"
#include "base/PrivateFolder.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QtTest>

#include <memory>

using Role = LocalService::Role;
using Answer = LocalService::ScriptedAnswer;
using Response = LocalService::Response;

// Sets the trace switch that every library object reads when it is constructed.
inline void SetTraceSwitch(int level)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marbeck"),
                       QCoreApplication::applicationName());
    settings.beginGroup(QStringLiteral("FuncTrace"));
    settings.setValue(QStringLiteral("trace"), level);
    settings.sync();
}

// Reads what the log gained since it was constructed.
class LogTail
{
public:
    LogTail() : start_(QFileInfo(Path()).size()) {}
    static QString Path()
    {
        return PrivateFolder::TempFolder(QCoreApplication::applicationName()) + QStringLiteral("/Holvik.log");
    }
    QByteArray Text() const
    {
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly))
            return QByteArray();
        file.seek(start_);
        return file.readAll();
    }

private:
    qint64 start_;
};

// Collects the result records of one kind of call (copies: the library frees its own).
template <class Ret>
struct Results
{
    QVector<Ret> list;

    static void Callback(void* context, common_Ret* result)
    {
        static_cast<Results*>(context)->list.append(*static_cast<Ret*>(result));
    }
    bool Wait(int count = 1, int timeoutMs = 10000)
    {
        return QTest::qWaitFor([&] { return list.size() >= count; }, timeoutMs);
    }
    const Ret& Last() const { return list.last(); }
};

inline server_info ServerOf(const LocalService& service, Role role, const char* type)
{
    server_info info;
    info.host = service.Host(role);
    info.type = QString::fromLatin1(type);
    info.scheme = 2;
    return info;
}

// Starts the service and points the library's shared state at it; tokens start empty.
inline bool StartService(LocalService& service)
{
    if (!service.Start({}))
        return false;
    Holvikapi::SetDispatcherInfo(api_version_v3, service.Host(Role::Auth));
    Holvikapi::SetServerInfo(ServerOf(service, Role::Auth, "auth"), ServerOf(service, Role::Edge, "edge"),
                             ServerOf(service, Role::Event, "event"), ServerOf(service, Role::File, "file"));
    return Holvikapi::SetExtraCaFile(service.CaCertificatePath());
}

inline void ResetService(LocalService& service)
{
    service.ClearScripts();
    service.ReleaseHeld();
    service.ClearRequests();
    service.State().ClearEvents();
    Holvikapi::SetAccessToken(QString());
    Holvikapi::SetRefreshToken(QString());
    Holvikapi::SetTokenType(QString());
    Holvikapi::SetExpiresIn(0);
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
