// The timeline of one room against the local service over a real socket, without any window:
// pages at the top and at the bottom, newer pages asked while one is out, pending rows confirmed by
// the service or by a page, failed rows with their requests kept, a late page dropped by its load
// generation, the read marker, and the model's roles under QAbstractItemModelTester.

#include "tests/support/RoomServiceData.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/SignedInSession.h"

#include "api/ApiCallTo.h"
#include "org/OrgSession.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomTimeline.h"

#include <QtTest/QAbstractItemModelTester>
#include <QtCore/QDateTime>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

using namespace RoomServiceData;

namespace {

// Room 701 of team 1: 45 messages from 30001, all read.
const quint64 kRoom = 701;
const quint64 kFirst = 30001;
const int kCount = 45;

}  // namespace

class TestRoomTimeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void latestThenOlderPagesUpToTheFirst();
    void newerPageAskedAgainWhileOneIsOut();
    void pendingRowConfirmed_data();
    void pendingRowConfirmed();
    void failedRowsKeepTheirRequests_data();
    void failedRowsKeepTheirRequests();
    void failureWithoutKeyMarksNoRow_data();
    void failureWithoutKeyMarksNoRow();
    void latePageDroppedByItsGeneration();
    void readMarkerAboveTheFirstUnread();
    void rolesOfTheRows();

private:
    // Waits until `count` pages have loaded; false after 10 s.
    bool WaitPage(int count);
    bool WaitPosted();
    QVector<quint64> MessageIds() const;
    QVector<int> Kinds() const;

    LocalService service_;
    SignedInSession session_{kMe, {1}};
    std::unique_ptr<Holvikapi> api_;
    std::unique_ptr<RoomTimeline> timeline_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    // What the timeline signalled.
    QVector<get_messages_Ret> pages_;
    QVector<bool> firstPages_;
    int failedPages_ = 0;
    QVector<msg_info> lastMessages_;
    QVector<post_message_Ret> posted_;
};

void TestRoomTimeline::initTestCase()
{
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    OrgSession::GetInstance()->SetProvider(&session_);
}

