#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QStringList>

// What identifies one row of the organisation tree across a rebuild: kind, team and own index,
// the organization of a user row (selection only) and, for rows of the favourites section, the
// names of the row and its ancestors below the favourites root.
struct TreeItemState
{
    int kind = 0;
    QStringList favoritesPath;
    quint64 teamId = 0;
    quint64 id = 0;
    quint64 organizationId = 0;
};

Q_DECLARE_METATYPE(TreeItemState)
