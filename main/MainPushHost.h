#pragma once

#include "events/PushHost.h"

class MainWindow;

// The main window's side of PushHost: the notifications below reach the lock, the main window,
// the top bar's openers, the tray balloon and the note popup through it. The main window owns it
// and installs it in PushNotifier while it lives.
class MainPushHost : public PushHost
{
public:
    explicit MainPushHost(MainWindow* window);
    ~MainPushHost() override;

    bool IsAppLocked() const override;
    void ShowLockScreen() override;
    void ShowMainWindow(int mode) override;
    bool IsMainWindowMinimized() const override;
    void OpenChatRoom(quint64 room, quint64 msg) override;
    void ShowFeedDetail(quint64 feed, quint64 reply, bool flag) override;
    void ShowGroupFeed(quint64 team, quint64 feedGroup) override;
    void ShowNoteViewer(quint64 note) override;
    void ShowTrayMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                         int msecs) override;
    NotifyDlg* CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                   const QString& senderName, const QString& text) override;

private:
    MainWindow* window_;
};
