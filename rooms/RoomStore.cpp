#include "rooms/RoomStore.h"

#include <QtCore/QSet>

#include <algorithm>

namespace {

template <typename T>
bool Assign(T& to, const T& from)
{
    if (to == from)
        return false;
    to = from;
    return true;
}

bool SameFile(const file_info& a, const file_info& b)
{
    return a.id == b.id && a.name == b.name && a.size == b.size && a.type == b.type && a.location == b.location && a.msg == b.msg;
}

}  // namespace

RoomStore::Fields CopyRoomFields(const room_info& from, RoomStore::Fields fields, room_info& to)
{
    RoomStore::Fields changed;
    auto mark = [&changed](bool differed, RoomStore::Field field) {
        if (differed)
            changed |= field;
    };
    if (fields & RoomStore::RoomKey)
        mark(Assign(to.room, from.room), RoomStore::RoomKey);
    if (fields & RoomStore::Team)
        mark(Assign(to.team, from.team), RoomStore::Team);
    if (fields & RoomStore::Created)
        mark(Assign(to.created, from.created), RoomStore::Created);
    if (fields & RoomStore::LastMessage)
        mark(Assign(to.msg, from.msg) | Assign(to.user, from.user), RoomStore::LastMessage);
    if (fields & RoomStore::Content) {
        const bool differed = to.content != from.content || to.len != from.len || to.cut != from.cut ||
                              !SameFile(to.file, from.file);
        to.content = from.content;
        to.len = from.len;
        to.cut = from.cut;
        to.file = from.file;
        mark(differed, RoomStore::Content);
    }
    if (fields & RoomStore::MsgType)
        mark(Assign(to.msgtype, from.msgtype), RoomStore::MsgType);
    if (fields & RoomStore::Unread)
        mark(Assign(to.newmsg, from.newmsg) | Assign(to.newcount, from.newcount), RoomStore::Unread);
    if (fields & RoomStore::Name)
        mark(Assign(to.name, from.name), RoomStore::Name);
    if (fields & RoomStore::State)
        mark(Assign(to.state, from.state), RoomStore::State);
    if (fields & RoomStore::Members)
        mark(Assign(to.users, from.users) | Assign(to.roomtype, from.roomtype), RoomStore::Members);
    if (fields & RoomStore::Alert)
        mark(Assign(to.alert, from.alert), RoomStore::Alert);
    return changed;
}

RoomStore::RoomStore(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<RoomStore::Fields>();
    qRegisterMetaType<ChatOpenInfo>();
}

RoomStore::~RoomStore() = default;

RoomStore::Record* RoomStore::RecordOf(quint64 room)
{
    const auto found = records_.find(room);
    return found == records_.end() ? nullptr : &found->second;
}

const RoomStore::Record* RoomStore::RecordOf(quint64 room) const
{
    const auto found = records_.find(room);
    return found == records_.end() ? nullptr : &found->second;
}

const room_info* RoomStore::Find(quint64 room) const
{
    const Record* record = room == 0 ? nullptr : RecordOf(room);
    return record ? &record->info : nullptr;
}

const room_info* RoomStore::FindListed(quint64 room) const
{
    const Record* record = room == 0 ? nullptr : RecordOf(room);
    return record && record->listed ? &record->info : nullptr;
}

bool RoomStore::IsListed(quint64 room) const
{
    return FindListed(room) != nullptr;
}

void RoomStore::ForEachListed(const std::function<void(const room_info&)>& visit) const
{
    for (const quint64 room : order_)
        visit(RecordOf(room)->info);
}

int RoomStore::UnreadSum() const
{
    int sum = 0;
    for (const quint64 room : order_)
        sum += RecordOf(room)->info.newcount;
    return sum;
}

bool RoomStore::IsOlderThanListed(const room_info& answer) const
{
    const room_info* listed = FindListed(answer.room);
    if (!listed || answer.msg >= listed->msg)
        return false;
    const Record* record = RecordOf(answer.room);
    return record->goneMessage == 0 || record->goneMessage != listed->msg;
}

const room_info* RoomStore::FindGroupByMembers(quint64 team, const QVector<quint64>& users) const
{
    if (users.isEmpty() || team == 0)
        return nullptr;
    const QSet<quint64> wanted(users.begin(), users.end());
    for (const quint64 room : order_) {
        const room_info& entry = RecordOf(room)->info;
        if (entry.team != team || entry.state == 0 || entry.roomtype != 2 || entry.users.size() < 2 ||
            entry.users.size() != users.size())
            continue;
        if (std::all_of(entry.users.cbegin(), entry.users.cend(), [&](quint64 user) { return wanted.contains(user); }))
            return &entry;
    }
    return nullptr;
}

