#include "rooms/RoomListModel.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "events/AlertStore.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomNames.h"
#include "rooms/RoomStore.h"

#include <QtGui/QPixmap>

#include <algorithm>

namespace {

bool IsSingleMemberDirect(const room_info& room)
{
    return room.roomtype == 1 && room.users.size() == 1;
}

QString MessageLine(const room_info& room)
{
    if (room.msgtype == 2)
        return QStringLiteral("[%1]").arg(CommonUtil::AttachmentSummary(room.file, true));
    if (room.msgtype == 5)
        return MsgListModel::DeletedMessageText();
    QString text = room.content;
    QString parsed;
    QVector<TagRange> ranges;
    if (CommonUtil::ParseMarkup(room.content, QVector<quint64>(), parsed, ranges, true))
        text = parsed;
    return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QPixmap Picture(const room_info& room)
{
    QPixmap picture;
    if (IsSingleMemberDirect(room))
        picture = PixPool::GetThumbPixmap(PixPool::GetProfileThumbUrl(room.team, room.users.first(), 80), true);
    if (picture.isNull()) {
        // Loaded once for each scale factor and kept by the loader's cache.
        picture = CommonUtil::LoadScaledPixmap(room.roomtype == 2
                                                   ? QStringLiteral(":/Holvik/image/img_profile_gruop.png")
                                                   : QStringLiteral(":/Holvik/image/img_profile.png"));
    }
    return picture;
}

}  // namespace

RoomListModel::RoomListModel(QObject* parent)
    : RoomListModel(nullptr, parent)
{
}

RoomListModel::RoomListModel(RoomStore* store, QObject* parent)
    : QAbstractListModel(parent)
    , store_(store ? store : new RoomStore(this))
{
    Connect();
    Reload();
}

void RoomListModel::SetStore(RoomStore* store)
{
    if (!store || store == store_)
        return;
    disconnect(store_, nullptr, this, nullptr);
    if (store_ && store_->parent() == this)
        store_->deleteLater();
    store_ = store;
    Connect();
    Reload();
}

void RoomListModel::Connect()
{
    connect(store_, &RoomStore::sig_roomAdded, this, &RoomListModel::OnRoomAdded);
    connect(store_, &RoomStore::sig_roomRemoved, this, &RoomListModel::OnRoomRemoved);
    connect(store_, &RoomStore::sig_roomsAboutToBeReset, this, &RoomListModel::OnAboutToReset);
    connect(store_, &RoomStore::sig_roomsReset, this, &RoomListModel::OnReset);
    connect(store_, &RoomStore::sig_roomChanged, this,
            [this](quint64 room, RoomStore::Fields fields) { OnRoomChanged(room, int(fields)); });
}

void RoomListModel::Reload()
{
    OnAboutToReset();
    OnReset();
}

void RoomListModel::OnAboutToReset()
{
    beginResetModel();
    rows_.clear();
    rowOfRoom_.clear();
}

void RoomListModel::OnReset()
{
    const QVector<quint64>& order = store_->ListedOrder();
    rows_.reserve(order.size());
    rowOfRoom_.reserve(order.size());
    for (const quint64 room : order) {
        rowOfRoom_.insert(room, rows_.size());
        rows_.append(store_->FindListed(room));
    }
    endResetModel();
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

QVector<int> RoomListModel::RolesOf(int fields)
{
    QVector<int> roles{Qt::DisplayRole};
    if (fields & RoomStore::RoomKey)
        roles << RoomRole;
    if (fields & RoomStore::Team)
        roles << TeamRole << DisplayNameRole << TeamNameRole << PresenceRole << PictureRole;
    if (fields & RoomStore::Created)
        roles << TimeRole;
    if (fields & RoomStore::LastMessage)
        roles << SenderRole;
    if (fields & (RoomStore::Content | RoomStore::MsgType))
        roles << LastMessageRole << MessageLineRole;
    if (fields & RoomStore::Unread)
        roles << UnreadCountRole;
    if (fields & RoomStore::Name)
        roles << DisplayNameRole;
    if (fields & RoomStore::State)
        roles << StateRole;
    if (fields & RoomStore::Members)
        roles << MembersRole << RoomTypeRole << DisplayNameRole << PictureKeyRole << PresenceRole << PictureRole;
    if (fields & RoomStore::Alert)
        roles << AlertRole;
    std::sort(roles.begin(), roles.end());
    roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
    return roles;
}

QHash<int, QByteArray> RoomListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(RoomRole, "room");
    names.insert(TeamRole, "team");
    names.insert(DisplayNameRole, "displayName");
    names.insert(LastMessageRole, "lastMessage");
    names.insert(SenderRole, "sender");
    names.insert(TimeRole, "time");
    names.insert(UnreadCountRole, "unreadCount");
    names.insert(AlertRole, "alert");
    names.insert(StateRole, "state");
    names.insert(RoomTypeRole, "roomType");
    names.insert(MembersRole, "members");
    names.insert(PictureKeyRole, "pictureKey");
    names.insert(MessageLineRole, "messageLine");
    names.insert(TeamNameRole, "teamName");
    names.insert(PresenceRole, "presence");
    names.insert(PictureRole, "picture");
    return names;
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    const RoomListEntry* entry = EntryAt(index);
    return entry ? ValueOf(*entry, role) : QVariant();
}

QVariant RoomListModel::ValueOf(const room_info& room, int role)
{
    switch (role) {
    case Qt::DisplayRole:
        // One multi-argument arg: a "%2" inside a name or message stays as it is.
        return QStringLiteral("%1:\n%2\n(%3)")
            .arg(TeamPool::GetUserName(room.team, room.user), ValueOf(room, LastMessageRole).toString(),
                 CommonUtil::FormatRelativeTime(uint(room.created & 0xFFFFFFFFu)));
    case RoomRole:
        return room.room;
    case TeamRole:
        return room.team;
    case DisplayNameRole:
        return RoomNames::MakeRoomName(room.team, room.name, room.users);
    case LastMessageRole:
        return room.msgtype == 2 ? room.file.name : (room.cut ? room.content + QStringLiteral("...") : room.content);
    case SenderRole:
        return room.user;
    case TimeRole:
        return room.created;
    case UnreadCountRole:
        return room.newcount;
    case AlertRole:
        return AlertStore::GetInstance()->IsRoomAlertOn(room.room);
    case StateRole:
        return room.state;
    case RoomTypeRole:
        return room.roomtype;
    case MembersRole:
        return QVariant::fromValue(room.users);
    case PictureKeyRole:
        return IsSingleMemberDirect(room) ? PixPool::GetProfileThumbUrl(room.team, room.users.first(), 80) : QString();
    case MessageLineRole:
        return MessageLine(room);
    case TeamNameRole:
        return TeamPool::GetTeam(room.team) ? TeamPool::GetTeamName(room.team) : QString();
    case PresenceRole:
        return IsSingleMemberDirect(room) ? TeamPool::GetUserState(room.team, room.users.first()) : -1;
    case PictureRole:
        return Picture(room);
    default:
        return QVariant();
    }
}

QModelIndex RoomListModel::FindRow(quint64 room) const
{
    const auto found = rowOfRoom_.constFind(room);
    return found == rowOfRoom_.constEnd() ? QModelIndex() : index(found.value(), 0);
}

const RoomListEntry* RoomListModel::EntryAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= rows_.size())
        return nullptr;
    return rows_.at(index.row());
}

