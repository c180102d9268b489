#pragma once

// Team 1 "Bench" in the team pool with `users` approved members numbered from `firstUser`, named
// "Colleague 0", "Colleague 1", ...

#include "api/TeamRecords.h"
#include "org/TeamPool.h"

inline void StoreBenchTeam(quint64 firstUser, int users)
{
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Bench");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> list;
    for (int i = 0; i < users; ++i) {
        user_info user;
        user.team = 1;
        user.index = firstUser + quint64(i);
        user.name = QStringLiteral("Colleague %1").arg(i);
        user.status = QStringLiteral("approval");
        list.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, list, {});
}
