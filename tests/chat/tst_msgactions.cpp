// What the message list of a chat window does for the user on single messages, against the local
// service over a real socket: the context menu and the entries it offers, deleting for all rooms
// (also as another member's open window hears it) and in the own room, the failures and a log-out
// while a box is open, files and the cloud, bot buttons, links and link cards, long messages,
// extras and post summaries.

#include "tests/chat/ChatWindowFixture.h"
#include "tests/chat/MsgViewFixture.h"
#include "tests/support/AnnouncementLog.h"

#include "app/GlobalConfig.h"
#include "app/TextPatterns.h"
#include "chat/LongMsgView.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "events/PushNotifier.h"
#include "org/OrgSession.h"
#include "widgets/MsgBox.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtGui/QClipboard>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTextBrowser>

#include <functional>
#include <memory>

using namespace ChatWindowFixture;
namespace View = MsgViewFixture;

namespace {

// Room 701 of team 1 with Jonas (102) and Aiko (103): two own messages and one of Jonas's on the
// first day, a message Jonas deleted for all, and an own message alone on a later day.
const quint64 kRoom = 701;
// Ids in the order they were sent; their last two digits also set the minute offset used by
// Record.
const quint64 kMine = 30001;
const quint64 kTheirs = 30002;
const quint64 kMineToo = 30003;
const quint64 kDeleted = 30004;
const quint64 kAlone = 30005;
// Added by single tests.
const quint64 kFile = 30006;
// Long enough to arrive cut, so the window must fetch the whole text.
const quint64 kLong = 30007;
// Used for bot messages, link cards and the post-summary message alike; only one is added per
// test.
const quint64 kExtra = 30008;

// Prefixes the API version, e.g. V("/message/701/30002") gives "/<version>/message/701/30002".
QString V(const QString& rest)
{
    return QStringLiteral("/%1%2").arg(Holvikapi::GetVersion(), rest);
}

// A text row by default; created lies four days after kStart plus the id's last two digits in
// seconds, e.g. 30006 gives kStart + 345600 + 6, a day after kAlone, so appended rows open a new
// day.
msg_info Record(quint64 id, quint64 user, const QString& content, int type = 1)
{
    msg_info msg;
    msg.msg = id;
    msg.user = user;
    msg.type = type;
    msg.team = 1;
    msg.room = kRoom;
    msg.content = content;
    msg.len = uint(content.size());
    msg.created = kStart + 4 * 86400 + id % 100;
    return msg;
}

// Quick-chat host that reports signed in and unlocked, has no department dialog, and hands out
// whichever room list the test sets; cleanup and the log-out test clear it before that list is
// destroyed.
class QuickHost : public QuickChatHost
{
public:
    bool IsSignedIn() const override { return true; }
    bool IsAppLocked() const override { return false; }
    DepartmentDlg* GetDepartmentDlg() const override { return nullptr; }
    RoomListDlg* GetRoomListDlg() const override { return rooms; }
    RoomListDlg* rooms = nullptr;
};

}  // namespace

class TestMsgActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void contextMenuEntries_data();
    void contextMenuEntries();
    void rightClickMovesTheSelection();
    void singleDeleteSendsNoScope();
    void deleteForAllMarksBothWindows();
    void deleteInOwnRoomRemovesRowAndDay();
    void deleteFailures_data();
    void deleteFailures();
    void logoutWhileABoxIsOpen_data();
    void logoutWhileABoxIsOpen();

    void goneFileDownloadsNothing();
    void saveToCloud_data();
    void saveToCloud();
    void botButtons_data();
    void botButtons();
    void textButtonAnswersThroughTheWindow();
    void readViewDownloadsWithoutRoom();
    void linkCards_data();
    void linkCards();

    void longMessageFetchedOnce();
    void extrasOpenANewWindowEachTime();
    void postSummaryAskedOnce();

private:
    // Opens the room with the edition as set up; its list laid out at the bottom.
    ChattingDlg* Open(RoomListDlg& rooms);
    MsgListView* List(ChattingDlg* chat) const { return ChatListOf(chat); }
    QModelIndex Row(ChattingDlg* chat, quint64 msg) const { return ChatModelOf(chat)->FindIndex(msg); }
    QPoint BubbleOf(ChattingDlg* chat, quint64 msg) const;
    // Appends a row the way the window shows a new message, and scrolls to it.
    void Append(ChattingDlg* chat, const msg_info& msg);
    void RightClick(ChattingDlg* chat, const QPoint& point);
    QAction* Entry(ChattingDlg* chat, const char* name) const;
    QStringList Deletes() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    RoomsFixture::Host roomsHost_;
    ChatHost host_;
    QuickHost quickHost_;
    EditionConfig* edition_ = nullptr;
    ServiceState::Token me_;
    std::unique_ptr<RoomListDlg> rooms_;
    View::RecordingShell* shell_ = nullptr;
    View::RecordingViewerHost viewerHost_;
    QList<msgbox_call> boxes_;
    QList<QMessageBox::StandardButton> answers_;
    std::function<void()> insideBox_;
};

