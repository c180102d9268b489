// The preference pages where they can be slow: opening the File page over a large picture cache
// (the size is measured on a worker; the GUI thread's share is what counts), and the Groups page's
// alert list of many groups: filling and laid out, and one team folded.
//
//     bench_config [groups (500)] [cache files (50000)]

#include "config/ConfigFixture.h"

#include "app/CommonUtilFolders.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "config/FeedGroupsAlertListWidget.h"
#include "config/FeedGroupsAlertModel.h"
#include "config/MCPageFile.h"
#include "config/MCPageGroup.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtWidgets/QAbstractButton>

#include <cstdio>

// Times two preference pages, printing each measurement beside its budget. Thirty team header
// rows, each followed by its groups, are appended to the recording host's group list; then an
// MCPageGroup is shown and its alert list laid out, and folding the first team is timed. Next, N
// ten-byte files are written into the thumbnail folder, and the time to show an MCPageFile is
// taken. The program then waits for the cache-clear button's label to change, which marks the
// cache size arriving. The edition, global and user configurations are installed before the host
// and pages are created.
int main(int argc, char** argv)
{
    LanguageApp app(argc, argv);
    // A non-numeric argument gives 0 from toInt, which leaves only the 30 header rows.
    const int groups = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 500;
    const int files = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 50000;
    EditionConfig::InstallForTest(new EditionConfig);
    GlobalConfig::CreateInstance(nullptr);
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    RecordingConfigHost host;

    const int teams = 30;
    for (int t = 0; t < teams; ++t) {
        feedgroups_info header;
        header.team = 100 + t;
        header.groupname = QStringLiteral("Team %1").arg(t);
        host.groups.append(header);
        // Group g goes to team g mod 30. With 500 groups, team 0 gets g = 0, 30, …, 480 (17
        // groups) and team 29 gets 29 … 479 (16 groups).
        for (int g = t; g < groups; g += teams) {
            feedgroups_info group;
            group.team = header.team;
            group.feedgroup = 9000000000000ULL + g;
            group.groupname = QStringLiteral("Group %1 of team %2").arg(g).arg(t);
            // Alert types alternate: even groups get 1, odd groups get 2.
            group.alert.alerttype = 1 + g % 2;
            host.groups.append(group);
        }
    }
    QWidget area;
    area.resize(560, 400);
    area.show();
    auto* groupPage = new MCPageGroup(&area);
    QElapsedTimer clock;
    clock.start();
    groupPage->show();  // fills the list
    groupPage->List()->doItemsLayout();
    QCoreApplication::processEvents();
    const qint64 fillMs = clock.elapsed();
    clock.restart();
    // The fold time also covers the events processed right after the toggle.
    groupPage->List()->ToggleTeam(0);
    QCoreApplication::processEvents();
    const qint64 foldMs = clock.elapsed();
    std::printf("alert list: %d groups in %d teams filled and laid out in %lld ms (budget 100); a team folded in "
                "%lld ms (budget 20)\n",
                groups, teams, static_cast<long long>(fillMs), static_cast<long long>(foldMs));
    delete groupPage;

    const QString thumbs = CommonUtil::GetThumbFolder();
    QDir().mkpath(thumbs);
    for (int i = 0; i < files; ++i) {
        QFile file(QStringLiteral("%1/t%2.bin").arg(thumbs).arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write("0123456789", 10);
    }
    clock.restart();
    auto* filePage = new MCPageFile(&area);
    filePage->show();
    const qint64 openMs = clock.elapsed();
    auto* button = filePage->findChild<QAbstractButton*>(QStringLiteral("cacheClearButton_"));
    const QString before = button->text();
    // The loop exits after 60 s even if the label never changes, so the printed delay then reads
    // about 60000 ms.
    while (button->text() == before && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("file page over %d cache files: %lld ms on the GUI thread to open (budget 200); size shown after "
                "%lld ms (measured on a worker): %s\n",
                files, static_cast<long long>(openMs), static_cast<long long>(clock.elapsed()),
                qPrintable(button->text()));
    delete filePage;
    // Deletes the cache files written above, together with their folder.
    QDir(thumbs).removeRecursively();
    return 0;
}
