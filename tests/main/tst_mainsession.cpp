// The main window's session against the local service: the log-out with its reasons and forced
// log-outs, lock mode and the automatic lock, the presence reports, sleep and resume, the end of
// the desktop session, the user events of the event channel, the user without a team, the
// invitation after a first team and the post composer.

#include "api/CustomEventNotify.h"
#include "api/TeamRecords.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "config/MainConfigDlg.h"
#include "events/PushNotifier.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "org/TeamComboBox.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/TrayManager.h"
#include "main/WebView.h"
#include "profile/UserExtra.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"
#include "tests/main/SessionWorld.h"
#include "tests/support/AnnouncementLog.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtGui/QSessionManager>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

using namespace SessionFixture;

namespace {

// The times of the log lines that contain `text`.
QVector<QDateTime> LineTimes(const QByteArray& log, const QByteArray& text)
{
    QVector<QDateTime> times;
    for (const QByteArray& line : log.split('\n')) {
        if (line.contains(text) && line.startsWith('['))
            times << QDateTime::fromString(QString::fromLatin1(line.mid(1, 23)), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }
    return times;
}

// What the top bar says to a user who may not make teams.
const QString kNoPermission = QStringLiteral("You do not have permission.");

// The top bar's open invitation page; null when none is open.
WebView* InviteView()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<WebView*>(window);
        if (view && view->isVisible() && view->windowTitle().endsWith(QLatin1String("Invite Team")))
            return view;
    }
    return nullptr;
}

QList<AddNewFeedDlg*> Composers()
{
    QList<AddNewFeedDlg*> composers;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* composer = qobject_cast<AddNewFeedDlg*>(window))
            composers << composer;
    }
    return composers;
}

feedgroups_info Group(quint64 index, bool writable)
{
    feedgroups_info group;
    group.team = 1;
    group.feedgroup = index;
    group.groupname = QStringLiteral("group %1").arg(index);
    group.writable = writable;
    return group;
}

}  // namespace

class TestMainSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(world_.Start()); }
    void init() { QVERIFY(world_.Reset()); }
    void cleanup();
    void cleanupTestCase() { world_.Stop(); }

    void forcedLogOuts_data();
    void forcedLogOuts();
    void quietLogOuts_data();
    void quietLogOuts();
    void quitWhileSignedOutQuitsAtOnce();
    void logOutReportsThenShowsTheLoginDialog();
    void logOutWithoutTheAuthHostIsImmediate();
    void logOutOverAnOpenMessageBox();
    void logOutEndedEarlyTakesItsLastStepAlong();
    void lockHidesAndUnlockRestores();
    void automaticLock_data();
    void automaticLock();
    void osLockMakesPresenceInactive();
    void suspendAndResume();
    void resumeWithoutTheAuthHostLogsOut();
    void presenceReports();
    void idleChoiceOfSettingsTakesEffect();
    void presenceFailuresAdoptedAtTheTwentieth();
    void presenceAskedForWhatIsOnScreen();
    void sessionEnd_data();
    void sessionEnd();
    void userEventsOfColleagues();
    void ownLastTeamLeft_data();
    void ownLastTeamLeft();
    void invitationAfterTheFirstTeam_data();
    void invitationAfterTheFirstTeam();
    void postComposer();

private:
    MainWindow* Window() const { return world_.window; }
    // Queues a user event on mina's poll.
    void QueueUserEvent(const char* action, quint64 team, const QVector<quint64>& users);
    // Makes the library's authentication host a port that refuses connections.
    void CloseAuthHost();
    // Mina's conversations, as the conversations page loads them when it first shows.
    RoomListDlg* LoadRooms();

    SessionWorld world_;
    RefusingPort closedPort_;
};

void TestMainSession::cleanup()
{
    // The desktop awake and unlocked again, no automatic lock, and the answers and timers of the
    // test's session done before the next begins.
    if (UserConfig* config = UserConfig::GetInstance())
        config->SetAutoLockTime(0);
    MainWindow::HoldLogOutStepForTest(false);
    world_.SignOut();
    emit world_.system->sig_SessionLockChanged(false);
    emit world_.system->sig_Resume();
    QTest::qWait(50);
    for (AddNewFeedDlg* composer : Composers())
        delete composer;
}

void TestMainSession::QueueUserEvent(const char* action, quint64 team, const QVector<quint64>& users)
{
    QJsonArray ids;
    for (const quint64 user : users)
        ids.append(double(user));
    world_.service.State().PushEvent(
        Holvikapi::GetAccessToken(),
        QJsonObject{{QStringLiteral("type"), QStringLiteral("user.%1").arg(QLatin1String(action))},
                    {QStringLiteral("user"), QJsonObject{{QStringLiteral("team"), double(team)}, {QStringLiteral("users"), ids}}}});
}

RoomListDlg* TestMainSession::LoadRooms()
{
    RoomListDlg* rooms = Window()->GetRoomListDlg();
    rooms->ReloadRooms();
    return QTest::qWaitFor([rooms] { return rooms->HasRoom(502) && rooms->HasRoom(503); }, 10000) ? rooms : nullptr;
}

void TestMainSession::CloseAuthHost()
{
    QVERIFY(closedPort_.Port() != 0);
    Holvikapi::SetServerInfo(ServerAt(QStringLiteral("localhost:%1").arg(closedPort_.Port()), "auth"),
                             ServerOf(world_.service, Role::Edge, "edge"), ServerOf(world_.service, Role::Event, "event"),
                             ServerOf(world_.service, Role::File, "file"));
}

