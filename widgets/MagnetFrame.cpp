/*
 * Keeps every MagnetFrame's window in one process-wide group: the frame list, the master, the
 * active window, attached offsets and the master's last followed rectangle. Each frame filters its
 * own window's events. A spontaneous move is delivered to the window first and then runs
 * OnWindowMoved. That call drags the attached windows after an active master and snaps the moved
 * window onto the first nearby frame's window. Show, minimise, close and activation are passed on
 * to the attached windows and the master. UpdateAttachedFrames stores each touching window's
 * offset from the master, and MoveAttachedTo adds it to the master's new corner.
 */
#include "widgets/MagnetFrame.h"

#include <QtCore/QEvent>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtGui/QWindowStateChangeEvent>
#include <QtWidgets/QWidget>

namespace {

// Compared inclusively: edges 20 pixels apart still snap, edges 21 apart do not.
const int kSnapDistance = 20;

// The guarded pointer reads null once the window is deleted. dx and dy are its frame's top-left
// minus the master's, taken when it was attached.
struct AttachedWindow
{
    QPointer<QWidget> window;
    int dx = 0;
    int dy = 0;
};

// One group for the whole process, on the GUI thread only.
struct GroupState
{
    QVector<MagnetFrame*> frames;  // in creation order: snapping tries them in this order
    QPointer<QWidget> master;
    QPointer<QWidget> active;      // the master while the user handles it
    // Keyed by raw pointer; only the entry's guarded pointer tells whether the window still lives.
    QMap<QWidget*, AttachedWindow> attached;
    // Set only after a snap that realigned the group; OnWindowMoved compares against it so the
    // group does not follow the same master position twice.
    QRect lastMasterRect;
};

GroupState& Group()
{
    // A function-local static, created on first use and shared by every frame.
    static GroupState state;
    return state;
}

QRect Frame(const QWidget* window)
{
    // Frame geometry includes the window decoration, so touching and snapping compare the windows'
    // outer edges.
    return window->frameGeometry();
}

bool OverlapX(const QRect& a, const QRect& b)
{
    // Inclusive edges: a spanning columns 0..99 and b spanning 99..200 overlap in column 99.
    return b.right() >= a.left() && a.right() >= b.left();
}

bool OverlapY(const QRect& a, const QRect& b)
{
    return b.bottom() >= a.top() && a.bottom() >= b.top();
}

bool Near(int a, int b)
{
    return qAbs(a - b) <= kSnapDistance;
}

// The live attached windows but `except`.
QList<QWidget*> AttachedWindows(const QWidget* except)
{
    QList<QWidget*> windows;
    for (const AttachedWindow& entry : qAsConst(Group().attached)) {
        // Skips entries whose window has been deleted and the caller's own window.
        if (entry.window && entry.window != except)
            windows.append(entry.window);
    }
    return windows;
}

// Example: offset (0, 300) with the master's frame at (100, 50) moves the window to (100, 350).
void MoveAttachedTo(const QRect& master)
{
    for (const AttachedWindow& entry : qAsConst(Group().attached)) {
        if (entry.window)
            entry.window->move(master.left() + entry.dx, master.top() + entry.dy);
    }
}

}  // namespace

MagnetFrame::MagnetFrame(QWidget* window)
    : QObject(window)
    , window_(window)
{
    if (!window)
        return;
    // The frame is the window's QObject child, so it is deleted with the window.
    window->installEventFilter(this);
    GroupState& group = Group();
    if (!group.frames.contains(this))
        group.frames.append(this);
    // The first frame made while no live master exists makes its window the master.
    if (!group.master)
        group.master = window;
}

MagnetFrame::~MagnetFrame()
{
    GroupState& group = Group();
    // The frame leaves the list first, so no later loop over frames reaches it.
    group.frames.removeAll(this);
    if (!window_)
        return;
    group.attached.remove(window_);
    if (group.active == window_)
        group.active = nullptr;
    if (group.master == window_) {
        // Offsets from a master that is going mean nothing to the next one.
        group.attached.clear();
        group.lastMasterRect = QRect();
    }
}

