/*
 * Gives push notifications their way back into the program: the lock state and lock screen, the
 * main window's show and minimised state, the top bar's openers, the tray balloon and the note
 * popup. It installs itself in PushNotifier on construction and withdraws on destruction only if
 * it is still installed.
 */
#include "main/MainPushHost.h"

#include "events/PushNotifier.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "note/NoteNotifyDlg.h"

MainPushHost::MainPushHost(MainWindow* window)
    : window_(window)
{
    PushNotifier::SetHost(this);
}

MainPushHost::~MainPushHost()
{
    if (PushNotifier::GetHost() == this)
        PushNotifier::SetHost(nullptr);
}

bool MainPushHost::IsAppLocked() const
{
    // Reads the main window's static lock flag, so the answer does not depend on window_.
    return MainWindow::IsAppLocked();
}

void MainPushHost::ShowLockScreen()
{
    window_->ShowLockScreen();
}

void MainPushHost::ShowMainWindow(int mode)
{
    window_->ShowMainWindow(mode);
}

bool MainPushHost::IsMainWindowMinimized() const
{
    return window_->isMinimized();
}

void MainPushHost::OpenChatRoom(quint64 room, quint64 msg)
{
    // HeadWidget's static opener is used here, so no top-bar instance is looked up.
    HeadWidget::OpenChatRoom(room, msg);
}

void MainPushHost::ShowFeedDetail(quint64 feed, quint64 reply, bool flag)
{
    // The bool becomes the 1 or 0 that the top bar's third argument takes.
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowFeedDetail(feed, reply, flag ? 1 : 0);
}

void MainPushHost::ShowGroupFeed(quint64 team, quint64 feedGroup)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowGroupFeed(team, feedGroup);
}

void MainPushHost::ShowNoteViewer(quint64 note)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->ShowNoteViewer(note);
}

void MainPushHost::ShowTrayMessage(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
                                   int msecs)
{
    TrayManager::GetInstance()->ShowMessage(title, text, icon, msecs);
}

NotifyDlg* MainPushHost::CreateNoteNotifyDlg(quint64 team, quint64 note, quint64 sender, const QString& teamName,
                                             const QString& senderName, const QString& text)
{
    // A new popup is made on every call, with no parent given here.
    return new NoteNotifyDlg(team, note, sender, teamName, senderName, text);
}
