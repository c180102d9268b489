#pragma once

// One direct-transfer session, from dialling the peer to handing its socket to the send or
// receive window. Both clients hold a request for the same session string (the relay key the
// service issued). Each dials the peer's two addresses; the first connection that carries
// command 1 and is answered with command 2 carries the session. When neither way has done so at
// its check, both clients pair through the service's TLS relay instead: one line
// "<session>/<access token>\r\n", answered "1\r\n" or "2\r\n" (paired) or "0\r\n" (ended).
//
// Created, filled, started and released by P2P_SessionManager; GUI thread only. The request owns
// its sockets and keeps them open while its window uses one; releasing the request force-closes
// a window still open.

#include "transfer/P2P_PacketCodec.h"
#include "transfer/P2P_RelayReplyReader.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QSslError>

class P2P_SessionManager;
class QHostAddress;
class QSslSocket;
class QTcpSocket;
class QTimer;

class P2P_SessionRequest : public QObject
{
    Q_OBJECT

public:
    enum { type_none = 0, type_file_sender = 1, type_file_receiver = 2 };

    explicit P2P_SessionRequest(QObject* parent = nullptr);
    ~P2P_SessionRequest() override;

    void ConnectPeer();
    void ConnectInternal(const QString& host, int port);
    void ConnectExternal(const QString& host, int port);
    // Establishes on a connection the listener accepted and that carried command 1 for this
    // session; `pending` holds bytes that came behind that command.
    void OnAcceptedEstablished(QAbstractSocket* socket, const QByteArray& pending = QByteArray());
    void CreateTransDialog(const QString& peerName, P2P_SessionManager* owner, const QString& sessionString,
                           QAbstractSocket* socket, const QByteArray& pending = QByteArray());

    // The relay.
    void ssl_secureConnect();
    void ssl_sendData(const QString& line);
    void ssl_updateEnabledState(const QString& callerTag);
    void ssl_displayCertificateInfo();

    // True when the connection from that address and port is one of this request's own dials.
    bool IsOwnDial(const QHostAddress& address, quint16 port) const;
    // Ends everything at once: the window is force-closed, timers stop, sockets close. The
    // manager calls it before it lets the request go.
    void Release();
    // Whether a window was opened for the session.
    bool IsHandedOver() const { return handedOver_; }

    // Relay keys are logged as the first 8 hex digits of their SHA-256, never whole.
    static QString LogKey(const QString& sessionString);

    int type_ = type_none;
    quint64 roomIndex_ = 0;
    QString peerName_;
    QString sessionString_;
    QString peerInternalIp_;
    QString peerExternalIp_;
    int port_ = 0;
    QStringList files_;
    P2P_SessionManager* owner_ = nullptr;
    QString relayHost_;
    int relayPort_ = 0;
    bool finished_ = false;
    bool connected_ = false;
    bool established_ = false;
    bool relayed_ = false;
    QPointer<QObject> recvDlg_;
    QPointer<QObject> sendDlg_;
    QPointer<QAbstractSocket> acceptedSocket_;
    // Bytes that came behind command 1 on the accepted connection of a placeholder.
    QByteArray acceptedPending_;
    QPointer<QTcpSocket> internalSocket_;
    QPointer<QTcpSocket> externalSocket_;
    bool internalChecked_ = false;
    bool externalChecked_ = false;
    QTimer* internalTimer_ = nullptr;
    QTimer* externalTimer_ = nullptr;
    QTimer* sslTimer_ = nullptr;
    P2P_PacketCodec codec_;
    QPointer<QSslSocket> sslSocket_;

private slots:
    void OnInternalConnected();
    void OnInternalRecv();
    void OnInternalError(QAbstractSocket::SocketError error);
    void OnExternalConnected();
    void OnExternalRecv();
    void OnExternalError(QAbstractSocket::SocketError error);
    void OnTimerInternalCheck();
    void OnTimerExternalCheck();
    void OnTimerSSLCheck();
    void ssl_socketStateChanged(QAbstractSocket::SocketState state);
    void ssl_socketEncrypted();
    void ssl_socketReadyRead();
    void ssl_sslErrors(const QList<QSslError>& errors);

private:
    // The two dialled ways work alike; these take the way's own members.
    struct Way
    {
        const char* name;  // "internal" or "external"
        QPointer<QTcpSocket>& socket;
        QTimer*& timer;
        bool& checked;
    };
    Way Internal();
    Way External();
    void Dial(Way way, const QString& host, int port, void (P2P_SessionRequest::*onConnected)(),
              void (P2P_SessionRequest::*onRecv)(), void (P2P_SessionRequest::*onError)(QAbstractSocket::SocketError),
              void (P2P_SessionRequest::*onCheck)());
    void WayConnected(Way way);
    void WayRecv(Way way);
    void WayError(Way way);
    void WayCheck(Way way, const Way& other);
    void StartRelay();
    // The session has its socket: the dials and their checks go.
    void CloseDials();
    void FinishRelay(bool tellSender);
    void Log(int level, const char* operation, const QString& text) const;
    QByteArray SessionFrame(int command) const;

    bool handedOver_ = false;
    P2P_RelayReplyReader relayReply_;
};
