// The drawing canvas and the capture overlay as users feel them: a pen stroke of many moves over
// a full-HD capture (time per move event, each followed by its repaint), eraser moves over 200
// shapes and a long stroke, the repaint of a 6000 x 4000 picture reduced to the view, the export
// of 200 shapes on a 4K capture, and the capture overlay of a 7680 x 2160 desktop from creation
// to its first paint (over the real screen too when the display is X11): the first of a process,
// which makes the capture window, and the worst of the later ones.
//
// Usage: bench_canvas [moves]      (default 10000)
//        bench_canvas capture      the capture overlay alone, its first in a fresh process as a
//                                  user's first capture after start (grab and window included),
//                                  then the later ones; the display must be X11
// Targets: no move event with its repaint over 50 ms; overlay shown <= 300 ms.

#include "image/DrawingItem.h"
#include "image/PaintView.h"
#include "image/ScreenCaptureWidget.h"
#include "platform/ScreenGrabber.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsScene>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

QPixmap Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(230, 200, 120));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return QPixmap::fromImage(image);
}

void Mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), QPointF(target->mapToGlobal(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void Show(PaintView& view, const QPixmap& picture, const QSize& size)
{
    view.setFrameShape(QFrame::NoFrame);
    view.SetPixmap(picture);
    view.resize(size);
    view.show();
    QApplication::processEvents();
}

struct Times
{
    double mean = 0;
    double worst = 0;
};

// A wavy stroke across the view, one move event after another, each with its repaint.
Times Stroke(PaintView& view, int moves, bool eraser)
{
    QWidget* port = view.viewport();
    const int w = port->width() - 20;
    const int h = port->height() - 20;
    const auto at = [&](int i) {
        const double t = double(i) / moves;
        return QPoint(10 + int(t * w), 10 + int((0.5 + 0.4 * std::sin(t * 40)) * h));
    };
    view.SetTool(eraser ? 0 : 1);
    Mouse(port, QEvent::MouseButtonPress, at(0), Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 worst = 0;
    for (int i = 1; i <= moves; ++i) {
        timer.start();
        Mouse(port, QEvent::MouseMove, at(i), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        const qint64 spent = timer.nsecsElapsed();
        total += spent;
        worst = std::max(worst, spent);
    }
    Mouse(port, QEvent::MouseButtonRelease, at(moves), Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    return {total / 1e6 / moves, worst / 1e6};
}

void Shapes(PaintView& view, int count)
{
    QWidget* port = view.viewport();
    view.SetTool(4);
    for (int i = 0; i < count; ++i) {
        const QPoint a(20 + (i * 37) % (port->width() - 120), 20 + (i * 53) % (port->height() - 120));
        Mouse(port, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        Mouse(port, QEvent::MouseMove, a + QPoint(60, 40), Qt::NoButton, Qt::LeftButton);
        Mouse(port, QEvent::MouseButtonRelease, a + QPoint(80, 60), Qt::LeftButton, Qt::NoButton);
    }
    QApplication::processEvents();
}

class BenchGrabber : public ScreenGrabber
{
public:
    explicit BenchGrabber(QPixmap picture)
        : picture_(std::move(picture))
    {
    }
    screen_grab GrabDesktop() override { return {picture_, picture_.rect()}; }

private:
    QPixmap picture_;
};

// Sees the overlay's paint events.
class PaintSeen : public QObject
{
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

// Creation (with the grab) to the end of the first paint on the screen, in milliseconds: the
// event loop runs until the window system has exposed the overlay and it has painted (the
// backing store is flushed in the same pass).
double OverlayShown()
{
    QElapsedTimer timer;
    timer.start();
    auto* overlay = new ScreenCaptureWidget();
    overlay->setAttribute(Qt::WA_DeleteOnClose);
    PaintSeen paint;
    overlay->installEventFilter(&paint);
    const double made = timer.nsecsElapsed() / 1e6;
    overlay->show();
    const double shown = timer.nsecsElapsed() / 1e6;
    while (overlay->Grabbed() && !paint.seen && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double spent = timer.nsecsElapsed() / 1e6;
    if (qEnvironmentVariableIsSet("BENCH_STEPS"))
        std::printf("  made %.1f, shown %.1f, painted %.1f ms\n", made, shown, spent);
    const bool grabbed = overlay->Grabbed() && paint.seen;
    overlay->removeEventFilter(&paint);
    overlay->close();
    // As the program's event loop does: the closed overlay goes, and with it its picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    return grabbed ? spent : -1;
}

// A user's capture: the first of the process over the real display, grab and window included,
// once the program has been up a moment (one small window shown; the pages of start-up given
// back), then the later ones.
int FirstCaptures()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("the capture figures need an X11 display\n");
        return 1;
    }
    {
        PaintView view;
        Show(view, Picture(400, 300), QSize(400, 300));
    }
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const double first = OverlayShown();
    const QRect desktop = ScreenGrabber::GetInstance()->GrabDesktop().geometry;
    std::printf("first capture of a process over this X11 display (%dx%d), grab and window included: %.1f ms\n",
                desktop.width(), desktop.height(), first);
    double worst = 0;
    for (int i = 0; i < 5; ++i)
        worst = std::max(worst, OverlayShown());
    std::printf("later captures over this X11 display, grab included: worst of 5 %.1f ms\n", worst);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "capture") == 0)
        return FirstCaptures();
    const int moves = argc > 1 ? std::max(10, atoi(argv[1])) : 10000;

    {
        PaintView view;
        Show(view, Picture(1920, 1080), QSize(1280, 720));
        const Times pen = Stroke(view, moves, false);
        std::printf("pen stroke of %d moves on 1920x1080 in a 1280x720 view: %.3f ms a move (with repaint), worst %.2f ms\n",
                    moves, pen.mean, pen.worst);
        Shapes(view, 200);
        const Times eraser = Stroke(view, std::min(moves, 2000), true);
        std::printf("eraser moves over 200 shapes and a %d-segment stroke: %.3f ms a move, worst %.2f ms (%d shapes left)\n",
                    moves + 1, eraser.mean, eraser.worst, view.scene()->items().size());
    }
    {
        PaintView view;
        const QPixmap picture = Picture(6000, 4000);
        QElapsedTimer timer;
        timer.start();
        Show(view, picture, QSize(1200, 800));
        const double first = timer.nsecsElapsed() / 1e6;
        qint64 worst = 0;
        qint64 total = 0;
        for (int i = 0; i < 20; ++i) {
            timer.start();
            view.viewport()->repaint();
            const qint64 spent = timer.nsecsElapsed();
            total += spent;
            worst = std::max(worst, spent);
        }
        std::printf("6000x4000 picture in a 1200x800 view: shown (fit and reduced copy) %.1f ms, repaint %.2f ms mean, %.2f ms worst\n",
                    first, total / 1e6 / 20, worst / 1e6);
    }
    {
        PaintView view;
        Show(view, Picture(3840, 2160), QSize(1280, 720));
        Shapes(view, 200);
        QElapsedTimer timer;
        timer.start();
        const QPixmap exported = view.GetPixmap();
        std::printf("GetPixmap with 200 shapes on a 3840x2160 capture: %.1f ms (%dx%d)\n", timer.nsecsElapsed() / 1e6,
                    exported.width(), exported.height());
    }
    {
        ScreenGrabber::InstallForTest(new BenchGrabber(Picture(7680, 2160)));
        // The first capture of the process makes the capture window and maps its backing store.
        std::printf("first capture overlay of the process (7680x2160 picture, makes its window): %.1f ms\n",
                    OverlayShown());
        double worst = 0;
        for (int i = 0; i < 5; ++i)
            worst = std::max(worst, OverlayShown());
        std::printf("capture overlay of a 7680x2160 desktop picture, created to first paint: worst of 5 %.1f ms\n", worst);
        ScreenGrabber::InstallForTest(nullptr);
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QElapsedTimer timer;
            timer.start();
            const QRect desktop = ScreenGrabber::GetInstance()->GrabDesktop().geometry;
            std::printf("grab of this X11 display alone: %.1f ms\n", timer.nsecsElapsed() / 1e6);
            worst = 0;
            for (int i = 0; i < 5; ++i)
                worst = std::max(worst, OverlayShown());
            std::printf("capture overlay over this X11 display (%dx%d), real grab included: worst of 5 %.1f ms\n",
                        desktop.width(), desktop.height(), worst);
        }
    }
    return 0;
}
