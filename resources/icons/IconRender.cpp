// Build step: draws icons of a desktop icon theme (SVG) into the skin pictures whose frames a list
// names, and writes the pictures into the output folder:
//
//   holvik_icon_render <icons.list> <picture folder> <output folder> [<icon theme folder>]
//
// Each picture starts as the one of the picture folder; every frame the list names is cleared and
// gets the theme's icon in the frame's colour, centred, over an optional round backdrop. Without
// the theme folder (or without one of its icons) the picture stays as the picture folder has it,
// so the build works on a machine without the theme.
//
// A line of the list: <picture> <frame width> <frame height> <step> <line> <icon size> <icon>
// followed by one colour per frame ("#aarrggbb", or "#aarrggbb/#aarrggbb" for icon/backdrop). Frame
// k of the line lies at (k * step, line * step). Lines starting with "#" are comments.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <cstdio>

namespace {

struct Frame
{
    QString picture;
    QRect rect;
    int iconSize = 0;
    QString icon;
    QColor colour;
    QColor backdrop;
};

bool ReadList(const QString& path, QList<Frame>* frames)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        ++number;
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (words.size() < 8) {
            std::fprintf(stderr, "%s:%d: too few words\n", qPrintable(path), number);
            return false;
        }
        const int width = words[1].toInt(), height = words[2].toInt(), step = words[3].toInt();
        const int row = words[4].toInt();
        for (int k = 7; k < words.size(); ++k) {
            Frame frame;
            frame.picture = words[0];
            frame.rect = QRect((k - 7) * step, row * step, width, height);
            frame.iconSize = words[5].toInt();
            frame.icon = words[6];
            const QStringList colours = words[k].split(QLatin1Char('/'));
            frame.colour = QColor(colours[0]);
            if (colours.size() > 1)
                frame.backdrop = QColor(colours[1]);
            if (!frame.colour.isValid() || (colours.size() > 1 && !frame.backdrop.isValid())) {
                std::fprintf(stderr, "%s:%d: bad colour %s\n", qPrintable(path), number, qPrintable(words[k]));
                return false;
            }
            frames->append(frame);
        }
    }
    return true;
}

// The icon in one colour: its shape's coverage keeps, its own colours go.
QImage Icon(QSvgRenderer& svg, int size, const QColor& colour)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(0, 0, size, size));
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    return image;
}

void Draw(QImage* picture, const Frame& frame, QSvgRenderer& svg)
{
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(frame.rect, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (frame.backdrop.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame.backdrop);
        painter.drawEllipse(QRectF(frame.rect));
    }
    const QImage icon = Icon(svg, frame.iconSize, frame.colour);
    painter.drawImage(frame.rect.x() + (frame.rect.width() - frame.iconSize) / 2,
                      frame.rect.y() + (frame.rect.height() - frame.iconSize) / 2, icon);
}

}  // namespace

int main(int argc, char** argv)
{
    // A build step: no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: holvik_icon_render <icons.list> <picture folder> <output folder> [<icon theme folder>]\n");
        return 2;
    }
    QList<Frame> frames;
    if (!ReadList(args[1], &frames))
        return 1;
    const QDir pictures(args[2]);
    const QDir out(args[3]);
    const QString theme = args.size() > 4 ? args[4] : QString();
    if (!QDir().mkpath(out.path()))
        return 1;
    QMap<QString, QImage> done;
    int drawn = 0;
    for (const Frame& frame : frames) {
        if (!done.contains(frame.picture)) {
            QImage base(pictures.filePath(frame.picture));
            if (base.isNull()) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(pictures.filePath(frame.picture)));
                return 1;
            }
            done.insert(frame.picture, base.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        if (theme.isEmpty())
            continue;
        QSvgRenderer svg(QDir(theme).filePath(frame.icon));
        if (!svg.isValid()) {
            std::fprintf(stderr, "icon %s missing: %s keeps its drawn frame\n", qPrintable(frame.icon),
                         qPrintable(frame.picture));
            continue;
        }
        Draw(&done[frame.picture], frame, svg);
        ++drawn;
    }
    for (auto it = done.cbegin(); it != done.cend(); ++it) {
        if (!it.value().convertToFormat(QImage::Format_ARGB32).save(out.filePath(it.key()), "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(it.key())));
            return 1;
        }
    }
    std::printf("%d icon frames drawn into %d pictures\n", drawn, int(done.size()));
    return 0;
}
