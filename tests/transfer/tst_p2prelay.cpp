// Direct transfers that pair through the service's TLS relay (both direct ways refused): the
// pairing lines and their tokens, the hand-over of the relay socket in plain mode, answers split
// or sharing a write with the first frame, "0", silence, late pairing, certificates the client
// must refuse, relay hosts outside the service, what the log keeps; and the event path from
// post_relay to the receiving session.

#include "api/EventRecords.h"
#include "api/StorageRecords.h"
#include "base/Log.h"
#include "localservice/RelayService.h"
#include "tests/support/ServiceFixture.h"
#include "tests/transfer/P2PFixture.h"
#include "transfer/P2P_SessionRequest.h"

#include <QtCore/QFile>

// Registers the script enum with Qt's meta-type system so it can be a QTest data column and be
// read by QFETCH.
Q_DECLARE_METATYPE(RelayService::Script)

namespace {

const QString kKey = QStringLiteral("RK1");
// Mina (101) sends and Aiko (103) receives; the relay record added in init names them as user and
// target.
const quint64 kMina = 101;
const quint64 kAiko = 103;
// Long enough for a pairing on a loaded machine.
const int kRelayCheckMs = 5000;

// One side of a relayed transfer: its own token, the relay it trusts.
struct RelaySide
{
    // Each side gives its direct dials a 300 ms check so both fail quickly. It then pairs through
    // the relay within kRelayCheckMs, using its own token.
    RelaySide(LocalService& service, const char* address, quint16 port, const QString& token)
    {
        P2P_Environment environment = TestEnvironment(address, port, &factory, &notifier);
        environment.dialCheckMs = 300;
        environment.relayCheckMs = kRelayCheckMs;
        environment.accessToken = [token] { return token; };
        // Records every relay host the manager asks about and allows only "localhost". Capturing
        // this is sound because manager is the last member, so it is destroyed before the members
        // it uses.
        environment.relayHostAllowed = [this](const QString& host) {
            relayTried << host;
            return host == QStringLiteral("localhost");
        };
        // The CA certificates trusted for the relay connection are taken from the local service.
        const QList<QSslCertificate> ca = QSslCertificate::fromData(service.CaCertificatePem());
        environment.relayCaCertificates = [ca] { return ca; };
        manager.reset(new P2P_SessionManager(environment));
    }
    // Returns the first window this side's factory opened, or null while none has.
    TestDialog* Dialog() const { return factory.dialogs_.isEmpty() ? nullptr : factory.dialogs_.first().data(); }
    void Start(int type, const QString& peer, const QString& relay)
    {
        // The peer's addresses lead nowhere: nothing listens on that port there.
        manager->AddSession(0, peer, kKey, type, QStringLiteral("127.0.0.9"), QString(), manager->Environment().port, {},
                            relay);
        manager->RequestSession(kKey);
    }

    TestDialogFactory factory;
    TestNotifier notifier;
    QStringList relayTried;
    std::unique_ptr<P2P_SessionManager> manager;
};



}  // namespace

