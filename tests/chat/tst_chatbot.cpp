// A bot conversation in the chat window against the local service over a real socket: the one
// greeting request per window of a one-to-one bot room (and none for group rooms, left rooms,
// blocked partners and rooms without a bot), the input areas that a bot's newest message asks for
// with the real date picker, answer panel and scroll-button strip (none from a colleague), the
// input toggle, and the answers sent from them.

#include "tests/chat/ChatWindowFixture.h"
#include "tests/chat/MsgViewFixture.h"
#include "tests/support/ServiceCall.h"

#include "chat/BottomButtonsWidget.h"
#include "chat/MsgListItemDelegate.h"
#include "chat/RoomListDlg.h"
#include "org/OrgSession.h"
#include "widgets/CalendarWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DatePickWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/ScrollButtonWidget.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <memory>

using namespace ChatWindowFixture;

namespace {

// User id of the bot in team 1; each greeting target ends with it after the room, as in
// "/v3/message/bot/init/801/112".
const quint64 kBot = 112;

// Rooms of the tests (team 1), each ending with one message of the partner: 801 one-to-one with
// the bot, answer buttons and scroll buttons; 802 one-to-one with the bot, a calendar of a range;
// 803 one-to-one with a colleague, the same extras as 801; 804 a group room with the bot; 805 a
// one-to-one room with the bot that the user has left; 806 another one-to-one room with the bot,
// as 801.
const quint64 kButtonsRoom = 801;
const quint64 kCalendarRoom = 802;
const quint64 kColleagueRoom = 803;
const quint64 kGroupRoom = 804;
const quint64 kLeftRoom = 805;
const quint64 kSecondButtonsRoom = 806;

QJsonObject BotButton(const char* id, const char* type, const char* caption, const char* answer)
{
    QJsonObject button{{QStringLiteral("id"), QLatin1String(id)},
                       {QStringLiteral("type"), QLatin1String(type)},
                       {QStringLiteral("button_text"), QLatin1String(caption)}};
    button.insert(QLatin1String(qstrcmp(type, "url") == 0 ? "url" : "response_text"), QLatin1String(answer));
    return button;
}

// Scroll buttons s1 (text) and s2 (link) fill the strip over the message list. The "bottom" part
// of type "button" fills the answer panel with b1 (text) and b2. The extras sit under the key "2",
// the same key BotAnswer uses.
QJsonObject ButtonsExtras()
{
    const QJsonArray scroll{BotButton("s1", "text", "More", "More please"),
                            BotButton("s2", "url", "Docs", "https://docs.vrel.example/")};
    // b2 carries an ftp link, which panelButtonsAnswerOrRefuseTheLink expects the panel to refuse
    // with an error box.
    const QJsonArray bottom{BotButton("b1", "text", "Yes", "Yes, please"), BotButton("b2", "url", "Site", "ftp://x")};
    return QJsonObject{{QStringLiteral("2"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("bot")},
                                    {QStringLiteral("scroll_buttons"), scroll},
                                    {QStringLiteral("bottom"), QJsonObject{{QStringLiteral("type"), QStringLiteral("button")},
                                                                           {QStringLiteral("buttons"), bottom}}}}}};
}

// A bottom of type "calendar" with range true makes the window show the date picker in range mode.
// The id "stay" comes back as the picker's context text and then as the answer's response_id.
QJsonObject CalendarExtras()
{
    return QJsonObject{{QStringLiteral("2"),
                        QJsonObject{{QStringLiteral("type"), QStringLiteral("bot")},
                                    {QStringLiteral("bottom"), QJsonObject{{QStringLiteral("type"), QStringLiteral("calendar")},
                                                                           {QStringLiteral("id"), QStringLiteral("stay")},
                                                                           {QStringLiteral("range"), true}}}}}};
}

// The content and extras of a posted message.
QJsonObject PostedAnswer(const LocalService::RecordedRequest& request)
{
    // Keeps only content and extras, so other fields of the posted body play no part when it is
    // compared with BotAnswer.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    return QJsonObject{{QStringLiteral("content"), body.value(QStringLiteral("content"))},
                       {QStringLiteral("extras"), body.value(QStringLiteral("extras"))}};
}

