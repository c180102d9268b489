// The blocking HTTP transfer against the local service: time-outs, redirects and what they may
// reach, downloads through a temporary file, Abort, the progress bar and the trusted CAs.
#include "app/EditionConfig.h"
#include "app/HttpTransfer.h"
#include "base/Log.h"
#include "localservice/LocalService.h"
#include "tests/support/ServiceFixture.h"
#include "support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>

#include <csignal>
#include <sys/resource.h>

using Role = LocalService::Role;
using Answer = LocalService::ScriptedAnswer;
using Response = LocalService::Response;

namespace {

// Empty body with the given status and a Location header, which may be relative ("/r2", "final")
// or absolute.
Answer Redirect(int status, const QByteArray& location)
{
    Answer answer(Response::Empty(status));
    answer.headers.append({"Location", location});
    return answer;
}

// Hidden and system files are listed too, so a leftover temporary file counts.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class TestHttpTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void getTimesOutAndLeavesNoReply();
    void redirectChainGivesTheFinalBody();
    void redirectLoopEnds();
    void redirects_data();
    void redirects();
    void emptyArgumentsRefused();
    void downloadWritesTheFileAndTheBar();
    void downloadIntoUnwritableFolderSendsNothing_data();
    void downloadIntoUnwritableFolderSendsNothing();
    void failedDownloadLeavesNoFile();
    void failedWriteKeepsTheOlderFile();
    void abortDuringDownload();
    void permilleCountsIn64Bits();
    void trustsOnlyConfiguredCas();

private:
    // Web-role URL on the TLS service.
    QString Url(const char* path) const { return service_.BaseUrl(Role::Web) + QLatin1String(path); }

    // TLS service; its CA file is trusted through the edition set up in init.
    LocalService service_;
    LocalService plain_;
    // Download folder; cleanup empties it after each slot.
    QTemporaryDir folder_;
};

void TestHttpTransfer::initTestCase()
{
    SetTraceLevel(3);
    QVERIFY(service_.Start({}));
    LocalService::Options options;
    options.tls = false;
    QVERIFY(plain_.Start(options));
    QVERIFY(folder_.isValid());
    // The process's first TLS request loads the TLS library and the system's certificates, which
    // takes seconds on a loaded machine: that is done here, outside the rows that time requests.
    init();
    service_.Script(Role::Web, "GET", QStringLiteral("/warm"), Answer(Response::Text("warm")));
    HttpTransfer warm;
    QByteArray body;
    // 30 seconds, scaled by TimeFactor.
    QVERIFY(warm.Get(Url("/warm"), body, 30000 * TimeFactor()));
    cleanup();
}

void TestHttpTransfer::init()
{
    StartRound(service_);
    StartRound(plain_);
    auto* edition = new EditionConfig;
    // Trusts the local service's CA; trustsOnlyConfiguredCas clears this.
    edition->extraCaFile_ = service_.CaCertificatePath();
    // A new edition for every slot, so that clear never carries over.
    EditionConfig::InstallForTest(edition);
}

void TestHttpTransfer::cleanup()
{
    for (LocalService* service : {&service_, &plain_}) {
        // ReleaseHeld ends answers still held, such as getTimesOutAndLeavesNoReply's.
        service->ClearScripts();
        service->ReleaseHeld();
        service->ClearRequests();
    }
    // Later slots compare FilesIn with exact lists, so every download is removed.
    for (const QString& name : FilesIn(folder_.path()))
        QFile::remove(folder_.filePath(name));
}

void TestHttpTransfer::getTimesOutAndLeavesNoReply()
{
    Answer hold(Response::Text("late"));
    // Hold keeps the answer back so the client must run out of time.
    hold.mode = Response::Hold;
    service_.Script(Role::Web, "GET", QStringLiteral("/held"), hold);
    HttpTransfer transfer;
    QByteArray body("before");
    // Long enough for the request to reach the service before it runs out.
    const int timeoutMs = HeldAnswerTimeoutMs();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!transfer.Get(Url("/held"), body, timeoutMs));
    const qint64 elapsed = timer.elapsed();
    // The time-out is a coarse timer: Qt may fire it up to 5 % early.
    QVERIFY2(elapsed >= timeoutMs * 95 / 100 - 10 && elapsed < timeoutMs + 1500 * TimeFactor(),
             qPrintable(QString::number(elapsed)));
    // It reached the service, which held it (until the client went: the hold may have ended by now).
    QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/held")).size(), 1);
    // No reply object is left as a child after the time-out.
    QVERIFY(transfer.findChildren<QNetworkReply*>().isEmpty());
    // The object is ready for the next call.
    service_.Script(Role::Web, "GET", QStringLiteral("/now"), Answer(Response::Text("now")));
    QVERIFY(transfer.Get(Url("/now"), body, 5000));
    QCOMPARE(body, QByteArray("now"));
}

