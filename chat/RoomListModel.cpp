/*
 * Keeps the rooms in a vector, with a hash from room id to row that is rebuilt after every removal
 * or sort, because rows shift. AddRoom appends a room and records its row directly. Reindex walks
 * the rows from last to first, so a room listed twice maps to its first row. Only DisplayRole
 * produces data here.
 */
#include "chat/RoomListModel.h"

#include "app/CommonUtilFormat.h"
#include "org/TeamPool.h"

#include <algorithm>

RoomListModel::RoomListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int RoomListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : rows_.size();
}

QVariant RoomListModel::data(const QModelIndex& index, int role) const
{
    const RoomListEntry* entry = EntryAt(index);
    if (role != Qt::DisplayRole || !entry)
        return QVariant();
    QString message;
    // Message type 2 shows the file's name; any other type shows the content, with "..." added
    // when it was cut.
    if (entry->msgtype == 2)
        message = entry->file.name;
    else
        message = entry->cut ? entry->content + QStringLiteral("...") : entry->content;
    // One multi-argument arg: a "%2" inside a name or message stays as it is.
    return QStringLiteral("%1:\n%2\n(%3)")
        .arg(TeamPool::GetUserName(entry->team, entry->user), message,
             CommonUtil::FormatRelativeTime(uint(entry->created & 0xFFFFFFFFu)));
}

QModelIndex RoomListModel::FindRow(quint64 room) const
{
    const auto found = rowOfRoom_.constFind(room);
    return found == rowOfRoom_.constEnd() ? QModelIndex() : index(found.value(), 0);
}

RoomListEntry* RoomListModel::EntryAt(const QModelIndex& index)
{
    return const_cast<RoomListEntry*>(static_cast<const RoomListModel*>(this)->EntryAt(index));
}

const RoomListEntry* RoomListModel::EntryAt(const QModelIndex& index) const
{
    // The model check rejects indexes of other models, and isValid already rejects negative rows.
    if (!index.isValid() || index.model() != this || index.row() >= rows_.size())
        return nullptr;
    return &rows_[index.row()];
}

RoomListEntry* RoomListModel::FindRoomWithMember(quint64 team, quint64 user, int roomtype)
{
    for (RoomListEntry& entry : rows_) {
        if (entry.roomtype != roomtype || entry.team != team)
            continue;
        // Any member equal to the user returns the room, whatever its position.
        for (int i = entry.users.size() - 1; i >= 0; --i) {
            if (entry.users.at(i) == user)
                return &entry;
        }
    }
    return nullptr;
}

void RoomListModel::AddRoom(const RoomListEntry& entry)
{
    // A room id already in the hash is ignored, so duplicates never enter through here.
    if (rowOfRoom_.contains(entry.room))
        return;
    const int row = rows_.size();
    beginInsertRows(QModelIndex(), row, row);
    rows_.append(entry);
    rowOfRoom_.insert(entry.room, row);
    endInsertRows();
}

void RoomListModel::RemoveRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    // The hash is left stale here; every caller reindexes after its removals.
    rows_.remove(row);
    endRemoveRows();
}

void RoomListModel::RemoveRoom(quint64 room)
{
    const auto found = rowOfRoom_.constFind(room);
    if (found == rowOfRoom_.constEnd())
        return;
    RemoveRow(found.value());
    Reindex();
}

void RoomListModel::RemoveTeamRooms(quint64 team)
{
    bool removed = false;
    // row advances only when nothing was removed, because a removal shifts the next row into this
    // slot.
    for (int row = 0; row < rows_.size();) {
        if (rows_.at(row).team == team) {
            RemoveRow(row);
            removed = true;
        } else {
            ++row;
        }
    }
    // One reindex after all removals, instead of one for each row.
    if (removed)
        Reindex();
}

void RoomListModel::Clear()
{
    beginResetModel();
    rows_.clear();
    rowOfRoom_.clear();
    endResetModel();
}

void RoomListModel::Sort()
{
    if (rows_.isEmpty())
        return;
    // Rooms with a nonzero newcount come first, and within each group the larger created comes
    // first. For example, A (newcount 0, created 9) sorts after B (newcount 2, created 1).
    // std::sort is not stable, so rooms with equal keys may change places.
    std::sort(rows_.begin(), rows_.end(), [](const RoomListEntry& a, const RoomListEntry& b) {
        const bool unreadA = a.newcount != 0;
        const bool unreadB = b.newcount != 0;
        if (unreadA != unreadB)
            return unreadA;
        return a.created > b.created;
    });
    Reindex();
    // Rows are reordered without move or reset signals, so views get one dataChanged over all
    // rows; RoomListView lays out again when it sees that full range.
    emit dataChanged(index(0, 0), index(rows_.size() - 1, 0), {});
}

void RoomListModel::Reindex()
{
    rowOfRoom_.clear();
    rowOfRoom_.reserve(rows_.size());
    // The loop runs downwards, so for a repeated id the last insert, and the one kept, is its
    // lowest row.
    for (int row = rows_.size() - 1; row >= 0; --row)
        rowOfRoom_.insert(rows_.at(row).room, row);
}
