// The chat window against the local service over a real socket, opened from the conversations
// list: the requests of the opening (unread messages, the first unread one, an empty room), the
// rows it adds, paging at the top and at the bottom with a bounded window, the room events, the
// room's failures, the room states and the title strip, the input keys, closing, and what the
// edition changes.

#include "tests/chat/ChatWindowFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/PastTimer.h"
#include "support/FixedScreenGrabber.h"
#include "support/TimeFactor.h"

#include "app/CommonUtilFormat.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomMenuWidget.h"
#include "chat/UserListWidget.h"
#include "chat/TranslucentMsgNoticeDlg.h"
#include "edition/CustomData.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DatePickWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTranslator>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <functional>
#include <memory>

using namespace ChatWindowFixture;

namespace {

const QString kMarker = QStringLiteral("You've read this far.");
// The window asks for the read counts at most this often.
const int kReadCountMergeMs = 1000;

// Rooms of the tests (team 1 unless said): 601 thirty messages, twelve unread; 602 twenty-five,
// five unread; 603 twelve, all unread; 604 empty; 605 twenty-seven, all read; 606 one-to-one with
// a blocked partner; 607 a group room the user has left; 608 one-to-one with the bot, 609 with a
// colleague, each ending with a calendar question; 610 forty messages.
struct RoomCase
{
    quint64 room;
    QVector<quint64> others;
    quint64 first;
    int count;
    int unread;
};

const RoomCase kRooms[] = {
    {601, {102, 103, 104}, 20001, 30, 12}, {602, {102, 103}, 20101, 25, 5}, {603, {102}, 20201, 12, 12},
    {604, {102, 103}, 0, 0, 0},            {605, {102, 103}, 20301, 27, 0}, {610, {102, 103}, 20401, 40, 0},
};

// An edition's customer data that knows one record, for Jonas (102) in team 1.
class AbsenceData : public CustomData
{
public:
    custom_user_info GetUserInfo(quint64 team, quint64 user) override
    {
        return team == 1 && user == 102 ? record : custom_user_info();
    }

    custom_user_info record;
};

}  // namespace

class TestChattingDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingAtTheFirstOfManyUnread();
    void openingWithFewUnreadFirstRowOrNothing_data();
    void openingWithFewUnreadFirstRowOrNothing();
    void olderPageAtTheTop();
    void overlappingPagesInsertNothingTwice();
    void pendingRowsReplacedOrKept();
    void boundedWindowPagesBackAndForth();

    void readEventsMergedIntoOneRequest();
    void noticeSlidesUpAndClickLoadsMissing_data();
    void noticeSlidesUpAndClickLoadsMissing();
    void noticeShownAgainSlidesOnce();
    void retrievedMessageShownDeleted();
    void eventsBeforeTheFirstShowDoNothing();

    void roomLoadFailure_data();
    void roomLoadFailure();

    void blockedPartner();
    void groupAndLeftRoomStates();
    void titleWithTeamAndDebugRoom();
    void titleNameShowsWhole_data();
    void titleNameShowsWhole();
    void titleBesideTheNameKeepsALetter_data();
    void titleBesideTheNameKeepsALetter();
    void absenceNoticeOfThePartner_data();
    void absenceNoticeOfThePartner();
    void absenceInTheTitleAndTheMemberList_data();
    void absenceInTheTitleAndTheMemberList();
    void partnerPresenceFollowsTheOrganisation_data();
    void partnerPresenceFollowsTheOrganisation();
    void enterSendsShiftAndCtrlEnterEdit();
    void calendarOnlyFromABot_data();
    void calendarOnlyFromABot();

    void closeWaitsForOutstandingRequests();
    void closeDuringUploadAsksOncePerWindow();
    void declinedCloseStillRelistsTheRoom();
    void placedWithoutKeptLayout();
    void maintainedLayoutSaved();
    void lateAnswersChangeNothing();
    void pictures();
    void editionButtons_data();
    void editionButtons();
    void captureAndCloudWindows();

private:
    void AddRooms();
    // The edition's customer data, with the partner's (Jonas's) absence and stand-in.
    void InstallAbsence(const QString& absence, const QString& supporter, int type = 1);
    // Opens the listed room through the conversations list; the window counts as active or not.
    ChattingDlg* Open(quint64 room, bool active = true);
    // The window has loaded its first page and said so to the service.
    bool WaitLoaded(quint64 room, const char* status = "1");
    int RowOf(const ChattingDlg& chat, quint64 msg) const;
    QStringList Texts(QWidget* widget) const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    RoomsFixture::Host roomsHost_;
    ChatHost host_;
    std::unique_ptr<RoomListDlg> rooms_;
    QList<msgbox_call> boxes_;
    QList<QMessageBox::StandardButton> answers_;
    std::function<void()> insideBox_;
};

void TestChattingDlg::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    GlobalConfig::CreateInstance(this);
    session_.me = kMe;
    session_.myTeams = {1, 2};
    OrgSession::GetInstance()->SetHost(&host_);
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_ << call;
        if (insideBox_)
            insideBox_();
        return answers_.isEmpty() ? QMessageBox::Ok : answers_.takeFirst();
    });
}

void TestChattingDlg::init()
{
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    InstallEdition(1);
    StoreSampleOrganisation();
    SetShowExitRoom(true);
    UserConfig::GetInstance()->SetMaintainLayout(false);
    GlobalConfig::GetInstance()->SetDebugMode(false);
    host_.signedIn = true;
    boxes_.clear();
    answers_.clear();
    insideBox_ = nullptr;
    AddRooms();
    roomsHost_ = RoomsFixture::Host();
    rooms_ = std::make_unique<RoomListDlg>();
    rooms_->SetHost(&roomsHost_);
    rooms_->ReloadRooms();
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(610); }, 10000));
    service_.ClearRequests();
}

void TestChattingDlg::cleanup()
{
    FontHelper::SetTextScale(100);
    service_.ClearScripts();
    service_.ReleaseHeld();
    // What the windows asked reaches the service before they go.
    const bool settled = WaitForRequestsBack();
    rooms_.reset();
    DeleteChatWindows();
    QVERIFY(settled);
}

void TestChattingDlg::AddRooms()
{
    for (const RoomCase& room : kRooms) {
        AddRoom(service_, RoomJson(room.room, 1, 2, room.others), room.first, room.count, room.others,
                room.count == 0 ? 0 : room.first + quint64(room.count - room.unread) - 1);
    }
    AddRoom(service_, RoomJson(606, 1, 1, {108}), 20501, 3, {108}, 20503);
    AddRoom(service_, RoomJson(607, 1, 2, {102, 103}, 0), 20601, 2, {102}, 20602);
    const QJsonObject calendar{{QStringLiteral("2"),
                                QJsonObject{{QStringLiteral("type"), QStringLiteral("bot")},
                                            {QStringLiteral("bottom"), QJsonObject{{QStringLiteral("type"), QStringLiteral("calendar")},
                                                                                   {QStringLiteral("id"), QStringLiteral("day")}}}}}};
    for (const quint64 partner : {112, 102}) {
        const quint64 room = partner == 112 ? 608 : 609;
        const quint64 msg = partner == 112 ? 20701 : 20801;
        AddRoom(service_, RoomJson(room, 1, 1, {partner}), msg, 0, {partner}, msg);
        QJsonObject question = MessageJson(msg, room, partner, QStringLiteral("Which day?"), kStart);
        question.insert(QStringLiteral("extras"), calendar);
        AddMessage(service_, question);
    }
    // The partner of 606 has blocked the signed-in user.
    TeamPool::GetUser(1, 108)->status = QStringLiteral("block");
    SetServiceUserStatus(service_, 108, 1, QStringLiteral("block"));
    // The organisation as loaded at sign-in knows its bot.
    TeamPool::GetUser(1, 112)->is_bot = true;
}

