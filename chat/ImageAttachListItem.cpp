/*
 * Fills one attachment tile and prepares its 60 x 60 picture. A local file shows its file-type
 * icon at once; if it is an image and no watermark applies, it is marked pending until the list
 * hands over a decoded picture through SetDecodedPicture. A server file uses its thumbnail,
 * stretched to 60 x 60, or else the icon. ImagePicture decodes a tile by the file name's format
 * first, then by the contents. SetUploaded turns a local entry into a server one by giving it an
 * id and an owner.
 */
#include "chat/ImageAttachListItem.h"

#include "app/EditionConfig.h"
#include "app/FileIconTable.h"

#include <QtCore/QFileInfo>
#include <QtGui/QIcon>
#include <QtGui/QImageReader>

namespace {

const int kTileSize = 60;

QImage ReadTile(QImageReader& reader)
{
    reader.setScaledSize(QSize(kTileSize, kTileSize));
    // The fast path of the decoder, like a fast transformation of the whole picture.
    reader.setQuality(0);
    const QImage picture = reader.read();
    // A decoder that honours the scaled size returns exactly 60 x 60, which is kept as is, and so
    // is a null result; any other size is stretched to 60 x 60 without keeping the aspect ratio.
    if (picture.isNull() || picture.size() == QSize(kTileSize, kTileSize))
        return picture;
    return picture.scaled(kTileSize, kTileSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

}  // namespace

ImageAttachListItem::ImageAttachListItem()
    : QListWidgetItem(nullptr, QListWidgetItem::UserType)
{
}

ImageAttachListItem::~ImageAttachListItem() = default;

void ImageAttachListItem::SetLocalFile(const QString& path, qint64 size, int kind)
{
    pathOrName_ = path;
    size_ = size;
    kind_ = kind;
    picture_ = IconPicture(path);
    // Only an image with no watermark waits for a decode; a watermarked image keeps the icon for
    // good, matching the delegate, which never draws it as an image.
    picturePending_ = kind == kImage && !WatermarkOn();
}

void ImageAttachListItem::SetDecodedPicture(const QImage& picture)
{
    picture_ = picture;
    picturePending_ = false;
}

void ImageAttachListItem::SetServerFile(const QString& name, qint64 size, int kind, const QString& fileId,
                                        qint64 owner, const QPixmap& thumbnail)
{
    pathOrName_ = name;
    size_ = size;
    kind_ = kind;
    fileId_ = fileId;
    owner_ = owner;
    // A null thumbnail, a watermark or any other kind falls back to the file-type icon of the
    // name.
    if (kind == kImage && !WatermarkOn() && !thumbnail.isNull())
        picture_ = thumbnail.toImage().scaled(kTileSize, kTileSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    else
        picture_ = IconPicture(name);
}

bool ImageAttachListItem::WatermarkOn()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    // A missing edition instance counts as no watermark.
    return edition && edition->imageWatermark_;
}

QString ImageAttachListItem::GetFileName() const
{
    return QFileInfo(pathOrName_).fileName();
}

QImage ImageAttachListItem::IconPicture(const QString& path)
{
    const QIcon icon = FileIconTable::IconForFile(path, false);
    int width = 0;
    // Width keeps the largest size seen, in the order the icon lists them, and the loop stops at
    // the first one wider than 60. For example, sizes 16, 32, 64, 256 give 64, and sizes 16, 32
    // give 32. With no sizes listed, width stays 0.
    for (const QSize& available : icon.availableSizes()) {
        width = qMax(width, available.width());
        if (available.width() > kTileSize)
            break;
    }
    return icon.pixmap(icon.actualSize(QSize(width, width))).toImage();
}

QImage ImageAttachListItem::ImagePicture(const QString& path)
{
    // An empty path gives a null picture without opening a reader.
    if (path.isEmpty())
        return QImage();
    QImageReader byName(path);
    QImage picture = ReadTile(byName);
    if (!picture.isNull())
        return picture;
    // The suffix may lie about the contents: let the data decide the format. The reader reads
    // from the file only what the decoders ask for (a file that no decoder takes is not read
    // whole).
    QImageReader byContent(path);
    byContent.setDecideFormatFromContent(true);
    return ReadTile(byContent);
}

void ImageAttachListItem::SetUploaded(const QString& fileId, qint64 owner)
{
    // The path in pathOrName_ is kept, so GetFileName still gives the local file's name.
    fileId_ = fileId;
    owner_ = owner;
}
