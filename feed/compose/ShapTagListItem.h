#pragma once

// One candidate of the post-tag picker: a copy of the library's record. The hint row (no team
// chosen) is an item of an empty record (post 0). No item text: the delegate paints everything.

#include "api/FeedRecords.h"

#include <QtWidgets/QListWidgetItem>

class ShapTagListItem : public QListWidgetItem
{
public:
    explicit ShapTagListItem(const tag_feed_info& info = tag_feed_info()) : info_(info) {}

    const tag_feed_info& Info() const { return info_; }

private:
    tag_feed_info info_;
};
