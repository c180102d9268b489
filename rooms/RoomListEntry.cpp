#include "rooms/RoomListEntry.h"

#include "app/UserConfig.h"

bool IsLeftRoomShown()
{
    UserConfig* config = UserConfig::GetInstance();
    return config && config->ShowExitRoom();
}
