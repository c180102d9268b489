// The chat window's actions on its room against the local service over a real socket: the side
// menu (toggle, size and place, closed by leaving), notifications on and off, renaming, leaving in
// each edition with its refresh and failures, the in-room search, the shared files and profiles.

#include "tests/chat/RoomActionFixture.h"
#include "tests/support/PaintRecorder.h"

#include "chat/RoomMenuWidget.h"
#include "chat/UserListWidget.h"
#include "events/AlertStore.h"
#include "rooms/RoomListModel.h"
#include "chat/RoomSearchOpener.h"
#include "search/RoomSearchWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/SimpleTextEditDlg.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QAction>
#include <QtWidgets/QPushButton>

using namespace RoomActionFixture;

namespace {

// 701 a group room without a name; 702 a group room whose name needs encoding in a path.
const QString kOddName = QStringLiteral("a/b?c#d e");
// Each of '/', '?', '#' and the space is percent-encoded here, e.g. '/' becomes %2F. The leave
// rows compare the DELETE target against this text, so a path or query built from kOddName has to
// carry it in exactly this form.
const QString kOddEncoded = QStringLiteral("a%2Fb%3Fc%23d%20e");

}  // namespace

// Each test starts from Reset(1) in init() and ends with world_.TearDown() in cleanup(). The
// service, the session calls, the host events, the room list and the recorded message boxes all
// live in world_.
class TestChatRoomActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The world is set up once for the whole case. Reset and TearDown then run around every
        // test.
        QVERIFY(world_.SetUp());
        // Clicks on a window's searchButton_ then build real RoomSearchWidget windows, which
        // searchReplacedOnEveryActivation finds among the top-level widgets.
        RoomSearchOpener::SetMaker(&RoomSearchWidget::MakeFor);
    }
    // Edition type 1 is the default. leave() calls Reset again with the edition of its own row.
    void init() { QVERIFY(Reset(1)); }
    void cleanup() { world_.TearDown(); }

    void sideMenuTogglesWithItsSizeAndPlace();
    void sideMenuButtonsReachTheWindow();
    void notifications_data();
    void notifications();
    void quickTogglesSendTheStoredValue();
    void rename_data();
    void rename();
    void leave_data();
    void leave();
    void leaveRefreshFailingKeepsTheRoomLeft();
    void failedLeaveChangesNothing();
    void searchReplacedOnEveryActivation();

private:
    bool Reset(int editionType);
    ChattingDlg* OpenResized(quint64 room);
    // Null while no side menu is open. The toggle tests rely on that to see the menu closed.
    RoomMenuWidget* Menu() const { return OpenWindow<RoomMenuWidget>(); }
    // Precondition: the side menu must be open, because the button is looked up on Menu() without
    // a null check.
    QPushButton* MenuButton(const char* name) const { return Menu()->findChild<QPushButton*>(QLatin1String(name)); }
    // Runs the rename dialog of the window with `text` typed (a null text: left as it is).
    void Rename(ChattingDlg* chat, const QString& text);

    World world_;
};

bool TestChatRoomActions::Reset(int editionType)
{
    // The lambda seeds the service with the two rooms before world_.Reset runs with 702 and the
    // edition.
    return world_.Reset(
        [this] {
            // Room 701 has members 102 and 103 and no name. It backs every test except the leave
            // rows.
            AddRoom(world_.service, RoomJson(701, 1, 2, {102, 103}), 30001, 3, {102, 103}, 30003);
            // Room 702 carries kOddName. That is what the leave rows encode in their DELETE
            // target, and what a type 1 leave must keep in the list.
            AddRoom(world_.service, RoomJson(702, 1, 2, {102, 104}, 1, kOddName), 30101, 3, {102}, 30103);
        },
        702, editionType);
}

