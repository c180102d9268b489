/*
 * Draws the item view's drop indicator itself and passes every other primitive to the wrapped
 * style. A drop onto a row gives a rectangle with height, which is outlined; a drop between rows
 * gives a zero-height rectangle, drawn as a line along its top.
 */
#include "feed/groups/TestStyle.h"

#include "feed/groups/FeedGroupStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyleOption>

TestStyle::TestStyle(QStyle* style) : QProxyStyle(style) {}

void TestStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (element != PE_IndicatorItemViewItemDrop || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(FeedGroupStyle::DropMarker(), FeedGroupStyle::kDropPen));
    painter->setBrush(Qt::NoBrush);
    const QRect rect = option->rect;
    if (rect.height() > 0)
        painter->drawRect(rect);
    else
        painter->drawLine(rect.topLeft(), rect.topRight());
    painter->restore();
}
