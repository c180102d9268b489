// The local service itself, seen from a Qt network client over a real loopback socket.

#include "localservice/LocalService.h"
#include "localservice/OrgGenerator.h"
#include "localservice/TelephonyPeer.h"
#include "support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QEventLoop>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <atomic>
#include <memory>
#include <thread>

using Role = LocalService::Role;
using Answer = LocalService::ScriptedAnswer;
Q_DECLARE_METATYPE(LocalService::Role)

namespace {

// Snapshot of one exchange taken by Send before the QNetworkReply is deleted, so every check can
// run on plain values afterwards.
struct Reply
{
    // Stays NoError only if the reply finished cleanly; Send stores UnknownNetworkError when the
    // 20-second guard ended the wait before the reply finished.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // 0 when no HTTP status line arrived, as for a closed connection, a failed handshake or a
    // client time-out; several checks rely on that 0.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    // Raw pairs in the order the reply gives them, kept so Header can look up any name after the
    // reply is gone.
    QList<QNetworkReply::RawHeaderPair> headers;
    // Measured from just before the request is sent, so it includes connecting and the TLS
    // handshake; the checks only use it as a lower bound for delays and pacing.
    qint64 elapsedMs = 0;

    // Returns the value of the first pair whose name matches in any letter case, or an empty array
    // when none does, so an absent header and an empty value compare the same; the Content-Length
    // check for chunked answers depends on that.
    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& header : headers) {
            if (header.first.compare(name, Qt::CaseInsensitive) == 0)
                return header.second;
        }
        return QByteArray();
    }
};

// One request as the tests describe it; the defaults give a GET with no body, no extra headers, no
// extra CA and Qt's own transfer time-out.
struct Call
{
    QByteArray method = "GET";
    QString url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray ca;  // trusted CA (PEM); empty: only the system's
    // 0 leaves the request's transfer time-out unset; a positive value makes the client abandon a
    // stalled transfer, which is how the tests make a client give up while the service holds its
    // request.
    int transferTimeoutMs = 0;
};

// Sends one request and blocks until it ends: it builds the request, sends it with
// sendCustomRequest so any method name (HEAD, DELETE, PUT) works, spins a local event loop until
// the reply finishes or 20 seconds pass, then copies the results into a Reply and deletes the
// reply.
Reply Send(QNetworkAccessManager& manager, const Call& call)
{
    // fromEncoded takes the text as already percent-encoded, so a target such as
    // "/v1/file/ab%2Fcd" reaches the service with its escapes intact; the checks that compare the
    // recorded target with the data row's text depend on this.
    QNetworkRequest request(QUrl::fromEncoded(call.url.toUtf8()));
    // Starting from the default configuration keeps the system roots; the service's CA is added to
    // them, so with an empty ca field only the system roots remain and the service's own
    // certificate is rejected.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!call.ca.isEmpty())
        ssl.addCaCertificates(QSslCertificate::fromData(call.ca, QSsl::Pem));
    request.setSslConfiguration(ssl);
    // Raw headers set here replace those Qt would add by itself under the same name, such as
    // Content-Type or User-Agent.
    for (const auto& header : call.headers)
        request.setRawHeader(header.first, header.second);
    if (call.transferTimeoutMs > 0)
        request.setTransferTimeout(call.transferTimeoutMs);

    // Started before the request is sent, so elapsedMs also covers connecting and the handshake.
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = manager.sendCustomRequest(request, call.method, call.body);
    QEventLoop loop;
    // The loop ends on whichever comes first, the finished signal or the guard timer.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // never hang the test
    // A reply that has already finished has already emitted finished, so running the loop then
    // would wait the whole 20 seconds for the guard.
    if (!reply->isFinished())
        loop.exec();

    Reply result;
    result.elapsedMs = timer.elapsed();
    // A reply still unfinished here was ended by the guard; reporting UnknownNetworkError keeps
    // that case apart from any error the client itself gave.
    result.error = reply->isFinished() ? reply->error() : QNetworkReply::UnknownNetworkError;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // readAll is only called while the reply is still open.
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    result.contentType = reply->rawHeader("Content-Type");
    result.headers = reply->rawHeaderPairs();
    // Aborting first ends any transfer the guard left running, so the deleted reply leaves no
    // request active on the manager.
    reply->abort();
    delete reply;
    return result;
}

}  // namespace

// Each test function gets the service that init starts and that cleanup destroys; tests needing
// other options stop that service and start it again with their own.
class TestLocalService : public QObject
{
    Q_OBJECT

private:
    // Joins the role's base URL and the raw path and query, so the text passed in must already be
    // percent-encoded; the service's CA is trusted, so a TLS connection succeeds unless a test
    // clears call.ca.
    Call MakeCall(const QByteArray& method, Role role, const QByteArray& pathAndQuery) const
    {
        Call call;
        call.method = method;
        call.url = service_->BaseUrl(role) + QString::fromLatin1(pathAndQuery);
        call.ca = service_->CaCertificatePem();
        return call;
    }

    // A new service per test function: routes added by a test die with it.
    std::unique_ptr<LocalService> service_;

private slots:
    // Default options; on failure the message shows the service's own error text.
    void init()
    {
        service_ = std::make_unique<LocalService>();
        QVERIFY2(service_->Start({}), qPrintable(service_->ErrorString()));
    }
    // Destroying the service after every test function frees its ports and drops any scripts,
    // routes, tokens and recordings a test left behind.
    void cleanup() { service_.reset(); }

    void scriptedAnswerArrivesAndRequestIsRecorded_data();
    void scriptedAnswerArrivesAndRequestIsRecorded();
    void holdIsTimedOutByTheClientAndStopStaysPrompt();
    void heldRequestIsAnsweredOnRelease_data();
    void heldRequestIsAnsweredOnRelease();
    void closeGivesTheClientAClosedConnection();
    void bodyArrivesWholeWhenSentInPieces_data();
    void bodyArrivesWholeWhenSentInPieces();
    void cutBodyEndsInAnError_data();
    void cutBodyEndsInAnError();
    void waitingRouteSeesTheClientLeave();
    void delayHoldsTheAnswerBack();
    void scriptsAnswerInOrderAndCountDown();
    void untrustedCaFailsTheHandshake();
    void plainHttpOnLoopback();
    void routeSeesCapturesQueryAndToken();
    void dispatcherRoutesOnTheAuthListener();
    void discoveryNamesTheServiceItself();
    void eventWaitWakesOnPushAndOnStop();
    void sampleDataSetLoads();
    void generatedOrganisationServes();
    void teamSnapshotFollowsChanges();
    void usersAreFoundAndChangedAfterMoves();
    void fixedPortsAndRestart();
    void programWritesSettingsAndServes();
    void telephonyServerAndCallPage();
    void uploadHeldAfterItsFirstBytes_data();
    void uploadHeldAfterItsFirstBytes();
    void gateHoldsTheRequestUntilOpened_data();
    void gateHoldsTheRequestUntilOpened();
};

