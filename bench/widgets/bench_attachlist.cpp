// The attachment list as a composer fills it. Budgets: a viewport of 30 tiles (pictures, names,
// sizes, close buttons) painted in 4 ms; each of 20 photos of 12 megapixels added in 50 ms on the
// GUI thread (its tile decoded at reduced size beside it; the time until all are there is shown).
// For comparison it also prints what a full decode of one photo followed by a scale to the tile
// costs. Prints the first call of the process and the best beside the mean; run it offscreen.

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "bench/support/MsPerCall.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kTiles = 30;
const double kViewportBudgetMs = 4.0;
const int kPhotos = 20;
const double kPhotoBudgetMs = 50.0;

// A 4000 x 3000 JPEG with gradients, shapes and sensor-like noise, so that it compresses like a
// camera picture (several megabytes).
bool WritePhoto(const QString& path, quint32 seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(seed);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate() | 0xff000000));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(random.bounded(4000), random.bounded(3000)), random.bounded(20, 300),
                            random.bounded(20, 300));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(25)) - 12;
            const QRgb pixel = line[x];
            line[x] = qRgb(qBound(0, qRed(pixel) + noise, 255), qBound(0, qGreen(pixel) + noise, 255),
                           qBound(0, qBlue(pixel) + noise, 255));
        }
    }
    return image.save(path, "JPEG", 92);
}

bool TilesPending(const ImageAttachList& list)
{
    for (const ImageAttachListItem* entry : list.GetItems()) {
        if (entry->PicturePending())
            return true;
    }
    return false;
}

// The tiles' pictures come from workers through the event loop.
void WaitForTiles(const ImageAttachList& list)
{
    QElapsedTimer waited;
    waited.start();
    while (TilesPending(list) && waited.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();
    EditionConfig::CreateInstance();
    FileIconTable::Load();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    std::printf("writing %d photos of 12 megapixels...\n", kPhotos);
    QStringList photos;
    for (int i = 0; i < kPhotos; ++i) {
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(i));
        // Three different pictures, copied: the decoder sees every file afresh.
        const bool written = i < 3 ? WritePhoto(path, quint32(i + 1))
                                   : QFile::copy(dir.filePath(QStringLiteral("photo%1.jpg").arg(i % 3)), path);
        if (!written)
            return 2;
        photos << path;
    }
    std::printf("photo size: %.1f MB\n", double(QFile(photos.first()).size()) / 1e6);

    bool withinBudget = true;

    // Adding photos, one call each as a drop or paste adds them; their tiles are decoded beside the
    // GUI thread and taken when they are there.
    {
        ImageAttachList list;
        std::vector<double> times;
        QElapsedTimer all;
        all.start();
        for (const QString& path : photos) {
            QElapsedTimer timer;
            timer.start();
            bool duplicate = false;
            list.AddLocalFile(path, duplicate);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        WaitForTiles(list);
        const double decodedMs = double(all.nsecsElapsed()) / 1e6;
        bool decoded = !TilesPending(list);
        for (const ImageAttachListItem* entry : list.GetItems())
            decoded = decoded && entry->GetPicture().size() == QSize(60, 60);
        const double worst = *std::max_element(times.begin(), times.end());
        const double best = *std::min_element(times.begin(), times.end());
        double sum = 0;
        for (double t : times)
            sum += t;
        QElapsedTimer timer;
        timer.start();
        const QPixmap full = CommonUtil::LoadPixmap(photos.first());
        const QImage tile = full.toImage().scaled(60, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const double fullMs = double(timer.nsecsElapsed()) / 1e6;
        withinBudget = withinBudget && worst <= kPhotoBudgetMs && list.count() == kPhotos && decoded && !tile.isNull();
        std::printf("adding a 12-megapixel photo on the GUI thread: first of the process %.1f ms, mean %.1f ms, "
                    "best %.1f ms, worst %.1f ms (budget %.0f ms), %s\n",
                    times.front(), sum / double(times.size()), best, worst, kPhotoBudgetMs,
                    worst <= kPhotoBudgetMs ? "within budget" : "OVER BUDGET");
        std::printf("all %d tiles decoded beside it %.1f ms after the first was added%s; a full decode and scale "
                    "would take %.1f ms\n",
                    kPhotos, decodedMs, decoded ? "" : " (SOME MISSING)", fullMs);
    }

    // Painting a viewport that shows 30 tiles: photos, documents and videos.
    for (float factor : {1.0f, 1.5f}) {
        DpiUtil::SetScaleFactorForTest(factor);
        ImageAttachList list;
        list.setFrameShape(QFrame::NoFrame);
        QStringList files;
        for (int i = 0; i < kTiles; ++i) {
            if (i % 3 == 0) {
                files << photos.at(i % kPhotos);
                continue;
            }
            const QString name = dir.filePath(QStringLiteral("document %1 with a long name.%2")
                                                  .arg(i)
                                                  .arg(i % 3 == 1 ? QStringLiteral("pdf") : QStringLiteral("mp4")));
            QFile file(name);
            if (!file.open(QIODevice::WriteOnly))
                return 2;
            file.write(QByteArray(1024 * (i + 1), 'x'));
            files << name;
        }
        list.AddLocalFiles(files);
        // Ten tiles a row, three rows: all 30 in view.
        list.resize(DpiUtil::Scale(74) * 10 + 30, DpiUtil::Scale(111) * 3 + 10);
        list.show();
        QCoreApplication::processEvents();
        WaitForTiles(list);
        QImage canvas(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QElapsedTimer first;
        first.start();
        list.viewport()->render(&painter);
        const double firstMs = double(first.nsecsElapsed()) / 1e6;
        const double ms = MsPerCall([&] { list.viewport()->render(&painter); });
        withinBudget = withinBudget && ms <= kViewportBudgetMs;
        std::printf("factor %.2f: a viewport of %d tiles in %.3f ms (budget %.0f ms), %s; its first paint %.3f ms\n",
                    double(factor), kTiles, ms, kViewportBudgetMs, ms <= kViewportBudgetMs ? "within budget" : "OVER BUDGET",
                    firstMs);
    }
    return withinBudget ? 0 : 1;
}
