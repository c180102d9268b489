// The updater dialog against the local service: versions and questions, manifest failures,
// downloads and Esc, setup names, redirects, the signature check and the start of the setup.
#include "app/CommonUtilFolders.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "login/KOVUpdater.h"
#include "login/VerifyThread.h"
#include "support/RefusingPort.h"
#include "support/ServiceFixture.h"
#include "support/TestCodeSigning.h"
#include "widgets/MsgBox.h"
#include "support/TimeFactor.h"
#include "support/WorkerGate.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

const QString kMaker = QStringLiteral("Marbeck Co., Ltd.");
// A regular-expression-style path: the backslash escapes the dot so it stands for a literal dot.
// The same text is passed both when scripting answers and when counting requests.
const char kManifestPath[] = "/app/VersionInfo\\.dat";
const char kSetupPath[] = "/app/VRELHolvikSetup\\.exe";

// These expected box texts are compared character for character with what the updater shows, so
// any change to its wording must be copied here exactly.
const QString kOptional = QStringLiteral("Needs to be updated.\nDo you want to update?");
const QString kMandatory = QStringLiteral(
    "It must be updated..\nIf you do not update, you should normally use.\nDo you want to update?");
const QString kDownloadFailed = QStringLiteral("Update file download failed.");
const QString kTerminated =
    QStringLiteral("Application will be terminated because no update has been completed.");
const QString kFromWebsite =
    QStringLiteral("Update file download failed.\nDownload it from our website.");

QByteArray Manifest(const QString& version, const QByteArray& extra = QByteArray(),
                    const QString& setupName = QStringLiteral("VRELHolvikSetup.run"))
{
    return "{\"updateinfo\":{\"productversion\":\"" + version.toUtf8() + "\",\"setupname\":\""
           + setupName.toUtf8() + "\"" + extra + "}}";
}

// Returns an empty array when the file cannot be opened, so QTRY_COMPARE can keep polling the
// marker until the fake setup has written it.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Messages from Qt, to see whether a thread was destroyed while running.
QStringList g_messages;
// Installed only while dialogWaitsForItsThread runs. It records every Qt message without passing
// it on, so output is swallowed while it is active.
void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}

}  // namespace

// Every slot runs against one LocalService started in initTestCase. init installs a fresh edition
// config that points at that service, and cleanup deletes the served files and the updater's
// private folder. Message boxes never appear on screen: a hook records each call in boxes_ and
// answers it, and the tests then compare the recorded titles and texts.
class TestUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void versions_data();
    void versions();
    void updateFlagOff();
    void manifestUnusable_data();
    void manifestUnusable();
    void manifestRetried_data();
    void manifestRetried();
    void manifestUnreachable();
    void escDuringDownload_data();
    void escDuringDownload();
    void escIgnoredInOtherStates();
    void setupNames_data();
    void setupNames();
    void redirectToHttpRefused();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void signature_data();
    void signature();
    void dialogWaitsForItsThread();

private:
    // What Application::RunUpdater does: show, wait for finished, read the result, delete.
    int Run();
    void ServeManifest(const QByteArray& body);
    void ServeSetup(const QString& path);
    QString SignedSetup(const QString& name, bool sign = true, const QByteArray& installer = QByteArray());
    QStringList PrivateFiles() const;
    QStringList Texts() const;

    // Serves both the manifest and the setup under Role::Web. Its CA file is handed to the updater
    // in init.
    LocalService service_;
    TestCodeSigning signing_;
    // ca_ issues maker_. The setups are signed with maker_'s key, and ca_'s certificate is the one
    // the updater checks signatures against.
    TestCodeSigning::Identity ca_;
    TestCodeSigning::Identity maker_;
    QString privateFolder_;
    // The fake setup written by SignedSetup writes into this file. Reading /silent\n from it shows
    // that a setup was started, and its absence shows that none was.
    QString marker_;
    // Every requested box, in order, so tests can tell the update question (first) from the error
    // that follows it (last).
    QList<msgbox_call> boxes_;
    // The answer given to boxes that offer Yes. Boxes without Yes get Ok. It is reset to Yes in
    // init.
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;
    // Set only while Run is inside its loop. The watcher timers poll it and must do nothing when
    // it is null.
    KOVUpdater* current_ = nullptr;
};

