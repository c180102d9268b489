/*
 * Paints the backing of the chat window's attachment button strip: a flat grey fill with a lighter
 * one-pixel line across its top.
 */
#include "chat/MsgAttachWidget.h"

#include "widgets/KitStyle.h"

#include <QtGui/QPainter>

MsgAttachWidget::MsgAttachWidget(QWidget* parent)
    : QWidget(parent)
{
}

void MsgAttachWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, KitStyle::CoolGrey223());
    painter.setPen(KitStyle::Grey231());
    painter.drawLine(area.topLeft(), area.topRight());
}
