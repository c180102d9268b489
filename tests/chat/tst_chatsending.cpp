// Sending from the chat window against the local service over a real socket: what the input box
// holds becomes a request and a pending row, the row is reconciled with the server's whichever of
// the answer and the room event comes first, failures leave failed rows that can be resent or
// removed, and the extras of bot answers, of the debug extras box and the diagnostic command.

#include "tests/chat/ChatWindowFixture.h"

#include "api/ApiReply.h"
#include "app/CommonUtilFormat.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "org/OrgSession.h"
#include "widgets/ContentsEdit.h"
#include "widgets/EmojiPicker.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>

using namespace ChatWindowFixture;

namespace {

// 701: a group room with two colleagues; 702: one-to-one with the bot, whose last message asks
// for a typed answer "q1".
const quint64 kGroup = 701;
// Room 702 is the bot room, and 112 is the bot user, marked is_bot in init().
const quint64 kBotRoom = 702;
const quint64 kBot = 112;
// A fixed clock in ms since the epoch. twoSendsInOneMillisecond expects local row keys to start at
// this value.
const qint64 kFixedMs = 1765540800123;

// Installed through CommonUtil::SetClockForTest. cleanup() removes it again with a null clock.
QDateTime FixedNow()
{
    return QDateTime::fromMSecsSinceEpoch(kFixedMs);
}

}  // namespace

// Each test runs against a reset service: init() signs in, seeds rooms 701 to 705 and the bot's
// question, and builds a new room list. cleanup() waits for the windows' requests before deleting
// the list and every chat window.
class TestChatSending : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blankSendsNothing();
    void tagsAndPendingRow();
    void boxEmptiedUnlessDebug_data();
    void boxEmptiedUnlessDebug();
    void longTextRows_data();
    void longTextRows();
    void altSSends();
    void typedTextGoesOutAsTyped();
    void roomsThatTakeNoMessage_data();
    void roomsThatTakeNoMessage();
    void emojiPickerAndInputToggle();

    void eventBeforeAnswerLeavesTheServerRow();
    void answerBeforeEventKeysTheRow();
    void twoSendsInOneMillisecond();

    void refusals_data();
    void refusals();
    void withoutTokenFailsAtOnce();
    void queuedSendsFailWithTheirHead();
    void resendAndRemove();
    void resendDisabledForUploadsAndBots();

    void botAnswerCarriesResponseId();
    void versionOneExtrasStayPending();
    void debugExtrasBox();
    void diagnosticCommand_data();
    void diagnosticCommand();
    void pendingTextOnOpen_data();
    void pendingTextOnOpen();
    void textFromAnotherProcessWaitsInTheBox();

private:
    ChattingDlg* Open(quint64 room);
    QVector<LocalService::RecordedRequest> Posts(quint64 room) const;
    QJsonObject Body(quint64 room, int i) const;
    void Send(ChattingDlg* chat, const QString& text);
    // The rows of the given kind whose text is `text`.
    QVector<const msg_info*> Rows(const ChattingDlg& chat, const QString& text) const;
    void DeliverMessageEvent(ChattingDlg* chat, quint64 msg);
    QModelIndex LastIndex(const ChattingDlg& chat) const;

    // Requests are recorded by the service, so tests read back exactly what was posted.
    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    RoomsFixture::Host roomsHost_;
    ChatHost host_;
    std::unique_ptr<RoomListDlg> rooms_;
    // Kept from sign-in, so a test that clears the access token can restore it and read this
    // session's event queue.
    ServiceState::Token token_;
    // Each message box the code shows is recorded here by the hook instead of being displayed.
    QList<msgbox_call> boxes_;
    // Answers queued by a test for the next boxes, taken in order.
    QList<QMessageBox::StandardButton> answers_;
};

void TestChatSending::initTestCase()
{
    // The translator and the settings directory are filled here. The English texts compared below
    // come from this setup.
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    GlobalConfig::CreateInstance(this);
    session_.me = kMe;
    session_.myTeams = {1, 2};
    OrgSession::GetInstance()->SetHost(&host_);
    // Every box is recorded, and the next queued answer is returned, or Ok when none is queued.
    // diagnosticCommand queues its Yes or No this way.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    });
}

