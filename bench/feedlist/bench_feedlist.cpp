// A feed list of 5,000 mixed posts in a 500 x 700 list: emoji, mentions, post numbers, links,
// images (cached thumbnails), files and cut bodies. Measures the first layout, painting one
// viewport at ten places of the list, a like event (one row's record changed, the row refreshed
// and the list laid out again), a page of 10 older posts appended, a full width change, and the
// resident memory per row.
//
// Usage: bench_feedlist [rows] [--repeat N]
// Targets: viewport paint <= 4 ms; like event <= 20 ms; page of 10 <= 20 ms.

#include "../support/ProcessStatus.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const quint64 kTeam = 1;

// Team 1 gets 500 users. Every post's author and mention (i % 500 + 1) resolves to one of them,
// and a third of them (u divisible by 3) have no department name.
void StoreOrganisation()
{
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> users;
    for (int u = 1; u <= 500; ++u) {
        user_info user;
        user.team = kTeam;
        user.index = quint64(u);
        user.name = QStringLiteral("Colleague %1").arg(u);
        user.status = QStringLiteral("approval");
        user.department.name = u % 3 ? QStringLiteral("Department %1").arg(u % 7) : QString();
        users.append(user);
    }
    TeamPool::SetTeamAll(kTeam, team.name, 1, users, {});
}

// Row i gets feed id 100000 - i and a creation time 60 s earlier than row i - 1, so row 0 is the
// newest. For example, i = 3 gives feed 99997, user 4, group 4, and four image files /m0.png to
// /m3.png.
Feed MakePost(int i)
{
    feeds_info info;
    info.feed = quint64(100000 - i);
    info.type = 1;
    info.user = quint64(i % 500 + 1);
    info.team = kTeam;
    info.feedgroup = quint64(i % 20 + 1);
    info.groupname = QStringLiteral("Group %1").arg(i % 20 + 1);
    info.created = 1700000000 - quint64(i) * 60;
    info.likecount = i % 13;
    info.replycount = i % 7;
    // The mention's user id and post number are the same values written to tagusers and tagfeeds
    // below, so both can be resolved against the record.
    QString body = QStringLiteral("Post %1 \U0001F600 for @{%2,Colleague %2} about #{%3}, see https://example.test/p/%1 ")
                       .arg(i)
                       .arg(i % 500 + 1)
                       .arg(90000 + i);
    if (i % 4 == 0)
        body += QStringLiteral("\nsecond line with more words to wrap at the list's width\nthird line");
    info.content = body;
    info.tagusers = QString::number(i % 500 + 1);
    info.tagfeeds = QString::number(90000 + i);
    // The stated length exceeds the body by 200 exactly when the post is marked cut, which is
    // every fifth post.
    info.len = body.size() + (i % 5 == 0 ? 200 : 0);
    info.cut = i % 5 == 0;
    if (i % 3 == 0) {
        // Posts with i divisible by 3 get 1 to 6 files. Their paths /m0 to /m5 on thumbs.test are
        // the six pictures main stores in the pixel pool before building posts.
        for (int f = 0; f < 1 + i % 6; ++f) {
            file_info file;
            file.type = 2;
            file.owner = 5;
            file.thumbnail.host = QStringLiteral("thumbs.test");
            file.thumbnail.path = QStringLiteral("/m%1.png").arg(f);
            info.files.append(file);
        }
        info.mediacount = 1 + i % 6;
    }
    if (i % 7 == 0)
        info.filecount = 2;
    return Feed(info);
}