ChattingDlg* TestChattingDlg::Open(quint64 room, bool active)
{
    ChattingDlg* chat = rooms_->OpenChatRoom(room, false, ChatOpenInfo());
    if (chat && active)
        QApplication::setActiveWindow(chat);  // the user brings the window to the front
    return chat;
}

bool TestChattingDlg::WaitLoaded(quint64 room, const char* status)
{
    const QString report = QStringLiteral("messages/status/%1/%2").arg(room).arg(QLatin1String(status));
    if (!QTest::qWaitFor([&] { return RoomRequests(service_).contains(report); }, 10000))
        return false;
    // The list's second scroll to the bottom is queued behind the page.
    QTest::qWait(50);
    return true;
}

int TestChattingDlg::RowOf(const ChattingDlg& chat, quint64 msg) const
{
    return ChatModelOf(chat)->FindIndex(msg).row();
}

QStringList TestChattingDlg::Texts(QWidget* widget) const
{
    PaintRecorder log(widget->size());
    widget->render(&log);
    return log.painted.TextList();
}

// ---- opening and paging

void TestChattingDlg::openingAtTheFirstOfManyUnread()
{
    const int unreadBefore = roomsHost_.counts.isEmpty() ? 0 : roomsHost_.counts.last();
    ChattingDlg* chat = Open(601);
    QVERIFY(chat);
    QVERIFY(WaitLoaded(601));
    QCOMPARE(RoomRequests(service_), (QStringList{QStringLiteral("room/601"), QStringLiteral("messages/601/20/1/20019"),
                                                  QStringLiteral("messages/601/20/2/20018"),
                                                  QStringLiteral("messages/status/601/1")}));
    // The marker stands right above the first unread message or above its date row.
    const int first = RowOf(*chat, 20019);
    const QVector<int> kinds = Kinds(*chat);
    const int marker = kinds.at(first - 1) == -1 ? first - 1 : first - 2;
    QCOMPARE(kinds.at(marker), -1);
    QCOMPARE(ChatModelOf(chat)->GetMessage(ChatModelOf(chat)->index(marker))->content, kMarker);
    QCOMPARE(kinds.count(-1), 1);
    QCOMPARE(MessageIds(*chat).size(), 30);
    MsgListView* view = ChatListOf(chat);
    const QRect unread = view->visualRect(ChatModelOf(chat)->index(first));
    QVERIFY2(qAbs(unread.center().y() - view->viewport()->height() / 2) <= unread.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(unread.center().y()).arg(view->viewport()->height())));
    // The list hears that the room is read and counts its unread messages again.
    QTRY_COMPARE(rooms_->FindRoom(601)->newcount, 0);
    QCOMPARE(rooms_->FindRoom(601)->newmsg, quint64(0));
    QTRY_COMPARE(roomsHost_.counts.last(), unreadBefore - 12);
}

void TestChattingDlg::openingWithFewUnreadFirstRowOrNothing_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<quint64>("firstUnread");
    QTest::newRow("five unread: the latest page")
        << quint64(602) << QStringList{QStringLiteral("room/602"), QStringLiteral("messages/602/20/0/0")} << quint64(20121);
    QTest::newRow("first unread is the first row")
        << quint64(603)
        << QStringList{QStringLiteral("room/603"), QStringLiteral("messages/603/20/1/20201"),
                       QStringLiteral("messages/603/20/2/0")}
        << quint64(20201);
    QTest::newRow("empty room") << quint64(604) << QStringList{QStringLiteral("room/604"), QStringLiteral("messages/604/20/0/0")}
                                << quint64(0);
}

void TestChattingDlg::openingWithFewUnreadFirstRowOrNothing()
{
    QFETCH(quint64, room);
    QFETCH(QStringList, requests);
    QFETCH(quint64, firstUnread);
    ChattingDlg* chat = Open(room);
    QVERIFY(WaitLoaded(room));
    QCOMPARE(RoomRequests(service_).mid(0, requests.size()), requests);
    QVERIFY(!Kinds(*chat).contains(-1));
    if (firstUnread == 0) {
        QCOMPARE(Kinds(*chat), QVector<int>{-9});
        QCOMPARE(ChatModelOf(chat)->GetMessage(ChatModelOf(chat)->index(0))->content,
                 CommonUtil::FormatFullDate(CommonUtil::CurrentDateTime().date(), QDateTime()));
        return;
    }
    QTRY_VERIFY(ChatModelOf(chat)->FindIndex(firstUnread).isValid());
}

void TestChattingDlg::olderPageAtTheTop()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    // A page of exactly 20: older messages exist.
    QCOMPARE(Kinds(*chat).first(), -10);
    QCOMPARE(Kinds(*chat).at(1), -9);
    QCOMPARE(MessageIds(*chat).first(), quint64(20308));
    MsgListView* view = ChatListOf(chat);
    view->verticalScrollBar()->setValue(0);
    const int top = view->visualRect(ChatModelOf(chat)->FindIndex(20308)).top();

    emit view->sig_VerticalScrollTop();
    QTRY_COMPARE(MessageIds(*chat).size(), 27);
    QVERIFY(RoomRequests(service_).contains(QStringLiteral("messages/605/20/1/20308")));
    // Seven older ones: no "more" row; one date row a day; the first message stays where it was.
    const QVector<int> kinds = Kinds(*chat);
    QVERIFY(!kinds.contains(-10));
    QCOMPARE(kinds.first(), -9);
    QCOMPARE(kinds.count(-9), 4);  // 27 messages three hours apart from noon: four days
    QCOMPARE(view->visualRect(ChatModelOf(chat)->FindIndex(20308)).top(), top);
    QVector<quint64> ids = MessageIds(*chat);
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    QCOMPARE(ids.first(), quint64(20301));
}

void TestChattingDlg::overlappingPagesInsertNothingTwice()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    AddMessage(service_, MessageJson(20328, 605, 102, QStringLiteral("new"), kStart + 27 * kStep));
    // The service answers a newer page that overlaps the shown one.
    QJsonArray page;
    for (quint64 id = 20320; id <= 20328; ++id)
        page.append(MessageJson(id, 605, 102, QStringLiteral("Message %1").arg(id), kStart + (id - 20301) * kStep));
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/605/20/2/.*"),
                    Answer(Response::Json(QJsonObject{{QStringLiteral("msgs"), page}})));
    chat->OnEventUpdateRecentMsgs(20328, 102);
    QTRY_VERIFY(MessageIds(*chat).contains(20328));
    const QVector<quint64> ids = MessageIds(*chat);
    QCOMPARE(ids.count(20328), 1);
    QCOMPARE(QSet<quint64>(ids.begin(), ids.end()).size(), ids.size());
    QCOMPARE(ids.size(), 21);
}