// An answer to a bot: the text with extras of type "user" naming what it answers.
QJsonObject BotAnswer(const QString& text, const QString& responseId)
{
    const QJsonObject user{{QStringLiteral("type"), QStringLiteral("user")}, {QStringLiteral("response_id"), responseId}};
    return QJsonObject{{QStringLiteral("content"), text}, {QStringLiteral("extras"), QJsonObject{{QStringLiteral("2"), user}}}};
}

// Clicks the centre of the row's rectangle on the viewport, so the list's own mouse handling runs
// as for a user click; the row must already be laid out.
void ClickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// init gives every test a fresh service, a new rooms dialog and a new shell. Each test then counts
// or compares the requests the service recorded, the boxes the hook saw and the links the shell
// was asked to open.
class TestChatBot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void oneGreetingPerWindow();
    // Each row names a room, and says whether the bot is blocked first, for noGreeting.
    void noGreeting_data();
    void noGreeting();
    void greetingWaitsForTheBotsUserRecord();

    void answerPanelAndStripFromTheBot();
    void inputToggleSwitchesBackAndForth();
    void colleaguesExtrasLeaveTheInput();
    void stripAndPanelFollowTheNewestMessage();
    void lastRowClearOfTheStrip();

    void pickedRangeSentOnce();
    void pickedRangeNotSentToABlockingPartner();
    void stripButtonsAnswerOrOpen();
    void panelButtonsAnswerOrRefuseTheLink();
    void panelButtonNotSentToABlockingPartner();
    void busyPanelIgnoresClicksOthersDoNot();

    void sampleBotRoomAsksWithButtons();

private:
    void AddRooms();
    ChattingDlg* Open(quint64 room);
    bool WaitLoaded(quint64 room);
    void BlockBot();
    QVector<LocalService::RecordedRequest> Greetings() const
    {
        // Every recorded bot greeting, for any room and user; init clears the record, so counts
        // start at zero in each test.
        return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/bot/init/.*"));
    }
    QVector<LocalService::RecordedRequest> Posts(quint64 room) const
    {
        // Message posts to the given room in team 1, the only kind of answer the tests expect a
        // window to send.
        return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/%1/1").arg(room));
    }

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    RoomsFixture::Host roomsHost_;
    ChatHost host_;
    std::unique_ptr<RoomListDlg> rooms_;
    // Every message box the hook saw, in order; cleared in init.
    QList<msgbox_call> boxes_;
    // Run once from inside the next message box, to act while that box counts as open.
    std::function<void()> insideBox_;
    // Reset in cleanup, so no test reaches the shell of an earlier one.
    MsgViewFixture::RecordingShell* shell_ = nullptr;
};

void TestChatBot::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    // Registers the type with Qt's meta-type system, which queued signals and QSignalSpy need for
    // arguments of that type.
    qRegisterMetaType<extra_button_info>();
    session_.me = kMe;
    session_.myTeams = {1, 2};
    OrgSession::GetInstance()->SetHost(&host_);
    // No real box is ever shown. Each call is recorded and answered with Ok, so tests read title
    // and text from boxes_.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        if (insideBox_)
            std::exchange(insideBox_, nullptr)();
        return QMessageBox::Ok;
    });
}

void TestChatBot::init()
{
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    InstallEdition(1);
    StoreSampleOrganisation();
    SetShowExitRoom(true);
    boxes_.clear();
    insideBox_ = nullptr;
    // A fresh recording shell per test, so shell_->urls holds only what the current test opened.
    shell_ = new MsgViewFixture::RecordingShell;
    DesktopShell::InstallForTest(shell_);
    // The rooms must be on the service before ReloadRooms, or the list would load without them.
    AddRooms();
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&roomsHost_);
    rooms_->ReloadRooms();
    // Rooms 805 and 804 are taken as the sign that the reload has finished.
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(kLeftRoom) && rooms_->HasRoom(kGroupRoom); }, 10000));
    // Drops the sign-in and room-list traffic, so tests see only requests made by their own
    // windows.
    service_.ClearRequests();
}

void TestChatBot::cleanup()
{
    service_.ClearScripts();
    // What the windows asked reaches the service before they go.
    const bool settled = WaitForRequestsBack();
    rooms_.reset();
    DeleteChatWindows();
    DesktopShell::InstallForTest(nullptr);
    shell_ = nullptr;
    // Verified last: QVERIFY returns at once on failure, and the windows and dialog must be
    // deleted even when the wait failed.
    QVERIFY(settled);
}

