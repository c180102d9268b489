#include "main/MainTransferHost.h"

#include "chat/RoomListDlg.h"
#include "events/PushNotifier.h"
#include "main/MainWindow.h"

// Serves the peer-to-peer transfer code: the local address, the lock state, the delayed showing of
// its windows, tray messages and the messages posted into rooms. It installs itself as
// P2P_TransferHost on construction and withdraws on destruction only if it is still installed.
MainTransferHost::MainTransferHost(MainWindow* window) : window_(window)
{
    P2P_TransferHost::Set(this);
}

MainTransferHost::~MainTransferHost()
{
    if (P2P_TransferHost::Get() == this)
        P2P_TransferHost::Set(nullptr);
}

QString MainTransferHost::GetLocalIp() const
{
    return window_->GetLocalIp();
}

bool MainTransferHost::IsAppLocked() const
{
    return MainWindow::IsAppLocked();
}

void MainTransferHost::ShowAfterUnlock(QWidget* window)
{
    // Qt::UniqueConnection keeps one connection per window however often this is called, so each
    // unlock shows the window once.
    QObject::connect(window_, &MainWindow::sig_unLock, window, &QWidget::show, Qt::UniqueConnection);
}

void MainTransferHost::ShowTrayMessage(const QString& title, const QString& text)
{
    PushNotifier::GetInstance()->ShowTrayMessage(title, text);
}

void MainTransferHost::PostFileSendMessage(int kind, quint64 room, const QString& peerName, const QString& files)
{
    // With no conversations list the message is dropped silently.
    if (RoomListDlg* rooms = window_->GetRoomListDlg())
        rooms->PostFileSendMessage(kind, room, peerName, files);
}

void MainTransferHost::PostFileCheckedMessage(quint64 room, const QVector<file_info>& files)
{
    if (RoomListDlg* rooms = window_->GetRoomListDlg())
        rooms->PostFileCheckedMessage(room, files);
}
