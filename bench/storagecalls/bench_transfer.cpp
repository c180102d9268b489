// A 1 GiB download and a 1 GiB upload against the local service on loopback, beside the raw
// loopback throughput of this machine, with the client's peak resident memory (it must stay
// flat: files are streamed, never held whole). The service runs in a child process so that
// only the client is measured. BENCH_MIB sets the size, BENCH_PLAIN uses plain HTTP.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/StorageRecords.h"
#include "bench/support/LoopbackChild.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace {

// The size in bytes: BENCH_MIB counts mebibytes, 1024 when unset; BENCH_MIB=64 gives 64 * 1024 *
// 1024 = 67,108,864 bytes.
const qint64 kBytes = qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 1024)
                      * 1024 * 1024;

// The number after `key` in /proc/self/status, in KiB; a line "VmHWM:   51234 kB" gives 51234.
// Answers -1 when the file cannot be opened or no line starts with `key`.
long StatusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

using LoopbackChild::MiBps;

// Both the served file and the upload's source are kBytes long, so the two directions move the
// same amount.
bool MakeSparse(const QString& path)
{
    return LoopbackChild::MakeSparse(path, kBytes);
}

// The served file, in the child's data set.
bool AddServedFile(LocalService& service, const QString& folder)
{
    const QString big = folder + QStringLiteral("/served.bin");
    if (!MakeSparse(big))
        return false;
    // Runs in the child as its prepare step; the record with id "big" is what get_file asks for,
    // and content_path makes the service read the sparse file.
    service.State().Append(QStringLiteral("files"),
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("big")},
                                       {QStringLiteral("name"), QStringLiteral("served.bin")},
                                       {QStringLiteral("size"), kBytes},
                                       {QStringLiteral("content_path"), big}});
    return true;
}

// Filled by the library's callback: `code` takes http_result and stays -1 until an answer comes;
// main counts 0 as success.
struct Outcome
{
    int code = -1;
    bool done = false;
    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<Outcome*>(context);
        self->code = result->http_result;
        self->done = true;
    }
};

// Turns the event loop in slices of up to 50 ms until the callback sets `done`, then runs pending
// deferred deletions.
void Wait(Outcome& outcome)
{
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The child is forked before this process builds its QCoreApplication; the child builds its
    // own in Serve.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    const bool tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
    LoopbackChild::Service service;
    const QString served = folder.path();
    if (!folder.isValid() ||
        !service.Start(argc, argv, served, tls, 101, [&served](LocalService& s) { return AddServedFile(s, served); })) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    QCoreApplication app(argc, argv);

    std::printf("size: %lld MiB, %s\n", kBytes / 1048576, tls ? "HTTPS" : "plain HTTP");
    std::printf("raw loopback TCP: %.0f MiB/s\n", LoopbackChild::RawLoopbackMiBps(kBytes));
    Holvikapi api;
    // VmHWM is the peak resident size, so the later readings show how far each transfer pushed the
    // client's memory.
    std::printf("client peak resident before: %ld KiB\n", StatusKiB("VmHWM:"));

    get_file_Arg get;
    get.team = 1;
    get.id = QStringLiteral("big");
    get.path = folder.filePath(QStringLiteral("downloaded.bin"));
    Outcome downloaded;
    QElapsedTimer clock;
    clock.start();
    api.get_file(get, nullptr, nullptr, &downloaded, Outcome::Callback);
    Wait(downloaded);
    qint64 ns = clock.nsecsElapsed();
    std::printf("download: result %d, %lld bytes in %.2f s, %.0f MiB/s, client peak resident %ld KiB\n",
                downloaded.code, QFileInfo(get.path).size(), ns / 1e9, MiBps(kBytes, ns), StatusKiB("VmHWM:"));
    // Removed only after its size has been printed.
    QFile::remove(get.path);

    post_files_Arg post;
    post.team = 1;
    post.path = folder.filePath(QStringLiteral("upload.bin"));
    MakeSparse(post.path);
    Outcome uploaded;
    clock.restart();
    api.post_files(post, nullptr, nullptr, &uploaded, Outcome::Callback);
    Wait(uploaded);
    ns = clock.nsecsElapsed();
    std::printf("upload: result %d in %.2f s, %.0f MiB/s, client peak resident %ld KiB\n", uploaded.code, ns / 1e9,
                MiBps(kBytes, ns), StatusKiB("VmHWM:"));

    // Exits 0 only when both calls answered with result 0.
    return downloaded.code == 0 && uploaded.code == 0 ? 0 : 1;
}
