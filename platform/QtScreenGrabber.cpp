#include "platform/QtScreenGrabber.h"

#include "platform/X11Desktop.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

screen_grab QtScreenGrabber::GrabDesktop()
{
    const QString platform = QGuiApplication::platformName();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
        return {};
    QList<QRect> screens;
    for (QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    const QRect desktop = VirtualGeometry(screens);
    // Unscaled X11: the root window's pixels straight into memory of ours, much faster on wide desktops.
    bool unscaled = platform == QLatin1String("xcb");
    for (QScreen* screen : QGuiApplication::screens())
        unscaled = unscaled && qFuzzyCompare(screen->devicePixelRatio(), 1.0);
    if (unscaled && X11Desktop::GrabRoot(desktop, &fast_)) {
        // Shares fast_'s pixels: the pixmap is the X11 raster platform's, of the same format.
        return {QPixmap::fromImage(fast_), desktop};
    }
    // Window 0 is the root window: the coordinates are the desktop's own.
    QPixmap picture = primary->grabWindow(0, desktop.x(), desktop.y(), desktop.width(), desktop.height());
    if (picture.isNull())
        return {};
    picture.setDevicePixelRatio(1.0);
    return {picture, desktop};
}