// Rows cover GET, POST, PUT, HEAD and DELETE on each role but Dispatcher, with empty, form, binary
// and multipart bodies and statuses from 200 to 500.
void TestLocalService::scriptedAnswerArrivesAndRequestIsRecorded_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<Role>("role");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("requestBody");
    QTest::addColumn<QByteArray>("requestContentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    // The query is sent percent-encoded; only the part before '?' is scripted, and the recorded
    // target must keep the whole text as sent.
    QTest::newRow("GET, encoded query, JSON 200")
        << QByteArray("GET") << Role::Edge << QByteArray("/v1/user/pc%20status?pc=on%2Bline&x=%E2%9C%93")
        << QByteArray() << QByteArray() << 200 << QByteArray("application/json")
        << QByteArray(R"({"ok":true,"name":"Jonas"})");
    // The target ends in a bare '?': the scripted path is "/oauth2/token", while the recorded
    // target must keep the trailing '?'.
    QTest::newRow("POST form, 401 error name")
        << QByteArray("POST") << Role::Auth << QByteArray("/oauth2/token?")
        << QByteArray("grant_type=password&username=a%40b.example&password=p+w")
        << QByteArray("application/x-www-form-urlencoded") << 401 << QByteArray("application/json")
        << QByteArray(R"({"error":"invalid_token"})");
    // The length 13 is given because the data starts with a NUL byte: four raw bytes, " binary"
    // (7) and "\r\n" (2); built from the plain C string it would stop at the NUL and be empty.
    QTest::newRow("PUT binary body, text answer")
        << QByteArray("PUT") << Role::File << QByteArray("/v1/file/ab%2Fcd")
        << QByteArray("\x00\x01\xff\xfe binary\r\n", 13) << QByteArray("application/octet-stream") << 201
        << QByteArray("text/plain; charset=utf-8") << QByteArray("true");
    // The multipart body and its boundary pass as raw bytes; the recorded body must equal them
    // byte for byte.
    QTest::newRow("POST multipart kept raw")
        << QByteArray("POST") << Role::File << QByteArray("/v1/upload")
        << QByteArray("--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n"
                      "Content-Type: text/plain\r\n\r\nhello\r\n--XyZ--\r\n")
        << QByteArray("multipart/form-data; boundary=XyZ") << 200 << QByteArray("application/json")
        << QByteArray(R"({"id":"f-9"})");
    // A 204 with neither content type nor body.
    QTest::newRow("PUT, 204") << QByteArray("PUT") << Role::Event << QByteArray("/v1/events/17")
                              << QByteArray() << QByteArray() << 204 << QByteArray() << QByteArray();
    // HEAD: the scripted answer names a content type but has no body, and the client must receive
    // an empty body.
    QTest::newRow("HEAD") << QByteArray("HEAD") << Role::Web << QByteArray("/app/setup.exe")
                          << QByteArray() << QByteArray() << 200 << QByteArray("application/octet-stream")
                          << QByteArray();
    // A JSON content type with an empty body: the content type is left unchecked for this row
    // because the body is empty.
    QTest::newRow("DELETE, 500, no body") << QByteArray("DELETE") << Role::Event
                                          << QByteArray("/v1/events") << QByteArray() << QByteArray()
                                          << 500 << QByteArray("application/json") << QByteArray();
}

// Scripts one answer for the row's method and path, sends the request with mixed-case headers,
// then checks both what the client received and what the service recorded.
void TestLocalService::scriptedAnswerArrivesAndRequestIsRecorded()
{
    QFETCH(QByteArray, method);
    QFETCH(Role, role);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, requestBody);
    QFETCH(QByteArray, requestContentType);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    Answer answer;
    answer.status = status;
    answer.contentType = contentType;
    answer.body = body;
    answer.headers = {{"X-Holvik-Test", "seen"}, {"Cache-Control", "no-store"}};
    // Cuts the target at the first '?': "/v1/user/pc%20status?pc=on%2Bline&x=%E2%9C%93" gives
    // "/v1/user/pc%20status", and a target with no '?' is kept whole.
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    // The path is escaped so '.', as in "setup.exe", and the other characters match literally;
    // because the escaped pattern still holds "%20" and "%2F", the answer arriving shows that
    // scripts are matched against the encoded path.
    service_->Script(role, method, QRegularExpression::escape(QString::fromLatin1(path)), answer);

    QNetworkAccessManager manager;
    Call call = MakeCall(method, role, target);
    call.body = requestBody;
    // Mixed-case names and values: the later lookups in other letter cases show that the record
    // compares header names case-insensitively and keeps values as sent.
    call.headers = {{"Authorization", "bearer 0123abcd"}, {"User-Agent", "Holvik/3.9.17.2 (Linux)"},
                    {"X-Case-Kept", "MiXeD value"}};
    // Rows without a content type send no Content-Type header, and the recorded lookup must then
    // come back empty.
    if (!requestContentType.isEmpty())
        call.headers.append({"Content-Type", requestContentType});
    const Reply reply = Send(manager, call);

    QCOMPARE(reply.status, status);
    // Comparing the reply's content type with itself passes, so the content type is only checked
    // for rows whose answer has a body.
    QCOMPARE(reply.contentType, body.isEmpty() ? reply.contentType : contentType);
    QCOMPARE(reply.body, body);
    // The extra headers of the scripted answer must reach the client unchanged.
    QCOMPARE(reply.Header("X-Holvik-Test"), QByteArray("seen"));
    QCOMPARE(reply.Header("Cache-Control"), QByteArray("no-store"));

    const auto recorded = service_->Requests(role);
    // Exactly one record, both for the role and over all roles, so nothing else was recorded for
    // this exchange.
    QCOMPARE(recorded.size(), 1);
    QCOMPARE(service_->Requests().size(), 1);
    const LocalService::RecordedRequest& request = recorded.first();
    QCOMPARE(request.role, role);
    QCOMPARE(request.method, method);
    // The target is the path and query as sent, escapes and a bare trailing '?' included.
    QCOMPARE(request.target, target);
    QCOMPARE(request.body, requestBody);
    QCOMPARE(request.Header("authorization"), QByteArray("bearer 0123abcd"));
    QCOMPARE(request.Header("USER-AGENT"), QByteArray("Holvik/3.9.17.2 (Linux)"));
    QCOMPARE(request.Header("x-case-kept"), QByteArray("MiXeD value"));
    QCOMPARE(request.Header("Content-Type"), requestContentType);
    QVERIFY(request.HasHeader("Host"));
    // The Host header the client derived from BaseUrl must equal the service's own Host value for
    // the role.
    QCOMPARE(request.Header("Host"), service_->Host(role).toLatin1());
}

// A request held for good is ended first by the client's time-out and then by Stop; in both cases
// the service must let go of the connection.
void TestLocalService::holdIsTimedOutByTheClientAndStopStaysPrompt()
{
    Answer hold;
    // Hold keeps the answer back until ReleaseHeld; nothing here releases it.
    hold.mode = Answer::Hold;
    hold.body = R"({"late":true})";
    service_->Script(Role::Event, "GET", "/v1/events", hold);

    QNetworkAccessManager manager;
    Call call = MakeCall("GET", Role::Event, "/v1/events?state=0");
    // After 1 s the client gives up; depending on how the client ends the transfer the error is
    // OperationCanceledError or TimeoutError, so both are accepted.
    call.transferTimeoutMs = 1000;
    const Reply reply = Send(manager, call);
    QVERIFY2(reply.error == QNetworkReply::OperationCanceledError
                 || reply.error == QNetworkReply::TimeoutError,
             qPrintable(QString::number(reply.error)));
    QCOMPARE(reply.status, 0);
    // 950 rather than 1000 leaves room for timer granularity.
    QVERIFY(reply.elapsedMs >= 950);
    QCOMPARE(service_->RequestCount(Role::Event), 1);
    // The service notices that the client went away and frees the connection.
    QTRY_COMPARE_WITH_TIMEOUT(service_->HeldCount(), 0, 10000 * TimeFactor());

    // A request still held (the client never gives up) does not delay Stop.
    QNetworkReply* pending = nullptr;
    {
        // Built by hand rather than through Send, since Send would block until the reply ends;
        // this reply has no transfer time-out and stays pending.
        QNetworkRequest request(QUrl(service_->BaseUrl(Role::Event) + QStringLiteral("/v1/events")));
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(service_->CaCertificatePem()));
        request.setSslConfiguration(ssl);
        pending = manager.get(request);
    }
    // The count includes the first request, so 2 means this second one has been recorded.
    QVERIFY(service_->WaitForRequests(Role::Event, 2, 5000));
    // Recording comes before the hold begins, so the hold is awaited on its own before Stop is
    // timed.
    QTRY_COMPARE_WITH_TIMEOUT(service_->HeldCount(), 1, 10000 * TimeFactor());
    QElapsedTimer timer;
    timer.start();
    service_->Stop();
    // Stop must return within 1 s, scaled by TimeFactor, although a request is still held.
    QVERIFY2(timer.elapsed() < 1000 * TimeFactor(), qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!service_->IsRunning());
    // The held client sees its connection end without an answer.
    QTRY_VERIFY_WITH_TIMEOUT(pending->isFinished(), 5000);
    // The held client gets an error and no status line, never the scripted body.
    QVERIFY(pending->error() != QNetworkReply::NoError);
    QCOMPARE(pending->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 0);
    delete pending;
}

