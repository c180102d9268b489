// The feed-group list and the member dialog at size, offscreen, without a service.
//
// Measured: the group list filled with `teams` x `groups` groups and 100 favourites (the tab's own
// fill), the search applied per keystroke, one repaint of the list's viewport; `members` members
// sorted and listed by the member dialog, and one member search; a cover of about 100 MB decoded
// (6000 x 4500, made by a child run of this program) read and encoded for upload, with the process's
// peak memory before and after.
//
// Usage: bench_feedgroups [teams] [groups] [members] [--repeat N] [--no-cover]
// Targets: fill <= 100 ms, filter per keystroke <= 20 ms, viewport <= 4 ms; members sorted and
// filled <= 100 ms, filtered <= 20 ms.

#include "support/BenchArgs.h"
#include "support/MsPerCall.h"
#include "support/ProcessStatus.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/groups/FeedGroupUserList.h"
#include "feed/tab/MainFeedWidget.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <cstring>

namespace {

// Makes a member whose name does not follow its index, since (index * 7919) % 100000 scatters the
// numbers (index 2 gives "User 15838"). Departments repeat every 40 indexes, and every third index
// (index % 3 == 0) has no job title.
user_info Person(quint64 team, quint64 index)
{
    user_info user;
    user.team = team;
    user.index = index;
    user.name = QStringLiteral("User %1").arg((index * 7919) % 100000);
    user.status = QStringLiteral("approval");
    user.department.name = QStringLiteral("Department %1").arg(index % 40);
    user.job_title = index % 3 ? QStringLiteral("Engineer") : QString();
    return user;
}

}  // namespace

