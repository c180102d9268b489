#pragma once

#include "image/DrawingSpanItem.h"

#include <QtGui/QPolygonF>
#include <QtGui/QVector2D>

// A line with a filled head on its end point: a triangle 7 units long and 14 wide at its base,
// its sides at 45 degrees to the shaft. The hit shape is a slightly larger head joined to a thin
// band along the shaft.
class DrawingArrowItem : public DrawingSpanItem
{
    Q_OBJECT

public:
    DrawingArrowItem(QObject* parent, const QRectF& limitRect);

    QRectF DrawTo(const QPointF& previous, const QPointF& point) override;
    QRectF EndDraw(const QPointF& previous, const QPointF& point) override;

    // The tip, the two base corners and the tip again.
    QPolygonF Head() const { return head_; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QPainterPath HitPath() const override;

private:
    void BuildHead();
    // Its head as well reaches past the shaft's rectangle.
    QRectF RepaintArea(const QRectF& before) const;

    QPolygonF head_;
    QVector2D normal_;
    QVector2D direction_;
};