// The release timer fires at about 300 ms in both rows.
void TestLocalService::heldRequestIsAnsweredOnRelease_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::newRow("released while held") << 0;
    // The release comes after the request is recorded but before its hold begins: it still counts.
    QTest::newRow("released before the hold begins") << 600;
}

// A timer set before Send fires inside Send's event loop, waits until the request is recorded and
// then releases every held request.
void TestLocalService::heldRequestIsAnsweredOnRelease()
{
    QFETCH(int, delayMs);
    Answer hold;
    hold.mode = Answer::Hold;
    hold.status = 202;
    hold.delayMs = delayMs;
    hold.body = R"({"late":true})";
    // The pattern takes any numeric message id, here 501.
    service_->Script(Role::Edge, "POST", "/v1/message/[0-9]+", hold);

    QNetworkAccessManager manager;
    // Scheduled before Send so that it runs inside the nested event loop that Send spins.
    QTimer::singleShot(300, [this] {
        QVERIFY(service_->WaitForRequests(Role::Edge, 1, 5000));
        service_->ReleaseHeld();
    });
    Call call = MakeCall("POST", Role::Edge, "/v1/message/501");
    call.body = "{}";
    call.transferTimeoutMs = 5000;  // a missed release would hold the answer back for good
    const Reply reply = Send(manager, call);
    // The held answer arrives whole, with its own status and body.
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 202);
    QCOMPARE(reply.body, QByteArray(R"({"late":true})"));
    // Row one expects at least 250 ms, the release at about 300 ms less a margin; row two expects
    // qMax(250, 600 - 50) = 550 ms, from the delay.
    QVERIFY(reply.elapsedMs >= qMax(250, delayMs - 50));
}

// A Close answer ends the connection without a status line; the listener must keep serving
// afterwards.
void TestLocalService::closeGivesTheClientAClosedConnection()
{
    Answer close;
    close.mode = Answer::Close;
    // "*" as the method matches any method.
    service_->Script(Role::Edge, "*", "/v1/rooms/.*", close);

    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::Edge, "/v1/rooms/1/10"));
    QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
    QCOMPARE(reply.status, 0);
    QVERIFY(reply.body.isEmpty());
    QVERIFY(service_->RequestCount(Role::Edge) >= 1);

    // The listener keeps serving other requests.
    const Reply after = Send(manager, MakeCall("GET", Role::Edge, "/localservice/alive"));
    QCOMPARE(after.status, 200);
}

// The mode travels as an int and is cast back to Answer::Mode, since only Role is declared as a
// metatype for the data columns.
void TestLocalService::bodyArrivesWholeWhenSentInPieces_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<int>("minimumMs");

    // At one interval per piece, 40 one-byte pieces every 10 ms take about 390 ms and 20 pieces of
    // 1000 bytes every 20 ms about 380 ms, so the 300 ms minimum leaves a margin.
    QTest::newRow("trickle 1 byte") << int(Answer::Trickle) << 40 << 1 << 10 << 300;
    QTest::newRow("trickle 1000 bytes") << int(Answer::Trickle) << 20000 << 1000 << 20 << 300;
    // Chunked with a zero interval has no pacing, so no minimum time is expected.
    QTest::newRow("chunked 1 byte") << int(Answer::Chunked) << 50 << 1 << 0 << 0;
    // 7000 / 700 = 10 chunks 30 ms apart take about 270 ms, above the 200 ms minimum.
    QTest::newRow("chunked 700 bytes, paced") << int(Answer::Chunked) << 7000 << 700 << 30 << 200;
}

void TestLocalService::bodyArrivesWholeWhenSentInPieces()
{
    QFETCH(int, mode);
    QFETCH(int, size);
    QFETCH(int, piece);
    QFETCH(int, intervalMs);
    QFETCH(int, minimumMs);

    QByteArray body;
    // 'a' + (i * 7) % 26 runs a, h, o, v, c, ... and repeats only every 26 bytes, so a piece lost,
    // repeated or out of order changes the body and fails the comparison.
    for (int i = 0; i < size; ++i)
        body.append(char('a' + (i * 7) % 26));
    Answer answer;
    answer.mode = static_cast<Answer::Mode>(mode);
    answer.trickleChunk = piece;
    answer.trickleIntervalMs = intervalMs;
    answer.contentType = "text/plain";
    answer.body = body;
    // The capture group does not change the answer; the pattern only has to match
    // "/v1/download/f-1".
    service_->Script(Role::File, "GET", "/v1/download/(.*)", answer);

    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::File, "/v1/download/f-1"));
    QCOMPARE(reply.error, QNetworkReply::NoError);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, body);
    QVERIFY2(reply.elapsedMs >= minimumMs, qPrintable(QString::number(reply.elapsedMs)));
    // A chunked answer announces no length and uses Transfer-Encoding chunked; the other modes
    // announce the full size in Content-Length before the first byte.
    if (mode == Answer::Chunked) {
        QCOMPARE(reply.Header("Transfer-Encoding"), QByteArray("chunked"));
        QVERIFY(reply.Header("Content-Length").isEmpty());
    } else {
        QCOMPARE(reply.Header("Content-Length"), QByteArray::number(size));
    }
}

void TestLocalService::cutBodyEndsInAnError_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("normal") << int(Answer::Normal);
    QTest::newRow("trickle") << int(Answer::Trickle);
    QTest::newRow("chunked") << int(Answer::Chunked);
}

// closeAfterBytes cuts the connection after 20 bytes of a 5000-byte body, and in every mode the
// client must see that as an error rather than as a short but complete answer.
void TestLocalService::cutBodyEndsInAnError()
{
    QFETCH(int, mode);
    Answer answer;
    answer.mode = static_cast<Answer::Mode>(mode);
    answer.body = QByteArray(5000, 'x');
    // With 4-byte pieces every 1 ms the trickle reaches the 20-byte cut after five pieces.
    answer.trickleChunk = 4;
    answer.trickleIntervalMs = 1;
    answer.closeAfterBytes = 20;
    service_->Script(Role::File, "GET", "/v1/download/.*", answer);

    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::File, "/v1/download/f-2"));
    // The connection ends before the announced body is complete, so the client reports
    // RemoteHostClosedError.
    QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
    // At most the 20 bytes sent before the cut reach the client.
    QVERIFY(reply.body.size() <= 20);
    // Apart from chunked mode the full 5000-byte length is still announced, which is how the
    // client knows the body was cut.
    if (mode != Answer::Chunked)
        QCOMPARE(reply.Header("Content-Length"), QByteArray("5000"));
}