void TestChatSending::init()
{
    QVERIFY(ResetService(service_));
    // A new token for every test. The event queue checks use its access token.
    token_ = SignIn(service_, kMe);
    InstallEdition(1);
    StoreSampleOrganisation();
    // The per-test defaults: edition 1, the exit-room option on, no kept layout, debug mode off.
    // boxEmptiedUnlessDebug and debugExtrasBox switch debug on themselves.
    SetShowExitRoom(true);
    UserConfig::GetInstance()->SetMaintainLayout(false);
    GlobalConfig::GetInstance()->SetDebugMode(false);
    boxes_.clear();
    answers_.clear();
    AddRoom(service_, RoomJson(kGroup, 1, 2, {102, 103}), 30001, 5, {102, 103}, 30005);
    AddRoom(service_, RoomJson(kBotRoom, 1, 1, {kBot}), 30101, 0, {kBot}, 30101);
    // The bot's last message asks for a text answer with id "q1". botAnswerCarriesResponseId
    // expects that id back as response_id.
    QJsonObject question = MessageJson(30101, kBotRoom, kBot, QStringLiteral("Your name?"), kStart);
    question.insert(QStringLiteral("extras"),
                    QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("type"), QStringLiteral("bot")},
                                                                  {QStringLiteral("bottom"),
                                                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                                               {QStringLiteral("id"), QStringLiteral("q1")}}}}}});
    AddMessage(service_, question);
    // 703: a group room with nobody else; 704: a room the user has left; 705: one-to-one with a
    // colleague who has blocked the user.
    AddRoom(service_, RoomJson(703, 1, 2, {}), 30201, 1, {kMe}, 30201);
    AddRoom(service_, RoomJson(704, 1, 2, {102, 103}, 0), 30301, 1, {102}, 30301);
    AddRoom(service_, RoomJson(705, 1, 1, {108}), 30401, 1, {108}, 30401);
    // The block is set both in the local pool and in the service, so room 705 is refused on either
    // side.
    TeamPool::GetUser(1, 108)->status = QStringLiteral("block");
    SetServiceUserStatus(service_, 108, 1, QStringLiteral("block"));
    TeamPool::GetUser(1, kBot)->is_bot = true;
    roomsHost_ = RoomsFixture::Host();
    // A new list dialog per test, pointed at a fresh host before it loads the rooms.
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&roomsHost_);
    rooms_->ReloadRooms();
    // Waits up to 10 s until both test rooms are listed. Windows can only be opened for listed
    // rooms.
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(kGroup) && rooms_->HasRoom(kBotRoom); }, 10000));
    // Clears the loading traffic, so each test counts only its own requests.
    service_.ClearRequests();
}

void TestChatSending::cleanup()
{
    // Test hooks are undone first, so a failed test cannot leave a fixed clock or short timeouts
    // for the next one.
    CommonUtil::SetClockForTest(nullptr);
    ApiReply::SetTimeoutsForTest(0, 0);
    service_.ClearScripts();
    // Held answers are released, or the wait below could not finish.
    service_.ReleaseHeld();
    // What the windows asked reaches the service before they go.
    const bool settled = WaitForRequestsBack();
    // The list goes before the chat windows.
    rooms_.reset();
    DeleteChatWindows();
    // The result is checked only after teardown, so a timeout still leaves nothing open.
    QVERIFY(settled);
}

ChattingDlg* TestChatSending::Open(quint64 room)
{
    // A null window means the room could not be opened, and is passed on for the caller's QVERIFY.
    ChattingDlg* chat = rooms_->OpenChatRoom(room, false, ChatOpenInfo());
    if (!chat)
        return nullptr;
    QApplication::setActiveWindow(chat);  // the user brings the window to the front
    // Loaded: the first page is in (a room the user has left reports no reading).
    QSignalSpy loaded(ChatLoaderOf(chat), &ChatPageLoader::sig_Loaded);
    // Gives up after 10 s and returns null.
    if (!QTest::qWaitFor([&] { return loaded.count() > 0; }, 10000))
        return nullptr;
    // What the opening asked (the reading report, the read counts) is in before the slate is wiped.
    if (!WaitForRequestsBack())
        return nullptr;
    // Only the requests the test itself causes remain to be counted.
    service_.ClearRequests();
    return chat;
}

QVector<LocalService::RecordedRequest> TestChatSending::Posts(quint64 room) const
{
    // Only POSTs on the edge to /v3/message/<room>/1 are messages sent from a window.
    return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/%1/1").arg(room));
}

QJsonObject TestChatSending::Body(quint64 room, int i) const
{
    // at() needs the i-th post to exist, so callers wait for Posts(room).size() first.
    return QJsonDocument::fromJson(Posts(room).at(i).body).object();
}

void TestChatSending::Send(ChattingDlg* chat, const QString& text)
{
    // Setting the text and clicking send goes through the same path as a user's click.
    Part<ContentsEdit>(*chat, "inputText_")->setPlainText(text);
    Part<QSkinButton>(*chat, "sendButton_")->click();
}

QVector<const msg_info*> TestChatSending::Rows(const ChattingDlg& chat, const QString& text) const
{
    QVector<const msg_info*> rows;
    const MsgListModel* model = ChatModelOf(chat);
    // Every row is scanned, whatever its kind, so failed, pending and server rows with the same
    // text are all returned.
    for (int row = 0; row < model->rowCount(); ++row) {
        const msg_info* msg = model->GetMessage(model->index(row));
        if (msg->content == text)
            rows << msg;
    }
    return rows;
}

