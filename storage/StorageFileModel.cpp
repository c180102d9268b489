/*
 * Supplies the shared-files rows from the file records held by the row-model base: text for the
 * name, owner, date and size columns, and icons for the file and its owner. Paging state lives in
 * totalCount_ and loadedCount_, which are exposed as properties the view reads to size its
 * requests; AppendFiles updates them before merging a page. Owner pictures are requested through
 * the pixmap pool when the base reports a row as seen, and the viewport last given to
 * SetVisibleRange is the one that gets repainted.
 */
#include "storage/StorageFileModel.h"

#include "api/UserRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FileIconTable.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "storage/StorageStyle.h"

#include <QtCore/QDateTime>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

StorageFileModel::StorageFileModel(QObject* parent)
    : StorageRowModel(StorageStyle::kManagerThumbSize, parent)
{
    UpdateHeaderTitles();
    errorPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ErrorIconPicture()));
    defaultProfilePixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::PersonPicture()));
    SetThumbLimit(kThumbLimit);
}

void StorageFileModel::UpdateHeaderTitles()
{
    headerTitles_.clear();
    headerTitles_ << tr("name") << tr("owner") << tr("date") << tr("size");
}

QVariant StorageFileModel::data(const QModelIndex& index, int role) const
{
    // Rows beyond files_ give an empty value.
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= files_.size())
        return QVariant();
    const file_info& file = files_.at(index.row());
    if (role == StorageFileRoles::FileRole)
        return QVariant::fromValue(file);
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return file.name;
        case 1: {
            // An owner not found in the team falls back to the pool's unknown user, and to an
            // empty name when that is missing too.
            const user_info* user = TeamPool::GetUser(teamId_, file.owner, 0);
            if (!user)
                user = TeamPool::GetUnknownUser();
            return user ? user->name : QString();
        }
        case 2: {
            // The low 32 bits, as the service's clock has them; a record without a time shows none
            // (not the first second of 1970).
            if (quint32(file.created) == 0)
                return QString();
            const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(quint32(file.created)));
            return CommonUtil::FormatFullDate(time.date(), time);
        }
        case 3:
            return CommonUtil::FormatFileSize(qint64(file.size));
        default:
            return QVariant();
        }
    }
    if (role != Qt::DecorationRole)
        return QVariant();
    // Column 0 icon: the error icon for an owner of kAllOnesId, the name-based table icon for type
    // 1, the cached thumbnail for types 2 and 3, and none otherwise.
    if (index.column() == 0) {
        if (file.owner == kAllOnesId)
            return QIcon(errorPixmap_);
        if (file.type == 1)
            return FileIconTable::IconForFile(file.name, false);
        if (file.type == 2 || file.type == 3)
            return ThumbIcon(file);
        return QVariant();
    }
    if (index.column() == 1) {
        const QString url = PixPool::GetProfileThumbUrl(teamId_, file.owner, StorageStyle::kRoomPictureSize);
        // Without a URL or a cached picture the default person picture is shown; a cached picture
        // is centre-cropped to a square of the scaled room-picture size.
        const QPixmap picture = url.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(url, true);
        if (picture.isNull())
            return QIcon(defaultProfilePixmap_);
        const int side = DpiUtil::Scale(StorageStyle::kRoomPictureSize);
        return QIcon(CommonUtil::CropPixmapCenter(picture, side, side));
    }
    return QVariant();
}

int StorageFileModel::AppendFiles(int offset, QVector<file_info>& files, int total)
{
    // loadedCount_ follows offset plus the page size taken before merging, so duplicates that only
    // replace rows still advance the next offset; e.g. offset 40 with 20 files gives 60.
    loadedCount_ = offset + files.size();
    totalCount_ = total;
    return MergeFiles(files);
}

void StorageFileModel::Clear()
{
    ClearRows();
    // With both counters at zero, the view's next request starts again from offset 0.
    totalCount_ = 0;
    loadedCount_ = 0;
    api_.Clear();
}

bool StorageFileModel::HasDeletedFile(const QModelIndexList& indexes) const
{
    for (const QModelIndex& index : indexes) {
        if (GetFileInfo(index.row()).owner == kAllOnesId)
            return true;
    }
    return false;
}

void StorageFileModel::SetVisibleRange(int first, int count, QWidget* viewport)
{
    // A QPointer becomes null when the viewport is destroyed.
    viewport_ = viewport;
    QueueVisibleThumbnails(first, count);
}

void StorageFileModel::OnRowSeen(const file_info& file)
{
    const QString url = PixPool::GetProfileThumbUrl(teamId_, file.owner, StorageStyle::kRoomPictureSize);
    // A profile picture is requested only when it has a URL the pool lacks; the request goes
    // through this model's api_.
    if (!url.isEmpty() && !PixPool::HasThumb(url))
        PixPool::GetInstance()->RequestProfileThumb(&api_, teamId_, file.owner, StorageStyle::kRoomPictureSize,
                                                    viewport_);
}
