#pragma once

#include "image/DrawingSpanItem.h"

// A rectangle outline; its hit shape is the filled rectangle.
class DrawingRectItem : public DrawingSpanItem
{
    Q_OBJECT

public:
    DrawingRectItem(QObject* parent, const QRectF& limitRect);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QPainterPath HitPath() const override;
};