int main(int argc, char** argv)
{
    // The child run that only writes the big cover.
    if (argc == 3 && std::strcmp(argv[1], "--make-cover") == 0) {
        QImage picture(6000, 4500, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                line[x] = qRgb((x * 7) & 255, (y * 3) & 255, ((x + y) * 5) & 255);
        }
        // The exit code reports whether the JPEG was written; the parent treats any non-zero code
        // as a failure.
        return picture.save(QString::fromLocal8Bit(argv[2]), "JPEG", 90) ? 0 : 1;
    }
    // A platform already set in the environment is kept; otherwise offscreen is used. It must be
    // set before QApplication is built, because the platform plug-in is chosen then.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    HolvikInitResources();
    DpiUtil::SetScaleFactorForTest(1.0f);
    const int teams = Argument(argc, argv, 0, 50);
    const int perTeam = Argument(argc, argv, 1, 40);
    const int memberCount = Argument(argc, argv, 2, 5000);
    const int repeat = Option(argc, argv, "--repeat", 5);
    // Line buffering prints each result line at once, even when the output goes to a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("teams %d x groups %d, members %d, repeat %d\n", teams, perTeam, memberCount, repeat);

    // Emptying the pool first means only the teams made below are present.
    TeamPool::Clear();
    QVector<feedgroups_info> groups;
    for (int t = 1; t <= teams; ++t) {
        team_info team;
        team.index = quint64(t);
        team.name = QStringLiteral("Team %1").arg(t);
        team.state = 1;
        TeamPool::InsertTeam(team);
        for (int g = 0; g < perTeam; ++g) {
            feedgroups_info group;
            group.team = quint64(t);
            // Ids stay unique only while perTeam is at most 1000; from t * 1000 + 999 on they
            // would run into the next team's range.
            group.feedgroup = quint64(t * 1000 + g);
            // Multiplying by 37 reorders the names: with 40 groups a team, g = 1 gives "Group 37
            // of t". They stay distinct unless perTeam is a multiple of 37.
            group.groupname = QStringLiteral("Group %1 of %2").arg((g * 37) % perTeam).arg(t);
            // Every (teams * perTeam / 100)th group is starred: 50 x 40 = 2000 groups gives every
            // 20th, so 100 favourites. qMax keeps the divisor at 1 below 100 groups, and then
            // every group is starred.
            group.star = groups.size() % qMax(1, teams * perTeam / 100) == 0;
            group.newfeed = g % 5 == 0 ? 2 : 0;
            groups.append(group);
        }
    }
    QVector<user_info> people;
    for (int i = 1; i <= memberCount; ++i)
        people.append(Person(1, quint64(i)));
    // All members belong to team 1 only; the group list's other teams have none.
    TeamPool::SetTeamAll(1, QStringLiteral("Team 1"), 1, people, {});

    CreateUserConfig(QStringLiteral("bench-feedgroups@vrel.example"));
    UserConfig::GetInstance()->SetBalloonNewGroupFeed(true);
    MainFeedWidget tab;
    tab.resize(1000, 800);
    tab.show();
    // Lets the show and first layout finish, so the first round's fill is not charged with them.
    QApplication::processEvents();
    FeedGroupListWidget* list = tab.GetGroupList();
    for (int round = 0; round < repeat; ++round) {
        const double fill = Ms([&] { tab.SetFeedGroupList(groups, 0, 0); });
        QApplication::processEvents();
        // Seven keystrokes that narrow and widen the search; the last, empty one clears the filter
        // before the repaint and the next round. Only the slowest is kept.
        const QStringList keys{QStringLiteral("G"), QStringLiteral("Gr"), QStringLiteral("Gro"), QStringLiteral("Group 1"),
                               QStringLiteral("Group 12"), QStringLiteral("Group 1"), QString()};
        double filterWorst = 0;
        for (const QString& key : keys)
            filterWorst = qMax(filterWorst, Ms([&] { list->SetFilterText(key); }));
        // repaint() paints at once rather than scheduling a paint, so the time covers the paint
        // itself.
        const double paint = MsPerCall([&] { list->viewport()->repaint(); }, 3, 500);
        std::printf("list %d: %d rows filled %6.1f ms (target 100), filter per keystroke worst %5.1f ms (target 20), "
                    "viewport %5.2f ms (target 4)\n",
                    round + 1, list->count(), fill, filterWorst, paint);
    }

    QVector<feedgroup_user_info> members;
    // The list is built in descending user order, and every 50th member gets membertype 2 (100 of
    // 5000).
    for (int i = memberCount; i >= 1; --i) {
        feedgroup_user_info member;
        member.user = quint64(i);
        member.membertype = i % 50 == 0 ? 2 : 1;
        members.append(member);
    }
    FeedGroupUserDlg dialog;
    FeedGroupHeader header;
    header.team = 1;
    header.feedgroup = 9;
    dialog.SetFeedGroup(header);
    for (int round = 0; round < repeat; ++round) {
        const double shown = Ms([&] { dialog.ShowMembers(members); });
        const double filtered = Ms([&] { dialog.FilterMembers(QStringLiteral("department 7")); });
        // Resets the filter so the next round starts from the full list.
        dialog.FilterMembers(QString());
        std::printf("members %d: %d sorted and listed %6.1f ms (target 100), filtered %5.1f ms (target 20)\n", round + 1,
                    dialog.List()->count(), shown, filtered);
    }

    if (!Flag(argc, argv, "--no-cover")) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("cover.jpg"));
        // Runs this same program with --make-cover and waits for it; a non-zero result, including
        // a child that failed to start, stops the run.
        if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--make-cover"), path}) != 0) {
            std::fprintf(stderr, "the cover was not made\n");
            return 1;
        }
        // VmHWM is the process's peak resident memory, so the difference shows only how far the
        // read and encode raised it beyond any earlier peak, and 0 if they stayed below it.
        const long before = StatusKb("VmHWM:");
        QString encoded;
        const double ms = Ms([&] { encoded = CommonUtil::ImageToBase64(FeedGroupNameDlg::ReadCover(path)); });
        const long after = StatusKb("VmHWM:");
        // The printed size is what the whole image would take decoded at 4 bytes a pixel: 6000 x
        // 4500 x 4 = 108 MB.
        std::printf("cover 6000 x 4500 (%.0f MB decoded whole): read at reduced size and encoded in %.0f ms, %d Base64 "
                    "bytes; peak memory %ld kB before, %ld kB after (+%ld kB)\n",
                    6000.0 * 4500 * 4 / 1e6, ms, encoded.size(), before, after, after - before);
    }
    return 0;
}
