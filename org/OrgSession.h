#pragma once

// The signed-in session as the organisation windows see it: the own user index, the own teams and
// the profile changes that the top bar announces. The top bar lives above this folder; it installs
// itself as the provider and forwards its profile signal here. Without a provider the session is
// empty (no own user, no own team).

#include "api/UserRecords.h"
#include "org/OrgSessionProvider.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

class OrgSession : public QObject
{
    Q_OBJECT

public:
    static OrgSession* GetInstance();

    // Not owned; null removes the provider.
    void SetProvider(OrgSessionProvider* provider);
    OrgSessionProvider* GetProvider() const { return provider_; }

    quint64 GetMyUserIndex() const;
    QVector<quint64> GetMyTeamIndexes() const;

signals:
    // Users whose profile data changed (an organisation change, an own edit, a fetched profile).
    void sig_ProfileChanged(QVector<user_info> users);

private:
    OrgSession();

    OrgSessionProvider* provider_ = nullptr;
};
