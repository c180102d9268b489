/*
 * Shows a picture in a graphics scene whose units are the picture's pixels, and lets the user draw
 * shapes over it. A left press makes a DrawingItem for the current tool. Each move repaints the
 * rectangle that the item's DrawTo returns. The release adds the item to the undo list, or drops
 * it if it was only a click. The eraser, Undo and Redo move items between undoList_ and redoList_
 * and add them to the scene or take them off it. resizeEvent works out the scale, a reduced copy
 * of the picture and a mask; drawBackground paints the picture under the shapes; GetPixmap burns
 * the shapes into pixmap_.
 */
#include "image/PaintView.h"

#include "image/DrawingArrowItem.h"
#include "image/DrawingCircleItem.h"
#include "image/DrawingLineItem.h"
#include "image/DrawingPenItem.h"
#include "image/DrawingRectItem.h"
#include "image/ImageStyle.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QGraphicsScene>

namespace {
// Marks startPoint_ and lastPoint_ while no drag is under way; the move and release handlers test
// startPoint_ against it before touching currentItem_.
constexpr QPoint kIdle(-1, -1);
}  // namespace

PaintView::PaintView(QWidget* parent)
    : QGraphicsView(parent)
    , color_(PaintStyle::DefaultPaintColor())
    , penWidth_(PaintStyle::kPenWidth)
{
    setObjectName(QStringLiteral("PaintView"));
    auto* scene = new QGraphicsScene(this);
    // A handful of shapes that grow while drawn: a linear search finds them at their present size.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With tracking on, move events arrive even with no button held, which is why mouseMoveEvent
    // checks for the left button itself.
    viewport()->setMouseTracking(true);
    // Sets the cursor for the starting tool: 1, the pen, which gets the arrow cursor.
    SetTool(tool_);
}

// The shapes are children of the canvas; the scene goes first so that it does not delete the
// shapes standing on it a second time.
PaintView::~PaintView()
{
    // The list is taken once before the loop, so removing items does not disturb the iteration.
    const QList<QGraphicsItem*> items = scene()->items();
    for (QGraphicsItem* item : items)
        scene()->removeItem(item);
}

void PaintView::SetPixmap(const QPixmap& pixmap)
{
    // The old reduced copy belongs to the previous picture, so it is dropped. scale_, the
    // transform and the mask stay as they are until the next resizeEvent.
    pixmap_ = pixmap;
    reduced_ = QPixmap();
    // The scene rectangle is the picture's pixel rectangle, so shapes are limited to the picture
    // and GetPixmap renders it 1:1.
    scene()->setSceneRect(QRectF(pixmap_.rect()));
    updateGeometry();
}

void PaintView::SetColor(const QColor& color)
{
    // Only shapes begun after this call get the new colour; the pen is set on an item when the
    // press creates it.
    color_ = color;
}

// Tool 0 and any number outside 1 to 5 fall to the default branch and get the open hand cursor.
void PaintView::SetTool(int tool)
{
    tool_ = tool;
    switch (tool) {
    case PaintStyle::kPen:
    case PaintStyle::kLine:
    case PaintStyle::kArrow:
        viewport()->setCursor(Qt::ArrowCursor);
        break;
    case PaintStyle::kRectangle:
    case PaintStyle::kCircle:
        viewport()->setCursor(Qt::CrossCursor);
        break;
    default:
        viewport()->setCursor(Qt::OpenHandCursor);
        break;
    }
}

QPoint PaintView::ScenePoint(const QPoint& viewPos) const
{
    // Goes through the view's scaling and rounds to whole picture pixels. At scale 0.5, one view
    // pixel of mouse travel is two picture pixels.
    return mapToScene(viewPos).toPoint();
}

