#pragma once

// The slide of a notification popup: it grows from an edge of its final rectangle, stays, shrinks
// back and closes the popup. The popup is the parent object; the animations and the stay timer
// end with this object.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QRect>

class QWidget;

class Raising : public QObject
{
    Q_OBJECT

public:
    explicit Raising(QWidget* popup);
    ~Raising() override;

    // UserConfig::PushAnimation 1: widen from the right edge, eased (mode 2); otherwise grow
    // upwards from the bottom edge, linear (mode 3).
    void Prepare(const QRect& endRect, int duration);
    void Start();

    int Mode() const { return mode_; }
    QRect StartRect() const { return startRect_; }
    QRect EndRect() const { return endRect_; }
    // Test seams: the running phase's animation (null between phases), and a stay time used in
    // place of every duration while at or above 0 (-1 restores them).
    QPropertyAnimation* CurrentAnimation() const { return animation_; }
    static void SetStayTimeForTest(int msecs);

public slots:
    void OnStartClosing();
    void OnRaisingFinished();
    void OnClosingFinished();

private:
    void Animate(const QRect& from, const QRect& to, int msecs, int easing, void (Raising::*next)());

    int duration_ = 0;
    int mode_ = 0;
    int animate_ = 0;
    QRect startRect_;
    QRect endRect_;
    QPointer<QPropertyAnimation> animation_;
};