QModelIndex TestChatSending::LastIndex(const ChattingDlg& chat) const
{
    // Returns an invalid index when the model is empty.
    return ChatModelOf(chat)->index(ChatModelOf(chat)->rowCount() - 1);
}

// The event channel's way: a blocking queued call from another thread.
void TestChatSending::DeliverMessageEvent(ChattingDlg* chat, quint64 msg)
{
    FromThread([chat, msg] {
        // BlockingQueuedConnection makes the caller wait until the window's thread has run the
        // slot. Called from the window's own thread it would deadlock, which is why FromThread
        // runs it elsewhere.
        QMetaObject::invokeMethod(chat, "OnEventUpdateRecentMsgs", Qt::BlockingQueuedConnection, Q_ARG(qulonglong, msg),
                                  Q_ARG(qulonglong, kMe));
    });
}

// ---- sending

void TestChatSending::blankSendsNothing()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    const int rows = ChatModelOf(chat)->rowCount();
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    // Text made only of spaces and a line break is not sent, and the box keeps it as it was.
    Send(chat, QStringLiteral("  \n "));
    QCOMPARE(editor->toPlainText(), QStringLiteral("  \n "));
    QCOMPARE(ChatModelOf(chat)->rowCount(), rows);
    QVERIFY(WaitForRequestsBack());
    // Not a single request reached the edge.
    QCOMPARE(service_.RequestCount(Role::Edge), 0);
    // A blank message queued for later would go before the next one: that one arrives alone.
    Send(chat, QStringLiteral("after"));
    // The count is checked again after everything is back, so a late second post would still fail
    // the test.
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("after"));
}

void TestChatSending::tagsAndPendingRow()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    // The #{12} tag becomes tagfeeds [12] in the body, while the content keeps the tag text.
    editor->SetPlainContents(QStringLiteral("hello #{12}"), {}, true);
    Part<QSkinButton>(*chat, "sendButton_")->click();
    // The pending row is there at once, with the signed-in user as sender.
    const msg_info* pending = ChatModelOf(chat)->GetMessage(LastIndex(*chat));
    // -6 is the kind of a row waiting for its answer.
    QCOMPARE(pending->type, -6);
    QCOMPARE(pending->user, kMe);
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0), (QJsonObject{{QStringLiteral("content"), QStringLiteral("hello #{12}")},
                                           {QStringLiteral("tagfeeds"), QJsonArray{12}}}));
}

void TestChatSending::boxEmptiedUnlessDebug_data()
{
    QTest::addColumn<bool>("debug");
    QTest::newRow("normal") << false;
    QTest::newRow("debug") << true;
}

void TestChatSending::boxEmptiedUnlessDebug()
{
    QFETCH(bool, debug);
    GlobalConfig::GetInstance()->SetDebugMode(debug);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Every post to 701 fails, so the row must end up failed in both modes.
    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/message/701/1"), Response::Error(500, "oops"));
    Send(chat, QStringLiteral("kept or not"));
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    // In debug mode the box keeps the sent text. Otherwise it is emptied at once, before any
    // answer.
    QCOMPARE(editor->toPlainText(), debug ? QStringLiteral("kept or not") : QString());
    // -7 is the kind of a failed text row.
    QTRY_COMPARE(ChatModelOf(chat)->GetMessage(LastIndex(*chat))->type, -7);
    QCOMPARE(editor->toPlainText(), debug ? QStringLiteral("kept or not") : QString());
}

void TestChatSending::longTextRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("units");
    const QString clef = QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("255 code points") << QString(255, QLatin1Char('a')) << false << 255;
    QTest::newRow("256 code points") << QString(256, QLatin1Char('a')) << true << 256;
    // 255 'a' plus a surrogate pair plus "bc" is 258 code points. The pending row keeps 255 units,
    // stopping before the pair instead of splitting it.
    QTest::newRow("unit 256 a surrogate") << QString(255, QLatin1Char('a')) + clef + QStringLiteral("bc") << true << 255;
    // 200 'a' plus 55 pairs is 255 code points but 310 UTF-16 units (200 + 55 × 2). It is not cut,
    // so the limit counts code points.
    QTest::newRow("255 with pairs") << QString(200, QLatin1Char('a')) + clef.repeated(55) << false << 310;
}

void TestChatSending::longTextRows()
{
    QFETCH(QString, text);
    QFETCH(bool, cut);
    QFETCH(int, units);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    Send(chat, text);
    const msg_info* pending = ChatModelOf(chat)->GetMessage(LastIndex(*chat));
    QCOMPARE(pending->type, -6);
    QCOMPARE(pending->cut, cut);
    QCOMPARE(pending->content.size(), units);
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    // The request carries the whole text whether or not the pending row was cut.
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), text);
}

void TestChatSending::altSSends()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    // The window must be exposed before key events reach the focused editor.
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    editor->setPlainText(QStringLiteral("by shortcut"));
    editor->setFocus();
    // Alt+S on the input box sends just as the send button does.
    QTest::keyClick(editor, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("by shortcut"));
}

