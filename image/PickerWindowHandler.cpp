/*
 * Filters the picker's own events: Esc closes it, and a press followed by moves with a button held
 * drags the window. Being parented to the picker, the handler is deleted with it.
 */
#include "image/PickerWindowHandler.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

PickerWindowHandler::PickerWindowHandler(QWidget* picker)
    : QObject(picker),
      picker_(picker)
{
    picker->installEventFilter(this);
}

bool PickerWindowHandler::eventFilter(QObject* watched, QEvent* event)
{
    // Events of any other watched object are let through untouched.
    if (watched != picker_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            picker_->close();
            // Returning true consumes the Esc press, so the key goes no further once the window is
            // closing.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The press position is kept in picker coordinates, which is the point that the drag keeps
        // under the pointer.
        pressPos_ = static_cast<QMouseEvent*>(event)->pos();
        break;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() != Qt::NoButton)
            picker_->move(move->globalPos() - pressPos_);
        break;
    }
    default:
        break;
    }
    return false;
}
