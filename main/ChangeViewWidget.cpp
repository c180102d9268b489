#include "main/ChangeViewWidget.h"

#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "chat/WindowAttention.h"
#include "events/PushNotifier.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/DepartmentDlg.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QVBoxLayout>

ChangeViewWidget::ChangeViewWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChangeViewWidget"));
    resize(300, 570);
    setMinimumSize(280, 400);
    setWindowTitle(tr("Colleagues&Conversations"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    departmentDlg_ = new DepartmentDlg(this);
    roomListDlg_ = new RoomListDlg(this);
    roomListDlg_->hide();
    roomListDlg_->SetHost(this);
    if (MainWindow* window = MainWindow::FindInstance())
        connect(window, &MainWindow::sig_unLock, roomListDlg_, &RoomListDlg::OnUnLock);
    layout->addWidget(departmentDlg_);
    layout->addWidget(roomListDlg_);
}

void ChangeViewWidget::OnSelectView(int id)
{
    recorder_.Record(QStringLiteral("OnSelectView:%1").arg(id));
    departmentDlg_->setVisible(id == 0);
    roomListDlg_->setVisible(id == 1);
}

void ChangeViewWidget::ForceClose()
{
    recorder_.Record(QStringLiteral("ForceClose"));
    forceClose_ = true;
    close();
}

void ChangeViewWidget::RefreshViews()
{
    recorder_.Record(QStringLiteral("RefreshViews"));
    departmentDlg_->RepaintTree();
    roomListDlg_->RefreshOpenRooms();
}

void ChangeViewWidget::PlaceBesideMainWindow(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const QRect frame = mainWindow->frameGeometry();
    move(frame.right() + 1, frame.top());
}

void ChangeViewWidget::SetConversationsCount(int count)
{
    conversationsCount_ = count;
    update();
}

void ChangeViewWidget::SetConversationsBadge(int count)
{
    HeadWidget::GetInstance()->SetConversationsBadge(count);
}

void ChangeViewWidget::NotifyNewMessage(const RoomListEntry& entry)
{
    const MainWindow* window = MainWindow::FindInstance();
    if (window && window->IsSignedIn())
        PushNotifier::GetInstance()->ShowMessagePopup(entry);
    if (roomListDlg_->FindChattingDlg(entry.room))
        return;
    if (ChattingDlg* chat = roomListDlg_->OpenChatRoom(entry.room, true, ChatOpenInfo()))
        WindowAttention::Alert(chat);
}

bool ChangeViewWidget::IsAppLocked() const
{
    return MainWindow::IsAppLocked();
}

void ChangeViewWidget::closeEvent(QCloseEvent* event)
{
    if (forceClose_) {
        event->accept();
        return;
    }
    hide();
    event->ignore();
}
