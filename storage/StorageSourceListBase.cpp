/*
 * Coalesces scrolling and showing into one delayed report of the visible rows. The first event
 * starts a coarse timer and later ones leave it alone. When it fires, the timer is killed and
 * sig_scrollStop carries the first and last visible rows to UpdateThumbnail, which the constructor
 * connects. Ctrl presses and drags over the current item are ignored instead of reaching the list.
 */
#include "storage/StorageSourceListBase.h"

#include "storage/StorageStyle.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QMouseEvent>

StorageSourceListBase::StorageSourceListBase(QWidget* parent)
    : QListWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &StorageSourceListBase::sig_scrollStop, this, &StorageSourceListBase::UpdateThumbnail);
}

void StorageSourceListBase::StartScrollTimer()
{
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(StorageStyle::kScrollStopMs, Qt::CoarseTimer);
}

void StorageSourceListBase::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == scrollTimerId_ && scrollTimerId_ != 0) {
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        const QModelIndex first = indexAt(QPoint(1, 1));
        QModelIndex last = indexAt(QPoint(1, viewport()->rect().bottom() - 1));
        // With 3 rows shorter than the viewport, the bottom probe hits nothing and row 2 is taken
        // as last; an empty list keeps both indexes invalid.
        if (!last.isValid() && count() > 0)
            last = model()->index(count() - 1, 0);
        emit sig_scrollStop(first, last);
    }
    QListWidget::timerEvent(event);
}

bool StorageSourceListBase::IsCtrlOnCurrent(QMouseEvent* event) const
{
    return event->modifiers() == Qt::ControlModifier && currentItem() && itemAt(event->pos()) == currentItem();
}

void StorageSourceListBase::mousePressEvent(QMouseEvent* event)
{
    if (IsCtrlOnCurrent(event)) {
        event->ignore();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void StorageSourceListBase::mouseMoveEvent(QMouseEvent* event)
{
    if (IsCtrlOnCurrent(event)) {
        event->ignore();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void StorageSourceListBase::showEvent(QShowEvent* event)
{
    StartScrollTimer();
    QListWidget::showEvent(event);
}

void StorageSourceListBase::scrollContentsBy(int dx, int dy)
{
    QListWidget::scrollContentsBy(dx, dy);
    StartScrollTimer();
}
