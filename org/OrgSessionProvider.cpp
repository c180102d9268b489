#include "org/OrgSessionProvider.h"

#include "org/OrgSession.h"

OrgSessionProvider::~OrgSessionProvider() = default;

void OrgSessionProvider::ShowFeedDetail(quint64, quint64, int) {}

void OrgSessionProvider::ShowSharedFiles(quint64, quint64, quint64, const QString&) {}

void OrgSessionProvider::ShowProfileEdit() {}

void OrgSessionProvider::AnnounceProfiles(const QVector<user_info>& users)
{
    emit OrgSession::GetInstance()->sig_ProfileChanged(users);
}

bool OrgSessionProvider::SelectImageFile(QWidget*, QString*)
{
    return false;
}
