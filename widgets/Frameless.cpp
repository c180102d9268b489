/*
 * Turns a window into a frameless one and gives back its frame behaviour through an event filter
 * installed on that window. A press on a resizable edge starts a resize and a press in the title
 * strip starts a move; mouse moves then apply either one or set the edge pointer, and a release
 * ends both. The filter also paints the title pixmap, title text and a one-pixel border. On each
 * resize it recomputes the title strip and lays out the title buttons, and it reports activation
 * changes by signal. It never consumes an event, so the window's own handlers still run after it.
 */
#include "widgets/Frameless.h"

#include "widgets/KitStyle.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

Frameless::Frameless(QWidget* window)
    : QObject(window),
      window_(window)
{
    // With no window nothing is installed, and most setters below then do nothing.
    if (!window_)
        return;
    window_->installEventFilter(this);
    window_->setWindowFlags(window_->windowFlags() | Qt::FramelessWindowHint);
    // Mouse tracking delivers moves while no button is pressed, which OnMove needs to set the edge
    // pointer.
    window_->setAttribute(Qt::WA_MouseTracking);
    // The title is drawn in the window's font as it was at construction, made bold.
    titleFont_ = window_->font();
    titleFont_.setWeight(QFont::Bold);
}

Frameless::~Frameless()
{
    if (window_)
        window_->removeEventFilter(this);
}

int Frameless::AddTitleButton(QWidget* button)
{
    titleButtons_.append(button);
    // The returned index is the button's place in the list; buttons are only positioned on the
    // next Resize event, and the last one added sits rightmost.
    return titleButtons_.size() - 1;
}

void Frameless::SetTitleHeight(int height)
{
    if (!window_)
        return;
    titleHeight_ = height;
    // The title strip spans the full width from the top: a height of 30 covers rows 0 to 29.
    titleRect_ = window_->rect();
    titleRect_.setBottom(titleRect_.top() + height - 1);
}

QRect Frameless::ClientRect() const
{
    // Inside the border on the left, right and bottom, and below the title at the top; with width
    // 300, border 4 and title 30, it runs from (4, 30) to x 295.
    return QRect(QPoint(borderWidth_, titleHeight_),
                 QPoint(window_->width() - 1 - borderWidth_, window_->height() - 1 - borderWidth_));
}

QRect Frameless::MapToGlobal(const QRect& rect) const
{
    if (!window_)
        return QRect();
    // Only the top-left corner is mapped; the size is kept as given.
    return QRect(window_->mapToGlobal(rect.topLeft()), rect.size());
}

void Frameless::SetTitleVisible(bool visible)
{
    if (window_)
        titleVisible_ = visible;
}

void Frameless::SetMovable(bool movable)
{
    if (window_)
        movable_ = movable;
}

void Frameless::SetResizable(bool resizable)
{
    if (window_)
        resizable_ = resizable;
}

void Frameless::SetTitlePixmaps(const QString& activePath, const QString& inactivePath)
{
    // An empty path keeps the pixmap already loaded.
    if (!activePath.isEmpty())
        activeTitlePixmap_.load(activePath);
    if (!inactivePath.isEmpty())
        inactiveTitlePixmap_.load(inactivePath);
}

int Frameless::HitTest(const QPoint& position) const
{
    // No edge is reported when there is no border width or resizing is off.
    if (!window_ || borderWidth_ == 0 || !resizable_)
        return kNoEdge;
    const QRect area = window_->rect();
    const int x = position.x();
    const int y = position.y();
    const bool left = x >= area.left() && x <= area.left() + borderWidth_;
    const bool right = x >= area.right() - borderWidth_ && x <= area.right();
    const bool top = y >= area.top() && y <= area.top() + borderWidth_;
    const bool bottom = y >= area.bottom() - borderWidth_ && y <= area.bottom();
    // A fixed width or height turns a corner into the one edge that can still move: with the
    // height fixed, the top-left corner acts as the left edge.
    const bool widthChanges = window_->minimumWidth() != window_->maximumWidth();
    const bool heightChanges = window_->minimumHeight() != window_->maximumHeight();
    // With border 4 and a window 300 wide (right() 299), x from 295 to 299 counts as the right
    // edge, so each edge band is the border width plus one pixel.
    if (left && top)
        return heightChanges ? kTopLeft : kLeft;
    if (left && bottom)
        return heightChanges ? kBottomLeft : kLeft;
    if (left)
        return widthChanges ? kLeft : kNoEdge;
    if (right && top)
        return heightChanges ? kTopRight : kRight;
    if (right && bottom)
        return heightChanges ? kBottomRight : kRight;
    if (right)
        return widthChanges ? kRight : kNoEdge;
    if (top)
        return heightChanges ? kTop : kNoEdge;
    if (bottom)
        return heightChanges ? kBottom : kNoEdge;
    return kNoEdge;
}

bool Frameless::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_ || watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        OnPress(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        OnRelease();
        break;
    case QEvent::MouseMove:
        OnMove(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Paint:
        PaintFrame();
        break;
    case QEvent::Resize:
        // The same computation as SetTitleHeight, redone so the strip follows the new width.
        titleRect_ = window_->rect();
        titleRect_.setBottom(titleRect_.top() + titleHeight_ - 1);
        PlaceTitleButtons();
        break;
    case QEvent::WindowActivate:
        active_ = true;
        emit sig_Activated();
        break;
    case QEvent::WindowDeactivate:
        active_ = false;
        emit sig_Inactivated();
        break;
    default:
        break;
    }
    return false;
}

