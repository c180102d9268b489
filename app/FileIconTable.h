#pragma once

// One small icon per known file-name suffix, a folder icon and a generic one, shared by every
// list of files. Filled once by the main window; read-only afterwards (GUI thread).

#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QIcon>

class FileIconTable
{
public:
    static void Load();
    // The folder icon for a folder; otherwise the icon of the name's last suffix, or "etc".
    static QIcon IconForFile(const QString& path, bool isFolder);
    static QIcon IconForKey(const QString& key);
    // Every key and suffix that has an icon: "icon_file_<key>.png" under ":/Holvik/image/file_icon/".
    static QStringList Keys();

private:
    static QMap<QString, QIcon> keyIcons_;
    static QMap<QString, QIcon> suffixIcons_;
};
