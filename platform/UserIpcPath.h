#pragma once

#include <QtCore/QString>

// Names of local sockets and shared segments are turned into paths inside a per-user private
// folder (mode 0700) of the runtime location, so that no other user can see, take or squat them.
namespace UserIpcPath {

// The private folder ("<runtime>/holvik-ipc"); empty when it cannot be made private.
QString Folder();

// "<folder>/<prefix><hash of name>"; empty for an empty name or without a private folder.
QString ForName(const QString& prefix, const QString& name);

}  // namespace UserIpcPath
