#pragma once

// The rows of the conversations list: one row per listed room of a RoomStore, rooms with unread
// messages first, then the most recent first (Sort). The model reads the records in the store and
// follows its signals: a listed room appends a row, an unlisted one removes it, a change repaints
// the room's row with the roles of the changed fields (dataChanged(roles)), a reset reloads.
// Rows are read-only: callers read roles or a const record (EntryAt), and change rooms through
// the store (or the writing helpers below, which only forward to it).
//
// A room-to-row index keeps lookups constant, so loading thousands of rooms is not quadratic.
// GUI thread only.

#include "rooms/RoomListEntry.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QVector>

class RoomStore;

class RoomListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        RoomRole = Qt::UserRole + 1,  // quint64 room
        TeamRole,                     // quint64 team
        DisplayNameRole,              // QString: the room's name, else its members' names
        LastMessageRole,              // QString: the text of the last message, or its file's name
        SenderRole,                   // quint64 user who sent the last message
        TimeRole,                     // quint64 seconds since 1970 of the last message
        UnreadCountRole,              // int newcount
        AlertRole,                    // bool notifications on
        StateRole,                    // int 1 taking part, 0 left
        RoomTypeRole,                 // int 1 one-to-one, 2 group
        MembersRole,                  // QVector<quint64> users
        PictureKeyRole,               // QString profile thumbnail key of a one-to-one room; empty for others
        MessageLineRole,              // QString: the last message as one line of plain text, as the row shows it
        TeamNameRole,                 // QString: the team's name; empty while the team is not known
        PresenceRole,                 // int: the colleague's presence in a one-to-one room; -1 for others
        PictureRole,                  // QPixmap: the colleague's cached picture in a one-to-one room, else
                                      // the person or group picture
    };

    // Rows read-only, in list order; iterates as const room_info&.
    class Rows
    {
    public:
        class const_iterator
        {
        public:
            explicit const_iterator(const room_info* const* at) : at_(at) {}
            const room_info& operator*() const { return **at_; }
            const room_info* operator->() const { return *at_; }
            const_iterator& operator++()
            {
                ++at_;
                return *this;
            }
            bool operator!=(const const_iterator& other) const { return at_ != other.at_; }
            bool operator==(const const_iterator& other) const { return at_ == other.at_; }

        private:
            const room_info* const* at_;
        };
        explicit Rows(const QVector<const room_info*>& rows) : rows_(rows) {}
        const_iterator begin() const { return const_iterator(rows_.constData()); }
        const_iterator end() const { return const_iterator(rows_.constData() + rows_.size()); }
        int size() const { return rows_.size(); }
        bool isEmpty() const { return rows_.isEmpty(); }
        const room_info& at(int row) const { return *rows_.at(row); }

    private:
        const QVector<const room_info*>& rows_;
    };

    // Without a store the model keeps one of its own.
    explicit RoomListModel(QObject* parent = nullptr);
    explicit RoomListModel(RoomStore* store, QObject* parent = nullptr);

    RoomStore* GetStore() const { return store_; }
    // Reads another store from now on (the rows are reloaded).
    void SetStore(RoomStore* store);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Qt::DisplayRole: "<sender>:\n<last message>\n(<relative time>)"; the roles above; every other
    // role and index gives an invalid QVariant.
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // What data() gives for a room's record; rows that are not in a RoomListModel (the quick-chat
    // list) read their records through it too.
    static QVariant ValueOf(const room_info& room, int role);
    // The roles that show the given groups of fields.
    static QVector<int> RolesOf(int fields);

    QModelIndex FindRow(quint64 room) const;
    const RoomListEntry* EntryAt(const QModelIndex& index) const;
    // The first row of that type and team whose members hold the user.
    const RoomListEntry* FindRoomWithMember(quint64 team, quint64 user, int roomtype) const;
    Rows GetRooms() const { return Rows(rows_); }

    // Writing through the store: lists the room unless listed already (the listed record stays as
    // it is); unlists a room or a team's rooms; empties the list.
    void AddRoom(const RoomListEntry& entry);
    void RemoveRoom(quint64 room);
    void RemoveTeamRooms(quint64 team);
    void Clear();
    // Unread rooms before read ones, each group newest first; then dataChanged over every row.
    void Sort();

private:
    void Connect();
    void Reload();
    void OnAboutToReset();
    void OnReset();
    void OnRoomAdded(quint64 room);
    void OnRoomRemoved(quint64 room);
    void OnRoomChanged(quint64 room, int fields);
    void Reindex();

    QPointer<RoomStore> store_;
    QVector<const room_info*> rows_;
    QHash<quint64, int> rowOfRoom_;  // the row of each room
};
