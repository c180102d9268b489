// The feed tab with a news feed and a feed-group page of 500 posts each, against the local service
// in process. Measures a post fetched again (ReloadFeedRow): the whole road from the call to the
// row replaced on both pages, and the answer's part alone (the row's record replaced, its body laid
// out again and the list laid out, on both pages); and switching from the news feed to the loaded
// group page, which reads the group's first page again: from the call to the page shown with its
// rows, and the part after the answer came.
//
// Usage: bench_feedtab [posts] [--repeat N]
// Targets: the answer applied and the page relaid <= 20 ms; switching <= 100 ms after the answer.

#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "localservice/LocalService.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "support/BenchFeedHost.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// Fixed ids shared by every post and page; post ids count down from kNewest, so the first post in
// the page is the newest.
const quint64 kTeam = 1;
const quint64 kMe = 101;
const quint64 kGroup = 701;
const quint64 kNewest = 100000;

QJsonObject PostJson(quint64 feed, const QString& text)
{
    return QJsonObject{{QStringLiteral("feed"), qint64(feed)},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("user"), qint64(101 + feed % 9)},
                       {QStringLiteral("team"), qint64(kTeam)},
                       {QStringLiteral("feedgroup"), qint64(kGroup)},
                       {QStringLiteral("groupname"), QStringLiteral("Announcements")},
                       {QStringLiteral("content"), text},
                       {QStringLiteral("len"), text.size()},
                       {QStringLiteral("likecount"), int(feed % 11)},
                       {QStringLiteral("created"), qint64(1765000000 - (kNewest - feed) * 60)}};
}

// The body has two lines, and the second is long enough to wrap at the list's width, so replacing
// a row makes the tab lay its body out again; %1 is the id and %2 is the id minus one.
QString Body(quint64 feed)
{
    return QStringLiteral("Post %1 for @{103,Aiko Tanaka} about #{%2}, see https://example.test/p/%1\n"
                          "a second line with more words to wrap at the list's width")
        .arg(feed)
        .arg(feed - 1);
}

// Wraps the posts as {"feeds": [...]} in compact JSON with status 200; the answer has no times
// limit unless the caller sets one.
LocalService::ScriptedAnswer Feeds(const QJsonArray& posts)
{
    return LocalService::ScriptedAnswer(LocalService::Response::Text(
        QJsonDocument(QJsonObject{{QStringLiteral("feeds"), posts}}).toJson(QJsonDocument::Compact), 200,
        "application/json"));
}


// Checks done before each pass, so a condition that is already true returns without processing
// events; otherwise it pumps events in slices of at most 2 ms and gives up with false after 60 s.
bool SpinUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (timer.elapsed() > 60000)
            return false;
    }
    return true;
}