// The MsgBox hook stands in for every message box: it records the call, runs insideBox_ as if
// during the box, and returns the next queued answer, or Ok when none is queued.
void TestMsgActions::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    qRegisterMetaType<extra_button_info>();
    GlobalConfig::CreateInstance(this);
    session_.me = kMe;
    session_.myTeams = {1, 2};
    OrgSession::GetInstance()->SetHost(&host_);
    QuickChatWidget::SetHost(&quickHost_);
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        if (insideBox_)
            insideBox_();
        return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    });
}

// Each test starts with both delete scopes and personal cloud on, extended storage and download
// receipts off, a fresh room 701 with five messages, and a room list that has loaded it.
void TestMsgActions::init()
{
    QVERIFY(ResetService(service_));
    me_ = SignIn(service_, kMe);
    edition_ = InstallEdition(1);
    edition_->deleteMessage_ = true;
    edition_->personalCloud_ = true;
    edition_->extendedStorage_ = false;
    edition_->downloadReceipts_ = false;
    StoreSampleOrganisation();
    SetShowExitRoom(true);
    GlobalConfig::GetInstance()->SetDebugMode(false);
    host_.signedIn = true;
    boxes_.clear();
    answers_.clear();
    insideBox_ = nullptr;
    shell_ = new View::RecordingShell;
    DesktopShell::InstallForTest(shell_);
    viewerHost_.calls.clear();
    View::ToolTips::Install();

    // kAlone is given as the room's last message, matching the newest one added below.
    AddRoom(service_, RoomJson(kRoom, 1, 2, {102, 103}), kMine, 0, {kMe}, kAlone);
    AddMessage(service_, MessageJson(kMine, kRoom, kMe, QStringLiteral("Mine one"), kStart));
    AddMessage(service_, MessageJson(kTheirs, kRoom, 102, QStringLiteral("Theirs"), kStart + 3600));
    AddMessage(service_, MessageJson(kMineToo, kRoom, kMe, QStringLiteral("Mine two"), kStart + 7200));
    // The trailing 5 is the message type used throughout for deleted rows.
    AddMessage(service_, MessageJson(kDeleted, kRoom, 102, QString(), kStart + 10800, 5));
    AddMessage(service_, MessageJson(kAlone, kRoom, kMe, QStringLiteral("Alone on its day"), kStart + 3 * 86400));
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&roomsHost_);
    quickHost_.rooms = rooms_.get();
    rooms_->ReloadRooms();
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(kRoom); }, 10000));
    // Loading the room list sent requests of its own; clearing them leaves only the requests each
    // test causes.
    service_.ClearRequests();
}

void TestMsgActions::cleanup()
{
    // Cleared first so a box shown during teardown does not run the last test's hook.
    insideBox_ = nullptr;
    // Scripts are dropped and held answers released so the windows' pending requests can finish.
    service_.ClearScripts();
    service_.ReleaseHeld();
    // What the windows asked reaches the service before they go.
    const bool settled = WaitForRequestsBack();
    quickHost_.rooms = nullptr;
    rooms_.reset();
    // Guarded pointers, because deleting one window can delete another in this list first, and
    // deleting a null QPointer does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<ChattingDlg*>(window) || qobject_cast<LongMsgView*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : qAsConst(windows))
        delete window.data();
    DesktopShell::InstallForTest(nullptr);
    shell_ = nullptr;
    QVERIFY(settled);
}

ChattingDlg* TestMsgActions::Open(RoomListDlg& rooms)
{
    // Baseline count, so only a status request sent after this open counts as the room having
    // loaded.
    const int before = RoomRequests(service_).count(QStringLiteral("messages/status/%1/1").arg(kRoom));
    ChattingDlg* chat = rooms.OpenChatRoom(kRoom, false, ChatOpenInfo());
    if (!chat)
        return nullptr;
    QApplication::setActiveWindow(chat);  // the user brings the window to the front
    const bool loaded = QTest::qWaitFor(
        [&] { return RoomRequests(service_).count(QStringLiteral("messages/status/%1/1").arg(kRoom)) > before; }, 10000);
    if (!loaded)
        return nullptr;
    // Short pause for the loaded rows to be inserted before layout; BubbleOf needs laid-out rows.
    QTest::qWait(50);
    View::LayOut(*List(chat));
    List(chat)->scrollToBottom();
    QCoreApplication::processEvents();
    return chat;
}

QPoint TestMsgActions::BubbleOf(ChattingDlg* chat, quint64 msg) const
{
    // Centre column, 8 px below the bubble top, clear of footers and buttons lower down in the
    // bubble.
    const QRect bubble = List(chat)->GetDelegate()->GetBubbleRect(Row(chat, msg));
    return QPoint(bubble.center().x(), bubble.top() + 8);
}

void TestMsgActions::Append(ChattingDlg* chat, const msg_info& msg)
{
    // -1 inserts at the end, like a newly arrived message.
    chat->InsertRow(msg, -1);
    View::LayOut(*List(chat));
    List(chat)->scrollToBottom();
    QCoreApplication::processEvents();
}

void TestMsgActions::RightClick(ChattingDlg* chat, const QPoint& point)
{
    View::Click(List(chat)->viewport(), point, Qt::RightButton);
}

