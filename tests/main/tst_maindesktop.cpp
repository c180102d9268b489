// The main window on the display with the tray host: the tray icon's pictures and menu, clicks on
// the icon made through XTest, a host without double clicks, balloon clicks, the menu's texts from
// the English catalogue; and the keyboard-hook library the project builds, loaded from the
// edition's hook folder, turning two real Caps Lock presses into quick chat.

#include "tests/support/AnnouncementLog.h"

#include "events/NotifyWidget.h"
#include "events/PushNotifier.h"
#include "main/TrayManager.h"
#include "org/TeamPool.h"
#include "platform/KeyHookEvent.h"
#include "platform/KeyHookLibrary.h"
#include "platform/TrayHost.h"
#include "tests/main/SessionWorld.h"

#include <QtCore/QTranslator>
#include <QtGui/QIcon>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>

using namespace SessionFixture;

namespace {

QImage Picture(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Resource(const char* path)
{
    return Picture(QIcon(QLatin1String(path)));
}

}  // namespace

class TestMainDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pictures();
    void menuEntries_data();
    void menuEntries();
    void clicksOnTheIcon();
    void hostWithoutDoubleClicks();
    void balloonClicked();
    void englishCatalogueTexts();
    void capsLockTwiceOpensQuickChat();

private:
    TrayManager* Tray() const { return TrayManager::GetInstance(); }
    QImage Shown() const { return Picture(Tray()->GetTrayIcon()->icon()); }
    QStringList EnabledEntries() const;
    // A press and release at the middle of the tray icon, `count` times in a row.
    void ClickIcon(int count);
    void PressKey(KeySym sym);

    SessionWorld world_;
    Display* display_ = nullptr;
};

void TestMainDesktop::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs the display with the tray host");
    QVERIFY(world_.Start());
    display_ = XOpenDisplay(nullptr);
    QVERIFY(display_);
    QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 5000);
    QVERIFY(Tray()->GetTrayIcon()->isVisible());
}

void TestMainDesktop::init()
{
    QVERIFY(world_.Reset());
    TrayHost::SetReportsDoubleClicksForTest(1);
}

void TestMainDesktop::cleanup()
{
    TrayHost::SetReportsDoubleClicksForTest(-1);
    KeyHookEvent::SetClockForTest(nullptr);
    MainWindow::SetClockForTest([this] { return world_.now; });
    world_.SignOut();
}

void TestMainDesktop::cleanupTestCase()
{
    if (display_)
        XCloseDisplay(display_);
    world_.Stop();
}

QStringList TestMainDesktop::EnabledEntries() const
{
    QStringList enabled;
    for (QAction* action : Tray()->GetMenu()->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->objectName();
    }
    return enabled;
}

void TestMainDesktop::ClickIcon(int count)
{
    const QRect icon = Tray()->GetTrayIcon()->geometry();
    QVERIFY(icon.isValid());
    XTestFakeMotionEvent(display_, -1, icon.center().x(), icon.center().y(), 0);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(display_, 1, True, 0);
        XTestFakeButtonEvent(display_, 1, False, 0);
    }
    XFlush(display_);
}

void TestMainDesktop::PressKey(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display_, sym);
    XTestFakeKeyEvent(display_, code, True, 0);
    XTestFakeKeyEvent(display_, code, False, 0);
    XFlush(display_);
}

