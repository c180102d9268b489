// Notifications as users feel them: the notification list laying out 2,000 rows (measured rows,
// first with cold and then with kept document heights) and painting one viewport, and the GUI
// thread's longest stall while a burst of 50 message popups is created, shown and slides in (twice:
// the first burst of the process, then one more while the first popups stay). A 0 ms probe timer on
// the GUI thread measures the stalls.
//
// Usage: bench_notify [rows] [popups]      Targets: a viewport painted <= 4 ms; longest stall of
//                                           the burst <= 50 ms.

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/NotiRecords.h"
#include "api/TeamRecords.h"
#include "app/UserConfig.h"
#include "events/FeedInformList.h"
#include "events/FeedInformListItem.h"
#include "events/MsgNotifyDlg.h"
#include "events/PushNotifier.h"
#include "org/OrgHost.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

class SignedIn : public OrgHost
{
public:
    bool IsSignedIn() const override { return true; }
    void SendAnalyticsEvent(const QString&, const QString&, const QString&) override {}
    bool StartChat(quint64, quint64, const QList<quint64>&, const PendingMessage&) override { return false; }
    ColleagueHitList* CreateHitList(QWidget*) override { return nullptr; }
};

// The longest time the GUI thread was not free while it lasts.
class StallProbe : public QObject
{
public:
    StallProbe()
    {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, clock_.restart());
        });
        clock_.start();
        timer_.start();
    }
    qint64 Longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

void StoreOrganisation()
{
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Vrel Works");
    team.state = 1;
    TeamPool::InsertTeam(team);
    QVector<user_info> users;
    for (quint64 index = 1; index <= 50; ++index) {
        user_info user;
        user.team = 1;
        user.index = index;
        user.name = QStringLiteral("Colleague %1").arg(index);
        user.status = QStringLiteral("approval");
        users.append(user);
    }
    TeamPool::SetTeamAll(1, team.name, 1, users, {});
}

noti_info Row(int index)
{
    noti_info row;
    row.noti = quint64(100000 - index);
    row.type = index % 12;
    row.status = index % 3 == 0 ? 2 : 0;
    row.user = quint64(1 + index % 50);
    row.feeduser = quint64(1 + (index * 7) % 50);
    row.joincount = index % 4;
    row.reply = quint64(index % 2 ? 5 : 6);
    row.parent = 5;
    row.replyuser = quint64(1 + (index * 3) % 50);
    row.content = QStringLiteral("Release notes for build %1, please read them before the meeting").arg(index);
    row.push = index % 9 == 0;
    row.feed = quint64(800 + index);
    row.feedgroup = 70;
    row.groupname = QStringLiteral("Group %1").arg(index % 17);
    row.team = 1;
    row.created = 1765600700u + uint(index);
    return row;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const int popups = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50;
    HolvikInitResources();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    SignedIn host;
    OrgSession::GetInstance()->SetHost(&host);
    StoreOrganisation();

    FeedInformList list;
    list.setResizeMode(QListView::Adjust);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.resize(300, 450);
    list.show();
    for (int i = 0; i < rows; ++i)
        list.addItem(new FeedInformListItem(Row(i)));
    QElapsedTimer clock;
    clock.start();
    list.doItemsLayout();
    const qint64 cold = clock.nsecsElapsed();
    list.resize(301, 450);
    list.resize(300, 450);
    clock.restart();
    list.doItemsLayout();
    const qint64 warm = clock.nsecsElapsed();
    QImage canvas(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    const int paints = 50;
    qint64 firstPaint = 0;
    qint64 bestPaint = 0;
    qint64 allPaints = 0;
    for (int i = 0; i < paints; ++i) {
        list.verticalScrollBar()->setValue(i * 97 % std::max(1, list.verticalScrollBar()->maximum()));
        clock.restart();
        list.viewport()->render(&canvas);
        const qint64 one = clock.nsecsElapsed();
        if (i == 0)
            firstPaint = one;
        bestPaint = i == 0 ? one : std::min(bestPaint, one);
        allPaints += one;
    }
    std::printf("notification list: %d rows laid out in %.1f ms (kept heights: %.1f ms)\n", rows, cold / 1e6,
                warm / 1e6);
    std::printf("a viewport painted: first %.2f ms, mean %.2f ms, best %.2f ms (target 4)\n", firstPaint / 1e6,
                allPaints / 1e6 / paints, bestPaint / 1e6);

    // Popups come only while someone is signed in, when the session's library objects (and with them
    // the process's network stack) already exist.
    Holvikapi session;
    const int bursts = 2;
    QVector<qint64> stalls;
    for (int round = 0; round < bursts; ++round) {
        StallProbe probe;
        QEventLoop wait;
        QTimer::singleShot(50, &app, [&] {
            QElapsedTimer burst;
            burst.start();
            for (int i = 0; i < popups; ++i) {
                room_info room;
                room.team = 1;
                room.room = quint64(500 + round * popups + i);
                room.user = quint64(1 + i % 50);
                room.content = QStringLiteral("Message %1 of the burst").arg(i);
                PushNotifier::GetInstance()->ShowMessagePopup(room);
            }
            std::printf("burst %d: %d popups asked for in %.1f ms\n", round + 1, popups, burst.nsecsElapsed() / 1e6);
        });
        QTimer::singleShot(2000, &wait, &QEventLoop::quit);
        wait.exec();
        stalls.append(probe.Longest());
    }
    std::printf("popup burst: longest GUI-thread stall over 2 s of slides: first burst of the process %lld ms, "
                "best %lld ms (target 50)\n",
                static_cast<long long>(stalls.first()),
                static_cast<long long>(*std::min_element(stalls.begin(), stalls.end())));
    return 0;
}