QAction* TestMsgActions::Entry(ChattingDlg* chat, const char* name) const
{
    // Actions are looked up by object name, so an entry the edition does not create gives nullptr.
    return List(chat)->GetContextMenu()->findChild<QAction*>(QLatin1String(name));
}

QStringList TestMsgActions::Deletes() const
{
    // Targets of DELETE requests only, in the order sent.
    QStringList targets;
    for (const auto& request : service_.Requests(Role::Edge)) {
        if (request.method == "DELETE")
            targets << QString::fromLatin1(request.target);
    }
    return targets;
}

// ---- The context menu ----

void TestMsgActions::contextMenuEntries_data()
{
    // bothScopes sets the edition's two-scope delete; forAll and myRoom are the expected enabled
    // states of "delete for all" and "delete only in my room".
    QTest::addColumn<quint64>("msg");
    QTest::addColumn<bool>("bothScopes");
    QTest::addColumn<bool>("forAll");
    QTest::addColumn<bool>("myRoom");
    QTest::newRow("own message") << kMineToo << true << true << true;
    QTest::newRow("another's message") << kTheirs << true << false << true;
    // A deleted message cannot be deleted again in either scope when there are two, but the single
    // Delete entry stays enabled.
    QTest::newRow("deleted message") << kDeleted << true << false << false;
    QTest::newRow("one Delete: another's message") << kTheirs << false << false << true;
    QTest::newRow("one Delete: deleted message") << kDeleted << false << false << true;
    // Id 0 marks the case without a bubble: two rows are selected and the click falls beside a
    // bubble.
    QTest::newRow("outside every bubble") << quint64(0) << true << false << false;
}

void TestMsgActions::contextMenuEntries()
{
    QFETCH(quint64, msg);
    QFETCH(bool, bothScopes);
    QFETCH(bool, forAll);
    QFETCH(bool, myRoom);
    edition_->deleteMessage_ = bothScopes;
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    MsgListView* list = List(chat);
    // With one scope there is no delete-for-all entry, and the my-room entry is labelled plainly
    // "Delete".
    QCOMPARE(Entry(chat, "deleteAllAction") != nullptr, bothScopes);
    QCOMPARE(Entry(chat, "deleteMyAction")->text(), bothScopes ? QStringLiteral("Delete only in my room") : QStringLiteral("Delete"));
    // The extras entry exists only in debug mode, which init turns off.
    QVERIFY(!Entry(chat, "showExtraAction"));
    if (msg == 0) {
        // Two rows selected, then a right-click beside a bubble.
        list->selectionModel()->select(Row(chat, kMine), QItemSelectionModel::Select);
        list->selectionModel()->select(Row(chat, kMineToo), QItemSelectionModel::Select);
        const QRect row = list->visualRect(Row(chat, kMineToo));
        const QRect bubble = list->GetDelegate()->GetBubbleRect(Row(chat, kMineToo));
        // 20 px left of the bubble on the same row: a click outside every bubble keeps the
        // multi-row selection.
        RightClick(chat, QPoint(bubble.left() - 20, row.center().y()));
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    } else {
        RightClick(chat, BubbleOf(chat, msg));
        QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList{Row(chat, msg)});
    }
    QVERIFY(list->GetContextMenu()->isVisible());
    if (bothScopes)
        QCOMPARE(Entry(chat, "deleteAllAction")->isEnabled(), forAll);
    // The delete submenu is checked only after a click on a bubble.
    if (bothScopes && msg != 0)
        QCOMPARE(list->GetContextMenu()->findChild<QMenu*>(QStringLiteral("deleteMenu"))->isEnabled(), myRoom);
    QCOMPARE(Entry(chat, "deleteMyAction")->isEnabled(), myRoom);
    // The two save entries stay disabled on text rows; goneFileDownloadsNothing and saveToCloud
    // cover file rows.
    QVERIFY(!Entry(chat, "savePcAction")->isEnabled());
    QVERIFY(!Entry(chat, "saveCloudAction")->isEnabled());
    QVERIFY(Entry(chat, "selectAllAction")->isEnabled());
    QVERIFY(Entry(chat, "copyAction")->isEnabled());
    list->GetContextMenu()->hide();
}

void TestMsgActions::rightClickMovesTheSelection()
{
    // Debug mode makes the menu include the extras entry.
    GlobalConfig::GetInstance()->SetDebugMode(true);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    MsgListView* list = List(chat);
    QVERIFY(Entry(chat, "showExtraAction"));
    // A text selection in one message survives a right-click on its own bubble...
    list->textSelIndex_ = Row(chat, kMine);
    list->textSelStart_ = 0;
    list->textSelEnd_ = 4;
    RightClick(chat, BubbleOf(chat, kMine));
    QCOMPARE(list->textSelIndex_, QPersistentModelIndex(Row(chat, kMine)));
    QVERIFY(Entry(chat, "copyAction")->isEnabled());
    // ...and goes on another one's, whose row is selected instead.
    RightClick(chat, BubbleOf(chat, kMineToo));
    QVERIFY(!list->textSelIndex_.isValid());
    QCOMPARE(list->selectionModel()->selectedRows(), QModelIndexList{Row(chat, kMineToo)});
    QVERIFY(Entry(chat, "copyAction")->isEnabled());
    list->GetContextMenu()->hide();
}