void TestMainDesktop::pictures()
{
    // Signed out.
    Tray()->UpdateIcon();
    QCOMPARE(Tray()->ShownState(), int(TrayManager::state_logout));
    QCOMPARE(Shown(), Resource(":/Holvik/image/customer/vrelholvik/icon_logout.ico"));
    QVERIFY(Tray()->MakeIcon(6).isNull());
    QVERIFY(Tray()->MakeIcon(-1).isNull());

    QVERIFY(world_.SignInMina(false));
    // The sample account has unread notifications: the panel's counts from the service show them.
    QTRY_COMPARE(Tray()->ShownState(), int(TrayManager::state_new));
    world_.window->GetNotifyWidget()->SetCountsForTest(0, 0, 0);
    QCOMPARE(Tray()->ShownState(), int(TrayManager::state_main));
    QCOMPARE(Shown(), Resource(":/Holvik/image/customer/vrelholvik/icon_main.ico"));
    // The same state again leaves the icon set as it is (a new one repaints the tray cell).
    const qint64 iconKey = Tray()->GetTrayIcon()->icon().cacheKey();
    Tray()->UpdateIcon();
    QCOMPARE(Tray()->GetTrayIcon()->icon().cacheKey(), iconKey);
    // Presence inactive, one unread general notification.
    world_.idleMs = 3600000;
    world_.window->CheckIdle(false);
    QTRY_COMPARE(Tray()->ShownState(), int(TrayManager::state_empty));
    world_.window->GetNotifyWidget()->SetCountsForTest(0, 1, 0);
    QCOMPARE(Tray()->ShownState(), int(TrayManager::state_new_empty));
    QCOMPARE(Shown(), Resource(":/Holvik/image/customer/vrelholvik/icon_new_empty.ico"));
    // The edition has no lock picture of its own: the common one.
    world_.window->StartAppLock();
    QCOMPARE(Tray()->ShownState(), int(TrayManager::state_lock));
    QCOMPARE(Shown(), Resource(":/Holvik/image/icon_lock.ico"));
    QVERIFY(Shown() != Resource(":/Holvik/image/customer/vrelholvik/icon_logout.ico"));
    world_.window->EndAppLock();
    // The logged-out picture again after the session.
    world_.SignOut();
    QCOMPARE(Tray()->ShownState(), int(TrayManager::state_logout));
}

void TestMainDesktop::menuEntries_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("enabled");
    const QString version = QStringLiteral("trayVersionAction_");
    const QString lock = QStringLiteral("trayLockAction_");
    const QString logout = QStringLiteral("trayLogoutAction_");
    const QString quit = QStringLiteral("trayQuitAction_");
    QTest::newRow("signed out") << QStringLiteral("signed out") << QStringList{version, quit};
    QTest::newRow("locked") << QStringLiteral("locked") << QStringList{version, logout, quit};
    QTest::newRow("no team") << QStringLiteral("no team") << QStringList{version, lock, logout, quit};
    QTest::newRow("signed in")
        << QStringLiteral("signed in")
        << QStringList{QStringLiteral("trayMainAction_"), QStringLiteral("trayColleaguesAction_"),
                       QStringLiteral("trayConversationsAction_"), version, lock, logout, quit};
}

void TestMainDesktop::menuEntries()
{
    QFETCH(QString, state);
    QFETCH(QStringList, enabled);
    if (state == QLatin1String("no team")) {
        world_.edition->editionType_ = 0;
        world_.service.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), Answer(Response::Empty(204)));
    }
    if (state != QLatin1String("signed out"))
        QVERIFY(world_.SignInMina(state != QLatin1String("no team")));
    if (state == QLatin1String("locked"))
        world_.window->StartAppLock();
    QCOMPARE(TeamPool::GetTeamCount() == 0, state == QLatin1String("no team") || state == QLatin1String("signed out"));
    // The host asks for the menu.
    emit Tray()->GetTrayIcon()->activated(QSystemTrayIcon::Context);
    QCOMPARE(EnabledEntries(), enabled);
}