void TestUpdater::initTestCase()
{
    // The running version that every manifest version in versions_data is compared against.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.9.17.2"));
    SetTraceLevel(3);
    // The service and the signing identities are made once for all tests. Each signing step is
    // checked through IsValid so that a failure reports LastError.
    QVERIFY2(service_.Start({}), qPrintable(service_.ErrorString()));
    QVERIFY(signing_.IsValid());
    ca_ = signing_.MakeCa(QStringLiteral("maker-ca"), QStringLiteral("Marbeck Test CA"));
    maker_ = signing_.MakeLeaf(QStringLiteral("maker"), ca_, kMaker);
    marker_ = signing_.Path(QStringLiteral("marker"));
    QVERIFY2(signing_.IsValid(), qPrintable(signing_.LastError()));
    // Boxes that have no Yes button, such as the errors, are answered with Ok.
    // dialogWaitsForItsThread swaps this hook out temporarily and then reinstalls the same lambda.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        return call.buttons.testFlag(QMessageBox::Yes) ? answer_ : QMessageBox::Ok;
    });
}

void TestUpdater::init()
{
    StartRound(service_);
    // A new edition config for each test, so a change such as updateEnabled_ = false or a
    // redirected versionInfoUrl_ cannot leak into the next test.
    auto* edition = new EditionConfig;
    const QString web = service_.BaseUrl(Role::Web);
    edition->versionInfoUrl_ = web + QStringLiteral("/app/VersionInfo.dat");
    edition->setupUrl_ = web + QStringLiteral("/app/VRELHolvikSetup.exe");
    // extraCaFile_ lets the updater accept the local service's TLS certificate. updateCaFile_ and
    // setupSignerName_ are what the downloaded setup's signature has to match.
    edition->extraCaFile_ = service_.CaCertificatePath();
    edition->updateCaFile_ = ca_.certificate;
    edition->setupSignerName_ = kMaker;
    EditionConfig::InstallForTest(edition);
    // Short timings for speed. Tests that measure real delays pass -1 for each value to restore
    // the defaults.
    KOVUpdater::SetTimingsForTest(20, 50, 3000);
    // The folder the updater downloads into. cleanup deletes it, and PrivateFiles lists it to
    // prove that failures leave nothing behind.
    privateFolder_ = KOVUpdater::TempDirPath();
    QVERIFY(!privateFolder_.isEmpty());
    boxes_.clear();
    answer_ = QMessageBox::Yes;
    // Removes a marker left by an earlier test, so that only a setup started in this test can
    // create it.
    QFile::remove(marker_);
}

void TestUpdater::cleanup()
{
    // Releasing held answers lets any connection still parked by a Hold answer end, so it cannot
    // block the next test.
    service_.ClearScripts();
    service_.ReleaseHeld();
    service_.ClearRequests();
    // ServeSetup copies into this folder, so removing it keeps one test's setup from being served
    // in the next.
    QDir(service_.DataDir() + QStringLiteral("/app")).removeRecursively();
    QDir(privateFolder_).removeRecursively();
    VerifyThread::SetAfterSignalHookForTest({});
}

void TestUpdater::cleanupTestCase()
{
    MsgBox::SetHookForTest(nullptr);
    KOVUpdater::SetTimingsForTest(-1, -1, -1);
    service_.Stop();
}