void TestChatBot::AddRooms()
{
    struct Case
    {
        quint64 room;
        int roomtype;
        QVector<quint64> others;
        // 1 for a member; kLeftRoom uses 0, the room the user has left.
        int state;
        quint64 sender;
        QJsonObject extras;
    };
    const Case cases[] = {
        {kButtonsRoom, 1, {kBot}, 1, kBot, ButtonsExtras()},
        {kCalendarRoom, 1, {kBot}, 1, kBot, CalendarExtras()},
        {kColleagueRoom, 1, {102}, 1, 102, ButtonsExtras()},
        {kGroupRoom, 2, {kBot, 102}, 1, kBot, ButtonsExtras()},
        {kLeftRoom, 1, {kBot}, 0, kBot, ButtonsExtras()},
        {kSecondButtonsRoom, 1, {kBot}, 1, kBot, ButtonsExtras()},
    };
    // Each room gets its own block of 100 ids, so ids never collide: 801's question is 30003,
    // 802's is 30103.
    quint64 msg = 30001;
    for (const Case& room : cases) {
        AddRoom(service_, RoomJson(room.room, 1, room.roomtype, room.others, room.state), msg, 2, {kMe}, msg + 1);
        QJsonObject question = MessageJson(msg + 2, room.room, room.sender, QStringLiteral("Which one?"), kStart + kStep * 2);
        question.insert(QStringLiteral("extras"), room.extras);
        AddMessage(service_, question);
        msg += 100;
    }
    // The organisation as loaded at sign-in knows its bot.
    TeamPool::GetUser(1, kBot)->is_bot = true;
}

ChattingDlg* TestChatBot::Open(quint64 room)
{
    ChattingDlg* chat = rooms_->OpenChatRoom(room, false, ChatOpenInfo());
    // Tests that need an active window get one here, as when the user brings the window to the
    // front.
    if (chat)
        QApplication::setActiveWindow(chat);  // the user brings the window to the front
    return chat;
}

bool TestChatBot::WaitLoaded(quint64 room)
{
    // The room's status report is taken as the end of the window's load.
    const QString report = QStringLiteral("messages/status/%1/1").arg(room);
    if (!QTest::qWaitFor([&] { return RoomRequests(service_).contains(report); }, 10000))
        return false;
    // Gives work queued after the report a moment to run before tests look at widgets.
    QTest::qWait(50);
    return true;
}

void TestChatBot::BlockBot()
{
    // Blocks on both sides: locally for the window's own check, and on the service for anything
    // loaded later.
    TeamPool::GetUser(1, kBot)->status = QStringLiteral("block");
    SetServiceUserStatus(service_, kBot, 1, QStringLiteral("block"));
}

// ---- the greeting

void TestChatBot::oneGreetingPerWindow()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    QTRY_COMPARE(Greetings().size(), 1);
    QCOMPARE(Greetings().first().target, QByteArray("/v3/message/bot/init/801/112"));
    // The greeting carries no payload: either an empty body or an empty JSON object.
    QVERIFY(Greetings().first().body.isEmpty() || Greetings().first().body == "{}");
    QVERIFY(chat->botInitDone_);
    // Later loads of the same window send no second one.
    chat->RequestBotInit();
    chat->RefreshRecentMessages();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Greetings().size(), 1);

    // A new window of the room greets again.
    chat->close();
    // Waiting until the window is gone makes Open build a new window instead of reusing the closed
    // one.
    QTRY_VERIFY(!rooms_->FindChattingDlg(kButtonsRoom));
    Open(kButtonsRoom);
    QTRY_COMPARE(Greetings().size(), 2);
    QCOMPARE(Greetings().last().target, QByteArray("/v3/message/bot/init/801/112"));
}

void TestChatBot::noGreeting_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("group room with the bot") << kGroupRoom << false;
    QTest::newRow("left room") << kLeftRoom << false;
    QTest::newRow("blocked bot") << kButtonsRoom << true;
    QTest::newRow("no bot") << kColleagueRoom << false;
}