// Key presses, not a set text: what reaches the service is exactly what was typed.
void TestChatSending::typedTextGoesOutAsTyped()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Friday works for me."));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Friday works for me."));
    // Return sends. The request carries the typed text, and the box is emptied.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("Friday works for me."));
    QVERIFY(editor->toPlainText().isEmpty());
}

void TestChatSending::roomsThatTakeNoMessage_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<QString>("notice");
    // Only the room with nobody else adds a notice row. The left room and the blocked one drop the
    // text silently.
    QTest::newRow("nobody else") << quint64(703) << QStringLiteral("Nobody else is in this room: the message cannot be sent.");
    QTest::newRow("left") << quint64(704) << QString();
    QTest::newRow("blocked") << quint64(705) << QString();
}

void TestChatSending::roomsThatTakeNoMessage()
{
    QFETCH(quint64, room);
    QFETCH(QString, notice);
    ChattingDlg* chat = Open(room);
    QVERIFY(chat);
    const QVector<int> before = Kinds(*chat);
    Part<ContentsEdit>(*chat, "inputText_")->setPlainText(QStringLiteral("anyone?"));
    // The slot is called directly, bypassing the button's enabled state.
    chat->OnSendButtonClicked();
    // In all three rooms the box is emptied even though nothing is sent.
    QCOMPARE(Part<ContentsEdit>(*chat, "inputText_")->toPlainText(), QString());
    if (notice.isEmpty()) {
        QCOMPARE(Kinds(*chat), before);
    } else {
        // One notice row of kind -2 is appended after the existing rows.
        QCOMPARE(Kinds(*chat), before + QVector<int>{-2});
        QCOMPARE(ChatModelOf(chat)->GetMessage(LastIndex(*chat))->content, notice);
    }
    QVERIFY(Posts(room).isEmpty());
    QVERIFY(boxes_.isEmpty());
}

void TestChatSending::emojiPickerAndInputToggle()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // At the screen's left edge: the picker has room beside the button.
    chat->move(0, 0);
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    chat->OnEmojiPick();
    auto* picker = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<EmojiPicker*>(window))
                return found;
        }
        return static_cast<EmojiPicker*>(nullptr);
    }();
    QVERIFY(picker);
    QVERIFY(chat->IsEmojiPickerVisible());
    auto* button = Part<QWidget>(*chat, "emojiButton_");
    const QPoint bottomLeft = button->mapToGlobal(QPoint(0, button->height()));
    // The picker sits 21 pixels right of the button's left edge. bottomLeft is one row below the
    // button, and geometry().bottom() is the last row, so the picker's last row is the button's
    // last row.
    QCOMPARE(picker->geometry().left(), bottomLeft.x() + 21);
    QCOMPARE(picker->geometry().bottom() + 1, bottomLeft.y());
    // A picked emoji goes to the input box; nothing is sent.
    emit picker->sig_InsertEmojiPixmap(0x1F600);
    QVERIFY(NothingReached(service_, Role::Edge));
    // disconnect returning true proves the picker's signal was wired to the input box's slot.
    QVERIFY(QObject::disconnect(picker, &EmojiPicker::sig_InsertEmojiPixmap, Part<ContentsEdit>(*chat, "inputText_"),
                                &ContentsEdit::OnInsertEmojiPixmap));
    const QPointer<EmojiPicker> gone(picker);
    // A second call closes the picker and deletes it.
    chat->OnEmojiPick();
    QTRY_VERIFY(!gone);
    QVERIFY(!chat->IsEmojiPickerVisible());

    auto* input = Part<QWidget>(*chat, "inputWidget_");
    auto* buttons = Part<QWidget>(*chat, "bottomButtonsWidget_");
    QVERIFY(buttons);
    QVERIFY(input->isVisible());
    // Each toggle swaps the input widget and the row of bottom buttons.
    chat->OnInputWidgetToggle();
    QVERIFY(buttons->isVisible());
    QVERIFY(!input->isVisible());
    chat->OnInputWidgetToggle();
    QVERIFY(!buttons->isVisible());
    QVERIFY(input->isVisible());
}

// ---- reconciliation