// Creates the dialog without a parent, shows it, and waits for finished. It returns -1 if 60
// seconds pass without the dialog finishing, a value distinct from the 0 and 1 that the tests
// expect.
int TestUpdater::Run()
{
    auto* updater = new KOVUpdater(nullptr);
    current_ = updater;
    QEventLoop loop;
    bool finished = false;
    // The flag covers a dialog that finishes during show(). Without it, loop.exec would wait until
    // the 60-second guard fired.
    connect(updater, &QDialog::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    updater->show();
    if (!finished)
        loop.exec();
    // The result is read before close and delete, since the object is gone afterwards.
    const int result = finished ? updater->result() : -1;
    updater->close();
    delete updater;
    // Cleared so that the watcher timers stop touching the deleted dialog.
    current_ = nullptr;
    return result;
}

void TestUpdater::ServeManifest(const QByteArray& body)
{
    // Scripts a 200 answer carrying the given body for the manifest path.
    service_.Script(Role::Web, "GET", QLatin1String(kManifestPath),
                    Answer(Response::Text(body, 200, "application/octet-stream")));
}

// Serves the setup as a file in the service's data folder rather than as a scripted answer.
void TestUpdater::ServeSetup(const QString& path)
{
    QDir().mkpath(service_.DataDir() + QStringLiteral("/app"));
    const QString served = service_.DataDir() + QStringLiteral("/app/VRELHolvikSetup.exe");
    // QFile::copy does not overwrite an existing file, so the old copy is removed first. A failing
    // QVERIFY here returns only from this helper.
    QFile::remove(served);
    QVERIFY(QFile::copy(path, served));
}

// Writes a 64 KiB fake setup that records its arguments into marker_, or writes the given
// installer bytes instead. With sign false it returns that unsigned file. Otherwise it returns the
// signed copy's path, or an empty string when signing fails, which callers check. It is also
// called from the _data functions.
QString TestUpdater::SignedSetup(const QString& name, bool sign, const QByteArray& installer)
{
    const QString plain = signing_.Path(name + QStringLiteral(".plain"));
    if (installer.isEmpty()) {
        TestCodeSigning::WriteFakeSetup(plain, marker_, 64 * 1024);
    } else {
        QFile file(plain);
        file.open(QIODevice::WriteOnly);
        file.write(installer);
    }
    if (!sign)
        return plain;
    const QString path = signing_.Path(name);
    return signing_.Sign(plain, maker_, {ca_.certificate}, path) ? path : QString();
}

QStringList TestUpdater::PrivateFiles() const
{
    // Hidden and system entries are included so that a hidden leftover from a download also counts
    // as a file left behind.
    return QDir(privateFolder_).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QStringList TestUpdater::Texts() const
{
    // Each entry has the form "title: text", for example "Error: Don't download version info
    // file.".
    QStringList texts;
    for (const msgbox_call& call : boxes_)
        texts << call.title + QStringLiteral(": ") + call.text;
    return texts;
}

void TestUpdater::versions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("question");  // empty: none asked
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");
    // Every row declines, so no download may start; versions checks this with zero setup requests.
    const int no = QMessageBox::No;
    QTest::newRow("newer: asked, No goes on") << "3.10.0.0" << QByteArray() << kOptional << no << 0;
    QTest::newRow("same version") << "3.9.17.2" << QByteArray() << QString() << no << 0;
    QTest::newRow("three parts") << "3.9.18" << QByteArray() << QString() << no << 0;
    QTest::newRow("five parts") << "3.10.0.0.1" << QByteArray() << QString() << no << 0;
    QTest::newRow("older") << "3.9.9.9" << QByteArray() << QString() << no << 0;
    QTest::newRow("last part newer") << "3.9.17.10" << QByteArray() << kOptional << no << 0;
    QTest::newRow("mandatory: No ends") << "3.10.0.0" << QByteArray(",\"updateforce\":1") << kMandatory
                                        << no << 1;
    QTest::newRow("mandatory as text") << "3.10.0.0" << QByteArray(",\"updateforce\":\"1\"")
                                       << kMandatory << no << 1;
    QTest::newRow("mandatory as true") << "3.10.0.0" << QByteArray(",\"updateforce\":true")
                                       << kMandatory << no << 1;
    QTest::newRow("mandatory, box closed") << "3.10.0.0" << QByteArray(",\"updateforce\":1")
                                           << kMandatory << int(QMessageBox::Cancel) << 1;
    QTest::newRow("updateforce 2 is optional") << "3.10.0.0" << QByteArray(",\"updateforce\":2")
                                               << kOptional << no << 0;
}

void TestUpdater::versions()
{
    QFETCH(QString, version);
    QFETCH(QByteArray, extra);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QFETCH(int, result);
    ServeManifest(Manifest(version, extra));
    answer_ = QMessageBox::StandardButton(answer);
    // Every row makes exactly one manifest request and no setup request, whatever the version or
    // the answer.
    QCOMPARE(Run(), result);
    if (question.isEmpty()) {
        QVERIFY2(boxes_.isEmpty(), qPrintable(Texts().join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_.first().title, QStringLiteral("Notice"));
        QCOMPARE(boxes_.first().text, question);
        QCOMPARE(boxes_.first().buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QLatin1String(kManifestPath)).size(), 1);
    QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QLatin1String(kSetupPath)).size(), 0);
}

