/*
 * Copies the hit into an item made without a list, to be inserted later.
 */
#include "search/SearchRetMsgListItem.h"

SearchRetMsgListItem::SearchRetMsgListItem(const msg_search_info& hit)
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
    , msg_search_info(hit)
{
}

SearchRetMsgListItem::~SearchRetMsgListItem() = default;
