// Shared-file listings, relays, cloud storage, uploads, downloads and thumbnails against the
// local service over loopback HTTPS: request shapes byte for byte, replies from the service's
// state, the transfer edge cases and one round of failures for the family.

#include "tests/support/ServiceFixture.h"

#include "api/ApiReply.h"
#include "api/StorageRecords.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeDatabase>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace {

// What a transfer's progress callback saw; cancels on the call given.
struct Progress
{
    QStringList texts;
    QList<qint64> done;
    QList<qint64> totals;
    int cancelAt = -1;  // 1: the first report cancels

    static void Callback(void* context, QString text, qint64 done, qint64 total, bool& cancel)
    {
        auto* self = static_cast<Progress*>(context);
        self->texts << text;
        self->done << done;
        self->totals << total;
        cancel = self->done.size() == self->cancelAt;
    }
};

QByteArray WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return QByteArray();
    return data;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray Boundary(const QByteArray& contentType)
{
    const int at = contentType.indexOf("boundary=");
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    return boundary;
}

}  // namespace

class TestStorageCalls : public QObject
{
    Q_OBJECT

private:
    LocalService service_;
    QTemporaryDir dir_;

    void UseVersion(api_version version) { Holvikapi::SetDispatcherInfo(version, service_.Host(Role::Auth)); }

    QString FileHost() const { return service_.BaseUrl(Role::File); }

    // The one recorded request of a role.
    LocalService::RecordedRequest Only(Role role)
    {
        const auto requests = service_.Requests(role);
        return requests.size() == 1 ? requests.first() : LocalService::RecordedRequest();
    }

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
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        ResetService(service_);
        SignIn(service_, 101);
        UseVersion(api_version_v3);
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void cleanup()
    {
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
        StartService(service_);  // a fresh state for the next function
    }

    void cleanupTestCase() { service_.Stop(); }

    // ---- uploads