void TestUpdater::updateFlagOff()
{
    // Changes only the config installed by this test's init.
    EditionConfig::GetInstance()->updateEnabled_ = false;
    KOVUpdater::SetTimingsForTest(-1, -1, -1);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Run(), 0);
    const qint64 elapsed = timer.elapsed();
    // Even with updates off and real timings, the dialog stays open between 290 ms and 1.5 s. The
    // upper bound is scaled by TimeFactor.
    QVERIFY2(elapsed >= 290 && elapsed < 1500 * TimeFactor(), qPrintable(QString::number(elapsed)));
    QCOMPARE(service_.RequestCount(Role::Web), 0);
    QVERIFY(boxes_.isEmpty());
}

void TestUpdater::manifestUnusable_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("not JSON") << QByteArray("<html>not here</html>");
    QTest::newRow("no updateinfo") << QByteArray("{\"version\":\"3.10.0.0\"}");
    QTest::newRow("updateinfo not an object") << QByteArray("{\"updateinfo\":\"3.10.0.0\"}");
    QTest::newRow("empty updateinfo") << QByteArray("{\"updateinfo\":{}}");
    QTest::newRow("a JSON array") << QByteArray("[{\"updateinfo\":{\"productversion\":\"9.0.0.0\"}}]");
}

void TestUpdater::manifestUnusable()
{
    QFETCH(QByteArray, body);
    ServeManifest(body);
    LogTail log;
    QCOMPARE(Run(), 0);
    QVERIFY(boxes_.isEmpty());
    // A single request: a parse failure is not retried, unlike the fetch failures in
    // manifestRetried.
    QCOMPARE(service_.RequestCount(Role::Web), 1);
    const QByteArray text = log.Text();
    const int invalid = text.indexOf("KOVUpdater::ParsingVersionInfo : [ERROR] Invalid Json");
    QVERIFY2(invalid >= 0, text.constData());
    // Searching from the position of the Invalid Json line makes the test require that the
    // parse-fail line comes after it.
    QVERIFY(text.indexOf("KOVUpdater::OnBeginUpdate : [ERROR] Parsing fail_", invalid) > invalid);
}

void TestUpdater::manifestRetried_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("times");  // failing answers before the data set's manifest; -1: all
    const QByteArray newer = Manifest(QStringLiteral("9.0.0.0"));
    QTest::newRow("404 twice") << 404 << int(Response::Normal) << QByteArray("{}") << 2;
    QTest::newRow("500 twice") << 500 << int(Response::Normal) << QByteArray("{}") << 2;
    QTest::newRow("empty body twice") << 200 << int(Response::Normal) << QByteArray() << 2;
    QTest::newRow("hang twice") << 200 << int(Response::Hold) << newer << 2;
    QTest::newRow("always 404") << 404 << int(Response::Normal) << QByteArray("{}") << -1;
    QTest::newRow("always hangs") << 200 << int(Response::Hold) << newer << -1;
    QTest::newRow("connection always closed") << 200 << int(Response::Close) << QByteArray() << -1;
}

void TestUpdater::manifestRetried()
{
    QFETCH(int, status);
    QFETCH(int, mode);
    QFETCH(QByteArray, body);
    QFETCH(int, times);
    // Held answers end by the time-out only; an answered attempt must never run into it.
    KOVUpdater::SetTimingsForTest(20, 50, HeldAnswerTimeoutMs());
    Answer failing(Response::Text(body, status, "application/octet-stream"));
    failing.mode = Response::Mode(mode);
    failing.times = times;
    service_.Script(Role::Web, "GET", QLatin1String(kManifestPath), failing);
    LogTail log;
    QCOMPARE(Run(), 0);
    const QByteArray text = log.Text();
    // The updater makes six attempts, numbered try:0 to try:5. With times 2, the log must contain
    // try:0 and try:1 and none of try:2 to try:5.
    const int failures = times < 0 ? 6 : times;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const QByteArray line = "[ERROR] Getting version info fail_ [try:" + QByteArray::number(attempt) + "]";
        QCOMPARE(text.contains(line), attempt < failures);
    }
    if (times < 0) {
        // Six attempts, then the message, and start-up goes on.
        QCOMPARE(Texts(), QStringList{QStringLiteral("Error: Don't download version info file.")});
    } else {
        // The next attempt got the data set's manifest: the running version.
        QVERIFY2(boxes_.isEmpty(), qPrintable(Texts().join(QLatin1Char('\n'))));
        QVERIFY(text.contains("VersionInfo.dat: \n"));
    }
}

