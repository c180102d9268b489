#pragma once

#include <QtCore/QString>

// Where the single-instance channel of this user lives: a private runtime folder (mode 0700)
// holding the local socket and the lock file, and per-user names for shared-memory segments.
namespace LocalEndpoint {

// $XDG_RUNTIME_DIR/holvik, else the private temporary area's "run" folder; empty when neither
// can be made private.
QString RuntimeFolder();
// Full path of the local socket for `name` (short enough for a socket address).
QString ServerPath(const QString& name);
// Full path of the lock file for `name`.
QString LockPath(const QString& name);
// A shared-memory key for `key` that belongs to this user and this runtime folder.
QString MemoryKey(const QString& key);
// True when the peer of the connected local socket runs as this process's user.
bool PeerIsOwnUser(qintptr socketDescriptor);

}  // namespace LocalEndpoint