const RoomListEntry* RoomListModel::FindRoomWithMember(quint64 team, quint64 user, int roomtype) const
{
    for (const room_info* entry : rows_) {
        if (entry->roomtype != roomtype || entry->team != team)
            continue;
        for (int i = entry->users.size() - 1; i >= 0; --i) {
            if (entry->users.at(i) == user)
                return entry;
        }
    }
    return nullptr;
}

void RoomListModel::AddRoom(const RoomListEntry& entry)
{
    store_->List(entry);
}

void RoomListModel::RemoveRoom(quint64 room)
{
    store_->Unlist(room);
}

void RoomListModel::RemoveTeamRooms(quint64 team)
{
    store_->UnlistTeam(team);
}

void RoomListModel::Clear()
{
    store_->Clear();
}

void RoomListModel::OnRoomAdded(quint64 room)
{
    const room_info* record = store_->FindListed(room);
    if (!record || rowOfRoom_.contains(room))
        return;
    const int row = rows_.size();
    beginInsertRows(QModelIndex(), row, row);
    rows_.append(record);
    rowOfRoom_.insert(room, row);
    endInsertRows();
}

void RoomListModel::OnRoomRemoved(quint64 room)
{
    const auto found = rowOfRoom_.constFind(room);
    if (found == rowOfRoom_.constEnd())
        return;
    const int row = found.value();
    beginRemoveRows(QModelIndex(), row, row);
    rows_.remove(row);
    rowOfRoom_.remove(room);
    for (int later = row; later < rows_.size(); ++later)
        rowOfRoom_[rows_.at(later)->room] = later;
    endRemoveRows();
}

void RoomListModel::OnRoomChanged(quint64 room, int fields)
{
    const QModelIndex index = FindRow(room);
    if (index.isValid())
        emit dataChanged(index, index, RolesOf(fields));
}

void RoomListModel::Sort()
{
    if (rows_.isEmpty())
        return;
    std::sort(rows_.begin(), rows_.end(), [](const room_info* a, const room_info* b) {
        const bool unreadA = a->newcount != 0;
        const bool unreadB = b->newcount != 0;
        if (unreadA != unreadB)
            return unreadA;
        return a->created > b->created;
    });
    Reindex();
    emit dataChanged(index(0, 0), index(rows_.size() - 1, 0), {});
}

void RoomListModel::Reindex()
{
    rowOfRoom_.clear();
    rowOfRoom_.reserve(rows_.size());
    for (int row = rows_.size() - 1; row >= 0; --row)
        rowOfRoom_.insert(rows_.at(row)->room, row);
}
