#pragma once

// One room of the conversations list: the room record as the service sent it. The record itself
// lives once, in RoomStore; partial changes name their groups of fields (RoomStore::Fields).

#include "api/MessageRecords.h"
#include "rooms/RoomStore.h"

using RoomListEntry = room_info;

// The user's setting that shows the rooms they have left (off while nobody is signed in).
bool IsLeftRoomShown();
