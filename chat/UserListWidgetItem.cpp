#include "chat/UserListWidgetItem.h"

// Given a list, the item inserts itself into it; team and user stay 0 until the owner sets them.
UserListWidgetItem::UserListWidgetItem(QListWidget* list)
    : QListWidgetItem(list, QListWidgetItem::Type)
{
}
