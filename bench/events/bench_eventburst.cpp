// A burst of server events as users feel it: 1,000 mixed events arrive in one poll of the event
// thread and are applied by the GUI thread's receivers, pass by pass (chat, feed, feed group,
// inform, user, note, transfer), each pass in the server's order. A 0 ms probe timer on the GUI
// thread measures the longest time the GUI thread was not free. Then the next poll is held by the
// service, and the CPU time of the client's threads (the GUI thread, the event thread, Qt's
// network threads) over that wait is read from /proc.
//
// Usage: bench_eventburst [events]      Targets: longest GUI-thread stall <= 50 ms; CPU while
//                                       a poll is held about 0.

#include "events/ChatWindowEventReceiver.h"
#include "events/EventRouter.h"
#include "events/FeedEventReceiver.h"
#include "events/NoteEventReceiver.h"
#include "events/NotifyWidget.h"
#include "events/ResponseEventThread.h"
#include "events/RoomEventReceiver.h"
#include "events/SessionEventReceiver.h"
#include "events/TransferEventReceiver.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using R = get_events_Ret;

namespace {

// The pass of each type and the payload field that carries the event's place in the burst.
struct Kind
{
    const char* type;
    const char* category;
    const char* field;
    int pass;
};
const Kind kKinds[] = {
    {"chat.message", "chat", "msg", 0},          {"chat.read", "chat", "msg", 0},
    {"chat.detach", "chat", "msg", 0},           {"chat.retrieve", "chat", "msg", 0},
    {"feed.feed", "feed", "feed", 1},            {"feed.reply", "feed", "feed", 1},
    {"feed.like", "feed", "feed", 1},            {"feed.changefeed", "feed", "feed", 1},
    {"feedgroup.newfeed", "feedgroup", "feedgroup", 2}, {"feedgroup.config", "feedgroup", "feedgroup", 2},
    {"inform.readfeed", "inform", "noti", 3},    {"user.approval", "user", "team", 4},
    {"user.changepush", "user", "team", 4},      {"note.note", "note", "note", 5},
    {"note.read", "note", "note", 5},            {"etc.transfer", "etc", "relaykey", 6}};

int PassOf(int type)
{
    if (type <= R::et_chat_retrieve)
        return 0;
    if (type <= R::et_feed_watch)
        return 1;
    if (type <= R::et_feedgroup_newfeed)
        return 2;
    if (type <= R::et_inform_removefeed)
        return 3;
    if (type <= R::et_user_changepush)
        return 4;
    if (type <= R::et_note_removenoteall)
        return 5;
    return 6;
}

quint64 PlaceOf(const R::Event* e)
{
    if (const auto* c = dynamic_cast<const R::Event_Chat*>(e))
        return c->msg;
    if (const auto* f = dynamic_cast<const R::Event_Feed*>(e))
        return f->feed;
    if (const auto* g = dynamic_cast<const R::Event_FeedGroup*>(e))
        return g->feedgroup;
    if (const auto* i = dynamic_cast<const R::Event_Inform*>(e))
        return i->noti;
    if (const auto* u = dynamic_cast<const R::Event_User*>(e))
        return u->team;
    if (const auto* n = dynamic_cast<const R::Event_Note*>(e))
        return n->note;
    if (const auto* t = dynamic_cast<const R::Event_Etc*>(e))
        return t->relaykey.toULongLong();
    return 0;
}

// Every receiver: it keeps (pass, place) of each event it hears first and does a little work, as
// a window that updates a row would.
class Receivers : public SessionEventReceiver,
                  public RoomEventReceiver,
                  public ChatWindowEventReceiver,
                  public FeedEventReceiver,
                  public NoteEventReceiver,
                  public TransferEventReceiver
{
public:
    QVector<QPair<int, quint64>> heard;
    QStringList rows;
    QElapsedTimer clock;
    qint64 firstMs = -1;
    qint64 lastMs = -1;
    int expected = 0;
    std::function<void()> done;

    void Hear(const R::Event* e)
    {
        heard.append({PassOf(e->type), PlaceOf(e)});
        rows.append(QStringLiteral("row %1 of type %2").arg(PlaceOf(e)).arg(int(e->type)));
        lastMs = clock.elapsed();
        if (firstMs < 0)
            firstMs = lastMs;
        if (heard.size() == expected && done)
            done();
    }

    void OnEventRefresh() override {}
    void OnToken() override {}
    void OnEventUser(const R::Event* e) override { Hear(e); }
    void OnEventUserPush(const R::Event* e) override { Hear(e); }
    void OnEventUpdateRoomMsg(const R::Event_Chat* e) override { Hear(e); }
    void OnEventUpdateReadCount(const R::Event_Chat* e) override { Hear(e); }
    void OnEventUpdateRoomState(const R::Event_Chat* e) override { Hear(e); }
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override { return room == 501 ? this : nullptr; }
    void OnEventUpdateRecentMsgs(qulonglong, qulonglong) override {}
    void OnEventUpdateReadCount() override {}
    void OnEventRetrieveMsg(qulonglong, qulonglong, qulonglong) override {}
    void OnEventNewFeed(const R::Event_Feed* e) override { Hear(e); }
    void OnEventFeedAtTag(const R::Event_Feed* e) override { Hear(e); }
    void OnEventDeleteFeed(const R::Event_Feed* e) override { Hear(e); }
    void OnEventModifyFeed(const R::Event_Feed* e) override { Hear(e); }
    void OnEventNewReply(const R::Event_Feed* e) override { Hear(e); }
    void OnEventFeedReplyTag(const R::Event_Feed* e) override { Hear(e); }
    void OnEventDeleteReply(const R::Event_Feed* e) override { Hear(e); }
    void OnEventModifyReply(const R::Event_Feed* e) override { Hear(e); }
    void OnEventWatchChange(const R::Event_Feed* e) override { Hear(e); }
    void OnEventNewLike(const R::Event_Feed* e) override { Hear(e); }
    void OnEventCancelLike(const R::Event_Feed* e) override { Hear(e); }
    void OnEventNewLikeReply(const R::Event_Feed* e) override { Hear(e); }
    void OnEventCancelLikeReply(const R::Event_Feed* e) override { Hear(e); }
    void OnEventFeedGroupConfigChange(const R::Event_FeedGroup* e) override { Hear(e); }
    void OnEventFeedGroupNewFeed(const R::Event_FeedGroup* e) override { Hear(e); }
    void OnEventNewNote(const R::Event_Note* e) override { Hear(e); }
    void OnEventReadNote(const R::Event_Note* e) override { Hear(e); }
    void OnEventRemoveNote(const R::Event_Note* e) override { Hear(e); }
    void OnEventRemoveNoteAll(const R::Event_Note* e) override { Hear(e); }
    void OnEventInfoP2P(const R::Event_Etc* e) override { Hear(e); }
};

// CPU time in ms of the threads of this process: the client's (the GUI thread, the event thread,
// Qt's own threads) and all of them (the in-process service's as well).
struct Cpu
{
    double client = 0;
    double all = 0;
};

Cpu ReadCpu()
{
    Cpu cpu;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const QString pid = QString::number(getpid());
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const double ms = (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / tick;
        const QByteArray name = comm.readAll().trimmed();
        cpu.all += ms;
        if (tid == pid || name.startsWith("ResponseEvent") || name.startsWith("Qt "))
            cpu.client += ms;
    }
    return cpu;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;

    LocalService service;
    LocalService::Options options;
    options.tls = false;
    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        options.requestLog = [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); };
    if (!service.Start(options)) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    const auto server = [&](LocalService::Role role, const char* type) {
        server_info info;
        info.host = service.Host(role);
        info.type = QString::fromLatin1(type);
        info.scheme = 1;
        return info;
    };
    Holvikapi::SetServerInfo(server(LocalService::Role::Auth, "auth"), server(LocalService::Role::Edge, "edge"),
                             server(LocalService::Role::Event, "event"), server(LocalService::Role::File, "file"));
    Holvikapi::SetDispatcherInfo(api_version_v3, service.Host(LocalService::Role::Auth));
    const ServiceState::Token token = service.State().IssueToken(101);
    Holvikapi::SetAccessToken(token.accessToken);
    Holvikapi::SetTokenType(token.tokenType);
    service.State().SetValue(QStringLiteral("lp_hold_ms"), 60000);