// A route that waits for events must end its wait as soon as its client leaves, not when its own
// 20-second limit runs out.
void TestLocalService::waitingRouteSeesTheClientLeave()
{
    // A token for user 104; the route reads it back from the Authorization header as
    // request.bearerToken.
    const ServiceState::Token token = service_->State().IssueToken(104);
    // Atomic so the test's reads see the value the route handler writes; -1 marks that the handler
    // has not finished.
    std::atomic<qint64> waitedMs{-1};
    service_->Route(Role::Event, "GET", QStringLiteral("/v1/events"),
                   [&waitedMs](const LocalService::Request& request, ServiceState& state) {
                       QElapsedTimer timer;
                       timer.start();
                       const auto events =
                           state.WaitForEvents(request.bearerToken, 20000, -1, request.clientGone);
                       waitedMs = timer.elapsed();
                       // An empty wait answers 204; otherwise only the first event is sent,
                       // wrapped in a JSON array.
                       return events.isEmpty() ? LocalService::Response::Empty(204)
                                               : LocalService::Response::Json(QJsonArray{events.first()});
                   });

    QNetworkAccessManager manager;
    Call call = MakeCall("GET", Role::Event, "/v1/events?state=1");
    call.headers = {{"Authorization", "bearer " + token.accessToken.toLatin1()}};
    call.transferTimeoutMs = 1000;
    // The client gives up after 1 s.
    QVERIFY(Send(manager, call).error != QNetworkReply::NoError);
    // Waits up to 5 s for the handler to return after the client left.
    QVERIFY(LocalService::SpinUntil([&] { return waitedMs >= 0; }, 5000));
    // Well below the 20000 ms limit, so the wait ended because the client went away.
    QVERIFY2(waitedMs < 3000, qPrintable(QString::number(waitedMs)));

    // An event queued meanwhile is answered at once.
    waitedMs = -1;
    // An event queued for the token before the next request is returned at once, without waiting.
    service_->State().PushEvent(token.accessToken, QJsonObject{{QStringLiteral("type"), 7}});
    // 0 removes the time-out for this request.
    call.transferTimeoutMs = 0;
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray(R"([{"type":7}])"));
}

void TestLocalService::delayHoldsTheAnswerBack()
{
    // Response::Json gives a ScriptedAnswer, so the delay can be set on it like any other field.
    Answer answer = LocalService::Response::Json(QJsonObject{{QStringLiteral("v"), 1}});
    answer.delayMs = 400;
    service_->Script(Role::Web, "GET", "/app/.*", answer);

    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::Web, "/app/VersionInfo.dat"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray(R"({"v":1})"));
    // 380 leaves a 20 ms margin below the 400 ms delay.
    QVERIFY(reply.elapsedMs >= 380);
}

// Scripts are tried in the order added: the first only for a query holding kind=1 and only once,
// the second for every other matching GET.
void TestLocalService::scriptsAnswerInOrderAndCountDown()
{
    Answer failOnce = LocalService::Response::Error(503, "busy");
    failOnce.times = 1;
    // The query pattern needs kind=1 as a whole parameter: it matches "kind=1" and "a=2&kind=1",
    // not "kind=12" or "xkind=1".
    service_->Script(Role::Edge, "GET", "/v1/scripted/.*", failOnce, QStringLiteral("(^|&)kind=1(&|$)"));
    service_->Script(Role::Edge, "GET", "/v1/scripted/.*", LocalService::Response::Text("fine"));

    QNetworkAccessManager manager;
    // The query does not match the first script.
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/v1/scripted/12?kind=2")).status, 200);
    // kind=1 matches the first script, which answers 503 and so uses up its single time.
    const Reply first = Send(manager, MakeCall("GET", Role::Edge, "/v1/scripted/12?kind=1"));
    QCOMPARE(first.status, 503);
    QCOMPARE(first.body, QByteArray(R"({"error":"busy"})"));
    // The first script is spent, so the same request now falls through to the second.
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/v1/scripted/12?kind=1")).body, QByteArray("fine"));
    // Another method and an unscripted path reach the (missing) built-in routes.
    QCOMPARE(Send(manager, MakeCall("POST", Role::Edge, "/v1/scripted/12")).status, 404);
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/v1/scripted")).status, 404);

    // With the scripts gone the path that was just answered gets 404.
    service_->ClearScripts();
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/v1/scripted/12")).status, 404);
    // Six requests in all: kind=2, kind=1 twice, the POST, the GET of "/v1/scripted" and the GET
    // after ClearScripts.
    QCOMPARE(service_->RequestCount(Role::Edge), 6);
    // Four GETs have a numeric last segment; the pattern matches paths only, as the queries on
    // three of them show.
    QCOMPARE(service_->RequestsMatching(Role::Edge, "GET", "/v1/scripted/[0-9]+").size(), 4);
    // "*" also counts the POST of "/v1/scripted/12", giving 5.
    QCOMPARE(service_->RequestsMatching(Role::Edge, "*", "/v1/scripted/[0-9]+").size(), 5);
    // 0, although the POST's path starts with "/v1/scripted": a pattern has to match the whole
    // path, not just its start.
    QCOMPARE(service_->RequestsMatching(Role::Edge, "POST", "/v1/scripted").size(), 0);
    // Clears the records of every role, not just Edge.
    service_->ClearRequests();
    QCOMPARE(service_->Requests().size(), 0);
}

// Without the service's CA the handshake fails before any HTTP request is read, so the catch-all
// script never answers and nothing is recorded.
void TestLocalService::untrustedCaFailsTheHandshake()
{
    service_->Script(Role::Auth, "*", ".*", LocalService::Response::Text("must not arrive"));
    QNetworkAccessManager manager;
    Call call = MakeCall("GET", Role::Auth, "/v1");
    // Leaves only the system roots, which do not hold the service's CA.
    call.ca.clear();
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.error, QNetworkReply::SslHandshakeFailedError);
    QVERIFY(reply.body.isEmpty());
    QCOMPARE(service_->Requests().size(), 0);

    // The certificate names localhost and 127.0.0.1, and the CA file holds the same CA.
    QFile file(service_->CaCertificatePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The CA file on disk holds the same bytes as the PEM text that MakeCall trusts.
    QCOMPARE(file.readAll(), service_->CaCertificatePem());
    Call byAddress = MakeCall("GET", Role::Auth, "/v1");
    // Built by hand because BaseUrl names localhost; this URL uses the Auth port on 127.0.0.1.
    byAddress.url = QStringLiteral("https://127.0.0.1:%1/v1").arg(service_->Port(Role::Auth));
    QCOMPARE(Send(manager, byAddress).body, QByteArray("must not arrive"));
}

// Restarting without TLS gives http URLs, no CA file, and the same scripting, recording and Close
// behaviour.
void TestLocalService::plainHttpOnLoopback()
{
    // The same object is stopped and started again with new options.
    service_->Stop();
    LocalService::Options options;
    options.tls = false;
    QVERIFY(service_->Start(options));
    // Without TLS no CA file is written, so the path is empty.
    QVERIFY(service_->CaCertificatePath().isEmpty());
    QCOMPARE(service_->BaseUrl(Role::Edge), QStringLiteral("http://") + service_->Host(Role::Edge));
    QCOMPARE(service_->Host(Role::Edge), QStringLiteral("localhost:%1").arg(service_->Port(Role::Edge)));

    service_->Script(Role::Edge, "POST", "/v1/x", LocalService::Response::Text("plain"));
    QNetworkAccessManager manager;
    Call call = MakeCall("POST", Role::Edge, "/v1/x?a=1");
    call.body = "abc";
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.body, QByteArray("plain"));
    // The POST body is recorded as sent, here without TLS.
    QCOMPARE(service_->Requests(Role::Edge).first().body, QByteArray("abc"));

    // Bound to 127.0.0.1 only.
    for (const Role role : LocalService::AllRoles()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, service_->Port(role));
        QVERIFY(socket.waitForConnected(2000));
    }
    // Close without an answer works without TLS as well.
    LocalService::ScriptedAnswer close;
    close.mode = LocalService::Response::Close;
    service_->Script(Role::Edge, "GET", "/v1/close", close);
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/v1/close")).error,
             QNetworkReply::RemoteHostClosedError);
}

