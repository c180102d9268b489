// Inviting people into a chat room against the local service over a real socket: who is left to
// invite, the listed room that already has the members, the request, the service's refusals and
// the question that sends again, the answers naming this room or another one, and a chooser or a
// window that is gone by the time the answer arrives.

#include "tests/chat/RoomActionFixture.h"

#include "chat/RoomMenuWidget.h"
#include "chat/UserListWidget.h"
#include "org/JoinOtherDlg.h"
#include "rooms/RoomListModel.h"
#include "tests/support/TimeFactor.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTimer>

using namespace RoomActionFixture;

namespace {

// 801 a group room of 102 and 104; 802 a one-to-one room with 105. The sample data adds 520 (a
// group room of 106 and 109) and 521 (the listed group room of 106, 108 and 109).
const QString kJoin801 = QStringLiteral("room/join/801");

QString JoinBody(const QStringList& users)
{
    return QStringLiteral("POST /v3/%1 {\"users\":[\"%2\"]}").arg(kJoin801, users.join(QStringLiteral("\",\"")));
}

LocalService::ScriptedAnswer Held(const LocalService::Response& response)
{
    LocalService::ScriptedAnswer held(response);
    held.mode = LocalService::Response::Hold;
    return held;
}

}  // namespace

class TestChatInvite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(world_.SetUp()); }
    void init();
    void cleanup() { world_.TearDown(); }

    void nobodyLeftSendsNothing_data();
    void nobodyLeftSendsNothing();
    void listedRoomWithTheMembersOpensAndTheChooserStays();
    void emptyChoiceAsksAgain();
    void requestAndListedRefresh();
    void sameRoomUnlistedAppendsTheMembers();
    void answerNamingAnotherRoom_data();
    void answerNamingAnotherRoom();
    void refusals_data();
    void refusals();
    void partlyRefusedAsksAndSendsAgain();
    void questionAfterTheWindowClosedSendsNothing();
    void chooserClosedWhileOut();
    void windowClosedByLogoutWhileOut();

private:
    // Runs the window's people chooser; `inside` runs in its modal loop with the chooser.
    void RunChooser(ChattingDlg* chat, const std::function<void(JoinOtherDlg*)>& inside);
    static void Choose(JoinOtherDlg* chooser, QVector<quint64> users) { emit chooser->sig_JoinUsers(users, chooser); }

    World world_;
};

void TestChatInvite::init()
{
    QVERIFY(world_.Reset(
        [this] {
            AddRoom(world_.service, RoomJson(801, 1, 2, {102, 104}), 40001, 3, {102, 104}, 40003);
            AddRoom(world_.service, RoomJson(802, 1, 1, {105}), 40101, 3, {105}, 40103);
        },
        802));
    QVERIFY(world_.rooms->HasRoom(520));
    QVERIFY(world_.rooms->HasRoom(521));
}

void TestChatInvite::RunChooser(ChattingDlg* chat, const std::function<void(JoinOtherDlg*)>& inside)
{
    QTimer::singleShot(0, chat, [chat, inside] {
        const QList<JoinOtherDlg*> choosers = chat->findChildren<JoinOtherDlg*>();
        QCOMPARE(choosers.size(), 1);
        JoinOtherDlg* chooser = choosers.first();
        QVERIFY(chooser->emitJoinSignal_);
        QVERIFY(chooser->windowTitle().startsWith(QStringLiteral("Invite people")));
        QCOMPARE(chooser->windowModality(), Qt::WindowModal);
        // One chooser per window: a second activation does nothing.
        QMetaObject::invokeMethod(chat, "OnJoinRoomAction");
        QCOMPARE(chat->findChildren<JoinOtherDlg*>().size(), 1);
        const QPointer<JoinOtherDlg> alive(chooser);
        inside(chooser);
        if (alive)
            alive->reject();
    });
    QMetaObject::invokeMethod(chat, "OnJoinRoomAction");
}

// ---- before anything is sent

void TestChatInvite::nobodyLeftSendsNothing_data()
{
    QTest::addColumn<QVector<quint64>>("users");
    QTest::newRow("members") << QVector<quint64>{102, 104};
    QTest::newRow("oneself") << QVector<quint64>{kMe};
    QTest::newRow("both") << QVector<quint64>{104, kMe};
}