// ---- Deleting ----

void TestMsgActions::singleDeleteSendsNoScope()
{
    // With a single scope the DELETE target has no scope suffix, unlike the "/1" and "/0" targets
    // below.
    edition_->deleteMessage_ = false;
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    RightClick(chat, BubbleOf(chat, kTheirs));
    answers_ << QMessageBox::Yes;
    Entry(chat, "deleteMyAction")->trigger();
    // Two boxes: the confirmation answered Yes, then the 403 result.
    QTRY_COMPARE(boxes_.size(), 2);
    QCOMPARE(boxes_.first().title, QStringLiteral("Delete message"));
    QCOMPARE(boxes_.first().text, QStringLiteral("Are you sure you want to delete the selected messages? Messages you "
                                                 "delete will only be in your chat room, not in the members room."));
    QCOMPARE(Deletes(), QStringList{V(QStringLiteral("/message/701/30002"))});
    // The service lets only the sender delete.
    QCOMPARE(boxes_.last().title, QStringLiteral("Delete message"));
    QCOMPARE(boxes_.last().text, QStringLiteral("You do not have permission."));
    QCOMPARE(boxes_.last().parent, List(chat));
    // The refused delete leaves the row in place.
    QVERIFY(Row(chat, kTheirs).isValid());
}

void TestMsgActions::deleteForAllMarksBothWindows()
{
    // A token for Jonas (102) lets the test read the events the service queues for him.
    const ServiceState::Token jonas = service_.State().IssueToken(102);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    // Jonas's open window of the room, as his program shows it.
    RoomListDlg otherRooms;
    otherRooms.SetHost(&roomsHost_);
    otherRooms.ReloadRooms();
    QVERIFY(QTest::qWaitFor([&] { return otherRooms.HasRoom(kRoom); }, 10000));
    ChattingDlg* other = Open(otherRooms);
    QVERIFY(other && other != chat);
    // From here on, only the delete's requests and events count.
    service_.ClearRequests();
    service_.State().ClearEvents();

    RightClick(chat, BubbleOf(chat, kMineToo));
    answers_ << QMessageBox::Yes;
    Entry(chat, "deleteAllAction")->trigger();
    // A successful delete shows only the confirmation, no result box.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().text, QStringLiteral("Are you sure you want to delete the selected message? Deleted "
                                                 "messages apply to all chat rooms."));
    // Type 5 marks the row as deleted; the model updates after the answer arrives.
    QTRY_COMPARE(ChatModelOf(chat)->GetMessage(Row(chat, kMineToo))->type, 5);
    QCOMPARE(Deletes(), QStringList{V(QStringLiteral("/message/701/30003/1"))});
    QVERIFY(Row(chat, kMineToo).data().toString().endsWith(QStringLiteral("This message has been deleted.")));
    QCOMPARE(boxes_.size(), 1);

    // The other members hear it; the sender does not.
    const QVector<QJsonObject> events = service_.State().WaitForEvents(jonas.accessToken, 5000);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().value(QStringLiteral("type")).toString(), QStringLiteral("chat.retrieve"));
    const QJsonObject event = events.first().value(QStringLiteral("chat")).toObject();
    QCOMPARE(event.value(QStringLiteral("msg")).toInt(), int(kMineToo));
    QCOMPARE(service_.State().PendingEvents(me_.accessToken), 0);
    // The second window changes only when the event is delivered to it.
    QCOMPARE(ChatModelOf(other)->GetMessage(Row(other, kMineToo))->type, 1);
    // Calls the window's event slot from another thread with a blocking queued call, as a pushed
    // event arrives; the call returns only after the slot has run on the GUI thread.
    FromThread([other, event] {
        QMetaObject::invokeMethod(other, "OnEventRetrieveMsg", Qt::BlockingQueuedConnection,
                                  Q_ARG(qulonglong, qulonglong(event.value(QStringLiteral("team")).toInt())),
                                  Q_ARG(qulonglong, qulonglong(event.value(QStringLiteral("room")).toInt())),
                                  Q_ARG(qulonglong, qulonglong(event.value(QStringLiteral("msg")).toInt())));
    });
    QCOMPARE(ChatModelOf(other)->GetMessage(Row(other, kMineToo))->type, 5);
    QVERIFY(Row(other, kMineToo).data().toString().endsWith(QStringLiteral("This message has been deleted.")));
    delete other;
}

