// The readers and non-readers windows of a post at size, offscreen, with the local service in this
// process serving the profile pictures.
//
// Measured: the non-readers list built from `members` group members against `readers` readers (the
// detail page's own step: readers left out, sorted by name); the first show of the readers window
// (rows made, with read times) and of the non-readers window; one repaint of a list's viewport;
// and the profile pictures asked for once a window rests, against the rows it shows, also after a
// scroll to the middle.
//
// Usage: bench_readers [readers] [members] [--repeat N]
// Targets: unread list <= 20 ms, first show <= 100 ms, viewport <= 4 ms, pictures only for
// visible rows.

#include "support/BenchArgs.h"
#include "support/MsPerCall.h"
#include "support/OffscreenHome.h"
#include "support/SpinUntil.h"
#include "tests/support/ServiceHosts.h"

#include "api/FeedGroupRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const quint64 kTeam = 1;

// Rows of the list whose rectangle meets its viewport.
int VisibleRows(FeedPeopleList* list)
{
    int rows = 0;
    for (int row = 0; row < list->count(); ++row) {
        if (list->visualRect(list->model()->index(row, 0)).intersects(list->viewport()->rect()))
            ++rows;
    }
    return rows;
}

int PictureRequests(const LocalService& service)
{
    return service.RequestsMatching(Role::File, "GET", QStringLiteral("/r80x80/profile/b[0-9]+\\.png")).size();
}

// Shows the window, lets it rest and reports what its pictures cost.
bool Pictures(LocalService& service, const QList<people_info>& people, const char* name)
{
    FeedPeopleDetailView view(people, {}, kTeam);
    view.ShowTabs(false);
    view.resize(330, 450);
    FeedPeopleList* list = view.GetList(0);
    service.ClearRequests();
    view.show();
    SpinUntil([] { return false; }, 1500);
    const int first = PictureRequests(service);
    const int firstVisible = VisibleRows(list);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    SpinUntil([] { return false; }, 1500);
    const int second = PictureRequests(service) - first;
    const int secondVisible = VisibleRows(list);
    std::printf("%s pictures: %d asked for %d visible rows at rest; %d asked for %d visible rows after a scroll to the "
                "middle (of %d rows)\n",
                name, first, firstVisible, second, secondVisible, list->count());
    return first <= firstVisible && second <= secondVisible && first > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // A home of its own: no picture of an earlier run on disk.
    QTemporaryDir home;
    UseOwnHomeOffscreen(home.path());
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    const int readerCount = Argument(argc, argv, 0, 5000);
    const int memberCount = Argument(argc, argv, 1, 5000);
    const int repeat = Option(argc, argv, "--repeat", 5);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("readers %d, members %d, repeat %d\n", readerCount, memberCount, repeat);

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    SignIn(service);
    CreateUserConfig(QStringLiteral("bench-readers@vrel.example"));
    PixPool::ClearAll();

    // Members 1..members (1 is me, 2 the author); readers after them, none of them a member, so
    // that every member but two is listed. Names in no particular order.
    const int users = memberCount + readerCount;
    QVector<user_info> people;
    people.reserve(users);
    for (int i = 1; i <= users; ++i) {
        user_info user;
        user.team = kTeam;
        user.index = quint64(i);
        user.name = QStringLiteral("User %1").arg((quint64(i) * 7919) % 100003);
        user.status = QStringLiteral("approval");
        user.department.name = QStringLiteral("Department %1").arg(i % 40);
        user.profile_image = service.BaseUrl(Role::File) + QStringLiteral("/profile/b%1.png").arg(i);
        people.append(user);
    }
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Team 1");
    team.state = 1;
    TeamPool::InsertTeam(team);
    TeamPool::SetTeamAll(kTeam, QStringLiteral("Team 1"), 1, people, {});
    QList<people_info> reads;
    for (int i = memberCount + 1; i <= users; ++i) {
        people_info read;
        read.user = quint64(i);
        read.created = 1765602100 + quint64(i);
        reads.append(read);
    }
    QVector<feedgroup_user_info> members;
    for (int i = memberCount; i >= 1; --i) {
        feedgroup_user_info member;
        member.user = quint64(i);
        member.membertype = 1;
        members.append(member);
    }

    QList<people_info> unread;
    QVector<double> builds;
    for (int round = 0; round < qMax(repeat, 1) * 4; ++round)
        builds.append(Ms([&] { unread = FeedDetailView::UnreadPeople(kTeam, 1, 2, reads, members); }));
    std::sort(builds.begin(), builds.end());
    std::printf("unread list: %d of %d members built, median %.2f ms, worst %.2f ms (target 20)\n", unread.size(),
                members.size(), builds.at(builds.size() / 2), builds.last());

    bool picturesRight = true;
    for (int round = 0; round < repeat; ++round) {
        PixPool::ClearAll();
        for (const bool readTimes : {true, false}) {
            FeedPeopleDetailView window(readTimes ? reads : unread, {}, kTeam);
            window.SetShowTime(readTimes);
            window.ShowTabs(false);
            window.resize(330, 450);
            const double shown = Ms([&] {
                window.show();
                QApplication::processEvents();
            });
            const double paint = MsPerCall([&] { window.GetList(0)->viewport()->repaint(); }, 3, 500);
            std::printf("round %d: %s window (%d rows) first show %6.1f ms (target 100), viewport %5.2f ms (target 4)\n",
                        round + 1, readTimes ? "readers, with read times," : "non-readers", window.GetList(0)->count(),
                        shown, paint);
        }
    }
    PixPool::ClearAll();
    picturesRight = Pictures(service, reads, "readers") && picturesRight;
    picturesRight = Pictures(service, unread, "non-readers") && picturesRight;
    std::printf("pictures only for visible rows: %s\n", picturesRight ? "yes" : "NO");
    service.Stop();
    return picturesRight ? 0 : 1;
}
