// The conversations list with 5,000 rooms of about 20 members each, in a company of 50,000
// colleagues: the load (the service's answer over loopback, read by the library, put into the
// list and sorted), one viewport of the list painted, the room search's pass over every room per
// keystroke (display and member names, matched ignoring case) when the names are fresh and when
// they are remembered, and the re-sort that a new message brings.
//
// Usage: bench_roomlist [rooms]        Targets: a viewport <= 4 ms, a keystroke <= 20 ms.
// Run it offscreen (QT_QPA_PLATFORM=offscreen).

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListView.h"
#include "localservice/LocalService.h"
#include "localservice/Routes.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/RoomListModel.h"
#include "tests/support/ServiceHosts.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const quint64 kMe = 101;
const int kUsers = 50000;

// The session is user 101 in team 1; the profile, note and feed requests do nothing here.
class BenchSession : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return kMe; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64, const QVector<quint64>&) override {}
    void ShowPersonalFeed(quint64, quint64) override {}
    void ShowTeamFeed(quint64) override {}
};

void StoreOrganisation()
{
    static const char* const first[] = {"Mina", "Jonas", "Aiko", "Liam", "Wei", "Sofia", "Omar", "Emma", "Lukas", "Ana"};
    static const char* const last[] = {"Park", "Berg", "Tanaka", "Connor", "Chen", "Rossi", "Haddad", "Lind", "Novak"};
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Generated");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> people;
    // The users are indexes 101 to 50100. Because 10 and 9 share no factor, first[u % 10] and
    // last[u % 9] pair up into all 90 combinations; "Park" goes to every u with u % 9 == 0, for
    // example "Mina Park 0".
    for (int u = 0; u < kUsers; ++u) {
        user_info user;
        user.team = 1;
        user.index = quint64(kMe + u);
        user.name = QStringLiteral("%1 %2 %3").arg(QLatin1String(first[u % 10]), QLatin1String(last[u % 9])).arg(u);
        user.status = QStringLiteral("approval");
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, {});
}

// The service's answer to the room list: `count` rooms, members drawn from the company.
QByteArray RoomsAnswer(int count)
{
    // The fixed seed gives the same answer, and the same members, on every run.
    QRandomGenerator random(7);
    QJsonArray rooms;
    for (int i = 0; i < count; ++i) {
        QJsonArray users;
        // Every seventh room has one member and type 1. The others have 16 to 24, since bounded(9)
        // gives 0 to 8.
        const int members = i % 7 == 0 ? 1 : 16 + int(random.bounded(9));
        for (int m = 0; m < members; ++m)
            users.append(qint64(kMe + 1 + random.bounded(kUsers - 1)));
        const QString text = QStringLiteral("Message %1 about the plan for the week, with a few more words").arg(i);
        rooms.append(QJsonObject{{QStringLiteral("room"), qint64(100000 + i)},
                                 {QStringLiteral("team"), 1},
                                 {QStringLiteral("roomtype"), members == 1 ? 1 : 2},
                                 {QStringLiteral("state"), i % 20 == 19 ? 0 : 1},
                                 {QStringLiteral("alert"), i % 11 == 0 ? 0 : 1},
                                 {QStringLiteral("name"), i % 10 == 0 ? QStringLiteral("Project %1").arg(i) : QString()},
                                 {QStringLiteral("users"), users},
                                 {QStringLiteral("msgtype"), 1},
                                 {QStringLiteral("msg"), qint64(9000000 + i)},
                                 {QStringLiteral("user"), users.at(0)},
                                 {QStringLiteral("len"), text.size()},
                                 {QStringLiteral("content"), text},
                                 {QStringLiteral("newcount"), i % 3 == 0 ? int(random.bounded(30)) : 0},
                                 {QStringLiteral("created"), qint64(1765000000 + random.bounded(900000))}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("rooms"), rooms}}).toJson(QJsonDocument::Compact);
}

double Millis(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    double mean = 0;
    double worst = 0;
};