void TestMsgActions::deleteInOwnRoomRemovesRowAndDay()
{
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    // Kind -9 is counted as the day rows; kAlone is the last row and sits right after one, alone
    // on its day.
    const int days = Kinds(*chat).count(-9);
    QCOMPARE(Kinds(*chat).last(), 1);
    QCOMPARE(Kinds(*chat).at(Kinds(*chat).size() - 2), -9);
    RightClick(chat, BubbleOf(chat, kAlone));
    QVERIFY(Entry(chat, "deleteMyAction")->isEnabled());
    answers_ << QMessageBox::Yes;
    Entry(chat, "deleteMyAction")->trigger();
    QTRY_VERIFY(!Row(chat, kAlone).isValid());
    QCOMPARE(Deletes(), QStringList{V(QStringLiteral("/message/701/30005/0"))});
    // Removing the day's only message also removes its day row, so the list ends with the deleted
    // message of type 5.
    QCOMPARE(Kinds(*chat).count(-9), days - 1);
    QCOMPARE(Kinds(*chat).last(), 5);
    QCOMPARE(boxes_.size(), 1);
    // It was the room's last message: the conversations list asks for the room again, and the
    // list and the window take the earlier message the answer names as the last one.
    QTRY_VERIFY(RoomRequests(service_).contains(QStringLiteral("room/701")));
    QTRY_COMPARE(rooms_->FindRoom(kRoom)->msg, kDeleted);
    QCOMPARE(rooms_->FindRoom(kRoom)->msgtype, 5);
    QCOMPARE(chat->LastMessageRecord().msg, kDeleted);
    QVERIFY(chat->IsLastMessageShown());
    // Hidden for the signed-in user only.
    for (const QJsonValue& value : service_.State().Data().value(QStringLiteral("messages")).toArray()) {
        const QJsonObject message = value.toObject();
        if (quint64(message.value(QStringLiteral("msg")).toDouble()) == kAlone) {
            QCOMPARE(message.value(QStringLiteral("type")).toInt(), 1);
            QCOMPARE(message.value(QStringLiteral("hidden")).toArray(), QJsonArray{qint64(kMe)});
        }
    }
}

void TestMsgActions::deleteFailures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("403") << 403 << QStringLiteral("You do not have permission.");
    QTest::newRow("500") << 500 << QStringLiteral("Failed to delete message.");
}

