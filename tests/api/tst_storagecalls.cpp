// Shared-file listings, relays, cloud storage, uploads, downloads and thumbnails against the
// local service over loopback HTTPS: request shapes byte for byte, replies from the service's
// state, the transfer edge cases and one round of failures for the family.

#include "tests/support/TimeFactor.h"
#include "tests/support/ServiceFixture.h"

#include "api/ApiReply.h"
#include "api/StorageRecords.h"
#include "localservice/TestCertificateAuthority.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeDatabase>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace {

// Returns `data` only when the whole of it reached the file, and an empty array when the open
// fails or the write comes up short. Callers check `isEmpty()` to know the file is in place, so
// passing empty `data` reads the same as a failure.
QByteArray WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    // `write` returns the number of bytes written. Comparing it with `data.size()` turns a partial
    // write into the same empty result as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QByteArray();
    return data;
}

// A file that can't be opened reads as "<missing>" rather than as empty, so a vanished target
// never matches expected empty contents.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Takes everything after "boundary=" (9 characters) and drops surrounding quotes. For example,
// `multipart/form-data; boundary="ab"` gives `"ab"` and then `ab`. Callers verify the multipart
// prefix before calling it.
QByteArray Boundary(const QByteArray& contentType)
{
    const int at = contentType.indexOf("boundary=");
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    return boundary;
}

// A TLS listener of the test with a certificate of its own: keeps what reaches it after the
// handshake and answers a request's head with a five-byte body.
class NamedTlsListener : public QTcpServer
{
public:
    // The PEM texts are parsed here, and the key is read as an elliptic-curve key. `Valid()` tells
    // the test whether both parsed before it starts listening.
    NamedTlsListener(const QByteArray& certificatePem, const QByteArray& keyPem)
        : certificate_(certificatePem), key_(keyPem, QSsl::Ec)
    {
    }
    // Both must be non-null, because a server socket without certificate or key can't complete a
    // handshake.
    bool Valid() const { return !certificate_.isNull() && !key_.isNull(); }
    // Collects the decrypted bytes of every connection in one buffer. It stays empty when no
    // handshake completes, and the host-name test relies on that.
    QByteArray received;

protected:
    // Each accepted descriptor is wrapped in a `QSslSocket` parented to the listener, so the
    // socket is freed with the listener. Certificate and key are set before
    // `startServerEncryption`, since the handshake needs both.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        // A descriptor that can't be adopted is left alone; the unused socket goes with its
        // parent.
        if (!socket->setSocketDescriptor(descriptor))
            return;
        socket->setLocalCertificate(certificate_);
        socket->setPrivateKey(key_);
        // `readyRead` carries only data decrypted after the handshake. A client that rejects the
        // certificate therefore leaves `received` empty.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            received += socket->readAll();
            // The blank line ends the request head. A GET has no body, so the fixed five-byte
            // answer can go out at once; the client then stores "hello" as the file.
            if (received.contains("\r\n\r\n"))
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello");
        });
        socket->startServerEncryption();
    }

private:
    QSslCertificate certificate_;
    QSslKey key_;
};

}  // namespace

// Shares one local service across all test functions: it is started once, and reset and signed in
// as user 101 before every function and data row. Requests go out as v3 unless a test switches the
// version.
class TestStorageCalls : public QObject
{
    Q_OBJECT

private:
    // The data set's generated storage ("storage_samples") is left out: these tests list the
    // entries the data set spells out.
    void DropStorageSamples()
    {
        // `Update` hands the stored JSON state to the lambda for in-place change. Removing the key
        // leaves only the entries the data set spells out, so listings have a fixed length and
        // order.
        service_.State().Update([](QJsonObject& data) { data.remove(QStringLiteral("storage_samples")); });
    }

    // Lives from `initTestCase` to `cleanupTestCase`. `init` resets its state, and each test
    // scripts answers on it and reads back the requests it recorded.
    LocalService service_;
    // Removed only when the test object goes. Files therefore pile up across tests, which is why
    // folders and names carry the test or the row tag.
    QTemporaryDir dir_;

    // Points the dispatcher at the service's auth host with the given version. `init` picks v3,
    // and the listing and relay tests switch to v1.
    void UseVersion(api_version version) { Holvikapi::SetDispatcherInfo(version, service_.Host(Role::Auth)); }

    // Base URL of the file listener; thumbnail tests build their request URLs from it.
    QString FileHost() const { return service_.BaseUrl(Role::File); }

    // The service's servers, but files go to `host` (scheme 1 plain HTTP, 2 HTTPS).
    void UseFileServer(const QString& host, int scheme)
    {
        // Only this entry is built from the arguments. The three other servers are taken from the
        // service, so only file traffic is redirected.
        server_info file;
        file.host = host;
        file.scheme = scheme;
        // The auth, edge and event servers are passed in one call together with the replaced file
        // server.
        Holvikapi::SetServerInfo(ServerOf(service_, Role::Auth, "auth"), ServerOf(service_, Role::Edge, "edge"),
                                 ServerOf(service_, Role::Event, "event"), file);
    }

    // The one recorded request of a role.
    LocalService::RecordedRequest Only(Role role)
    {
        // A default-constructed record comes back when there are zero or several requests. A
        // missing or duplicated request then fails the comparisons of method and target that
        // follow.
        const auto requests = service_.Requests(role);
        return requests.size() == 1 ? requests.first() : LocalService::RecordedRequest();
    }

    // Team 1 is the default. Tests that need another team, such as the query test with team 7,
    // overwrite it after this call.
    get_file_Arg Download(const QString& id, const QString& target)
    {
        get_file_Arg arg;
        arg.team = 1;
        arg.id = id;
        arg.path = target;
        return arg;
    }

    // Only the target (or nothing) may be left in the folder: no temporary file beside it.
    QStringList FolderEntries(const QString& folder)
    {
        // `Hidden` also counts a dot-prefixed temporary file, and `NoDotAndDotDot` keeps "." and
        // ".." out, so an empty folder gives an empty list.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    // The temporary folder must exist and the service must start; otherwise every test function is
    // skipped with the service's error text.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // `ErrorString` is shown only when the start fails.
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }

