#pragma once

#include "app/CallRecorder.h"
#include "widgets/ScrollListWidget.h"

#include <QtCore/QVector>

class FeedGroupListItem;
struct feedgroups_info;

// The feed-group list of the feed tab. This placeholder shows plain text rows (a team header,
// then the team's groups, in the order given), highlights one team and group, hides group rows
// whose name does not contain the filter text, and records the calls it gets until the painted
// list replaces it. A click on a row is the list's itemClicked.
class FeedGroupListWidget : public ScrollListWidget
{
    Q_OBJECT

public:
    explicit FeedGroupListWidget(QWidget* parent = nullptr);

    // Team headers (the team's name) and their groups.
    void SetGroups(const QVector<feedgroups_info>& groups, const QVector<QPair<quint64, QString>>& teams);
    FeedGroupListItem* ItemAt(int row) const;
    FeedGroupListItem* FindGroupItem(quint64 feedGroup) const;
    // The highlighted row: the group's, else the team header's (0, 0: none).
    void SetSelection(quint64 team, quint64 feedGroup);
    quint64 SelectedTeam() const { return selectedTeam_; }
    quint64 SelectedFeedGroup() const { return selectedFeedGroup_; }
    bool HasSelectedGroup() const { return selectedFeedGroup_ != 0; }
    bool HasSelectedTeam() const { return selectedTeam_ != 0 && selectedFeedGroup_ == 0; }
    void SetFilterText(const QString& text);
    QString FilterText() const { return filterText_; }
    void UpdateGroup(const feedgroups_info& group);
    void RemoveGroupItems(quint64 feedGroup);
    // The ids of the collapsed headers, in list order.
    QVector<quint64> CollapsedIds() const;

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    void ApplyFilter();

    quint64 selectedTeam_ = 0;
    quint64 selectedFeedGroup_ = 0;
    QString filterText_;
    CallRecorder recorder_{"FeedGroupListWidget"};
};
