#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>

// A picture of the X11 root window, read over the X connection in bands straight into a picture
// of ours. The server answers each band from a small buffer it reuses, and the picture's memory
// is mapped at once (PagePrefault) when it is new and reused when nobody holds it any more: on
// machines where fresh memory is slow to map (virtual machines, tens of microseconds a page) the
// first grab of a wide desktop costs a fraction of a way through shared memory, which both sides
// would first have to map page by page. libxcb is loaded at run time; every failure (no X, a pixel
// layout other than 32-bit true colour, an area outside the root window) gives false and the
// caller takes Qt's way. The connection stays open between grabs.
namespace X11RootGrab {

// `area` in root-window (device) pixels; `image` receives it in QImage::Format_RGB32, written
// into its own memory when it already has that size and format and shares it with nobody.
bool GrabRoot(const QRect& area, QImage* image);

}  // namespace X11RootGrab