    Receivers receivers;
    EventRouter::Receivers routes;
    routes.session = [&] { return static_cast<SessionEventReceiver*>(&receivers); };
    routes.rooms = [&] { return static_cast<RoomEventReceiver*>(&receivers); };
    routes.feed = [&] { return static_cast<FeedEventReceiver*>(&receivers); };
    routes.notes = [&] { return static_cast<NoteEventReceiver*>(&receivers); };
    routes.transfer = [&] { return static_cast<TransferEventReceiver*>(&receivers); };
    NotifyWidget panel;  // inform events reach the panel alone; feed, feed-group and note events too
    routes.panel = [&] { return &panel; };
    EventRouter::GetInstance()->SetReceivers(routes);

    // The burst, queued before the thread's first poll so that one poll takes it all.
    QVector<int> perPass(7, 0);
    for (int i = 1; i <= count; ++i) {
        const Kind& kind = kKinds[(i * 7) % int(sizeof(kKinds) / sizeof(kKinds[0]))];
        QJsonObject payload{{QStringLiteral("room"), 501}, {QStringLiteral("user"), 102}};
        payload.insert(QLatin1String(kind.field), kind.pass == 6 ? QJsonValue(QString::number(i)) : QJsonValue(i));
        service.State().PushEvent(token.accessToken,
                                  QJsonObject{{QStringLiteral("type"), QLatin1String(kind.type)}, {QLatin1String(kind.category), payload}});
        ++perPass[kind.pass];
    }

