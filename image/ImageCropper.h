#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

// Shows a picture scaled to fit over a tiled background, veils everything outside a square
// selection and lets the user move the selection (drag inside) or resize it from its corners
// (it stays square and at least 50 by 50); the cut-out is taken at the picture's full resolution.
class ImageCropper : public QWidget
{
    Q_OBJECT

public:
    // Where a point lies against a selection.
    enum Zone { kOutside = 0, kInside = 1, kTopLeft = 2, kTopRight = 3, kBottomLeft = 4, kBottomRight = 5 };

    explicit ImageCropper(QWidget* parent = nullptr);

    // The selection is left where it is.
    void SetImage(const QPixmap& pixmap);
    // The part of the picture under the selection, clipped to the picture; null without a
    // picture or when the selection covers none of it.
    QPixmap CroppedPixmap() const;
    // Brings the selection's centre back inside the widget when the widget became smaller.
    void KeepSelectionInside();

    QRect Selection() const { return selection_; }
    void SetSelection(const QRect& selection) { selection_ = selection; }

    static Zone HitTest(const QRect& rect, const QPoint& point);
    // The selection resized by dragging `corner` by (dx, dy), the opposite corner fixed; null
    // when it would turn inside out or fall below the smallest size.
    static QRect SquareResize(const QRect& rect, Zone corner, int dx, int dy);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QSize ScaledSize() const;
    QPoint ScaledOrigin(const QSize& scaled) const;
    void UpdateCursor(const QPoint& point);

    QPixmap pixmap_;
    QPixmap background_;
    QRect selection_;
    QPointF pressPoint_;
    Zone pressZone_ = kOutside;
    QRect pressSelection_;
    bool moving_ = false;
    bool resizing_ = false;
};