// A route receives its regex captures decoded, the query decoded, and the bearer token split off
// its type, while the path stays encoded.
void TestLocalService::routeSeesCapturesQueryAndToken()
{
    LocalService::Request seen;
    service_->Route(Role::Edge, "GET", QStringLiteral("/v1/team/([0-9]+)/user/([^/]+)"),
                   [&seen](const LocalService::Request& request, ServiceState& state) {
                       // Copies the whole request out of the handler so the checks can run after
                       // the reply.
                       seen = request;
                       quint64 user = 0;
                       // CheckBearer fills the user of a valid token; without one the route
                       // answers 401 in the service's JSON error form.
                       if (!request.service->CheckBearer(request, &user))
                           return LocalService::Response::Error(401, "invalid_token");
                       return LocalService::Response::Json(state.User(user));
                   });
    // Issued after the route exists; the route checks the token only when a request arrives.
    const ServiceState::Token token = service_->State().IssueToken(103);

    QNetworkAccessManager manager;
    Call call = MakeCall("GET", Role::Edge, "/v1/team/1/user/a%2Fb%20c?concurrent_position=2&q=%C3%A9");
    // The first call carries no Authorization header, so the route's own 401 comes back.
    const Reply denied = Send(manager, call);
    QCOMPARE(denied.status, 401);
    QCOMPARE(QJsonDocument::fromJson(denied.body).object().value("error").toString(),
             QStringLiteral("invalid_token"));

    call.headers = {{"Authorization", "bearer " + token.accessToken.toLatin1()}};
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.status, 200);
    QCOMPARE(QJsonDocument::fromJson(reply.body).object().value("name").toString(),
             QStringLiteral("Aiko Tanaka"));
    // The second capture is "a/b c" with a real '/', which "[^/]+" could not have matched after
    // decoding: the pattern runs on the encoded path and the captures are decoded afterwards.
    QCOMPARE(seen.captures, (QStringList{QStringLiteral("1"), QStringLiteral("a/b c")}));
    // "%C3%A9" decodes as UTF-8 to one character.
    QCOMPARE(seen.Query(QStringLiteral("q")), QStringLiteral("é"));
    QCOMPARE(seen.Query(QStringLiteral("concurrent_position")), QStringLiteral("2"));
    QCOMPARE(seen.tokenType, QByteArray("bearer"));
    QCOMPARE(seen.bearerToken, token.accessToken);
    // The recorded path keeps its escapes and drops the query.
    QCOMPARE(seen.path, QByteArray("/v1/team/1/user/a%2Fb%20c"));

    // Scripts come before routes: a scripted handler once, then a scripted answer.
    service_->Script(Role::Edge, "GET", "/v1/team/([0-9]+)/.*",
                    [](const LocalService::Request& request, ServiceState&) {
                        return LocalService::Response::Text(request.captures.value(0).toLatin1(), 299);
                    },
                    1);
    // Added after the handler script, so it only answers once that script's single use is spent.
    service_->Script(Role::Edge, "GET", "/v1/team/.*", LocalService::Response::Error(500, "scripted"));
    const Reply scripted = Send(manager, call);
    // The handler script answers first, before the route, with the team number it captured and
    // status 299.
    QCOMPARE(scripted.status, 299);
    QCOMPARE(scripted.body, QByteArray("1"));
    // With the handler spent the scripted 500 answers, and the route is still not reached.
    QCOMPARE(Send(manager, call).status, 500);
}

// With dispatcherOnAuth the dispatcher shares the Auth port, and a request to a dispatcher route
// on that port is recorded under Dispatcher.
void TestLocalService::dispatcherRoutesOnTheAuthListener()
{
    service_->Stop();
    LocalService::Options options;
    options.dispatcherOnAuth = true;
    QVERIFY(service_->Start(options));
    // Both roles report one port, since one listener serves them.
    QCOMPARE(service_->Port(Role::Dispatcher), service_->Port(Role::Auth));
    service_->Route(Role::Dispatcher, "GET", QStringLiteral("/v1/dispatched"),
                   [](const LocalService::Request& request, ServiceState&) {
                       // The handler answers with the Edge base URL, so the check shows which
                       // service handled the request.
                       return LocalService::Response::Json(QJsonArray{request.service->BaseUrl(Role::Edge)});
                   });

    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::Auth, "/v1/dispatched?email=a%2Bb%40c"));
    QCOMPARE(reply.status, 200);
    QCOMPARE(QJsonDocument::fromJson(reply.body).array().first().toString(), service_->BaseUrl(Role::Edge));
    // The request went to the Auth URL but is counted under Dispatcher only, and Auth's count
    // stays 0.
    QCOMPARE(service_->RequestCount(Role::Dispatcher), 1);
    QCOMPARE(service_->RequestCount(Role::Auth), 0);
    // The recorded target keeps the encoded query as sent.
    QCOMPARE(service_->Requests(Role::Dispatcher).first().target, QByteArray("/v1/dispatched?email=a%2Bb%40c"));
}

// The dispatcher's discovery answer lists the service's own auth, edge, event and file URLs, in
// that order.
void TestLocalService::discoveryNamesTheServiceItself()
{
    QNetworkAccessManager manager;
    const Reply reply = Send(manager, MakeCall("GET", Role::Dispatcher, "/v3/server"));
    QCOMPARE(reply.status, 200);
    // Takes "servers" from the first object of the answer's top-level array.
    const QJsonArray servers =
        QJsonDocument::fromJson(reply.body).array().first().toObject().value(QStringLiteral("servers")).toArray();
    QStringList named;
    for (const QJsonValue& server : servers)
        named << server.toObject().value(QStringLiteral("server_type")).toString() + QLatin1Char(' ')
                     + server.toObject().value(QStringLiteral("server_url")).toString();
    // A QStringList comparison, so the order of the entries matters as well as their text.
    QCOMPARE(named, QStringList({QStringLiteral("auth ") + service_->BaseUrl(Role::Auth),
                                 QStringLiteral("edge ") + service_->BaseUrl(Role::Edge),
                                 QStringLiteral("event ") + service_->BaseUrl(Role::Event),
                                 QStringLiteral("file ") + service_->BaseUrl(Role::File)}));
    // The event listener answers 200 at its root path.
    QCOMPARE(Send(manager, MakeCall("GET", Role::Event, "/")).status, 200);
}

// WaitForEvents returns as soon as an event is pushed, returns at most the requested number, keeps
// the rest queued, and ends early when the service stops.
void TestLocalService::eventWaitWakesOnPushAndOnStop()
{
    ServiceState& state = service_->State();
    const ServiceState::Token token = state.IssueToken(101);
    // A second user's token exists while user 101's events are pushed and read.
    state.IssueToken(102);

    // Pushes two events for user 101 by user id after 150 ms, while the test thread is already
    // waiting.
    std::thread pusher([&state] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        state.PushEventToUser(101, QJsonObject{{QStringLiteral("type"), 1}});
        state.PushEventToUser(101, QJsonObject{{QStringLiteral("type"), 2}});
    });
    QElapsedTimer timer;
    timer.start();
    // A limit of 1 returns one event although two are pushed; the second stays queued.
    QVector<QJsonObject> events = state.WaitForEvents(token.accessToken, 5000, 1);
    // Joined before the results are checked, so both pushes have taken place.
    pusher.join();
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().value("type").toInt(), 1);
    // Well under the 5000 ms limit: the wait woke on the push.
    QVERIFY(timer.elapsed() < 4000 * TimeFactor());
    // A time-out of 0 returns the event already queued without waiting.
    events = state.WaitForEvents(token.accessToken, 0);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().value("type").toInt(), 2);
    // Both events have now been taken, so nothing is left pending for the token.
    QCOMPARE(state.PendingEvents(token.accessToken), 0);

    // Nothing queued: the wait lasts its time-out, or ends at once when the service stops.
    timer.restart();
    QVERIFY(state.WaitForEvents(token.accessToken, 200).isEmpty());
    // 190 rather than 200 allows for timer granularity.
    QVERIFY(timer.elapsed() >= 190);
    // Stops the service from another thread 100 ms into the next wait.
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        service_->Stop();
    });
    timer.restart();
    // The 10-second wait must end soon after Stop and come back empty.
    QVERIFY(state.WaitForEvents(token.accessToken, 10000).isEmpty());
    stopper.join();
    QVERIFY(timer.elapsed() < 5000 * TimeFactor());
}

