#pragma once

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QGraphicsView>

class DrawingItem;

// The canvas on which a picture is annotated before it is sent: the picture shown reduced to fit
// (never enlarged) and masked to it, pen strokes, lines, arrows, rectangles and ellipses drawn over
// it in one colour, an eraser that takes shapes off by touching them, undo and redo, and the
// picture handed back with the shapes burnt in at its own resolution. One scene unit is one pixel
// of the picture.
//
// Tools: 0 eraser, 1 pen, 2 line, 3 arrow, 4 rectangle, 5 circle; any other number draws with
// the pen. The history holds one entry per change (a shape drawn, a shape erased); undo and redo
// toggle the entry's shape on the scene, so they also work in a window that is not active.
class PaintView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit PaintView(QWidget* parent = nullptr);
    ~PaintView() override;

    void SetPixmap(const QPixmap& pixmap);
    void SetColor(const QColor& color);
    void SetTool(int tool);
    void Undo();
    void Redo();
    // The picture with the shapes now on the scene painted over it, at the picture's size. The
    // canvas's own picture keeps them as well (the preview closes after one export).
    QPixmap GetPixmap();

    QSize PictureSize() const { return pixmap_.size(); }
    int Tool() const { return tool_; }
    QColor Color() const { return color_; }
    double Scale() const { return scale_; }
    QList<DrawingItem*> UndoList() const { return undoList_; }
    QList<DrawingItem*> RedoList() const { return redoList_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QPoint ScenePoint(const QPoint& viewPos) const;
    DrawingItem* CreateItem();
    void EraseAt(const QPoint& viewPos);
    void Toggle(DrawingItem* item);
    bool Reduced() const;
    void ResetDrag();

    QPixmap pixmap_;
    QPixmap reduced_;  // the picture scaled to the view, made again on resize only
    double scale_ = 1.0;
    QColor color_;
    int penWidth_;
    int tool_ = 1;
    QPoint startPoint_{-1, -1};
    QPoint lastPoint_{-1, -1};
    QPointer<DrawingItem> currentItem_;
    QList<DrawingItem*> undoList_;
    QList<DrawingItem*> redoList_;
};