void TestChatSending::eventBeforeAnswerLeavesTheServerRow()
{
    // The service queues the message event before it answers the post, so the window can hear the
    // event while its answer waits.
    service_.State().SetValue(QStringLiteral("chat_post_event"), QStringLiteral("before_read"));
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    Send(chat, QStringLiteral("event first"));
    // The local key of the pending row, so it can be told apart from the server's id below.
    const quint64 key = ChatModelOf(chat)->GetMessage(LastIndex(*chat))->msg;
    // The service queued the event before answering; the window hears it while the answer waits.
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QTRY_COMPARE(service_.State().PendingEvents(token_.accessToken), 1);
    // The event is taken off the queue here with a 1 s wait and then delivered by hand, as the
    // event channel would do.
    const QVector<QJsonObject> events = service_.State().WaitForEvents(token_.accessToken, 1000);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().value(QStringLiteral("type")).toString(), QStringLiteral("chat.message"));
    const quint64 msg = events.first().value(QStringLiteral("chat")).toObject().value(QStringLiteral("msg")).toVariant().toULongLong();
    QVERIFY(msg != 0);
    // The answer is still waiting for the window to read the room.
    QCOMPARE(Kinds(*chat).last(), -6);
    QCOMPARE(ChatModelOf(chat)->GetMessage(LastIndex(*chat))->msg, key);
    DeliverMessageEvent(chat, msg);
    QTRY_VERIFY(ChatModelOf(chat)->FindIndex(msg).isValid());
    // The server's row came while the pending row still had its key.
    QCOMPARE(ChatModelOf(chat)->FindMessage(msg)->type, 1);
    // For a moment both rows exist. The pending row goes only once the held answer arrives.
    QVERIFY(ChatModelOf(chat)->FindIndex(key).isValid());
    QTRY_VERIFY(!ChatModelOf(chat)->FindIndex(key).isValid());
    const auto rows = Rows(*chat, QStringLiteral("event first"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()->msg, msg);
    QCOMPARE(rows.first()->type, 1);
    // insertedIds_ no longer holds the server's id once the row is reconciled.
    QVERIFY(!chat->insertedIds_().contains(msg));
}

void TestChatSending::answerBeforeEventKeysTheRow()
{
    // The service queues the event only after the window has read the room.
    service_.State().SetValue(QStringLiteral("chat_post_event"), QStringLiteral("after"));
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    LocalService::ScriptedAnswer held = Response::Error(503, "busy");
    held.mode = Response::Hold;
    held.times = 1;
    // The window's first page read of 701 after the answer is held once and then answered with
    // 503. Until it is released, no event is queued.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/701/20/2/[0-9]+"), held);
    Send(chat, QStringLiteral("answer first"));
    // The answer came: the pending row carries the new id, still pending; no event was queued yet.
    QTRY_COMPARE(service_.HeldCount(), 1);
    const auto pending = Rows(*chat, QStringLiteral("answer first"));
    QCOMPARE(pending.size(), 1);
    QCOMPARE(pending.first()->type, -6);
    const quint64 id = pending.first()->msg;
    // A server id, no longer the local key (a time in ms).
    QVERIFY(id >= 1000000 && id < quint64(kFixedMs));
    QCOMPARE(service_.State().PendingEvents(token_.accessToken), 0);
    service_.ReleaseHeld();
    // Reading the room lets the held event out; the window hears it and takes the server's row.
    QTRY_COMPARE(service_.State().PendingEvents(token_.accessToken), 0);
    DeliverMessageEvent(chat, id);
    // FindMessage may still be null while waiting, hence the conditional in the QTRY.
    QTRY_COMPARE(ChatModelOf(chat)->FindMessage(id) ? ChatModelOf(chat)->FindMessage(id)->type : 0, 1);
    QCOMPARE(Rows(*chat, QStringLiteral("answer first")).size(), 1);
    QVERIFY(!chat->insertedIds_().contains(id));
}

void TestChatSending::twoSendsInOneMillisecond()
{
    // The clock is frozen, so both sends fall in the same millisecond.
    CommonUtil::SetClockForTest(&FixedNow);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    Send(chat, QStringLiteral("one"));
    Send(chat, QStringLiteral("two"));
    const quint64 first = Rows(*chat, QStringLiteral("one")).first()->msg;
    const quint64 second = Rows(*chat, QStringLiteral("two")).first()->msg;
    QCOMPARE(first, quint64(kFixedMs));
    // The second key is bumped by one to keep the keys unique.
    QCOMPARE(second, quint64(kFixedMs) + 1);
    QTRY_COMPARE(Posts(kGroup).size(), 2);
    // Waits until no row is pending, so both answers have been applied.
    QTRY_VERIFY(!Kinds(*chat).contains(-6));
    const auto one = Rows(*chat, QStringLiteral("one"));
    const auto two = Rows(*chat, QStringLiteral("two"));
    QCOMPARE(one.size(), 1);
    QCOMPARE(two.size(), 1);
    QCOMPARE(one.first()->type, 1);
    QCOMPARE(two.first()->type, 1);
    // The server's ids keep the order of sending.
    QVERIFY(one.first()->msg < two.first()->msg);
}

// ---- failures

void TestChatSending::refusals_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("box");
    QTest::addColumn<bool>("reload");
    // 413 shows the "too long" box without a reload. 403 and 404 reload the room without a box.
    // 500 does neither.
    QTest::newRow("413") << 413 << true << false;
    QTest::newRow("403") << 403 << false << true;
    QTest::newRow("404") << 404 << false << true;
    QTest::newRow("500") << 500 << false << false;
}

