// Start-up of the real program: tray check, single instance with real processes, order of steps,
// the update check against the local service on the program's fixed update host.
// Runs under the display with a tray host that the test command provides.
#include "localservice/LocalService.h"
#include "support/FixedPortLock.h"
#include "support/TestCodeSigning.h"
#include "support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTime>
#include <QtTest/QtTest>

#include <algorithm>
#include <csignal>
#include <memory>

namespace {

// The edition settings every started program reads: the local service's CA, and what a test adds.
QString g_serviceCaFile;

// One parsed log line. time, pid, scope and message are the four captures of the pattern in
// Sandbox::Log.
struct LogLine
{
    qint64 pid;
    QString scope;
    QString message;
    QString time;
};

// One user's world: home, config, cache and runtime folders, with the trace switched on.
class Sandbox
{
public:
    // The runtime folder is made owner-only, as an XDG runtime directory must be. Trace level 3 is
    // stored so the program writes the log lines the tests look for.
    Sandbox()
    {
        const QString home = dir_.path();
        QDir().mkpath(home + QStringLiteral("/.config/Marbeck"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFileDevice::ReadOwner
                                                                 | QFileDevice::WriteOwner
                                                                 | QFileDevice::ExeOwner);
        QSettings trace(home + QStringLiteral("/.config/Marbeck/VrelHolvik.conf"),
                        QSettings::IniFormat);
        trace.setValue(QStringLiteral("FuncTrace/trace"), 3);
        SetEditionSetting(QStringLiteral("ExtraCaFile"), g_serviceCaFile);
    }

    QString EditionSettings() const { return Home() + QStringLiteral("/holvik-edition.ini"); }
    // The QSettings object is destroyed at the end of this call and writes the file then, so a
    // value set here is on disk before the next Start.
    void SetEditionSetting(const QString& key, const QString& value)
    {
        QSettings settings(EditionSettings(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Edition/") + key, value);
    }

    QString Home() const { return dir_.path(); }
    QString ConfigFile() const
    {
        return Home() + QStringLiteral("/.config/VrelHolvik/VrelHolvik/VrelHolvik.ini");
    }
    QString AutostartFile() const
    {
        return Home() + QStringLiteral("/.config/autostart/VrelHolvik.desktop");
    }

    // Starts from the test's own environment and overrides the user folders and platform. Without
    // a display argument the inherited DISPLAY stays. Extra entries go in last and win over
    // everything above.
    QProcessEnvironment Environment(const QString& display = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Home() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Home() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Home() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Home() + QStringLiteral("/run"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOLVIK_EDITION_SETTINGS"), EditionSettings());
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        for (auto it = extraEnvironment_.cbegin(); it != extraEnvironment_.cend(); ++it)
            env.insert(it.key(), it.value());
        return env;
    }
    void SetEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }

    // The Sandbox owns every process it starts and kills and deletes them in its destructor.
    // Standard error is passed through to the test's output.
    QProcess* Start(const QStringList& args = {}, const QString& display = QString())
    {
        auto* process = new QProcess;
        process->setProcessEnvironment(Environment(display));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(Program(), args);
        // Kept: processId() reads 0 once the process has ended.
        if (process->waitForStarted())
            process->setProperty("pid", process->processId());
        processes_.append(process);
        return process;
    }

    QList<LogLine> Log() const
    {
        QList<LogLine> lines;
        QFile file(Home() + QStringLiteral("/.cache/holvik-tmp/VrelHolvik/Holvik.log"));
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        static const QRegularExpression pattern(
            QStringLiteral("^\\[([^\\]]*)\\]\\(P:(\\d+)\\) (.*?) : (.*)$"));
        const QList<QByteArray> raw = file.readAll().split('\n');
        for (const QByteArray& line : raw) {
            const auto match = pattern.match(QString::fromUtf8(line).trimmed());
            if (match.hasMatch())
                lines.append({match.captured(2).toLongLong(), match.captured(3), match.captured(4), match.captured(1)});
        }
        return lines;
    }

    // All three fields must match exactly, so a message with more text after it does not count.
    int CountLines(qint64 pid, const QString& scope, const QString& message) const
    {
        const QList<LogLine> lines = Log();
        return int(std::count_if(lines.cbegin(), lines.cend(), [&](const LogLine& line) {
            return line.pid == pid && line.scope == scope && line.message == message;
        }));
    }

    bool HasLine(qint64 pid, const QString& scope, const QString& message) const
    {
        return CountLines(pid, scope, message) > 0;
    }

    // The lines one process wrote, "time scope : message" each, for failure messages.
    QString LinesOf(qint64 pid) const
    {
        QStringList text;
        const QList<LogLine> lines = Log();
        for (const LogLine& line : lines) {
            if (line.pid == pid)
                text << line.time + QLatin1Char(' ') + line.scope + QStringLiteral(" : ") + line.message;
        }
        return text.join(QLatin1Char('\n'));
    }

    // Polls every 20 ms, rereading the log each time. qWait keeps the test's event loop running
    // meanwhile. The limit is multiplied by TimeFactor.
    bool WaitForLine(qint64 pid, const QString& scope, const QString& message, int ms = 15000) const
    {
        QElapsedTimer timer;
        timer.start();
        // The program starts slower in a slower build.
        while (timer.elapsed() < ms * TimeFactor()) {
            if (HasLine(pid, scope, message))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // Kills any process still running and waits for it before deleting it. The temporary home is
    // removed after this body, when dir_ is destroyed.
    ~Sandbox()
    {
        for (QProcess* process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000 * TimeFactor());
            }
            delete process;
        }
    }

    // HOLVIK_TEST_BINARY_DIR comes from the test command. initTestCase checks that the binary
    // exists there.
    static QString Program()
    {
        return qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR") + QStringLiteral("/Holvik");
    }

private:
    QTemporaryDir dir_;
    QList<QProcess*> processes_;
    QMap<QString, QString> extraEnvironment_;
};

// Scope and message of the log line that StartFirst and several tests wait for, and the window
// titles checked with VisibleWindows.
const QString kShowLoginDlg = QStringLiteral("MainWindow::ShowLoginDlg");
const QString kShowMainWindow = QStringLiteral("MainWindow::ShowMainWindow");
const QString kLoginTitle = QStringLiteral("Holvik Login");
const QString kMainTitle = QStringLiteral("Holvik");

// The pid Start stored, still readable after the process ended. It is 0 if the process never
// started.
qint64 Pid(const QProcess* process)
{
    return process->property("pid").toLongLong();
}

// Runs a helper under the given display. A run that outlasts the scaled timeout is killed and
// gives an empty string; otherwise its standard output is returned trimmed.
QString RunTool(const QString& program, const QStringList& args, const QString& display,
                int timeoutMs = 10000)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(program, args);
    if (!tool.waitForFinished(timeoutMs * TimeFactor())) {
        tool.kill();
        tool.waitForFinished();
        return QString();
    }
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The files of the libraries the process has mapped.
QStringList MappedLibraries(qint64 pid)
{
    QStringList files;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString file = QFileInfo(QString::fromLocal8Bit(line.mid(slash))).fileName();
        if (file.contains(QLatin1String(".so")) && !files.contains(file))
            files << file;
    }
    return files;
}

// The image-format plugins the process has mapped.
QStringList ImageFormatPlugins(qint64 pid)
{
    QStringList plugins;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return plugins;
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const int at = line.indexOf("/imageformats/");
        const QString file = QString::fromLocal8Bit(line.mid(at + 1));
        if (at >= 0 && !plugins.contains(file))
            plugins << file;
    }
    return plugins;
}

// The titles of the visible windows of the process.
QStringList VisibleWindows(const QProcess* process, const QString& display)
{
    QStringList titles;
    const QString ids = RunTool(QStringLiteral("xdotool"),
                                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                 QString::number(Pid(process))},
                                display);
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        titles << RunTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, display);
    return titles;
}

}  // namespace