void TestMsgActions::deleteFailures()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    // Both statuses answer the delete-for-all of kMineToo; the text shown depends on the status
    // alone.
    service_.Script(Role::Edge, "DELETE", V(QStringLiteral("/message/701/30003/1")), Answer(Response::Error(status, "failed")));
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    RightClick(chat, BubbleOf(chat, kMineToo));
    answers_ << QMessageBox::Yes;
    // The answer has done its work (the wait cursor is off) before its box shows.
    QList<bool> waiting;
    // Records for each box whether a wait cursor is set while it shows.
    insideBox_ = [&waiting] { waiting << (QApplication::overrideCursor() != nullptr); };
    Entry(chat, "deleteAllAction")->trigger();
    QTRY_COMPARE(boxes_.size(), 2);
    insideBox_ = nullptr;
    // Neither the confirmation nor the failure box is shown under a wait cursor.
    QCOMPARE(waiting, (QList<bool>{false, false}));
    QCOMPARE(boxes_.last().title, QStringLiteral("Delete message"));
    QCOMPARE(boxes_.last().text, text);
    QCOMPARE(boxes_.last().parent, List(chat));
    // The failed delete leaves the row as an ordinary message.
    QCOMPARE(ChatModelOf(chat)->GetMessage(Row(chat, kMineToo))->type, 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestMsgActions::logoutWhileABoxIsOpen_data()
{
    // Selects whether the log-out happens during the confirmation box or during the failure box.
    QTest::addColumn<bool>("inQuestion");
    QTest::newRow("question") << true;
    QTest::newRow("result") << false;
}

void TestMsgActions::logoutWhileABoxIsOpen()
{
    QFETCH(bool, inQuestion);
    service_.Script(Role::Edge, "DELETE", V(QStringLiteral("/message/701/30003/1")), Answer(Response::Error(403, "forbidden")));
    QPointer<ChattingDlg> chat = Open(*rooms_);
    QVERIFY(chat);
    RightClick(chat, BubbleOf(chat, kMineToo));
    answers_ << QMessageBox::Yes;
    // Logs out from inside the chosen box: signed out, token cleared and the room list destroyed,
    // after clearing the quick host's pointer to it.
    insideBox_ = [this, inQuestion] {
        if (boxes_.size() != (inQuestion ? 1 : 2))
            return;
        host_.signedIn = false;
        Holvikapi::SetAccessToken(QString());
        quickHost_.rooms = nullptr;
        rooms_.reset();
    };
    Entry(chat, "deleteAllAction")->trigger();
    // The chat window closes as a result of the log-out.
    QTRY_VERIFY(!chat);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(boxes_.size(), inQuestion ? 1 : 2);
    // A log-out during the confirmation sends no DELETE; one during the failure box comes after
    // the DELETE was sent.
    QCOMPARE(Deletes().size(), inQuestion ? 0 : 1);
}

// ---- Files and links ----

void TestMsgActions::goneFileDownloadsNothing()
{
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    msg_info gone = Record(kFile, 102, QString(), 2);
    gone.file.id = QStringLiteral("FG1");
    gone.file.type = 1;
    gone.file.name = QStringLiteral("gone.txt");
    gone.file.size = 100;
    // Owner kAllOnesId marks the file as gone: a click shows a notice and asks no viewer for a
    // download.
    gone.file.owner = kAllOnesId;
    Append(chat, gone);
    View::Click(List(chat)->viewport(), BubbleOf(chat, kFile));
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Notice"));
    QCOMPARE(boxes_.first().text, QStringLiteral("The original file is deleted or unavailable."));
    QVERIFY(viewerHost_.calls.isEmpty());
    RightClick(chat, BubbleOf(chat, kFile));
    QVERIFY(!Entry(chat, "savePcAction")->isEnabled());
    QVERIFY(!Entry(chat, "saveCloudAction")->isEnabled());
    List(chat)->GetContextMenu()->hide();
}

void TestMsgActions::saveToCloud_data()
{
    // byRoom switches extended storage and download receipts together, which changes the form of
    // the save request.
    QTest::addColumn<bool>("byRoom");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The three answers are repeated for each form, giving six rows.
    for (const bool byRoom : {true, false}) {
        const char* form = byRoom ? "by room" : "by message ids";
        QTest::addRow("saved, %s", form) << byRoom << QStringLiteral("0") << QStringLiteral("Notice")
                                         << QStringLiteral("It was saved to My Cloud.");
        QTest::addRow("no space, %s", form) << byRoom << QStringLiteral("9") << QStringLiteral("Save to cloud")
                                            << QStringLiteral("You cannot save due to insufficient My Cloud space.");
        QTest::addRow("expired, %s", form) << byRoom << QStringLiteral("406") << QStringLiteral("Save to cloud")
                                           << QStringLiteral("The original file has expired and cannot be loaded.");
    }
}

void TestMsgActions::saveToCloud()
{
    QFETCH(bool, byRoom);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, text);
    edition_->extendedStorage_ = byRoom;
    edition_->downloadReceipts_ = byRoom;
    // Adds the file to the service's data; it is marked expired for the "406" row, and a 500 limit
    // below its 1000 size gives the "9" row.
    service_.State().Update([&](QJsonObject& data) {
        QJsonArray files = data.value(QStringLiteral("files")).toArray();
        files.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("FC1")},
                                 {QStringLiteral("name"), QStringLiteral("report.txt")},
                                 {QStringLiteral("type"), QStringLiteral("normal")},
                                 {QStringLiteral("size"), 1000},
                                 {QStringLiteral("owner"), 102},
                                 {QStringLiteral("expired"), answer == QLatin1String("406")}});
        data.insert(QStringLiteral("files"), files);
        if (answer == QLatin1String("9"))
            data.insert(QStringLiteral("storage_limit"), 500);
    });
    QJsonObject stored = MessageJson(kFile, kRoom, 102, QString(), kStart + 4 * 86400, 2);
    stored.insert(QStringLiteral("file"), QStringLiteral("FC1"));
    AddMessage(service_, stored);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    QVERIFY(Row(chat, kFile).isValid());
    service_.ClearRequests();
    RightClick(chat, BubbleOf(chat, kFile));
    QVERIFY(Entry(chat, "savePcAction")->isEnabled());
    QVERIFY(Entry(chat, "saveCloudAction")->isEnabled());
    Entry(chat, "saveCloudAction")->trigger();
    QTRY_COMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, title);
    QCOMPARE(boxes_.first().text, text);
    const auto posts = service_.RequestsMatching(Role::Edge, "POST", V(QStringLiteral("/storage/files/1")));
    QCOMPARE(posts.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
    // By room the body lists rooms, each with its message ids as strings; otherwise the room goes
    // in the query and the ids in the body.
    if (byRoom) {
        QCOMPARE(body.value(QStringLiteral("rooms")).toArray(),
                 (QJsonArray{QJsonObject{{QStringLiteral("room"), 701}, {QStringLiteral("msgs"), QJsonArray{QStringLiteral("30006")}}}}));
    } else {
        QCOMPARE(posts.first().Query(), QByteArray("room=701"));
        QCOMPARE(body.value(QStringLiteral("msgs")).toArray(), QJsonArray{QStringLiteral("30006")});
    }
    // After a save named by room, the room hears that the file was checked.
    const int checked = answer == QLatin1String("0") && byRoom ? 1 : 0;
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", V(QStringLiteral("/message/701/1"))).size(), checked);
    // The wait cursor is off again after every outcome.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestMsgActions::botButtons_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    // Only a lowercase https address opens; unlike ChatLinkPolicy, a capital scheme is refused
    // here, and every refusal shows "Invalid link.".
    QTest::newRow("capital scheme") << QStringLiteral("HTTP://x") << false;
    QTest::newRow("no scheme") << QStringLiteral("x.com") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("https") << QStringLiteral("https://x") << true;
}

void TestMsgActions::botButtons()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    msg_info bot = Record(kExtra, 112, QStringLiteral("Pick one"));
    bot.extras.version = 2;
    bot.extras.msg_buttons = {View::Button(QStringLiteral("url"), QStringLiteral("Site"), address)};
    Append(chat, bot);
    const QModelIndex row = Row(chat, kExtra);
    // The buttons area lies inside the bubble rectangle, so it is computed from it.
    const QRect buttons = List(chat)->GetDelegate()->GetButtonsRect(row, List(chat)->GetDelegate()->GetBubbleRect(row));
    View::Click(List(chat)->viewport(), buttons.center());
    QCOMPARE(shell_->urls, opened ? QStringList{address} : QStringList());
    if (opened) {
        QVERIFY(boxes_.isEmpty());
    } else {
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_.first().title, QStringLiteral("Error"));
        QCOMPARE(boxes_.first().text, QStringLiteral("Invalid link."));
    }
}