    // The probe: the longest gap between two turns of the GUI thread's event loop.
    QElapsedTimer sinceTick;
    qint64 longestNs = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });

    // Every event but the inform events reaches one of the receivers that keep it.
    receivers.expected = count - perPass[3];
    QEventLoop burst;
    receivers.done = [&] { burst.quit(); };
    QTimer::singleShot(60000, &burst, [&] { burst.exit(1); });
    ResponseEventThread thread;
    probe.start();
    sinceTick.start();
    receivers.clock.start();
    thread.start();
    if (burst.exec() != 0) {
        std::fprintf(stderr, "only %d of %d events arrived\n", int(receivers.heard.size()), receivers.expected);
        thread.exit(0);
        thread.wait();
        return 1;
    }
    probe.stop();
    const qint64 appliedMs = receivers.lastMs - receivers.firstMs;

    // Pass order, and the server's order within each pass.
    bool ordered = true;
    for (int i = 1; i < receivers.heard.size(); ++i) {
        const auto& before = receivers.heard.at(i - 1);
        const auto& after = receivers.heard.at(i);
        if (after.first < before.first || (after.first == before.first && after.second <= before.second))
            ordered = false;
    }

    // The next poll waits at the service: what does the client spend meanwhile?
    QThread::msleep(300);
    const Cpu before = ReadCpu();
    QEventLoop held;
    QTimer::singleShot(3000, &held, &QEventLoop::quit);
    held.exec();
    const Cpu after = ReadCpu();

    thread.exit(0);
    thread.wait();
    service.Stop();

    std::printf("events: %d in one poll (chat %d, feed %d, feed group %d, inform %d, user %d, note %d, transfer %d)\n",
                count, perPass[0], perPass[1], perPass[2], perPass[3], perPass[4], perPass[5], perPass[6]);
    std::printf("applied: %lld ms from the first delivery to the last (%.1f us an event)\n", appliedMs,
                1000.0 * double(appliedMs) / count);
    std::printf("order: %s\n", ordered ? "pass by pass, server order within each pass" : "WRONG");
    std::printf("longest GUI-thread stall: %.2f ms (target <= 50 ms)\n", double(longestNs) / 1e6);
    std::printf("CPU over 3 s of a held poll: client threads %.0f ms, whole process with the service %.0f ms\n",
                after.client - before.client, after.all - before.all);
    return ordered && longestNs <= 50 * 1000000LL ? 0 : 2;
}
