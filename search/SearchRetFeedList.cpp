/*
 * A hit list whose rows are post hits, painted by the feed delegate made here and handed to the
 * base list.
 */
#include "search/SearchRetFeedList.h"

#include "search/SearchRetFeedListItem.h"
#include "search/SearchRetFeedListItemDelegate.h"

SearchRetFeedList::SearchRetFeedList(QWidget* parent)
    : SearchRetList(new SearchRetFeedListItemDelegate, parent)
{
}

SearchRetFeedListItemDelegate* SearchRetFeedList::GetDelegate() const
{
    // The cast relies on the base list keeping the delegate passed in.
    return static_cast<SearchRetFeedListItemDelegate*>(GetItemDelegate());
}

SearchRetFeedListItem* SearchRetFeedList::HitAt(int row) const
{
    return dynamic_cast<SearchRetFeedListItem*>(item(row));
}
