// The desktop grabber on the X display: a window of known colours shows in the picture at its
// place, the picture read straight from the root window equals Qt's own grab of the root window, and the picture spans
// the virtual desktop.

#include "platform/QtScreenGrabber.h"
#include "platform/X11Desktop.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>
#include <QtGui/QScreen>
#include <QtTest/QtTest>

namespace {

// Left half green, right half blue.
class Swatch : public QRasterWindow
{
public:
    QColor left = QColor(0, 200, 0);

    // On top at (120,140), 200 x 100.
    Swatch()
    {
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        setGeometry(120, 140, 200, 100);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), left);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), QColor(0, 0, 200));
    }
};

}  // namespace

class TestScreenGrabber : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsInThePicture();
    void laterGrabsReuseTheirMemoryButNeverAHeldPicture();
    void drawnBandsShowInTheWindow();
};

void TestScreenGrabber::windowShowsInThePicture()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Swatch swatch;
    swatch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&swatch));

    QtScreenGrabber grabber;
    QImage picture;
    // The server may draw the window a moment after it was exposed.
    QTRY_VERIFY_WITH_TIMEOUT((picture = grabber.GrabDesktop().picture.toImage(),
                              !picture.isNull() && QColor(picture.pixel(170, 190)) == QColor(0, 200, 0)),
                             10000);
    QCOMPARE(QColor(picture.pixel(270, 190)), QColor(0, 0, 200));
    QCOMPARE(picture.size(), QGuiApplication::primaryScreen()->virtualGeometry().size());

    // The fast way and Qt's way give the same pixels.
    const QRect area(100, 120, 260, 150);
    QImage fast;
    QVERIFY(X11Desktop::GrabRoot(area, &fast));
    const QImage slow =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QCOMPARE(fast.convertToFormat(QImage::Format_RGB32), slow.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!X11Desktop::GrabRoot(QRect(), &fast));
}

void TestScreenGrabber::laterGrabsReuseTheirMemoryButNeverAHeldPicture()
{
    Swatch swatch;
    swatch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&swatch));
    QtScreenGrabber grabber;
    QImage held;
    QTRY_VERIFY_WITH_TIMEOUT((held = grabber.GrabDesktop().picture.toImage(), QColor(held.pixel(170, 190)) == swatch.left),
                             10000);

    // A picture still held keeps its pixels when the desktop changes and is grabbed again.
    swatch.left = QColor(200, 0, 0);
    swatch.update();
    QImage next;
    QTRY_VERIFY_WITH_TIMEOUT((next = grabber.GrabDesktop().picture.toImage(),
                              QColor(next.pixel(170, 190)) == QColor(200, 0, 0)),
                             10000);
    QCOMPARE(QColor(held.pixel(170, 190)), QColor(0, 200, 0));

    // Once nobody holds the last picture, the next grab of that size fills the same memory.
    held = QImage();
    const uchar* memory = next.constBits();
    next = QImage();
    const QImage again = grabber.GrabDesktop().picture.toImage();
    QCOMPARE(again.constBits(), memory);
    QCOMPARE(QColor(again.pixel(170, 190)), QColor(200, 0, 0));

    // Another size (a part of the root window) still gives the right pixels.
    QImage part;
    QVERIFY(X11Desktop::GrabRoot(QRect(160, 180, 20, 20), &part));
    QCOMPARE(part.size(), QSize(20, 20));
    QCOMPARE(QColor(part.pixel(10, 10)), QColor(200, 0, 0));
}

void TestScreenGrabber::drawnBandsShowInTheWindow()
{
    Swatch swatch;
    swatch.show();
    QVERIFY(QTest::qWaitForWindowExposed(&swatch));
    QVERIFY(X11Desktop::Available());
    const quintptr window = swatch.winId();
    QVERIFY(X11Desktop::CanDraw(window));
    QVERIFY(!X11Desktop::CanDraw(0));

    // A band whose lines are longer than its width (a part of a larger picture) and a whole one.
    QImage wide(60, 40, QImage::Format_RGB32);
    wide.fill(QColor(0, 0, 0));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            wide.setPixel(x, y, qRgb(200, 100 + x, 50 + y));
    const QImage part(wide.constBits(), 30, 40, wide.bytesPerLine(), QImage::Format_RGB32);
    QImage whole(20, 10, QImage::Format_RGB32);
    whole.fill(QColor(10, 220, 30));
    QVERIFY(X11Desktop::Draw(window, part, QPoint(5, 6)));
    QVERIFY(X11Desktop::Draw(window, whole, QPoint(150, 70)));
    QVERIFY(X11Desktop::Sync(window));

    // The swatch sits at (120,140) on the root window.
    QImage screen;
    QVERIFY(X11Desktop::GrabRoot(QRect(120, 140, 200, 100), &screen));
    for (int y = 0; y < 40; y += 13)
        for (int x = 0; x < 30; x += 7)
            QCOMPARE(QColor(screen.pixel(5 + x, 6 + y)), QColor(200, 100 + x, 50 + y));
    QCOMPARE(QColor(screen.pixel(35, 20)), QColor(0, 200, 0));  // right of the part: untouched
    QCOMPARE(QColor(screen.pixel(150, 70)), QColor(10, 220, 30));
    QCOMPARE(QColor(screen.pixel(169, 79)), QColor(10, 220, 30));
    QCOMPARE(QColor(screen.pixel(170, 80)), QColor(0, 0, 200));

    // A window that does not exist: nothing can be drawn into it.
    QVERIFY(!X11Desktop::CanDraw(0x7ffffff0));
    QVERIFY(!X11Desktop::Draw(0x7ffffff0, whole, QPoint()));
    QVERIFY(!X11Desktop::Draw(window, QImage(), QPoint()));
}

QTEST_MAIN(TestScreenGrabber)
#include "tst_screengrabber.moc"
