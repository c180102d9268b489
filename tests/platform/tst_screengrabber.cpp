// The desktop grabber on the X display: a window of known colours shows in the picture at its
// place, the picture read straight from the root window equals Qt's own grab of the root window, and the picture spans
// the virtual desktop.

#include "platform/QtScreenGrabber.h"
#include "platform/X11RootGrab.h"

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
    QVERIFY(X11RootGrab::GrabRoot(area, &fast));
    const QImage slow =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QCOMPARE(fast.convertToFormat(QImage::Format_RGB32), slow.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!X11RootGrab::GrabRoot(QRect(), &fast));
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
    QVERIFY(X11RootGrab::GrabRoot(QRect(160, 180, 20, 20), &part));
    QCOMPARE(part.size(), QSize(20, 20));
    QCOMPARE(QColor(part.pixel(10, 10)), QColor(200, 0, 0));
}

QTEST_MAIN(TestScreenGrabber)
#include "tst_screengrabber.moc"
