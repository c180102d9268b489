// The desktop grabber on the X display: a window of known colours shows in the picture at its
// place, the shared-memory picture equals Qt's own grab of the root window, and the picture spans
// the virtual desktop.

#include "platform/QtScreenGrabber.h"
#include "platform/X11ShmGrab.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QRasterWindow>
#include <QtGui/QScreen>
#include <QtTest/QtTest>

namespace {

// Left half green, right half blue.
class Swatch : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), QColor(0, 200, 0));
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), QColor(0, 0, 200));
    }
};

}  // namespace

class TestScreenGrabber : public QObject
{
    Q_OBJECT

private slots:
    void windowShowsInThePicture();
};

void TestScreenGrabber::windowShowsInThePicture()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    Swatch swatch;
    swatch.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
    swatch.setGeometry(120, 140, 200, 100);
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
    QVERIFY(X11ShmGrab::GrabRoot(area, &fast));
    const QImage slow =
        QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    QCOMPARE(fast.convertToFormat(QImage::Format_RGB32), slow.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!X11ShmGrab::GrabRoot(QRect(), &fast));
}

QTEST_MAIN(TestScreenGrabber)
#include "tst_screengrabber.moc"
