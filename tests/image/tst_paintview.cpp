// The annotation shapes and the drawing canvas: geometry and hit shapes of the shapes, drawing
// with each tool, the eraser, undo and redo in a window that is never activated, the fit of a
// large picture and the export at the picture's own size.

#include "PointerEvents.h"

#include "image/DrawingArrowItem.h"
#include "image/DrawingCircleItem.h"
#include "image/DrawingLineItem.h"
#include "image/DrawingPenItem.h"
#include "image/DrawingRectItem.h"
#include "image/PaintView.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QGraphicsScene>

namespace {

// Tests for the annotation shapes and the PaintView canvas. The shapes are driven directly through
// BeginDraw, DrawTo and EndDraw inside a limit rectangle, and their head, segments, hit shape and
// bounding box are checked. The canvas is driven with pointer events on its viewport, mapped from
// picture coordinates by the Canvas helper, and is never shown. Tools are chosen by number; the
// data rows use 0 for the eraser, 1 pen, 2 line, 3 arrow, 4 rectangle and 5 circle. Results are
// read from the scene item count, the undo and redo lists, and the exported pixmap, whose
// non-white pixels MarkedIn counts in a given area.
QPixmap Blank(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::white);
    return pixmap;
}

// A pixel counts as red if red is strong and green and blue are both low. Pixels blended with the
// white background still count.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

bool IsMarked(QRgb pixel)
{
    // Any pixel that is not pure white counts, including pale blended ones.
    return pixel != qRgb(255, 255, 255);
}

// Count of pixels of the picture in `area` that are no longer white.
int MarkedIn(const QImage& image, const QRect& area)
{
    int count = 0;
    // The area is clipped to the image first, so rectangles reaching past its edges read no pixel
    // outside it.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += IsMarked(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// A canvas of a 200 x 100 white picture, never shown (so never activated).
struct Canvas
{
    PaintView view;
    // Tool 1, the pen, unless a test asks for another.
    Canvas(int tool = 1)
    {
        view.SetPixmap(Blank(200, 100));
        view.SetTool(tool);
    }
    QWidget* Port() { return view.viewport(); }
    // Maps a point of the picture (scene coordinates) to viewport coordinates, since the pointer
    // events go to the viewport.
    QPoint At(int x, int y) const { return view.mapFromScene(QPointF(x, y)); }
    // Press at the start, one move to the end, then release there.
    void Drag(QPoint from, QPoint to) { PointerEvents::Drag(view.viewport(), At(from.x(), from.y()), {At(to.x(), to.y())}); }
    // A click is a drag with no moves: press and release on the same point.
    void Click(int x, int y) { PointerEvents::Drag(view.viewport(), At(x, y), {}); }
    // The picture itself is not counted: a canvas with nothing drawn reports 0.
    int OnScene() const { return view.scene()->items().size(); }
};

}  // namespace

class TestPaintView : public QObject
{
    Q_OBJECT

private slots:
    void arrowHeadAndHitShape();
    void arrowWithoutLengthCollapses();
    void shapesStayInsideTheLimit();
    void clickWithEachTool_data();
    void clickWithEachTool();
    void dragBackToThePressPointDiscards();
    void undoRedoOfDrawAndErase();
    void eraserHits_data();
    void eraserHits();
    void eraserTakesOneShapePerMove();
    void toolCursors_data();
    void toolCursors();
    void largePictureFitsAndExportsAtFullSize();
    void strokePastTheEdgePaintsNothingOutside();
    void colourChangesOnlyLaterShapes();
};

