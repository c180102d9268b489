// The read view around a message hit against the local service over a real socket: the two
// requests around the hit, the date rows, the centred hit, "See more" both ways, empty pages and
// failures, and two quick clicks.

#include "app/CommonUtilFormat.h"
#include "chat/MsgListView.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "search/MsgReadView.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/MsgButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

using namespace OrgFixture;
using Role = LocalService::Role;

namespace {

const qint64 kDayOne = 1772366400;  // 2026-03-01 12:00 UTC

// Room 77 holds the messages first..last; ids below 490 were sent a day before the others.
void ServeRoom(LocalService& service, quint64 first, quint64 last)
{
    // Captures are the count, the direction and the base. Direction 1 goes older, from just below
    // the base downward; any other direction goes newer, from base + 1 upward. Opening on hit 500
    // in a room of 470..509 asks "10/1/500" for 499..490, then "10/2/499" for 500..509, so the
    // newer page starts at the hit itself.
    service.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/77/([0-9]+)/([0-9]+)/([0-9]+)"),
                   [first, last](const LocalService::Request& request, ServiceState&) {
                       const int count = request.captures.value(0).toInt();
                       const int direction = request.captures.value(1).toInt();
                       const quint64 base = request.captures.value(2).toULongLong();
                       QJsonArray msgs;
                       const auto add = [&](quint64 id) {
                           // DayOf uses the same formula, so the date rows the tests expect match
                           // the times served here.
                           const qint64 created = kDayOne + (id >= 490 ? 86400 : 0) + qint64(id);
                           msgs.append(QJsonObject{{QStringLiteral("msg"), qint64(id)},
                                                   {QStringLiteral("user"), 102},
                                                   {QStringLiteral("type"), 1},
                                                   {QStringLiteral("content"), QStringLiteral("m%1 ab").arg(id)},
                                                   {QStringLiteral("len"), 6},
                                                   {QStringLiteral("created"), created}});
                       };
                       if (direction == 1) {
                           // qMin with last + 1 makes a base above the room start at the newest
                           // message; ids come out newest first, and the loop stops at first or at
                           // the count.
                           for (quint64 id = qMin(base, last + 1); id > first && msgs.size() < count; --id)
                               add(id - 1);
                       } else {
                           // qMax keeps the start inside the room: base 509 with count 15 in a
                           // room ending at 530 gives 510..524.
                           for (quint64 id = qMax(base + 1, first); id <= last && msgs.size() < count; ++id)
                               add(id);
                       }
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), msgs}});
                   });
}

room_info Room77()
{
    // Team 3 matches the team stored in initTestCase, which the team-name check relies on.
    room_info room;
    room.team = 3;
    room.room = 77;
    room.name = QStringLiteral("Kestrel watch");
    room.users = {101, 102};
    return room;
}

QDate DayOf(quint64 id)
{
    // Must mirror the time formula in ServeRoom, or the expected date rows would name a different
    // day.
    return QDateTime::fromSecsSinceEpoch(kDayOne + (id >= 490 ? 86400 : 0) + qint64(id)).date();
}

}  // namespace

class TestMsgReadView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void loadsAroundTheHit();
    void seeMoreKeepsTheTopRow();
    void seeMoreRecentAppends();
    void twoQuickClicksSendOneRequest_data();
    void twoQuickClicksSendOneRequest();
    void emptyPageRemovesTheButton();
    void hitWithoutOlderMessagesStartsWithADate();
    void failedFirstRequestLeavesItEmpty();
    void nothingIsSentWithoutAHit();

private:
    // Defaults to hit 500 in room 77, the hit that ServeRoom's ranges are built around.
    MsgReadView* Open(quint64 hit = 500, const room_info& room = Room77());
    // The targets of every message-page request in the order the service got them, so a test can
    // check both the count and each request's count, direction and base.
    QVector<QByteArray> Targets() const;
    MsgListModel* Model() const { return view_->GetListView()->GetModel(); }
    // The message ids in row order, 0 for the rows the view makes (kind in brackets).
    QStringList Rows() const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    // A QPointer is null once the view is gone, so cleanup's delete does nothing when no view was
    // opened or it is already deleted.
    QPointer<MsgReadView> view_;
};

void TestMsgReadView::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    // Only team 3 is stored, once for the whole case; each test then resets just the service data
    // and signs in again.
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    StoreTeam(3, QStringLiteral("Kestrel Team"), {Department(3, 31, QStringLiteral("Field"), 0)},
              {User(3, 101, QStringLiteral("Mina Park"), 31), User(3, 102, QStringLiteral("Jonas Berg"), 31)});
}

void TestMsgReadView::init()
{
    QVERIFY(ResetService(service_));
    SignIn(service_, 101);
}

void TestMsgReadView::cleanup()
{
    // Held answers are released after the view is deleted, so a request held by one test does not
    // answer into the next.
    delete view_.data();
    service_.ReleaseHeld();
}

MsgReadView* TestMsgReadView::Open(quint64 hit, const room_info& room)
{
    view_ = new MsgReadView;
    // A fixed size gives the centring and top-row checks a known viewport height.
    view_->resize(420, 360);
    view_->SetSearchHit(room, hit);
    view_->SetHighlightText(QStringLiteral("ab"));
    view_->show();
    view_->ApplyScrollBarStyle();
    return view_;
}

