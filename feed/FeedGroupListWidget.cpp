/*
 * Keeps the feed-group list's rows, each a FeedGroupListItem, and finds, inserts, removes and
 * updates them by kind, row id or feed-group id, each by a linear scan over every row. Visibility
 * is worked out in ApplyFilter: a header's expanded flag rules the non-header rows after it up to
 * the next header, and a non-empty filter text also hides non-group rows and groups whose name
 * lacks the text. Removals run from the bottom so that taking a row out does not shift the rows
 * still to be tested. The calls that change rows, counts or the filter are logged to the recorder.
 */
#include "feed/FeedGroupListWidget.h"

#include "feed/FeedGroupListItem.h"

FeedGroupListWidget::FeedGroupListWidget(QWidget* parent) : ScrollListWidget(parent) {}

FeedGroupListItem* FeedGroupListWidget::ItemAt(int row) const
{
    // Assumes every row is a FeedGroupListItem; item() returns null for a row out of range, which
    // AddEmptyTeamRows relies on when it looks past the last row.
    return static_cast<FeedGroupListItem*>(item(row));
}

FeedGroupListItem* FeedGroupListWidget::FindGroupItem(quint64 feedGroup) const
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        // Only the kGroupRow copy matches; the favourite and fixed copies of the same group are
        // skipped, unlike in FindAnyGroupItem.
        if (item->Kind() == FeedGroupListItem::kGroupRow && item->FeedGroup() == feedGroup)
            return item;
    }
    return nullptr;
}

FeedGroupListItem* FeedGroupListWidget::FindAnyGroupItem(quint64 feedGroup) const
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->IsGroup() && item->FeedGroup() == feedGroup)
            return item;
    }
    return nullptr;
}

int FeedGroupListWidget::FindHeader(int kind, quint64 rowId, bool* expanded) const
{
    for (int row = 0; row < count(); ++row) {
        const FeedGroupListItem* item = ItemAt(row);
        // The first row that matches both kind and id wins; the favourites and fixed headers are
        // looked up with id 0.
        if (item->Kind() == kind && item->RowId() == rowId) {
            if (expanded)
                *expanded = item->IsExpanded();
            return row;
        }
    }
    return -1;
}

int FeedGroupListWidget::FindTeamHeader(quint64 team, bool* expanded) const
{
    return FindHeader(FeedGroupListItem::kTeamHeader, team, expanded);
}

int FeedGroupListWidget::FindFavoritesHeader(bool* expanded) const
{
    return FindHeader(FeedGroupListItem::kFavoritesHeader, 0, expanded);
}

int FeedGroupListWidget::FindFixedHeader(bool* expanded) const
{
    return FindHeader(FeedGroupListItem::kFixedHeader, 0, expanded);
}

void FeedGroupListWidget::InsertBelow(int row, FeedGroupListItem* item, bool hidden)
{
    // An insert at row + 1 means row -1 puts the item at the top; setHidden comes after insertion
    // because QListWidgetItem only hides through the list it is in.
    insertItem(row + 1, item);
    item->setHidden(hidden);
}

void FeedGroupListWidget::AddEmptyTeamRows()
{
    // Bottom-up, so an insert at row + 1 never moves the headers still to be visited: headers at
    // rows 0 and 1 get placeholders at rows 2 and then 1.
    for (int row = count() - 1; row >= 0; --row) {
        const FeedGroupListItem* header = ItemAt(row);
        if (header->Kind() != FeedGroupListItem::kTeamHeader)
            continue;
        // For the last row this is null, so a team header at the end of the list also gets a
        // placeholder.
        const FeedGroupListItem* next = ItemAt(row + 1);
        if (next && !next->IsHeader())
            continue;
        // The placeholder's record carries the team so that RemoveTeamGroupItems, which matches on
        // the record, removes it too.
        feedgroups_info empty;
        empty.team = header->RowId();
        InsertBelow(row, new FeedGroupListItem(nullptr, FeedGroupListItem::kEmptyTeamRow, header->RowId(), empty),
                    !header->IsExpanded());
    }
}

template <typename Pred>
void FeedGroupListWidget::RemoveRows(Pred pred)
{
    // Back to front so that removing a row does not shift the rows still to be tested; takeItem
    // detaches the item and delete frees it.
    for (int row = count() - 1; row >= 0; --row) {
        if (pred(ItemAt(row)))
            delete takeItem(row);
    }
}

