#pragma once

// The one record of each room of the signed-in account. The conversations list, its model and
// every chat window read their rooms here; the list's loading (get_rooms), the room answers
// (get_room), the room events and the chat windows' own changes write them, naming the groups of
// fields they bring. Every change is signalled with the room and the groups that really changed,
// so a model repaints one row and a window retitles only when its name or members change.
//
// A record is either listed (the conversations list shows it) or only held: a room that an open
// chat window shows before the list knows it (just made by post_room), or after the list dropped
// it. A window holds its room from opening to closing (Hold/Release); a held room that leaves the
// list stays until its last holder lets go, so a closing window never reads a freed record.
//
// A record's address stays the same until the room is erased, so a model may keep read-only
// pointers between changes; nobody outside gets a writable one. GUI thread only.
//
//     RoomStore store;
//     store.ResetListed(ret.rooms);                          // a get_rooms answer
//     store.Update(answer.room, RoomStore::AllFields);       // a get_room answer of a listed room
//     connect(&store, &RoomStore::sig_roomChanged, this, [](quint64 room, RoomStore::Fields f) {
//         if (f & RoomStore::Name) ...
//     });

#include "api/MessageRecords.h"
#include "org/PendingMessage.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

#include <functional>
#include <unordered_map>

// What an opener wants a chat window to do: a text to send, files to offer, a message to show.
using ChatOpenInfo = PendingMessage;

class RoomStore : public QObject
{
    Q_OBJECT

public:
    // The groups of fields of a room record that change together.
    enum Field : int
    {
        RoomKey = 0x1,      // room
        Created = 0x2,      // created
        LastMessage = 0x8,  // msg and user
        Content = 0x10,     // content and file (with len and the cut flag that go with content)
        MsgType = 0x20,     // msgtype
        Unread = 0x40,      // newmsg and newcount
        Name = 0x80,        // name
        State = 0x100,      // state
        Members = 0x200,    // users (with roomtype, which a join changes)
        Alert = 0x400,      // alert
        Team = 0x800,       // team
        AllFields = 0xFFF,
        // What a room event changes of an open chat window.
        ChatWindowFields = Unread | Name | State | Members,
    };
    Q_DECLARE_FLAGS(Fields, Field)
    Q_FLAG(Fields)

    explicit RoomStore(QObject* parent = nullptr);
    ~RoomStore() override;

    // ---- reading (room 0 is no room: null or false)
    const room_info* Find(quint64 room) const;  // listed or held
    const room_info* FindListed(quint64 room) const;
    bool IsListed(quint64 room) const;
    int ListedCount() const { return order_.size(); }
    // Every listed room, in the order of listing (answer order, then rooms listed later).
    const QVector<quint64>& ListedOrder() const { return order_; }
    void ForEachListed(const std::function<void(const room_info&)>& visit) const;
    int UnreadSum() const;
    // True when an answer about a listed room names an older last message than the record, unless
    // the record's last message was marked gone (MarkLastMessageGone).
    bool IsOlderThanListed(const room_info& answer) const;
    // The first listed active group room of the team with exactly these members (in any order).
    const room_info* FindGroupByMembers(quint64 team, const QVector<quint64>& users) const;

    // ---- the list
    // A get_rooms answer: the listed rooms become exactly these, in this order (the first record of
    // a room repeated in the answer wins); held rooms that reappear are listed and brought up to
    // date; held rooms that do not stay held. sig_roomsAboutToBeReset and sig_roomsReset around it,
    // then sig_roomChanged for the held ones that changed.
    void ResetListed(const QVector<room_info>& rooms);
    // A get_rooms answer: a success resets the list to its rooms (true); a failure changes
    // nothing (false), so the rows that were there stay.
    bool ApplyRoomsAnswer(const get_rooms_Ret& ret);
    // Lists a room: a held one takes the record's fields and is listed; a listed one stays as it
    // is. False for room 0 or a room listed already.
    bool List(const room_info& room);
    // Takes a room out of the list; a held one stays held, others are erased.
    void Unlist(quint64 room);
    void UnlistTeam(quint64 team);
    // The account's rooms go (its session ended): the listed ones as by ResetListed({}), then
    // sig_cleared.
    void Clear();

