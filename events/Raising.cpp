/*
 * Slides a popup through a chain of animations on its geometry. Prepare picks the mode and the two
 * rectangles. Start grows the popup from the collapsed rectangle to its final one, and
 * OnRaisingFinished waits the stay time. OnStartClosing shrinks it back, and OnClosingFinished
 * closes it. Prepare must run before Start.
 */
#include "events/Raising.h"

#include "app/UserConfig.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

namespace {
int g_stayTimeForTest = -1;
}  // namespace

Raising::Raising(QWidget* popup)
    : QObject(popup)
{
}

Raising::~Raising() = default;

void Raising::SetStayTimeForTest(int msecs)
{
    g_stayTimeForTest = msecs;
}

void Raising::Prepare(const QRect& endRect, int duration)
{
    UserConfig* config = UserConfig::GetInstance();
    const bool eased = config && config->PushAnimation() == 1;
    mode_ = eased ? 2 : 3;
    animate_ = eased ? 1 : 0;
    duration_ = duration;
    auto* popup = qobject_cast<QWidget*>(parent());
    if (!popup)
        return;
    // Lets the geometry animation reach zero width or height.
    popup->setMinimumSize(0, 0);
    endRect_ = endRect;
    // Example: an end rectangle from (100,200) to (399,299) starts in mode 2 as a zero-width strip
    // at x 399, or in mode 3 as a zero-height strip at y 299.
    if (mode_ == 2)
        startRect_ = QRect(QPoint(endRect.right(), endRect.top()), QPoint(endRect.right() - 1, endRect.bottom()));
    else
        startRect_ = QRect(QPoint(endRect.left(), endRect.bottom()), QPoint(endRect.right(), endRect.bottom() - 1));
}

void Raising::Start()
{
    if (animate_)
        Animate(startRect_, endRect_, 900, QEasingCurve::InOutBack, &Raising::OnRaisingFinished);
    else
        Animate(startRect_, endRect_, 500, QEasingCurve::Linear, &Raising::OnRaisingFinished);
}

void Raising::OnRaisingFinished()
{
    // A test stay time of 0 or more replaces duration_.
    QTimer::singleShot(g_stayTimeForTest >= 0 ? g_stayTimeForTest : duration_, this, &Raising::OnStartClosing);
}

void Raising::OnStartClosing()
{
    Animate(endRect_, startRect_, 500, QEasingCurve::Linear, &Raising::OnClosingFinished);
}

void Raising::OnClosingFinished()
{
    if (auto* popup = qobject_cast<QWidget*>(parent()))
        popup->close();
}

void Raising::Animate(const QRect& from, const QRect& to, int msecs, int easing, void (Raising::*next)())
{
    auto* popup = qobject_cast<QWidget*>(parent());
    if (!popup)
        return;
    // Owned by this object, so that it stops with the popup.
    auto* animation = new QPropertyAnimation(popup, "geometry", this);
    animation->setDuration(msecs);
    animation->setEasingCurve(QEasingCurve::Type(easing));
    animation->setStartValue(from);
    animation->setEndValue(to);
    connect(animation, &QAbstractAnimation::finished, this, next);
    animation_ = animation;
    // The animation is deleted when it stops, which clears animation_ between phases.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