void TestChatSending::refusals()
{
    QFETCH(int, status);
    QFETCH(bool, box);
    QFETCH(bool, reload);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    if (status == 413) {
        // The service's own limit.
        service_.State().SetValue(QStringLiteral("chat_limits"), QJsonObject{{QStringLiteral("max_content"), 10}});
    } else if (status == 403) {
        // The user is no longer a member.
        service_.State().Update([](QJsonObject& data) {
            QJsonArray rooms = data.value(QStringLiteral("rooms")).toArray();
            for (int i = 0; i < rooms.size(); ++i) {
                QJsonObject room = rooms.at(i).toObject();
                if (room.value(QStringLiteral("room")).toInt() == int(kGroup)) {
                    room.insert(QStringLiteral("users"), QJsonArray{102, 103});
                    rooms.replace(i, room);
                }
            }
            data.insert(QStringLiteral("rooms"), rooms);
        });
    } else {
        // The 404 and 500 rows are scripted answers to the post.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/message/701/1"), Response::Error(status, "refused"));
    }
    Send(chat, QStringLiteral("more than ten"));
    QTRY_COMPARE(ChatModelOf(chat)->GetMessage(LastIndex(*chat))->type, -7);
    QTRY_COMPARE(boxes_.size(), box ? 1 : 0);
    if (box) {
        QCOMPARE(boxes_.first().title, QStringLiteral("Notice"));
        QCOMPARE(boxes_.first().text, QStringLiteral("The contents are too long to send."));
    }
    QVERIFY(WaitForRequestsBack());
    // Checked again after everything is back, so a late second box would fail the test.
    QCOMPARE(boxes_.size(), box ? 1 : 0);
    // RoomRequests shows whether room 701 was fetched again after the refusal.
    QCOMPARE(RoomRequests(service_).contains(QStringLiteral("room/701")), reload);
}

void TestChatSending::withoutTokenFailsAtOnce()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // With no access token the send fails before any request. The row is -7 at once, without
    // waiting.
    Holvikapi::SetAccessToken(QString());
    Send(chat, QStringLiteral("no token"));
    QCOMPARE(ChatModelOf(chat)->GetMessage(LastIndex(*chat))->type, -7);
    QVERIFY(Posts(kGroup).isEmpty());
}

void TestChatSending::queuedSendsFailWithTheirHead()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Short timeouts with every post held, so the head post times out quickly.
    ApiReply::SetTimeoutsForTest(300, 0);
    LocalService::ScriptedAnswer held = Response::Json(QJsonObject());
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/message/701/1"), held);
    // Three sends queue behind the first while it waits.
    for (const char* text : {"q one", "q two", "q three"})
        Send(chat, QLatin1String(text));
    // TimeFactor scales the 8 s limit for slower runs.
    QTRY_VERIFY_WITH_TIMEOUT(Kinds(*chat).count(-7) == 3, 8000 * TimeFactor());
    QVERIFY(!Kinds(*chat).contains(-6));
    // The head and its one retry; the two behind it were never sent.
    QCOMPARE(Posts(kGroup).size(), 2);
}

void TestChatSending::resendAndRemove()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Without a token, both sends fail at once and leave two -7 rows. The token is restored before
    // the resend.
    Holvikapi::SetAccessToken(QString());
    Send(chat, QStringLiteral("again please"));
    Send(chat, QStringLiteral("drop me"));
    Holvikapi::SetAccessToken(token_.accessToken);
    const quint64 oldKey = Rows(*chat, QStringLiteral("again please")).first()->msg;
    // A newer row below the failed one.
    chat->AddNoticeRow(QStringLiteral("a notice"), ChatModelOf(chat)->rowCount());

    chat->OnSendFailMsgClicked(ChatModelOf(chat)->FindIndex(oldKey));
    auto* menu = chat->findChild<QMenu*>(QStringLiteral("failMsgMenu_"));
    QVERIFY(menu);
    // The menu carries the key of the row it was opened for.
    QCOMPARE(menu->property("FailMsgIndex").toLongLong(), qlonglong(oldKey));
    QVERIFY(menu->actions().at(0)->isEnabled());
    // The menu is closed and its action triggered directly, so no popup loop is needed.
    menu->close();
    menu->actions().at(0)->trigger();
    // The old row is gone, a new pending row with a new key stands at the bottom.
    QVERIFY(!ChatModelOf(chat)->FindIndex(oldKey).isValid());
    const msg_info* resent = ChatModelOf(chat)->GetMessage(LastIndex(*chat));
    QCOMPARE(resent->content, QStringLiteral("again please"));
    QCOMPARE(resent->type, -6);
    QVERIFY(resent->msg != oldKey);
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("again please"));

    const quint64 dropKey = Rows(*chat, QStringLiteral("drop me")).first()->msg;
    chat->OnSendFailMsgClicked(ChatModelOf(chat)->FindIndex(dropKey));
    menu->close();
    // The second action removes the failed row without sending anything.
    menu->actions().at(1)->trigger();
    QVERIFY(Rows(*chat, QStringLiteral("drop me")).isEmpty());
    QTRY_COMPARE(Rows(*chat, QStringLiteral("again please")).first()->type, 1);
    // Only the resent text was posted.
    QCOMPARE(Posts(kGroup).size(), 1);
}

