// The request frame against the local service over loopback HTTPS: request shape of the server
// discovery, result codes, time-out and retry, notices, Clear, network reset, the callback
// contract and the base settings.

#include "api/ApiErrorNames.h"
#include "api/ApiReply.h"
#include "api/CustomEventNotify.h"
#include "api/Holvikapi.h"
#include "api/PermissionRecords.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// Stands in for the main window: counts the notices it receives.
class NoticeCatcher : public QWidget
{
public:
    // Holds the code of each CustomEventNotify received, in arrival order. init empties it, and
    // tests compare it against exactly one logout notice or against none.
    QList<int> codes;

protected:
    // Takes the notify event type before QWidget sees it, records its code and accepts it. Every
    // other event goes on to the base class, so the widget otherwise behaves normally.
    bool event(QEvent* e) override
    {
        if (e->type() == CustomEventNotify::EventType) {
            codes << static_cast<CustomEventNotify*>(e)->code;
            return true;
        }
        return QWidget::event(e);
    }
};

using EdgeResults = Results<get_edge_base_Ret>;

// The program's application object announces network changes with this signal.
class ResetApplication : public QApplication
{
    Q_OBJECT

public:
    using QApplication::QApplication;

signals:
    // Emitting this on qApp is how applicationSignalResetsEveryObject reaches every live Holvikapi
    // at once. main constructs the application as this class, so the static cast of qApp there
    // lands on the right type.
    void sig_networkReset();
};

}  // namespace

// One local service serves every test of the run. Scripts, recorded requests, token, hosts, CA
// list, dispatcher and timeouts are reset in init, and held answers are released in cleanup, so
// each test starts from the same service state.
class TestApiCalls : public QObject
{
    Q_OBJECT

private:
    LocalService service_;
    // Registered as the main window in initTestCase, so notices the frame posts land here.
    NoticeCatcher catcher_;


    // Scripted answers to the base-settings calls ("/" of a server).
    void Hold(Role role, int times = -1, const QString& query = QString())
    {
        // The body is not sent while the request is held. Tests use the default times of -1 where
        // every request must hang, and a count where a later script answers what follows; for
        // example, Hold(Role::Edge, 3) followed by Ok leaves the fourth call answered.
        Answer hold(Response::Json(QJsonObject()));
        hold.mode = Response::Hold;
        hold.times = times;
        service_.Script(role, "GET", "/", hold, query);
    }
    void CloseConnections(Role role)
    {
        Answer close(Response::Json(QJsonObject()));
        // In Close mode each connection is ended instead of answered.
        // closedTwiceGives7AndOneNotice expects one retry, then 7 and a logout notice.
        close.mode = Response::Close;
        service_.Script(role, "GET", "/", close);
    }
    void Ok(Role role, const QJsonObject& body = QJsonObject())
    {
        // Uses an empty object by default. edgeBase_data shows that an empty body leaves the
        // success defaults in place.
        service_.Script(role, "GET", "/", Answer(Response::Json(body)));
    }

    // Issues `count` edge calls on `api` and waits until the service holds them all.
    void IssueEdgeCalls(Holvikapi& api, EdgeResults& results, int count)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        // Waiting until all count requests have reached the service makes sure each is on the wire
        // before the test drops, resets or holds them. The limit scales with TimeFactor for slow
        // builds.
        QVERIFY(service_.WaitForRequests(Role::Edge, count, 5000 * TimeFactor()));
    }

    // Lets posted notices and deferred deletions through.
    static void Settle(int ms = 100) { QTest::qWait(ms); }

