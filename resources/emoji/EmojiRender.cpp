// Build step: renders the program's emoji set. Reads the category list "emoji.dat" and writes it,
// with one 72-pixel PNG "<code>.png" per code, into the output folder:
//
//   holvik_emoji_render <emoji.dat> <output folder> [<colour emoji font file>]
//
// The pictures come from the colour emoji font when one is given and holds the code; otherwise a
// plain numbered picture stands in, so the build works on a machine without the font. PNGs of
// codes no longer listed are removed.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cstdio>

namespace {

// Every saved picture is kSide by kSide pixels: Fit scales font glyphs down to it, and Numbered
// draws straight at it.
constexpr int kSide = 72;
// The colour font holds bitmaps of this size; drawing at it avoids scaling twice.
constexpr int kFontPixels = 109;

// Returns the smallest rectangle that holds every pixel with non-zero alpha. It reads each scan
// line as QRgb, so the image must be 32 bits per pixel. When every pixel is transparent, right
// stays -1 and a null rectangle comes back.
QRect Opaque(const QImage& image)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Crops the glyph to its opaque box, scales it to fit 72 pixels keeping its aspect, and centres
// it. For example, a 100 by 80 box becomes 72 by 57 and is drawn at (0, 7). If nothing was drawn,
// it returns a null image, which main takes as a missing glyph.
QImage Fit(const QImage& image)
{
    QImage out(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const QRect used = Opaque(image);
    if (used.isEmpty())
        return QImage();
    const QImage scaled = image.copy(used).scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.drawImage((kSide - scaled.width()) / 2, (kSide - scaled.height()) / 2, scaled);
    return out;
}

QImage FromFont(const QFont& font, uint code)
{
    // The canvas is 163 pixels, half again the font size, so bearings and overhangs are not
    // clipped before Opaque crops to the real shape.
    const int canvas = kFontPixels * 3 / 2;
    QImage image(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    // QString::fromUcs4 with one code point gives a surrogate pair for codes above U+FFFF, so
    // emoji outside the basic plane draw as one glyph.
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUcs4(&code, 1));
    // Painting is finished before Fit reads and copies the pixels.
    painter.end();
    return Fit(image);
}

QImage Numbered(int number, int category)
{
    static const QColor kColours[] = {QColor(255, 196, 0), QColor(76, 175, 80), QColor(255, 112, 67),
                                      QColor(171, 71, 188), QColor(33, 150, 243), QColor(0, 150, 136),
                                      QColor(120, 144, 156)};
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The category is clamped to 1..7. Category 0, which applies to codes before any header, uses
    // the first colour, and category 9 uses the last.
    painter.setBrush(kColours[qBound(1, category, 7) - 1]);
    painter.drawEllipse(QRect(2, 2, kSide - 4, kSide - 4));
    QFont font;
    // Three-digit numbers get a smaller font so they fit inside the circle.
    font.setPixelSize(number >= 100 ? 26 : 32);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    // This is set before QGuiApplication is built, so the step runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: holvik_emoji_render <emoji.dat> <output folder> [font file]\n");
        return 2;
    }
    QFile list(args.at(1));
    if (!list.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QByteArray data = list.readAll();
    const QDir out(args.at(2));
    // QDir::mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }

    QFont emojiFont;
    bool haveFont = false;
    if (args.size() > 3 && QFileInfo::exists(args.at(3))) {
        const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(args.at(3)));
        if (!families.isEmpty()) {
            emojiFont = QFont(families.first());
            emojiFont.setPixelSize(kFontPixels);
            // Without font merging, a code the font lacks is not drawn from a fallback font.
            // Together with the inFontUcs4 check, this keeps font pictures from the given font
            // only.
            emojiFont.setStyleStrategy(QFont::NoFontMerging);
            haveFont = true;
        }
    }
    // With no font file, these are the metrics of the default font, but they are only read when
    // haveFont is true.
    const QFontMetrics metrics(emojiFont);

    QSet<QString> written;
    int category = 0, number = 0, fromFont = 0;
    // A line holding "[" is a category header. Every other line is a hexadecimal code, and lines
    // that fail to parse are skipped.
    for (const QString& raw : QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString line = raw.simplified();
        if (line.contains(QLatin1Char('['))) {
            // The brackets are stripped, so "[3]" gives 3. A header that is not a number gives 0.
            category = QString(line).remove(QLatin1Char('[')).remove(QLatin1Char(']')).toInt();
            continue;
        }
        bool ok = false;
        // The code is read in base 16, so "1f600" gives 0x1F600. The file name and the duplicate
        // check both use the line text as written.
        const uint code = line.toUInt(&ok, 16);
        // Repeated codes are skipped without advancing number, so each distinct code gets its own
        // consecutive number across all categories.
        if (!ok || written.contains(line))
            continue;
        ++number;
        QImage picture;
        if (haveFont && metrics.inFontUcs4(code))
            picture = FromFont(emojiFont, code);
        // The picture is still null when there is no font, the font lacks the code, or the glyph
        // drew no opaque pixel.
        if (picture.isNull())
            picture = Numbered(number, category);
        else
            ++fromFont;
        // A failed save stops the run before the list is written.
        if (!picture.save(out.filePath(line + QStringLiteral(".png")), "PNG")) {
            std::fprintf(stderr, "cannot write %s.png\n", qPrintable(line));
            return 1;
        }
        written.insert(line);
    }
    // completeBaseName of "1f600.png" is "1f600", which is matched against the code texts written
    // in this run.
    for (const QFileInfo& info : out.entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
        if (!written.contains(info.completeBaseName()))
            QFile::remove(info.filePath());
    }
    // Written last and anew (not copied, which could keep the old time): the build's mark of a
    // finished set.
    QFile copy(out.filePath(QStringLiteral("emoji.dat")));
    // A short write counts as a failure, the same as a failed open.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(data) != data.size()) {
        std::fprintf(stderr, "cannot copy the list\n");
        return 1;
    }
    std::printf("emoji: %d pictures, %d from the font\n", number, fromFont);
    return 0;
}
