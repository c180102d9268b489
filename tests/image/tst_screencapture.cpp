// The screen capture overlay over an injected desktop picture: the dragged part emitted once, the
// ways a capture ends without a picture, the desktop spanning screens left of the primary, a
// scaled screen, and a desktop that cannot be grabbed.

#include "support/FixedScreenGrabber.h"
#include "PointerEvents.h"
#include "support/MsgBoxRecorder.h"

#include "image/CaptureOverlayWindow.h"
#include "image/ScreenCaptureWidget.h"
#include "platform/QtScreenGrabber.h"

#include <QtTest/QtTest>

namespace {

struct Step
{
    enum Kind { kPress, kMove, kRelease, kEscape } kind;
    QPoint pos;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::MouseButtons held = Qt::LeftButton;
};

}  // namespace

Q_DECLARE_METATYPE(QVector<Step>)

class TestScreenCapture : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void endings_data();
    void endings();
    void overlaySpansTheVirtualDesktop();
    void scaledScreenGivesDevicePixels();
    void noGrabNoOverlay();
    void oneWindowForEveryCapture();
    void productionGrabberOffscreen();

private:
    // An overlay as the openers make it.
    static ScreenCaptureWidget* Open();
};

void TestScreenCapture::cleanup()
{
    ScreenGrabber::InstallForTest(nullptr);
}

ScreenCaptureWidget* TestScreenCapture::Open()
{
    auto* capture = new ScreenCaptureWidget();
    capture->setAttribute(Qt::WA_DeleteOnClose);
    capture->show();
    capture->activateWindow();
    return capture;
}

void TestScreenCapture::endings_data()
{
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QRect>("part");  // of the pattern; null: a null picture
    QTest::addColumn<bool>("closed");
    const Qt::MouseButtons both = Qt::LeftButton | Qt::RightButton;
    QTest::newRow("drag up and left") << QVector<Step>{{Step::kPress, QPoint(50, 40)},
                                                       {Step::kMove, QPoint(10, 10)},
                                                       {Step::kRelease, QPoint(80, 80), Qt::LeftButton, Qt::NoButton}}
                                      << 1 << QRect(10, 10, 40, 30) << true;
    QTest::newRow("drag down and right") << QVector<Step>{{Step::kPress, QPoint(20, 30)},
                                                          {Step::kMove, QPoint(60, 50)},
                                                          {Step::kMove, QPoint(120, 90)},
                                                          {Step::kRelease, QPoint(150, 95), Qt::LeftButton, Qt::NoButton}}
                                         << 1 << QRect(20, 30, 100, 60) << true;
    QTest::newRow("press and release") << QVector<Step>{{Step::kPress, QPoint(50, 40)},
                                                        {Step::kRelease, QPoint(50, 40), Qt::LeftButton, Qt::NoButton}}
                                       << 1 << QRect() << true;
    QTest::newRow("escape before a press") << QVector<Step>{{Step::kEscape, QPoint()}} << 0 << QRect() << true;
    QTest::newRow("escape during a drag") << QVector<Step>{{Step::kPress, QPoint(50, 40)},
                                                           {Step::kMove, QPoint(10, 10)},
                                                           {Step::kEscape, QPoint()}}
                                          << 0 << QRect() << true;
    QTest::newRow("right press alone") << QVector<Step>{{Step::kPress, QPoint(50, 40), Qt::RightButton, Qt::RightButton},
                                                        {Step::kMove, QPoint(10, 10), Qt::NoButton, Qt::RightButton},
                                                        {Step::kRelease, QPoint(10, 10), Qt::RightButton, Qt::NoButton}}
                                       << 0 << QRect() << false;
    QTest::newRow("right release during a left drag")
        << QVector<Step>{{Step::kPress, QPoint(30, 20)},
                         {Step::kMove, QPoint(70, 60)},
                         {Step::kPress, QPoint(70, 60), Qt::RightButton, both},
                         {Step::kRelease, QPoint(90, 90), Qt::RightButton, Qt::LeftButton}}
        << 1 << QRect(30, 20, 40, 40) << true;
}

