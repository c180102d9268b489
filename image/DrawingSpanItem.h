#pragma once

#include "image/DrawingItem.h"

#include <QtGui/QPainterPath>

// The shapes spanned from the press point to the pointer: line, rectangle, ellipse and arrow.
// Their extent is the rectangle of the two points; the hit shape is built once, at the release.
class DrawingSpanItem : public DrawingItem
{
    Q_OBJECT

public:
    DrawingSpanItem(QObject* parent, const QRectF& limitRect);

    QRectF BeginDraw(const QPointF& point) override;
    // The area returned covers the old and the new extent: a shape dragged back shrinks.
    QRectF DrawTo(const QPointF& previous, const QPointF& point) override;
    QRectF EndDraw(const QPointF& previous, const QPointF& point) override;

    QPointF Start() const { return start_; }
    QPointF End() const { return end_; }
    QPainterPath shape() const override { return path_; }

protected:
    // The hit shape of the finished shape.
    virtual QPainterPath HitPath() const = 0;

    QPointF start_;
    QPointF end_;
    QPainterPath path_;
};
