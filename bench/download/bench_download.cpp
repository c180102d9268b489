// What a user feels of downloads and pictures from the service, against the local service in a
// child process on loopback:
// - a 1 GiB file through the download window beside the raw loopback throughput of this machine,
//   with the client's peak resident memory (it must stay flat) and the longest GUI-thread stall;
// - a 24-megapixel JPEG in the image viewer: from the start of its download to the first paint of
//   the picture, a cached reopen, the frame time of zoom steps and of panning at 1920 x 1080, and
//   the longest GUI-thread stall meanwhile.
// BENCH_MIB sets the file's size; BENCH_SMOKE=1 makes the picture small (CTest's smoke run);
// BENCH_PLAIN=1 talks plain HTTP instead of HTTPS.

#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/UserConfig.h"
#include "bench/support/LoopbackChild.h"
#include "bench/support/StallWatch.h"
#include "image/PixPool.h"
#include "image/ServerImageViewer.h"
#include "localservice/LocalService.h"
#include "resources/HolvikResources.h"
#include "transfer/FileDownloadDlg.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <cstdio>

namespace {

const qint64 kBytes = qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 1024)
                      * 1024 * 1024;
const bool kSmoke = qEnvironmentVariableIsSet("BENCH_SMOKE");
const bool kTls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
const QSize kPhoto = kSmoke ? QSize(600, 400) : QSize(6000, 4000);

long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Sleeps between events (the overload with a time never waits for more: it would spin and take a
// core from the transfer it measures); a tick wakes it to look at `done`.
void WaitFor(const std::function<bool()>& done)
{
    QTimer tick;
    tick.start(10);
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A picture with detail everywhere, so that its JPEG is as large as a camera's.
bool WritePhoto(const QString& path)
{
    QImage image(kPhoto, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < kPhoto.height(); y += 40) {
        for (int x = 0; x < kPhoto.width(); x += 40)
            painter.fillRect(x, y, 40, 40, QColor::fromHsv((x / 40 * 7 + y / 40 * 13) % 360, 180, 200));
    }
    painter.end();
    return image.save(path, "JPEG", 90);
}

bool AddServedFiles(LocalService& service, const QString& folder)
{
    const QString big = folder + QStringLiteral("/served.bin");
    const QString photo = folder + QStringLiteral("/photo.jpg");
    if (!LoopbackChild::MakeSparse(big, kBytes) || !WritePhoto(photo))
        return false;
    service.State().Append(QStringLiteral("files"),
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("big")},
                                       {QStringLiteral("name"), QStringLiteral("served.bin")},
                                       {QStringLiteral("size"), kBytes},
                                       {QStringLiteral("content_path"), big}});
    service.State().Append(QStringLiteral("files"),
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("photo")},
                                       {QStringLiteral("name"), QStringLiteral("photo.jpg")},
                                       {QStringLiteral("size"), QFileInfo(photo).size()},
                                       {QStringLiteral("content_path"), photo}});
    return true;
}

// The viewer over one file.
class OneFileViewer : public ServerImageViewer
{
protected:
    void ShowPrevious() override {}
    void ShowNext() override {}
    void UpdateNavigation() override {}
};

file_info Photo()
{
    file_info file;
    file.id = QStringLiteral("photo");
    file.type = 2;
    file.owner = 101;
    file.name = QStringLiteral("photo.jpg");
    file.size = 10 * 1024 * 1024;  // the cache key, and large enough to be read by a worker
    return file;
}

