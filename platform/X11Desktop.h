#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtGui/QImage>

// The X11 desktop through a connection of the program's own (libxcb loaded at run time), kept open
// between uses: pictures of the root window, and pictures drawn straight into a window.
//
// The root window is read in bands straight into a picture of ours: the server answers each band
// from a small buffer it reuses, and the picture's memory is mapped at once (PagePrefault) when it
// is new and reused when nobody holds it any more. On machines where fresh memory is slow to map
// (virtual machines, tens of microseconds a page) this costs a fraction of a way through shared
// memory, which both sides would first have to map page by page.
//
// Drawing goes into the window's pixels on the server without a picture of the whole window on
// this side (Qt's backing store): a window as large as the desktop then needs no desktop-sized
// buffer of fresh memory at all.
//
// Every failure (no X, a pixel layout other than 32-bit true colour, an area outside the root
// window, a window of another depth) gives false and the caller takes Qt's way.
namespace X11Desktop {

// `area` in root-window (device) pixels; `image` receives it in QImage::Format_RGB32, written
// into its own memory when it already has that size and format and shares it with nobody.
bool GrabRoot(const QRect& area, QImage* image);

// True when the display is reachable and of the pixel layout this reads and draws.
bool Available();
// True when pictures can be drawn into `window` (an X window id): its depth is the root window's.
bool CanDraw(quintptr window);
// Sends `band` (QImage::Format_RGB32) to be drawn at `at` in `window`'s coordinates; the server
// draws it in its own time. False when the connection is broken or the window cannot be drawn.
bool Draw(quintptr window, const QImage& band, const QPoint& at);
// Waits until the server has drawn everything sent for `window`; false when any of it was
// refused, after which the window is not drawn into again.
bool Sync(quintptr window);

}  // namespace X11Desktop
