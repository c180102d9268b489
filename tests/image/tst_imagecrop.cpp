// The square cut-out of a picture: corner drags that keep the selection square, moves, refused
// sizes, the cut-out at full resolution, and the dialog's buttons and resize correction.

#include "PointerEvents.h"

#include "image/ImageCropDlg.h"
#include "image/ImageCropper.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QPainter>
#include <QtTest/QtTest>
#include <QtWidgets/QMessageBox>

namespace {

// Each pixel a colour of its own, so that equal parts mean equal places.
QPixmap Pattern(int width, int height)
{
    // RGB32 has no alpha, so each pixel stays exactly as set. Blue tells which 256-pixel block the
    // pixel is in, so a 1000 x 500 picture has no two equal pixels; for example (300, 10) gives
    // qRgb(44, 10, 16).
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + (y / 256)));
    }
    return QPixmap::fromImage(image);
}

}  // namespace

class TestImageCrop : public QObject
{
    Q_OBJECT

private slots:
    void drags_data();
    void drags();
    void leavingTheWidgetEndsTheDrag();
    void hitZones_data();
    void hitZones();
    void cutOut_data();
    void cutOut();
    void cropAndCancel();
    void selectionComesBackAfterResize();
};

// Corner drags keep the square: the side grows by the larger travel and the opposite corner stays
// put. For example, top-right by (20, 5) gives a side of 190 with the bottom kept at 269, so the
// top becomes 80. A move that would end too small or inside out leaves the last accepted
// selection.
void TestImageCrop::drags_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QVector<QPoint>>("moves");
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("selection");
    // The selection starts at (100, 100), 170 x 170: corners (100, 100) and (269, 269).
    QTest::newRow("bottom-right by (30, 10)") << QPoint(269, 269) << QVector<QPoint>{QPoint(299, 279)}
                                             << int(Qt::LeftButton) << QRect(100, 100, 200, 200);
    QTest::newRow("too small is refused") << QPoint(269, 269)
                                          << QVector<QPoint>{QPoint(299, 279), QPoint(139, 139)}
                                          << int(Qt::LeftButton) << QRect(100, 100, 200, 200);
    QTest::newRow("inside out is refused") << QPoint(269, 269) << QVector<QPoint>{QPoint(20, 20)}
                                           << int(Qt::LeftButton) << QRect(100, 100, 170, 170);
    QTest::newRow("top-right by (20, 5)") << QPoint(269, 100) << QVector<QPoint>{QPoint(289, 105)}
                                          << int(Qt::LeftButton) << QRect(100, 80, 190, 190);
    QTest::newRow("top-left by (-10, -30)") << QPoint(100, 100) << QVector<QPoint>{QPoint(90, 70)}
                                            << int(Qt::LeftButton) << QRect(70, 70, 200, 200);
    QTest::newRow("bottom-left by (-40, 0)") << QPoint(100, 269) << QVector<QPoint>{QPoint(60, 269)}
                                             << int(Qt::LeftButton) << QRect(60, 100, 210, 210);
    QTest::newRow("move from inside") << QPoint(180, 180) << QVector<QPoint>{QPoint(150, 230)}
                                      << int(Qt::LeftButton) << QRect(70, 150, 170, 170);
    QTest::newRow("edge outside the corners") << QPoint(180, 100) << QVector<QPoint>{QPoint(200, 150)}
                                              << int(Qt::LeftButton) << QRect(100, 100, 170, 170);
    QTest::newRow("right button") << QPoint(180, 180) << QVector<QPoint>{QPoint(200, 200)}
                                  << int(Qt::RightButton) << QRect(100, 100, 170, 170);
    QTest::newRow("outside the selection") << QPoint(20, 20) << QVector<QPoint>{QPoint(60, 60)}
                                           << int(Qt::LeftButton) << QRect(100, 100, 170, 170);
}

// Every row has at least one move, since the release is sent at moves.last(). Each move holds the
// same button that was pressed.
void TestImageCrop::drags()
{
    QFETCH(QPoint, press);
    QFETCH(QVector<QPoint>, moves);
    QFETCH(int, button);
    QFETCH(QRect, selection);
    ImageCropper cropper;
    cropper.resize(350, 350);
    cropper.SetSelection(QRect(100, 100, 170, 170));
    const auto pressed = Qt::MouseButton(button);
    PointerEvents::Press(&cropper, press, pressed);
    for (const QPoint& point : moves)
        PointerEvents::Move(&cropper, point, pressed);
    // The release names the pressed button with no button still held, which ends the drag.
    PointerEvents::Release(&cropper, moves.last(), pressed);
    QCOMPARE(cropper.Selection(), selection);
    QCOMPARE(cropper.Selection().width(), cropper.Selection().height());
}

void TestImageCrop::leavingTheWidgetEndsTheDrag()
{
    ImageCropper cropper;
    cropper.resize(350, 350);
    cropper.SetSelection(QRect(100, 100, 170, 170));
    PointerEvents::Press(&cropper, QPoint(180, 180));
    PointerEvents::Move(&cropper, QPoint(190, 190));
    // A move by (10, 10) from inside shifts the selection by the same amount.
    QCOMPARE(cropper.Selection().topLeft(), QPoint(110, 110));
    // Once the pointer leaves the widget at x = -5, the drag has ended, so the later move back
    // inside shifts nothing.
    PointerEvents::Move(&cropper, QPoint(-5, 190));
    PointerEvents::Move(&cropper, QPoint(220, 220));
    QCOMPARE(cropper.Selection().topLeft(), QPoint(110, 110));
}

