/*
 * Keeps a flat list of feed-group records for a view. SetGroups rebuilds the list and marks the
 * first team header and the closing row; data() serves each record's fields and flags by role.
 * SetChoice, ResetChoices and ToggleTeam change rows_ in place and emit dataChanged only for the
 * roles they touch. Headers are rows with a team but feed group 0, and only headers fold.
 */
#include "config/FeedGroupsAlertModel.h"

FeedGroupsAlertModel::FeedGroupsAlertModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void FeedGroupsAlertModel::SetGroups(const QVector<feedgroups_info>& groups)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(groups.size());
    // Taken from the input's final record before any filtering. With feed groups [0, 5, 7], only
    // the row with 7 gets lastRow; any other row sharing that feed group would get it too.
    const quint64 lastGroup = groups.isEmpty() ? 0 : groups.last().feedgroup;
    bool headerSeen = false;
    for (const feedgroups_info& info : groups) {
        if (info.team == 0 && info.feedgroup == 0)
            continue;
        Row row;
        row.info = info;
        // Only the earliest header passes, because headerSeen stays set for the rest of the loop.
        if (IsHeader(info) && !headerSeen) {
            row.firstHeader = true;
            headerSeen = true;
        }
        row.lastRow = info.feedgroup == lastGroup;
        rows_.append(row);
    }
    endResetModel();
}

bool FeedGroupsAlertModel::SetChoice(int row, int choice, bool on)
{
    if (row < 0 || row >= rows_.size() || IsHeader(rows_.at(row).info))
        return false;
    feedgroups_info& info = rows_[row].info;
    // Watch may always change. New post and comment may change only when the alert type is 1, the
    // same test data() reports as AlertEditableRole.
    if (choice != kWatch && info.alert.alerttype != 1)
        return false;
    // Any choice other than kFeed or kReply lands on watchfeed.
    bool& field = choice == kFeed ? info.alert.alertfeed : choice == kReply ? info.alert.alertreply : info.watchfeed;
    if (field == on)
        return false;
    field = on;
    const QModelIndex at = index(row);
    // ChoiceRole adds the choice to ChoiceFeedRole, so kWatch (2) reports ChoiceWatchRole.
    emit dataChanged(at, at, {ChoiceRole(choice)});
    return true;
}

void FeedGroupsAlertModel::ResetChoices(int row, const feedgroups_info& info)
{
    // Unlike SetChoice, there is no header or alert-type check: the three flags are copied as
    // given, and the signal goes out even when nothing differs.
    if (row < 0 || row >= rows_.size())
        return;
    feedgroups_info& stored = rows_[row].info;
    stored.watchfeed = info.watchfeed;
    stored.alert.alertfeed = info.alert.alertfeed;
    stored.alert.alertreply = info.alert.alertreply;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ChoiceFeedRole, ChoiceReplyRole, ChoiceWatchRole});
}

int FeedGroupsAlertModel::RowOf(quint64 feedGroup) const
{
    for (int i = 0; i < rows_.size(); ++i) {
        // A zero feed group matches nothing, so headers are never found here.
        if (feedGroup != 0 && rows_.at(i).info.feedgroup == feedGroup)
            return i;
    }
    return -1;
}

QVector<int> FeedGroupsAlertModel::ToggleTeam(int row)
{
    QVector<int> team;
    if (row < 0 || row >= rows_.size() || !IsHeader(rows_.at(row).info))
        return team;
    const quint64 id = rows_.at(row).info.team;
    for (int i = 0; i < rows_.size(); ++i) {
        // Gathers the team's non-header rows by team id anywhere in the list, not only those after
        // the header. The flag flips on the header alone; the caller gets the rows to show or
        // hide.
        if (rows_.at(i).info.feedgroup != 0 && rows_.at(i).info.team == id)
            team.append(i);
    }
    rows_[row].expanded = !rows_.at(row).expanded;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ExpandedRole});
    return team;
}

int FeedGroupsAlertModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : rows_.size();
}

QVariant FeedGroupsAlertModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return QVariant();
    const Row& row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.info.groupname;
    case HeaderRole:
        return IsHeader(row.info);
    case TeamRole:
        return row.info.team;
    case FeedGroupRole:
        return row.info.feedgroup;
    case ExpandedRole:
        return row.expanded;
    case AlertEditableRole:
        return row.info.alert.alerttype == 1;
    case ChoiceFeedRole:
        return row.info.alert.alertfeed;
    case ChoiceReplyRole:
        return row.info.alert.alertreply;
    case ChoiceWatchRole:
        return row.info.watchfeed;
    case FirstHeaderRole:
        return row.firstHeader;
    case LastRowRole:
        return row.lastRow;
    default:
        return QVariant();
    }
}
