#include "app/DialogPositioner.h"

#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"

#include <QtCore/QEvent>
#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

DialogPositioner::DialogPositioner(QWidget* dialog, QRect* lastRect)
    : QObject(dialog)
    , dialog_(dialog)
    , lastRect_(lastRect)
{
    if (dialog_ && dialog_->isWindow() && lastRect_)
        dialog_->installEventFilter(this);
}

DialogPositioner::~DialogPositioner()
{
    // A dialog deleted while open (with its parent, at logout) sends no Close: forget it too,
    // or every later dialog of this kind would cascade from a window that is gone.
    if (open_ && lastRect_)
        *lastRect_ = QRect();
}

void DialogPositioner::Place(const QByteArray& savedGeometry)
{
    if (!dialog_ || !dialog_->isWindow() || !lastRect_)
        return;
    if (lastRect_->isNull()) {
        if (savedGeometry.isEmpty()) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            if (screen) {
                const QRect area = screen->geometry();
                const QRect frame = dialog_->frameGeometry();
                const QPoint screenCentre((area.left() + area.right()) / 2,
                                          (area.top() + area.bottom()) / 2);
                const QPoint dialogCentre((frame.left() + frame.right()) / 2,
                                          (frame.top() + frame.bottom()) / 2);
                dialog_->move(dialog_->pos() + (screenCentre - dialogCentre));
            }
        } else {
            CommonUtil::RestoreGeometry(dialog_, savedGeometry);
        }
    } else {
        const int step = DpiUtil::Scale(25);
        dialog_->setGeometry(lastRect_->translated(step, step));
    }
    CommonUtil::MoveIntoScreen(dialog_);
}

bool DialogPositioner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dialog_ && lastRect_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (dialog_->isVisible())
                *lastRect_ = dialog_->geometry();
            break;
        case QEvent::Show:
            open_ = true;
            *lastRect_ = dialog_->geometry();
            // Showing sends its Move and Resize before the window is visible, and the window
            // system may still adjust the position right after: take the settled geometry too.
            QTimer::singleShot(0, this, [this]() {
                if (open_ && dialog_->isVisible())
                    *lastRect_ = dialog_->geometry();
            });
            break;
        case QEvent::Close:
            open_ = false;
            *lastRect_ = QRect();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
