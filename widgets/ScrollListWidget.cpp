/*
 * Reports which rows are on screen once scrolling or resizing pauses. It uses one 500 ms coarse
 * timer that is killed on its first tick, so each wait reports once.
 */
#include "widgets/ScrollListWidget.h"

#include <QtCore/QTimerEvent>
#include <QtWidgets/QScrollBar>

ScrollListWidget::ScrollListWidget(QWidget* parent)
    : QListWidget(parent),
      scrollStopTimerId_(0)
{
}

void ScrollListWidget::StartScrollStopTimer()
{
    // A running timer is kept, so a stream of scroll steps does not push the report back.
    if (scrollStopTimerId_ == 0)
        scrollStopTimerId_ = startTimer(500, Qt::CoarseTimer);
}

void ScrollListWidget::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    StartScrollStopTimer();
}

void ScrollListWidget::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    StartScrollStopTimer();
}

QModelIndex ScrollListWidget::LastVisibleIndex() const
{
    const QRect rect = viewport()->rect();
    // One pixel above the viewport's bottom row: for a viewport 200 high, y is 198.
    const int y = rect.bottom() - 1;
    if (viewMode() != QListView::IconMode)
        return indexAt(QPoint(1, y));
    // Icon mode: the right-most row on the second line from the bottom.
    for (int x = rect.right(); x >= 1; --x) {
        const QModelIndex index = indexAt(QPoint(x, y));
        if (index.isValid())
            return index;
    }
    return QModelIndex();
}

void ScrollListWidget::timerEvent(QTimerEvent* event)
{
    if (scrollStopTimerId_ != 0 && event->timerId() == scrollStopTimerId_) {
        killTimer(scrollStopTimerId_);
        scrollStopTimerId_ = 0;
        QModelIndex first;
        QModelIndex last;
        // With spacing set, both indexes stay invalid and the signal carries no rows.
        if (spacing() <= 0) {
            first = indexAt(QPoint(1, 1));
            last = LastVisibleIndex();
        }
        emit sig_scrollStop(first, last);
        const int offset = verticalOffset();
        const int maximum = verticalScrollBar()->maximum();
        // Needs a scrollable list (maximum above 0) resting at its maximum, for example offset 400
        // of maximum 400.
        if (offset != 0 && maximum != 0 && offset == maximum)
            emit sig_scrollEnd();
    }
    QListWidget::timerEvent(event);
}