void TestChatInvite::nobodyLeftSendsNothing()
{
    QFETCH(QVector<quint64>, users);
    ChattingDlg* chat = world_.Open(801);
    chat->OnDropUser(users);
    chat->InviteUsers(users, chat);
    // The short list asks for older messages when it comes to rest at the top (its own paging, on a
    // timer that may run out now): nothing else may reach the service once all is back.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(world_.Sent("*", QStringLiteral("(?!messages/801/).*")), QStringList());
    QVERIFY(world_.boxes.isEmpty());
    QCOMPARE(chat->room_().users, (QVector<quint64>{102, 104}));
}

void TestChatInvite::listedRoomWithTheMembersOpensAndTheChooserStays()
{
    ChattingDlg* chat = world_.Open(520);
    bool stayed = false;
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        Choose(chooser, {108, kMe});
        stayed = chooser->isVisible() && chooser->isEnabled();
    });
    QVERIFY(stayed);
    QVERIFY(world_.rooms->FindChattingDlg(521));
    QVERIFY(world_.Sent("POST", QStringLiteral("room/join/.*")).isEmpty());
    QVERIFY(world_.boxes.isEmpty());
    QCOMPARE(chat->room_().users, (QVector<quint64>{106, 109}));
    // The chooser is gone with its loop, and may open again.
    QVERIFY(chat->findChildren<JoinOtherDlg*>().isEmpty());
    int again = 0;
    RunChooser(chat, [&](JoinOtherDlg*) { ++again; });
    QCOMPARE(again, 1);
}

void TestChatInvite::emptyChoiceAsksAgain()
{
    ChattingDlg* chat = world_.Open(801);
    QWidget* parent = nullptr;
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        Choose(chooser, {});
        parent = chooser;
    });
    QCOMPARE(world_.BoxTexts(), QStringList{QStringLiteral("Notice / There is no selected user. Please try again.")});
    QCOMPARE(world_.boxes.first().parent, parent);
    QVERIFY(world_.Sent("POST", QStringLiteral("room/join/.*")).isEmpty());
}

// ---- answers

void TestChatInvite::requestAndListedRefresh()
{
    ChattingDlg* chat = world_.Open(801);
    bool disabledWhileOut = false;
    bool closedByDone = false;
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        const QPointer<JoinOtherDlg> alive(chooser);
        Choose(chooser, {105, 106});
        disabledWhileOut = !chooser->isEnabled();
        // Success ends the chooser (sig_Done with 1024).
        closedByDone = QTest::qWaitFor([&] { return !alive || !alive->isVisible(); }, 10000);
    });
    QVERIFY(disabledWhileOut);
    QVERIFY(closedByDone);
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")), QStringList{JoinBody({QStringLiteral("105"), QStringLiteral("106")})});
    QTRY_COMPARE(chat->room_().users, (QVector<quint64>{102, 104, 105, 106}));
    QCOMPARE(world_.Sent("GET", QStringLiteral("room/801")).size(), 1);
    QCOMPARE(world_.rooms->FindRoom(801)->users, (QVector<quint64>{102, 104, 105, 106}));
    QTRY_VERIFY(RoomRequests(world_.service).filter(QRegularExpression(QStringLiteral("^messages/801/20/2/"))).size() == 1);
    QVERIFY(world_.boxes.isEmpty());

    // A drop while the side menu is open refreshes its members.
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    const QPointer<RoomMenuWidget> menu(OpenWindow<RoomMenuWidget>());
    QVERIFY(menu);
    chat->OnDropUser({107});
    QTRY_COMPARE(world_.Sent("GET", QStringLiteral("room/801")).size(), 2);
    QTRY_COMPARE(chat->room_().users, (QVector<quint64>{102, 104, 105, 106, 107}));
    QVERIFY(menu);
    QCOMPARE(menu->GetUserList()->count(), 6);
}