void ShowExposed(QWidget& window)
{
    window.show();
    WaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

// One paint of the image widget, timed.
double PaintMs(ImageViewer& viewer)
{
    QElapsedTimer clock;
    clock.start();
    viewer.ImageWidget()->repaint();
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    LoopbackChild::Service service;
    const QString served = folder.path();
    if (!folder.isValid() ||
        !service.Start(argc, argv, served, kTls, 101, [&served](LocalService& s) { return AddServedFiles(s, served); })) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QApplication app(argc, argv);
    HolvikInitResources();
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    QDir(CommonUtil::GetImageFolder()).removeRecursively();

    // ---- a large file through the download window
    const double raw = LoopbackChild::RawLoopbackMiBps(kBytes);
    std::printf("size: %lld MiB over %s\nraw loopback TCP: %.0f MiB/s\n", kBytes / 1048576,
                kTls ? "HTTPS" : "plain HTTP", raw);
    std::printf("client peak resident before: %ld KiB\n", PeakKiB());
    const double curl = service.CurlDownloadMiBps(QStringLiteral("/v3/file/1/big"), kBytes);
    std::printf("curl download: %.0f MiB/s\n", curl);
    const QString target = folder.filePath(QStringLiteral("downloads"));
    QDir().mkpath(target);
    // The same GET by a minimal client on plain sockets (OpenSSL directly), its body written into a
    // file of the same folder as it arrives: the raw loopback download through this service.
    const double rawClient = service.RawDownloadMiBps(QStringLiteral("/v3/file/1/big"),
                                                      target + QStringLiteral("/raw.bin"), kBytes, raw);
    // The library's own download, no window: what the window adds is measured against it.
    double library = 0;
    {
        Holvikapi api;
        get_file_Arg get;
        get.team = 1;
        get.id = QStringLiteral("big");
        get.path = folder.filePath(QStringLiteral("library.bin"));
        bool done = false;
        QElapsedTimer clock;
        clock.start();
        struct Done
        {
            static void Callback(void* context, common_Ret*) { *static_cast<bool*>(context) = true; }
        };
        api.get_file(get, nullptr, nullptr, &done, &Done::Callback);
        WaitFor([&] { return done; });
        library = LoopbackChild::MiBps(kBytes, clock.nsecsElapsed());
        QFile::remove(get.path);
        std::printf("library get_file: %.0f MiB/s %s\n", library,
                    LoopbackChild::Shares(library, rawClient, raw, curl).constData());
    }
    auto* dialog = new FileDownloadDlg(nullptr);
    file_download_info request;
    request.team = 1;
    file_info big;
    big.id = QStringLiteral("big");
    big.name = QStringLiteral("served.bin");
    big.owner = 101;
    request.files = {big};
    dialog->SetDownloadInfo(request);
    if (!dialog->SetDownloadPath(target))
        return 1;
    QElapsedTimer clock;
    double stall = 0;
    {
        StallWatch watch;
        clock.start();
        dialog->show();
        WaitFor([&] { return dialog->IsCompleted() || !dialog->isVisible(); });
        stall = watch.LongestMs();
    }
    const qint64 ns = clock.nsecsElapsed();
    const bool completed = dialog->IsCompleted();
    const double rate = LoopbackChild::MiBps(kBytes, ns);
    std::printf("download window: %s, %lld bytes in %.2f s, %.0f MiB/s %s, %.0f %% of the library's get_file; client "
                "peak resident %ld KiB, longest GUI stall %.1f ms\n",
                completed ? "complete" : "failed", QFileInfo(target + QStringLiteral("/served.bin")).size(), ns / 1e9, rate,
                LoopbackChild::Shares(rate, rawClient, raw, curl).constData(), 100.0 * rate / library, PeakKiB(), stall);
    delete dialog;
    QFile::remove(target + QStringLiteral("/served.bin"));

    // ---- a 24-megapixel picture in the viewer at 1920 x 1080
    {
        OneFileViewer viewer;
        viewer.SetTeam(1);
        viewer.resize(1920, 1080);
        ShowExposed(viewer);
        StallWatch watch;
        clock.restart();
        viewer.ShowFile(Photo());
        WaitFor([&] { return !viewer.Image().isNull() || !viewer.IsBusy(); });
        const double firstPaint = PaintMs(viewer);
        std::printf("%dx%d JPEG: download to first paint %.0f ms (first paint alone %.1f ms), longest GUI stall %.1f ms\n",
                    kPhoto.width(), kPhoto.height(), clock.nsecsElapsed() / 1e6, firstPaint, watch.LongestMs());
        if (viewer.Image().isNull())
            return 1;
    }
    {
        OneFileViewer viewer;
        viewer.SetTeam(1);
        viewer.resize(1920, 1080);
        ShowExposed(viewer);
        StallWatch watch;
        clock.restart();
        viewer.ShowFile(Photo());
        const bool cached = viewer.IsBusy() && QFile::exists(ServerImageViewer::OriginalCachePath(1, Photo()));
        WaitFor([&] { return !viewer.Image().isNull() || !viewer.IsBusy(); });
        viewer.ImageWidget()->repaint();
        std::printf("cached reopen: %s, shown and painted in %.0f ms, longest GUI stall %.1f ms\n",
                    cached ? "from the cache" : "NOT cached", clock.nsecsElapsed() / 1e6, watch.LongestMs());
        // One user step at a time: the event loop runs between them, as it does between clicks.
        const auto zoomSteps = [&](int steps, bool in) {
            double spent = 0;
            for (int i = 0; i < steps; ++i) {
                if (in)
                    viewer.OnImageZoomIn();
                else
                    viewer.OnImageZoomOut();
                spent += PaintMs(viewer);
                QCoreApplication::processEvents();
            }
            return spent / steps;
        };
        const auto panMoves = [&](int moves) {
            double spent = 0;
            for (int i = 0; i < moves; ++i) {
                viewer.ImageWidget()->move(viewer.ImageWidget()->pos() + QPoint(-20, -10));
                spent += PaintMs(viewer);
                QCoreApplication::processEvents();
            }
            return spent / moves;
        };
        const double below = zoomSteps(5, true);
        const double fitted = viewer.ZoomFactor();
        viewer.OnButtonViewOriginal();
        PaintMs(viewer);
        QCoreApplication::processEvents();
        const double pan = panMoves(20);
        const double out = zoomSteps(kSmoke ? 1 : 10, false);
        const double outFactor = viewer.ZoomFactor();
        const double in = zoomSteps(kSmoke ? 2 : 20, true);
        const double inFactor = viewer.ZoomFactor();
        const double panIn = panMoves(20);
        std::printf("zoom step frame %.2f ms (to %.2f), above half size: zoom out %.2f ms (to %.2f), zoom in %.2f ms "
                    "(to %.2f); pan frame %.2f ms at its own size, %.2f ms at %.2f; longest GUI stall %.1f ms\n",
                    below, fitted, out, outFactor, in, inFactor, pan, panIn, inFactor, watch.LongestMs());
    }
    return completed ? 0 : 1;
}
