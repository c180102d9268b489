// The source lists of the shared-files window: which rooms and feed groups are listed, the left
// rooms in grey, member pictures only for one-to-one rooms, and the covers of the visible groups
// fetched without a token, a failed cover not asked again by the same list.

#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"
#include "storage/StorageChatRoomListWidget.h"
#include "storage/StorageChatRoomListWidgetItem.h"
#include "storage/StorageFeedGroupListWidget.h"
#include "storage/StorageFeedGroupListWidgetItem.h"
#include "storage/StorageStyle.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/ServiceFixture.h"

#include <QtTest/QtTest>
#include <QtWidgets/QScrollBar>

using namespace StorageFixture;

namespace {

// Builds a room from the given values; in the rooms test, state 0 marks room 504 "Left" and type 1
// marks 505 and 506.
room_info Room(quint64 team, quint64 room, int type, int state, const QVector<quint64>& users,
               const QString& name = QString())
{
    room_info info;
    info.team = team;
    info.room = room;
    info.roomtype = type;
    info.state = state;
    info.users = users;
    info.name = name;
    return info;
}

// Host and path of the cover stay empty when not given, as for Other, No team and Team row.
feedgroups_info Group(quint64 team, quint64 group, const QString& name, const QString& host = QString(),
                      const QString& path = QString(), bool star = false)
{
    feedgroups_info info;
    info.team = team;
    info.feedgroup = group;
    info.groupname = name;
    info.star = star;
    info.thumbnail.host = host;
    info.thumbnail.path = path;
    return info;
}

// Room rows list their room number and group rows their group name; items of any other type are
// skipped.
QStringList Names(const QListWidget& list)
{
    QStringList names;
    for (int i = 0; i < list.count(); ++i) {
        if (auto* room = dynamic_cast<StorageChatRoomListWidgetItem*>(list.item(i)))
            names << QString::number(room->GetRoomKey().room);
        else if (auto* group = dynamic_cast<StorageFeedGroupListWidgetItem*>(list.item(i)))
            names << group->GetFeedGroupKey().groupname;
    }
    return names;
}

}  // namespace

class TestStorageSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        // UserConfig needs a signed-up user before init can reach GetInstance.
        CreateUserConfig(QStringLiteral("storage-sources@vrel.example"));
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        // Reset for each test, so the rooms test starts with left rooms hidden.
        UserConfig::GetInstance()->SetShowExitRoom(false);
    }

    void rooms()
    {
        // User 102's picture is served by the file role under a fresh path, so no earlier cache
        // can answer it.
        const QString picture = service_.BaseUrl(Role::File) + FreshPath(QStringLiteral("102.png"));
        user_info other;
        other.team = 1;
        other.index = 102;
        other.name = QStringLiteral("Jun Seo");
        other.profile_image = picture;
        TeamPool::InsertUser(other);
        // 502 is another team, 503 has team 0, the next row has room 0, and 504 has state 0; team
        // 1 rooms 501, 505 and 506 remain.
        session_.rooms = {Room(1, 501, 2, 1, {102, 103}, QStringLiteral("Launch")), Room(2, 502, 2, 1, {}),
                          Room(0, 503, 2, 1, {}), Room(1, 0, 2, 1, {}), Room(1, 504, 2, 0, {}, QStringLiteral("Left")),
                          Room(1, 505, 1, 1, {102}), Room(1, 506, 1, 1, {102, 103})};
        StorageChatRoomListWidget list;
        list.resize(300, 400);
        // With left rooms hidden, 504 is left out; the other three are dropped in both runs.
        list.SetTeam(1);
        QCOMPARE(Names(list), (QStringList{"501", "505", "506"}));
        UserConfig::GetInstance()->SetShowExitRoom(true);
        // SetTeam rebuilds the list, and 504 now appears in its place among the others.
        list.SetTeam(1);
        QCOMPARE(Names(list), (QStringList{"501", "504", "505", "506"}));
        list.show();
        // Exactly one 80 x 80 picture request reaches the file role, and once all answers are back
        // it is still the only file request.
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r80x80/.*")).size(), 1,
                                  10000);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::File), 1);

        // The viewport is painted into a PaintRecorder, so the colour each name was drawn in can
        // be read: the left room in SourceLeftText and the others in SourceText.
        PaintRecorder log(list.viewport()->size());
        list.viewport()->render(&log);
        QVERIFY(log.Find(QStringLiteral("Left")));
        QCOMPARE(log.Find(QStringLiteral("Left"))->color, StorageStyle::SourceLeftText());
        QCOMPARE(log.Find(QStringLiteral("Launch"))->color, StorageStyle::SourceText());

        // Selecting 505 gives one change; selecting it again deselects and reselects it, two more,
        // 3 in all.
        QSignalSpy selection(&list, &QListWidget::itemSelectionChanged);
        list.SelectRoom(505);
        QCOMPARE(list.GetSelectedName(), QStringLiteral("room 505"));
        list.SelectRoom(505);
        QCOMPARE(selection.size(), 3);  // deselected and selected again
        // An unknown room leaves the current selection as it was.
        list.SelectRoom(999);
        QCOMPARE(list.GetSelectedName(), QStringLiteral("room 505"));
    }

    // The team's groups once each; the covers of the rows on screen, without a token; a failed
    // cover shows the default and this list does not ask again; another list still does.
    void feedGroups()
    {
        const QString host = service_.Host(Role::File);
        const QString good = FreshPath(QStringLiteral("good.png"));
        const QString bad = FreshPath(QStringLiteral("bad.png"));
        // Only Ops's cover fails with 500; Design's is served normally.
        service_.Script(Role::File, "GET", QStringLiteral("/r720x720/thumb/.*/bad.png"),
                        Answer(Response::Error(500, "server_error")));
        // The duplicate Design, team 2, team 0 and group 0 rows are dropped, leaving Design and
        // Ops once each.
        session_.groups = {Group(1, 11, QStringLiteral("Design"), host, good, true), Group(1, 12, QStringLiteral("Ops"), host, bad),
                           Group(1, 11, QStringLiteral("Design"), host, good, true), Group(2, 21, QStringLiteral("Other")),
                           Group(0, 31, QStringLiteral("No team")), Group(1, 0, QStringLiteral("Team row"))};
        StorageFeedGroupListWidget list;
        list.resize(300, 400);
        list.SetTeam(1);
        QCOMPARE(Names(list), (QStringList{"Design", "Ops"}));
        list.show();
        // Each of the two visible rows asks for its cover once.
        QTRY_COMPARE_WITH_TIMEOUT(Covers(), 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(list.HasFailed(PixPool::MakeThumbUrl(host, bad, 720)), 10000);
        // Cover requests carry no Authorization header and all use the thumb path.
        for (const auto& request : service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r720x720/.*"))) {
            QVERIFY(!request.HasHeader("Authorization"));
            QVERIFY(request.target.startsWith("/r720x720/thumb/"));
        }
        // Design's cover is cached in PixPool and Ops's is marked as failed in this list, so
        // asking for rows 0 and 1 again makes no request.
        QTRY_VERIFY_WITH_TIMEOUT(PixPool::HasThumb(PixPool::MakeThumbUrl(host, good, 720)), 10000);
        list.UpdateThumbnail(list.model()->index(0, 0), list.model()->index(1, 0));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Covers(), 2);

        StorageFeedGroupListWidget other;
        other.SetTeam(1);
        // A second list does not share the first list's failures, so it makes one more request, 3
        // in all.
        other.UpdateThumbnail(other.model()->index(0, 0), other.model()->index(1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(Covers(), 3, 10000);
        QCOMPARE(list.GetSelectedName(), QString());
        list.SelectFeedGroup(12);
        QCOMPARE(list.GetSelectedName(), QStringLiteral("Ops"));
        // An invalid start index makes no request, so the count stays at 3.
        other.UpdateThumbnail(QModelIndex(), other.model()->index(1, 0));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Covers(), 3);
    }

    // Scrolls within 500 ms make one report, 500 ms after the first; rows below the last point
    // report the last row.
    void scrollStopsCoalesce()
    {
        // Forty groups in a list 200 high is enough to make the list scroll.
        for (int i = 0; i < 40; ++i)
            session_.groups << Group(1, 100 + quint64(i), QStringLiteral("Group %1").arg(i));
        StorageFeedGroupListWidget list;
        list.resize(300, 200);
        list.SetTeam(1);
        QSignalSpy stops(&list, &StorageSourceListBase::sig_scrollStop);
        list.show();
        // Showing the list reports one stop by itself.
        QTRY_COMPARE(stops.size(), 1);
        QTRY_VERIFY(!list.IsScrollTimerRunning());
        // Two scrolls in quick succession still add only one report, the second.
        list.verticalScrollBar()->setValue(5);
        list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
        QTRY_COMPARE(stops.size(), 2);
        // Only the scroll timer tells of a stop, and it is not running.
        QVERIFY(!list.IsScrollTimerRunning());
        QCOMPARE(stops.size(), 2);
        // The second signal argument is the bottom row, even though the scroll went past the last
        // point.
        QCOMPARE(stops.last().at(1).toModelIndex().row(), list.count() - 1);
        // session_ is shared by all tests, so the forty groups are removed.
        session_.groups.clear();
    }

private:
    // Counts every 720 x 720 cover request the file role has received, whatever its path.
    int Covers() const { return service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r720x720/.*")).size(); }

    LocalService service_;
    Session session_;
};

QTEST_MAIN(TestStorageSources)
#include "tst_storagesources.moc"
