// What the exports make the user feel. Budgets: a post with 1,000 replies and 200 KB of markup is
// fetched, built and written in at most 2 s with the pauses off, and the GUI thread never stalls
// more than 50 ms meanwhile; a room page of 100 messages costs at most 50 ms (the longest stall of
// a room export); resident memory stays flat while a room of 100,000 messages is written. The
// service runs in this process on its own threads. Prints its figures; run it offscreen.
// Arguments: replies (1000), markup kilobytes (200), room messages (100000).

#include "api/TeamRecords.h"
#include "backup/BackupFeedDlg.h"
#include "backup/BackupRoomDlg.h"
#include "bench/support/ProcessStatus.h"
#include "bench/support/StallWatch.h"
#include "localservice/LocalService.h"
#include "localservice/Routes.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "tests/support/ServiceHosts.h"
#include "tests/support/SignedInSession.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// The signed-in user, who is also the first of the 60 stored users, so that the export's own
// display name resolves.
constexpr quint64 kMe = 101;
constexpr quint64 kTeam = 1;
constexpr quint64 kRoom = 880;
// Base time stamp: each reply and each message is stamped this many seconds plus its index.
constexpr quint64 kStart = 1765540800;
const double kPostBudgetMs = 2000.0;
const double kStallBudgetMs = 50.0;

// One team with users 101 to 160; every author and tag index in the generated content is 101 + i %
// 60, which always falls in that range.
void StoreOrganisation()
{
    team_info team;
    team.index = kTeam;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> users;
    for (quint64 index = 101; index < 161; ++index) {
        user_info user;
        user.team = kTeam;
        user.index = index;
        user.name = QStringLiteral("User %1").arg(index);
        user.status = QStringLiteral("approval");
        users << user;
    }
    TeamPool::SetTeamAll(kTeam, team.name, 1, users, {});
}

// Paragraphs are added whole until the size reaches kilobytes * 1024 bytes, so the result can pass
// it by up to one paragraph.
QByteArray Markup(int kilobytes)
{
    QByteArray markup;
    for (int i = 0; markup.size() < kilobytes * 1024; ++i) {
        markup += QStringLiteral("<p>Paragraph %1 with <b>bold</b>, <span style=\"color:#336699\">colour</span>, "
                                 "<a href=\"https://example.com/%1\">a link</a> and @{%2,User %2}.</p>")
                      .arg(i)
                      .arg(101 + i % 60)
                      .toUtf8();
    }
    return markup;
}

// Replies are listed from the highest number down, with ids 5000 + i; every fourth reply names the
// previous id as its parent, and the others name their own. Example: i = 8 gives id 5008 with
// parent 5007, and i = 7 gives 5007 with parent 5007.
QJsonObject Post(int replies)
{
    QJsonArray list;
    for (int i = replies; i >= 1; --i) {
        const quint64 id = 5000 + quint64(i);
        const quint64 parent = i % 4 == 0 ? id - 1 : id;
        const QString content = QStringLiteral("Reply %1 about https://example.com/r/%1 for @{%2,User %2}").arg(i).arg(101 + i % 60);
        list.append(QJsonObject{{QStringLiteral("reply"), qint64(id)},
                                {QStringLiteral("parent"), qint64(parent)},
                                {QStringLiteral("user"), qint64(101 + i % 60)},
                                {QStringLiteral("content"), content},
                                {QStringLiteral("len"), content.size()},
                                {QStringLiteral("tagusers"), QString::number(101 + i % 60)},
                                {QStringLiteral("created"), qint64(kStart + quint64(i))}});
    }
    return QJsonObject{{QStringLiteral("type"), 2},           {QStringLiteral("user"), 102},
                       {QStringLiteral("team"), qint64(kTeam)}, {QStringLiteral("groupname"), QStringLiteral("Group")},
                       {QStringLiteral("created"), qint64(kStart)}, {QStringLiteral("content"), QStringLiteral("x")},
                       {QStringLiteral("replies"), list}};
}