// Each test makes its own Sandbox. Its processes are killed when that Sandbox goes out of scope at
// the end of the test, even when a check fails.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void firstStartOrderAndAutostart();
    void secondStartHandsOver();
    void commandIsHandedOver();
    void killedInstanceIsReplaced();
    void refusesWithoutTrayBeforeSingleInstanceCheck();
    void updateRefused_data();
    void updateRefused();
    void updateRunsTheSignedSetup();
    void loginWindowWithoutWebEngineOrSound_data();
    void loginWindowWithoutWebEngineOrSound();

private:
    // Starts the running instance and waits until it reached the main window; on failure
    // startFailure_ holds what that start logged.
    QProcess* StartFirst(Sandbox& box);
    // Waits for the update question of the program on the display and answers it with keys.
    bool AnswerUpdateQuestion(const QStringList& keys);
    void ServeManifest(const QByteArray& extra);
    QString display_;
    QString startFailure_;
    // The update host of the built program is the local service's web port on this machine.
    std::unique_ptr<FixedPortLock> portLock_;
    LocalService service_;
};

// The CA path is stored before any test makes a Sandbox, so every sandbox trusts the service.
void TestStartup::initTestCase()
{
    display_ = qEnvironmentVariable("DISPLAY");
    QVERIFY(!display_.isEmpty());
    QVERIFY2(QFileInfo::exists(Sandbox::Program()), qPrintable(Sandbox::Program()));
    portLock_.reset(new FixedPortLock);
    QVERIFY2(portLock_->IsLocked(), qPrintable(FixedPortLock::Path()));
    LocalService::Options options;
    options.ports.insert(LocalService::Role::Web, FixedPortLock::kWebPort);
    QVERIFY2(service_.Start(options), qPrintable(service_.ErrorString()));
    g_serviceCaFile = service_.CaCertificatePath();
}

