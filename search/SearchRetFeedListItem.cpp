/*
 * Copies the hit into the item; the item belongs to no list until it is inserted.
 */
#include "search/SearchRetFeedListItem.h"

SearchRetFeedListItem::SearchRetFeedListItem(const feed_search_info& hit)
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
    , feed_search_info(hit)
{
}

SearchRetFeedListItem::~SearchRetFeedListItem() = default;
