/*
 * Loads cell pictures on the global thread pool and hands them to the GUI thread in batches. Start
 * gives each job a new number and a shared cancel flag kept in running_, then queues a task that
 * takes or reads each source's image and fits it to the cell. Batches return through the
 * application object to Deliver, which emits the pictures and, on the last batch, drops the job
 * and emits sig_Finished. The destructor sets every running job's flag so its task stops before
 * the next picture.
 */
#include "image/CellPictureLoader.h"

#include "image/ImageStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QImageReader>
#include <QtGui/QPixmap>

namespace {

// A batch goes back after this many pictures or this long, whichever comes first.
constexpr int kBatchSize = 24;
constexpr int kBatchMs = 15;

// Scales only when needed, keeping the aspect ratio: a 400 x 200 image in a 100 x 100 cell becomes
// 100 x 50, while a 50 x 50 image stays as it is unless enlarge is set.
QImage Fit(const QImage& image, const QSize& cell, bool enlarge)
{
    if (image.isNull() || image.size() == cell)
        return image;
    if (!enlarge && image.width() <= cell.width() && image.height() <= cell.height())
        return image;
    return image.scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

CellPictureLoader::CellPictureLoader(QObject* parent) : QObject(parent) {}

CellPictureLoader::~CellPictureLoader()
{
    for (const auto& cancelled : qAsConst(running_))
        cancelled->store(true);
}

QImage CellPictureLoader::ReadPicture(const QString& path, const QByteArray& format)
{
    QImageReader reader(path, format);
    if (format.isEmpty()) {
        reader.setDecideFormatFromContent(true);
    } else {
        // A known format is read by its own reader alone: probing would load every image-format
        // plugin installed, each with its libraries.
        reader.setAutoDetectImageFormat(false);
    }
    const QSize size = reader.size();
    // The size comes from the header before decoding, so an unreadable file or one with a side
    // over the limit yields a null image without being decoded.
    if (!size.isValid() || size.width() > PickerStyle::kMaxPictureSide || size.height() > PickerStyle::kMaxPictureSide)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QIcon CellPictureLoader::Icon(const QImage& image)
{
    const QPixmap picture = QPixmap::fromImage(image);
    QIcon icon;
    icon.addPixmap(picture, QIcon::Normal);
    icon.addPixmap(picture, QIcon::Selected);
    return icon;
}

int CellPictureLoader::Start(const QVector<Source>& sources, const QSize& cell, bool enlarge)
{
    const int job = ++lastJob_;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    running_.insert(job, cancelled);
    const QPointer<CellPictureLoader> guard(this);
    QThreadPool::globalInstance()->start([sources, cell, enlarge, cancelled, guard, job] {
        QVector<int> indexes;
        QVector<QImage> images;
        QElapsedTimer since;
        since.start();
        // Back on the GUI thread through the application object; the guard is read only there.
        const auto hand = [&](bool last) {
            if (QCoreApplication* app = QCoreApplication::instance()) {
                QMetaObject::invokeMethod(
                    app, [guard, job, indexes, images, last] {
                        if (guard)
                            guard->Deliver(job, indexes, images, last);
                    },
                    Qt::QueuedConnection);
            }
            indexes.clear();
            images.clear();
            since.restart();
        };
        // The flag is read only between pictures, so a picture already being read still finishes.
        for (int i = 0; i < sources.size() && !cancelled->load(); ++i) {
            const Source& source = sources.at(i);
            // An empty path means the source's own image is used. Null results are skipped, so
            // indexes hold source positions: if source 1 fails, the batch holds 0 and 2.
            const QImage image = Fit(source.path.isEmpty() ? source.image : ReadPicture(source.path), cell, enlarge);
            if (!image.isNull()) {
                indexes.append(i);
                images.append(image);
            }
            if (images.size() >= kBatchSize || (!images.isEmpty() && since.elapsed() >= kBatchMs))
                hand(false);
        }
        // Always sent, even when empty or after cancelling, so that Deliver can finish the job.
        hand(true);
    });
    return job;
}

void CellPictureLoader::Deliver(int job, const QVector<int>& indexes, const QVector<QImage>& images, bool last)
{
    if (!running_.contains(job))
        return;
    if (!images.isEmpty())
        emit sig_Pictures(job, indexes, images);
    if (last) {
        running_.remove(job);
        emit sig_Finished(job);
    }
}
