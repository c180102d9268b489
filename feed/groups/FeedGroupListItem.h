#pragma once

#include "api/FeedGroupRecords.h"

#include <QtWidgets/QListWidgetItem>

class FeedGroupListWidget;

// One row of the feed-group list (painted by FeedGroupListItemDelegate): the row kind, the row id
// (the row's team; 0 for the favourites and fixed-groups headers), the group record (a team
// header's holds the team's id and name) and the expanded flag of a header. Its text is the
// group's or header's name, for lookups by name. Made with a list it is appended; made without
// one the caller inserts it.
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