void TestChatBot::noGreeting()
{
    QFETCH(quint64, room);
    QFETCH(bool, blocked);
    if (blocked)
        BlockBot();
    ChattingDlg* chat = Open(room);
    // Three messages prove the room has loaded, so a missing greeting is not just a greeting that
    // has not been sent yet.
    QTRY_VERIFY(MessageIds(*chat).size() == 3);
    QTRY_VERIFY(RoomRequests(service_).join(QLatin1Char(' ')).contains(QStringLiteral("messages/%1").arg(room)));
    // Asked directly, too.
    chat->RequestBotInit();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Greetings().size(), 0);
}

// ---- the input areas

// The users of the team arrive after the window loaded: the bot's room greets then, once.
void TestChatBot::greetingWaitsForTheBotsUserRecord()
{
    // The window opens while the bot's record does not yet say it is a bot.
    TeamPool::GetUser(1, kBot)->is_bot = false;
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Greetings().size(), 0);
    QVERIFY(!chat->botInitDone_);

    TeamPool::GetUser(1, kBot)->is_bot = true;
    // The refresh is what lets the open window notice the bot and send its greeting.
    rooms_->RefreshOpenRooms();
    QTRY_COMPARE(Greetings().size(), 1);
    QCOMPARE(Greetings().first().target, QByteArray("/v3/message/bot/init/801/112"));
    QVERIFY(chat->botInitDone_);
    // A second refresh must not greet again.
    rooms_->RefreshOpenRooms();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Greetings().size(), 1);
}

void TestChatBot::answerPanelAndStripFromTheBot()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    auto* panel = Part<BottomButtonsWidget>(*chat, "bottomButtonsWidget_");
    QVERIFY(panel);
    QVERIFY(!panel->isHidden());
    // While the panel shows, the text input and the attachment strip are hidden. The date picker
    // stays hidden because the bottom part is of type "button".
    QVERIFY(Part<QWidget>(*chat, "inputWidget_")->isHidden());
    QVERIFY(Part<QWidget>(*chat, "attachButtonWidget_")->isHidden());
    QVERIFY(Part<DatePickWidget>(*chat, "datePickWidget_")->isHidden());
    QCOMPARE(panel->List()->count(), 2);
    QCOMPARE(panel->List()->item(0)->text(), QStringLiteral("Yes"));
    QCOMPARE(panel->List()->item(1)->text(), QStringLiteral("Site"));
    QCOMPARE(panel->Buttons().at(1).url, QStringLiteral("ftp://x"));
    // Below the list, above the date picker and the attachment strip.
    QVERIFY(panel->geometry().top() >= Part<QWidget>(*chat, "splitter_")->geometry().bottom());

    // The strip is a child of the message list, not of the window.
    auto* strip = ChatListOf(chat)->findChild<ScrollButtonWidget*>();
    QVERIFY(strip);
    QVERIFY(!strip->isHidden());
    auto* stripList = strip->findChild<QListWidget*>();
    QCOMPARE(stripList->count(), 2);
    QCOMPARE(stripList->item(0)->text(), QStringLiteral("More"));
    QCOMPARE(stripList->item(1)->text(), QStringLiteral("Docs"));
}

void TestChatBot::inputToggleSwitchesBackAndForth()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    auto* panel = Part<BottomButtonsWidget>(*chat, "bottomButtonsWidget_");
    auto* input = Part<QWidget>(*chat, "inputWidget_");
    auto* toggle = Part<QSkinButton>(*chat, "inputWidgetToggle_");
    QVERIFY(!panel->isHidden());
    // Each click swaps panel and text input; a second click restores the first state.
    toggle->click();
    QVERIFY(panel->isHidden());
    QVERIFY(!input->isHidden());
    toggle->click();
    QVERIFY(!panel->isHidden());
    QVERIFY(input->isHidden());
    // The panel kept its rows meanwhile.
    QCOMPARE(panel->List()->count(), 2);
}

void TestChatBot::colleaguesExtrasLeaveTheInput()
{
    ChattingDlg* chat = Open(kColleagueRoom);
    QVERIFY(WaitLoaded(kColleagueRoom));
    // Extras from a colleague are ignored: the room is not a bot room, so only the ordinary input
    // shows.
    QVERIFY(!chat->IsBotRoom());
    QVERIFY(Part<QWidget>(*chat, "bottomButtonsWidget_")->isHidden());
    QVERIFY(Part<QWidget>(*chat, "datePickWidget_")->isHidden());
    QVERIFY(!Part<QWidget>(*chat, "inputWidget_")->isHidden());
    QVERIFY(!Part<QWidget>(*chat, "attachButtonWidget_")->isHidden());
    const auto* strip = ChatListOf(chat)->findChild<ScrollButtonWidget*>();
    // The strip may not exist at all, or may exist but be hidden.
    QVERIFY(!strip || strip->isHidden());
}