void TestRoomTimeline::init()
{
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    AddRoom(service_, RoomJson(kRoom, 1, 2, {102, 103}), kFirst, kCount, {102, 103}, kFirst + kCount - 1);
    api_ = std::make_unique<Holvikapi>(nullptr);
    timeline_ = std::make_unique<RoomTimeline>(api_.get());
    timeline_->SetRoom(1, kRoom);
    pages_.clear();
    firstPages_.clear();
    failedPages_ = 0;
    lastMessages_.clear();
    posted_.clear();
    connect(timeline_.get(), &RoomTimeline::sig_PageLoaded, this, [this](const get_messages_Ret& ret, bool first) {
        pages_ << ret;
        firstPages_ << first;
    });
    connect(timeline_.get(), &RoomTimeline::sig_PageFailed, this, [this] { ++failedPages_; });
    connect(timeline_.get(), &RoomTimeline::sig_LastMessage, this, [this](const msg_info& msg) { lastMessages_ << msg; });
    connect(timeline_.get(), &RoomTimeline::sig_Posted, this, [this](const post_message_Ret& ret) { posted_ << ret; });
    tester_ = std::make_unique<QAbstractItemModelTester>(timeline_->Model(),
                                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestRoomTimeline::cleanup()
{
    service_.ClearScripts();
    service_.ReleaseHeld();
    tester_.reset();
    timeline_.reset();
    api_.reset();
}

bool TestRoomTimeline::WaitPage(int count)
{
    return QTest::qWaitFor([&] { return pages_.size() >= count; }, 10000);
}

bool TestRoomTimeline::WaitPosted()
{
    return QTest::qWaitFor([&] { return !posted_.isEmpty(); }, 10000);
}

QVector<quint64> TestRoomTimeline::MessageIds() const
{
    return RoomServiceData::MessageIds(*timeline_->Model());
}

QVector<int> TestRoomTimeline::Kinds() const
{
    return RoomServiceData::Kinds(*timeline_->Model());
}

// ---- paging

void TestRoomTimeline::latestThenOlderPagesUpToTheFirst()
{
    QVERIFY(timeline_->RequestLatestPage(true, true));
    QVERIFY(WaitPage(1));
    QCOMPARE(firstPages_.first(), true);
    // A full page: older messages exist; a date row opens each day.
    QCOMPARE(MessageIds().size(), RoomTimeline::kPageSize);
    QCOMPARE(MessageIds().last(), kFirst + kCount - 1);
    QCOMPARE(Kinds().first(), RoomTimeline::kMoreRow);
    QCOMPARE(Kinds().at(1), RoomTimeline::kDateRow);
    QCOMPARE(lastMessages_.size(), 1);
    QCOMPARE(lastMessages_.first().msg, kFirst + kCount - 1);
    QVERIFY(timeline_->CanFetchMore());

    timeline_->FetchMore();
    QVERIFY(timeline_->IsOlderInFlight());
    QVERIFY(!timeline_->CanFetchMore());
    timeline_->FetchMore();  // nothing while one is out
    QVERIFY(WaitPage(2));
    QCOMPARE(MessageIds().size(), 2 * RoomTimeline::kPageSize);
    timeline_->FetchMore();
    QVERIFY(WaitPage(3));
    // The last five: no "more" row, every message once and in order.
    QVector<quint64> ids = MessageIds();
    QCOMPARE(ids.size(), kCount);
    QCOMPARE(ids.first(), kFirst);
    QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    QCOMPARE(Kinds().first(), RoomTimeline::kDateRow);
    QVERIFY(!timeline_->CanFetchMore());
    const QStringList asked = RoomRequests(service_);
    QCOMPARE(asked, (QStringList{QStringLiteral("messages/701/20/0/0"), QStringLiteral("messages/701/20/1/30026"),
                                 QStringLiteral("messages/701/20/1/30006")}));
}

void TestRoomTimeline::newerPageAskedAgainWhileOneIsOut()
{
    QVERIFY(timeline_->RequestLatestPage(false, true));
    QVERIFY(WaitPage(1));
    AddMessage(service_, MessageJson(30046, kRoom, 102, QStringLiteral("new one"), kStart + kCount * kStep));
    service_.ClearRequests();
    timeline_->RequestNewerPage(false, false);
    QVERIFY(timeline_->IsNewerInFlight());
    AddMessage(service_, MessageJson(30047, kRoom, 103, QStringLiteral("new two"), kStart + (kCount + 1) * kStep));
    timeline_->RequestNewerPage(true, false);
    // The second ask waits for the first answer and then goes with the scroll flag.
    QVERIFY(WaitPage(3));
    QCOMPARE(RoomRequests(service_).size(), 2);
    QCOMPARE(pages_.at(2).arg.local_flag & 1, 1);
    QCOMPARE(MessageIds().mid(MessageIds().size() - 2), (QVector<quint64>{30046, 30047}));
    QVERIFY(timeline_->InsertedIds().contains(30047));
}

// ---- pending and failed rows

void TestRoomTimeline::pendingRowConfirmed_data()
{
    QTest::addColumn<bool>("serviceRowFirst");
    QTest::newRow("answer first: the row waits under the id") << false;
    QTest::newRow("service row first: the pending row goes at the answer") << true;
}

void TestRoomTimeline::pendingRowConfirmed()
{
    QFETCH(bool, serviceRowFirst);
    QVERIFY(timeline_->RequestLatestPage(false, true));
    QVERIFY(WaitPage(1));

    post_message_Arg arg;
    arg.room = kRoom;
    arg.type = 1;
    arg.content = QStringLiteral("mine");
    arg.local_time = timeline_->NextLocalKey();
    QVERIFY(timeline_->NextLocalKey() > arg.local_time);
    QVERIFY(timeline_->AddEchoRow(arg.local_time, arg.content).isValid());
    QCOMPARE(Kinds().last(), RoomTimeline::kEchoRow);
    if (serviceRowFirst) {
        // The page came with the message before the answer: the answer removes the pending row.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/message/701.*"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("msg"), 30046}})));
        AddMessage(service_, MessageJson(30046, kRoom, kMe, QStringLiteral("mine"), kStart + kCount * kStep));
        timeline_->RequestNewerPage(false, false);
        QVERIFY(WaitPage(2));
        QVERIFY(timeline_->InsertedIds().contains(30046));
        QVERIFY(timeline_->Post(arg));
        QVERIFY(WaitPosted());
        QVERIFY(!timeline_->InsertedIds().contains(30046));
    } else {
        QVERIFY(timeline_->Post(arg));
        QVERIFY(WaitPosted());
        const quint64 id = posted_.first().msg;
        QVERIFY(id > kFirst + kCount - 1);
        // The pending row carries the id until the service's row comes with the next page.
        QCOMPARE(timeline_->Model()->FindMessage(id)->type, RoomTimeline::kEchoRow);
        timeline_->RequestNewerPage(false, false);
        QVERIFY(WaitPage(2));
        QCOMPARE(MessageIds().last(), id);
        QVERIFY(!timeline_->InsertedIds().contains(id));
    }
    QVERIFY(!Kinds().contains(RoomTimeline::kEchoRow));
    QCOMPARE(Kinds().count(1), RoomTimeline::kPageSize + 1);
    QVERIFY(timeline_->FailedMessages().isEmpty());
}

void TestRoomTimeline::failedRowsKeepTheirRequests_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("refused by the service") << true;
    QTest::newRow("not issued without a token") << false;
}

void TestRoomTimeline::failedRowsKeepTheirRequests()
{
    QFETCH(bool, signedIn);
    QCOMPARE(timeline_->AddNoticeRow(QStringLiteral("a notice"), -1), 1);
    // Pending rows stay below every other row.
    const quint64 upload = 7;
    QVERIFY(timeline_->AddEchoRow(5, QStringLiteral("one")).isValid());
    QCOMPARE(timeline_->AddDateRow(QStringLiteral("today"), -1), 2);
    QCOMPARE(Kinds(), (QVector<int>{RoomTimeline::kNoticeRow, RoomTimeline::kDateRow, RoomTimeline::kEchoRow}));
    QVERIFY(!timeline_->AddUploadRow(-4, upload, QStringLiteral("/no/such/file")).isValid());
    QVERIFY(timeline_->RemovePendingRow(5));

    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/message/701.*"),
                    Answer(Response::Error(500, "server_error")));
    if (!signedIn)
        Holvikapi::SetAccessToken(QString());
    post_message_Arg arg;
    arg.room = kRoom;
    arg.type = 1;
    arg.content = QStringLiteral("lost");
    arg.local_time = timeline_->NextLocalKey();
    QVERIFY(timeline_->AddEchoRow(arg.local_time, arg.content).isValid());
    QSignalSpy changed(timeline_->Model(), &QAbstractItemModel::dataChanged);
    const bool issued = timeline_->Post(arg);
    QCOMPARE(issued, signedIn);
    if (issued)
        QVERIFY(WaitPosted());
    QCOMPARE(Kinds().last(), RoomTimeline::kFailedRow);
    QCOMPARE(changed.size(), 1);
    QVERIFY(timeline_->FailedMessages().contains(arg.local_time));
    QCOMPARE(timeline_->FailedMessages().value(arg.local_time).content, QStringLiteral("lost"));
    // A failed row is no pending row: a page's copy does not replace it.
    QVERIFY(!timeline_->RemovePendingRow(arg.local_time));
}