ChattingDlg* TestChatRoomActions::OpenResized(quint64 room)
{
    ChattingDlg* chat = world_.Open(room);
    // A fixed height of 500 gives the side menu the known size that
    // sideMenuTogglesWithItsSizeAndPlace checks. A null window is returned as it is for the
    // caller's QVERIFY.
    if (chat)
        chat->resize(420, 500);
    return chat;
}

void TestChatRoomActions::Rename(ChattingDlg* chat, const QString& text)
{
    // The timer is queued before the slot is invoked. invokeMethod on the same thread calls the
    // slot directly, and the lambda runs only once an event loop turns, so it can find the dialog
    // the slot has opened.
    QTimer::singleShot(0, chat, [chat, text] {
        auto* dialog = chat->findChild<SimpleTextEditDlg*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit name"));
        QCOMPARE(dialog->caption_, QStringLiteral("Please enter a chat room name."));
        // A null text leaves the dialog's preset text in place. The "unchanged" row expects that
        // text to be sent as the name.
        if (!text.isNull())
            dialog->findChild<ContentsEdit*>()->setPlainText(text);
        // The apply handler is called directly instead of clicking a button, so only the dialog's
        // apply path is exercised.
        dialog->OnApplyButtonClicked();
    });
    // Invoked by name, so the slot need not be public to the test.
    QMetaObject::invokeMethod(chat, "OnChangeNameButtonClicked");
}

// ---- side menu

void TestChatRoomActions::sideMenuTogglesWithItsSizeAndPlace()
{
    ChattingDlg* chat = OpenResized(701);
    QVERIFY(chat);
    QCOMPARE(chat->height(), 500);
    // Part looks the child up by its object name. The same optionButton_ toggles the menu on each
    // click below.
    auto* option = Part<QSkinButton>(*chat, "optionButton_");
    QTest::mouseClick(option, Qt::LeftButton);
    RoomMenuWidget* menu = Menu();
    QVERIFY(menu);
    // With the window 500 high, the menu opens 400 high.
    QCOMPARE(menu->height(), 400);
    const QRect button(option->mapToGlobal(QPoint(0, 0)), option->size());
    // QRect::right() is left + width - 1. For a button at x 380 that is 40 wide, the button's
    // right is 419, so the menu's right must be 420.
    QCOMPARE(menu->geometry().right(), button.right() + 1);
    // The menu's top row is the button's bottom row, so the menu hangs directly below the button.
    QCOMPARE(menu->geometry().top(), button.bottom());
    // The members: oneself first, then the room's.
    QCOMPARE(menu->GetUserList()->count(), 3);

    // The QPointer becomes null once the first menu is deleted. That is how the second click is
    // shown to destroy the menu rather than hide it.
    const QPointer<RoomMenuWidget> first(menu);
    QTest::mouseClick(option, Qt::LeftButton);
    // QTRY because the deletion may be deferred to the event loop.
    QTRY_VERIFY(!first);
    QVERIFY(!Menu());
    QTest::mouseClick(option, Qt::LeftButton);
    QVERIFY(Menu());
    // The third click builds a new menu instead of showing the old one again.
    QVERIFY(Menu() != first.data());
}

void TestChatRoomActions::sideMenuButtonsReachTheWindow()
{
    ChattingDlg* chat = OpenResized(701);
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    QPointer<RoomMenuWidget> menu(Menu());
    // The menu's file button both closes the menu and asks the session for the shared files of
    // room 701.
    QTest::mouseClick(MenuButton("fileButton_"), Qt::LeftButton);
    QTRY_VERIFY(!menu);
    // The window's own file view button makes the same call, giving the second entry below.
    QTest::mouseClick(Part<QSkinButton>(*chat, "fileViewButton_"), Qt::LeftButton);
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    menu = Menu();
    // Emitting the menu's signal directly stands in for a click on a member. It must reach the
    // session as a profile request for user 103 of team 1.
    emit menu->sig_ShowProfile(103);
    const QString shared = QStringLiteral("ShowSharedFiles:1,0,701,");
    // Calls are checked in order: the two shared-file requests, then the profile.
    QCOMPARE(world_.session.calls, (QStringList{shared, shared, QStringLiteral("ShowUserProfile:1,103,0")}));
    const QString event = QStringLiteral("03_Conversations/0301_Storage/030101_SharedFiles");
    // Only the two shared-file paths log the host event. The profile request adds none.
    QCOMPARE(world_.host.events, (QStringList{event, event}));
}

