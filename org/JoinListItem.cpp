/*
 * Entries start with no owning widget, of the standard item type.
 */
#include "org/JoinListItem.h"

JoinListItem::JoinListItem()
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
{
}

JoinListItem::~JoinListItem() = default;
