#pragma once

#include <QtCore/QString>

// The per-user private folder that stands in for the system temporary folder: mode 0700 under
// the user's cache location. Log, clip, file and thumbnail folders live inside it.
namespace PrivateFolder {

// Root of the private temporary area ("<cache>/holvik-tmp"); created on demand.
QString TempRoot();

// Creates `path` (and its parents) when missing, makes it owner-only and checks that it is a real
// directory owned by this user and not reached through a symbolic link. False when refused.
bool Ensure(const QString& path);

// TempRoot()/<name>, ensured; empty when the folder cannot be made private.
QString TempFolder(const QString& name);

}  // namespace PrivateFolder
