#pragma once

#include "search/SearchRetList.h"

class SearchRetFeedListItem;
class SearchRetFeedListItemDelegate;

// The posts found by a feed search, one SearchRetFeedListItem per hit, in the order the service
// gave them.
class SearchRetFeedList : public SearchRetList
{
    Q_OBJECT

public:
    explicit SearchRetFeedList(QWidget* parent = nullptr);

    SearchRetFeedListItemDelegate* GetDelegate() const;
    // Null outside the rows.
    SearchRetFeedListItem* HitAt(int row) const;
};
