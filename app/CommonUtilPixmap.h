#pragma once

// Loading the program's pictures for this screen, and the picture operations several windows
// share (shrinking, centre crops, the watermark footer, effects, clipboard, Base64).

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

class QGraphicsEffect;
class QWidget;

namespace CommonUtil {

// A resource picture (or the part x, y, width, height of it; an empty part is the whole
// picture) enlarged by the screen scale factor. Results are cached, so painting code may call
// this on every paint. A picture that cannot be loaded gives a null pixmap.
QPixmap LoadScaledPixmap(const QString& path, int x = 0, int y = 0, int width = 0, int height = 0);
QPixmap LoadScaledPixmapRect(const QString& path, const QRect& part);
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
