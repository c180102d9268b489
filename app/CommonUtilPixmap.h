#pragma once

// Loading the program's pictures for this screen, and the picture operations several windows
// share (shrinking, centre crops, the watermark footer, effects, clipboard, Base64).

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <functional>

class QGraphicsEffect;
class QWidget;

namespace CommonUtil {

// A resource picture (or the part x, y, width, height of it; an empty part is the whole
// picture) enlarged by the screen scale factor. Results are cached, so painting code may call
// this on every paint. A picture that cannot be loaded gives a null pixmap.
QPixmap LoadScaledPixmap(const QString& path, int x = 0, int y = 0, int width = 0, int height = 0);
QPixmap LoadScaledPixmapRect(const QString& path, const QRect& part);
// Decodes the named PNGs of the program's resources on a worker thread, for windows about to be
// made (the session's first windows, while the sign-in's answer is awaited): the first read of
// each then takes the decoded picture instead of decoding it on the GUI thread. A read that comes
// before its picture is decoded reads it itself. Once per process: later calls do nothing.
void PreloadResourcePictures(const QStringList& paths);
// Empties the table of preloaded pictures for good (the windows they were for have taken theirs);
// a preload still running stores nothing more, and a picture not read yet is read as usual.
void DropPreloadedPictures();
// Test seams: the pictures the table holds; a reset makes the next preload run again, with
// `hook` (when set) run on its worker for each picture decoded, before it is stored.
int PreloadedPictureCountForTest();
void ResetPreloadForTest(std::function<void()> hook = {});
// Loads the image-format plugins on a worker thread, once per process. The first picture read
// without a format loads every plugin installed, some 10 to 20 ms; the program's own pictures
// never need them, but pictures from the service and the desktop's icons do, so a session loads
// them ahead, beside the GUI thread, while the sign-in's answer is awaited.
void LoadImageFormatsBeside();
// A picture of the program's resources as it is, not scaled; a PNG is read as a PNG without
// offering it to the image-format plugins first (the first such offer loads them all). Cached.
QPixmap LoadResourcePixmap(const QString& path);
// The pixmap enlarged by the screen scale factor (a copy at factor 1.0).
QPixmap ScalePixmap(const QPixmap& pixmap);
// One of the program's .ico pictures (the window and tray icons) from the PNG of each size
// beside it (name_16.png, name_32.png): an .ico needs an image-format plugin, and reading any
// picture through the plugins loads every one installed. The .ico itself when they are missing.
QIcon LoadIcoIcon(const QString& icoPath);
// A picture the user chose, whatever its suffix says; not scaled for the screen.
QPixmap LoadPixmap(const QString& path);
QPixmap ScaleDownPixmap(const QPixmap& pixmap, const QSize& maximum);
QSize ScaleDownSize(const QSize& size, const QSize& maximum);
// The width x height part from the middle of the pixmap, shrunk first when it is larger.
QPixmap CropPixmapCenter(const QPixmap& pixmap, int width, int height);
QPixmap ComposeImageWithFooter(const QPixmap& image, const QPixmap& footer);
QImage ApplyGraphicsEffect(const QImage& image, QGraphicsEffect* effect);
QPixmap GetClipboardPixmap(QWidget* widget);
QString ImageToBase64(const QImage& image);

}  // namespace CommonUtil
