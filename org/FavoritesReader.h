#pragma once

// The reading of the favourites document (the folders of get_user_bookmark) into the leaves the
// tree is built from, within the limits that editing keeps: at most kMaxLeaves leaves (favourite
// colleagues and empty groups) and kMaxLevels group levels. A document beyond them was not written
// by this program; it is refused whole, in time linear in what was read before the limit was met.

#include "org/DepartmentItemInfo.h"

#include <QtCore/QString>
#include <QtCore/QVector>

struct bookmark_folder_info;

class FavoritesReader
{
public:
    static constexpr int kMaxLeaves = 1000;
    static constexpr int kMaxLevels = 100;

    // Fills `leaves` (one per colleague, one per folder without colleagues); false, with `leaves`
    // empty and the reason in `why`, when the document is beyond the limits.
    static bool Read(const QVector<bookmark_folder_info>& folders, QVector<DepartmentItemInfo>& leaves,
                     QString* why = nullptr);
    // The group names of a bookmark path as the tree reads them ("/" between names, blank names
    // skipped); stops counting once past `limit`.
    static int PathLevels(const QString& path, int limit);
};
