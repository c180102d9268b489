#pragma once

#include "image/DrawingSpanItem.h"

// An ellipse outline inscribed in the dragged rectangle; its hit shape is the filled ellipse.
class DrawingCircleItem : public DrawingSpanItem
{
    Q_OBJECT

public:
    DrawingCircleItem(QObject* parent, const QRectF& limitRect);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QPainterPath HitPath() const override;
};
