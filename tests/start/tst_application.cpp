/*
 * Checks the one Application object that main builds after preparing the process environment and
 * leftover config, and the singletons it sets up. QtTest runs the slots in declaration order, and
 * they share that object, so some tests depend on the ones before them.
 * runningInstanceHandlesMessages leaves a hidden login dialog that updater deletes. agreement
 * moves the edition type to 3 and back to 4. storedLanguageIsUsed changes the stored language,
 * which languageFallsBackToEnglish clears first.
 */
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "login/AgreementDlg.h"
#include "login/KOVUpdater.h"
#include "login/LoginDlg.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "platform/AutostartEntry.h"
#include "platform/IpcMemory.h"
#include "resources/HolvikResources.h"
#include "start/Application.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtTest/QtTest>

// The application object as start-up leaves it. The process was prepared before the object was
// made: German system locale, a stored text scale that is no number, start-at-login switched on
// with its autostart file present, and a 120-dpi screen.
class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void editionTypeFourRemovesAutostart();
    void badTextScaleTakenAsHundred();
    void namesVersionAndIcon();
    void languageFallsBackToEnglish();
    void storedLanguageIsUsed_data();
    void storedLanguageIsUsed();
    void defaultFont();
    void readCommand_data();
    void readCommand();
    void runningInstanceHandlesMessages();
    void updater();
    void agreement();
    void presenceFlagAcrossThreads();
};

namespace {
// The Application constructed in main; every test reaches the same instance through it.
Application* App()
{
    return Application::Instance();
}

// Looks up text in the "QObject" context, where the strings checked against the catalogues that
// InitializeLanguage loads are found.
QString Translate(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}
}  // namespace

void TestApplication::editionTypeFourRemovesAutostart()
{
    // Edition type 4 makes start-up delete the autostart file that main wrote and store the
    // start-at-login option as false.
    QCOMPARE(EditionConfig::GetInstance()->editionType_, 4);
    QVERIFY(!QFileInfo::exists(AutostartEntry::FilePath(QStringLiteral("VrelHolvik"))));
    QCOMPARE(GlobalConfig::GetInstance()->AutoRunOnBoot(), false);
}

void TestApplication::badTextScaleTakenAsHundred()
{
    // The stored "large" is no number and reads back as 0, yet text size is left unscaled:
    // ScaledSize(10, true) stays 10.
    QCOMPARE(GlobalConfig::GetInstance()->TextScale(), 0);
    // The 120 dpi that main injects over the 96 base gives 1.25. Scale(10) is then 10 × 1.25 =
    // 12.5, which comes back as 12.
    QCOMPARE(DpiUtil::ScaleFactor(), 1.25f);
    QCOMPARE(FontHelper::ScaledSize(10, true), 10);
    QCOMPARE(DpiUtil::Scale(10), 12);
}

void TestApplication::namesVersionAndIcon()
{
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VrelHolvik"));
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("VrelHolvik"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("3.9.17.2"));
    // Closing the last window must not quit the program.
    QVERIFY(!QApplication::quitOnLastWindowClosed());
    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestApplication::languageFallsBackToEnglish()
{
    // The locale comes from LC_ALL and LANG set in main. German has no catalogue here, so the
    // stored choice falls back to English.
    QCOMPARE(QLocale::system().language(), QLocale::German);
    // No language stored, as at the first start (an earlier test may have stored one).
    GlobalConfig::GetInstance()->SetLanguage(QString());
    QVERIFY(App()->InitializeLanguage());
    // The fallback is written back, so the next start reads "en" as stored.
    QCOMPARE(GlobalConfig::GetInstance()->Language(), QStringLiteral("en"));
    QCOMPARE(Translate("Can't support tray icon."), QStringLiteral("The tray icon is not supported."));
}

void TestApplication::storedLanguageIsUsed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("error");
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("ja") << QStringLiteral("エラー");
    QTest::newRow("zh-TW") << QStringLiteral("zh-TW") << QStringLiteral("zh-TW")
                           << QStringLiteral("錯誤");
    QTest::newRow("ko") << QStringLiteral("ko") << QStringLiteral("ko") << QStringLiteral("오류");
    // A stored code with no catalogue is replaced by "en", both in use and in the stored setting.
    QTest::newRow("no catalogue") << QStringLiteral("xx") << QStringLiteral("en")
                                  << QStringLiteral("Error");
}

void TestApplication::storedLanguageIsUsed()
{
    QFETCH(QString, stored);
    QFETCH(QString, used);
    QFETCH(QString, error);
    GlobalConfig::GetInstance()->SetLanguage(stored);
    QVERIFY(App()->InitializeLanguage());
    QCOMPARE(GlobalConfig::GetInstance()->Language(), used);
    QCOMPARE(Translate("ERROR"), error);
}

