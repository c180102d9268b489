// Chats with several colleagues started from the colleague window (its menu's "Chatting" on the
// selected people, and a department hit of its search), in a signed-in main window against the
// local service, while the conversations list has never been shown (it loads its rooms on its
// first show) and after it was. The group room these people already have opens; only people
// without one get a new room. The list loads its rooms once, also when it is shown meanwhile or
// asked twice, and a chat still waiting at the sign-out asks nothing.

#include "tests/main/HeadFixture.h"
#include "tests/support/RequestsBack.h"

#include "chat/ChattingDlg.h"
#include "chat/QuickChatListWidget.h"
#include "chat/RoomListDlg.h"
#include "main/ChangeViewWidget.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentTree.h"
#include "org/TeamPool.h"
#include "rooms/RoomStore.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <functional>

using namespace HeadFixture;

namespace {

// A generous wait for an answer of the service: a loaded machine can take seconds.
const int kAnswerMs = 30000 * TimeFactor();

QList<ChattingDlg*> ChatWindows()
{
    return Windows<ChattingDlg>();
}

ChangeViewWidget* View()
{
    return Main()->GetChangeViewWidget();
}

DepartmentDlg* Colleagues()
{
    return View() ? View()->GetDepartmentDlg() : nullptr;
}

// The colleague tree's menu opened on the people (their rows selected), "Chatting" chosen.
void ChatFromMenu(quint64 team, const QVector<quint64>& users)
{
    DepartmentDlg* page = Colleagues();
    DepartmentTree* tree = page->GetTree();
    tree->clearSelection();
    QTreeWidgetItem* last = nullptr;
    for (const quint64 user : users) {
        const user_info* record = TeamPool::GetUser(team, user, 0);
        QVERIFY(record);
        last = tree->FindUserItem(team, user, record->organization_index);
        QVERIFY2(last, qPrintable(QStringLiteral("no row of %1").arg(user)));
        last->setSelected(true);
    }
    tree->scrollToItem(last);
    page->OnDepartmentRButtonClick(tree->viewport()->mapToGlobal(tree->visualItemRect(last).center()), last);
    QMenu* menu = page->findChild<QMenu*>(QStringLiteral("menu_"));
    QVERIFY(menu);
    QAction* chatting = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Chatting"))
            chatting = action;
    }
    QVERIFY(chatting);
    menu->hide();
    chatting->trigger();
}

// The colleague search's hit of the department, chosen (the user's setting: a hit starts a chat).
void ChatFromSearch(const QString& department)
{
    DepartmentDlg* page = Colleagues();
    auto* edit = page->findChild<QLineEdit*>(QStringLiteral("searchEdit_"));
    QVERIFY(edit);
    edit->setText(department);
    auto* hits = page->findChild<QuickChatListWidget*>();
    QVERIFY(hits);
    QListWidgetItem* hit = nullptr;
    for (int i = 0; i < hits->count(); ++i) {
        if (hits->item(i)->text() == department)
            hit = hits->item(i);
    }
    QVERIFY2(hit, qPrintable(department));
    emit hits->itemDoubleClicked(hit);
}

// How a test row starts the chat.
using Road = std::function<void()>;

}  // namespace

Q_DECLARE_METATYPE(Road)

