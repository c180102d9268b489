/*
 * Keeps one process-wide ScreenGrabber: QtScreenGrabber is created on first use, unless a test
 * installed another.
 */
#include "platform/ScreenGrabber.h"

#include "platform/QtScreenGrabber.h"

#include <memory>

namespace {
std::unique_ptr<ScreenGrabber>& CurrentGrabber()
{
    static std::unique_ptr<ScreenGrabber> grabber;
    return grabber;
}
}  // namespace

ScreenGrabber::~ScreenGrabber() = default;

QRect ScreenGrabber::VirtualGeometry(const QList<QRect>& screens)
{
    // United with a real rectangle, a null QRect gives that rectangle. An empty list therefore
    // gives a null rectangle.
    QRect desktop;
    for (const QRect& screen : screens)
        desktop = desktop.united(screen);
    return desktop;
}

ScreenGrabber* ScreenGrabber::GetInstance()
{
    std::unique_ptr<ScreenGrabber>& grabber = CurrentGrabber();
    // Created lazily, so only processes that grab build the production grabber.
    if (!grabber)
        grabber.reset(new QtScreenGrabber);
    return grabber.get();
}

void ScreenGrabber::InstallForTest(ScreenGrabber* grabber)
{
    // Reset deletes the previous grabber. Null leaves the slot empty, so the next GetInstance
    // builds QtScreenGrabber again.
    CurrentGrabber().reset(grabber);
}
