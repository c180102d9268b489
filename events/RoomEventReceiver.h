#pragma once

#include "api/EventRecords.h"

class ChatWindowEventReceiver;

// What the event channel hands the conversations list, and how it finds a room's open chat
// window. Called on the GUI thread while the event thread waits; a record is valid only during
// the call.
class RoomEventReceiver
{
public:
    virtual void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) = 0;
    virtual void OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) = 0;
    virtual void OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) = 0;
    // The open chat window of the room; null when none is open.
    virtual ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) = 0;

protected:
    ~RoomEventReceiver() = default;
};