class TestColleagueGroupChat : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;

    // Requests that ask the service to make a room ("POST /v3/room/<team>").
    int RoomsMade() const { return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/[0-9]+")).size(); }
    int RoomLoads() const { return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/rooms")).size(); }
    int RoomCount() { return service_.State().Data().value(QStringLiteral("rooms")).toArray().size(); }

    // Signed in with the colleague window shown on the colleague tree; the conversations list
    // never shown.
    RoomListDlg* SignedIn()
    {
        SignedInSession(service_);
        if (!QTest::qWaitFor([] { return Colleagues() && Colleagues()->HasTreeItems(); }, kAnswerMs))
            return nullptr;
        View()->show();
        // A hit of the colleague search starts a chat with its people.
        UserConfig::GetInstance()->SetOrgSuggestChatting(true);
        RoomListDlg* rooms = View()->GetRoomListDlg();
        return Colleagues()->isVisible() && !rooms->isVisible() ? rooms : nullptr;
    }

    // The conversations list shown, its rooms loaded, then the colleague tree shown again.
    bool ShowList(RoomListDlg* rooms)
    {
        View()->SelectView(1);
        const bool loaded = rooms->isVisible() && QTest::qWaitFor([&] { return rooms->HasRoom(504); }, kAnswerMs) &&
                            QTest::qWaitFor([&] { return !rooms->IsRequestPending(); }, kAnswerMs);
        View()->SelectView(0);
        return loaded && Colleagues()->isVisible();
    }

    // Nothing more of the list on its way: the windows it opened have asked for their rooms.
    void Settle(RoomListDlg* rooms)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!rooms->IsRequestPending(), kAnswerMs);
        // A callback may ask again a turn later: every request of this thread is back first.
        QVERIFY(WaitForRequestsBack([this] { return service_.HeldCount(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!rooms->IsRequestPending(), kAnswerMs);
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
        service_.ClearScripts();
        service_.ReleaseHeld();
        SignOut();
        QTRY_VERIFY(ChatWindows().isEmpty());
    }

    void cleanupTestCase()
    {
        EndTestCase(service_);
    }

    void peopleWithARoomOpenItAndOthersGetOne_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<quint64>("room");  // 0: they share no room
        QTest::addColumn<bool>("listShown");
        const struct
        {
            const char* name;
            Road road;
            quint64 room;
        } roads[] = {
            // Liam O'Connor, Wei Chen and Omar Haddad: room 504 with Mina.
            {"menu, the members of 504", [] { ChatFromMenu(1, {104, 105, 108}); }, 504},
            {"menu, people without a room", [] { ChatFromMenu(1, {103, 104, 106}); }, 0},
            // Partner Desk of the second team: Kim Seo-yeon, Lukas Novak and Ana Souza, room 503.
            {"search, the members of 503", [] { ChatFromSearch(QStringLiteral("Partner Desk")); }, 503},
            {"search, people without a room", [] { ChatFromSearch(QStringLiteral("Client Platform")); }, 0},
        };
        for (const auto& road : roads) {
            QTest::newRow(road.name) << road.road << road.room << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, list shown").arg(QLatin1String(road.name))))
                << road.road << road.room << true;
        }
    }

    void peopleWithARoomOpenItAndOthersGetOne()
    {
        QFETCH(Road, road);
        QFETCH(quint64, room);
        QFETCH(bool, listShown);
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        QVERIFY(rooms->GetStore()->ListedCount() == 0);
        if (listShown)
            QVERIFY(ShowList(rooms));
        const int roomsBefore = RoomCount();
        service_.ClearRequests();

        road();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(ChatWindows().size(), 1, kAnswerMs);
        const QPointer<ChattingDlg> chat = ChatWindows().first();
        QVERIFY(chat->isVisible());
        Settle(rooms);
        if (room != 0) {
            QCOMPARE(chat->room_().room, room);
            QCOMPARE(rooms->FindChattingDlg(room), chat.data());
            QCOMPARE(RoomsMade(), 0);
            QCOMPARE(RoomCount(), roomsBefore);
        } else {
            QCOMPARE(RoomsMade(), 1);
            QCOMPARE(RoomCount(), roomsBefore + 1);
            QVERIFY(chat->room_().room > 0);
            QCOMPARE(chat->room_().roomtype, 2);
        }
        // The list that was never shown loaded its rooms for the chat, once.
        QCOMPARE(RoomLoads(), listShown ? 0 : 1);
        QCOMPARE(ChatWindows().size(), 1);
        QVERIFY(boxes_.shown.isEmpty());
        QVERIFY(!rooms->isVisible());
    }

    // While the list's first load is on its way: the list shown, the same people asked again, other
    // people asked: one load; each chat is started once, with the answer.
    void chatsWaitingForTheLoadStartOnce_data()
    {
        QTest::addColumn<bool>("showMeanwhile");
        QTest::newRow("the list shown meanwhile") << true;
        QTest::newRow("the list not shown") << false;
    }

    void chatsWaitingForTheLoadStartOnce()
    {
        QFETCH(bool, showMeanwhile);
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        service_.ClearRequests();
        HoldRoomLoad();
        ChatFromMenu(1, {104, 105, 108});
        ChatFromMenu(1, {103, 104, 106});
        // Asked again (a second click on the same people).
        ChatFromMenu(1, {108, 104, 105});
        ChatFromMenu(1, {106, 103, 104});
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, kAnswerMs);
        if (showMeanwhile) {
            View()->SelectView(1);
            QVERIFY(rooms->isVisible());
            QCOMPARE(RoomLoads(), 1);
        }
        // Whatever the chats sent besides the held load has come back.
        QVERIFY(WaitForRequestsBack([this] { return service_.HeldCount(); }));
        QVERIFY(ChatWindows().isEmpty());
        QCOMPARE(RoomsMade(), 0);
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(ChatWindows().size(), 2, kAnswerMs);
        Settle(rooms);
        QCOMPARE(RoomLoads(), 1);
        QCOMPARE(RoomsMade(), 1);
        QVERIFY(rooms->FindChattingDlg(504));
        QVERIFY(rooms->HasRoom(504));
    }

    // A load that fails leaves the chat as it was without it: a new room is asked for. The list
    // tries again at the next chat.
    void failedLoadAsksForANewRoom()
    {
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        LocalService::ScriptedAnswer failure(LocalService::Response::Error(500, "server_error"));
        failure.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms"), failure);
        service_.ClearRequests();
        ChatFromMenu(1, {104, 105, 108});
        QTRY_COMPARE_WITH_TIMEOUT(ChatWindows().size(), 1, kAnswerMs);
        Settle(rooms);
        QCOMPARE(RoomLoads(), 1);
        QCOMPARE(RoomsMade(), 1);
        const quint64 made = ChatWindows().first()->room_().room;
        QVERIFY(made != 504);
        QVERIFY(boxes_.shown.isEmpty());

        // The next chat loads the rooms again and opens a room of theirs (the newest, the one just
        // made) without asking for another.
        ChatWindows().first()->close();
        QTRY_VERIFY(ChatWindows().isEmpty());
        service_.ClearRequests();
        ChatFromMenu(1, {104, 105, 108});
        QTRY_COMPARE_WITH_TIMEOUT(ChatWindows().size(), 1, kAnswerMs);
        Settle(rooms);
        QCOMPARE(RoomLoads(), 1);
        QCOMPARE(RoomsMade(), 0);
        QVERIFY(rooms->HasRoom(504));
        QCOMPARE(ChatWindows().first()->room_().room, made);
    }

    // Signed out while the chats wait for the rooms: the list that stays some event-loop turns
    // opens nothing and asks nothing more, also when asked for a chat then.
    void chatsWaitingAtTheSignOutAskNothing()
    {
        RoomListDlg* rooms = SignedIn();
        QVERIFY(rooms);
        RoomStore* store = rooms->GetStore();
        const QPointer<RoomListDlg> old(rooms);
        service_.ClearRequests();
        HoldRoomLoad();
        ChatFromMenu(1, {104, 105, 108});
        ChatFromMenu(1, {103, 104, 106});
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, kAnswerMs);
        QVERIFY(old->IsRequestPending());
        // The store's clear comes first in the session's end; the list goes later.
        store->Clear();
        QVERIFY(!old->IsRequestPending());
        old->StartChat(1, 0, {104, 105, 108}, ChatOpenInfo());
        old->StartChat(1, 0, {103, 106}, ChatOpenInfo());
        QVERIFY(!old->IsRequestPending());
        SignOut();
        service_.ReleaseHeld();
        QTRY_VERIFY(!old);
        // The released load's answer has been handled (or dropped with its list).
        QVERIFY(WaitForRequestsBack());
        QVERIFY(ChatWindows().isEmpty());
        QCOMPARE(RoomsMade(), 0);
        QCOMPARE(RoomLoads(), 1);
        QVERIFY(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/[0-9]+")).isEmpty());
        QCOMPARE(store->ListedCount(), 0);
    }

private:
    // The next load of the rooms waits until released, then names room 504 alone.
    void HoldRoomLoad()
    {
        const QJsonObject room504{{QStringLiteral("room"), 504},
                                  {QStringLiteral("team"), 1},
                                  {QStringLiteral("roomtype"), 2},
                                  {QStringLiteral("state"), 1},
                                  {QStringLiteral("alert"), 1},
                                  {QStringLiteral("users"), QJsonArray{104, 105, 108}}};
        LocalService::ScriptedAnswer held(
            LocalService::Response::Json(QJsonObject{{QStringLiteral("rooms"), QJsonArray{room504}}}));
        held.mode = LocalService::Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/rooms"), held);
    }
};

QTEST_MAIN(TestColleagueGroupChat)
#include "tst_colleaguegroupchat.moc"