void TestChatInvite::sameRoomUnlistedAppendsTheMembers()
{
    ChattingDlg* chat = world_.Open(801);
    world_.rooms->GetModel()->RemoveRoom(801);
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    const QPointer<RoomMenuWidget> menu(OpenWindow<RoomMenuWidget>());
    QVERIFY(menu);
    const QString before = chat->windowTitle();
    // The newer page waits: its answer makes the window ask the list for the unlisted room.
    world_.service.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/801/.*"), Held(LocalService::Response()));
    chat->OnDropUser({106, 102});
    QTRY_COMPARE(chat->room_().users, (QVector<quint64>{102, 104, 106}));
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")), QStringList{JoinBody({QStringLiteral("106")})});
    QTRY_VERIFY(!world_.Sent("GET", QStringLiteral("messages/801/20/2/.*")).isEmpty());
    QVERIFY(world_.Sent("GET", QStringLiteral("room/801")).isEmpty());
    QVERIFY(chat->windowTitle() != before);
    QVERIFY2(chat->windowTitle().contains(QStringLiteral("Sofia Rossi")), qPrintable(chat->windowTitle()));
    QCOMPARE(menu->GetUserList()->count(), 4);
}

void TestChatInvite::answerNamingAnotherRoom_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::newRow("a listed room") << true;
    QTest::newRow("the service's new group room") << false;
}

void TestChatInvite::answerNamingAnotherRoom()
{
    QFETCH(bool, scripted);
    ChattingDlg* chat = world_.Open(802);
    if (scripted) {
        world_.Script("POST", QStringLiteral("room/join/802"),
                      LocalService::Response::Json(QJsonObject{{QStringLiteral("room"), 507}}));
    }
    chat->OnDropUser({106});
    QTRY_COMPARE(world_.Sent("POST", QStringLiteral("room/join/802")).size(), 1);
    if (scripted) {
        // StartChat with room 507: the listed room's window opens.
        QTRY_VERIFY(world_.rooms->FindChattingDlg(507));
    } else {
        // The people meet in a new group room, which the list does not hold yet: it opens as the
        // service names it, and no further room is made.
        quint64 made = 0;
        for (const QJsonValue& room : world_.service.State().Data().value(QStringLiteral("rooms")).toArray()) {
            const QJsonObject record = room.toObject();
            if (record.value(QStringLiteral("users")).toArray() == QJsonArray{qint64(kMe), 105, 106})
                made = quint64(record.value(QStringLiteral("room")).toDouble());
        }
        QVERIFY(made != 0 && made != 802);
        QTRY_VERIFY(world_.rooms->FindChattingDlg(made));
        QCOMPARE(world_.rooms->FindChattingDlg(made)->room_().users, (QVector<quint64>{105, 106}));
        QVERIFY(world_.Sent("POST", QStringLiteral("room/1")).isEmpty());
    }
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(chat->room_().users, QVector<quint64>{105});
    QCOMPARE(chat->room_().roomtype, 1);
    QVERIFY(world_.Sent("GET", QStringLiteral("room/802")).isEmpty());
    QVERIFY(world_.boxes.isEmpty());
}

void TestChatInvite::refusals_data()
{
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("answer");
    QTest::addColumn<QString>("box");
    const QJsonObject none;
    QTest::newRow("413 with 50") << QVector<quint64>{105} << 413
                                 << QJsonObject{{QStringLiteral("max_usercount"), 50}}
                                 << QStringLiteral("Notice / You cannot invite more than 50 people.");
    QTest::newRow("413 without a maximum") << QVector<quint64>{105} << 413 << none
                                           << QStringLiteral("Notice / Too many users in room.");
    QTest::newRow("the service's limit") << QVector<quint64>{105, 106, 107} << 0 << none
                                         << QStringLiteral("Notice / You cannot invite more than 4 people.");
    QTest::newRow("403 refusing all") << QVector<quint64>{110, 111} << 0 << none
                                      << QStringLiteral("Notice / This user cannot be invited.");
    QTest::newRow("403 without users") << QVector<quint64>{105} << 403 << none
                                       << QStringLiteral("Notice / You do not have permission.");
    QTest::newRow("500") << QVector<quint64>{105} << 500 << none << QStringLiteral("Error / Unknown error has occurred.");
}

