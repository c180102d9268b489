/*
 * Holds one maker function; Make calls it with the room, or returns null.
 */
#include "chat/RoomSearchOpener.h"

namespace {
RoomSearchOpener::Maker g_maker = nullptr;
}

namespace RoomSearchOpener {

void SetMaker(Maker maker)
{
    g_maker = maker;
}

QWidget* Make(const room_info& room)
{
    return g_maker ? g_maker(room) : nullptr;
}

}  // namespace RoomSearchOpener