// Drops this test's scripted answers, recorded requests and served setup files, so the next test
// starts with no manifest unless it scripts one.
void TestStartup::cleanup()
{
    service_.ClearScripts();
    service_.ClearRequests();
    QDir(service_.DataDir() + QStringLiteral("/app")).removeRecursively();
}

void TestStartup::cleanupTestCase()
{
    service_.Stop();
    portLock_.reset();
}

// With --sync xdotool waits, up to the 15 s given here, for a visible window named exactly
// "Notice". The first id is focused before the keys are sent, so the keys reach that box. Returns
// false if no box appeared.
bool TestStartup::AnswerUpdateQuestion(const QStringList& keys)
{
    const QString window = RunTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--sync"),
                                    QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("^Notice$")},
                                   display_, 15000)
                               .section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
        return false;
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
            display_);
    RunTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys, display_);
    return true;
}

void TestStartup::ServeManifest(const QByteArray& extra)
{
    const QByteArray manifest = "{\"updateinfo\":{\"productversion\":\"3.10.0.0\","
                                "\"setupname\":\"VRELHolvikSetup.run\"" + extra + "}}";
    service_.Script(LocalService::Role::Web, "GET", QStringLiteral("/app/VersionInfo\\.dat"),
                    LocalService::ScriptedAnswer(LocalService::Response::Text(manifest)));
}