void TestChatSending::resendDisabledForUploadsAndBots()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("up.bin"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
    file.close();
    // An upload row of kind -4 with key 42, backed by a real one-byte file.
    QVERIFY(chat->AddUploadRow(-4, 42, path).isValid());
    chat->MarkRowFailed(42);
    // A failed upload row becomes -8.
    QCOMPARE(ChatModelOf(chat)->FindMessage(42)->type, -8);
    chat->OnSendFailMsgClicked(ChatModelOf(chat)->FindIndex(42));
    auto* menu = chat->findChild<QMenu*>(QStringLiteral("failMsgMenu_"));
    // Resend is disabled for a failed upload.
    QVERIFY(!menu->actions().at(0)->isEnabled());
    menu->close();
    // Resending a -8 row does nothing but remove it.
    menu->actions().at(0)->trigger();
    QVERIFY(!ChatModelOf(chat)->FindIndex(42).isValid());
    QVERIFY(NothingReached(service_, Role::Edge));

    ChattingDlg* bot = Open(kBotRoom);
    QVERIFY(bot);
    // A failed send in the bot room may be removed but not resent.
    Holvikapi::SetAccessToken(QString());
    Send(bot, QStringLiteral("to the bot"));
    QCOMPARE(ChatModelOf(bot)->GetMessage(LastIndex(*bot))->type, -7);
    bot->OnSendFailMsgClicked(LastIndex(*bot));
    auto* botMenu = bot->findChild<QMenu*>(QStringLiteral("failMsgMenu_"));
    QVERIFY(!botMenu->actions().at(0)->isEnabled());
    QVERIFY(botMenu->actions().at(1)->isEnabled());
    botMenu->close();
}

// ---- extras

void TestChatSending::botAnswerCarriesResponseId()
{
    ChattingDlg* chat = Open(kBotRoom);
    QVERIFY(chat);
    // The bot room's setup must be done before the answer can carry the question's id.
    QVERIFY(chat->botInitDone_);
    Send(chat, QStringLiteral("Mina"));
    QTRY_COMPARE(Posts(kBotRoom).size(), 1);
    // The question's "bottom" id "q1" comes back as a user extra under key "2".
    QCOMPARE(Body(kBotRoom, 0).value(QStringLiteral("extras")).toObject(),
             (QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                                                            {QStringLiteral("response_id"), QStringLiteral("q1")}}}}));
}

void TestChatSending::versionOneExtrasStayPending()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    extra_info button;
    button.version = 1;
    button.type = QStringLiteral("user");
    button.id = QStringLiteral("b1");
    // A version 1 extra is not sent: the post carries only the content and an empty tagfeeds.
    chat->SendTextWithExtra(QStringLiteral("Yes"), button);
    Send(chat, QStringLiteral("after"));
    QTRY_COMPARE(Posts(kGroup).size(), 2);
    QCOMPARE(Body(kGroup, 0), (QJsonObject{{QStringLiteral("content"), QStringLiteral("Yes")},
                                           {QStringLiteral("tagfeeds"), QJsonArray()}}));
    // The extra is not carried over to the next send either.
    QVERIFY(!Body(kGroup, 1).contains(QStringLiteral("extras")));
    // Version 2 goes out once.
    button.version = 2;
    chat->SendTextWithExtra(QStringLiteral("Two"), button);
    Send(chat, QStringLiteral("plain"));
    QTRY_COMPARE(Posts(kGroup).size(), 4);
    // Version 2 sends the extra's id as response_id, once only.
    QCOMPARE(Body(kGroup, 2).value(QStringLiteral("extras")).toObject().value(QStringLiteral("2")).toObject().value(
                 QStringLiteral("response_id")),
             QJsonValue(QStringLiteral("b1")));
    QVERIFY(!Body(kGroup, 3).contains(QStringLiteral("extras")));
}

void TestChatSending::debugExtrasBox()
{
    GlobalConfig::GetInstance()->SetDebugMode(true);
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    auto* extras = Part<ContentsEdit>(*chat, "extraInputEdit_");
    chat->show();
    // In debug mode the extras box is shown.
    QVERIFY(extras->isVisible());
    // Text that is not a JSON object brings an error box and sends nothing. The input box keeps
    // its text.
    extras->setPlainText(QStringLiteral("[1"));
    Send(chat, QStringLiteral("with extras"));
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Error"));
    QCOMPARE(boxes_.first().text, QStringLiteral("invalid json obejct"));
    QCOMPARE(Part<ContentsEdit>(*chat, "inputText_")->toPlainText(), QStringLiteral("with extras"));
    QVERIFY(NothingReached(service_, Role::Edge));
    // A valid object is sent as the extras exactly as typed.
    extras->setPlainText(QStringLiteral("{\"k\":1}"));
    Part<QSkinButton>(*chat, "sendButton_")->click();
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("extras")).toObject(), (QJsonObject{{QStringLiteral("k"), 1}}));
}

