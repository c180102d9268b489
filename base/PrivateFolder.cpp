/*
 * Builds the per-user temporary area under the cache location. Ensure creates a missing folder
 * with mode 0700, then checks with lstat that the path is a directory owned by this user and not a
 * symbolic link. TempFolder applies this first to the root and then to the named subfolder.
 */
#include "base/PrivateFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

QString TempRoot()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/holvik-tmp");
}

static bool IsPrivateDir(const QString& path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (lstat(native.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    // Group or other permission bits are removed with chmod; if that fails, the folder is refused.
    if ((st.st_mode & 077) != 0 && chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

bool Ensure(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!QFileInfo::exists(clean)) {
        if (!QDir().mkpath(clean))
            return false;
        chmod(QFile::encodeName(clean).constData(), 0700);
    }
    return IsPrivateDir(clean);
}

QString TempFolder(const QString& name)
{
    const QString root = TempRoot();
    if (!Ensure(root))
        return QString();
    const QString folder = name.isEmpty() ? root : root + QLatin1Char('/') + name;
    return Ensure(folder) ? folder : QString();
}

}  // namespace PrivateFolder