// ---- log-out

void TestMainSession::forcedLogOuts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("forgetsTheToken");
    const QString disconnected = QStringLiteral("You are disconnected.\nCheck internet connection.");
    QTest::newRow("1 poll errors") << int(nt_event_logout) << disconnected << false;
    QTest::newRow("2 a request failed again") << int(nt_api_logout) << disconnected << false;
    QTest::newRow("3 password changed") << int(nt_user_password) << QStringLiteral("Session is expired. Retry login.") << true;
    QTest::newRow("4 signed in elsewhere") << int(nt_user_multilogin)
                                           << QStringLiteral("You have been signed out of another PC and forcibly logged out.")
                                           << true;
    QTest::newRow("5 dropped") << int(nt_user_drop) << QStringLiteral("Session is dropped. logout.") << true;
}

void TestMainSession::forcedLogOuts()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(bool, forgetsTheToken);
    QVERIFY(world_.SignInMina(false));
    GlobalConfig::GetInstance()->SetAutoLoginToken(QStringLiteral("stored-refresh"));
    GlobalConfig::GetInstance()->SetAutoLogin(true);
    QCoreApplication::postEvent(Window(), new CustomEventNotify(code));
    QTRY_COMPARE_WITH_TIMEOUT(world_.BoxTexts(), QStringList{message}, 10000);
    QCOMPARE(world_.boxes.first().title, QStringLiteral("Holvik"));
    QVERIFY(!Window()->IsSignedIn());
    QCOMPARE(HasOption(QStringLiteral("Token")), !forgetsTheToken);
    QCOMPARE(GlobalConfig::GetInstance()->AutoLogin(), !forgetsTheToken);
    QVERIFY(LoginDlg::FindInstance()->isVisible());
}

void TestMainSession::quietLogOuts_data()
{
    QTest::addColumn<int>("reason");
    QTest::newRow("2 the user") << int(MainWindow::logout_user);
    QTest::newRow("8 single-sign-on log-off") << int(MainWindow::logout_sso);
}

void TestMainSession::quietLogOuts()
{
    QFETCH(int, reason);
    QVERIFY(world_.SignInMina(false));
    Window()->StartLogOut(reason);
    QTRY_VERIFY_WITH_TIMEOUT(LoginDlg::FindInstance()->isVisible(), 10000);
    // The log-out's answers, which could still show a box, have come back.
    QVERIFY(world_.RequestsBack());
    QVERIFY(world_.boxes.isEmpty());
    QCOMPARE(world_.quits, 0);
}

void TestMainSession::quitWhileSignedOutQuitsAtOnce()
{
    Window()->ShowLoginDlg();
    Window()->StartLogOut(MainWindow::logout_quit);
    QCOMPARE(world_.quits, 1);
    QVERIFY(!LoginDlg::FindInstance()->isVisible());
    QVERIFY(world_.boxes.isEmpty());
}

void TestMainSession::logOutReportsThenShowsTheLoginDialog()
{
    QVERIFY(world_.SignInMina(false));
    world_.service.ClearRequests();
    const LogTail log;
    // The dialog's step is held until the reports are in, however long they take on their way.
    MainWindow::HoldLogOutStepForTest(true);
    QElapsedTimer clock;
    clock.start();
    Window()->StartLogOut(MainWindow::logout_user);
    QVERIFY(!Window()->IsSignedIn());
    QVERIFY(!LoginDlg::FindInstance()->isVisible());
    // The away report and the PC status after it go out before the dialog shows.
    QTRY_COMPARE_WITH_TIMEOUT(world_.PresenceTargets(),
                              (QStringList{QStringLiteral("PUT /v3/events/0"), QStringLiteral("PUT /v1/user/pcstatus?pc=off_line")}),
                              10000 * TimeFactor());
    QVERIFY(!LoginDlg::FindInstance()->isVisible());
    const qint64 releasedAfter = clock.elapsed();
    MainWindow::HoldLogOutStepForTest(false);
    QTRY_VERIFY_WITH_TIMEOUT(LoginDlg::FindInstance()->isVisible(), 10000 * TimeFactor());
    // Not before the step's two seconds (timers may fire up to 5 % early), nor long after them
    // or the release.
    const qint64 shownAfter = clock.elapsed();
    QVERIFY2(shownAfter >= 1900 && shownAfter < qMax<qint64>(2000, releasedAfter) + 2000 * TimeFactor(),
             QByteArray::number(shownAfter).constData());
    QVERIFY(log.Text().contains("MainWindow::AfterLogOut : from MainWindow::OnAfterLogOut [reason:2]"));

    // Signed out: the idle step, the presence and team timers and the event thread send nothing
    // with the token any more: the timers stopped, the thread gone, and what was still on its way
    // has come back before the check.
    world_.service.ClearRequests();
    QVERIFY(!Window()->SessionTimersRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!HeadWidget::GetInstance()->GetEventThread(), 10000 * TimeFactor());
    QVERIFY(world_.RequestsBack());
    for (const LocalService::RecordedRequest& request : world_.service.Requests())
        QVERIFY2(!request.HasHeader("authorization"), request.target.constData());
    QVERIFY(world_.boxes.isEmpty());
}