// A message sent without a local key (a cloud file) that cannot go out marks no row: the date
// row or notice at the end stays what it is.
void TestRoomTimeline::failureWithoutKeyMarksNoRow_data()
{
    QTest::addColumn<bool>("notice");
    QTest::newRow("a date row at the end") << false;
    QTest::newRow("a notice at the end") << true;
}

void TestRoomTimeline::failureWithoutKeyMarksNoRow()
{
    QFETCH(bool, notice);
    QVERIFY(timeline_->AddDateRow(QStringLiteral("today"), -1) >= 0);
    if (notice)
        QVERIFY(timeline_->AddNoticeRow(QStringLiteral("a notice"), -1) >= 0);
    const QVector<int> before = Kinds();
    QCOMPARE(before.last(), notice ? RoomTimeline::kNoticeRow : RoomTimeline::kDateRow);
    Holvikapi::SetAccessToken(QString());
    post_message_Arg arg;
    arg.room = kRoom;
    arg.type = 2;
    arg.content = QStringLiteral("cloud-file-id");
    QSignalSpy changed(timeline_->Model(), &QAbstractItemModel::dataChanged);
    QVERIFY(!timeline_->Post(arg));
    QCOMPARE(Kinds(), before);
    QCOMPARE(changed.size(), 0);
}

