/*
 * Holds the list's display state, keyword and header for the delegate, and paints the loading or
 * empty picture in place of the rows when the state asks for it. The scroll signals and the
 * picture painting come from StorageListViewBase.
 */
#include "storage/AttachFileListView.h"

#include "app/DpiUtil.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListItemDelegate.h"
#include "storage/StorageStyle.h"

#include <algorithm>

AttachFileListView::AttachFileListView(QWidget* parent)
    : StorageListViewBase(parent)
{
    // The placeholder pictures are shrunk to 20 px and to the thumbnail side; a missing source
    // stays a null pixmap.
    const int small = DpiUtil::Scale(20);
    imageNoneSmallPixmap_ = imageNonePixmap_.isNull()
                                ? QPixmap()
                                : imageNonePixmap_.scaled(small, small, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const int file = DpiUtil::Scale(StorageStyle::kThumbSide);
    fileNoneSmallPixmap_ = fileNonePixmap_.isNull()
                               ? QPixmap()
                               : fileNonePixmap_.scaled(file, file, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setItemDelegate(new AttachFileListItemDelegate(this));
    // The rows follow the separate header; their layout needs the grid before the first show.
    setGridSize(QSize(1, DpiUtil::Scale(StorageStyle::kRowHeight)));
}

void AttachFileListView::SetHeaderView(AttachFileListHeaderView* header)
{
    header_ = header;
    // The header is kept here for the delegate and also handed to the base.
    SetHeaderBase(header);
}

void AttachFileListView::GetFileCount(qint64& count) const
{
    if (model())
        count = model()->rowCount();
}

void AttachFileListView::GetVisibleRange(int& first, int& count) const
{
    const QModelIndex probe = ProbeIndex();
    if (!probe.isValid())
        return;
    const int rows = VisibleRowCount();
    // Example: probe row 10 with 8 rows on screen gives start 9 and end 18, so first 9 and count
    // 9; probe row 0 gives start 0 and count 8.
    int start = std::max(probe.row() - 1, 0);
    const int end = std::max(probe.row() + rows, 0);
    start = std::min(start, model()->rowCount() - 1);
    first = start;
    count = end - start;
}

void AttachFileListView::showEvent(QShowEvent* event)
{
    if (!shown_) {
        setGridSize(QSize(1, DpiUtil::Scale(StorageStyle::kRowHeight)));
        setViewportMargins(0, 0, 0, 0);
    }
    StorageListViewBase::showEvent(event);
}

void AttachFileListView::paintEvent(QPaintEvent* event)
{
    if (displayState_ == 0)
        PaintPicture(loadingPixmap_, 30, QString());
    else if (displayState_ == 1)
        PaintPicture(emptyPixmap_, 60, tr("No results were found."));
    else
        StorageListViewBase::paintEvent(event);
}
