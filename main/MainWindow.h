#pragma once

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtWidgets/QWidget>

#include <memory>

class CommandSource;
class Holvikapi;
class MainOrgHost;
class QLabel;
class RoomListDlg;
struct get_server_Ret;

// The main window as start-up and the single-instance channel see it. This small stand-in
// records the calls it gets (and logs them) until the real window replaces it.
class MainWindow : public QWidget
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

    // Set when the user has signed in and the window has started, cleared at log-out.
    bool IsSignedIn() const { return signedIn_; }
    void SetSignedIn(bool signedIn) { signedIn_ = signedIn; }
    // One usage event when the edition sends analytics; the stand-in logs and records it.
    void GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                             const QVariantMap& custom);
    // The conversations list of the colleagues/conversations window; null when there is none.
    RoomListDlg* GetRoomListDlg() const;

    // What happened so far, e.g. "ShowMainWindow:1", "ProcessCommand:12,user1".
    QStringList RecordedCalls() const { return calls_; }

private:
    MainWindow();
    void Record(const QString& call);
    // Asks the dispatcher for the user's servers, as the login window will, to show that the
    // service can be reached.
    void CheckService();
    void OnServerInfo(const get_server_Ret& ret);

    QStringList calls_;
    CommandSource* commandSource_ = nullptr;
    Holvikapi* api_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    bool signedIn_ = false;
    QPointer<RoomListDlg> roomListDlg_;
    std::unique_ptr<MainOrgHost> orgHost_;
};
