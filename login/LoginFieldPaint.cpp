#include "login/LoginFieldPaint.h"

#include "widgets/KitStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

void LoginFieldPaint::PaintOverlay(QPainter& painter, const QWidget* field)
{
    if (!field->isEnabled())
        painter.fillRect(field->rect(), KitStyle::LoginFieldWash());
    painter.setPen(Qt::white);
    const int bottom = field->height() - 1;
    painter.drawLine(0, bottom, field->width() - 1, bottom);
}
