/*
 * Holds a row's kind, row id and group record; the item's text comes from the record's name at
 * construction and, for group rows only, again on each SetGroup.
 */
#include "feed/groups/FeedGroupListItem.h"

#include "feed/groups/FeedGroupListWidget.h"

FeedGroupListItem::FeedGroupListItem(FeedGroupListWidget* list, int kind, quint64 rowId, const feedgroups_info& group)
    : QListWidgetItem(list), kind_(kind), rowId_(rowId), group_(group)
{
    setText(group.groupname);
}

void FeedGroupListItem::SetGroup(const feedgroups_info& group)
{
    group_ = group;
    if (IsGroup())
        setText(group.groupname);
}
