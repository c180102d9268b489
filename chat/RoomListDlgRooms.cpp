// The conversations list's rooms: loading, unread counts, display names, lookups and the search.

#include "chat/RoomListDlg.h"

#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListHost.h"
#include "chat/RoomListModel.h"
#include "chat/RoomListView.h"
#include "events/AlertStore.h"
#include "events/EdgeLimits.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include <QtCore/QHash>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Display and member names of rooms, remembered for the inputs they were made from, until the
// profiles or the organisation change (InvalidateRoomNames). The search asks for them for every
// room at each keystroke; TeamPool lookups would cost far more.
struct RoomNames
{
    quint64 me = 0;
    int limit = 0;
    QString display;
    QString members;
    bool hasDisplay = false;
    bool hasMembers = false;
};

QHash<QByteArray, RoomNames>& NameMemo()
{
    static QHash<QByteArray, RoomNames> memo;
    return memo;
}

const int kNameMemoLimit = 50000;

QByteArray NameKey(quint64 team, const QVector<quint64>& users)
{
    QByteArray key(reinterpret_cast<const char*>(&team), sizeof(team));
    key.append(reinterpret_cast<const char*>(users.constData()), int(users.size() * sizeof(quint64)));
    return key;
}

RoomNames& NamesFor(quint64 team, const QVector<quint64>& users, quint64 me)
{
    QHash<QByteArray, RoomNames>& memo = NameMemo();
    if (memo.size() > kNameMemoLimit)
        memo.clear();
    RoomNames& names = memo[NameKey(team, users)];
    if (names.me != me || names.limit != EdgeLimits::room_name_usercount) {
        names = RoomNames();
        names.me = me;
        names.limit = EdgeLimits::room_name_usercount;
    }
    return names;
}

void InvalidateRoomNames()
{
    NameMemo().clear();
}

// The names of the members but `me`: the known ones by name, then the unknown ones in member order.
QStringList MemberNameList(quint64 team, const QVector<quint64>& users, quint64 me, bool sortAll)
{
    QStringList known;
    QStringList unknown;
    for (const quint64 user : users) {
        if (user == me)
            continue;
        if (const user_info* found = TeamPool::GetUser(team, user, 0))
            known.append(found->name);
        else
            unknown.append(TeamPool::GetUnknownUser()->name);
    }
    if (sortAll) {
        known += unknown;
        std::sort(known.begin(), known.end());
        return known;
    }
    std::sort(known.begin(), known.end());
    return known + unknown;
}

quint64 MyUserIndex()
{
    return OrgSession::GetInstance()->GetMyUserIndex();
}

}  // namespace

QString RoomListDlg::MakeRoomName(quint64 team, const QString& name, const QVector<quint64>& users)
{
    if (!name.isEmpty())
        return name;
    if (users.isEmpty())
        return tr("no chatting member");
    RoomNames& names = NamesFor(team, users, MyUserIndex());
    if (names.hasDisplay)
        return names.display;
    const QStringList list = MemberNameList(team, users, names.me, false);
    QString display;
    int count = 0;
    for (const QString& member : list) {
        if (count > 0)
            display += QLatin1Char(',');
        display += member;
        if (++count == EdgeLimits::room_name_usercount) {
            display += QStringLiteral("...");
            break;
        }
    }
    names.display = display;
    names.hasDisplay = true;
    return display;
}

QString RoomListDlg::MakeMemberNames(quint64 team, const QVector<quint64>& users)
{
    RoomNames& names = NamesFor(team, users, MyUserIndex());
    if (!names.hasMembers) {
        names.members = MemberNameList(team, users, names.me, true).join(QLatin1Char(','));
        names.hasMembers = true;
    }
    return names.members;
}

// ---- lookups

RoomListEntry* RoomListDlg::FindRoom(quint64 room)
{
    return room == 0 ? nullptr : GetModel()->EntryAt(GetModel()->FindRow(room));
}

bool RoomListDlg::HasRoom(quint64 room)
{
    return FindRoom(room) != nullptr;
}

const QVector<RoomListEntry>& RoomListDlg::GetRooms() const
{
    return GetModel()->GetRooms();
}

RoomListEntry* RoomListDlg::FindRoomByMembers(quint64 team, const QVector<quint64>& users)
{
    if (users.isEmpty())
        return nullptr;
    const QSet<quint64> wanted(users.begin(), users.end());
    RoomListModel* model = GetModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        RoomListEntry* entry = model->EntryAt(model->index(row, 0));
        if (entry->team != team || entry->team == 0 || entry->room == 0 || entry->state == 0 || entry->roomtype != 2 ||
            entry->users.size() < 2 || entry->users.size() != users.size())
            continue;
        const bool allWanted =
            std::all_of(entry->users.cbegin(), entry->users.cend(), [&](quint64 user) { return wanted.contains(user); });
        if (allWanted)
            return entry;
    }
    return nullptr;
}

RoomListEntry* RoomListDlg::FindDirectRoom(quint64 team, quint64 user)
{
    return GetModel()->FindRoomWithMember(team, user, 1);
}

bool RoomListDlg::HasRoomWithUsers(const QVector<quint64>& users)
{
    for (const RoomListEntry& entry : GetRooms()) {
        for (const quint64 user : users) {
            if (entry.users.contains(user))
                return true;
        }
    }
    return false;
}

void RoomListDlg::CollectVisibleUsers(QMap<quint64, QSet<quint64>>& teamUsers)
{
    roomList_->CollectVisibleUsers(teamUsers);
}

void RoomListDlg::CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& teamUsers)
{
    for (ChattingDlg* window : qAsConst(chatWindows_)) {
        const RoomListEntry& room = window->room_;
        if (CommonUtil::IsWidgetShown(window) && room.roomtype == 1 && room.state != 0 && room.users.size() == 1)
            teamUsers[room.team].insert(room.users.first());
    }
}

