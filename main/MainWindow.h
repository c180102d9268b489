#pragma once

// The program's top-level window and the owner of the user's session: it shows the login dialog at
// start and after a log-out, starts the session when the dialog hands a user over, loads the
// teams and their organisation into TeamPool and keeps them current, renews the access token when
// the event thread asks, reports the user's presence, locks the application, reacts to the user
// events of the event channel and to the desktop session (sleep, lock, shutdown), hears the
// keyboard hook and ends the session through one log-out path with a reason. One window per
// process (GetInstance); it is deleted by main after the event loop.
//
// Every result of its request object is handled after the library's callback has returned
// (ApiCallLater) and is ignored when nobody is signed in any more.

#include "api/Holvikapi.h"
#include "app/WaitCursor.h"
#include "events/SessionEventReceiver.h"
#include "login/LoginHost.h"

#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class ChangeViewWidget;
class QNetworkAccessManager;
class QSessionManager;
class CommandSource;
class GAnalytics;
class MagnetFrame;
class MainOrgHost;
class MainBackupHost;
class MainConfigHost;
class MainNoteHost;
class MainSearchHost;
class MainImageHost;
class MainTransferHost;
class MainPushHost;
class NotifyWidget;
class RoomListDlg;

class MainWindow : public QMainWindow, public LoginHost, public SessionEventReceiver
{
    Q_OBJECT

public:
    // Why a session ends; the reason decides the message after the log-out.
    enum LogoutReason
    {
        logout_quit = 1,
        logout_user = 2,
        logout_network = 3,
        logout_password = 4,
        logout_multilogin = 5,
        logout_token = 6,
        logout_drop = 7,
        logout_sso = 8,
    };

    static MainWindow* GetInstance();
    // The existing window or null.
    static MainWindow* FindInstance();
    // Makes the main window and the login window ahead of the login, both hidden (while the
    // update check waits): the tray icon then comes with the login window's first paint.
    static MainWindow* PrepareInstance();
    ~MainWindow() override;

    // Where ProcessCommand reads the command a later start handed over (none: no command).
    void SetCommandSource(CommandSource* source) { commandSource_ = source; }

    // Start of the program and return to sign-in.
    int ShowLoginDlg();
    void StartSession(const QString& id, bool startLocked);
    int ShowMainWindow(int mode);
    int ProcessCommand();

    // LoginHost
    bool CheckConnection(const QString& host) override;
    QString GetLocalIp() const override;
    QString GetUserId() const override { return userId_; }
    bool IsSignedIn() const override { return signedIn_; }

    static bool IsAppLocked();
    bool IsAttachedWindow(QWidget* window) const;
    QPoint GetAttachedOffset(QWidget* window) const;
    void UpdateAttachedFrames();
    int GetInformFeedCount() const;
    // The colleagues window of the session (made a turn after the session starts, or on first
    // use before that); null outside a session.
    ChangeViewWidget* GetChangeViewWidget() const;
    // The notification panel of the session (made on first use); null outside a session.
    NotifyWidget* GetNotifyWidget() const;
    // The conversations list of the colleagues window; null outside a session.
    RoomListDlg* GetRoomListDlg() const;
    void ReloadColleagueTree();
    void RefreshNotifications();
    void ShowNotifyWidgetAt(int x, int y);
    void ShowQuickChat();
    // The user's personal web page (team 0: the general one) in the browser, signed in through a
    // single-sign-on token; one request at a time.
    void OpenWebMyPage(quint64 team);
    // Asks the notice page for the count of new notices and marks the top bar's menu; an answer
    // after 3000 ms is dropped. Nothing waits for it. One check at a time, of the signed-in
    // session only: a new check replaces the last, the end of the session abandons it.
    void GetHolvikNotice();
    // Opens the post composer for the selected feed group, at most once per 2000 ms.
    void ShowAddNewFeedDlg();

    // Log-out, lock.
    void StartLogOut(int reason);
    void ScheduleLogOut(int reason);
    void AfterLogOut(int reason, const QString& tag);
    void EndSession();
    void StartAppLock();
    void ShowLockScreen();
    void EndAppLock();
    // The desktop session was locked (true) or unlocked.
    void OnSessionLockChange(bool locked);
    // The machine is about to sleep, or has woken up.
    void OnPowerSuspend();
    void OnPowerResume();

