#pragma once

// Reduced copies of a large picture, each half the size of the one before, made once (on the
// worker that decoded it): a view smaller than the picture is scaled from the smallest copy that is
// still at least the view's size instead of from the whole picture. A 24-megapixel photo scaled to
// a screen at every zoom step reads 24 million pixels; from its half copy, a quarter of that.
// Works on QImage only, so it may run on any thread.

#include <QtCore/QSize>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

namespace PictureReductions {

// Pictures up to this many pixels are scaled from themselves: no copies are made.
constexpr qint64 kMinPixels = 4LL * 1000 * 1000;
// No copy has a side under this.
constexpr int kMinSide = 512;

// Each pixel the mean of a 2 x 2 block (an odd last row or column is left out).
QImage Half(const QImage& image);
// The halvings of `image`, largest first; empty for a small picture.
QVector<QImage> Make(const QImage& image);
// What to scale from to paint `picture` at `target`: the smallest of `reductions` at least as large
// on both sides, else `picture` itself.
const QPixmap& Nearest(const QPixmap& picture, const QVector<QPixmap>& reductions, const QSize& target);
const QImage& Nearest(const QImage& picture, const QVector<QImage>& reductions, const QSize& target);

}  // namespace PictureReductions
