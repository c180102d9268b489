/*
 * Implements the list view shared by the storage windows. The constructor loads the state pictures
 * once and turns on uniform item sizes, and the first show applies the remaining view settings.
 * Every scroll or resize starts one coarse timer; when it fires, the view reports that scrolling
 * stopped and, if the bar has a range and sits at either end, which end it reached. Wheel events
 * are rebuilt with divided deltas before the scroll area sees them. Return with exactly one
 * selected row and context menus over a row become signals, and cropped pictures are cached by
 * picture and target size.
 */
#include "storage/StorageListViewBase.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "storage/StorageHeaderViewBase.h"
#include "storage/StorageStyle.h"

#include <QtCore/QTimerEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

StorageListViewBase::StorageListViewBase(QWidget* parent)
    : QListView(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Every row (and every tile) has the grid's size: no row is measured.
    setUniformItemSizes(true);
    loadingPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::LoadingPicture()));
    emptyPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::EmptyPicture()));
    allViewPixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::AllViewPicture()));
    imageNonePixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::ImageNonePicture()));
    fileNonePixmap_ = CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::FileNonePicture()));
}

void StorageListViewBase::InitView()
{
    setAttribute(Qt::WA_StaticContents);
    viewport()->setAttribute(Qt::WA_StaticContents);
    setMinimumSize(DpiUtil::Scale(StorageStyle::kTileSide) + 70, DpiUtil::Scale(StorageStyle::kTileSide));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
}

// The key joins the pixmap's cache key and the target size, so a different picture or size always
// misses. The cache is not trimmed entry by entry: once it holds more than 1000 entries, the next
// miss empties it before inserting, leaving 1.
QPixmap StorageListViewBase::Cropped(const QPixmap& pixmap, const QSize& size) const
{
    const QString key =
        QStringLiteral("%1:%2x%3").arg(pixmap.cacheKey()).arg(size.width()).arg(size.height());
    const auto found = cropped_.constFind(key);
    if (found != cropped_.constEnd())
        return found.value();
    if (cropped_.size() > 1000)
        cropped_.clear();
    const QPixmap made = CommonUtil::CropPixmapCenter(pixmap, size.width(), size.height());
    cropped_.insert(key, made);
    return made;
}

// A running timer is never restarted, so a burst of scrolls produces one stop report,
// kScrollStopMs after its first event rather than its last.
void StorageListViewBase::StartScrollTimer()
{
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(StorageStyle::kScrollStopMs, Qt::CoarseTimer);
}

// A scaled 6 px plus 1 is taken off the viewport width before dividing. For example, a 620 px
// viewport at scale 1 with a 100 px grid gives (620 - 6 - 1) / 100 = 6 items.
int StorageListViewBase::ItemsPerRow() const
{
    const int width = gridSize().width();
    if (width <= 0 || viewMode() != QListView::IconMode)
        return 1;
    return std::max(1, (viewport()->width() - DpiUtil::Scale(6) - 1) / width);
}

int StorageListViewBase::VisibleRowCount() const
{
    // The + 1 counts a partly shown row: a 450 px viewport with a 100 px grid gives 450 / 100 + 1
    // = 5.
    const int height = gridSize().height();
    return height <= 0 ? 1 : viewport()->height() / height + 1;
}

QModelIndex StorageListViewBase::ProbeIndex() const
{
    // The point lies inside the first grid cell at the viewport's top-left, so the result is the
    // item in that cell, or an invalid index if none is there.
    return indexAt(QPoint(gridSize().width() / 2, gridSize().height() / 3));
}