// The default start loads a sample data set: two teams, at least twelve users, departments nested
// by parent, and an account with a password for each user.
void TestLocalService::sampleDataSetLoads()
{
    const ServiceState& state = service_->State();
    QCOMPARE(state.Array("teams").size(), 2);
    QVERIFY(state.Array("users").size() >= 12);
    // A department three levels deep.
    const QJsonObject leaf = state.Find("departments", 13);
    // Find takes the parent's JSON value as it stands, without a conversion to an integer.
    const QJsonObject middle = state.Find("departments", leaf.value("parent"));
    const QJsonObject root = state.Find("departments", middle.value("parent"));
    QCOMPARE(root.value("parent").toInt(), 0);
    QVERIFY(!root.isEmpty() && !middle.isEmpty());
    quint64 user = 0;
    // A right password passes and gives the account's user.
    QVERIFY(state.CheckAccount("aiko.tanaka@vrel.example", "aiko-pass", &user));
    QCOMPARE(state.User(user).value("name").toString(), QStringLiteral("Aiko Tanaka"));
    // A wrong password fails; the out-parameter can be left out.
    QVERIFY(!state.CheckAccount("aiko.tanaka@vrel.example", "wrong"));
    for (const QJsonValue& u : state.Array("users")) {
        const QJsonObject object = u.toObject();
        QVERIFY(!object.value("email").toString().isEmpty());
        // Every user has an email and at least one account whose "user" field is that user's
        // index.
        QVERIFY(!state.FindAll("accounts", "user", object.value("index")).isEmpty());
    }
    // The next id must be above 9999.
    QVERIFY(service_->State().NextId() > 9999);
}

// A generated organisation replaces the sample: its login works, its departments nest, team 1
// serves all its users, and its version data is the sample's.
void TestLocalService::generatedOrganisationServes()
{
    QTemporaryDir folder;
    // The "generated" subfolder does not exist yet, so Write has to create it.
    const QString path = folder.filePath(QStringLiteral("generated/org.json"));
    // The checks below expect 40 users and 9 departments, the two numbers passed here.
    QVERIFY(OrgGenerator::Write(path, 40, 9));
    service_->Stop();
    LocalService::Options options;
    options.dataSetPath = path;
    QVERIFY(service_->Start(options));
    quint64 user = 0;
    QVERIFY(service_->State().CheckAccount(QLatin1String(OrgGenerator::kLoginId), QLatin1String(OrgGenerator::kPassword), &user));
    QCOMPARE(user, OrgGenerator::kFirstUser);
    const QJsonObject deep = service_->State().Find("departments", 9);
    QCOMPARE(deep.value("parent").toInt(), 2);  // 9 / 4

    const ServiceState::Token token = service_->State().IssueToken(user);
    QNetworkAccessManager manager;
    // Team 1's full snapshot is asked for on the Auth listener with the login user's token.
    Call call = MakeCall("GET", Role::Auth, "/v3/team/1/all");
    call.headers.append({"Authorization", "bearer " + token.accessToken.toUtf8()});
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.status, 200);
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    QCOMPARE(body.value("name").toString(), QStringLiteral("Bench Works"));
    QCOMPARE(body.value("department").toArray().size(), 9);
    const QJsonArray users = body.value("users").toArray();
    QCOMPARE(users.size(), 40);
    int online = 0;
    // The bool comparison adds 1 for each user whose pc_status is "on_line".
    for (const QJsonValue& entry : users)
        online += entry.toObject().value("pc_status").toString() == QLatin1String("on_line");
    // Counting every third of 40 users from the first gives positions 0, 3, ..., 39, that is 14.
    QCOMPARE(online, 14);  // every third, from the first

    // Like the sample, the data set names the running version, so that start-up goes on at once.
    const Reply manifest = Send(manager, MakeCall("GET", Role::Web, "/app/VersionInfo.dat"));
    QCOMPARE(manifest.status, 200);
    QFile sample(QStringLiteral(HOLVIK_LOCALSERVICE_SAMPLE_FILE));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(manifest.body).object().value("updateinfo").toObject(),
             QJsonDocument::fromJson(sample.readAll()).object().value("updateinfo").toObject());
}

// The team snapshot keeps the same people between answers, while each answer has a later time; it
// follows a change to users or to the team name, and stays the same after an unrelated change.
void TestLocalService::teamSnapshotFollowsChanges()
{
    const ServiceState::Token token = service_->State().IssueToken(101);
    QNetworkAccessManager manager;
    // Asks the Auth listener for team 2's full snapshot with user 101's token and returns the
    // parsed object, which is empty if the body is not a JSON object.
    const auto teamAll = [&] {
        Call call = MakeCall("GET", Role::Auth, "/v1/team/2/all");
        call.headers.append({"Authorization", "bearer " + token.accessToken.toUtf8()});
        const Reply reply = Send(manager, call);
        return QJsonDocument::fromJson(reply.body).object();
    };
    // Flattens the users of every department, in order, into one name list.
    const auto names = [](const QJsonObject& team) {
        QStringList list;
        for (const QJsonValue& department : team.value("department").toArray()) {
            for (const QJsonValue& user : department.toObject().value("users").toArray())
                list << user.toObject().value("name").toString();
        }
        return list;
    };
    const QJsonObject first = teamAll();
    const QJsonObject second = teamAll();
    QCOMPARE(first.value("name").toString(), QStringLiteral("Vrel Partners"));
    // Every answer carries its own, later time; the kept snapshot gives the same people.
    QVERIFY(second.value("time").toDouble() > first.value("time").toDouble());
    QCOMPARE(names(second), names(first));
    QVERIFY(names(first).contains(QStringLiteral("Lukas Novak")));

    // Renames the entry of `arrayKey` with `index`.
    const auto rename = [this](const QString& arrayKey, int index, const QString& name) {
        service_->State().Update([&](QJsonObject& data) {
            QJsonArray entries = data.value(arrayKey).toArray();
            for (int i = 0; i < entries.size(); ++i) {
                QJsonObject entry = entries.at(i).toObject();
                if (entry.value("index").toInt() == index) {
                    entry.insert("name", name);
                    entries.replace(i, entry);
                }
            }
            data.insert(arrayKey, entries);
        });
    };
    // A change of the data set is in the next answer.
    rename(QStringLiteral("users"), 110, QStringLiteral("Lukas N."));
    const QJsonObject third = teamAll();
    QVERIFY(names(third).contains(QStringLiteral("Lukas N.")));
    QVERIFY(!names(third).contains(QStringLiteral("Lukas Novak")));

    // A change elsewhere in the data set keeps the text; a new team name is in the next answer.
    service_->State().Update([](QJsonObject& data) { data.insert("unrelated", 1); });
    QCOMPARE(names(teamAll()), names(third));
    // Renaming the team changes the team name in the next answer while the people stay the same.
    rename(QStringLiteral("teams"), 2, QStringLiteral("Vrel Partners Ltd"));
    const QJsonObject renamed = teamAll();
    QCOMPARE(renamed.value("name").toString(), QStringLiteral("Vrel Partners Ltd"));
    QCOMPARE(names(renamed), names(third));
}