QVector<QByteArray> TestMsgReadView::Targets() const
{
    QVector<QByteArray> targets;
    for (const LocalService::RecordedRequest& request :
         service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/messages/.*")))
        targets << request.target;
    return targets;
}

QStringList TestMsgReadView::Rows() const
{
    QStringList rows;
    for (int row = 0; row < Model()->rowCount(); ++row) {
        const msg_info* msg = Model()->GetMessage(Model()->index(row, 0));
        // Rows the view makes have a negative type and show as "[type]": [-3] for the See more
        // rows and [-9] for the date rows, as the tests below use them.
        rows << (msg->type < 0 ? QStringLiteral("[%1]").arg(msg->type) : QString::number(msg->msg));
    }
    return rows;
}

void TestMsgReadView::loadsAroundTheHit()
{
    ServeRoom(service_, 470, 509);
    MsgReadView* view = Open();
    // First the ten messages older than the hit, then ten from the hit on; the second request's
    // base 499 is one below the hit.
    QTRY_COMPARE(Targets().size(), 2);
    QCOMPARE(Targets(), (QVector<QByteArray>{"/v3/messages/77/10/1/500", "/v3/messages/77/10/2/499"}));
    QTRY_VERIFY(view->RecentButton());
    // See more, day one, 490..499 of day two after its date row, the hit and nine after it, See more.
    QStringList expected{QStringLiteral("[-3]"), QStringLiteral("[-9]")};
    for (quint64 id = 490; id <= 509; ++id)
        expected << QString::number(id);
    expected << QStringLiteral("[-3]");
    QCOMPARE(Rows(), expected);
    QVERIFY(view->PastButton());
    QCOMPARE(view->PastButton()->text(), QStringLiteral("See more"));
    // Row 1 is the date row, and its text is the full date of its day as FormatFullDate gives it.
    QCOMPARE(Model()->GetMessage(Model()->index(1, 0))->content, CommonUtil::FormatFullDate(DayOf(490), QDateTime()));
    // The hit in the middle of the view.
    MsgListView* list = view->GetListView();
    const QRect hit = list->visualRect(Model()->FindIndex(500));
    // Centred within half a row, plus one pixel for rounding of the viewport's middle.
    QTRY_VERIFY(qAbs(list->visualRect(Model()->FindIndex(500)).center().y() - list->viewport()->height() / 2) <=
                hit.height() / 2 + 1);
    QCOMPARE(view->GetRoomName(), QStringLiteral("Kestrel watch"));
    QCOMPARE(view->GetTeamName(), QStringLiteral("Kestrel Team"));
}

void TestMsgReadView::seeMoreKeepsTheTopRow()
{
    ServeRoom(service_, 470, 509);
    MsgReadView* view = Open();
    QTRY_VERIFY(view->RecentButton());
    view->PastButton()->click();
    QTRY_COMPARE(Targets().size(), 3);
    // Past pages ask for 15 older than the oldest listed message, here 490.
    QCOMPARE(Targets().last(), QByteArray("/v3/messages/77/15/1/490"));
    QTRY_VERIFY(Model()->FindIndex(475).isValid());
    // A full page brings a new button; one date row for each day, above its first message.
    QStringList expected{QStringLiteral("[-3]"), QStringLiteral("[-9]")};
    // 489..475 fill the full page of 15 on the earlier day, so a date row goes above 475 and
    // another above 490. That puts the second date row at index 17: two rows before 475, then
    // fifteen messages at 2..16.
    for (quint64 id = 475; id <= 509; ++id) {
        if (id == 490)
            expected << QStringLiteral("[-9]");
        expected << QString::number(id);
    }
    expected << QStringLiteral("[-3]");
    QCOMPARE(Rows(), expected);
    QCOMPARE(Model()->GetMessage(Model()->index(1, 0))->content, CommonUtil::FormatFullDate(DayOf(475), QDateTime()));
    QCOMPARE(Model()->GetMessage(Model()->index(17, 0))->content, CommonUtil::FormatFullDate(DayOf(490), QDateTime()));
    // The first message that was listed before is at the top of the view.
    MsgListView* list = view->GetListView();
    // The first message listed before the load stays at the top of the viewport instead of being
    // pushed down by the new rows.
    QTRY_COMPARE(list->visualRect(Model()->FindIndex(490)).top(), 0);
}

void TestMsgReadView::seeMoreRecentAppends()
{
    ServeRoom(service_, 470, 530);
    MsgReadView* view = Open();
    QTRY_VERIFY(view->RecentButton());
    view->RecentButton()->click();
    QTRY_COMPARE(Targets().size(), 3);
    // Base 509 is the newest listed message and direction 2 asks newer; 510..524 is a full 15, so
    // the button stays.
    QCOMPARE(Targets().last(), QByteArray("/v3/messages/77/15/2/509"));
    QTRY_VERIFY(Model()->FindIndex(524).isValid());
    QCOMPARE(Rows().last(), QStringLiteral("[-3]"));
    QCOMPARE(Rows().at(Rows().size() - 2), QStringLiteral("524"));
    // A short page ends it: no button after it.
    view->RecentButton()->click();
    QTRY_VERIFY(Model()->FindIndex(530).isValid());
    QCOMPARE(Rows().last(), QStringLiteral("530"));
    QVERIFY(!view->RecentButton());
}

void TestMsgReadView::twoQuickClicksSendOneRequest_data()
{
    QTest::addColumn<bool>("past");
    QTest::newRow("past") << true;
    QTest::newRow("recent") << false;
}

void TestMsgReadView::twoQuickClicksSendOneRequest()
{
    QFETCH(bool, past);
    // The page of 15 is held until both clicks are in.
    QJsonArray msgs;
    for (int i = 0; i < 15; ++i) {
        // The held page holds the ids ServeRoom would give for the same click: 489..475 older, or
        // 510..524 newer.
        const qint64 id = past ? 489 - i : 510 + i;
        msgs.append(QJsonObject{{QStringLiteral("msg"), id}, {QStringLiteral("user"), 102}, {QStringLiteral("type"), 1},
                                {QStringLiteral("content"), QStringLiteral("m%1").arg(id)}, {QStringLiteral("len"), 4},
                                {QStringLiteral("created"), kDayOne + 86400 + id}});
    }
    LocalService::ScriptedAnswer held = LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), msgs}});
    held.mode = LocalService::Response::Hold;
    // Scripted before ServeRoom with a single use, so only the first page request of 15 is held.
    held.times = 1;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/77/15/.*"), held);
    ServeRoom(service_, 470, 530);
    MsgReadView* view = Open();
    QTRY_VERIFY(view->RecentButton());
    MsgButton* button = past ? view->PastButton() : view->RecentButton();
    button->click();
    // The second click comes while the first request is still unanswered.
    button->click();
    QTRY_COMPARE(service_.HeldCount(), 1);
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held page
    // Still three requests: the second click sent nothing.
    QCOMPARE(Targets().size(), 3);
    service_.ReleaseHeld();
    QTRY_VERIFY(Model()->FindIndex(past ? 475 : 524).isValid());
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets().size(), 3);
    QStringList ids = Rows();
    ids.removeAll(QStringLiteral("[-3]"));
    ids.removeAll(QStringLiteral("[-9]"));
    // Twenty rows from opening plus the fifteen held ones, and no id appears twice.
    QCOMPARE(ids.size(), 20 + 15);
    QCOMPARE(ids.size(), QSet<QString>(ids.begin(), ids.end()).size());
    // The answer came: the next click asks again.
    button = past ? view->PastButton() : view->RecentButton();
    QVERIFY(button);
    button->click();
    QTRY_COMPARE(Targets().size(), 4);
}

