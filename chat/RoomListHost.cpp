/*
 * Gives the host's out-of-line destructor and the default backup-folder answer.
 */
#include "chat/RoomListHost.h"

RoomListHost::~RoomListHost() = default;

bool RoomListHost::SelectBackupFolder(QWidget*, QString*)
{
    return false;
}