void TestPaintView::arrowHeadAndHitShape()
{
    DrawingArrowItem arrow(nullptr, QRectF(-200, -200, 400, 400));
    arrow.SetPen(Qt::red, 2);
    arrow.BeginDraw(QPointF(0, 0));
    arrow.DrawTo(QPointF(0, 0), QPointF(60, 0));
    arrow.EndDraw(QPointF(60, 0), QPointF(100, 0));
    // The head is a closed polygon. It starts at the end point (100, 0), has two barbs 7 back and
    // 7 to each side, and repeats its first point.
    QCOMPARE(arrow.Head(), QPolygonF({QPointF(100, 0), QPointF(93, 7), QPointF(93, -7), QPointF(100, 0)}));
    const QPainterPath hit = arrow.shape();
    // The hit shape covers both the head and the shaft...
    QVERIFY(hit.contains(QPointF(95, 0)));
    QVERIFY(hit.contains(QPointF(50, 0)));
    // ...but not a point 5 pixels to the side of the shaft.
    QVERIFY(!hit.contains(QPointF(50, 5)));
    QVERIFY(arrow.boundingRect().contains(QRectF(93, -7, 7, 14)));
}

void TestPaintView::arrowWithoutLengthCollapses()
{
    DrawingArrowItem arrow(nullptr, QRectF(0, 0, 100, 100));
    arrow.SetPen(Qt::red, 2);
    arrow.BeginDraw(QPointF(40, 30));
    arrow.EndDraw(QPointF(40, 30), QPointF(40, 30));
    const QPolygonF head = arrow.Head();
    // With no length, all four head points collapse onto the start point.
    QCOMPARE(head.size(), 4);
    for (const QPointF& point : head)
        QCOMPARE(point, QPointF(40, 30));
}

void TestPaintView::shapesStayInsideTheLimit()
{
    const QRectF limit(0, 0, 100, 50);
    DrawingPenItem pen(nullptr, limit);
    pen.SetPen(Qt::red, 2);
    pen.BeginDraw(QPointF(90, 40));
    pen.DrawTo(QPointF(90, 40), QPointF(130, 80));
    pen.EndDraw(QPointF(130, 80), QPointF(140, 90));
    // The stroke runs past the limit toward (140, 90), yet the bounding box stays inside it.
    QVERIFY(limit.contains(pen.boundingRect()));
    // BeginDraw, DrawTo and EndDraw together store three segments.
    QCOMPARE(pen.Lines().size(), 3);
    // A pen click stores two segments without length.
    DrawingPenItem dot(nullptr, limit);
    dot.SetPen(Qt::red, 2);
    dot.BeginDraw(QPointF(10, 10));
    dot.EndDraw(QPointF(10, 10), QPointF(10, 10));
    QCOMPARE(dot.Lines(), QVector<QLineF>({QLineF(10, 10, 10, 10), QLineF(10, 10, 10, 10)}));
    // The two zero-length segments at (10, 10) grow into a box 3 pixels wide on each side.
    QCOMPARE(dot.boundingRect(), QRectF(7, 7, 6, 6));
}

void TestPaintView::clickWithEachTool_data()
{
    // Tool 9 is unknown and draws with the pen. A click with the line, arrow, rectangle or circle
    // tool makes no shape and no undo entry.
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("kept");
    QTest::newRow("pen") << 1 << 1;
    QTest::newRow("unknown draws with the pen") << 9 << 1;
    QTest::newRow("line") << 2 << 0;
    QTest::newRow("arrow") << 3 << 0;
    QTest::newRow("rectangle") << 4 << 0;
    QTest::newRow("circle") << 5 << 0;
}

void TestPaintView::clickWithEachTool()
{
    QFETCH(int, tool);
    QFETCH(int, kept);
    Canvas canvas(tool);
    canvas.Click(50, 50);
    QCOMPARE(canvas.OnScene(), kept);
    QCOMPARE(canvas.view.UndoList().size(), kept);
    const QImage exported = canvas.view.GetPixmap().toImage();
    QCOMPARE(exported.size(), QSize(200, 100));
    // Marks are counted in the 20 x 20 square around the click.
    const int marked = MarkedIn(exported, QRect(40, 40, 20, 20));
    if (kept) {
        // A dot of the pen width around the point, nothing further.
        QVERIFY(IsRed(exported.pixel(49, 49)));
        // The pen dot covers 4 to 16 pixels, and the whole picture has no other mark.
        QVERIFY(marked >= 4 && marked <= 16);
        QCOMPARE(MarkedIn(exported, exported.rect()), marked);
    } else {
        QCOMPARE(MarkedIn(exported, exported.rect()), 0);
    }
}

