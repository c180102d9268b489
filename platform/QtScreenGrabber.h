#pragma once

#include "platform/ScreenGrabber.h"

#include <QtGui/QImage>

// The desktop through Qt: on X11 (xcb) the root window over the virtual geometry of all screens,
// read straight into a picture of ours where no screen is scaled.
// Wayland (no portal is used), the offscreen and minimal platforms and a grab that comes back
// null give a null picture.
class QtScreenGrabber : public ScreenGrabber
{
public:
    screen_grab GrabDesktop() override;

private:
    // The last picture read straight from the root window: the next grab of that size writes into
    // it again once the picture handed out is gone, instead of mapping fresh memory for every capture.
    QImage fast_;
};
