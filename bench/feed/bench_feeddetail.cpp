// The post page at size, offscreen, against the local service in this process: a post with
// `replies` replies, `readers` readers, `likers` likers and 50 attachments (30 pictures), and a
// text of about 20 KB with 300 mentions.
//
// Measured: the bare answer of the post (request, service and parse, no page), the page from the
// load to shown (the service's answers included) and to its last reply row made, and the longest
// GUI-thread stall meanwhile, the page's making (as a click on a post makes it) counted in; the
// mention hit test of one pointer move over the text; one paint of 10 picture boxes with their
// pictures held. Before the first page the process has read a picture and shown a line edit and
// a text browser, as the program has before any post is opened (the font set-up and the loading
// of the picture and input plug-ins are not the page's).
//
// Usage: bench_feeddetail [replies] [readers] [likers] [--repeat N]
// Targets: shown <= 100 ms after the answer, no stall > 50 ms; hit test <= 2 ms a move; 10 boxes
// painted <= 16 ms.

#include "support/BenchArgs.h"
#include "support/MsPerCall.h"
#include "support/OffscreenHome.h"
#include "support/SpinUntil.h"
#include "support/StallWatch.h"
#include "tests/support/ServiceHosts.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "api/FeedCallRecords.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailView.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

const quint64 kFeed = 990;

QJsonArray People(int count, int first)
{
    QJsonArray people;
    for (int i = 0; i < count; ++i)
        people.append(QJsonObject{{QStringLiteral("user"), first + i}, {QStringLiteral("created"), 1765602100 + i}});
    return people;
}

// The post, its replies and its attachments in the service's data.
void AddPost(LocalService& service, int replies, int readers, int likers)
{
    QString content;
    for (int i = 0; i < 300; ++i)
        content += QStringLiteral("Notes for part %1 of the move, see @{%2,User %2} before Friday. ").arg(i).arg(101 + i % 12);
    QJsonArray ids;
    for (int i = 0; i < 50; ++i) {
        const QString id = QStringLiteral("b-%1").arg(i);
        const bool picture = i < 30;
        QJsonObject file{{QStringLiteral("id"), id},          {QStringLiteral("owner"), 104},
                         {QStringLiteral("type"), picture ? QStringLiteral("image") : QStringLiteral("normal")},
                         {QStringLiteral("name"), id + (picture ? QStringLiteral(".png") : QStringLiteral(".txt"))},
                         {QStringLiteral("size"), 1000},      {QStringLiteral("feed"), qint64(kFeed)},
                         {QStringLiteral("feedgroup"), 701}};
        if (picture)
            file.insert(QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("host"), service.Host(Role::File)},
                                                                 {QStringLiteral("path"), QStringLiteral("/feed/%1.png").arg(id)},
                                                                 {QStringLiteral("width"), 320},
                                                                 {QStringLiteral("height"), 200}});
        service.State().Append(QStringLiteral("files"), file);
        ids.append(id);
    }
    service.State().Append(QStringLiteral("posts"),
                           QJsonObject{{QStringLiteral("feed"), qint64(kFeed)}, {QStringLiteral("feedgroup"), 701},
                                       {QStringLiteral("team"), 1},              {QStringLiteral("user"), 104},
                                       {QStringLiteral("type"), 1},              {QStringLiteral("content"), content},
                                       {QStringLiteral("len"), content.size()}, {QStringLiteral("created"), 1765602100},
                                       {QStringLiteral("push"), false},          {QStringLiteral("tagfeeds"), QString()},
                                       {QStringLiteral("tagusers"), QStringLiteral("101|102|103|104|105|106|107|108|109|110|111|112")},
                                       {QStringLiteral("likes"), People(likers, 2000)},
                                       {QStringLiteral("reads"), People(readers, 10000)},
                                       {QStringLiteral("watchers"), QJsonArray()}, {QStringLiteral("files"), ids}});
    for (int i = 0; i < replies; ++i) {
        const QString text = QStringLiteral("Reply %1: agreed, the desks go first.").arg(i);
        service.State().Append(QStringLiteral("replies"),
                               QJsonObject{{QStringLiteral("reply"), 50000 + i}, {QStringLiteral("feed"), qint64(kFeed)},
                                           {QStringLiteral("parent"), 50000 + i}, {QStringLiteral("user"), 101 + i % 12},
                                           {QStringLiteral("content"), text},     {QStringLiteral("len"), text.size()},
                                           {QStringLiteral("created"), 1765602200 + i},
                                           {QStringLiteral("tagusers"), QString()}, {QStringLiteral("tagfeeds"), QString()},
                                           {QStringLiteral("likes"), QJsonArray()}, {QStringLiteral("files"), QJsonArray()}});
    }
}

