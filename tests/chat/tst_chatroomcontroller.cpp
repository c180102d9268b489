// The chat window's room controller without a window: the room held in the list's store or in a
// store of the owner's own, and what the accepted room actions change there (alert, name, leaving
// and the answer after it, the group room an invitation would give), each reported as the list
// hears it.

#include "chat/ChatRoomActions.h"
#include "events/AlertStore.h"
#include "rooms/RoomStore.h"

#include <QtTest/QtTest>
#include <QtWidgets/QWidget>

#include <memory>

namespace {

// The room type follows the member count: 1 for exactly one user, 2 otherwise. The name is "room
// <id>" and the state defaults to 1. For example, Room(501, 1, {102}) gives type 1 named "room
// 501".
room_info Room(quint64 room, quint64 team, const QVector<quint64>& users, int state = 1)
{
    room_info info;
    info.room = room;
    info.team = team;
    info.roomtype = users.size() == 1 ? 1 : 2;
    info.users = users;
    info.state = state;
    info.name = QStringLiteral("room %1").arg(room);
    return info;
}

}  // namespace

// Every test gets a fresh list store from init(). owner_ outlives the tests and parents any store
// a controller creates for itself.
class TestChatRoomController : public QObject
{
    Q_OBJECT

    QObject owner_;
    // Recreated for each test, so no room or signal state carries over.
    std::unique_ptr<RoomStore> list_;

private slots:
    void init()
    {
        // The alert store is a singleton and is reset so alert checks start from its default.
        AlertStore::GetInstance()->Reset();
        list_ = std::make_unique<RoomStore>();
        // The three listed rooms have one, two and three members.
        // inviteOpensTheGroupThatHasTheMembers relies on 503 being the only three-member room.
        list_->ResetListed({Room(501, 1, {102}), Room(502, 1, {102, 103}), Room(503, 1, {102, 103, 104})});
    }

    void cleanup() { list_.reset(); }

    void holdsTheRoomInTheListsStore()
    {
        {
            ChatRoomActions rooms(1, &owner_);
            QCOMPARE(rooms.Room().team, quint64(1));
            QCOMPARE(rooms.Room().room, quint64(0));
            // A room the list does not know is held until the window lets go.
            rooms.SetRoom(list_.get(), Room(600, 1, {105}));
            QCOMPARE(rooms.Store(), list_.get());
            QCOMPARE(rooms.Room().room, quint64(600));
            QVERIFY(list_->Find(600));
            QVERIFY(!rooms.IsListed(600));
        }
        // The block's end destroyed the controller, and that took room 600 out of the list's
        // store.
        QVERIFY(!list_->Find(600));

        // Without the list's store, a store of the owner's own, kept for the next room.
        ChatRoomActions own(1, &owner_);
        // With a null store, the controller creates its own store, parented to owner_.
        own.SetRoom(nullptr, Room(601, 1, {105}));
        RoomStore* store = own.Store();
        QVERIFY(store != list_.get());
        QCOMPARE(store->parent(), &owner_);
        // A second room reuses that store and drops the previous room, 601, from it.
        own.SetRoom(nullptr, Room(602, 1, {106}));
        QCOMPARE(own.Store(), store);
        QCOMPARE(own.Room().room, quint64(602));
        QVERIFY(!store->Find(601));
    }

