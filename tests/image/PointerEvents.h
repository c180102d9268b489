#pragma once

// Mouse events sent straight to a widget with the buttons held given explicitly, so that a drag
// can hold one button and release another (QTest's helpers keep their own button state).

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

namespace PointerEvents {

inline void Send(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
                 Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Press(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    Send(widget, QEvent::MouseButtonPress, pos, button, button);
}

inline void Move(QWidget* widget, const QPoint& pos, Qt::MouseButtons held = Qt::LeftButton)
{
    Send(widget, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void Release(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton,
                    Qt::MouseButtons stillHeld = Qt::NoButton)
{
    Send(widget, QEvent::MouseButtonRelease, pos, button, stillHeld);
}

// Press at `from`, one move per point of `through`, release at the last point.
inline void Drag(QWidget* widget, const QPoint& from, const QVector<QPoint>& through)
{
    Press(widget, from);
    for (const QPoint& point : through)
        Move(widget, point);
    Release(widget, through.isEmpty() ? from : through.last());
}

}  // namespace PointerEvents