void TestChattingDlg::pendingRowsReplacedOrKept()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    QVERIFY(chat->AddEchoRow(20328, QStringLiteral("mine")).isValid());
    QVERIFY(chat->AddEchoRow(99999, QStringLiteral("failed")).isValid());
    chat->MarkRowFailed(99999);
    AddMessage(service_, MessageJson(20328, 605, kMe, QStringLiteral("mine"), kStart + 27 * kStep));
    AddMessage(service_, MessageJson(20329, 605, 102, QStringLiteral("theirs"), kStart + 28 * kStep));
    chat->OnEventUpdateRecentMsgs(20329, 102);
    QTRY_VERIFY(MessageIds(*chat).contains(20329));
    // The confirmed message took the place of its pending row; the other one is remembered.
    QVERIFY(!Kinds(*chat).contains(-6));
    QCOMPARE(MessageIds(*chat).count(20328), 1);
    QVERIFY(chat->insertedIds_().contains(20329));
    QVERIFY(!chat->insertedIds_().contains(20328));
    QCOMPARE(Kinds(*chat).last(), -7);

    // A reload around a message keeps the failed row below everything.
    chat->ShowMessage(20301, true);
    QTRY_VERIFY(MessageIds(*chat).contains(20301));
    QTRY_COMPARE(MessageIds(*chat).size(), 20);
    QCOMPARE(Kinds(*chat).last(), -7);
    QCOMPARE(Kinds(*chat).count(-7), 1);
}

void TestChattingDlg::boundedWindowPagesBackAndForth()
{
    const quint64 first = 30001;
    const int total = 1500;
    AddRoom(service_, RoomJson(620, 1, 2, {102, 103}), first, total, {102, 103}, first + total - 1);
    rooms_->ReloadRooms();
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(620); }, 10000));
    ChattingDlg* chat = Open(620);
    QVERIFY(WaitLoaded(620));
    MsgListModel* model = ChatModelOf(chat);
    MsgListView* view = ChatListOf(chat);
    QCOMPARE(model->GetMaxMessages(), 1000);

    // Back to the first message, a page at a time: the top message stays in place.
    int pages = 0;
    while (view->FirstMessageId(true) != first) {
        QVERIFY(++pages < 100);
        view->verticalScrollBar()->setValue(0);
        const quint64 top = view->FirstMessageId(true);
        const int y = view->visualRect(model->FindIndex(top)).top();
        emit view->sig_VerticalScrollTop();
        QVERIFY(QTest::qWaitFor([&] { return view->FirstMessageId(true) != top; }, 10000));
        QVERIFY(model->MessageRowCount() <= 1000);
        QCOMPARE(view->visualRect(model->FindIndex(top)).top(), y);
    }
    QCOMPARE(model->MessageRowCount(), 1000);
    // The last page held exactly 20: only an empty one shows that nothing older is left.
    QCOMPARE(Kinds(*chat).first(), -10);
    view->verticalScrollBar()->setValue(0);
    emit view->sig_VerticalScrollTop();
    QTRY_VERIFY(!Kinds(*chat).contains(-10));
    QCOMPARE(Kinds(*chat).first(), -9);
    QVERIFY(!chat->IsLastMessageShown());

    // Down again: the newest come back, none twice.
    while (view->LastMessageId(true) != first + total - 1) {
        QVERIFY(++pages < 200);
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        const quint64 bottom = view->LastMessageId(true);
        emit view->sig_ScrollEnd();
        QVERIFY(QTest::qWaitFor([&] { return view->LastMessageId(true) != bottom; }, 10000));
        QVERIFY(model->MessageRowCount() <= 1000);
    }
    const QVector<quint64> ids = MessageIds(*chat);
    QCOMPARE(ids.size(), 1000);
    QCOMPARE(ids.first(), first + total - 1000);
    for (int i = 1; i < ids.size(); ++i)
        QCOMPARE(ids.at(i), ids.at(i - 1) + 1);
    QCOMPARE(Kinds(*chat).first(), -10);
    QVERIFY(chat->IsLastMessageShown());
}

// ---- events

void TestChattingDlg::readEventsMergedIntoOneRequest()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    QVERIFY(WaitForRequestsBack());
    service_.ClearRequests();
    const auto reads = [this] {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/status/605/0"));
    };
    // Three events 200 ms apart, the window not leaving them a turn of the event loop: however
    // slow the machine, the merge timer cannot fire between them. Once the merge time after the
    // first has passed (`past`), its request has gone, and only it.
    const auto mergedOnce = [&](int count) {
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        QMetaObject::invokeMethod(chat, "OnEventUpdateReadCount", Qt::DirectConnection);
        PastTimer past(kReadCountMergeMs);
        for (int i = 0; i < 2; ++i) {
            QThread::msleep(200);
            QMetaObject::invokeMethod(chat, "OnEventUpdateReadCount", Qt::DirectConnection);
        }
        if (!past.Wait() || !WaitForRequestsBack())
            return QStringLiteral("not back");
        if (reads().size() != count)
            return QStringLiteral("%1 requests").arg(reads().size());
        // Not before the merge time (a coarse timer).
        const qint64 after = reads().last().receivedMs - start;
        return after >= CoarseTimerEarliestMs(kReadCountMergeMs) ? QString() : QStringLiteral("after %1 ms").arg(after);
    };
    QCOMPARE(mergedOnce(1), QString());
    // Again: the timer was set anew, and nothing of the first three follows.
    QCOMPARE(mergedOnce(2), QString());
}

void TestChattingDlg::noticeSlidesUpAndClickLoadsMissing_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("request");
    QTest::newRow("three missing: the newer page") << 3 << QStringLiteral("messages/610/20/2/20441");
    QTest::newRow("twenty-five missing: the latest page") << 25 << QStringLiteral("messages/610/20/0/0");
}

void TestChattingDlg::noticeSlidesUpAndClickLoadsMissing()
{
    QFETCH(int, missing);
    QFETCH(QString, request);
    ChattingDlg* chat = Open(610);
    QVERIFY(WaitLoaded(610));
    MsgListView* view = ChatListOf(chat);
    view->verticalScrollBar()->setValue(0);

    AddMessage(service_, MessageJson(20441, 610, 102, QStringLiteral("Are you there?"), kStart + 40 * kStep));
    FromThread([chat] {
        QMetaObject::invokeMethod(chat, "OnEventUpdateRecentMsgs", Qt::BlockingQueuedConnection, Q_ARG(qulonglong, 20441),
                                  Q_ARG(qulonglong, 102));
    });
    QTRY_VERIFY(chat->findChild<TranslucentMsgNoticeDlg*>() && chat->findChild<TranslucentMsgNoticeDlg*>()->isVisible());
    TranslucentMsgNoticeDlg* notice = chat->findChild<TranslucentMsgNoticeDlg*>();
    const auto slides = notice->findChildren<QPropertyAnimation*>();
    QCOMPARE(slides.size(), 1);
    const QRect target = notice->GetTargetRect();
    QCOMPARE(slides.first()->duration(), 700);
    QCOMPARE(slides.first()->easingCurve().type(), QEasingCurve::InOutBack);
    QCOMPARE(slides.first()->startValue().toRect(), QRect(target.left(), target.bottom() + 1, target.width(), 0));
    QCOMPARE(slides.first()->endValue().toRect(), target);
    QTRY_COMPARE(notice->geometry(), target);
    QVERIFY(MessageIds(*chat).contains(20441));

    // More came meanwhile; the room list names the newest.
    for (int i = 1; i <= missing; ++i)
        AddMessage(service_, MessageJson(20441 + quint64(i), 610, 103, QStringLiteral("More %1").arg(i), kStart + (40 + quint64(i)) * kStep));
    RoomListEntry update;
    update.room = 610;
    update.msg = 20441 + quint64(missing);
    chat->UpdateRoomInfo(update, RoomStore::LastMessage);
    service_.ClearRequests();
    QTest::mouseClick(notice, Qt::LeftButton, Qt::NoModifier, notice->rect().center());
    QTRY_VERIFY(RoomRequests(service_).contains(request));
    // The count comes first; the list at its top may page older rows in meanwhile.
    const QStringList sent = RoomRequests(service_);
    const int count = sent.indexOf(QStringLiteral("messages/count/610/20441"));
    QVERIFY2(count >= 0 && count < sent.indexOf(request), qPrintable(sent.join(QLatin1Char(' '))));
    QTRY_VERIFY(MessageIds(*chat).contains(20441 + quint64(missing)));
    const QVector<quint64> ids = MessageIds(*chat);
    QCOMPARE(QSet<quint64>(ids.begin(), ids.end()).size(), ids.size());
    // Reloaded (the latest page only) or paged on (the earlier rows stay; the list at its top has
    // also paged older ones in).
    QCOMPARE(ids.contains(20421), missing < 20);
    QCOMPARE(ids.last(), 20441 + quint64(missing));
    if (missing >= 20)
        QCOMPARE(ids.size(), 20);
}