    // ---- changes
    // Copies the named groups into the known (listed or held) room; returns the groups that
    // really changed (none for an unknown room).
    Fields Update(const room_info& from, Fields fields);
    // A message event: the listed room names its new last message and sender before the service
    // answers. False when the room is not listed.
    bool ApplyMessageEvent(quint64 room, quint64 msg, quint64 user);
    // The listed room's last message `msg` was deleted for the user alone: while the record still
    // names it, an answer naming an earlier message is no late answer but the room's new last one.
    void MarkLastMessageGone(quint64 room, quint64 msg);

    // ---- chat windows
    // A window shows the room: known rooms keep their record, unknown ones start as `room` (held,
    // not listed). Each Hold is matched by one Release.
    void Hold(const room_info& room);
    void Release(quint64 room);
    // ---- requests to the owner of the list (the conversations list answers them), so that
    // chat windows and lower folders reach no window:
    // open a chat: an existing room, or the room of these people;
    void RequestChat(quint64 team, quint64 room, const QVector<quint64>& users, const ChatOpenInfo& info);
    // open the chat window of a room that exists, as it is, listed or not (a room not held here
    // is asked of the service first); never a new room;
    void RequestOpen(quint64 room, const ChatOpenInfo& info);
    // ask the service for the room again;
    void RequestRefresh(quint64 room);
    // lay the list's rows out again (a room was left);
    void RequestRefreshView();
    // the room's unread count or order key changed: sort and sum the badges again;
    void ReportUnreadChanged(quint64 room);
    // the service no longer knows the room: remove it and close its window.
    void ReportLeft(quint64 room);
    // ---- to the windows of the rooms: the users of the teams (names, pictures, which are bots)
    // were loaded again.
    void ReportUsersLoaded();

signals:
    // A room was listed (appended at the end of the list's order).
    void sig_roomAdded(quint64 room);
    // A room left the list; its record may still be held by a window.
    void sig_roomRemoved(quint64 room);
    // The listed rooms are about to be replaced as a whole (ResetListed, Clear): listed records may
    // go until sig_roomsReset.
    void sig_roomsAboutToBeReset();
    void sig_roomsReset();
    // Clear ran: what was asked for the rooms of the session that ended is no longer wanted.
    void sig_cleared();
    void sig_roomChanged(quint64 room, RoomStore::Fields fields);
    void sig_chatRequested(quint64 team, quint64 room, const QVector<quint64>& users, const ChatOpenInfo& info);
    void sig_openRequested(quint64 room, const ChatOpenInfo& info);
    void sig_refreshRequested(quint64 room);
    void sig_refreshViewRequested();
    void sig_unreadChanged(quint64 room);
    void sig_roomLeft(quint64 room);
    void sig_usersLoaded();

private:
    struct Record
    {
        room_info info;
        bool listed = false;
        int holders = 0;
        quint64 goneMessage = 0;  // a last message deleted for the user (MarkLastMessageGone)
    };
    Record* RecordOf(quint64 room);
    const Record* RecordOf(quint64 room) const;
    void EraseIfUnused(quint64 room);

    // Node-based: a record keeps its address while other rooms come and go.
    std::unordered_map<quint64, Record> records_;
    QVector<quint64> order_;  // the listed rooms
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RoomStore::Fields)
Q_DECLARE_METATYPE(RoomStore::Fields)
Q_DECLARE_METATYPE(ChatOpenInfo)

// Copies the named groups of `from` into `to`; returns the groups whose values differed.
RoomStore::Fields CopyRoomFields(const room_info& from, RoomStore::Fields fields, room_info& to);
