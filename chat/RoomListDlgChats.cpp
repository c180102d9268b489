// The conversations list's room events and chat windows: the three event slots ask the service
// for the room again and fold the answer into the list, the room's chat window and the
// announcement; chats with people open an existing room or ask the service for one.

#include "chat/RoomListDlg.h"

#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilWindow.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListHost.h"
#include "chat/WindowAttention.h"
#include "events/AlertStore.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtWidgets/QApplication>

#include <algorithm>

namespace {

quint64 MyUserIndex()
{
    return OrgSession::GetInstance()->GetMyUserIndex();
}

ChatOpenInfo OpenInfoOf(const post_room_Arg& arg)
{
    return ChatOpenInfo(arg.message, arg.files, arg.open_msg);
}

}  // namespace

// ---- room events

bool RoomListDlg::RequestRoomWith(quint64 room, void (RoomListDlg::*callback)(const get_room_Ret&))
{
    if (sessionEnded_)
        return false;
    get_room_Arg arg;
    arg.room = room;
    return ApiCallTo(&api_, &Holvikapi::get_room, arg, this, callback);
}

void RoomListDlg::OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e)
{
    if (!e)
        return;
    // The row names the new sender before the service answers.
    GetStore()->ApplyMessageEvent(e->room, e->msg, e->user);
    RequestRoomWith(e->room, &RoomListDlg::_get_room_message_callback);
}

void RoomListDlg::OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e)
{
    // Reads by other people change nothing in the list.
    if (e && (e->user == MyUserIndex() || e->user == 0))
        RequestRoomWith(e->room, &RoomListDlg::_get_room_event_callback);
}

void RoomListDlg::OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e)
{
    if (e)
        RequestRoomWith(e->room, &RoomListDlg::_get_room_event_callback);
}

void RoomListDlg::RequestRoom(quint64 room)
{
    RequestRoomWith(room, &RoomListDlg::_get_room_finished_callback);
}

void RoomListDlg::RefreshRoomIfLast(quint64 room, quint64 msgIndex, bool removed)
{
    const RoomListEntry* listed = FindRoom(room);
    if (!listed || listed->msg != msgIndex)
        return;
    // The answer names an earlier message: it is the room's last one now, not a late answer.
    if (removed)
        GetStore()->MarkLastMessageGone(room, msgIndex);
    RequestRoom(room);
}

bool RoomListDlg::IsOlderThanListed(const room_info& answer)
{
    return GetStore()->IsOlderThanListed(answer);
}

bool RoomListDlg::TakeRoomAnswer(const get_room_Ret& ret, bool needHost)
{
    if (ret.http_result == 404) {
        RemoveLeftRoom(ret.arg.room);
        return false;
    }
    // An answer that finished after a newer one changes nothing.
    return ret.http_result == 0 && (host_ || !needHost) && !IsOlderThanListed(ret.room);
}

void RoomListDlg::_get_room_message_callback(const get_room_Ret& ret)
{
    if (!TakeRoomAnswer(ret, true))
        return;
    const quint64 room = ret.room.room;
    const bool mine = ret.room.user == MyUserIndex();
    AlertStore* alerts = AlertStore::GetInstance();
    alerts->SetRoomAlert(room, ret.room.alert != 0);
    const RoomListEntry& entry = ret.room;
    if (HasRoom(room))
        UpdateRoom(entry, RoomStore::AllFields);
    else
        AddRoom(entry);
    UpdateUnreadCount(room);

    bool notify = false;
    if (ChattingDlg* window = FindChattingDlg(room)) {
        window->UpdateRoomInfo(entry, RoomStore::ChatWindowFields);
        window->RepaintAll();
        if (!mine && alerts->IsRoomAlertOn(room) && !window->IsEmojiPickerVisible()) {
            WindowAttention::Alert(window);
            notify = !window->isActiveWindow();
        }
    } else {
        notify = !mine && alerts->IsRoomAlertOn(room);
    }
    if (notify && host_)
        host_->NotifyNewMessage(entry);
}

