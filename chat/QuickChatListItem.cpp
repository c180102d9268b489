/*
 * Each setter fills one record, sets the kind and shows the record's name as the item text;
 * SetRoom leaves the tag as it was.
 */
#include "chat/QuickChatListItem.h"

QuickChatListItem::QuickChatListItem()
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
{
}

void QuickChatListItem::SetUser(const user_info& info, const QVariant& value)
{
    kind = 1;
    user = info;
    tag = value;
    setText(info.name);
}

void QuickChatListItem::SetDepartment(const department_info& info, const QVariant& value)
{
    kind = 2;
    department = info;
    tag = value;
    setText(info.name);
}

void QuickChatListItem::SetRoom(const room_info& info)
{
    kind = 3;
    room = info;
    setText(info.name);
}

bool QuickChatListItem::IsSingleUser() const
{
    // A kind 3 row counts only with room type 1 and a users list of exactly one.
    return kind == 1 || (kind == 3 && room.roomtype == 1 && room.users.size() == 1);
}
