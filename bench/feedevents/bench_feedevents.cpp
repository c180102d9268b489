// The feed tab's live events and its group list, against the local service in process.
//
// A burst of feed events handed over as one poll does: a worker thread emits them one by one over
// blocking connections (posts, replies and likes on the listed posts, joins), against a tab with
// the news feed, a group page, a team page and the own page open. Measured: the longest stall of
// the GUI thread while the burst and the answers it causes are handled (a 1-ms timer kept waiting), the
// time of the whole burst, and the newer-posts requests each page sent (one out at a time per
// page, one more asked after it). Then a full rebuild of the group list with `groups` groups in 50
// teams and 100 favourites: the time from the call to the favourites listed, and the longest
// stall meanwhile (the answers applied).
//
// Usage: bench_feedevents [events] [groups] [--repeat N]
// Targets: no stall over 50 ms; at most one newer-posts request per page in flight; the rebuild's
// stalls <= 100 ms.

#include "support/BenchFeedHost.h"
#include "support/StallWatch.h"

#include "api/EventRecords.h"
#include "api/FeedRecords.h"
#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/FeedListModel.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "localservice/LocalService.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using FeedEvent = get_events_Ret::Event_Feed;
using GroupEvent = get_events_Ret::Event_FeedGroup;

const quint64 kTeam = 1;
const quint64 kMe = 101;
const quint64 kGroup = 701;
const quint64 kNewest = 100000;
const int kListed = 200;

QJsonObject PostJson(quint64 feed)
{
    const QString text = QStringLiteral("Post %1 with a line of text to lay out").arg(feed);
    return QJsonObject{{QStringLiteral("feed"), qint64(feed)},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("user"), qint64(feed % 2 ? kMe : 103)},
                       {QStringLiteral("team"), qint64(kTeam)},
                       {QStringLiteral("feedgroup"), qint64(kGroup)},
                       {QStringLiteral("groupname"), QStringLiteral("Announcements")},
                       {QStringLiteral("content"), text},
                       {QStringLiteral("len"), text.size()},
                       {QStringLiteral("created"), qint64(1765000000 - (kNewest - feed) * 60)}};
}

LocalService::ScriptedAnswer Json(const QJsonObject& object)
{
    return LocalService::ScriptedAnswer(LocalService::Response::Text(
        QJsonDocument(object).toJson(QJsonDocument::Compact), 200, "application/json"));
}

// Spins the event loop; `stall` gets the longest time the GUI thread kept a 1-ms timer waiting.
bool SpinUntil(const std::function<bool()>& done, double* stall = nullptr)
{
    StallWatch watch;
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (timer.elapsed() > 60000)
            return false;
    }
    if (stall)
        *stall = std::max(*stall, watch.LongestMs());
    return true;
}

// The event thread's side: one poll's records handed over one by one, each freed afterwards.
class Poller : public QObject
{
    Q_OBJECT
public:
    void Deliver(int count)
    {
        for (int i = 0; i < count; ++i) {
            const quint64 listed = kNewest - quint64(i % kListed);
            FeedEvent e;
            e.team = kTeam;
            e.feedgroup = kGroup;
            e.user = 103;
            switch (i % 4) {
            case 0:
                e.feed = kNewest + 1 + quint64(i);
                emit sig_NewFeed(&e);
                break;
            case 1:
                e.feed = listed;
                e.reply = 500000 + quint64(i);
                e.inform = 1;
                emit sig_NewReply(&e);
                break;
            case 2:
                e.feed = listed;
                emit sig_NewLike(&e);
                break;
            default: {
                GroupEvent joined;
                joined.type = get_events_Ret::et_feedgroup_join;
                joined.team = kTeam;
                joined.feedgroup = 900000 + quint64(i);
                emit sig_GroupChange(&joined);
            }
            }
        }
        done = true;
    }
    std::atomic<bool> done{false};

signals:
    void sig_NewFeed(const get_events_Ret::Event_Feed* e);
    void sig_NewReply(const get_events_Ret::Event_Feed* e);
    void sig_NewLike(const get_events_Ret::Event_Feed* e);
    void sig_GroupChange(const get_events_Ret::Event_FeedGroup* e);
};

int Newer(const LocalService& service, const QString& query)
{
    int count = 0;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feeds/10/2/.*"))) {
        if (QString::fromLatin1(request.Query()).startsWith(query))
            ++count;
    }
    return count;
}

