/*
 * Derives the per-user paths and keys of the local channel, the instance lock and the shared
 * memory from a private runtime folder. Also checks that a socket peer runs as this user.
 */
#include "platform/LocalEndpoint.h"

#include "platform/PrivateFolder.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr int kMaxSocketPath = 100;  // sun_path holds 108 bytes

// The first `length` hex digits of the SHA-1 of the UTF-8 text, so 16 digits carry 64 bits of the
// hash.
QString Digest(const QString& text, int length)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(length));
}

QString ShortFallbackFolder()
{
    const QString folder = QStringLiteral("/tmp/holvik-%1").arg(getuid());
    return PrivateFolder::Ensure(folder) ? folder : QString();
}

}  // namespace

namespace LocalEndpoint {

QString RuntimeFolder()
{
    // XDG_RUNTIME_DIR is used only when it is set and the folder exists; otherwise
    // PrivateFolder::TempFolder supplies the folder.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists()) {
        const QString folder = QDir::cleanPath(runtime) + QStringLiteral("/holvik");
        if (PrivateFolder::Ensure(folder))
            return folder;
    }
    return PrivateFolder::TempFolder(QStringLiteral("run"));
}

QString ServerPath(const QString& name)
{
    const QString file = QStringLiteral("/ipc-") + Digest(name, 16);
    QString folder = RuntimeFolder();
    // For example, a runtime folder of /run/user/1000/holvik gives 21 + 5 + 16 = 42 bytes, well
    // under the limit. A folder long enough to push the path past 100 bytes moves the socket to
    // the short folder.
    if (folder.isEmpty() || QFile::encodeName(folder + file).size() > kMaxSocketPath) {
        // Keep the socket in the same place for every start from this runtime folder.
        const QString fallback = ShortFallbackFolder();
        if (fallback.isEmpty())
            return QString();
        // The folder goes into the digest, so two runtime folders that both overflow still get
        // different sockets, and the same folder always gets the same one.
        return fallback + QStringLiteral("/ipc-") + Digest(folder + name, 16);
    }
    return folder + file;
}

QString LockPath(const QString& name)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QStringLiteral("/instance-") + Digest(name, 16) + QStringLiteral(".lock");
}

QString MemoryKey(const QString& key)
{
    // The uid and a digest of the runtime folder keep the keys of different users and runtime
    // folders apart.
    return QStringLiteral("%1-%2-%3").arg(key).arg(getuid()).arg(Digest(RuntimeFolder(), 8));
}

bool PeerIsOwnUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == getuid();
}

}  // namespace LocalEndpoint
