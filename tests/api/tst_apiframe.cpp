// The request frame without a server: shared state, user agent, version prefix, refusals before
// anything is sent, the notice event and the error names.

#include "api/ApiErrorNames.h"
#include "api/ApiLaneExchange.h"
#include "api/ApiReply.h"
#include "api/CustomEventNotify.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "base/Log.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QSysInfo>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

// Most checks go through static setters and getters of Holvikapi, so state written by one slot
// stays visible to the next unless init or the slot itself puts it back.
class TestApiFrame : public QObject
{
    Q_OBJECT

private slots:
    // The user agent is built by the first library object of the process, whichever test makes it.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2")); }

    // Runs before every slot. It clears the access token, gives all four servers a default
    // server_info and sets the dispatcher back to api_version_v3 with no host, so each slot starts
    // from the same shared state.
    void init()
    {
        Holvikapi::SetAccessToken(QString());
        Holvikapi::SetServerInfo(server_info(), server_info(), server_info(), server_info());
        Holvikapi::SetDispatcherInfo(api_version_v3, QString());
    }

    void userAgentIsBuiltOnceAndShared()
    {
        // The version set in initTestCase is already in effect whichever slot builds the first
        // object, so the expected string holds even if this is not that object.
        Holvikapi first;
        const QString expected = QStringLiteral("Holvik/3.9.17.2 (%1 %2 ; %3)")
                                     .arg(QSysInfo::productType(), QSysInfo::kernelVersion(),
                                          QSysInfo::currentCpuArchitecture());
        QCOMPARE(Holvikapi::GetUserAgent(), expected);
        // A version change after the first object must not reach the agent: the second object
        // still reads the string built with 3.9.17.2.
        QCoreApplication::setApplicationVersion(QStringLiteral("9.9"));
        Holvikapi second;
        QCOMPARE(Holvikapi::GetUserAgent(), expected);
        // Restores the version so later slots see the one from initTestCase.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
    }