void RoomListDlg::_get_room_event_callback(const get_room_Ret& ret)
{
    if (!TakeRoomAnswer(ret, true))
        return;
    AlertStore::GetInstance()->SetRoomAlert(ret.room.room, ret.room.alert != 0);
    FoldRoomAnswer(ret.room, true);
}

void RoomListDlg::_get_room_finished_callback(const get_room_Ret& ret)
{
    if (!TakeRoomAnswer(ret, false))
        return;
    // A refresh closes a window only when it shows that the user has left since it opened: a
    // window opened on a room left earlier, to read it, asks for such a refresh itself once its
    // messages load. The room's record cannot tell: a reload, a message answer or the window's own
    // request may have marked it left already.
    const ChattingDlg* window = FindChattingDlg(ret.room.room);
    FoldRoomAnswer(ret.room, window && window->OpenedOnActiveRoom());
}

void RoomListDlg::FoldRoomAnswer(const room_info& room, bool closeIfLeft)
{
    if (HasRoom(room.room)) {
        UpdateRoom(room, RoomStore::AllFields);
        UpdateUnreadCount(room.room);
    } else {
        AddRoom(room);
    }
    UpdateChatWindowRoom(room, closeIfLeft);
}

// ---- chat windows

ChatWindowEventReceiver* RoomListDlg::FindChatWindowReceiver(quint64 room)
{
    return FindChattingDlg(room);
}

ChattingDlg* RoomListDlg::FindChattingDlg(quint64 room) const
{
    return chatWindows_.value(room, nullptr);
}

void RoomListDlg::UpdateChatWindowRoom(const RoomListEntry& entry, bool closeIfLeft)
{
    ChattingDlg* window = FindChattingDlg(entry.room);
    if (!window)
        return;
    window->UpdateRoomInfo(entry, RoomStore::AllFields);
    window->RepaintAll();
    if (entry.state == 0 && closeIfLeft)
        window->close();
}

ChattingDlg* RoomListDlg::OpenChatRoom(quint64 room, bool minimized, const ChatOpenInfo& info)
{
    if (room == 0)
        return nullptr;
    if (const room_info* known = GetStore()->Find(room))
        return OpenChatWindow(*known, minimized, info);
    // Not loaded yet: the service names the room, and its window opens with the answer.
    const bool asked = pendingOpens_.contains(room);
    pendingOpens_.insert(room, PendingOpen{minimized, info});
    if (!asked && !RequestRoomWith(room, &RoomListDlg::_get_room_open_callback))
        pendingOpens_.remove(room);
    return nullptr;
}

ChattingDlg* RoomListDlg::OpenKnownRoom(const room_info& record, bool minimized, const ChatOpenInfo& info)
{
    const room_info* known = GetStore()->Find(record.room);
    return OpenChatWindow(known ? *known : record, minimized, info);
}

void RoomListDlg::_get_room_open_callback(const get_room_Ret& ret)
{
    const auto pending = pendingOpens_.find(ret.arg.room);
    if (pending == pendingOpens_.end())
        return;
    const PendingOpen open = pending.value();
    pendingOpens_.erase(pending);
    // A room the service does not know (any more) opens nothing.
    if (ret.http_result == 0 && ret.room.room == ret.arg.room)
        OpenKnownRoom(ret.room, open.minimized, open.info);
}

ChattingDlg* RoomListDlg::OpenChatWindow(const RoomListEntry& entry, bool minimized, const ChatOpenInfo& info)
{
    if (entry.team == 0 || entry.room == 0)
        return nullptr;
    if (FindChattingDlg(entry.room))
        return ReuseChatWindow(entry.room, info);
    auto* window = new ChattingDlg(entry.team);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetRoom(GetStore(), entry);
    // A window opened for an announcement does not greet a bot on its first show.
    if (minimized)
        window->botInitDone_ = true;
    if (!info.files.isEmpty() || !info.text.isEmpty() || info.messageIndex != 0)
        window->SetPendingMessage(info);
    chatWindows_.insert(entry.room, window);
    connect(window, &QObject::destroyed, this, &RoomListDlg::OnChattingDlgDestroyed);
    if (host_ && host_->IsAppLocked()) {
        lockedWindows_.append(window);
        return window;
    }
    if (minimized) {
        window->showMinimized();
    } else {
        CommonUtil::BringWindowToFront(window, true);
        window->setFocus(Qt::OtherFocusReason);
    }
    return window;
}

