/*
 * Keeps the storage rows in files_ with a key-to-row map, and fetches thumbnails for the range the
 * view last reported as visible. MergeFiles updates known rows in place and appends new ones.
 * QueueVisibleThumbnails replaces the pending queue and starts a short timer; when it fires, each
 * queued file goes through RequestThumbnail, which fills the cache from PixPool or asks the
 * model's library object. The static callback stores each answer under the address saved in the
 * request, and every stored picture triggers a DecorationRole change over the visible rows. With a
 * limit set, the least recently used address is dropped on each insert past the limit.
 */
#include "storage/StorageRowModel.h"

#include "api/StorageRecords.h"
#include "image/PixPool.h"
#include "storage/StorageStyle.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QIcon>

#include <algorithm>

StorageRowModel::StorageRowModel(int thumbSize, QObject* parent)
    : QAbstractItemModel(parent)
    , thumbSize_(thumbSize)
{
}

StorageRowModel::~StorageRowModel()
{
    api_.Clear();
}

QModelIndex StorageRowModel::index(int row, int column, const QModelIndex&) const
{
    // The model is flat: the parent is ignored, and any out-of-range row or column gives an
    // invalid index.
    if (row < 0 || row >= files_.size() || column < 0 || column >= headerTitles_.size())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex StorageRowModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int StorageRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : files_.size();
}

int StorageRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : headerTitles_.size();
}

QVariant StorageRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= headerTitles_.size())
        return QVariant();
    return headerTitles_.at(section);
}

Qt::ItemFlags StorageRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return QAbstractItemModel::flags(index);
    // Every valid item can be dragged; the flags are otherwise the defaults.
    return QAbstractItemModel::flags(index) | Qt::ItemIsDragEnabled;
}

file_info StorageRowModel::GetFileInfo(int row) const
{
    // An out-of-range row gives a default-constructed record rather than failing.
    if (row < 0 || row >= files_.size())
        return file_info();
    return files_.at(row);
}

file_info StorageRowModel::GetFileInfo(const QModelIndex& index) const
{
    return index.isValid() ? GetFileInfo(index.row()) : file_info();
}

QString StorageRowModel::ThumbUrl(const file_info& file) const
{
    return PixPool::MakeThumbUrl(file.thumbnail.host, file.thumbnail.path, thumbSize_);
}

int StorageRowModel::MergeFiles(QVector<file_info>& files)
{
    const int before = files_.size();
    int replacedFirst = before;
    int replacedLast = -1;
    QVector<file_info> appended;
    // New keys get their future row, before + appended.size(), right away. A second copy of the
    // same file in this page therefore finds a row at or past before, and is neither replaced nor
    // appended.
    for (const file_info& file : qAsConst(files)) {
        const QString key = file.MakeKey();
        const auto found = fileRows_.constFind(key);
        if (found == fileRows_.constEnd()) {
            fileRows_.insert(key, before + appended.size());
            appended.append(file);
        } else if (found.value() < before) {
            files_[found.value()] = file;
            // Replaced rows are reported as one dataChanged across all columns, spanning the
            // lowest to the highest replaced row. Example: with 5 rows, a page of A (row 2), B, B,
            // C (row 4) replaces rows 2 and 4, reports rows 2 to 4, appends one B at row 5,
            // returns 1 and leaves the page as [B].
            replacedFirst = std::min(replacedFirst, found.value());
            replacedLast = std::max(replacedLast, found.value());
        }
    }
    files = appended;
    if (replacedLast >= 0)
        emit dataChanged(index(replacedFirst, 0), index(replacedLast, headerTitles_.size() - 1));
    if (appended.isEmpty())
        return 0;
    beginInsertRows(QModelIndex(), before, before + appended.size() - 1);
    files_ += appended;
    endInsertRows();
    return appended.size();
}

void StorageRowModel::ClearRows()
{
    // Removal is announced only when there are rows; the key map is always emptied. Thumbnails are
    // kept.
    if (!files_.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, files_.size() - 1);
        files_.clear();
        endRemoveRows();
    }
    fileRows_.clear();
}

void StorageRowModel::ClearThumbnails()
{
    // Pending requests and the timer are left as they are.
    thumbnails_.clear();
    thumbUse_.clear();
}

QVariant StorageRowModel::ThumbIcon(const file_info& file) const
{
    const QString url = ThumbUrl(file);
    const auto found = thumbnails_.constFind(url);
    if (url.isEmpty() || found == thumbnails_.constEnd())
        return QVariant();
    // Each lookup of a stored address stamps it as used, including null placeholders. This is why
    // thumbUse_ and useClock_ are mutable.
    thumbUse_[url] = ++useClock_;
    if (found.value().isNull())
        return QVariant();
    return QIcon(found.value());
}