void TestMsgActions::textButtonAnswersThroughTheWindow()
{
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    extra_button_info button = View::Button(QStringLiteral("text"), QStringLiteral("Yes"));
    button.id = QStringLiteral("b1");
    msg_info bot = Record(kExtra, 112, QStringLiteral("Pick one"));
    bot.extras.version = 2;
    bot.extras.msg_buttons = {button};
    Append(chat, bot);
    const QModelIndex row = Row(chat, kExtra);
    const QRect buttons = List(chat)->GetDelegate()->GetButtonsRect(row, List(chat)->GetDelegate()->GetBubbleRect(row));
    View::Click(List(chat)->viewport(), buttons.center());
    // The window sends the answer as the user's message, with the button's id as the response id.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", V(QStringLiteral("/message/701/1"))).size(), 1);
    const QJsonObject body =
        QJsonDocument::fromJson(service_.RequestsMatching(Role::Edge, "POST", V(QStringLiteral("/message/701/1"))).first().body).object();
    QCOMPARE(body.value(QStringLiteral("content")).toString(), QStringLiteral("Yes"));
    QCOMPARE(body.value(QStringLiteral("extras")).toObject(),
             (QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                                                            {QStringLiteral("response_id"), QStringLiteral("b1")}}}}));
    QVERIFY(boxes_.isEmpty());
    // Without a chat window (the search read view) a text button does nothing.
    MsgListView read;
    read.readViewMode_ = true;
    QSignalSpy handedOn(&read, &MsgListView::sig_BotButtonClicked);
    read.HandleBotButton(button);
    QCOMPARE(handedOn.count(), 1);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", V(QStringLiteral("/message/701/1"))).size(), 1);
    QVERIFY(boxes_.isEmpty());
    QVERIFY(shell_->urls.isEmpty());
}

void TestMsgActions::readViewDownloadsWithoutRoom()
{
    // A read view saves and opens files without a room: room 0 goes to the viewer, and the last
    // argument is 0 for SaveToPc and 1 for OpenFile.
    MsgListView read;
    read.readViewMode_ = true;
    msg_info file = Record(kFile, 102, QString(), 2);
    file.file.id = QStringLiteral("FR1");
    file.file.type = 1;
    file.file.owner = 102;
    const QModelIndex row = read.GetModel()->AppendMessage(file);
    read.SaveToPc(row);
    read.OpenFile(row);
    QCOMPARE(viewerHost_.calls, (QStringList{QStringLiteral("DownloadFiles:1,0,FR1,0"), QStringLiteral("DownloadFiles:1,0,FR1,1")}));
}

void TestMsgActions::linkCards_data()
{
    // Document host from the build; cards open only for exactly this host over http or https.
    const QString host = QStringLiteral(HOLVIK_VORN_DOC_HOST);
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("opened");
    QTest::newRow("card") << QStringLiteral("https://%1/sso/fileReadOpen_sso.jsp?id=1").arg(host) << QStringLiteral("card") << true;
    QTest::newRow("property") << QStringLiteral("http://%1/sso/fileDown_sso.jsp?id=1").arg(host) << QStringLiteral("property") << true;
    // The host given only as a prefix of another host, or as a user part before '@', does not
    // count, and neither does a file scheme.
    QTest::newRow("look-alike host") << QStringLiteral("https://%1.evil.io/sso/fileReadOpen_sso.jsp").arg(host) << QStringLiteral("card") << false;
    QTest::newRow("user part") << QStringLiteral("https://%1@evil.io/sso/fileDown_sso.jsp").arg(host) << QStringLiteral("property") << false;
    QTest::newRow("other scheme") << QStringLiteral("file://%1/etc/passwd").arg(host) << QStringLiteral("card") << false;
    QTest::newRow("copy") << QStringLiteral("https://%1/sso/fileReadOpen_sso.jsp?id=1").arg(host) << QStringLiteral("copy") << false;
}