    // Organisation and presence.
    void RequestTeams(bool show, bool ask);
    void UpdateTeamAll();
    void OnTeamAllComplete(const QString& tag, const get_team_all_Ret& ret);
    void OnTeamChangeComplete(const QString& tag, const get_team_change_Ret& ret);
    void RefreshTeams();
    void RemoveTeam(quint64 team);
    void CheckNoTeam(bool ask);
    void StartIdleTimer();
    void CheckIdle(bool quiet);
    void RequestPresence();
    void RestartPresenceTimer();
    void RefreshUserStatusViews();
    bool UpdatePcStatus(const QString& status);

    // One usage event (vocabulary: app/AnalyticsEvents.h), logged and sent through the analytics
    // client; nothing is logged or sent while the edition has analytics off.
    void GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                             const QVariantMap& custom);
    // One screen view, the same way.
    void GAnalyticsSendScreen(const QString& screen, const QVariantMap& custom);

    // Loads the keyboard-hook library (once) and starts it for the quick keys.
    void InitKeyHook();

    // Test seams: the millisecond clock of double presses and throttles, and what quitting does.
    // Empty functions restore the monotonic clock and QCoreApplication::quit.
    static void SetClockForTest(std::function<qint64()> clock);
    static void SetQuitForTest(std::function<void()> quit);
    // Test seam: while held, the log-out's last step (the login dialog, two seconds after the
    // away report) waits past its time until the hold ends; ending the hold takes a step that
    // came due meanwhile. Not held by default.
    static void HoldLogOutStepForTest(bool held);
    // Whether a timer of the session runs (the idle step, the presence report, the team refresh).
    bool SessionTimersRunning() const;

signals:
    void sig_LogoutApiComplete();
    void sig_unLock();