void TestUpdater::manifestUnreachable()
{
    // A port that refuses: every attempt fails at once.
    const RefusingPort refusing;
    QVERIFY(refusing.Port() != 0);
    EditionConfig::GetInstance()->versionInfoUrl_ =
        QStringLiteral("https://localhost:%1/app/VersionInfo.dat").arg(refusing.Port());
    KOVUpdater::SetTimingsForTest(-1, -1, -1);

    LogTail log;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(Run(), 0);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(Texts(), QStringList{QStringLiteral("Error: Don't download version info file.")});
    // The final error box offers only Ok, so the user has no choice to make there.
    QCOMPARE(boxes_.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    // Six attempts, three seconds apart.
    static const QRegularExpression line(QStringLiteral(
        "^\\[([^\\]]+)\\].*\\[ERROR\\] Getting version info fail_ \\[try:(\\d)\\]\\r?$"),
                                         QRegularExpression::MultilineOption);
    QList<QDateTime> times;
    for (auto it = line.globalMatch(QString::fromUtf8(log.Text())); it.hasNext();) {
        const auto match = it.next();
        QCOMPARE(match.captured(2).toInt(), times.size());
        times << QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    QCOMPARE(times.size(), 6);
    for (int i = 1; i < times.size(); ++i) {
        const qint64 gap = times.at(i - 1).msecsTo(times.at(i));
        // Five gaps of about 3 s each. The lower bound of 2995 ms allows for the millisecond
        // rounding of the timestamps, and the upper bound is scaled by TimeFactor.
        QVERIFY2(gap >= 2995 && gap < 3000 + 3000 * TimeFactor(), qPrintable(QString::number(gap)));
    }
    // Five waits of 3000 ms give at least 15000 ms in total.
    QVERIFY2(elapsed >= 15000 && elapsed < 15000 + 10000 * TimeFactor(), qPrintable(QString::number(elapsed)));
}

void TestUpdater::escDuringDownload_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("result");
    QTest::newRow("optional: start-up goes on") << QByteArray() << kDownloadFailed << 0;
    QTest::newRow("mandatory: the program ends") << QByteArray(",\"updateforce\":1") << kTerminated << 1;
}

void TestUpdater::escDuringDownload()
{
    QFETCH(QByteArray, extra);
    QFETCH(QString, message);
    QFETCH(int, result);
    ServeManifest(Manifest(QStringLiteral("3.10.0.0"), extra));
    const QString setup = SignedSetup(QStringLiteral("trickled.run"));
    QVERIFY(!setup.isEmpty());
    // Sends the setup in 2048-byte chunks every 20 ms. The 64 KiB setup therefore needs at least
    // 32 chunks, about 0.64 s, which leaves time to press Esc mid-download.
    Answer trickle;
    trickle.contentType = "application/octet-stream";
    trickle.file = setup;
    trickle.mode = Response::Trickle;
    trickle.trickleChunk = 2048;
    trickle.trickleIntervalMs = 20;
    service_.Script(Role::Web, "GET", QLatin1String(kSetupPath), trickle);

    // Esc once some of the setup has arrived.
    bool pressed = false;
    QTimer watcher;
    // Presses once only, in state 3, after the 0-to-1000 progress bar has moved above zero, so
    // some bytes have arrived and the label shows the download text.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (pressed || !current_ || current_->GetState() != 3)
            return;
        auto* bar = current_->findChild<QProgressBar*>(QStringLiteral("progressBar"));
        if (bar && bar->value() > 0 && bar->maximum() == 1000) {
            QCOMPARE(current_->findChild<QLabel*>(QStringLiteral("label"))->text(),
                     QStringLiteral("Downloading setup file."));
            pressed = true;
            QTest::keyClick(current_, Qt::Key_Escape);
        }
    });
    watcher.start(10);
    LogTail log;
    QCOMPARE(Run(), result);
    QVERIFY(pressed);
    // Two boxes: the update question first, then the error that Esc causes.
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_.at(1).title, QStringLiteral("Error"));
    QCOMPARE(boxes_.at(1).text, message);
    // The partial download must be removed, and the setup must never have started.
    QVERIFY2(PrivateFiles().isEmpty(), qPrintable(PrivateFiles().join(QLatin1Char(' '))));
    QVERIFY(log.Text().contains("[ERROR] Setup file downloading fail_"));
    QVERIFY(!QFileInfo::exists(marker_));
}

