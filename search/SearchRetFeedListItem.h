#pragma once

// One post found by a feed search: a row of SearchRetFeedList holding a copy of the hit, and the
// row's layout once its delegate has made it.

#include "api/FeedRecords.h"
#include "search/SearchRowLayout.h"

#include <QtWidgets/QListWidgetItem>

class SearchRetFeedListItem : public QListWidgetItem, public feed_search_info
{
public:
    explicit SearchRetFeedListItem(const feed_search_info& hit);
    ~SearchRetFeedListItem() override;

    mutable search_row_layout layout_;
};