void RoomStore::ResetListed(const QVector<room_info>& rooms)
{
    QSet<quint64> seen;
    seen.reserve(rooms.size());
    QVector<QPair<quint64, Fields>> heldChanges;
    emit sig_roomsAboutToBeReset();
    for (auto it = records_.begin(); it != records_.end();) {
        it->second.listed = false;
        if (it->second.holders == 0)
            it = records_.erase(it);
        else
            ++it;
    }
    order_.clear();
    order_.reserve(rooms.size());
    records_.reserve(records_.size() + size_t(rooms.size()));
    for (const room_info& room : rooms) {
        if (room.room == 0 || seen.contains(room.room))
            continue;
        seen.insert(room.room);
        Record& record = records_[room.room];
        if (record.holders > 0) {
            const Fields changed = CopyRoomFields(room, AllFields, record.info);
            if (changed)
                heldChanges.append(qMakePair(room.room, changed));
        } else {
            record.info = room;
        }
        record.listed = true;
        order_.append(room.room);
    }
    emit sig_roomsReset();
    for (const auto& change : qAsConst(heldChanges))
        emit sig_roomChanged(change.first, change.second);
}

bool RoomStore::ApplyRoomsAnswer(const get_rooms_Ret& ret)
{
    if (ret.http_result != 0)
        return false;
    ResetListed(ret.rooms);
    return true;
}

bool RoomStore::List(const room_info& room)
{
    if (room.room == 0)
        return false;
    Record& record = records_[room.room];
    if (record.listed)
        return false;
    const Fields changed = record.holders > 0 ? CopyRoomFields(room, AllFields, record.info) : Fields();
    if (record.holders == 0)
        record.info = room;
    record.listed = true;
    order_.append(room.room);
    emit sig_roomAdded(room.room);
    if (changed)
        emit sig_roomChanged(room.room, changed);
    return true;
}

void RoomStore::Unlist(quint64 room)
{
    Record* record = room == 0 ? nullptr : RecordOf(room);
    if (!record || !record->listed)
        return;
    record->listed = false;
    order_.removeOne(room);
    emit sig_roomRemoved(room);
    EraseIfUnused(room);
}

void RoomStore::UnlistTeam(quint64 team)
{
    QVector<quint64> gone;
    for (const quint64 room : qAsConst(order_)) {
        if (RecordOf(room)->info.team == team)
            gone.append(room);
    }
    for (const quint64 room : qAsConst(gone))
        Unlist(room);
}

void RoomStore::Clear()
{
    ResetListed({});
    emit sig_cleared();
}

RoomStore::Fields RoomStore::Update(const room_info& from, Fields fields)
{
    Record* record = from.room == 0 ? nullptr : RecordOf(from.room);
    if (!record)
        return {};
    const Fields changed = CopyRoomFields(from, fields, record->info);
    if (changed)
        emit sig_roomChanged(from.room, changed);
    return changed;
}

bool RoomStore::ApplyMessageEvent(quint64 room, quint64 msg, quint64 user)
{
    const room_info* listed = FindListed(room);
    if (!listed)
        return false;
    room_info update = *listed;
    update.msg = msg;
    update.user = user;
    Update(update, LastMessage);
    return true;
}

void RoomStore::MarkLastMessageGone(quint64 room, quint64 msg)
{
    Record* record = room == 0 || msg == 0 ? nullptr : RecordOf(room);
    if (record && record->listed && record->info.msg == msg)
        record->goneMessage = msg;
}

void RoomStore::Hold(const room_info& room)
{
    if (room.room == 0)
        return;
    const bool known = records_.find(room.room) != records_.end();
    Record& record = records_[room.room];
    if (!known)
        record.info = room;
    ++record.holders;
}

void RoomStore::Release(quint64 room)
{
    Record* record = room == 0 ? nullptr : RecordOf(room);
    if (!record || record->holders == 0)
        return;
    --record->holders;
    EraseIfUnused(room);
}

void RoomStore::EraseIfUnused(quint64 room)
{
    const auto found = records_.find(room);
    if (found != records_.end() && !found->second.listed && found->second.holders == 0)
        records_.erase(found);
}

void RoomStore::RequestChat(quint64 team, quint64 room, const QVector<quint64>& users, const ChatOpenInfo& info)
{
    emit sig_chatRequested(team, room, users, info);
}

void RoomStore::RequestOpen(quint64 room, const ChatOpenInfo& info)
{
    emit sig_openRequested(room, info);
}

void RoomStore::RequestRefresh(quint64 room)
{
    emit sig_refreshRequested(room);
}

void RoomStore::RequestRefreshView()
{
    emit sig_refreshViewRequested();
}

void RoomStore::ReportUsersLoaded()
{
    emit sig_usersLoaded();
}

void RoomStore::ReportUnreadChanged(quint64 room)
{
    emit sig_unreadChanged(room);
}

void RoomStore::ReportLeft(quint64 room)
{
    emit sig_roomLeft(room);
}
