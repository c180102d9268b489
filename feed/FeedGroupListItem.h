#pragma once

#include "api/FeedGroupRecords.h"

#include <QtWidgets/QListWidgetItem>

class FeedGroupListWidget;

// One row of the feed-group list. This placeholder is a plain text row (the group's name, or
// the team's for a team header) holding the row kind, the row id (the feed group, or the team of
// a team header), the group record and the expanded flag. Made with a list it is appended; made
// without one the caller inserts it.
class FeedGroupListItem : public QListWidgetItem
{
public:
    // Row kinds: 1 team header, 2 feed group.
    static constexpr int kTeamHeader = 1;
    static constexpr int kGroupRow = 2;

    FeedGroupListItem(FeedGroupListWidget* list, int kind, quint64 rowId, const feedgroups_info& group);

    int Kind() const { return kind_; }
    quint64 RowId() const { return rowId_; }
    const feedgroups_info& Group() const { return group_; }
    void SetGroup(const feedgroups_info& group);
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }

private:
    int kind_;
    quint64 rowId_;
    feedgroups_info group_;
    bool expanded_ = true;
};
