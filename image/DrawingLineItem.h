#pragma once

#include "image/DrawingSpanItem.h"

// A straight line; it is hit only on the segment itself.
class DrawingLineItem : public DrawingSpanItem
{
    Q_OBJECT

public:
    DrawingLineItem(QObject* parent, const QRectF& limitRect);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QPainterPath HitPath() const override;
};
