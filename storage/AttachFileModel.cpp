/*
 * Serves the stashed files' rows to the list and its delegate through data(): texts for the date
 * and size columns, icons for the name and share columns, and whole records or flags through the
 * custom roles. StorageRowModel merges and clears rows; RemoveFiles takes them out run by run and
 * then puts the key-to-row map back in line with the shifted rows.
 */
#include "storage/AttachFileModel.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/FileIconTable.h"
#include "image/PixPool.h"
#include "storage/StorageStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtGui/QIcon>


AttachFileModel::AttachFileModel(QObject* parent)
    : StorageRowModel(StorageStyle::kManagerThumbSize, parent)
{
    headerTitles_ << tr("name") << tr("share") << tr("date") << tr("size");
    errorIcon_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ErrorIconPicture()));
    shareIcon_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ShareIconPicture()));
}

bool AttachFileModel::IsExpired(const file_info& file)
{
    return file.owner == kAllOnesId || file.id == QLatin1String("AA");
}

QString AttachFileModel::ThumbUrl(const file_info& file)
{
    return PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, StorageStyle::kManagerThumbSize);
}

QVariant AttachFileModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= files_.size())
        return QVariant();
    const file_info& file = files_.at(index.row());
    switch (role) {
    case FileRole:
        return QVariant::fromValue(file);
    case ExpiredRole:
        return IsExpired(file);
    case SharedRole:
        // A row is shared when any of the three use counts is non-zero; 2 posts with no chats and
        // no notes counts as shared.
        return file.feedcount + file.chatcount + file.notecount != 0;
    case Qt::DisplayRole:
        if (index.column() == 0)
            return file.name;
        if (index.column() == 2) {
            // A record without a time shows none.
            if (file.created == 0)
                return QString();
            const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(file.created));
            return CommonUtil::FormatFullDate(time.date(), time);
        }
        if (index.column() == 3)
            return CommonUtil::FormatFileSize(qint64(file.size));
        return QVariant();
    case Qt::DecorationRole:
        // Column 1 always offers the share icon; the delegate draws it only for rows whose
        // SharedRole is true.
        if (index.column() == 1)
            return QIcon(shareIcon_);
        if (index.column() != 0)
            return QVariant();
        // The kAllOnesId owner check comes first, so such a row shows the error icon whatever its
        // type; type 1 gets the table icon for its name, and types 2 and 3 get the thumbnail.
        if (file.owner == kAllOnesId)
            return QIcon(errorIcon_);
        if (file.type == 1)
            return FileIconTable::IconForFile(file.name, false);
        if (file.type == 2 || file.type == 3)
            return ThumbIcon(file);
        return QVariant();
    default:
        return QVariant();
    }
}

// One removal per contiguous run of matching rows, bottom run first so that the rows above keep
// their numbers; the keys are rebuilt once.
void AttachFileModel::RemoveFiles(const QVector<file_info>& files)
{
    QSet<QString> ids;
    for (const file_info& file : files)
        ids.insert(file.id);
    // Example: ids matching rows 1, 2 and 4 of six remove row 4, then rows 1 to 2; lowest ends at
    // 1, and the keys of rows 1 onward are rebuilt.
    int lowest = -1;
    int row = files_.size() - 1;
    while (row >= 0) {
        if (!ids.contains(files_.at(row).id)) {
            --row;
            continue;
        }
        const int last = row;
        while (row - 1 >= 0 && ids.contains(files_.at(row - 1).id))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        for (int gone = row; gone <= last; ++gone)
            fileRows_.remove(files_.at(gone).MakeKey());
        files_.remove(row, last - row + 1);
        endRemoveRows();
        lowest = row;
        --row;
    }
    if (lowest >= 0)
        RebuildKeys(lowest);
}

void AttachFileModel::RebuildKeys(int fromRow)
{
    // Rows below a removal moved up, so their keys are written again with their new row numbers;
    // the entries of removed rows were dropped before the removal.
    for (int row = fromRow; row < files_.size(); ++row)
        fileRows_.insert(files_.at(row).MakeKey(), row);
}

