/*
 * Removes a settings lock file only when it is a regular file, was last modified before this
 * process started, and names no owner.
 */
#include "base/SettingsLock.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>

namespace {

// Taken when the library is loaded, before any settings are opened.
const QDateTime g_processStart = QDateTime::currentDateTimeUtc();

}  // namespace

namespace SettingsLock {

void RemoveOwnerless(const QString& settingsFile)
{
    if (settingsFile.isEmpty())
        return;
    const QString path = settingsFile + QStringLiteral(".lock");
    const QFileInfo info(path);
    if (!info.isFile() || info.lastModified().toUTC() >= g_processStart)
        return;
    qint64 pid = 0;
    QString host;
    QString application;
    // A readable owner means the lock is left for the settings' own stale check.
    if (QLockFile(path).getLockInfo(&pid, &host, &application))
        return;
    QFile::remove(path);
}

}  // namespace SettingsLock