void TestUpdater::escIgnoredInOtherStates()
{
    // The longer first timing keeps the dialog in state 1 long enough for the 5 ms watcher to
    // catch it.
    KOVUpdater::SetTimingsForTest(300, 50, 5000);
    // The manifest is held once, so the dialog waits in state 2 until the watcher releases it. It
    // carries the running version, so no question follows and the result is 0.
    Answer hold(Response::Text(Manifest(QStringLiteral("3.9.17.2")), 200, "application/octet-stream"));
    hold.mode = Response::Hold;
    hold.times = 1;
    service_.Script(Role::Web, "GET", QLatin1String(kManifestPath), hold);

    QList<int> statesTried;
    bool stillOpen = true;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (!current_ || statesTried.contains(current_->GetState()))
            return;
        const int state = current_->GetState();
        // State 2 is tried only once the request is actually parked at the service. Each state is
        // tried once.
        if (state != 1 && !(state == 2 && service_.HeldCount() == 1))
            return;
        statesTried << state;
        QTest::keyClick(current_, Qt::Key_Escape);
        current_->close();
        // Neither Esc nor close may hide the dialog in these states. The flag stays false once any
        // try hides it.
        stillOpen = stillOpen && current_->isVisible();
        if (state == 2)
            service_.ReleaseHeld();
    });
    watcher.start(5);
    QCOMPARE(Run(), 0);
    QCOMPARE(statesTried, (QList<int>{1, 2}));
    QVERIFY(stillOpen);
    QVERIFY(boxes_.isEmpty());
}

void TestUpdater::setupNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<QString>("message");
    QTest::newRow("../x stays inside") << "../x" << true << kFromWebsite;
    QTest::newRow("absolute path stays inside") << "/tmp/evil.run" << true << QString();
    QTest::newRow("..") << ".." << false << kDownloadFailed;
    QTest::newRow("empty") << "" << false << kDownloadFailed;
    QTest::newRow("only refused characters") << "*?<>" << false << kDownloadFailed;
}

void TestUpdater::setupNames()
{
    QFETCH(QString, name);
    QFETCH(bool, requested);
    QFETCH(QString, message);
    ServeManifest(Manifest(QStringLiteral("3.10.0.0"), QByteArray(), name));
    ServeSetup(SignedSetup(QStringLiteral("named.run")));
    // The parent of the private folder. Its listing must be the same before and after, so nothing
    // is written beside the private folder.
    const QString outside = QFileInfo(privateFolder_).absolutePath();
    const QStringList before = QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const int result = Run();
    QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QLatin1String(kSetupPath)).size(),
             requested ? 1 : 0);
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/evil.run")));
    if (message.isEmpty()) {
        // A plain, signed name: the setup runs from inside the private folder.
        QCOMPARE(result, 1);
        QVERIFY(QFileInfo::exists(privateFolder_ + QStringLiteral("/evil.run")));
        QTRY_COMPARE(ReadFile(marker_), QByteArray("/silent\n"));
    } else {
        QCOMPARE(result, 0);
        QCOMPARE(boxes_.last().text, message);
        QVERIFY(PrivateFiles().isEmpty());
    }
}

