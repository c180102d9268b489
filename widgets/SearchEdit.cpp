/*
 * Draws its magnifier, guide text and clear button itself by filtering its own events. Paint
 * events go to Paint, mouse events track presses and releases on the clear button, and
 * input-method events record the text being composed. The clear button's rectangle is stored when
 * it is painted and read by the mouse handling, so hit tests follow the last painted position.
 */
#include "widgets/SearchEdit.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "widgets/KitStyle.h"

#include <QtGui/QInputMethodEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {

// The rectangle of `size` at `left`, centred vertically in `bounds` as the painted icons are.
QRect CentredAt(int left, const QSize& size, const QRect& bounds)
{
    // Example: bounds from y 0 to 29 and a 16-pixel icon give a top of 14 - 7 = 7, so the icon
    // spans 7 to 22.
    return QRect(QPoint(left, (bounds.top() + bounds.bottom()) / 2 - (size.height() - 1) / 2), size);
}

}  // namespace

SearchEdit::SearchEdit(QWidget* parent)
    : QLineEdit(parent),
      clearPressed_(false)
{
    clearPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png"));
    searchPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_search.png"));
    // The right text margin is the clear icon's width plus 10, so text stops before the button.
    CommonUtil::SetLineEditStyle(this, KitStyle::InputFillRgb(), 5, 0, clearPixmap_.width() + 10, 0);
    installEventFilter(this);
}

bool SearchEdit::IsBlank() const
{
    return text().trimmed().isEmpty();
}

bool SearchEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QLineEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        return Paint(watched, event);
    case QEvent::MouseButtonPress:
        if (!IsBlank())
            clearPressed_ = clearRect_.contains(static_cast<QMouseEvent*>(event)->pos());
        break;
    case QEvent::MouseButtonRelease:
        if (!IsBlank() && clearPressed_) {
            if (clearRect_.contains(static_cast<QMouseEvent*>(event)->pos())) {
                clear();
                emit sig_deleteClicked();
            }
            // Any armed release restores the text cursor, whether or not it cleared the field.
            setCursor(Qt::IBeamCursor);
            clearPressed_ = false;
        }
        break;
    case QEvent::MouseMove: {
        const bool onButton = !IsBlank() && clearRect_.contains(static_cast<QMouseEvent*>(event)->pos());
        setCursor(onButton ? Qt::PointingHandCursor : Qt::IBeamCursor);
        break;
    }
    case QEvent::InputMethod:
        preeditText_ = static_cast<QInputMethodEvent*>(event)->preeditString();
        break;
    default:
        break;
    }
    return QLineEdit::eventFilter(watched, event);
}

bool SearchEdit::Paint(QObject* watched, QEvent* event)
{
    const QRect bounds = rect();
    if (!IsBlank()) {
        // The line edit paints itself first, and the icon is drawn over it.
        watched->event(event);
        QRect button(QPoint(0, 0), clearPixmap_.size());
        button.moveRight(bounds.right() - 10);
        button = CentredAt(button.left(), button.size(), bounds);
        clearRect_ = button;
        QPainter painter(this);
        painter.drawPixmap(button, clearPixmap_);
        return true;
    }
    if (text().isEmpty() && preeditText_.isEmpty()) {
        watched->event(event);
        const QRect magnifier = CentredAt(bounds.left() + 10, searchPixmap_.size(), bounds);
        QPainter painter(this);
        painter.drawPixmap(magnifier, searchPixmap_);
        if (!guideText_.isEmpty())
            CommonUtil::DrawTextWithFont(&painter, QRect(QPoint(magnifier.right() + 5, bounds.top()), bounds.bottomRight()),
                                         Qt::AlignLeft | Qt::AlignVCenter, guideText_, painter.font(), KitStyle::Grey192());
        return true;
    }
    // Text that is blank but not empty, or text being composed, gets only the default painting.
    return false;
}
