#pragma once

#include <QtCore/QHash>

// The member count of each team as the team page last read it (approved plus blocked members),
// shown by the team header card; 0 for a team the page has not read. GUI thread.
class TeamMemberCounts
{
public:
    static void Set(quint64 team, int count) { Counts()[team] = count; }
    static int Get(quint64 team) { return Counts().value(team, 0); }
    static void Clear() { Counts().clear(); }

private:
    static QHash<quint64, int>& Counts()
    {
        static QHash<quint64, int> counts;
        return counts;
    }
};