// The newer-posts requests out at once, per page (news, group, team, own), and the most seen: the
// service holds each answer a little, so that a second request of a page would overlap the first.
struct InFlight
{
    static constexpr int kHoldMs = 20;
    std::atomic<int> now[4] = {};
    std::atomic<int> most[4] = {};

    static int PageOf(const QString& query)
    {
        const QString prefixes[4] = {QStringLiteral("filecount"), QStringLiteral("group="), QStringLiteral("team="),
                                     QStringLiteral("user=")};
        for (int page = 0; page < 4; ++page) {
            if (query.startsWith(prefixes[page]))
                return page;
        }
        return -1;
    }
    LocalService::Response Answer(const LocalService::Request& request)
    {
        const QByteArray target = request.target;
        const int question = target.indexOf('?');
        const int page = PageOf(question < 0 ? QString() : QString::fromLatin1(target.mid(question + 1)));
        if (page >= 0) {
            const int out = ++now[page];
            int seen = most[page].load();
            while (out > seen && !most[page].compare_exchange_weak(seen, out)) {
            }
            QThread::msleep(kHoldMs);
            --now[page];
        }
        return LocalService::Response::Json(QJsonObject{{QStringLiteral("feeds"), QJsonArray()}});
    }
    void Reset()
    {
        for (auto& value : most)
            value = 0;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    CreateUserConfig(QStringLiteral("bench-feedevents@vrel.example"));
    UserConfig::GetInstance()->SetBalloonNewGroupFeed(true);
    int events = 1000;
    int groups = 1000;
    int repeat = 5;
    int position = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else if (position++ == 0)
            events = std::max(4, std::atoi(argv[i]));
        else
            groups = std::max(50, std::atoi(argv[i]));
    }
    for (quint64 index = 1; index <= 50; ++index) {
        team_info team;
        team.index = index;
        team.name = QStringLiteral("Team %1").arg(index, 2, 10, QLatin1Char('0'));
        team.state = 1;
        TeamPool::InsertTeam(team);
    }
    user_info me;
    me.team = kTeam;
    me.index = kMe;
    me.name = QStringLiteral("Mina Park");
    TeamPool::InsertUser(me);

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    UseBenchService(service, kMe);

