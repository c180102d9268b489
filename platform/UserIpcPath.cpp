/*
 * Builds per-user paths for local sockets and shared segments inside a private folder under the
 * runtime location, naming each by a hash of its logical name.
 */
#include "platform/UserIpcPath.h"

#include "base/PrivateFolder.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QStandardPaths>

namespace UserIpcPath {

QString Folder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime location, an "ipc" folder in the private temporary root is used.
    const QString folder = runtime.isEmpty() ? PrivateFolder::TempRoot() + QStringLiteral("/ipc")
                                             : runtime + QStringLiteral("/holvik-ipc");
    // If the folder cannot be made private, the result is empty, and ForName then returns empty
    // too.
    return PrivateFolder::Ensure(folder) ? folder : QString();
}

QString ForName(const QString& prefix, const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString folder = Folder();
    if (folder.isEmpty())
        return QString();
    // A hash keeps any name to one short, safe component (socket paths are limited to 107 bytes).
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    // The first 32 hex digits are 16 bytes of SHA-256. With the prefix "sock-", the last component
    // is therefore always 37 characters long, whatever the name.
    return folder + QLatin1Char('/') + prefix + QString::fromLatin1(hash.left(32));
}

}  // namespace UserIpcPath
