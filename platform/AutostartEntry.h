#pragma once

#include <QtCore/QString>

// The desktop's "start at login" entry: an XDG autostart file
// (<config>/autostart/<name>.desktop) that starts the given program.
namespace AutostartEntry {

QString FilePath(const QString& name);
bool Write(const QString& name, const QString& programPath);
bool Remove(const QString& name);

}  // namespace AutostartEntry
