#pragma once

// The rows of the conversations list: one RoomListEntry per room, rooms with unread messages
// first, then the most recent first (Sort). The list model owns the entries; the view, the row
// painter and the conversations window read and change them in place through EntryAt. A pointer
// it hands out stays valid until the next insertion, removal, clearing or sorting.
//
// A room-to-row index keeps lookups constant, so loading thousands of rooms is not quadratic.
// GUI thread only.

#include "chat/RoomListEntry.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QVector>

class RoomListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit RoomListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: "<sender>:\n<last message>\n(<relative time>)"; every other role and index
    // gives an invalid QVariant.
    QVariant data(const QModelIndex& index, int role) const override;

    QModelIndex FindRow(quint64 room) const;
    RoomListEntry* EntryAt(const QModelIndex& index);
    const RoomListEntry* EntryAt(const QModelIndex& index) const;
    // The first row of that type and team whose members hold the user.
    RoomListEntry* FindRoomWithMember(quint64 team, quint64 user, int roomtype);
    const QVector<RoomListEntry>& GetRooms() const { return rows_; }

    // Appends the entry unless its room is listed already (the listed record stays as it is).
    void AddRoom(const RoomListEntry& entry);
    void RemoveRoom(quint64 room);
    void RemoveTeamRooms(quint64 team);
    void Clear();
    // Unread rooms before read ones, each group newest first; then dataChanged over every row.
    void Sort();

private:
    void RemoveRow(int row);
    void Reindex();

    QVector<RoomListEntry> rows_;
    QHash<quint64, int> rowOfRoom_;  // the first row of each room
};
