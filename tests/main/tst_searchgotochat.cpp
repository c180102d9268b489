// Rooms opened by their id before the conversations list was ever shown (it loads its rooms on its
// first show), in a signed-in main window against the local service: "Goto Chat" on a message hit
// of the unified search window, and the other roads that name a room (the top bar's opener of
// popups and the read view, the file windows, the colleague windows, a chat window's request). Each opens
// the chat window of that very room from its record; none asks the service for a new room.

#include "tests/main/HeadFixture.h"

#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "feed/tab/MainFeedWidget.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "rooms/RoomStore.h"
#include "search/MsgReadView.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRetMsgWidget.h"
#include "search/SearchWidget.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>

using namespace HeadFixture;

namespace {

// A generous wait for an answer of the service: a loaded machine can take seconds.
const int kAnswerMs = 30000 * TimeFactor();

feedgroups_info Group(quint64 team, quint64 index)
{
    feedgroups_info group;
    group.team = team;
    group.feedgroup = index;
    group.groupname = QStringLiteral("Group %1").arg(index);
    return group;
}

QList<ChattingDlg*> ChatWindows()
{
    return Windows<ChattingDlg>();
}

// What a test row does to open the room.
using Road = std::function<void(RoomListDlg*)>;

// Runs an event loop of its own, as a modal box does, until condition() holds or the time is up:
// what was deleted later in the event that runs it stays until that event returns.
bool RunModalLoopUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!condition())
        loop.exec();
    return condition();
}

// Calls `run` when the watched object gets an event of the type (and lets the event through).
class OnEvent : public QObject
{
public:
    OnEvent(QEvent::Type type, std::function<void()> run) : type_(type), run_(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            run_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

}  // namespace

Q_DECLARE_METATYPE(Road)

class TestSearchGotoChat : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;

    // Requests that ask the service to make a room ("POST /v3/room/<team>").
    int RoomsMade() const { return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/[0-9]+")).size(); }
    int RoomAsked(quint64 room) const
    {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/%1").arg(room)).size();
    }
    int ServiceRoomState(quint64 room)
    {
        for (const QJsonValue& value : service_.State().Data().value(QStringLiteral("rooms")).toArray()) {
            if (quint64(value.toObject().value(QStringLiteral("room")).toDouble()) == room)
                return value.toObject().value(QStringLiteral("state")).toInt();
        }
        return -1;
    }
    // A window whose messages have loaded asks the list to list its room; the answer of a room the
    // user left earlier leaves the window open.
    static void ExpectStaysOpenOnceListed(RoomListDlg* rooms, const QPointer<ChattingDlg>& chat, quint64 room)
    {
        QTRY_VERIFY_WITH_TIMEOUT(rooms->HasRoom(room), kAnswerMs);
        QVERIFY2(chat, "the window closed when its room was listed");
        QVERIFY(chat->isVisible());
        QCOMPARE(rooms->FindChattingDlg(room), chat.data());
    }

    // Signed in; the conversations list is never shown (each test checks that its room is not
    // listed).
    RoomListDlg* SignedIn()
    {
        SignedInSession(service_);
        return Main()->GetRoomListDlg();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        boxes_.shown.clear();
    }

    void cleanup()
    {
        for (SearchWidget* search : Windows<SearchWidget>())
            delete search;
        SignOut();
        QTRY_VERIFY(ChatWindows().isEmpty());
    }

    void cleanupTestCase()
    {
        EndTestCase(service_);
    }

    void gotoChatOpensTheRoomOfTheHit_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<quint64>("room");
        QTest::addColumn<int>("roomtype");
        QTest::addColumn<int>("state");
        QTest::newRow("group room") << QStringLiteral("planning session") << quint64(504) << 2 << 1;
        QTest::newRow("one-to-one room") << QStringLiteral("release plan") << quint64(502) << 1 << 1;
        QTest::newRow("one-to-one room the user left") << QStringLiteral("offsite") << quint64(505) << 1 << 0;
    }

