#pragma once

#include "image/DrawingItem.h"

#include <QtCore/QLineF>
#include <QtCore/QVector>
#include <QtGui/QPainterPath>

// A free-hand stroke: one segment per pointer move; a click leaves a dot of the pen width.
class DrawingPenItem : public DrawingItem
{
    Q_OBJECT

public:
    DrawingPenItem(QObject* parent, const QRectF& limitRect);

    QRectF BeginDraw(const QPointF& point) override;
    // Only the new segment's area needs repainting.
    QRectF DrawTo(const QPointF& previous, const QPointF& point) override;
    QRectF EndDraw(const QPointF& previous, const QPointF& point) override;

    const QVector<QLineF>& Lines() const { return lines_; }

    // One whole-unit rectangle per segment (ends included).
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF Append(const QPointF& previous, const QPointF& point);

    QVector<QLineF> lines_;
    QPainterPath shape_;  // built at the release; the eraser asks for it on every move
};