// ---- notifications

void TestChatRoomActions::notifications_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<int>("status");
    // Rows: the menu button with nothing stored, the window's checkable action, and the service
    // refusing with 500.
    QTest::newRow("menu button, nothing stored") << true << 204;
    QTest::newRow("the window's action") << false << 204;
    QTest::newRow("refused") << true << 500;
}

void TestChatRoomActions::notifications()
{
    QFETCH(bool, fromMenu);
    QFETCH(int, status);
    // With the store reset, room 701's alert reads as on, so both ways must switch it off.
    AlertStore::GetInstance()->Reset();
    ChattingDlg* chat = OpenResized(701);
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    RoomMenuWidget* menu = Menu();
    QCOMPARE(menu->AlertText(), QStringLiteral("ON"));
    // Counts paint events on the alert button, to prove the button repaints only after an accepted
    // answer.
    PaintCounter alertPaints;
    MenuButton("alertButton_")->installEventFilter(&alertPaints);
    // Catches the list model's row updates, so the changed row of room 701 can be checked after
    // the answer.
    QSignalSpy rows(world_.rooms->GetModel(), &QAbstractItemModel::dataChanged);
    // The answer waits until the click's own repaints are over.
    LocalService::ScriptedAnswer held(status == 204 ? LocalService::Response::Empty(204)
                                                    : LocalService::Response::Error(status, "server_error"));
    // The answer is held until ReleaseHeld, so the state between the request and its answer can be
    // checked.
    held.mode = LocalService::Response::Hold;
    world_.service.Script(Role::Edge, "PUT", QStringLiteral("/v3/room/701"), held);
    if (fromMenu) {
        QTest::mouseClick(MenuButton("alertButton_"), Qt::LeftButton);
    } else {
        // "NotificationOff" checked: the alert goes off.
        QAction* action = nullptr;
        // The loop keeps the last checkable direct child action of the window. That action is
        // taken to be the notification toggle.
        for (QAction* candidate : chat->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (candidate->isCheckable())
                action = candidate;
        }
        QVERIFY(action);
        action->trigger();
    }
    // Both ways send alert 0, since the stored value is on.
    QTRY_COMPARE(world_.Sent("PUT", QStringLiteral("room/701")),
                 QStringList{QStringLiteral("PUT /v3/room/701 {\"alert\":0}")});
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held answer
    // Before the answer nothing has changed locally: the store still reports the alert as on.
    QVERIFY(AlertStore::GetInstance()->IsRoomAlertOn(701));
    // Counters are zeroed here, so only what the released answer causes is counted.
    alertPaints.paints = 0;
    rows.clear();
    world_.service.ReleaseHeld();
    QVERIFY(WaitForRequestsBack());
    // On a refusal the store, the menu text, the button's paint, the list rows and the message
    // boxes all stay untouched.
    if (status != 204) {
        QVERIFY(AlertStore::GetInstance()->IsRoomAlertOn(701));
        QCOMPARE(menu->AlertText(), QStringLiteral("ON"));
        QCOMPARE(alertPaints.paints, 0);
        QCOMPARE(rows.count(), 0);
        QVERIFY(world_.boxes.isEmpty());
        return;
    }
    QVERIFY(!AlertStore::GetInstance()->IsRoomAlertOn(701));
    QCOMPARE(menu->AlertText(), QStringLiteral("OFF"));
    QVERIFY(alertPaints.paints > 0);
    // Some dataChanged range must span the row of room 701. Its first index must be at or above
    // that row and its last at or below it.
    const QModelIndex row = world_.rooms->GetModel()->FindRow(701);
    QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [&](const QList<QVariant>& args) {
        return args.at(0).toModelIndex().row() <= row.row() && args.at(1).toModelIndex().row() >= row.row();
    }));
}

