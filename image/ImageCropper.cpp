/*
 * Lets the user pick a square area over a picture scaled into the widget, and returns that area
 * cut from the full-size picture. A left press inside the selection saves it in pressSelection_
 * and starts a move, or a resize when the press is on a corner. Each later mouse move rebuilds the
 * selection from that saved copy and the total offset since the press, so errors do not build up
 * across moves. paintEvent letterboxes the picture through ScaledOrigin, and CroppedPixmap
 * reverses that same mapping, so the two must stay in step.
 */
#include "image/ImageCropper.h"

#include "image/ImageStyle.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cstdlib>

namespace {

// The test is strict: with a tolerance of 10, a point 9 pixels from an edge is near it and one 10
// pixels away is not.
bool Near(int a, int b)
{
    return std::abs(a - b) < PaintStyle::kCropperEdgeTolerance;
}

}  // namespace

// The selection starts at 170 by 170 in the top-left corner, and showEvent centres it. Mouse
// tracking lets mouseMoveEvent update the cursor while no button is held.
ImageCropper::ImageCropper(QWidget* parent)
    : QWidget(parent)
    , background_(QString::fromLatin1(PaintStyle::kCropBackground))
    , selection_(QPoint(0, 0), CROPPER_INITIAL_CROP_SIZE)
{
    setObjectName(QStringLiteral("ImageCropper"));
    setMinimumSize(CROPPER_MIN_WIDGET_SIZE);
    setMouseTracking(true);
}

void ImageCropper::SetImage(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    update();
}

// Only the four corners act as handles. A point near a single edge counts as kOutside, so a press
// there neither moves nor resizes. For a 170-square at the origin (right and bottom 169), (5,5)
// gives kTopLeft, (85,5) gives kOutside and (85,85) gives kInside. Corners are tested in this
// order, so on a selection narrower than twice the tolerance the top-left and bottom-left win.
ImageCropper::Zone ImageCropper::HitTest(const QRect& rect, const QPoint& point)
{
    if (!rect.contains(point))
        return kOutside;
    const bool top = Near(point.y(), rect.top());
    const bool bottom = Near(point.y(), rect.bottom());
    const bool left = Near(point.x(), rect.left());
    const bool right = Near(point.x(), rect.right());
    if (top && left)
        return kTopLeft;
    if (bottom && left)
        return kBottomLeft;
    if (top && right)
        return kTopRight;
    if (bottom && right)
        return kBottomRight;
    if (left || right || top || bottom)
        return kOutside;
    return kInside;
}

// One step s moves both edges at the chosen corner, so the result stays square. Each case takes
// the axis that grows it more or shrinks it less. Top-left dragged by (20, 5) gives s = min = 5,
// so it shrinks by 5 per side. Top-right dragged by (10, -30) gives s = max(10, 30) = 30, so it
// grows by 30. kInside and kOutside give a null rectangle.
QRect ImageCropper::SquareResize(const QRect& rect, Zone corner, int dx, int dy)
{
    QRect result = rect;
    switch (corner) {
    case kTopLeft: {
        const int s = qMin(dx, dy);
        result.setLeft(result.left() + s);
        result.setTop(result.top() + s);
        break;
    }
    case kTopRight: {
        const int s = qMax(dx, -dy);
        result.setRight(result.right() + s);
        result.setTop(result.top() - s);
        break;
    }
    case kBottomLeft: {
        const int s = qMax(-dx, dy);
        result.setLeft(result.left() - s);
        result.setBottom(result.bottom() + s);
        break;
    }
    case kBottomRight: {
        const int s = qMax(dx, dy);
        result.setRight(result.right() + s);
        result.setBottom(result.bottom() + s);
        break;
    }
    default:
        return QRect();
    }
    // QRect width counts both edges, so a selection from left 0 to right 49 is exactly the 50
    // allowed.
    if (result.left() >= result.right() || result.top() >= result.bottom()
        || result.width() < CROPPER_MIN_CROP_SIZE.width() || result.height() < CROPPER_MIN_CROP_SIZE.height())
        return QRect();
    return result;
}

