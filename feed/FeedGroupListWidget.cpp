#include "feed/FeedGroupListWidget.h"

#include "feed/FeedGroupListItem.h"

FeedGroupListWidget::FeedGroupListWidget(QWidget* parent) : ScrollListWidget(parent) {}

void FeedGroupListWidget::SetGroups(const QVector<feedgroups_info>& groups,
                                    const QVector<QPair<quint64, QString>>& teams)
{
    clear();
    for (const auto& team : teams) {
        feedgroups_info header;
        header.team = team.first;
        header.groupname = team.second;
        new FeedGroupListItem(this, FeedGroupListItem::kTeamHeader, team.first, header);
        for (const feedgroups_info& group : groups) {
            if (group.team == team.first)
                new FeedGroupListItem(this, FeedGroupListItem::kGroupRow, group.feedgroup, group);
        }
    }
    ApplyFilter();
    SetSelection(selectedTeam_, selectedFeedGroup_);
    StartScrollStopTimer();
}

FeedGroupListItem* FeedGroupListWidget::ItemAt(int row) const
{
    return static_cast<FeedGroupListItem*>(item(row));
}

FeedGroupListItem* FeedGroupListWidget::FindGroupItem(quint64 feedGroup) const
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kGroupRow && item->RowId() == feedGroup)
            return item;
    }
    return nullptr;
}

void FeedGroupListWidget::SetSelection(quint64 team, quint64 feedGroup)
{
    selectedTeam_ = team;
    selectedFeedGroup_ = feedGroup;
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        const bool selected = feedGroup != 0 ? item->Kind() == FeedGroupListItem::kGroupRow && item->RowId() == feedGroup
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
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kGroupRow)
            item->setHidden(!filterText_.isEmpty() && !item->Group().groupname.contains(filterText_, Qt::CaseInsensitive));
    }
}

void FeedGroupListWidget::UpdateGroup(const feedgroups_info& group)
{
    for (int row = 0; row < count(); ++row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kGroupRow && item->RowId() == group.feedgroup)
            item->SetGroup(group);
    }
}

void FeedGroupListWidget::RemoveGroupItems(quint64 feedGroup)
{
    for (int row = count() - 1; row >= 0; --row) {
        FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kGroupRow && item->RowId() == feedGroup)
            delete takeItem(row);
    }
}

QVector<quint64> FeedGroupListWidget::CollapsedIds() const
{
    QVector<quint64> ids;
    for (int row = 0; row < count(); ++row) {
        const FeedGroupListItem* item = ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kTeamHeader && !item->IsExpanded())
            ids.append(item->RowId());
    }
    return ids;
}