// Succeeds once the process logs that the login dialog was shown. Otherwise it returns null after
// recording the process's log lines, whether it ended or still runs, and the time.
QProcess* TestStartup::StartFirst(Sandbox& box)
{
    QProcess* first = box.Start();
    if (first->waitForStarted() && box.WaitForLine(Pid(first), kShowLoginDlg, QStringLiteral("shown")))
        return first;
    // Where it stopped, and whether it still runs.
    const QString state = first->state() == QProcess::NotRunning
                              ? QStringLiteral("ended: exit code %1, %2")
                                    .arg(first->exitCode())
                                    .arg(first->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                                     : QStringLiteral("exited"))
                              : QStringLiteral("still running");
    startFailure_ = box.LinesOf(Pid(first)) + QStringLiteral("\n(%1 at %2)")
                                                  .arg(state, QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    // A start that hangs: where its threads wait (printed line by line: a failure message is cut).
    if (first->state() != QProcess::NotRunning) {
        QProcess gdb;
        // For a process still running, gdb prints up to 15 frames for every thread. Only thread
        // and frame lines are kept, each cut to 200 characters and sent through qWarning one by
        // one.
        gdb.start(QStringLiteral("gdb"), {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(Pid(first)),
                                          QStringLiteral("-ex"), QStringLiteral("thread apply all bt 15")});
        if (gdb.waitForFinished(30000 * TimeFactor())) {
            for (const QString& line : QString::fromLocal8Bit(gdb.readAllStandardOutput()).split(QLatin1Char('\n'))) {
                if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("Thread ")))
                    qWarning("%s", qPrintable(line.left(200)));
            }
        } else {
            gdb.kill();
            gdb.waitForFinished();
        }
    }
    return nullptr;
}

void TestStartup::firstStartOrderAndAutostart()
{
    // An empty autostart file together with the stored option stands for start-at-login left on.
    Sandbox box;
    // What an earlier start of another edition might have left: start-at-login switched on.
    {
        QSettings settings(box.ConfigFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Option/AutoRunOnBoot"), true);
    }
    QDir().mkpath(QFileInfo(box.AutostartFile()).absolutePath());
    QFile entry(box.AutostartFile());
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.close();

    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));
    const qint64 pid = Pid(first);
    // steps keeps the lines of the three start steps in log order, each message cut at its first
    // comma. updateCheck records how many steps came before the update check's URL line: 2 means
    // after the start and the language and before the login.
    QStringList steps;
    int updateCheck = -1;
    const QList<LogLine> lines = box.Log();
    const QStringList startSteps{QStringLiteral("start"), QStringLiteral("Application::InitializeLanguage"),
                                 kShowLoginDlg};
    for (const LogLine& line : lines) {
        if (line.pid != pid)
            continue;
        // The update check: its own lines, between the language and the login.
        if (line.scope == QLatin1String("KOVUpdater::GetVersionInfo")
            && line.message == QStringLiteral("verInfoURL: https://localhost:29815/app/VersionInfo.dat"))
            updateCheck = steps.size();
        if (startSteps.contains(line.scope))
            steps << line.scope + QStringLiteral(" : ") + line.message.section(QLatin1Char(','), 0, 0);
    }
    QCOMPARE(steps.size(), 3);
    QCOMPARE(steps.at(0), QStringLiteral("start : 3.9.17.2"));
    QVERIFY2(steps.at(1).startsWith(QStringLiteral("Application::InitializeLanguage : language:")),
             qPrintable(steps.join(QLatin1Char('\n'))));
    QCOMPARE(steps.at(2), QStringLiteral("MainWindow::ShowLoginDlg : shown"));
    QCOMPARE(updateCheck, 2);
    // The manifest is fetched exactly once per start.
    QCOMPARE(service_.RequestsMatching(LocalService::Role::Web, "GET",
                                       QStringLiteral("/app/VersionInfo\\.dat")).size(), 1);
    // The login dialog is the one window shown.
    QVERIFY(VisibleWindows(first, display_).contains(kLoginTitle));
    QVERIFY(!VisibleWindows(first, display_).contains(kMainTitle));
    QVERIFY(first->state() == QProcess::Running);

    // The first start removes the autostart file, stores the option as false, and stores the
    // English fallback language.
    QVERIFY(!QFileInfo::exists(box.AutostartFile()));
    QSettings settings(box.ConfigFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Option/AutoRunOnBoot")).toBool(), false);
    QCOMPARE(settings.value(QStringLiteral("Option/Language")).toString(), QStringLiteral("en"));
}