// The users are found through a table of positions kept over changes: a user removed, added,
// moved or renumbered is still found where it stands, and a change reaches that user only.
void TestLocalService::usersAreFoundAndChangedAfterMoves()
{
    // A ServiceState used on its own, with no service around it, loaded with three users and one
    // team.
    ServiceState state;
    const auto user = [](qint64 index, const char* name) { return QJsonObject{{"index", index}, {"name", name}}; };
    state.Load(QJsonObject{{"users", QJsonArray{user(1, "a"), user(2, "b"), user(3, "c")}},
                           {"teams", QJsonArray{QJsonObject{{"index", 7}}}}});
    QCOMPARE(state.User(3).value("name").toString(), QStringLiteral("c"));
    // An index that no user has gives an empty object.
    QCOMPARE(state.User(9).isEmpty(), true);
    // The first user goes: every other one moves up a place.
    QVERIFY(state.Remove(QStringLiteral("users"), 1));
    QCOMPARE(state.User(3).value("name").toString(), QStringLiteral("c"));
    // UpdateUser changes the generation when its change is kept.
    const quint64 generation = state.Generation();
    QVERIFY(state.UpdateUser(3, [](QJsonObject& object) {
        object.insert("name", "c2");
        return true;
    }));
    QVERIFY(state.Generation() != generation);
    QCOMPARE(state.User(3).value("name").toString(), QStringLiteral("c2"));
    // The change reached only user 3; user 2 is unchanged.
    QCOMPARE(state.User(2).value("name").toString(), QStringLiteral("b"));
    // A user added after the table was made, and one renumbered in place.
    state.Append(QStringLiteral("users"), user(9, "i"));
    QCOMPARE(state.User(9).value("name").toString(), QStringLiteral("i"));
    // Renumbering 2 to 4 in place: the old index finds nothing, the new one finds the same user.
    QVERIFY(state.UpdateUser(2, [](QJsonObject& object) {
        object.insert("index", 4);
        return true;
    }));
    QCOMPARE(state.User(2).isEmpty(), true);
    QCOMPARE(state.User(4).value("name").toString(), QStringLiteral("b"));
    // No such user, or a change that keeps nothing: the data set stays as it is.
    const QJsonObject before = state.Data();
    // No user has index 5, so UpdateUser fails without calling for any change.
    QVERIFY(!state.UpdateUser(5, [](QJsonObject&) { return true; }));
    // A change that returns false is thrown away, even though it edited the object.
    QVERIFY(!state.UpdateUser(3, [](QJsonObject& object) {
        object.insert("name", "dropped");
        return false;
    }));
    QCOMPARE(state.Data(), before);
    // The teams array is untouched by any of the user changes.
    QCOMPARE(state.Array(QStringLiteral("teams")).size(), 1);
    // An index written as text is found too.
    state.Append(QStringLiteral("users"), QJsonObject{{"index", "12"}, {"name", "t"}});
    QVERIFY(state.UpdateUser(12, [](QJsonObject& object) {
        object.insert("name", "t2");
        return true;
    }));
    // The renamed user is the last entry of the users array.
    QCOMPARE(state.Array(QStringLiteral("users")).last().toObject().value("name").toString(), QStringLiteral("t2"));
}

// A port first chosen by the service can be fixed for a restart, which needs Stop to free it; a
// second service asking for the same port must fail and name the port in its error text.
void TestLocalService::fixedPortsAndRestart()
{
    const quint16 port = service_->Port(Role::Web);
    service_->Stop();
    LocalService::Options options;
    options.ports.insert(Role::Web, port);
    QVERIFY2(service_->Start(options), qPrintable(service_->ErrorString()));
    QCOMPARE(service_->Port(Role::Web), port);

    // A second service cannot take the same port.
    LocalService other;
    // other is destroyed only when the function ends, after these checks.
    QVERIFY(!other.Start(options));
    QVERIFY(other.ErrorString().contains(QString::number(port)));

    QNetworkAccessManager manager;
    // The Web alive path answers with the role name and a newline.
    QCOMPARE(Send(manager, MakeCall("GET", Role::Web, "/localservice/alive")).body, QByteArray("web\n"));
}

// Runs the service program on its own with all ports 0 and a temporary state folder, reads the
// server URLs it prints, checks the settings file it writes, and checks that its log hides access
// tokens.
void TestLocalService::programWritesSettingsAndServes()
{
    service_->Stop();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess program;
    // Merged channels, so the printed URLs and the log lines are read from one stream.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(HOLVIK_LOCALSERVICE_PROGRAM),
                  {QStringLiteral("--state-dir"), dir.path(), QStringLiteral("--auth-port"),
                   QStringLiteral("0"), QStringLiteral("--edge-port"), QStringLiteral("0"),
                   QStringLiteral("--event-port"), QStringLiteral("0"), QStringLiteral("--file-port"),
                   QStringLiteral("0"), QStringLiteral("--web-port"), QStringLiteral("0"),
                   QStringLiteral("--relay-port"), QStringLiteral("0")});
    QVERIFY(program.waitForStarted());
    QByteArray output;
    // Stops reading once "listening\n" appears or the program has exited, for at most 10 s; the
    // next check prints the whole output on failure.
    QVERIFY(LocalService::SpinUntil(
        [&] {
            output += program.readAll();
            return output.contains("listening\n") || program.state() == QProcess::NotRunning;
        },
        10000));
    QVERIFY2(output.contains("listening\n"), output.constData());

    // One "<role> server: <url>" line per role; MultilineOption makes ^ and $ match at every line
    // break.
    const QRegularExpression serverLine(QStringLiteral("^(\\w+) server: (\\S+)$"),
                                        QRegularExpression::MultilineOption);
    QMap<QString, QString> urls;
    for (auto it = serverLine.globalMatch(QString::fromUtf8(output)); it.hasNext();) {
        const auto match = it.next();
        urls.insert(match.captured(1), match.captured(2));
    }
    // Exactly one URL per role.
    QCOMPARE(urls.size(), LocalService::AllRoles().size());
    // The dispatcher prints the same URL as auth.
    QCOMPARE(urls.value("dispatcher"), urls.value("auth"));
    QVERIFY(urls.value("edge").startsWith("https://localhost:"));

    QSettings settings(dir.filePath("holvik-edition.ini"), QSettings::IniFormat);
    // The settings file names ca.pem in the state folder as the extra CA, and the client trusts
    // it.
    const QString caFile = settings.value("Edition/ExtraCaFile").toString();
    QCOMPARE(caFile, dir.filePath("ca.pem"));
    QFile ca(caFile);
    QVERIFY(ca.open(QIODevice::ReadOnly));

    QNetworkAccessManager manager;
    Call call;
    // The query carries an access_token, which the log line must print as *** while leaving the
    // other parameters.
    call.url = urls.value("auth") + "/localservice/alive?access_token=s3cret&x=1";
    call.ca = ca.readAll();
    const Reply reply = Send(manager, call);
    QCOMPARE(reply.body, QByteArray("auth\n"));
    // The log line appears some time after the answer, so output keeps growing here for up to 5 s.
    QVERIFY(LocalService::SpinUntil(
        [&] {
            output += program.readAll();
            return output.contains("GET /localservice/alive");
        },
        5000));
    QVERIFY(output.contains("access_token=***&x=1 -> 200"));
    // The token's value must appear nowhere in the output.
    QVERIFY(!output.contains("s3cret"));

    // terminate must give a normal exit with code 0 within 5 s.
    program.terminate();
    QVERIFY(program.waitForFinished(5000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The organisation-sync edition's telephony server records what a link sends and writes the
// pushed notices to it, and closes it on demand; the call page answers OK and records the call.
void TestLocalService::telephonyServerAndCallPage()
{
    QNetworkAccessManager manager;
    // Without the telephony server the pushes have nowhere to go.
    QCOMPARE(Send(manager, MakeCall("POST", Role::Web, "/telephony/push")).status, 404);
    // Replaces the service started by init with one that also has a telephony server; port 0 lets
    // it pick a free port.
    service_ = std::make_unique<LocalService>();
    LocalService::Options options;
    options.telephonyPort = 0;
    QVERIFY2(service_->Start(options), qPrintable(service_->ErrorString()));
    TelephonyPeer* peer = service_->Telephony();
    // A peer exists and has a port.
    QVERIFY(peer && peer->Port() != 0);

    QTcpSocket link;
    // A raw TCP link to the telephony port, as the telephony side uses.
    link.connectToHost(QHostAddress::LocalHost, peer->Port());
    QVERIFY(link.waitForConnected(5000));
    const QByteArray all = QByteArray::fromHex("3130000000053C414C4C3E");
    // Four ASCII digits followed by a fixed byte sequence; the peer's first received entry must
    // equal exactly these bytes.
    link.write("1234" + all);
    link.flush();
    QTRY_COMPARE(peer->Received().value(0), QByteArray("1234") + all);
    // The link is counted as open.
    QCOMPARE(peer->OpenLinks(), 1);

    Call push = MakeCall("POST", Role::Web, "/telephony/push");
    // The body is written unchanged to every open link, and the answer counts the links it was
    // written to.
    push.body = "1234_1|5678_1";
    const Reply pushed = Send(manager, push);
    QCOMPARE(pushed.status, 200);
    QCOMPARE(QJsonDocument::fromJson(pushed.body).object().value(QStringLiteral("links")).toInt(), 1);
    QByteArray notices;
    // Read data is collected across polls, since the notices may arrive in more than one read.
    QTRY_VERIFY((notices += link.readAll()) == "1234_1|5678_1");

    // The close path drops every link: the socket disconnects and the peer counts no open links.
    QCOMPARE(Send(manager, MakeCall("POST", Role::Web, "/telephony/close")).status, 200);
    QTRY_COMPARE(link.state(), QAbstractSocket::UnconnectedState);
    QTRY_COMPARE(peer->OpenLinks(), 0);

    // The call page answers with a body holding ">OK</string>" and records the call with its
    // query.
    const Reply page = Send(manager, MakeCall("GET", Role::Web, "/makecall.asmx/CallRun?calling=021234567&receive=1299"));
    QCOMPARE(page.status, 200);
    QVERIFY2(page.body.contains(">OK</string>"), page.body.constData());
    // The dot is escaped so the pattern matches "makecall.asmx" literally.
    const auto calls = service_->RequestsMatching(Role::Web, "GET", "/makecall\\.asmx/CallRun");
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().target, QByteArray("/makecall.asmx/CallRun?calling=021234567&receive=1299"));
}

// Three ways a held upload ends: a release, the client aborting, or a new round.
void TestLocalService::uploadHeldAfterItsFirstBytes_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("released") << QStringLiteral("release");
    QTest::newRow("client gives up while held") << QStringLiteral("abort");
    QTest::newRow("new round while held") << QStringLiteral("round");
}

