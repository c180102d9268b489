#pragma once

// Decoding pictures from outside with a bound: the size is read from the header first, and a
// picture of more than ImageViewerStyle::kMaxPixels pixels is not decoded at all. Works on
// QImage only, so it may run on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace PictureFile {

struct Loaded
{
    QImage image;           // null when the data is no picture or too large
    bool tooLarge = false;  // the header announced more pixels than allowed
};

Loaded Load(const QString& path);
Loaded Read(const QByteArray& bytes);
// The picture of the bytes; null when they hold none or too large a one.
QImage Decode(const QByteArray& bytes);

}  // namespace PictureFile
