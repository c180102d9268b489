// One keystroke of the colleague search over a large organisation: 50,000 colleagues in 5,000
// departments on the colleague page, the search line given a text and the hits listed, for a text
// found nowhere (every row is read), a common letter (the search stops at 301 hits) and digits
// (phone numbers are read without their separators).
//
// Usage: bench_colleague_search [users departments]      Target: at most 50 ms per keystroke.

#include "bench/support/BenchOrgHost.h"
#include "org/DepartmentDlg.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Department d gets parent d / 4. So 1 to 3 point to 0, which no generated department has, 4 to 7
// hang under 1, 8 to 11 under 2, and so on: a tree four wide.
void StoreOrganisation(int users, int departments)
{
    static const char* const first[] = {"Mina", "Jonas", "Aiko", "Liam", "Wei", "Sofia", "Omar", "Emma", "Lukas", "Ana"};
    static const char* const last[] = {"Park", "Berg", "Tanaka", "Connor", "Chen", "Rossi", "Haddad", "Lind", "Novak"};
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<department_info> depts;
    for (int d = 1; d <= departments; ++d) {
        department_info department;
        department.team = 1;
        department.index = quint64(d);
        department.parent = quint64(d / 4);
        department.name = QStringLiteral("Department %1").arg(d);
        depts.append(department);
    }
    QVector<user_info> people;
    for (int u = 0; u < users; ++u) {
        user_info user;
        user.team = 1;
        user.index = quint64(100001 + u);
        // There are 10 first names and 9 last names, so the pairs repeat every 90 users. The
        // trailing number makes each name unique: u 11 gives "Jonas Tanaka 11".
        user.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(first[u % 10]), QLatin1String(last[u % 9])).arg(u);
        user.email = QStringLiteral("user%1@vrel.example").arg(u);
        // The last four digits are u % 10000 padded with zeros. u 42 gives "(02) 555-0042", whose
        // digits 025550042 contain the searched 5550.
        user.phone = QStringLiteral("(02) 555-%1").arg(u % 10000, 4, 10, QLatin1Char('0'));
        // The first part ranges from 1000 to 9999 and the second from 2000 to 8999.
        user.mobile = QStringLiteral("010-%1-%2").arg(u % 9000 + 1000).arg(u % 7000 + 2000);
        user.job_title = QStringLiteral("Engineer");
        user.position = QStringLiteral("Staff");
        user.message = QStringLiteral("Working on it");
        user.status = QStringLiteral("approval");
        // Colleagues go round-robin over departments 1 to departments.
        user.department.index = quint64(1 + u % departments);
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, depts);
}

}  // namespace

int main(int argc, char** argv)
{
    const int users = argc > 2 ? std::atoi(argv[1]) : 50000;
    const int departments = argc > 2 ? std::atoi(argv[2]) : 5000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchOrgHost host;
    OrgSession::GetInstance()->SetHost(&host);
    StoreOrganisation(users, departments);
    DepartmentDlg page;
    page.resize(320, 720);
    page.show();
    // The tree is filled after the page is shown and events are processed once, so no timed
    // keystroke pays for the first layout.
    page.ReloadTree();
    QCoreApplication::processEvents();
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("searchEdit_"));
    auto* list = page.findChild<QuickChatListWidget*>();

    std::printf("search  %d colleagues in %d departments, one keystroke (median of 9; target 50 ms)\n", users,
                departments);
    // Each entry holds a label for the output and the text typed.
    const char* const texts[][2] = {{"rare text", "Zqx"}, {"common letter", "a"}, {"digits", "5550"}};
    for (const auto& text : texts) {
        std::vector<double> times;
        int hits = 0;
        for (int run = 0; run < 9; ++run) {
            // Clearing and processing events first makes each run start from an empty search, so
            // every run is a fresh keystroke and never extends the previous text.
            edit->clear();
            QCoreApplication::processEvents();
            QElapsedTimer timer;
            timer.start();
            // Only the setText call is timed. Whatever it runs synchronously counts; painting the
            // hits in the processEvents below does not.
            edit->setText(QLatin1String(text[1]));
            times.push_back(timer.nsecsElapsed() / 1e6);
            // The hit count is read before that paint.
            hits = list->count();
            QCoreApplication::processEvents();
        }
        // With nine sorted times, index 4 is the median.
        std::sort(times.begin(), times.end());
        std::printf("        %-14s \"%s\": %.1f ms (slowest %.1f ms), %d hits listed\n", text[0], text[1], times[4],
                    times.back(), hits);
    }
    OrgSession::GetInstance()->SetHost(nullptr);
    return 0;
}
