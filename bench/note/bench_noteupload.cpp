// The note composer's upload path (NoteSender: the premium upload with the progress callback
// that the attachment row uses) sending one large file to the local service on loopback, beside
// the raw loopback throughput. Budget: at least 70 % of raw loopback, the client's resident
// memory flat (the file is streamed, never held whole). The service runs in a child process.
// BENCH_MIB sets the size (200), BENCH_PLAIN uses plain HTTP.

#include "bench/support/LoopbackChild.h"
#include "bench/support/ProcessStatus.h"
#include "note/NoteSender.h"
#include "platform/HeapSettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace {

const qint64 kBytes = qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 200)
                      * 1024 * 1024;

struct Progress
{
    qint64 calls = 0;
    qint64 lastSent = 0;
    long peakRssKb = 0;

    static void Report(void* context, QString, qint64 sent, qint64, bool& cancel)
    {
        auto* self = static_cast<Progress*>(context);
        ++self->calls;
        self->lastSent = sent;
        self->peakRssKb = qMax(self->peakRssKb, StatusKb("VmRSS:"));
        cancel = false;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    HeapSettings::Apply();  // as the program does at start
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    const bool tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
    LoopbackChild::Service service;
    if (!folder.isValid() || !service.Start(argc, argv, folder.path(), tls, 101)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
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
    // The same multipart upload by a minimal client on plain sockets: raw loopback through the service.
    const double rawClient = service.RawUploadMiBps(QStringLiteral("/v3/files/premium/1?stash=1"), path, kBytes, raw);
    NoteSender sender;
    note_upload_info upload;
    upload.row = 0;
    upload.path = path;
    sender.SetQueue({upload});
    int code = -1;
    bool done = false;
    QString newId;
    QObject::connect(&sender, &NoteSender::sig_TransferFinished, [&](int result, const QString& id) {
        code = result;
        newId = id;
        done = true;
    });
    Progress progress;
    const long rssBefore = StatusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    if (!sender.UploadHead(1, &progress, &Progress::Report)) {
        std::fprintf(stderr, "the upload was not issued\n");
        return 1;
    }
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 ns = clock.nsecsElapsed();
    const double rate = LoopbackChild::MiBps(kBytes, ns);
    const long rssAfter = StatusKb("VmRSS:");
    std::printf("note upload: result %d, id %s, %.2f s, %.0f MiB/s %s\n", code, qPrintable(newId), double(ns) / 1e9,
                rate, LoopbackChild::Shares(rate, rawClient, raw, curl).constData());
    std::printf("progress reports: %lld, last at %lld bytes\n", progress.calls, progress.lastSent);
    std::printf("client resident: %ld KiB before, %ld KiB at most while sending, %ld KiB after (growth %ld KiB "
                "for a %lld MiB file)\n",
                rssBefore, progress.peakRssKb, rssAfter, qMax(progress.peakRssKb, rssAfter) - rssBefore,
                kBytes / 1048576);
    return code == 0 ? 0 : 1;
}