void TestStartup::secondStartHandsOver()
{
    Sandbox box;
    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));
    // The login must already have been shown once, so the later count of 2 can only come from the
    // second start.
    QTRY_VERIFY_WITH_TIMEOUT(VisibleWindows(first, display_).contains(kLoginTitle), 10000);
    QCOMPARE(box.CountLines(Pid(first), kShowLoginDlg, QStringLiteral("shown")), 1);

    // The second process finds the running instance, hands over and exits with 0. It never shows a
    // login of its own.
    QProcess* second = box.Start();
    QVERIFY(second->waitForFinished(15000 * TimeFactor()));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(box.WaitForLine(Pid(first), kShowMainWindow, QStringLiteral("mode 1")));
    QVERIFY(box.HasLine(Pid(second), QStringLiteral("Application::IsRunning"),
                        QStringLiteral("return true 1")));
    QVERIFY(!box.HasLine(Pid(second), kShowLoginDlg, QStringLiteral("shown")));
    // Nobody is signed in: the login dialog is brought up, the main window stays hidden.
    QTRY_COMPARE_WITH_TIMEOUT(box.CountLines(Pid(first), kShowLoginDlg, QStringLiteral("shown")), 2, 10000);
    QVERIFY(VisibleWindows(first, display_).contains(kLoginTitle));
    QVERIFY(!VisibleWindows(first, display_).contains(kMainTitle));
    QVERIFY(first->state() == QProcess::Running);
}

void TestStartup::commandIsHandedOver()
{
    Sandbox box;
    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));
    // One argument with the program's scheme is handed over as message 2.
    QProcess* second = box.Start({QStringLiteral("HOLVIK-VRELHOLVIK://chat/?team=12&account=user1")});
    QVERIFY(second->waitForFinished(15000 * TimeFactor()));
    QCOMPARE(second->exitCode(), 0);
    QVERIFY(box.WaitForLine(Pid(first), QStringLiteral("Application::OnIpcMessage"), QStringLiteral("message:2")));
    // Before a sign-in the command waits; the windows come up (the login dialog).
    QVERIFY(box.WaitForLine(Pid(first), QStringLiteral("MainWindow::ProcessCommand"),
                            QStringLiteral("no session windows")));
    QVERIFY(box.WaitForLine(Pid(first), kShowMainWindow, QStringLiteral("mode 1")));
    // Two arguments are no command: plain message 1.
    QProcess* third = box.Start({QStringLiteral("holvik-vrelholvik://chat/?team=3&account=x"),
                                 QStringLiteral("extra")});
    QVERIFY(third->waitForFinished(15000 * TimeFactor()));
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(box.WaitForLine(Pid(first), QStringLiteral("Application::OnIpcMessage"), QStringLiteral("message:1")));
}

void TestStartup::killedInstanceIsReplaced()
{
    Sandbox box;
    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));
    ::kill(pid_t(Pid(first)), SIGKILL);
    QVERIFY(first->waitForFinished(5000 * TimeFactor()));

    QProcess* next = StartFirst(box);
    QVERIFY2(next, qPrintable(QStringLiteral("the start after a crash did not become the running "
                                             "instance:\n") + startFailure_));
    // A further start handing over to next confirms that next really is the running instance.
    QProcess* after = box.Start();
    QVERIFY(after->waitForFinished(15000 * TimeFactor()));
    QCOMPARE(after->exitCode(), 0);
    QVERIFY(box.WaitForLine(Pid(next), kShowMainWindow, QStringLiteral("mode 1")));
}

