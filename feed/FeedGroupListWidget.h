#pragma once

#include "app/CallRecorder.h"
#include "widgets/ScrollListWidget.h"

#include <QtCore/QVector>

class FeedGroupListItem;
struct feedgroups_info;

// The feed-group list of the feed tab. This placeholder shows plain text rows (headers, the
// groups under them, placeholder rows under teams without groups) in the order the tab inserts
// them, hides the rows of a collapsed header and the group rows whose name does not contain the
// filter text, highlights one team or group, and records the calls it gets until the painted list
// replaces it. A click on a row is the list's itemClicked.
class FeedGroupListWidget : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FeedGroupListWidget(QWidget* parent = nullptr);

    FeedGroupListItem* ItemAt(int row) const;
    // The group's own row (kind 2), or null.
    FeedGroupListItem* FindGroupItem(quint64 feedGroup) const;
    // The first row of any kind that stands for the group, or null.
    FeedGroupListItem* FindAnyGroupItem(quint64 feedGroup) const;
    // A header's row, or -1; `expanded` gets its expanded flag.
    int FindTeamHeader(quint64 team, bool* expanded = nullptr) const;
    int FindFavoritesHeader(bool* expanded = nullptr) const;
    int FindFixedHeader(bool* expanded = nullptr) const;
    // Puts a row made without list directly below `row`.
    void InsertBelow(int row, FeedGroupListItem* item, bool hidden);
    // A placeholder row under every team header without groups, hidden unless the header is expanded.
    void AddEmptyTeamRows();
    void RemoveFavoriteItems();
    void RemoveFixedItems();
    // Every row that stands for the group.
    void RemoveGroupItems(quint64 feedGroup);
    // The group rows (and placeholders) of the team; its header stays.
    void RemoveTeamGroupItems(quint64 team);
    void SetGroupNewCount(quint64 feedGroup, int count);
    // Replaces the record of every row that stands for the group.
    void UpdateGroup(const feedgroups_info& group);
    // Collapses or expands a header's rows.
    void SetHeaderExpanded(int row, bool expanded);

    // The highlighted row: the group's, else the team header's (0, 0: none).
    void SetSelection(quint64 team, quint64 feedGroup);
    quint64 SelectedTeam() const { return selectedTeam_; }
    quint64 SelectedFeedGroup() const { return selectedFeedGroup_; }
    bool HasSelectedGroup() const { return selectedFeedGroup_ != 0; }
    bool HasSelectedTeam() const { return selectedTeam_ != 0 && selectedFeedGroup_ == 0; }
    void SetFilterText(const QString& text);
    QString FilterText() const { return filterText_; }
    // Shows and hides the rows again from the headers' flags and the stored filter text.
    void ApplyFilter();
    // The ids of the collapsed team and favourites headers (the favourites as 0), in list order.
    QVector<quint64> CollapsedIds() const;

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    int FindHeader(int kind, quint64 rowId, bool* expanded) const;
    template <typename Pred>
    void RemoveRows(Pred pred);

    quint64 selectedTeam_ = 0;
    quint64 selectedFeedGroup_ = 0;
    QString filterText_;
    CallRecorder recorder_{"FeedGroupListWidget"};
};