void TestMainSession::logOutWithoutTheAuthHostIsImmediate()
{
    QVERIFY(world_.SignInMina(false));
    CloseAuthHost();
    world_.service.ClearRequests();
    const LogTail log;
    Window()->StartLogOut(MainWindow::logout_user);
    QVERIFY(LoginDlg::FindInstance()->isVisible());
    QVERIFY(log.Text().contains("MainWindow::AfterLogOut : from MainWindow::StartLogOut [reason:2]"));
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.PresenceTargets(), QStringList());
}

void TestMainSession::logOutOverAnOpenMessageBox()
{
    QVERIFY(world_.SignInMina(false));
    MsgBox::SetHookForTest({});
    bool boxOpen = false;
    bool signedInAfterTheCall = false;
    QElapsedTimer clock;
    QTimer::singleShot(0, this, [] { MsgBox::Information(nullptr, QStringLiteral("Holvik"), QStringLiteral("An open box")); });
    QTimer::singleShot(300, this, [&] {
        boxOpen = QApplication::activeModalWidget() != nullptr;
        clock.start();
        Window()->StartLogOut(MainWindow::logout_user);
        signedInAfterTheCall = Window()->IsSignedIn();
    });
    QTRY_VERIFY_WITH_TIMEOUT(clock.isValid() && !Window()->IsSignedIn(), 10000);
    const qint64 completedAfter = clock.elapsed();
    world_.CatchBoxes();
    QVERIFY(boxOpen);
    // The box was closed first; the log-out came 100 ms later.
    QVERIFY(signedInAfterTheCall);
    QVERIFY(!QApplication::activeModalWidget());
    // A busy machine can hold the 100 ms turn back for a second or more: the bound only tells it from a long wait.
    QVERIFY2(completedAfter >= 90 && completedAfter < 100 + 2000 * TimeFactor(), QByteArray::number(completedAfter).constData());
}

// A log-out ended before its last step (at once, as a test's end does) takes the step along: the
// next log-out still shows the login dialog only once its own away report had time to go out.
void TestMainSession::logOutEndedEarlyTakesItsLastStepAlong()
{
    QVERIFY(world_.SignInMina(false));
    Window()->StartLogOut(MainWindow::logout_user);
    Window()->AfterLogOut(MainWindow::logout_user, QStringLiteral("test"));
    QVERIFY(world_.SignInMina(false));
    QElapsedTimer clock;
    clock.start();
    Window()->StartLogOut(MainWindow::logout_user);
    QTRY_VERIFY_WITH_TIMEOUT(LoginDlg::FindInstance()->isVisible(), 5000);
    QVERIFY2(clock.elapsed() >= 1900, QByteArray::number(clock.elapsed()).constData());
}

// ---- lock

void TestMainSession::lockHidesAndUnlockRestores()
{
    QVERIFY(world_.SignInMina());
    QTRY_VERIFY(Window()->isVisible());
    GlobalConfig::GetInstance()->SetAutoLoginToken(QStringLiteral("stored-refresh"));
    RoomListDlg* rooms = LoadRooms();
    QVERIFY(rooms);
    ChattingDlg* chats[2] = {rooms->OpenChatRoom(502, false, ChatOpenInfo()), rooms->OpenChatRoom(504, false, ChatOpenInfo())};
    for (ChattingDlg* chat : chats)
        QVERIFY(chat && chat->isVisible());
    QWidget other;
    other.setWindowTitle(QStringLiteral("Shared files"));
    other.show();
    ChangeViewWidget* colleagues = Window()->GetChangeViewWidget();
    QVERIFY(colleagues->isVisible());

    Window()->StartAppLock();
    QVERIFY(MainWindow::IsAppLocked());
    for (QWidget* hidden : {static_cast<QWidget*>(chats[0]), static_cast<QWidget*>(chats[1]), &other,
                            static_cast<QWidget*>(Window()), static_cast<QWidget*>(colleagues)})
        QVERIFY(!hidden->isVisible());
    LoginDlg* dialog = LoginDlg::FindInstance();
    QVERIFY(dialog->isVisible() && dialog->IsLockMode());
    QCOMPARE(TrayManager::GetInstance()->ShownState(), int(TrayManager::state_lock));

    // A wrong password keeps the lock and the stored token.
    TypeAndPressLogin(dialog, QString(), QStringLiteral("wrong"));
    QTRY_COMPARE_WITH_TIMEOUT(world_.BoxTexts(), QStringList{QStringLiteral("the ID or password is incorrect.")}, 10000);
    QVERIFY(MainWindow::IsAppLocked());
    QCOMPARE(GlobalConfig::GetInstance()->AutoLoginToken(), QStringLiteral("stored-refresh"));

    // The service answers "true": chats come back minimised, the other window as it was, the main
    // and colleagues windows in front.
    QTRY_VERIFY(LoginButton(dialog)->isEnabled());
    TypeAndPressLogin(dialog, QString(), kMinaPassword);
    QTRY_VERIFY_WITH_TIMEOUT(!MainWindow::IsAppLocked(), 10000);
    QVERIFY(!dialog->isVisible());
    for (ChattingDlg* chat : chats)
        QVERIFY(chat->isVisible() && chat->isMinimized());
    QVERIFY(other.isVisible() && !other.isMinimized());
    QVERIFY(Window()->isVisible() && colleagues->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(Window()));
    QVERIFY(TrayManager::GetInstance()->ShownState() != int(TrayManager::state_lock));

    // A window the user hid after the unlock stays hidden at the next.
    other.hide();
    Window()->StartAppLock();
    Window()->EndAppLock();
    QVERIFY(!other.isVisible());
    for (ChattingDlg* chat : chats)
        QVERIFY(chat->isVisible() && chat->isMinimized());
}

