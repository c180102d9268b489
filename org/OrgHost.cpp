#include "org/OrgHost.h"

#include "org/DepartmentItemInfo.h"

OrgHost::~OrgHost() = default;

QVector<DepartmentItemInfo> OrgHost::GetFavoritesList() const
{
    return QVector<DepartmentItemInfo>();
}