// Returns the mean over the calls and the slowest single call; times must be above zero, and the
// callers pass 200, 50 and 20.
Figures Measure(int times, const std::function<void()>& step)
{
    Figures figures;
    double total = 0;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        const double ms = Millis(timer);
        total += ms;
        figures.worst = std::max(figures.worst, ms);
    }
    figures.mean = total / times;
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    HolvikInitResources();
    const int count = argc > 1 ? std::atoi(argv[1]) : 5000;
    BenchSession session;
    OrgSession::GetInstance()->SetProvider(&session);
    StoreOrganisation();

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    SignIn(service, kMe);
    const QByteArray answer = RoomsAnswer(count);
    // The prepared bytes are the answer to the rooms request.
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/rooms"),
                   LocalService::ScriptedAnswer(LocalService::Response::Text(answer, 200, "application/json")));

    RoomListDlg rooms;
    rooms.resize(300, 570);
    rooms.show();  // the first show loads
    QElapsedTimer load;
    load.start();
    // Loading counts as done only when all the rooms are rows and the list has updates enabled
    // again; the wait gives up after 60 seconds.
    while (rooms.GetModel()->rowCount() < count || !rooms.GetRoomList()->updatesEnabled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (load.elapsed() > 60000) {
            std::fprintf(stderr, "the rooms did not load\n");
            return 1;
        }
    }
    const double loadMs = Millis(load);
    // Work still queued after the load is handled here, outside both the load time and the paint
    // timings.
    QCoreApplication::processEvents();
    std::printf("rooms: %d (%.1f MB answer), members about 20, company %d\n", count, answer.size() / 1e6, kUsers);
    std::printf("load (request, read, fill, sort): %.1f ms\n", loadMs);

    RoomListView* view = rooms.GetRoomList();
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // 200 renders at the top, then 200 at the middle of the scroll range, each into the same
    // viewport-sized image.
    const Figures top = Measure(200, [&] { view->viewport()->render(&image); });
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    const Figures middle = Measure(200, [&] { view->viewport()->render(&image); });
    std::printf("one viewport painted (%dx%d): top mean %.2f ms worst %.2f ms; middle mean %.2f ms worst %.2f ms"
                " (target <= 4 ms)\n",
                image.width(), image.height(), top.mean, top.worst, middle.mean, middle.worst);

    // The search's pass at each keystroke. After a change of the profiles the names are made
    // again a slice per event-loop turn; a keystroke that comes before they are ready makes the
    // rest itself.
    const QStringList typed{QStringLiteral("k"), QStringLiteral("ki"), QStringLiteral("kim"), QStringLiteral("park 12")};
    double freshWorst = 0;
    double sliceWorst = 0;
    double fillTotal = 0;
    double readyWorst = 0;
    int hits = 0;
    for (const QString& text : typed) {
        // The first search after each refresh is timed alone; it has to make the forgotten names
        // itself.
        rooms.RefreshOpenRooms();  // forgets the names, as a profile change does
        QVector<room_info> found;
        QElapsedTimer fresh;
        fresh.start();
        rooms.SearchRooms(text, found);
        freshWorst = std::max(freshWorst, Millis(fresh));
        // Only the fresh searches add to hits.
        hits += found.size();

        rooms.RefreshOpenRooms();
        // The number of turns grows with the room count: 5,000 rooms give 5000 / 100 + 10 = 60
        // turns, each timed as one slice.
        for (int turn = 0; turn < count / 100 + 10; ++turn) {
            QElapsedTimer slice;
            slice.start();
            QCoreApplication::processEvents();
            sliceWorst = std::max(sliceWorst, Millis(slice));
            // Summed over all four texts and divided by their count when printed, so the figure is
            // per refresh.
            fillTotal += Millis(slice);
        }
        // Twenty searches per text run after the slices, when the names are ready; only the worst
        // of them feeds the target check.
        const Figures ready = Measure(20, [&] {
            QVector<room_info> again;
            rooms.SearchRooms(text, again);
        });
        readyWorst = std::max(readyWorst, ready.worst);
    }
    std::printf("search pass over every room per keystroke (names ready): worst %.1f ms (target <= 20 ms; %d hits over"
                " %d texts)\n",
                readyWorst, hits, int(typed.size()));
    std::printf("names made again after a profile change: a slice per turn, longest %.1f ms, %.0f ms in all; a"
                " keystroke before they are ready: worst %.1f ms\n",
                sliceWorst, fillTotal / typed.size(), freshWorst);

    // A new message: the row changes and the list is sorted and counted again.
    RoomListModel* model = rooms.GetModel();
    const Figures resort = Measure(50, [&] {
        // The entry is copied before it is changed, and the copy is what UpdateRoom receives.
        const RoomListEntry* last = model->EntryAt(model->index(model->rowCount() - 1, 0));
        RoomListEntry change = *last;
        change.newcount += 1;
        // Adding 1,000,000 seconds puts the creation time after every time in the answer, all of
        // which are below 1765900000.
        change.created += 1000000;
        rooms.UpdateRoom(change, RoomStore::Created | RoomStore::Unread);
        rooms.UpdateUnreadCount(change.room);
        // The layout is inside the timed step, so each figure covers the update, the sort, the
        // count and the layout.
        view->doItemsLayout();
    });
    std::printf("a new message (update, sort, count, lay out): mean %.2f ms worst %.2f ms\n", resort.mean, resort.worst);
    rooms.close();
    service.Stop();
    // Only the two mean paint times and the worst ready search decide the exit code: 0 within the
    // targets, 2 otherwise. The load time and the fresh searches are printed but not checked.
    const bool within = top.mean <= 4 && middle.mean <= 4 && readyWorst <= 20;
    std::printf("%s\n", within ? "within the targets" : "OVER A TARGET");
    return within ? 0 : 2;
}
