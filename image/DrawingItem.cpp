/*
 * Holds the pen and the extent shared by every drawing shape. The bounding rectangle grows the
 * extent by the pen width plus one and clips it to the picture, and painting is clipped to that
 * same rectangle.
 */
#include "image/DrawingItem.h"

#include "image/ImageStyle.h"

#include <QtGui/QPainter>

DrawingItem::DrawingItem(QObject* parent, const QRectF& limitRect)
    : QObject(parent)
    , limitRect_(limitRect)
{
}

void DrawingItem::SetPen(const QColor& color, int width)
{
    color_ = color;
    width_ = width;
}

QRectF DrawingItem::boundingRect() const
{
    const qreal grow = width_ + 1;
    // With a pen of width 3, an extent of (10, 10, 0, 0) grows by 4 on each side to (6, 6, 8, 8)
    // before clipping.
    return rect_.normalized().adjusted(-grow, -grow, grow, grow).intersected(limitRect_);
}

void DrawingItem::PreparePainter(QPainter* painter) const
{
    painter->save();
    painter->setClipRect(boundingRect(), Qt::IntersectClip);
    painter->setRenderHints(QPainter::RenderHints(PaintStyle::kRenderHints));
    // Qt::RoundCap alone would do; the cap mask strokes line ends as semicircles as well.
    painter->setPen(QPen(QBrush(color_), qreal(width_), Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
}

QRectF DrawingItem::Span(const QPointF& a, const QPointF& b)
{
    return QRectF(a, b).normalized();
}
