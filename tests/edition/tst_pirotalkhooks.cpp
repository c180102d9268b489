// The organisation-sync edition's telephony link and data hooks: the frames on the link, its
// liveness checks and reconnections, and the hooks in a signed-in session against the local
// service's directory role, a plain call page and a telephony peer played by the test.

#include "tests/main/HeadFixture.h"

#include "customer/CustomData_Pirotalk.h"
#include "customer/PiroTalkConfig.h"
#include "customer/PiroTalkSoap.h"
#include "customer/PiroTalkSocket.h"
#include "org/TeamPool.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

using namespace HeadFixture;

namespace {

using Role = LocalService::Role;

const QByteArray kAll = QByteArray::fromHex("3130000000053C414C4C3E");
const QByteArray kCheck = QByteArray::fromHex("3130000000073C434845434B3E");
// The link's intervals in these tests: liveness checks, reconnection after an error, connect watch.
const int kCheckMs = 150;
const int kErrorReconnectMs = 150;
const int kConnectWatchMs = 2000;

// The telephony server as the test plays it: accepts links and records what each one sent.
class Peer : public QObject
{
public:
    Peer()
    {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* link = server.nextPendingConnection()) {
                links.append(link);
                received.append(QByteArray());
                const int at = links.size() - 1;
                connect(link, &QTcpSocket::readyRead, this, [this, link, at] { received[at] += link->readAll(); });
            }
        });
    }
    QTcpSocket* Last() const { return links.isEmpty() ? nullptr : links.last(); }
    void Push(const QByteArray& bytes)
    {
        Last()->write(bytes);
        Last()->flush();
    }

    QTcpServer server;
    QList<QTcpSocket*> links;
    QList<QByteArray> received;
};