    void gotoChatOpensTheRoomOfTheHit()
    {
        QFETCH(QString, word);
        QFETCH(quint64, room);
        QFETCH(int, roomtype);
        QFETCH(int, state);
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        QVERIFY(!rooms->isVisible());
        QVERIFY(!rooms->HasRoom(room));
        // Hits of left rooms are offered when the user shows them.
        UserConfig::GetInstance()->SetShowExitRoom(state == 0);
        Head()->GetFeedTab()->SetFeedGroupList({Group(1, 71)}, 1, 0);
        Head()->ShowSearchWidget(2, word, 1);
        QCOMPARE(Windows<SearchWidget>().size(), 1);
        const QPointer<SearchWidget> search = Windows<SearchWidget>().first();
        SearchRetMsgWidget* pane = search->GetMsgPane();
        QTRY_COMPARE_WITH_TIMEOUT(pane->GetList()->count(), 1, kAnswerMs);
        QCOMPARE(pane->GetList()->HitAt(0)->room, room);
        // The hit's room comes from the service; its conversation shows.
        QTRY_VERIFY_WITH_TIMEOUT(pane->GetReadView(), kAnswerMs);
        QCOMPARE(pane->GetReadView()->Room().room, room);
        QVERIFY(pane->GetForm().linkButton_->isVisible());
        service_.ClearRequests();

        QTest::mouseClick(pane->GetForm().linkButton_, Qt::LeftButton);
        QTRY_VERIFY(!search);
        QTRY_VERIFY_WITH_TIMEOUT(rooms->FindChattingDlg(room), kAnswerMs);
        const QPointer<ChattingDlg> chat = rooms->FindChattingDlg(room);
        QVERIFY(chat->isVisible());
        QCOMPARE(chat->room_().room, room);
        QCOMPARE(chat->room_().roomtype, roomtype);
        QCOMPARE(chat->room_().state, state);
        QCOMPARE(ChatWindows(), QList<ChattingDlg*>{chat.data()});
        // It loads its own messages; nothing else is asked, the room least of all.
        QTRY_VERIFY_WITH_TIMEOUT(
            !service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/%1/.*").arg(room)).isEmpty(), kAnswerMs);
        ExpectStaysOpenOnceListed(rooms, chat, room);
        QCOMPARE(RoomsMade(), 0);
        QCOMPARE(ServiceRoomState(room), state);
    }

    // The other roads that open a room by its id, before the list was shown: the room's record
    // comes from the service, the room opens as it is, and a second opening reuses the window.
    void otherRoadsOpenTheRoomAsItIs_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<quint64>("room");
        QTest::addColumn<int>("state");
        // Message popups and the read view's messages open through the top bar.
        QTest::newRow("top bar (popups, read view)") << Road([](RoomListDlg*) { HeadWidget::OpenChatRoom(504, 8601); })
                                                     << quint64(504) << 1;
        QTest::newRow("file window's \"Go to chat\"") << Road([](RoomListDlg*) {
            OrgSession::GetInstance()->GetProvider()->OpenChatRoomAt(502, 9005);
        }) << quint64(502) << 1;
        QTest::newRow("the colleague windows' room opener") << Road([](RoomListDlg*) { OrgSession::GetInstance()->OpenChatRoom(505); })
                                                            << quint64(505) << 0;
        // A chat window names another room (the service's answer to an invitation).
        QTest::newRow("chat window's request") << Road([](RoomListDlg* rooms) {
            rooms->GetStore()->RequestChat(1, 507, {101, 104, 106, 109}, ChatOpenInfo());
        }) << quint64(507) << 1;
    }

    void otherRoadsOpenTheRoomAsItIs()
    {
        QFETCH(Road, road);
        QFETCH(quint64, room);
        QFETCH(int, state);
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        QVERIFY(!rooms->isVisible());
        QVERIFY(!rooms->HasRoom(room));
        service_.ClearRequests();
        road(rooms);
        QTRY_VERIFY_WITH_TIMEOUT(rooms->FindChattingDlg(room), kAnswerMs);
        const QPointer<ChattingDlg> chat = rooms->FindChattingDlg(room);
        QVERIFY(chat->isVisible());
        QCOMPARE(chat->room_().room, room);
        QCOMPARE(chat->room_().state, state);
        QVERIFY(RoomAsked(room) >= 1);
        ExpectStaysOpenOnceListed(rooms, chat, room);
        // Again: the window that holds the room is reused.
        road(rooms);
        QCOMPARE(rooms->FindChattingDlg(room), chat.data());
        QCOMPARE(ChatWindows(), QList<ChattingDlg*>{chat.data()});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(RoomsMade(), 0);
        QCOMPARE(ServiceRoomState(room), state);
    }