void TestStartup::refusesWithoutTrayBeforeSingleInstanceCheck()
{
    // A second X server without a tray host.
    QProcess xvfb;
    // With -displayfd 1 Xvfb writes its display number on standard output once it is ready. The
    // colon is prepended to form the display name.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                        QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("800x600x24")});
    QVERIFY(xvfb.waitForStarted());
    QVERIFY(xvfb.waitForReadyRead(15000));
    const QString noTray = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine()).trimmed();

    Sandbox box;
    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));

    // On the display without a tray the program shows an ERROR box. Pressing Return there ends it
    // with exit code 1.
    QProcess* refused = box.Start({}, noTray);
    QVERIFY(refused->waitForStarted());
    const QString window = RunTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
         QStringLiteral("--name"), QStringLiteral("^ERROR$")},
        noTray, 15000);
    QVERIFY2(!window.isEmpty(), "no ERROR box on the display without a tray");
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                                        window.section(QLatin1Char('\n'), 0, 0)},
            noTray);
    RunTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}, noTray);
    QVERIFY(refused->waitForFinished(10000 * TimeFactor()));
    QCOMPARE(refused->exitStatus(), QProcess::NormalExit);
    QCOMPARE(refused->exitCode(), 1);

    // It never reached the single-instance check: the running instance heard nothing.
    QVERIFY(box.HasLine(Pid(refused), QStringLiteral("start"), QStringLiteral("3.9.17.2")));
    QVERIFY(!box.HasLine(Pid(first), QStringLiteral("Application::OnIpcMessage"),
                         QStringLiteral("message:1")));
    QVERIFY(!box.HasLine(Pid(first), kShowMainWindow, QStringLiteral("mode 1")));

    xvfb.terminate();
    xvfb.waitForFinished(5000 * TimeFactor());
}

void TestStartup::updateRefused_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<bool>("goesOn");
    // Refusing an optional update leads on to the login. With updateforce 1 a refusal ends the
    // program with exit code 0 and no login.
    QTest::newRow("optional: the login follows") << QByteArray() << true;
    QTest::newRow("mandatory: the program ends") << QByteArray(",\"updateforce\":1") << false;
}

void TestStartup::updateRefused()
{
    QFETCH(QByteArray, extra);
    QFETCH(bool, goesOn);
    ServeManifest(extra);
    Sandbox box;
    QProcess* program = box.Start();
    QVERIFY(program->waitForStarted());
    // Tab to No, then press it.
    QVERIFY2(AnswerUpdateQuestion({QStringLiteral("Tab"), QStringLiteral("Return")}),
             "no update question on the display");
    if (goesOn) {
        QVERIFY(box.WaitForLine(Pid(program), kShowLoginDlg, QStringLiteral("shown")));
        QVERIFY(program->state() == QProcess::Running);
    } else {
        QVERIFY(program->waitForFinished(15000 * TimeFactor()));
        QCOMPARE(program->exitStatus(), QProcess::NormalExit);
        QCOMPARE(program->exitCode(), 0);
        QVERIFY(!box.HasLine(Pid(program), kShowLoginDlg, QStringLiteral("shown")));
    }
    // A refused update never downloads the setup.
    QCOMPARE(service_.RequestsMatching(LocalService::Role::Web, "GET",
                                       QStringLiteral("/app/VRELHolvikSetup\\.exe")).size(), 0);
}