void MagnetFrame::UpdateAttachedFrames()
{
    GroupState& group = Group();
    QWidget* master = group.master;
    if (!master)
        return;
    // Attachment is rebuilt from scratch each time. Only windows sharing an edge with the master
    // itself attach; a window touching only an attached window stays loose.
    group.attached.clear();
    for (MagnetFrame* frame : qAsConst(group.frames)) {
        QWidget* window = frame->window_;
        // The master and hidden windows never attach.
        if (window == master || !window->isVisible())
            continue;
        if (TouchesTop(master, window) || TouchesBottom(master, window) ||
            TouchesLeft(master, window) || TouchesRight(master, window)) {
            StoreAttachedOffset(window);
        }
    }
}

void MagnetFrame::RaiseAttachedWindows()
{
    if (!window_)
        return;
    UpdateAttachedFrames();
    GroupState& group = Group();
    const bool isMaster = window_ == group.master;
    // A non-master window clears active, so its moves do not drag the group.
    group.active = isMaster ? window_ : nullptr;
    RaiseGroup(isMaster);
}

bool MagnetFrame::IsAttached(QWidget* window)
{
    return window && Group().attached.contains(window);
}

QPoint MagnetFrame::GetAttachedOffset(QWidget* window)
{
    const auto found = Group().attached.constFind(window);
    // A null window, or one not in the map, gives (0, 0).
    if (!window || found == Group().attached.constEnd())
        return QPoint(0, 0);
    return QPoint(found->dx, found->dy);
}

// The master stays; only the attachment and the active window are dropped.
void MagnetFrame::DetachAll()
{
    Group().attached.clear();
    Group().active = nullptr;
}

bool MagnetFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects pass through untouched.
    if (!window_ || watched != window_)
        return QObject::eventFilter(watched, event);
    GroupState& group = Group();
    const bool isMaster = window_ == group.master;
    switch (event->type()) {
    case QEvent::Move:
        if (event->spontaneous()) {
            // The window handles its move first; snapping then works on where it now is.
            static_cast<QObject*>(window_)->event(event);
            OnWindowMoved();
            // Returning true stops Qt from delivering the already handled move a second time.
            return true;
        }
        break;
    case QEvent::Resize:
        // Moves caused by resizing must not drag the group.
        group.active = nullptr;
        // The flag makes this recompute happen once, at the first resize after maximising.
        if (updateOnResize_) {
            updateOnResize_ = false;
            UpdateAttachedFrames();
        }
        break;
    case QEvent::Show:
        ShowGroup();
        break;
    case QEvent::Hide:
        // Only a hide caused by minimising spreads; hiding one window alone leaves the others.
        if (window_->isMinimized())
            MinimiseGroup();
        break;
    case QEvent::Close:
        // Closing the master hides the attached windows but keeps them attached; closing any other
        // window hides nothing else.
        if (isMaster) {
            for (QWidget* window : AttachedWindows(window_))
                window->hide();
        }
        break;
    case QEvent::WindowActivate:
        // Raises the group without changing which window is active.
        RaiseGroup(true);
        break;
    case QEvent::WindowStateChange: {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        updateOnResize_ = false;
        // Exact equality: a window leaving a state with other flags set does not take this path.
        if (old == Qt::WindowNoState && window_->windowState() == Qt::WindowMaximized) {
            // The maximised geometry may come only with the next resize: look again then.
            UpdateAttachedFrames();
            updateOnResize_ = true;
        }
        // Window managers may minimise without a hide event.
        if (!(old & Qt::WindowMinimized) && window_->isMinimized())
            MinimiseGroup();
        break;
    }
    default:
        break;
    }
    return false;
}

