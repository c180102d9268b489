#pragma once

#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QRect>

class QWidget;

// Makes top-level windows behave as one group. A window moved to within 20 pixels of another
// participating window's edge snaps onto it and lines up with it; windows that touch the master
// window (the first one given a frame) are attached to it and move, show, minimise, hide and
// raise with it. Each window gets one frame, its Qt child; all frames share one list, one master
// and one map of attached windows. Geometry is the windows' frame geometry with QRect's
// inclusive edges: two windows touch when they share one row or column of pixels.
//
// Linux: the window manager owns the window frame, so no non-client press reaches the program.
// Owners call RaiseAttachedWindows on QEvent::NonClientAreaMouseButtonPress where Qt delivers
// it, else on a spontaneous QEvent::WindowActivate. Only spontaneous moves (the user dragging)
// snap; moves made by the program never do, so tests call OnWindowMoved and the snap functions
// directly.
//
// Gone windows never stay in the shared state: the master and the attached windows are held as
// guarded pointers, and a frame's destructor drops its window from the attached map. Once the
// master is gone, the next frame made takes its place.
class MagnetFrame : public QObject
{
    Q_OBJECT

public:
    // A null window joins nothing.
    explicit MagnetFrame(QWidget* window);
    ~MagnetFrame() override;

    // Attaches every visible window that touches the master, at its offset from the master.
    void UpdateAttachedFrames();
    // Recomputes the attached windows and raises the group; pressing the master's frame makes
    // the master the active window, whose moves drag the group.
    void RaiseAttachedWindows();

    static bool IsAttached(QWidget* window);
    // The window's offset from the master; (0, 0) when it is not attached.
    static QPoint GetAttachedOffset(QWidget* window);
    static void DetachAll();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The frame's own window against `other`: each moves the own window onto the other's edge
    // when they overlap across it and the edges lie within 20 pixels; true when it moved.
    bool SnapBelow(QWidget* other);
    bool SnapAbove(QWidget* other);
    bool SnapRightOf(QWidget* other);
    bool SnapLeftOf(QWidget* other);
    void AlignLeftOrRight(QWidget* other);
    void AlignTopOrBottom(QWidget* other);

    // `other` sits on the own window's top (bottom, left, right) edge.
    bool TouchesTop(QWidget* other) const;
    bool TouchesBottom(QWidget* other) const;
    bool TouchesLeft(QWidget* other) const;
    bool TouchesRight(QWidget* other) const;
    // The same for two windows, `b` on `a`'s edge; false when either is null.
    static bool TouchesTop(QWidget* a, QWidget* b);
    static bool TouchesBottom(QWidget* a, QWidget* b);
    static bool TouchesLeft(QWidget* a, QWidget* b);
    static bool TouchesRight(QWidget* a, QWidget* b);

    void StoreAttachedOffset(QWidget* window);
    // After a move by the user: the group follows an active master, and the window snaps to the
    // first frame in the list that it comes near.
    void OnWindowMoved();

private:
    enum class Side { Below, Above, RightOf, LeftOf };

    bool SnapTo(QWidget* other, Side side);
    void MoveWindowTo(int left, int top);
    void ShowGroup();
    void MinimiseGroup();
    // The visible attached windows but the own one, then the master when `withMaster`.
    void RaiseGroup(bool withMaster);

    QWidget* window_ = nullptr;
    QRect lastRect_;
    // A maximise whose new geometry arrives later recomputes the group at that resize.
    bool updateOnResize_ = false;
};