void TestChatRoomActions::quickTogglesSendTheStoredValue()
{
    // Starts with the alert on, so both clicks read on.
    AlertStore::GetInstance()->Reset();
    ChattingDlg* chat = OpenResized(701);
    LocalService::ScriptedAnswer held(LocalService::Response::Empty(204));
    held.mode = LocalService::Response::Hold;
    world_.service.Script(Role::Edge, "PUT", QStringLiteral("/v3/room/701"), held);
    // Two clicks before any answer. Both send alert 0, because the toggle reads the stored value,
    // which stays on until an answer is applied.
    QMetaObject::invokeMethod(chat, "OnAlertOnOffButtonClicked");
    QMetaObject::invokeMethod(chat, "OnAlertOnOffButtonClicked");
    const QString off = QStringLiteral("PUT /v3/room/701 {\"alert\":0}");
    QTRY_COMPARE(world_.Sent("PUT", QStringLiteral("room/701")), (QStringList{off, off}));
    world_.service.ReleaseHeld();
    // Once released, the answers switch the stored alert off.
    QTRY_VERIFY(!AlertStore::GetInstance()->IsRoomAlertOn(701));
}

// ---- renaming

void TestChatRoomActions::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("box");
    // The typed name keeps its surrounding spaces, but "Planning" is what must be sent, so the
    // name is trimmed before it goes out.
    QTest::newRow("new name") << QStringLiteral("  Planning  ") << 204 << QStringLiteral("Planning") << QString();
    // An emptied box sends an empty name, with no box shown.
    QTest::newRow("emptied") << QStringLiteral("") << 204 << QStringLiteral("") << QString();
    // A null typed text leaves the dialog's preset name, which is sent back unchanged.
    QTest::newRow("unchanged") << QString() << 204 << QStringLiteral("Aiko Tanaka,Jonas Berg") << QString();
    // Failure rows name the expected box as "title / text". The 400 and 500 answers give different
    // boxes.
    QTest::newRow("400") << QStringLiteral("x") << 400 << QStringLiteral("x")
                         << QStringLiteral("Edit name / Invalid input.");
    QTest::newRow("500") << QStringLiteral("x") << 500 << QStringLiteral("x") << QStringLiteral("Error / Unknown error occurred.");
}

void TestChatRoomActions::rename()
{
    QFETCH(QString, typed);
    QFETCH(int, status);
    QFETCH(QString, sentName);
    QFETCH(QString, box);
    ChattingDlg* chat = OpenResized(701);
    // Only the failing rows script an answer. The 204 rows use the service's default answer.
    if (status != 204)
        world_.Script("PUT", QStringLiteral("room/701"), LocalService::Response::Error(status, "invalid"));
    const QString titleBefore = chat->windowTitle();
    Rename(chat, typed);
    // The body is built with QJsonDocument in compact form, so its escaping matches the request
    // text exactly.
    const QString body = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("name"), sentName}}).toJson(QJsonDocument::Compact));
    QTRY_COMPARE(world_.Sent("PUT", QStringLiteral("room/701")), QStringList{QStringLiteral("PUT /v3/room/701 ") + body});
    QVERIFY(WaitForRequestsBack());
    // On failure the box is parented to the window, and neither the window's room, the list's room
    // nor the title takes the new name. Room 701 started without one.
    if (!box.isEmpty()) {
        QCOMPARE(world_.BoxTexts(), QStringList{box});
        QCOMPARE(world_.boxes.first().parent, chat);
        QCOMPARE(chat->room_().name, QString());
        QCOMPARE(world_.rooms->FindRoom(701)->name, QString());
        QCOMPARE(chat->windowTitle(), titleBefore);
        return;
    }
    QVERIFY(world_.boxes.isEmpty());
    QCOMPARE(chat->room_().name, sentName);
    QCOMPARE(world_.rooms->FindRoom(701)->name, sentName);
    // A null and an empty QString compare equal, so only the "new name" row reaches the title
    // check. The failure rows have already returned.
    if (!sentName.isEmpty() && typed != QString())
        QVERIFY2(chat->windowTitle().contains(sentName), qPrintable(chat->windowTitle()));
}

