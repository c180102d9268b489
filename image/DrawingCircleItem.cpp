/*
 * Tests hits against the filled ellipse of the extent, so a click inside the ellipse hits it, but
 * paints only its outline between the two points.
 */
#include "image/DrawingCircleItem.h"

#include <QtGui/QPainter>

DrawingCircleItem::DrawingCircleItem(QObject* parent, const QRectF& limitRect)
    : DrawingSpanItem(parent, limitRect)
{
}

QPainterPath DrawingCircleItem::HitPath() const
{
    QPainterPath path;
    path.addEllipse(rect_);
    return path;
}

void DrawingCircleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PreparePainter(painter);
    painter->drawEllipse(QRectF(start_, end_));
    painter->restore();
}