void TestPaintView::dragBackToThePressPointDiscards()
{
    // Covers every tool except the pen and the eraser.
    for (int tool = 2; tool <= 5; ++tool) {
        Canvas canvas(tool);
        // Out to (80, 60) and back to the press point: the shape ends with no length and is
        // dropped.
        PointerEvents::Drag(canvas.Port(), canvas.At(20, 20), {canvas.At(80, 60), canvas.At(20, 20)});
        QCOMPARE(canvas.OnScene(), 0);
        QVERIFY(canvas.view.UndoList().isEmpty());
        // The canvas is idle again: a real drag draws.
        canvas.Drag(QPoint(20, 20), QPoint(80, 60));
        QCOMPARE(canvas.OnScene(), 1);
    }
}

void TestPaintView::undoRedoOfDrawAndErase()
{
    Canvas canvas(4);
    // The canvas is never shown, so its window is never active. Drawing and erasing must work
    // without that.
    QVERIFY(!canvas.view.isActiveWindow());
    canvas.Drag(QPoint(20, 20), QPoint(80, 60));
    QCOMPARE(canvas.OnScene(), 1);
    auto* rect = canvas.view.UndoList().first();
    // The drawn shape is not active either.
    QVERIFY(!rect->isActive());

    canvas.view.SetTool(0);
    // Tool 0, the eraser, takes the rectangle with a click inside it.
    canvas.Click(50, 40);
    QCOMPARE(canvas.OnScene(), 0);
    // The same shape appears twice in the undo list: once as drawn and once as erased.
    QCOMPARE(canvas.view.UndoList(), QList<DrawingItem*>({rect, rect}));

    canvas.view.Undo();  // the erasure: back
    QCOMPARE(canvas.OnScene(), 1);
    canvas.view.Undo();  // the drawing: gone
    QCOMPARE(canvas.OnScene(), 0);
    canvas.view.Undo();  // nothing left
    // Two undone steps sit in the redo list; the third undo, with nothing left, adds none.
    QCOMPARE(canvas.view.RedoList().size(), 2);
    canvas.view.Redo();  // the drawing again
    QCOMPARE(canvas.OnScene(), 1);
    QCOMPARE(canvas.view.RedoList().size(), 1);

    // Erasing leaves the redo list alone; drawing empties it.
    canvas.Click(50, 40);
    QCOMPARE(canvas.OnScene(), 0);
    QCOMPARE(canvas.view.RedoList().size(), 1);
    canvas.view.SetTool(2);
    canvas.Drag(QPoint(10, 90), QPoint(190, 90));
    QVERIFY(canvas.view.RedoList().isEmpty());
    // The undo list holds drawn, erased, drawn again and the new line. The list after the undo
    // steps has three entries: the rectangle twice and the line.
    QCOMPARE(canvas.view.UndoList().size(), 3);
    // Shapes that can no longer come back still belong to the canvas.
    QCOMPARE(canvas.view.findChildren<DrawingItem*>().size(), 2);
}

void TestPaintView::eraserHits_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("touch");
    QTest::addColumn<bool>("erased");
    // Every shape is drawn from (20, 20) to (100, 60).
    QTest::newRow("rectangle inside") << 4 << QPoint(60, 40) << true;
    QTest::newRow("rectangle outside") << 4 << QPoint(150, 80) << false;
    QTest::newRow("ellipse inside") << 5 << QPoint(60, 40) << true;
    // The ellipse is hit by its own shape, not its box: (24, 24) lies in the box but outside the
    // curve.
    QTest::newRow("ellipse outside its corner") << 5 << QPoint(24, 24) << false;
    QTest::newRow("line on the segment") << 2 << QPoint(60, 40) << true;
    // The line is hit only close to its segment; 8 pixels off misses.
    QTest::newRow("line beside the segment") << 2 << QPoint(60, 48) << false;
    QTest::newRow("pen on its box") << 1 << QPoint(60, 40) << true;
}