void TestMainSession::automaticLock_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<int>("lockAfterMs");  // -1: no lock
    QTest::newRow("0: idle") << 0 << QStringLiteral("idle") << -1;
    QTest::newRow("0: desktop locked") << 0 << QStringLiteral("os lock") << -1;
    QTest::newRow("0: suspend") << 0 << QStringLiteral("suspend") << -1;
    QTest::newRow("1: 61 s idle") << 1 << QStringLiteral("idle") << 100;
    QTest::newRow("1: desktop unlocked") << 1 << QStringLiteral("os unlock") << 100;
    QTest::newRow("1: desktop locked") << 1 << QStringLiteral("os lock") << 3000;
}

void TestMainSession::automaticLock()
{
    QFETCH(int, minutes);
    QFETCH(QString, trigger);
    QFETCH(int, lockAfterMs);
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetAutoLockTime(minutes);
    const LogTail log;
    QElapsedTimer clock;
    clock.start();
    if (trigger == QLatin1String("idle")) {
        world_.idleMs = minutes == 0 ? 3600000 : 61000;
        Window()->CheckIdle(false);
    } else if (trigger == QLatin1String("os lock")) {
        emit world_.system->sig_SessionLockChanged(true);
    } else if (trigger == QLatin1String("os unlock")) {
        emit world_.system->sig_SessionLockChanged(false);
    } else {
        emit world_.system->sig_Suspend();
    }
    if (lockAfterMs < 0) {
        // Nothing locked, now or by a timer for later.
        QVERIFY(!log.Text().contains("MainWindow::ScheduleAppLock"));
        QVERIFY(!log.Text().contains("MainWindow::StartAppLock"));
        QVERIFY(!MainWindow::IsAppLocked());
    } else {
        QVERIFY(log.Text().contains("MainWindow::ScheduleAppLock : [delayMs:" + QByteArray::number(lockAfterMs) + ']'));
        QVERIFY(!MainWindow::IsAppLocked());
        QTRY_VERIFY_WITH_TIMEOUT(MainWindow::IsAppLocked(), lockAfterMs + 5000 * TimeFactor());
        // Timers may fire up to 5 % early; the clock started before the timer. The upper bound only
        // tells the lock's own timer from a much longer one.
        const qint64 lockedAfter = clock.elapsed();
        QVERIFY2(lockedAfter >= lockAfterMs * 95 / 100 && lockedAfter < lockAfterMs + 2000 * TimeFactor(),
                 QByteArray::number(lockedAfter).constData());
        QVERIFY(LoginDlg::FindInstance()->IsLockMode());
    }
}

void TestMainSession::osLockMakesPresenceInactive()
{
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetAutoLockTime(0);
    world_.service.ClearRequests();
    const LogTail log;
    // The user moved the mouse a second ago; the desktop locks.
    world_.idleMs = 1000;
    emit world_.system->sig_SessionLockChanged(true);
    QTRY_VERIFY_WITH_TIMEOUT(!IsPresenceActive(), 5000);
    QVERIFY(log.Text().contains("req state[0], resp state[0] Online[0] cuase  OsLock"));
    // The next idle steps keep it inactive while the desktop stays locked.
    Window()->CheckIdle(false);
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.service.RequestsMatching(Role::Event, "PUT", QStringLiteral("/v3/events/[01]")).size(), 1);
    emit world_.system->sig_SessionLockChanged(false);
    QTRY_VERIFY_WITH_TIMEOUT(IsPresenceActive(), 5000);
    // The PC status goes out from the answer that made the presence active: it may still be on its way.
    QTRY_COMPARE_WITH_TIMEOUT(world_.PresenceTargets(),
                              (QStringList{QStringLiteral("PUT /v3/events/0"), QStringLiteral("PUT /v1/user/pcstatus?pc=off_line"),
                                           QStringLiteral("PUT /v3/events/1"), QStringLiteral("PUT /v1/user/pcstatus?pc=on_line")}),
                              5000);
}

// ---- sleep and resume

