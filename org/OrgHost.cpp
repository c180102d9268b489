/*
 * Gives OrgHost's optional methods their defaults: no favourites, no colleague views, an empty
 * department path, room 0, no chat opened, no screen event and no document store.
 */
#include "org/OrgHost.h"

#include "org/DepartmentItemInfo.h"

OrgHost::~OrgHost() = default;

QVector<DepartmentItemInfo> OrgHost::GetFavoritesList() const
{
    return QVector<DepartmentItemInfo>();
}

bool OrgHost::HasColleagueViews() const
{
    return false;
}

QString OrgHost::GetDepartmentPathText(quint64, quint64) const
{
    return QString();
}

quint64 OrgHost::FindDirectRoom(quint64, quint64) const
{
    return 0;
}

bool OrgHost::OpenChatRoom(quint64)
{
    return false;
}

void OrgHost::SendAnalyticsScreen(const QString&) {}

bool OrgHost::CanUseDocumentStore() const
{
    return false;
}