void StorageRowModel::QueueVisibleThumbnails(int first, int count)
{
    firstVisibleRow_ = first;
    lastVisibleRow_ = first + count - 1;
    // Each call drops the earlier queue, so only the latest visible range is fetched. Rows without
    // an id are skipped and get no OnRowSeen call, and rows sharing an address are queued once.
    pendingThumbs_.clear();
    for (int row = first; row < first + count; ++row) {
        const file_info file = GetFileInfo(row);
        if (file.id.isEmpty())
            continue;
        const QString url = ThumbUrl(file);
        if (!url.isEmpty() && !thumbnails_.contains(url))
            pendingThumbs_.insert(url, file);
        OnRowSeen(file);
    }
    if (!pendingThumbs_.isEmpty() && thumbTimerId_ == 0)
        thumbTimerId_ = startTimer(StorageStyle::kThumbTimerMs, Qt::CoarseTimer);
}

// Does nothing here; it is a hook for subclasses.
void StorageRowModel::OnRowSeen(const file_info&)
{
}

void StorageRowModel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == thumbTimerId_) {
        killTimer(thumbTimerId_);
        thumbTimerId_ = 0;
        // The queue is drained in address order, and RequestThumbnail decides which entries lead
        // to a request.
        while (!pendingThumbs_.isEmpty()) {
            const file_info file = pendingThumbs_.first();
            pendingThumbs_.erase(pendingThumbs_.begin());
            RequestThumbnail(file);
        }
    }
    QAbstractItemModel::timerEvent(event);
}

bool StorageRowModel::RequestThumbnail(const file_info& file)
{
    // Only image and video rows (types 2 and 3) with a real owner get thumbnails.
    if (file.owner == kAllOnesId || (file.type != 2 && file.type != 3))
        return false;
    const QString url = ThumbUrl(file);
    if (url.isEmpty() || thumbnails_.contains(url))
        return false;
    // A picture already held by PixPool is cached without a request. The method returns true only
    // when the library call reports a request was made.
    if (PixPool::HasThumb(url)) {
        SetThumbnail(url, PixPool::GetThumbPixmap(url, false));
        return false;
    }
    get_thumb_file_Arg arg;
    arg.request_url = url;
    // The answer is filed under the address built here, not the library's re-written echo.
    arg.info.spare1 = url;
    return api_.get_thumb_file(arg, this, &StorageRowModel::_get_thumb_file_finished_callback);
}

void StorageRowModel::SetThumbnail(const QString& url, const QPixmap& pixmap)
{
    thumbnails_.insert(url, pixmap);
    thumbUse_[url] = ++useClock_;
    // At most one entry is evicted per insert. The newest stamp belongs to the address just
    // stored, so that entry is never the one evicted.
    if (thumbLimit_ > 0 && thumbnails_.size() > thumbLimit_) {
        // The least recently painted picture goes; its row asks again when it is seen.
        auto oldest = std::min_element(thumbUse_.constBegin(), thumbUse_.constEnd());
        thumbnails_.remove(oldest.key());
        thumbUse_.remove(oldest.key());
    }
    if (files_.isEmpty())
        return;
    // The remembered visible range is clamped to the current rows. For example, rows 10 to 29
    // reported visible with only 15 rows present notify rows 10 to 14, column 0 only.
    const int first = std::max(0, std::min(firstVisibleRow_, int(files_.size()) - 1));
    const int last = std::min(lastVisibleRow_, int(files_.size()) - 1);
    if (last >= first)
        emit dataChanged(index(first, 0), index(last, 0), {Qt::DecorationRole});
}

void StorageRowModel::_get_thumb_file_finished_callback(void* context, common_Ret* result)
{
    // Static callback: the context is the model that made the request, and the address comes back
    // from spare1. Any other failure stores nothing, so the address is queued again when its row
    // is next seen.
    auto* model = static_cast<StorageRowModel*>(context);
    auto* ret = static_cast<get_thumb_file_Ret*>(result);
    const QString url = ret->arg.info.spare1;
    if (ret->http_result == 0 && !url.isEmpty()) {
        QPixmap pixmap;
        pixmap.loadFromData(ret->data);
        PixPool::StorePixmap(url, pixmap, true, false);
        // An undecodable answer is kept as a null picture: not asked again until ClearThumbnails.
        model->SetThumbnail(url, pixmap);
    } else if ((ret->http_result == 204 || ret->http_result == 304) && !url.isEmpty()) {
        // Nothing to show: the placeholder stays, and the address is not asked again.
        model->SetThumbnail(url, QPixmap());
    }
}
