#pragma once

#include "events/SessionEventReceiver.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

#include <memory>

class CommandSource;
class Holvikapi;
class MainOrgHost;
class NotifyWidget;
class QLabel;
class RoomListDlg;
struct get_server_Ret;
struct post_token_refresh_Ret;
struct put_events_Ret;

// The main window as start-up, the single-instance channel, the top bar, the colleague windows
// and the event channel see it. This small stand-in records the calls it gets (and logs them) and
// keeps a first form of the session (sign-in flag, lock flag, the notification panel, a minimal
// log-out) until the real window replaces it.
class MainWindow : public QWidget, public SessionEventReceiver
{
    Q_OBJECT

public:
    static MainWindow* GetInstance();
    ~MainWindow() override;

    // Where ProcessCommand reads the command a later start handed over (none: no command).
    void SetCommandSource(CommandSource* source) { commandSource_ = source; }

    void ShowLoginDlg();
    void ShowMainWindow(int mode);
    void ProcessCommand();
    // Repaints the colleague view, the chat and the profile windows after presence codes were
    // stored; the stand-in records it.
    void RefreshUserStatusViews();

    // Session: the top bar's session, then the notification panel.
    void StartSession(const QString& userId, bool startLocked);
    // Signed out, the top bar's session ended, the alert store emptied.
    void StartLogOut(int reason);
    // Set when the user has signed in and the window has started, cleared at log-out.
    bool IsSignedIn() const { return signedIn_; }
    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    QString GetUserId() const { return userId_; }
    static bool IsAppLocked();
    void StartAppLock();
    void EndAppLock();
    // The client's own address as the last connection check stored it; safe on any thread (the
    // event thread sends it with every poll).
    static QString GetLocalIp();
    static void SetLocalIp(const QString& address);

    // One usage event when the edition sends analytics; the stand-in logs and records it.
    void GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                             const QVariantMap& custom);
    // The conversations list of the colleagues/conversations window; null when there is none.
    RoomListDlg* GetRoomListDlg() const;
    // The notification panel; null outside a session.
    NotifyWidget* GetNotifyWidget() const;
    // Places the panel with its right edge at x and its top at y and shows it.
    void ShowNotifyWidgetAt(int x, int y);
    void OpenWebMyPage(quint64 team);

    // What happened so far, e.g. "ShowMainWindow:1", "ProcessCommand:12,user1".
    QStringList RecordedCalls() const { return calls_; }

signals:
    void sig_unLock();

public slots:
    void OnEventRefresh() override;
    // Refreshes the access token; one refresh at a time.
    void OnToken() override;
    void OnEventUser(const get_events_Ret::Event* e) override;
    void OnEventUserPush(const get_events_Ret::Event* e) override;

protected:
    bool event(QEvent* e) override;

private:
    MainWindow();
    void Record(const QString& call);
    // Asks the dispatcher for the user's servers, as the login window will, to show that the
    // service can be reached.
    void CheckService();
    void OnServerInfo(const get_server_Ret& ret);
    void OnTokenRefreshed(const post_token_refresh_Ret& ret);
    void OnPresenceReported(const put_events_Ret& ret);

    QStringList calls_;
    CommandSource* commandSource_ = nullptr;
    Holvikapi* api_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    bool signedIn_ = false;
    QString userId_;
    QPointer<RoomListDlg> roomListDlg_;
    QPointer<NotifyWidget> notifyWidget_;
    std::unique_ptr<MainOrgHost> orgHost_;
    bool tokenRefreshPending_ = false;
};