void TestScreenCapture::endings()
{
    QFETCH(QVector<Step>, steps);
    QFETCH(int, emitted);
    QFETCH(QRect, part);
    QFETCH(bool, closed);
    auto* grabber = FixedScreenGrabber::WithPattern();
    ScreenGrabber::InstallForTest(grabber);
    QPointer<ScreenCaptureWidget> capture = Open();
    QCOMPARE(grabber->grabs, 1);
    QVERIFY(capture->isVisible());
    QCOMPARE(capture->window()->geometry(), QRect(0, 0, 200, 100));
    QCOMPARE(capture->geometry(), QRect(0, 0, 200, 100));
    QSignalSpy captured(capture.data(), &ScreenCaptureWidget::sig_CaptureImage);
    for (const Step& step : qAsConst(steps)) {
        if (!capture)
            break;
        switch (step.kind) {
        case Step::kPress:
            PointerEvents::Send(capture, QEvent::MouseButtonPress, step.pos, step.button, step.held);
            break;
        case Step::kMove:
            PointerEvents::Send(capture, QEvent::MouseMove, step.pos, Qt::NoButton, step.held);
            break;
        case Step::kRelease:
            PointerEvents::Send(capture, QEvent::MouseButtonRelease, step.pos, step.button, step.held);
            break;
        case Step::kEscape:
            QTest::keyClick(capture.data(), Qt::Key_Escape);
            break;
        }
    }
    QCOMPARE(captured.size(), emitted);
    if (emitted) {
        const QPixmap picture = captured.first().first().value<QPixmap>();
        if (part.isNull())
            QVERIFY(picture.isNull());
        else
            QCOMPARE(picture.toImage(), FixedScreenGrabber::Pattern().copy(part).toImage());
    }
    if (closed) {
        QTRY_VERIFY(!capture);
    } else {
        QVERIFY(capture && capture->isVisible());
        delete capture;
    }
}