QByteArray LogText()
{
    QFile file(GetLogFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The hooks, counting their refreshes.
class Hooks : public CustomData_Pirotalk
{
public:
    int refreshes = 0;

protected:
    void RefreshViews() override
    {
        ++refreshes;
        CustomData_Pirotalk::RefreshViews();
    }
};

const quint64 kTeam = 1;
const quint64 kMina = 101;
const quint64 kJonas = 102;
const quint64 kAiko = 103;

}  // namespace

class TestPiroTalkHooks : public QObject
{
    Q_OBJECT

    LocalService service_;
    LocalService callPage_;
    Boxes boxes_;
    Peer* peer_ = nullptr;
    Hooks* hooks_ = nullptr;

    void UsePeer()
    {
        PiroTalkConfig config;
        config.organizationHost = service_.Host(Role::Directory);
        config.telephonyHost = QStringLiteral("127.0.0.1");
        config.telephonyPort = peer_->server.serverPort();
        config.callPageBase = callPage_.BaseUrl(Role::Web);
        PiroTalkConfig::InstallForTest(config);
    }

    // Mina signed in with the hooks, the organisation and the directory loaded, the link up.
    void Session()
    {
        hooks_ = new Hooks;
        Fresh(service_, 2, [this](EditionConfig* edition) {
            edition->customData_ = hooks_;
            edition->clickToCall_ = true;
        });
        SignedInSession(service_);
        // The first load may have come before the own profiles (no own number yet): once they are
        // here, a fresh load opens the link with the own number.
        QVERIFY(QTest::qWaitFor([this] { return !peer_->links.isEmpty(); }, 15000 * TimeFactor()));
        hooks_->CloseConnection();
        hooks_->RequestAllUserInfo();
        QVERIFY(QTest::qWaitFor([this] { return peer_->links.size() == 2 && peer_->received.at(1).size() >= 4 + kAll.size(); },
                                15000));
    }

    bool Busy(quint64 user) { return hooks_->GetUserInfo(kTeam, user).lineBusy; }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
        LocalService::Options plain;
        plain.tls = false;
        QVERIFY2(callPage_.Start(plain), qPrintable(callPage_.ErrorString()));
        PiroTalkSoap::SetTimeoutForTest(5);
        PiroTalkSocket::SetIntervalsForTest(kCheckMs, kErrorReconnectMs, kConnectWatchMs);
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        callPage_.ClearScripts();
        callPage_.ClearRequests();
        boxes_.shown.clear();
        peer_ = new Peer;
        QVERIFY(peer_->server.isListening());
        UsePeer();
    }

    void cleanup()
    {
        PiroTalkSocket::SetIntervalsForTest(kCheckMs, kErrorReconnectMs, kConnectWatchMs);
        SignOut();
        TeamPool::Clear();
        Fresh(service_, 4);
        hooks_ = nullptr;
        delete peer_;
        peer_ = nullptr;
    }

    void cleanupTestCase()
    {
        EndTestCase(service_);
        callPage_.Stop();
    }

    // ---- the link

    void linkAnnouncesAndChecks()
    {
        PiroTalkSocket link;
        link.SetMyHotlineNumber(QStringLiteral("1234"));
        link.Connect();
        QTRY_VERIFY_WITH_TIMEOUT(peer_->received.value(0).size() >= 4 + kAll.size() + 2 * 13, 10000);
        const QByteArray sent = peer_->received.at(0);
        QCOMPARE(sent.left(4 + kAll.size()), QByteArray("1234") + kAll);
        const QByteArray checks = sent.mid(4 + kAll.size());
        // Nothing but whole CHECK frames follows.
        QCOMPARE(checks.size() % kCheck.size(), 0);
        QCOMPARE(checks, kCheck.repeated(checks.size() / kCheck.size()));
        link.Close();
        QTRY_VERIFY_WITH_TIMEOUT(peer_->Last()->state() == QAbstractSocket::UnconnectedState
                                     || peer_->Last()->atEnd(),
                                 5000);
        const int after = peer_->received.at(0).size();
        QTest::qWait(500);
        QCOMPARE(peer_->received.at(0).size(), after);
    }

    void linkReconnectsAfterAnError()
    {
        // Only the reconnection after the error: no liveness check runs meanwhile (one that came
        // between the error and its reconnection would open a link of its own at once).
        PiroTalkSocket::SetIntervalsForTest(60000, kErrorReconnectMs, kConnectWatchMs);
        PiroTalkSocket link;
        link.SetMyHotlineNumber(QStringLiteral("1234"));
        link.Connect();
        QTRY_VERIFY_WITH_TIMEOUT(peer_->received.value(0).size() >= 4 + kAll.size(), 10000);
        peer_->Last()->close();
        QTRY_VERIFY_WITH_TIMEOUT(peer_->links.size() == 2 && peer_->received.at(1).size() >= 4 + kAll.size(), 10000);
        QCOMPARE(peer_->received.at(1).left(4 + kAll.size()), QByteArray("1234") + kAll);
        QVERIFY(LogText().contains("[ERROR] ["));
        link.Close();
    }

    void closeWithdrawsTheReconnection()
    {
        // The reconnection is due two seconds after the error (no liveness check meanwhile): time
        // enough for the test to close the link first, however loaded the machine.
        const int reconnectMs = 2000;
        PiroTalkSocket::SetIntervalsForTest(60000, reconnectMs, kConnectWatchMs);
        PiroTalkSocket link;
        link.Connect();
        QTRY_VERIFY_WITH_TIMEOUT(peer_->received.value(0).size() >= kAll.size(), 10000);
        const QByteArray before = LogText();
        peer_->Last()->close();
        QTRY_VERIFY_WITH_TIMEOUT(LogText().size() > before.size() && LogText().mid(before.size()).contains("[ERROR] ["), 10000);
        link.Close();
        QTest::qWait(reconnectMs + 500);
        QCOMPARE(peer_->links.size(), 1);
        link.ReConnect();
        QTest::qWait(100);
        QCOMPARE(peer_->links.size(), 1);
    }

    void reconnectTime_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("a second before") << QTime(6, 29, 59, 0) << qint64(1000);
        QTest::newRow("just after") << QTime(6, 30, 0, 1) << qint64(86399999);
        QTest::newRow("on time") << QTime(6, 30, 0, 0) << qint64(0);
    }

    void reconnectTime()
    {
        QFETCH(QTime, now);
        QFETCH(qint64, delay);
        QCOMPARE(PiroTalkSocket::ReconnectDelay(QDateTime(QDate(2026, 3, 10), now, Qt::UTC)), delay);
        QVERIFY(PiroTalkSocket::GetReconnectTimeMilliSEC() <= 86400000);
    }

    // ---- the hooks in a session

    void loadFillsTheRecordsAndOpensTheLink()
    {
        Session();
        QCOMPARE(peer_->received.last().left(4 + kAll.size()), QByteArray("1234") + kAll);
        const custom_user_info jonas = hooks_->GetUserInfo(kTeam, kJonas);
        QCOMPARE(jonas.absence, QStringLiteral("Leave"));
        QCOMPARE(jonas.supporter, QStringLiteral("Lee"));
        QCOMPARE(jonas.hotline, QStringLiteral("1235"));
        QVERIFY(hooks_->GetUserInfo(kTeam, kAiko).hasManager);
        QVERIFY(!hooks_->IsWaitCursorStarted());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void notices_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<bool>("jonas");
        QTest::addColumn<bool>("aiko");
        using Writes = QList<QByteArray>;
        QTest::newRow("busy") << Writes{"1235_1"} << true << false;
        QTest::newRow("busy then free") << Writes{"1235_1\r\n", "1235_2"} << false << false;
        QTest::newRow("other state") << Writes{"1235_3"} << false << false;
        QTest::newRow("two underscores") << Writes{"1235_1_2"} << false << false;
        QTest::newRow("no number") << Writes{"_1"} << false << false;
        QTest::newRow("no state") << Writes{"1235_"} << false << false;
        QTest::newRow("too short") << Writes{"12_1"} << false << false;
        QTest::newRow("two in one") << Writes{"1235_1|1236_1"} << true << true;
        QTest::newRow("comma and tab") << Writes{"1235_1,\t1236_1\r\n"} << true << true;
        QTest::newRow("split") << Writes{"1235_1|12", "36_1"} << true << true;
        QTest::newRow("split at the state") << Writes{"1235_", "1"} << true << false;
    }

    void notices()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(bool, jonas);
        QFETCH(bool, aiko);
        Session();
        for (const QByteArray& bytes : writes) {
            const int refreshes = hooks_->refreshes;
            peer_->Push(bytes);
            QTRY_VERIFY_WITH_TIMEOUT(hooks_->refreshes > refreshes, 5000);
        }
        QCOMPARE(Busy(kJonas), jonas);
        QCOMPARE(Busy(kAiko), aiko);
    }

    void unknownNumberRefreshesOnce()
    {
        Session();
        const int refreshes = hooks_->refreshes;
        peer_->Push("9999_1\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(hooks_->refreshes > refreshes, 5000 * TimeFactor());
        QTRY_VERIFY(!hooks_->HasWorkUnderWay());  // a second load would be under way until then
        QCOMPARE(hooks_->refreshes, refreshes + 1);
        QVERIFY(!Busy(kJonas) && !Busy(kAiko));
    }

    void idsAreCaseFolded()
    {
        QJsonArray rows = service_.State().Array(QStringLiteral("directory"));
        QJsonObject jonas = rows.at(1).toObject();
        jonas.insert(QStringLiteral("ID"), QStringLiteral("JONAS.Berg"));
        rows.replace(1, jonas);
        service_.State().SetArray(QStringLiteral("directory"), rows);
        Session();
        QCOMPARE(hooks_->GetUserInfo(kTeam, kJonas).absence, QStringLiteral("Leave"));
    }

    void overlappingLoadsLeaveNoCursor()
    {
        Session();
        hooks_->Stop();
        hooks_->Start();
        hooks_->RequestAllUserInfo();
        QVERIFY(hooks_->IsWaitCursorStarted());
        hooks_->RequestAllUserInfo();
        QTRY_VERIFY_WITH_TIMEOUT(!hooks_->GetUserInfo(kTeam, kJonas).id.isEmpty(), 10000 * TimeFactor());
        QTRY_VERIFY(!hooks_->HasWorkUnderWay());  // both loads heard
        QVERIFY(!hooks_->IsWaitCursorStarted());
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void failedCallSaysSo()
    {
        Session();
        callPage_.Script(Role::Web, "GET", QStringLiteral("/makecall.asmx/CallRun"),
                         LocalService::Response::Text("<string>busy</string>", 200, "text/xml"));
        hooks_->RequestCallHotline(kTeam, kMina, kJonas);
        // A second request while one is under way does nothing.
        hooks_->RequestCallHotline(kTeam, kMina, kJonas);
        QTRY_VERIFY_WITH_TIMEOUT(boxes_.shown.size() == 1, 10000);
        QCOMPARE(boxes_.Texts(), QStringList{QStringLiteral("Error|Dial failed.")});
        const auto pages = callPage_.Requests(Role::Web);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().target, QByteArray("/makecall.asmx/CallRun?calling=1234&receive=1235"));
        QTRY_VERIFY(!hooks_->HasWorkUnderWay());  // a second call would be under way until then
        QCOMPARE(boxes_.shown.size(), 1);
        QVERIFY(!hooks_->IsWaitCursorStarted());
    }

    void stopForgetsEverything()
    {
        Session();
        QVERIFY(!hooks_->GetUserInfo(kTeam, kJonas).id.isEmpty());
        LocalService::ScriptedAnswer held = LocalService::Response::Text("", 200);
        held.mode = LocalService::Response::Hold;
        service_.Script(Role::Directory, "POST", QStringLiteral("/service/holvik.asmx"), held);
        hooks_->RequestAllUserInfo();
        QVERIFY(service_.WaitForRequests(Role::Directory, 1, 10000) || service_.HeldCount() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(service_.HeldCount() == 1, 10000);
        hooks_->Stop();
        QVERIFY(hooks_->GetUserInfo(kTeam, kJonas).id.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(peer_->Last()->state() == QAbstractSocket::UnconnectedState, 5000);
        service_.ClearScripts();
        service_.ReleaseHeld();
        QTRY_VERIFY(!hooks_->HasWorkUnderWay());  // the earlier session's worker reported
        QVERIFY(hooks_->GetUserInfo(kTeam, kJonas).id.isEmpty());
        QCOMPARE(peer_->links.size(), 2);
    }
};

QTEST_MAIN(TestPiroTalkHooks)
#include "tst_pirotalkhooks.moc"
