/*
 * Answers the colleague windows through OrgHost and the quick-chat popup through QuickChatHost by
 * reaching into the main window it was given. It goes through that window's colleagues window and
 * conversations list, and those getters may build the colleagues window on first use, so even a
 * query can create it. The constructor installs it in OrgSession and as the quick-chat host, and
 * the destructor withdraws both.
 */
#include "main/MainOrgHost.h"

#include "chat/QuickChatListWidget.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/DepartmentDlg.h"
#include "org/OrgSession.h"
#include "profile/UserExtra.h"

MainOrgHost::MainOrgHost(MainWindow* window)
    : window_(window)
{
    OrgSession::GetInstance()->SetHost(this);
    QuickChatWidget::SetHost(this);
}

MainOrgHost::~MainOrgHost()
{
    OrgSession* session = OrgSession::GetInstance();
    // OrgSession's host is cleared only while it is still this object, but the quick-chat host is
    // cleared unconditionally.
    if (session->GetHost() == this)
        session->SetHost(nullptr);
    QuickChatWidget::SetHost(nullptr);
}

bool MainOrgHost::IsSignedIn() const
{
    return window_->IsSignedIn();
}

void MainOrgHost::SendAnalyticsEvent(const QString& category, const QString& action, const QString& label)
{
    window_->GAnalyticsSendEvent(category, action, label, QVariantMap());
}

bool MainOrgHost::StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message)
{
    RoomListDlg* rooms = window_->GetRoomListDlg();
    if (!rooms)
        return false;
    // The users are copied into the vector form that the conversations list takes.
    rooms->StartChat(team, room, users.toVector(), message);
    return true;
}

ColleagueHitList* MainOrgHost::CreateHitList(QWidget* parent)
{
    return new QuickChatListWidget(parent);
}

QVector<DepartmentItemInfo> MainOrgHost::GetFavoritesList() const
{
    // The choosers offer the colleague page's favourites when that page exists.
    DepartmentDlg* colleagues = GetDepartmentDlg();
    return colleagues ? colleagues->GetFavoritesList() : QVector<DepartmentItemInfo>();
}

bool MainOrgHost::HasColleagueViews() const
{
    // True only when both the colleague page and the conversations list can be reached.
    return GetDepartmentDlg() && GetRoomListDlg();
}

QString MainOrgHost::GetDepartmentPathText(quint64 team, quint64 department) const
{
    DepartmentDlg* colleagues = GetDepartmentDlg();
    return colleagues ? colleagues->GetDepartmentPathText(team, department) : QString();
}

quint64 MainOrgHost::FindDirectRoom(quint64 team, quint64 user) const
{
    RoomListDlg* rooms = GetRoomListDlg();
    const RoomListEntry* room = rooms ? rooms->FindDirectRoom(team, user) : nullptr;
    // 0 means no direct room with that user is known, or there is no conversations list.
    return room ? room->room : 0;
}

bool MainOrgHost::OpenChatRoom(quint64 room)
{
    RoomListDlg* rooms = GetRoomListDlg();
    if (!rooms)
        return false;
    // The room is always opened with false and a default ChatOpenInfo.
    rooms->OpenChatRoom(room, false, ChatOpenInfo());
    return true;
}

void MainOrgHost::SendAnalyticsScreen(const QString& screen)
{
    window_->GAnalyticsSendScreen(screen, QVariantMap());
}

bool MainOrgHost::IsAppLocked() const
{
    return MainWindow::IsAppLocked();
}

DepartmentDlg* MainOrgHost::GetDepartmentDlg() const
{
    ChangeViewWidget* view = window_->GetChangeViewWidget();
    // window_ is dereferenced without a check here and in the other lookups, so the main window
    // must outlive this object.
    return view ? view->GetDepartmentDlg() : nullptr;
}

RoomListDlg* MainOrgHost::GetRoomListDlg() const
{
    return window_->GetRoomListDlg();
}

bool MainOrgHost::CanUseDocumentStore() const
{
    HeadWidget* head = HeadWidget::GetInstance();
    const user_extra* extra = head ? head->GetMyUserExtra() : nullptr;
    // The test matches MainNoteHost::IsOrdinaryAccount: the signed-in user's can_use_vorn flag,
    // false without a top bar or record.
    return extra && extra->can_use_vorn;
}
