// The people chooser over a large team: 10,000 colleagues, 5,000 of them in one department and the
// rest spread over 50 more. Measured: the first show (the tree of the team built, the dialog
// painted), checking the big department (5,000 entries chosen, the list laid out and painted) and
// unchecking it again, and how often the title was set while doing so.
//
// Usage: bench_choosers [users big-department]      Target: at most 1 s for the show and the check.

#include "bench/support/BenchOrgHost.h"
#include "org/DepartmentTree.h"
#include "org/JoinList.h"
#include "org/JoinOtherDlg.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/TeamPool.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The team and the big department share the number 1. Departments are numbered 1 to 51, so the big
// one is the first and the other 50 run from 2 to 51.
const quint64 kTeam = 1;
const quint64 kBig = 1;
const int kOtherDepartments = 50;

// Reports user 100001 as the current user, who is the first colleague StoreTeam generates and a
// member of team kTeam only. Its navigation calls do nothing, so no other window opens during the
// runs.
class BenchSession : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return 100001; }
    QVector<quint64> GetMyTeamIndexes() const override { return {kTeam}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
};

// Counts the window title changes of the object it filters.
class TitleCounter : public QObject
{
public:
    // Returning false passes every event, title changes included, on to the dialog. The filter
    // only counts.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            ++count;
        return false;
    }
    int count = 0;
};

// Builds the whole team in the pool with one SetTeamAll call, before any dialog exists.
void StoreTeam(int users, int big)
{
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<department_info> departments;
    for (int d = 1; d <= kOtherDepartments + 1; ++d) {
        department_info department;
        department.team = kTeam;
        department.index = quint64(d);
        department.name = d == int(kBig) ? QStringLiteral("Big") : QStringLiteral("Department %1").arg(d);
        departments.append(department);
    }
    QVector<user_info> people;
    for (int u = 0; u < users; ++u) {
        user_info user;
        user.team = kTeam;
        user.index = quint64(100001 + u);
        user.name = QStringLiteral("Colleague %1").arg(u);
        user.status = QStringLiteral("approval");
        // Users 0 to big-1 go to kBig. Each later user u goes to 2 + u % 50: u 5000 goes to
        // department 2 and u 5049 to department 51, so the rest spread evenly over the other 50.
        user.department.index = u < big ? kBig : quint64(2 + u % kOtherDepartments);
        people.append(user);
    }
    TeamPool::SetTeamAll(kTeam, team.name, 1, people, departments);
}

// The vector is passed by value, so sorting leaves the caller's order alone. With five runs the
// middle element is at index 2.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Both counts are read only when two arguments are given. With one argument the defaults stay.
    const int users = argc > 2 ? std::atoi(argv[1]) : 10000;
    const int big = argc > 2 ? std::atoi(argv[2]) : 5000;
    // With no platform chosen and no display, the offscreen platform still lets the dialog be
    // built and painted.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchOrgHost host;
    BenchSession session;
    OrgSession::GetInstance()->SetHost(&host);
    OrgSession::GetInstance()->SetProvider(&session);
    StoreTeam(users, big);

    std::vector<double> shows;
    std::vector<double> checks;
    std::vector<double> unchecks;
    int chosen = 0;
    int titles = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The timer starts before construction, so the show time covers building the team tree as
        // well as the first paint. A new dialog each run makes every run a first show.
        JoinOtherDlg dialog(kTeam);
        dialog.setWindowTitle(QStringLiteral("Recipients"));
        dialog.show();
        QCoreApplication::processEvents();
        shows.push_back(timer.nsecsElapsed() / 1e6);

        // The counter is installed after the show, so the title set above is not counted, only
        // changes made during the check.
        TitleCounter counter;
        dialog.installEventFilter(&counter);
        auto* tree = dialog.findChild<DepartmentTree*>(QStringLiteral("depTree_"));
        QTreeWidgetItem* department = tree->FindDepartmentItem(kTeam, kBig);
        timer.restart();
        // Checking the department item chooses its members. processEvents lets the layout and
        // painting that follow run inside the timed span.
        department->setCheckState(0, Qt::Checked);
        QCoreApplication::processEvents();
        checks.push_back(timer.nsecsElapsed() / 1e6);
        // chosen and titles keep only the last run's values.
        chosen = dialog.findChild<JoinList*>()->count();
        titles = counter.count;

        timer.restart();
        // The uncheck is timed the same way. Its title changes are not reported, because titles
        // was read before it.
        department->setCheckState(0, Qt::Unchecked);
        QCoreApplication::processEvents();
        unchecks.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("choosers  people chooser over %d colleagues, one department of %d (median of 5; target 1 s)\n",
                users, big);
    std::printf("          first show: %.1f ms (slowest %.1f ms)\n", Median(shows),
                *std::max_element(shows.begin(), shows.end()));
    std::printf("          check the department: %.1f ms (slowest %.1f ms), %d entries, %d title updates\n",
                Median(checks), *std::max_element(checks.begin(), checks.end()), chosen, titles);
    std::printf("          uncheck it: %.1f ms (slowest %.1f ms)\n", Median(unchecks),
                *std::max_element(unchecks.begin(), unchecks.end()));
    OrgSession::GetInstance()->SetHost(nullptr);
    OrgSession::GetInstance()->SetProvider(nullptr);
    return 0;
}
