// The favourites document (get_user_bookmark): read by the library's reader and then by the
// program's, every accepted document stays within the limits that editing keeps (leaves and
// group levels), a refused one yields nothing, and both readings take time linear in the
// document's size, whatever its shape (deep paths, many siblings).

#include "FuzzSupport.h"

#include "api/HolvikapiUserJson.h"
#include "org/FavoritesReader.h"

#include <QtCore/QJsonArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    const QJsonDocument document = Fuzz::Json(data, size);
    if (!document.isArray())
        return 0;
    QVector<bookmark_folder_info> folders;
    QVector<DepartmentItemInfo> leaves;
    QString why;
    bool accepted = false;
    Fuzz::CheckLinearTimeOf("favourites reading", static_cast<int>(size), [&] {
        return Fuzz::CpuMicrosecondsOf([&] {
            folders = UserJson::ParseBookmarks(document.array());
            leaves.clear();
            why.clear();
            accepted = FavoritesReader::Read(folders, leaves, &why);
        });
    });
    const QString shown = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)).left(200);
    if (!accepted) {
        FUZZ_CHECK(leaves.isEmpty() && !why.isEmpty(), shown);
        return 0;
    }
    FUZZ_CHECK(leaves.size() <= FavoritesReader::kMaxLeaves, shown);
    int expected = 0;
    for (const bookmark_folder_info& folder : folders)
        expected += folder.users.isEmpty() ? 1 : folder.users.size();
    FUZZ_CHECK(leaves.size() == expected, shown);
    for (const DepartmentItemInfo& leaf : leaves) {
        const QStringList names = leaf.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        int levels = 0;
        for (const QString& name : names)
            levels += name.trimmed().isEmpty() ? 0 : 1;
        FUZZ_CHECK(levels <= FavoritesReader::kMaxLevels, shown);
        FUZZ_CHECK(FavoritesReader::PathLevels(leaf.path, FavoritesReader::kMaxLevels) == levels, shown);
    }
    return 0;
}