void TestStartup::updateRunsTheSignedSetup()
{
    // A test CA and a leaf certificate signed by it. The fake setup is signed with the leaf and
    // the CA chain and stored where the service serves files under /app.
    TestCodeSigning signing;
    const TestCodeSigning::Identity ca =
        signing.MakeCa(QStringLiteral("ca"), QStringLiteral("Marbeck Test CA"));
    const TestCodeSigning::Identity maker =
        signing.MakeLeaf(QStringLiteral("maker"), ca, QStringLiteral("Marbeck Co., Ltd."));
    const QString marker = signing.Path(QStringLiteral("marker"));
    QVERIFY(TestCodeSigning::WriteFakeSetup(signing.Path(QStringLiteral("setup")), marker, 4096));
    QDir().mkpath(service_.DataDir() + QStringLiteral("/app"));
    QVERIFY(signing.Sign(signing.Path(QStringLiteral("setup")), maker, {ca.certificate},
                         service_.DataDir() + QStringLiteral("/app/VRELHolvikSetup.exe")));
    QVERIFY2(signing.IsValid(), qPrintable(signing.LastError()));
    ServeManifest(QByteArray());

    Sandbox box;
    // The program trusts the test CA for update signatures only through this edition setting.
    box.SetEditionSetting(QStringLiteral("UpdateCaFile"), ca.certificate);
    QProcess* program = box.Start();
    QVERIFY(program->waitForStarted());
    // Yes has the focus.
    QVERIFY2(AnswerUpdateQuestion({QStringLiteral("Return")}), "no update question on the display");
    // Accepting the update ends the program with code 0 before any login.
    QVERIFY(program->waitForFinished(30000 * TimeFactor()));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
    // The marker is filled once the setup has run, possibly after the program exited, hence the
    // wait. It must then hold "/silent" and a newline.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 10000);
    QFile written(marker);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("/silent\n"));
    QVERIFY(!box.HasLine(Pid(program), kShowLoginDlg, QStringLiteral("shown")));
    // The run must also have logged a successful signature check.
    QVERIFY(box.HasLine(Pid(program), QStringLiteral("VerifyThread::run"),
                        QStringLiteral("Verify Signature finish : success")));
}

void TestStartup::loginWindowWithoutWebEngineOrSound_data()
{
    QTest::addColumn<bool>("preloaded");
    QTest::newRow("as shipped: none of them") << false;
    // Loaded with every symbol bound at once: the program has all the modules need of it.
    QTest::newRow("modules put in at start: they bind to the program") << true;
}

void TestStartup::loginWindowWithoutWebEngineOrSound()
{
    QFETCH(bool, preloaded);
    const QString folder = qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR");
    const QStringList modules{QStringLiteral("libholvik_web.so"), QStringLiteral("libholvik_sound.so")};
    for (const QString& module : modules)
        QVERIFY2(QFileInfo::exists(folder + QLatin1Char('/') + module), qPrintable(module));
    Sandbox box;
    if (preloaded) {
        // Loads both modules into the program at start. LD_BIND_NOW resolves every symbol at load
        // time, so a symbol the program does not provide stops the start.
        box.SetEnvironment(QStringLiteral("LD_PRELOAD"),
                           folder + QLatin1Char('/') + modules.at(0) + QLatin1Char(':') + folder + QLatin1Char('/')
                               + modules.at(1));
        box.SetEnvironment(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
    }
    QProcess* first = StartFirst(box);
    QVERIFY2(first, qPrintable(startFailure_));
    // File names as mapped: versioned ones end in their full version.
    const QStringList mapped = MappedLibraries(Pid(first));
    const auto maps = [&mapped](const char* start) {
        return std::any_of(mapped.cbegin(), mapped.cend(),
                           [start](const QString& file) { return file.startsWith(QLatin1String(start)); });
    };
    QVERIFY2(maps("libHolvikapi.so"), qPrintable(mapped.join(QLatin1Char(' '))));
    // Without preloading, neither module nor the web or multimedia libraries may be mapped by the
    // time the login is shown.
    QCOMPARE(maps("libholvik_web.so"), preloaded);
    QCOMPARE(maps("libholvik_sound.so"), preloaded);
    QCOMPARE(maps("libQt5WebKit"), preloaded);
    QCOMPARE(maps("libQt5Multimedia"), preloaded);
    // No picture read before sign-in goes through the image-format plugins, which each bring their
    // libraries: not while the login window comes up, nor in the work put off until after its
    // first paint (the tray icon).
    QVERIFY(box.WaitForLine(Pid(first), QStringLiteral("MainWindow::ShowLoginDlg/afterPaint"), QStringLiteral("tray icon")));
    const QStringList plugins = ImageFormatPlugins(Pid(first));
    QVERIFY2(plugins.isEmpty(), qPrintable(plugins.join(QLatin1Char(' '))));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
