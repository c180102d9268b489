/*
 * Turns the favourites folders into tree leaves while checking them against the editing limits.
 * PathLevels counts a path's non-blank group names. Read adds one leaf per colleague, or one per
 * folder without colleagues, and clears everything at the first folder that passes a limit.
 */
#include "org/FavoritesReader.h"

#include "api/UserRecords.h"

int FavoritesReader::PathLevels(const QString& path, int limit)
{
    int levels = 0;
    bool named = false;  // the current name holds more than white space
    // Example: "/a/ /b" counts 2. The leading "/" closes no name, the blank name between the
    // slashes is skipped, and "b" is counted at the end.
    for (const QChar c : path) {
        if (c == QLatin1Char('/')) {
            // Counting stops as soon as levels passes the limit, so the result is at most limit +
            // 1.
            if (named && ++levels > limit)
                return levels;
            named = false;
        } else if (!c.isSpace()) {
            named = true;
        }
    }
    return named ? levels + 1 : levels;
}

bool FavoritesReader::Read(const QVector<bookmark_folder_info>& folders, QVector<DepartmentItemInfo>& leaves,
                           QString* why)
{
    leaves.clear();
    auto refuse = [&](const QString& reason) {
        leaves.clear();
        if (why)
            *why = reason;
        return false;
    };
    for (const bookmark_folder_info& folder : folders) {
        const int added = folder.users.isEmpty() ? 1 : folder.users.size();
        // This is the same as checking leaves.size() + added against kMaxLeaves, and it is done
        // before any leaf of this folder is added.
        if (added > kMaxLeaves - leaves.size())
            return refuse(QStringLiteral("more than %1 leaves").arg(kMaxLeaves));
        if (PathLevels(folder.path, kMaxLevels) > kMaxLevels)
            return refuse(QStringLiteral("more than %1 group levels").arg(kMaxLevels));
        DepartmentItemInfo leaf;
        leaf.path = folder.path;
        if (folder.users.isEmpty())
            leaves.append(leaf);
        for (const bookmark_user_info& user : folder.users) {
            // Every colleague leaf keeps the folder's path; the team, id and memo are replaced for
            // each colleague.
            leaf.teamId = user.team_idx;
            leaf.id = user.user_idx;
            leaf.memo = user.memo;
            leaves.append(leaf);
        }
    }
    return true;
}
