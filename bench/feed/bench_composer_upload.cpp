// The post composer's upload path (FeedPostSender: the premium upload whose progress moves the
// attachment's upload row) sending one large file to the local service on loopback, beside the
// raw loopback throughput; then a second upload cancelled half-way. Budgets: client resident
// memory grows by at most 32 MB (the file is streamed), at least 70 % of raw loopback, the cancel
// returns within 100 ms and nothing reports afterwards, no GUI-thread stall over 50 ms from the
// progress reports. The service runs in a child process. BENCH_MIB sets the size (1024),
// BENCH_PLAIN uses plain HTTP. Offscreen.

#include "bench/support/LoopbackChild.h"
#include "bench/support/ProcessStatus.h"
#include "bench/support/StallWatch.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "feed/compose/FeedPostSender.h"
#include "platform/HeapSettings.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>

#include <cstdio>
#include <memory>

namespace {
const qint64 kBytes = qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 1024)
                      * 1024 * 1024;
}  // namespace

int main(int argc, char* argv[])
{
    HeapSettings::Apply();  // as the program does at start
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    const bool tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
    LoopbackChild::Service service;
    if (!folder.isValid() || !service.Start(argc, argv, folder.path(), tls, 101)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QApplication app(argc, argv);
    // The waits below sleep until the next event; this tick bounds each sleep (a busy wait would take
    // a core from the transfer it measures).
    QTimer tick;
    tick.start(10);
    const double raw = LoopbackChild::RawLoopbackMiBps(kBytes);
    std::printf("size: %lld MiB, %s\n", kBytes / 1048576, tls ? "HTTPS" : "plain HTTP");
    std::printf("raw loopback TCP: %.0f MiB/s\n", raw);

    const QString path = folder.filePath(QStringLiteral("attachment.bin"));
    if (!LoopbackChild::MakeSparse(path, kBytes))
        return 1;
    // The same upload by curl in the same minute: what the service and the machine allow.
    const double curl = service.CurlUploadMiBps(QStringLiteral("/v3/files/premium/1?stash=1"), path, kBytes);
    std::printf("curl upload to the same service: %.0f MiB/s\n", curl);
    // The same multipart upload by a minimal client on plain sockets (OpenSSL directly): the raw
    // loopback transfer through this service.
    const double rawClient = service.RawUploadMiBps(QStringLiteral("/v3/files/premium/1?stash=1"), path, kBytes, raw);
    AttachFilesTransferWidget row;
    row.SetType(1);
    row.resize(97, 55);
    row.show();
    FeedPostSender sender;
    int code = -1;
    bool done = false;
    QString fileId;
    QObject::connect(&sender, &FeedPostSender::sig_UploadFinished, [&](int result, const QString& id) {
        code = result;
        fileId = id;
        done = true;
    });
    long peakRssKb = 0;
    // From the first report on: the stalls the progress reports may cause (the call's own start,
    // the file's type looked up and the connection made, comes before).
    std::unique_ptr<StallWatch> reportStalls;
    QObject::connect(row.transferProgress_, &QProgressBar::valueChanged, [&] {
        peakRssKb = qMax(peakRssKb, StatusKb("VmRSS:"));
        if (!reportStalls)
            reportStalls.reset(new StallWatch);
    });

    // The same loop with nothing to do: what the machine's load alone makes the GUI thread wait.
    double idleStallMs = 0;
    {
        StallWatch idle;
        QElapsedTimer idleClock;
        idleClock.start();
        while (idleClock.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        idleStallMs = idle.LongestMs();
    }

    const long rssBefore = StatusKb("VmRSS:");
    double stallMs = 0;
    QElapsedTimer clock;
    clock.start();
    {
        StallWatch stalls;
        if (!sender.Upload(1, path, &row)) {
            std::fprintf(stderr, "the upload was not issued\n");
            return 1;
        }
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        stallMs = stalls.LongestMs();
    }
    const double reportStallMs = reportStalls ? reportStalls->LongestMs() : 0.0;
    reportStalls.reset();
    const qint64 ns = clock.nsecsElapsed();
    const double rate = LoopbackChild::MiBps(kBytes, ns);
    const long rssAfter = StatusKb("VmRSS:");
    std::printf("composer upload: result %d, id %s, %.2f s, %.0f MiB/s %s\n", code, qPrintable(fileId),
                double(ns) / 1e9, rate, LoopbackChild::Shares(rate, rawClient, raw, curl).constData());
    std::printf("client resident: %ld KiB before, %ld KiB at most while sending, %ld KiB after (growth %ld KiB, "
                "budget <= 32 MB)\n",
                rssBefore, peakRssKb, rssAfter, qMax(peakRssKb, rssAfter) - rssBefore);
    std::printf("longest GUI-thread stall: %.1f ms from the call on, %.1f ms from the first progress report on "
                "(budget <= 50 ms); the same loop idle for 3 s before: %.1f ms\n",
                stallMs, reportStallMs, idleStallMs);

    // A second upload, cancelled once half of it was sent.
    done = false;
    bool reportedAfterCancel = false;
    bool cancelled = false;
    bool cancelAsked = false;
    qint64 cancelNs = 0;
    QObject::connect(row.transferProgress_, &QProgressBar::valueChanged, [&](int value) {
        if (cancelled) {
            reportedAfterCancel = true;
            return;
        }
        if (value < 500 || cancelAsked)
            return;
        // As the Cancel button does: from the event loop, not inside the report.
        cancelAsked = true;
        QTimer::singleShot(0, &sender, [&] {
            QElapsedTimer cancelClock;
            cancelClock.start();
            sender.CancelUpload();
            cancelNs = cancelClock.nsecsElapsed();
            cancelled = true;
        });
    });
    row.transferProgress_->show();
    if (!sender.Upload(1, path, &row))
        return 1;
    QElapsedTimer limit;
    limit.start();
    while (!cancelled && !done && limit.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Nothing may follow the cancel: no answer, no report.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("cancel half-way: %s in %.2f ms (budget <= 100 ms), answer afterwards: %s, progress afterwards: %s\n",
                cancelled ? "aborted" : "NOT cancelled", double(cancelNs) / 1e6, done ? "yes" : "none",
                reportedAfterCancel ? "yes" : "none");
    return code == 0 && cancelled && !done && !reportedAfterCancel ? 0 : 1;
}