// Hidden (the list reached its end) and shown again while its first slide still runs: one slide
// moves the notice, and it comes to rest on its place.
void TestChattingDlg::noticeShownAgainSlidesOnce()
{
    ChattingDlg* chat = Open(610);
    QVERIFY(WaitLoaded(610));
    QScrollBar* bar = ChatListOf(chat)->verticalScrollBar();
    bar->setValue(0);
    const auto newMessage = [this, chat](quint64 msg, int step) {
        AddMessage(service_, MessageJson(msg, 610, 102, QStringLiteral("Message %1").arg(msg), kStart + quint64(step) * kStep));
        FromThread([chat, msg] {
            QMetaObject::invokeMethod(chat, "OnEventUpdateRecentMsgs", Qt::BlockingQueuedConnection,
                                      Q_ARG(qulonglong, msg), Q_ARG(qulonglong, 102));
        });
    };
    newMessage(20441, 40);
    QTRY_VERIFY(chat->findChild<TranslucentMsgNoticeDlg*>() && chat->findChild<TranslucentMsgNoticeDlg*>()->isVisible());
    TranslucentMsgNoticeDlg* notice = chat->findChild<TranslucentMsgNoticeDlg*>();
    const auto first = notice->findChildren<QPropertyAnimation*>();
    QCOMPARE(first.size(), 1);
    // The first slide stays unfinished for as long as the test needs.
    first.first()->pause();

    bar->setValue(bar->maximum());
    QTRY_VERIFY(!notice->isVisible());
    bar->setValue(0);
    newMessage(20442, 41);
    QTRY_VERIFY(notice->isVisible());
    const auto slides = notice->findChildren<QPropertyAnimation*>();
    QCOMPARE(slides.size(), 1);
    QCOMPARE(slides.first()->state(), QAbstractAnimation::Running);
    QTRY_COMPARE(notice->geometry(), notice->GetTargetRect());
}

void TestChattingDlg::retrievedMessageShownDeleted()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    FromThread([chat] {
        QMetaObject::invokeMethod(chat, "OnEventRetrieveMsg", Qt::BlockingQueuedConnection, Q_ARG(qulonglong, 1),
                                  Q_ARG(qulonglong, 604), Q_ARG(qulonglong, 20320));
        QMetaObject::invokeMethod(chat, "OnEventRetrieveMsg", Qt::BlockingQueuedConnection, Q_ARG(qulonglong, 1),
                                  Q_ARG(qulonglong, 605), Q_ARG(qulonglong, 20321));
    });
    const QModelIndex other = ChatModelOf(chat)->FindIndex(20320);
    const QModelIndex deleted = ChatModelOf(chat)->FindIndex(20321);
    QCOMPARE(ChatModelOf(chat)->GetMessage(other)->type, 1);
    QCOMPARE(ChatModelOf(chat)->GetMessage(deleted)->type, 5);
    QVERIFY(deleted.data().toString().endsWith(MsgListModel::DeletedMessageText()));
    QCOMPARE(MsgListModel::DeletedMessageText(), QStringLiteral("This message has been deleted."));
}

void TestChattingDlg::eventsBeforeTheFirstShowDoNothing()
{
    ChattingDlg chat(1);
    chat.SetRoom(nullptr, *rooms_->FindRoom(605));
    FromThread([&chat] {
        QMetaObject::invokeMethod(&chat, "OnEventUpdateReadCount", Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(&chat, "OnEventUpdateRecentMsgs", Qt::BlockingQueuedConnection, Q_ARG(qulonglong, 20327),
                                  Q_ARG(qulonglong, 102));
    });
    chat.RefreshRecentMessages();
    // A merge timer started by the read event would have fired by now.
    QVERIFY(WaitPastTimer(kReadCountMergeMs));
    QVERIFY(WaitForRequestsBack());
    QVERIFY(RoomRequests(service_).isEmpty());
    QCOMPARE(ChatModelOf(chat)->rowCount(), 0);
}

// ---- failures

void TestChattingDlg::roomLoadFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("logoutInBox");
    QTest::newRow("404: loads anyway") << 404 << false;
    QTest::newRow("500: box, closed") << 500 << false;
    QTest::newRow("500: log-out while the box is open") << 500 << true;
}

void TestChattingDlg::roomLoadFailure()
{
    QFETCH(int, status);
    QFETCH(bool, logoutInBox);
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/605"), Answer(Response::Error(status, "failed")));
    QPointer<ChattingDlg> chat = Open(605);
    if (logoutInBox)
        insideBox_ = [this] {
            host_.signedIn = false;
            rooms_.reset();
        };
    if (status == 404) {
        QVERIFY(WaitLoaded(605));
        QVERIFY(RoomRequests(service_).contains(QStringLiteral("messages/605/20/0/0")));
        QVERIFY(boxes_.isEmpty());
        return;
    }
    QTRY_COMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Error"));
    QCOMPARE(boxes_.first().text, QStringLiteral("Unknown error occurred."));
    QTRY_VERIFY(!chat);
    QVERIFY(WaitForRequestsBack());
    QVERIFY(!RoomRequests(service_).join(QLatin1Char(' ')).contains(QLatin1String("messages/605")));
}

// ---- room states, title, input

void TestChattingDlg::blockedPartner()
{
    ChattingDlg* chat = Open(606);
    QVERIFY(WaitLoaded(606));
    QVERIFY(chat->IsSendBlocked());
    QVERIFY(!Part<ContentsEdit>(*chat, "inputText_")->isEnabled());
    auto* send = Part<QSkinButton>(*chat, "sendButton_");
    QVERIFY(!send->isEnabled());
    PaintRecorder log(send->size());
    send->render(&log);
    QVERIFY(log.Find(QStringLiteral("Send")));
    QCOMPARE(log.Find(QStringLiteral("Send"))->color, QColor(173, 173, 173));
    QVERIFY(Texts(Part<QWidget>(*chat, "titleWidget_")).contains(QStringLiteral("Blocked")));
}

