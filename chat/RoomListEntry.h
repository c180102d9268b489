#pragma once

// One room of the conversations list: the room record as the service sent it and a change mask
// that says which groups of fields a partial update carries (RoomListDlg::UpdateRoom,
// ChattingDlg::UpdateRoomInfo). Entries stored in the list keep the mask 0.

#include "api/MessageRecords.h"
#include "org/PendingMessage.h"

// The groups of a partial update, by bit.
enum RoomEntryMask : int
{
    kRoomMaskRoom = 0x1,        // room
    kRoomMaskCreated = 0x2,     // created
    kRoomMaskMessage = 0x8,     // msg and user
    kRoomMaskContent = 0x10,    // content and file (with len and the cut flag that go with content)
    kRoomMaskMsgType = 0x20,    // msgtype
    kRoomMaskNewCount = 0x40,   // newmsg and newcount
    kRoomMaskName = 0x80,       // name
    kRoomMaskState = 0x100,     // state
    kRoomMaskUsers = 0x200,     // users (with roomtype, which a join changes)
    kRoomMaskAll = -1,
    // What room events hand an open chat window.
    kRoomMaskChatWindow = kRoomMaskNewCount | kRoomMaskName | kRoomMaskState | kRoomMaskUsers,
};

struct RoomListEntry : room_info
{
    RoomListEntry() = default;
    explicit RoomListEntry(const room_info& info, int changeMask = 0) : room_info(info), mask(changeMask) {}

    int mask = 0;
};

// What an opener wants a chat window to do: a text to send, files to offer, a message to show.
using ChatOpenInfo = PendingMessage;

// Copies the groups of `from` that its mask names into `to`, in the order of the bits.
void CopyMaskedRoomFields(const RoomListEntry& from, room_info& to);

// The user's setting that shows the rooms they have left (off while nobody is signed in).
bool IsLeftRoomShown();