    // Runs before each test function and before each of its data rows, so scripted answers and
    // recorded requests never carry over.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_, 101);
        UseVersion(api_version_v3);
    }

    // Stops the shared service once, after the last test function.
    void cleanupTestCase() { service_.Stop(); }

    // ---- uploads

    void uploadSendsOneMultipartPart_data()
    {
        QTest::addColumn<bool>("premium");
        // The same file goes to the plain endpoint and to the premium endpoint, so one body check
        // covers both.
        QTest::newRow("post_files") << false;
        QTest::newRow("post_files_premium") << true;
    }
    void uploadSendsOneMultipartPart()
    {
        QFETCH(bool, premium);
        // The space in the name checks that the `filename` in the part header goes out
        // percent-encoded as "annual%20report.pdf".
        const QString path = dir_.filePath(QStringLiteral("annual report.pdf"));
        // The content begins with a PDF header; the assertion further down pins the detected type
        // to application/pdf.
        const QByteArray content = WriteFile(path, "%PDF-1.4\n% test\n1 0 obj <<>> endobj\n%%EOF\n");
        QVERIFY(!content.isEmpty());
        Holvikapi api;
        Progress progress;
        if (premium) {
            post_files_premium_Arg arg;
            arg.team = 7;
            arg.stash = 1;
            arg.path = path;
            arg.tag = 42;
            // The premium call returns its argument with the reply, so `ret.arg.tag` lets a caller
            // match the reply to its request.
            const post_files_premium_Ret prem =
                CallOnce<post_files_premium_Ret>(api, &Holvikapi::post_files_premium, arg, &progress);
            QCOMPARE(prem.http_result, 0);
            QCOMPARE(prem.files.size(), 1);
            QCOMPARE(prem.files.first().name, QStringLiteral("annual report.pdf"));
            QCOMPARE(prem.arg.tag, quint64(42));
        } else {
            post_files_Arg arg;
            arg.team = 7;
            arg.stash = 1;
            arg.path = path;
            // The plain reply carries the stored record: the size equals the bytes written, and
            // the id is filled in by the service.
            const post_files_Ret plain = CallOnce<post_files_Ret>(api, &Holvikapi::post_files, arg, &progress);
            QCOMPARE(plain.http_result, 0);
            QCOMPARE(plain.files.size(), 1);
            const file_info& file = plain.files.first();
            QCOMPARE(file.size, quint64(content.size()));
            QCOMPARE(file.type, 1);
            QCOMPARE(file.owner, kAllOnesId);
            QVERIFY(!file.id.isEmpty());
        }
        // Exactly one request must have reached the file listener; a retry or a preflight would
        // make `Only` return an empty record.
        const auto request = Only(Role::File);
        QCOMPARE(request.method, QByteArray("POST"));
        // The team goes into the path and the stash into the query, and the premium call adds a
        // "premium" segment before the team.
        QCOMPARE(request.target, premium ? QByteArray("/v3/files/premium/7?stash=1") : QByteArray("/v3/files/7?stash=1"));
        QVERIFY(request.Header("Authorization").startsWith("bearer "));
        const QByteArray contentType = request.Header("Content-Type");
        QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
        // The boundary is read from the request's own header, because the library chooses it and
        // the test can't know it in advance.
        const QByteArray boundary = Boundary(contentType);
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toUtf8();
        QCOMPARE(mime, QByteArray("application/pdf"));
        // The body must be exactly one part: boundary line, two part headers, a blank line, the
        // raw file bytes, CRLF and the closing boundary with its trailing "--". Any extra form
        // field or trailing byte fails the comparison.
        const QByteArray expected = "--" + boundary + "\r\n" +
                                    "Content-Disposition: form-data; name=\"files[]\"; filename=\"annual%20report.pdf\"\r\n" +
                                    "Content-Type: " + mime + "\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
        QCOMPARE(request.body, expected);
        // At least one progress report came. The first report's text is empty, while downloads
        // report their target path instead.
        QVERIFY(!progress.done.isEmpty());
        QCOMPARE(progress.texts.first(), QString());
    }

    // The upload's own connection checks the file server as every call does: without the service's
    // certificate authority the handshake fails and not a byte of the file goes out.
    void uploadToAnUntrustedServerSendsNothing()
    {
        const QString path = dir_.filePath(QStringLiteral("plans.txt"));
        QVERIFY(!WriteFile(path, "not for strangers").isEmpty());
        // Dropping the extra certificates leaves the service's test authority untrusted for the
        // next call.
        Holvikapi::SetExtraCaCertificates({});
        Holvikapi api;
        Progress progress;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        const post_files_Ret ret = CallOnce<post_files_Ret>(api, &Holvikapi::post_files, arg, &progress);
        // The authority is restored before any assertion, because a failing `QCOMPARE` returns
        // from the function and would otherwise leave every later test without it.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        // 520 is the code for a connection that never produced an HTTP answer. The unreadable
        // answer row of the answer-forms test ends with it too.
        QCOMPARE(ret.http_result, 520);
        QVERIFY(ret.files.isEmpty());
        // The service recorded nothing, so the file's bytes never got past the handshake.
        QCOMPARE(service_.RequestCount(Role::File), 0);
    }

    void uploadOfAMissingFileSendsNothing()
    {
        Holvikapi api;
        Progress progress;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = dir_.filePath(QStringLiteral("no such file"));
        // A path that doesn't exist is refused before anything is sent.
        QVERIFY(SendRefused(api, &Holvikapi::post_files, arg, &progress));
        arg.path = dir_.filePath(QStringLiteral("exists.txt"));
        // A file that does exist, with team 0 below, shows that the missing team alone is enough
        // for a refusal.
        WriteFile(arg.path, "x");
        arg.team = 0;
        QVERIFY(SendRefused(api, &Holvikapi::post_files, arg, &progress));
        QVERIFY(NothingReached(service_, Role::File, 200));
        // Refused calls leave no pending request behind in the library object.
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void uploadCancelledInItsFirstProgress()
    {
        const QString path = dir_.filePath(QStringLiteral("big.bin"));
        // 8 MiB keeps the upload going long enough for a cancel from the first progress report to
        // stop it part-way.
        QVERIFY(!WriteFile(path, QByteArray(8 * 1024 * 1024, 'b')).isEmpty());
        Holvikapi api;
        Progress progress;
        // The cancel is asked for from the first progress report.
        progress.cancelAt = 1;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        QVERIFY(results.Issue(api, &Holvikapi::post_files, arg, &progress));
        QVERIFY(results.Wait());
        QVERIFY(WaitForRequestsBack());  // nothing follows the cancel
        QCOMPARE(results.Count(), 1);
        // 6 is the code for a cancelled call. Exactly one report and one progress entry must
        // arrive, so nothing is reported after the cancel.
        QCOMPARE(results.Last().http_result, 6);
        QCOMPARE(progress.done.size(), 1);
    }

    // Hold: the body went out (progress came), then no answer: the upload interval ends it.
    // A server that never takes the body: no progress, the request interval ends it. Never twice.
    // The upload's answer in every form an HTTP/1.1 server may give it, from a listener of the test
    // that reads the request (head and body) and answers with exactly these bytes.
    void uploadAnswerForms_data()
    {
        // Each row is the exact byte stream the listener writes back, together with the code and
        // file id the library must derive from it.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("early");  // answered once the head is in, the body read afterwards
        QTest::addColumn<bool>("closes");  // the listener closes after its answer
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("fileId");
        // 56 bytes of JSON whose size matches the 3 MiB (3,145,728 bytes) file sent below.
        const QByteArray json = R"({"files":[{"id":"x-1","name":"big.bin","size":3145728}]})";
        // Shared by the rows that announce a length: "Content-Length: 56" followed by CRLF.
        const QByteArray length = "Content-Length: " + QByteArray::number(json.size()) + "\r\n";
        QTest::newRow("length") << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n" + length + "\r\n" + json
                                << false << false << 0 << "x-1";
        // The JSON is split into a 7-byte chunk and a 49-byte chunk, written as hex "31" with a
        // chunk extension ";x=y" that the client must ignore. A zero-size chunk and an empty
        // trailer end the body.
        QTest::newRow("chunks") << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"
                                   "7\r\n" + json.left(7) + "\r\n" + QByteArray::number(json.size() - 7, 16) + ";x=y\r\n" +
                                   json.mid(7) + "\r\n0\r\n\r\n"
                                << false << false << 0 << "x-1";
        // With neither length nor chunking, the body ends only when the connection closes, so the
        // listener closes after writing.
        QTest::newRow("until the close") << "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + json
                                         << false << true << 0 << "x-1";
        // The 100 Continue interim answer must be skipped, and the 200 that follows it carries the
        // result.
        QTest::newRow("interim answer first") << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\n" + length + "\r\n" + json
                                              << false << false << 0 << "x-1";
        const QByteArray refusal = R"({"error":"size_limit_exceeded"})";
        // `early` is true here: the listener answers as soon as the head is in, without reading
        // the body. The 413 must still come out as code 9, without a file.
        QTest::newRow("refused before the body") << "HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\n"
                                                    "Content-Length: " + QByteArray::number(refusal.size()) + "\r\n\r\n" + refusal
                                                 << true << false << 9 << QString();
        // The head announces 56 bytes but only 10 arrive before the close; a body cut short gives
        // code 7.
        QTest::newRow("cut short") << "HTTP/1.1 200 OK\r\n" + length + "\r\n" + json.left(10)
                                   << false << true << 7 << QString();
        // Bytes that aren't an HTTP status line give 520, the same as a connection that yields no
        // answer.
        QTest::newRow("not HTTP") << QByteArray("hello\r\n\r\n") << false << true << 520 << QString();
    }
    void uploadAnswerForms()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, early);
        QFETCH(bool, closes);
        QFETCH(int, code);
        QFETCH(QString, fileId);
        const QString path = dir_.filePath(QStringLiteral("big.bin"));
        // 3 MiB of 'b' with every 4096th byte set to a digit cycling 0 to 9: byte 0 is '0', byte
        // 4096 is '1' and byte 40960 is '0' again. A shifted or reordered body therefore fails the
        // head and tail comparisons.
        QByteArray content(3 * 1024 * 1024, 'b');
        for (int i = 0; i < content.size(); i += 4096)
            content[i] = char('0' + (i / 4096) % 10);
        QVERIFY(!WriteFile(path, content).isEmpty());
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        QByteArray received;
        qint64 expected = -1;
        // A plain TCP listener. The file server is set to scheme 1 below, so the request arrives
        // unencrypted and can be read byte for byte.
        connect(&listener, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* socket = listener.nextPendingConnection();
            // Parented to the listener, so the socket is freed with it when the test function
            // returns.
            socket->setParent(&listener);
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                // `answered` is taken before the append, so bytes arriving after the answer are
                // still collected for the total-size check.
                const bool answered = expected >= 0;
                received += socket->readAll();
                const int headEnd = received.indexOf("\r\n\r\n");
                if (answered || headEnd < 0)
                    return;
                // "\r\ncontent-length: " is 18 characters long. The value runs from `at + 18` to
                // the next CRLF after the match. The lowercase copy only serves to find the
                // header; the value is read from `received`.
                const int at = received.toLower().indexOf("\r\ncontent-length: ");
                const qint64 bodyLength = received.mid(at + 18, received.indexOf("\r\n", at + 2) - at - 18).toLongLong();
                // Unless the row answers early, the answer waits until the whole body announced by
                // Content-Length has arrived.
                if (!early && received.size() - headEnd - 4 < bodyLength)
                    return;
                // Head, blank line and body: the exact number of bytes the client is expected to
                // send.
                expected = headEnd + 4 + bodyLength;
                socket->write(answer);
                if (closes)
                    socket->disconnectFromHost();
            });
        });
        // Scheme 1 is plain HTTP to the loopback port of this listener.
        UseFileServer(QStringLiteral("127.0.0.1:%1").arg(listener.serverPort()), 1);
        Holvikapi api;
        Progress progress;
        Results<post_files_premium_Ret> results;
        post_files_premium_Arg arg;
        arg.team = 7;
        arg.stash = 1;
        arg.path = path;
        QVERIFY(results.Issue(api, &Holvikapi::post_files_premium, arg, &progress));
        // Up to ten seconds, scaled for slow machines, because 3 MiB must cross before most rows
        // answer.
        QVERIFY(results.Wait(1, 10000 * TimeFactor()));
        QVERIFY(WaitForRequestsBack());  // a second report would have come by then
        QCOMPARE(results.Count(), 1);
        QCOMPARE(results.Last().http_result, code);
        // A row without a file id expects an empty file list.
        QCOMPARE(results.Last().files.isEmpty() ? QString() : results.Last().files.first().id, fileId);
        if (!early) {
            // The whole request: its head, then the one part with the file's bytes and the closing boundary.
            QCOMPARE(qint64(received.size()), expected);
            QVERIFY(received.startsWith("POST /v3/files/premium/7?stash=1 HTTP/1.1\r\n"));
            const QByteArray head = received.left(received.indexOf("\r\n\r\n"));
            QByteArray contentType;
            // The header is searched line by line. `trimmed` removes the CR that is left after
            // splitting on LF.
            for (const QByteArray& line : head.split('\n')) {
                if (line.startsWith("Content-Type: "))
                    contentType = line.mid(14).trimmed();
            }
            QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
            const QByteArray boundary = Boundary(contentType);
            QVERIFY(!boundary.isEmpty());
            // The body begins right after the head's blank line, and its first line must be the
            // opening boundary.
            const int partStart = received.indexOf("\r\n\r\n") + 4;
            QVERIFY(received.mid(partStart).startsWith("--" + boundary + "\r\n"));
            QVERIFY(received.endsWith(content.right(100) + "\r\n--" + boundary + "--\r\n"));
            // The file's first 100 bytes follow a blank line, the one that ends the part headers.
            QVERIFY(received.contains("\r\n\r\n" + content.left(100)));
            QVERIFY(!progress.done.isEmpty());
            // The last progress report shows the whole body sent.
            QCOMPARE(progress.done.last(), progress.totals.last());
        }
    }

    void uploadTimeOuts_data()
    {
        // One row where the server takes the body and then holds its answer, and one where the
        // connection never gets past the handshake.
        QTest::addColumn<bool>("serverReads");
        QTest::newRow("stalls after progress") << true;
        QTest::newRow("never reports progress") << false;
    }
    void uploadTimeOuts()
    {
        QFETCH(bool, serverReads);
        // The request interval outlasts a handshake on a loaded machine; the upload interval is
        // five times that.
        const int requestMs = HeldAnswerTimeoutMs();
        const int uploadMs = 5 * HeldAnswerTimeoutMs();
        // The first value is the request interval and the second the upload interval.
        ApiReply::SetTimeoutsForTest(requestMs, uploadMs);
        const QString path = dir_.filePath(QStringLiteral("small.txt"));
        WriteFile(path, "hello");
        // Raw TCP that never answers, so a TLS client waits in its handshake and sends no body.
        QTcpServer silent;  // accepts and never says a word (not even TLS)
        int connections = 0;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            // Every pending connection is counted, and a retry would show up as a second one.
            while (QTcpSocket* socket = silent.nextPendingConnection()) {
                ++connections;
                socket->setParent(&silent);
            }
        });
        // The service reads the body and then holds its answer, so progress is reported and then
        // nothing more comes.
        if (serverReads) {
            Answer hold(Response::Json(QJsonObject()));
            hold.mode = Response::Hold;
            service_.Script(Role::File, "POST", "/v3/files/7", hold);
        } else {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            // Scheme 2 makes the client attempt TLS against the silent listener.
            UseFileServer(QStringLiteral("localhost:%1").arg(silent.serverPort()), 2);
        }
        Holvikapi api;
        Progress progress;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(results.Issue(api, &Holvikapi::post_files, arg, &progress));
        // Twice the upload interval leaves room for the slower of the two ways to end.
        QVERIFY(results.Wait(1, 2 * uploadMs));
        const qint64 elapsed = clock.elapsed();
        QVERIFY(WaitForRequestsBack());  // a retry, and its report, would have come by then
        QCOMPARE(results.Count(), 1);
        // 11 is the time-out code, and the `timed_out` flag must be set as well.
        QCOMPARE(results.Last().http_result, 11);
        QVERIFY(results.Last().timed_out);
        if (serverReads) {
            QVERIFY(!progress.done.isEmpty());
            // The stalled upload must last at least 95% of the upload interval. This shows that
            // the upload interval, not the shorter request interval, ended it.
            QVERIFY2(elapsed >= uploadMs * 19 / 20, qPrintable(QString::number(elapsed)));  // a coarse timer
            // Ended once and not sent again.
            QCOMPARE(service_.RequestCount(Role::File), 1);
        } else {
            // (Qt may report 0 of 0 as the reply ends.)
            QCOMPARE(progress.done.count(0), progress.done.size());
            // Ended by the request interval: at least 7/8 of it, and below 95% of the upload
            // interval. For example, with a 1,000 ms request interval the time must lie between
            // 875 and 4,750 ms.
            QVERIFY2(elapsed >= requestMs * 7 / 8 && elapsed < uploadMs * 19 / 20, qPrintable(QString::number(elapsed)));
            // A single connection, so there was no retry.
            QCOMPARE(connections, 1);
        }
    }

    // ---- download

    void downloadRequestsTheFileWithOneQueryItem_data()
    {
        QTest::addColumn<quint64>("msg");
        QTest::addColumn<quint64>("feed");
        QTest::addColumn<quint64>("reply");
        QTest::addColumn<quint64>("note");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("target");
        // Only one of msg, reply, feed and note goes into the query. These rows require msg to win
        // over the other three and reply to win over feed; note appears when the others are 0.
        QTest::newRow("reply before feed") << quint64(0) << quint64(5) << quint64(9) << quint64(0) << "abc"
                                           << QByteArray("/v3/file/7/abc?reply=9");
        QTest::newRow("msg first") << quint64(3) << quint64(5) << quint64(9) << quint64(4) << "abc"
                                   << QByteArray("/v3/file/7/abc?msg=3");
        QTest::newRow("note") << quint64(0) << quint64(0) << quint64(0) << quint64(4) << "abc"
                              << QByteArray("/v3/file/7/abc?note=4");
        // The id becomes a single path segment, with "/" as %2F and the space as %20, so it can't
        // add or climb path levels.
        QTest::newRow("id is one segment") << quint64(0) << quint64(0) << quint64(0) << quint64(0) << "../a b/c"
                                           << QByteArray("/v3/file/7/..%2Fa%20b%2Fc");
    }
    void downloadRequestsTheFileWithOneQueryItem()
    {
        QFETCH(quint64, msg);
        QFETCH(quint64, feed);
        QFETCH(quint64, reply);
        QFETCH(quint64, note);
        QFETCH(QString, id);
        QFETCH(QByteArray, target);
        // The pattern answers any id under team 7, so each row's encoded target reaches the same
        // script.
        service_.Script(Role::File, "GET", "/v3/file/7/.*", Answer(Response::Text("bytes", 200, "application/octet-stream")));
        get_file_Arg arg = Download(id, dir_.filePath(QStringLiteral("query.bin")));
        // Overrides the team 1 that `Download` sets, so the path carries 7.
        arg.team = 7;
        arg.msg = msg;
        arg.feed = feed;
        arg.reply = reply;
        arg.note = note;
        Holvikapi api;
        // A null progress object is accepted.
        QCOMPARE(CallOnce<get_file_Ret>(api, &Holvikapi::get_file, arg, nullptr).http_result, 0);  // no progress: fine
        QCOMPARE(Only(Role::File).target, target);
        QVERIFY(Only(Role::File).Header("Authorization").startsWith("bearer "));
        // The scripted five bytes must land in the target.
        QCOMPARE(ReadFile(arg.path), QByteArray("bytes"));
    }

    // The service's state: a sample file by its id, and the chunked reply without a length.
    void downloadLandsInTheTarget_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("with length") << false;
        QTest::newRow("chunked, no length") << true;
    }
    void downloadLandsInTheTarget()
    {
        QFETCH(bool, chunked);
        // Without chunking, the content is the 39-byte sample file f-0001 from the service state.
        // The room listing reports the same size for it. The chunked row sends 300,000 bytes as
        // four 65,536-byte pieces and one of 37,856.
        const QByteArray content = chunked ? QByteArray(300000, 'c') : QByteArray("Release plan\n1. Freeze\n2. Test\n3. Ship\n");
        if (chunked) {
            Answer answer(Response::Text(content, 200, "application/octet-stream"));
            answer.mode = Response::Chunked;
            answer.trickleChunk = 65536;
            answer.trickleIntervalMs = 5;
            service_.Script(Role::File, "GET", "/v3/file/1/f-0001", answer);
        }
        // One folder per row, so the folder-entry check sees only this row's files.
        const QString folder = dir_.filePath(QStringLiteral("land-%1").arg(chunked));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/plan.txt");
        // An existing target is replaced by the downloaded bytes.
        WriteFile(target, "old contents");
        get_file_Arg arg = Download(QStringLiteral("f-0001"), target);
        // The expected size is passed in. The chunked row has no Content-Length, and the last
        // progress total must still equal the content size.
        arg.info.size = quint64(content.size());
        Holvikapi api;
        Progress progress;
        QCOMPARE(CallOnce<get_file_Ret>(api, &Holvikapi::get_file, arg, &progress).http_result, 0);
        QCOMPARE(ReadFile(target), content);
        // Only the target remains, so no temporary file is left beside it.
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("plan.txt")});
        QVERIFY(!progress.totals.isEmpty());
        QCOMPARE(progress.totals.last(), qint64(content.size()));
        // Download progress reports carry the target path as text.
        QCOMPARE(progress.texts.last(), target);
        QVERIFY(Only(Role::File).Header("Authorization").startsWith("bearer "));
    }

    // Failures and a cancel leave an existing target as it was and nothing beside it.
    void failedDownloadLeavesTheTarget_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("code");
        // Error statuses come back as their own codes, and a cancel gives 6.
        QTest::newRow("404") << 404 << false << 404;
        QTest::newRow("500") << 500 << false << 500;
        QTest::newRow("cancelled") << 200 << true << 6;
    }
    void failedDownloadLeavesTheTarget()
    {
        QFETCH(int, status);
        QFETCH(bool, cancel);
        QFETCH(int, code);
        // 200,000 bytes trickled out in 20,000-byte pieces every 5 ms, so a cancel from the first
        // progress report comes part-way.
        Answer answer(Response::Text(QByteArray(200000, 'n'), status, "application/octet-stream"));
        answer.mode = Response::Trickle;
        answer.trickleChunk = 20000;
        answer.trickleIntervalMs = 5;
        service_.Script(Role::File, "GET", "/v3/file/1/gone", answer);
        // The data tag keeps each row in its own folder.
        const QString folder = dir_.filePath(QStringLiteral("fail-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/keep.txt");
        WriteFile(target, "precious");
        Holvikapi api;
        Progress progress;
        // Only the cancelled row asks for a cancel, from the first report.
        progress.cancelAt = cancel ? 1 : -1;
        Results<get_file_Ret> results;
        QVERIFY(results.Issue(api, &Holvikapi::get_file, Download(QStringLiteral("gone"), target), &progress));
        QVERIFY(results.Wait());
        // The temporary file goes with the request's record, after its callback.
        QTRY_COMPARE(FolderEntries(folder), QStringList{QStringLiteral("keep.txt")});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(results.Count(), 1);
        QCOMPARE(results.Last().http_result, code);
        // The old contents survive both an error status and a cancel.
        QCOMPARE(ReadFile(target), QByteArray("precious"));
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("keep.txt")});
        if (cancel)
            QCOMPARE(progress.done.size(), 1);
    }

    // The body is received and written while this thread does something else entirely.
    void downloadGoesOnWhileThisThreadIsBusy()
    {
        // 400,000 bytes in ten 40,000-byte pieces, 10 ms apart.
        const QByteArray content(400000, 'b');
        Answer answer(Response::Text(content, 200, "application/octet-stream"));
        answer.mode = Response::Trickle;
        answer.trickleChunk = 40000;
        answer.trickleIntervalMs = 10;
        service_.Script(Role::File, "GET", "/v3/file/1/f-0001", answer);
        const QString folder = dir_.filePath(QStringLiteral("busy"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/big.bin");
        Holvikapi api;
        Progress progress;
        Results<get_file_Ret> results;
        QVERIFY(results.Issue(api, &Holvikapi::get_file, Download(QStringLiteral("f-0001"), target), &progress));
        // Right after `Issue`, before this thread runs any event, the spool file must already
        // exist beside the target.
        const QStringList spool = FolderEntries(folder);
        QCOMPARE(spool.size(), 1);
        const QString spoolPath = folder + QLatin1Char('/') + spool.first();
        // No event of this thread runs meanwhile.
        QElapsedTimer clock;
        clock.start();
        // `msleep` blocks this thread and its event loop. The spool can still reach the full size
        // only if the body is received and written on another thread.
        while (QFileInfo(spoolPath).size() < content.size() && clock.elapsed() < 10000 * TimeFactor())
            QThread::msleep(20);
        QCOMPARE(QFileInfo(spoolPath).size(), qint64(content.size()));
        // The full spool must not have become the target yet: the target appears only once this
        // thread takes the result in `Wait`.
        QVERIFY(!QFile::exists(target));
        QVERIFY(results.Wait());
        QCOMPARE(results.Last().http_result, 0);
        QCOMPARE(ReadFile(target), content);
        // The spool is gone and only the target is left.
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("big.bin")});
        QVERIFY(!progress.done.isEmpty());
        QCOMPARE(progress.done.last(), qint64(content.size()));
    }

    // A server whose certificate the request does not trust gets no request; the target stays.
    void downloadFromAnUntrustedServerGetsNothing()
    {
        const QString folder = dir_.filePath(QStringLiteral("untrusted"));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/plan.txt");
        WriteFile(target, "precious");
        // With the test authority dropped, the file server's certificate fails verification.
        Holvikapi::SetExtraCaCertificates({});
        Holvikapi api;
        Progress progress;
        const get_file_Ret ret = CallOnce<get_file_Ret>(api, &Holvikapi::get_file,
                                                        Download(QStringLiteral("f-0001"), target), &progress);
        // Restored before the assertions so that a failure can't leave later tests without it.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        QCOMPARE(ret.http_result, 520);
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QCOMPARE(ReadFile(target), QByteArray("precious"));
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("plan.txt")});
        // No progress, since nothing was received.
        QVERIFY(progress.done.isEmpty());
    }

    // The certificate must name the host asked for (a name, or an address), even when a trusted
    // authority signed it.
    void downloadChecksTheHostName_data()
    {
        // `names` is the subject-alternative-name text put into the certificate; `code` is 0 when
        // the handshake must succeed and 520 when it must fail.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<int>("code");
        const QString name = QStringLiteral("localhost");
        const QString address = QStringLiteral("127.0.0.1");
        QTest::newRow("another name") << name << QByteArray("DNS:wrong.example") << 520;
        QTest::newRow("this name") << name << QByteArray("DNS:localhost") << 0;
        // A host name in the certificate doesn't cover a connection made to an address, even when
        // the name resolves to that address.
        QTest::newRow("an address, the certificate names a host") << address << QByteArray("DNS:localhost") << 520;
        QTest::newRow("an address, another address") << address << QByteArray("IP:127.0.0.2") << 520;
        QTest::newRow("this address") << address << QByteArray("IP:127.0.0.1") << 0;
    }
    void downloadChecksTheHostName()
    {
        QFETCH(QString, host);
        QFETCH(QByteArray, names);
        QFETCH(int, code);
        // A fresh authority for each row; only this authority is trusted below.
        TestCertificateAuthority authority;
        QVERIFY(authority.Generate());
        QByteArray certificate;
        QByteArray key;
        // A server certificate naming just the row's `names`, with its key.
        QVERIFY(authority.IssueServerCertificate(names.constData(), &certificate, &key));
        NamedTlsListener listener(certificate, key);
        QVERIFY(listener.Valid());
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        // Scheme 2 (HTTPS) to the row's name or address, on the listener's port.
        UseFileServer(QStringLiteral("%1:%2").arg(host).arg(listener.serverPort()), 2);
        // Replaces the trusted extras with this row's authority alone, so only the name check can
        // decide the outcome.
        Holvikapi::SetExtraCaCertificates(QSslCertificate::fromData(authority.CaPem()));
        const QString folder = dir_.filePath(QStringLiteral("named-%1-%2").arg(code).arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/plan.txt");
        WriteFile(target, "precious");
        Holvikapi api;
        const get_file_Ret ret = CallOnce<get_file_Ret>(api, &Holvikapi::get_file,
                                                        Download(QStringLiteral("f-0001"), target), nullptr);
        // The service's authority is restored before any assertion.
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        QCOMPARE(ret.http_result, code);
        if (code == 0) {
            // The request reached the listener, and its five-byte answer became the file.
            QVERIFY(listener.received.startsWith("GET /v3/file/1/f-0001 HTTP/1.1\r\n"));
            QCOMPARE(ReadFile(target), QByteArray("hello"));
        } else {
            // Nothing decrypted reached the listener, and the target kept its contents.
            QCOMPARE(listener.received, QByteArray());
            QCOMPARE(ReadFile(target), QByteArray("precious"));
        }
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("plan.txt")});
    }

    void downloadThatCannotWriteSendsNothing()
    {
        Holvikapi api;
        Results<get_file_Ret> results;
        // The folder doesn't exist, so the temporary file can't be created.
        const QString target = dir_.filePath(QStringLiteral("no/such/folder/x.txt"));
        // `Issue` returns false, but the result is still reported once, synchronously, with code 3
        // and a request count of 1.
        QVERIFY(!results.Issue(api, &Holvikapi::get_file, Download(QStringLiteral("f-0001"), target)));
        QCOMPARE(results.Count(), 1);  // reported before the method returned
        QCOMPARE(results.Last().http_result, 3);
        QCOMPARE(results.Last().arg.request_count, 1);
        QVERIFY(WaitForRequestsBack());  // one sent after all would be on its way until then
        QCOMPARE(results.Count(), 1);
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void downloadRefusals()
    {
        Holvikapi api;
        Results<get_file_Ret> results;
        const QString target = dir_.filePath(QStringLiteral("refused.txt"));
        // A direct call with these null arguments returns false and reports nothing to `results`.
        QVERIFY(!api.get_file(Download(QStringLiteral("f-0001"), target), nullptr, nullptr, &results, nullptr));
        // An empty id is refused.
        QVERIFY(SendRefused(api, &Holvikapi::get_file, Download(QString(), target)));
        get_file_Arg noTeam = Download(QStringLiteral("f-0001"), target);
        noTeam.team = 0;
        // Team 0 is refused.
        QVERIFY(SendRefused(api, &Holvikapi::get_file, noTeam));
        QVERIFY(WaitForRequestsBack());  // one sent after all would be on its way until then
        QCOMPARE(results.Count(), 0);
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QVERIFY(!QFile::exists(target));
        // No file whose name contains "refused" exists, so no temporary file was made for any of
        // the refused calls.
        QCOMPARE(FolderEntries(dir_.path()).filter(QStringLiteral("refused")), QStringList());
    }

    // A library object dropped with its download in flight leaves no temporary file.
    void clearedDownloadLeavesNoTemporaryFile()
    {
        Answer hold(Response::Text("late", 200, "application/octet-stream"));
        hold.mode = Response::Hold;
        // The service holds its answer, so the download stays in flight until the library object
        // drops it.
        service_.Script(Role::File, "GET", "/v3/file/1/held", hold);
        const QString folder = dir_.filePath(QStringLiteral("cleared"));
        QVERIFY(QDir().mkpath(folder));
        Results<get_file_Ret> results;
        {
            Holvikapi api;
            const get_file_Arg held = Download(QStringLiteral("held"), folder + QStringLiteral("/x.txt"));
            QVERIFY(results.Issue(api, &Holvikapi::get_file, held));
            // Waits until the service has recorded the request, so the download is really in
            // flight.
            QVERIFY(service_.WaitForRequests(Role::File, 1, 5000 * TimeFactor()));
            QCOMPARE(FolderEntries(folder).size(), 1);  // the temporary file
            // `Clear` drops the pending request, and the closing brace then destroys the object.
            api.Clear();
        }
        // The temporary file is removed asynchronously, so the check retries.
        QTRY_COMPARE(FolderEntries(folder), QStringList());  // it goes with the dropped request's record
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(FolderEntries(folder), QStringList());
        // A dropped request reports nothing.
        QVERIFY(results.records.isEmpty());
    }

    // Upload through the service, then download the same bytes from its state.
    void uploadThenDownloadFromTheServiceState()
    {
        const QString path = dir_.filePath(QStringLiteral("round trip.bin"));
        // 1 MiB plus 7, so the size is not a whole number of pieces. The pattern `i*31+7` cycles
        // through all 256 byte values, since 31 is odd: byte 0 is 7, byte 1 is 38 and byte 2 is
        // 69.
        QByteArray content(1024 * 1024 + 7, Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i * 31 + 7);
        WriteFile(path, content);
        Holvikapi api;
        post_files_Arg arg;
        arg.team = 1;
        arg.stash = 1;
        arg.path = path;
        Progress up;
        const post_files_Ret uploaded = CallOnce<post_files_Ret>(api, &Holvikapi::post_files, arg, &up);
        QCOMPARE(uploaded.http_result, 0);
        // `value(0)` gives an empty record on an empty list, so a failed upload fails a comparison
        // rather than crashing.
        const file_info file = uploaded.files.value(0);
        QCOMPARE(file.name, QStringLiteral("round trip.bin"));
        QCOMPARE(up.done.last(), up.totals.last());

        const QString target = dir_.filePath(QStringLiteral("round trip copy.bin"));
        get_file_Arg down = Download(file.id, target);
        // The uploaded record is passed along, which includes its size.
        down.info = file;
        Progress progress;
        QCOMPARE(CallOnce<get_file_Ret>(api, &Holvikapi::get_file, down, &progress).http_result, 0);
        QCOMPARE(ReadFile(target), content);

        // The upload with stash 1 is in the stash now (beside the sample's own entry, without the
        // generated sample storage).
        DropStorageSamples();
        // After dropping the samples, the stash lists the data set's own entry and this upload, in
        // that order.
        get_storage_stash_Arg list;
        list.team = 1;
        list.limit = 10;
        const get_storage_stash_Ret stash = CallOnce<get_storage_stash_Ret>(api, &Holvikapi::get_storage_stash, list);
        QStringList names;
        for (const file_info& entry : stash.files)
            names << entry.name;
        QCOMPARE(names, (QStringList{QStringLiteral("draft notes.txt"), QStringLiteral("round trip.bin")}));
    }

    // The service refuses an upload beyond the data set's per-file limit, the team's per-file
    // limit or the team's capacity (its uploads so far count) with 413, which the library gives
    // as code 9; nothing of a refused upload is stored.
    void uploadLimitsOfTheService_data()
    {
        QTest::addColumn<qint64>("uploadLimit");
        QTest::addColumn<qint64>("fileLimit");
        QTest::addColumn<qint64>("capacity");
        QTest::addColumn<int>("code");
        // Two uploads of 600 and 400 bytes to team 1 before: 1,000 bytes of the capacity used.
        QTest::newRow("within every limit") << qint64(0) << qint64(0) << qint64(0) << 0;
        // The limits are inclusive: 300 bytes under a 300-byte file limit, and a total of 1,000 +
        // 300 = 1,300 under a capacity of 1,300, are accepted. The rows one byte lower are
        // refused.
        QTest::newRow("at the file limits") << qint64(300) << qint64(300) << qint64(1300) << 0;
        QTest::newRow("data set's limit") << qint64(299) << qint64(0) << qint64(0) << 9;
        QTest::newRow("team's file limit") << qint64(0) << qint64(299) << qint64(0) << 9;
        QTest::newRow("team's capacity") << qint64(0) << qint64(0) << qint64(1299) << 9;
    }

    void uploadLimitsOfTheService()
    {
        QFETCH(qint64, uploadLimit);
        QFETCH(qint64, fileLimit);
        QFETCH(qint64, capacity);
        QFETCH(int, code);
        // Team 1's files are removed first, so the capacity counts only the two uploads below.
        service_.State().Update([](QJsonObject& data) {
            QJsonArray others;
            for (const QJsonValue& file : data.value(QStringLiteral("files")).toArray()) {
                if (file.toObject().value(QStringLiteral("team")).toInt() != 1)
                    others.append(file);
            }
            data.insert(QStringLiteral("files"), others);
        });
        // Stored uploads of earlier rows (the ids begin again with each row) go too.
        QDir(service_.DataDir() + QStringLiteral("/uploads")).removeRecursively();
        Holvikapi api;
        // Each call writes a file of `bytes` bytes named `name` and uploads it to team 1,
        // returning the result code.
        const auto upload = [&](const QString& name, int bytes) {
            post_files_Arg arg;
            arg.team = 1;
            arg.path = dir_.filePath(name);
            WriteFile(arg.path, QByteArray(bytes, 'u'));
            return CallOnce<post_files_Ret>(api, &Holvikapi::post_files, arg, static_cast<Progress*>(nullptr)).http_result;
        };
        // Both uploads happen before the limits are set, so they are never refused and use 1,000
        // bytes of the capacity.
        QCOMPARE(upload(QStringLiteral("six.bin"), 600), 0);
        QCOMPARE(upload(QStringLiteral("four.bin"), 400), 0);
        // The other teams get limits of 1 byte, so only team 1's values decide the outcome.
        service_.State().Update([=](QJsonObject& data) {
            data.insert(QStringLiteral("upload_limit"), uploadLimit);
            QJsonArray teams = data.value(QStringLiteral("teams")).toArray();
            for (int i = 0; i < teams.size(); ++i) {
                QJsonObject team = teams.at(i).toObject();
                const bool first = team.value(QStringLiteral("index")).toInt() == 1;
                team.insert(QStringLiteral("file_limit"), first ? fileLimit : 1);
                team.insert(QStringLiteral("storage_capacity"), first ? capacity : 1);
                teams[i] = team;
            }
            data.insert(QStringLiteral("teams"), teams);
        });
        // The record count and the stored-file count are taken just before the third upload, so
        // each can grow only by that upload.
        const int stored = service_.State().Array(QStringLiteral("files")).size();
        const int kept = QDir(service_.DataDir() + QStringLiteral("/uploads")).entryList(QDir::Files).size();
        QCOMPARE(upload(QStringLiteral("three.bin"), 300), code);
        // Both counts grow by one only when the upload was accepted.
        QCOMPARE(service_.State().Array(QStringLiteral("files")).size(), stored + (code == 0 ? 1 : 0));
        QCOMPARE(QDir(service_.DataDir() + QStringLiteral("/uploads")).entryList(QDir::Files).size(), kept + (code == 0 ? 1 : 0));
    }

    // A slowly read upload: the progress moves in steps while the service reads; cancelled
    // half-way, the service sees the body end short and neither stores nor records it.
    void slowlyReadUploadMovesInStepsAndCanBeLeft()
    {
        // The service reads 256 KiB at a time and pauses 20 ms after each piece.
        service_.SetUploadReading(256 * 1024, 20);
        Holvikapi api;
        post_files_Arg arg;
        arg.team = 1;
        arg.path = dir_.filePath(QStringLiteral("slow.bin"));
        QVERIFY(!WriteFile(arg.path, QByteArray(16 * 1024 * 1024, 's')).isEmpty());
        Progress progress;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(CallOnce<post_files_Ret>(api, &Holvikapi::post_files, arg, &progress).http_result, 0);
        // 64 pieces of 256 KiB with a pause each.
        QVERIFY2(clock.elapsed() >= 64 * 20, qPrintable(QString::number(clock.elapsed())));
        QSet<qint64> steps;
        for (const qint64 done : progress.done)
            steps.insert(done);
        // At least four distinct progress values, so progress moved in steps rather than jumping
        // straight to the end.
        QVERIFY2(steps.size() >= 4, qPrintable(QString::number(steps.size())));

        // The counts are taken before the cancelled upload so that the checks below can show it
        // left no trace.
        const int recorded = service_.Requests(Role::File).size();
        const int stored = service_.State().Array(QStringLiteral("files")).size();
        arg.path = dir_.filePath(QStringLiteral("left.bin"));
        // 48 MiB makes 192 pieces, about 3.8 s of reading, so a cancel from the third report comes
        // part-way.
        QVERIFY(!WriteFile(arg.path, QByteArray(48 * 1024 * 1024, 'l')).isEmpty());
        Progress cancelled;
        cancelled.cancelAt = 3;
        Results<post_files_Ret> results;
        QVERIFY(results.Issue(api, &Holvikapi::post_files, arg, &cancelled));
        QVERIFY(results.Wait());
        QCOMPARE(results.Last().http_result, 6);
        QVERIFY(cancelled.done.last() < cancelled.totals.last());
        // The service may still be reading the cut-off body, so the check waits until it has
        // finished.
        QTRY_COMPARE_WITH_TIMEOUT(service_.UploadsReading(), 0, 20000 * TimeFactor());
        // Neither a new recorded request nor a new stored file.
        QCOMPARE(service_.Requests(Role::File).size(), recorded);
        QCOMPARE(service_.State().Array(QStringLiteral("files")).size(), stored);
    }

    // ---- thumbnails and profile pictures

    void thumbnailsCarryTheTokenOnlyToServiceHosts_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("serviceHost");
        QTest::addColumn<bool>("authorization");
        // The bearer token goes only with profile pictures, and only to a service host; a file
        // thumbnail never carries it.
        QTest::newRow("file thumbnail, service host") << false << true << false;
        QTest::newRow("profile, service host") << true << true << true;
        QTest::newRow("profile, other host") << true << false << false;
    }
    void thumbnailsCarryTheTokenOnlyToServiceHosts()
    {
        QFETCH(bool, profile);
        QFETCH(bool, serviceHost);
        QFETCH(bool, authorization);
        const Role role = serviceHost ? Role::File : Role::Web;  // the web listener is no service host
        // The same path on both listeners, so only the host decides whether the token is sent.
        const QString url = service_.BaseUrl(role) + QStringLiteral("/profile/101?s=1");
        Holvikapi api;
        QByteArray data;
        int code = -1;
        if (profile) {
            get_thumb_profile_Arg arg;
            arg.request_url = url;
            arg.user = 101;
            const get_thumb_profile_Ret ret = CallOnce<get_thumb_profile_Ret>(api, &Holvikapi::get_thumb_profile, arg);
            data = ret.data;
            code = ret.http_result;
            QCOMPARE(ret.arg.user, quint64(101));
            // The reply echoes the argument, including the full URL.
            QVERIFY(ret.arg.request_url.endsWith(QStringLiteral("/profile/101?s=1")));
        } else {
            get_thumb_file_Arg arg;
            arg.request_url = url;
            const get_thumb_file_Ret ret = CallOnce<get_thumb_file_Ret>(api, &Holvikapi::get_thumb_file, arg);
            data = ret.data;
            code = ret.http_result;
        }
        const auto request = Only(role);
        QCOMPARE(request.target, QByteArray("/profile/101?s=1"));
        QCOMPARE(request.HasHeader("Authorization"), authorization);
        // Every thumbnail request carries a User-Agent, with or without the token.
        QVERIFY(request.HasHeader("User-Agent"));
        if (serviceHost) {
            QCOMPARE(code, 0);
            // The service's reply is the PNG signature. The code from the other host isn't
            // checked.
            QVERIFY(data.startsWith("\x89PNG"));
        }
    }

    void thumbnailAddressesThatAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        // Plain http to a non-loopback host, a non-http scheme and a local file URL are all
        // refused before sending.
        QTest::newRow("plain http to another machine") << "http://thumbs.example.com/a.png";
        QTest::newRow("other scheme") << "ftp://localhost/a.png";
        QTest::newRow("file") << "file:///etc/passwd";
    }
    void thumbnailAddressesThatAreRefused()
    {
        QFETCH(QString, url);
        Holvikapi api;
        get_thumb_profile_Arg arg;
        arg.request_url = url;
        QVERIFY(SendRefused(api, &Holvikapi::get_thumb_profile, arg));
        // No pending request remains after a refusal.
        QCOMPARE(api.GetRequestCount(), 0);
    }

    // Every issued request ends with exactly one report: an empty body too, as "nothing to show".
    void thumbnailWithAnEmptyBodyReportsOnce()
    {
        // An empty 200, a 304 and a 404 are issued together, and each must be reported exactly
        // once.
        service_.Script(Role::File, "GET", "/thumb/empty", Answer(Response::Text(QByteArray(), 200, "image/png")));
        service_.Script(Role::File, "GET", "/thumb/unchanged", Answer(Response::Empty(304)));
        service_.Script(Role::File, "GET", "/thumb/missing", Answer(Response::Error(404, "not_found")));
        Holvikapi api;
        Results<get_thumb_file_Ret> results;
        get_thumb_file_Arg arg;
        for (const char* path : {"/thumb/empty", "/thumb/unchanged", "/thumb/missing"}) {
            arg.request_url = FileHost() + QLatin1String(path);
            QVERIFY(results.Issue(api, &Holvikapi::get_thumb_file, arg));
        }
        QVERIFY(results.Wait(3));
        // All three records must be released.
        QTRY_COMPARE(api.GetRequestCount(), 0);
        QVERIFY(WaitForRequestsBack());  // a second report of one would have come by then
        QCOMPARE(results.Count(), 3);
        QMap<QString, int> codes;
        for (const get_thumb_file_Ret& ret : results.records) {
            // Results are keyed by path, because the order of completion isn't fixed.
            codes.insert(QUrl(ret.arg.request_url).path(), ret.http_result);
            QVERIFY(ret.data.isEmpty());
        }
        // An empty 200 body is reported as 204.
        QCOMPARE(codes.value(QStringLiteral("/thumb/empty")), 204);
        QCOMPARE(codes.value(QStringLiteral("/thumb/unchanged")), 304);
        QCOMPARE(codes.value(QStringLiteral("/thumb/missing")), 404);
        // Each thumbnail was sent once.
        QCOMPARE(service_.RequestCount(Role::File), 3);
    }

    // ---- shared files

    void sharedFileListingShapes_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("target");
        get_room_files_Arg room;
        room.room = 77;
        room.limit = 20;
        room.offset = 40;
        // With no optional field set, there is no query, and room, limit and offset are all path
        // segments.
        QTest::newRow("room files, v1, no query") << Call<get_room_files_Ret>(&Holvikapi::get_room_files, room)
                                                  << QByteArray("/v1/room/files/77/20/40");
        room.type = QStringLiteral("media");
        room.reverse = 1;
        room.own = 0;
        room.msg = 9;
        // The query items come in a fixed order: type, reverse, own, msg.
        QTest::newRow("room files, query order") << Call<get_room_files_Ret>(&Holvikapi::get_room_files, room)
                                                 << QByteArray("/v1/room/files/77/20/40?type=media&reverse=1&own=0&msg=9");
        get_room_files_search_Arg search;
        search.team = 1;
        search.limit = 20;
        search.query = QStringLiteral("  ");
        // A query of two blanks is sent as "%20%20"; the refusal checks only its length.
        QTest::newRow("room search, two blanks")
            << Call<get_room_files_search_Ret>(&Holvikapi::get_room_files_search, search)
            << QByteArray("/v1/room/files/search/1/20/0/%20%20");
        search.query = QStringLiteral("a/b파일");
        search.room = 0;
        // The slash and the UTF-8 bytes of the Korean text are percent-encoded inside one segment,
        // and an explicit room 0 still appears as `room=0`.
        QTest::newRow("room search, slash and Korean, room 0")
            << Call<get_room_files_search_Ret>(&Holvikapi::get_room_files_search, search)
            << QByteArray("/v1/room/files/search/1/20/0/a%2Fb%ED%8C%8C%EC%9D%BC?room=0");
        get_feedgroup_files_Arg group;
        group.feedgroup = 702;
        group.limit = 10;
        group.order = QStringLiteral("name");
        group.replies = 1;
        // The check runs on the reply built from the service's state for feed group 702.
        QTest::newRow("feed-group files")
            << Call<get_feedgroup_files_Ret>(&Holvikapi::get_feedgroup_files, group,
                                             [](const get_feedgroup_files_Ret& ret) {
                                                 QCOMPARE(ret.cnt, 1);
                                                 QCOMPARE(ret.files.value(0).id, QStringLiteral("f-0002"));
                                                 QCOMPARE(ret.files.value(0).feed, quint64(803));
                                                 QCOMPARE(ret.files.value(0).feedgroup, quint64(702));
                                             })
            << QByteArray("/v1/feedgroup/files/702/10/0?order=name&replies=1");
        get_feedgroup_files_search_Arg groupSearch;
        groupSearch.team = 1;
        groupSearch.limit = 10;
        groupSearch.offset = 5;
        groupSearch.query = QStringLiteral("notes");
        groupSearch.group = 702;
        groupSearch.own = 1;
        QTest::newRow("feed-group search")
            << Call<get_feedgroup_files_search_Ret>(&Holvikapi::get_feedgroup_files_search, groupSearch)
            << QByteArray("/v1/feedgroup/files/search/1/10/5/notes?group=702&own=1");
        get_feed_files_Arg feed;
        feed.feed = 803;
        feed.limit = 10;
        feed.feedgroup = 702;
        QTest::newRow("feed files")
            << Call<get_feed_files_Ret>(&Holvikapi::get_feed_files, feed,
                                        [](const get_feed_files_Ret& ret) {
                                            QCOMPARE(ret.files.size(), 1);
                                            QCOMPARE(ret.files.first().feedgroup, quint64(702));
                                            QCOMPARE(ret.files.first().name, QStringLiteral("installer-notes.txt"));
                                        })
            << QByteArray("/v1/feed/files/803/10/0");
    }
    void sharedFileListingShapes()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, target);
        // Set here rather than in the data function, because `init` runs between the two and
        // resets the version to v3.
        UseVersion(api_version_v1);
        // Issues the row's call once.
        call.Once();
        const auto request = Only(Role::Edge);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, target);
        // A listing is a bare GET, with no body and no content type.
        QVERIFY(!request.HasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    }

    void roomFilesFromTheServiceState()
    {
        Holvikapi api;
        get_room_files_Arg arg;
        arg.room = 502;
        arg.limit = 10;
        const get_room_files_Ret ret = CallOnce<get_room_files_Ret>(api, &Holvikapi::get_room_files, arg);
        QCOMPARE(ret.cnt, 1);
        const file_info file = ret.files.value(0);
        QCOMPARE(file.id, QStringLiteral("f-0001"));
        QCOMPARE(file.room, quint64(502));
        QCOMPARE(file.msg, quint64(9006));
        QCOMPARE(file.owner, quint64(103));
        // 39 bytes, the same as the sample content the download test reads for f-0001.
        QCOMPARE(file.size, quint64(39));
    }

    void searchesRefuseShortQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<quint64>("team");
        QTest::addColumn<int>("limit");
        // Each row breaks exactly one rule: "ab" is used with team 0 and with limit 0, so the team
        // or the limit alone causes the refusal.
        QTest::newRow("one character") << "a" << quint64(1) << 20;
        QTest::newRow("empty") << "" << quint64(1) << 20;
        QTest::newRow("team 0") << "ab" << quint64(0) << 20;
        QTest::newRow("limit 0") << "ab" << quint64(1) << 0;
    }
    void searchesRefuseShortQueries()
    {
        QFETCH(QString, query);
        QFETCH(quint64, team);
        QFETCH(int, limit);
        Holvikapi api;
        get_room_files_search_Arg roomArg;
        roomArg.team = team;
        roomArg.limit = limit;
        roomArg.query = query;
        QVERIFY(SendRefused(api, &Holvikapi::get_room_files_search, roomArg));
        get_feedgroup_files_search_Arg groupArg;
        groupArg.team = team;
        groupArg.limit = limit;
        groupArg.query = query;
        QVERIFY(SendRefused(api, &Holvikapi::get_feedgroup_files_search, groupArg));
        // Neither search may have reached the edge listener.
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    // ---- cloud storage

    void storageRequestShapes_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        get_storage_files_Arg files;
        files.team = 7;
        files.limit = 100;
        // An offset of 0 leaves the offset segment out of the path.
        QTest::newRow("files, offset 0") << Call<get_storage_files_Ret>(&Holvikapi::get_storage_files, files)
                                         << QByteArray("GET") << QByteArray("/v3/storage/files/7/100") << QByteArray();
        files.offset = 200;
        files.parent = QStringLiteral("a b");
        files.order = QStringLiteral("name");
        files.reverse = 1;
        // A nonzero offset becomes a segment, the parent's space is percent-encoded, and the query
        // items follow in the order parent, order, reverse.
        QTest::newRow("files, offset 200")
            << Call<get_storage_files_Ret>(&Holvikapi::get_storage_files, files) << QByteArray("GET")
            << QByteArray("/v3/storage/files/7/100/200?parent=a%20b&order=name&reverse=1") << QByteArray();
        get_search_storage_Arg search;
        search.team = 7;
        search.limit = 50;
        // Each term becomes its own `q[]` item, written as `q%5B%5D`, in transformed form.
        search.query = {QStringLiteral("abc")};
        QTest::newRow("search abc") << Call<get_search_storage_Ret>(&Holvikapi::get_search_storage, search)
                                    << QByteArray("GET") << QByteArray("/v3/search/storage/7/50?q%5B%5D=YWJj")
                                    << QByteArray();
        search.query = {QStringLiteral(">>>"), QStringLiteral("???")};
        search.location = QStringLiteral("stash");
        // Two terms give two items. The "+" and "/" in their transformed forms go out as %2B and
        // %2F, and location follows the terms.
        QTest::newRow("search keeps + and /")
            << Call<get_search_storage_Ret>(&Holvikapi::get_search_storage, search) << QByteArray("GET")
            << QByteArray("/v3/search/storage/7/50?q%5B%5D=Pj4%2B&q%5B%5D=Pz8%2F&location=stash") << QByteArray();
        delete_storage_Arg remove;
        remove.team = 7;
        remove.ids = {QStringLiteral("a"), QStringLiteral("b")};
        // Each id becomes its own `ids` item in the query of a DELETE with no body.
        QTest::newRow("delete") << Call<delete_storage_Ret>(&Holvikapi::delete_storage, remove,
                                                            [](const delete_storage_Ret& ret) { QCOMPARE(ret.http_result, 0); })
                                << QByteArray("DELETE") << QByteArray("/v3/storage/7?ids=a&ids=b") << QByteArray();
        get_storage_Arg tree;
        tree.team = 7;
        tree.folders = 2;
        QTest::newRow("tree") << Call<get_storage_Ret>(&Holvikapi::get_storage, tree) << QByteArray("GET")
                              << QByteArray("/v3/storage/7?folders=2") << QByteArray();
        post_storage_folder_Arg folder;
        folder.team = 7;
        folder.parent = QStringLiteral("f1/x");
        folder.name = QStringLiteral("New");
        // A parent containing "/" stays a single segment, "f1%2Fx", and the name goes in a JSON
        // body.
        QTest::newRow("new folder") << Call<post_storage_folder_Ret>(&Holvikapi::post_storage_folder, folder)
                                    << QByteArray("POST") << QByteArray("/v3/storage/folder/7/f1%2Fx")
                                    << QByteArray("{\"name\":\"New\"}");
        post_storage_files_Arg save;
        save.team = 7;
        save.room = 3;
        save.stash = 1;
        save.msgs = {5, 6};
        feeds_info post;
        post.feed = 9007199254740993ULL;  // 2^53 + 1: exact on the wire
        file_info file;
        file.id = QStringLiteral("x");
        post.files << file;
        save.feeds << post;
        // Room and stash go in the query. The feed goes out as an exact integer, and message ids
        // become JSON strings.
        QTest::newRow("save") << Call<post_storage_files_Ret>(&Holvikapi::post_storage_files, save) << QByteArray("POST")
                              << QByteArray("/v3/storage/files/7?room=3&stash=1")
                              << QByteArray("{\"feeds\":[{\"feed\":9007199254740993,\"ids\":[\"x\"]}],\"msgs\":[\"5\",\"6\"]}");
        get_storage_stash_Arg stash;
        stash.team = 7;
        stash.limit = 10;
        stash.offset = 3;
        stash.order = QStringLiteral("size");
        QTest::newRow("stash, offset 3") << Call<get_storage_stash_Ret>(&Holvikapi::get_storage_stash, stash)
                                         << QByteArray("GET") << QByteArray("/v3/storage/stash/7/10/3?order=size")
                                         << QByteArray();
    }
    void storageRequestShapes()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        // Every v3 edge call gets an empty JSON object, so all rows run the same way.
        service_.Script(Role::Edge, "*", "/v3/.*", Answer(Response::Json(QJsonObject())));
        call.Once();
        const auto request = Only(Role::Edge);
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        // A Content-Type header is sent exactly when there is a body, and it is JSON.
        QCOMPARE(request.HasHeader("Content-Type"), !body.isEmpty());
        if (!body.isEmpty())
            QCOMPARE(request.Header("Content-Type"), QByteArray("application/json"));
    }

    void storageRefusals()
    {
        Holvikapi api;
        get_search_storage_Arg arg;
        arg.team = 7;
        // Each argument leaves out what the matching shapes row sets: the search terms, the ids,
        // the folder name and parent, or the team. Each call must be refused without sending.
        QVERIFY(SendRefused(api, &Holvikapi::get_search_storage, arg));
        delete_storage_Arg del;
        del.team = 7;
        QVERIFY(SendRefused(api, &Holvikapi::delete_storage, del));
        post_storage_folder_Arg make;
        make.team = 7;
        QVERIFY(SendRefused(api, &Holvikapi::post_storage_folder, make));
        QVERIFY(SendRefused(api, &Holvikapi::get_storage, get_storage_Arg()));
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    // The tree, a folder listing and a search as the service keeps them for user 101.
    void storageFromTheServiceState()
    {
        // Without the generated samples, only the data set's entries for user 101 are listed.
        DropStorageSamples();
        Holvikapi api;
        get_storage_Arg arg;
        arg.team = 1;
        const get_storage_Ret tree = CallOnce<get_storage_Ret>(api, &Holvikapi::get_storage, arg);
        QCOMPARE(tree.http_result, 0);
        QCOMPARE(tree.folders.size(), 1);
        QCOMPARE(tree.folders.first().name, QStringLiteral("Projects"));
        // Type 4 marks a folder, and the tree nests the subfolders under it.
        QCOMPARE(tree.folders.first().type, 4);
        QCOMPARE(tree.folders.first().folders.value(0).name, QStringLiteral("2026"));

        get_storage_files_Arg list;
        list.team = 1;
        list.limit = 10;
        list.parent = QStringLiteral("d-1");
        list.owner = 101;
        const get_storage_files_Ret files = CallOnce<get_storage_files_Ret>(api, &Holvikapi::get_storage_files, list);
        // Two entries under the folder "d-1": a folder first, then the image.
        QCOMPARE(files.cnt, 2);
        QCOMPARE(files.files.value(0).type, 4);  // "folder"
        QCOMPARE(files.files.value(1).name, QStringLiteral("whiteboard.png"));
        QCOMPARE(files.files.value(1).owner, quint64(101));

        get_search_storage_Arg find;
        find.team = 1;
        find.limit = 10;
        find.query = {QStringLiteral("budget")};
        const get_search_storage_Ret search =
            CallOnce<get_search_storage_Ret>(api, &Holvikapi::get_search_storage, find);
        QCOMPARE(search.files.size(), 1);
        QCOMPARE(search.files.first().id, QStringLiteral("s-1"));

        post_storage_files_Arg save;
        save.team = 1;
        save.ids = QStringList{QStringLiteral("f-0002")};
        // Saving copies f-0002 into storage; the copy gets its own id and records the source id in
        // `origin`.
        post_storage_files_Ret saved = CallOnce<post_storage_files_Ret>(api, &Holvikapi::post_storage_files, save);
        QCOMPARE(saved.files.size(), 1);
        QCOMPARE(saved.files.first().origin, QStringLiteral("f-0002"));

        delete_storage_Arg del;
        del.team = 1;
        // The copy is deleted by its new id.
        del.ids = {saved.files.first().id};
        const delete_storage_Ret deleted = CallOnce<delete_storage_Ret>(api, &Holvikapi::delete_storage, del);
        QCOMPARE(deleted.http_result, 0);
    }

    // ---- relay

    void relayCalls()
    {
        UseVersion(api_version_v1);
        Holvikapi api;
        post_relay_Arg arg;
        arg.team = 3;
        arg.files = QStringList{QStringLiteral("a.txt")};
        // With user 0 the call is refused before sending.
        QVERIFY(SendRefused(api, &Holvikapi::post_relay, arg));  // user 0
        QVERIFY(NothingReached(service_, Role::Edge));

        arg.user = 104;
        // The target has not polled lately: no relay.
        QCOMPARE(CallOnce<post_relay_Ret>(api, &Holvikapi::post_relay, arg).http_result, 404);
        // Cleared so that `Only` sees just the next request.
        service_.ClearRequests();
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // A poll entry keyed by the user id, stamped with the current time in milliseconds, so the
        // service treats user 104 as reachable.
        service_.State().SetValue(QStringLiteral("polls"),
                                  QJsonObject{{QStringLiteral("104"), QJsonObject{{QStringLiteral("ip"), QStringLiteral("10.0.0.4")},
                                                                                 {QStringLiteral("remote"), QStringLiteral("192.0.2.4")},
                                                                                 {QStringLiteral("at"), double(now)}}}});
        const post_relay_Ret opened = CallOnce<post_relay_Ret>(api, &Holvikapi::post_relay, arg);
        auto request = Only(Role::Edge);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/v1/relay/3/104"));
        QCOMPARE(request.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // An empty form body: the file list goes nowhere in the request, yet it comes back in
        // `ret.arg`.
        QCOMPARE(request.body, QByteArray());
        QCOMPARE(opened.http_result, 0);
        QVERIFY(!opened.relaykey.isEmpty());
        QCOMPARE(opened.others.size(), 1);
        QCOMPARE(opened.others.first().clientip, QStringLiteral("10.0.0.4"));
        QCOMPARE(opened.others.first().remoteip, QStringLiteral("192.0.2.4"));
        // The sender's address as the service sees it, which is loopback here.
        QCOMPARE(opened.remoteip, QStringLiteral("127.0.0.1"));
        QCOMPARE(opened.arg.files, QStringList{QStringLiteral("a.txt")});

        // Only the target looks the sender up, only the sender drops the relay.
        get_relay_user_Arg lookup;
        lookup.relaykey = opened.relaykey;
        // The sender looking up its own relay gets 403.
        QCOMPARE(CallOnce<get_relay_user_Ret>(api, &Holvikapi::get_relay_user, lookup).http_result, 403);
        // Signed in as the target, the lookup returns the team and the sender, user 101.
        SignIn(service_, 104);
        const get_relay_user_Ret user = CallOnce<get_relay_user_Ret>(api, &Holvikapi::get_relay_user, lookup);
        QCOMPARE(user.http_result, 0);
        QCOMPARE(user.team, quint64(3));
        QCOMPARE(user.user, quint64(101));

        delete_relay_Arg del;
        del.relaykey = opened.relaykey;
        // The target dropping the relay gets 403; only the sender, signed in again, can drop it.
        QCOMPARE(CallOnce<delete_relay_Ret>(api, &Holvikapi::delete_relay, del).http_result, 403);
        SignIn(service_, 101);
        const delete_relay_Ret closed = CallOnce<delete_relay_Ret>(api, &Holvikapi::delete_relay, del);
        QCOMPARE(closed.http_result, 0);
    }

    void relayKeysStayOnePathSegment()
    {
        service_.Script(Role::Edge, "*", "/v3/relay/.*", Answer(Response::Json(QJsonObject())));
        Holvikapi api;
        get_relay_user_Arg lookup;
        // The key's "/" and "?" are percent-encoded, so the key stays one path segment with no
        // query.
        lookup.relaykey = QStringLiteral("../../x?y");
        CallOnce<get_relay_user_Ret>(api, &Holvikapi::get_relay_user, lookup);
        QCOMPARE(Only(Role::Edge).target, QByteArray("/v3/relay/user/..%2F..%2Fx%3Fy"));
    }

    void deleteRelaySucceedsOn204Only_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("204") << 204 << 0;
        QTest::newRow("200") << 200 << 200;
    }
    // Only 204 counts as success; a 200, even with a JSON body, comes back as its own status.
    void deleteRelaySucceedsOn204Only()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        service_.Script(Role::Edge, "DELETE", "/v3/relay/k1",
                        Answer(status == 204 ? Response::Empty(204) : Response::Json(QJsonObject())));
        Holvikapi api;
        delete_relay_Arg del;
        del.relaykey = QStringLiteral("k1");
        const delete_relay_Ret closed = CallOnce<delete_relay_Ret>(api, &Holvikapi::delete_relay, del);
        QCOMPARE(closed.http_result, code);
        QCOMPARE(Only(Role::Edge).target, QByteArray("/v3/relay/k1"));
    }

    // ---- failures, once for the family

    void failures_data()
    {
        QTest::addColumn<int>("mode");  // 0 status+error, 1 malformed JSON, 2 hold, 3 close
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("errorName");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("requests");
        // 401 is passed through, 413 becomes 9 and any other error status comes back as itself.
        QTest::newRow("401 invalid_token") << 0 << 401 << QByteArray("invalid_token") << 401 << 1;
        QTest::newRow("413 size_limit_exceeded") << 0 << 413 << QByteArray("size_limit_exceeded") << 9 << 1;
        QTest::newRow("500 other name") << 0 << 500 << QByteArray("boom") << 500 << 1;
        // A reply that breaks off mid-JSON still counts as 0, with an empty result.
        QTest::newRow("malformed JSON on 200") << 1 << 200 << QByteArray() << 0 << 1;
        // A time-out (11) and a closed connection (7) are both sent a second time before they are
        // reported.
        QTest::newRow("time-out, issued twice") << 2 << 0 << QByteArray() << 11 << 2;
        QTest::newRow("closed, issued twice") << 3 << 0 << QByteArray() << 7 << 2;
    }
    void failures()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, errorName);
        QFETCH(int, code);
        QFETCH(int, requests);
        // Only the held row waits for the time-out; the others must not run into it while a
        // loaded machine is still handling the closed connection and the resend.
        ApiReply::SetTimeoutsForTest(mode == 2 ? HeldAnswerTimeoutMs() : 5000 * TimeFactor(), 0);
        Answer answer;
        if (mode == 0) {
            // The answer carries the row's status and error name.
            answer = Response::Error(status, errorName);
        } else if (mode == 1) {
            answer = Response::Text("{\"cnt\": 3, \"files\": [", 200, "application/json");
        } else {
            answer = Response::Json(QJsonObject());
            // An empty JSON answer whose delivery is either held or cut by closing the connection.
            answer.mode = mode == 2 ? Response::Hold : Response::Close;
        }
        service_.Script(Role::Edge, "GET", "/v3/storage/files/1/10", answer);
        get_storage_files_Arg arg;
        arg.team = 1;
        arg.limit = 10;
        // This overload takes no library object of the test's own.
        const get_storage_files_Ret ret = CallOnce<get_storage_files_Ret>(&Holvikapi::get_storage_files, arg);
        QCOMPARE(ret.http_result, code);
        // No row may leave partial data in the result.
        QCOMPARE(ret.cnt, 0);
        QVERIFY(ret.files.isEmpty());
        if (mode == 3)  // Qt itself may resend once on a connection closed under it
            QVERIFY(service_.RequestCount(Role::Edge) >= requests);
        else
            QCOMPARE(service_.RequestCount(Role::Edge), requests);
        // `request_count` in the echoed argument counts the sends: 1, or 2 after a retry.
        QCOMPARE(ret.arg.request_count, requests);
    }

    // Downloads are never issued twice.
    void downloadTimeOutIsNotRetried()
    {
        // A short request interval, and no upload interval.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        Answer hold(Response::Text("x", 200, "application/octet-stream"));
        hold.mode = Response::Hold;
        service_.Script(Role::File, "GET", "/v3/file/1/slow", hold);
        Holvikapi api;
        Results<get_file_Ret> results;
        const QString target = dir_.filePath(QStringLiteral("slow.txt"));
        // The service holds the answer, so the download can only end by time-out.
        QVERIFY(results.Issue(api, &Holvikapi::get_file, Download(QStringLiteral("slow"), target)));
        QVERIFY(results.Wait());
        QVERIFY(WaitForRequestsBack());  // a retry is sent from the time-out's report: back by then
        QCOMPARE(results.Count(), 1);
        QCOMPARE(results.Last().http_result, 11);
        // Unlike the listing call, the download was sent only once.
        QCOMPARE(service_.RequestCount(Role::File), 1);
        // No target was created from the held reply.
        QVERIFY(!QFile::exists(target));
    }
};

// Runs the tests under a `QCoreApplication`, without a GUI. The moc output included below is
// required for a `Q_OBJECT` class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestStorageCalls)
#include "tst_storagecalls.moc"
