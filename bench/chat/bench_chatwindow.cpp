// The chat window over a room of 10,000 messages in the local service: the time from the service's
// answer of the latest page to the list shown with it, then paging back through the whole room a
// page at a time (the top message checked to stay where it was on screen at every page), and the
// resident memory once the window holds its 1,000 messages and at the end.
//
// Usage: bench_chatwindow [messages]   Targets: last page shown <= 100 ms after the reply; no page
// that moves the top message; resident memory flat once the window is full.
// Runs offscreen.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "chat/ChattingDlg.h"
#include "chat/MsgListView.h"
#include "localservice/LocalService.h"
#include "localservice/Routes.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "rooms/MsgListModel.h"
#include "tests/support/ChatWindowParts.h"
#include "tests/support/ServiceHosts.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const quint64 kMe = 101;
const quint64 kRoom = 900;
const quint64 kFirst = 100001;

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
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Bench");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> people;
    for (quint64 index = kMe; index <= kMe + 3; ++index) {
        user_info user;
        user.team = 1;
        user.index = index;
        user.name = QStringLiteral("Member %1").arg(index);
        user.status = QStringLiteral("approval");
        people.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, people, {});
}

// Texts of every length from one line to a long paragraph, four senders, a day every 50 messages.
QJsonObject Message(int i)
{
    QString text = QStringLiteral("Message %1: ").arg(i);
    for (int words = 0; words < (i * 7) % 60; ++words)
        text += QStringLiteral("word%1 ").arg(words);
    return QJsonObject{{QStringLiteral("msg"), qint64(kFirst + quint64(i))},
                       {QStringLiteral("room"), qint64(kRoom)},
                       {QStringLiteral("user"), qint64(kMe + quint64(i % 4))},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("content"), text},
                       {QStringLiteral("created"), qint64(1760000000 + i * 1728)}};
}

void AddRoom(LocalService& service, int count)
{
    service.State().Update([count](QJsonObject& data) {
        QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
        rooms.append(QJsonObject{{QStringLiteral("room"), qint64(kRoom)}, {QStringLiteral("team"), 1},
                                 {QStringLiteral("roomtype"), 2}, {QStringLiteral("state"), 1},
                                 {QStringLiteral("name"), QStringLiteral("Big room")},
                                 {QStringLiteral("users"), QJsonArray{qint64(kMe), qint64(kMe + 1), qint64(kMe + 2), qint64(kMe + 3)}}});
        data.insert(QStringLiteral("rooms"), rooms);
        QJsonArray messages = data.value(QStringLiteral("messages")).toArray();
        for (int i = 0; i < count; ++i)
            messages.append(Message(i));
        data.insert(QStringLiteral("messages"), messages);
        // Everything read: the window opens at the latest page.
        QJsonObject reads = data.value(QStringLiteral("room_reads")).toObject();
        reads.insert(QString::number(kRoom), QJsonObject{{QString::number(kMe), qint64(kFirst + quint64(count))}});
        data.insert(QStringLiteral("room_reads"), reads);
    });
}

long StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return 0;
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

template <class Condition>
bool Wait(Condition condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    BenchSession session;
    OrgSession::GetInstance()->SetProvider(&session);
    StoreOrganisation();

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    SignIn(service, kMe);
    AddRoom(service, count);

    // The latest page is answered here, as the service would, stamping the moment it goes out.
    QJsonArray latest;
    for (int i = count - 1; i >= qMax(0, count - RoomTimeline::kPageSize); --i)
        latest.append(Message(i));
    std::atomic<bool> answered{false};
    std::chrono::steady_clock::time_point replied;
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/messages/%1/20/0/0").arg(kRoom),
                   LocalService::Handler([&](const LocalService::Request&, ServiceState&) {
                       replied = std::chrono::steady_clock::now();
                       answered = true;
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), latest}});
                   }),
                   1);

    ChattingDlg chat(1);
    room_info room;
    room.room = kRoom;
    room.team = 1;
    room.roomtype = 2;
    room.users = {kMe + 1, kMe + 2, kMe + 3};
    chat.SetRoom(nullptr, room);
    chat.resize(400, 700);
    chat.show();
    QApplication::setActiveWindow(&chat);
    MsgListModel* model = ChatModelOf(chat);
    MsgListView* view = ChatListOf(chat);
    if (!Wait([&] { return answered && model->rowCount() > 0; })) {
        std::fprintf(stderr, "the latest page never came\n");
        return 1;
    }
    view->viewport()->repaint();
    const double shown = Since(replied);
    std::printf("latest page shown %.1f ms after the reply (target 100)\n", shown);
    // The list's second scroll to the bottom is queued behind the page.
    Wait([] { return false; }, 100);

    // Back to the first message a page at a time; the top message must stay where it was.
    int pages = 0;
    int moved = 0;
    double slowest = 0;
    double total = 0;
    long fullKb = 0;
    while (view->FirstMessageId(true) != kFirst && pages < count) {
        view->verticalScrollBar()->setValue(0);
        const quint64 top = view->FirstMessageId(true);
        const int y = view->visualRect(model->FindIndex(top)).top();
        QElapsedTimer page;
        page.start();
        emit view->sig_VerticalScrollTop();
        if (!Wait([&] { return view->FirstMessageId(true) != top; })) {
            std::fprintf(stderr, "page %d never came\n", pages + 1);
            return 1;
        }
        view->viewport()->repaint();
        const double ms = page.nsecsElapsed() / 1e6;
        slowest = qMax(slowest, ms);
        total += ms;
        ++pages;
        if (view->visualRect(model->FindIndex(top)).top() != y) {
            ++moved;
            std::printf("page %d moved message %llu from %d to %d\n", pages, top, y,
                        view->visualRect(model->FindIndex(top)).top());
        }
        if (model->MessageRowCount() > model->GetMaxMessages()) {
            std::fprintf(stderr, "page %d: %d message rows\n", pages, model->MessageRowCount());
            return 1;
        }
        if (fullKb == 0 && model->MessageRowCount() == model->GetMaxMessages())
            fullKb = StatusKb("VmRSS:");
    }
    const long endKb = StatusKb("VmRSS:");
    std::printf("paged back %d pages to the first message: %d moved the top message (target 0)\n", pages, moved);
    std::printf("        a page %.1f ms on average, slowest %.1f ms (request, insertion, trim, layout, paint)\n",
                pages ? total / pages : 0.0, slowest);
    std::printf("resident %ld kB when the window was full, %ld kB at the end: %+ld kB\n", fullKb, endKb, endKb - fullKb);
    service.Stop();
    return moved == 0 && shown <= 100 ? 0 : 2;
}