void TestApplication::defaultFont()
{
    QVERIFY(App()->InitializeFont());
    QCOMPARE(QApplication::font().family(), QString::fromUtf8("맑은 고딕"));
    QCOMPARE(QApplication::font().styleStrategy(), QFont::PreferAntialias);
}

void TestApplication::readCommand_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("result");
    QTest::addColumn<quint64>("team");
    QTest::addColumn<QString>("account");
    // Sentinels that readCommand puts into both outputs before reading. A row that expects them
    // shows that ReadCommand left that output alone.
    const quint64 untouched = 777;
    const QString keep = QStringLiteral("keep");
    QTest::newRow("chat") << QByteArray("chat/?team=12&account=user1") << true << quint64(12)
                          << QStringLiteral("user1");
    // A bare word with no query still counts as a command: true, outputs untouched.
    QTest::newRow("no query") << QByteArray("chat") << true << untouched << keep;
    // A pair with a second "=" is skipped as a whole, but the following account pair is still
    // read.
    QTest::newRow("pair with two =") << QByteArray("chat/?team=12=3&account=a") << true
                                     << untouched << QStringLiteral("a");
    // A team value that does not parse as a number is written as 0 rather than left alone.
    QTest::newRow("team not a number") << QByteArray("chat/?team=abc") << true << quint64(0) << keep;
    // Only "chat" fills the outputs; another word returns true and reads nothing.
    QTest::newRow("other word") << QByteArray("open/?team=5&account=b") << true << untouched
                                << keep;
    // "dummy" is the one stored value for which ReadCommand reports no command.
    QTest::newRow("placeholder") << QByteArray("dummy") << false << untouched << keep;
    // Keys it does not know and the empty pair between "&&" are passed over.
    QTest::newRow("unknown keys") << QByteArray("chat/?room=3&&account=c") << true << untouched
                                  << QStringLiteral("c");
}

void TestApplication::readCommand()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, result);
    QFETCH(quint64, team);
    QFETCH(QString, account);
    IpcMemory writer;
    // The same key ReadCommand reads: the application GUID followed by "_Command".
    writer.SetKey(EditionConfig::GetInstance()->GetAppGuid() + QStringLiteral("_Command"));
    QVERIFY(writer.Write(stored));
    quint64 readTeam = 777;
    QString readAccount = QStringLiteral("keep");
    QCOMPARE(App()->ReadCommand(&readTeam, &readAccount), result);
    QCOMPARE(readTeam, team);
    QCOMPARE(readAccount, account);

    // After ClearCommand the segment holds no command, so a second read returns false whatever was
    // stored.
    App()->ClearCommand();
    QVERIFY(!App()->ReadCommand(&readTeam, &readAccount));
}

void TestApplication::runningInstanceHandlesMessages()
{
    const QString guid = EditionConfig::GetInstance()->GetAppGuid();
    // The single-instance segment of a killed instance, still held for a moment after it ended
    // (here by another attachment): the free instance lock shows that nobody runs.
    IpcMemory leftover;
    leftover.SetKey(guid + QStringLiteral("_Single"));
    QVERIFY(leftover.Write(guid.toUtf8()));
    // IsRunning must decide by the instance lock, not by the mere presence of the "_Single"
    // segment.
    QVERIFY(!App()->IsRunning());
    leftover.Detach();
    MainWindow* window = App()->GetMainWindow();

    // Nobody is signed in: bringing the windows up shows the login dialog, not the main window.
    IpcClient client;
    QVERIFY(client.SendMessage(guid, 1));
    QTRY_VERIFY(LoginDlg::FindInstance() && LoginDlg::FindInstance()->isVisible());
    LoginDlg* dialog = LoginDlg::FindInstance();
    QVERIFY(!window->isVisible());
    dialog->hide();

    // Message 2 goes with a command left in the "_Command" segment. The instance shows the login,
    // and the command stays stored, so ReadCommand below still finds it.
    IpcMemory writer;
    writer.SetKey(guid + QStringLiteral("_Command"));
    QVERIFY(writer.Write("chat/?team=4&account=colleague"));
    IpcClient second;
    QVERIFY(second.SendMessage(guid, 2));
    QTRY_VERIFY(dialog->isVisible());
    // The command waits for a signed-in session whose organisation is loaded.
    quint64 team = 0;
    QString account;
    QVERIFY(App()->ReadCommand(&team, &account));
    QCOMPARE(team, quint64(4));
    QCOMPARE(account, QStringLiteral("colleague"));
    dialog->hide();

    // An unknown message is heard, and shows nothing.
    QSignalSpy heard(&App()->MessageServer(), &IpcServer::sig_ipcMessage);
    IpcClient other;
    QVERIFY(other.SendMessage(guid, 9));
    QTRY_COMPARE(heard.size(), 1);  // the program's own handling comes first
    QVERIFY(!dialog->isVisible());
    QVERIFY(!window->isVisible());
    // Removes the main window so that updater starts with none.
    delete window;
}

