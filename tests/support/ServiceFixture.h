#pragma once

// What the library call tests share: the local service with its CA trusted by the library,
// the library pointed at it, the way to call it (ServiceCall.h) and the log file.

#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "base/PrivateFolder.h"
#include "localservice/LocalService.h"
#include "localservice/Routes.h"
#include "tests/support/ServiceHosts.h"
#include "tests/support/ServiceCall.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QtTest>

#include <memory>

using Answer = LocalService::ScriptedAnswer;
using Response = LocalService::Response;
Q_DECLARE_METATYPE(LocalService::Response::Mode)

// JSON written with single quotes, for readability.
inline QByteArray J(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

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

// A fresh start for the next test function without a restart: the sample data set again, no
// scripts, slow upload reading, held answers, recorded requests, events or tokens, the library's
// servers the service's and its own time-outs.
inline bool ResetService(LocalService& service)
{
    ApiReply::SetTimeoutsForTest(0, 0);
    service.ClearScripts();
    service.SetUploadReading(0, 0);
    service.ReleaseHeld();
    // A released answer leaves the held count only when its connection thread wakes: wait, so that
    // a test counting held requests counts its own, not the previous test's.
    if (!LocalService::SpinUntil([&] { return service.HeldCount() == 0; }, 10000))
        return false;
    service.ClearRequests();
    service.State().ClearEvents();
    Holvikapi::SetAccessToken(QString());
    Holvikapi::SetRefreshToken(QString());
    Holvikapi::SetTokenType(QString());
    Holvikapi::SetExpiresIn(0);
    UseServiceHosts(service);
    if (!service.State().LoadFile(LocalService::SampleDataSetPath()))
        return false;
    FillPictureAddresses(service);  // the sample's picture addresses point at this service
    return true;
}

// True when, after `waitMs` for anything still on its way, the service's `role` has received no
// request (since the last reset).
inline bool NothingReached(const LocalService& service, Role role, int waitMs = 100)
{
    QTest::qWait(waitMs);
    return service.RequestCount(role) == 0;
}