void TestChatBot::stripAndPanelFollowTheNewestMessage()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    auto* strip = ChatListOf(chat)->findChild<ScrollButtonWidget*>();
    QVERIFY(strip && !strip->isHidden());
    // The user's own answer is the newest message now: the text input comes back, the strip goes.
    msg_info answer;
    answer.msg = 30050;
    answer.user = kMe;
    answer.type = 1;
    answer.content = QStringLiteral("Yes, please");
    answer.created = kStart + kStep * 3;
    // The message is inserted by hand rather than through the service, so only these three calls
    // decide what the window shows.
    chat->InsertRow(answer, -1);
    chat->UpdateLastMessage(answer);
    chat->UpdateInputMode();
    QVERIFY(Part<QWidget>(*chat, "bottomButtonsWidget_")->isHidden());
    QVERIFY(!Part<QWidget>(*chat, "inputWidget_")->isHidden());
    QVERIFY(strip->isHidden());
    // The strip once destroyed is made again for the next bot message.
    delete strip;
    msg_info question = answer;
    question.msg = 30051;
    question.user = kBot;
    // Version 2 and type "bot" match the JSON that ButtonsExtras puts under the key "2".
    question.extras.version = 2;
    question.extras.type = QStringLiteral("bot");
    extra_button_info more;
    more.version = 2;
    more.type = QStringLiteral("text");
    more.button_text = QStringLiteral("Again");
    more.response_text = QStringLiteral("Again");
    question.extras.scroll_buttons = {more};
    chat->InsertRow(question, -1);
    chat->UpdateLastMessage(question);
    chat->UpdateInputMode();
    strip = ChatListOf(chat)->findChild<ScrollButtonWidget*>();
    QVERIFY(strip && !strip->isHidden());
    QCOMPARE(strip->findChild<QListWidget*>()->item(0)->text(), QStringLiteral("Again"));
}

// ---- answers

// A conversation longer than the list, ending with the bot's scroll buttons: at the end of the
// list the last message shows whole above the strip.
void TestChatBot::lastRowClearOfTheStrip()
{
    // Room 807 is not in AddRooms. Its 24 messages are enough to make the list scroll, and the
    // bot's question ends it with id 40025.
    const quint64 room = 807;
    const quint64 first = 40001;
    const int count = 24;
    AddRoom(service_, RoomJson(room, 1, 1, {kBot}), first, count, {kMe, kBot}, first + count);
    QJsonObject question = MessageJson(first + count, room, kBot, QStringLiteral("Which one?"), kStart + kStep * count);
    question.insert(QStringLiteral("extras"), ButtonsExtras());
    AddMessage(service_, question);
    rooms_->ReloadRooms();
    QVERIFY(QTest::qWaitFor([this, room] { return rooms_->HasRoom(room); }, 10000));
    ChattingDlg* chat = Open(room);
    QVERIFY(WaitLoaded(room));
    MsgListView* list = ChatListOf(chat);
    const auto* strip = list->findChild<ScrollButtonWidget*>();
    QVERIFY(strip);
    QTRY_VERIFY(strip->isVisible());
    const QScrollBar* bar = list->verticalScrollBar();
    // A maximum above zero proves the list really scrolls, so the check below means something.
    QVERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());
    const QModelIndex last = ChatModelOf(chat)->index(ChatModelOf(chat)->rowCount() - 1);
    QCOMPARE(MessageIds(*chat).last(), first + count);
    // The bubble rectangle is in viewport coordinates. Shifting it by the viewport's position puts
    // it in the list's coordinates, the same ones the strip's geometry uses.
    const QRect bubble = list->GetDelegate()->GetBubbleRect(last).translated(list->viewport()->pos());
    QVERIFY(bubble.isValid());
    QVERIFY2(bubble.bottom() < strip->geometry().top(),
             qPrintable(QStringLiteral("bubble ends at %1, the strip starts at %2").arg(bubble.bottom()).arg(strip->geometry().top())));
}