// Takes its own copy to sort. For an even count it returns the upper of the two middle values, and
// 0 when empty.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    int rows = 5000;
    int repeat = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else
            rows = std::max(10, std::atoi(argv[i]));
    }
    // This must run before QApplication is constructed. A platform already set by the caller is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
    EditionConfig::InstallForTest(new EditionConfig);
    StoreOrganisation();
    // Each cached 300 x 200 picture is stored under the same host and path that MakePost puts on
    // its thumbnails, so painting the images reads from the pool.
    for (int f = 0; f < 6; ++f) {
        QPixmap picture(300, 200);
        picture.fill(QColor(40 * f, 120, 200));
        PixPool::StorePixmap(PixPool::GetThumbUrl(QStringLiteral("thumbs.test"), QStringLiteral("/m%1.png").arg(f), 0, 300),
                             picture, false, true);
    }

    QVector<Feed> posts;
    posts.reserve(rows);
    for (int i = 0; i < rows; ++i)
        posts.append(MakePost(i));

    FeedListView view;
    view.resize(500, 700);
    view.show();
    QApplication::processEvents();

    // Resident memory is read before the fill and again after the first layout. The difference
    // therefore covers both the row records and their layout.
    const long rssBefore = StatusKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // Filling the model and laying it out are timed apart. doItemsLayout forces the layout instead
    // of leaving it to a later event.
    view.Model()->AppendFeeds(posts, true);
    const double fill = Ms(timer);
    timer.restart();
    view.doItemsLayout();
    QApplication::processEvents();
    const double firstLayout = Ms(timer);
    const long rssAfter = StatusKb("VmRSS:");

    // One viewport at ten places of the list.
    QImage canvas(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> firstPaints;
    std::vector<double> paints;
    QScrollBar* bar = view.verticalScrollBar();
    for (int place = 0; place < 10; ++place) {
        // Dividing by 9 spreads ten stops from the top to the very bottom. With a maximum of 9000
        // the stops are 0, 1000, …, 9000.
        bar->setValue(bar->maximum() * place / 9);
        QApplication::processEvents();
        timer.restart();
        // The first render at each stop is kept apart from the repeated renders of the same
        // viewport.
        view.viewport()->render(&canvas);
        firstPaints.push_back(Ms(timer));
        for (int r = 0; r < repeat; ++r) {
            timer.restart();
            view.viewport()->render(&canvas);
            paints.push_back(Ms(timer));
        }
    }

    // A like event: the record changes in place, the row is refreshed, the list laid out again.
    std::vector<double> likes;
    std::vector<double> refreshes;
    // The liked rows are rows / 2 + r, starting from the middle of the list.
    bar->setValue(bar->maximum() / 2);
    for (int r = 0; r < repeat; ++r) {
        FeedRow* row = view.Model()->RowAt(rows / 2 + r);
        timer.restart();
        // The timer is not restarted after the refresh. So each likes entry holds the refresh plus
        // the relayout, and refreshes holds only the refresh.
        row->likecount += 1;
        row->liked = true;
        view.Model()->RefreshFeed(*row);
        refreshes.push_back(Ms(timer));
        view.doItemsLayout();
        QApplication::processEvents();
        likes.push_back(Ms(timer));
    }

    // A page of 10 older posts at the end, with its footer.
    std::vector<double> pages;
    for (int r = 0; r < repeat; ++r) {
        QVector<Feed> page;
        for (int i = 0; i < 10; ++i)
            page.append(MakePost(rows + r * 10 + i));
        timer.restart();
        view.Model()->AppendFeeds(page, true);
        QApplication::processEvents();
        pages.push_back(Ms(timer));
    }

    // The whole list at another width.
    timer.restart();
    // Widening from 500 to 640 changes the width of every row. Layout is forced again for all of
    // them, including the pages appended above.
    view.resize(640, 700);
    view.doItemsLayout();
    QApplication::processEvents();
    const double widthChange = Ms(timer);

    std::printf("bench_feedlist: %d posts in a 500 x 700 list\n", rows);
    std::printf("        fill %.1f ms, first layout %.1f ms\n", fill, firstLayout);
    std::printf("        viewport paint: first %.2f ms median (slowest %.2f), repeated %.2f ms median (slowest %.2f); "
                "target <= 4 ms\n",
                Median(firstPaints), *std::max_element(firstPaints.begin(), firstPaints.end()), Median(paints),
                *std::max_element(paints.begin(), paints.end()));
    std::printf("        like event (refresh + relayout): %.2f ms median (slowest %.2f), of which the row's refresh %.2f ms; "
                "target <= 20 ms\n",
                Median(likes), *std::max_element(likes.begin(), likes.end()), Median(refreshes));
    std::printf("        page of 10 appended: %.2f ms median (slowest %.2f); target <= 20 ms\n", Median(pages),
                *std::max_element(pages.begin(), pages.end()));
    std::printf("        full width change: %.1f ms\n", widthChange);
    // The kilobyte difference is scaled to bytes and spread over the rows. For example, +10000 kB
    // over 5000 rows gives 2048 bytes per row.
    std::printf("        resident memory: +%ld kB for the rows, %.0f bytes per row\n", rssAfter - rssBefore,
                double(rssAfter - rssBefore) * 1024.0 / rows);
    return 0;
}
