#pragma once

#include <QtCore/QVector>

// What the top bar tells the organisation windows about the signed-in session (OrgSession).
class OrgSessionProvider
{
public:
    virtual ~OrgSessionProvider();
    // The signed-in user (from the first own profile); 0 when there is none.
    virtual quint64 GetMyUserIndex() const = 0;
    // The teams of every own profile.
    virtual QVector<quint64> GetMyTeamIndexes() const = 0;
};