void TestChatSending::diagnosticCommand_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no: an ordinary text") << false;
    QTest::newRow("yes: the log") << true;
}

void TestChatSending::diagnosticCommand()
{
    QFETCH(bool, yes);
    // A fixed command text that the window treats specially.
    const QString command = QStringLiteral("{0C3D8A26-E19B-4F07-9D5C-A2B06E4F1D38}");
    const QString log = GetLogFilePath();
    // A log file must exist for the copy below.
    QDir().mkpath(QFileInfo(log).absolutePath());
    if (!QFileInfo::exists(log)) {
        QFile file(log);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a log line\n") > 0);
    }
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // The answer is queued before sending, because the box asks at once.
    answers_ << (yes ? QMessageBox::Yes : QMessageBox::No);
    Send(chat, command);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().text, QStringLiteral("Do you want to send log files?"));
    QCOMPARE(boxes_.first().yes_text, QStringLiteral("Yes"));
    if (!yes) {
        // With No, the command goes out as an ordinary message.
        QTRY_COMPARE(Posts(kGroup).size(), 1);
        QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), command);
        return;
    }
    // The copy of the log goes out as a file: the storage query comes first.
    QTRY_VERIFY(!service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/storage/1")).isEmpty());
    QCOMPARE(Part<ContentsEdit>(*chat, "inputText_")->toPlainText(), QString());
    // The copy beside the log is the file that goes out.
    QStringList copies;
    // A log copy is named as the log with an underscore and digits, underscores or dashes added.
    // The log itself is excluded by name.
    const QRegularExpression named(QStringLiteral("^.+_[0-9_-]+.*\\.log$"));
    for (const QString& name : QFileInfo(log).absoluteDir().entryList({QStringLiteral("*.log")}, QDir::Files)) {
        if (name != QFileInfo(log).fileName() && named.match(name).hasMatch())
            copies << name;
    }
    QCOMPARE(copies.size(), 1);
    const QString dropped = copies.first();
    const QString copy = QFileInfo(log).absoluteDir().filePath(dropped);
    QVERIFY(QFileInfo::exists(copy));
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    // The copy must not contain the session's access token.
    QVERIFY(!copied.readAll().contains(token_.accessToken.toUtf8()));
    copied.close();
    // The copy is removed, so the next run finds exactly one.
    QFile::remove(copy);
}

void TestChatSending::pendingTextOnOpen_data()
{
    QTest::addColumn<bool>("outside");
    QTest::newRow("from the program's own window: sent") << false;
    QTest::newRow("from another process: left in the box") << true;
}

void TestChatSending::pendingTextOnOpen()
{
    QFETCH(bool, outside);
    // Text handed to the window on opening. fromOtherProcess decides whether it is sent or only
    // placed in the box.
    ChatOpenInfo info(QStringLiteral("hello on open"), {}, 0);
    info.fromOtherProcess = outside;
    ChattingDlg* chat = rooms_->OpenChatRoom(kGroup, false, info);
    QVERIFY(chat);
    QSignalSpy loaded(ChatLoaderOf(chat), &ChatPageLoader::sig_Loaded);
    // The open text is handled once the first page has loaded.
    QTRY_VERIFY(loaded.count() > 0);
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    if (outside) {
        QCOMPARE(editor->toPlainText(), QStringLiteral("hello on open"));
        // After every request is back, still nothing has been posted.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Posts(kGroup).isEmpty());
        return;
    }
    // Text from the program's own windows is sent, and the box is left empty.
    QCOMPARE(editor->toPlainText(), QString());
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("hello on open"));
}

void TestChatSending::textFromAnotherProcessWaitsInTheBox()
{
    ChattingDlg* chat = Open(kGroup);
    QVERIFY(chat);
    // Handed to the open window: into the box, not sent.
    ChatOpenInfo info(QStringLiteral("from outside"), {}, 0);
    info.fromOtherProcess = true;
    // Opening an already open room returns the same window and puts the text in its box.
    QCOMPARE(rooms_->OpenChatRoom(kGroup, false, info), chat);
    QCOMPARE(Part<ContentsEdit>(*chat, "inputText_")->toPlainText(), QStringLiteral("from outside"));
    QVERIFY(NothingReached(service_, Role::Edge));
    // From the program's own windows the text goes out by itself.
    rooms_->OpenChatRoom(kGroup, false, ChatOpenInfo(QStringLiteral("own"), {}, 0));
    QTRY_COMPARE(Posts(kGroup).size(), 1);
    QCOMPARE(Body(kGroup, 0).value(QStringLiteral("content")).toString(), QStringLiteral("own"));
}

QTEST_MAIN(TestChatSending)
#include "tst_chatsending.moc"
