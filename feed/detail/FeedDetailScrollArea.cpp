/*
 * Adds keyboard scrolling and a delayed report of the visible content rectangle to a scroll area.
 * The constructor binds six keys to four slots, and each slot moves the vertical bar only while
 * that bar is visible. Resizes and scrolls call StartVisibleRectTimer, which starts a timer only
 * when none is pending. timerEvent kills that timer and emits the rectangle once, so a burst of
 * scrolling gives one report. resizeEvent also tracks whether the vertical bar is visible and
 * signals each change.
 */
#include "feed/detail/FeedDetailScrollArea.h"

#include "app/CommonUtilStyle.h"

#include <QtCore/QTimerEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QScrollBar>

namespace {
constexpr int kKeyStep = 100;
constexpr int kVisibleRectDelayMs = 500;
}  // namespace

FeedDetailScrollArea::FeedDetailScrollArea(QWidget* parent) : QScrollArea(parent)
{
    AddShortcut(QKeySequence(Qt::Key_PageUp), &FeedDetailScrollArea::OnPageUp);
    AddShortcut(QKeySequence(Qt::Key_Up), &FeedDetailScrollArea::OnPageUp);
    AddShortcut(QKeySequence(Qt::Key_PageDown), &FeedDetailScrollArea::OnPageDown);
    AddShortcut(QKeySequence(Qt::Key_Down), &FeedDetailScrollArea::OnPageDown);
    AddShortcut(QKeySequence(Qt::Key_Home), &FeedDetailScrollArea::OnHome);
    AddShortcut(QKeySequence(Qt::Key_End), &FeedDetailScrollArea::OnEnd);
}

void FeedDetailScrollArea::AddShortcut(const QKeySequence& key, void (FeedDetailScrollArea::*slot)())
{
    auto* action = new QAction(this);
    action->setShortcut(key);
    // WidgetWithChildrenShortcut keeps the keys working while focus is inside the content widget.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
}

void FeedDetailScrollArea::StartVisibleRectTimer()
{
    if (timerId_ == 0)
        timerId_ = startTimer(kVisibleRectDelayMs, Qt::CoarseTimer);
}

void FeedDetailScrollArea::OnPageUp()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - kKeyStep);
}

void FeedDetailScrollArea::OnPageDown()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + kKeyStep);
}

void FeedDetailScrollArea::OnHome()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(0);
}

void FeedDetailScrollArea::OnEnd()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void FeedDetailScrollArea::timerEvent(QTimerEvent* event)
{
    if (timerId_ != 0 && event->timerId() == timerId_) {
        QRect visible = viewport()->rect();
        // Moving the viewport rectangle to the bar value gives it in content coordinates: a value
        // of 400 on a 300 px viewport gives top 400 and bottom 699.
        visible.moveTop(verticalScrollBar()->value());
        // The timer is cleared before the emit, so a receiver that calls StartVisibleRectTimer
        // starts a fresh wait.
        killTimer(timerId_);
        timerId_ = 0;
        emit sig_ScrollVisibleRect(visible);
    }
    QObject::timerEvent(event);
}

void FeedDetailScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    const bool visible = verticalScrollBar()->isVisible();
    if (visible != scrollBarVisible_) {
        scrollBarVisible_ = visible;
        // The bar is styled each time it becomes visible again.
        if (visible)
            CommonUtil::SetScrollBarStyle(verticalScrollBar());
        emit sig_ScrollShowHide();
    }
    StartVisibleRectTimer();
}

void FeedDetailScrollArea::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    StartVisibleRectTimer();
}