void TestUpdater::redirectToHttpRefused()
{
    // A second service without TLS. The main service answers the setup request with a 302 redirect
    // to the plain service's http address.
    LocalService plain;
    LocalService::Options options;
    options.tls = false;
    QVERIFY(plain.Start(options));
    QDir().mkpath(plain.DataDir() + QStringLiteral("/app"));
    QVERIFY(QFile::copy(SignedSetup(QStringLiteral("plain.run")),
                        plain.DataDir() + QStringLiteral("/app/VRELHolvikSetup.exe")));
    ServeManifest(Manifest(QStringLiteral("3.10.0.0")));
    Answer redirect(Response::Empty(302));
    redirect.headers.append({"Location", plain.BaseUrl(Role::Web).toUtf8() + "/app/VRELHolvikSetup.exe"});
    service_.Script(Role::Web, "GET", QLatin1String(kSetupPath), redirect);

    QCOMPARE(Run(), 0);
    QCOMPARE(boxes_.last().text, kDownloadFailed);
    // No request reaches the plain service, so the redirect is refused before any connection is
    // made to it.
    QCOMPARE(plain.RequestCount(Role::Web), 0);
    QVERIFY(PrivateFiles().isEmpty());
    QVERIFY(!QFileInfo::exists(marker_));
}

void TestUpdater::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("cutAfter");
    // -1 means the whole body is sent. The 404 row still carries the full setup as its body.
    QTest::newRow("404") << 404 << -1;
    QTest::newRow("cut in the middle") << 200 << 3000;
}

void TestUpdater::failedDownloadLeavesNoFile()
{
    QFETCH(int, status);
    QFETCH(int, cutAfter);
    ServeManifest(Manifest(QStringLiteral("3.10.0.0")));
    QFile setup(SignedSetup(QStringLiteral("cut.run")));
    QVERIFY(setup.open(QIODevice::ReadOnly));
    Answer answer(Response::Text(setup.readAll(), status, "application/octet-stream"));
    answer.closeAfterBytes = cutAfter;
    service_.Script(Role::Web, "GET", QLatin1String(kSetupPath), answer);
    QCOMPARE(Run(), 0);
    QCOMPARE(boxes_.last().text, kDownloadFailed);
    QVERIFY2(PrivateFiles().isEmpty(), qPrintable(PrivateFiles().join(QLatin1Char(' '))));
}

// The setups are built when the data rows are made. An empty message means the setup must run, and
// result 1 follows. Both unsigned rows end with kFromWebsite, as does a signed setup under the
// name setup.txt. A verified setup that cannot be started gives kDownloadFailed, or kTerminated
// and result 1 when the update is mandatory.
void TestUpdater::signature_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QString>("setupName");
    QTest::addColumn<QString>("message");  // empty: none, the setup runs
    QTest::addColumn<int>("result");
    const QString run = QStringLiteral("VRELHolvikSetup.run");
    const QByteArray mandatory(",\"updateforce\":1");
    QTest::newRow("signed by the maker: runs") << SignedSetup(QStringLiteral("good.run")) << QByteArray()
                                               << run << QString() << 1;
    QTest::newRow("unsigned, optional") << SignedSetup(QStringLiteral("unsigned.run"), false)
                                        << QByteArray() << run << kFromWebsite << 0;
    QTest::newRow("unsigned, mandatory") << SignedSetup(QStringLiteral("unsigned.run"), false)
                                         << mandatory << run << kFromWebsite << 1;
    QTest::newRow("signed, name not allowed") << SignedSetup(QStringLiteral("good.run")) << QByteArray()
                                              << QStringLiteral("setup.txt") << kFromWebsite << 0;
    // Verified but no program the system can start.
    const QByteArray notAProgram("\x01\x02 not a program\n", 18);
    QTest::newRow("cannot start, optional")
        << SignedSetup(QStringLiteral("inert.run"), true, notAProgram) << QByteArray() << run
        << kDownloadFailed << 0;
    QTest::newRow("cannot start, mandatory")
        << SignedSetup(QStringLiteral("inert.run"), true, notAProgram) << mandatory << run
        << kTerminated << 1;
}

