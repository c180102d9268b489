/*
 * A list widget of FeedGroupListItem rows in sections: each team header with its group rows or
 * placeholder, the favourites header with favourite rows, and the fixed header with fixed rows.
 * Section membership comes from kind and row id (InSection), not from position. The widget
 * installs FeedGroupListItemDelegate, keeps the selection in it, and hit-tests clicks and hover
 * with the delegate's rectangles. Clicks go to host_ as feed, favourite or ordering requests, or
 * toggle a header. Header expansion and the name filter both work only by hiding rows.
 */
#include "feed/groups/FeedGroupListWidget.h"

#include "app/CommonUtilStyle.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListItemDelegate.h"
#include "feed/groups/FeedGroupStyle.h"
#include "feed/list/FeedHost.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <map>

using namespace FeedGroupStyle;

namespace {

// Containment with the edges included, the rectangle grown by `by` on every side.
bool InGrown(const QRect& rect, int by, const QPoint& point)
{
    // A null rectangle is never hit. A rectangle spanning x 10 to 19, grown by 3, accepts x from 7
    // to 22.
    return !rect.isNull() && rect.adjusted(-by, -by, by, by).contains(point);
}

}  // namespace

FeedGroupListWidget::FeedGroupListWidget(QWidget* parent)
    : ScrollListWidget(parent), delegate_(new FeedGroupListItemDelegate(this))
{
    setItemDelegate(delegate_);
    connect(this, &QListWidget::itemClicked, this, &FeedGroupListWidget::OnItemClicked);
    CommonUtil::SetScrollBarStyle(this);
}

FeedGroupListItem* FeedGroupListWidget::ItemAt(int row) const
{
    // static_cast assumes that every item in this list is a FeedGroupListItem.
    return static_cast<FeedGroupListItem*>(item(row));
}

FeedGroupListItem* FeedGroupListWidget::FindGroupItem(quint64 feedGroup) const
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        // Only a group's own row matches here; FindAnyGroupItem also accepts the favourite and
        // fixed copies, returning the first one in row order.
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
        // The first matching header wins. On -1 the expanded flag is left untouched, so callers
        // preset it.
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
    // The favourites and fixed headers are looked up by row id 0.
    return FindHeader(FeedGroupListItem::kFavoritesHeader, 0, expanded);
}

int FeedGroupListWidget::FindFixedHeader(bool* expanded) const
{
    return FindHeader(FeedGroupListItem::kFixedHeader, 0, expanded);
}

void FeedGroupListWidget::InsertBelow(int row, FeedGroupListItem* item, bool hidden)
{
    // A row of -1 inserts the item at the top.
    insertItem(row + 1, item);
    item->setHidden(hidden);
}

void FeedGroupListWidget::AddEmptyTeamRows()
{
    // Rows per team (groups and placeholders); a header enters its team with none.
    std::map<quint64, int> rows;
    // Each team with a header starts at 0, and group rows and placeholders add 1 to it. A team
    // whose header has no group rows stays at 0, while an existing placeholder counts 1, so
    // running this twice adds no second placeholder.
    for (int row = 0; row < count(); ++row) {
        const FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kTeamHeader)
            rows.emplace(item->RowId(), 0);
        else if (item->Kind() == FeedGroupListItem::kGroupRow || item->Kind() == FeedGroupListItem::kEmptyTeamRow)
            ++rows[item->RowId()];
    }
    for (const auto& team : rows) {
        if (team.second != 0)
            continue;
        bool expanded = true;
        const int header = FindTeamHeader(team.first, &expanded);
        if (header < 0)
            continue;
        // The row id names the team; the record stays empty, so the row is no team or group of its own.
        InsertBelow(header, new FeedGroupListItem(nullptr, FeedGroupListItem::kEmptyTeamRow, team.first, {}),
                    !expanded);
    }
}

template <typename Pred>
void FeedGroupListWidget::RemoveRows(Pred pred)
{
    // Walking backwards means takeItem never shifts a row that has not yet been visited; delete
    // frees the taken item.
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
    // Group 0 is ignored.
    if (feedGroup == 0)
        return;
    RemoveRows([feedGroup](const FeedGroupListItem* item) { return item->IsGroup() && item->FeedGroup() == feedGroup; });
}