void StorageListViewBase::PaintPicture(const QPixmap& pixmap, int raise, const QString& text)
{
    QPainter painter(viewport());
    const QRect r = rect();
    // Drawn size is in logical pixels: the pixel size divided by the device pixel ratio, never by
    // less than 1.
    const QSize size = pixmap.size() / std::max<qreal>(1.0, pixmap.devicePixelRatio());
    // Centred in the widget's rect and lifted by the scaled raise. For a rect from 0 to 399 and a
    // 100 px picture, left = 199 - 50 = 149.
    const QRect picture((r.left() + r.right()) / 2 - size.width() / 2,
                        (r.top() + r.bottom()) / 2 - size.height() / 2 - DpiUtil::Scale(raise), size.width(),
                        size.height());
    if (!pixmap.isNull())
        painter.drawPixmap(picture, pixmap);
    if (text.isEmpty())
        return;
    // The text fills the space from 20 scaled px below the picture to the bottom. A null pixmap
    // still places the text, measured from a zero-sized picture.
    const QRect area(r.left(), picture.bottom() + DpiUtil::Scale(20), r.width(),
                     r.bottom() - picture.bottom() - DpiUtil::Scale(20));
    CommonUtil::DrawText(&painter, area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, text, 9, true,
                         StorageStyle::NoticeText(), true);
}

void StorageListViewBase::PaintNotice(const QString& text)
{
    QPainter painter(viewport());
    CommonUtil::DrawText(&painter, rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, text, 9, true,
                         StorageStyle::NoticeText(), true);
}

void StorageListViewBase::timerEvent(QTimerEvent* event)
{
    // Only this view's own running timer is handled here; other timers go straight to the base
    // class.
    if (event->timerId() == scrollTimerId_ && scrollTimerId_ != 0) {
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        emit sig_scrollStop();
        const QScrollBar* bar = verticalScrollBar();
        // A list that fits without scrolling has maximum 0 and reports only the stop, never top or
        // end.
        if (bar->maximum() != 0) {
            if (bar->value() == 0)
                emit sig_scrollTop();
            else if (bar->value() == bar->maximum())
                emit sig_scrollEnd();
        }
    }
    QListView::timerEvent(event);
}

// The wheel moves a tenth as far in icon mode and half as far in list mode.
void StorageListViewBase::wheelEvent(QWheelEvent* event)
{
    // Events with no angle delta are passed on unchanged.
    if (event->angleDelta().isNull()) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const double divisor =
        viewMode() == QListView::IconMode ? StorageStyle::kIconWheelDivisor : StorageStyle::kListWheelDivisor;
    // Each delta is divided and rounded, so a small delta can become 0. For example, an angle
    // delta of 120 with a divisor of 10 becomes 12.
    const auto divided = [divisor](const QPoint& p) {
        return QPoint(int(std::lround(p.x() / divisor)), int(std::lround(p.y() / divisor)));
    };
    QWheelEvent slowed(event->position(), event->globalPosition(), divided(event->pixelDelta()), divided(event->angleDelta()),
                       event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source());
    // The scroll area's handler is called directly, skipping QListView's own wheel handling. The
    // acceptance of the rebuilt event is then copied back to the original.
    QAbstractScrollArea::wheelEvent(&slowed);
    event->setAccepted(slowed.isAccepted());
}

void StorageListViewBase::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectionModel()) {
        const QModelIndexList rows = selectionModel()->selectedRows(0);
        // Only a single selected row turns Return or Enter into the signal, and the key is then
        // consumed; any other selection gets the default key handling.
        if (rows.size() == 1) {
            emit sig_OnKeyPressEnter(rows.first());
            return;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void StorageListViewBase::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    if (headerBase_) {
        // Header sections may grow to half the widget's width, but never to less than their
        // minimum size.
        headerBase_->setMaximumSectionSize(std::max(headerBase_->minimumSectionSize(), width() / 2));
        headerBase_->doItemsLayout();
    }
    doItemsLayout();
    // Restarting the scroll timer makes a resize end in a stop report, just like a scroll.
    StartScrollTimer();
}

void StorageListViewBase::contextMenuEvent(QContextMenuEvent* event)
{
    // Only a press over a valid row emits the signal; the event is passed to the base class either
    // way.
    if (indexAt(event->pos()).isValid())
        emit sig_OnItemContextMenuEvent(event->globalPos());
    QAbstractScrollArea::contextMenuEvent(event);
}

void StorageListViewBase::showEvent(QShowEvent* event)
{
    // The view settings are applied once, on the first show only.
    if (!shown_) {
        InitView();
        shown_ = true;
    }
    QListView::showEvent(event);
}

void StorageListViewBase::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    StartScrollTimer();
}
