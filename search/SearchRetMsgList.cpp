/*
 * A hit list made with its own message delegate, with accessors that cast that delegate and its
 * rows back.
 */
#include "search/SearchRetMsgList.h"

#include "search/SearchRetMsgListItem.h"
#include "search/SearchRetMsgListItemDelegate.h"

SearchRetMsgList::SearchRetMsgList(QWidget* parent)
    : SearchRetList(new SearchRetMsgListItemDelegate, parent)
{
}

SearchRetMsgListItemDelegate* SearchRetMsgList::GetDelegate() const
{
    // The constructor always installs a SearchRetMsgListItemDelegate, so this cast holds.
    return static_cast<SearchRetMsgListItemDelegate*>(GetItemDelegate());
}

SearchRetMsgListItem* SearchRetMsgList::HitAt(int row) const
{
    return dynamic_cast<SearchRetMsgListItem*>(item(row));
}
