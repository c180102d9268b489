// The user's presence: the idle step every 3 s (away after SystemIdleCheckMin minutes without
// input, while the desktop session is locked or the machine sleeps) with the automatic lock, the
// reports to the event server and the PC status after them, the colleagues' presence on screen;
// the desktop session's lock, sleep and resume.

#include "api/EventRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilSystem.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/Presence.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "edition/CustomData.h"
#include "events/PushNotifier.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "org/DepartmentDlg.h"
#include "org/TeamPool.h"

#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

namespace {

// Period of idleTimer_, the idle step that StartIdleTimer restarts.
constexpr int kIdleStepMs = 3000;
// Failed presence reports in a row after which OnPutEventsReply adopts the requested state anyway.
// Failures 1 to 19 are only counted and logged; the 20th falls through, resets the count and
// applies the state.
constexpr int kPresenceFailuresAdopted = 20;
// Upper bound of g_resumeTryCount in OnResumeRefresh. Checks run one second apart, so after 11
// failed connection checks the 12th call logs out.
constexpr int kResumeChecks = 10;

// Process-wide, like the window.
bool g_userIdle = false;
// Set by OnSessionLockChange before its sign-in test, so the lock state is also kept while signed
// out and is right when CheckIdle runs later.
bool g_osSessionLocked = false;
// Set in OnPowerSuspend and cleared in OnPowerResume. While set, the user counts as away and
// RequestPresence asks for no colleagues.
bool g_powerSuspended = false;
// Idle seconds above which the user counts as away. CheckIdle compares with a strict ">", so
// minutes * 60 - 1 makes the configured time itself away: 3 minutes gives 179, and 180 s idle is
// away.
qint64 g_awayThresholdSec = 3 * 60 - 1;
// Failed connection checks in a row since the last resume; reset on a success and before the
// log-out.
int g_resumeTryCount = 0;

// Minutes of system idle before the app locks itself. It is 0 without a user config, and both
// callers treat 0 as auto lock off.
int AutoLockMinutes()
{
    UserConfig* config = UserConfig::GetInstance();
    return config ? config->AutoLockTime() : 0;
}

}  // namespace

// Restarts the idle step and derives g_awayThresholdSec from SystemIdleCheckMin. A stored 0, which
// is also what an absent value leaves in stored, is first replaced by the default 3.
void MainWindow::StartIdleTimer()
{
    RestartTimer(idleTimer_, kIdleStepMs);
    int minutes = 3;
    if (UserConfig* config = UserConfig::GetInstance()) {
        int stored = 0;
        config->Load_ConfigVal(QStringLiteral("MainConfig"), QStringLiteral("SystemIdleCheckMin"), stored);
        if (stored == 0)
            config->SetSystemIdleCheckMin(3);
        minutes = config->SystemIdleCheckMin();
    }
    // Widened before the multiply, then 1 is taken off to match the strict comparison in
    // CheckIdle.
    g_awayThresholdSec = qint64(minutes) * 60 - 1;
}

void MainWindow::CheckIdle(bool quiet)
{
    if (!signedIn_)
        return;
    const qint64 idle = qint64(CommonUtil::GetSystemIdleSec_Win());
    const int autoLock = AutoLockMinutes();
    // The lock goes through ScheduleAppLock 100 ms later, not at once. It is asked for only while
    // the app is unlocked and auto lock is on.
    if (!appLocked_ && autoLock > 0 && idle > qint64(autoLock) * 60)
        ScheduleAppLock(100);
    // Kept in a global so that OnPutEventsReply can log which cause made the user away.
    g_userIdle = idle > g_awayThresholdSec;
    const bool away = g_userIdle || g_osSessionLocked || g_powerSuspended;
    // Only a change is reported: away while active sends state 0, back while away sends state 1,
    // and otherwise nothing goes out.
    if (IsPresenceActive() && away)
        SendPresence(0, quiet);
    else if (!IsPresenceActive() && !away)
        SendPresence(1, quiet);
    // A tree filled with stale data is rebuilt while the user is not looking at it.
    if (treeStale_ && (!QApplication::activeWindow() || g_userIdle)) {
        // OnTeamChangeComplete sets treeStale_ when changes reach a tree that is already built.
        // The rebuild waits until no app window is active or the user is idle. The flag is cleared
        // before the rebuild, so one stale mark causes one rebuild.
        treeStale_ = false;
        ReloadColleagueTree();
    }
}

// State 1 is active and 0 is away. quiet travels in the request as arg.silent, and
// OnPutEventsReply reads it to suppress the tray message.
void MainWindow::SendPresence(int state, bool quiet)
{
    put_events_Arg arg;
    arg.state = state;
    arg.silent = quiet;
    ApiCallLater(&api_, &Holvikapi::put_events, arg, this, &MainWindow::OnPutEventsReply);
}

