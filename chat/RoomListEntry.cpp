/*
 * Applies a partial room update by copying only the field groups whose bits are set in the source
 * entry's mask, and reads the user setting that decides whether rooms the user has left are
 * listed. A mask of 0 copies nothing, and kRoomMaskAll (-1) has every bit set, so it copies every
 * group.
 */
#include "chat/RoomListEntry.h"

#include "app/UserConfig.h"

void CopyMaskedRoomFields(const RoomListEntry& from, room_info& to)
{
    const int mask = from.mask;
    if (mask & kRoomMaskRoom)
        to.room = from.room;
    if (mask & kRoomMaskCreated)
        to.created = from.created;
    if (mask & kRoomMaskMessage) {
        to.msg = from.msg;
        to.user = from.user;
    }
    if (mask & kRoomMaskContent) {
        to.content = from.content;
        to.len = from.len;
        to.cut = from.cut;
        to.file = from.file;
    }
    if (mask & kRoomMaskMsgType)
        to.msgtype = from.msgtype;
    if (mask & kRoomMaskNewCount) {
        to.newmsg = from.newmsg;
        to.newcount = from.newcount;
    }
    if (mask & kRoomMaskName)
        to.name = from.name;
    if (mask & kRoomMaskState)
        to.state = from.state;
    if (mask & kRoomMaskUsers) {
        to.users = from.users;
        to.roomtype = from.roomtype;
    }
}

bool IsLeftRoomShown()
{
    UserConfig* config = UserConfig::GetInstance();
    // A null instance gives false without asking for the setting.
    return config && config->ShowExitRoom();
}
