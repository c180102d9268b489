// The room store and the conversations list model without any window: the local service's
// get_rooms and get_room answers and its room events go into the store, and the model follows
// with row insertions, removals and dataChanged naming the roles of the changed fields. A model
// tester watches the model in every test.

#include "tests/org/OrgFixture.h"
#include "tests/support/EventThreadStopper.h"
#include "tests/support/ServiceFixture.h"
#include "api/MessageRecords.h"
#include "events/AlertStore.h"
#include "events/EventRouter.h"
#include "events/ResponseEventThread.h"
#include "events/RoomEventReceiver.h"
#include "image/PixPool.h"
#include "rooms/RoomListModel.h"
#include "rooms/RoomStore.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

using namespace OrgFixture;

namespace {

// The user every test signs in as; initTestCase also makes it the session's own id, and
// messageEventThenRoomAnswer signs back in as it after posting as another user.
const quint64 kMe = 101;

// The room events of the event thread, applied to the store as the conversations list applies them
// before it asks the service again.
class StoreEvents : public RoomEventReceiver
{
public:
    explicit StoreEvents(RoomStore* store) : store_(store) {}
    // The store is updated before the room is recorded, so a test that waits for the room to show
    // up in rooms finds the store already changed.
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override
    {
        store_->ApplyMessageEvent(e->room, e->msg, e->user);
        rooms << e->room;
    }
    // Read count and room state events are ignored; the tests here only follow message events.
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat*) override {}
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat*) override {}
    // No chat window exists here, so the router gets no window receiver for any room.
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64) override { return nullptr; }

    // One entry per message event, in the order the events came, duplicates kept.
    QList<quint64> rooms;

private:
    RoomStore* store_;
};

// Room ids of the rows from top to bottom, read through RoomRole, so a comparison checks both
// which rooms are listed and their order.
QList<quint64> RowRooms(const RoomListModel& model)
{
    QList<quint64> rooms;
    for (int row = 0; row < model.rowCount(); ++row)
        rooms << model.data(model.index(row, 0), RoomListModel::RoomRole).toULongLong();
    return rooms;
}

// The roles of every dataChanged of one row.
QSet<int> RolesOfRow(const QSignalSpy& spy, int row)
{
    QSet<int> roles;
    for (const QList<QVariant>& args : spy) {
        // A dataChanged spans rows from its top-left to its bottom-right index; a signal for rows
        // 2 to 4 counts for row 3 but not for row 5.
        if (args.at(0).toModelIndex().row() <= row && args.at(1).toModelIndex().row() >= row) {
            // The third argument is the roles vector; an empty vector, which Qt reads as all
            // roles, adds nothing to the set.
            for (const int role : args.at(2).value<QVector<int>>())
                roles.insert(role);
        }
    }
    return roles;
}

// One member makes a direct room (type 1), more make a group (type 2); content and created derive
// from the id, so Record(3, 1, {104}) has content "hello 3" and created 1003.
room_info Record(quint64 room, quint64 team, const QVector<quint64>& users, quint64 msg = 10)
{
    room_info info;
    info.room = room;
    info.team = team;
    info.roomtype = users.size() == 1 ? 1 : 2;
    info.users = users;
    info.msg = msg;
    info.content = QStringLiteral("hello %1").arg(room);
    info.created = 1000 + room;
    return info;
}

}  // namespace

// init gives each test a fresh store, model and tester against a service that was reset and signed
// in as kMe.
class TestRoomStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roomsAnswerListsEveryRoom();
    void failedRoomsAnswerKeepsTheRows();
    void messageEventThenRoomAnswer();
    void lateOlderAnswerIsDropped();
    void updateReportsOnlyChangedFields_data();
    void updateReportsOnlyChangedFields();
    void heldRoomOutlivesTheList();
    void unlistedRowsLeaveTheModel();
    void requestsReachTheListOwner();

private:
    get_rooms_Ret LoadRooms();
    void Attach();

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Holvikapi api_{nullptr};
    std::unique_ptr<RoomStore> store_;
    std::unique_ptr<RoomListModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

void TestRoomStore::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    session_.me = kMe;
    // The event thread's pause waiter returns 5 whatever it is passed, for every test in the case.
    ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
}

