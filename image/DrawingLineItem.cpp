/*
 * Tests hits against an open path from the start to the end, so only the segment itself is hit,
 * and paints it with the shared pen.
 */
#include "image/DrawingLineItem.h"

#include <QtGui/QPainter>

DrawingLineItem::DrawingLineItem(QObject* parent, const QRectF& limitRect)
    : DrawingSpanItem(parent, limitRect)
{
}

QPainterPath DrawingLineItem::HitPath() const
{
    QPainterPath path;
    path.moveTo(start_);
    path.lineTo(end_);
    return path;
}

void DrawingLineItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PreparePainter(painter);
    painter->drawLine(start_, end_);
    painter->restore();
}