void TestChatBot::pickedRangeSentOnce()
{
    ChattingDlg* chat = Open(kCalendarRoom);
    QVERIFY(WaitLoaded(kCalendarRoom));
    auto* picker = Part<DatePickWidget>(*chat, "datePickWidget_");
    QVERIFY(!picker->isHidden());
    QCOMPARE(picker->GetContextText(), QStringLiteral("stay"));
    QVERIFY(picker->IsRangeSelection());
    auto* calendar = picker->findChild<CalendarWidget*>(QStringLiteral("calendarWidget_"));
    // May 2024 is shown first, so both clicked dates are on the visible page. The two clicked
    // signals give the start and end of the range, sent as "2024-05-01 ~ 2024-05-03".
    calendar->setCurrentPage(2024, 5);
    emit calendar->clicked(QDate(2024, 5, 1));
    emit calendar->clicked(QDate(2024, 5, 3));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("sendButton_")), Qt::LeftButton);
    QTRY_COMPARE(Posts(kCalendarRoom).size(), 1);
    QCOMPARE(PostedAnswer(Posts(kCalendarRoom).first()),
             BotAnswer(QStringLiteral("2024-05-01 ~ 2024-05-03"), QStringLiteral("stay")));
    // After all traffic has settled there is still exactly one post: a single click sends a single
    // answer.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Posts(kCalendarRoom).size(), 1);
}

void TestChatBot::pickedRangeNotSentToABlockingPartner()
{
    ChattingDlg* chat = Open(kCalendarRoom);
    QVERIFY(WaitLoaded(kCalendarRoom));
    auto* picker = Part<DatePickWidget>(*chat, "datePickWidget_");
    QVERIFY(!picker->isHidden());
    // The bot blocks the user while the picker is open.
    BlockBot();
    // The block takes effect at once, without reloading the window.
    QVERIFY(chat->IsSendBlocked());
    auto* calendar = picker->findChild<CalendarWidget*>(QStringLiteral("calendarWidget_"));
    calendar->setCurrentPage(2024, 5);
    emit calendar->clicked(QDate(2024, 5, 1));
    emit calendar->clicked(QDate(2024, 5, 3));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("sendButton_")), Qt::LeftButton);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Posts(kCalendarRoom).size(), 0);
    // The window sent nothing and left the input box as it was.
    QVERIFY(Part<ContentsEdit>(*chat, "inputText_")->toPlainText().isEmpty());
}

void TestChatBot::stripButtonsAnswerOrOpen()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    auto* strip = ChatListOf(chat)->findChild<ScrollButtonWidget*>();
    QVERIFY(strip);
    QListWidget* list = strip->findChild<QListWidget*>();
    // The link first: once the answer is the newest message the strip goes, whenever it arrives.
    ClickRow(list, 1);
    QCOMPARE(shell_->urls, QStringList({QStringLiteral("https://docs.vrel.example/")}));
    QVERIFY(boxes_.isEmpty());
    QVERIFY(!strip->isHidden());
    // Spies on the list's signal to show that the row click was handed on there.
    QSignalSpy handedOn(ChatListOf(chat), &MsgListView::sig_BotButtonClicked);
    ClickRow(list, 0);
    QCOMPARE(handedOn.count(), 1);
    QTRY_COMPARE(Posts(kButtonsRoom).size(), 1);
    QCOMPARE(PostedAnswer(Posts(kButtonsRoom).first()), BotAnswer(QStringLiteral("More please"), QStringLiteral("s1")));
    // Once the posted answer is the newest message, the strip hides.
    QTRY_VERIFY(strip->isHidden());
    // The text answer opened no further link.
    QCOMPARE(shell_->urls.size(), 1);
}

void TestChatBot::panelButtonsAnswerOrRefuseTheLink()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    auto* panel = Part<BottomButtonsWidget>(*chat, "bottomButtonsWidget_");
    QSignalSpy handedOn(ChatListOf(chat), &MsgListView::sig_BotButtonClicked);
    ClickRow(panel->List(), 0);
    QCOMPARE(handedOn.count(), 1);
    QTRY_COMPARE(Posts(kButtonsRoom).size(), 1);
    QCOMPARE(PostedAnswer(Posts(kButtonsRoom).first()), BotAnswer(QStringLiteral("Yes, please"), QStringLiteral("b1")));

    // The ftp link of b2 is refused with an error box. Nothing is opened and nothing is posted.
    ClickRow(panel->List(), 1);
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Error"));
    QCOMPARE(boxes_.first().text, QStringLiteral("Invalid link."));
    QVERIFY(shell_->urls.isEmpty());
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Posts(kButtonsRoom).size(), 1);
}

