/*
 * Keeps a chat window's room record held in a room store and writes the service's accepted changes
 * into it. SetRoom picks the store (the one given, or a store parented to the owner, reused or
 * newly made), releases the key held in the old store and holds the new record there. Room() then
 * reads the store's copy by key and falls back to a record that carries only the team. The Apply
 * methods copy Room(), change one field and pass it back to the store under that field's group;
 * most of them also report an unread change.
 */
#include "chat/ChatRoomActions.h"

#include "events/AlertStore.h"
#include "org/JoinOtherDlg.h"

#include <QtWidgets/QWidget>

ChatRoomActions::ChatRoomActions(quint64 team, QObject* owner)
    : owner_(owner),
      store_(new RoomStore(owner))
{
    // noRoom_ carries only the team, so Room() still answers with the right team while no record
    // is found.
    noRoom_.team = team;
}

ChatRoomActions::~ChatRoomActions()
{
    Release();
}

const room_info& ChatRoomActions::Room() const
{
    // store_ is a QPointer, so a deleted store reads as null here and the team-only record is
    // returned.
    const room_info* held = store_ ? store_->Find(key_) : nullptr;
    return held ? *held : noRoom_;
}

void ChatRoomActions::SetRoom(RoomStore* store, const room_info& room)
{
    // A store is reused as the window's own only when its parent is owner_; a list's store is
    // never reused this way, and a new one is made instead.
    if (!store)
        store = store_ && store_->parent() == owner_ ? store_.data() : new RoomStore(owner_);
    // The old key is released in the old store before store_ is replaced, because after the
    // assignment that store can no longer be reached.
    if (store_)
        store_->Release(key_);
    store_ = store;
    key_ = room.room;
    store->Hold(room);
    // The store's record wins over the opener's: read the state from it.
    openedActive_ = Room().state != 0;
    // Cleared first, so nothing of the previous room's last message survives in fields that
    // TakeLastMessage does not copy.
    lastMessage_ = msg_info();
    TakeLastMessage(room, RoomStore::AllFields);
}

void ChatRoomActions::TakeLastMessage(const room_info& from, RoomStore::Fields fields)
{
    if (fields & RoomStore::LastMessage) {
        lastMessage_.msg = from.msg;
        lastMessage_.user = from.user;
    }
    if (fields & RoomStore::Content) {
        lastMessage_.content = from.content;
        // A negative length becomes 0 before the cast to uint; for example, -1 gives 0 rather than
        // a huge count.
        lastMessage_.len = uint(qMax(0, from.len));
        lastMessage_.cut = from.cut;
        lastMessage_.file = from.file;
    }
    if (fields & RoomStore::MsgType)
        lastMessage_.type = from.msgtype;
    if (fields & RoomStore::Created)
        lastMessage_.created = from.created;
}

void ChatRoomActions::Release()
{
    if (store_)
        store_->Release(key_);
    key_ = 0;
}

void ChatRoomActions::Update(const room_info& entry, RoomStore::Fields fields)
{
    // Entries for any other room are dropped, so only the held record changes.
    if (store_ && entry.room == key_)
        store_->Update(entry, fields);
}

void ChatRoomActions::RelistIfUnlisted() const
{
    if (store_ && relisting_ && !store_->IsListed(Room().room))
        store_->RequestRefresh(Room().room);
}

void ChatRoomActions::ReportChanged(quint64 room) const
{
    if (store_)
        store_->ReportUnreadChanged(room);
}

void ChatRoomActions::ApplyAlert(quint64 room, int alert)
{
    // The alert store is set even when the room store is gone; any value other than 1 counts as
    // off.
    AlertStore::GetInstance()->SetRoomAlert(room, alert == 1);
    if (!store_)
        return;
    room_info changed = Room();
    changed.alert = alert == 1 ? 1 : 0;
    store_->Update(changed, RoomStore::Alert);
    store_->ReportUnreadChanged(room);
}

void ChatRoomActions::ApplyName(const QString& name)
{
    if (!store_)
        return;
    room_info named = Room();
    named.name = name;
    store_->Update(named, RoomStore::Name);
    store_->ReportUnreadChanged(named.room);
}

void ChatRoomActions::ApplyLeft()
{
    if (!store_)
        return;
    room_info left = Room();
    left.state = 0;
    store_->Update(left, RoomStore::State);
}

bool ChatRoomActions::ApplyLeftAnswer(const get_room_Ret& ret)
{
    // On success, only the State and Name groups are copied, and only when the list has the room;
    // IsListed also guarantees store_ is not null here.
    if (ret.http_result == 0) {
        room_info entry;
        entry.team = ret.room.team;
        entry.room = ret.room.room;
        entry.state = ret.room.state;
        entry.name = ret.room.name;
        if (IsListed(entry.room)) {
            store_->Update(entry, RoomStore::State | RoomStore::Name);
            store_->ReportUnreadChanged(ret.arg.room);
        }
        return true;
    }
    // A 404 means the room is gone: the list hears of it and the window closes. Any other failure
    // returns false and leaves the window open.
    if (ret.http_result == 404) {
        if (store_)
            store_->ReportLeft(ret.arg.room);
        return true;
    }
    return false;
}

bool ChatRoomActions::OpenRoomWithMembers(const QVector<quint64>& users) const
{
    const room_info& room = Room();
    // The search uses the held room's team, so a group of the same members in another team does
    // not match.
    const room_info* found = store_ ? store_->FindGroupByMembers(room.team, users) : nullptr;
    if (!found)
        return false;
    store_->RequestChat(found->team, found->room, found->users, ChatOpenInfo());
    return true;
}

put_room_Arg ChatRoomActions::AlertRequest(quint64 room, int alert)
{
    put_room_Arg arg;
    arg.room = room;
    arg.alert = alert;
    return arg;
}

void ChatRoomActions::SetChooserEnabled(const post_room_join_Arg& arg, bool enabled)
{
    if (auto* chooser = qobject_cast<JoinOtherDlg*>(arg.owner.data()))
        chooser->setEnabled(enabled);
}

void ChatRoomActions::CloseAfterLeave(QWidget* window, RoomStore* store)
{
    // The store is watched through a QPointer across close(), so a store destroyed during the
    // close gets no refresh request.
    const QPointer<RoomStore> rooms = store;
    window->close();
    if (rooms)
        rooms->RequestRefreshView();
}