void MainWindow::OnPutEventsReply(const put_events_Ret& ret)
{
    // Also after a log-out: its off_line status still goes out and is awaited at a session end.
    const char* const scope = "MainWindow::_put_events_finished_callback";
    if (ret.http_result != 0) {
        ++presenceFailCount_;
        WriteLog(1, scope, "ret->result[%d] error count[%d]", ret.http_result, presenceFailCount_);
        if (presenceFailCount_ < kPresenceFailuresAdopted)
            return;
    }
    // Reached on success or on the adopted failure. The presence flag then follows the requested
    // state, not the state in the answer.
    presenceFailCount_ = 0;
    SetPresenceActive(ret.arg.state == 1);
    TrayManager::GetInstance()->UpdateIcon();
    HeadWidget::GetInstance()->UpdateSessionActions();
    QString causes;
    if (!IsPresenceActive()) {
        causes = QStringLiteral(" cuase ");
        if (g_userIdle)
            causes += QStringLiteral(" userEmtpy");
        if (g_osSessionLocked)
            causes += QStringLiteral(" OsLock");
        if (g_powerSuspended)
            causes += QStringLiteral(" APMSuspend");
    }
    WriteLog(2, scope, "req state[%d], resp state[%d] Online[%d]%ls", ret.arg.state, ret.state,
             int(IsPresenceActive()), qUtf16Printable(causes));
    // The PC status and the tray message follow only when the server reports the state that was
    // asked for.
    if (ret.state != ret.arg.state)
        return;
    UpdatePcStatus(ret.arg.state == 1 ? QStringLiteral("on_line") : QStringLiteral("off_line"));
    UserConfig* config = UserConfig::GetInstance();
    // The tray message is skipped for quiet reports, without a user config, or when NotifyPCStatus
    // is off.
    if (!ret.arg.silent && config && config->NotifyPCStatus()) {
        PushNotifier::GetInstance()->ShowTrayMessage(
            tr("Notice"), ret.arg.state == 1 ? tr("It is switched to the desktop notification state.")
                                             : tr("It is switched to the mobile notification state."));
    }
}

// Returns whether the request was issued. A request that is not issued is only logged, and reason
// is always 0 here.
bool MainWindow::UpdatePcStatus(const QString& status)
{
    put_user_pcstatus_Arg arg;
    arg.pc = status;
    arg.reason = 0;
    if (ApiCallLater(&api_, &Holvikapi::put_user_pcstatus, arg, this, &MainWindow::OnPcStatusReply))
        return true;
    WriteLog(1, "MainWindow::UpdatePcStatus", "status[%ls], reason[%d] false", qUtf16Printable(status), arg.reason);
    return false;
}

void MainWindow::OnPcStatusReply(const put_user_pcstatus_Ret& ret)
{
    // A session end waits for the status that follows the away report, not for a repeated
    // "on_line" still on its way.
    if (ret.arg.pc == QLatin1String("off_line"))
        emit sig_LogoutApiComplete();
    // The signal above is emitted even for a failed answer, so a session end does not wait on it.
    // A failure only leaves the stored own state as it was.
    if (ret.http_result != 0)
        return;
    HeadWidget* head = HeadWidget::GetInstance();
    const quint64 myUser = head->GetMyUserIndex();
    // The own state is written into every one of the user's teams, and each team's stored mobile
    // status is kept unchanged.
    for (const quint64 team : head->GetMyTeamIndexes())
        TeamPool::SetUserState(team, myUser, ret.arg.pc, TeamPool::GetUserMobileStatus(team, myUser));
    RefreshUserStatusViews();
}

void MainWindow::RequestPresence()
{
    if (!signedIn_ || !TeamPool::HasTeams())
        return;
    ChangeViewWidget* views = GetChangeViewWidget();
    // Colleagues are not asked for while the app or the desktop session is locked or the machine
    // sleeps. The own PC status below is still repeated.
    if (views && !appLocked_ && !g_osSessionLocked && !g_powerSuspended) {
        QMap<quint64, QSet<quint64>> users;
        RoomListDlg* rooms = views->GetRoomListDlg();
        // Users from the tree and the room list are collected only while the colleagues view is
        // shown. Users of open chats are always collected.
        if (CommonUtil::IsWidgetShown(views)) {
            views->GetDepartmentDlg()->GetVisibleUsers(users);
            rooms->CollectVisibleUsers(users);
        }
        rooms->CollectOpenChatUsers(users);
        // One request goes out per team, and teams with no collected users are skipped.
        for (auto it = users.cbegin(); it != users.cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            get_user_pcstatus_team_Arg arg;
            arg.team = it.key();
            QList<quint64> sorted = it.value().values();
            // The QSet gives the ids in no fixed order; they are sorted before they are sent.
            std::sort(sorted.begin(), sorted.end());
            arg.users = sorted.toVector();
            ApiCallLater(&api_, &Holvikapi::get_user_pcstatus_team, arg, this, &MainWindow::OnUserPcStatusTeamReply);
        }
    }
    // While active, the own PC status is repeated every interval.
    if (IsPresenceActive())
        UpdatePcStatus(QStringLiteral("on_line"));
}