void TestChatBot::panelButtonNotSentToABlockingPartner()
{
    ChattingDlg* chat = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    BlockBot();
    // Row 0 is the text answer "Yes"; with the bot blocked it must post nothing.
    ClickRow(Part<BottomButtonsWidget>(*chat, "bottomButtonsWidget_")->List(), 0);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Posts(kButtonsRoom).size(), 0);
    QVERIFY(Part<ContentsEdit>(*chat, "inputText_")->toPlainText().isEmpty());
}

void TestChatBot::busyPanelIgnoresClicksOthersDoNot()
{
    ChattingDlg* first = Open(kButtonsRoom);
    QVERIFY(WaitLoaded(kButtonsRoom));
    ChattingDlg* second = Open(kSecondButtonsRoom);
    QVERIFY(WaitLoaded(kSecondButtonsRoom));
    QListWidget* firstList = Part<BottomButtonsWidget>(*first, "bottomButtonsWidget_")->List();
    QListWidget* secondList = Part<BottomButtonsWidget>(*second, "bottomButtonsWidget_")->List();
    // While the first panel's box is open: a click on the same panel does nothing, one on the
    // other window's panel is handled.
    QSignalSpy firstHandled(ChatListOf(first), &MsgListView::sig_BotButtonClicked);
    QSignalSpy secondHandled(ChatListOf(second), &MsgListView::sig_BotButtonClicked);
    // Runs inside the box raised by the first panel's ftp link. The first click hits the same busy
    // panel; the second hits the other window's panel, which raises its own box.
    insideBox_ = [&] {
        ClickRow(firstList, 1);
        ClickRow(secondList, 1);
    };
    ClickRow(firstList, 1);
    // Two boxes: the first panel's and the second window's. The nested click on the busy first
    // panel raised none.
    QCOMPARE(boxes_.size(), 2);
    QCOMPARE(firstHandled.count(), 1);
    QCOMPARE(secondHandled.count(), 1);
    // Once the box is closed the panel takes clicks again.
    ClickRow(firstList, 1);
    // A third box shows that the first panel handles clicks again after its box closed.
    QCOMPARE(boxes_.size(), 3);
}

// ---- the sample data

void TestChatBot::sampleBotRoomAsksWithButtons()
{
    // Sofia Rossi's one-to-one room with the helper bot, as the library reads it.
    SignIn(service_, 106);
    Holvikapi api;
    get_messages_Arg page;
    page.room = 530;
    page.limit = 20;
    page.direction = 0;
    // Calls the library directly, without a window, to check the sample room's data as the library
    // reads it.
    const get_messages_Ret ret = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, page);
    QCOMPARE(ret.http_result, 0);
    QCOMPARE(ret.msgs.size(), 1);
    const msg_info& question = ret.msgs.first();
    QCOMPARE(question.user, kBot);
    QCOMPARE(question.extras.input_buttons.size(), 2);
    // Checks what RowText makes of the second input button's caption.
    QCOMPARE(BottomButtonsWidget::RowText(question.extras.input_buttons.at(1).button_text), QStringLiteral("Room B (12 seats)..."));
    QCOMPARE(question.extras.scroll_buttons.size(), 1);
    QCOMPARE(question.extras.scroll_buttons.first().url, QStringLiteral("https://handbook.vrel.example/"));
    post_message_bot_init_Arg greet;
    greet.room = 530;
    greet.user = kBot;
    // A greeting sent directly through the library is recorded like one from a window, with room
    // 530 and the bot in its target.
    QCOMPARE(CallOnce<post_message_bot_init_Ret>(api, &Holvikapi::post_message_bot_init, greet).http_result, 0);
    QCOMPARE(Greetings().size(), 1);
    QCOMPARE(Greetings().first().target, QByteArray("/v3/message/bot/init/530/112"));
}

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChatBot)
#include "tst_chatbot.moc"