    void versionPrefix_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("prefix");
        // Only 1 maps to "v1". Every other number tried, including 0, 2 and 7, falls back to "v3".
        QTest::newRow("1") << 1 << "v1";
        QTest::newRow("2") << 2 << "v3";
        QTest::newRow("0") << 0 << "v3";
        QTest::newRow("7") << 7 << "v3";
    }
    void versionPrefix()
    {
        QFETCH(int, version);
        QFETCH(QString, prefix);
        // The cast passes raw ints, including 0 and 7, to the setter as api_version values.
        Holvikapi::SetDispatcherInfo(static_cast<api_version>(version), QStringLiteral("dispatch.example"));
        QCOMPARE(Holvikapi::GetVersion(), prefix);
    }

    void refusedBeforeSending_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("scheme");
        // Without a token nothing goes out; plain HTTP only to this machine; unknown schemes never.
        QTest::newRow("no token") << QString() << "127.0.0.1:9" << 2;
        // The token is set here, so only the scheme and host decide the refusal. Scheme 1 toward a
        // host other than this machine is refused with or without a port.
        QTest::newRow("plain http to a remote host") << "T" << "example.com" << 1;
        QTest::newRow("plain http to a remote host with port") << "T" << "10.1.2.3:8080" << 1;
        QTest::newRow("scheme 0") << "T" << "127.0.0.1:9" << 0;
        QTest::newRow("scheme 3") << "T" << "127.0.0.1:9" << 3;
    }
    void refusedBeforeSending()
    {
        QFETCH(QString, token);
        QFETCH(QString, host);
        QFETCH(int, scheme);
        Holvikapi::SetAccessToken(token);
        Holvikapi::SetServerInfo(ServerAt(host, "auth", scheme), ServerAt(host, "edge", scheme),
                                 ServerAt(host, "event", scheme), ServerAt(host, "file", scheme));
        Holvikapi api;
        // Each row tries calls to two different servers, edge and event. A request count of zero
        // afterwards shows that neither was kept as outstanding.
        QVERIFY(SendRefused(api, &Holvikapi::get_edge_base, get_edge_base_Arg()));
        QVERIFY(SendRefused(api, &Holvikapi::get_event_base, get_event_base_Arg()));
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void serverDiscoveryNeedsADispatcher()
    {
        Holvikapi api;
        // After init the dispatcher host is empty, so get_server is refused even though an email
        // is filled in.
        get_server_Arg arg;
        arg.email = QStringLiteral("a@x.com");
        QVERIFY(SendRefused(api, &Holvikapi::get_server, arg));
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void sharedState()
    {
        Holvikapi::SetRefreshToken(QStringLiteral("R"));
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        Holvikapi::SetExpiresIn(3600);
        Holvikapi::SetSuspend(true);
        QCOMPARE(Holvikapi::GetRefreshToken(), QStringLiteral("R"));
        QCOMPARE(Holvikapi::GetTokenType(), QStringLiteral("bearer"));
        QCOMPARE(Holvikapi::GetExpiresIn(), 3600);
        QVERIFY(Holvikapi::GetSuspend());
        // init never resets suspend, so it is put back to false before later slots run.
        Holvikapi::SetSuspend(false);
        Holvikapi::SetServerInfo(ServerAt("a.example", "auth"), ServerAt("e.example", "edge"),
                                 ServerAt("v.example", "event"), ServerAt("f.example", "file"));
        QCOMPARE(Holvikapi::GetAuthHost(), QStringLiteral("a.example"));
        // These timings are read right after SetServerInfo with ServerAt servers, which must leave
        // them at 1 and 40.
        QCOMPARE(Holvikapi::GetEventIdleTime(), 1);
        QCOMPARE(Holvikapi::GetEventWaitTimeout(), 40);
    }

    void sharedStateFromAnotherThread()
    {
        // The event thread reads tokens and timings while the GUI thread writes them.
        std::atomic<bool> stop{false};
        // The reader calls the static getters until stop is set. Summing into seen gives each read
        // a use.
        QThread* reader = QThread::create([&stop] {
            int seen = 0;
            while (!stop.load()) {
                seen += Holvikapi::GetAccessToken().size() + Holvikapi::GetEventWaitTimeout();
                seen += Holvikapi::GetSuspend() ? 1 : 0;
            }
            Q_UNUSED(seen);
        });
        reader->start();
        // The 20000 writes set the token to "token-N" for odd i and to empty for even i, and set
        // suspend on every third i (0, 3, 6 and so on). Nothing is compared; the slot only
        // requires the reader to finish within 5000 ms.
        for (int i = 0; i < 20000; ++i) {
            Holvikapi::SetAccessToken(i % 2 ? QStringLiteral("token-%1").arg(i) : QString());
            Holvikapi::SetSuspend(i % 3 == 0);
        }
        stop.store(true);
        QVERIFY(reader->wait(5000));
        delete reader;
        // The last write (i = 19999, which leaves remainder 1 when divided by 3) already set
        // suspend false; this makes the reset explicit.
        Holvikapi::SetSuspend(false);
    }

    void noticeEvent()
    {
        CustomEventNotify notice;
        // 1001 is QEvent::User + 1. A default notice carries code 0, while nt_api_logout gives
        // code 2.
        QCOMPARE(int(notice.type()), 1001);
        QCOMPARE(notice.code, 0);
        CustomEventNotify logout(nt_api_logout);
        QCOMPARE(logout.code, 2);
    }

    void errorNames()
    {
        const QStringList names = {ERROR_SIZE_LIMIT_EXCEEDED, ERROR_ID_PW_NOT_MATCH, ERROR_INACTIVE_ACCOUNT,
                                   ERROR_INVALID_ACCOUNT, ERROR_INVALID_CLIENT, ERROR_INVALID_TOKEN,
                                   ERROR_INVALID_USERS, ERROR_MAX_USERCOUNT, ERROR_EXPIRED_PASSWORD,
                                   ERROR_OVERFLOW_PASSWORD_MATCH_COUNT, ERROR_OTP_REQUIRED, ERROR_OTP_EXPIRED,
                                   ERROR_OTP_MISMATCH, PROPERTY_CANCELED_BY_NETWORK_RESET};
        const QStringList expected = {"size_limit_exceeded", "id_pw_not_match", "inactive_account",
                                      "invalid_account", "invalid_client", "invalid_token", "invalid_users",
                                      "max_usercount", "expired_password", "overflow_password_match_count",
                                      "otp_required", "otp_expired", "otp_mismatch", "canceled_by_network_reset"};
        // Comparing whole lists also checks order and count: fourteen constants, each against its
        // exact string.
        QCOMPARE(names, expected);
    }

    void diagnosticsNeverWriteTokens()
    {
        // Removing the log first means anything found below was written during this slot.
        QFile::remove(GetLogFilePath());
        Holvikapi::SetAccessToken(QStringLiteral("access-secret-1"));
        Holvikapi::SetRefreshToken(QStringLiteral("refresh-secret-2"));
        Holvikapi::WriteByteArray(QStringLiteral("body"), "{\"access_token\":\"access-secret-1\",\"refresh_token\":\"refresh-secret-2\"}");
        // init resets only the access token, so the refresh token is cleared here to keep it from
        // reaching later slots.
        Holvikapi::SetRefreshToken(QString());
        QFile file(GetLogFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray log = file.readAll();
        // The values of both token fields become "***", while the keys and the "(testlog) body : "
        // prefix stay as written.
        QVERIFY(log.contains("(testlog) body : {\"access_token\":\"***\",\"refresh_token\":\"***\"}\n"));
        QVERIFY(!log.contains("secret"));
    }

    void timeoutSeam()
    {
        QCOMPARE(ApiReply::RequestTimeout(), 60000);
        QCOMPARE(ApiReply::UploadTimeout(), 600000);
        ApiReply::SetTimeoutsForTest(300, 900);
        QCOMPARE(ApiReply::RequestTimeout(), 300);
        QCOMPARE(ApiReply::UploadTimeout(), 900);
        // Passing 0 for both puts the defaults back, as the check of 60000 ms shows, so the seam
        // leaves nothing behind.
        ApiReply::SetTimeoutsForTest(0, 0);
        QCOMPARE(ApiReply::RequestTimeout(), 60000);
    }

    // The lane's limits are objects of their own: bound to a reference (as qMin does) or taken
    // by address, each is there to link against, whatever the compiler and its optimisation.
    void laneLimitsCanBeTakenByAddress()
    {
        const qint64* const volatile limits[] = {
            &ApiLaneExchange::kPieceBytes,     &ApiLaneExchange::kQueuedBytes,   &ApiLaneExchange::kTlsPieceBytes,
            &ApiLaneExchange::kTlsQueuedBytes, &ApiLaneExchange::kMaxAnswerBytes, &ApiLaneExchange::kReceiveBytes,
            &ApiLaneExchange::kSocketBufferBytes};
        for (const qint64* limit : limits)
            QVERIFY(*limit > 0);
        // The smaller of the two limits must be exactly 1 MiB, that is 1048576 bytes.
        QCOMPARE(qMin(ApiLaneExchange::kReceiveBytes, ApiLaneExchange::kSocketBufferBytes), qint64(1024 * 1024));
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order,
// calling init before each.
QTEST_MAIN(TestApiFrame)
#include "tst_apiframe.moc"
