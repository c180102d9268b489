#pragma once

// Where the direct-transfer sessions of one signed-in user live: the listener on the peer-to-peer
// port, the session requests (in registration order; the manager owns them), a timer that lets
// one finished request go per tick, and the relay calls of the service.
//
// Sessions come from two sides. The sender's chat window, after post_relay, registers its session
// with AddSession and starts it with RequestSession. The receiver gets the transfer event with its
// relay key (OnEventInfoP2P), asks the service for the sender's addresses (get_relay_user) and
// registers and starts its side. Incoming connections must identify themselves with command 1 for
// a session within a few seconds; one that comes before the session is registered waits as a
// placeholder request, answered when the registration follows.
//
// Built with an environment (P2P_Environment.h), so that two managers run in one test process:
//
//     P2P_Environment environment;
//     environment.bindAddress = QHostAddress(QStringLiteral("127.0.0.2"));
//     environment.port = port;
//     environment.dialogFactory = &factory;
//     P2P_SessionManager manager(environment);
//     manager.SocketListen(port);
//
// GUI thread only: the library's callbacks, sockets and timers all arrive there; the event thread
// reaches OnEventInfoP2P through a blocking queued call and the record is copied at once.

#include "api/EventRecords.h"
#include "transfer/P2P_Environment.h"
#include "transfer/P2P_PacketCodec.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class Holvikapi;
class P2P_SessionRequest;
class QTcpServer;
class QTcpSocket;
class QTimer;
struct get_relay_user_Ret;

class P2P_SessionManager : public QObject
{
    Q_OBJECT

public:
    explicit P2P_SessionManager(const P2P_Environment& environment, QObject* parent = nullptr);
    // Releases every session; the relay releases of sending sessions still reach the service
    // (their library object stays until they are answered, releaseTimeoutMs at most).
    ~P2P_SessionManager() override;

    // Relay releases sent by any manager, gone or not, that are not answered yet (nor given up).
    static int ReleasesOnTheirWay();

    const P2P_Environment& Environment() const { return environment_; }

    // Listens on the environment's address; false (logged) when that fails or direct
    // connections are off.
    bool SocketListen(int port);
    quint16 ListeningPort() const;

    void AddSession(quint64 roomIndex, const QString& peerName, const QString& sessionString, int type,
                    const QString& peerInternalIp, const QString& peerExternalIp, int port, const QStringList& files,
                    const QString& relayAddress);
    void RequestSession(const QString& sessionString);
    P2P_SessionRequest* FindSession(const QString& sessionString) const;
    // A window releases its session when it closes: the request goes at a later removal tick.
    void SetRequestMustRemove(const QString& sessionString);
    void RemoveAllSessions();
    void ReleaseRequest(P2P_SessionRequest* request);
    QList<P2P_SessionRequest*> Requests() const { return requests_; }

    void OnEventInfoP2P(const get_events_Ret::Event_Etc* ef);

    // "host:port" → host and port (0 when it is not a number); anything without exactly one
    // colon → the whole text and 443.
    static void SplitRelayAddress(const QString& address, QString* host, int* port);

    // Shows a message through the notifier after the caller's stack has unwound.
    void Notify(const QString& title, const QString& text);

    // Incoming connections that have not sent their first frame yet.
    int WaitingConnections() const { return waiting_.size(); }

private slots:
    void OnNewConnection();
    void OnTimerRequestRemove();

private:
    void OnConnectedRecv(QTcpSocket* socket);
    void DropWaiting(QTcpSocket* socket);
    void AcceptSessionRequest(QTcpSocket* socket, const QString& sessionString, const QByteArray& pending);
    void _get_relay_user_finished_callback(const get_relay_user_Ret& ret);
    bool IsOwnDial(const QTcpSocket* socket) const;
    static void _delete_relay_finished_callback(void* context, common_Ret* result);

    P2P_Environment environment_;
    QTcpServer* server_ = nullptr;
    // The first frame of each incoming connection is read with a codec of its own.
    QHash<QTcpSocket*, P2P_PacketCodec> waiting_;
    QList<P2P_SessionRequest*> requests_;
    QTimer* removeTimer_ = nullptr;
    Holvikapi* api_ = nullptr;
};
