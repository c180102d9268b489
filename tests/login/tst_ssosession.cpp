// The single-sign-on session thread with a fake session library built beside this test: the login
// report and the wait, the log-off, a missing library, deleting the object while the library
// blocks, and what the log keeps of the credentials.

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "login/RTWebsocketClient.h"
#include "tests/support/ServiceFixture.h"
#include "support/TimeFactor.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <dlfcn.h>

#include <mutex>

namespace {

// The fake session library is found through a path fixed at build time. initTestCase fails the
// whole run if the file is missing, so no case below meets a missing fake by accident.
const QString kFakeLibrary = QStringLiteral(HOLVIK_FAKE_VARROW);

// Holds every message above info level, meaning warnings, criticals and fatals, while
// CatchWarnings is installed. init clears it for each case.
QStringList g_warnings;
// Set by deletedWhileRunBlocks from qInstallMessageHandler just before CatchWarnings is installed.
// CatchWarnings calls it without a check, so it must be set first.
QtMessageHandler g_previousHandler = nullptr;

// Records the message only when it is a warning or worse. It then passes every message on, so the
// usual output still appears.
void CatchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
    g_previousHandler(type, context, message);
}

// What each completion found, as the GUI thread receives it.
struct Completion
{
    // Milliseconds from the end of MakeClient to the moment the queued slot ran on the GUI thread.
    qint64 ms;
    // Read from the client when the completion is handled, not when it was emitted. It stays empty
    // if the client was already deleted.
    QString userName;
    QString password;
};

// The client's wait is stopped: no timer of it is left to report again.
bool WaitStopped(RTWebsocketClient* client)
{
    // Asks the GUI thread's event dispatcher for timers registered on the client. An empty list
    // means no wait timer is left that could emit another completion.
    return QAbstractEventDispatcher::instance()->registeredTimers(client).isEmpty();
}

// Opens the fake library by the same path the client loaded it from. dlopen of an already loaded
// library gives back that same instance, so the functions found here share the fake's state with
// the client.
template <class Function>
Function FakeFunction(const char* name)
{
    void* library = dlopen(HOLVIK_FAKE_VARROW, RTLD_NOW);
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

}  // namespace

// Each case builds at most one client through MakeClient. cleanup deletes it and flushes its
// queued reports, so one case's completions never reach the next.
class TestSsoSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loginReportAtOnceAndAgainAfterWait();
    void logoffClearsCredentialsFirst();
    void missingLibrary_data();
    void missingLibrary();
    void deletedWhileRunBlocks();

private:
    // Installs an edition naming the library, then builds the client. Loading happens during
    // construction, before start().
    RTWebsocketClient* MakeClient(const QString& libraryPath);

    // Owned here. deletedWhileRunBlocks deletes it itself and sets this to null, so cleanup does
    // not delete it twice.
    RTWebsocketClient* client_ = nullptr;
    // Appended only on the GUI thread, by the queued slot connected in MakeClient.
    QVector<Completion> completions_;
    QElapsedTimer clock_;
};

void TestSsoSession::initTestCase()
{
    // Turns the trace log on before any case reads it through LogTail.
    SetTraceSwitch(3);
    LoadTraceSettings();
    QVERIFY(QFileInfo::exists(kFakeLibrary));
}

void TestSsoSession::init()
{
    completions_.clear();
    g_warnings.clear();
    // Each case starts with a wait of 0. Cases that check the second report or the timer set their
    // own wait.
    RTWebsocketClient::SetWaitForTest(0);
}

void TestSsoSession::cleanup()
{
    delete client_;
    client_ = nullptr;
    // The reports of the ended thread belong to this test.
    QCoreApplication::sendPostedEvents(this);
}

// The QPointer lets the queued slot see that the client is gone. That matters when the client was
// deleted before its posted completion was delivered.
RTWebsocketClient* TestSsoSession::MakeClient(const QString& libraryPath)
{
    auto* edition = new EditionConfig;
    edition->ssoSessionLibrary_ = libraryPath;
    EditionConfig::InstallForTest(edition);
    client_ = RTWebsocketClient::GetInstance();
    QPointer<RTWebsocketClient> client(client_);
    // The queued connection makes the slot run on the GUI thread whatever thread emits. The slot
    // runs only when events are processed, as in QTRY_ or sendPostedEvents.
    connect(client_, &RTWebsocketClient::sig_SSOCheckComplete, this, [this, client] {
        Completion completion{clock_.elapsed(), QString(), QString()};
        if (client)
            client->GetCredentials(completion.userName, completion.password);
        completions_.append(completion);
    }, Qt::QueuedConnection);
    // The clock starts after the connection and before start(), so ms measures from the thread's
    // start.
    clock_.start();
    return client_;
}

