#include "org/OrgSession.h"

OrgSession::OrgSession()
    : QObject(nullptr)
{
}

OrgSession* OrgSession::GetInstance()
{
    static OrgSession* instance = new OrgSession;
    return instance;
}

void OrgSession::SetProvider(OrgSessionProvider* provider)
{
    provider_ = provider;
}

quint64 OrgSession::GetMyUserIndex() const
{
    return provider_ ? provider_->GetMyUserIndex() : 0;
}

QVector<quint64> OrgSession::GetMyTeamIndexes() const
{
    return provider_ ? provider_->GetMyTeamIndexes() : QVector<quint64>();
}