void TestUpdater::signature()
{
    QFETCH(QString, setup);
    QFETCH(QByteArray, extra);
    QFETCH(QString, setupName);
    QFETCH(QString, message);
    QFETCH(int, result);
    QVERIFY(!setup.isEmpty());
    ServeManifest(Manifest(QStringLiteral("3.10.0.0"), extra, setupName));
    ServeSetup(setup);
    LogTail log;
    QCOMPARE(Run(), result);
    // Every row first asks the update question.
    QCOMPARE(boxes_.first().title, QStringLiteral("Notice"));
    if (message.isEmpty()) {
        QCOMPARE(boxes_.size(), 1);
        QTRY_COMPARE(ReadFile(marker_), QByteArray("/silent\n"));
        const QFileInfo started(privateFolder_ + QLatin1Char('/') + setupName);
        QVERIFY(started.exists());
        // Of the five bits masked, only execute for the owner may be set: no execute and no write
        // for group or others.
        QCOMPARE(started.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther
                                          | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions(QFileDevice::ExeOwner));
        // Both log lines confirm that verification succeeded and the setup was started.
        QVERIFY(log.Text().contains("VerifyThread::run : Verify Signature finish : success"));
        QVERIFY(log.Text().contains("KOVUpdater::ExecuteSetup : started"));
    } else {
        QCOMPARE(boxes_.size(), 2);
        QCOMPARE(boxes_.last().title, QStringLiteral("Error"));
        QCOMPARE(boxes_.last().text, message);
        QVERIFY2(PrivateFiles().isEmpty(), qPrintable(PrivateFiles().join(QLatin1Char(' '))));
        // A setup started would have been started before the dialog ended, and said so.
        QVERIFY(!log.Text().contains("KOVUpdater::ExecuteSetup : started"));
        QVERIFY(!QFileInfo::exists(marker_));
    }
}

// The thread is held after its signal while the dialog ends: the dialog is gone only once the
// thread has ended, which it can only after the gate opened.
void TestUpdater::dialogWaitsForItsThread()
{
    // An unsigned setup makes verification fail, so an Error box follows, and that box starts the
    // opener thread.
    ServeManifest(Manifest(QStringLiteral("3.10.0.0")));
    ServeSetup(SignedSetup(QStringLiteral("unsigned.run"), false));
    WorkerGate gate;
    // Holds the verify thread after it has signalled, until the gate opens.
    VerifyThread::SetAfterSignalHookForTest(gate.Hook());
    g_messages.clear();
    // The previous handler is kept and reinstalled after Run, so the capture covers only this
    // dialog's life.
    const QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
    // Opens the gate once the thread is held there, unless the dialog has ended first (a second
    // at most: a dialog that did not wait has ended by then).
    std::promise<void> ended;
    std::shared_future<void> endedSeen = ended.get_future().share();
    std::atomic<bool> openedByTheTest{false};
    std::thread opener;
    MsgBox::SetHookForTest([&](const msgbox_call& call) {
        boxes_.append(call);
        // Starts the opener at most once, on the first Error box. joinable is false until a thread
        // is assigned.
        if (call.title == QStringLiteral("Error") && !opener.joinable()) {
            opener = std::thread([&gate, endedSeen, &openedByTheTest] {
                // Spins until the thread reaches the gate or the dialog has ended. If it arrived,
                // the opener waits up to a second for the end. A dialog that waits for its thread
                // cannot end, so the wait times out and the gate opens before Run returns, making
                // openedBeforeTheEnd true. A dialog that does not wait ends first, and the flag
                // stays false.
                while (gate.Arrived() == 0 && endedSeen.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
                }
                if (gate.Arrived() > 0)
                    endedSeen.wait_for(std::chrono::seconds(1));
                openedByTheTest = true;
                gate.Open();
            });
        }
        return call.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    const int result = Run();
    // Read before set_value so that it records only what happened while the dialog existed.
    const bool openedBeforeTheEnd = openedByTheTest;
    // Releases the opener whichever wait it is in, so join cannot block indefinitely.
    ended.set_value();
    if (opener.joinable())
        opener.join();
    qInstallMessageHandler(previous);
    VerifyThread::SetAfterSignalHookForTest({});
    // Reinstalls the hook from initTestCase, which later tests rely on for answer_.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        return call.buttons.testFlag(QMessageBox::Yes) ? answer_ : QMessageBox::Ok;
    });
    QCOMPARE(result, 0);
    // The thread reached the gate exactly once.
    QCOMPARE(gate.Arrived(), 1);
    QVERIFY(openedBeforeTheEnd);
    // Qt prints a "QThread: Destroyed" warning when a running thread is destroyed. None may
    // appear.
    for (const QString& message : qAsConst(g_messages))
        QVERIFY2(!message.contains(QStringLiteral("QThread: Destroyed")), qPrintable(message));
}

QTEST_MAIN(TestUpdater)
#include "tst_updater.moc"
