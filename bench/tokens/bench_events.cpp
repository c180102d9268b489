// Event long poll figures: parsing a poll of 1,000 mixed events (time and allocations), the same
// poll end to end over loopback HTTPS, and the CPU a poll uses while the server holds it.

#include "api/EventRecords.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// AddressSanitizer brings its own allocator: memory it hands out must not reach glibc's free, so
// a sanitizer build counts no allocations (the figures read 0).
#if defined(__SANITIZE_ADDRESS__)
#define HOLVIK_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOLVIK_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef HOLVIK_COUNT_ALLOCATIONS
// Any other build counts allocations by replacing the C allocation functions below.
#define HOLVIK_COUNT_ALLOCATIONS 1
#endif

// Running totals of allocation calls and requested bytes. BenchParse reads them before and after
// each timed loop and uses only the differences; the relaxed increments keep just the totals
// exact.
static std::atomic<long long> g_allocations{0};
static std::atomic<long long> g_allocatedBytes{0};

#if HOLVIK_COUNT_ALLOCATIONS
// Every heap allocation of the process (Qt's containers and the library included) goes through
// these: glibc lets a program stand in for malloc.
extern "C" {
// glibc's own entry points, which the replacements below forward to so that memory is still really
// handed out.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

extern "C" void* malloc(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // calloc counts count times size as the requested bytes, e.g. 10 elements of 16 bytes count as
    // one allocation of 160 bytes.
    g_allocatedBytes.fetch_add(static_cast<long long>(count * size), std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size)
{
    // A realloc counts as one allocation of its full new size, not of the growth, so a buffer
    // grown from 1 KiB to 2 KiB adds 2 KiB.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_allocatedBytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
extern "C" void free(void* p)
{
    // Nothing is subtracted here, so the byte figure is everything requested during a loop, not
    // what stays in use.
    __libc_free(p);
}
#endif

namespace {

using Role = LocalService::Role;

// Size of the poll body, used by PollBody and in every printed line.
constexpr int kEvents = 1000;

// A realistic mix: mostly chat, then feeds, notes, groups, users, notices and transfers.
QJsonObject MixedEvent(int i)
{
    // i % 10 picks the kind, so the 1,000 events hold 400 chat messages, 100 reads, 200 feed
    // events, 100 notes, 100 feedgroup events, and 50 approvals plus 50 transfers.
    switch (i % 10) {
    case 0: case 1: case 2: case 3:
        return {{"type", "chat.message"},
                {"chat", QJsonObject{{"team", 1}, {"room", 500 + i % 40}, {"msg", 900000 + i}, {"user", 101 + i % 12},
                                     {"alert", 1}, {"name", QStringLiteral("Room %1").arg(i % 40)}}}};
    case 4:
        return {{"type", "chat.read"}, {"chat", QJsonObject{{"team", 1}, {"room", 501}, {"msg", 900000 + i}, {"user", 102}}}};
    case 5: case 6:
        // With i % 10 == 5, i is odd and gives feed.reply; with 6 it is even and gives feed.like.
        return {{"type", i % 2 ? "feed.reply" : "feed.like"},
                {"feed", QJsonObject{{"team", 1}, {"feedgroup", 7}, {"feed", 7000 + i}, {"watch", 1}, {"push", 0},
                                     {"reply", 8000 + i}, {"parent", 0}, {"inform", 1}, {"user", 103}}}};
    case 7:
        return {{"type", "note.note"}, {"note", QJsonObject{{"note", 300 + i}, {"team", 1}, {"user", 104}, {"type", 1}}}};
    case 8:
        return {{"type", "feedgroup.newfeed"}, {"feedgroup", QJsonObject{{"team", 1}, {"feedgroup", 7}, {"newfeed", 3}}}};
    default:
        // Among the i % 10 == 9 cases, i % 20 == 9 gives user.approval and i % 20 == 19 falls
        // through to etc.transfer.
        if (i % 20 == 9)
            return {{"type", "user.approval"},
                    {"user", QJsonObject{{"user", 105}, {"team", 1}, {"users", QJsonArray{101, 102, 103}}}}};
        return {{"type", "etc.transfer"}, {"etc", QJsonObject{{"relaykey", QStringLiteral("relay-%1").arg(i)}}}};
    }
}

// The compact document {"events":[...]} is built once. It is the input of BenchParse and also the
// scripted server answer in main.
QByteArray PollBody()
{
    QJsonArray events;
    for (int i = 0; i < kEvents; ++i)
        events.append(MixedEvent(i));
    return QJsonDocument(QJsonObject{{"events", events}}).toJson(QJsonDocument::Compact);
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Unlike ThreadCpuMs, this covers every thread of the process, including those of the local
// service.
double ProcessCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void BenchParse(const QByteArray& body)
{
    constexpr int kRounds = 50;
    // The array is parsed once, outside the timing, so the first loop measures only the record
    // readers.
    const QJsonArray array = QJsonDocument::fromJson(body).object().value("events").toArray();

    QElapsedTimer timer;
    // The counters are read before the timer starts. Each round's allocations include those of
    // building and destroying `ret`.
    const long long a0 = g_allocations, b0 = g_allocatedBytes;
    timer.start();
    for (int r = 0; r < kRounds; ++r) {
        get_events_Ret ret;
        get_events_Ret::ParseEvents(array, ret.events);
    }
    const double recordsMs = timer.nsecsElapsed() / 1e6 / kRounds;
    const double recordsAllocs = double(g_allocations - a0) / kRounds;
    const double recordsKb = double(g_allocatedBytes - b0) / kRounds / 1024.0;

    const long long a1 = g_allocations, b1 = g_allocatedBytes;
    timer.restart();
    for (int r = 0; r < kRounds; ++r) {
        get_events_Ret ret;
        // The second loop also parses the JSON text every round. The difference from the first
        // loop is the cost of the document.
        const QJsonObject object = QJsonDocument::fromJson(body).object();
        get_events_Ret::ParseEvents(object.value("events").toArray(), ret.events);
    }
    const double wholeMs = timer.nsecsElapsed() / 1e6 / kRounds;
    const double wholeAllocs = double(g_allocations - a1) / kRounds;
    const double wholeKb = double(g_allocatedBytes - b1) / kRounds / 1024.0;

    std::printf("parse %d mixed events, records only   : %8.3f ms  %8.0f allocations  %8.1f KiB\n", kEvents,
                recordsMs, recordsAllocs, recordsKb);
    std::printf("parse %d mixed events, body to records: %8.3f ms  %8.0f allocations  %8.1f KiB  (body %d KiB)\n",
                kEvents, wholeMs, wholeAllocs, wholeKb, int(body.size() / 1024));
}

// The fields keep their defaults unless the poll thread fills them; `code` is the reply's
// http_result.
struct PollFigures
{
    bool ok = false;
    int code = -1;
    int events = 0;
    double wallMs = 0;
    double threadCpuMs = 0;
};

PollFigures PollOnThread(const get_events_Arg& arg)
{
    PollFigures figures;
    // The lambda captures `figures` and `arg` by reference. They outlive the thread because it is
    // waited for before this function returns.
    QThread* thread = QThread::create([&] {
        // The API object is created and used on the new thread, so ThreadCpuMs measures only the
        // poll's own thread.
        Holvikapi api;
        get_events_Ret ret;
        QElapsedTimer timer;
        const double cpu0 = ThreadCpuMs();
        timer.start();
        figures.ok = api.get_events(arg, ret);
        figures.wallMs = timer.nsecsElapsed() / 1e6;
        figures.threadCpuMs = ThreadCpuMs() - cpu0;
        figures.code = ret.http_result;
        figures.events = ret.events.size();
    });
    thread->start();
    thread->wait();
    delete thread;
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray body = PollBody();
    BenchParse(body);

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "local service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    server_info auth, edge, event, file;
    auth.host = service.Host(Role::Auth);
    edge.host = service.Host(Role::Edge);
    event.host = service.Host(Role::Event);
    file.host = service.Host(Role::File);
    // All four roles point at the local service. The extra CA file lets the client accept the
    // service's certificate, and the token is issued for user 101.
    Holvikapi::SetServerInfo(auth, edge, event, file);
    Holvikapi::SetDispatcherInfo(api_version_v3, auth.host);
    Holvikapi::SetExtraCaFile(service.CaCertificatePath());
    const ServiceState::Token token = service.State().IssueToken(101);
    Holvikapi::SetAccessToken(token.accessToken);
    Holvikapi::SetTokenType(token.tokenType);

    // End to end: the server answers the poll with the 1,000 events at once.
    service.Script(Role::Event, "GET", QStringLiteral("/v3/events"),
                   LocalService::Response::Text(body, 200, "application/json"));
    // The wall time is averaged over the ten polls; `events` keeps the count of the last poll.
    constexpr int kPolls = 10;
    double wall = 0;
    int events = 0;
    for (int i = 0; i < kPolls; ++i) {
        const PollFigures figures = PollOnThread(get_events_Arg());
        wall += figures.wallMs;
        events = figures.events;
    }
    std::printf("poll of %d events over loopback HTTPS     : %8.3f ms per poll (%d parsed)\n", kEvents,
                wall / kPolls, events);

    // Held: the server keeps the poll open until the client's wait ends.
    service.ClearScripts();
    // With Hold mode, the 204 answer is kept back as the comment above describes.
    // SetEventWaitForTest makes the client wait 5,000 ms, so the held poll lasts about that long.
    LocalService::ScriptedAnswer hold = LocalService::Response::Empty(204);
    hold.mode = LocalService::Response::Hold;
    service.Script(Role::Event, "GET", QStringLiteral("/v3/events"), hold);
    constexpr int kHoldMs = 5000;
    Holvikapi::SetEventWaitForTest(kHoldMs);
    // Process CPU spans the whole held poll, so the printed whole-process figure includes the
    // service's threads.
    const double process0 = ProcessCpuMs();
    const PollFigures held = PollOnThread(get_events_Arg());
    const double processCpu = ProcessCpuMs() - process0;
    std::printf("poll held for %.0f ms (code %d)           : poll thread CPU %.2f ms (%.3f%%), whole process "
                "incl. service %.2f ms\n",
                held.wallMs, held.code, held.threadCpuMs, 100.0 * held.threadCpuMs / held.wallMs, processCpu);
    service.Stop();
    // The exit status depends only on the held poll's http_result being 11; the other figures do
    // not decide it.
    return held.code == 11 ? 0 : 1;
}