void Frameless::OnPress(QMouseEvent* event)
{
    // Only the left button counts, and never while the window is maximized or full screen.
    if (event->button() != Qt::LeftButton || window_->isFullScreen() || window_->isMaximized())
        return;
    const int edge = HitTest(event->pos());
    if (edge != kNoEdge) {
        edge_ = edge;
        pressGeometry_ = window_->frameGeometry();
        resizing_ = true;
        // Grabbing the mouse keeps move events coming to the window when the pointer leaves it
        // during the drag.
        window_->grabMouse();
    } else if (titleRect_.contains(event->pos()) && movable_) {
        // The pointer's offset from the frame's top-left is kept so that the window follows
        // without jumping.
        dragOffset_ = event->globalPos() - window_->frameGeometry().topLeft();
        moving_ = true;
    }
}

void Frameless::OnMove(QMouseEvent* event)
{
    // While a drag runs, moves only resize or move the window; without one they only update the
    // edge pointer.
    if (event->buttons() & Qt::LeftButton) {
        if (resizing_) {
            ResizeTo(event->globalPos());
            return;
        }
        if (moving_) {
            window_->move(event->globalPos() - dragOffset_);
            return;
        }
    }
    const int edge = HitTest(event->pos());
    SetEdgeCursor(edge);
    if (edge != kNoEdge)
        window_->grabMouse();
    else
        window_->releaseMouse();
}

void Frameless::OnRelease()
{
    moving_ = false;
    if (resizing_) {
        window_->setCursor(Qt::ArrowCursor);
        window_->releaseMouse();
        resizing_ = false;
    }
    pressGeometry_ = window_->geometry();
}

void Frameless::ResizeTo(const QPoint& global)
{
    QRect result = pressGeometry_;
    const QRect& press = pressGeometry_;
    const QSize minimum = window_->minimumSize();
    const QSize maximum = window_->maximumSize();
    // For the left edge, with press.right() 499, a minimum width of 200 and the pointer at x 350:
    // 499 - 350 = 149 is below 200, so left becomes 299, while the right edge stays at 499.
    if (edge_ == kLeft || edge_ == kTopLeft || edge_ == kBottomLeft) {
        int left = global.x();
        if (press.right() - global.x() < minimum.width())
            left = press.right() - minimum.width();
        else if (maximum.width() < press.right() - global.x())
            left = press.right() - maximum.width() + 1;
        result.setLeft(left);
    }
    if (edge_ == kTop || edge_ == kTopLeft || edge_ == kTopRight) {
        int top = global.y();
        if (press.bottom() - global.y() < minimum.height())
            top = press.bottom() - minimum.height();
        else if (maximum.height() < press.bottom() - global.y())
            top = press.bottom() - maximum.height() + 1;
        result.setTop(top);
    }
    // Right and bottom keep the press's left and top fixed and move the far edge to the pointer,
    // no closer than the minimum size.
    if (edge_ == kRight || edge_ == kTopRight || edge_ == kBottomRight)
        result.setRight(global.x() - press.left() < minimum.width() ? press.left() + minimum.width() : global.x());
    if (edge_ == kBottom || edge_ == kBottomLeft || edge_ == kBottomRight)
        result.setBottom(global.y() - press.top() < minimum.height() ? press.top() + minimum.height() : global.y());
    window_->setGeometry(result);
}

void Frameless::PaintFrame()
{
    QPainter painter(window_);
    // The pixmap follows the window's activity at paint time; a pixmap that was never loaded
    // leaves the strip unpainted.
    const QPixmap& title = window_->isActiveWindow() ? activeTitlePixmap_ : inactiveTitlePixmap_;
    if (!title.isNull())
        painter.drawPixmap(titleRect_, title);
    if (!window_->windowTitle().isEmpty() && titleVisible_) {
        painter.setFont(titleFont_);
        painter.setPen(titleColor_);
        // The text starts 14 pixels in from the title strip's left edge, vertically centred.
        painter.drawText(titleRect_.adjusted(14, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, window_->windowTitle());
    }
    painter.setPen(QPen(KitStyle::FramelessTitle()));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, over the title, so the border stays visible.
    painter.drawRect(window_->rect().adjusted(0, 0, -1, -1));
}

void Frameless::PlaceTitleButtons()
{
    int x = window_->rect().right();
    // Buttons are placed right to left from the last one added, each 4 pixels left of the previous
    // one's left edge (or of the window's right) and 3 pixels below the title top. With right()
    // 299 and a button 20 wide, the first spans x 276 to 295.
    for (int i = titleButtons_.size() - 1; i >= 0; --i) {
        QWidget* button = titleButtons_.at(i);
        const int right = x - 4;
        button->move(right - button->width() + 1, titleRect_.top() + 3);
        x = button->geometry().left();
    }
}

void Frameless::SetEdgeCursor(int edge)
{
    switch (edge) {
    case kLeft:
    case kRight:
        window_->setCursor(Qt::SizeHorCursor);
        break;
    case kTop:
    case kBottom:
        window_->setCursor(Qt::SizeVerCursor);
        break;
    case kTopLeft:
    case kBottomRight:
        window_->setCursor(Qt::SizeFDiagCursor);
        break;
    case kBottomLeft:
    case kTopRight:
        window_->setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        window_->setCursor(Qt::ArrowCursor);
        break;
    }
}