ChattingDlg* RoomListDlg::ReuseChatWindow(quint64 room, const ChatOpenInfo& info)
{
    if (host_ && host_->IsAppLocked())
        return nullptr;
    ChattingDlg* window = FindChattingDlg(room);
    if (!window->isActiveWindow())
        CommonUtil::BringWindowToFront(window, true);
    if (!info.files.isEmpty())
        window->OnDropFile(info.files);
    if (!info.text.isEmpty() && info.fromOtherProcess) {
        // Another process handed it over: the window leaves it in its input box.
        ChatOpenInfo text(info.text, {}, info.messageIndex);
        text.fromOtherProcess = true;
        window->SetPendingMessage(text);
        window->SendPendingMessage();
    } else if (!info.text.isEmpty()) {
        window->SendTextWithExtra(info.text, extra_info());
    }
    if (info.messageIndex != 0) {
        window->SetPendingMessage(info);
        window->ShowMessage(info.messageIndex, true);
    }
    return window;
}

void RoomListDlg::OnChattingDlgDestroyed(QObject* obj)
{
    QList<quint64> rooms;
    for (auto it = chatWindows_.cbegin(); it != chatWindows_.cend(); ++it) {
        if (static_cast<QObject*>(it.value()) == obj)
            rooms.append(it.key());
    }
    if (rooms.size() == 1)
        chatWindows_.remove(rooms.first());
}

void RoomListDlg::OnRoomListDoubleClick(QModelIndex index)
{
    if (const RoomListEntry* entry = GetModel()->EntryAt(index))
        StartChat(entry->team, entry->room, entry->users, ChatOpenInfo());
}

// ---- chats with people

void RoomListDlg::StartChat(quint64 team, quint64 room, const QVector<quint64>& users, const ChatOpenInfo& info)
{
    if (room != 0 && !HasRoom(room)) {
        // A room that exists but is not listed (the list not loaded yet, or the room made a
        // moment ago) is never asked for again as a new one.
        OpenChatRoom(room, false, info);
        return;
    }
    quint64 open = 0;
    if (const RoomListEntry* listed = FindRoom(room)) {
        // A left one-to-one room with an approved member is asked of the service again.
        const user_info* other = listed->roomtype == 1 && listed->state == 0 && listed->users.size() == 1
                                     ? TeamPool::GetUser(listed->team, listed->users.first(), 0)
                                     : nullptr;
        if (!other || other->status != QLatin1String("approval"))
            open = room;
    }
    if (open != 0) {
        if (const RoomListEntry* listed = FindRoom(open))
            OpenChatWindow(*listed, false, info);
        return;
    }
    // Only a loaded list knows the room these people already have.
    if (!WaitForRooms(team, users, info))
        ChatWithMembers(team, users, info);
}

bool RoomListDlg::WaitForRooms(quint64 team, const QVector<quint64>& users, const ChatOpenInfo& info)
{
    // The rooms found by their members are group rooms: fewer than two people never wait.
    if (roomsLoaded_ || sessionEnded_ || users.size() < 2)
        return false;
    if (roomLoads_ == 0 && !LoadRooms())
        return false;
    const QSet<quint64> members(users.cbegin(), users.cend());
    for (WaitingChat& waiting : waitingChats_) {
        if (waiting.team == team && QSet<quint64>(waiting.users.cbegin(), waiting.users.cend()) == members) {
            // Asked again (a second click): still one chat.
            if (!info.text.isEmpty() || !info.files.isEmpty() || info.messageIndex != 0)
                waiting.info = info;
            return true;
        }
    }
    waitingChats_.append(WaitingChat{team, users, info});
    return true;
}