void TestImageCrop::hitZones_data()
{
    // The corner zones are 10 pixels square inside the selection's corners: the top-left zone
    // spans 100 to 109, and the bottom-right zone spans 260 to 269. Edges between the corners
    // count as outside.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");
    QTest::newRow("outside") << QPoint(99, 150) << int(ImageCropper::kOutside);
    QTest::newRow("middle") << QPoint(150, 150) << int(ImageCropper::kInside);
    QTest::newRow("top-left") << QPoint(109, 109) << int(ImageCropper::kTopLeft);
    QTest::newRow("top-left limit") << QPoint(110, 109) << int(ImageCropper::kOutside);
    QTest::newRow("top-right") << QPoint(269, 100) << int(ImageCropper::kTopRight);
    QTest::newRow("bottom-left") << QPoint(100, 269) << int(ImageCropper::kBottomLeft);
    QTest::newRow("bottom-right") << QPoint(260, 260) << int(ImageCropper::kBottomRight);
    QTest::newRow("left edge") << QPoint(105, 150) << int(ImageCropper::kOutside);
}

void TestImageCrop::hitZones()
{
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    // HitTest is static, so it can be checked without a widget.
    QCOMPARE(int(ImageCropper::HitTest(QRect(100, 100, 170, 170), point)), zone);
}

void TestImageCrop::cutOut_data()
{
    // The scale is 1000 / 350 = 2.857. The first row maps x 89 to 254, y (89 - 87.5) to 4, and a
    // side of 170 to 485. In the second row, x 742 and y 321 are cut off at the picture's 1000 x
    // 500 edge, giving 258 x 179.
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("part");
    // 1000 x 500 shown as 350 x 175, 87.5 from the top; 1000 / 350 picture pixels a widget pixel.
    QTest::newRow("inside") << QSize(1000, 500) << QRect(89, 89, 170, 170) << QRect(254, 4, 485, 485);
    QTest::newRow("half off the picture") << QSize(1000, 500) << QRect(260, 200, 170, 170)
                                          << QRect(742, 321, 258, 179);
    // Rows 0 to 79 lie above the picture's top at 87.5, so nothing of the picture is selected and
    // the cut-out is null.
    QTest::newRow("over the background only") << QSize(1000, 500) << QRect(100, 0, 80, 80) << QRect();
    // An empty size stands for no picture at all, and then a null cut-out is expected.
    QTest::newRow("no picture") << QSize() << QRect(89, 89, 170, 170) << QRect();
}

void TestImageCrop::cutOut()
{
    QFETCH(QSize, picture);
    QFETCH(QRect, selection);
    QFETCH(QRect, part);
    const QPixmap pixmap = picture.isValid() ? Pattern(picture.width(), picture.height()) : QPixmap();
    ImageCropper cropper;
    cropper.resize(350, 350);
    cropper.SetImage(pixmap);
    cropper.SetSelection(selection);
    const QPixmap cut = cropper.CroppedPixmap();
    if (part.isNull()) {
        QVERIFY(cut.isNull());
        return;
    }
    // Pattern makes every pixel unique, so equal images prove the cut-out came from the exact
    // place.
    QCOMPARE(cut.size(), part.size());
    QCOMPARE(cut.toImage(), pixmap.copy(part).toImage());
}

void TestImageCrop::cropAndCancel()
{
    const QPixmap pixmap = Pattern(1000, 500);
    // The same dialog setup is tested twice, ending once with Crop and once with Cancel.
    for (const bool crop : {true, false}) {
        ImageCropDlg dialog;
        dialog.SetImage(pixmap);
        dialog.resize(350, 430);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ImageCropper* cropper = dialog.Cropper();
        QCOMPARE(cropper->Selection().size(), QSize(170, 170));
        // Centred on show.
        const QRect area = cropper->rect();
        // The 170 x 170 selection is centred on show: its top-left is half the area's right and
        // bottom, minus 85.
        QCOMPARE(cropper->Selection().topLeft(), QPoint(area.right() / 2 - 85, area.bottom() / 2 - 85));
        auto* button = dialog.findChild<QSkinButton*>(crop ? QStringLiteral("cropButton_") : QStringLiteral("cancelButton_"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // Crop ends the dialog with Ok and keeps the cut-out; Cancel ends with Cancel and leaves
        // the pixmap null.
        QCOMPARE(dialog.result(), int(crop ? QMessageBox::Ok : QMessageBox::Cancel));
        QCOMPARE(dialog.GetPixmap().isNull(), !crop);
        if (crop)
            QCOMPARE(dialog.GetPixmap().toImage(), cropper->CroppedPixmap().toImage());
    }
}

void TestImageCrop::selectionComesBackAfterResize()
{
    ImageCropDlg dialog;
    // A short resize delay lets the correction after the resize run within QTRY's polling.
    dialog.SetResizeDelayForTest(5);
    dialog.SetImage(Pattern(400, 300));
    dialog.resize(640, 480);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ImageCropper* cropper = dialog.Cropper();
    // The centre starts at x = 505, beyond the right edge of the 400-pixel width the cropper will
    // have.
    cropper->SetSelection(QRect(420, 100, 170, 170));
    dialog.resize(400, 480);
    QTRY_COMPARE(cropper->width(), 400);
    // After the resize the centre is pulled back to the right edge, x = 399. The centre's y, (100
    // + 269) / 2 = 184, and the size stay unchanged.
    QTRY_COMPARE(cropper->Selection().center().x(), cropper->rect().right());
    QCOMPARE(cropper->Selection().center().y(), 184);
    QCOMPARE(cropper->Selection().size(), QSize(170, 170));
}

QTEST_MAIN(TestImageCrop)
#include "tst_imagecrop.moc"