void FeedGroupListWidget::RemoveTeamGroupItems(quint64 team)
{
    // Team 0 is ignored because the favourites and fixed headers carry row id 0; otherwise every
    // row with this row id goes, whatever its kind.
    if (team == 0)
        return;
    RemoveRows([team](const FeedGroupListItem* item) { return item->RowId() == team; });
}

void FeedGroupListWidget::SetGroupNewCount(quint64 feedGroup, int count)
{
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

bool FeedGroupListWidget::InSection(const FeedGroupListItem* header, const FeedGroupListItem* item) const
{
    switch (header->Kind()) {
    case FeedGroupListItem::kTeamHeader:
        return (item->Kind() == FeedGroupListItem::kGroupRow || item->Kind() == FeedGroupListItem::kEmptyTeamRow) &&
               item->RowId() == header->RowId();
    case FeedGroupListItem::kFavoritesHeader:
        return item->Kind() == FeedGroupListItem::kFavoriteRow;
    case FeedGroupListItem::kFixedHeader:
        return item->Kind() == FeedGroupListItem::kFixedRow;
    default:
        return false;
    }
}

void FeedGroupListWidget::SetHeaderExpanded(int row, bool expanded)
{
    FeedGroupListItem* header = ItemAt(row);
    // An out-of-range row gives a null item, which is ignored.
    if (!header || !header->IsHeader())
        return;
    header->SetExpanded(expanded);
    for (int other = 0; other < count(); ++other) {
        FeedGroupListItem* item = ItemAt(other);
        if (InSection(header, item))
            item->setHidden(!expanded);
    }
    // Expanding reveals every row of the section, so the filter runs again to hide the
    // non-matching ones.
    ApplyFilter();
    StartScrollStopTimer();
}

void FeedGroupListWidget::SetSelection(quint64 team, quint64 feedGroup)
{
    delegate_->SetSelection(team, feedGroup);
    viewport()->update();
}

quint64 FeedGroupListWidget::SelectedTeam() const
{
    quint64 team = 0;
    delegate_->GetSelection(&team, nullptr);
    return team;
}

quint64 FeedGroupListWidget::SelectedFeedGroup() const
{
    quint64 feedGroup = 0;
    delegate_->GetSelection(nullptr, &feedGroup);
    return feedGroup;
}

bool FeedGroupListWidget::Matches(const FeedGroupListItem* item) const
{
    // Case-insensitive substring match; an empty filter matches every row.
    return filterText_.isEmpty() || item->Group().groupname.contains(filterText_, Qt::CaseInsensitive);
}

void FeedGroupListWidget::SetFilterText(const QString& text)
{
    filterText_ = text;
    // The empty text shows the rows again as their headers' triangles say (not the rows under a
    // collapsed header, which would contradict its triangle).
    bool expanded = true;
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->IsHeader()) {
            // A non-empty filter expands every header, and they stay expanded after the filter is
            // cleared.
            if (!text.isEmpty())
                item->SetExpanded(true);
            // Relies on headers preceding their rows: expanded carries the last header's state
            // down to the rows under it.
            expanded = item->IsExpanded();
            item->setHidden(false);
            continue;
        }
        if (text.isEmpty())
            item->setHidden(!expanded);
        else
            item->setHidden(item->IsGroup() && !Matches(item));
    }
    viewport()->update();
}

void FeedGroupListWidget::ApplyFilter()
{
    // Only hides rows, never shows them; an empty filter changes nothing.
    if (filterText_.isEmpty())
        return;
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (!item->isHidden() && item->IsGroup() && !Matches(item))
            item->setHidden(true);
    }
}