private slots:
    void initTestCase()
    {
        // The whole class stops if the service cannot start, and its error string becomes the
        // failure message.
        QVERIFY2(service_.Start({}), qPrintable(service_.ErrorString()));
        // The frame needs the service's own CA to accept its TLS certificate.
        // untrustedCertificateGives520 shows that without it no request arrives.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        Holvikapi::SetMainWindow(&catcher_);
    }

    void init()
    {
        StartRound(service_);
        // Without this, scripts and recorded requests from the previous test would answer or be
        // counted in this one.
        service_.ClearScripts();
        service_.ClearRequests();
        catcher_.codes.clear();
        // Token and type are set again because refusedRetryReportsTheFirstAttempt clears the token
        // and sessionHeader replaces it.
        Holvikapi::SetAccessToken(QStringLiteral("T"));
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        // Points every server role back at the shared service. This undoes the SetServerInfo calls
        // of baseUrls, plainHttpToLoopback and refusedConnectionGives520, and the own service of
        // clearAndDestructionDoNotBlock.
        UseServiceHosts(service_);
        // Restores the CA list that untrustedCertificateGives520 empties and
        // clearAndDestructionDoNotBlock widens.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        // discoveryRequestShape and discoveryWithoutDispatcher change the dispatcher version or
        // host, so each test starts again from v3 on this service.
        Holvikapi::SetDispatcherInfo(api_version_v3, service_.Host(Role::Dispatcher));
        // Both timeouts go back to 0 before every test. The first value is the request timer and
        // the second the upload timer, which uploadProgressLengthensTheTimer reads back as six
        // held-answer times.
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void cleanup()
    {
        // Held answers are let go here, also after a test failed midway, so the shared service
        // keeps no connection hanging into the next test.
        service_.ReleaseHeld();
        // Reset again so a test's short timers do not outlast it, including when a failing check
        // returned early.
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void cleanupTestCase()
    {
        // The static main-window pointer is cleared before catcher_ is destroyed along with this
        // object.
        Holvikapi::SetMainWindow(nullptr);
        service_.Stop();
    }

    // ---- server discovery

    void discoveryRequestShape_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("target");
        // The int is cast to api_version: the rows pair value 2 with the /v3 path and value 1 with
        // /v1. The + and @ of the email arrive percent-encoded in the query.
        QTest::newRow("v3") << 2 << QByteArray("/v3/server?email=a%2Bb%40x.com");
        QTest::newRow("v1") << 1 << QByteArray("/v1/server?email=a%2Bb%40x.com");
    }
    void discoveryRequestShape()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, target);
        Holvikapi::SetDispatcherInfo(static_cast<api_version>(version), service_.Host(Role::Dispatcher));
        // The path pattern matches both versions, so one script serves either row.
        service_.Script(Role::Dispatcher, "GET", "/v[13]/server", Answer(Response::Text("[]", 200, "application/json")));
        // Two separate objects send the same call; the dispatcher info they use is set statically,
        // not per object.
        Holvikapi first;
        Holvikapi second;
        Results<get_server_Ret> results;
        get_server_Arg arg;
        arg.email = QStringLiteral("a+b@x.com");
        arg.sso_login = true;
        QVERIFY(first.get_server(arg, &results, Results<get_server_Ret>::Callback));
        QVERIFY(second.get_server(arg, &results, Results<get_server_Ret>::Callback));
        // Both callbacks write into one results object, so two records means both calls were
        // answered.
        QTRY_COMPARE(results.records.size(), 2);

        const auto requests = service_.Requests(Role::Dispatcher);
        QCOMPARE(requests.size(), 2);
        for (const auto& request : requests) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.target, target);
            // The discovery call carries a form content type even though it is a GET, and it
            // carries no Authorization header although init set a token.
            QCOMPARE(request.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
            QVERIFY(!request.HasHeader("Authorization"));
            QCOMPARE(request.Header("User-Agent"), Holvikapi::GetUserAgent().toUtf8());
        }
        QVERIFY(Holvikapi::GetUserAgent().startsWith(QLatin1String("Holvik/")));
        const get_server_Ret& ret = results.records.first();
        QCOMPARE(ret.http_result, 0);
        // The first attempt succeeded, so request_count stays 1.
        QCOMPARE(ret.arg.request_count, 1);
        QVERIFY(ret.arg.sso_login);
        QCOMPARE(ret.arg.email, arg.email);
        // request_url holds the scheme and dispatcher host. Only the prefix is checked because the
        // path differs between the rows.
        QVERIFY(ret.arg.request_url.startsWith(QStringLiteral("https://%1/v").arg(service_.Host(Role::Dispatcher))));
    }

    void discoveryWithoutDispatcher()
    {
        // With an empty dispatcher host the call must not reach the service at all.
        Holvikapi::SetDispatcherInfo(api_version_v3, QString());
        QVERIFY(SendRefused(&Holvikapi::get_server, get_server_Arg()));
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(service_.RequestCount(Role::Dispatcher), 0);
    }

    void discoveryParsing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QString>("authHost");
        QTest::addColumn<int>("authScheme");
        QTest::addColumn<QString>("edgeHost");
        QTest::addColumn<int>("edgeScheme");

        // In these rows, scheme 2 stands wherever no server of a kind is listed; scheme 1 appears
        // only for an http URL.
        QTest::newRow("empty array") << QByteArray("[]") << 0 << "" << 2 << "" << 2;
        // Only a top-level array is read, so an object holding an array yields no groups.
        QTest::newRow("not an array") << QByteArray("{\"servers\":[]}") << 0 << "" << 2 << "" << 2;
        // A group counts even when it lists no servers.
        QTest::newRow("group without servers")
            << J("[{'group_idx':7,'check_message':'down at 2'}]") << 1 << "" << 2 << "" << 2;
        // A later server of the same type overwrites an earlier one, so the second auth host is
        // kept.
        QTest::newRow("second auth wins")
            << J("[{'servers':[{'server_type':'auth','server_url':'https://a1.example'}, {'server_type':'auth','server_url':'https://a2.example'}]}]")
            << 1 << "a2.example" << 2 << "" << 2;
        // The host keeps its port, and http gives scheme 1.
        QTest::newRow("plain http with port")
            << J("[{'servers':[{'server_type':'edge','server_url':'http://127.0.0.1:8080'}]}]")
            << 1 << "" << 2 << "127.0.0.1:8080" << 1;
        // Type names are matched exactly, so 'Auth' is not 'auth', and unknown types are skipped;
        // auth and edge both stay empty.
        QTest::newRow("unknown type ignored")
            << J("[{'servers':[{'server_type':'Auth','server_url':'https://x.example'}, {'server_type':'media','server_url':'https://m.example'}]}]")
            << 1 << "" << 2 << "" << 2;
        // The scheme is compared without regard to case, so HTTPS still gives 2, and the port
        // stays on the host.
        QTest::newRow("scheme in capitals")
            << J("[{'servers':[{'server_type':'edge','server_url':'HTTPS://e.example:8443'}]}]")
            << 1 << "" << 2 << "e.example:8443" << 2;
    }
    void discoveryParsing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, groups);
        QFETCH(QString, authHost);
        QFETCH(int, authScheme);
        QFETCH(QString, edgeHost);
        QFETCH(int, edgeScheme);
        service_.Script(Role::Dispatcher, "GET", "/v3/server", Answer(Response::Text(body, 200, "application/json")));
        get_server_Arg arg;
        arg.email = QStringLiteral("u@x.com");
        const get_server_Ret ret = CallOnce<get_server_Ret>(&Holvikapi::get_server, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.groups.size(), groups);
        // Rows with no groups have nothing more to check.
        if (groups == 0)
            return;
        const server_group_info& group = ret.groups.first();
        // Each group gets a fixed service name and the email the caller asked for; neither comes
        // from the body.
        QCOMPARE(group.service_name, QStringLiteral("Holvik"));
        QCOMPARE(group.email, arg.email);
        QCOMPARE(group.auth.host, authHost);
        QCOMPARE(group.auth.scheme, authScheme);
        QCOMPARE(group.edge.host, edgeHost);
        QCOMPARE(group.edge.scheme, edgeScheme);
        // Roles absent from the body keep an empty host and scheme 2.
        QCOMPARE(group.event.host, QString());
        QCOMPARE(group.event.scheme, 2);
        QCOMPARE(group.file.host, QString());
        QCOMPARE(group.file.scheme, 2);
    }

    void discoveryGroupFields()
    {
        // group_idx is sent as the text '12' and still reads as the number 12. The second group
        // carries only an index.
        service_.Script(Role::Dispatcher, "GET", "/v3/server",
                        Answer(Response::Text(J("[{'group_idx':'12','check_start_date':'2026-01-01 00:00', 'check_end_date':'2026-01-01 02:00','check_message':'maintenance', 'servers':[{'server_type':'file','server_url':'https://f.example','server_version':'5.1'}]}, {'group_idx':13}]"), 200, "application/json")));
        const get_server_Ret ret = CallOnce<get_server_Ret>(&Holvikapi::get_server, get_server_Arg());
        // A default get_server_Arg has an empty email, and the target then has no query at all.
        QCOMPARE(service_.Requests(Role::Dispatcher).first().target, QByteArray("/v3/server"));
        QCOMPARE(ret.groups.size(), 2);
        QCOMPARE(ret.groups[0].group_idx, quint64(12));
        QCOMPARE(ret.groups[0].check_start_date, QStringLiteral("2026-01-01 00:00"));
        QCOMPARE(ret.groups[0].check_end_date, QStringLiteral("2026-01-01 02:00"));
        QCOMPARE(ret.groups[0].check_message, QStringLiteral("maintenance"));
        QCOMPARE(ret.groups[0].file.host, QStringLiteral("f.example"));
        QCOMPARE(ret.groups[0].file.version, QStringLiteral("5.1"));
        // The server's type string is stored on the entry, besides choosing which slot the entry
        // fills.
        QCOMPARE(ret.groups[0].file.type, QStringLiteral("file"));
        QCOMPARE(ret.groups[1].group_idx, quint64(13));
    }

    // ---- result codes

    void resultCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");

        const QByteArray json("application/json");
        QTest::newRow("200") << 200 << json << QByteArray("{}") << 0;
        // A known error name in a JSON body overrides a 200 status. The same body sent as
        // text/plain is not read and gives 0.
        QTest::newRow("200 invalid_token") << 200 << json << J("{'error':'invalid_token'}") << 401;
        QTest::newRow("same body as text") << 200 << QByteArray("text/plain") << J("{'error':'invalid_token'}") << 0;
        // A charset parameter after application/json still counts as JSON.
        QTest::newRow("json with charset") << 200 << QByteArray("application/json; charset=utf-8")
                                           << J("{'error':'invalid_client'}") << 12;
        // 200 maps to 0, but 204 stays 204.
        QTest::newRow("204") << 204 << json << QByteArray() << 204;
        QTest::newRow("500") << 500 << json << QByteArray("{}") << 500;
        QTest::newRow("otp_required") << 401 << json << J("{'error':'otp_required'}") << 17;
        // size_limit_exceeded on 413 becomes 9, while max_usercount on 413 keeps the status, so
        // the mapping goes by name, not by status.
        QTest::newRow("size_limit_exceeded") << 413 << json << J("{'error':'size_limit_exceeded'}") << 9;
        QTest::newRow("id_pw_not_match") << 400 << json << J("{'error':'id_pw_not_match'}") << 10;
        QTest::newRow("inactive_account") << 400 << json << J("{'error':'inactive_account'}") << 13;
        QTest::newRow("invalid_account") << 400 << json << J("{'error':'invalid_account'}") << 14;
        QTest::newRow("expired_password") << 400 << json << J("{'error':'expired_password'}") << 15;
        QTest::newRow("overflow") << 400 << json << J("{'error':'overflow_password_match_count'}") << 16;
        QTest::newRow("otp_expired") << 400 << json << J("{'error':'otp_expired'}") << 18;
        QTest::newRow("otp_mismatch") << 400 << json << J("{'error':'otp_mismatch'}") << 19;
        QTest::newRow("invalid_users on 200") << 200 << json << J("{'error':'invalid_users'}") << 403;
        // Names are matched case-sensitively: Invalid_Token is unknown, so the 400 stands.
        QTest::newRow("name in other case") << 400 << json << J("{'error':'Invalid_Token'}") << 400;
        // An unknown name leaves the status as it is: 0 for a 200, 404 for a 404.
        QTest::newRow("unknown name on 200") << 200 << json << J("{'error':'whatever'}") << 0;
        QTest::newRow("unknown name on 404") << 404 << json << J("{'error':'whatever'}") << 404;
        QTest::newRow("max_usercount keeps 413") << 413 << json << J("{'error':'max_usercount'}") << 413;
        // A non-string error value, an array body, or a body that is not JSON all leave a 200 at
        // 0.
        QTest::newRow("error not a string") << 200 << json << J("{'error':5}") << 0;
        QTest::newRow("array body") << 200 << json << J("[{'error':'invalid_token'}]") << 0;
        QTest::newRow("not json") << 200 << json << QByteArray("<html>") << 0;
    }
    void resultCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        service_.Script(Role::Edge, "GET", "/", Answer(Response::Text(body, status, contentType)));
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        QCOMPARE(ret.http_result, code);
        QVERIFY(!ret.timed_out);
        QCOMPARE(service_.RequestCount(Role::Edge), 1);  // no retry for any of these
        // None of these codes posts a notice to the main window.
        QVERIFY(catcher_.codes.isEmpty());
    }

    void refusedConnectionGives520()
    {
        const RefusingPort refusing;
        QVERIFY(refusing.Port() != 0);
        const QString host = QStringLiteral("127.0.0.1:%1").arg(refusing.Port());
        // All four roles point at the port that refuses connections.
        Holvikapi::SetServerInfo(ServerAt(host, "auth"), ServerAt(host, "edge"), ServerAt(host, "event"), ServerAt(host, "file"));
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        // A refused connection is reported as 520. request_url is just scheme plus host because
        // the edge base path is the root.
        QCOMPARE(ret.http_result, 520);
        QCOMPARE(ret.arg.request_url, QStringLiteral("https://%1").arg(host));
    }

    void untrustedCertificateGives520()
    {
        // Verification stays on: without the local CA the handshake fails; nothing is ignored.
        Holvikapi::SetExtraCaCertificates({});
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        // The CA goes back right after the call and before any check, because a failing check
        // returns from the test at once.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        QCOMPARE(ret.http_result, 520);
        // The handshake failed before any request was written, so the service counted none.
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
    }

    // ---- URLs

    void baseUrls_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        // A bare host gets the HTTPS port; a host with a port keeps it.
        QTest::newRow("bare host") << "127.0.0.1" << "https://127.0.0.1:443";
        QTest::newRow("host with port") << "127.0.0.1:8443" << "https://127.0.0.1:8443";
        QTest::newRow("name with port") << "localhost:8443" << "https://localhost:8443";
    }
    void baseUrls()
    {
        QFETCH(QString, host);
        QFETCH(QString, url);
        Holvikapi::SetServerInfo(ServerAt(host, "auth"), ServerAt(host, "edge"), ServerAt(host, "event"), ServerAt(host, "file"));
        QCOMPARE(CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg()).arg.request_url, url);
    }

    void plainHttpToLoopback()
    {
        // A second service without TLS, apart from the shared one, so the plain-HTTP script
        // touches nothing the other tests use.
        LocalService plain;
        LocalService::Options options;
        options.tls = false;
        QVERIFY(plain.Start(options));
        plain.Script(Role::Event, "GET", "/", Answer(Response::Json(QJsonObject{{"version", "e1"}})));
        const QString host = plain.Host(Role::Event);
        // The trailing 1 selects scheme 1 for every role, which the request_url check shows to be
        // http.
        Holvikapi::SetServerInfo(ServerAt(host, "auth", 1), ServerAt(host, "edge", 1), ServerAt(host, "event", 1),
                                 ServerAt(host, "file", 1));
        const get_event_base_Ret ret = CallOnce<get_event_base_Ret>(&Holvikapi::get_event_base, get_event_base_Arg());
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.version, QStringLiteral("e1"));
        QCOMPARE(ret.arg.request_url, QStringLiteral("http://%1").arg(host));
        plain.Stop();
    }

    void sessionHeader()
    {
        // The frame's session header as a call of the service sends it.
        service_.Script(Role::Auth, "GET", "/internal/permission/check", Answer(Response::Json(QJsonObject())));
        // Set here explicitly so the expected header does not depend on init's values.
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        Holvikapi::SetAccessToken(QStringLiteral("tok-1"));
        const get_internal_permission_check_Ret ret = CallOnce<get_internal_permission_check_Ret>(
            &Holvikapi::get_internal_permission_check, get_internal_permission_check_Arg());
        const auto request = service_.Requests(Role::Auth).first();
        // The header is the token type, a space, and the token, exactly as set.
        QCOMPARE(request.Header("Authorization"), QByteArray("bearer tok-1"));
        QCOMPARE(request.Header("User-Agent"), Holvikapi::GetUserAgent().toUtf8());
        QCOMPARE(ret.arg.request_url, QStringLiteral("https://%1/internal/permission/check").arg(service_.Host(Role::Auth)));
    }

    // ---- time-out, retry and notices

    void timeoutTwiceGives11AndOneNotice()
    {
        // The request timer equals the held-answer time, so each held attempt times out once. The
        // wait below allows five such times for two attempts plus their handshakes.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        // With the default times every attempt is held, the retry included.
        Hold(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(results.records.size(), 1, 5 * HeldAnswerTimeoutMs());
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 1);
        const get_edge_base_Ret& ret = results.records.first();
        // Two timed-out attempts end in one callback with 11, timed_out set and request_count 2,
        // plus exactly one logout notice.
        QCOMPARE(ret.http_result, 11);
        QVERIFY(ret.timed_out);
        QCOMPARE(ret.arg.request_count, 2);
        QCOMPARE(service_.RequestCount(Role::Edge), 2);
        QCOMPARE(catcher_.codes, QList<int>{nt_api_logout});
        // Nothing stays pending on the object after the final callback.
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void closedTwiceGives7AndOneNotice()
    {
        // Every attempt has its connection closed, and nothing waits out a timer, so the default
        // timers are kept.
        CloseConnections(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(results.records.size(), 1, 5000 * TimeFactor());
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 1);
        QCOMPARE(results.records.first().http_result, 7);
        QCOMPARE(results.records.first().arg.request_count, 2);
        QCOMPARE(catcher_.codes, QList<int>{nt_api_logout});
    }

    void timeoutThenSuccess()
    {
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);  // room for the retry's new handshake
        // Only the first attempt is held. The retry falls to the next script and gets the answer
        // with room_max_usercount 50.
        Hold(Role::Edge, 1);
        service_.Script(Role::Edge, "GET", "/", Answer(Response::Json(QJsonObject{{"room_max_usercount", 50}})));
        Holvikapi api;
        EdgeResults results;
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(results.records.size(), 1, 5 * HeldAnswerTimeoutMs());
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 1);
        const get_edge_base_Ret& ret = results.records.first();
        QCOMPARE(ret.http_result, 0);
        QVERIFY(!ret.timed_out);
        QCOMPARE(ret.arg.request_count, 2);
        QCOMPARE(ret.room_max_usercount, 50);
        // A retry that succeeds reports 0 with request_count 2 and posts no notice.
        QVERIFY(catcher_.codes.isEmpty());
    }

    void callerCountOfOneIsNotRetried()
    {
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        Hold(Role::Edge);
        get_edge_base_Arg arg;
        // A caller count of 1 is not retried: one request is sent, the count comes back as 2, and
        // the logout notice still follows.
        arg.request_count = 1;
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, arg);
        QCOMPARE(ret.arg.request_count, 2);
        QCOMPARE(ret.http_result, 11);
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        // QTRY is needed because the notice is posted and arrives only through the event loop.
        QTRY_COMPARE(catcher_.codes, QList<int>{nt_api_logout});
    }

    void refusedRetryReportsTheFirstAttempt()
    {
        // The token goes away while the first attempt hangs: the re-issue is refused, and the
        // caller still hears of its request, with the first attempt's result.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        Hold(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        // The token is cleared only once the first attempt is at the service, so it is the
        // re-issue that gets refused.
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
        Holvikapi::SetAccessToken(QString());
        QTRY_COMPARE_WITH_TIMEOUT(results.records.size(), 1, 5 * HeldAnswerTimeoutMs());
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 1);
        QCOMPARE(results.records.first().http_result, 11);
        QVERIFY(results.records.first().timed_out);
        // The caller hears of the first attempt: 11, timed_out and request_count 1, with no second
        // request and no notice.
        QCOMPARE(results.records.first().arg.request_count, 1);
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        QVERIFY(catcher_.codes.isEmpty());
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void noNoticeWithoutMainWindow()
    {
        // With no main window the failure still gets its code, but no notice is delivered.
        Holvikapi::SetMainWindow(nullptr);
        CloseConnections(Role::Edge);
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        // Restored before the checks, since a failing check would return with the window still
        // unset.
        Holvikapi::SetMainWindow(&catcher_);
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(ret.http_result, 7);
        QVERIFY(catcher_.codes.isEmpty());
    }

    // ---- the callback contract

    void oneCallbackPerCallAndCountInside()
    {
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        QVector<int> pendingInCallback;  // GetRequestCount() seen inside the callback
        // Runs inside each callback to capture GetRequestCount at that moment.
        results.inside = [&](const get_edge_base_Ret&) { pendingInCallback << api.GetRequestCount(); };
        QCOMPARE(api.GetRequestCount(), 0);
        get_edge_base_Arg arg;
        QVERIFY(api.get_edge_base(arg, &results, EdgeResults::Callback));
        QVERIFY(api.get_edge_base(arg, &results, EdgeResults::Callback));
        // Both calls are counted as pending at once, before any answer arrives.
        QCOMPARE(api.GetRequestCount(), 2);
        QTRY_COMPARE(results.records.size(), 2);
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 2);
        QCOMPARE(pendingInCallback.last(), 1);  // its own request still counts
        // Each call succeeded the first time, so each reports request_count 1.
        QCOMPARE(results.records[0].arg.request_count, 1);
        QCOMPARE(results.records[1].arg.request_count, 1);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void untrackedRequestIsSentNotReported()
    {
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        // One call passes a null context and the other a null callback. Both requests are still
        // sent, but neither is counted as pending or reported.
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), nullptr, EdgeResults::Callback));
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, nullptr));
        QCOMPARE(api.GetRequestCount(), 0);
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 5000 * TimeFactor()));
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QVERIFY(results.records.isEmpty());
    }

    void clearDropsPendingRequests()
    {
        // The first three calls are held, so all three are pending when Clear runs. The fourth
        // call later falls to Ok.
        Hold(Role::Edge, 3);
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        IssueEdgeCalls(api, results, 3);
        // Replies are children of the object, and a QPointer to one shows whether Clear deleted
        // it.
        QPointer<QObject> firstReply = api.findChildren<QNetworkReply*>().value(0);
        // Clear drops every pending request without running its callback.
        api.Clear();
        QCOMPARE(api.GetRequestCount(), 0);
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QVERIFY(results.records.isEmpty());
        QVERIFY(firstReply.isNull());  // released, not kept until the object dies
        // The object stays usable after Clear.
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE(results.records.size(), 1);
        QCOMPARE(results.records.first().http_result, 0);
    }

    void clearAndDestructionDoNotBlock_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("Clear") << false;
        QTest::newRow("destruction") << true;
    }
    void clearAndDestructionDoNotBlock()
    {
        // Requests caught in their TLS handshake: dropping them must not stall this thread on
        // Qt's HTTP thread (which may be waiting for this one).
        QFETCH(bool, destroy);
        // The requests dropped here may have been written already: the service reads them when
        // it gets to them, perhaps after this test. They go to a service of this test's own,
        // stopped at its end, not to the one the next test shares.
        LocalService own;
        QVERIFY2(own.Start({}), qPrintable(own.ErrorString()));
        // The CA list holds both services' certificates, so the frame accepts either; init puts
        // back the shared one alone.
        Holvikapi::SetExtraCaCertificates(QSslCertificate::fromPath(service_.CaCertificatePath())
                                          + QSslCertificate::fromPath(own.CaCertificatePath()));
        UseServiceHosts(own);
        // Answers held: whatever the machine's speed, the requests are still on their way when
        // they are dropped.
        Answer held = Response::Json(QJsonObject());
        held.mode = Response::Hold;
        // Every edge request to the own service is held, however many arrive.
        own.Script(Role::Edge, "GET", "/", held);
        // One results object serves all rounds, and no callback may ever fill it.
        EdgeResults results;
        qint64 slowest = 0;
        // Each round makes a fresh object, so each of Clear and destruction is tried eight times.
        for (int round = 0; round < 8; ++round) {
            auto* api = new Holvikapi;
            const int arrived = own.RequestCount(Role::Edge);
            for (int i = 0; i < 20; ++i)
                QVERIFY(api->get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
            QVERIFY(api->get_edge_base(get_edge_base_Arg(), nullptr, nullptr));  // untracked
            // Dropped at once (the connections being opened on Qt's thread), or once one, two or
            // three of them carried their request in (the others still in their handshakes or
            // waiting for a held answer).
            QVERIFY(own.WaitForRequests(Role::Edge, arrived + round % 4, 10000 * TimeFactor()));
            // Only the Clear or the delete is timed. On the Clear path the later delete falls
            // outside the timer.
            QElapsedTimer timer;
            timer.start();
            if (destroy) {
                delete api;
            } else {
                api->Clear();
                QCOMPARE(api->GetRequestCount(), 0);
            }
            slowest = qMax(slowest, timer.elapsed());
            if (!destroy)
                delete api;
        }
        // Stopping the own service ends any requests it may still read, before the test returns.
        own.Stop();
        QVERIFY(results.records.isEmpty());
        // One that waited for Qt's HTTP thread would take Qt's 5 s; one that does not, a few
        // milliseconds.
        QVERIFY2(slowest < 1000 * TimeFactor(), qPrintable(QStringLiteral("slowest: %1 ms").arg(slowest)));
    }

    void destructionDropsPendingRequests()
    {
        // Every edge request is held, so three are pending when the object leaves scope.
        Hold(Role::Edge);
        EdgeResults results;
        {
            Holvikapi api;
            IssueEdgeCalls(api, results, 3);
        }
        // Released only after destruction, so any reply that survived would now be answered and
        // call back.
        service_.ReleaseHeld();
        // A request the destruction failed to drop stays on its way until its callback has run.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(results.records.isEmpty());
    }

    void deleteFromCallback_data()
    {
        QTest::addColumn<bool>("later");
        QTest::newRow("deleteLater") << true;
        QTest::newRow("delete") << false;
    }
    void deleteFromCallback()
    {
        // The owner goes away from inside a callback while another request is pending.
        QFETCH(bool, later);
        Hold(Role::Edge, -1, QStringLiteral("never"));
        Ok(Role::Edge);
        // The event call is held, so it is still pending when the edge callback deletes the
        // object.
        Hold(Role::Event);
        // The QPointer turns null when the object is destroyed, whether by delete or by
        // deleteLater.
        QPointer<Holvikapi> api = new Holvikapi;
        EdgeResults results;
        Results<get_event_base_Ret> pending;
        // Deletes its own owner from inside the edge callback, either at once or through the event
        // loop, depending on the row.
        results.inside = [&api, later](const get_edge_base_Ret&) {
            if (later)
                api->deleteLater();
            else
                delete api.data();
        };
        QVERIFY(api->get_event_base(get_event_base_Arg(), &pending, Results<get_event_base_Ret>::Callback));
        QVERIFY(api->get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        // QTRY gives a deleteLater the event-loop turn it needs to take effect.
        QTRY_VERIFY(api.isNull());
        // The held event answer is released after the object is gone, and its callback must not
        // run.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(results.records.size(), 1);
        QVERIFY(pending.records.isEmpty());
    }

    void callbackMayIssueAndClear()
    {
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        // On the first callback it clears and then issues a fresh call. Clear does not cancel a
        // call issued after it, so a second record arrives.
        results.inside = [&](const get_edge_base_Ret&) {
            if (results.Count() == 1) {
                api.Clear();
                QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
            }
        };
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE(results.records.size(), 2);
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(results.records.size(), 2);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    // ---- network reset

    void networkResetReportsPending()
    {
        // Three held calls are pending when the reset runs; the Ok script is left for the call
        // that follows.
        Hold(Role::Edge, 3);
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        IssueEdgeCalls(api, results, 3);
        // The reset reports synchronously: all three callbacks have run, each with 20 and
        // request_count 1, before it returns.
        api.OnNetworkReset();
        QCOMPARE(results.records.size(), 3);
        for (const auto& ret : results.records) {
            QCOMPARE(ret.http_result, 20);
            QCOMPARE(ret.arg.request_count, 1);
        }
        QCOMPARE(api.GetRequestCount(), 0);
        QVERIFY(WaitForRequestsBack());  // every request back: a further callback would have run
        QCOMPARE(service_.RequestCount(Role::Edge), 3);  // none issued again
        // A reset is reported without a notice.
        QVERIFY(catcher_.codes.isEmpty());
        // The object keeps working after a reset.
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QTRY_COMPARE(results.records.size(), 4);
        QCOMPARE(results.records.last().http_result, 0);
    }

    void requestIssuedDuringResetIsAnswered()
    {
        // Only the first call is held, so the call made from its reset callback gets Ok.
        Hold(Role::Edge, 1);
        Ok(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        // Re-issues from inside the callback that reports the reset.
        results.inside = [&](const get_edge_base_Ret& ret) {
            if (ret.http_result == 20)
                QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        };
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
        api.OnNetworkReset();
        // The request issued during the reset survives it and is the only one pending.
        QCOMPARE(api.GetRequestCount(), 1);
        QTRY_COMPARE(results.records.size(), 2);
        QCOMPARE(results.records[0].http_result, 20);
        QCOMPARE(results.records[1].http_result, 0);
    }

    void abortedRequestGives6()
    {
        Hold(Role::Edge);
        Holvikapi api;
        EdgeResults results;
        QVERIFY(api.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
        const auto replies = api.findChildren<QNetworkReply*>();
        QCOMPARE(replies.size(), 1);
        // Aborting the reply directly runs the callback before abort returns, which is why the
        // record is checked without waiting.
        replies.first()->abort();
        QCOMPARE(results.records.size(), 1);
        QCOMPARE(results.records.first().http_result, 6);
    }

    void applicationSignalResetsEveryObject()
    {
        Hold(Role::Edge);
        Holvikapi first;
        Holvikapi second;
        EdgeResults results;
        // IssueEdgeCalls waits for the first object's one request. The second object's call is
        // then waited for with the total of two.
        IssueEdgeCalls(first, results, 1);
        QVERIFY(second.get_edge_base(get_edge_base_Arg(), &results, EdgeResults::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 5000 * TimeFactor()));
        // One emission of the application signal reaches both objects, and both report
        // synchronously.
        emit static_cast<ResetApplication*>(qApp)->sig_networkReset();
        QCOMPARE(results.records.size(), 2);
        QCOMPARE(results.records[0].http_result, 20);
        QCOMPARE(results.records[1].http_result, 20);
    }

    // ---- transfer members of the bookkeeping, driven by real replies

    QNetworkRequest ServiceRequest(const QString& path)
    {
        // A request to the file role made outside the frame, for tests that drive ApiReply
        // directly with their own network access manager.
        QNetworkRequest request(QUrl(service_.BaseUrl(Role::File) + path));
        QSslConfiguration ssl = request.sslConfiguration();
        // The local CA goes into this request's own TLS configuration so the handshake with the
        // service succeeds.
        ssl.setCaCertificates(QSslCertificate::fromPath(service_.CaCertificatePath()));
        request.setSslConfiguration(ssl);
        return request;
    }

    void downloadStreamsToFile_data()
    {
        QTest::addColumn<LocalService::Response::Mode>("mode");
        QTest::addColumn<qint64>("expectedSize");
        QTest::addColumn<qint64>("total");
        // Without a length the expected size of the request stands in, when there is one.
        QTest::newRow("length") << Response::Trickle << qint64(-1) << qint64(4000);
        QTest::newRow("no length, expected size") << Response::Chunked << qint64(4000) << qint64(4000);
        QTest::newRow("no length, no expected size") << Response::Chunked << qint64(-1) << qint64(-1);
    }
    void downloadStreamsToFile()
    {
        QFETCH(LocalService::Response::Mode, mode);
        QFETCH(qint64, expectedSize);
        QFETCH(qint64, total);
        QByteArray body;
        // Each number from 1000000000 to 1000000399 has ten digits, so the body is 400 × 10 = 4000
        // bytes, matching the totals in the rows.
        for (int i = 0; i < 400; ++i)
            body += QByteArray::number(1000000000 + i);
        Answer answer(Response::Text(body, 200, "application/octet-stream"));
        answer.mode = mode;
        // The body goes out as eight 500-byte chunks 20 ms apart, so several progress reports
        // arrive.
        answer.trickleChunk = 500;
        answer.trickleIntervalMs = 20;
        service_.Script(Role::File, "GET", "/f", answer);

        QTemporaryDir dir;
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(ServiceRequest("/f"));
        auto* apiReply = new ApiReply(reply, 60000);
        Progress progress;
        // The fields are filled directly, so down_progress writes into file_ and reports to
        // Progress.
        apiReply->reply_ = reply;
        apiReply->filePath_ = dir.filePath("f.bin");
        apiReply->fileSize_ = expectedSize;
        apiReply->progressContext_ = &progress;
        apiReply->progressCallback_ = Progress::Callback;
        apiReply->file_.setFileName(apiReply->filePath_);
        // The file must be open before the first progress report arrives.
        QVERIFY(apiReply->file_.open(QIODevice::WriteOnly));
        connect(reply, &QNetworkReply::downloadProgress, apiReply, &ApiReply::down_progress);
        QTRY_VERIFY(reply->isFinished());
        apiReply->file_.close();
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QFile file(dir.filePath("f.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
        // More than one report shows the data arrived in pieces, and the last report counts every
        // byte.
        QVERIFY(progress.done.size() > 1);
        QCOMPARE(progress.done.last(), qint64(body.size()));
        // The last report comes with the end of the reply, when Qt knows the size itself.
        for (qint64 seen : progress.totals.mid(0, progress.totals.size() - 1))
            QCOMPARE(seen, total);
        delete reply;
    }

    void cancelledDownloadStops()
    {
        Answer answer(Response::Text(QByteArray(4000, 'x'), 200, "application/octet-stream"));
        // 4000 bytes in 100-byte chunks every 20 ms take about 800 ms, so the reply is still
        // running when the first report cancels it.
        answer.mode = Response::Trickle;
        answer.trickleChunk = 100;
        answer.trickleIntervalMs = 20;
        service_.Script(Role::File, "GET", "/f", answer);
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(ServiceRequest("/f"));
        auto* apiReply = new ApiReply(reply, 60000);
        Progress progress;
        // With cancelAt at 1 the test expects exactly one report before the reply ends cancelled.
        progress.cancelAt = 1;
        apiReply->reply_ = reply;
        apiReply->progressContext_ = &progress;
        apiReply->progressCallback_ = Progress::Callback;
        connect(reply, &QNetworkReply::downloadProgress, apiReply, &ApiReply::down_progress);
        QTRY_VERIFY(reply->isFinished());
        // Waiting lets any late report or deferred deletion through, so a second report would show
        // up.
        Settle(100);
        QCOMPARE(progress.done.size(), 1);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // After cancelling, ApiReply no longer points at the reply.
        QVERIFY(apiReply->reply_ == nullptr);
        delete reply;
    }

    void downloadProgressKeepsTheTimerAlive_data()
    {
        QTest::addColumn<bool>("watchProgress");
        QTest::newRow("progress restarts the timer") << true;
        QTest::newRow("no progress watched") << false;
    }
    void downloadProgressKeepsTheTimerAlive()
    {
        // A time-out longer than the handshake (1 s, times the build's factor), an answer that
        // takes twice that but moves every tenth of it.
        QFETCH(bool, watchProgress);
        Answer answer(Response::Text(QByteArray(20, 'x'), 200, "application/octet-stream"));
        answer.mode = Response::Trickle;
        answer.trickleChunk = 1;
        // Twenty 1-byte chunks, each a tenth of the timeout apart: the answer takes about twice
        // the timeout, but no single gap exceeds it.
        answer.trickleIntervalMs = HeldAnswerTimeoutMs() / 10;
        service_.Script(Role::File, "GET", "/f", answer);
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(ServiceRequest("/f"));
        auto* apiReply = new ApiReply(reply, HeldAnswerTimeoutMs());
        apiReply->reply_ = reply;
        // A time-out is recorded in result_ as timed_out, so result_ must exist before the timer
        // can fire.
        apiReply->result_ = new common_Ret;
        if (watchProgress)
            connect(reply, &QNetworkReply::downloadProgress, apiReply, &ApiReply::down_progress);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10 * HeldAnswerTimeoutMs());
        // Restarting the timer on each progress report lets the transfer finish. Without it the
        // timer fires and the reply ends cancelled.
        QCOMPARE(apiReply->result_->timed_out, !watchProgress);
        QCOMPARE(reply->error(), watchProgress ? QNetworkReply::NoError : QNetworkReply::OperationCanceledError);
        delete reply;
    }

    void uploadProgressLengthensTheTimer_data()
    {
        QTest::addColumn<bool>("watchProgress");
        QTest::newRow("progress lengthens the timer") << true;
        QTest::newRow("no progress watched") << false;
    }
    void uploadProgressLengthensTheTimer()
    {
        // The answer comes twice the request timer after the upload: too late for the request
        // timer (longer than a handshake), in time for the upload timer that the first progress
        // switches to.
        QFETCH(bool, watchProgress);
        // The request timer is one held-answer time and the upload timer six, so an answer at two
        // falls between them.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 6 * HeldAnswerTimeoutMs());
        Answer answer(Response::Json(QJsonObject()));
        answer.delayMs = 2 * HeldAnswerTimeoutMs();
        service_.Script(Role::File, "POST", "/up", answer);
        QNetworkAccessManager manager;
        QNetworkRequest request = ServiceRequest("/up");
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
        // A 256 KiB body, so the upload produces progress reports.
        QNetworkReply* reply = manager.post(request, QByteArray(256 * 1024, 'u'));
        auto* apiReply = new ApiReply(reply, ApiReply::RequestTimeout());
        Progress progress;
        apiReply->reply_ = reply;
        apiReply->result_ = new common_Ret;
        apiReply->progressContext_ = &progress;
        apiReply->progressCallback_ = Progress::Callback;
        if (watchProgress)
            connect(reply, &QNetworkReply::uploadProgress, apiReply, &ApiReply::up_progress);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10 * HeldAnswerTimeoutMs());
        QCOMPARE(apiReply->result_->timed_out, !watchProgress);
        if (watchProgress) {
            // The first upload progress switched the timer to the upload interval.
            QCOMPARE(apiReply->timer_->interval(), 6 * HeldAnswerTimeoutMs());
            QVERIFY(!progress.done.isEmpty());
            // When the first report has moved bytes, its total must equal the body size; otherwise
            // -2 makes the check fail.
            QCOMPARE(progress.done.first() > 0 ? progress.totals.first() : qint64(-2), qint64(256 * 1024));
        }
        delete reply;
    }

    // ---- base settings

    void eventBase()
    {
        // The static idle time is read first, to show that a body without lp_idle_time leaves it
        // unchanged.
        const int idle = Holvikapi::GetEventIdleTime();
        service_.Script(Role::Event, "GET", "/", Answer(Response::Json(QJsonObject{{"lp_wait_timeout", 30}, {"version", "3.1"}})));
        Holvikapi api;
        const get_event_base_Ret ret =
            CallOnce<get_event_base_Ret>(api, &Holvikapi::get_event_base, get_event_base_Arg());
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.version, QStringLiteral("3.1"));
        QCOMPARE(ret.lp_wait_timeout, 30);
        QCOMPARE(ret.lp_idle_time, 0);
        // The wait timeout is lp_wait_timeout plus ten: 30 gives 40 here, and 50 gives 60 below.
        QCOMPARE(Holvikapi::GetEventWaitTimeout(), 40);
        QCOMPARE(Holvikapi::GetEventIdleTime(), idle);
        const auto request = service_.Requests(Role::Event).first();
        QCOMPARE(request.target, QByteArray("/"));
        // The event base call carries neither an Authorization nor a Content-Type header.
        QVERIFY(!request.HasHeader("Authorization"));
        QVERIFY(!request.HasHeader("Content-Type"));

        service_.ClearScripts();
        service_.Script(Role::Event, "GET", "/", Answer(Response::Json(QJsonObject{{"lp_idle_time", 3}, {"lp_wait_timeout", 50}})));
        CallOnce<get_event_base_Ret>(api, &Holvikapi::get_event_base, get_event_base_Arg());
        // Once lp_idle_time is present, the static value follows it.
        QCOMPARE(Holvikapi::GetEventIdleTime(), 3);
        QCOMPARE(Holvikapi::GetEventWaitTimeout(), 60);

        service_.ClearScripts();
        service_.Script(Role::Event, "GET", "/", Answer(Response::Error(500, "server_error")));
        QCOMPARE(CallOnce<get_event_base_Ret>(api, &Holvikapi::get_event_base, get_event_base_Arg()).http_result, 500);
        QCOMPARE(Holvikapi::GetEventIdleTime(), 3);  // a failure leaves the timings
        QCOMPARE(Holvikapi::GetEventWaitTimeout(), 60);
    }

    void edgeBase_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("roomName");
        QTest::addColumn<int>("roomMax");
        QTest::addColumn<int>("noteMax");
        QTest::addColumn<int>("groupMax");
        // An empty body gives the success defaults: 0, 200, -1 and -1.
        QTest::newRow("empty") << QByteArray("{}") << 0 << 200 << -1 << -1;
        QTest::newRow("all") << J("{'version':'2','room_name_usercount':4,'room_max_usercount':300, 'note_max_usercount':100,'feed_group_max_usercount':1000}") << 4 << 300 << 100 << 1000;
        // Number fields sent as text are not read, so the defaults stay.
        QTest::newRow("texts are not numbers") << J("{'room_max_usercount':'300','note_max_usercount':'5'}")
                                               << 0 << 200 << -1 << -1;
    }
    void edgeBase()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, roomName);
        QFETCH(int, roomMax);
        QFETCH(int, noteMax);
        QFETCH(int, groupMax);
        service_.Script(Role::Edge, "GET", "/", Answer(Response::Text(body, 200, "application/json")));
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.room_name_usercount, roomName);
        QCOMPARE(ret.room_max_usercount, roomMax);
        QCOMPARE(ret.note_max_usercount, noteMax);
        QCOMPARE(ret.feed_group_max_usercount, groupMax);
        // The edge base call sends no Authorization header.
        QVERIFY(!service_.Requests(Role::Edge).first().HasHeader("Authorization"));
        QCOMPARE(ret.arg.request_url, QStringLiteral("https://%1").arg(service_.Host(Role::Edge)));
    }

    void edgeBaseFailureKeepsDefaults()
    {
        service_.Script(Role::Edge, "GET", "/", Answer(Response::Text("{\"room_max_usercount\":9}", 404, "application/json")));
        const get_edge_base_Ret ret = CallOnce<get_edge_base_Ret>(&Holvikapi::get_edge_base, get_edge_base_Arg());
        QCOMPARE(ret.http_result, 404);
        // On a failed call the body is not read, and the fields hold 0, not the 200 and -1 that a
        // successful empty body gives.
        QCOMPARE(ret.room_max_usercount, 0);
        QCOMPARE(ret.note_max_usercount, 0);
    }
};

HOLVIK_TEST_MAIN(argc, argv)
{
    // The application must be a ResetApplication, because applicationSignalResetsEveryObject casts
    // qApp to it.
    ResetApplication app(argc, argv);
    // The test object is built after the application, since its NoticeCatcher member is a QWidget,
    // and Qt needs the application to exist before any widget.
    TestApiCalls test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_apicalls.moc"
