#pragma once

#include <QtCore/QString>

namespace SettingsLock {

// A settings write holds "<file>.lock" for a moment and writes its owner into it. A process killed
// between making that file and writing its owner leaves a lock that no one can tell is dead, and
// the next settings write then waits until the lock is 30 s old (the GUI thread frozen, when a
// crashed program is started again at once). Such a lock, made before this process started, is
// removed; a lock that names its owner is left to the settings' own check.
void RemoveOwnerless(const QString& settingsFile);

}  // namespace SettingsLock