DrawingItem* PaintView::CreateItem()
{
    // Every shape gets the scene rectangle as its limit. The eraser never gets here, because
    // mousePressEvent returns before calling this.
    const QRectF limit = scene()->sceneRect();
    switch (tool_) {
    case PaintStyle::kLine:
        return new DrawingLineItem(this, limit);
    case PaintStyle::kArrow:
        return new DrawingArrowItem(this, limit);
    case PaintStyle::kRectangle:
        return new DrawingRectItem(this, limit);
    case PaintStyle::kCircle:
        return new DrawingCircleItem(this, limit);
    default:
        return new DrawingPenItem(this, limit);
    }
}

void PaintView::ResetDrag()
{
    startPoint_ = lastPoint_ = kIdle;
    // currentItem_ is a QPointer, so it also reads null if the item is deleted elsewhere while a
    // drag is under way.
    currentItem_ = nullptr;
}

void PaintView::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first so the scene still sees the event; only the left button draws or
    // erases.
    QGraphicsView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (tool_ == PaintStyle::kEraser) {
        viewport()->setCursor(Qt::ClosedHandCursor);
        EraseAt(event->pos());
        return;
    }
    // Both points start at the press, so the first DrawTo segment begins there. The pen is set
    // before BeginDraw and the item goes onto the scene after it.
    startPoint_ = lastPoint_ = ScenePoint(event->pos());
    DrawingItem* item = CreateItem();
    item->SetPen(color_, penWidth_);
    currentItem_ = item;
    item->BeginDraw(startPoint_);
    scene()->addItem(item);
}

void PaintView::mouseMoveEvent(QMouseEvent* event)
{
    QGraphicsView::mouseMoveEvent(event);
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (tool_ == PaintStyle::kEraser) {
        EraseAt(event->pos());
        return;
    }
    // Covers moves that follow a press the eraser handled, or a press from before the last
    // release.
    if (startPoint_ == kIdle || !currentItem_)
        return;
    const QPoint point = ScenePoint(event->pos());
    // DrawTo returns the area the new segment changed, from the previous point to this one. Only
    // that area is invalidated on all layers, and lastPoint_ then advances so the next segment
    // joins on.
    scene()->invalidate(currentItem_->DrawTo(lastPoint_, point), QGraphicsScene::AllLayers);
    lastPoint_ = point;
}

void PaintView::mouseReleaseEvent(QMouseEvent* event)
{
    QGraphicsView::mouseReleaseEvent(event);
    // The cursor goes back to the open hand on the release of any button.
    if (tool_ == PaintStyle::kEraser) {
        viewport()->setCursor(Qt::OpenHandCursor);
        return;
    }
    if (event->button() != Qt::LeftButton || startPoint_ == kIdle || !currentItem_)
        return;
    DrawingItem* item = currentItem_;
    const QPoint point = ScenePoint(event->pos());
    // Line through circle are tools 2 to 5 in the enum's order. A pen click is not caught here and
    // is kept as a shape, as is a click with any tool number above 5.
    if (point == startPoint_ && tool_ >= PaintStyle::kLine && tool_ <= PaintStyle::kCircle) {
        // A click drew nothing.
        scene()->removeItem(item);
        delete item;
        ResetDrag();
        return;
    }
    scene()->invalidate(item->EndDraw(lastPoint_, point), QGraphicsScene::AllLayers);
    // A new shape becomes one history entry and empties the redo list, so Redo cannot bring back
    // shapes undone before it.
    undoList_.append(item);
    // The shapes stay children of the canvas; they only cannot come back.
    redoList_.clear();
    ResetDrag();
}

void PaintView::EraseAt(const QPoint& viewPos)
{
    // A 3 x 3 box in view coordinates around the pointer, so a thin two-pixel stroke can be hit at
    // small scales.
    const QRect box(viewPos - QPoint(1, 1), viewPos + QPoint(1, 1));
    const QList<QGraphicsItem*> hits = items(box, Qt::IntersectsItemShape);
    if (hits.isEmpty())
        return;
    // Only the first hit is looked at. If it is not a DrawingItem, nothing is erased, even if a
    // shape lies beneath it.
    auto* item = dynamic_cast<DrawingItem*>(hits.first());
    if (!item)
        return;
    // Erasing is recorded in the undo list as well, so Undo toggles the shape back onto the scene.
    // The redo list is left as it is.
    undoList_.append(item);
    scene()->removeItem(item);
}

