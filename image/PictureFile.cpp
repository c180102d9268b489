/*
 * Load and Read both build a QImageReader and pass it to ReadFrom, which checks the header size
 * against ImageViewerStyle::kMaxPixels before decoding anything. Decode is Read without the
 * tooLarge flag.
 */
#include "image/PictureFile.h"

#include "image/ImageStyle.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

namespace PictureFile {

namespace {

Loaded ReadFrom(QImageReader& reader)
{
    Loaded loaded;
    const QSize size = reader.size();
    // The product is taken in qint64 so that huge sides cannot overflow int. When a format gives
    // no size in its header, the size is invalid and the picture is decoded without the bound.
    if (size.isValid() && qint64(size.width()) * size.height() > ImageViewerStyle::kMaxPixels) {
        loaded.tooLarge = true;
        return loaded;
    }
    loaded.image = reader.read();
    return loaded;
}

}  // namespace

Loaded Load(const QString& path)
{
    QImageReader reader(path);
    return ReadFrom(reader);
}

Loaded Read(const QByteArray& bytes)
{
    // The buffer reads the caller's bytes and lives until ReadFrom returns, for as long as the
    // reader uses it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadFrom(reader);
}

QImage Decode(const QByteArray& bytes)
{
    return Read(bytes).image;
}

}  // namespace PictureFile