void TestChatInvite::refusals()
{
    QFETCH(QVector<quint64>, users);
    QFETCH(int, status);
    QFETCH(QJsonObject, answer);
    QFETCH(QString, box);
    world_.service.State().SetValue(QStringLiteral("chat_limits"), QJsonObject{{QStringLiteral("max_usercount"), 4}});
    if (status != 0)
        world_.Script("POST", kJoin801,
                      LocalService::Response::Error(status, status == 413 ? "max_usercount" : "forbidden", answer));
    ChattingDlg* chat = world_.Open(801);
    QWidget* parent = nullptr;
    bool enabledAtBox = false;
    world_.insideBox = [&](const msgbox_call& call) { enabledAtBox = call.parent->isEnabled(); };
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        parent = chooser;
        Choose(chooser, users);
        QVERIFY(QTest::qWaitFor([&] { return !world_.boxes.isEmpty(); }, 10000));
        QVERIFY(chooser->isVisible());
    });
    QCOMPARE(world_.BoxTexts(), QStringList{box});
    QCOMPARE(world_.boxes.first().parent, parent);
    QVERIFY(enabledAtBox);
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")).size(), 1);
    QCOMPARE(chat->room_().users, (QVector<quint64>{102, 104}));
}

void TestChatInvite::partlyRefusedAsksAndSendsAgain()
{
    ChattingDlg* chat = world_.Open(801);
    world_.answers = {QMessageBox::Yes};
    chat->OnDropUser({110, 105});
    QTRY_COMPARE(chat->room_().users, (QVector<quint64>{102, 104, 105}));
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")),
             (QStringList{JoinBody({QStringLiteral("110"), QStringLiteral("105")}), JoinBody({QStringLiteral("105")})}));
    QCOMPARE(world_.BoxTexts(),
             QStringList{QStringLiteral("Notice / Some people cannot be invited. Do you want to go on without them?")});
    QCOMPARE(world_.boxes.first().yes_text, QStringLiteral("Yes"));
    QCOMPARE(world_.boxes.first().no_text, QStringLiteral("No"));
    QCOMPARE(world_.boxes.first().parent, chat);

    // No sends nothing.
    world_.boxes.clear();
    world_.service.ClearRequests();
    world_.answers = {QMessageBox::No};
    chat->OnDropUser({111, 106});
    QTRY_COMPARE(world_.boxes.size(), 1);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")).size(), 1);
}

void TestChatInvite::questionAfterTheWindowClosedSendsNothing()
{
    QPointer<ChattingDlg> chat(world_.Open(801));
    world_.answers = {QMessageBox::Yes};
    world_.insideBox = [&](const msgbox_call&) {
        world_.host.signedIn = false;
        chat->close();
    };
    chat->OnDropUser({110, 105});
    QTRY_COMPARE(world_.boxes.size(), 1);
    QTRY_VERIFY(!chat);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(world_.Sent("POST", QStringLiteral("room/join/.*")).size(), 1);
}

void TestChatInvite::chooserClosedWhileOut()
{
    ChattingDlg* chat = world_.Open(801);
    world_.service.Script(Role::Edge, "POST", QStringLiteral("/v3/") + kJoin801,
                          Held(LocalService::Response::Error(413, "max_usercount",
                                                             QJsonObject{{QStringLiteral("max_usercount"), 50}})));
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        Choose(chooser, {105});
        QVERIFY(QTest::qWaitFor([&] { return !world_.Sent("POST", kJoin801).isEmpty(); }, 10000));
    });
    QVERIFY(chat->findChildren<JoinOtherDlg*>().isEmpty());
    world_.service.ReleaseHeld();
    QTRY_COMPARE(world_.boxes.size(), 1);
    QCOMPARE(world_.BoxTexts(), QStringList{QStringLiteral("Notice / You cannot invite more than 50 people.")});
    QCOMPARE(world_.boxes.first().parent, chat);
}

void TestChatInvite::windowClosedByLogoutWhileOut()
{
    QPointer<ChattingDlg> chat(world_.Open(801));
    world_.service.Script(Role::Edge, "POST", QStringLiteral("/v3/") + kJoin801,
                          Held(LocalService::Response::Json(QJsonObject{{QStringLiteral("room"), 801}})));
    RunChooser(chat, [&](JoinOtherDlg* chooser) {
        Choose(chooser, {105});
        QVERIFY(QTest::qWaitFor([&] { return !world_.Sent("POST", kJoin801).isEmpty(); }, 10000));
        world_.host.signedIn = false;
        chat->close();
    });
    QTRY_VERIFY(!chat);
    world_.service.ReleaseHeld();
    QVERIFY(WaitForRequestsBack());
    QVERIFY(world_.boxes.isEmpty());
    QCOMPARE(world_.rooms->FindRoom(801)->users, (QVector<quint64>{102, 104}));
}

QTEST_MAIN(TestChatInvite)
#include "tst_chatinvite.moc"