void ImageCropper::UpdateCursor(const QPoint& point)
{
    // Edges and points outside fall to the arrow, matching HitTest, which offers no edge handles.
    switch (HitTest(selection_, point)) {
    case kInside:
        setCursor(moving_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        break;
    case kTopLeft:
    case kBottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case kTopRight:
    case kBottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void ImageCropper::mousePressEvent(QMouseEvent* event)
{
    // The snapshot is taken on every press, whatever the button, because moves are measured from
    // it.
    pressSelection_ = selection_;
    // contains includes the border, so corner points on the outline start a resize.
    if (event->button() == Qt::LeftButton && pressSelection_.contains(event->pos())) {
        pressPoint_ = event->localPos();
        pressZone_ = HitTest(pressSelection_, event->pos());
        if (pressZone_ == kInside) {
            moving_ = true;
            UpdateCursor(event->pos());
        } else if (pressZone_ != kOutside) {
            resizing_ = true;
        }
    }
    update();
}

void ImageCropper::mouseReleaseEvent(QMouseEvent*)
{
    moving_ = false;
    resizing_ = false;
}

// A move outside the widget ends any drag at once; the user must press again to resume.
void ImageCropper::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (!rect().contains(pos)) {
        moving_ = false;
        resizing_ = false;
        UpdateCursor(pos);
        return;
    }
    // The offset from the press point is truncated toward zero, and the selection is rebuilt from
    // pressSelection_ each time.
    const QPointF offset = event->localPos() - pressPoint_;
    const int dx = int(offset.x());
    const int dy = int(offset.y());
    if (moving_) {
        // Moves are not clamped, so the selection may leave the widget; CroppedPixmap clips the
        // result to the picture.
        selection_.moveTopLeft(pressSelection_.topLeft() + QPoint(dx, dy));
        update();
    } else if (resizing_) {
        const QRect candidate = SquareResize(pressSelection_, pressZone_, dx, dy);
        // A null candidate keeps the last valid selection, so dragging past the 50-pixel minimum
        // just stops shrinking it.
        if (!candidate.isNull()) {
            selection_ = candidate;
            update();
        }
    } else {
        UpdateCursor(pos);
    }
}

QSize ImageCropper::ScaledSize() const
{
    return pixmap_.size().scaled(size(), Qt::KeepAspectRatio);
}

// When the fitted height equals the widget's, the gaps are left and right; otherwise they are
// above and below. A widget of 400 by 350 with an 800 by 400 picture gives fitted 400 by 200 and
// origin (0, 75).
QPoint ImageCropper::ScaledOrigin(const QSize& scaled) const
{
    if (scaled.height() == height())
        return QPoint((width() - scaled.width()) / 2, 0);
    return QPoint(0, (height() - scaled.height()) / 2);
}

void ImageCropper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!background_.isNull())
        painter.drawTiledPixmap(rect(), background_);
    if (!pixmap_.isNull()) {
        // Fast transformation serves the on-screen preview only; CroppedPixmap copies from pixmap_
        // itself.
        const QPixmap scaled = pixmap_.scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation);
        painter.drawPixmap(ScaledOrigin(scaled.size()), scaled);
    }
    // Everything but the selection is dimmed: the region difference splits into a few rectangles,
    // and each is filled with the half-transparent veil.
    const QRegion veil = QRegion(rect()).subtracted(QRegion(selection_));
    for (const QRect& part : veil)
        painter.fillRect(part, PaintStyle::CropVeil());
    painter.setPen(QPen(QBrush(PaintStyle::CropFrame()), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(selection_);
}

// This runs on each show, so the selection is recentred every time the widget appears. For a
// widget of 400 by 350 the centre is (199, 174), so a 170-square goes to (114, 89).
void ImageCropper::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect area = rect();
    selection_.moveTopLeft(QPoint((area.left() + area.right()) / 2 - selection_.width() / 2,
                                  (area.top() + area.bottom()) / 2 - selection_.height() / 2));
}

// Only the right and bottom edges are checked. A centre past either is pulled onto that edge, so
// up to half the selection may still stick out.
void ImageCropper::KeepSelectionInside()
{
    const QRect area = rect();
    const QPoint centre = selection_.center();
    if (area.right() < centre.x())
        selection_.moveCenter(QPoint(area.right(), centre.y()));
    if (area.bottom() < selection_.center().y())
        selection_.moveCenter(QPoint(selection_.center().x(), area.bottom()));
    update();
}

QPixmap ImageCropper::CroppedPixmap() const
{
    // Repeats ScaledOrigin's arithmetic in floating point to turn widget coordinates back into
    // picture pixels.
    const QSize scaled = ScaledSize();
    if (pixmap_.isNull() || scaled.isEmpty())
        return QPixmap();
    double ox = 0;
    double oy = 0;
    if (height() == scaled.height())
        ox = (width() - scaled.width()) * 0.5;
    else
        oy = (height() - scaled.height()) * 0.5;
    // For a widget of 400 by 350 and a picture of 800 by 400, the scaled size is 400 by 200, oy is
    // 75 and fx = fy = 2. A selection (114, 89, 170, 170) then maps to (228, 28, 340, 340).
    const double fx = double(pixmap_.width()) / scaled.width();
    const double fy = double(pixmap_.height()) / scaled.height();
    const QRect part(int((selection_.left() - ox) * fx), int((selection_.top() - oy) * fy),
                     int(selection_.width() * fx), int(selection_.height() * fy));
    // Parts over the letterbox bands or past the picture are dropped, so the result may be smaller
    // than the selection and need not be square.
    const QRect covered = part.intersected(pixmap_.rect());
    // QPixmap::copy of an empty rectangle would copy the whole picture.
    if (covered.isEmpty())
        return QPixmap();
    return pixmap_.copy(covered);
}