QVector<quint64> FeedGroupListWidget::CollapsedIds() const
{
    QVector<quint64> ids;
    for (int row = 0; row < count(); ++row) {
        const FeedGroupListItem* item = ItemAt(row);
        // A team header gives its team id and the favourites header gives 0; the fixed header is
        // never listed.
        if ((item->Kind() == FeedGroupListItem::kTeamHeader || item->Kind() == FeedGroupListItem::kFavoritesHeader) &&
            !item->IsExpanded())
            ids.append(item->RowId());
    }
    return ids;
}

FeedGroupListWidget::Hit FeedGroupListWidget::HitAt(const FeedGroupListItem* item, const QPoint& point) const
{
    const QRect row = visualItemRect(item);
    switch (item->Kind()) {
    case FeedGroupListItem::kTeamHeader:
        return InGrown(delegate_->GetTeamArrowRect(row), kHitSlack, point) ? Hit::Arrow : Hit::None;
    case FeedGroupListItem::kGroupRow:
    case FeedGroupListItem::kFavoriteRow:
    // Fixed rows are hit-tested for the star too, and a click there toggles the favourite like on
    // the other group rows.
    case FeedGroupListItem::kFixedRow:
        return InGrown(delegate_->GetStarRect(row), kHitSlack, point) ? Hit::Star : Hit::None;
    case FeedGroupListItem::kFavoritesHeader:
        return InGrown(delegate_->GetEditOrderRect(row), kEditOrderSlack, point) ? Hit::EditOrder : Hit::None;
    default:
        return Hit::None;
    }
}

void FeedGroupListWidget::OnItemClicked(QListWidgetItem* listItem)
{
    auto* item = static_cast<FeedGroupListItem*>(listItem);
    if (!item)
        return;
    // itemClicked carries no position, so the pointer is read from the cursor.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const Hit hit = HitAt(item, pointer);
    switch (item->Kind()) {
    case FeedGroupListItem::kTeamHeader:
        if (hit == Hit::Arrow) {
            if (host_)
                host_->ShowTeamFeed(item->RowId());
            return;
        }
        break;
    case FeedGroupListItem::kGroupRow:
    case FeedGroupListItem::kFavoriteRow:
    case FeedGroupListItem::kFixedRow:
        // Group rows never toggle expansion: with no host the click does nothing at all.
        if (!host_)
            return;
        if (hit == Hit::Star)
            host_->ToggleFavoriteGroup(item->FeedGroup());
        else
            host_->ShowGroupFeed(item->Group().team, item->FeedGroup());
        return;
    case FeedGroupListItem::kFavoritesHeader:
        if (hit == Hit::EditOrder) {
            if (host_)
                host_->ShowGroupOrderingWidget();
            return;
        }
        break;
    // The fixed header has no hit area and always toggles.
    case FeedGroupListItem::kFixedHeader:
        break;
    default:
        return;
    }
    // Reached by headers only, including team and favourites headers clicked outside their arrow
    // or Edit order areas.
    SetHeaderExpanded(row(item), !item->IsExpanded());
}

void FeedGroupListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The base handler runs first, then the cursor is chosen by the hit under the pointer.
    ScrollListWidget::mouseMoveEvent(event);
    const auto* item = static_cast<const FeedGroupListItem*>(itemAt(event->pos()));
    // Fixed rows draw no star, so the pointer does not change over that area.
    const bool hand = item && item->Kind() != FeedGroupListItem::kFixedRow && HitAt(item, event->pos()) != Hit::None;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FeedGroupListWidget::leaveEvent(QEvent* event)
{
    ScrollListWidget::leaveEvent(event);
    // The cursor is reset so a hand shape does not stay after the pointer leaves.
    setCursor(Qt::ArrowCursor);
}

void FeedGroupListWidget::paintEvent(QPaintEvent* event)
{
    {
        // The scoped painter fills the whole viewport, including space below the last row, and
        // ends before the base paint opens its own painter.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), RowBackground());
    }
    ScrollListWidget::paintEvent(event);
}

void FeedGroupListWidget::resizeEvent(QResizeEvent* event)
{
    // Every row takes the new width; the scroll-stop report is not restarted here.
    QListWidget::resizeEvent(event);
    // Relaying out the items makes sizeHint read the new viewport width for every row.
    doItemsLayout();
}
