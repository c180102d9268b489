// The request frame under load: 1,000 small requests in flight on one library object against
// the local service (mean time from issue to callback), then ten rounds of issuing 1,000 and
// clearing them, with the resident memory after each round (it must not grow).

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <cstdio>
#include <malloc.h>

namespace {

const int kRequests = qEnvironmentVariableIsSet("BENCH_N") ? qEnvironmentVariableIntValue("BENCH_N") : 1000;
const int kRounds = qEnvironmentVariableIsSet("BENCH_ROUNDS") ? qEnvironmentVariableIntValue("BENCH_ROUNDS") : 10;

struct Timing
{
    QElapsedTimer clock;
    QVector<qint64> issuedAt;
    qint64 totalNs = 0;
    int done = 0;
    int failed = 0;
};

struct Slot
{
    Timing* timing;
    int index;
};

void OnResult(void* context, common_Ret* result)
{
    auto* slot = static_cast<Slot*>(context);
    Timing* timing = slot->timing;
    timing->totalNs += timing->clock.nsecsElapsed() - timing->issuedAt[slot->index];
    ++timing->done;
    if (result->http_result != 0)
        ++timing->failed;
}

// Resident memory after handing freed heap pages back, so that what stays is what is held.
long ResidentKiB()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void Spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    using Role = LocalService::Role;
    LocalService service;
    LocalService::Options options;
    options.tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");  // plain HTTP on loopback to compare
    if (!service.Start(options)) {
        std::fprintf(stderr, "local service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    Holvikapi::SetExtraCaFile(service.CaCertificatePath());
    server_info edge;
    edge.host = service.Host(Role::Edge);
    edge.scheme = options.tls ? 2 : 1;
    Holvikapi::SetServerInfo(edge, edge, edge, edge);
    Holvikapi::SetAccessToken(QStringLiteral("bench"));
    service.Script(Role::Edge, "GET", "/", LocalService::ScriptedAnswer(LocalService::Response::Json(
                                              QJsonObject{{"version", "1"}, {"room_max_usercount", 200}})));

    Holvikapi api;
    QVector<Slot> contexts(kRequests);

    // Issue to callback, all in flight at once.
    Timing timing;
    timing.issuedAt.resize(kRequests);
    timing.clock.start();
    for (int i = 0; i < kRequests; ++i) {
        contexts[i] = Slot{&timing, i};
        timing.issuedAt[i] = timing.clock.nsecsElapsed();
        api.get_edge_base(get_edge_base_Arg(), &contexts[i], OnResult);
    }
    const qint64 issueNs = timing.clock.nsecsElapsed();
    while (timing.done < kRequests && timing.clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 allNs = timing.clock.nsecsElapsed();
    std::printf("requests in flight: %d, answered: %d, failed: %d\n", kRequests, timing.done, timing.failed);
    std::printf("issuing all: %.1f ms (%.1f us per request)\n", issueNs / 1e6, issueNs / 1e3 / kRequests);
    std::printf("all answered after: %.1f ms\n", allNs / 1e6);
    std::printf("mean issue-to-callback: %.1f ms\n", timing.done ? timing.totalNs / 1e6 / timing.done : 0.0);
    Spin(200);

    // Rounds of issuing and clearing: nothing may stay behind.
    std::printf("resident memory before the rounds: %ld KiB\n", ResidentKiB());
    long first = -1;
    long last = -1;
    for (int round = 1; round <= kRounds; ++round) {
        Timing unused;
        unused.issuedAt.resize(kRequests);
        unused.clock.start();
        for (int i = 0; i < kRequests; ++i) {
            contexts[i] = Slot{&unused, i};
            api.get_edge_base(get_edge_base_Arg(), &contexts[i], OnResult);
        }
        Spin(50);  // some of them are on the wire by now
        QElapsedTimer clearTimer;
        clearTimer.start();
        api.Clear();
        const qint64 clearMs = clearTimer.elapsed();
        Spin(100);
        last = ResidentKiB();
        if (first < 0)
            first = last;
        std::printf("round %d: answered before Clear %d, pending after %d, Clear %lld ms, resident %ld KiB\n",
                    round, unused.done, api.GetRequestCount(), clearMs, last);
    }
    std::printf("resident growth from round 1 to %d: %ld KiB\n", kRounds, last - first);
    service.Stop();
    return 0;
}
