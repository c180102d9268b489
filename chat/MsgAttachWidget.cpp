#include "chat/MsgAttachWidget.h"

#include <QtGui/QPainter>

namespace {
const QColor kFill(223, 226, 228);
const QColor kTopLine(231, 231, 231);
}  // namespace

MsgAttachWidget::MsgAttachWidget(QWidget* parent)
    : QWidget(parent)
{
}

void MsgAttachWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, kFill);
    painter.setPen(kTopLine);
    painter.drawLine(area.topLeft(), area.topRight());
}