void TestMsgReadView::emptyPageRemovesTheButton()
{
    // The room starts at 490, so the past page from base 490 comes back empty, the button goes,
    // and the date row becomes the first row.
    ServeRoom(service_, 490, 509);
    MsgReadView* view = Open();
    QTRY_VERIFY(view->RecentButton());
    QVERIFY(view->PastButton());
    view->PastButton()->click();
    QTRY_VERIFY(!view->PastButton());
    QCOMPARE(Targets().last(), QByteArray("/v3/messages/77/15/1/490"));
    QCOMPARE(Rows().first(), QStringLiteral("[-9]"));
    QCOMPARE(Rows().at(1), QStringLiteral("490"));
}

void TestMsgReadView::hitWithoutOlderMessagesStartsWithADate()
{
    // Nothing is older than 500 and only six messages from 500 on, both under their page size, so
    // no See more row is made either side.
    ServeRoom(service_, 500, 505);
    MsgReadView* view = Open();
    QTRY_VERIFY(Model()->FindIndex(505).isValid());
    QCOMPARE(Rows(), (QStringList{QStringLiteral("[-9]"), QStringLiteral("500"), QStringLiteral("501"),
                                  QStringLiteral("502"), QStringLiteral("503"), QStringLiteral("504"),
                                  QStringLiteral("505")}));
    QVERIFY(!view->PastButton());
    QVERIFY(!view->RecentButton());
}

void TestMsgReadView::failedFirstRequestLeavesItEmpty()
{
    // Only the first request fails; the checks after it show the second request is then never sent
    // and no rows are added.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/77/10/1/500"),
                    LocalService::Response::Error(500, "internal"));
    Open();
    QTRY_COMPARE(Targets().size(), 1);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets().size(), 1);
    QCOMPARE(Model()->rowCount(), 0);
}

void TestMsgReadView::nothingIsSentWithoutAHit()
{
    room_info noTeam = Room77();
    // A room with team 0 sends nothing, and neither does hit 0 in a valid room.
    noTeam.team = 0;
    Open(500, noTeam);
    // The first view is deleted before the second is opened, since view_ holds only one.
    delete view_.data();
    Open(0);
    QVERIFY(NothingReached(service_, Role::Edge));
}

QTEST_MAIN(TestMsgReadView)
#include "tst_msgreadview.moc"