void TestChattingDlg::groupAndLeftRoomStates()
{
    ChattingDlg* group = Open(601);
    QVERIFY(WaitLoaded(601));
    QVERIFY(Texts(Part<QWidget>(*group, "titleWidget_")).contains(QStringLiteral("4 members")));
    QVERIFY(!Part<QWidget>(*group, "optionButton_")->isHidden());
    QVERIFY(Part<QWidget>(*group, "fileViewButton_")->isHidden());
    QVERIFY(Part<ContentsEdit>(*group, "inputText_")->isEnabled());

    ChattingDlg* left = Open(607);
    QTRY_COMPARE(left->room_().state, 0);
    QTRY_VERIFY(MessageIds(*left).size() == 2);
    auto* editor = Part<ContentsEdit>(*left, "inputText_");
    QVERIFY(!editor->isEnabled());
    const QImage viewport = editor->viewport()->grab().toImage();
    QCOMPARE(viewport.pixelColor(viewport.width() / 2, viewport.height() / 2), QColor(230, 230, 230));
    QVERIFY(Part<QWidget>(*left, "optionButton_")->isHidden());
    QVERIFY(!Part<QWidget>(*left, "fileViewButton_")->isHidden());
    // Wide enough for the team label beside the members' names.
    left->resize(520, left->height());
    QTRY_COMPARE(left->width(), 520);
    const QStringList texts = Texts(Part<QWidget>(*left, "titleWidget_"));
    QVERIFY(texts.contains(QStringLiteral("You left this room")));
    QVERIFY(texts.contains(QStringLiteral("Vrel Works")));
    // No read report for a room the user has left.
    QVERIFY(WaitForRequestsBack());
    QVERIFY(!RoomRequests(service_).join(QLatin1Char(' ')).contains(QLatin1String("status/607")));
}

void TestChattingDlg::titleWithTeamAndDebugRoom()
{
    ChattingDlg* chat = Open(602);
    QVERIFY(WaitLoaded(602));
    const QString name = RoomListDlg::MakeRoomName(1, QString(), {102, 103});
    QCOMPARE(chat->windowTitle(), QStringLiteral("%1 [Vrel Works]").arg(name));
    QVERIFY(Part<QWidget>(*chat, "extraInputEdit_")->isHidden());
    chat->close();
    QTRY_VERIFY(!rooms_->FindChattingDlg(602));

    GlobalConfig::GetInstance()->SetDebugMode(true);
    chat = Open(602);
    QCOMPARE(chat->windowTitle(), QStringLiteral("%1 [Vrel Works] - 602").arg(name));
    QVERIFY(!Part<QWidget>(*chat, "extraInputEdit_")->isHidden());
    QCOMPARE(ChatListOf(chat)->RoomName(), name);
}

void TestChattingDlg::titleNameShowsWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    const QString mixed = QStringLiteral("Language exchange \u8A00\u8A9E \uAD50\uD658 \u4EA4\u6D41");
    QTest::newRow("latin and cjk") << mixed << 100;
    QTest::newRow("latin and cjk 125%") << mixed << 125;
    QTest::newRow("cjk") << QStringLiteral("\u8A00\u8A9E \uAD50\uD658") << 100;
    QTest::newRow("latin") << QStringLiteral("Morning gym group") << 100;
}

// The room's name shows whole in the title strip in the fonts that draw it (a CJK fallback font is
// taller than the application font): every pixel of its ink drawn without bounds is ink in the strip.
void TestChattingDlg::titleNameShowsWhole()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    FontHelper::SetTextScale(scale);
    AddRoom(service_, RoomJson(611, 1, 2, {102, 103}, 1, name), 21001, 2, {102}, 21002);
    rooms_->ReloadRooms();
    QVERIFY(QTest::qWaitFor([this] { return rooms_->HasRoom(611); }, 10000));
    ChattingDlg* chat = Open(611);
    QVERIFY(WaitLoaded(611));
    auto* strip = Part<QWidget>(*chat, "titleWidget_");
    PaintRecorder log(strip->size());
    strip->render(&log);
    // The name, whole or shortened to the strip.
    const Painted::Text* painted = nullptr;
    for (const Painted::Text& text : log.painted.texts) {
        if (text.text.startsWith(name.left(4)))
            painted = &text;
    }
    QVERIFY2(painted, qPrintable(log.painted.TextList().join(QLatin1Char('|'))));
    // Drawn at the strip's resolution, where its fonts were measured.
    QImage alone(strip->size(), QImage::Format_ARGB32_Premultiplied);
    alone.setDotsPerMeterX(qRound(strip->logicalDpiX() / 0.0254));
    alone.setDotsPerMeterY(qRound(strip->logicalDpiY() / 0.0254));
    alone.fill(Qt::transparent);
    QPainter painter(&alone);
    painter.setFont(painted->font);
    painter.setPen(Qt::white);
    painter.drawText(painted->position, painted->text);
    painter.end();
    QImage shown(strip->size(), QImage::Format_RGB32);
    strip->render(&shown);
    int ink = 0;
    int missing = 0;
    for (int y = 0; y < alone.height(); ++y) {
        for (int x = 0; x < alone.width(); ++x) {
            if (qAlpha(alone.pixel(x, y)) < 224)
                continue;
            ++ink;
            // The strip's blue has no red: the name's white has.
            missing += qRed(shown.pixel(x, y)) < 160 ? 1 : 0;
        }
    }
    QVERIFY(ink > 100);
    QVERIFY2(missing == 0, qPrintable(QStringLiteral("%1 of %2 ink pixels not shown").arg(missing).arg(ink)));
}

void TestChattingDlg::titleBesideTheNameKeepsALetter_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<QString>("job");  // the partner's job title and position, empty for a group
    QTest::newRow("group's team label") << quint64(601) << QString();
    QTest::newRow("partner's job line") << quint64(609) << QStringLiteral("Senior product designer/Client platform");
}