    // The conversations list goes some event-loop turns after the session's end emptied the rooms
    // (a modal box of the log-out, the favourites' save): a room answer that reaches it then, or
    // one that it asks for then, is dropped, and the next sign-in lists nothing of that session.
    void roomAnswersOfAnEndedSessionAreDropped_data()
    {
        // 0: the room's answer is on its way at the end; 1: the room, 2: every room, asked for
        // after the end.
        QTest::addColumn<int>("asked");
        QTest::newRow("answer on its way at the end") << 0;
        QTest::newRow("room asked after the end") << 1;
        QTest::newRow("list loaded after the end") << 2;
    }

    void roomAnswersOfAnEndedSessionAreDropped()
    {
        QFETCH(int, asked);
        const bool askedBefore = asked == 0;
        const quint64 room = 504;
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        RoomStore* store = rooms->GetStore();
        QVERIFY(!store->IsListed(room));
        if (askedBefore) {
            LocalService::ScriptedAnswer held(LocalService::Response::Json(QJsonObject{
                {QStringLiteral("room"), 504}, {QStringLiteral("team"), 1}, {QStringLiteral("roomtype"), 2},
                {QStringLiteral("state"), 1}, {QStringLiteral("users"), QJsonArray{101, 104, 105, 108}}}));
            held.mode = LocalService::Response::Hold;
            held.times = 1;
            service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/%1").arg(room), held);
            // An open chat window's room that is not listed asks the list to list it.
            store->RequestRefresh(room);
            QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, kAnswerMs);
        }
        // Otherwise the room is asked for as the list closes, after the rooms were emptied and
        // while the session's token still holds.
        OnEvent atClose(QEvent::Close, [&] {
            if (asked == 1)
                store->RequestRefresh(room);
            else if (asked == 2)
                rooms->ReloadRooms();
        });
        rooms->installEventFilter(&atClose);
        // The log-out that cannot reach the service: its box comes at once, inside the event
        // that ended the session.
        const QPointer<RoomListDlg> old(rooms);
        bool boxShown = false;
        bool listStayed = false;
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            boxShown = true;
            if (askedBefore)
                service_.ReleaseHeld();
            RunModalLoopUntil([&] { return store->IsListed(room) || !old || !old->IsRequestPending(); }, kAnswerMs);
            listStayed = old && !old->IsRequestPending();
            return QMessageBox::Ok;
        });
        bool ended = false;
        QTimer::singleShot(0, Main(), [&] {
            Main()->EndSession();
            Main()->AfterLogOut(MainWindow::logout_network, QStringLiteral("test"));
            ended = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 20000);
        boxes_.Install();
        QVERIFY(boxShown);
        QVERIFY(listStayed);
        QVERIFY(!store->IsListed(room));
        QTRY_VERIFY(!old);
        if (LoginDlg* dialog = LoginDlg::FindInstance())
            dialog->hide();

        // The next session's list starts without the room.
        RoomListDlg* next = SignedIn();
        QVERIFY(next);
        QCOMPARE(next->GetStore(), store);
        QVERIFY(!next->HasRoom(room));
        QCOMPARE(store->ListedCount(), 0);
    }

    // A room the service does not know opens nothing and asks for no new room.
    void unknownRoomOpensNothing()
    {
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        service_.ClearRequests();
        QVERIFY(!rooms->OpenChatRoom(999, false, ChatOpenInfo()));
        QTRY_COMPARE_WITH_TIMEOUT(RoomAsked(999), 1, kAnswerMs);
        // The service's answer (no such room) has been handled.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(ChatWindows().isEmpty());
        QCOMPARE(RoomsMade(), 0);
        QVERIFY(boxes_.shown.isEmpty());
    }
};

QTEST_MAIN(TestSearchGotoChat)
#include "tst_searchgotochat.moc"