void TestPaintView::eraserHits()
{
    QFETCH(int, tool);
    QFETCH(QPoint, touch);
    QFETCH(bool, erased);
    Canvas canvas(tool);
    canvas.Drag(QPoint(20, 20), QPoint(100, 60));
    QCOMPARE(canvas.OnScene(), 1);
    canvas.view.SetTool(0);
    canvas.Click(touch.x(), touch.y());
    QCOMPARE(canvas.OnScene(), erased ? 0 : 1);
    // An erasure adds one entry to the undo list; a miss adds none.
    QCOMPARE(canvas.view.UndoList().size(), erased ? 2 : 1);
}

void TestPaintView::eraserTakesOneShapePerMove()
{
    // Three nested rectangles, each 2 pixels inside the last, all containing (60, 40).
    Canvas canvas(4);
    for (int i = 0; i < 3; ++i)
        canvas.Drag(QPoint(20 + i * 2, 20 + i * 2), QPoint(100 - i * 2, 60 - i * 2));
    QCOMPARE(canvas.OnScene(), 3);
    canvas.view.SetTool(0);
    PointerEvents::Press(canvas.Port(), canvas.At(60, 40));
    // The press alone erases one shape.
    QCOMPARE(canvas.OnScene(), 2);
    PointerEvents::Move(canvas.Port(), canvas.At(61, 40));
    // Each move with the button held erases one more, never all at once.
    QCOMPARE(canvas.OnScene(), 1);
    // Without the button held, the eraser does nothing.
    PointerEvents::Release(canvas.Port(), canvas.At(61, 40));
    PointerEvents::Move(canvas.Port(), canvas.At(62, 40), Qt::NoButton);
    QCOMPARE(canvas.OnScene(), 1);
    // The topmost goes first: the last drawn.
    const QList<DrawingItem*> history = canvas.view.UndoList();
    // After the three draws, the undo list holds the third shape, then the second: the topmost is
    // erased first.
    QCOMPARE(history.mid(3), QList<DrawingItem*>({history.at(2), history.at(1)}));
}

void TestPaintView::toolCursors_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("cursor");
    // Tool 7 gets the open hand, like the eraser, while tool 9 in the click test draws with the
    // pen.
    QTest::newRow("eraser") << 0 << int(Qt::OpenHandCursor);
    QTest::newRow("pen") << 1 << int(Qt::ArrowCursor);
    QTest::newRow("line") << 2 << int(Qt::ArrowCursor);
    QTest::newRow("arrow") << 3 << int(Qt::ArrowCursor);
    QTest::newRow("rectangle") << 4 << int(Qt::CrossCursor);
    QTest::newRow("circle") << 5 << int(Qt::CrossCursor);
    QTest::newRow("other") << 7 << int(Qt::OpenHandCursor);
}

void TestPaintView::toolCursors()
{
    QFETCH(int, tool);
    QFETCH(int, cursor);
    Canvas canvas(tool);
    QCOMPARE(int(canvas.Port()->cursor().shape()), cursor);
}