// The time the post's answer alone takes (request, service, parse, on a new client as the page
// has), the median of `runs` after one run that warms the process up.
double AnswerMs(int runs)
{
    struct Done
    {
        bool done = false;
        static void Callback(void* context, common_Ret*) { static_cast<Done*>(context)->done = true; }
    };
    QVector<double> times;
    for (int i = 0; i <= runs; ++i) {
        Holvikapi api;
        Done done;
        get_feed_Arg arg;
        arg.feed = kFeed;
        QElapsedTimer clock;
        clock.start();
        if (!api.get_feed(arg, &done, &Done::Callback) || !SpinUntil([&] { return done.done; }, 30000))
            return -1;
        if (i > 0)
            times.append(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UseOwnHomeOffscreen(home.path());
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    const int replies = Argument(argc, argv, 0, 2000);
    const int readers = Argument(argc, argv, 1, 5000);
    const int likers = Argument(argc, argv, 2, 500);
    const int repeat = Option(argc, argv, "--repeat", 3);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("replies %d, readers %d, likers %d, 50 attachments (30 pictures), repeat %d\n", replies, readers, likers, repeat);

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    SignIn(service);
    CreateUserConfig(QStringLiteral("bench-feeddetail@vrel.example"));
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> people;
    for (int i = 101; i <= 112; ++i) {
        user_info user;
        user.team = 1;
        user.index = quint64(i);
        user.name = QStringLiteral("User %1").arg(i);
        user.status = QStringLiteral("approval");
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, {});
    AddPost(service, replies, readers, likers);
    const double answer = AnswerMs(5);
    std::printf("the post's answer alone (request, service, parse): %.1f ms (median of 5)\n", answer);

    {
        QImage dot(8, 8, QImage::Format_ARGB32);
        dot.fill(Qt::white);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        dot.save(&png, "PNG");
        QPixmap::fromImage(QImage::fromData(png.data()));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLineEdit(QStringLiteral("Search")));
        auto* text = new QTextBrowser;
        text->setPlainText(QStringLiteral("Welcome to the feed of Vrel Works."));
        layout->addWidget(text);
        window.show();
        window.grab();
        QApplication::processEvents();
    }

    for (int round = 0; round < repeat; ++round) {
        PixPool::ClearAll();
        QElapsedTimer clock;
        double longest = 0;
        double shown = 0;
        double made = 0;
        double longestCpu = 0;
        std::unique_ptr<FeedDetailView> page;
        {
            StallWatch stalls;
            QElapsedTimer making;
            making.start();
            page.reset(new FeedDetailView(kFeed));
            FeedDetailView& view = *page;
            view.resize(606, 900);
            made = double(making.nsecsElapsed()) / 1e6;
            clock.start();
            view.show();
            if (!SpinUntil([&] { return view.IsLoaded() && !view.IsLoading(); }, 30000)) {
                std::fprintf(stderr, "the page did not load\n");
                return 1;
            }
            QApplication::processEvents();
            shown = double(clock.nsecsElapsed()) / 1e6;
            if (!SpinUntil([&] { return !view.GetReplyList()->HasUnbuiltRows(); }, 30000)) {
                std::fprintf(stderr, "the reply rows were not made\n");
                return 1;
            }
            longest = stalls.LongestMs();
            longestCpu = stalls.LongestCpuMs();
        }
        const double built = double(clock.nsecsElapsed()) / 1e6;
        std::printf("round %d: page made in %.1f ms; page shown %.1f ms after the load began, %.1f ms after the answer "
                    "(target 100); reply rows made at %.1f ms; longest GUI-thread stall %.1f ms (target 50), %.1f ms of "
                    "its CPU time\n",
                    round + 1, made, shown, shown - answer, built, longest, longestCpu);
        if (round > 0)
            continue;
        FeedDetailView& view = *page;
        FeedContentsBrowser* browser = view.GetContentsBrowser();
        TagRange tag;
        int point = 0;
        const double hit = MsPerCall([&] {
            const QPoint at(10 + (point * 37) % qMax(1, browser->viewport()->width() - 20),
                            10 + (point * 53) % qMax(1, browser->viewport()->height() - 20));
            ++point;
            browser->HitTestTag(at, tag);
        }, 5, 1000);
        std::printf("mention hit test on %d characters with %d ranges: %.3f ms a move (target 2)\n",
                    browser->toPlainText().size(), browser->TagRanges().size(), hit);
        // The pictures stand below the long text: report the whole page as visible, as a scroll there does.
        view.OnScrollVisibleRect(QRect(0, 0, view.width(), 100000));
        if (!SpinUntil([&] { return view.ThumbCount() >= 10; }, 10000)) {
            std::printf("picture area: no picture arrived within 10 s; paint not measured\n");
            continue;
        }
        // The part of the area that holds the first 10 boxes, painted into a picture (the area itself
        // lies outside the scrolled viewport here).
        QWidget* area = view.GetImageArea();
        const QVector<ImgRect>& boxes = view.GetImageBoxes();
        const QRect tenBoxes(0, 0, area->width(), boxes.at(qMin(9, boxes.size() - 1)).rect.bottom() + 1);
        QPixmap canvas(tenBoxes.size());
        const double paint = MsPerCall([&] { area->render(&canvas, QPoint(), QRegion(tenBoxes)); }, 3, 200);
        std::printf("picture area: 10 of %d boxes (%d pictures held) painted in %.2f ms (target 16)\n",
                    boxes.size(), view.ThumbCount(), paint);
    }
    service.Stop();
    return 0;
}