class TestP2PRelay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetTraceLevel(2);
        // Loading the system CAs here keeps their first-request wait out of the timed checks that
        // follow.
        Holvikapi::SystemCaCertificates();
        LocalService::Options options;
        options.relayPort = 0;
        QVERIFY(StartService(service_, options));
        QVERIFY(service_.Relay());
    }

    // Each test starts from a reset service with the normal relay script, no pipe delay and no
    // recorded lines. Both users get fresh tokens, and a relay record ties key RK1 to team 1, with
    // Mina as user and Aiko as target.
    void init()
    {
        QVERIFY(ResetService(service_));
        service_.Relay()->SetScript(RelayService::Script::Normal);
        service_.Relay()->SetPipeDelayMs(0);
        service_.Relay()->ClearLines();
        SignIn(service_, kMina);
        mina_ = service_.State().IssueToken(kMina).accessToken;
        aiko_ = service_.State().IssueToken(kAiko).accessToken;
        service_.State().Append(QStringLiteral("relays"), QJsonObject{{QStringLiteral("relaykey"), kKey},
                                                                      {QStringLiteral("team"), 1},
                                                                      {QStringLiteral("user"), qint64(kMina)},
                                                                      {QStringLiteral("target"), qint64(kAiko)}});
        // Each test gets a freshly claimed port; a port of 0 means nothing could be claimed.
        claim_.reset(new ClaimedPort);
        port_ = claim_->Port();
        QVERIFY(port_ != 0);
        // The relay address in the form the sessions receive it: host and port joined by a colon.
        relay_ = QStringLiteral("localhost:%1").arg(service_.Relay()->Port());
    }

    void cleanup()
    {
        // Every relay release sent during the test must have had its answer before the next test
        // starts.
        QVERIFY(RelayReleasesAnswered());
    }

    // Runs the same pairing under four relay behaviours. The answer comes alone, split across two
    // writes, or sharing a write with the sender's first frame; the last row adds a 20 ms pipe
    // delay.
    void Paired_data()
    {
        QTest::addColumn<RelayService::Script>("script");
        QTest::addColumn<int>("pipeDelayMs");
        QTest::newRow("answers alone") << RelayService::Script::Normal << 0;
        QTest::newRow("answer split in two writes") << RelayService::Script::SplitReply << 0;
        QTest::newRow("answer sharing a write with the first frame") << RelayService::Script::ReplyWithData << 0;
        QTest::newRow("slow relay") << RelayService::Script::Normal << 20;
    }

    void Paired()
    {
        QFETCH(RelayService::Script, script);
        QFETCH(int, pipeDelayMs);
        service_.Relay()->SetScript(script);
        service_.Relay()->SetPipeDelayMs(pipeDelayMs);
        // The log offset lets the test inspect only what this run wrote.
        const qint64 logStart = LogSize();
        RelaySide a(service_, "127.0.0.2", port_, mina_), b(service_, "127.0.0.3", port_, aiko_);
        a.Start(P2P_SessionRequest::type_file_sender, QStringLiteral("Aiko"), relay_);
        b.Start(P2P_SessionRequest::type_file_receiver, QStringLiteral("Mina"), relay_);
        // Expects one pairing line per side, each carrying the shared key and an accepted token.
        QVERIFY(service_.Relay()->WaitForLines(2, 20000));
        for (const RelayService::Line& line : service_.Relay()->Lines()) {
            QCOMPARE(line.relayKey, kKey);
            QVERIFY(line.tokenValid);
        }
        QTRY_VERIFY_WITH_TIMEOUT(a.Dialog(), 20000);
        QVERIFY(a.Dialog()->opening_.relayed);
        // The sender's first frame, in plain mode, opens the receiver's side unchanged.
        const QByteArray body = "list \x00\xff body";
        a.Dialog()->Send(P2P_PacketCodec::cmd_file_list, body);
        QTRY_VERIFY_WITH_TIMEOUT(b.Dialog(), 20000);
        QVERIFY(b.Dialog()->opening_.relayed);
        QCOMPARE(b.Dialog()->opening_.type, int(P2P_SessionRequest::type_file_receiver));
        QTRY_COMPARE_WITH_TIMEOUT(b.Dialog()->commands_, QList<int>{P2P_PacketCodec::cmd_file_list}, 20000);
        QCOMPARE(b.Dialog()->bodies_.first(), body);
        // The receiver's answer travels back to the sender through the same relay pipe.
        b.Dialog()->Send(P2P_PacketCodec::cmd_file_request, "0");
        QTRY_COMPARE_WITH_TIMEOUT(a.Dialog()->bodies_, QList<QByteArray>{"0"}, 20000);
        QVERIFY(a.notifier.messages_.isEmpty() && b.notifier.messages_.isEmpty());
        // Neither token nor the key may appear in the log, but the redaction marker must. Together
        // these show the values were logged in hidden form.
        const QByteArray log = LogSince(logStart);
        QVERIFY(!log.contains(mina_.toUtf8()) && !log.contains(aiko_.toUtf8()));
        QVERIFY(!log.contains("RK1"));
        QVERIFY(log.contains("<redacted>"));
    }

    // lines counts the pairing lines the relay receives; it is zero when the certificate is
    // refused or the host is not allowed. senderTold says whether the sender gets the pairing
    // error. An answer of "0" ends the session without telling anyone, and the receiver is never
    // told in any row.
    void Refused_data()
    {
        QTest::addColumn<RelayService::Script>("script");
        QTest::addColumn<QString>("relayHost");  // empty: the service's relay
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("senderTold");
        QTest::newRow("0") << RelayService::Script::AnswerZero << QString() << 2 << false;
        QTest::newRow("silence") << RelayService::Script::Silent << QString() << 2 << true;
        QTest::newRow("late pairing") << RelayService::Script::Late << QString() << 2 << true;
        QTest::newRow("untrusted certificate") << RelayService::Script::UntrustedCertificate << QString() << 0 << true;
        QTest::newRow("certificate for another host") << RelayService::Script::WrongHostCertificate << QString() << 0 << true;
        QTest::newRow("relay host outside the service") << RelayService::Script::Normal
                                                          << QStringLiteral("relay.evil.example:443") << 0 << true;
    }

    void Refused()
    {
        QFETCH(RelayService::Script, script);
        QFETCH(QString, relayHost);
        QFETCH(int, lines);
        QFETCH(bool, senderTold);
        // Late: the pair is answered well after the pairing check.
        service_.Relay()->SetScript(script, kRelayCheckMs + 1500);
        // The Late delay is 5000 + 1500 = 6500 ms, past the 5000 ms pairing check. Counts taken
        // here let the checks below see only this row's connections and late answers.
        const int connectionsBefore = service_.Relay()->Connections();
        const int lateBefore = service_.Relay()->LateAnswers();
        const QString relay = relayHost.isEmpty() ? relay_ : relayHost;
        RelaySide a(service_, "127.0.0.2", port_, mina_), b(service_, "127.0.0.3", port_, aiko_);
        a.Start(P2P_SessionRequest::type_file_sender, QStringLiteral("Aiko"), relay);
        b.Start(P2P_SessionRequest::type_file_receiver, QStringLiteral("Mina"), relay);
        // Both sessions must finish, and FindSession must still return them, because finished
        // sessions are removed only at a tick.
        QTRY_VERIFY_WITH_TIMEOUT(a.manager->FindSession(kKey)->finished_ && b.manager->FindSession(kKey)->finished_,
                                 20000);
        // The late answers reach the finished sessions and open nothing.
        if (script == RelayService::Script::Late)
            QTRY_COMPARE_WITH_TIMEOUT(service_.Relay()->LateAnswers(), lateBefore + 1, 20000 * TimeFactor());
        // What the sessions' ends (and the late answers) queued is handled.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(service_.Relay()->Lines().size(), lines);
        // No refusal opens a window on either side.
        QVERIFY(a.factory.dialogs_.isEmpty() && b.factory.dialogs_.isEmpty());
        const QStringList told{QStringLiteral("Error/relay server pairing error.")};
        QCOMPARE(a.notifier.messages_, senderTold ? told : QStringList());
        QVERIFY(b.notifier.messages_.isEmpty());
        // A host outside the service is never dialled, so the relay sees no new connection.
        if (!relayHost.isEmpty())
            QCOMPARE(service_.Relay()->Connections(), connectionsBefore);
        // Finished sessions go at the next tick.
        Tick(a.manager.get());
        Tick(b.manager.get());
        // After one tick each, neither manager holds any session.
        QVERIFY(a.manager->Requests().isEmpty() && b.manager->Requests().isEmpty());
    }

    // Mina offers a transfer through the library; Aiko's poll gets the event, her manager looks
    // Mina up and registers the receiving session with Mina's addresses.
    void EventPath()
    {
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 50);
        Holvikapi api;
        post_relay_Arg offer;
        offer.team = 1;
        offer.user = kAiko;
        // Aiko has not polled: refused.
        QCOMPARE(CallOnce<post_relay_Ret>(api, &Holvikapi::post_relay, offer).http_result, 404);
        // Each polls once, with the address it listens on.
        const auto poll = [&api](const QString& token, const char* ip) {
            // The access token is set through a static call, so each poll sets its own token
            // first; ip is the address that side listens on.
            Holvikapi::SetAccessToken(token);
            get_events_Arg arg;
            arg.ip = QLatin1String(ip);
            get_events_Ret ret;
            api.get_events(arg, ret);
        };
        poll(aiko_, "127.0.0.3");
        poll(mina_, "127.0.0.2");
        // Once both have polled, the offer succeeds. It returns one other user at Aiko's polled
        // address and the service's relay address, and it queues one event for Aiko.
        const post_relay_Ret offered = CallOnce<post_relay_Ret>(api, &Holvikapi::post_relay, offer);
        QCOMPARE(offered.http_result, 0);
        QCOMPARE(offered.others.size(), 1);
        QCOMPARE(offered.others.first().clientip, QStringLiteral("127.0.0.3"));
        QCOMPARE(offered.relayhost, relay_);
        QCOMPARE(service_.State().PendingEvents(aiko_), 1);
        const QVector<QJsonObject> events = service_.State().WaitForEvents(aiko_, 0);
        QCOMPARE(events.first().value(QStringLiteral("type")).toString(), QStringLiteral("etc.transfer"));
        // The key reaches Aiko inside the event's etc object and must match the key the offer
        // returned.
        const QString key = events.first().value(QStringLiteral("etc")).toObject().value(QStringLiteral("relaykey")).toString();
        QCOMPARE(key, offered.relaykey);

        Holvikapi::SetAccessToken(aiko_);
        RelaySide b(service_, "127.0.0.3", port_, aiko_);
        get_events_Ret::Event_Etc event;
        event.relaykey = key;
        // The event carries only the key; the manager fetches the rest, so the session appears
        // asynchronously.
        b.manager->OnEventInfoP2P(&event);
        QTRY_VERIFY_WITH_TIMEOUT(b.manager->FindSession(key), 20000);
        const P2P_SessionRequest* request = b.manager->FindSession(key);
        QCOMPARE(request->type_, int(P2P_SessionRequest::type_file_receiver));
        QCOMPARE(request->peerInternalIp_, QStringLiteral("127.0.0.2"));
        QCOMPARE(request->peerExternalIp_, QStringLiteral("127.0.0.1"));
        // The relay address "localhost:<port>" is split into host and port.
        QCOMPARE(request->relayHost_, QStringLiteral("localhost"));
        QCOMPARE(request->relayPort_, int(service_.Relay()->Port()));
        QCOMPARE(request->peerName_, QStringLiteral("user 101"));
    }

private:
    // The service, tokens and relay address are refreshed in init for each test.
    LocalService service_;
    QString mina_, aiko_, relay_;
    // The claim holds the port until the next test's init replaces it.
    std::unique_ptr<ClaimedPort> claim_;
    quint16 port_ = 0;
};

QTEST_MAIN(TestP2PRelay)
#include "tst_p2prelay.moc"