void TestHttpTransfer::redirectChainGivesTheFinalBody()
{
    // The chain mixes a 302 to an absolute path, a 301 to a full URL with a query, and a 307 to
    // the relative "final", which against "/r3?x=1" resolves to "/final".
    service_.Script(Role::Web, "GET", QStringLiteral("/r1"), Redirect(302, "/r2"));
    service_.Script(Role::Web, "GET", QStringLiteral("/r2"),
                    Redirect(301, service_.BaseUrl(Role::Web).toUtf8() + "/r3?x=1"));
    service_.Script(Role::Web, "GET", QStringLiteral("/r3"), Redirect(307, "final"));
    service_.Script(Role::Web, "GET", QStringLiteral("/final"), Answer(Response::Text("the body")));
    HttpTransfer transfer;
    QByteArray body;
    QVERIFY(transfer.Get(Url("/r1"), body, 5000));
    QCOMPARE(body, QByteArray("the body"));
    QStringList targets;
    // Each recorded target is path plus query as sent.
    for (const auto& request : service_.Requests(Role::Web))
        targets << QString::fromUtf8(request.target);
    QCOMPARE(targets, (QStringList{QStringLiteral("/r1"), QStringLiteral("/r2"), QStringLiteral("/r3?x=1"),
                                   QStringLiteral("/final")}));

    // A download follows the same way and keeps only the last body.
    QVERIFY(transfer.Download(Url("/r1"), folder_.path(), QStringLiteral("followed.bin")));
    QFile file(folder_.filePath(QStringLiteral("followed.bin")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the body"));
}

void TestHttpTransfer::redirectLoopEnds()
{
    service_.Script(Role::Web, "GET", QStringLiteral("/loop"), Redirect(302, "/loop"));
    HttpTransfer transfer;
    QByteArray body;
    QVERIFY(!transfer.Get(Url("/loop"), body, 5000));
    // The first request plus kMaxRedirects followed redirects; if kMaxRedirects were 5, six
    // requests would arrive.
    QCOMPARE(service_.RequestCount(Role::Web), HttpTransfer::kMaxRedirects + 1);
    // A failed Get leaves the body empty.
    QVERIFY(body.isEmpty());
    service_.ClearRequests();
    QVERIFY(!transfer.Download(Url("/loop"), folder_.path(), QStringLiteral("loop.bin")));
    QCOMPARE(service_.RequestCount(Role::Web), HttpTransfer::kMaxRedirects + 1);
    QVERIFY(FilesIn(folder_.path()).isEmpty());
}

void TestHttpTransfer::redirects_data()
{
    QTest::addColumn<bool>("fromPlain");
    QTest::addColumn<QString>("target");  // %1: plain port, %2: TLS port
    QTest::addColumn<bool>("followed");
    QTest::newRow("https down to http") << false << "http://localhost:%1/end" << false;
    QTest::newRow("https to another host") << false << "https://127.0.0.1:%2/end" << false;
    QTest::newRow("https to another scheme") << false << "ftp://localhost:%2/end" << false;
    QTest::newRow("https, same host, other port") << false << "https://localhost:%2/end" << true;
    QTest::newRow("plain loopback to plain loopback") << true << "http://localhost:%1/end" << true;
    QTest::newRow("plain loopback up to https") << true << "https://localhost:%2/end" << true;
}

void TestHttpTransfer::redirects()
{
    QFETCH(bool, fromPlain);
    QFETCH(QString, target);
    QFETCH(bool, followed);
    const QByteArray location = QString(target)
                                    .replace(QLatin1String("%1"), QString::number(plain_.Port(Role::Web)))
                                    .replace(QLatin1String("%2"), QString::number(service_.Port(Role::Web)))
                                    .toUtf8();
    // The redirect starts on plain_ or service_ as the row says.
    LocalService& from = fromPlain ? plain_ : service_;
    from.Script(Role::Web, "GET", QStringLiteral("/start"), Redirect(302, location));
    for (LocalService* service : {&service_, &plain_})
        service->Script(Role::Web, "GET", QStringLiteral("/end"), Answer(Response::Text("end")));

    HttpTransfer transfer;
    QByteArray body;
    QCOMPARE(transfer.Get(from.BaseUrl(Role::Web) + QStringLiteral("/start"), body, 5000), followed);
    QCOMPARE(body, followed ? QByteArray("end") : QByteArray());
    // /end is counted on both services: a refused redirect sends no request at all.
    const int ends = service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/end")).size()
                     + plain_.RequestsMatching(Role::Web, "GET", QStringLiteral("/end")).size();
    QCOMPARE(ends, followed ? 1 : 0);
}

void TestHttpTransfer::emptyArgumentsRefused()
{
    HttpTransfer transfer;
    QByteArray body;
    QVERIFY(!transfer.Get(QString(), body, 1000));
    QVERIFY(!transfer.Download(QString(), folder_.path(), QStringLiteral("a")));
    QVERIFY(!transfer.Download(Url("/x"), QString(), QStringLiteral("a")));
    QVERIFY(!transfer.Download(Url("/x"), folder_.path(), QString()));
    // Refused before anything is sent.
    QCOMPARE(service_.RequestCount(Role::Web), 0);
}

void TestHttpTransfer::downloadWritesTheFileAndTheBar()
{
    // 300 KiB of 'a' with a digit every 97 bytes (byte 97 is '7', byte 194 is '4'), so a misplaced
    // piece would be caught.
    QByteArray content(300 * 1024, 'a');
    for (int i = 0; i < content.size(); i += 97)
        content[i] = char('0' + i % 10);
    // Sent chunked in 16 KiB pieces with no pause between them.
    Answer chunked(Response::Text(content, 200, "application/octet-stream"));
    chunked.mode = Response::Chunked;
    chunked.trickleChunk = 16 * 1024;
    chunked.trickleIntervalMs = 0;
    service_.Script(Role::Web, "GET", QStringLiteral("/chunked"), chunked);
    service_.Script(Role::Web, "GET", QStringLiteral("/whole"),
                    Answer(Response::Text(content, 200, "application/octet-stream")));

    HttpTransfer transfer;
    QProgressBar bar;
    QList<int> values;
    connect(&bar, &QProgressBar::valueChanged, this, [&](int value) { values << value; });
    // With a bar the range is 0 to 1000 permille and it ends at 1000.
    QVERIFY(transfer.Download(Url("/whole"), folder_.path(), QStringLiteral("file.bin"), &bar));
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 1000);
    QCOMPARE(bar.value(), 1000);
    QFile file(folder_.filePath(QStringLiteral("file.bin")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    file.close();
    // Only the finished file remains, no temporary file.
    QCOMPARE(FilesIn(folder_.path()), QStringList{QStringLiteral("file.bin")});

    // A later download without a bar still drives it; the file is replaced.
    bar.setValue(0);
    values.clear();
    QVERIFY(transfer.Download(Url("/chunked"), folder_.path(), QStringLiteral("file.bin")));
    QVERIFY(!values.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    // The replaced file is deleted aside, on a thread of its own.
    QTRY_COMPARE(FilesIn(folder_.path()), QStringList{QStringLiteral("file.bin")});
}

void TestHttpTransfer::downloadIntoUnwritableFolderSendsNothing_data()
{
    QTest::addColumn<QString>("folder");
    // A missing nested folder, and a path that is a regular file made in the slot below.
    QTest::newRow("missing folder") << folder_.filePath(QStringLiteral("missing/deeper"));
    QTest::newRow("a file, not a folder") << folder_.filePath(QStringLiteral("plain-file"));
}

void TestHttpTransfer::downloadIntoUnwritableFolderSendsNothing()
{
    QFETCH(QString, folder);
    // Made for both rows; the first row's path does not use it.
    QFile blocker(folder_.filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    service_.Script(Role::Web, "GET", QStringLiteral("/any"), Answer(Response::Text("x")));
    HttpTransfer transfer;
    QVERIFY(!transfer.Download(Url("/any"), folder, QStringLiteral("f.bin")));
    // The folder is checked before anything is sent.
    QCOMPARE(service_.RequestCount(Role::Web), 0);
}

void TestHttpTransfer::failedDownloadLeavesNoFile()
{
    // An older file of that name stays as it was.
    QFile old(folder_.filePath(QStringLiteral("kept.bin")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    service_.Script(Role::Web, "GET", QStringLiteral("/missing"), Answer(Response::Error(404, "not_found")));
    Answer cut(Response::Text(QByteArray(10000, 'c'), 200, "application/octet-stream"));
    // The connection closes after 4000 of the 10000 bytes.
    cut.closeAfterBytes = 4000;
    service_.Script(Role::Web, "GET", QStringLiteral("/cut"), cut);
    HttpTransfer transfer;
    // A 404, a cut body over an existing name, and a cut body under a new name.
    QVERIFY(!transfer.Download(Url("/missing"), folder_.path(), QStringLiteral("kept.bin")));
    QVERIFY(!transfer.Download(Url("/cut"), folder_.path(), QStringLiteral("kept.bin")));
    QVERIFY(!transfer.Download(Url("/cut"), folder_.path(), QStringLiteral("new.bin")));
    // new.bin was not created and no temporary file is left.
    QCOMPARE(FilesIn(folder_.path()), QStringList{QStringLiteral("kept.bin")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

void TestHttpTransfer::failedWriteKeepsTheOlderFile()
{
    QFile old(folder_.filePath(QStringLiteral("kept.bin")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A small body stays in the file's buffer until the end; the disk refuses it then (a file
    // size limit of 0 stands for a full disk).
    service_.Script(Role::Web, "GET", QStringLiteral("/small"),
                    Answer(Response::Text(QByteArray(100, 'n'), 200, "application/octet-stream")));
    HttpTransfer transfer;
    // By default SIGXFSZ ends the process when a write passes RLIMIT_FSIZE; ignored, the write
    // fails with EFBIG instead.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit none = previous;
    // Only the soft limit drops to 0; the hard limit stays so it can be raised again.
    none.rlim_cur = 0;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
    const bool done = transfer.Download(Url("/small"), folder_.path(), QStringLiteral("kept.bin"));
    // Restored before any QVERIFY, so a failure cannot leave the limit or the signal changed.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    QVERIFY(!done);
    // One request went out, so the failure came from writing.
    QCOMPARE(service_.RequestCount(Role::Web), 1);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    old.close();
    // QTRY: leftovers may be removed on another thread.
    QTRY_COMPARE(FilesIn(folder_.path()), QStringList{QStringLiteral("kept.bin")});
}

void TestHttpTransfer::abortDuringDownload()
{
    // 200 pieces of 1 KiB every 10 ms take about 2000 ms, so finishing under 1500 ms times
    // TimeFactor shows the abort cut it short.
    Answer trickle(Response::Text(QByteArray(200 * 1024, 't'), 200, "application/octet-stream"));
    trickle.mode = Response::Trickle;
    trickle.trickleChunk = 1024;
    trickle.trickleIntervalMs = 10;
    service_.Script(Role::Web, "GET", QStringLiteral("/slow"), trickle);
    HttpTransfer transfer;
    QProgressBar bar;
    bool aborted = false;
    QTimer watcher;
    // The timer fires while Download blocks, and aborts once, after the first progress reaches the
    // bar.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!aborted && bar.value() > 0) {
            aborted = true;
            transfer.Abort();
        }
    });
    watcher.start(5);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!transfer.Download(Url("/slow"), folder_.path(), QStringLiteral("slow.bin"), &bar));
    QVERIFY(aborted);
    QVERIFY(timer.elapsed() < 1500 * TimeFactor());
    // An aborted download leaves no partial file.
    QVERIFY(FilesIn(folder_.path()).isEmpty());
    QVERIFY(transfer.findChildren<QNetworkReply*>().isEmpty());
    // Abort with nothing in progress does nothing.
    transfer.Abort();
}

void TestHttpTransfer::permilleCountsIn64Bits()
{
    // Six billion does not fit in 32 bits, so the sizes must be computed in 64 bits.
    const qint64 six = 6000000000LL;
    QCOMPARE(HttpTransfer::Permille(six / 2, six), 500);
    // 999.99... rounds down: 1000 appears only when the transfer is complete.
    QCOMPARE(HttpTransfer::Permille(six - 1, six), 999);
    QCOMPARE(HttpTransfer::Permille(six, six), 1000);
    QCOMPARE(HttpTransfer::Permille(qint64(1) << 40, qint64(1) << 42), 250);
    // A negative or zero total gives 0 instead of dividing by it.
    QCOMPARE(HttpTransfer::Permille(100, -1), 0);
    QCOMPARE(HttpTransfer::Permille(0, 0), 0);
}

void TestHttpTransfer::trustsOnlyConfiguredCas()
{
    service_.Script(Role::Web, "GET", QStringLiteral("/ok"), Answer(Response::Text("ok")));
    QByteArray body;
    HttpTransfer trusting;
    QVERIFY(trusting.Get(Url("/ok"), body, 5000));
    // Without the edition's CA the service's certificate is not trusted (a new object: the first
    // one keeps its verified connection).
    EditionConfig::GetInstance()->extraCaFile_.clear();
    HttpTransfer untrusting;
    QVERIFY(!untrusting.Get(Url("/ok"), body, 5000));
    // Only the trusted request reached the handler; the second failed before sending.
    QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/ok")).size(), 1);
}

QTEST_MAIN(TestHttpTransfer)
#include "tst_httptransfer.moc"