void TestPaintView::largePictureFitsAndExportsAtFullSize()
{
    PaintView view;
    // With no frame, the viewport is exactly 400 x 300, so the fit below is exact.
    view.setFrameShape(QFrame::NoFrame);
    view.SetPixmap(Blank(2000, 1000));
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // 2000 x 1000 in a 400 x 300 view gives a scale of 400 / 2000 = 0.2.
    QCOMPARE(view.Scale(), 0.2);
    // The mask covers the reduced picture, 400 x 200, starting at row 49.
    QCOMPARE(view.mask().boundingRect().size(), QSize(400, 200));
    QCOMPARE(view.mask().boundingRect().top(), 49);
    // The reduced picture fills the masked area; grey only outside it.
    const QImage shown = view.viewport()->grab().toImage();
    QCOMPARE(QColor(shown.pixel(200, 150)), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(2, 52)), QColor(Qt::white));
    QCOMPARE(QColor(shown.pixel(200, 20)), QColor(Qt::gray));

    view.SetTool(2);
    // At scale 0.2, viewport x 10 to 390 maps to picture x 50 to 1950. That is why the export is
    // sampled from 60 to 1940.
    PointerEvents::Drag(view.viewport(), QPoint(10, 150), {QPoint(200, 150), QPoint(390, 150)});
    const QImage exported = view.GetPixmap().toImage();
    // The export keeps the picture's own size, not the view's.
    QCOMPARE(exported.size(), QSize(2000, 1000));
    for (int x = 60; x < 1940; x += 97) {
        bool red = false;
        // Rows 499 to 501 are checked, since the line may fall across any of them.
        for (int y = 499; y <= 501; ++y)
            red = red || IsRed(exported.pixel(x, y));
        QVERIFY2(red, qPrintable(QStringLiteral("x %1").arg(x)));
    }
    // Unchanged away from the line.
    QCOMPARE(MarkedIn(exported, QRect(0, 0, 2000, 496)), 0);
    QCOMPARE(MarkedIn(exported, QRect(0, 505, 2000, 495)), 0);
}

void TestPaintView::strokePastTheEdgePaintsNothingOutside()
{
    // Covers each drawing tool, 1 to 5.
    for (int tool = 1; tool <= 5; ++tool) {
        Canvas canvas(tool);
        // The end point (260, 140) lies outside the 200 x 100 picture.
        canvas.Drag(QPoint(150, 50), QPoint(260, 140));
        QCOMPARE(canvas.OnScene(), 1);
        // The finished shape's bounding box stays inside the scene rectangle.
        QVERIFY(canvas.view.sceneRect().contains(canvas.view.UndoList().first()->boundingRect()));
        // The scene drawn with a margin of 50 around the picture: red only inside the picture.
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The source rectangle (-50, -50, 300, 200) maps one to one onto the 300 x 200 image, so
        // the picture covers (50, 50, 200, 100).
        canvas.view.scene()->render(&painter, QRectF(image.rect()), QRectF(-50, -50, 300, 200));
        painter.end();
        const int inside = MarkedIn(image, QRect(50, 50, 200, 100));
        QVERIFY(inside > 0);
        // Every marked pixel lies inside the picture area, and there is at least one.
        QCOMPARE(MarkedIn(image, image.rect()), inside);
    }
}

void TestPaintView::colourChangesOnlyLaterShapes()
{
    Canvas canvas(2);
    canvas.Drag(QPoint(10, 20), QPoint(190, 20));
    // The colour change applies only to shapes drawn after it; the first line keeps the default
    // red.
    canvas.view.SetColor(QColor(0, 112, 192));
    canvas.Drag(QPoint(10, 80), QPoint(190, 80));
    QCOMPARE(canvas.view.UndoList().at(0)->Color(), QColor(Qt::red));
    QCOMPARE(canvas.view.UndoList().at(1)->Color(), QColor(0, 112, 192));
    const QImage exported = canvas.view.GetPixmap().toImage();
    // Row 19 is checked too, since the line may cover either row.
    QVERIFY(IsRed(exported.pixel(100, 20)) || IsRed(exported.pixel(100, 19)));
    const QRgb blue = exported.pixel(100, 80);
    // Blue dominates at the second line's middle.
    QVERIFY(qBlue(blue) > 150 && qRed(blue) < 100);
}

QTEST_MAIN(TestPaintView)
#include "tst_paintview.moc"