void TestSsoSession::loginReportAtOnceAndAgainAfterWait()
{
    const int waitMs = 1500 * TimeFactor();
    RTWebsocketClient::SetWaitForTest(waitMs);
    const LogTail log;
    RTWebsocketClient* client = MakeClient(kFakeLibrary);
    QVERIFY(client->IsLoaded());
    client->start();
    // The first completion is the login report the fake makes as soon as Run is called.
    QTRY_COMPARE_WITH_TIMEOUT(completions_.size(), 1, 5000 * TimeFactor());
    QCOMPARE(completions_.first().userName, QStringLiteral("jonas.berg"));
    QCOMPARE(completions_.first().password, QStringLiteral("jonas-pass"));
    QVERIFY2(completions_.first().ms < 1200 * TimeFactor(), "the login report did not wait for the time-out");
    QTRY_COMPARE_WITH_TIMEOUT(completions_.size(), 2, waitMs + 5000 * TimeFactor());
    // With waitMs 1500, for example, the second report must come at 1350 ms or later.
    QVERIFY(completions_.last().ms >= waitMs * 9 / 10);  // a coarse timer may fire 5 % early
    QCOMPARE(completions_.last().userName, QStringLiteral("jonas.berg"));
    QVERIFY(client->IsRunning());
    // After the wait's one report no timer remains, so no third completion can follow.
    QVERIFY(WaitStopped(client));  // the wait ran once
    QCOMPARE(completions_.size(), 2);

    char arguments[256] = {};
    // The fake keeps the argument string it was last given. The client is expected to pass the
    // application name joined to RTSSO with a bar.
    FakeFunction<void (*)(char*, int)>("FakeVarrow_LastArguments")(arguments, sizeof arguments);
    QCOMPARE(QString::fromLatin1(arguments), QCoreApplication::applicationName() + QStringLiteral("|RTSSO"));
    // Only whether a password and a session token came is written.
    const QByteArray text = log.Text();
    // The password and the session token are written as the flag 1, never as their text.
    QVERIFY(text.contains("Login_callback : strUserName[jonas.berg] strPassword[1] strSSOSessionToken[1]"));
    QVERIFY(text.contains("WebsocketClient_Run() call"));
    QVERIFY(text.contains("timeout!"));
    QVERIFY(!text.contains("session-token-7f3a"));
    QVERIFY(!text.contains("jonas-pass"));
}

void TestSsoSession::logoffClearsCredentialsFirst()
{
    RTWebsocketClient* client = MakeClient(kFakeLibrary);
    std::mutex seenMutex;
    QStringList seenAtLogout;
    // A direct connection runs this slot on the session thread that emits. The mutex guards
    // seenAtLogout against the read on the GUI thread.
    connect(client, &RTWebsocketClient::sig_SSOLogout, client, [&] {
        QString userName;
        QString password;
        client->GetCredentials(userName, password);
        std::lock_guard<std::mutex> lock(seenMutex);
        seenAtLogout << userName + QLatin1Char('|') + password;
    }, Qt::DirectConnection);
    QSignalSpy logouts(client, &RTWebsocketClient::sig_SSOLogout);
    client->start();
    QTRY_COMPARE_WITH_TIMEOUT(completions_.size(), 1, 5000);
    // Makes the fake report a log-off from inside its blocking Run.
    FakeFunction<void (*)()>("FakeVarrow_RequestLogout")();
    QTRY_COMPARE_WITH_TIMEOUT(logouts.size(), 1, 5000);
    {
        std::lock_guard<std::mutex> lock(seenMutex);
        // A single entry of a bare bar means both credentials were already empty when the signal
        // came.
        QCOMPARE(seenAtLogout, QStringList{QStringLiteral("|")});
    }
    QString userName = QStringLiteral("x");
    QString password = QStringLiteral("x");
    client->GetCredentials(userName, password);
    QVERIFY(userName.isEmpty());
    QVERIFY(password.isEmpty());
    // The log-off ends neither the session thread nor the running flag.
    QVERIFY(client->IsRunning());
}

