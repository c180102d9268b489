// The favourites document of get_user_bookmark, read apart from the network (see
// HolvikapiUserJson.h).

#include "api/HolvikapiUserJson.h"
#include "api/UserRecords.h"

namespace UserJson {

// Every array element gives one folder, in order, even one that is not an object
// (QJsonValue::toObject then yields an empty object).
QVector<bookmark_folder_info> ParseBookmarks(const QJsonArray& array)
{
    QVector<bookmark_folder_info> folders;
    // Reserves one slot per element, since each element becomes a folder.
    folders.reserve(array.size());
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        bookmark_folder_info folder;
        folder.path = Text(object, "path");
        // Each entry of the folder's users array becomes one bookmark with its team id, user id
        // and memo.
        for (const QJsonValue& entry : Key(object, "users").toArray()) {
            const QJsonObject user = entry.toObject();
            bookmark_user_info info;
            info.team_idx = JsonRead::U64(Key(user, "team_idx"));
            info.user_idx = JsonRead::U64(Key(user, "user_idx"));
            info.memo = Text(user, "memo");
            folder.users.append(info);
        }
        folders.append(folder);
    }
    return folders;
}

}  // namespace UserJson