void TestScreenCapture::overlaySpansTheVirtualDesktop()
{
    // A screen of 1280 x 1024 left of a 1920 x 1080 primary.
    const QRect desktop = ScreenGrabber::VirtualGeometry({QRect(0, 0, 1920, 1080), QRect(-1280, 0, 1280, 1024)});
    QCOMPARE(desktop, QRect(-1280, 0, 3200, 1080));
    ScreenGrabber::InstallForTest(new FixedScreenGrabber({FixedScreenGrabber::Pattern(3200, 1080), desktop}));
    QPointer<ScreenCaptureWidget> capture = Open();
    QCOMPARE(capture->window()->geometry(), desktop);
    QCOMPARE(capture->window()->windowFlags() & (Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
             Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    QSignalSpy captured(capture.data(), &ScreenCaptureWidget::sig_CaptureImage);
    // Widget coordinates start at the desktop's left edge, on the left screen.
    PointerEvents::Press(capture, QPoint(1300, 10));
    PointerEvents::Move(capture, QPoint(1250, 50));
    PointerEvents::Release(capture, QPoint(1250, 50));
    QCOMPARE(captured.size(), 1);
    QCOMPARE(captured.first().first().value<QPixmap>().toImage(),
             FixedScreenGrabber::Pattern(3200, 1080).copy(1250, 10, 50, 40).toImage());
    QTRY_VERIFY(!capture);
}

void TestScreenCapture::scaledScreenGivesDevicePixels()
{
    // A screen at scale factor 2: 200 x 100 logical, 400 x 200 device pixels.
    const QPixmap device = FixedScreenGrabber::Pattern(400, 200);
    ScreenGrabber::InstallForTest(new FixedScreenGrabber({device, QRect(0, 0, 200, 100)}));
    QPointer<ScreenCaptureWidget> capture = Open();
    QSignalSpy captured(capture.data(), &ScreenCaptureWidget::sig_CaptureImage);
    PointerEvents::Press(capture, QPoint(10, 10));
    PointerEvents::Move(capture, QPoint(50, 40));
    PointerEvents::Release(capture, QPoint(50, 40));
    QCOMPARE(captured.size(), 1);
    QCOMPARE(captured.first().first().value<QPixmap>().toImage(), device.copy(20, 20, 80, 60).toImage());
}

void TestScreenCapture::noGrabNoOverlay()
{
    MsgBoxRecorder boxes;
    ScreenGrabber::InstallForTest(new FixedScreenGrabber({}));
    QPointer<ScreenCaptureWidget> capture = Open();
    QSignalSpy captured(capture.data(), &ScreenCaptureWidget::sig_CaptureImage);
    QVERIFY(!capture->isVisible());
    QVERIFY(!capture->Grabbed());
    // Asked again while it is still there: still one box.
    capture->show();
    QTRY_VERIFY(!capture);
    QTRY_COMPARE(boxes.Texts(), QStringList{QStringLiteral("Screen Capture/The screen cannot be captured on this desktop.")});
    QCOMPARE(captured.size(), 0);
    // The next capture is a fresh try.
    ScreenGrabber::InstallForTest(FixedScreenGrabber::WithPattern());
    QPointer<ScreenCaptureWidget> next = Open();
    QVERIFY(next->isVisible());
    delete next;
}

void TestScreenCapture::oneWindowForEveryCapture()
{
    ScreenGrabber::InstallForTest(FixedScreenGrabber::WithPattern());
    QPointer<ScreenCaptureWidget> first = Open();
    const QPointer<QWidget> window = first->window();
    QVERIFY(window != first.data());
    QCOMPARE(window.data(), static_cast<QWidget*>(CaptureOverlayWindow::GetInstance()));
    QVERIFY(window->isVisible());
    QCOMPARE(window->objectName(), QStringLiteral("CaptureOverlayWindow"));
    // A finished capture: the overlay goes, its window only hides.
    PointerEvents::Press(first, QPoint(10, 10));
    PointerEvents::Move(first, QPoint(30, 30));
    PointerEvents::Release(first, QPoint(30, 30));
    QTRY_VERIFY(!first);
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // The next capture shows in the same window, over a desktop of another size too.
    ScreenGrabber::InstallForTest(new FixedScreenGrabber({FixedScreenGrabber::Pattern(300, 150), QRect(-50, 0, 300, 150)}));
    QPointer<ScreenCaptureWidget> second = Open();
    QCOMPARE(second->window(), window.data());
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), QRect(-50, 0, 300, 150));
    QCOMPARE(second->geometry(), QRect(0, 0, 300, 150));
    // Hidden and shown again by its opener, as a second click does.
    second->hide();
    QVERIFY(!window->isVisible());
    second->show();
    QVERIFY(window->isVisible() && second->isVisible());
    // Esc closes it; the window hides.
    QTest::keyClick(second.data(), Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!second);
    // An overlay deleted while shown (its opener went) takes the window out of sight.
    QPointer<ScreenCaptureWidget> third = Open();
    QVERIFY(window->isVisible());
    delete third.data();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    // Hidden from outside (as the app lock hides windows) and its overlay deleted meanwhile: shown
    // again, the window stays out of sight instead of covering the desktop with nothing in it.
    QPointer<ScreenCaptureWidget> locked = Open();
    window->hide();
    delete locked.data();
    window->show();
    QVERIFY(!window->isVisible());
    // Two overlays at once: the window stays while one of them is still shown.
    QPointer<ScreenCaptureWidget> a = Open();
    QPointer<ScreenCaptureWidget> b = Open();
    a->close();
    QVERIFY(window->isVisible() && b->isVisible());
    b->close();
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!a && !b);
}

void TestScreenCapture::productionGrabberOffscreen()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QtScreenGrabber grabber;
    QVERIFY(grabber.GrabDesktop().picture.isNull());
}

QTEST_MAIN(TestScreenCapture)
#include "tst_screencapture.moc"
