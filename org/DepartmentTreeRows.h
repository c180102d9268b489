#pragma once

// Small helpers that the files of DepartmentTree share: the row behind an item, its kind, new
// rows, the colleague fields a row copies, and the user's favourites setting.

#include "api/UserRecords.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/DepartmentTreeItem.h"

namespace DepartmentTreeRows {

inline DepartmentTreeItem* Row(QTreeWidgetItem* item)
{
    return static_cast<DepartmentTreeItem*>(item);
}

inline const DepartmentTreeItem* Row(const QTreeWidgetItem* item)
{
    return static_cast<const DepartmentTreeItem*>(item);
}

inline int KindOf(const QTreeWidgetItem* item)
{
    return item ? Row(item)->info_.kind : 0;
}

inline bool IsFavorite(const QTreeWidgetItem* item)
{
    return item && Row(item)->info_.favorite;
}

inline bool UserFavoritesOn()
{
    UserConfig* config = UserConfig::GetInstance();
    return config ? config->UserFavorites() : EditionConfig::GetInstance()->defaultUserFavorites_;
}

inline DepartmentTreeItem* NewRow(int kind, quint64 team, quint64 id, const QString& name)
{
    auto* row = new DepartmentTreeItem;
    row->info_.kind = kind;
    row->info_.teamId = team;
    row->info_.id = id;
    row->info_.name = name;
    row->setText(0, name);
    return row;
}

// The profile fields a colleague row copies from the store.
inline void CopyUserFields(const user_info& user, DepartmentItemInfo& info)
{
    info.parentId = user.department.index;
    info.organizationId = user.organization_index;
    info.account = user.account;
    info.message = user.message;
    info.phone = user.phone;
    info.mobile = user.mobile;
    info.email = user.email;
    info.position = user.position;
    info.jobTitle = user.job_title;
}

// The fields a profile change brings to a colleague row (names wait for a rebuild).
inline void CopyChangedProfile(const user_info& user, DepartmentItemInfo& info)
{
    info.message = user.message;
    info.phone = user.phone;
    info.mobile = user.mobile;
    info.email = user.email;
}

}  // namespace DepartmentTreeRows