// Beside the name stands a group's team label or the partner's job line: shortened only where the
// whole text does not fit, and left out where not even a letter of it fits (an empty label, or a
// lone ellipsis, stood there before). Checked at every width from narrow to wide.
void TestChattingDlg::titleBesideTheNameKeepsALetter()
{
    QFETCH(quint64, room);
    QFETCH(QString, job);
    const user_info* stored = job.isEmpty() ? nullptr : TeamPool::GetUser(1, 102);
    const user_info before = stored ? *stored : user_info();
    if (stored) {
        user_info partner = before;
        // A long name leaves little room beside it at the narrow widths.
        partner.name = QStringLiteral("Jonas Berg-Lindqvist Andersson");
        partner.job_title = job.section(QLatin1Char('/'), 0, 0);
        partner.position = job.section(QLatin1Char('/'), 1);
        TeamPool::InsertUser(partner);
    }
    const auto restore = qScopeGuard([&] {
        if (stored) {
            user_info again = before;
            TeamPool::InsertUser(again);
        }
    });
    ChattingDlg* chat = Open(room);
    QVERIFY(WaitLoaded(room));
    auto* strip = Part<QWidget>(*chat, "titleWidget_");
    auto* search = Part<QWidget>(*chat, "searchButton_");
    const QString beside = job.isEmpty() ? TeamPool::GetTeamName(chat->room_().team) : job;
    QVERIFY(!beside.isEmpty());
    const QString name = RoomListDlg::MakeRoomName(chat->room_().team, chat->room_().name, chat->room_().users);
    const QChar ellipsis(0x2026);
    const auto unshortened = [&](QString text) {
        if (text.endsWith(ellipsis))
            text.chop(1);
        else if (text.endsWith(QLatin1String("...")))
            text.chop(3);
        return text;
    };
    int whole = 0;
    int none = 0;
    for (int width = qMax(chat->minimumWidth(), 320); width <= 900; width += 4) {
        chat->resize(width, chat->height());
        QTRY_COMPARE(chat->width(), width);
        PaintRecorder log(strip->size());
        strip->render(&log);
        const QString at = QStringLiteral("at %1 px: %2").arg(width).arg(log.painted.TextList().join(QLatin1Char('|')));
        const Painted::Text* nameText = nullptr;
        const Painted::Text* besideText = nullptr;
        for (const Painted::Text& text : log.painted.texts) {
            if (!nameText && !unshortened(text.text).isEmpty() && name.startsWith(unshortened(text.text)))
                nameText = &text;
            else if (nameText && text.position.x() > nameText->box.right()
                     && text.box.center().y() > nameText->box.top() && text.box.center().y() < nameText->box.bottom())
                besideText = &text;
        }
        QVERIFY2(nameText, qPrintable(at));
        const int buttons = search->geometry().left();
        if (besideText) {
            QVERIFY2(!unshortened(besideText->text).isEmpty() && beside.startsWith(unshortened(besideText->text)),
                     qPrintable(at));
            const QFontMetricsF metrics(besideText->font, strip);
            QVERIFY2(besideText->position.x() + metrics.horizontalAdvance(besideText->text) <= buttons, qPrintable(at));
            whole += besideText->text == beside ? 1 : 0;
        } else {
            ++none;
        }
        if (!job.isEmpty())
            continue;
        // Pictures between the name and the buttons: the label's parts, around its text.
        QRectF label;
        for (const Painted::Picture& picture : log.painted.pictures) {
            if (picture.target.left() >= nameText->box.right() && picture.target.right() <= buttons)
                label |= picture.target;
        }
        if (label.isNull()) {
            QVERIFY2(!besideText, qPrintable(at));
            continue;
        }
        QVERIFY2(besideText, qPrintable(QStringLiteral("an empty label ") + at));
        QVERIFY2(label.contains(besideText->box.center()), qPrintable(at));
        const QFontMetricsF metrics(besideText->font, strip);
        QVERIFY2(metrics.horizontalAdvance(besideText->text) <= label.width(), qPrintable(at));
    }
    QVERIFY(whole > 0);
    QVERIFY(none > 0);
}

void TestChattingDlg::InstallAbsence(const QString& absence, const QString& supporter, int type)
{
    EditionConfig* edition = InstallEdition(type);
    auto* data = new AbsenceData;
    data->record.absence = absence;
    data->record.supporter = supporter;
    edition->customData_ = data;
}

void TestChattingDlg::absenceNoticeOfThePartner_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("hook");
    QTest::addColumn<QString>("absence");
    QTest::addColumn<QString>("supporter");
    QTest::addColumn<QString>("notice");  // empty: none
    const QString away = QStringLiteral("Jonas Berg Team lead/Head is away: Annual leave.");
    QTest::newRow("away, with a stand-in") << quint64(609) << true << QStringLiteral("Annual leave") << QStringLiteral("Lee")
                                           << away + QStringLiteral("\nTheir tasks have been taken over by Lee.");
    QTest::newRow("away") << quint64(609) << true << QStringLiteral("Annual leave") << QString() << away;
    QTest::newRow("<b>texts</b> as they are")
        << quint64(609) << true << QStringLiteral("<b>off</b>") << QStringLiteral("<i>Lee</i>")
        << QStringLiteral("Jonas Berg Team lead/Head is away: <b>off</b>.\n"
                          "Their tasks have been taken over by <i>Lee</i>.");
    QTest::newRow("present") << quint64(609) << true << QString() << QStringLiteral("Lee") << QString();
    QTest::newRow("no customer data") << quint64(609) << false << QString() << QString() << QString();
    QTest::newRow("group room") << quint64(602) << true << QStringLiteral("Annual leave") << QString() << QString();
}

// The partner's absence from the edition's customer data: one notice row at the end of the list
// once the messages are in, with the stand-in on a second line.
void TestChattingDlg::absenceNoticeOfThePartner()
{
    QFETCH(quint64, room);
    QFETCH(bool, hook);
    QFETCH(QString, absence);
    QFETCH(QString, supporter);
    QFETCH(QString, notice);
    if (hook)
        InstallAbsence(absence, supporter);
    user_info partner = *TeamPool::GetUser(1, 102);
    partner.job_title = QStringLiteral("Team lead");
    partner.position = QStringLiteral("Head");
    TeamPool::InsertUser(partner);
    ChattingDlg* chat = Open(room);
    QVERIFY(WaitLoaded(room));
    QStringList notices;
    for (int row = 0; row < ChatModelOf(chat)->rowCount(); ++row) {
        const msg_info* record = ChatModelOf(chat)->GetMessageAt(ChatModelOf(chat)->index(row));
        if (record && record->type == -2)
            notices << record->content;
    }
    QCOMPARE(notices, notice.isEmpty() ? QStringList() : QStringList{notice});
    if (!notice.isEmpty()) {
        QCOMPARE(Kinds(*chat).last(), -2);
        // Scrolled into view.
        const QScrollBar* bar = ChatListOf(chat)->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
    }
}

void TestChattingDlg::absenceInTheTitleAndTheMemberList_data()
{
    QTest::addColumn<bool>("hook");
    QTest::addColumn<QString>("status");   // the status line of the title strip
    QTest::addColumn<QString>("member");   // Jonas's status in the room menu's member list
    QTest::newRow("customer data") << true << QStringLiteral("Off - msg 102") << QStringLiteral("Off");
    QTest::newRow("none") << false << QStringLiteral("Busy - msg 102") << QStringLiteral("Busy");
}

// The title strip and the room menu's member list show the absence where the edition has customer
// data (the member list without the stand-in), the user's own status text elsewhere.
void TestChattingDlg::absenceInTheTitleAndTheMemberList()
{
    QFETCH(bool, hook);
    QFETCH(QString, status);
    QFETCH(QString, member);
    if (hook)
        InstallAbsence(QStringLiteral("Off"), QStringLiteral("Lee"));
    user_info partner = *TeamPool::GetUser(1, 102);
    partner.user_status = QStringLiteral("Busy");
    TeamPool::InsertUser(partner);
    ChattingDlg* chat = Open(609);
    QVERIFY(WaitLoaded(609));
    auto* strip = Part<QWidget>(*chat, "titleWidget_");
    QTRY_VERIFY2(Texts(strip).contains(status), qPrintable(Texts(strip).join(QLatin1Char('|'))));

    Part<QSkinButton>(*chat, "optionButton_")->click();
    RoomMenuWidget* menu = nullptr;
    QTRY_VERIFY((menu = chat->findChild<RoomMenuWidget*>()) || [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            menu = menu ? menu : qobject_cast<RoomMenuWidget*>(window);
        return menu != nullptr;
    }());
    auto* list = menu->findChild<UserListWidget*>();
    QVERIFY(list);
    QStringList texts;
    QTRY_VERIFY2((texts = Texts(list->viewport())).contains(QStringLiteral("Jonas Berg")), qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.contains(member), qPrintable(texts.join(QLatin1Char('|'))));
    // Short texts: the row shows them whole (a stand-in after the absence would shorten it).
    QVERIFY(!texts.contains(hook ? QStringLiteral("Busy") : QStringLiteral("Off")));
}

