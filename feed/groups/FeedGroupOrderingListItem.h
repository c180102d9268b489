#pragma once

#include "api/FeedGroupRecords.h"

#include <QtWidgets/QListWidgetItem>

// One row of the favourite ordering list: a copy of the group's record; no text of its own (the
// delegate paints the row).
class FeedGroupOrderingListItem : public QListWidgetItem
{
public:
    explicit FeedGroupOrderingListItem(const feedgroups_info& info) : info_(info) {}

    const feedgroups_info& Info() const { return info_; }
    QListWidgetItem* clone() const override { return new FeedGroupOrderingListItem(info_); }

private:
    feedgroups_info info_;
};
