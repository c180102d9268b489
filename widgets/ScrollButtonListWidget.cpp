/*
 * Shows a single non-wrapping row of items, laid out left to right and scrolled sideways by pixels
 * through its hidden horizontal scroll bar. ScrollButtonWidget places it between two arrow buttons
 * whose clicks and hold timer call the two step slots. That widget also reads ContentWidth and
 * IsOverflowing to decide whether the arrows are needed.
 */
#include "widgets/ScrollButtonListWidget.h"

#include "app/DpiUtil.h"
#include "widgets/ScrollButtonListItemDelegate.h"

#include <QtCore/QPoint>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QScrollBar>

namespace {
// Pixels scrolled per arrow click or hold tick; setValue clamps the result to the bar's range, so
// stepping past either end stops there.
const int kStep = 20;
}  // namespace

ScrollButtonListWidget::ScrollButtonListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setItemDelegate(new ScrollButtonListItemDelegate(this));
    setViewMode(QListView::IconMode);
    setSpacing(10);
    setFrameStyle(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    viewport()->setAutoFillBackground(false);
    setDragEnabled(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setAutoScroll(false);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    DpiUtil::ScaleWidgetTree(this);
}

void ScrollButtonListWidget::ScrollToStart()
{
    horizontalScrollBar()->setValue(0);
}

int ScrollButtonListWidget::ContentWidth() const
{
    if (count() == 0)
        return 0;
    // visualItemRect is in viewport coordinates. With the last item's right edge at 380 and
    // spacing 10 the result is 390; after scrolling 50 pixels it is 340.
    return visualItemRect(item(count() - 1)).right() + spacing();
}

bool ScrollButtonListWidget::IsOverflowing() const
{
    return ContentWidth() > width();
}

void ScrollButtonListWidget::OnLeftButtonClicked()
{
    if (QScrollBar* bar = horizontalScrollBar())
        bar->setValue(bar->value() - kStep);
}

void ScrollButtonListWidget::OnRightButtonClicked()
{
    if (QScrollBar* bar = horizontalScrollBar())
        bar->setValue(bar->value() + kStep);
}

void ScrollButtonListWidget::wheelEvent(QWheelEvent* event)
{
    const QPoint angle = event->angleDelta();
    // A vertical wheel turn becomes a horizontal one, and a device that reports only horizontal
    // motion keeps its x delta.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    // The delta is divided by ten, so one standard notch of 120 becomes 12.
    QWheelEvent sideways(event->position(), event->globalPosition(), QPoint(),
                         QPoint(delta / 10, 0), event->buttons(), event->modifiers(),
                         event->phase(), event->inverted(), event->source());
    QAbstractScrollArea::wheelEvent(&sideways);
    event->setAccepted(sideways.isAccepted());
}