double Millis(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Takes the figures by value so that sorting leaves the caller's vector alone; with an even count
// the median is the upper middle (20 figures give index 10). repeat is at least 1, so figures is
// never empty here.
void Report(const char* what, std::vector<double> figures)
{
    std::sort(figures.begin(), figures.end());
    double total = 0;
    for (const double figure : figures)
        total += figure;
    std::printf("%-58s mean %7.2f ms  median %7.2f ms  worst %7.2f ms\n", what, total / figures.size(),
                figures[figures.size() / 2], figures.back());
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    CreateUserConfig(QStringLiteral("bench-feedtab@vrel.example"));
    UserConfig::GetInstance()->SetBalloonNewGroupFeed(true);
    // The post count is taken from the first argument only if it does not start with '-', and is
    // floored at 20: "5" and "abc" both give 20.
    const int posts = argc > 1 && argv[1][0] != '-' ? std::max(20, std::atoi(argv[1])) : 500;
    int repeat = 20;
    // --repeat may appear anywhere that is followed by a value; the last one wins, and its value
    // is floored at 1.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);

    LocalService service;
    if (!service.Start({})) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    UseBenchService(service, kMe);

    // One page of `posts` posts for the news feed and for the group; the post fetched again.
    QJsonArray page;
    for (int i = 0; i < posts; ++i)
        page.append(PostJson(kNewest - quint64(i), Body(kNewest - quint64(i))));
    // The news feed and the group's first page both read this path, and the answer is not limited
    // in count, so it also serves every reread of the group page while switching.
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feeds/10/0/0"), Feeds(page));
    // The middle post is the one reloaded: 500 posts give 99750.
    const quint64 reloaded = kNewest - quint64(posts / 2);
    int edition = 0;

    MainFeedWidget tab;
    tab.SetHost(std::make_unique<BenchFeedHost>(kMe));
    qint64 now = 0;
    // The tab reads time only through now; the code adds 1000 to it before each page change.
    tab.SetClockForTest([&now] { return now; });
    tab.resize(1000, 800);
    tab.show();
    RecentFeedWidget* news = tab.GetNewsFeed();
    // The news feed model counts one row more than the posts, and the group page two more, so
    // these counts mean that the whole page is in.
    if (!SpinUntil([&] { return news->Model()->rowCount() == posts + 1; })) {
        std::fprintf(stderr, "the news feed did not load\n");
        return 1;
    }
    now += 1000;
    tab.ShowGroupFeed(kTeam, kGroup);
    if (!SpinUntil([&] { return tab.GetGroupPage() && tab.GetGroupPage()->Model()->rowCount() == posts + 2; })) {
        std::fprintf(stderr, "the group page did not load\n");
        return 1;
    }
    GroupFeedWidget* group = tab.GetGroupPage();
    // Waiting until the group page is idle keeps its pending work out of the first timings.
    SpinUntil([&] { return !group->IsBusy(); });
    std::printf("posts per page: %d, repeat %d\n", posts, repeat);

    std::vector<double> road;
    std::vector<double> applied;
    for (int i = 0; i < repeat; ++i) {
        // edition changes the text's prefix on each round, so a row left from the previous round
        // never satisfies the wait below.
        ++edition;
        const QString expected = QStringLiteral("Edited %1 times: ").arg(edition);
        LocalService::ScriptedAnswer once = Feeds(QJsonArray{PostJson(reloaded, expected + Body(reloaded))});
        // The answer is used by one request only, so each round scripts its own edited version.
        once.times = 1;
        service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feeds/1/2/%1").arg(reloaded - 1), once);
        QElapsedTimer timer;
        timer.start();
        tab.ReloadFeedRow(reloaded, false);
        // The call counts as done only when both pages hold this round's text.
        if (!SpinUntil([&] {
                const FeedRow* a = news->FindFeed(reloaded);
                const FeedRow* b = group->FindFeed(reloaded);
                return a && b && a->content.startsWith(expected) && b->content.startsWith(expected);
            })) {
            std::fprintf(stderr, "the row was not replaced\n");
            return 1;
        }
        road.push_back(Millis(timer));

        // The answer's part alone: what the tab does with the post on both pages.
        const Feed post(*news->FindFeed(reloaded));
        timer.restart();
        news->UpdateFeed(&post, true, false);
        group->UpdateFeed(&post, true, false);
        QCoreApplication::processEvents();
        applied.push_back(Millis(timer));
    }
    Report("ReloadFeedRow: call to both rows replaced (with the service)", road);
    Report("ReloadFeedRow: answer applied and both pages relaid", applied);

    std::vector<double> switching;
    std::vector<double> afterAnswer;
    for (int i = 0; i < repeat; ++i) {
        now += 1000;
        // Before each switch the news feed is shown, left to go idle and flushed, so the switch's
        // timer starts from a quiet event queue.
        tab.ShowNewsFeed();
        SpinUntil([&] { return !news->IsBusy(); });
        QCoreApplication::processEvents();
        now += 1000;
        // The first rise of the service's request count past this snapshot starts sinceAnswer,
        // marking when the group page's read reached the service.
        const int answered = service.RequestCount(LocalService::Role::Edge);
        QElapsedTimer timer;
        timer.start();
        QElapsedTimer sinceAnswer;
        tab.ShowGroupFeed(kTeam, kGroup);
        if (!SpinUntil([&] {
                if (!sinceAnswer.isValid() && service.RequestCount(LocalService::Role::Edge) > answered)
                    sinceAnswer.start();
                return group->isVisible() && group->Model()->rowCount() == posts + 2;
            })) {
            std::fprintf(stderr, "the group page did not come back\n");
            return 1;
        }
        // A synchronous repaint puts the paint inside the switching time.
        group->repaint();
        switching.push_back(Millis(timer));
        // If no new request was seen, the whole switch is reported in place of the part after the
        // answer.
        afterAnswer.push_back(sinceAnswer.isValid() ? Millis(sinceAnswer) : Millis(timer));
        SpinUntil([&] { return !group->IsBusy(); });
    }
    Report("news feed -> loaded group page: call to shown and painted", switching);
    Report("news feed -> loaded group page: from the request at the service", afterAnswer);
    service.Stop();
    return 0;
}