void TestMainSession::suspendAndResume()
{
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetAutoLockTime(1);
    world_.service.ClearRequests();
    emit world_.system->sig_Suspend();
    // The receiver returned: the away report had its time to leave.
    QVERIFY(Holvikapi::GetSuspend());
    QVERIFY(MainWindow::IsAppLocked());
    QVERIFY(world_.PresenceTargets().value(0) == QLatin1String("PUT /v3/events/0"));
    QTRY_VERIFY(!IsPresenceActive());

    world_.service.ClearRequests();
    emit world_.system->sig_Resume();
    QVERIFY(!Holvikapi::GetSuspend());
    // The connection is back: the session refreshes.
    QTRY_VERIFY_WITH_TIMEOUT(!world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/teams")).isEmpty(), 5000);
    QVERIFY(Window()->IsSignedIn());
}

void TestMainSession::resumeWithoutTheAuthHostLogsOut()
{
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetAutoLockTime(0);
    emit world_.system->sig_Suspend();
    QVERIFY(Holvikapi::GetSuspend());
    CloseAuthHost();
    const LogTail log;
    emit world_.system->sig_Resume();
    QTRY_COMPARE_WITH_TIMEOUT(world_.BoxTexts(), QStringList{QStringLiteral("You are disconnected.\nCheck internet connection.")},
                              20000);
    QVERIFY(!Window()->IsSignedIn());
    const QByteArray text = log.Text();
    QVERIFY(text.contains("MainWindow::OnResumeRefresh : StartLogOut(logout_network)"));
    const QVector<QDateTime> checks = LineTimes(text, "CheckConnection false [tryCount:");
    QCOMPARE(checks.size(), 11);
    for (int i = 1; i < checks.size(); ++i) {
        const qint64 gap = checks.at(i - 1).msecsTo(checks.at(i));
        // The step's second is a lower bound (a timer may fire 5 % early); the upper one only tells it
        // from a much longer step.
        QVERIFY2(gap >= 950 && gap < 1000 + 1500 * TimeFactor(), QByteArray::number(gap).constData());
    }
    QVERIFY(text.contains("CheckConnection false [tryCount:11]"));
    QVERIFY(!Holvikapi::GetSuspend());
}

// ---- presence

void TestMainSession::presenceReports()
{
    // A session that shows the switch notices.
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetNotifyPCStatus(true);
    world_.SignOut();
    world_.service.ClearRequests();
    const AnnouncementLog announced;
    const LogTail log;
    QVERIFY(world_.SignInMina(false));
    // The first idle step reported the presence quietly.
    QCOMPARE(world_.PresenceTargets(),
             (QStringList{QStringLiteral("PUT /v3/events/1"), QStringLiteral("PUT /v1/user/pcstatus?pc=on_line")}));
    QVERIFY(log.Text().contains("req state[1], resp state[1] Online[1]"));
    // Active presence; the sample account's unread notifications make it the "new" picture.
    QTRY_COMPARE(TrayManager::GetInstance()->ShownState(), int(TrayManager::state_new));
    QVERIFY(announced.calls.isEmpty());

    // An idle setting of 0 becomes 3 minutes: away after 180 s without input.
    UserConfig* config = UserConfig::GetInstance();
    config->SetSystemIdleCheckMin(0);
    Window()->StartIdleTimer();
    int stored = -1;
    config->Load_ConfigVal(QStringLiteral("MainConfig"), QStringLiteral("SystemIdleCheckMin"), stored);
    QCOMPARE(stored, 3);
    world_.service.ClearRequests();
    world_.idleMs = 179999;
    Window()->CheckIdle(false);
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.PresenceTargets(), QStringList());
    world_.idleMs = 180000;
    Window()->CheckIdle(false);
    QTRY_COMPARE_WITH_TIMEOUT(world_.PresenceTargets(),
                              (QStringList{QStringLiteral("PUT /v3/events/0"), QStringLiteral("PUT /v1/user/pcstatus?pc=off_line")}),
                              5000);
    QTRY_COMPARE(announced.calls,
                 QStringList{QStringLiteral("ShowTrayMessage:Notice,It is switched to the mobile notification state.")});
    QCOMPARE(TrayManager::GetInstance()->ShownState(), int(TrayManager::state_new_empty));
    QVERIFY(log.Text().contains("req state[0], resp state[0] Online[0] cuase  userEmtpy"));
    // Back at the keyboard.
    world_.idleMs = 0;
    Window()->CheckIdle(false);
    QTRY_COMPARE(announced.calls.mid(1),
                 QStringList{QStringLiteral("ShowTrayMessage:Notice,It is switched to the desktop notification state.")});
    config->SetNotifyPCStatus(false);
}

// "10min" picked on the Notifications tab of Settings applies at once: away after 600 s without
// input (the threshold is 599 s), not at 599 s.
void TestMainSession::idleChoiceOfSettingsTakesEffect()
{
    QVERIFY(world_.SignInMina(false));
    QTRY_COMPARE(world_.PresenceTargets(),
                 (QStringList{QStringLiteral("PUT /v3/events/1"), QStringLiteral("PUT /v1/user/pcstatus?pc=on_line")}));
    HeadWidget::GetInstance()->OnOptionAction();
    auto* dialog = HeadWidget::GetInstance()->findChild<MainConfigDlg*>();
    QVERIFY(dialog);
    auto* tab = dialog->findChild<QAbstractButton*>(QStringLiteral("selButton1_"));
    QVERIFY(tab);
    tab->click();
    auto* idle = dialog->findChild<QComboBox*>(QStringLiteral("alertSystemIdleCombo_"));
    QVERIFY(idle && idle->isVisible());
    QCOMPARE(idle->currentData().toInt(), 3);
    idle->setCurrentIndex(idle->findData(10));
    QCOMPARE(UserConfig::GetInstance()->SystemIdleCheckMin(), 10);
    dialog->close();

    world_.service.ClearRequests();
    world_.idleMs = 599999;
    Window()->CheckIdle(false);
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.PresenceTargets(), QStringList());
    world_.idleMs = 600000;
    Window()->CheckIdle(false);
    QTRY_COMPARE_WITH_TIMEOUT(world_.PresenceTargets(),
                              (QStringList{QStringLiteral("PUT /v3/events/0"), QStringLiteral("PUT /v1/user/pcstatus?pc=off_line")}),
                              5000);
    world_.idleMs = 0;
    Window()->CheckIdle(false);
    UserConfig::GetInstance()->SetSystemIdleCheckMin(3);
    Window()->StartIdleTimer();
}

