#pragma once

// What the windows above this folder lend the notifications: the application lock, the main
// window, the top bar's openers, the tray balloon and the received-note popup of the note folder.
// The main window installs its host with PushNotifier::SetHost at start-up. Without a host
// nothing counts as locked, nothing opens, no balloon shows and no note popup is made. The
// signed-in flag, the usage events and the profile window come through OrgSession.

#include <QtCore/QString>
#include <QtWidgets/QSystemTrayIcon>

class NotifyDlg;

class PushHost
{
public:
    virtual ~PushHost();

    virtual bool IsAppLocked() const = 0;
    virtual void ShowLockScreen() = 0;
    // MainWindow::ShowMainWindow (mode 2: the main window).
    virtual void ShowMainWindow(int mode) = 0;
    virtual bool IsMainWindowMinimized() const = 0;

    // The top bar's openers.
    virtual void OpenChatRoom(quint64 room, quint64 msg) = 0;
    virtual void ShowFeedDetail(quint64 feed, quint64 reply, bool flag) = 0;
    virtual void ShowGroupFeed(quint64 team, quint64 feedGroup) = 0;
    virtual void ShowNoteViewer(quint64 note) = 0;

    // TrayManager::ShowMessage: nothing when there is no tray icon.
    virtual void ShowTrayMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                                 int msecs) = 0;
    // A new, hidden NoteNotifyDlg without parent; null when there is none to make.
    virtual NotifyDlg* CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                           const QString& senderName, const QString& text) = 0;
};