void MagnetFrame::ShowGroup()
{
    GroupState& group = Group();
    // Minimised windows are restored, hidden ones shown; the master follows only when this window
    // is not the master and something is attached.
    for (QWidget* window : AttachedWindows(window_)) {
        if (window->isMinimized())
            window->showNormal();
        else if (!window->isVisible())
            window->show();
    }
    QWidget* master = group.master;
    if (master && master != window_ && !group.attached.isEmpty()) {
        if (master->isMinimized())
            master->showNormal();
        else if (!master->isVisible())
            master->show();
    }
}

void MagnetFrame::MinimiseGroup()
{
    GroupState& group = Group();
    for (QWidget* window : AttachedWindows(window_)) {
        // Windows already minimised or hidden are skipped, so the cascade of events from their own
        // frames does nothing further.
        if (window->isVisible() && !window->isMinimized())
            window->showMinimized();
    }
    QWidget* master = group.master;
    if (master && master != window_ && !group.attached.isEmpty() && master->isVisible() &&
        !master->isMinimized()) {
        master->showMinimized();
    }
}

void MagnetFrame::RaiseGroup(bool withMaster)
{
    GroupState& group = Group();
    for (QWidget* window : AttachedWindows(window_)) {
        if (window->isVisible())
            window->raise();
    }
    QWidget* master = group.master;
    // The master is raised after the attached windows, so it ends on top.
    if (withMaster && master && !group.attached.isEmpty() && master->isVisible())
        master->raise();
}

bool MagnetFrame::SnapBelow(QWidget* other)
{
    return SnapTo(other, Side::Below);
}

bool MagnetFrame::SnapAbove(QWidget* other)
{
    return SnapTo(other, Side::Above);
}

bool MagnetFrame::SnapRightOf(QWidget* other)
{
    return SnapTo(other, Side::RightOf);
}

bool MagnetFrame::SnapLeftOf(QWidget* other)
{
    return SnapTo(other, Side::LeftOf);
}

bool MagnetFrame::SnapTo(QWidget* other, Side side)
{
    if (!window_ || !other)
        return false;
    const QRect a = Frame(window_);
    const QRect b = Frame(other);
    const bool vertical = side == Side::Below || side == Side::Above;
    // Vertical snaps need shared columns and horizontal snaps need shared rows; without them
    // nothing moves.
    if (!(vertical ? OverlapX(a, b) : OverlapY(a, b)))
        return false;
    switch (side) {
    case Side::Below:
        if (!Near(b.bottom(), a.top()))
            return false;
        // Example: other's bottom row is 399 and the own top is 410, so they are 11 apart and the
        // own top moves to 399. The two windows then share that row and touch.
        MoveWindowTo(a.left(), b.bottom());
        break;
    case Side::Above:
        if (!Near(b.top(), a.bottom()))
            return false;
        // Example: other's top is 100 and the own height is 50, so the top becomes 51 and the
        // bottom lands on row 100.
        MoveWindowTo(a.left(), b.top() - a.height() + 1);
        break;
    case Side::RightOf:
        if (!Near(b.right(), a.left()))
            return false;
        MoveWindowTo(b.right(), a.top());
        break;
    case Side::LeftOf:
        if (!Near(b.left(), a.right()))
            return false;
        MoveWindowTo(b.left() - a.width() + 1, a.top());
        break;
    }
    // After the edge snap, the side edges are lined up too when they lie within 20 pixels.
    if (vertical)
        AlignLeftOrRight(other);
    else
        AlignTopOrBottom(other);
    return true;
}

void MagnetFrame::AlignLeftOrRight(QWidget* other)
{
    if (!window_ || !other)
        return;
    const QRect a = Frame(window_);
    const QRect b = Frame(other);
    // Left edges win; right edges are tried only when the left ones are not near.
    if (Near(a.left(), b.left()))
        MoveWindowTo(b.left(), a.top());
    else if (Near(a.right(), b.right()))
        MoveWindowTo(b.right() - a.width() + 1, a.top());
}

void MagnetFrame::AlignTopOrBottom(QWidget* other)
{
    if (!window_ || !other)
        return;
    const QRect a = Frame(window_);
    const QRect b = Frame(other);
    if (Near(a.top(), b.top()))
        MoveWindowTo(a.left(), b.top());
    else if (Near(a.bottom(), b.bottom()))
        MoveWindowTo(a.left(), b.bottom() - a.height() + 1);
}

