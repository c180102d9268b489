#pragma once

// The chat window's hold on its room: the room's record in a room store (the conversations list's,
// or one of the window's own), held there while the window lives, and what the room's actions
// change once the service has accepted them: the alert switch (also in the alert store), the
// name, the room left (and the list's refresh of it), the members. The window asks the service
// (with the requests made here) and answers; this controller keeps the store current, and finds
// the listed group room that already has the members an invitation would give. GUI thread only.
//
//     ChatRoomActions rooms_{team, this};
//     rooms_.SetRoom(list->GetRoomStore(), record);      // null: a store of the window's own
//     const room_info& room = rooms_.Room();

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "app/ApiCallLater.h"
#include "rooms/RoomStore.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>

class QWidget;
struct get_room_Ret;

class ChatRoomActions
{
public:
    // The team is the room's until a room is set; a store of the window's own has `owner` as parent.
    ChatRoomActions(quint64 team, QObject* owner);
    ~ChatRoomActions();
    ChatRoomActions(const ChatRoomActions&) = delete;
    ChatRoomActions& operator=(const ChatRoomActions&) = delete;

    // The room's record in the store (a record with only the team while no room is held).
    const room_info& Room() const;
    RoomStore* Store() const { return store_; }
    // Holds the room in the store (null: the owner's own store), letting go of the one held.
    void SetRoom(RoomStore* store, const room_info& room);
    // The user took part in the room when it was set (its record then had a state other than 0).
    bool OpenedActive() const { return openedActive_; }
    // Lets go of the room (the window closes).
    void Release();

    // Copies the named groups of fields into the held room's record; another room's entry changes
    // nothing.
    void Update(const room_info& entry, RoomStore::Fields fields);
    // Tells the store's listeners that the room's unread state, or what the list shows, changed.
    void ReportChanged(quint64 room) const;
    bool IsListed(quint64 room) const { return store_ && store_->IsListed(room); }
    // Asks the list to list the held room again when it is not listed; once the window asked to
    // close (StopRelisting), never again: a window closing because its room left the list does
    // not bring the room back.
    void RelistIfUnlisted() const;
    void StopRelisting() { relisting_ = false; }

    // The room's last message as the window knows it: from the room's record (SetRoom takes all of
    // it, TakeLastMessage the named groups), then from pages and answers.
    msg_info& LastMessage() { return lastMessage_; }
    const msg_info& LastMessage() const { return lastMessage_; }
    void TakeLastMessage(const room_info& from, RoomStore::Fields fields);

    // Notifications on (1) or off (0) for the room.
    static put_room_Arg AlertRequest(quint64 room, int alert);
    // Sends the invitation through the library object; the people chooser that owns it (when the
    // request's owner is one) is disabled until the answer. False when it was not sent.
    template <class Receiver>
    static bool SendJoin(Holvikapi* api, const post_room_join_Arg& arg, Receiver* receiver,
                         void (Receiver::*answer)(const post_room_join_Ret&))
    {
        SetChooserEnabled(arg, false);
        if (ApiCallLater(api, &Holvikapi::post_room_join, arg, receiver, answer))
            return true;
        SetChooserEnabled(arg, true);
        return false;
    }
    // The window that left its room closes, then the list refreshes its view.
    static void CloseAfterLeave(QWidget* window, RoomStore* store);

    // After the service accepted: notifications on (1) or off, in the alert store too.
    void ApplyAlert(quint64 room, int alert);
    void ApplyName(const QString& name);
    // The room was left: its state turns 0.
    void ApplyLeft();
    // The room's answer after the leave; true when the window closes now (the answer came, or
    // the room is gone: 404, which the list hears).
    bool ApplyLeftAnswer(const get_room_Ret& ret);
    // False when the list has a group room of the team with exactly these members: it opens.
    bool OpenRoomWithMembers(const QVector<quint64>& users) const;
private:
    static void SetChooserEnabled(const post_room_join_Arg& arg, bool enabled);

    QObject* owner_;
    QPointer<RoomStore> store_;
    quint64 key_ = 0;
    room_info noRoom_;
    msg_info lastMessage_;
    bool relisting_ = true;
    bool openedActive_ = false;
};