// By scene membership, not the item's active state: that is false in a window that is not active.
void PaintView::Toggle(DrawingItem* item)
{
    if (item->scene() == scene())
        scene()->removeItem(item);
    else
        scene()->addItem(item);
}

void PaintView::Undo()
{
    if (undoList_.isEmpty())
        return;
    // The newest entry moves to the redo list. Toggling takes a drawn shape off the scene, or puts
    // an erased shape back.
    DrawingItem* item = undoList_.takeLast();
    redoList_.append(item);
    Toggle(item);
}

void PaintView::Redo()
{
    if (redoList_.isEmpty())
        return;
    // The mirror of Undo: the entry goes back to the undo list and its shape is toggled once more.
    DrawingItem* item = redoList_.takeLast();
    undoList_.append(item);
    Toggle(item);
}

bool PaintView::Reduced() const
{
    const QRect view = rect();
    // True when either side of the picture exceeds the view; a picture smaller than the view is
    // shown at 1:1 and never enlarged.
    return pixmap_.width() > view.width() || pixmap_.height() > view.height();
}

void PaintView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (pixmap_.isNull())
        return;
    const QRect view = rect();
    scale_ = 1.0;
    if (Reduced()) {
        // The smaller of the two ratios keeps the whole picture inside. A 1200 x 800 picture in a
        // 600 x 500 view gives min(0.5, 0.625) = 0.5, and the reduced copy is 600 x 400.
        scale_ = qMin(double(view.width()) / pixmap_.width(), double(view.height()) / pixmap_.height());
        reduced_ = pixmap_.scaled(view.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        reduced_ = QPixmap();
    }
    setTransform(QTransform::fromScale(scale_, scale_));
    const double w = pixmap_.width() * scale_;
    const double h = pixmap_.height() * scale_;
    const int cx = (view.left() + view.right()) / 2;
    const int cy = (view.top() + view.bottom()) / 2;
    // The mask is a rectangle of the picture's shown size, centred on the view. Outside it the
    // widget shows nothing and receives no mouse events.
    setMask(QRegion(int(cx - w / 2), int(cy - h / 2), int(w), int(h)));
}

void PaintView::drawBackground(QPainter* painter, const QRectF& rect)
{
    // The hint bits come from PaintStyle; the grey fill covers everything outside the picture.
    painter->setRenderHints(QPainter::RenderHints(PaintStyle::kRenderHints));
    painter->fillRect(rect, COLOR_PAINT_BG);
    if (pixmap_.isNull())
        return;
    const QRectF target = scene()->sceneRect();
    if (reduced_.isNull()) {
        painter->drawPixmap(target, pixmap_, QRectF(pixmap_.rect()));
        return;
    }
    // The reduced copy already has the view's size: drawn untransformed it is a plain copy, where
    // through the view's scaling it would be resampled on every repaint.
    painter->save();
    // The scene's top-left is mapped into view pixels, then the painter's transform is dropped so
    // the reduced copy is placed there at its own size.
    const QPoint origin = mapFromScene(target.topLeft());
    painter->resetTransform();
    painter->drawPixmap(origin, reduced_);
    painter->restore();
}

QPixmap PaintView::GetPixmap()
{
    if (pixmap_.isNull())
        return QPixmap();
    // The shapes are rendered over pixmap_ itself, scene rectangle onto picture rectangle at 1:1.
    // A second call paints the shapes again over what the first call burnt in.
    QPainter painter(&pixmap_);
    const QRectF whole(pixmap_.rect());
    scene()->render(&painter, whole, whole, Qt::KeepAspectRatio);
    painter.end();
    // Implicitly shared: no copy of a large picture is made until one side changes it.
    return pixmap_;
}
