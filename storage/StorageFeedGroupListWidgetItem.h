#pragma once

#include "api/FeedGroupRecords.h"

#include <QtWidgets/QListWidgetItem>

// One feed group of the storage feed-group list: a copy of its record.
class StorageFeedGroupListWidgetItem : public QListWidgetItem
{
public:
    explicit StorageFeedGroupListWidgetItem(const feedgroups_info& info) : info_(info) {}

    // The group's record: team, feed group, name, star and cover.
    feedgroups_info GetFeedGroupKey() const { return info_; }
    void SetFeedGroup(const feedgroups_info& info) { info_ = info; }

private:
    feedgroups_info info_;
};