// ---- load generation

void TestRoomTimeline::latePageDroppedByItsGeneration()
{
    QJsonArray stale;
    stale.append(MessageJson(99001, kRoom, 102, QStringLiteral("stale"), kStart));
    Response held = Response::Json(QJsonObject{{QStringLiteral("msgs"), stale}});
    held.mode = Response::Hold;
    Answer once(held);
    once.times = 1;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/messages/701/20/0/0"), once);
    QVERIFY(timeline_->RequestLatestPage(false, true));
    QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
    QVERIFY(timeline_->AddEchoRow(11, QStringLiteral("pending")).isValid());

    // A reload: the pending row stays, the generation goes up, the page is asked anew.
    const int generation = timeline_->LoadGeneration();
    timeline_->ClearForReload();
    QCOMPARE(timeline_->LoadGeneration(), generation + 1);
    QCOMPARE(Kinds(), QVector<int>{RoomTimeline::kEchoRow});
    QVERIFY(!timeline_->IsNewerInFlight());
    QVERIFY(timeline_->RequestLatestPage(false, false));
    QVERIFY(WaitPage(1));
    QCOMPARE(pages_.first().arg.local_flag >> 1, generation + 1);

    // The held answer of the earlier load arrives late and changes nothing.
    const QVector<quint64> before = MessageIds();
    service_.ReleaseHeld();
    // Its answer has come once the library let go of the request.
    QTRY_COMPARE_WITH_TIMEOUT(ApiCallRelay::LiveCount(), 0, 10000);
    QCOMPARE(pages_.size(), 1);
    QCOMPARE(failedPages_, 0);
    QCOMPARE(MessageIds(), before);
    QVERIFY(!MessageIds().contains(99001));
    QCOMPARE(Kinds().last(), RoomTimeline::kEchoRow);
}

// ---- read marker and roles

void TestRoomTimeline::readMarkerAboveTheFirstUnread()
{
    QVERIFY(timeline_->RequestLatestPage(false, true));
    QVERIFY(WaitPage(1));
    int unreadRow = -1;
    // Few unread: no marker, but the row is found.
    QCOMPARE(timeline_->InsertReadMarker(30040, 6, QStringLiteral("marker"), &unreadRow), -1);
    QCOMPARE(unreadRow, timeline_->Model()->FindIndex(30040).row());
    // Not loaded: nothing.
    QCOMPARE(timeline_->InsertReadMarker(30001, 45, QStringLiteral("marker"), &unreadRow), -1);
    QCOMPARE(unreadRow, -1);
    const int marker = timeline_->InsertReadMarker(30040, 12, QStringLiteral("marker"), &unreadRow);
    QVERIFY(marker > 0);
    QCOMPARE(Kinds().at(marker), RoomTimeline::kSeparatorRow);
    // Right above the message or above its date row.
    const int message = timeline_->Model()->FindIndex(30040).row();
    QVERIFY(message == marker + 1 || (message == marker + 2 && Kinds().at(marker + 1) == RoomTimeline::kDateRow));
}

void TestRoomTimeline::rolesOfTheRows()
{
    QVERIFY(timeline_->RequestLatestPage(false, true));
    QVERIFY(WaitPage(1));
    const MsgListModel* model = timeline_->Model();
    const QModelIndex row = model->FindIndex(30045);
    QCOMPARE(row.data(MsgListModel::kKindRole).toInt(), 1);
    QCOMPARE(row.data(MsgListModel::kTimeRole).toDateTime(),
             QDateTime::fromSecsSinceEpoch(qint64(kStart + (kCount - 1) * kStep)));
    QVERIFY(row.data(MsgListModel::kThumbnailKeyRole).toString().isEmpty());
    QVERIFY(!row.data(MsgListModel::kReadCountRole).isValid());

    get_messages_status_Ret status;
    msg_count_info range;
    range.msgstart = 30040;
    range.msgend = 30045;
    range.cnt = 2;
    status.counts = {range};
    timeline_->SetReadCounts(status);
    QCOMPARE(row.data(MsgListModel::kReadCountRole).toUInt(), 2u);
    QVERIFY(!model->FindIndex(30039).data(MsgListModel::kReadCountRole).isValid());
}

QTEST_GUILESS_MAIN(TestRoomTimeline)
#include "tst_roomtimeline.moc"
