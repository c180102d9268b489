#include "chat/RoomListHost.h"

RoomListHost::~RoomListHost() = default;