bool MagnetFrame::TouchesTop(QWidget* other) const
{
    return TouchesTop(window_, other);
}

bool MagnetFrame::TouchesBottom(QWidget* other) const
{
    return TouchesBottom(window_, other);
}

bool MagnetFrame::TouchesLeft(QWidget* other) const
{
    return TouchesLeft(window_, other);
}

bool MagnetFrame::TouchesRight(QWidget* other) const
{
    return TouchesRight(window_, other);
}

bool MagnetFrame::TouchesTop(QWidget* a, QWidget* b)
{
    // Requires exact equality: b's bottom row is a's top row, so b sits directly above a; a
    // one-pixel gap does not count.
    return a && b && OverlapX(Frame(a), Frame(b)) && Frame(a).top() == Frame(b).bottom();
}

bool MagnetFrame::TouchesBottom(QWidget* a, QWidget* b)
{
    return a && b && OverlapX(Frame(a), Frame(b)) && Frame(a).bottom() == Frame(b).top();
}

bool MagnetFrame::TouchesLeft(QWidget* a, QWidget* b)
{
    return a && b && OverlapY(Frame(a), Frame(b)) && Frame(a).left() == Frame(b).right();
}

bool MagnetFrame::TouchesRight(QWidget* a, QWidget* b)
{
    return a && b && OverlapY(Frame(a), Frame(b)) && Frame(a).right() == Frame(b).left();
}

void MagnetFrame::StoreAttachedOffset(QWidget* window)
{
    QWidget* master = Group().master;
    if (!window || !master)
        return;
    const QRect w = Frame(window);
    const QRect m = Frame(master);
    // Inserting again replaces the window's earlier offset.
    Group().attached.insert(window, AttachedWindow{window, w.left() - m.left(), w.top() - m.top()});
}

void MagnetFrame::OnWindowMoved()
{
    if (!window_)
        return;
    GroupState& group = Group();
    // Keeps the active window above the group while it is dragged.
    if (group.active && group.active->isVisible())
        group.active->raise();
    // lastRect_ is set only after a snap, so a window still resting where it last snapped stops
    // here.
    if (Frame(window_) == lastRect_)
        return;

    QWidget* master = group.master;
    const QRect masterRect = master ? Frame(master) : QRect();
    // A dragged active master pulls its attached windows to its new corner before any snap is
    // tried.
    if (master && window_ == master && group.active == master && masterRect != group.lastMasterRect)
        MoveAttachedTo(masterRect);

    const QPoint before = window_->pos();
    bool snapped = false;
    for (MagnetFrame* frame : qAsConst(group.frames)) {
        QWidget* other = frame->window_;
        // Windows that already touch this one are skipped, so a window resting against one
        // neighbour can still snap onto another.
        if (other == window_ || !other->isVisible() || TouchesTop(other) || TouchesBottom(other) ||
            TouchesLeft(other) || TouchesRight(other)) {
            continue;
        }
        // The order is below, above, right of, left of; the first success ends the whole search.
        if (SnapBelow(other) || SnapAbove(other) || SnapRightOf(other) || SnapLeftOf(other)) {
            snapped = true;
            break;
        }
    }
    if (!snapped)
        return;

    lastRect_ = Frame(window_);
    if (!master || group.active != master)
        return;
    const bool attached = IsAttached(window_);
    if ((window_ != master && !attached) || masterRect == group.lastMasterRect)
        return;
    // A snapped attached window moves the master by the same distance the snap moved the window.
    if (attached)
        master->move(master->pos() + (window_->pos() - before));
    MoveAttachedTo(masterRect);
    group.lastMasterRect = masterRect;
}

void MagnetFrame::MoveWindowTo(int left, int top)
{
    // For a top-level window, move() places the frame's top-left, matching the frame geometry the
    // snap computes with.
    window_->move(left, top);
}
