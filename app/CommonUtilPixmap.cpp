#include "app/CommonUtilPixmap.h"

#include "app/DpiUtil.h"
#include "app/ItemColors.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QMimeData>
#include <QtCore/QMutex>
#include <QtCore/QThreadPool>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QGraphicsEffect>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QWidget>

namespace {

// Pictures decoded ahead by PreloadResourcePictures, by path, until their first read takes them:
// as decoded, and whole for the screen as LoadScaledPixmap makes them (under its key).
struct Preloaded {
    QImage decoded;
    QImage scaled;
    QString scaledKey;
};
// The table is filled once per process and then emptied for good: by then the pictures are in
// Qt's pixmap cache, and a copy kept here would never be taken.
enum class PreloadState { NotStarted, Filling, Dropped };
QMutex g_preloadedMutex;
QHash<QString, Preloaded> g_preloaded;
PreloadState g_preloadState = PreloadState::NotStarted;
// Moves on at each reset for a test, so that a worker of an earlier round stores nothing.
int g_preloadRound = 0;
std::function<void()> g_preloadHook;

// Under g_preloadedMutex.
bool TableTakes(int round)
{
    return g_preloadState == PreloadState::Filling && round == g_preloadRound;
}

bool IsResourcePng(const QString& path)
{
    return path.startsWith(QLatin1Char(':')) && path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

QImage DecodeResourcePng(const QString& path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

Preloaded TakePreloaded(const QString& path)
{
    QMutexLocker lock(&g_preloadedMutex);
    return g_preloaded.take(path);
}

// LoadScaledPixmap's cache key: the factor is part of it, so a changed factor never returns a
// picture made for another one.
QString ScaledKey(const QString& path, const QRect& part, float factor)
{
    return QStringLiteral("holvik-scaled:%1:%2,%3,%4,%5@%6")
        .arg(path)
        .arg(part.x())
        .arg(part.y())
        .arg(part.width())
        .arg(part.height())
        .arg(static_cast<double>(factor));
}

// A PNG among the program's own resources is read as a PNG at once. Read without a format, a
// picture is first offered to every image-format plugin, and the first picture of the process
// loads them all (and the SVG library with them): milliseconds before the login window shows.
// A resource that is no PNG after all, and every file on disk, is read the usual way.
QPixmap ReadResourcePicture(const QString& path)
{
    if (IsResourcePng(path)) {
        // Resources never change: the whole picture is kept as Qt keeps a file it read.
        const QString key = QStringLiteral("holvik-resource:") + path;
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        QImage image = TakePreloaded(path).decoded;
        if (image.isNull())
            image = DecodeResourcePng(path);
        if (!image.isNull()) {
            const QPixmap picture = QPixmap::fromImage(std::move(image));
            QPixmapCache::insert(key, picture);
            return picture;
        }
    }
    return QPixmap(path);
}

}  // namespace

namespace CommonUtil {

QIcon LoadIcoIcon(const QString& icoPath)
{
    QIcon icon;
    if (icoPath.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        const QString base = icoPath.left(icoPath.size() - 4);
        for (const int size : {16, 32}) {
            const QString png = QStringLiteral("%1_%2.png").arg(base).arg(size);
            if (QFile::exists(png))
                icon.addPixmap(ReadResourcePicture(png));
        }
    }
    // Even a missing file is offered to every plugin when it is named to a QIcon.
    if (icon.isNull() && QFile::exists(icoPath))
        return QIcon(icoPath);
    return icon;
}

QPixmap LoadScaledPixmap(const QString& path, int x, int y, int width, int height)
{
    // Decoding and smooth scaling cost far more than a cache look-up, and delegates ask for the
    // same few pictures on every paint.
    const QRect part(x, y, width, height);
    const QString key = ScaledKey(path, part, DpiUtil::ScaleFactor());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    Preloaded preloaded = part.isEmpty() ? TakePreloaded(path) : Preloaded();
    if (!preloaded.scaled.isNull() && preloaded.scaledKey == key) {
        const QPixmap result = QPixmap::fromImage(std::move(preloaded.scaled));
        QPixmapCache::insert(key, result);
        return result;
    }
    const QPixmap picture = ReadResourcePicture(path);
    if (picture.isNull())
        return QPixmap();
    // An empty part is the whole picture, shared rather than copied.
    const QPixmap result = ScalePixmap(part.isEmpty() ? picture : picture.copy(part));
    QPixmapCache::insert(key, result);
    return result;
}

void PreloadResourcePictures(const QStringList& paths)
{
    int round = 0;
    std::function<void()> hook;
    {
        QMutexLocker lock(&g_preloadedMutex);
        if (g_preloadState != PreloadState::NotStarted)
            return;
        g_preloadState = PreloadState::Filling;
        round = g_preloadRound;
        hook = g_preloadHook;
    }
    const float factor = DpiUtil::ScaleFactor();
    QThreadPool::globalInstance()->start([paths, factor, round, hook] {
        for (const QString& path : paths) {
            if (!IsResourcePng(path))
                continue;
            {
                QMutexLocker lock(&g_preloadedMutex);
                if (!TableTakes(round))
                    return;
            }
            QImage image = DecodeResourcePng(path);
            if (image.isNull())
                continue;
            // In the form a pixmap keeps it, so that taking it costs no conversion.
            if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
                image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                      : QImage::Format_RGB32);
            // The whole picture for this screen too, as LoadScaledPixmap makes it (its parts are
            // cut from the decoded picture).
            QImage scaled = image;
            if (factor != 1.0f)
                scaled = image.scaled(int(float(image.width()) * factor), int(float(image.height()) * factor),
                                      Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            if (hook)
                hook();
            // Emptied meanwhile: the picture is read as usual when a window asks for it.
            QMutexLocker lock(&g_preloadedMutex);
            if (!TableTakes(round))
                return;
            g_preloaded.insert(path, Preloaded{image, scaled, ScaledKey(path, QRect(), factor)});
        }
    });
}

void DropPreloadedPictures()
{
    QHash<QString, Preloaded> dropped;  // freed after the lock
    QMutexLocker lock(&g_preloadedMutex);
    g_preloadState = PreloadState::Dropped;
    dropped.swap(g_preloaded);
}

int PreloadedPictureCountForTest()
{
    QMutexLocker lock(&g_preloadedMutex);
    return g_preloaded.size();
}

void ResetPreloadForTest(std::function<void()> hook)
{
    QMutexLocker lock(&g_preloadedMutex);
    g_preloaded.clear();
    g_preloadState = PreloadState::NotStarted;
    ++g_preloadRound;
    g_preloadHook = std::move(hook);
}

void LoadImageFormatsBeside()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Listing the formats makes each plugin once (Qt hands the plugin objects to the GUI thread).
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
}

QPixmap LoadResourcePixmap(const QString& path)
{
    return ReadResourcePicture(path);
}

QPixmap LoadScaledPixmapRect(const QString& path, const QRect& part)
{
    return LoadScaledPixmap(path, part.x(), part.y(), part.width(), part.height());
}

QPixmap ScalePixmap(const QPixmap& pixmap)
{
    if (pixmap.isNull() || DpiUtil::ScaleFactor() == 1.0f)
        return pixmap;
    return pixmap.scaled(DpiUtil::Scale(pixmap.width()), DpiUtil::Scale(pixmap.height()),
                         Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
}

QPixmap LoadPixmap(const QString& path)
{
    if (path.isEmpty())
        return QPixmap();
    QPixmap pixmap;
    if (pixmap.load(path))
        return pixmap;
    // The suffix may lie about the contents: let the data decide the format.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QPixmap();
    pixmap.loadFromData(file.readAll());
    return pixmap;
}

QPixmap ScaleDownPixmap(const QPixmap& pixmap, const QSize& maximum)
{
    if (pixmap.width() <= maximum.width() && pixmap.height() <= maximum.height())
        return pixmap;
    return pixmap.scaled(maximum, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QSize ScaleDownSize(const QSize& size, const QSize& maximum)
{
    if (size.width() <= maximum.width() && size.height() <= maximum.height())
        return size;
    return size.scaled(maximum, Qt::KeepAspectRatio);
}

QPixmap CropPixmapCenter(const QPixmap& pixmap, int width, int height)
{
    if (pixmap.isNull())
        return QPixmap();
    QPixmap picture = pixmap;
    if (picture.height() > height || picture.width() > width) {
        if (picture.width() < picture.height())
            picture = picture.scaledToWidth(width, Qt::SmoothTransformation);
        else
            picture = picture.scaledToHeight(height, Qt::SmoothTransformation);
    }
    const QRect r = picture.rect();
    const int left = (r.left() + r.right()) / 2 - (width - 1) / 2;
    const int top = (r.top() + r.bottom()) / 2 - (height - 1) / 2;
    return picture.copy(left, top, width, height);
}

QPixmap ComposeImageWithFooter(const QPixmap& image, const QPixmap& footer)
{
    if (image.isNull())
        return QPixmap();
    static QPixmap background;
    if (background.isNull())
        background = LoadScaledPixmap(QStringLiteral(":/Holvik/image/crop_bg.png"));

    const int w = qMax(image.width(), footer.width());
    const int h = footer.height() + qMax(image.height(), footer.height());
    QPixmap result(w, h);
    result.fill(ItemColors::White());
    QPainter painter(&result);
    if (!background.isNull())
        painter.drawTiledPixmap(result.rect(), background);
    const int bandTop = h - 1 - footer.height();
    painter.fillRect(QRect(0, bandTop, w, h - bandTop), ItemColors::White());
    painter.drawPixmap((w - 1) / 2 - footer.width() / 2, bandTop, footer);
    painter.drawPixmap((w - 1) / 2 - image.width() / 2, bandTop / 2 - image.height() / 2, image);
    painter.end();
    return result;
}

// Takes the effect: the scene's item deletes it, and so does a null image.
QImage ApplyGraphicsEffect(const QImage& image, QGraphicsEffect* effect)
{
    if (image.isNull()) {
        delete effect;
        return QImage();
    }
    if (!effect)
        return image;
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(QPixmap::fromImage(image));
    item->setGraphicsEffect(effect);
    scene.addItem(item);
    QImage result(image.size(), QImage::Format_ARGB32);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    scene.render(&painter, QRectF(), QRectF(0, 0, image.width(), image.height()), Qt::KeepAspectRatio);
    painter.end();
    return result;
}

QPixmap GetClipboardPixmap(QWidget* widget)
{
    if (!widget)
        return QPixmap();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return QPixmap();
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (image.isNull())
        return QPixmap();
    // A clipboard bitmap carries no transparency.
    return QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
}

QString ImageToBase64(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toBase64());
}

}  // namespace CommonUtil