void FeedGroupListWidget::RemoveFavoriteItems()
{
    RemoveRows([](const FeedGroupListItem* item) { return item->Kind() == FeedGroupListItem::kFavoriteRow; });
}

void FeedGroupListWidget::RemoveFixedItems()
{
    RemoveRows([](const FeedGroupListItem* item) { return item->Kind() == FeedGroupListItem::kFixedRow; });
}

void FeedGroupListWidget::RemoveGroupItems(quint64 feedGroup)
{
    recorder_.Record(QStringLiteral("RemoveGroupItems:%1").arg(feedGroup));
    // Favourite and fixed copies go as well, since IsGroup covers all three group kinds.
    RemoveRows([feedGroup](const FeedGroupListItem* item) { return item->IsGroup() && item->FeedGroup() == feedGroup; });
}

void FeedGroupListWidget::RemoveTeamGroupItems(quint64 team)
{
    recorder_.Record(QStringLiteral("RemoveTeamGroupItems:%1").arg(team));
    RemoveRows([team](const FeedGroupListItem* item) {
        // Matches the record's team field, not the row id; headers never match, since they are
        // neither group rows nor placeholders.
        return (item->IsGroup() || item->Kind() == FeedGroupListItem::kEmptyTeamRow) && item->Group().team == team;
    });
}

void FeedGroupListWidget::SetGroupNewCount(quint64 feedGroup, int count)
{
    recorder_.Record(QStringLiteral("SetGroupNewCount:%1,%2").arg(feedGroup).arg(count));
    for (int row = 0; row < this->count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->IsGroup() && item->FeedGroup() == feedGroup)
            item->MutableGroup().newfeed = count;
    }
    viewport()->update();
}

void FeedGroupListWidget::UpdateGroup(const feedgroups_info& group)
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->IsGroup() && item->FeedGroup() == group.feedgroup)
            item->SetGroup(group);
    }
}

void FeedGroupListWidget::SetHeaderExpanded(int row, bool expanded)
{
    FeedGroupListItem* header = ItemAt(row);
    // Null (an out-of-range row) and non-header rows are ignored.
    if (!header || !header->IsHeader())
        return;
    header->SetExpanded(expanded);
    // Recomputes all visibility rather than only this header's rows, so the stored filter text
    // keeps applying to them.
    ApplyFilter();
}

void FeedGroupListWidget::SetSelection(quint64 team, quint64 feedGroup)
{
    selectedTeam_ = team;
    selectedFeedGroup_ = feedGroup;
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        // A non-zero group wins over the team: (2, 701) selects only group 701's own row, (2, 0)
        // selects team 2's header, and (0, 0) leaves every row unselected.
        const bool selected = feedGroup != 0 ? item->Kind() == FeedGroupListItem::kGroupRow && item->FeedGroup() == feedGroup
                                             : team != 0 && item->Kind() == FeedGroupListItem::kTeamHeader &&
                                                   item->RowId() == team;
        item->setSelected(selected);
    }
}

void FeedGroupListWidget::SetFilterText(const QString& text)
{
    recorder_.Record(QStringLiteral("SetFilterText:") + text);
    filterText_ = text;
    ApplyFilter();
}

void FeedGroupListWidget::ApplyFilter()
{
    // Rows above the first header count as under an expanded header.
    bool expanded = true;
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->IsHeader()) {
            expanded = item->IsExpanded();
            continue;
        }
        bool hidden = !expanded;
        // With a filter, placeholders are hidden too, and a collapsed header still hides matching
        // groups; headers are never touched here.
        if (!filterText_.isEmpty())
            hidden = hidden || !item->IsGroup() || !item->Group().groupname.contains(filterText_, Qt::CaseInsensitive);
        item->setHidden(hidden);
    }
}

QVector<quint64> FeedGroupListWidget::CollapsedIds() const
{
    QVector<quint64> ids;
    for (int row = 0; row < count(); ++row) {
        const FeedGroupListItem* item = ItemAt(row);
        // The fixed header is never reported; the favourites header reports its row id, 0.
        if ((item->Kind() == FeedGroupListItem::kTeamHeader || item->Kind() == FeedGroupListItem::kFavoritesHeader) &&
            !item->IsExpanded())
            ids.append(item->RowId());
    }
    return ids;
}
