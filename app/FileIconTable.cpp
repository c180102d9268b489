/*
 * Loads the icons named in two fixed tables into two static maps and answers lookups from them.
 * IconForKey searches only the fixed keys, and IconForFile searches the suffixes and falls back to
 * the generic key.
 */
#include "app/FileIconTable.h"

#include "app/CommonUtilPixmap.h"

#include <QtCore/QFileInfo>

QMap<QString, QIcon> FileIconTable::keyIcons_;
QMap<QString, QIcon> FileIconTable::suffixIcons_;

namespace {

// The fixed keys (a folder, its highlighted form, any other file), then the suffixes.
const char* const keyNames[] = {"folder", "folder_high", "etc"};
const char* const suffixNames[] = {
    "7z",  "ai",  "alz",  "avi", "bmp", "bz",   "bz2", "doc", "docx", "egg", "eps",  "exe",
    "fla", "gif", "giff", "gz",  "htm", "html", "hwp", "ico", "jar",  "jpeg", "jpg", "lha",
    "lzh", "mov", "mp3",  "mp4", "pdf", "png",  "ppt", "pptx", "psd", "rar", "rtf", "swf",
    "tar", "tbz", "tbz2", "tgz", "tif", "tiff", "txt", "wma", "wmv", "xls", "xlsx", "zip"};

QIcon LoadIcon(const QString& key)
{
    return QIcon(CommonUtil::LoadScaledPixmap(
        QStringLiteral(":/Holvik/image/file_icon/icon_file_%1.png").arg(key)));
}

}  // namespace

// Calling Load again inserts every key anew and replaces the earlier icons.
void FileIconTable::Load()
{
    for (const char* name : keyNames) {
        const QString key = QString::fromLatin1(name);
        keyIcons_.insert(key, LoadIcon(key));
    }
    for (const char* name : suffixNames) {
        const QString key = QString::fromLatin1(name);
        suffixIcons_.insert(key, LoadIcon(key));
    }
}

QStringList FileIconTable::Keys()
{
    QStringList keys;
    for (const char* name : keyNames)
        keys.append(QString::fromLatin1(name));
    for (const char* name : suffixNames)
        keys.append(QString::fromLatin1(name));
    return keys;
}

QIcon FileIconTable::IconForFile(const QString& path, bool isFolder)
{
    if (isFolder)
        return IconForKey(QStringLiteral("folder"));
    // Only the part after the last dot counts, lowercased, so "a.TAR.GZ" looks up "gz". A name
    // without a dot looks up "" and falls back to "etc".
    const auto found = suffixIcons_.constFind(QFileInfo(path).suffix().toLower());
    if (found != suffixIcons_.constEnd())
        return *found;
    return IconForKey(QStringLiteral("etc"));
}

QIcon FileIconTable::IconForKey(const QString& key)
{
    // Only the three fixed keys are found here. A suffix such as "pdf", an unknown key, or any key
    // asked for before Load gives a null icon.
    return keyIcons_.value(key);
}
