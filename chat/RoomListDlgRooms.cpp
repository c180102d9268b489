// The conversations list's rooms: loading, unread counts, display names, lookups and the search.

#include "chat/RoomListDlg.h"

#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListHost.h"
#include "chat/RoomListView.h"
#include "events/AlertStore.h"
#include "events/EdgeLimits.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/RoomNames.h"
#include "rooms/RoomStore.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// How many rooms the background fill of the search names takes per event-loop turn.
const int kNamesPerTurn = 250;

}  // namespace

QString RoomListDlg::MakeRoomName(quint64 team, const QString& name, const QVector<quint64>& users)
{
    return RoomNames::MakeRoomName(team, name, users);
}

QString RoomListDlg::MakeMemberNames(quint64 team, const QVector<quint64>& users)
{
    return RoomNames::MakeMemberNames(team, users);
}

// ---- the names the search matches

const RoomListDlg::SearchNames& RoomListDlg::SearchNamesOf(const RoomListEntry& entry)
{
    // The cache is keyed by room id, and the first lookup for a room inserts an unfilled record,
    // so the check below fails and the record is filled. A filled record stays valid only while
    // the team, the signed-in user, the name-count limit, the members and the room name all match
    // the ones it was built from.
    SearchNames& names = searchNames_[entry.room];
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // Members and name compare in constant time while the list's record shares them.
    if (names.filled && names.team == entry.team && names.me == me && names.limit == EdgeLimits::room_name_usercount &&
        names.users == entry.users && names.name == entry.name)
        return names;
    // Store the inputs the record is built from, so the next call can tell whether it is still
    // current.
    names.team = entry.team;
    names.me = me;
    names.limit = EdgeLimits::room_name_usercount;
    names.users = entry.users;
    names.name = entry.name;
    // MemberNameList sets this and it is passed on to MemberNamesOf unchanged.
    int unknownFrom = 0;
    const QStringList members = RoomNames::MemberNameList(entry.team, entry.users, &unknownFrom);
    // An explicit room name wins, then the no-member name, then a name built from the member list.
    // Every string is case-folded because SearchRooms compares it with a case-folded query.
    if (!entry.name.isEmpty())
        names.display = entry.name.toCaseFolded();
    else if (entry.users.isEmpty())
        names.display = RoomNames::NoMemberName().toCaseFolded();
    else
        names.display = RoomNames::DisplayNameOf(members).toCaseFolded();
    names.members = RoomNames::MemberNamesOf(members, unknownFrom).toCaseFolded();
    names.filled = true;
    return names;
}

// Clears every cached record and restarts the background fill from row 0. fillScheduled_ keeps at
// most one FillSearchNames pending, so many calls in one turn post only one timer.
void RoomListDlg::ForgetRoomNames()
{
    searchNames_.clear();
    fillRow_ = 0;
    if (!fillScheduled_) {
        fillScheduled_ = true;
        QTimer::singleShot(0, this, &RoomListDlg::FillSearchNames);
    }
}

// The flag is reset first so that a later ForgetRoomNames can post again. Rows are read afresh on
// each turn. With 600 rows, the turns fill 0–249, 250–499 and 500–599, and then stop. If the list
// has shrunk below fillRow_, end is at most fillRow_, nothing is filled and no new turn is posted.
void RoomListDlg::FillSearchNames()
{
    fillScheduled_ = false;
    const RoomListModel::Rows rows = GetRooms();
    const int end = std::min<int>(rows.size(), fillRow_ + kNamesPerTurn);
    for (; fillRow_ < end; ++fillRow_)
        SearchNamesOf(rows.at(fillRow_));
    if (fillRow_ < rows.size()) {
        fillScheduled_ = true;
        QTimer::singleShot(0, this, &RoomListDlg::FillSearchNames);
    }
}

// ---- lookups

const RoomListEntry* RoomListDlg::FindRoom(quint64 room) const
{
    return GetStore()->FindListed(room);
}

bool RoomListDlg::HasRoom(quint64 room) const
{
    return FindRoom(room) != nullptr;
}

RoomListModel::Rows RoomListDlg::GetRooms() const
{
    return GetModel()->GetRooms();
}

const RoomListEntry* RoomListDlg::FindRoomByMembers(quint64 team, const QVector<quint64>& users) const
{
    return GetStore()->FindGroupByMembers(team, users);
}

const RoomListEntry* RoomListDlg::FindDirectRoom(quint64 team, quint64 user) const
{
    // The 1 is the room type that other code here treats as a one-to-one room.
    return GetModel()->FindRoomWithMember(team, user, 1);
}

// Returns true as soon as any listed room holds any one of the users, not all of them. An empty
// users list returns false.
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

// Collects, by team, the single other member of each shown window whose room is one-to-one and not
// left (state not 0).
void RoomListDlg::CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& teamUsers)
{
    for (ChattingDlg* window : qAsConst(chatWindows_)) {
        const room_info& room = window->room_();
        if (CommonUtil::IsWidgetShown(window) && room.roomtype == 1 && room.state != 0 && room.users.size() == 1)
            teamUsers[room.team].insert(room.users.first());
    }
}

// ---- changes

void RoomListDlg::UpdateRoom(const RoomListEntry& entry, RoomStore::Fields fields)
{
    // The store repaints the row through the model when a field really changed.
    if (HasRoom(entry.room))
        GetStore()->Update(entry, fields);
}

// Repaints one row through dataChanged. A room with no row gives an invalid index and nothing is
// emitted.
void RoomListDlg::UpdateRoomRow(quint64 room)
{
    const QModelIndex index = GetModel()->FindRow(room);
    if (index.isValid())
        emit GetModel()->dataChanged(index, index);
}