void TestMsgActions::linkCards()
{
    QFETCH(QString, address);
    QFETCH(QString, area);
    QFETCH(bool, opened);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    msg_info card = Record(kExtra, 102, QStringLiteral("Plan\n") + address);
    card.spare.spare_text1 = QStringLiteral("Plan");
    card.spare.spare_text2 = address;
    card.spare.spare_text3 = address;
    Append(chat, card);
    const QModelIndex row = Row(chat, kExtra);
    MsgListItemDelegate* delegate = List(chat)->GetDelegate();
    const QRect bubble = delegate->GetBubbleRect(row);
    QRect property;
    QRect copy;
    // The link footer is split into the property half and the copy half.
    MsgListItemDelegate::SplitHalves(delegate->GetLinkFooterRect(row, bubble), property, copy);
    const AnnouncementLog announced;
    QGuiApplication::clipboard()->clear();
    // The card itself is clicked 8 px below the top of its bubble; the footer halves at their
    // centres.
    const QPoint point = area == QLatin1String("card") ? QPoint(bubble.center().x(), bubble.top() + 8)
                         : area == QLatin1String("property") ? property.center() : copy.center();
    View::Click(List(chat)->viewport(), point);
    // The expected address goes through QUrl, as the shell receives it normalised.
    QCOMPARE(shell_->urls, opened ? QStringList{QUrl(address).toString()} : QStringList());
    if (area == QLatin1String("copy")) {
        // Copy puts the whole message content on the clipboard and announces it with a tray
        // message.
        QCOMPARE(QGuiApplication::clipboard()->text(), card.content);
        QCOMPARE(announced.calls,
                 QStringList{QStringLiteral("ShowTrayMessage:Notice,Copied to clipboard.")});
    } else {
        QVERIFY(announced.calls.isEmpty());
    }
}

// ---- Long messages, extras, post summaries ----

void TestMsgActions::longMessageFetchedOnce()
{
    // 60 × 14 characters = 840, long enough to arrive cut.
    const QString whole = QStringLiteral("A long story. ").repeated(60);
    AddMessage(service_, MessageJson(kLong, kRoom, 102, whole, kStart + 4 * 86400));
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    const msg_info* msg = ChatModelOf(chat)->GetMessage(Row(chat, kLong));
    QVERIFY(msg && msg->cut);
    service_.ClearRequests();
    const QModelIndex row = Row(chat, kLong);
    MsgListItemDelegate* delegate = List(chat)->GetDelegate();
    const QPoint footer = delegate->GetFooterRect(row, delegate->GetBubbleRect(row)).center();
    View::Click(List(chat)->viewport(), footer);
    QTRY_COMPARE(List(chat)->LongMsgViews().size(), 1);
    LongMsgView* window = List(chat)->LongMsgViews().first();
    // The window shows the whole text fetched with GET on the message.
    QCOMPARE(window->findChild<QTextBrowser*>()->toPlainText(), whole);
    // A second click on the footer restores and reuses the minimised window and does not fetch
    // again.
    window->showMinimized();
    View::Click(List(chat)->viewport(), footer);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(List(chat)->LongMsgViews(), QList<LongMsgView*>{window});
    QVERIFY(!window->isMinimized());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", V(QStringLiteral("/message/701/30007"))).size(), 1);
}

void TestMsgActions::extrasOpenANewWindowEachTime()
{
    GlobalConfig::GetInstance()->SetDebugMode(true);
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    msg_info bot = Record(kExtra, 112, QStringLiteral("Pick one"));
    bot.extras.version = 2;
    // Each trigger opens another window showing this JSON as typed, never reusing an earlier one.
    bot.extras.json = QStringLiteral("{\n    \"2\": {}\n}");
    Append(chat, bot);
    for (int i = 1; i <= 2; ++i) {
        RightClick(chat, BubbleOf(chat, kExtra));
        Entry(chat, "showExtraAction")->trigger();
        QCOMPARE(List(chat)->LongMsgViews().size(), i);
        QCOMPARE(List(chat)->LongMsgViews().last()->findChild<QTextBrowser*>()->toPlainText(), bot.extras.json);
    }
    List(chat)->GetContextMenu()->hide();
}

void TestMsgActions::postSummaryAskedOnce()
{
    service_.Script(Role::Edge, "GET", V(QStringLiteral("/feed/summary/123/0")),
                    Answer(Response::Text(J("{'team':1,'user':102,'len':9,'content':'<b>hi</b>'}"), 200, "application/json")));
    ChattingDlg* chat = Open(*rooms_);
    QVERIFY(chat);
    Append(chat, Record(kExtra, 102, QStringLiteral("see #{123} here")));
    const int row = Row(chat, kExtra).row();
    // The point is taken on "123" inside the shown "#123", and the other point on plain text.
    const QPoint tag = View::TextPoint(*List(chat), row, View::TextPosition(*List(chat), row, QStringLiteral("123")));
    const QPoint plain = View::TextPoint(*List(chat), row, View::TextPosition(*List(chat), row, QStringLiteral("here")));
    service_.ClearRequests();
    View::Move(List(chat)->viewport(), tag);
    QTRY_COMPARE(View::ToolTips::Texts().size(), 1);
    View::Move(List(chat)->viewport(), plain);
    View::ToolTips::Later();
    View::Move(List(chat)->viewport(), tag);
    // Hovering the number again shows a second tip at once, from the kept summary.
    QCOMPARE(View::ToolTips::Texts().size(), 2);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", V(QStringLiteral("/feed/summary/123/0"))).size(), 1);
    // Escaped: the summary reads as typed.
    QTextDocument shown;
    shown.setHtml(View::ToolTips::Texts().first());
    // The author is named without a department, and the content's markup is escaped.
    QCOMPARE(shown.toPlainText(), QStringLiteral("#123 Jonas Berg : <b>hi</b>"));
}

QTEST_MAIN(TestMsgActions)
#include "tst_msgactions.moc"
