/*
 * Builds the arrow from its two points. Each drag step recomputes the unit direction and normal
 * from the start to the tip, places the head's base corners back along direction plus and minus
 * normal, and widens the extent to cover the head. At the release, the hit path joins a larger
 * head to a thin band along the shaft.
 */
#include "image/DrawingArrowItem.h"

#include "image/ImageStyle.h"

#include <QtGui/QPainter>

namespace {

QPointF Along(const QPointF& origin, const QVector2D& offset, float length)
{
    return origin + (offset * length).toPointF();
}

// The sideways offset of the shaft band for the unit vector (u, v) from the tip to the start;
// near-horizontal and near-vertical shafts take fixed offsets so that the band keeps a width.
QPointF BandOffset(float u, float v)
{
    if ((u > -1.1f && u < -0.9f) || (u > -0.1f && u < 0.01f))
        return QPointF(1, -1);
    // For a horizontal shaft with the start right of the tip, back is (1, 0); (u, -v) would be (1,
    // 0), along the shaft, leaving the band no width, so (1, 1) is used.
    if ((u > 0.0f && u < 0.1f) || (u > 0.9f && u < 1.1f))
        return QPointF(1, 1);
    return QPointF(u, -v);
}

}  // namespace

DrawingArrowItem::DrawingArrowItem(QObject* parent, const QRectF& limitRect)
    : DrawingSpanItem(parent, limitRect)
{
}

void DrawingArrowItem::BuildHead()
{
    head_.clear();
    const QVector2D d(end_ - start_);
    // Both are unit vectors, so each base corner lies kArrowHead back along the shaft and
    // kArrowHead to one side, which puts the head's sides at 45 degrees.
    normal_ = QVector2D(d.y(), -d.x()).normalized();
    direction_ = d.normalized();
    const QPointF p1 = Along(end_, direction_ + normal_, -PaintStyle::kArrowHead);
    const QPointF p2 = Along(end_, direction_ - normal_, -PaintStyle::kArrowHead);
    head_ << end_ << p1 << p2 << end_;
    rect_ = rect_.united(head_.boundingRect().adjusted(-2, -2, 2, 2));
}

QRectF DrawingArrowItem::RepaintArea(const QRectF& before) const
{
    const qreal grow = PaintStyle::kArrowHead;
    // The head can reach past both the old and the new extent by up to kArrowHead, so the union is
    // grown by that much.
    return before.united(boundingRect()).adjusted(-grow, -grow, grow, grow);
}

QRectF DrawingArrowItem::DrawTo(const QPointF&, const QPointF& point)
{
    const QRectF before = boundingRect();
    end_ = point;
    rect_ = Span(start_, end_);
    BuildHead();
    return RepaintArea(before);
}

QRectF DrawingArrowItem::EndDraw(const QPointF& previous, const QPointF& point)
{
    // Building the hit path changes the bounding rectangle, so the scene is told first.
    prepareGeometryChange();
    const QRectF before = boundingRect();
    DrawTo(previous, point);
    path_ = HitPath();
    rect_ = rect_.united(path_.boundingRect());
    return RepaintArea(before);
}

QPainterPath DrawingArrowItem::HitPath() const
{
    QPolygonF head;
    head << Along(end_, direction_, 1.0f) << Along(end_, direction_ + normal_, -PaintStyle::kArrowHitHead)
         << Along(end_, direction_ - normal_, -PaintStyle::kArrowHitHead);
    head << head.first();
    const QVector2D back = QVector2D(start_ - end_).normalized();
    const QPointF o = BandOffset(back.x(), back.y());
    QPolygonF band;
    band << end_ - o << end_ + o << start_ + o << start_ - o << end_ - o;
    QPainterPath path;
    path.addPolygon(head.united(band));
    return path;
}

void DrawingArrowItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    PreparePainter(painter);
    painter->drawLine(start_, end_);
    painter->setBrush(QBrush(color_, Qt::SolidPattern));
    painter->drawPolygon(head_, Qt::OddEvenFill);
    painter->restore();
}