void TestSsoSession::missingLibrary_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("copyIntoCurrentFolder");
    QTest::newRow("absent") << QStringLiteral("/nonexistent/RTSSOClient/libVarrow.so") << false;
    // Never looked for where the program happens to run.
    QTest::newRow("relative, present in the current folder") << QStringLiteral("libVarrow.so") << true;
}

// For the relative row, the library is copied into a temporary folder that becomes the current
// folder. The client must still fail to load it.
void TestSsoSession::missingLibrary()
{
    QFETCH(QString, path);
    QFETCH(bool, copyIntoCurrentFolder);
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    if (copyIntoCurrentFolder) {
        QVERIFY(QFile::copy(kFakeLibrary, folder.filePath(path)));
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    RTWebsocketClient::SetWaitForTest(1500 * TimeFactor());
    const LogTail log;
    RTWebsocketClient* client = MakeClient(path);
    // The current folder is restored right after construction, since loading happens there.
    QDir::setCurrent(previous);
    QVERIFY(!client->IsLoaded());
    const QList<QByteArray> lines = log.Text().split('\n');
    int failures = 0;
    for (const QByteArray& line : lines)
        failures += line.contains("dlopen() failed [" + path.toUtf8() + ']') ? 1 : 0;
    QCOMPARE(failures, 1);
    // The single dlopen failure line is the only line the log holds.
    QCOMPARE(log.Text().count('\n'), 1);

    client->start();
    QTRY_COMPARE_WITH_TIMEOUT(completions_.size(), 1, 5000);
    // With no library the one completion comes at once, even though a 1500 ms wait was set.
    QVERIFY2(completions_.first().ms < 1200 * TimeFactor(), "the completion came at once, not after the wait");
    QVERIFY(completions_.first().userName.isEmpty());
    // Without a library the thread body ends by itself.
    QVERIFY(client->wait(5000));
    // The end of the thread body stopped the wait (a queued call, before its report): no second
    // completion can come.
    QCoreApplication::sendPostedEvents();
    QVERIFY(WaitStopped(client));
    QCOMPARE(completions_.size(), 1);
    // A missing library writes to the log but raises no Qt warning.
    QVERIFY(g_warnings.isEmpty());
}

// The fake's Run blocks until Close is called. Deleting the client must unblock it within two
// seconds and produce no Qt warning, such as the one about destroying a running QThread.
void TestSsoSession::deletedWhileRunBlocks()
{
    g_previousHandler = qInstallMessageHandler(CatchWarnings);
    const LogTail log;
    RTWebsocketClient* client = MakeClient(kFakeLibrary);
    client->start();
    QTRY_COMPARE_WITH_TIMEOUT(completions_.size(), 1, 5000);
    QVERIFY(client->IsRunning());
    // IsRunning is the client's own flag. isRunning is QThread's, which shows the thread is still
    // inside Run.
    QVERIFY(client->isRunning());
    QElapsedTimer deleting;
    deleting.start();
    delete client;
    // Cleared so cleanup does not delete the destroyed client again.
    client_ = nullptr;
    QVERIFY(deleting.elapsed() < 2000 * TimeFactor());
    QCoreApplication::sendPostedEvents();  // any queued report of the ended thread
    qInstallMessageHandler(g_previousHandler);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    const QByteArray text = log.Text();
    QVERIFY(text.contains("WebsocketClient_Close()"));
    QVERIFY(text.contains("WebsocketClient_Run() end"));
    // Close is logged before Run ends, which shows that Close is what let the blocking Run return.
    QVERIFY(text.indexOf("WebsocketClient_Close()") < text.indexOf("WebsocketClient_Run() end"));
    // A later instance starts afresh.
    client_ = RTWebsocketClient::GetInstance();
    // GetInstance builds a new client after the old one was deleted. cleanup deletes it.
    QVERIFY(client_ != nullptr);
}

QTEST_MAIN(TestSsoSession)
#include "tst_ssosession.moc"
