#pragma once

#include "widgets/ScrollListWidget.h"

#include <QtCore/QVector>

class FeedGroupListItem;
class FeedGroupListItemDelegate;
class FeedHost;
struct feedgroups_info;

// The feed-group list of the feed tab: the favourites section, the fixed-groups section and one
// section per team, each row painted by FeedGroupListItemDelegate. Clicks are answered from the
// delegate's hit areas (read at the pointer's position): a team header's arrow opens the team's
// page, a group's star flips its favourite, the favourites header's "Edit order" opens the
// ordering dialog, elsewhere a header collapses or expands and a group row opens its page. These
// requests go to the top bar through the host; the list owns no server call. A search text
// narrows the group rows to those whose name contains it.
class FeedGroupListWidget : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FeedGroupListWidget(QWidget* parent = nullptr);

    // Where clicks go; null: nowhere.
    void SetHost(FeedHost* host) { host_ = host; }
    FeedGroupListItemDelegate* Delegate() const { return delegate_; }

    FeedGroupListItem* ItemAt(int row) const;
    // The group's own row (kind 2), or null.
    FeedGroupListItem* FindGroupItem(quint64 feedGroup) const;
    // The first row of any kind that stands for the group, or null.
    FeedGroupListItem* FindAnyGroupItem(quint64 feedGroup) const;
    // A header's row, or -1 (then `expanded` is left as it was); `expanded` gets its expanded flag.
    int FindTeamHeader(quint64 team, bool* expanded = nullptr) const;
    int FindFavoritesHeader(bool* expanded = nullptr) const;
    int FindFixedHeader(bool* expanded = nullptr) const;
    // Puts a row made without list directly below `row`.
    void InsertBelow(int row, FeedGroupListItem* item, bool hidden);
    // A placeholder row under every team header without groups or placeholder, hidden unless the
    // header is expanded.
    void AddEmptyTeamRows();
    void RemoveFavoriteItems();
    void RemoveFixedItems();
    // Every row that stands for the group; nothing for 0.
    void RemoveGroupItems(quint64 feedGroup);
    // Every row of the team: its header, groups, placeholder and the favourite and fixed copies of
    // its groups; nothing for 0.
    void RemoveTeamGroupItems(quint64 team);
    void SetGroupNewCount(quint64 feedGroup, int count);
    // Replaces the record of every row that stands for the group.
    void UpdateGroup(const feedgroups_info& group);
    // Collapses or expands a header's section (as a click on it does).
    void SetHeaderExpanded(int row, bool expanded);

    // The highlighted team and group (0: none), as the delegate paints them.
    void SetSelection(quint64 team, quint64 feedGroup);
    quint64 SelectedTeam() const;
    quint64 SelectedFeedGroup() const;
    bool HasSelectedGroup() const { return SelectedFeedGroup() != 0; }
    // A team's own page is highlighted (a team without a group).
    bool HasSelectedTeam() const { return SelectedTeam() != 0 && SelectedFeedGroup() == 0; }
    // A text expands and shows every header and placeholder and shows the matching group rows;
    // the empty text shows every row except those under a collapsed header.
    void SetFilterText(const QString& text);
    QString GetFilterText() const { return filterText_; }
    // Hides the visible group rows that do not match the search text; never shows a row.
    void ApplyFilter();
    // The ids of the collapsed team and favourites headers (the favourites as 0), in list order.
    QVector<quint64> CollapsedIds() const;

public slots:
    void OnItemClicked(QListWidgetItem* item);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int FindHeader(int kind, quint64 rowId, bool* expanded) const;
    template <typename Pred>
    void RemoveRows(Pred pred);
    // The rows a header's collapse hides.
    bool InSection(const FeedGroupListItem* header, const FeedGroupListItem* item) const;
    bool Matches(const FeedGroupListItem* item) const;
    // Whether `point` (viewport) lies in the hit area of the row that `item` is.
    enum class Hit { None, Arrow, Star, EditOrder };
    Hit HitAt(const FeedGroupListItem* item, const QPoint& point) const;

    FeedGroupListItemDelegate* delegate_;
    FeedHost* host_ = nullptr;
    QString filterText_;
};
