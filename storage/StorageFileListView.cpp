/*
 * Shows the shared files as a list or a grid of tiles. It turns the model's loaded and total
 * counts, read as dynamic properties, into the offset and count of the next page request. Each
 * request starts at the loaded count and is trimmed so that offset plus count ends on a full row
 * of items. paintEvent replaces the rows with notices according to loadState_, which the window
 * sets. Drags are handled only for the copy action.
 */
#include "storage/StorageFileListView.h"

#include "app/DpiUtil.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListItemDelegate.h"
#include "storage/StorageFileRoles.h"
#include "storage/StorageStyle.h"

#include <QtGui/QDragEnterEvent>

#include <algorithm>

StorageFileListView::StorageFileListView(QWidget* parent)
    : StorageListViewBase(parent)
{
    const int image = DpiUtil::Scale(StorageStyle::kProfileSide);
    // The small placeholders are scaled copies of the base view's pixmaps and stay null when those
    // are null.
    imageNoneSmallPixmap_ = imageNonePixmap_.isNull()
                                ? QPixmap()
                                : imageNonePixmap_.scaled(image, image, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int file = DpiUtil::Scale(StorageStyle::kThumbSide);
    fileNoneSmallPixmap_ = fileNonePixmap_.isNull()
                               ? QPixmap()
                               : fileNonePixmap_.scaled(file, file, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setItemDelegate(new StorageFileListItemDelegate(this));
    // This list-mode grid fixes only the row height; SetViewMode sets the same size again when it
    // returns to list mode.
    setGridSize(QSize(1, DpiUtil::Scale(StorageStyle::kRowHeight)));
}

void StorageFileListView::SetHeaderView(StorageFileListHeaderView* header)
{
    header_ = header;
    SetHeaderBase(header);
}

void StorageFileListView::SetViewMode(int mode)
{
    // Updates stay off during the switch so the mode, style sheet and grid changes repaint once.
    // The probe item is taken first so it can be scrolled back to the top afterwards.
    setUpdatesEnabled(false);
    const QModelIndex anchor = ProbeIndex();
    setViewMode(mode == 1 ? QListView::IconMode : QListView::ListMode);
    if (mode == 1) {
        if (header_)
            header_->hide();
        setStyleSheet(QStringLiteral("QListView { background-color: %1;}").arg(StorageStyle::IconModeBackground().name()));
        setGridSize(QSize(DpiUtil::Scale(StorageStyle::kTileSide), DpiUtil::Scale(StorageStyle::kTileSide)));
        // Icon mode adds 10-pixel margins on the left and right of the tiles.
        setViewportMargins(10, 0, 10, 0);
    } else {
        if (header_)
            header_->show();
        setStyleSheet(QStringLiteral("QListView { background-color: %1;}").arg(KitStyle::Sheet(StorageStyle::PanelColor())));
        setGridSize(QSize(1, DpiUtil::Scale(StorageStyle::kRowHeight)));
        setViewportMargins(0, 0, 0, 0);
    }
    if (anchor.isValid())
        scrollTo(anchor, QAbstractItemView::PositionAtTop);
    setUpdatesEnabled(true);
    emit sig_OnViewModeChanged();
}

qint64 StorageFileListView::ModelNumber(const char* name) const
{
    // Without a model or the named property, the result is 0.
    return model() ? model()->property(name).toLongLong() : 0;
}

bool StorageFileListView::PageStart(qint64& offset, int& count) const
{
    const qint64 loaded = ModelNumber(StorageFileRoles::kLoadedCount);
    // The listing counts as complete once something is loaded and the total does not exceed it.
    // With nothing loaded a request is always allowed, even when the total is 0.
    if (loaded != 0 && ModelNumber(StorageFileRoles::kTotalCount) <= loaded) {
        count = 0;
        return false;
    }
    offset = loaded;
    return true;
}

void StorageFileListView::GetPageRequest(int limit, qint64& offset, int& count) const
{
    if (!model() || !PageStart(offset, count))
        return;
    const int perRow = ItemsPerRow();
    // Asks for two screens of items capped by limit, then cuts the count so the page ends on a row
    // boundary. E.g. offset 10, 4 per row, 3 visible rows and limit 100 give 24; (10+24)%4 = 2, so
    // 22 are asked, ending at item 32.
    count = std::min(2 * VisibleRowCount() * perRow, limit);
    count -= int((offset + count) % perRow);
}

void StorageFileListView::GetVisibleRequest(int limit, qint64& offset, int& count) const
{
    if (!model() || !PageStart(offset, count))
        return;
    const int perRow = ItemsPerRow();
    int first = 0;
    int visible = 0;
    GetVisibleRange(first, visible);
    // Counts up to the end of the visible range. E.g. first 8, visible 20, offset 10 and 4 per row
    // give 18, and (10+18)%4 = 0 keeps 18. A result of 0 or less means the visible rows are
    // already loaded.
    count = int(std::min<qint64>(first + visible - offset, limit));
    count -= int((offset + count) % perRow);
}

void StorageFileListView::GetVisibleRange(int& first, int& count) const
{
    const QModelIndex probe = ProbeIndex();
    if (!probe.isValid())
        return;
    const int perRow = ItemsPerRow();
    int start = probe.row();
    // The range runs from one row above the probe item to the end of the row after the visible
    // ones. E.g. probe row 12, 4 per row and 3 visible rows give last 27 and start 8, so count 19.
    int last = start + perRow * (VisibleRowCount() + 1) - 1;
    start = std::max(start - perRow, 0);
    last = std::max(last, 0);
    // The start is clamped to the model's last row.
    start = std::min(start, model()->rowCount() - 1);
    first = start;
    count = last - start;
}

void StorageFileListView::paintEvent(QPaintEvent* event)
{
    switch (loadState_) {
    case 0:
        PaintNotice(tr("Select a Feedgroup or Chatting room."));
        break;
    case 1:
        PaintPicture(loadingPixmap_, 30, QString());
        break;
    case 2: {
        QString text = tr("No results were found.");
        // Without a search the empty notice names the source; a feed group id takes precedence
        // over a chat room id when both are set.
        if (searchKeyword_.isEmpty()) {
            if (ModelNumber(StorageFileRoles::kRoomId) != 0)
                text = tr("There are no files on this chatting room.");
            if (ModelNumber(StorageFileRoles::kFeedGroupId) != 0)
                text = tr("There are no files on this group feed.");
        }
        PaintPicture(emptyPixmap_, 60, text);
        break;
    }
    case 4:
        PaintPicture(emptyPixmap_, 60, tr("unknown error."));
        break;
    // State 3, or any other value, paints the rows normally.
    default:
        StorageListViewBase::paintEvent(event);
        break;
    }
}

void StorageFileListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a proposed copy action reaches the handler, and it goes straight to
    // QAbstractItemView's, bypassing the handlers in between.
    if (event->proposedAction() == Qt::CopyAction)
        QAbstractItemView::dragEnterEvent(event);
}

void StorageFileListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->proposedAction() == Qt::CopyAction)
        QListView::dragMoveEvent(event);
}

void StorageFileListView::startDrag(Qt::DropActions supportedActions)
{
    QListView::startDrag(supportedActions);
}