    // Every page lists the same 200 posts; newer pages are empty.
    QJsonArray page;
    for (int i = 0; i < kListed; ++i)
        page.append(PostJson(kNewest - quint64(i)));
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feeds/10/0/0"), Json(QJsonObject{{QStringLiteral("feeds"), page}}));
    InFlight inFlight;
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feeds/10/2/.*"),
                   [&inFlight](const LocalService::Request& request, ServiceState&) { return inFlight.Answer(request); });
    // The group list: `groups` groups in 50 teams, 100 favourites.
    QJsonArray listed;
    QJsonArray stars;
    for (int i = 0; i < groups; ++i) {
        const quint64 id = 10000 + quint64(i);
        listed.append(QJsonObject{{QStringLiteral("team"), qint64(1 + i % 50)},
                                  {QStringLiteral("feedgroup"), qint64(id)},
                                  {QStringLiteral("groupname"), QStringLiteral("Group %1").arg((i * 7919) % groups)},
                                  {QStringLiteral("alertfeed"), 1}});
        if (i % (groups / 100 > 0 ? groups / 100 : 1) == 0 && stars.size() < 100)
            stars.append(qint64(id));
    }
    listed.append(QJsonObject{{QStringLiteral("team"), qint64(kTeam)}, {QStringLiteral("feedgroup"), qint64(kGroup)},
                              {QStringLiteral("groupname"), QStringLiteral("Announcements")}});
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feedgroups"),
                   Json(QJsonObject{{QStringLiteral("feedgroups"), listed}}));
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feedgroups/star"),
                   Json(QJsonObject{{QStringLiteral("feedgroups"), stars}}));

    MainFeedWidget tab;
    tab.SetHost(std::make_unique<BenchFeedHost>(kMe));
    qint64 now = 0;
    tab.SetClockForTest([&now] { return now; });
    tab.resize(1000, 800);
    tab.show();
    RecentFeedWidget* news = tab.GetNewsFeed();
    if (!SpinUntil([&] { return news->Model()->rowCount() == kListed + 1; })) {
        std::fprintf(stderr, "the news feed did not load\n");
        return 1;
    }
    // The other three pages, each loaded; the group page stays shown.
    now += 1000;
    tab.ShowPersonalFeed(kTeam, kMe);
    now += 1000;
    tab.ShowTeamFeed(kTeam);
    now += 1000;
    tab.ShowGroupFeed(kTeam, kGroup);
    if (!SpinUntil([&] {
            return tab.GetGroupPage() && tab.GetTeamPage() && tab.GetPersonalPage() &&
                   tab.GetGroupPage()->Model()->rowCount() > kListed && tab.GetTeamPage()->Model()->rowCount() > kListed &&
                   tab.GetPersonalPage()->Model()->rowCount() > kListed && !tab.GetGroupPage()->IsBusy() &&
                   !tab.GetTeamPage()->IsBusy() && !tab.GetPersonalPage()->IsBusy();
        })) {
        std::fprintf(stderr, "the pages did not load\n");
        return 1;
    }
    std::printf("events per burst: %d, groups: %d in 50 teams, repeat %d\n", events, groups, repeat);

    for (int round = 0; round < repeat; ++round) {
        SpinUntil([&] { return tab.GetGroupList()->updatesEnabled(); });
        service.ClearRequests();
        inFlight.Reset();
        QThread thread;
        Poller poller;
        poller.moveToThread(&thread);
        QObject::connect(&poller, &Poller::sig_NewFeed, &tab, &MainFeedWidget::OnEventNewFeed, Qt::BlockingQueuedConnection);
        QObject::connect(&poller, &Poller::sig_NewReply, &tab, &MainFeedWidget::OnEventNewReply, Qt::BlockingQueuedConnection);
        QObject::connect(&poller, &Poller::sig_NewLike, &tab, &MainFeedWidget::OnEventNewLike, Qt::BlockingQueuedConnection);
        QObject::connect(&poller, &Poller::sig_GroupChange, &tab, &MainFeedWidget::OnEventFeedGroupConfigChange,
                         Qt::BlockingQueuedConnection);
        thread.start();
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(&poller, [&poller, events] { poller.Deliver(events); }, Qt::QueuedConnection);
        double stall = 0;
        if (!SpinUntil([&] { return poller.done.load(); }, &stall)) {
            std::fprintf(stderr, "the burst was not handed over\n");
            // The poller may wait on the GUI thread for its next event: served until it ends, so
            // that a slow burst ends the run with its report, not with a thread destroyed running.
            thread.quit();
            while (!thread.wait(10))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return 1;
        }
        const double burst = timer.nsecsElapsed() / 1e6;
        // The answers the burst caused, and the list rebuilt once by the joins' timer.
        const int before = service.RequestCount(LocalService::Role::Edge);
        SpinUntil([&] { return timer.elapsed() > MainFeedWidget::kGroupListReloadMs + 1000; }, &stall);
        thread.quit();
        thread.wait();
        std::printf("burst %d: handed over in %7.1f ms, longest GUI stall %6.1f ms, newer-posts requests: news %d, "
                    "group %d, team %d, own %d; requests after the burst %d\n",
                    round + 1, burst, stall, Newer(service, QStringLiteral("filecount")),
                    Newer(service, QStringLiteral("group=")), Newer(service, QStringLiteral("team=")),
                    Newer(service, QStringLiteral("user=")), service.RequestCount(LocalService::Role::Edge) - before);
        std::printf("burst %d: most newer-posts requests in flight at once: news %d, group %d, team %d, own %d "
                    "(target 1 each)\n",
                    round + 1, inFlight.most[0].load(), inFlight.most[1].load(), inFlight.most[2].load(),
                    inFlight.most[3].load());
    }

    for (int round = 0; round < repeat; ++round) {
        SpinUntil([&] { return tab.GetGroupList()->updatesEnabled(); });
        service.ClearRequests();
        QElapsedTimer timer;
        timer.start();
        double stall = 0;
        tab.OnReloadFeedGroupList(0, 0);
        QVector<feedgroups_info> favorites;
        if (!SpinUntil([&] {
                favorites.clear();
                return service.RequestCount(LocalService::Role::Edge) >= 2 && tab.GetGroupList()->updatesEnabled() &&
                       tab.GetFavoriteGroups(favorites) && favorites.size() == stars.size();
            },
                       &stall)) {
            std::fprintf(stderr, "the group list was not rebuilt\n");
            return 1;
        }
        std::printf("rebuild %d: %d rows, call to favourites listed %7.1f ms, longest GUI stall %6.1f ms\n", round + 1,
                    tab.GetGroupList()->count(), timer.nsecsElapsed() / 1e6, stall);
    }
    service.Stop();
    return 0;
}

#include "bench_feedevents.moc"
