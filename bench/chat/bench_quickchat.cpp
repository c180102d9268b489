// One keystroke of the quick-chat popup over 10,000 colleagues and 5,000 rooms, and one keystroke
// of the room search under the conversations field over the same 5,000 rooms: the text given to
// the field, the hits searched and listed.
//
// Usage: bench_quickchat [users rooms]      Targets: quick chat 50 ms, room search 20 ms.

#include "bench/support/BenchOrgHost.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatListWidget.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "org/DepartmentDlg.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Gives the popup the colleague tree and the room list that main builds. It always reports a
// signed-in, unlocked state, so the popup opens and searches.
class Host : public QuickChatHost
{
public:
    bool IsSignedIn() const override { return true; }
    bool IsAppLocked() const override { return false; }
    DepartmentDlg* GetDepartmentDlg() const override { return colleagues; }
    RoomListDlg* GetRoomListDlg() const override { return rooms; }

    // Both pointers stay null until main sets them, which it does before the popup is first asked
    // for its instance.
    DepartmentDlg* colleagues = nullptr;
    RoomListDlg* rooms = nullptr;
};

// Colleagues get indexes from 100001 and names such as "Mina Person 0", with the first name
// cycling through ten. All of them are in department 1, which is passed to SetTeamAll together
// with them.
void StorePeople(int users)
{
    static const char* const first[] = {"Mina", "Jonas", "Aiko", "Liam", "Wei", "Sofia", "Omar", "Emma", "Lukas", "Ana"};
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    department_info department;
    department.team = 1;
    department.index = 1;
    department.name = QStringLiteral("Everyone");
    QVector<user_info> people;
    for (int u = 0; u < users; ++u) {
        user_info user;
        user.team = 1;
        user.index = quint64(100001 + u);
        user.name = QStringLiteral("%1 Person %2").arg(QLatin1String(first[u % 10])).arg(u);
        user.status = QStringLiteral("approval");
        user.department.index = 1;
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, {department});
}

void AddRooms(RoomListDlg& rooms, int count)
{
    // Room ids start at 1. Every third room (r % 3 == 0) has type 1 and keeps only its first
    // member; the others have three. Every fifth is named "Project r". For example, r = 7 gives
    // type 2 with members 100008, 100050 and 100092.
    for (int r = 0; r < count; ++r) {
        RoomListEntry entry;
        entry.team = 1;
        entry.room = quint64(1 + r);
        entry.roomtype = r % 3 == 0 ? 1 : 2;
        entry.created = quint64(1000 + r);
        // The modulo is always 10000 whatever the user count, so with fewer users some members
        // have no stored profile.
        entry.users = {quint64(100001 + r % 10000), quint64(100001 + (r * 7) % 10000), quint64(100001 + (r * 13) % 10000)};
        if (entry.roomtype == 1)
            entry.users.resize(1);
        if (r % 5 == 0)
            entry.name = QStringLiteral("Project %1").arg(r);
        rooms.AddRoom(entry);
    }
}

// The median and slowest of nine keystrokes that set `text` into `edit`; `count` the rows listed.
void Measure(const char* what, QLineEdit* edit, const char* text, const std::function<int()>& count)
{
    std::vector<double> times;
    int hits = 0;
    for (int run = 0; run < 9; ++run) {
        // The field is emptied and the events are handled before the timer starts, so each run
        // types into an empty field and the cost of clearing stays out of the timing.
        edit->clear();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        // Only setText is timed: the search that its text change starts synchronously is inside
        // the measurement, and anything it queues is not.
        edit->setText(QLatin1String(text));
        times.push_back(timer.nsecsElapsed() / 1e6);
        // Read before the event loop turns, so it counts the rows the synchronous handling listed.
        hits = count();
        QCoreApplication::processEvents();
    }
    // With nine sorted runs, index 4 is the median and the last element is the slowest.
    std::sort(times.begin(), times.end());
    std::printf("        %-12s \"%s\": %.1f ms (slowest %.1f ms), %d rows listed\n", what, text, times[4], times.back(),
                hits);
}

}  // namespace

int main(int argc, char** argv)
{
    // Both counts are read only when two arguments are given; a single argument is ignored and the
    // defaults stay.
    const int users = argc > 2 ? std::atoi(argv[1]) : 10000;
    const int roomCount = argc > 2 ? std::atoi(argv[2]) : 5000;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchOrgHost orgHost;
    OrgSession::GetInstance()->SetHost(&orgHost);
    StorePeople(users);
    DepartmentDlg colleagues;
    // Builds the tree from TeamPool, so it must follow StorePeople.
    colleagues.ReloadTree();
    RoomListDlg rooms;
    rooms.resize(320, 720);
    rooms.show();
    AddRooms(rooms, roomCount);
    Host host;
    host.colleagues = &colleagues;
    host.rooms = &rooms;
    QuickChatWidget::SetHost(&host);
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    // The popup is shown and its events are handled before any measurement, so the first keystroke
    // does not pay for the show.
    popup->ShowQuickChat();
    QCoreApplication::processEvents();

    std::printf("quick chat  %d colleagues, %d rooms, one keystroke (median of 9; target 50 ms)\n", users, roomCount);
    const auto popupRows = [popup] { return popup->GetListWidget()->count(); };
    Measure("rare text", popup->GetInputEdit(), "Zqx", popupRows);
    Measure("common", popup->GetInputEdit(), "a", popupRows);
    Measure("name", popup->GetInputEdit(), "Person 12", popupRows);

    std::printf("room search  %d rooms, one keystroke (median of 9; target 20 ms)\n", roomCount);
    // The field and the results list are looked up by object name inside the room list window.
    auto* field = rooms.findChild<QLineEdit*>(QStringLiteral("searchEdit_"));
    auto* results = rooms.findChild<QuickChatListWidget*>(QStringLiteral("searchList_"));
    const auto roomRows = [results] { return results->count(); };
    Measure("rare text", field, "Zqx", roomRows);
    Measure("common", field, "a", roomRows);
    Measure("project", field, "Project 12", roomRows);

    // The popup is released before the host pointer is cleared, and the org host last.
    QuickChatWidget::ReleaseInstance();
    QuickChatWidget::SetHost(nullptr);
    OrgSession::GetInstance()->SetHost(nullptr);
    return 0;
}
