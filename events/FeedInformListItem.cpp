/*
 * Each constructor hands the list to QListWidgetItem, which appends the row when the list is
 * non-null. The second also copies the record into the noti_info base.
 */
#include "events/FeedInformListItem.h"

FeedInformListItem::FeedInformListItem(QListWidget* list)
    : QListWidgetItem(list)
{
}

FeedInformListItem::FeedInformListItem(const noti_info& info, QListWidget* list)
    : QListWidgetItem(list),
      noti_info(info)
{
}

FeedInformListItem::~FeedInformListItem() = default;