// Far more than the socket buffers take: held after its first bytes, the upload stays unfinished
// for as long as the test wants, whatever the machine's speed.
void TestLocalService::uploadHeldAfterItsFirstBytes()
{
    QFETCH(QString, end);
    Answer stored = LocalService::Response::Json(QJsonObject{{QStringLiteral("stored"), true}});
    service_->Script(Role::File, "POST", "/v3/files/.*", stored);
    // Uploads are held once 64 KiB of their body have arrived.
    const qint64 holdAfter = 64 * 1024;
    service_->HoldUploadsAfter(holdAfter);

    QByteArray body(8 * 1024 * 1024, 'u');
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(service_->BaseUrl(Role::File) + QStringLiteral("/v3/files/upload")));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromData(service_->CaCertificatePem(), QSsl::Pem));
    request.setSslConfiguration(ssl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // Declared after the manager, so the reply is deleted before it.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, body));

    // Once held, the upload is still being read, it is not handled, so nothing is recorded, and
    // the client still waits.
    QTRY_COMPARE(service_->UploadsHeld(), 1);
    // Held: not handled, however long the test looks.
    QCOMPARE(service_->UploadsReading(), 1);
    QCOMPARE(service_->RequestCount(Role::File), 0);
    QVERIFY(!reply->isFinished());

    // After the release the whole 8 MiB body arrives, the script answers it, and it is recorded at
    // full size.
    if (end == QLatin1String("release")) {
        service_->ReleaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000 * TimeFactor());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray(R"({"stored":true})"));
        QCOMPARE(service_->RequestCount(Role::File), 1);
        QCOMPARE(service_->Requests(Role::File).first().body.size(), body.size());
        // The hold ended with the release: the next upload goes through at once.
        std::unique_ptr<QNetworkReply> next(manager.post(request, QByteArray(holdAfter * 2, 'n')));
        QTRY_VERIFY_WITH_TIMEOUT(next->isFinished(), 20000 * TimeFactor());
        QCOMPARE(next->error(), QNetworkReply::NoError);
        QCOMPARE(service_->RequestCount(Role::File), 2);
        return;
    }
    // After the abort the service drops the held upload and stops reading it; an incomplete body
    // is never recorded.
    if (end == QLatin1String("abort")) {
        reply->abort();
        QTRY_COMPARE(service_->UploadsHeld(), 0);
        QTRY_COMPARE(service_->UploadsReading(), 0);
        // A body that never arrived whole is not handled.
        QCOMPARE(service_->RequestCount(Role::File), 0);
        return;
    }
    // The round's end drops the held body and ends the hold: the client may send it again on a new
    // connection, and then it goes through whole.
    service_->NewRound(LocalService::ReserveRound(), 5000 * TimeFactor());
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 20000 * TimeFactor());
    QCOMPARE(service_->UploadsHeld(), 0);
    // Whether the client sent the body again or not, any recorded upload is complete, so zero
    // records also pass.
    for (const auto& recorded : service_->Requests(Role::File))
        QCOMPARE(recorded.body.size(), body.size());
}

// Each row ends the gate differently and names the status the held client then gets.
void TestLocalService::gateHoldsTheRequestUntilOpened_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("status");
    QTest::newRow("opened") << QStringLiteral("open") << 200;
    // Dropping the gate object lets its held request through with the scripted answer.
    QTest::newRow("let go by the test") << QStringLiteral("drop") << 200;
    // A new round answers the held request with 503.
    QTest::newRow("new round") << QStringLiteral("round") << 503;
}

void TestLocalService::gateHoldsTheRequestUntilOpened()
{
    QFETCH(QString, end);
    QFETCH(int, status);
    // The scripted answer comes only after the gate lets the request through.
    service_->Script(Role::Edge, "GET", "/v1/rooms/.*",
                     Answer(LocalService::Response::Json(QJsonObject{{QStringLiteral("rooms"), 1}})));
    // The gate holds every matching GET on the Edge listener until it is opened, dropped or its
    // round ends.
    auto gate = service_->GateRoute(Role::Edge, "GET", QStringLiteral("/v1/rooms/.*"));

    QNetworkAccessManager manager;
    const Call call = MakeCall("GET", Role::Edge, "/v1/rooms/1/10");
    // Built by hand rather than through Send, which would block while the gate holds the request.
    QNetworkRequest request(QUrl::fromEncoded(call.url.toUtf8()));
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(QSslCertificate::fromData(call.ca, QSsl::Pem));
    request.setSslConfiguration(ssl);
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    // One request waits at the gate, and one has arrived in all.
    QTRY_COMPARE(gate->Waiting(), 1);
    QCOMPARE(gate->Arrived(), 1);
    // Recorded on arrival, answered only once the gate opens.
    QCOMPARE(service_->RequestCount(Role::Edge), 1);
    QVERIFY(!reply->isFinished());
    // Other requests pass by.
    QCOMPARE(Send(manager, MakeCall("GET", Role::Edge, "/localservice/alive")).status, 200);
    QVERIFY(!reply->isFinished());

    // Open and a new round keep the gate object; reset destroys it, and that ending must release
    // the held request as well.
    if (end == QLatin1String("open"))
        gate->Open();
    else if (end == QLatin1String("drop"))
        gate.reset();
    else
        service_->NewRound(LocalService::ReserveRound(), 5000 * TimeFactor());
    QTRY_VERIFY(reply->isFinished());
    // 200 from the script when opened or dropped, 503 when the round ended.
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    // The gate object is null only in the row that dropped it.
    if (gate)
        QCOMPARE(gate->Waiting(), 0);
    // The gate ends with its round: a request of the new round passes.
    if (end == QLatin1String("round")) {
        // The same request in the new round is answered 200 and the gate's arrival count stays 1,
        // so the old gate no longer holds or counts it.
        const Reply after = Send(manager, call);
        QCOMPARE(after.status, 200);
        QCOMPARE(gate->Arrived(), 1);
    }
}

// GUI-less main: the tests need only the core event loop and the network module.
QTEST_GUILESS_MAIN(TestLocalService)
#include "tst_localservice.moc"

