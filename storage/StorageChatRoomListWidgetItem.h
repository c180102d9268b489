#pragma once

#include "api/MessageRecords.h"

#include <QtWidgets/QListWidgetItem>

// One room of the storage chat-room list: a copy of the room's record.
class StorageChatRoomListWidgetItem : public QListWidgetItem
{
public:
    explicit StorageChatRoomListWidgetItem(const room_info& room) : room_(room) {}

    // A copy of the room's record (team, room and the rest).
    room_info GetRoomKey() const { return room_; }
    void SetRoom(const room_info& room) { room_ = room; }

private:
    room_info room_;
};
