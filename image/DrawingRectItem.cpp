/*
 * Tests hits against the filled rectangle of the extent, so a click inside it hits, and paints
 * only the outline from the start to the end.
 */
#include "image/DrawingRectItem.h"

#include <QtGui/QPainter>

DrawingRectItem::DrawingRectItem(QObject* parent, const QRectF& limitRect)
    : DrawingSpanItem(parent, limitRect)
{
}

QPainterPath DrawingRectItem::HitPath() const
{
    QPainterPath path;
    path.addRect(rect_);
    return path;
}

void DrawingRectItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PreparePainter(painter);
    painter->drawRect(QRectF(start_, end_));
    painter->restore();
}
