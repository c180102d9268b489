/*
 * Provides the program's cache and data folders under a private temporary root named after the
 * application, plus the file helpers that work with them: cleaning and sizing caches, sanitising
 * file names and finding free file paths. Every folder getter goes through SubFolder, which
 * creates the folder on demand and returns empty when it cannot. Each caller therefore treats an
 * empty path as no folder. Unique and timestamped paths are found by checking the file system
 * until a name is free.
 */
#include "app/CommonUtilFolders.h"

#include "api/FileRecords.h"
#include "app/CommonUtilText.h"
#include "app/EditionConfig.h"
#include "app/TextPatterns.h"
#include "app/WaitCursor.h"
#include "base/PrivateFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegExp>

namespace CommonUtil {

namespace {

// Plain files, hidden ones included, with symbolic links left out.
const QDir::Filters kFileFilters = QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::NoDotAndDotDot;

QString SubFolder(const char* name)
{
    const QString root = GetUserDataRoot();
    if (root.isEmpty())
        return QString();
    const QString folder = root + QLatin1Char('/') + QLatin1String(name);
    // Empty when the root is unknown or the folder cannot be made.
    return PrivateFolder::Ensure(folder) ? folder : QString();
}

// Removes one file; on failure its permissions are put back as they were.
bool RemoveFile(const QString& path)
{
    QFile file(path);
    const QFileDevice::Permissions saved = file.permissions();
    // Owner read and write are added first so that a read-only file can still be removed.
    file.setPermissions(saved | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.remove())
        return true;
    file.setPermissions(saved);
    return false;
}

// Splits the last "/" part off `path`: the folder keeps its trailing "/".
void SplitPath(const QString& path, QString* folder, QString* name)
{
    // With no slash, slash is -1, so the folder becomes empty and the name is the whole path.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    *folder = path.left(slash + 1);
    *name = path.mid(slash + 1);
}

QString UniqueIn(const QString& folder, const QString& rawName)
{
    const QString name = SafeFileName(rawName);
    const QString path = folder + name;
    if (!QFileInfo::exists(path))
        return path;

    // For example, an existing "report.v2.pdf" becomes "report.v2(1).pdf", then (2) and so on.
    // "notes" becomes "notes(1)". ".bashrc" splits into an empty base and becomes "(1).bashrc".
    QStringList parts = name.split(QLatin1Char('.'));
    QString extension;
    if (parts.size() > 1)
        extension = parts.takeLast();
    const QString base = parts.join(QLatin1Char('.'));
    for (quint64 n = 1;; ++n) {
        const QString candidate = extension.isEmpty()
            ? QStringLiteral("%1%2(%3)").arg(folder, base, QString::number(n))
            : QStringLiteral("%1%2(%3).%4").arg(folder, base, QString::number(n), extension);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}  // namespace

QString GetUserDataRoot()
{
    return PrivateFolder::TempFolder(EditionConfig::GetInstance()->GetApplicationName());
}

QString GetClipFolder() { return SubFolder("clip"); }
QString GetFileFolder() { return SubFolder("file"); }
QString GetIconFolder() { return SubFolder("icon"); }
QString GetImageFolder() { return SubFolder("image"); }
QString GetTeamFolder() { return SubFolder("team"); }
QString GetThumbFolder() { return SubFolder("thumb"); }

QString GetDownloadsFolder()
{
    return QStringLiteral("%1/%2").arg(QDir::homePath(), QStringLiteral("Downloads"));
}

QString GetPicturesFolder()
{
    return QStringLiteral("%1/%2").arg(QDir::homePath(), QStringLiteral("Pictures"));
}

QDateTime FileCreationTime(const QString& path)
{
    const QFileInfo info(path);
    const QDateTime birth = info.birthTime();
    // Where the file system records no birth time, the metadata change time is used instead.
    return birth.isValid() ? birth : info.metadataChangeTime();
}

void DeleteOldFiles(const QString& folder, const QDateTime& now)
{
    if (folder.isEmpty())
        return;
    // Without the Subdirectories flag the iterator stays in this folder, so files in subfolders
    // are never removed here.
    QDirIterator it(folder, kFileFilters);
    while (it.hasNext()) {
        const QString path = it.next();
        const QDateTime created = FileCreationTime(path);
        // A file whose age is unknown is never taken for old.
        if (created.isValid() && created.addMonths(3) < now)
            RemoveFile(path);
    }
}

// The icon and team folders are not cleaned.
void CleanCacheFolders()
{
    const QDateTime now = QDateTime::currentDateTime();
    DeleteOldFiles(GetThumbFolder(), now);
    DeleteOldFiles(GetImageFolder(), now);
    DeleteOldFiles(GetClipFolder(), now);
    DeleteOldFiles(GetFileFolder(), now);
}

bool ClearCache(bool includeFiles)
{
    WaitCursor wait(false);
    bool ok = true;
    for (const QString& folder : {GetThumbFolder(), GetImageFolder(), GetClipFolder()}) {
        // removeRecursively deletes the folder itself too; the next getter call creates it again
        // through SubFolder.
        if (folder.isEmpty() || !QDir(folder).removeRecursively())
            ok = false;
    }
    if (includeFiles) {
        const QString folder = GetFileFolder();
        // When the file folder is unavailable, this returns false at once, whatever the other
        // folders gave.
        if (folder.isEmpty())
            return false;
        // Only top-level files are removed; the file folder itself and its subfolders stay.
        QDirIterator it(folder, kFileFilters);
        while (it.hasNext()) {
            if (!RemoveFile(it.next()))
                ok = false;
        }
    }
    return ok;
}

quint64 GetFolderSize(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return 0;
    quint64 total = 0;
    // Symbolic links are excluded, so a link back up the tree cannot make the recursion loop
    // forever; only the sizes of files are added up.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir())
            total += GetFolderSize(entry.absoluteFilePath());
        else
            total += quint64(entry.size());
    }
    return total;
}

quint64 GetCacheSize(bool includeFiles)
{
    quint64 total = GetFolderSize(GetThumbFolder()) + GetFolderSize(GetImageFolder())
        + GetFolderSize(GetClipFolder());
    if (includeFiles)
        total += GetFolderSize(GetFileFolder());
    return total;
}

QString SafeFileName(const QString& name)
{
    QString safe = name;
    safe.replace(QRegExp(REGEXP_FILE_NAME_CHARS), QStringLiteral("_"));
    for (QChar& c : safe) {
        // Control characters below 0x20 and DEL become "_" as well: "a\tb" gives "a_b".
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    // A name that would be empty, or would name the folder itself or its parent, becomes "_".
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        return QStringLiteral("_");
    return safe;
}

QString MakeUniqueFilePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QString folder;
    QString name;
    SplitPath(path, &folder, &name);
    return UniqueIn(folder, name);
}

QString MakeUniqueFilePath(const QString& folder, const QString& fileName)
{
    QString dir = folder;
    if (!dir.isEmpty())
        EnsureTrailingSlash(dir);
    return UniqueIn(dir, fileName);
}

QString MakeTimestampedFilePath(const QString& path, const QString& extension)
{
    if (path.isEmpty())
        return QString();
    QString folder;
    QString name;
    SplitPath(path, &folder, &name);
    // The base is cut at the first dot: "photo.v2.png" with extension "jpg" gives
    // "photo_<milliseconds>.jpg" in the same folder.
    const QString base = SafeFileName(name.section(QLatin1Char('.'), 0, 0));
    const QString suffix = extension.isEmpty() ? QString() : SafeFileName(extension);
    for (;;) {
        QElapsedTimer timer;
        timer.start();
        // The stamp is the reference clock's milliseconds truncated to 32 bits. When that name
        // exists, the loop takes a new reading, which gives a later stamp once the clock has moved
        // on.
        const uint stamp = uint(timer.msecsSinceReference());
        const QString candidate =
            QStringLiteral("%1%2_%3.%4").arg(folder, base, QString::number(stamp), suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool IsDirWritable(const QString& folder)
{
    QString dir = folder;
    EnsureTrailingSlash(dir);
    QFile probe(dir + NewGuidString());
    // NewOnly refuses an existing file, so the probe never overwrites one.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

void MakeParentDirectory(const QString& filePath)
{
    const QString dir = QFileInfo(filePath).path();
    if (!QDir(dir).exists())
        QDir().mkpath(dir);
}

void EnsureTrailingSlash(QString& path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path.append(QLatin1Char('/'));
}

void RemoveTrailingSlash(QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
}

QString GetFileExtension(const QString& path)
{
    // Only the last path part counts: "/a.b/c" has no extension, and "x.tar.gz" gives "gz".
    const QString name = path.section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

int GetFileType(const QString& fileName)
{
    // A name with no dot is its own extension, so a bare "mp4" counts as a video; a trailing dot
    // gives an empty extension and type 1.
    const QString ext = fileName.section(QLatin1Char('.'), -1).toLower();
    static const QStringList videos = {QStringLiteral("avi"), QStringLiteral("mpg"),
        QStringLiteral("mpeg"), QStringLiteral("wmv"), QStringLiteral("flv"), QStringLiteral("mp4"),
        QStringLiteral("mov")};
    static const QStringList images = {QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("tif")};
    if (ext.isEmpty())
        return 1;
    if (videos.contains(ext))
        return 3;
    if (images.contains(ext))
        return 2;
    return 1;
}

QString AttachmentSummary(int type, const QString& name, bool shortForm)
{
    // QT_TRANSLATE_NOOP only marks the words for translation; translate looks them up at run time.
    const char* word = type == 2   ? QT_TRANSLATE_NOOP("QObject", "image")
                       : type == 3 ? QT_TRANSLATE_NOOP("QObject", "video")
                                   : QT_TRANSLATE_NOOP("QObject", "file");
    const QString text = QCoreApplication::translate("QObject", word);
    // For example, type 2 with "a.png" gives "image" in short form and "image : a.png" otherwise;
    // files always carry the name.
    if (shortForm && (type == 2 || type == 3))
        return text;
    return QStringLiteral("%1 : %2").arg(text, name);
}

QString AttachmentSummary(const file_info& file, bool shortForm)
{
    return AttachmentSummary(file.type, file.name, shortForm);
}

void LocalFilesFromUrls(const QList<QUrl>& urls, QStringList& files)
{
    for (const QUrl& url : urls) {
        const QString local = url.toLocalFile();
        // Symbolic links are left out, and the list is appended to, not cleared.
        if (!QFileInfo(local).isSymLink())
            files.append(local);
    }
}

}  // namespace CommonUtil
