#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>

// The record of one row of the organisation tree: a team (kind 1; with team 0 the favourites
// root), a department or favourites group (kind 2) or a user (kind 3). The user fields are copies
// taken when the row was built. Lists of these records also carry the favourites as leaves.
struct DepartmentItemInfo
{
    int kind = 0;
    quint64 parentId = 0;  // department: its parent department; user: the user's department
    quint64 teamId = 0;
    quint64 id = 0;  // department or user index
    QString name;
    quint64 organizationId = 0;
    QString account;
    QString message;
    QString phone;
    QString mobile;
    QString email;
    QString position;
    QString jobTitle;
    QString departmentName;  // user: the name of the row it was placed under
    QString path;            // favourites leaf: the bookmark path of its group
    bool favorite = false;
    QString memo;            // favourite user: the memo kept with the bookmark
    int matchPosition = -1;  // colleague search: where the search text matched
};

Q_DECLARE_METATYPE(DepartmentItemInfo)