public slots:
    void Refresh();
    // The desktop session ends: logs out (quit) and returns once the presence report is answered,
    // at the latest after 2000 ms.
    void OnSystemSessionOut(QSessionManager& manager);
    // Refreshes the access token; one refresh at a time (every poll answered 401 asks).
    void OnToken() override;
    void OnEventRefresh() override;
    // User events of the signed-in user's teams (approvals, exits and blocks change the team
    // list or the members' states) and changed notification settings (asked for again).
    void OnEventUser(const get_events_Ret::Event* e) override;
    void OnEventUserPush(const get_events_Ret::Event* e) override;
    void OnResumeRefresh();
    void OnTrayShowMainAction();
    // Shortcuts: Ctrl+F, Esc, Backspace and Alt+Left, Ctrl+Shift+D.
    void OnSearchAction();
    void OnEscapeKeyPressed();
    void OnBackspaceKeyPressed();
    void OnDebugAction();
    void OnUpdateNewsCount();
    void OnStartLogOut();
    void OnAfterLogOut();
    void OnStartAppLock();

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    explicit MainWindow(bool withTrayIcon = true);
    // The automatic lock, after `delayMs`.
    void ScheduleAppLock(int delayMs);
    void ConnectLoginDlg();
    void CreateShortcuts();
    void ConnectSystemEvents();
    void EndSystemSession();
    // `now`: when the key was pressed (the report's press time, or the handling time when it has none).
    void OnKeyHookEvent(int message, int key, qint64 now);
    void OnQuickMainKey();
    void RestoreLockHiddenWindows();
    void OnSsoTokenReply(const get_sso_token_Ret& ret);
    // Aborts the notice check under way: its request goes no further and its answer never comes.
    void DropNoticeCheck();
    void OnUserPcStatusTeamReply(const get_user_pcstatus_team_Ret& ret);
    void StartTrayHelper();
    void MakeNotifyWidget();
    void MakeChangeViewWidget();
    void RestoreWindowLayout();
    // Before the first show, in a turn of its own: the saved layout, and the backing store filled.
    void PrepareFirstShow();
    // The main window, then the colleagues window beside it, each in turns of their own.
    void ShowSessionWindows();
    // ShowSessionWindows' last step: the main window shown and brought to the front, then the
    // colleagues window beside it once the main window has painted.
    void ShowMainWindowFirst();
    void BringColleaguesWindowBeside();
    void BringSessionWindowsToFront();
    void CloseSessionWindows();
    void QuitApplication();
    // The log-out's timer came due: its last step, unless a test holds it.
    void OnLogOutStepDue();
    void RestartTimer(int& timerId, int intervalMs);
    void StopTimer(int& timerId);
    void ShowLogoutMessage(int reason);
    void GAnalyticsInitialize();
    void GAnalyticsSetUserId(const QString& id);
    void GAnalyticsEndSession();

    void OnTeamsReply(const get_teams_Ret& ret);
    void OnTeamAllReply(const get_team_all_Ret& ret);
    void OnTeamChangeReply(const get_team_change_Ret& ret);
    void OnStatusUserCountReply(const get_status_usercount_Ret& ret);
    void OnUserAlertReply(const get_user_alert_Ret& ret);
    void OnTokenRefreshReply(const post_token_refresh_Ret& ret);
    void OnPutEventsReply(const put_events_Ret& ret);
    void OnPcStatusReply(const put_user_pcstatus_Ret& ret);
    void RequestTeamChange(quint64 team, quint64 time);
    void RequestUserAlert();
    void SendPresence(int state, bool quiet);
    static qint64 NowMs();

    // Work put off to a later turn of the event loop goes through a timer: a zero-time single shot
    // is a posted call, and the calls posted during one turn are all delivered right after it.
    static constexpr int kNextTurnMs = 1;

    // The application is in lock mode (process-wide, like the window).
    static bool appLocked_;
    int logoutReason_ = 0;
    QString userId_;
    QPointer<ChangeViewWidget> changeViewWidget_;
    // The session started and its colleagues window is not made yet (GetChangeViewWidget makes it).
    bool changeViewOwed_ = false;
    QPointer<NotifyWidget> notifyWidget_;
    // Read by the event thread for every poll.
    mutable QMutex localIpMutex_;
    QString localIp_;
    bool firstShow_ = true;
    bool layoutPrepared_ = false;  // the first show's layout was restored ahead of it
    bool busy_ = false;
    bool signedIn_ = false;
    bool noTeamPageOpened_ = false;
    bool treeStale_ = false;
    // The colleagues window waits for the main window's first paint (ShowSessionWindows).
    bool colleaguesPending_ = false;
    Holvikapi api_;
    WaitCursor waitCursor_{true};
    int teamRefreshTimer_ = 0;
    int presenceTimer_ = 0;
    int idleTimer_ = 0;
    int spareTimer_ = 0;
    // A log-out's last step: the login dialog once the away report had time to go out.
    int afterLogOutTimer_ = 0;
    MagnetFrame* magnetFrame_ = nullptr;
    int presenceFailCount_ = 0;
    bool tokenRefreshPending_ = false;
    // The windows that lock mode hid, and whether each comes back minimised.
    QVector<QPair<QPointer<QWidget>, bool>> lockHidden_;
    // The last press of the hook's quick-chat and quick-main reports, and of a quick key.
    qint64 lastQuickChatMs_ = 0;
    qint64 lastQuickMainMs_ = 0;
    qint64 lastKeyMs_ = 0;
    int lastKey_ = 0;
    // When the composer was last opened (0: never).
    qint64 lastComposerMs_ = 0;
    // Members of each team (approved plus blocked) from the last user-count answer.
    QMap<quint64, int> teamMemberCounts_;
    CommandSource* commandSource_ = nullptr;
    // The manager of the notice check under way (GetHolvikNotice); its reply is its child.
    QPointer<QNetworkAccessManager> noticeCheck_;
    // The analytics client; null while the edition has analytics off.
    GAnalytics* analytics_ = nullptr;
    // What the colleague windows below reach of the session (OrgSession's host).
    std::unique_ptr<MainOrgHost> orgHost_;
    std::unique_ptr<MainPushHost> pushHost_;
    std::unique_ptr<MainNoteHost> noteHost_;
    std::unique_ptr<MainBackupHost> backupHost_;
    std::unique_ptr<MainSearchHost> searchHost_;
    std::unique_ptr<MainConfigHost> configHost_;
    std::unique_ptr<MainImageHost> imageHost_;
    std::unique_ptr<MainTransferHost> transferHost_;
};
