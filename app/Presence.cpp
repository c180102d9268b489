/*
 * A mutex-guarded flag, so the event thread's reads and the main window's writes never overlap.
 */
#include "app/Presence.h"

#include <QtCore/QMutex>

namespace {
QMutex presenceMutex_;
bool presenceActive_ = false;
}  // namespace

bool IsPresenceActive()
{
    QMutexLocker lock(&presenceMutex_);
    return presenceActive_;
}

void SetPresenceActive(bool active)
{
    QMutexLocker lock(&presenceMutex_);
    presenceActive_ = active;
}
