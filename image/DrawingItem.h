#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtWidgets/QGraphicsItem>

// One annotation shape on the drawing canvas (PaintView). The canvas creates it at a left press,
// hands it every pointer position while the button is held and tells it of the release; after
// that the shape never changes: undo, redo and the eraser only take it off the scene and put it
// back. Points are whole scene units (one unit is one pixel of the picture). The canvas owns the
// shape as its QObject parent, whether the shape is on the scene or not.
class DrawingItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // Nothing is ever painted outside `limitRect` (the picture's rectangle).
    DrawingItem(QObject* parent, const QRectF& limitRect);

    // Each returns the scene area that must be repainted.
    virtual QRectF BeginDraw(const QPointF& point) = 0;
    virtual QRectF DrawTo(const QPointF& previous, const QPointF& point) = 0;
    // Completes the extent and builds the hit shape the eraser tests against.
    virtual QRectF EndDraw(const QPointF& previous, const QPointF& point) = 0;

    void SetPen(const QColor& color, int width);
    QColor Color() const { return color_; }
    int Width() const { return width_; }

    // What has been drawn, grown by the pen width and one unit, clipped to the limit.
    QRectF boundingRect() const override;

protected:
    // Saves the painter, clips it to the bounding rectangle and sets the hints and the pen (round
    // ends, mitre joins) with no fill. The caller restores the painter.
    void PreparePainter(QPainter* painter) const;
    // The normalized rectangle of the two points; a zero rectangle when they are equal.
    static QRectF Span(const QPointF& a, const QPointF& b);

    QRectF rect_;
    QColor color_;
    int width_ = 0;
    QRectF limitRect_;
};
