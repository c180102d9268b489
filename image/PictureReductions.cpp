/*
 * Half averages 2 x 2 blocks of 32-bit pixels. Make keeps halving large pictures until a side
 * would drop below kMinSide. Nearest walks such a list, largest first, to choose a copy to scale
 * from.
 */
#include "image/PictureReductions.h"

namespace PictureReductions {

QImage Half(const QImage& image)
{
    // Both formats store one 32-bit word per pixel, which the loop below relies on; other formats
    // are converted first.
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = image.format() == format ? image : image.convertToFormat(format);
    const int width = source.width() / 2;
    const int height = source.height() / 2;
    // A picture with a side of one pixel has nothing to halve and gives a null image.
    if (width <= 0 || height <= 0)
        return QImage();
    QImage half(width, height, format);
    if (half.isNull())
        return QImage();
    // Four 8-bit channels a pixel: two at a time in 16-bit lanes, so that sums of four never carry.
    constexpr quint32 kLanes = 0x00ff00ffu;
    constexpr quint32 kRound = 0x00020002u;
    for (int y = 0; y < height; ++y) {
        const auto* top = reinterpret_cast<const quint32*>(source.constScanLine(2 * y));
        const auto* bottom = reinterpret_cast<const quint32*>(source.constScanLine(2 * y + 1));
        auto* out = reinterpret_cast<quint32*>(half.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            // Channels 0 and 2 sit in separate 16-bit lanes. Adding 2 and shifting by 2 takes the
            // mean rounded half up: 10, 11, 12 and 13 sum to 46, and (46 + 2) >> 2 = 12. The mask
            // drops bits shifted down from the upper lane.
            const quint32 low = (((a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kRound) >> 2) & kLanes;
            // The same sum for channels 1 and 3, shifted down first and back up into place when
            // combined with the lower lane.
            const quint32 high =
                ((((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) + ((d >> 8) & kLanes) + kRound) >> 2)
                & kLanes;
            out[x] = low | (high << 8);
        }
    }
    return half;
}

QVector<QImage> Make(const QImage& image)
{
    QVector<QImage> reductions;
    // A picture of up to kMinPixels pixels gets an empty list and is scaled from itself.
    if (qint64(image.width()) * image.height() <= kMinPixels)
        return reductions;
    QImage level = image;
    // Halving goes on while both halves would still be at least kMinSide. A 6000 x 4000 picture
    // gives 3000 x 2000 and 1500 x 1000, then stops because 1000 / 2 is under 512.
    while (level.width() / 2 >= kMinSide && level.height() / 2 >= kMinSide) {
        level = Half(level);
        if (level.isNull())
            break;
        reductions.append(level);
    }
    return reductions;
}

namespace {

template <typename Picture>
const Picture& NearestOf(const Picture& picture, const QVector<Picture>& reductions, const QSize& target)
{
    // The loop stops at the first copy that is too small on either side, so the last one that
    // still fits wins. For copies of 3000 x 2000 and 1500 x 1000, a target of 1200 x 900 gets 1500
    // x 1000, and a target of 1600 x 900 gets 3000 x 2000.
    const Picture* nearest = &picture;
    for (const Picture& reduction : reductions) {
        if (reduction.width() < target.width() || reduction.height() < target.height())
            break;
        nearest = &reduction;
    }
    // The returned reference points into `picture` or into `reductions`, so it holds only while
    // the caller's objects live.
    return *nearest;
}

}  // namespace

const QPixmap& Nearest(const QPixmap& picture, const QVector<QPixmap>& reductions, const QSize& target)
{
    return NearestOf(picture, reductions, target);
}

const QImage& Nearest(const QImage& picture, const QVector<QImage>& reductions, const QSize& target)
{
    return NearestOf(picture, reductions, target);
}

}  // namespace PictureReductions
