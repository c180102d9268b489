// Direct-transfer sessions between two managers in one process (A on 127.0.0.2, B on 127.0.0.3)
// and against peers played by hand: the handshake, which connection carries the session, the
// placeholder of a session the peer asks for before it is registered, what incoming
// connections must do to be kept, the release of finished sessions with their relay
// registrations, and the relay address.

#include "base/Log.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/transfer/P2PFixture.h"
#include "transfer/P2P_SessionRequest.h"

#include <QtCore/QFile>

namespace {

// The session key; logs may show it only in its LogKey form.
const QString kKey = QStringLiteral("RK1");



// One side: its factory, its notifier and its manager.
struct Side
{
    // By default a side listens on its address, waits 5000 ms for dials to be answered, and closes
    // silent incoming connections after 1000 ms. Tests that play a peer by hand pass listen false,
    // so the side only dials.
    Side(const char* address, quint16 port, bool listen = true, int dialCheckMs = 5000, int silentMs = 1000)
    {
        P2P_Environment environment = TestEnvironment(address, port, &factory, &notifier);
        environment.dialCheckMs = dialCheckMs;
        environment.silentConnectionMs = silentMs;
        // Every relay host is recorded and refused, so any relay attempt shows up in relayTried
        // and goes no further.
        environment.relayHostAllowed = [this](const QString& host) {
            relayTried << host;
            return false;
        };
        manager.reset(new P2P_SessionManager(environment));
        if (listen)
            manager->SocketListen(port);
    }
    // Returns the first window this side opened, or null.
    TestDialog* Dialog() const { return factory.dialogs_.isEmpty() ? nullptr : factory.dialogs_.first().data(); }

    TestDialogFactory factory;
    TestNotifier notifier;
    QStringList relayTried;
    std::unique_ptr<P2P_SessionManager> manager;
};

// The service's answer to B's lookup of the sender (user 101 at 127.0.0.2).
Answer Lookup(const QString& remoteIp)
{
    // Only remoteip changes between tests; the sender's team, user, client address and relay host
    // are fixed.
    return Response::Json(QJsonObject{{QStringLiteral("team"), 1},
                                      {QStringLiteral("user"), 101},
                                      {QStringLiteral("clientip"), QStringLiteral("127.0.0.2")},
                                      {QStringLiteral("remoteip"), remoteIp},
                                      {QStringLiteral("relayhost"), QStringLiteral("localhost:1")}});
}

// Builds a transfer event carrying only the key; the receiving manager must fetch everything else.
get_events_Ret::Event_Etc TransferEvent(const QString& key)
{
    get_events_Ret::Event_Etc event;
    event.relaykey = key;
    return event;
}

// The edge server has had every request the managers sent, and no more than `count`.
bool NothingMore(const LocalService& service, int count)
{
    // WaitForRequestsBack runs first, so the request count is read only after every answer is
    // back.
    return WaitForRequestsBack() && RelayReleasesAnswered() && service.RequestCount(Role::Edge) == count;
}

}  // namespace