void TestMainDesktop::clicksOnTheIcon()
{
    // Signed out, the login dialog put away.
    world_.window->ShowLoginDlg();
    LoginDlg* dialog = LoginDlg::FindInstance();
    dialog->hide();
    QTRY_VERIFY(Tray()->GetTrayIcon()->geometry().isValid());
    QList<int> activations;
    const QMetaObject::Connection heard =
        connect(Tray()->GetTrayIcon(), &QSystemTrayIcon::activated,
                [&activations](QSystemTrayIcon::ActivationReason reason) { activations << int(reason); });
    ClickIcon(1);
    // One click reaches the icon as a trigger, which opens nothing on a host with double clicks.
    QTRY_COMPARE_WITH_TIMEOUT(activations, QList<int>{int(QSystemTrayIcon::Trigger)}, 5000);
    disconnect(heard);
    QVERIFY(!dialog->isVisible());
    ClickIcon(2);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
    QVERIFY(!dialog->IsLockMode());
}

void TestMainDesktop::hostWithoutDoubleClicks()
{
    world_.window->ShowLoginDlg();
    LoginDlg* dialog = LoginDlg::FindInstance();
    dialog->hide();
    emit Tray()->GetTrayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!dialog->isVisible());
    // A StatusNotifierItem host reports one activation per click: it opens the windows.
    TrayHost::SetReportsDoubleClicksForTest(0);
    emit Tray()->GetTrayIcon()->activated(QSystemTrayIcon::Trigger);
    QVERIFY(dialog->isVisible());
    // The middle click does nothing on any host.
    dialog->hide();
    emit Tray()->GetTrayIcon()->activated(QSystemTrayIcon::MiddleClick);
    QVERIFY(!dialog->isVisible());
}

void TestMainDesktop::balloonClicked()
{
    const AnnouncementLog announced;
    emit Tray()->GetTrayIcon()->messageClicked();
    QCOMPARE(announced.calls, QStringList{QStringLiteral("ShowMainWindow")});
}

void TestMainDesktop::englishCatalogueTexts()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(&english);
    Tray()->Retranslate();
    QStringList texts;
    for (QAction* action : Tray()->GetMenu()->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    QCoreApplication::removeTranslator(&english);
    Tray()->Retranslate();
    QCOMPARE(texts, (QStringList{QStringLiteral("Main window"), QStringLiteral("Colleagues window"),
                                 QStringLiteral("Conversations window"), QStringLiteral("Program info"),
                                 QStringLiteral("Switch to lock"), QStringLiteral("Log out"), QStringLiteral("Exit")}));
    QCOMPARE(Tray()->GetMenu()->actions().first()->text(), QStringLiteral("Main Window"));
}

namespace {

// The hook's press times, moved on by the test once each press has been handled.
std::atomic<qint64> g_pressClock{1000000};

qint64 PressClock()
{
    return g_pressClock.load();
}

}  // namespace

void TestMainDesktop::capsLockTwiceOpensQuickChat()
{
    // The hook library from the edition's folder; the presses stamped by the library on a clock
    // of the test's, so that their gaps do not depend on how soon the library sees them.
    world_.edition->keyHookFolder_ = qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR");
    MainWindow::SetClockForTest({});
    KeyHookEvent::SetClockForTest(&PressClock);
    const LogTail log;
    world_.window->InitKeyHook();
    QVERIFY(KeyHookLibrary::GetInstance()->IsLoaded());
    QVERIFY(log.Text().contains("MainWindow::InitKeyHook : KeyHook [1,1,1,1]"));
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    int presses = 0;
    const auto press = [&](qint64 afterMs) {
        g_pressClock += afterMs;
        PressKey(XK_Caps_Lock);
        ++presses;
        return QTest::qWaitFor([&] { return log.Text().count("WM_USER_QUICK_KEY [20]") >= presses; }, 5000);
    };
    // Too slow for a double press: the second press decides as it is handled.
    QVERIFY(press(0));
    QVERIFY(press(400));
    QVERIFY(!SessionWorld::QuickChatShown());
    QVERIFY(press(400));
    QVERIFY(press(100));
    QVERIFY(SessionWorld::QuickChatShown());
}

QTEST_MAIN(TestMainDesktop)
#include "tst_maindesktop.moc"
