#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QVector>

// The rows of the feed-group alert list: team headers (feed group 0) each followed by its team's
// groups, with the three choices of each group (new post, comment, watch feed). Headers remember
// whether their team is folded. The model only holds the choices; the page sends them.
class FeedGroupsAlertModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        HeaderRole = Qt::UserRole + 1,  // bool: a team header
        TeamRole,                       // quint64
        FeedGroupRole,                  // quint64
        ExpandedRole,                   // bool, headers: the team's rows are shown
        AlertEditableRole,              // bool: new post and comment may change (alert type 1)
        ChoiceFeedRole,                 // bool: new post
        ChoiceReplyRole,                // bool: comment
        ChoiceWatchRole,                // bool: watch feed
        FirstHeaderRole,                // bool: the first header (no top line)
        LastRowRole,                    // bool: the last row (a bottom line)
    };
    // The three choices of a group row, left to right.
    enum Choice
    {
        kFeed = 0,
        kReply = 1,
        kWatch = 2,
    };

    explicit FeedGroupsAlertModel(QObject* parent = nullptr);

    // Records with both team and feed group 0 are left out.
    void SetGroups(const QVector<feedgroups_info>& groups);
    const feedgroups_info& Record(int row) const { return rows_.at(row).info; }
    static int ChoiceRole(int choice) { return ChoiceFeedRole + choice; }
    // Sets one choice; false (and nothing changes) when it is already so or may not change.
    bool SetChoice(int row, int choice, bool on);
    // Sets the row's three choices back as the record holds them.
    void ResetChoices(int row, const feedgroups_info& info);
    // The row of the group; -1 when it is not listed.
    int RowOf(quint64 feedGroup) const;
    // A header row: flips its flag and returns the rows of its team (matched by team, wherever they
    // stand); empty for any other row.
    QVector<int> ToggleTeam(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Row
    {
        feedgroups_info info;
        bool expanded = true;
        bool firstHeader = false;
        bool lastRow = false;
    };
    static bool IsHeader(const feedgroups_info& info) { return info.team != 0 && info.feedgroup == 0; }

    QVector<Row> rows_;
};
