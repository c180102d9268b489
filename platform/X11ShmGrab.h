#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>

// A fast picture of the X11 root window through the shared-memory extension (MIT-SHM): the server
// copies the pixels into a segment of ours instead of sending them over the socket, which for a
// wide desktop is many times faster. libX11 and libXext are loaded at run time; every failure (no
// X, no extension, a remote display, a pixel layout other than 32-bit true colour) gives false
// and the caller takes the slow way. The connection and the segment stay between grabs of one size.
namespace X11ShmGrab {

// `area` in root-window (device) pixels; `image` receives a copy in QImage::Format_RGB32, written
// into its own memory when it already has that size and format and shares it with nobody.
bool GrabRoot(const QRect& area, QImage* image);

}  // namespace X11ShmGrab