// ---- changes

void RoomListDlg::UpdateRoom(RoomListEntry& entry)
{
    RoomListEntry* listed = FindRoom(entry.room);
    if (!listed)
        return;
    CopyMaskedRoomFields(entry, *listed);
    entry.mask = 0;
    UpdateRoomRow(entry.room);
}

void RoomListDlg::UpdateRoomRow(quint64 room)
{
    const QModelIndex index = GetModel()->FindRow(room);
    if (index.isValid())
        emit GetModel()->dataChanged(index, index);
}

void RoomListDlg::ShowUnreadSum(int sum)
{
    if (!host_)
        return;
    host_->SetConversationsCount(sum);
    host_->SetConversationsBadge(sum);
}

void RoomListDlg::UpdateUnreadCount(quint64 room)
{
    GetModel()->Sort();
    int sum = 0;
    for (const RoomListEntry& entry : GetRooms())
        sum += entry.newcount;
    ShowUnreadSum(sum);
    if (room != 0)
        UpdateRoomRow(room);
}

void RoomListDlg::RefreshView()
{
    InvalidateRoomNames();
    RoomListModel* model = GetModel();
    if (model->rowCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
    roomList_->viewport()->update();
    searchList_->viewport()->update();
}

void RoomListDlg::RefreshOpenRooms()
{
    InvalidateRoomNames();
    roomList_->viewport()->update();
    for (ChattingDlg* window : qAsConst(chatWindows_))
        window->RepaintAll();
}

void RoomListDlg::AddRoom(const RoomListEntry& entry)
{
    if (entry.room == 0)
        return;
    GetModel()->AddRoom(entry);
    GetModel()->Sort();
    if (!searchEdit_->text().isEmpty())
        ShowSearchResults(searchEdit_->text());
}

void RoomListDlg::CollectSelectedRooms(QVector<quint64>& rooms) const
{
    for (const QModelIndex& index : roomList_->GetSelectedIndexes()) {
        if (const RoomListEntry* entry = GetModel()->EntryAt(index))
            rooms.append(entry->room);
    }
}

void RoomListDlg::SelectRooms(const QVector<quint64>& rooms)
{
    for (const quint64 room : rooms)
        roomList_->selectionModel()->select(GetModel()->FindRow(room), QItemSelectionModel::Select);
}

void RoomListDlg::RemoveLeftRoom(quint64 room)
{
    if (ChattingDlg* window = FindChattingDlg(room))
        window->close();
    const bool keepSelection = EditionConfig::GetInstance()->editionType_ == 3;
    QVector<quint64> selected;
    if (keepSelection) {
        CollectSelectedRooms(selected);
        roomList_->clearSelection();
    }
    GetModel()->RemoveRoom(room);
    if (keepSelection) {
        selected.removeAll(room);
        SelectRooms(selected);
    }
    UpdateUnreadCount(room);
}

void RoomListDlg::RemoveTeamRooms(quint64 team)
{
    CloseOrphanChatWindows();
    GetModel()->RemoveTeamRooms(team);
    UpdateUnreadCount(0);
}

void RoomListDlg::CloseOrphanChatWindows()
{
    const QList<ChattingDlg*> windows = chatWindows_.values();
    for (ChattingDlg* window : windows) {
        if (!TeamPool::GetTeam(window->room_.team))
            window->close();
    }
}

// ---- loading

void RoomListDlg::ReloadRooms()
{
    if (host_)
        host_->SetConversationsBadge(0);
    roomList_->setUpdatesEnabled(false);
    get_rooms_Arg arg;
    arg.team = 0;
    arg.type = 2;
    if (!ApiCallTo(&api_, &Holvikapi::get_rooms, arg, this, &RoomListDlg::_get_rooms_finished_callback))
        roomList_->setUpdatesEnabled(true);
}

void RoomListDlg::_get_rooms_finished_callback(const get_rooms_Ret& ret)
{
    if (ret.http_result != 0) {
        roomList_->setUpdatesEnabled(true);
        return;
    }
    InvalidateRoomNames();
    RoomListModel* model = GetModel();
    model->Clear();
    AlertStore* alerts = AlertStore::GetInstance();
    for (const room_info& room : ret.rooms) {
        RoomListEntry entry(room);
        model->AddRoom(entry);
        alerts->SetRoomAlert(room.room, room.alert != 0);
        UpdateChatWindowRoom(entry, false);
    }
    roomList_->setUpdatesEnabled(true);
    CloseOrphanChatWindows();
    // An empty list shows 0 on both badges, not the last count it had.
    int sum = 0;
    if (model->rowCount() > 0) {
        model->Sort();
        for (const RoomListEntry& entry : GetRooms())
            sum += entry.newcount;
    }
    ShowUnreadSum(sum);
}

// ---- the search in the list

bool RoomListDlg::CompareSearchResults(const room_info& a, const room_info& b)
{
    if ((a.state == 1) != (b.state == 1))
        return a.state == 1;
    if ((a.roomtype == 1) != (b.roomtype == 1))
        return a.roomtype == 1;
    return a.created > b.created;
}

void RoomListDlg::SearchRooms(const QString& text, QVector<room_info>& out)
{
    const bool showLeft = IsLeftRoomShown();
    for (const RoomListEntry& entry : GetRooms()) {
        if (entry.state == 0 && !showLeft)
            continue;
        if (MakeRoomName(entry.team, entry.name, entry.users).contains(text, Qt::CaseInsensitive) ||
            MakeMemberNames(entry.team, entry.users).contains(text, Qt::CaseInsensitive))
            out.append(entry);
    }
    std::sort(out.begin(), out.end(), &RoomListDlg::CompareSearchResults);
}