void TestChattingDlg::partnerPresenceFollowsTheOrganisation_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("kept");
    QTest::newRow("service organisation") << 1 << false;
    QTest::newRow("directory organisation") << 2 << true;
}

// The partner's record that the window asks for on opening brings a presence; the directory
// organisation keeps the one it has.
void TestChattingDlg::partnerPresenceFollowsTheOrganisation()
{
    QFETCH(int, type);
    QFETCH(bool, kept);
    InstallAbsence(QString(), QString(), type);
    TeamPool::SetUserState(1, 102, QStringLiteral("off_line"), QStringLiteral("not_installed"));
    const int before = TeamPool::GetUserState(1, 102);
    QSignalSpy answered(OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged);
    ChattingDlg* chat = Open(609);
    QVERIFY(WaitLoaded(609));
    // The service's record of Jonas has arrived.
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.first().first().value<QVector<user_info>>().value(0).pc_status, QStringLiteral("on_line"));
    QVERIFY(chat);
    if (kept)
        QCOMPARE(TeamPool::GetUserState(1, 102), before);
    else
        QVERIFY(TeamPool::GetUserState(1, 102) != before);
}

void TestChattingDlg::enterSendsShiftAndCtrlEnterEdit()
{
    ChattingDlg* chat = Open(605);
    QVERIFY(WaitLoaded(605));
    const auto posts = [this] { return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/605/1")); };
    auto* editor = Part<ContentsEdit>(*chat, "inputText_");
    QTest::keyClicks(editor, QStringLiteral("hi"));
    // Shift+Enter breaks the line, Ctrl+Enter starts a paragraph.
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::ControlModifier);
    QCOMPARE(editor->toPlainText(), QStringLiteral("hi\n\n"));
    QCOMPARE(editor->document()->blockCount(), 2);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(posts().size(), 0);
    // Return and Enter send (the trimmed text) and empty the box.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->toPlainText(), QString());
    QTRY_COMPARE(posts().size(), 1);
    QCOMPARE(QJsonDocument::fromJson(posts().first().body).object().value(QStringLiteral("content")).toString(),
             QStringLiteral("hi"));
    QTest::keyClicks(editor, QStringLiteral("again"));
    QTest::keyClick(editor, Qt::Key_Enter);
    QCOMPARE(editor->toPlainText(), QString());
    QTRY_COMPARE(posts().size(), 2);
}

void TestChattingDlg::calendarOnlyFromABot_data()
{
    QTest::addColumn<quint64>("room");
    QTest::addColumn<bool>("calendar");
    QTest::newRow("the bot") << quint64(608) << true;
    QTest::newRow("a colleague") << quint64(609) << false;
}

void TestChattingDlg::calendarOnlyFromABot()
{
    QFETCH(quint64, room);
    QFETCH(bool, calendar);
    ChattingDlg* chat = Open(room);
    QVERIFY(WaitLoaded(room));
    QCOMPARE(chat->IsBotRoom(), calendar);
    QCOMPARE(Part<DatePickWidget>(*chat, "datePickWidget_")->isHidden(), !calendar);
    QCOMPARE(Part<QWidget>(*chat, "inputWidget_")->isHidden(), calendar);
    QCOMPARE(Part<QWidget>(*chat, "attachButtonWidget_")->isHidden(), calendar);
    if (calendar)
        QCOMPARE(Part<DatePickWidget>(*chat, "datePickWidget_")->GetContextText(), QStringLiteral("day"));
}

// ---- closing

void TestChattingDlg::closeWaitsForOutstandingRequests()
{
    QPointer<ChattingDlg> chat = Open(605);
    QVERIFY(WaitLoaded(605));
    Answer held(Response::Json(QJsonObject{{QStringLiteral("msgs"), QJsonArray()}}));
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/605/.*"), held);
    chat->OnEventUpdateRecentMsgs(0, 0);
    QTRY_COMPARE(service_.HeldCount(), 1);
    QElapsedTimer clock;
    clock.start();
    chat->close();
    QVERIFY(chat->isVisible());
    QVERIFY(!Part<ContentsEdit>(*chat, "inputText_")->isEnabled());
    QTRY_VERIFY(!chat);
    QVERIFY2(clock.elapsed() >= 1400 && clock.elapsed() < 3000 * TimeFactor(), qPrintable(QString::number(clock.elapsed())));
}

void TestChattingDlg::closeDuringUploadAsksOncePerWindow()
{
    // Each window reports its reading while it is the active one.
    QPointer<ChattingDlg> first = Open(605);
    QVERIFY(WaitLoaded(605));
    QPointer<ChattingDlg> second = Open(602);
    QVERIFY(WaitLoaded(602));
    ChatUploadsOf(first)->SetUploading(true);
    ChatUploadsOf(second)->SetUploading(true);
    answers_ << QMessageBox::No;
    first->close();
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(boxes_.first().title, QStringLiteral("Notice"));
    QCOMPARE(boxes_.first().text,
             QStringLiteral("There is a file being transferred. Are you sure you want to cancel the transfer?"));
    QCOMPARE(boxes_.first().yes_text, QStringLiteral("Yes"));
    QVERIFY(first && first->isVisible());
    answers_ << QMessageBox::Yes;
    first->close();
    QCOMPARE(boxes_.size(), 2);
    QTRY_VERIFY(!first);
    // The other window's upload still asks.
    answers_ << QMessageBox::No;
    second->close();
    QCOMPARE(boxes_.size(), 3);
    QVERIFY(second && second->isVisible());
}

// A window whose close the user declined stays what it was: its room, taken out of the list
// meanwhile, is listed again by the window's next page.
void TestChattingDlg::declinedCloseStillRelistsTheRoom()
{
    QPointer<ChattingDlg> chat = Open(605);
    QVERIFY(WaitLoaded(605));
    ChatUploadsOf(chat)->SetUploading(true);
    answers_ << QMessageBox::No;
    chat->close();
    QCOMPARE(boxes_.size(), 1);
    QVERIFY(chat && chat->isVisible());
    ChatUploadsOf(chat)->SetUploading(false);
    rooms_->GetStore()->Unlist(605);
    QVERIFY(!rooms_->HasRoom(605));
    chat->OnEventUpdateRecentMsgs(0, 0);
    QTRY_VERIFY(rooms_->HasRoom(605));
}

// Without kept layouts the first chat window opens centred on the screen at its own size, and
// one opened while it is open 25 pixels right and down of it.
void TestChattingDlg::placedWithoutKeptLayout()
{
    QPointer<ChattingDlg> first = Open(605);
    QVERIFY(WaitLoaded(605));
    QCOMPARE(first->size(), QSize(400, 440));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // (Within the frame that the window system adds at the show.)
    const QPoint offset = first->frameGeometry().center() - screen.center();
    QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    QPointer<ChattingDlg> second = Open(602);
    QVERIFY(WaitLoaded(602));
    QCOMPARE(second->geometry(), first->geometry().translated(25, 25));
}

