/*
 * Draws on top of a field that has already painted itself, using a painter the caller opened on
 * that field. The hint, the veil and the line are drawn in that order, so a disabled field's veil
 * also covers the hint.
 */
#include "login/LoginFieldPaint.h"

#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

void LoginFieldPaint::PaintOverlay(QPainter& painter, const QWidget* field)
{
    // A centred field hides its hint while it has the focus: the focused empty field keeps it.
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    if (edit && edit->hasFocus() && edit->text().isEmpty() && !edit->placeholderText().isEmpty()
        && (edit->alignment() & Qt::AlignHCenter)) {
        // The hint gets the edit's text area less two pixels on each side, and is cut with an
        // ellipsis to that width.
        const QRect area = edit->rect().marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
        painter.save();
        painter.setFont(edit->font());
        painter.setPen(edit->palette().color(QPalette::PlaceholderText));
        painter.drawText(area, int(edit->alignment()),
                         edit->fontMetrics().elidedText(edit->placeholderText(), Qt::ElideRight, area.width()));
        painter.restore();
    }
    if (!field->isEnabled())
        painter.fillRect(field->rect(), KitStyle::LoginFieldWash());
    painter.setPen(KitStyle::White());
    const int bottom = field->height() - 1;
    painter.drawLine(0, bottom, field->width() - 1, bottom);
}