// ---- leaving

void TestChatRoomActions::leave_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("stillListed");
    // Each edition puts the encoded name in a different place: type 4 in the query with delete=1,
    // type 3 in the path with a trailing flag, type 1 in the path alone. Only type 1 keeps the
    // room in the list.
    QTest::newRow("type 4: query") << 4 << QStringLiteral("/v3/room/702?name=%1&delete=1").arg(kOddEncoded) << false;
    QTest::newRow("type 3: path with the flag") << 3 << QStringLiteral("/v3/room/702/%1/1").arg(kOddEncoded) << false;
    QTest::newRow("type 1: path") << 1 << QStringLiteral("/v3/room/702/%1").arg(kOddEncoded) << true;
}

void TestChatRoomActions::leave()
{
    QFETCH(int, edition);
    QFETCH(QString, target);
    QFETCH(bool, stillListed);
    // Reseeds the world with the row's edition before the room is opened.
    QVERIFY(Reset(edition));
    // A QPointer, because a successful leave deletes the window.
    QPointer<ChattingDlg> chat(OpenResized(702));
    QTest::mouseClick(Part<QSkinButton>(*chat, "optionButton_"), Qt::LeftButton);
    const QPointer<RoomMenuWidget> menu(Menu());
    QVERIFY(menu);
    QSignalSpy rows(world_.rooms->GetModel(), &QAbstractItemModel::dataChanged);
    // The slot runs directly, without the confirmation a menu path might show.
    QMetaObject::invokeMethod(chat, "OnExitRoomAction");
    QTRY_VERIFY(!chat);
    // The side menu goes with its window.
    QVERIFY(!menu);
    // The pattern matches any room path, so a DELETE sent for the wrong room would also show up
    // here.
    QCOMPARE(world_.Sent("DELETE", QStringLiteral("room/.*")), QStringList{QStringLiteral("DELETE ") + target});
    // After the leave, the room is fetched again once.
    QCOMPARE(world_.Sent("GET", QStringLiteral("room/702")), QStringList{QStringLiteral("GET /v3/room/702")});
    QCOMPARE(world_.rooms->HasRoom(702), stillListed);
    if (stillListed) {
        // A room still listed is marked left, with state 0, and keeps its name.
        QCOMPARE(world_.rooms->FindRoom(702)->state, 0);
        QCOMPARE(world_.rooms->FindRoom(702)->name, kOddName);
    }
    // The list repaints every row after the window closed.
    const int count = world_.rooms->GetModel()->rowCount();
    // The dataChanged range must run from row 0 to the last row.
    QVERIFY(std::any_of(rows.cbegin(), rows.cend(), [&](const QList<QVariant>& args) {
        return args.at(0).toModelIndex().row() == 0 && args.at(1).toModelIndex().row() == count - 1;
    }));
    QVERIFY(world_.boxes.isEmpty());
}

