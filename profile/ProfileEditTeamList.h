#pragma once

// The teams of the signed-in user in the profile editor: one ProfileEditTeamListItemWidget a team
// entry, a handful at most, sized to its content by the editor (no scroll bars). It passes each
// team's statuses to that team's rows and hands back the status and memo chosen per team.

#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtWidgets/QListWidget>

class ProfileEditTeamListItemWidget;

class ProfileEditTeamList : public QListWidget
{
    Q_OBJECT

public:
    explicit ProfileEditTeamList(QWidget* parent = nullptr);
    ~ProfileEditTeamList() override;

    void AddTeam(const user_info& profile);
    // The heights of the visible rows together.
    int GetContentHeight() const;
    // One element per team (not 0), in row order, from the team's first row: the team, the chosen
    // status index (-1 before the statuses arrived), no status text, the row's memo.
    QVector<user_teams_userstatus_info> GetUserStatuses() const;
    // Hands the team's statuses to every row of that team.
    void SetUserStatusList(quint64 team, const QVector<team_userstatus_info>& statuses);
    ProfileEditTeamListItemWidget* RowWidget(int row) const;

signals:
    void sig_teamMoreButtonClicked(qulonglong team, qulonglong organization);

public slots:
    void OnItemTeamMoreButtonClicked(qulonglong team, qulonglong organization);
};