// Events must be pumped because the dialog advances only through replies and timers; the return
// value tells whether it finished before the timeout.
bool WaitFinished(const BackupBaseDlg& dialog, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!dialog.IsFinished() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return dialog.IsFinished();
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is built, since the platform plugin is chosen when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HolvikInitResources();
    // std::atoi gives 0 for an argument that is not a number.
    const int replies = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int markupKb = argc > 2 ? std::atoi(argv[2]) : 200;
    const int roomMessages = argc > 3 ? std::atoi(argv[3]) : 100000;
    SignedInSession session(kMe, {kTeam});
    OrgSession::GetInstance()->SetProvider(&session);
    StoreOrganisation();
    // With the pauses off, the timings measure the work alone.
    BackupBaseDlg::SetPausesForTest(0, 0);

    LocalService service;
    if (!StartService(service)) {
        std::fprintf(stderr, "service: %s\n", qPrintable(service.ErrorString()));
        return 1;
    }
    SignIn(service, kMe);
    QTemporaryDir folder;
    bool ok = true;

    // The post, twice: the first run also pays for what a running program has done long before (the
    // font database, the first TLS connection and its certificate store); the second is reported.
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feed/77"),
                   LocalService::Response::Json(Post(replies)));
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/feed/markup/77"),
                   LocalService::Response::Text(Markup(markupKb), 200, "text/html"));
    for (int run = 0; run < 2; ++run) {
        BackupFeedDlg dialog(77, folder.path());
        QElapsedTimer timer;
        timer.start();
        StallWatch stalls;
        dialog.show();
        const bool finished = WaitFinished(dialog, 60000);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double stall = stalls.LongestMs();
        // The size is read before the warm-up run is skipped; only the second run is printed and
        // counted.
        const qint64 size = QFileInfo(dialog.GetFilePath()).size();
        if (run == 0)
            continue;
        std::printf("post: %d replies, %d KB markup: %.0f ms to the file (%lld bytes; budget %.0f ms), longest "
                    "GUI-thread stall %.1f ms (budget %.0f ms)%s\n",
                    replies, markupKb, ms, static_cast<long long>(size), kPostBudgetMs, stall, kStallBudgetMs,
                    finished && dialog.GetErrorMessage().isEmpty() ? "" : " FAILED");
        // A run passes only if it finished without an error, within the time budget and with no
        // stall over budget.
        ok = ok && finished && dialog.GetErrorMessage().isEmpty() && ms <= kPostBudgetMs && stall <= kStallBudgetMs;
    }

    // The room: pages served from one list the handler only reads.
    auto messages = std::make_shared<QVector<QJsonObject>>();
    messages->reserve(roomMessages);
    // Message ids run from 1 to N, so message i sits at index i - 1.
    for (int i = 1; i <= roomMessages; ++i) {
        const QString content = QStringLiteral("Message %1 with a tag #{%2} and some words to make a line of usual length").arg(i).arg(i % 50);
        messages->append(QJsonObject{{QStringLiteral("msg"), i}, {QStringLiteral("user"), 101 + i % 60},
                                     {QStringLiteral("type"), 1}, {QStringLiteral("content"), content},
                                     {QStringLiteral("len"), content.size()}, {QStringLiteral("created"), qint64(kStart) + i}});
    }
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/messages/count/%1/0").arg(kRoom),
                   LocalService::Response::Json(QJsonObject{{QStringLiteral("cnt"), roomMessages}}));
    service.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/messages/%1/100/2/([0-9]+)").arg(kRoom),
                   LocalService::Handler([messages](const LocalService::Request& request, ServiceState&) {
                       // The captured number is the last message already written. Example: 100
                       // starts at index 100, so ids 101 to 200 are returned.
                       const int after = request.captures.at(0).toInt();
                       QJsonArray page;
                       // When the capture has reached the end of the list, the page is empty, and
                       // that empty page ends the room's export.
                       for (int i = after; i < messages->size() && page.size() < 100; ++i)
                           page.append(messages->at(i));
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), page}});
                   }));
    {
        room_info room;
        room.team = kTeam;
        room.room = kRoom;
        room.name = QStringLiteral("Long room");
        room.users = {102, 103};
        // With a single room the file goes directly into the temporary folder, with no subfolder.
        BackupRoomDlg dialog({room}, folder.path());
        QElapsedTimer timer;
        timer.start();
        StallWatch stalls;
        dialog.show();
        // Resident memory once the export is under way, and at its end.
        long early = -1;
        while (!dialog.IsFinished() && timer.elapsed() < 600000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // Measured once, after the file passes 200 KiB, so the export is well under way; early
            // stays -1 if that size is never reached.
            if (early < 0 && QFileInfo(dialog.GetFilePath()).size() > 200 * 1024)
                early = StatusKb("VmRSS:");
        }
        const long late = StatusKb("VmRSS:");
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        const double stall = stalls.LongestMs();
        // Rounds up: 100,000 messages give 1,000 pages, and 101 messages give 2.
        const int pages = (roomMessages + 99) / 100;
        std::printf("room: %d messages in %d pages: %.0f ms (%.1f ms a page with the service's share), longest "
                    "GUI-thread stall %.1f ms (a page's budget %.0f ms); resident %ld kB early, %ld kB at the end "
                    "(%lld bytes written)%s\n",
                    roomMessages, pages, ms, ms / pages, stall, kStallBudgetMs, early, late,
                    static_cast<long long>(QFileInfo(dialog.GetFilePath()).size()),
                    dialog.IsFinished() && dialog.GetErrorMessage().isEmpty() ? "" : " FAILED");
        // Memory growth must stay under 20 MiB between the early reading and the end; if no early
        // reading was taken, memory is not checked.
        ok = ok && dialog.IsFinished() && dialog.GetErrorMessage().isEmpty() && stall <= kStallBudgetMs &&
             (early < 0 || late - early < 20 * 1024);
    }
    service.Stop();
    // The provider is reset while the local session still exists, before it is destroyed on
    // return.
    OrgSession::GetInstance()->SetProvider(nullptr);
    std::printf("%s\n", ok ? "within budget" : "OVER BUDGET");
    // Returns 0 even when over budget; the verdict is only printed.
    return 0;
}