void MainWindow::OnUserPcStatusTeamReply(const get_user_pcstatus_team_Ret& ret)
{
    if (!signedIn_ || ret.http_result != 0)
        return;
    TeamPool::SetUserStates(ret.team_index, ret.users, ret.users_mobile);
    RefreshUserStatusViews();
}

void MainWindow::RestartPresenceTimer()
{
    // Stopped first, then one request is made at once, so the next timed request comes one full
    // interval after it.
    StopTimer(presenceTimer_);
    RequestPresence();
    RestartTimer(presenceTimer_, EditionConfig::GetInstance()->presenceRefreshIntervalMs_);
}

void MainWindow::RefreshUserStatusViews()
{
    if (!signedIn_)
        return;
    if (ChangeViewWidget* views = GetChangeViewWidget())
        views->RefreshViews();
    HeadWidget::GetInstance()->RefreshUserProfiles();
}

// ---- the desktop session

void MainWindow::OnSessionLockChange(bool locked)
{
    WriteLog(2, "MainWindow::OnSessionLockChange", "[locked:%d]", int(locked));
    g_osSessionLocked = locked;
    if (!signedIn_)
        return;
    // On a lock the app locks 3 s later; on an unlock it locks 100 ms later. Both only when
    // unlocked with auto lock on.
    if (!appLocked_ && AutoLockMinutes() > 0)
        ScheduleAppLock(locked ? 3000 : 100);
    // The presence change is reported at once instead of at the next idle step.
    CheckIdle(false);
}

void MainWindow::ScheduleAppLock(int delayMs)
{
    WriteLog(2, "MainWindow::ScheduleAppLock", "[delayMs:%d]", delayMs);
    QTimer::singleShot(delayMs, this, &MainWindow::OnStartAppLock);
}

void MainWindow::OnPowerSuspend()
{
    WriteLog(2, "MainWindow::OnPowerSuspend", "[signedIn:%d]", int(signedIn_));
    g_powerSuspended = true;
    if (!signedIn_)
        return;
    // Suspension is marked in the library before the away report goes out. OnPowerResume acts only
    // when this mark is set, so a sleep seen while signed out leaves the resume doing nothing.
    Holvikapi::SetSuspend(true);
    // Locks right away here, unlike the timed ScheduleAppLock used on idle and lock.
    if (!appLocked_ && AutoLockMinutes() > 0)
        StartAppLock();
    CheckIdle(false);
    // The away report may leave before the machine sleeps.
    QEventLoop wait;
    // For 500 ms the event loop runs without user input, so the away report can be sent. A
    // blocking 500 ms sleep follows.
    QTimer::singleShot(500, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(500);
    if (CustomData* customData = EditionConfig::GetInstance()->GetCustomData())
        customData->CloseConnection();
}

void MainWindow::OnPowerResume()
{
    WriteLog(2, "MainWindow::OnPowerResume", "[signedIn:%d, suspend:%d]", int(signedIn_), int(Holvikapi::GetSuspend()));
    g_powerSuspended = false;
    // g_powerSuspended is cleared first in any case; the rest runs only when this window marked
    // the suspension.
    if (!signedIn_ || !Holvikapi::GetSuspend())
        return;
    CheckIdle(false);
    Holvikapi::SetSuspend(false);
    // The refresh starts one second later through OnResumeRefresh, which retries until the auth
    // host answers.
    QTimer::singleShot(1000, this, &MainWindow::OnResumeRefresh);
    if (CustomData* customData = EditionConfig::GetInstance()->GetCustomData())
        customData->Refresh();
}

void MainWindow::OnResumeRefresh()
{
    const char* const scope = "MainWindow::OnResumeRefresh";
    WriteLog(2, scope, "init:%d", int(signedIn_));
    if (!signedIn_) {
        // A resume seen after a log-out only clears the library's suspend mark.
        Holvikapi::SetSuspend(false);
        return;
    }
    // Each check that fails counts one try and schedules the next one a second later. A success
    // resets the count and refreshes everything.
    if (g_resumeTryCount <= kResumeChecks) {
        if (CheckConnection(Holvikapi::GetAuthHost())) {
            g_resumeTryCount = 0;
            Refresh();
        } else {
            ++g_resumeTryCount;
            WriteLog(1, scope, "CheckConnection false [tryCount:%d]", g_resumeTryCount);
            QTimer::singleShot(1000, this, &MainWindow::OnResumeRefresh);
        }
        return;
    }
    // The tries are spent: the count and the suspend mark are cleared, and the session is logged
    // out as a network loss.
    g_resumeTryCount = 0;
    Holvikapi::SetSuspend(false);
    WriteLog(1, scope, "StartLogOut(logout_network)");
    StartLogOut(logout_network);
}