// The count and the badge get the same sum. Without a host, nothing is shown.
void RoomListDlg::ShowUnreadSum(int sum)
{
    if (!host_)
        return;
    host_->SetConversationsCount(sum);
    host_->SetConversationsBadge(sum);
}

// Sorts first so the row found afterwards is at its new position. Room 0 means no single row, as
// RemoveTeamRooms passes.
void RoomListDlg::UpdateUnreadCount(quint64 room)
{
    GetModel()->Sort();
    ShowUnreadSum(GetStore()->UnreadSum());
    if (room != 0)
        UpdateRoomRow(room);
}

// The rowCount guard is needed because an empty model has no last index to pass to dataChanged.
void RoomListDlg::RefreshView()
{
    ForgetRoomNames();
    RoomListModel* model = GetModel();
    if (model->rowCount() > 0)
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 0));
    roomList_->viewport()->update();
    searchList_->viewport()->update();
}

// Refills the search names, repaints the list and every open chat window, and then reports loaded
// users to the store if one exists.
void RoomListDlg::RefreshOpenRooms()
{
    ForgetRoomNames();
    roomList_->viewport()->update();
    for (ChattingDlg* window : qAsConst(chatWindows_))
        window->RepaintAll();
    if (RoomStore* store = GetStore())
        store->ReportUsersLoaded();
}

// Room 0 is never added. When the search field has text, the results are rebuilt so a new room can
// appear in them.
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

// The room's window closes first. When editionType_ is 3, the selected room ids are saved and the
// selection is cleared before the row goes, then the other rooms are selected again by id.
// UpdateUnreadCount then finds no row for the removed room, so it only sorts and sums.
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

// Windows whose team TeamPool no longer knows close before the team's rows go. The 0 only sorts
// and sums.
void RoomListDlg::RemoveTeamRooms(quint64 team)
{
    CloseOrphanChatWindows();
    GetModel()->RemoveTeamRooms(team);
    UpdateUnreadCount(0);
}

void RoomListDlg::CloseOrphanChatWindows()
{
    // Loops over a copy of the windows, because closing a window may remove it from chatWindows_.
    const QList<ChattingDlg*> windows = chatWindows_.values();
    for (ChattingDlg* window : windows) {
        if (!TeamPool::GetTeam(window->room_().team))
            window->close();
    }
}

// ---- loading

void RoomListDlg::ReloadRooms()
{
    LoadRooms();
}

// Returns false when the session has ended or the call cannot start. The badge is zeroed and list
// repaints are held until the answer arrives. roomLoads_ counts loads still waiting for an answer;
// WaitForRooms starts a load only when it is 0, and the callback counts it down.
bool RoomListDlg::LoadRooms()
{
    if (sessionEnded_)
        return false;
    if (host_)
        host_->SetConversationsBadge(0);
    roomList_->setUpdatesEnabled(false);
    get_rooms_Arg arg;
    arg.team = 0;
    arg.type = 2;
    if (!ApiCallTo(&api_, &Holvikapi::get_rooms, arg, this, &RoomListDlg::_get_rooms_finished_callback)) {
        roomList_->setUpdatesEnabled(true);
        return false;
    }
    ++roomLoads_;
    return true;
}

void RoomListDlg::_get_rooms_finished_callback(const get_rooms_Ret& ret)
{
    // The count never goes below 0, even for an answer without a matching request.
    roomLoads_ = std::max(0, roomLoads_ - 1);
    // A room repeated in the answer keeps its first record.
    if (!GetStore()->ApplyRoomsAnswer(ret)) {
        roomList_->setUpdatesEnabled(true);
        // The chats waiting for the rooms go on without them, unless another load may bring them.
        if (roomLoads_ == 0)
            StartWaitingChats();
        return;
    }
    // seen skips room 0 and repeated rooms, matching the rule that the first record wins. Each
    // room that remains sets its alert and updates its open window without closing it.
    roomsLoaded_ = true;
    RoomListModel* model = GetModel();
    AlertStore* alerts = AlertStore::GetInstance();
    QSet<quint64> seen;
    for (const room_info& room : ret.rooms) {
        if (room.room == 0 || seen.contains(room.room))
            continue;
        seen.insert(room.room);
        alerts->SetRoomAlert(room.room, room.alert != 0);
        UpdateChatWindowRoom(room, false);
    }
    roomList_->setUpdatesEnabled(true);
    ForgetRoomNames();
    CloseOrphanChatWindows();
    // An empty list shows 0 on both badges, not the last count it had.
    int sum = 0;
    if (model->rowCount() > 0) {
        model->Sort();
        sum = GetStore()->UnreadSum();
    }
    ShowUnreadSum(sum);
    // Waiting chats start only now, so FindRoomByMembers can see the loaded rooms.
    StartWaitingChats();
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

// Left rooms (state 0) are skipped unless they are shown. A room matches when the folded query is
// a substring of its display or member names, filled on demand here. out is appended to, not
// cleared, and the sort covers any rows it already held.
void RoomListDlg::SearchRooms(const QString& text, QVector<room_info>& out)
{
    const bool showLeft = IsLeftRoomShown();
    const QString folded = text.toCaseFolded();
    for (const RoomListEntry& entry : GetRooms()) {
        if (entry.state == 0 && !showLeft)
            continue;
        const SearchNames& names = SearchNamesOf(entry);
        if (names.display.contains(folded) || names.members.contains(folded))
            out.append(entry);
    }
    std::sort(out.begin(), out.end(), &RoomListDlg::CompareSearchResults);
}
