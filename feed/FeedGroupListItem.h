#pragma once

#include "api/FeedGroupRecords.h"

#include <QtWidgets/QListWidgetItem>

class FeedGroupListWidget;

// One row of the feed-group list. This placeholder is a plain text row (the group's name, or the
// header's) holding the row kind, the row id (the team; 0 for the favourites and fixed-groups
// headers), the group record and the expanded flag of a header. Made with a list it is appended;
// made without one the caller inserts it.
class FeedGroupListItem : public QListWidgetItem
{
public:
    static constexpr int kEmptyTeamRow = 0;
    static constexpr int kTeamHeader = 1;
    static constexpr int kGroupRow = 2;
    static constexpr int kFavoritesHeader = 3;
    static constexpr int kFavoriteRow = 4;
    static constexpr int kFixedHeader = 5;
    static constexpr int kFixedRow = 6;

    FeedGroupListItem(FeedGroupListWidget* list, int kind, quint64 rowId, const feedgroups_info& group);

    int Kind() const { return kind_; }
    quint64 RowId() const { return rowId_; }
    quint64 FeedGroup() const { return group_.feedgroup; }
    const feedgroups_info& Group() const { return group_; }
    feedgroups_info& MutableGroup() { return group_; }
    void SetGroup(const feedgroups_info& group);
    bool IsHeader() const { return kind_ == kTeamHeader || kind_ == kFavoritesHeader || kind_ == kFixedHeader; }
    // Rows that stand for one feed group: the group's own row and its favourite and fixed copies.
    bool IsGroup() const { return kind_ == kGroupRow || kind_ == kFavoriteRow || kind_ == kFixedRow; }
    bool IsExpanded() const { return expanded_; }
    void SetExpanded(bool expanded) { expanded_ = expanded; }

private:
    int kind_;
    quint64 rowId_;
    feedgroups_info group_;
    bool expanded_ = true;
};
