#pragma once

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtGui/QPixmap>

// A picture of the whole virtual desktop, all screens at once.
struct screen_grab
{
    QPixmap picture;  // in device pixels (device pixel ratio 1); null when nothing could be grabbed
    QRect geometry;   // the desktop in logical coordinates; may start left of or above 0
};

// Takes pictures of the screens for the capture overlay. Production uses QtScreenGrabber; tests
// install a double with fixed pictures.
class ScreenGrabber
{
public:
    virtual ~ScreenGrabber();

    virtual screen_grab GrabDesktop() = 0;

    // The rectangle that spans every screen.
    static QRect VirtualGeometry(const QList<QRect>& screens);

    static ScreenGrabber* GetInstance();
    // Takes ownership; null restores the production grabber.
    static void InstallForTest(ScreenGrabber* grabber);
};