void TestChattingDlg::maintainedLayoutSaved()
{
    UserConfig::GetInstance()->SetMaintainLayout(true);
    UserConfig::GetInstance()->SetChattingDlgGeometry(QByteArray());
    QPointer<ChattingDlg> chat = Open(605);
    QVERIFY(WaitLoaded(605));
    chat->resize(520, 610);
    QTRY_COMPARE(chat->size(), QSize(520, 610));
    chat->close();
    QTRY_VERIFY(!chat);
    QVERIFY(!UserConfig::GetInstance()->ChattingDlgGeometry().isEmpty());
    chat = Open(605);
    QCOMPARE(chat->size(), QSize(520, 610));
}

void TestChattingDlg::lateAnswersChangeNothing()
{
    host_.signedIn = false;
    ChattingDlg chat(1);
    chat.SetRoom(nullptr, *rooms_->FindRoom(605));
    Answer held(Response::Json(QJsonObject{{QStringLiteral("msgs"), QJsonArray()}}));
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/605"), held);
    chat.show();
    QApplication::setActiveWindow(&chat);
    QTRY_COMPARE(service_.HeldCount(), 1);
    chat.close();
    QVERIFY(!chat.isVisible());
    service_.ReleaseHeld();
    QTRY_COMPARE(ChatApiOf(chat)->GetRequestCount(), 0);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(ChatModelOf(chat)->rowCount(), 0);
    QCOMPARE(RoomRequests(service_), QStringList{QStringLiteral("room/605")});
}

void TestChattingDlg::pictures()
{
    for (const char* name : {"btn_chat_room.png", "btn_file_capture.png", "btn_bot_change.png", "team_label_white.png",
                             "divider_w.png", "btn_okay.png", "btn_emoticon.png", "img_profile.png", "img_profile_gruop.png"})
        QVERIFY2(!QPixmap(QStringLiteral(":/Holvik/image/") + QLatin1String(name)).isNull(), name);
    ChattingDlg chat(1);
    // Four state frames for each skinned button.
    QCOMPARE(Part<QSkinButton>(chat, "searchButton_")->SkinPixmap().size(), QSize(123, 30));
    QCOMPARE(Part<QSkinButton>(chat, "captureButton_")->SkinPixmap().size(), QSize(139, 34));
    QCOMPARE(Part<QSkinButton>(chat, "inputWidgetToggle_")->SkinPixmap().size(), QSize(83, 20));
}

void TestChattingDlg::editionButtons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("cloudShown");
    QTest::addColumn<QString>("cloudTip");
    QTest::newRow("type 1, no custom pictures") << 1 << false << true << QStringLiteral("Attach from cloud");
    QTest::newRow("type 3, custom pictures") << 3 << true << true << QStringLiteral("Open VORN folder");
    QTest::newRow("type 4") << 4 << true << false << QStringLiteral("Attach from cloud");
}

void TestChattingDlg::editionButtons()
{
    QFETCH(int, type);
    QFETCH(bool, custom);
    QFETCH(bool, cloudShown);
    QFETCH(QString, cloudTip);
    InstallEdition(type);
    QDir program(QCoreApplication::applicationDirPath());
    const QString folder = QStringLiteral("image/custom");
    QVERIFY(!program.exists(folder));
    if (custom)
        QVERIFY(program.mkpath(folder));
    ChattingDlg chat(1);
    if (custom)
        QVERIFY(program.rmpath(folder));
    QCOMPARE(Part<QWidget>(chat, "cloudButton_")->isHidden(), !cloudShown);
    QCOMPARE(Part<QWidget>(chat, "cloudButton_")->toolTip(), cloudTip);
    QCOMPARE(Part<QWidget>(chat, "emoticonButton_")->isHidden(), !custom);
}

void TestChattingDlg::captureAndCloudWindows()
{
    // The capture overlay stands in the program's capture window, so all widgets are searched.
    const auto windows = [](const char* name) {
        QList<QWidget*> found;
        for (QWidget* window : QApplication::allWidgets()) {
            if (window->objectName() == QLatin1String(name))
                found << window;
        }
        return found;
    };
    ChattingDlg* chat = Open(602);
    QVERIFY(chat);
    QVERIFY(WaitLoaded(602));
    // The capture overlay (over a fixed desktop picture): one, shown again by a second click
    // while it is open.
    ScreenGrabber::InstallForTest(FixedScreenGrabber::WithPattern());
    QTest::mouseClick(Part<QSkinButton>(*chat, "captureButton_"), Qt::LeftButton);
    QCOMPARE(windows("ScreenCaptureWidget").size(), 1);
    const QPointer<QWidget> capture = windows("ScreenCaptureWidget").first();
    QVERIFY(capture->isVisible());
    capture->hide();
    QTest::mouseClick(Part<QSkinButton>(*chat, "captureButton_"), Qt::LeftButton);
    QCOMPARE(windows("ScreenCaptureWidget"), QList<QWidget*>{capture.data()});
    QVERIFY(capture->isVisible());
    capture->close();
    QTRY_VERIFY(!capture);
    // A dragged part opens the drawing preview with that picture.
    QTest::mouseClick(Part<QSkinButton>(*chat, "captureButton_"), Qt::LeftButton);
    const QPointer<QWidget> overlay = windows("ScreenCaptureWidget").first();
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QMouseEvent drag(QEvent::MouseMove, QPointF(70, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(overlay, &drag);
    QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(70, 60));
    QTRY_VERIFY(!overlay);
    QCOMPARE(windows("PreViewDlg").size(), 1);
    const QPointer<QWidget> preview = windows("PreViewDlg").first();
    QVERIFY(preview->isVisible());
    QVERIFY(preview->windowTitle().endsWith(QStringLiteral("(%1)").arg(chat->windowTitle())));
    preview->close();
    QTRY_VERIFY(!preview);
    ScreenGrabber::InstallForTest(nullptr);

    // The cloud picker of the room's team: one at a time; the files it hands over go out as file
    // messages at once, without rows of their own.
    QTest::mouseClick(Part<QSkinButton>(*chat, "cloudButton_"), Qt::LeftButton);
    QTest::mouseClick(Part<QSkinButton>(*chat, "cloudButton_"), Qt::LeftButton);
    QCOMPARE(windows("MyCloudDlg").size(), 1);
    auto* cloud = qobject_cast<MyCloudDlg*>(windows("MyCloudDlg").first());
    QVERIFY(cloud && cloud->isVisible());
    QCOMPARE(cloud->Owner(), static_cast<QWidget*>(chat));
    QCOMPARE(cloud->Team(), quint64(1));
    service_.ClearRequests();
    file_info first;
    first.id = QStringLiteral("F42");
    file_info second = first;
    second.id = QStringLiteral("F43");
    emit cloud->sig_cloudAttach({first, second});
    QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/602/2")).size(), 2,
                              10000);
    const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/message/602/2"));
    QVERIFY(posts.first().body.contains("F42"));
    QVERIFY(posts.last().body.contains("F43"));
    cloud->close();
    QTRY_COMPARE(windows("MyCloudDlg").size(), 0);
}

QTEST_MAIN(TestChattingDlg)
#include "tst_chattingdlg.moc"