class TestP2PSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SetTraceLevel(2);
        // The library's first request waits for the system's CAs: not inside a test's timings.
        Holvikapi::SystemCaCertificates();
        QVERIFY(StartService(service_));
    }

    // User 101 signs in for the lookups, and each test claims its own port.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_, 101);
        claim_.reset(new ClaimedPort);
        port_ = claim_->Port();
        QVERIFY(port_ != 0);
    }

    void cleanup()
    {
        QVERIFY(RelayReleasesAnswered());
    }

    // The test's port on each address: refused while none of the test's servers listens, open to
    // them, and never claimed by another test program meanwhile.
    void ClaimedPortIsTheTestsAlone()
    {
        // A second claim of the held port gets 0, which shows the claim is exclusive.
        QCOMPARE(ClaimedPort(port_).Port(), quint16(0));
        for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}) {
            const QHostAddress host{QLatin1String(address)};
            QTcpSocket client;
            client.connectToHost(host, port_);
            // Nothing listens yet on any of the five addresses, so each connect is refused rather
            // than timing out.
            QVERIFY(!client.waitForConnected(10000));
            QCOMPARE(client.error(), QAbstractSocket::ConnectionRefusedError);
            QTcpServer server;
            QVERIFY2(server.listen(host, port_), qPrintable(server.errorString()));
            // Even while a test server listens on the port, the claim stays with this test.
            QCOMPARE(ClaimedPort(port_).Port(), quint16(0));
        }
    }

    // A sends, B receives through its transfer event; they meet directly.
    void TwoManagers()
    {
        Answer lookup = Lookup(QStringLiteral("127.0.0.6"));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/relay/user/RK1"), lookup);
        Side a("127.0.0.2", port_), b("127.0.0.3", port_);
        a.manager->AddSession(7, QStringLiteral("Bea"), kKey, P2P_SessionRequest::type_file_sender,
                              QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4"), port_,
                              {QStringLiteral("/tmp/one.txt")}, QStringLiteral("localhost:1"));
        a.manager->RequestSession(kKey);
        const get_events_Ret::Event_Etc event = TransferEvent(kKey);
        // B learns of the transfer only through the event, which triggers its lookup of the
        // sender: exactly one GET for the key.
        b.manager->OnEventInfoP2P(&event);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        QCOMPARE(service_.Requests(Role::Edge).first().target, QByteArray("/v3/relay/user/RK1"));
        QTRY_VERIFY_WITH_TIMEOUT(a.Dialog() && b.Dialog(), 10000);
        QCOMPARE(a.Dialog()->opening_.type, int(P2P_SessionRequest::type_file_sender));
        QCOMPARE(a.Dialog()->opening_.roomIndex, quint64(7));
        QCOMPARE(a.Dialog()->opening_.files, QStringList{QStringLiteral("/tmp/one.txt")});
        QCOMPARE(b.Dialog()->opening_.type, int(P2P_SessionRequest::type_file_receiver));
        // B's window names the sender "user 101", the user in the lookup answer; neither window is
        // relayed.
        QCOMPARE(b.Dialog()->opening_.peerName, QStringLiteral("user 101"));
        QVERIFY(!a.Dialog()->opening_.relayed && !b.Dialog()->opening_.relayed);
        // Commands then flow both ways over the single connection.
        a.Dialog()->Send(P2P_PacketCodec::cmd_file_send_start);
        QTRY_COMPARE_WITH_TIMEOUT(b.Dialog()->commands_, QList<int>{P2P_PacketCodec::cmd_file_send_start}, 10000);
        b.Dialog()->Send(P2P_PacketCodec::cmd_file_list_ready);
        QTRY_COMPARE_WITH_TIMEOUT(a.Dialog()->commands_, QList<int>{P2P_PacketCodec::cmd_file_list_ready}, 10000);
        // Past every check (the dial checks went with the meeting; the silent-connection checks of
        // the accepted connections end within a second): still one window each, no relay.
        QVERIFY(TimersStartedBeforeFired(1000));
        QCOMPARE(a.factory.dialogs_.size(), 1);
        QCOMPARE(b.factory.dialogs_.size(), 1);
        // Each side has one window, and neither side ever asked about a relay host.
        QVERIFY(a.relayTried.isEmpty() && b.relayTried.isEmpty());
    }

    // B dials a peer played by hand: its first frame, and what the peer's answer does.
    void Handshake_data()
    {
        // B sends command 1 with the key, and the hand-played peer answers with command 2 carrying
        // answerBody, then command 3. Only a body equal to the key opens the window; "RK2" and the
        // longer "RK12" get the connection closed. laterMs -1 sends both commands in one write, so
        // B must find command 3 in the bytes left after command 2.
        QTest::addColumn<QByteArray>("answerBody");
        QTest::addColumn<int>("laterMs");  // -1: command 3 in the same write as command 2
        QTest::addColumn<bool>("opened");
        QTest::newRow("command 3 in the same write") << QByteArray("RK1") << -1 << true;
        QTest::newRow("command 3 1 ms later") << QByteArray("RK1") << 1 << true;
        QTest::newRow("command 2 for another session") << QByteArray("RK2") << -1 << false;
        QTest::newRow("command 2 with a longer body") << QByteArray("RK12") << -1 << false;
    }

    void Handshake()
    {
        QFETCH(QByteArray, answerBody);
        QFETCH(int, laterMs);
        QFETCH(bool, opened);
        HandPeer peer;
        QVERIFY(peer.Listen("127.0.0.2", port_));
        // Reacts only to command 1; the connection index selects the socket the request arrived
        // on.
        peer.onFrame = [&](int index, int command, const QByteArray&) {
            if (command != P2P_PacketCodec::cmd_session_request)
                return;
            QTcpSocket* socket = peer.sockets_.at(index);
            const QByteArray establish = HandPeer::Frame(P2P_PacketCodec::cmd_session_establish, answerBody);
            const QByteArray start = HandPeer::Frame(P2P_PacketCodec::cmd_file_send_start, QByteArray());
            if (laterMs < 0) {
                socket->write(establish + start);
            } else {
                socket->write(establish);
                // flush sends command 2 out alone, so command 3 follows in a separate write.
                socket->flush();
                QTimer::singleShot(laterMs, socket, [socket, start] { socket->write(start); });
            }
        };
        // B listens nowhere and only dials the peer at 127.0.0.2.
        Side b("127.0.0.3", port_, false);
        b.manager->AddSession(0, QStringLiteral("Al"), kKey, P2P_SessionRequest::type_file_receiver,
                              QStringLiteral("127.0.0.2"), QString(), port_, {}, QStringLiteral("localhost:1"));
        b.manager->RequestSession(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(!peer.frames_.isEmpty(), 10000);
        // The first frame on connection 0 is command 1 with the key as its body: "0001" + "RK1".
        QCOMPARE(peer.frames_.first(), qMakePair(0, QByteArray("0001RK1")));
        if (opened) {
            QTRY_VERIFY_WITH_TIMEOUT(b.Dialog(), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(b.Dialog()->commands_, QList<int>{P2P_PacketCodec::cmd_file_send_start}, 10000);
        } else {
            // On a mismatch B closes the connection and opens no window.
            QTRY_VERIFY_WITH_TIMEOUT(peer.closed_.contains(0), 10000);
            QVERIFY(!b.Dialog());
        }
    }

    // Which ways are dialled, and which connection carries command 1.
    void Settling_data()
    {
        QTest::addColumn<QString>("internal");
        QTest::addColumn<QString>("external");
        QTest::addColumn<int>("dialsAt3");
        QTest::addColumn<int>("dialsAt5");
        QTest::addColumn<bool>("relayAtOnce");
        QTest::newRow("both ways") << QStringLiteral("127.0.0.3") << QStringLiteral("127.0.0.5") << 1 << 1 << false;
        QTest::newRow("equal peer addresses") << QStringLiteral("127.0.0.3") << QStringLiteral("127.0.0.3") << 1 << 0 << false;
        QTest::newRow("own internal address") << QStringLiteral("127.0.0.2") << QStringLiteral("127.0.0.5") << 0 << 1 << false;
        QTest::newRow("both skipped") << QStringLiteral("127.0.0.2") << QStringLiteral("127.0.0.2") << 0 << 0 << true;
    }

    void Settling()
    {
        QFETCH(QString, internal);
        QFETCH(QString, external);
        QFETCH(int, dialsAt3);
        QFETCH(int, dialsAt5);
        QFETCH(bool, relayAtOnce);
        HandPeer at2, at3, at5;
        QVERIFY(at2.Listen("127.0.0.2", port_) && at3.Listen("127.0.0.3", port_) && at5.Listen("127.0.0.5", port_));
        // No check runs during the test: what happens, happens at once.
        const qint64 logStart = LogSize();
        Side a("127.0.0.2", port_, false, 60000);
        a.manager->AddSession(0, QStringLiteral("Bea"), kKey, P2P_SessionRequest::type_file_sender, internal,
                              external, port_, {}, QStringLiteral("relay.example:443"));
        a.manager->RequestSession(kKey);
        // One connection per dialled address reaches the hand-played peers.
        QTRY_COMPARE_WITH_TIMEOUT(at3.Accepted() + at5.Accepted(), dialsAt3 + dialsAt5, 10000);
        // Command 1 goes out on exactly one connection, however many ways were dialled.
        QTRY_COMPARE_WITH_TIMEOUT(at3.frames_.size() + at5.frames_.size(), dialsAt3 + dialsAt5 > 0 ? 1 : 0, 10000);
        if (dialsAt3 + dialsAt5 == 2)  // the later connection is closed, unused
            QTRY_COMPARE_WITH_TIMEOUT(at3.closed_.size() + at5.closed_.size(), 1, 10000);
        // Its own address is never dialled (every dial is made and logged at the request).
        QVERIFY(!LogSince(logStart).contains("ConnectPeer : [127.0.0.2:"));
        QCOMPARE(at2.Accepted(), 0);
        QCOMPARE(at3.Accepted(), dialsAt3);
        QCOMPARE(at5.Accepted(), dialsAt5);
        QCOMPARE(a.relayTried, relayAtOnce ? QStringList{QStringLiteral("relay.example")} : QStringList());
    }

    // A way that connects but is never answered fails at its check, and the relay is tried.
    void SilentPeerFailsItsWay()
    {
        HandPeer silent;
        QVERIFY(silent.Listen("127.0.0.3", port_));
        Side a("127.0.0.2", port_, false, 300);
        a.manager->AddSession(0, QStringLiteral("Bea"), kKey, P2P_SessionRequest::type_file_sender,
                              QStringLiteral("127.0.0.3"), QString(), port_, {}, QStringLiteral("relay.example"));
        a.manager->RequestSession(kKey);
        QTRY_COMPARE_WITH_TIMEOUT(a.relayTried, QStringList{QStringLiteral("relay.example")}, 10000);
        // The unanswered connection is closed when its way fails.
        QTRY_VERIFY_WITH_TIMEOUT(silent.closed_.contains(0), 10000);
        // A relay host outside the service's: never dialled, and the sender is told.
        QTRY_COMPARE_WITH_TIMEOUT(a.notifier.messages_, QStringList{QStringLiteral("Error/relay server pairing error.")}, 10000);
        // The session is finished but stays registered until a tick removes it.
        QVERIFY(a.manager->FindSession(kKey)->finished_);
    }

    // B's lookup of the sender is slow: A's command 1 waits as a placeholder until B registers.
    void Placeholder()
    {
        Answer lookup = Lookup(QStringLiteral("127.0.0.2"));
        // The 500 ms delay keeps B unregistered when A's command 1 arrives.
        lookup.delayMs = 500;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/relay/user/RK1"), lookup);
        const qint64 logStart = LogSize();
        Side a("127.0.0.2", port_), b("127.0.0.3", port_);
        const get_events_Ret::Event_Etc event = TransferEvent(kKey);
        // B gets the event before A dials, but the slow lookup leaves B unable to register the
        // session yet.
        b.manager->OnEventInfoP2P(&event);
        a.manager->AddSession(7, QStringLiteral("Bea"), kKey, P2P_SessionRequest::type_file_sender,
                              QStringLiteral("127.0.0.3"), QString(), port_, {}, QStringLiteral("localhost:1"));
        a.manager->RequestSession(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(b.manager->FindSession(kKey), 10000);
        // Meanwhile B holds a placeholder of type_none under the key, and A has no window.
        QCOMPARE(b.manager->FindSession(kKey)->type_, int(P2P_SessionRequest::type_none));
        QVERIFY(!a.Dialog());
        QTRY_VERIFY_WITH_TIMEOUT(a.Dialog() && b.Dialog(), 10000);
        const QByteArray log = LogSince(logStart);
        // The log names the session only through LogKey, never by the raw key.
        QVERIFY(log.contains("cmd_session_request [session:" + P2P_SessionRequest::LogKey(kKey).toUtf8() + "] no session"));
        QVERIFY(!log.contains("RK1"));
        // B answered on the connection it accepted; its own dial went.
        P2P_SessionRequest* request = b.manager->FindSession(kKey);
        // acceptedSocket_ is the connection carrying B's window. internalSocket_ is cleared
        // asynchronously, so its removal is awaited.
        QCOMPARE(b.Dialog()->socket_.data(), request->acceptedSocket_.data());
        QTRY_VERIFY_WITH_TIMEOUT(!request->internalSocket_, 10000);
        a.Dialog()->Send(P2P_PacketCodec::cmd_file_send_start);
        QTRY_COMPARE_WITH_TIMEOUT(b.Dialog()->commands_, QList<int>{P2P_PacketCodec::cmd_file_send_start}, 10000);
        // 300 ms later there is still one window on each side, so the dropped connection opened
        // none.
        QTest::qWait(300);
        QCOMPARE(a.factory.dialogs_.size(), 1);
        QCOMPARE(b.factory.dialogs_.size(), 1);
    }

    // What an incoming connection must send first.
    void FirstFrames_data()
    {
        // Only a command 1 frame built in HandPeer::Frame's own mode is kept. Command 3 first,
        // command 1 in plain mode 3, or a length of 150 beyond the 100-byte handshake limit each
        // get the connection closed.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("command 1") << HandPeer::Frame(P2P_PacketCodec::cmd_session_request, "X1") << true;
        QTest::newRow("command 3") << HandPeer::Frame(P2P_PacketCodec::cmd_file_send_start, QByteArray()) << false;
        QTest::newRow("command 1 in mode 3") << HandPeer::Frame(1, "X1", P2P_PacketCodec::mode_plain) << false;
        QTest::newRow("150 bytes announced") << (QByteArray("00150") + QByteArray(20, 'a')) << false;
    }

    void FirstFrames()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, kept);
        // Silent connections are closed only much later: a close within the wait is a refusal.
        Side b("127.0.0.3", port_, true, 5000, 60000);
        QTcpSocket client;
        client.connectToHost(QHostAddress(QStringLiteral("127.0.0.3")), port_);
        QVERIFY(client.waitForConnected(10000));
        client.write(bytes);
        if (kept) {
            // The frame's body "X1" becomes the key of a new session.
            QTRY_VERIFY_WITH_TIMEOUT(b.manager->FindSession(QStringLiteral("X1")), 10000);
            // The wait gives a late refusal time to show.
            QTest::qWait(300);
            QCOMPARE(client.state(), QAbstractSocket::ConnectedState);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::UnconnectedState, 10000);
            // A refused connection registers no session.
            QVERIFY(b.manager->Requests().isEmpty());
        }
    }

    // Each waiting connection buffers its own bytes. The second connection's frame arrives in two
    // parts with the first connection's whole frame in between, and both sessions must still be
    // found.
    void TwoConnectionsBeforeTheirFrames()
    {
        Side b("127.0.0.3", port_);
        QTcpSocket first, second;
        for (QTcpSocket* client : {&first, &second}) {
            client->connectToHost(QHostAddress(QStringLiteral("127.0.0.3")), port_);
            QVERIFY(client->waitForConnected(10000));
        }
        QTRY_COMPARE_WITH_TIMEOUT(b.manager->WaitingConnections(), 2, 10000);
        // left(7) is the five-digit header plus two more bytes, too few to make a frame.
        second.write(HandPeer::Frame(P2P_PacketCodec::cmd_session_request, "X2").left(7));
        first.write(HandPeer::Frame(P2P_PacketCodec::cmd_session_request, "X1"));
        second.write(HandPeer::Frame(P2P_PacketCodec::cmd_session_request, "X2").mid(7));
        QTRY_VERIFY_WITH_TIMEOUT(b.manager->FindSession(QStringLiteral("X1")) && b.manager->FindSession(QStringLiteral("X2")), 10000);
    }

    // At most 16 connections wait for their first frame. The waiting count rises with each connect
    // up to 16, and the 17th is closed. The first 16 stay open until the 5000 ms silent check
    // closes them all.
    void SilentConnections()
    {
        Side b("127.0.0.3", port_, true, 5000, 5000);
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < 17; ++i) {
            clients.emplace_back(new QTcpSocket);
            clients.back()->connectToHost(QHostAddress(QStringLiteral("127.0.0.3")), port_);
            QVERIFY(clients.back()->waitForConnected(10000));
            QTRY_COMPARE_WITH_TIMEOUT(b.manager->WaitingConnections(), qMin(i + 1, 16), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(clients.back()->state(), QAbstractSocket::UnconnectedState, 10000 * TimeFactor());
        for (int i = 0; i < 16; ++i)
            QCOMPARE(clients.at(i)->state(), QAbstractSocket::ConnectedState);
        QTRY_COMPARE_WITH_TIMEOUT(b.manager->WaitingConnections(), 0, 10000);
        for (int i = 0; i < 16; ++i)
            QTRY_COMPARE_WITH_TIMEOUT(clients.at(i)->state(), QAbstractSocket::UnconnectedState, 10000);
    }

    // Finished sessions go one per tick; sending ones release their relay registration.
    void Removal()
    {
        Side a("127.0.0.2", port_, false);
        for (const char* key : {"S1", "S2", "S3"})
            a.manager->AddSession(1, QStringLiteral("Bea"), QLatin1String(key), P2P_SessionRequest::type_file_sender,
                                  QString(), QString(), port_, {}, QString());
        a.manager->AddSession(0, QStringLiteral("Bea"), QStringLiteral("R1"), P2P_SessionRequest::type_file_receiver,
                              QString(), QString(), port_, {}, QString());
        // Marking an unknown key removes nothing, so all four sessions remain after the tick.
        a.manager->SetRequestMustRemove(QStringLiteral("nope"));
        Tick(a.manager.get());
        QCOMPARE(a.manager->Requests().size(), 4);
        // The marks come in a different order and name S2 twice. Neither changes the removal order
        // or adds a DELETE, since NothingMore expects exactly three requests.
        for (const char* key : {"R1", "S3", "S1", "S2", "S2"})
            a.manager->SetRequestMustRemove(QLatin1String(key));
        // One per tick, in registration order; the receiving one releases nothing at the service.
        const QStringList expected{QStringLiteral("/v3/relay/S1"), QStringLiteral("/v3/relay/S2"),
                                   QStringLiteral("/v3/relay/S3")};
        for (int tick = 0; tick < 4; ++tick) {
            Tick(a.manager.get());
            // Each tick removes one session, leaving 3, 2, 1 and then 0.
            QCOMPARE(a.manager->Requests().size(), 3 - tick);
            // Ticks 0 to 2 remove the senders, each with a DELETE of /v3/relay/<key>; tick 3
            // removes R1 and sends nothing.
            if (tick < 3) {
                QVERIFY(service_.WaitForRequests(Role::Edge, tick + 1, 10000));
                const auto request = service_.Requests(Role::Edge).last();
                QCOMPARE(request.method, QByteArray("DELETE"));
                QCOMPARE(QString::fromLatin1(request.target), expected.at(tick));
            }
        }
        QVERIFY(NothingMore(service_, 3));
    }

    // Sign-out during a transfer: the window is force-closed and the relay release still arrives.
    void ReleaseDuringTransfer()
    {
        Side b("127.0.0.3", port_);
        auto a = std::make_unique<Side>("127.0.0.2", port_);
        b.manager->AddSession(0, QStringLiteral("Al"), kKey, P2P_SessionRequest::type_file_receiver,
                              QStringLiteral("127.0.0.2"), QString(), port_, {}, QString());
        a->manager->AddSession(3, QStringLiteral("Bea"), kKey, P2P_SessionRequest::type_file_sender,
                               QStringLiteral("127.0.0.3"), QString(), port_, {}, QString());
        b.manager->RequestSession(kKey);
        a->manager->RequestSession(kKey);
        QTRY_VERIFY_WITH_TIMEOUT(a->Dialog() && b.Dialog(), 10000);
        // The factory pointer stays valid because only the manager is reset, not the side.
        TestDialogFactory* factory = &a->factory;
        // QPointer becomes null if the socket is deleted along with the manager.
        QPointer<QAbstractSocket> socket = a->Dialog()->socket_;
        a->manager.reset();
        // Destroying the manager force-closes the window once and disconnects its socket.
        QCOMPARE(factory->forceClosed_, 1);
        QVERIFY(!socket || socket->state() != QAbstractSocket::ConnectedState);
        // The sending session's release outlives its manager and counts as in flight until its
        // DELETE is answered.
        QCOMPARE(P2P_SessionManager::ReleasesOnTheirWay(), 1);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        QCOMPARE(service_.Requests(Role::Edge).first().target, QByteArray("/v3/relay/RK1"));
        QCOMPARE(service_.Requests(Role::Edge).first().method, QByteArray("DELETE"));
        QTRY_COMPARE_WITH_TIMEOUT(P2P_SessionManager::ReleasesOnTheirWay(), 0, 10000);
    }

    // Without a colon the port is 443, and an empty or non-numeric port gives 0. "::1" is kept
    // whole as the host with port 443, so its colons are not taken as a port separator.
    void RelayAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("host and port") << QStringLiteral("localhost:8443") << QStringLiteral("localhost") << 8443;
        QTest::newRow("host alone") << QStringLiteral("localhost") << QStringLiteral("localhost") << 443;
        QTest::newRow("empty port") << QStringLiteral("localhost:") << QStringLiteral("localhost") << 0;
        QTest::newRow("port not a number") << QStringLiteral("localhost:x") << QStringLiteral("localhost") << 0;
        QTest::newRow("IPv6 loopback") << QStringLiteral("::1") << QStringLiteral("::1") << 443;
    }

    void RelayAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QFETCH(int, port);
        QString gotHost;
        // The port is preset to -1 so each row shows that SplitRelayAddress wrote it.
        int gotPort = -1;
        P2P_SessionManager::SplitRelayAddress(address, &gotHost, &gotPort);
        QCOMPARE(gotHost, host);
        QCOMPARE(gotPort, port);
    }

private:
    LocalService service_;
    std::unique_ptr<ClaimedPort> claim_;
    // All sides in a test share this claimed port across their different loopback addresses.
    quint16 port_ = 0;
};

QTEST_MAIN(TestP2PSession)
#include "tst_p2psession.moc"
