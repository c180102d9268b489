/*
 * Paints a search field's icons and hint, and turns mouse and input-method events into clearing
 * and composition reports. The filter is parented to its QLineEdit and is deleted with it. Paint
 * records clearRect_, which the press, release and move handlers then test against, so the clear
 * icon reacts only after it has been painted once. Every event except a handled paint passes
 * through to the field.
 */
#include "chat/SearchEditFilter.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "widgets/KitStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

namespace {

// A null pixmap gives an invalid size; otherwise it gives the logical size, for example 32 by 32
// at ratio 2 becomes 16 by 16.
QSize LogicalSize(const QPixmap& pixmap)
{
    return pixmap.isNull() ? QSize() : (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).toSize();
}

}  // namespace

SearchEditFilter::SearchEditFilter(QLineEdit* edit, const QString& hint)
    : QObject(edit),
      edit_(edit),
      hint_(hint)
{
    clearPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_close_circle.png"));
    searchPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_search.png"));
    edit_->installEventFilter(this);
}

bool SearchEditFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_)
        return false;
    // Text made only of blanks counts as absent, so it shows no clear icon and gets no clear
    // handling.
    const bool textPresent = !edit_->text().trimmed().isEmpty();
    switch (event->type()) {
    // The press only records whether it hit the icon; the release clears the field only if it also
    // lands on the icon.
    case QEvent::MouseButtonPress:
        if (textPresent)
            pressedOnClear_ = clearRect_.contains(static_cast<QMouseEvent*>(event)->pos());
        return false;
    case QEvent::MouseButtonRelease:
        if (textPresent && pressedOnClear_) {
            if (clearRect_.contains(static_cast<QMouseEvent*>(event)->pos()))
                edit_->clear();
            edit_->setCursor(Qt::IBeamCursor);
            pressedOnClear_ = false;
        }
        return false;
    case QEvent::MouseMove:
        edit_->setCursor(textPresent && clearRect_.contains(static_cast<QMouseEvent*>(event)->pos())
                             ? Qt::PointingHandCursor
                             : Qt::IBeamCursor);
        return false;
    case QEvent::Paint:
        return Paint();
    // The composition is stored on every input-method event, but it is reported only when the
    // event has attributes and the field or the composition holds something.
    case QEvent::InputMethod: {
        auto* input = static_cast<QInputMethodEvent*>(event);
        composition_ = input->preeditString();
        if (!input->attributes().isEmpty() && (!edit_->text().isEmpty() || !composition_.isEmpty()))
            emit sig_Composing(edit_->text() + composition_);
        return false;
    }
    default:
        return false;
    }
}

// The filter is removed around the nested paint, so the QLineEdit's own handler draws the field
// instead of the event coming back into Paint; reinstalling puts the filter back in front.
void SearchEditFilter::PaintFieldItself()
{
    QPaintEvent paint(edit_->rect());
    edit_->removeEventFilter(this);
    QCoreApplication::sendEvent(edit_, &paint);
    edit_->installEventFilter(this);
}

// clearRect_ is recomputed on each paint, 10 pixels from the right and centred vertically. For
// example, a field 200 wide with a 16-pixel icon gives 199 − 10 − 16 + 1 = 174, so the icon spans
// 174 to 189.
bool SearchEditFilter::Paint()
{
    const QRect rect = edit_->rect();
    if (!edit_->text().trimmed().isEmpty()) {
        PaintFieldItself();
        const QSize size = LogicalSize(clearPixmap_);
        clearRect_ = QRect(rect.right() - 10 - size.width() + 1, (rect.height() - size.height()) / 2, size.width(),
                           size.height());
        QPainter painter(edit_);
        painter.drawPixmap(clearRect_, clearPixmap_);
        return true;
    }
    // Blank-only text or an active composition leaves the field to paint itself, with no icon and
    // no hint.
    if (!edit_->text().isEmpty() || !composition_.isEmpty())
        return false;
    PaintFieldItself();
    const QSize size = LogicalSize(searchPixmap_);
    const QRect icon(rect.left() + 15, (rect.height() - size.height()) / 2, size.width(), size.height());
    QPainter painter(edit_);
    painter.drawPixmap(icon, searchPixmap_);
    const QRect hint(QPoint(icon.right() + 5, rect.top()), QPoint(rect.right(), rect.bottom()));
    painter.setPen(KitStyle::Grey192());
    painter.drawText(hint, Qt::AlignLeft | Qt::AlignVCenter,
                     CommonUtil::ElideTextWithFont(painter.font(), hint_, Qt::ElideRight, hint.width(), edit_));
    return true;
}