void TestApplication::updater()
{
    // With the update check off the updater closes by itself and start-up goes on. While it
    // waits out its pause the login's windows are made, hidden; the tray icon comes with the login
    // window.
    delete LoginDlg::FindInstance();
    QVERIFY(!MainWindow::FindInstance());
    EditionConfig::GetInstance()->updateEnabled_ = false;
    // False is the result with which start-up goes on to the login.
    QVERIFY(!App()->RunUpdater());
    MainWindow* window = MainWindow::FindInstance();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    LoginDlg* login = LoginDlg::FindInstance();
    QVERIFY(login);
    QVERIFY(!login->isVisible());
    QVERIFY(!TrayManager::GetInstance()->GetTrayIcon());
    QCOMPARE(App()->GetMainWindow(), window);
    window->ShowLoginDlg();
    QVERIFY(login->isVisible());
    QTRY_VERIFY(TrayManager::GetInstance()->GetTrayIcon());
    QVERIFY(TrayManager::GetInstance()->GetTrayIcon()->isVisible());
    // Deleting the main window also takes the tray icon away.
    delete window;
    QVERIFY(!TrayManager::GetInstance()->GetTrayIcon());
    delete login;

    // A forced Accepted from the updater dialog makes RunUpdater return true. Rejected is set back
    // for anything that runs later.
    KOVUpdater::SetResultForTest(QDialog::Accepted);
    QVERIFY(App()->RunUpdater());
    KOVUpdater::SetResultForTest(QDialog::Rejected);
}

void TestApplication::agreement()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    // Under edition 4 a dialog result of 0 would be a refusal, yet ShowAgreement returns true
    // because nothing is asked.
    AgreementDlg::SetResultForTest(0);
    QVERIFY(App()->ShowAgreement());  // not asked in this edition
    edition->editionType_ = 3;
    QVERIFY(!App()->ShowAgreement());
    AgreementDlg::SetResultForTest(1);
    QVERIFY(App()->ShowAgreement());
    // Esc or the close box at start: refused, so main() ends before the main window.
    AgreementDlg::SetResultForTest(-1);
    // The single-shot fires once the modal dialog's own event loop is running. It either sends Esc
    // to the dialog or closes it, and both paths must give false.
    for (const bool escape : {true, false}) {
        QTimer::singleShot(0, [escape] {
            auto* dialog = qobject_cast<AgreementDlg*>(QApplication::activeModalWidget());
            if (dialog && escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else if (dialog)
                dialog->close();
        });
        QVERIFY(!App()->ShowAgreement());
    }
    // Restores the edition type that main's start-up set, for the tests after this one.
    edition->editionType_ = 4;
}

void TestApplication::presenceFlagAcrossThreads()
{
    QCOMPARE(IsPresenceActive(), false);
    // The flag is set on another thread and read here only after wait() returns, so the write has
    // finished before the read.
    QThread* writer = QThread::create([] { SetPresenceActive(true); });
    writer->start();
    QVERIFY(writer->wait(5000));
    delete writer;
    QCOMPARE(IsPresenceActive(), true);
    SetPresenceActive(false);
}

int main(int argc, char* argv[])
{
    // The temporary runtime folder, set before Application exists, keeps this run's IPC segments
    // apart from others. It lives until main returns.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // LANGUAGE would take precedence over LC_ALL and LANG, so it is removed to make the system
    // locale German.
    qunsetenv("LANGUAGE");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");

    // The state an earlier start left behind.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir(config + QStringLiteral("/VrelHolvik")).removeRecursively();
    {
        // Written in its own scope so QSettings flushes the file before Application reads it.
        QSettings settings(config + QStringLiteral("/VrelHolvik/VrelHolvik/VrelHolvik.ini"),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Option/AutoRunOnBoot"), true);
        settings.setValue(QStringLiteral("Option/TextScale"), QStringLiteral("large"));
    }
    // An autostart entry for start-up to remove. If it cannot be written, main returns 2 before
    // any test runs.
    QDir().mkpath(config + QStringLiteral("/autostart"));
    QFile entry(config + QStringLiteral("/autostart/VrelHolvik.desktop"));
    if (!entry.open(QIODevice::WriteOnly))
        return 2;
    entry.write("[Desktop Entry]\nType=Application\nExec=/old/Holvik\n");
    entry.close();
    // Injected before Application is made, so the scale computed at start-up uses 120 dpi.
    DpiUtil::SetLogicalDpiSourceForTest([] { return qreal(120); });

    HolvikInitResources();
    // Application sees only the program name; the test arguments go to qExec alone.
    int appArgc = 1;
    Application app(appArgc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
