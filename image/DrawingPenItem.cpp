/*
 * Records a stroke as a list of segments: each move appends one and returns only that segment's
 * grown box for repaint. The hit shape, one whole-unit box per segment, is built once at the
 * release and kept. Painting draws only the segments whose boxes meet the exposed area, and
 * zero-length segments are drawn as points.
 */
#include "image/DrawingPenItem.h"

#include <QtCore/QRect>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionGraphicsItem>

#include <cmath>

namespace {

bool IsDot(const QLineF& line)
{
    // A press with no move leaves a segment from a point to itself; it is drawn as a point, which
    // the round pen turns into a dot of its width.
    return std::abs(line.dx()) <= 1e-12 && std::abs(line.dy()) <= 1e-12;
}

QPainterPath SegmentBoxes(const QVector<QLineF>& lines)
{
    QPainterPath path;
    // Neighbouring boxes overlap at their shared end: winding keeps the overlap inside.
    path.setFillRule(Qt::WindingFill);
    for (const QLineF& line : lines)
        path.addRect(QRectF(QRect(line.p1().toPoint(), line.p2().toPoint()).normalized()));
    return path;
}

}  // namespace

DrawingPenItem::DrawingPenItem(QObject* parent, const QRectF& limitRect)
    : DrawingItem(parent, limitRect)
{
    // The exposed rectangle lets a repaint of a few new segments skip the rest of a long stroke.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

QRectF DrawingPenItem::BeginDraw(const QPointF& point)
{
    lines_.append(QLineF(point, point));
    rect_ = QRectF(point, QSizeF(0, 0));
    return boundingRect();
}

QRectF DrawingPenItem::Append(const QPointF& previous, const QPointF& point)
{
    lines_.append(QLineF(previous, point));
    rect_ = rect_.united(Span(previous, point));
    const qreal grow = width_ + 1;
    return Span(previous, point).adjusted(-grow, -grow, grow, grow).intersected(limitRect_);
}

QRectF DrawingPenItem::DrawTo(const QPointF& previous, const QPointF& point)
{
    return Append(previous, point);
}

QRectF DrawingPenItem::EndDraw(const QPointF& previous, const QPointF& point)
{
    prepareGeometryChange();
    Append(previous, point);
    shape_ = SegmentBoxes(lines_);
    return boundingRect();
}

QPainterPath DrawingPenItem::shape() const
{
    // Before the release, the shape is built from the segments again on each call.
    return shape_.isEmpty() ? SegmentBoxes(lines_) : shape_;
}

void DrawingPenItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    PreparePainter(painter);
    const qreal grow = width_ + 1;
    const QRectF exposed =
        option && !option->exposedRect.isEmpty() ? option->exposedRect.adjusted(-grow, -grow, grow, grow) : boundingRect();
    QVector<QLineF> strokes;
    QVector<QPointF> dots;
    for (const QLineF& line : qAsConst(lines_)) {
        // The half-unit margin gives a dot's empty span an area, so the dot can still meet the
        // exposed rectangle.
        if (!Span(line.p1(), line.p2()).adjusted(-0.5, -0.5, 0.5, 0.5).intersects(exposed))
            continue;
        if (IsDot(line))
            dots.append(line.p1());
        else
            strokes.append(line);
    }
    painter->drawLines(strokes);
    painter->drawPoints(dots.constData(), dots.size());
    painter->restore();
}