void RoomListDlg::StartWaitingChats()
{
    const QList<WaitingChat> waiting = waitingChats_;
    waitingChats_.clear();
    const QPointer<RoomListDlg> self(this);
    for (const WaitingChat& chat : waiting) {
        if (!self || sessionEnded_)
            return;
        ChatWithMembers(chat.team, chat.users, chat.info);
    }
}

void RoomListDlg::ChatWithMembers(quint64 team, const QVector<quint64>& users, const ChatOpenInfo& info)
{
    if (const RoomListEntry* found = FindRoomByMembers(team, users))
        OpenChatWindow(*found, false, info);
    else
        RequestNewRoom(team, users, QString(), info);
}

void RoomListDlg::RequestNewRoom(quint64 team, const QVector<quint64>& users, const QString& name,
                                 const ChatOpenInfo& info)
{
    if (sessionEnded_)
        return;
    post_room_Arg arg;
    arg.team = team;
    arg.users = users;
    arg.name = name;
    arg.message = info.text;
    arg.files = info.files;
    arg.open_msg = info.messageIndex;
    // The answer may show a message box: it comes after the library's callback has returned.
    ApiCallLater(&api_, &Holvikapi::post_room, arg, this, &RoomListDlg::_post_room_finished_callback);
}

void RoomListDlg::_post_room_finished_callback(const post_room_Ret& ret)
{
    const auto inform = [this](const QString& title, const QString& text) {
        MsgBox::Information(this, title, text, QMessageBox::Ok);
    };
    switch (ret.http_result) {
    case 0: {
        const RoomListEntry* listed = FindRoom(ret.room);
        if (!listed) {
            RoomListEntry fresh;
            fresh.team = ret.arg.team;
            fresh.users = ret.arg.users;
            fresh.room = ret.room;
            fresh.name = ret.arg.name;
            fresh.roomtype = ret.arg.users.size() < 2 ? 1 : 2;
            OpenChatWindow(fresh, false, OpenInfoOf(ret.arg));
            return;
        }
        if (listed->roomtype == 1 && listed->state == 0) {
            RoomListEntry update = *listed;
            update.state = 1;
            UpdateRoom(update, RoomStore::State);
            UpdateUnreadCount(ret.room);
        }
        if (const RoomListEntry* reopened = FindRoom(ret.room))
            OpenChatWindow(*reopened, false, OpenInfoOf(ret.arg));
        return;
    }
    case 413:
        inform(tr("Notice"), ret.max_users == -1 ? tr("Too many users in room.")
                                                 : tr("You can not invite more than %0 people.").arg(ret.max_users));
        return;
    case 403: {
        if (ret.invalid_users.isEmpty()) {
            inform(tr("Notice"), tr("You do not have permission."));
            return;
        }
        post_room_Arg again = ret.arg;
        again.users.erase(std::remove_if(again.users.begin(), again.users.end(),
                                         [&](quint64 user) { return ret.invalid_users.contains(user); }),
                          again.users.end());
        if (again.users.isEmpty()) {
            inform(tr("Notice"), tr("This user can not be invited."));
            return;
        }
        const QPointer<RoomListDlg> self(this);
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("Notice"), tr("Someone can not be invited. Are you sure you want to proceed except this user?"),
            tr("yes"), tr("no"));
        if (!self || answer != QMessageBox::Yes)
            return;
        if (const RoomListEntry* found = FindRoomByMembers(again.team, again.users))
            OpenChatRoom(found->room, false, ChatOpenInfo());
        else
            ApiCallLater(&api_, &Holvikapi::post_room, again, this, &RoomListDlg::_post_room_finished_callback);
        return;
    }
    default:
        inform(tr("Error"), tr("Unknown error has occurred."));
    }
}