    void updatesOnlyTheHeldRoom()
    {
        ChatRoomActions rooms(1, &owner_);
        rooms.SetRoom(list_.get(), *list_->Find(502));
        QSignalSpy changed(list_.get(), &RoomStore::sig_roomChanged);
        room_info other = Room(501, 1, {102});
        other.name = QStringLiteral("elsewhere");
        // An update for a different room id (501 while 502 is held) is ignored and emits nothing.
        rooms.Update(other, RoomStore::Name);
        QCOMPARE(changed.count(), 0);
        room_info renamed = rooms.Room();
        renamed.name = QStringLiteral("Platform");
        rooms.Update(renamed, RoomStore::Name);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list_->Find(502)->name, QStringLiteral("Platform"));
    }

    void acceptedActions()
    {
        ChatRoomActions rooms(1, &owner_);
        rooms.SetRoom(list_.get(), *list_->Find(502));
        QSignalSpy unread(list_.get(), &RoomStore::sig_unreadChanged);

        // AlertRequest is static and only copies the room and the alert value into a request.
        QCOMPARE(ChatRoomActions::AlertRequest(502, 0).room, quint64(502));
        QCOMPARE(ChatRoomActions::AlertRequest(502, 0).alert, 0);
        rooms.ApplyAlert(502, 0);
        QVERIFY(!AlertStore::GetInstance()->IsRoomAlertOn(502));
        QCOMPARE(list_->Find(502)->alert, 0);
        rooms.ApplyAlert(502, 1);
        QVERIFY(AlertStore::GetInstance()->IsRoomAlertOn(502));
        QCOMPARE(list_->Find(502)->alert, 1);

        rooms.ApplyName(QStringLiteral("Review"));
        QCOMPARE(list_->Find(502)->name, QStringLiteral("Review"));
        // Three emissions: one for each of the two alert changes and one for the rename.
        QCOMPARE(unread.count(), 3);

        rooms.ApplyLeft();
        QCOMPARE(list_->Find(502)->state, 0);
    }

    void answerAfterTheLeave_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("state");
        // Rows give the result code, whether the window should close, and the state of room 503
        // afterwards. Only an answered refresh, result 0, writes the service's state 3.
        QTest::newRow("answered") << 0 << true << 3;
        QTest::newRow("gone") << 404 << true << 1;
        QTest::newRow("failed") << 500 << false << 1;
    }

    void answerAfterTheLeave()
    {
        QFETCH(int, result);
        QFETCH(bool, closes);
        QFETCH(int, state);
        ChatRoomActions rooms(1, &owner_);
        rooms.SetRoom(list_.get(), *list_->Find(503));
        QSignalSpy left(list_.get(), &RoomStore::sig_roomLeft);
        get_room_Ret ret;
        ret.http_result = result;
        ret.arg.room = 503;
        if (result == 0) {
            ret.room = Room(503, 1, {102, 103, 104}, 3);
            ret.room.name = QStringLiteral("after");
        }
        // A 404 closes the window but leaves 503 in the store with state 1. A 500 keeps the window
        // open.
        QCOMPARE(rooms.ApplyLeftAnswer(ret), closes);
        // The list hears that the service no longer knows the room (and removes it itself).
        QCOMPARE(left.count(), result == 404 ? 1 : 0);
        QCOMPARE(list_->Find(503)->state, state);
    }

    void closeAfterLeaveRefreshesTheList()
    {
        QWidget window;
        window.show();
        QSignalSpy refresh(list_.get(), &RoomStore::sig_refreshViewRequested);
        // Hides the given window and asks the list for one refresh of its view.
        ChatRoomActions::CloseAfterLeave(&window, list_.get());
        QVERIFY(!window.isVisible());
        QCOMPARE(refresh.count(), 1);
    }

    void inviteOpensTheGroupThatHasTheMembers()
    {
        ChatRoomActions rooms(1, &owner_);
        rooms.SetRoom(list_.get(), *list_->Find(502));
        QSignalSpy chat(list_.get(), &RoomStore::sig_chatRequested);
        // No room has members 102 and 105, so nothing is asked.
        QVERIFY(!rooms.OpenRoomWithMembers({102, 105}));
        QCOMPARE(chat.count(), 0);
        // The members are given in a different order, yet they still match room 503, so order does
        // not matter. The requested room id is the signal's second argument.
        QVERIFY(rooms.OpenRoomWithMembers({104, 103, 102}));
        QCOMPARE(chat.count(), 1);
        QCOMPARE(chat.first().at(1).toULongLong(), quint64(503));
    }
};

QTEST_MAIN(TestChatRoomController)
#include "tst_chatroomcontroller.moc"
