/*
 * Creates and removes a per-user XDG autostart entry. FilePath finds the file, Write builds the
 * entry text with the program path quoted for the Exec key, and Remove deletes the file. Both
 * Write and Remove reject a name that would lead outside the autostart folder.
 */
#include "platform/AutostartEntry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

namespace {

// Quoting of the desktop-entry "Exec" key: double quotes around the argument, with '"', '`',
// '$' and '\' escaped by a backslash and a literal '%' written "%%" (a field code otherwise); the
// value's own backslashes are then doubled again.
QString QuoteExecArgument(const QString& argument)
{
    QString quoted;
    for (QChar ch : argument) {
        if (ch == QLatin1Char('"') || ch == QLatin1Char('`') || ch == QLatin1Char('$')
            || ch == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (ch == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += ch;
    }
    // For example `a$b` becomes `a\$b` in the loop, then `a\\$b` here, and is returned as
    // `"a\\$b"`.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

namespace AutostartEntry {

QString FilePath(const QString& name)
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Falls back to ~/.config when Qt reports no writable config location.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

bool Write(const QString& name, const QString& programPath)
{
    // A '/' would put the file outside the autostart folder, and an empty name would give a file
    // named ".desktop".
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString path = FilePath(name);
    // Creates the autostart folder when it does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old file only on commit, so a failed write leaves any earlier entry
    // in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\n");
    text += QStringLiteral("Name=") + name + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + QuoteExecArgument(programPath) + QLatin1Char('\n');
    text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    file.write(text.toUtf8());
    return file.commit();
}

bool Remove(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString path = FilePath(name);
    // A file that does not exist counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

}  // namespace AutostartEntry
