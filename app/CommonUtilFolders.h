#pragma once

// The per-user data folder (caches, captures, received files), its clean-up, and the small
// file-name functions of downloads, transfers, backups and chat.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

struct file_info;

namespace CommonUtil {

// Folders. The user data root and its sub-folders are private to this user (mode 0700, owned by
// us, not reached through a symbolic link); they are created on each call when missing. A
// folder that cannot be made private gives an empty path.
QString GetUserDataRoot();
QString GetClipFolder();
QString GetFileFolder();
QString GetIconFolder();
QString GetImageFolder();
QString GetTeamFolder();
QString GetThumbFolder();
QString GetDownloadsFolder();
QString GetPicturesFolder();

// Birth time of the file where the file system records one, else its status-change time;
// invalid when neither is known.
QDateTime FileCreationTime(const QString& path);

// Deletes the files directly in `folder` that were created more than three months before `now`.
void DeleteOldFiles(const QString& folder, const QDateTime& now);
void CleanCacheFolders();
bool ClearCache(bool includeFiles);
quint64 GetFolderSize(const QString& folder);
quint64 GetCacheSize(bool includeFiles);

// One safe path component for a name that came from outside: separators and the characters a
// file name cannot hold become "_", and "", "." and ".." become "_".
QString SafeFileName(const QString& name);

// `path` when nothing exists there, else the first free "base(n).ext". The last component is
// always made safe, so a name from outside cannot leave its folder.
QString MakeUniqueFilePath(const QString& path);
// The same for a name from outside joined to `folder`.
QString MakeUniqueFilePath(const QString& folder, const QString& fileName);
QString MakeTimestampedFilePath(const QString& path, const QString& extension);
bool IsDirWritable(const QString& folder);
void MakeParentDirectory(const QString& filePath);
void EnsureTrailingSlash(QString& path);
void RemoveTrailingSlash(QString& path);
QString GetFileExtension(const QString& path);
// 1 ordinary file, 2 image, 3 video.
int GetFileType(const QString& fileName);
// "image", "video" or "file" (context "QObject"), with the name unless a short image or video.
QString AttachmentSummary(int type, const QString& name, bool shortForm);
QString AttachmentSummary(const file_info& file, bool shortForm);
void LocalFilesFromUrls(const QList<QUrl>& urls, QStringList& files);

}  // namespace CommonUtil