    void uploadSendsOneMultipartPart_data()
    {
        QTest::addColumn<bool>("premium");
        QTest::newRow("post_files") << false;
        QTest::newRow("post_files_premium") << true;
    }
    void uploadSendsOneMultipartPart()
    {
        QFETCH(bool, premium);
        const QString path = dir_.filePath(QStringLiteral("annual report.pdf"));
        const QByteArray content = WriteFile(path, "%PDF-1.4\n% test\n1 0 obj <<>> endobj\n%%EOF\n");
        QVERIFY(!content.isEmpty());
        Holvikapi api;
        Progress progress;
        Results<post_files_Ret> plain;
        Results<post_files_premium_Ret> prem;
        if (premium) {
            post_files_premium_Arg arg;
            arg.team = 7;
            arg.stash = 1;
            arg.path = path;
            arg.tag = 42;
            QVERIFY(api.post_files_premium(arg, &progress, Progress::Callback, &prem, Results<post_files_premium_Ret>::Callback));
            QVERIFY(prem.Wait());
            QCOMPARE(prem.Last().http_result, 0);
            QCOMPARE(prem.Last().files.size(), 1);
            QCOMPARE(prem.Last().files.first().name, QStringLiteral("annual report.pdf"));
            QCOMPARE(prem.Last().arg.tag, quint64(42));
        } else {
            post_files_Arg arg;
            arg.team = 7;
            arg.stash = 1;
            arg.path = path;
            QVERIFY(api.post_files(arg, &progress, Progress::Callback, &plain, Results<post_files_Ret>::Callback));
            QVERIFY(plain.Wait());
            QCOMPARE(plain.Last().http_result, 0);
            QCOMPARE(plain.Last().files.size(), 1);
            const file_info& file = plain.Last().files.first();
            QCOMPARE(file.size, quint64(content.size()));
            QCOMPARE(file.type, 1);
            QCOMPARE(file.owner, kAllOnesId);
            QVERIFY(!file.id.isEmpty());
        }
        const auto request = Only(Role::File);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, premium ? QByteArray("/v3/files/premium/7?stash=1") : QByteArray("/v3/files/7?stash=1"));
        QVERIFY(request.Header("Authorization").startsWith("bearer "));
        const QByteArray contentType = request.Header("Content-Type");
        QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
        const QByteArray boundary = Boundary(contentType);
        const QByteArray mime = QMimeDatabase().mimeTypeForFile(path).name().toUtf8();
        QCOMPARE(mime, QByteArray("application/pdf"));
        const QByteArray expected = "--" + boundary + "\r\n" +
                                    "Content-Disposition: form-data; name=\"files[]\"; filename=\"annual%20report.pdf\"\r\n" +
                                    "Content-Type: " + mime + "\r\n\r\n" + content + "\r\n--" + boundary + "--\r\n";
        QCOMPARE(request.body, expected);
        QVERIFY(!progress.done.isEmpty());
        QCOMPARE(progress.texts.first(), QString());
    }

    void uploadOfAMissingFileSendsNothing()
    {
        Holvikapi api;
        Progress progress;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = dir_.filePath(QStringLiteral("no such file"));
        QVERIFY(!api.post_files(arg, &progress, Progress::Callback, &results, Results<post_files_Ret>::Callback));
        arg.path = dir_.filePath(QStringLiteral("exists.txt"));
        WriteFile(arg.path, "x");
        arg.team = 0;
        QVERIFY(!api.post_files(arg, &progress, Progress::Callback, &results, Results<post_files_Ret>::Callback));
        QTest::qWait(200);
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QCOMPARE(api.GetRequestCount(), 0);
        QVERIFY(results.list.isEmpty());
    }

    void uploadCancelledInItsFirstProgress()
    {
        const QString path = dir_.filePath(QStringLiteral("big.bin"));
        QVERIFY(!WriteFile(path, QByteArray(8 * 1024 * 1024, 'b')).isEmpty());
        Holvikapi api;
        Progress progress;
        progress.cancelAt = 1;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        QVERIFY(api.post_files(arg, &progress, Progress::Callback, &results, Results<post_files_Ret>::Callback));
        QVERIFY(results.Wait());
        QTest::qWait(300);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, 6);
        QCOMPARE(progress.done.size(), 1);
    }

    // Hold: the body went out (progress came), then no answer: the upload interval ends it.
    // A server that never takes the body: no progress, the request interval ends it. Never twice.
    void uploadTimeOuts_data()
    {
        QTest::addColumn<bool>("serverReads");
        QTest::newRow("stalls after progress") << true;
        QTest::newRow("never reports progress") << false;
    }
    void uploadTimeOuts()
    {
        QFETCH(bool, serverReads);
        ApiReply::SetTimeoutsForTest(400, 2000);
        const QString path = dir_.filePath(QStringLiteral("small.txt"));
        WriteFile(path, "hello");
        QTcpServer silent;  // accepts and never says a word (not even TLS)
        int connections = 0;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* socket = silent.nextPendingConnection()) {
                ++connections;
                socket->setParent(&silent);
            }
        });
        if (serverReads) {
            Answer hold(Response::Json(QJsonObject()));
            hold.mode = Response::Hold;
            service_.Script(Role::File, "POST", "/v3/files/7", hold);
        } else {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            server_info file;
            file.host = QStringLiteral("localhost:%1").arg(silent.serverPort());
            file.scheme = 2;
            Holvikapi::SetServerInfo(ServerOf(service_, Role::Auth, "auth"), ServerOf(service_, Role::Edge, "edge"),
                                     ServerOf(service_, Role::Event, "event"), file);
        }
        Holvikapi api;
        Progress progress;
        Results<post_files_Ret> results;
        post_files_Arg arg;
        arg.team = 7;
        arg.path = path;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(api.post_files(arg, &progress, Progress::Callback, &results, Results<post_files_Ret>::Callback));
        QVERIFY(results.Wait(1, 10000));
        const qint64 elapsed = clock.elapsed();
        QTest::qWait(500);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, 11);
        QVERIFY(results.Last().timed_out);
        if (serverReads) {
            QVERIFY(!progress.done.isEmpty());
            QVERIFY2(elapsed >= 1900, qPrintable(QString::number(elapsed)));
            QCOMPARE(service_.RequestCount(Role::File), 1);
        } else {
            // (Qt may report 0 of 0 as the reply ends.)
            QCOMPARE(progress.done.count(0), progress.done.size());
            QVERIFY2(elapsed >= 350 && elapsed < 1900, qPrintable(QString::number(elapsed)));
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
        QTest::newRow("reply before feed") << quint64(0) << quint64(5) << quint64(9) << quint64(0) << "abc"
                                           << QByteArray("/v3/file/7/abc?reply=9");
        QTest::newRow("msg first") << quint64(3) << quint64(5) << quint64(9) << quint64(4) << "abc"
                                   << QByteArray("/v3/file/7/abc?msg=3");
        QTest::newRow("note") << quint64(0) << quint64(0) << quint64(0) << quint64(4) << "abc"
                              << QByteArray("/v3/file/7/abc?note=4");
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
        service_.Script(Role::File, "GET", "/v3/file/7/.*", Answer(Response::Text("bytes", 200, "application/octet-stream")));
        get_file_Arg arg = Download(id, dir_.filePath(QStringLiteral("query.bin")));
        arg.team = 7;
        arg.msg = msg;
        arg.feed = feed;
        arg.reply = reply;
        arg.note = note;
        Holvikapi api;
        Results<get_file_Ret> results;
        QVERIFY(api.get_file(arg, nullptr, nullptr, &results, Results<get_file_Ret>::Callback));  // no progress: fine
        QVERIFY(results.Wait());
        QCOMPARE(results.Last().http_result, 0);
        QCOMPARE(Only(Role::File).target, target);
        QVERIFY(Only(Role::File).Header("Authorization").startsWith("bearer "));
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
        const QByteArray content = chunked ? QByteArray(300000, 'c') : QByteArray("Release plan\n1. Freeze\n2. Test\n3. Ship\n");
        if (chunked) {
            Answer answer(Response::Text(content, 200, "application/octet-stream"));
            answer.mode = Response::Chunked;
            answer.trickleChunk = 65536;
            answer.trickleIntervalMs = 5;
            service_.Script(Role::File, "GET", "/v3/file/1/f-0001", answer);
        }
        const QString folder = dir_.filePath(QStringLiteral("land-%1").arg(chunked));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/plan.txt");
        WriteFile(target, "old contents");
        get_file_Arg arg = Download(QStringLiteral("f-0001"), target);
        arg.info.size = quint64(content.size());
        Holvikapi api;
        Progress progress;
        Results<get_file_Ret> results;
        QVERIFY(api.get_file(arg, &progress, Progress::Callback, &results, Results<get_file_Ret>::Callback));
        QVERIFY(results.Wait());
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, 0);
        QCOMPARE(ReadFile(target), content);
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("plan.txt")});
        QVERIFY(!progress.totals.isEmpty());
        QCOMPARE(progress.totals.last(), qint64(content.size()));
        QCOMPARE(progress.texts.last(), target);
        QVERIFY(Only(Role::File).Header("Authorization").startsWith("bearer "));
    }

    // Failures and a cancel leave an existing target as it was and nothing beside it.
    void failedDownloadLeavesTheTarget_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("code");
        QTest::newRow("404") << 404 << false << 404;
        QTest::newRow("500") << 500 << false << 500;
        QTest::newRow("cancelled") << 200 << true << 6;
    }
    void failedDownloadLeavesTheTarget()
    {
        QFETCH(int, status);
        QFETCH(bool, cancel);
        QFETCH(int, code);
        Answer answer(Response::Text(QByteArray(200000, 'n'), status, "application/octet-stream"));
        answer.mode = Response::Trickle;
        answer.trickleChunk = 20000;
        answer.trickleIntervalMs = 5;
        service_.Script(Role::File, "GET", "/v3/file/1/gone", answer);
        const QString folder = dir_.filePath(QStringLiteral("fail-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/keep.txt");
        WriteFile(target, "precious");
        Holvikapi api;
        Progress progress;
        progress.cancelAt = cancel ? 1 : -1;
        Results<get_file_Ret> results;
        QVERIFY(api.get_file(Download(QStringLiteral("gone"), target), &progress, Progress::Callback, &results,
                             Results<get_file_Ret>::Callback));
        QVERIFY(results.Wait());
        QTest::qWait(200);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, code);
        QCOMPARE(ReadFile(target), QByteArray("precious"));
        QCOMPARE(FolderEntries(folder), QStringList{QStringLiteral("keep.txt")});
        if (cancel)
            QCOMPARE(progress.done.size(), 1);
    }

    void downloadThatCannotWriteSendsNothing()
    {
        Holvikapi api;
        Results<get_file_Ret> results;
        const QString target = dir_.filePath(QStringLiteral("no/such/folder/x.txt"));
        QVERIFY(!api.get_file(Download(QStringLiteral("f-0001"), target), nullptr, nullptr, &results,
                              Results<get_file_Ret>::Callback));
        QCOMPARE(results.list.size(), 1);  // reported before the method returned
        QCOMPARE(results.Last().http_result, 3);
        QCOMPARE(results.Last().arg.request_count, 1);
        QTest::qWait(200);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void downloadRefusals()
    {
        Holvikapi api;
        Results<get_file_Ret> results;
        const QString target = dir_.filePath(QStringLiteral("refused.txt"));
        QVERIFY(!api.get_file(Download(QStringLiteral("f-0001"), target), nullptr, nullptr, &results, nullptr));
        get_file_Arg noId = Download(QString(), target);
        QVERIFY(!api.get_file(noId, nullptr, nullptr, &results, Results<get_file_Ret>::Callback));
        get_file_Arg noTeam = Download(QStringLiteral("f-0001"), target);
        noTeam.team = 0;
        QVERIFY(!api.get_file(noTeam, nullptr, nullptr, &results, Results<get_file_Ret>::Callback));
        QTest::qWait(200);
        QVERIFY(results.list.isEmpty());
        QCOMPARE(service_.RequestCount(Role::File), 0);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(FolderEntries(dir_.path()).filter(QStringLiteral("refused")), QStringList());
    }

    // A library object dropped with its download in flight leaves no temporary file.
    void clearedDownloadLeavesNoTemporaryFile()
    {
        Answer hold(Response::Text("late", 200, "application/octet-stream"));
        hold.mode = Response::Hold;
        service_.Script(Role::File, "GET", "/v3/file/1/held", hold);
        const QString folder = dir_.filePath(QStringLiteral("cleared"));
        QVERIFY(QDir().mkpath(folder));
        Results<get_file_Ret> results;
        {
            Holvikapi api;
            QVERIFY(api.get_file(Download(QStringLiteral("held"), folder + QStringLiteral("/x.txt")), nullptr, nullptr,
                                 &results, Results<get_file_Ret>::Callback));
            QVERIFY(service_.WaitForRequests(Role::File, 1, 5000));
            QCOMPARE(FolderEntries(folder).size(), 1);  // the temporary file
            api.Clear();
        }
        QTest::qWait(100);
        QCOMPARE(FolderEntries(folder), QStringList());
        QVERIFY(results.list.isEmpty());
    }

    // Upload through the service, then download the same bytes from its state.
    void uploadThenDownloadFromTheServiceState()
    {
        const QString path = dir_.filePath(QStringLiteral("round trip.bin"));
        QByteArray content(1024 * 1024 + 7, Qt::Uninitialized);
        for (int i = 0; i < content.size(); ++i)
            content[i] = char(i * 31 + 7);
        WriteFile(path, content);
        Holvikapi api;
        Results<post_files_Ret> uploaded;
        post_files_Arg arg;
        arg.team = 1;
        arg.stash = 1;
        arg.path = path;
        Progress up;
        QVERIFY(api.post_files(arg, &up, Progress::Callback, &uploaded, Results<post_files_Ret>::Callback));
        QVERIFY(uploaded.Wait());
        QCOMPARE(uploaded.Last().http_result, 0);
        const file_info file = uploaded.Last().files.value(0);
        QCOMPARE(file.name, QStringLiteral("round trip.bin"));
        QCOMPARE(up.done.last(), up.totals.last());

        const QString target = dir_.filePath(QStringLiteral("round trip copy.bin"));
        Results<get_file_Ret> downloaded;
        get_file_Arg down = Download(file.id, target);
        down.info = file;
        Progress progress;
        QVERIFY(api.get_file(down, &progress, Progress::Callback, &downloaded, Results<get_file_Ret>::Callback));
        QVERIFY(downloaded.Wait());
        QCOMPARE(downloaded.Last().http_result, 0);
        QCOMPARE(ReadFile(target), content);

        // The upload with stash 1 is in the stash now.
        Results<get_storage_stash_Ret> stash;
        get_storage_stash_Arg list;
        list.team = 1;
        list.limit = 10;
        QVERIFY(api.get_storage_stash(list, &stash, Results<get_storage_stash_Ret>::Callback));
        QVERIFY(stash.Wait());
        QStringList names;
        for (const file_info& entry : stash.Last().files)
            names << entry.name;
        QCOMPARE(names, (QStringList{QStringLiteral("draft notes.txt"), QStringLiteral("round trip.bin")}));
    }

    // ---- thumbnails and profile pictures

    void thumbnailsCarryTheTokenOnlyToServiceHosts_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<bool>("serviceHost");
        QTest::addColumn<bool>("authorization");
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
        const QString url = service_.BaseUrl(role) + QStringLiteral("/profile/101?s=1");
        Holvikapi api;
        QByteArray data;
        int code = -1;
        if (profile) {
            Results<get_thumb_profile_Ret> results;
            get_thumb_profile_Arg arg;
            arg.request_url = url;
            arg.user = 101;
            QVERIFY(api.get_thumb_profile(arg, &results, Results<get_thumb_profile_Ret>::Callback));
            QVERIFY(results.Wait());
            data = results.Last().data;
            code = results.Last().http_result;
            QCOMPARE(results.Last().arg.user, quint64(101));
            QVERIFY(results.Last().arg.request_url.endsWith(QStringLiteral("/profile/101?s=1")));
        } else {
            Results<get_thumb_file_Ret> results;
            get_thumb_file_Arg arg;
            arg.request_url = url;
            QVERIFY(api.get_thumb_file(arg, &results, Results<get_thumb_file_Ret>::Callback));
            QVERIFY(results.Wait());
            data = results.Last().data;
            code = results.Last().http_result;
        }
        const auto request = Only(role);
        QCOMPARE(request.target, QByteArray("/profile/101?s=1"));
        QCOMPARE(request.HasHeader("Authorization"), authorization);
        QVERIFY(request.HasHeader("User-Agent"));
        if (serviceHost) {
            QCOMPARE(code, 0);
            QVERIFY(data.startsWith("\x89PNG"));
        }
    }

    void thumbnailAddressesThatAreRefused_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain http to another machine") << "http://thumbs.example.com/a.png";
        QTest::newRow("other scheme") << "ftp://localhost/a.png";
        QTest::newRow("file") << "file:///etc/passwd";
    }
    void thumbnailAddressesThatAreRefused()
    {
        QFETCH(QString, url);
        Holvikapi api;
        Results<get_thumb_profile_Ret> results;
        get_thumb_profile_Arg arg;
        arg.request_url = url;
        QVERIFY(!api.get_thumb_profile(arg, &results, Results<get_thumb_profile_Ret>::Callback));
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void thumbnailWithAnEmptyBodyCallsNothing()
    {
        service_.Script(Role::File, "GET", "/thumb/empty", Answer(Response::Text(QByteArray(), 200, "image/png")));
        service_.Script(Role::File, "GET", "/thumb/missing", Answer(Response::Error(404, "not_found")));
        Holvikapi api;
        Results<get_thumb_file_Ret> results;
        get_thumb_file_Arg arg;
        arg.request_url = FileHost() + QStringLiteral("/thumb/empty");
        QVERIFY(api.get_thumb_file(arg, &results, Results<get_thumb_file_Ret>::Callback));
        arg.request_url = FileHost() + QStringLiteral("/thumb/missing");
        QVERIFY(api.get_thumb_file(arg, &results, Results<get_thumb_file_Ret>::Callback));
        QVERIFY(results.Wait());
        QTRY_COMPARE(api.GetRequestCount(), 0);
        QTest::qWait(100);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, 404);
        QCOMPARE(service_.RequestCount(Role::File), 2);
    }

    // ---- shared files

    void sharedFileListingShapes_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("room files, v1, no query") << 0 << QByteArray("/v1/room/files/77/20/40");
        QTest::newRow("room files, query order") << 1 << QByteArray("/v1/room/files/77/20/40?type=media&reverse=1&own=0&msg=9");
        QTest::newRow("room search, two blanks") << 2 << QByteArray("/v1/room/files/search/1/20/0/%20%20");
        QTest::newRow("room search, slash and Korean, room 0")
            << 3 << QByteArray("/v1/room/files/search/1/20/0/a%2Fb%ED%8C%8C%EC%9D%BC?room=0");
        QTest::newRow("feed-group files") << 4 << QByteArray("/v1/feedgroup/files/702/10/0?order=name&replies=1");
        QTest::newRow("feed-group search") << 5 << QByteArray("/v1/feedgroup/files/search/1/10/5/notes?group=702&own=1");
        QTest::newRow("feed files") << 6 << QByteArray("/v1/feed/files/803/10/0");
    }
    void sharedFileListingShapes()
    {
        QFETCH(int, call);
        QFETCH(QByteArray, target);
        UseVersion(api_version_v1);
        Holvikapi api;
        Results<get_room_files_Ret> room;
        Results<get_room_files_search_Ret> roomSearch;
        Results<get_feedgroup_files_Ret> group;
        Results<get_feedgroup_files_search_Ret> groupSearch;
        Results<get_feed_files_Ret> feed;
        get_room_files_Arg roomArg;
        roomArg.room = 77;
        roomArg.limit = 20;
        roomArg.offset = 40;
        get_room_files_search_Arg search;
        search.team = 1;
        search.limit = 20;
        switch (call) {
        case 1:
            roomArg.type = QStringLiteral("media");
            roomArg.reverse = 1;
            roomArg.own = 0;
            roomArg.msg = 9;
            Q_FALLTHROUGH();
        case 0:
            QVERIFY(api.get_room_files(roomArg, &room, Results<get_room_files_Ret>::Callback));
            QVERIFY(room.Wait());
            break;
        case 2:
            search.query = QStringLiteral("  ");
            QVERIFY(api.get_room_files_search(search, &roomSearch, Results<get_room_files_search_Ret>::Callback));
            QVERIFY(roomSearch.Wait());
            break;
        case 3:
            search.query = QStringLiteral("a/b파일");
            search.room = 0;
            QVERIFY(api.get_room_files_search(search, &roomSearch, Results<get_room_files_search_Ret>::Callback));
            QVERIFY(roomSearch.Wait());
            break;
        case 4: {
            get_feedgroup_files_Arg arg;
            arg.feedgroup = 702;
            arg.limit = 10;
            arg.order = QStringLiteral("name");
            arg.replies = 1;
            QVERIFY(api.get_feedgroup_files(arg, &group, Results<get_feedgroup_files_Ret>::Callback));
            QVERIFY(group.Wait());
            QCOMPARE(group.Last().cnt, 1);
            QCOMPARE(group.Last().files.value(0).id, QStringLiteral("f-0002"));
            QCOMPARE(group.Last().files.value(0).feed, quint64(803));
            QCOMPARE(group.Last().files.value(0).feedgroup, quint64(702));
            break;
        }
        case 5: {
            get_feedgroup_files_search_Arg arg;
            arg.team = 1;
            arg.limit = 10;
            arg.offset = 5;
            arg.query = QStringLiteral("notes");
            arg.group = 702;
            arg.own = 1;
            QVERIFY(api.get_feedgroup_files_search(arg, &groupSearch, Results<get_feedgroup_files_search_Ret>::Callback));
            QVERIFY(groupSearch.Wait());
            break;
        }
        case 6: {
            get_feed_files_Arg arg;
            arg.feed = 803;
            arg.limit = 10;
            arg.feedgroup = 702;
            QVERIFY(api.get_feed_files(arg, &feed, Results<get_feed_files_Ret>::Callback));
            QVERIFY(feed.Wait());
            QCOMPARE(feed.Last().files.size(), 1);
            QCOMPARE(feed.Last().files.first().feedgroup, quint64(702));
            QCOMPARE(feed.Last().files.first().name, QStringLiteral("installer-notes.txt"));
            break;
        }
        }
        const auto request = Only(Role::Edge);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, target);
        QVERIFY(!request.HasHeader("Content-Type"));
        QVERIFY(request.body.isEmpty());
    }

    void roomFilesFromTheServiceState()
    {
        Holvikapi api;
        Results<get_room_files_Ret> results;
        get_room_files_Arg arg;
        arg.room = 502;
        arg.limit = 10;
        QVERIFY(api.get_room_files(arg, &results, Results<get_room_files_Ret>::Callback));
        QVERIFY(results.Wait());
        QCOMPARE(results.Last().cnt, 1);
        const file_info file = results.Last().files.value(0);
        QCOMPARE(file.id, QStringLiteral("f-0001"));
        QCOMPARE(file.room, quint64(502));
        QCOMPARE(file.msg, quint64(9006));
        QCOMPARE(file.owner, quint64(103));
        QCOMPARE(file.size, quint64(39));
    }

    void searchesRefuseShortQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<quint64>("team");
        QTest::addColumn<int>("limit");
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
        Results<get_room_files_search_Ret> room;
        Results<get_feedgroup_files_search_Ret> group;
        get_room_files_search_Arg roomArg;
        roomArg.team = team;
        roomArg.limit = limit;
        roomArg.query = query;
        QVERIFY(!api.get_room_files_search(roomArg, &room, Results<get_room_files_search_Ret>::Callback));
        get_feedgroup_files_search_Arg groupArg;
        groupArg.team = team;
        groupArg.limit = limit;
        groupArg.query = query;
        QVERIFY(!api.get_feedgroup_files_search(groupArg, &group, Results<get_feedgroup_files_search_Ret>::Callback));
        QTest::qWait(100);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
    }

    // ---- cloud storage

    void storageRequestShapes_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("files, offset 0") << 0 << QByteArray("GET") << QByteArray("/v3/storage/files/7/100") << QByteArray();
        QTest::newRow("files, offset 200") << 1 << QByteArray("GET")
                                           << QByteArray("/v3/storage/files/7/100/200?parent=a%20b&order=name&reverse=1")
                                           << QByteArray();
        QTest::newRow("search abc") << 2 << QByteArray("GET") << QByteArray("/v3/search/storage/7/50?q%5B%5D=YWJj")
                                    << QByteArray();
        QTest::newRow("search keeps + and /") << 3 << QByteArray("GET")
                                              << QByteArray("/v3/search/storage/7/50?q%5B%5D=Pj4%2B&q%5B%5D=Pz8%2F&location=stash")
                                              << QByteArray();
        QTest::newRow("delete") << 4 << QByteArray("DELETE") << QByteArray("/v3/storage/7?ids=a&ids=b") << QByteArray();
        QTest::newRow("tree") << 5 << QByteArray("GET") << QByteArray("/v3/storage/7?folders=2") << QByteArray();
        QTest::newRow("new folder") << 6 << QByteArray("POST") << QByteArray("/v3/storage/folder/7/f1%2Fx")
                                    << QByteArray("{\"name\":\"New\"}");
        QTest::newRow("save") << 7 << QByteArray("POST") << QByteArray("/v3/storage/files/7?room=3&stash=1")
                              << QByteArray("{\"feeds\":[{\"feed\":9007199254740993,\"ids\":[\"x\"]}],\"msgs\":[\"5\",\"6\"]}");
        QTest::newRow("stash, offset 3") << 8 << QByteArray("GET") << QByteArray("/v3/storage/stash/7/10/3?order=size")
                                         << QByteArray();
    }
    void storageRequestShapes()
    {
        QFETCH(int, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        service_.Script(Role::Edge, "*", "/v3/.*", Answer(Response::Json(QJsonObject())));
        Holvikapi api;
        Results<get_storage_files_Ret> files;
        Results<get_search_storage_Ret> search;
        Results<delete_storage_Ret> deleted;
        Results<get_storage_Ret> tree;
        Results<post_storage_folder_Ret> folder;
        Results<post_storage_files_Ret> saved;
        Results<get_storage_stash_Ret> stash;
        switch (call) {
        case 0:
        case 1: {
            get_storage_files_Arg arg;
            arg.team = 7;
            arg.limit = 100;
            if (call == 1) {
                arg.offset = 200;
                arg.parent = QStringLiteral("a b");
                arg.order = QStringLiteral("name");
                arg.reverse = 1;
            }
            QVERIFY(api.get_storage_files(arg, &files, Results<get_storage_files_Ret>::Callback));
            QVERIFY(files.Wait());
            break;
        }
        case 2:
        case 3: {
            get_search_storage_Arg arg;
            arg.team = 7;
            arg.limit = 50;
            arg.query = call == 2 ? QVector<QString>{QStringLiteral("abc")}
                                  : QVector<QString>{QStringLiteral(">>>"), QStringLiteral("???")};
            if (call == 3)
                arg.location = QStringLiteral("stash");
            QVERIFY(api.get_search_storage(arg, &search, Results<get_search_storage_Ret>::Callback));
            QVERIFY(search.Wait());
            break;
        }
        case 4: {
            delete_storage_Arg arg;
            arg.team = 7;
            arg.ids = {QStringLiteral("a"), QStringLiteral("b")};
            QVERIFY(api.delete_storage(arg, &deleted, Results<delete_storage_Ret>::Callback));
            QVERIFY(deleted.Wait());
            QCOMPARE(deleted.Last().http_result, 0);
            break;
        }
        case 5: {
            get_storage_Arg arg;
            arg.team = 7;
            arg.folders = 2;
            QVERIFY(api.get_storage(arg, &tree, Results<get_storage_Ret>::Callback));
            QVERIFY(tree.Wait());
            break;
        }
        case 6: {
            post_storage_folder_Arg arg;
            arg.team = 7;
            arg.parent = QStringLiteral("f1/x");
            arg.name = QStringLiteral("New");
            QVERIFY(api.post_storage_folder(arg, &folder, Results<post_storage_folder_Ret>::Callback));
            QVERIFY(folder.Wait());
            break;
        }
        case 7: {
            post_storage_files_Arg arg;
            arg.team = 7;
            arg.room = 3;
            arg.stash = 1;
            arg.msgs = {5, 6};
            feeds_info post;
            post.feed = 9007199254740993ULL;  // 2^53 + 1: exact on the wire
            file_info file;
            file.id = QStringLiteral("x");
            post.files << file;
            arg.feeds << post;
            QVERIFY(api.post_storage_files(arg, &saved, Results<post_storage_files_Ret>::Callback));
            QVERIFY(saved.Wait());
            break;
        }
        case 8: {
            get_storage_stash_Arg arg;
            arg.team = 7;
            arg.limit = 10;
            arg.offset = 3;
            arg.order = QStringLiteral("size");
            QVERIFY(api.get_storage_stash(arg, &stash, Results<get_storage_stash_Ret>::Callback));
            QVERIFY(stash.Wait());
            break;
        }
        }
        const auto request = Only(Role::Edge);
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.HasHeader("Content-Type"), !body.isEmpty());
        if (!body.isEmpty())
            QCOMPARE(request.Header("Content-Type"), QByteArray("application/json"));
    }

    void storageRefusals()
    {
        Holvikapi api;
        Results<get_search_storage_Ret> search;
        get_search_storage_Arg arg;
        arg.team = 7;
        QVERIFY(!api.get_search_storage(arg, &search, Results<get_search_storage_Ret>::Callback));
        Results<delete_storage_Ret> deleted;
        delete_storage_Arg del;
        del.team = 7;
        QVERIFY(!api.delete_storage(del, &deleted, Results<delete_storage_Ret>::Callback));
        Results<post_storage_folder_Ret> folder;
        post_storage_folder_Arg make;
        make.team = 7;
        QVERIFY(!api.post_storage_folder(make, &folder, Results<post_storage_folder_Ret>::Callback));
        Results<get_storage_Ret> tree;
        QVERIFY(!api.get_storage(get_storage_Arg(), &tree, Results<get_storage_Ret>::Callback));
        QTest::qWait(100);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
    }

    // The tree, a folder listing and a search as the service keeps them for user 101.
    void storageFromTheServiceState()
    {
        Holvikapi api;
        Results<get_storage_Ret> tree;
        get_storage_Arg arg;
        arg.team = 1;
        QVERIFY(api.get_storage(arg, &tree, Results<get_storage_Ret>::Callback));
        QVERIFY(tree.Wait());
        QCOMPARE(tree.Last().http_result, 0);
        QCOMPARE(tree.Last().folders.size(), 1);
        QCOMPARE(tree.Last().folders.first().name, QStringLiteral("Projects"));
        QCOMPARE(tree.Last().folders.first().type, 4);
        QCOMPARE(tree.Last().folders.first().folders.value(0).name, QStringLiteral("2026"));

        Results<get_storage_files_Ret> files;
        get_storage_files_Arg list;
        list.team = 1;
        list.limit = 10;
        list.parent = QStringLiteral("d-1");
        list.owner = 101;
        QVERIFY(api.get_storage_files(list, &files, Results<get_storage_files_Ret>::Callback));
        QVERIFY(files.Wait());
        QCOMPARE(files.Last().cnt, 2);
        QCOMPARE(files.Last().files.value(0).type, 4);  // "folder"
        QCOMPARE(files.Last().files.value(1).name, QStringLiteral("whiteboard.png"));
        QCOMPARE(files.Last().files.value(1).owner, quint64(101));

        Results<get_search_storage_Ret> search;
        get_search_storage_Arg find;
        find.team = 1;
        find.limit = 10;
        find.query = {QStringLiteral("budget")};
        QVERIFY(api.get_search_storage(find, &search, Results<get_search_storage_Ret>::Callback));
        QVERIFY(search.Wait());
        QCOMPARE(search.Last().files.size(), 1);
        QCOMPARE(search.Last().files.first().id, QStringLiteral("s-1"));

        Results<post_storage_files_Ret> saved;
        post_storage_files_Arg save;
        save.team = 1;
        save.ids = QStringList{QStringLiteral("f-0002")};
        QVERIFY(api.post_storage_files(save, &saved, Results<post_storage_files_Ret>::Callback));
        QVERIFY(saved.Wait());
        QCOMPARE(saved.Last().files.size(), 1);
        QCOMPARE(saved.Last().files.first().origin, QStringLiteral("f-0002"));

        Results<delete_storage_Ret> deleted;
        delete_storage_Arg del;
        del.team = 1;
        del.ids = {saved.Last().files.first().id};
        QVERIFY(api.delete_storage(del, &deleted, Results<delete_storage_Ret>::Callback));
        QVERIFY(deleted.Wait());
        QCOMPARE(deleted.Last().http_result, 0);
    }

    // ---- relay

    void relayCalls()
    {
        UseVersion(api_version_v1);
        Holvikapi api;
        Results<post_relay_Ret> opened;
        post_relay_Arg arg;
        arg.team = 3;
        arg.files = QStringList{QStringLiteral("a.txt")};
        QVERIFY(!api.post_relay(arg, &opened, Results<post_relay_Ret>::Callback));  // user 0
        QTest::qWait(100);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);

        arg.user = 104;
        QVERIFY(api.post_relay(arg, &opened, Results<post_relay_Ret>::Callback));
        QVERIFY(opened.Wait());
        auto request = Only(Role::Edge);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/v1/relay/3/104"));
        QCOMPARE(request.Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.body, QByteArray());
        QCOMPARE(opened.Last().http_result, 0);
        QVERIFY(!opened.Last().relaykey.isEmpty());
        QCOMPARE(opened.Last().others.size(), 1);
        QCOMPARE(opened.Last().arg.files, QStringList{QStringLiteral("a.txt")});

        Results<get_relay_user_Ret> user;
        get_relay_user_Arg lookup;
        lookup.relaykey = opened.Last().relaykey;
        QVERIFY(api.get_relay_user(lookup, &user, Results<get_relay_user_Ret>::Callback));
        QVERIFY(user.Wait());
        QCOMPARE(user.Last().team, quint64(3));
        QCOMPARE(user.Last().user, quint64(101));

        Results<delete_relay_Ret> closed;
        delete_relay_Arg del;
        del.relaykey = opened.Last().relaykey;
        QVERIFY(api.delete_relay(del, &closed, Results<delete_relay_Ret>::Callback));
        QVERIFY(closed.Wait());
        QCOMPARE(closed.Last().http_result, 0);
    }

    void relayKeysStayOnePathSegment()
    {
        service_.Script(Role::Edge, "*", "/v3/relay/.*", Answer(Response::Json(QJsonObject())));
        Holvikapi api;
        Results<get_relay_user_Ret> user;
        get_relay_user_Arg lookup;
        lookup.relaykey = QStringLiteral("../../x?y");
        QVERIFY(api.get_relay_user(lookup, &user, Results<get_relay_user_Ret>::Callback));
        QVERIFY(user.Wait());
        QCOMPARE(Only(Role::Edge).target, QByteArray("/v3/relay/user/..%2F..%2Fx%3Fy"));
    }

    void deleteRelaySucceedsOn204Only_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("204") << 204 << 0;
        QTest::newRow("200") << 200 << 200;
    }
    void deleteRelaySucceedsOn204Only()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        service_.Script(Role::Edge, "DELETE", "/v3/relay/k1",
                        Answer(status == 204 ? Response::Empty(204) : Response::Json(QJsonObject())));
        Holvikapi api;
        Results<delete_relay_Ret> closed;
        delete_relay_Arg del;
        del.relaykey = QStringLiteral("k1");
        QVERIFY(api.delete_relay(del, &closed, Results<delete_relay_Ret>::Callback));
        QVERIFY(closed.Wait());
        QCOMPARE(closed.Last().http_result, code);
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
        QTest::newRow("401 invalid_token") << 0 << 401 << QByteArray("invalid_token") << 401 << 1;
        QTest::newRow("413 size_limit_exceeded") << 0 << 413 << QByteArray("size_limit_exceeded") << 9 << 1;
        QTest::newRow("500 other name") << 0 << 500 << QByteArray("boom") << 500 << 1;
        QTest::newRow("malformed JSON on 200") << 1 << 200 << QByteArray() << 0 << 1;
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
        ApiReply::SetTimeoutsForTest(300, 0);
        Answer answer;
        if (mode == 0) {
            answer = Response::Error(status, errorName);
        } else if (mode == 1) {
            answer = Response::Text("{\"cnt\": 3, \"files\": [", 200, "application/json");
        } else {
            answer = Response::Json(QJsonObject());
            answer.mode = mode == 2 ? Response::Hold : Response::Close;
        }
        service_.Script(Role::Edge, "GET", "/v3/storage/files/1/10", answer);
        Holvikapi api;
        Results<get_storage_files_Ret> results;
        get_storage_files_Arg arg;
        arg.team = 1;
        arg.limit = 10;
        QVERIFY(api.get_storage_files(arg, &results, Results<get_storage_files_Ret>::Callback));
        QVERIFY(results.Wait());
        QTest::qWait(200);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, code);
        QCOMPARE(results.Last().cnt, 0);
        QVERIFY(results.Last().files.isEmpty());
        if (mode == 3)  // Qt itself may resend once on a connection closed under it
            QVERIFY(service_.RequestCount(Role::Edge) >= requests);
        else
            QCOMPARE(service_.RequestCount(Role::Edge), requests);
        QCOMPARE(results.Last().arg.request_count, requests);
    }

    // Downloads are never issued twice.
    void downloadTimeOutIsNotRetried()
    {
        ApiReply::SetTimeoutsForTest(300, 0);
        Answer hold(Response::Text("x", 200, "application/octet-stream"));
        hold.mode = Response::Hold;
        service_.Script(Role::File, "GET", "/v3/file/1/slow", hold);
        Holvikapi api;
        Results<get_file_Ret> results;
        const QString target = dir_.filePath(QStringLiteral("slow.txt"));
        QVERIFY(api.get_file(Download(QStringLiteral("slow"), target), nullptr, nullptr, &results,
                             Results<get_file_Ret>::Callback));
        QVERIFY(results.Wait());
        QTest::qWait(500);
        QCOMPARE(results.list.size(), 1);
        QCOMPARE(results.Last().http_result, 11);
        QCOMPARE(service_.RequestCount(Role::File), 1);
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestStorageCalls)
#include "tst_storagecalls.moc"