void TestChatRoomActions::leaveRefreshFailingKeepsTheRoomLeft()
{
    ChattingDlg* chat = OpenResized(701);
    // Only the refresh after the leave fails. The DELETE itself gets the default answer.
    world_.Script("GET", QStringLiteral("room/701"), LocalService::Response::Error(500, "server_error"));
    QMetaObject::invokeMethod(chat, "OnExitRoomAction");
    // Waits until the refresh was sent, then until all answers are back, before checking.
    QTRY_COMPARE(world_.Sent("GET", QStringLiteral("room/701")).size(), 1);
    QVERIFY(WaitForRequestsBack());
    // The window stays open with input and send disabled, and its room is marked left even though
    // the refresh failed.
    QVERIFY(chat->isVisible());
    QCOMPARE(chat->room_().state, 0);
    QVERIFY(!Part<ContentsEdit>(*chat, "inputText_")->isEnabled());
    QVERIFY(!Part<QSkinButton>(*chat, "sendButton_")->isEnabled());
    // One record: the service accepted the leave, so the list's row is the left room too, still listed.
    QVERIFY(world_.rooms->HasRoom(701));
    QCOMPARE(world_.rooms->FindRoom(701)->state, 0);
    QVERIFY(world_.boxes.isEmpty());
}

void TestChatRoomActions::failedLeaveChangesNothing()
{
    ChattingDlg* chat = OpenResized(701);
    // The pattern covers every DELETE form for room 701, whatever the edition.
    world_.Script("DELETE", QStringLiteral("room/701.*"), LocalService::Response::Error(500, "server_error"));
    QMetaObject::invokeMethod(chat, "OnExitRoomAction");
    QTRY_COMPARE(world_.Sent("DELETE", QStringLiteral("room/701.*")).size(), 1);
    QVERIFY(WaitForRequestsBack());
    QVERIFY(chat->isVisible());
    // State 1 stays, input stays enabled, and no refresh is sent after a refused leave.
    QCOMPARE(chat->room_().state, 1);
    QVERIFY(Part<ContentsEdit>(*chat, "inputText_")->isEnabled());
    QVERIFY(world_.Sent("GET", QStringLiteral("room/701")).isEmpty());
    QVERIFY(world_.boxes.isEmpty());
}

// ---- in-room search

void TestChatRoomActions::searchReplacedOnEveryActivation()
{
    QPointer<ChattingDlg> chat(OpenResized(701));
    auto* search = Part<QSkinButton>(*chat, "searchButton_");
    // The first click opens a search window for this room.
    QTest::mouseClick(search, Qt::LeftButton);
    QPointer<RoomSearchWidget> first(OpenWindow<RoomSearchWidget>());
    QVERIFY(first);
    QCOMPARE(first->Room().room, quint64(701));
    // Deleting itself on close is what lets the QPointers below turn null.
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    // Exactly one action, bound to Escape.
    QCOMPARE(first->actions().size(), 1);
    QCOMPARE(first->actions().first()->shortcut(), QKeySequence(Qt::Key_Escape));
    // A second click deletes the first search window and opens a new one, instead of reusing it.
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_VERIFY(!first);
    QPointer<RoomSearchWidget> second(OpenWindow<RoomSearchWidget>());
    QVERIFY(second);
    // Its own copy of the room: the window may be gone while it is open.
    delete chat.data();
    QVERIFY(second);
    QCOMPARE(second->Room().room, quint64(701));
    // The copy keeps both the room id and its members after the window is gone.
    QCOMPARE(second->Room().users, (QVector<quint64>{102, 103}));
    // A closing window closes its search.
    ChattingDlg* other = world_.Open(702);
    QTest::mouseClick(Part<QSkinButton>(*other, "searchButton_"), Qt::LeftButton);
    QPointer<RoomSearchWidget> third;
    // The second search window for 701 is still open, so the one for 702 is picked by its room id.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* found = qobject_cast<RoomSearchWidget*>(window);
        if (found && found->Room().room == 702)
            third = found;
    }
    QVERIFY(third);
    // Closing the window must delete its search window too.
    other->close();
    QTRY_VERIFY(!third);
}

QTEST_MAIN(TestChatRoomActions)
#include "tst_chatroomactions.moc"
