/*
 * Tracks the press point and the current pointer. Each move resets the extent to their rectangle
 * and returns the old and new bounds united; the release also builds the subclass's hit path,
 * once.
 */
#include "image/DrawingSpanItem.h"

DrawingSpanItem::DrawingSpanItem(QObject* parent, const QRectF& limitRect)
    : DrawingItem(parent, limitRect)
{
}

QRectF DrawingSpanItem::BeginDraw(const QPointF& point)
{
    start_ = end_ = point;
    rect_ = QRectF(point, QSizeF(0, 0));
    return boundingRect();
}

QRectF DrawingSpanItem::DrawTo(const QPointF&, const QPointF& point)
{
    const QRectF before = boundingRect();
    end_ = point;
    rect_ = Span(start_, end_);
    return before.united(boundingRect());
}

QRectF DrawingSpanItem::EndDraw(const QPointF& previous, const QPointF& point)
{
    prepareGeometryChange();
    const QRectF area = DrawTo(previous, point);
    path_ = HitPath();
    return area.united(boundingRect());
}
