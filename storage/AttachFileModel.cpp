#include "storage/AttachFileModel.h"

#include "api/StorageRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/FileIconTable.h"
#include "image/PixPool.h"
#include "storage/StorageStyle.h"

#include <QtCore/QDateTime>
#include <QtCore/QSet>
#include <QtCore/QTimerEvent>
#include <QtGui/QIcon>

#include <algorithm>

AttachFileModel::AttachFileModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    headers_ << tr("name") << tr("share") << tr("date") << tr("size");
    errorIcon_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ErrorIconPicture()));
    shareIcon_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ShareIconPicture()));
}

AttachFileModel::~AttachFileModel()
{
    api_.Clear();
}

QString AttachFileModel::MakeKey(const file_info& file)
{
    return QStringLiteral("%1|%2|%3|%4|%5").arg(file.id).arg(file.feed).arg(file.msg).arg(file.reply).arg(file.note);
}

bool AttachFileModel::IsExpired(const file_info& file)
{
    return file.owner == kAllOnesId || file.id == QLatin1String("AA");
}

QString AttachFileModel::ThumbUrl(const file_info& file)
{
    return PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, StorageStyle::kManagerThumbSize);
}

QModelIndex AttachFileModel::index(int row, int column, const QModelIndex&) const
{
    if (row < 0 || row >= files_.size() || column < 0 || column >= headers_.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex AttachFileModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int AttachFileModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : files_.size();
}

int AttachFileModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : headers_.size();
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
        return file.feedcount + file.chatcount + file.notecount != 0;
    case Qt::DisplayRole:
        if (index.column() == 0)
            return file.name;
        if (index.column() == 2) {
            const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(file.created));
            return CommonUtil::FormatFullDate(time.date(), time);
        }
        if (index.column() == 3)
            return CommonUtil::FormatFileSize(qint64(file.size));
        return QVariant();
    case Qt::DecorationRole:
        if (index.column() == 1)
            return QIcon(shareIcon_);
        if (index.column() != 0)
            return QVariant();
        if (file.owner == kAllOnesId)
            return QIcon(errorIcon_);
        if (file.type == 1)
            return FileIconTable::IconForFile(file.name, false);
        if (file.type == 2 || file.type == 3) {
            const QString url = ThumbUrl(file);
            if (!url.isEmpty() && thumbs_.contains(url) && !thumbs_.value(url).isNull())
                return QIcon(thumbs_.value(url));
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant AttachFileModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headers_.size())
        return QVariant();
    return headers_.at(section);
}

Qt::ItemFlags AttachFileModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractItemModel::flags(index);
    return QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
}

int AttachFileModel::AddFiles(const QVector<file_info>& files)
{
    const int before = files_.size();
    QVector<file_info> appended;
    for (const file_info& file : files) {
        const QString key = MakeKey(file);
        const auto found = keyIndex_.constFind(key);
        if (found == keyIndex_.constEnd()) {
            keyIndex_.insert(key, before + appended.size());
            appended.append(file);
        } else if (found.value() < before) {
            files_[found.value()] = file;
        }
    }
    if (appended.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), before, before + appended.size() - 1);
    files_ += appended;
    endInsertRows();
    return appended.size();
}

void AttachFileModel::Clear()
{
    if (!files_.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, files_.size() - 1);
        files_.clear();
        endRemoveRows();
    }
    keyIndex_.clear();
}

void AttachFileModel::ClearThumbs()
{
    thumbs_.clear();
}

// One removal per contiguous run of matching rows, bottom run first so that the rows above keep
// their numbers; the keys are rebuilt once.
void AttachFileModel::RemoveFiles(const QVector<file_info>& files)
{
    QSet<QString> ids;
    for (const file_info& file : files)
        ids.insert(file.id);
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
            keyIndex_.remove(MakeKey(files_.at(gone)));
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
    for (int row = fromRow; row < files_.size(); ++row)
        keyIndex_.insert(MakeKey(files_.at(row)), row);
}

file_info AttachFileModel::GetFileInfo(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= files_.size())
        return file_info();
    return files_.at(index.row());
}

void AttachFileModel::RequestThumbnails(int first, int count)
{
    visibleFirst_ = first;
    visibleLast_ = first + count - 1;
    pendingThumbs_.clear();
    for (int row = first; row < first + count; ++row) {
        const file_info file = GetFileInfo(index(row, 0));
        if (file.id.isEmpty())
            continue;
        const QString url = ThumbUrl(file);
        if (!url.isEmpty() && !thumbs_.contains(url))
            pendingThumbs_.insert(url, file);
    }
    if (!pendingThumbs_.isEmpty() && thumbTimerId_ == 0)
        thumbTimerId_ = startTimer(StorageStyle::kThumbTimerMs, Qt::CoarseTimer);
}

void AttachFileModel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == thumbTimerId_) {
        killTimer(thumbTimerId_);
        thumbTimerId_ = 0;
        while (!pendingThumbs_.isEmpty()) {
            const file_info file = pendingThumbs_.first();
            pendingThumbs_.erase(pendingThumbs_.begin());
            RequestThumb(file);
        }
    }
    QAbstractItemModel::timerEvent(event);
}

bool AttachFileModel::RequestThumb(const file_info& file)
{
    if (file.owner == kAllOnesId || (file.type != 2 && file.type != 3))
        return false;
    const QString url = ThumbUrl(file);
    if (url.isEmpty() || thumbs_.contains(url))
        return false;
    if (PixPool::HasThumb(url)) {
        StoreThumb(url, PixPool::GetThumbPixmap(url, false));
        return false;
    }
    get_thumb_file_Arg arg;
    arg.request_url = url;
    // The answer is filed under the address built here, not the library's re-written echo.
    arg.info.spare1 = url;
    return api_.get_thumb_file(arg, this, &AttachFileModel::_get_thumb_file_finished_callback);
}

void AttachFileModel::StoreThumb(const QString& url, const QPixmap& pixmap)
{
    thumbs_.insert(url, pixmap);
    if (files_.isEmpty())
        return;
    const int first = std::max(0, std::min(visibleFirst_, int(files_.size()) - 1));
    const int last = std::max(first, std::min(visibleLast_, int(files_.size()) - 1));
    emit dataChanged(index(first, 0), index(last, 0), {Qt::DecorationRole});
}

void AttachFileModel::_get_thumb_file_finished_callback(void* context, common_Ret* result)
{
    auto* model = static_cast<AttachFileModel*>(context);
    auto* ret = static_cast<get_thumb_file_Ret*>(result);
    const QString url = ret->arg.info.spare1;
    if (ret->http_result == 0 && !url.isEmpty()) {
        QPixmap pixmap;
        pixmap.loadFromData(ret->data);
        PixPool::StorePixmap(url, pixmap, true, false);
        // An undecodable answer is kept as a null picture: not asked again until ClearThumbs.
        model->StoreThumb(url, pixmap);
    } else if ((ret->http_result == 204 || ret->http_result == 304) && !url.isEmpty()) {
        // Nothing to show: the placeholder stays, and the address is not asked again.
        model->StoreThumb(url, QPixmap());
    }
    if (model->thumbTimerId_ == 0)
        model->thumbTimerId_ = model->startTimer(StorageStyle::kThumbTimerMs, Qt::CoarseTimer);
}