void TestRoomStore::init()
{
    QVERIFY(ResetService(service_));
    service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
    SignIn(service_, kMe);
    StoreSample();
    // The alert store is a shared instance, so it is reset here rather than rebuilt with the
    // store.
    AlertStore::GetInstance()->Reset();
    store_ = std::make_unique<RoomStore>();
    // The model reads the store it is given, so it must go before the store; cleanup destroys them
    // in that order.
    model_ = std::make_unique<RoomListModel>(store_.get());
    // The tester checks the model on each of its signals and turns any inconsistency into a test
    // failure.
    tester_ = std::make_unique<QAbstractItemModelTester>(model_.get(),
                                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestRoomStore::cleanup()
{
    // The receivers are cleared first because messageEventThenRoomAnswer hands the router a
    // StoreEvents that lives on that test's stack.
    EventRouter::GetInstance()->SetReceivers(EventRouter::Receivers());
    // Tester before model before store: each one watches or reads the next.
    tester_.reset();
    model_.reset();
    store_.reset();
    service_.ReleaseHeld();
}

get_rooms_Ret TestRoomStore::LoadRooms()
{
    get_rooms_Arg arg;
    arg.team = 0;
    arg.type = 2;
    return CallOnce<get_rooms_Ret>(api_, &Holvikapi::get_rooms, arg);
}

void TestRoomStore::roomsAnswerListsEveryRoom()
{
    const get_rooms_Ret answer = LoadRooms();
    QCOMPARE(answer.http_result, 0);
    QVERIFY(answer.rooms.size() >= 5);
    QSignalSpy resets(model_.get(), &QAbstractItemModel::modelReset);
    // ResetListed replaces the whole list with exactly one model reset.
    store_->ResetListed(answer.rooms);
    QCOMPARE(resets.count(), 1);
    QList<quint64> expected;
    int unread = 0;
    for (const room_info& room : answer.rooms) {
        expected << room.room;
        unread += room.newcount;
    }
    // Before any sort, the rows follow the order of the answer.
    QCOMPARE(RowRooms(*model_), expected);
    // The store's unread sum is the total of newcount over the listed rooms.
    QCOMPARE(store_->UnreadSum(), unread);

    // Sorted: unread rooms first, then the newest.
    model_->Sort();
    const RoomListModel::Rows rows = model_->GetRooms();
    for (int row = 1; row < rows.size(); ++row) {
        const room_info& above = rows.at(row - 1);
        const room_info& below = rows.at(row);
        // Checked for each adjacent pair: an unread room above a read one, or, among rooms alike
        // in that, the later created above; (newcount 2, created 1005) over (0, 1009) passes, (0,
        // 1009) over (0, 1010) fails.
        QVERIFY((above.newcount != 0) > (below.newcount != 0) ||
                ((above.newcount != 0) == (below.newcount != 0) && above.created >= below.created));
    }
    // Roles read the record.
    const room_info& first = rows.at(0);
    const QModelIndex index = model_->FindRow(first.room);
    QCOMPARE(model_->data(index, RoomListModel::UnreadCountRole).toInt(), first.newcount);
    QCOMPARE(model_->data(index, RoomListModel::TimeRole).toULongLong(), first.created);
    QCOMPARE(model_->data(index, RoomListModel::TeamRole).toULongLong(), first.team);
    QCOMPARE(model_->data(index, RoomListModel::MembersRole).value<QVector<quint64>>(), first.users);
    // With a name on the record the display name must be that name; without one the value is
    // compared with itself, and only the non-empty check below applies.
    QCOMPARE(model_->data(index, RoomListModel::DisplayNameRole).toString(),
             first.name.isEmpty() ? model_->data(index, RoomListModel::DisplayNameRole).toString() : first.name);
    QVERIFY(!model_->data(index, RoomListModel::DisplayNameRole).toString().isEmpty());
    for (const room_info& room : rows) {
        // The picture pool's key of the one person of a direct room; none for a group.
        const QString key = model_->data(model_->FindRow(room.room), RoomListModel::PictureKeyRole).toString();
        // A direct room's key is its one member's profile thumbnail at size 80 in the room's team.
        if (room.roomtype == 1 && room.users.size() == 1)
            QCOMPARE(key, PixPool::GetProfileThumbUrl(room.team, room.users.first(), 80));
        else
            QCOMPARE(key, QString());
    }
}

void TestRoomStore::failedRoomsAnswerKeepsTheRows()
{
    store_->ResetListed(LoadRooms().rooms);
    const QList<quint64> before = RowRooms(*model_);
    // From here the edge role answers rooms requests with a 500 error.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms.*"), Answer(Response::Error(500, "server_error")));
    const get_rooms_Ret failed = LoadRooms();
    QVERIFY(failed.http_result != 0);
    // A failed answer is refused with false and leaves the rows as they were.
    QVERIFY(!store_->ApplyRoomsAnswer(failed));
    QCOMPARE(RowRooms(*model_), before);
    // A repeated room keeps its first record.
    get_rooms_Ret twice;
    twice.rooms = {Record(1, 1, {104}, 5), Record(1, 1, {105}, 9), Record(2, 1, {104, 105})};
    QVERIFY(store_->ApplyRoomsAnswer(twice));
    QCOMPARE(RowRooms(*model_), (QList<quint64>{1, 2}));
    // msg 5 comes from room 1's first record; the 9 of the repeat is dropped.
    QCOMPARE(store_->Find(1)->msg, quint64(5));
}

void TestRoomStore::messageEventThenRoomAnswer()
{
    store_->ResetListed(LoadRooms().rooms);
    model_->Sort();
    // Room 504 must be in the sample list for the rest of the test.
    QVERIFY(store_->IsListed(504));
    StoreEvents events(store_.get());
    EventRouter::Receivers receivers;
    // The router asks this callback for its rooms receiver and gets the test's StoreEvents.
    receivers.rooms = [&events]() -> RoomEventReceiver* { return &events; };
    EventRouter::GetInstance()->SetReceivers(receivers);
    EventThread thread(new ResponseEventThread);
    thread->start();
    // The wait makes sure the thread is already polling for events before the message below is
    // posted.
    QVERIFY(QTest::qWaitFor([&] { return service_.RequestCount(Role::Event) >= 1; }, 10000));

    // Someone else writes in room 504.
    const QModelIndex row = model_->FindRow(504);
    QSignalSpy changes(model_.get(), &QAbstractItemModel::dataChanged);
    // Posting as 104 makes the message someone else's, so the event names a new sender.
    SignIn(service_, 104);
    post_message_Arg post;
    post.room = 504;
    post.type = 1;
    post.content = QStringLiteral("Review moved to Friday");
    const post_message_Ret posted = CallOnce<post_message_Ret>(api_, &Holvikapi::post_message, post);
    QCOMPARE(posted.http_result, 0);
    // Later calls in the test run as kMe again.
    SignIn(service_, kMe);

    // The event names the new sender before any answer: one row changes, with its sender role.
    QTRY_VERIFY_WITH_TIMEOUT(events.rooms.contains(504), 10000);
    // The event alone has already set the last message id and its sender.
    QCOMPARE(store_->Find(504)->msg, posted.msg);
    QCOMPARE(store_->Find(504)->user, quint64(104));
    QVERIFY(RolesOfRow(changes, row.row()).contains(RoomListModel::SenderRole));
    QVERIFY(!RolesOfRow(changes, row.row()).contains(RoomListModel::LastMessageRole));
    thread.reset();

    // The room's answer fills in the text, the time and the unread count.
    changes.clear();
    get_room_Arg arg;
    arg.room = 504;
    const get_room_Ret answer = CallOnce<get_room_Ret>(api_, &Holvikapi::get_room, arg);
    QCOMPARE(answer.http_result, 0);
    // The answer names the listed message or a later one, so it is not dropped.
    QVERIFY(!store_->IsOlderThanListed(answer.room));
    const RoomStore::Fields changed = store_->Update(answer.room, RoomStore::AllFields);
    QVERIFY(changed.testFlag(RoomStore::Content));
    QVERIFY(changed.testFlag(RoomStore::Unread));
    QVERIFY(!changed.testFlag(RoomStore::LastMessage));  // the event brought it already
    QCOMPARE(model_->data(row, RoomListModel::LastMessageRole).toString(), QStringLiteral("Review moved to Friday"));
    const QSet<int> roles = RolesOfRow(changes, row.row());
    QVERIFY(roles.contains(RoomListModel::LastMessageRole));
    QVERIFY(roles.contains(RoomListModel::UnreadCountRole));
    QVERIFY(!roles.contains(RoomListModel::MembersRole));
    // After the update 504 has unread messages and the newest message, and the sort puts it at the
    // top.
    model_->Sort();
    QCOMPARE(RowRooms(*model_).first(), quint64(504));
}

void TestRoomStore::lateOlderAnswerIsDropped()
{
    store_->ResetListed(LoadRooms().rooms);
    // The listed record now names a message five ids past the one the service knows.
    room_info newer = *store_->Find(504);
    newer.msg += 5;
    store_->Update(newer, RoomStore::LastMessage);
    get_room_Arg arg;
    arg.room = 504;
    const get_room_Ret late = CallOnce<get_room_Ret>(api_, &Holvikapi::get_room, arg);
    QCOMPARE(late.http_result, 0);
    // The service's answer names the earlier message, so it counts as older than the list.
    QVERIFY(store_->IsOlderThanListed(late.room));
    // Once the listed last message is gone (deleted for the user alone), the earlier message the
    // answer names is taken, until the record names another message.
    store_->MarkLastMessageGone(504, newer.msg - 1);
    // Marking gone a message other than the listed one changes nothing.
    QVERIFY(store_->IsOlderThanListed(late.room));
    // With the listed message gone, the answer's earlier message is accepted.
    store_->MarkLastMessageGone(504, newer.msg);
    QVERIFY(!store_->IsOlderThanListed(late.room));
    room_info newest = newer;
    newest.msg += 1;
    // A newer last message replaces the gone one, and the answer is older again.
    store_->Update(newest, RoomStore::LastMessage);
    QVERIFY(store_->IsOlderThanListed(late.room));
    // A room that is not listed has nothing to be older than.
    room_info unlisted = late.room;
    // Same record under an id the store does not list.
    unlisted.room = 9999;
    QVERIFY(!store_->IsOlderThanListed(unlisted));
}

void TestRoomStore::updateReportsOnlyChangedFields_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QVector<int>>("roles");
    // The change below touches the name, the unread count and the members, not the time.
    QTest::newRow("unread") << int(RoomStore::Unread) << int(RoomStore::Unread)
                            << QVector<int>{RoomListModel::UnreadCountRole};
    QTest::newRow("name") << int(RoomStore::Name) << int(RoomStore::Name)
                          << QVector<int>{RoomListModel::DisplayNameRole};
    // The picture key, presence and picture derive from the members, so a members change reports
    // them too.
    QTest::newRow("members") << int(RoomStore::Members) << int(RoomStore::Members)
                             << QVector<int>{RoomListModel::MembersRole, RoomListModel::PictureKeyRole,
                                             RoomListModel::PresenceRole, RoomListModel::PictureRole};
    // Only Created is asked for, and the change leaves created as it was, so nothing changes and
    // no signal goes out.
    QTest::newRow("time unchanged") << int(RoomStore::Created) << 0 << QVector<int>();
    // The result holds exactly the three touched fields; Created stays unset because its value did
    // not change.
    QTest::newRow("all") << int(RoomStore::AllFields)
                         << int(RoomStore::Unread | RoomStore::Name | RoomStore::Members)
                         << QVector<int>{RoomListModel::UnreadCountRole, RoomListModel::DisplayNameRole,
                                         RoomListModel::MembersRole};
}

void TestRoomStore::updateReportsOnlyChangedFields()
{
    QFETCH(int, fields);
    QFETCH(int, changed);
    QFETCH(QVector<int>, roles);
    store_->ResetListed({Record(1, 1, {104}), Record(2, 1, {104, 105})});
    room_info change = *store_->Find(1);
    change.newcount = 3;
    change.name = QStringLiteral("Renamed");
    change.users = {104, 106};
    QSignalSpy stored(store_.get(), &RoomStore::sig_roomChanged);
    QSignalSpy rows(model_.get(), &QAbstractItemModel::dataChanged);
    // Update returns the asked-for fields whose values differ; asking for Name and Created here
    // would give Name alone.
    QCOMPARE(int(store_->Update(change, RoomStore::Fields(fields))), changed);
    // A change emits one store signal and one dataChanged carrying all of its roles; no change
    // emits neither.
    QCOMPARE(stored.count(), changed ? 1 : 0);
    QCOMPARE(rows.count(), changed ? 1 : 0);
    if (changed) {
        QCOMPARE(rows.first().at(0).toModelIndex(), model_->FindRow(1));
        const QVector<int> sent = rows.first().at(2).value<QVector<int>>();
        for (const int role : roles)
            QVERIFY2(sent.contains(role), qPrintable(QString::number(role)));
        QVERIFY(!sent.contains(RoomListModel::TimeRole));
    }
    // The other room is untouched, and an unknown room changes nothing.
    QCOMPARE(store_->Find(2)->name, QString());
    // An id the store does not know returns no fields and adds no record.
    change.room = 77;
    QCOMPARE(int(store_->Update(change, RoomStore::AllFields)), 0);
    QVERIFY(!store_->Find(77));
}

void TestRoomStore::heldRoomOutlivesTheList()
{
    store_->ResetListed({Record(1, 1, {104}), Record(2, 1, {104, 105})});
    // A window holds a listed room and one the list does not know yet.
    store_->Hold(*store_->Find(2));
    // Room 3 is held without being listed, so the model keeps its two rows while the store can
    // still find it.
    store_->Hold(Record(3, 1, {106}));
    QCOMPARE(model_->rowCount(), 2);
    QVERIFY(store_->Find(3));
    QVERIFY(!store_->IsListed(3));
    const room_info* held = store_->Find(2);

    // A reload without them: the held records stay, in place, out of the list.
    store_->ResetListed({Record(1, 1, {104})});
    QCOMPARE(RowRooms(*model_), QList<quint64>{1});
    // Same pointer: the reload neither copied nor rebuilt the held record.
    QCOMPARE(store_->Find(2), held);
    QVERIFY(!store_->IsListed(2));

    // The room comes back with news: it is listed and its holder hears what changed.
    QSignalSpy stored(store_.get(), &RoomStore::sig_roomChanged);
    room_info back = Record(2, 1, {104, 105, 107});
    // List returns true only when it adds the room to the list; a second call for the same room
    // returns false.
    QVERIFY(store_->List(back));
    QVERIFY(!store_->List(back));  // listed already
    QCOMPARE(RowRooms(*model_), (QList<quint64>{1, 2}));
    // One change signal naming Members alone: next to the held record, the only difference is
    // member 107.
    QCOMPARE(stored.count(), 1);
    QCOMPARE(stored.first().at(1).value<RoomStore::Fields>(), RoomStore::Fields(RoomStore::Members));

    // Released: a listed room stays, an unlisted one goes.
    store_->Release(2);
    store_->Release(3);
    QVERIFY(store_->IsListed(2));
    QVERIFY(!store_->Find(3));
    // Room 2 is no longer held, so unlisting it removes its record as well.
    store_->Unlist(2);
    QVERIFY(!store_->Find(2));
}

void TestRoomStore::unlistedRowsLeaveTheModel()
{
    store_->ResetListed({Record(1, 1, {104}), Record(2, 2, {107}), Record(3, 1, {104, 105}), Record(4, 2, {110, 111})});
    QSignalSpy removed(model_.get(), &QAbstractItemModel::rowsRemoved);
    // Rows below the removed one move up; room 4 goes from row 3 to row 2.
    store_->Unlist(3);
    QCOMPARE(RowRooms(*model_), (QList<quint64>{1, 2, 4}));
    QCOMPARE(model_->FindRow(4).row(), 2);
    // Rooms 2 and 4 belong to team 2; a count of three means each of them was removed with its own
    // signal, even though their rows were next to each other.
    store_->UnlistTeam(2);
    QCOMPARE(RowRooms(*model_), QList<quint64>{1});
    QCOMPARE(removed.count(), 3);
    QCOMPARE(model_->FindRow(1).row(), 0);
    QVERIFY(!model_->FindRow(2).isValid());
    // Clear empties both the rows and the listed count.
    store_->Clear();
    QCOMPARE(model_->rowCount(), 0);
    QCOMPARE(store_->ListedCount(), 0);
}

void TestRoomStore::requestsReachTheListOwner()
{
    store_->ResetListed({Record(1, 1, {104, 105}), Record(2, 1, {104})});
    QSignalSpy chats(store_.get(), &RoomStore::sig_chatRequested);
    QSignalSpy refreshes(store_.get(), &RoomStore::sig_refreshRequested);
    QSignalSpy unread(store_.get(), &RoomStore::sig_unreadChanged);
    QSignalSpy left(store_.get(), &RoomStore::sig_roomLeft);
    // Members match in any order, so {105, 104} finds room 1.
    const room_info* group = store_->FindGroupByMembers(1, {105, 104});
    QVERIFY(group);
    QCOMPARE(group->room, quint64(1));
    // The one-member room 2 is not matched as a group.
    QVERIFY(!store_->FindGroupByMembers(1, {104}));
    // Team 2 has no room with these members.
    QVERIFY(!store_->FindGroupByMembers(2, {104, 105}));
    // Each request or report emits its store signal once, checked by the counts below.
    store_->RequestChat(group->team, group->room, group->users, ChatOpenInfo(QStringLiteral("hi"), {}, 0));
    store_->RequestRefresh(2);
    store_->ReportUnreadChanged(2);
    store_->ReportLeft(1);
    QCOMPARE(chats.count(), 1);
    // The signal's second argument is the room and its fourth the open info.
    QCOMPARE(chats.first().at(1).toULongLong(), quint64(1));
    QCOMPARE(chats.first().at(3).value<ChatOpenInfo>().text, QStringLiteral("hi"));
    QCOMPARE(refreshes.count(), 1);
    QCOMPARE(unread.count(), 1);
    QCOMPARE(left.count(), 1);
}

QTEST_MAIN(TestRoomStore)
#include "tst_roomstore.moc"