void TestMainSession::presenceFailuresAdoptedAtTheTwentieth()
{
    world_.service.Script(Role::Event, "PUT", QStringLiteral("/v3/events/1"), Answer(Response::Error(500, "server_error")));
    const LogTail log;
    QVERIFY(world_.SignInMina(false, false));
    // Every idle step sends the report again until the twentieth failure is adopted.
    for (int failures = 1; failures < 20; ++failures) {
        const QByteArray line = "error count[" + QByteArray::number(failures) + "]";
        QTRY_VERIFY_WITH_TIMEOUT(log.Text().contains(line), 5000);
        Window()->CheckIdle(false);
    }
    QTRY_VERIFY_WITH_TIMEOUT(IsPresenceActive(), 5000);
    const QByteArray text = log.Text();
    const int twentieth = text.indexOf("error count[20]");
    QVERIFY(twentieth > 0);
    QVERIFY(!text.contains("error count[21]"));
    // Presence was inactive until the twentieth failure adopted it (from the first failure on: an
    // answer to the session before may still be logged after the tail began).
    QVERIFY(text.contains("req state[1], resp state[0] Online[1]"));
    QVERIFY(text.indexOf("Online[1]", text.indexOf("error count[1]")) > twentieth);
    // The failed answer holds no state: no PC status goes out.
    QVERIFY(world_.service.RequestsMatching(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus")).isEmpty());
}

void TestMainSession::presenceAskedForWhatIsOnScreen()
{
    QVERIFY(world_.SignInMina());
    ChangeViewWidget* colleagues = Window()->GetChangeViewWidget();
    QTRY_VERIFY(colleagues->isVisible());
    RoomListDlg* rooms = LoadRooms();
    QVERIFY(rooms);
    // The one-to-one chat with Aiko is open.
    QVERIFY(rooms->OpenChatRoom(502, false, ChatOpenInfo()));
    // "path users" per team asked, in the order of the paths (a failed comparison shows them).
    const auto listed = [](const QMap<QString, QString>& teams) {
        QStringList lines;
        for (auto it = teams.cbegin(); it != teams.cend(); ++it)
            lines << it.key() + QLatin1Char(' ') + it.value();
        return lines;
    };
    const auto asked = [this, listed] {
        QMap<QString, QString> teams;
        for (const LocalService::RecordedRequest& request :
             world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/\\d+"))) {
            teams.insert(QString::fromLatin1(request.Path()),
                         QUrlQuery(QString::fromLatin1(request.Query())).queryItemValue(QStringLiteral("users"), QUrl::FullyDecoded));
        }
        return listed(teams);
    };

    // Calls sent before a step may reach the service after it under load: each step starts
    // once what was sent has come back.
    const auto settle = [this] { QVERIFY(world_.RequestsBack()); };

    // Shown: the colleagues on screen, the listed rooms' members and the open one-to-one chats.
    colleagues->GetDepartmentDlg()->GetTree()->expandAll();
    settle();
    QMap<quint64, QSet<quint64>> visible;
    colleagues->GetDepartmentDlg()->GetVisibleUsers(visible);
    QVERIFY(!visible.value(1).isEmpty());
    rooms->CollectVisibleUsers(visible);
    visible[1].insert(103);
    QMap<QString, QString> expected;
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        QList<quint64> users = it.value().values();
        std::sort(users.begin(), users.end());
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        expected.insert(QStringLiteral("/v1/user/pcstatus/team/%1").arg(it.key()), ids.join(QLatin1Char(',')));
    }
    world_.service.ClearRequests();
    Window()->RestartPresenceTimer();
    QTRY_COMPARE(asked(), listed(expected));
    // The own PC status is repeated while active.
    QTRY_COMPARE(world_.PresenceTargets(), QStringList{QStringLiteral("PUT /v1/user/pcstatus?pc=on_line")});

    // Hidden: only the open one-to-one chats.
    colleagues->hide();
    settle();
    world_.service.ClearRequests();
    Window()->RestartPresenceTimer();
    QTRY_COMPARE(asked(), QStringList{QStringLiteral("/v1/user/pcstatus/team/1 103")});
    // Nothing while the desktop is locked.
    UserConfig::GetInstance()->SetAutoLockTime(0);
    emit world_.system->sig_SessionLockChanged(true);
    QTRY_VERIFY(!IsPresenceActive());
    settle();
    world_.service.ClearRequests();
    Window()->RestartPresenceTimer();
    QVERIFY(world_.RequestsBack());
    QVERIFY(asked().isEmpty());
    emit world_.system->sig_SessionLockChanged(false);
}

// ---- the end of the desktop session

void TestMainSession::sessionEnd_data()
{
    QTest::addColumn<bool>("reportHeld");
    QTest::addColumn<bool>("statusOnItsWay");  // a repeated "on_line" answered during the wait
    QTest::newRow("reports answered") << false << false;
    QTest::newRow("report held") << true << false;
    QTest::newRow("report held, a repeated status answered meanwhile") << true << true;
}

void TestMainSession::sessionEnd()
{
    QFETCH(bool, reportHeld);
    QFETCH(bool, statusOnItsWay);
    // The desktop's own session manager reaches the same path.
    QVERIFY(QObject::disconnect(qApp, &QGuiApplication::commitDataRequest, Window(), &MainWindow::OnSystemSessionOut));
    connect(qApp, &QGuiApplication::commitDataRequest, Window(), &MainWindow::OnSystemSessionOut, Qt::DirectConnection);

    QVERIFY(world_.SignInMina(false));
    if (reportHeld) {
        Response held = Response::Json(QJsonObject{{QStringLiteral("state"), 0}});
        held.mode = Response::Hold;
        world_.service.Script(Role::Event, "PUT", QStringLiteral("/v3/events/0"), Answer(held));
    }
    if (statusOnItsWay) {
        Response late = Response::Empty();
        late.delayMs = 500;
        world_.service.Script(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus"), Answer(late));
        world_.service.ClearRequests();
        Window()->RestartPresenceTimer();
        QTRY_COMPARE(world_.PresenceTargets(), QStringList{QStringLiteral("PUT /v1/user/pcstatus?pc=on_line")});
    }
    world_.service.ClearRequests();
    const LogTail log;
    QElapsedTimer clock;
    clock.start();
    emit world_.system->sig_Shutdown();
    const qint64 returnedAfter = clock.elapsed();
    QVERIFY(!Window()->IsSignedIn());
    QVERIFY(!Window()->isVisible());
    QVERIFY(log.Text().contains("MainWindow::StartLogOut : [reason:1]"));
    if (reportHeld) {
        // A coarse 2 s timer may fire up to 5 % early.
        QVERIFY2(returnedAfter >= 1850 && returnedAfter < 2000 + 2000 * TimeFactor(), QByteArray::number(returnedAfter).constData());
        QVERIFY(log.Text().contains("MainWindow::EndSystemSession : [reportsAnswered:0]"));
        world_.service.ReleaseHeld();
        // The report's late answer still sends the away status.
        QTRY_VERIFY(world_.PresenceTargets().contains(QStringLiteral("PUT /v1/user/pcstatus?pc=off_line")));
    } else {
        // The report's answer ended the wait, not its time-out.
        QVERIFY(log.Text().contains("MainWindow::EndSystemSession : [reportsAnswered:1]"));
        QCOMPARE(world_.PresenceTargets(),
                 (QStringList{QStringLiteral("PUT /v3/events/0"), QStringLiteral("PUT /v1/user/pcstatus?pc=off_line")}));
        // The program quits once the reports had their time.
        QCOMPARE(world_.quits, 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(world_.quits, 1, 5000);
    QVERIFY(world_.boxes.isEmpty());
}

// ---- user events

void TestMainSession::userEventsOfColleagues()
{
    QVERIFY(world_.SignInMina());
    RoomListDlg* rooms = LoadRooms();
    QVERIFY(rooms);
    const auto roomLoads = [this] { return world_.service.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/rooms")).size(); };
    const int loads = roomLoads();
    // Aiko leaves: she is "exit", and the rooms are loaded again (she is in mina's room 502).
    QueueUserEvent("exit", 1, {103});
    QTRY_COMPARE_WITH_TIMEOUT(TeamPool::GetUser(1, 103)->status, QStringLiteral("exit"), 10000);
    QTRY_COMPARE(roomLoads(), loads + 1);
    // Jonas is blocked: in none of mina's rooms, so the rooms stay.
    QueueUserEvent("block", 1, {102});
    QTRY_COMPARE_WITH_TIMEOUT(TeamPool::GetUser(1, 102)->status, QStringLiteral("block"), 10000);
    QVERIFY(world_.RequestsBack());
    QCOMPARE(roomLoads(), loads + 1);
    QVERIFY(Window()->IsSignedIn());
    QCOMPARE(TeamPool::GetTeamCount(), 2);

    // Someone admitted to a team: its changes are fetched.
    world_.service.ClearRequests();
    QueueUserEvent("approval", 2, {111});
    QTRY_VERIFY_WITH_TIMEOUT(!world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/team/2/change")).isEmpty(), 10000);
    // Changed notification settings: the alert settings are asked again.
    world_.service.ClearRequests();
    world_.service.State().PushEvent(Holvikapi::GetAccessToken(),
                                     QJsonObject{{QStringLiteral("type"), QStringLiteral("user.changepush")},
                                                 {QStringLiteral("user"), QJsonObject{{QStringLiteral("team"), 1}}}});
    QTRY_VERIFY_WITH_TIMEOUT(!world_.service.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/user/alert")).isEmpty(),
                             10000);
}

void TestMainSession::ownLastTeamLeft_data()
{
    QTest::addColumn<int>("edition");
    QTest::newRow("edition 4: dropped") << 4;
    QTest::newRow("edition 0: the make-team page") << 0;
}

void TestMainSession::ownLastTeamLeft()
{
    QFETCH(int, edition);
    world_.edition->editionType_ = edition;
    QVERIFY(world_.SignInMina());
    RoomListDlg* rooms = LoadRooms();
    QVERIFY(rooms);
    QueueUserEvent("exit", 2, {101});
    QTRY_VERIFY_WITH_TIMEOUT(!TeamPool::GetTeam(2), 10000);
    // The team's rooms went with it.
    QVERIFY(!rooms->HasRoom(503) && !rooms->HasRoom(506));
    QVERIFY(rooms->HasRoom(502));
    QVERIFY(Window()->IsSignedIn());
    // Mina may not make teams here: the make-team page answers with the top bar's notice.
    HeadWidget::GetInstance()->GetMyUserExtra()->can_make_team = false;
    const LogTail log;
    QueueUserEvent("block", 1, {101});
    QTRY_COMPARE_WITH_TIMEOUT(TeamPool::GetTeamCount(), 0, 10000);
    if (edition == 0) {
        // The make-team page is asked for (mina may not make teams: the top bar says so).
        QTRY_COMPARE(world_.BoxTexts(), QStringList{kNoPermission});
        QVERIFY(world_.RequestsBack());
        QVERIFY(Window()->IsSignedIn());
        QVERIFY(!Window()->isVisible());
        QCOMPARE(world_.boxes.size(), 1);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(world_.BoxTexts(), QStringList{QStringLiteral("Session is dropped. logout.")}, 10000);
    QVERIFY(!Window()->IsSignedIn());
    // 100 ms after the last team went.
    const QVector<QDateTime> noTeam = LineTimes(log.Text(), "MainWindow::CheckNoTeam : [ask:0]");
    const QVector<QDateTime> logOut = LineTimes(log.Text(), "MainWindow::StartLogOut : [reason:7]");
    QCOMPARE(noTeam.size(), 1);
    QCOMPARE(logOut.size(), 1);
    QVERIFY(noTeam.first().msecsTo(logOut.first()) >= 95);
}

void TestMainSession::invitationAfterTheFirstTeam_data()
{
    QTest::addColumn<int>("approved");
    QTest::addColumn<bool>("offered");
    QTest::newRow("alone in the team") << 1 << true;
    QTest::newRow("two approved members") << 2 << false;
}

void TestMainSession::invitationAfterTheFirstTeam()
{
    QFETCH(int, approved);
    QFETCH(bool, offered);
    // Edition 0 with no team: the make-team page.
    world_.edition->editionType_ = 0;
    world_.service.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), Answer(Response::Empty(204)));
    QVERIFY(world_.SignInMina(false));
    // The make-team page is asked for.
    QTRY_COMPARE(world_.BoxTexts(), QStringList{kNoPermission});
    world_.boxes.clear();
    // The page closed with a team made, open to invitations from everyone.
    world_.service.ClearScripts();
    world_.service.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"),
                          Answer(Response::Json(QJsonArray{QJsonObject{{QStringLiteral("index"), 2},
                                                                       {QStringLiteral("name"), QStringLiteral("Vrel Partners")},
                                                                       {QStringLiteral("invite_user"), QStringLiteral("all")},
                                                                       {QStringLiteral("status"), QStringLiteral("approval")}}})));
    world_.service.Script(Role::Auth, "GET", QStringLiteral("/v3/status/usercount"),
                          Answer(Response::Json(QJsonObject{{QStringLiteral("team_index"), 2},
                                                            {QStringLiteral("approval"), approved},
                                                            {QStringLiteral("block"), 0}})));
    world_.answer = QMessageBox::Yes;
    Window()->RequestTeams(true, true);
    QTRY_VERIFY_WITH_TIMEOUT(!world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v3/status/usercount")).isEmpty(),
                             10000);
    QVERIFY(world_.RequestsBack());
    if (!offered) {
        QVERIFY(world_.boxes.isEmpty());
        QVERIFY(!InviteView());
        return;
    }
    QTRY_COMPARE(world_.BoxTexts(), QStringList{QStringLiteral("Invite your colleagues to join\nin Vrel Partners")});
    QCOMPARE(world_.boxes.first().yes_text, QStringLiteral("Invite"));
    QCOMPARE(world_.boxes.first().no_text, QStringLiteral("Close"));
    // "Invite" opened the team's invitation page.
    WebView* invite = InviteView();
    QVERIFY(invite);
    // Asked once: the next count answer asks nothing.
    world_.service.ClearRequests();
    Window()->RefreshTeams();
    QTRY_VERIFY_WITH_TIMEOUT(!world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v3/status/usercount")).isEmpty(),
                             10000);
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.boxes.size(), 1);
    delete invite;
}

// ---- the post composer

void TestMainSession::postComposer()
{
    QVERIFY(world_.SignInMina(false));
    MainFeedWidget* feedTab = HeadWidget::GetInstance()->GetFeedTab();
    QVERIFY(feedTab);
    feedTab->SetFeedGroupList({Group(5, true), Group(6, false)}, 1, 5);
    // Twice within 2 s: one composer.
    Window()->ShowAddNewFeedDlg();
    world_.now += 1999;
    Window()->ShowAddNewFeedDlg();
    QCOMPARE(Composers().size(), 1);
    AddNewFeedDlg* composer = Composers().first();
    QVERIFY(!composer->IsModifyMode());
    QCOMPARE(composer->GetForm().teamCombo_->count(), 3);
    QCOMPARE(composer->SelectedGroup().feedgroup, quint64(5));
    QVERIFY(composer->isVisible());
    world_.now += 1;
    Window()->ShowAddNewFeedDlg();
    QCOMPARE(Composers().size(), 2);

    // A group the user may not write to.
    feedTab->SetFeedGroupList({Group(5, true), Group(6, false)}, 1, 6);
    world_.now += 2000;
    Window()->ShowAddNewFeedDlg();
    QCOMPARE(world_.BoxTexts(), QStringList{QStringLiteral("Select group is no have to a permission.")});
    QCOMPARE(world_.boxes.first().title, QStringLiteral("Notice"));
    QCOMPARE(Composers().size(), 2);

    // The feed tab going closes the composers.
    world_.SignOut();
    QTRY_COMPARE(Composers().size(), 0);
}

QTEST_MAIN(TestMainSession)
#include "tst_mainsession.moc"
