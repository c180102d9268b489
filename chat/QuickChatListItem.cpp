#include "chat/QuickChatListItem.h"

QuickChatListItem::QuickChatListItem(int kind, quint64 team, quint64 index, const TreeItemState& hit)
    : QListWidgetItem(nullptr, QListWidgetItem::UserType),
      kind_(kind),
      team_(team),
      user_(index),
      hit_(hit)
{
}
