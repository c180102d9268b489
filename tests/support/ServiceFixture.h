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
#include "tests/support/TimeFactor.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSettings>
#include <QtTest/QtTest>

#include <cstdio>
#include <cstdlib>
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

// Rounds of a service shared by the test functions of a class (LocalService::NewRound): each reset
// starts one, named after the test function it starts for, so that a request of an earlier test
// that reaches the service later changes nothing and names the test that left it.
namespace ServiceRounds {

inline QHash<quint64, QString>& Names()
{
    static QHash<quint64, QString> names;
    return names;
}

inline QString CurrentTestName()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    QString name = QString::fromLatin1(QTest::testObject() ? QTest::testObject()->metaObject()->className() : "?")
                   + QStringLiteral("::") + QString::fromLatin1(function ? function : "?");
    if (tag && *tag)
        name += QStringLiteral("(%1)").arg(QString::fromLatin1(tag));
    return name;
}

inline QString Describe(const LocalService::Leftover& left)
{
    const QString who = Names().value(left.round, QStringLiteral("an earlier test"));
    const QString what = QStringLiteral("%1 %2 %3").arg(LocalService::RoleName(left.role),
                                                        QString::fromLatin1(left.method),
                                                        QString::fromLatin1(left.target));
    if (left.stillHandled)
        return QStringLiteral("a request of %1 was still being handled when the next test began: %2").arg(who, what);
    return QStringLiteral("a request of %1 reached the service after its test had ended, during %2: %3 "
                          "(the object that sent it outlived its test)")
        .arg(who, Names().value(left.arrivalRound, QStringLiteral("a later test")), what);
}

// A failure seen once QtTest has finished (a service stopped with the test object): printed at
// once, and the program then ends with 1 even when every test function passed.
inline void FailAfterRun(const QByteArray& message)
{
    std::fprintf(stderr, "FAIL!  : %s\n", message.constData());
    std::fflush(stderr);
    static const bool registered = [] {
        return std::atexit([] {
            std::fflush(nullptr);
            std::_Exit(1);
        }) == 0;
    }();
    Q_UNUSED(registered);
}

// Each leftover fails the test running now; after the run, the program.
inline void Report(const QVector<LocalService::Leftover>& leftovers)
{
    for (const LocalService::Leftover& left : leftovers) {
        const QByteArray text = Describe(left).toUtf8();
        if (QTest::currentTestFunction())
            QTest::qFail(text.constData(), __FILE__, __LINE__);
        else
            FailAfterRun(text);
    }
}

// Milliseconds a reset waits, with the old round ended, for requests of the last test still on
// their way (HOLVIK_TEST_LEFTOVER_SWEEP_MS, 0 by default): a search for leftovers that does not
// depend on their timing.
inline int SweepMs()
{
    return qEnvironmentVariableIntValue("HOLVIK_TEST_LEFTOVER_SWEEP_MS");
}

}  // namespace ServiceRounds

// A new round of a service that the test functions of a class share (for a class that sets the
// service up again itself; ResetService starts one): the last test's connections end, its requests
// are done or refused, and any request of an earlier test that arrived since the last round fails
// the test running now, naming the test that left it. Recorded requests stay.
inline void StartRound(LocalService& service)
{
    // What the last test left to deleteLater goes now, and its requests with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    service.SetLeftoverReporter(&ServiceRounds::Report);
    ServiceRounds::Report(service.TakeLeftovers());
    const quint64 round = LocalService::ReserveRound();
    ServiceRounds::Names().insert(round, ServiceRounds::CurrentTestName());
    if (ServiceRounds::SweepMs() > 0) {
        service.NewRound(round, 10000 * TimeFactor());
        QTest::qWait(ServiceRounds::SweepMs());
        Holvikapi::SetTestHeader(LocalService::RoundHeader(), QByteArray::number(round));
    } else {
        // The header first: what this round's requests carry, even on a connection of the last.
        Holvikapi::SetTestHeader(LocalService::RoundHeader(), QByteArray::number(round));
        service.NewRound(round, 10000 * TimeFactor());
    }
    ServiceRounds::Report(service.TakeLeftovers());
}

// A fresh start for the next test function without a restart: a new round (StartRound), the
// sample data set again, no scripts, slow upload reading, held answers, recorded requests, events
// or tokens, the library's servers the service's and its own time-outs.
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
    StartRound(service);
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

// True when the service's `role` has received no request since the last reset, of those that this
// thread's objects sent so far or send within `waitMs` (a timer that short): after that time, every
// request of the thread on its way has come back first, so that one sent is seen however slow the
// machine is. A request sent later than `waitMs` is not covered: hold its timer instead.
inline bool NothingReached(const LocalService& service, Role role, int waitMs = 100)
{
    QTest::qWait(waitMs);  // wait-ok: the time a short timer gets to send; what it sent is waited for below
    if (!WaitForRequestsBack()) {
        qWarning("NothingReached: requests of this thread are still on their way");
        return false;
    }
    return service.RequestCount(role) == 0;
}

