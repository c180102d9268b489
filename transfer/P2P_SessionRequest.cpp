/*
 * Runs one session's connection attempt and hands the winning socket to a transfer window.
 * ConnectPeer dials the peer's internal and external addresses at once, each way being a socket, a
 * check timer and a checked flag. The first way to connect sends command 1 with the session string
 * and waits for the establish command; the peer's own connection can instead arrive through
 * OnAcceptedEstablished, which answers with establish. When both checks pass without a session,
 * StartRelay opens a verified TLS connection to the relay and waits for pairing. Whichever path
 * succeeds calls CreateTransDialog; Release closes everything.
 */
#include "transfer/P2P_SessionRequest.h"

#include "base/Log.h"
#include "transfer/P2P_Environment.h"
#include "transfer/P2P_SessionManager.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCipher>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

namespace {

// Equal texts, in a time that does not tell how much of them matched.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    // A length difference returns at once. For equal lengths every byte is visited and the XORs
    // are ORed together, so one differing byte leaves difference non-zero.
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

void CloseSocket(QAbstractSocket* socket)
{
    if (!socket)
        return;
    // All signal connections are cut before abort, so the state change and error signals that
    // abort causes reach no slot; the socket is then deleted from the event loop.
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

}  // namespace

P2P_SessionRequest::P2P_SessionRequest(QObject* parent) : QObject(parent)
{
    // Runs once per process: these types are registered so they can travel through queued signal
    // connections.
    static const bool registered = [] {
        qRegisterMetaType<QAbstractSocket::SocketState>();
        qRegisterMetaType<QList<QSslError>>();
        return true;
    }();
    Q_UNUSED(registered);
}

P2P_SessionRequest::~P2P_SessionRequest()
{
    Release();
}

QString P2P_SessionRequest::LogKey(const QString& sessionString)
{
    // Eight hex digits of the SHA-256 of the UTF-8 session string, enough to match log lines
    // without writing the string itself.
    return QString::fromLatin1(
        QCryptographicHash::hash(sessionString.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
}

void P2P_SessionRequest::Log(int level, const char* operation, const QString& text) const
{
    WriteLog(level, QStringLiteral("P2P_SessionRequest::") + QLatin1String(operation), "%ls", qUtf16Printable(text));
}

QByteArray P2P_SessionRequest::SessionFrame(int command) const
{
    // The frame carries the command and, as body, the session string, which the receiving side
    // checks against its own.
    QByteArray commandBytes, body, frame;
    P2P_PacketCodec::FromCommand(commandBytes, command);
    P2P_PacketCodec::FromString(body, sessionString_);
    codec_.Pack(commandBytes, body, frame);
    return frame;
}

P2P_SessionRequest::Way P2P_SessionRequest::Internal()
{
    // Bundles the internal socket, timer and checked flag with a name for the logs, so Dial,
    // WayConnected, WayRecv and WayCheck serve either way.
    return Way{"internal", internalSocket_, internalTimer_, internalChecked_};
}

P2P_SessionRequest::Way P2P_SessionRequest::External()
{
    return Way{"external", externalSocket_, externalTimer_, externalChecked_};
}

void P2P_SessionRequest::ConnectPeer()
{
    // Nothing happens without an owner or after finishing. With direct connections off, both ways
    // count as checked and the relay starts.
    if (!owner_ || finished_)
        return;
    const P2P_Environment& environment = owner_->Environment();
    if (!environment.directAllowed) {
        internalChecked_ = externalChecked_ = true;
        StartRelay();
        return;
    }
    const QString own = environment.ownAddress ? environment.ownAddress() : QString();
    // An address is skipped when it is empty or equal to our own, and the external one also when
    // it equals the internal one, so one address is dialed once. With internal and external both
    // A, only the internal way dials and the external way counts as checked.
    const bool skipInternal = peerInternalIp_.isEmpty() || peerInternalIp_ == own;
    const bool skipExternal = peerExternalIp_.isEmpty() || peerExternalIp_ == peerInternalIp_ || peerExternalIp_ == own;
    if (skipInternal)
        internalChecked_ = true;
    else
        ConnectInternal(peerInternalIp_, port_);
    if (skipExternal)
        externalChecked_ = true;
    else
        ConnectExternal(peerExternalIp_, port_);
    // Nothing to dial: only the relay is left (an incoming connection may still come first).
    if (skipInternal && skipExternal && !established_)
        StartRelay();
}

void P2P_SessionRequest::ConnectInternal(const QString& host, int port)
{
    Dial(Internal(), host, port, &P2P_SessionRequest::OnInternalConnected, &P2P_SessionRequest::OnInternalRecv,
         &P2P_SessionRequest::OnInternalError, &P2P_SessionRequest::OnTimerInternalCheck);
}

void P2P_SessionRequest::ConnectExternal(const QString& host, int port)
{
    Dial(External(), host, port, &P2P_SessionRequest::OnExternalConnected, &P2P_SessionRequest::OnExternalRecv,
         &P2P_SessionRequest::OnExternalError, &P2P_SessionRequest::OnTimerExternalCheck);
}

void P2P_SessionRequest::Dial(Way way, const QString& host, int port, void (P2P_SessionRequest::*onConnected)(),
                              void (P2P_SessionRequest::*onRecv)(),
                              void (P2P_SessionRequest::*onError)(QAbstractSocket::SocketError),
                              void (P2P_SessionRequest::*onCheck)())
{
    // The socket is created and connected to the slots on the first dial only.
    if (!way.socket) {
        way.socket = new QTcpSocket(this);
        connect(way.socket, &QTcpSocket::connected, this, onConnected);
        connect(way.socket, &QTcpSocket::readyRead, this, onRecv);
        connect(way.socket, &QAbstractSocket::errorOccurred, this, onError);
    }
    const QHostAddress bindAddress = owner_ ? owner_->Environment().bindAddress : QHostAddress();
    // Binding to the environment's address with port 0 lets the system pick the local port, which
    // IsOwnDial later compares.
    if (!bindAddress.isNull())
        way.socket->bind(bindAddress, 0);
    way.socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    Log(2, "ConnectPeer", QStringLiteral("[%1:%2] %3\n").arg(host).arg(port).arg(QLatin1String(way.name)));
    // Each dial replaces the way's check timer; dialCheckMs, or 5000 without an owner, is how long
    // the way has to be answered.
    delete way.timer;
    way.timer = new QTimer(this);
    way.timer->setSingleShot(true);
    connect(way.timer, &QTimer::timeout, this, onCheck);
    way.timer->start(owner_ ? owner_->Environment().dialCheckMs : 5000);
}

void P2P_SessionRequest::OnInternalConnected()
{
    WayConnected(Internal());
}

void P2P_SessionRequest::OnExternalConnected()
{
    WayConnected(External());
}

void P2P_SessionRequest::WayConnected(Way way)
{
    // A later connect, or one after the session ended, is closed.
    if (connected_ || finished_) {
        // The session keeps the way that connected first (or the connection the peer made).
        CloseSocket(way.socket);
        way.socket = nullptr;
        return;
    }
    // The way's check stays pending: a way that connected but is not answered by then fails.
    connected_ = true;
    Log(2, "OnConnected", QStringLiteral("send cmd_session_request [%1]\n").arg(LogKey(sessionString_)));
    P2P_PacketCodec::WriteSocket(way.socket, SessionFrame(P2P_PacketCodec::cmd_session_request));
}

void P2P_SessionRequest::OnInternalRecv()
{
    WayRecv(Internal());
}

void P2P_SessionRequest::OnExternalRecv()
{
    WayRecv(External());
}

void P2P_SessionRequest::WayRecv(Way way)
{
    QByteArray bytes;
    if (!P2P_PacketCodec::ReadSocket(way.socket, bytes))
        return;
    // The answer to our command 1 is small, like the first frame of an incoming connection.
    const int before = codec_.BufferedSize() + bytes.size();
    // As in the manager, a failure that leaves the codec empty although bytes were there means an
    // oversized answer and closes this way; otherwise the way waits for more bytes.
    if (!codec_.ReadFrame(bytes, true)) {
        if (codec_.BufferedSize() == 0 && before > 0) {
            Log(1, "OnRecv", QStringLiteral("[ERROR] [%1] oversized answer\n").arg(LogKey(sessionString_)));
            CloseSocket(way.socket);
            way.socket = nullptr;
        }
        return;
    }
    QByteArray command, body;
    codec_.Unpack(bytes, command, body);
    QTcpSocket* socket = way.socket;
    // The socket stops reaching this request's slots before it is handed on or closed.
    socket->disconnect(this);
    const int number = P2P_PacketCodec::CommandNumber(command);
    // The answer must be the establish command carrying exactly this session string, compared with
    // SameBytes; anything else clears the codec and closes the way.
    if (number != P2P_PacketCodec::cmd_session_establish || !SameBytes(body, sessionString_.toUtf8())) {
        Log(1, "OnRecv", QStringLiteral("[ERROR] [recvBuffer size:%1] command %2 refused\n").arg(bytes.size()).arg(number));
        codec_.Clear();
        CloseSocket(socket);
        way.socket = nullptr;
        return;
    }
    // If the session was established meanwhile, over the other way, the peer's connection or the
    // relay, this way is closed.
    if (established_) {
        Log(1, "OnRecv", QStringLiteral("[ERROR] [%1] <- arleady established\n").arg(LogKey(sessionString_)));
        codec_.Clear();
        CloseSocket(socket);
        way.socket = nullptr;
        return;
    }
    established_ = true;
    way.socket = nullptr;  // kept apart from the other way while the window uses it
    // Clearing way.socket first keeps CloseDials from closing this socket along with the timers
    // and the other way.
    CloseDials();
    way.socket = socket;
    Log(2, "OnRecv", QStringLiteral("cmd_session_establish [%1]\n").arg(LogKey(sessionString_)));
    // Bytes the codec holds past the establish frame go to the window with the socket.
    CreateTransDialog(peerName_, owner_, sessionString_, socket, codec_.TakeBuffer());
}

void P2P_SessionRequest::OnInternalError(QAbstractSocket::SocketError)
{
    WayError(Internal());
}

void P2P_SessionRequest::OnExternalError(QAbstractSocket::SocketError)
{
    WayError(External());
}

void P2P_SessionRequest::WayError(Way way)
{
    // Errors are only logged; the way's check timer decides whether the way failed.
    Log(1, "OnError", QStringLiteral("[ERROR] [%1] <- %2 (%3)\n")
                          .arg(LogKey(sessionString_), way.socket ? way.socket->errorString() : QString(),
                               QLatin1String(way.name)));
}

void P2P_SessionRequest::OnTimerInternalCheck()
{
    WayCheck(Internal(), External());
}

void P2P_SessionRequest::OnTimerExternalCheck()
{
    WayCheck(External(), Internal());
}

void P2P_SessionRequest::WayCheck(Way way, const Way& other)
{
    // The fired timer is deleted and forgotten. After success or finishing, the way only counts as
    // checked.
    delete way.timer;
    way.timer = nullptr;
    if (established_ || finished_) {
        way.checked = true;
        return;
    }
    Log(2, "OnTimerCheck", QStringLiteral("[session:%1, connected:%2, established:%3]\n")
                               .arg(LogKey(sessionString_))
                               .arg(connected_ ? 1 : 0)
                               .arg(established_ ? 1 : 0));
    // A way that connected but was not answered has failed: it goes, and the session may still
    // come over the other way or the relay.
    if (way.socket) {
        if (way.socket->state() == QAbstractSocket::ConnectedState)
            connected_ = other.socket && other.socket->state() == QAbstractSocket::ConnectedState;
        CloseSocket(way.socket);
        way.socket = nullptr;
    }
    way.checked = true;
    // The relay starts when the second of the two checks runs. If the internal check fires first,
    // nothing starts; when the external one fires, other.checked is true and StartRelay runs.
    if (other.checked)
        StartRelay();
}

void P2P_SessionRequest::StartRelay()
{
    // Runs at most once per request, since relayed_ is set before connecting, and not once a
    // session exists or the request has ended.
    if (relayed_ || established_ || finished_)
        return;
    // The environment can answer whether SSL is supported, otherwise Qt's own check is used.
    // Without SSL the owner is notified and relayed_ stays false.
    const bool supportsSsl = owner_ && owner_->Environment().supportsSsl ? owner_->Environment().supportsSsl()
                                                                         : QSslSocket::supportsSsl();
    if (!supportsSsl) {
        if (owner_)
            owner_->Notify(tr("Error"), QStringLiteral("This system does not support SSL."));
        return;
    }
    // The dial sockets are closed so no late direct answer competes with the relay.
    CloseSocket(internalSocket_);
    CloseSocket(externalSocket_);
    internalSocket_ = externalSocket_ = nullptr;
    Log(2, "StartRelay", QStringLiteral("try relay [%1:%2]\n").arg(relayHost_).arg(relayPort_));
    relayed_ = true;
    ssl_secureConnect();
}

void P2P_SessionRequest::CloseDials()
{
    // Deleting the timers means no WayCheck runs for either way, and both ways are marked checked.
    for (QTimer** timer : {&internalTimer_, &externalTimer_}) {
        delete *timer;
        *timer = nullptr;
    }
    internalChecked_ = externalChecked_ = true;
    CloseSocket(internalSocket_);
    CloseSocket(externalSocket_);
    internalSocket_ = externalSocket_ = nullptr;
}

bool P2P_SessionRequest::IsOwnDial(const QHostAddress& address, quint16 port) const
{
    // Null entries are skipped; a match needs both the local port and the local address of a dial
    // socket.
    for (const QTcpSocket* socket : {internalSocket_.data(), externalSocket_.data()}) {
        if (socket && socket->localPort() == port && socket->localAddress().isEqual(address))
            return true;
    }
    return false;
}

void P2P_SessionRequest::OnAcceptedEstablished(QAbstractSocket* socket, const QByteArray& pending)
{
    // An invalid socket is logged and left to its caller.
    if (!socket || !socket->isValid()) {
        Log(1, "OnAcceptedEstablished", QStringLiteral("[ERROR] [session:%1, socket valid:%2]\n")
                                            .arg(LogKey(sessionString_))
                                            .arg(socket && socket->isValid() ? 1 : 0));
        return;
    }
    if (established_ || finished_) {
        // A second connection for a session that has its socket: never a second window.
        Log(1, "OnAcceptedEstablished", QStringLiteral("[ERROR] [session:%1] already established\n")
                                            .arg(LogKey(sessionString_)));
        // A placeholder's parked socket is not closed here; it stays in acceptedSocket_ and
        // Release closes it.
        if (socket != acceptedSocket_)
            CloseSocket(socket);
        return;
    }
    Log(2, "OnAcceptedEstablished",
        QStringLiteral("connected -> send cmd_session_establish [%1]\n").arg(LogKey(sessionString_)));
    // The request takes the socket as its child and as acceptedSocket_. The dials are closed
    // before the establish answer goes out, and the bytes that came behind the peer's request go
    // to the window.
    socket->setParent(this);
    acceptedSocket_ = socket;
    connected_ = true;
    established_ = true;
    CloseDials();
    P2P_PacketCodec::WriteSocket(socket, SessionFrame(P2P_PacketCodec::cmd_session_establish));
    CreateTransDialog(peerName_, owner_, sessionString_, socket, pending);
}

void P2P_SessionRequest::CreateTransDialog(const QString& peerName, P2P_SessionManager* owner,
                                           const QString& sessionString, QAbstractSocket* socket,
                                           const QByteArray& pending)
{
    if (!socket) {
        if (owner)
            owner->Notify(QStringLiteral("Error"), QStringLiteral("CreateTransDialog socket 0"));
        return;
    }
    // Only one window is opened per request: handedOver_ blocks a second call. A placeholder
    // (type_none), or an owner without a dialog factory, opens none and leaves handedOver_ false.
    if (handedOver_ || type_ == type_none || !owner || !owner->Environment().dialogFactory)
        return;
    handedOver_ = true;
    P2P_DialogOpening opening;
    opening.type = type_;
    opening.peerName = peerName;
    opening.sessionString = sessionString;
    opening.socket = socket;
    // relayed is true only when the socket is the relay's TLS socket.
    opening.relayed = socket == sslSocket_.data();
    opening.pending = pending;
    opening.files = files_;
    opening.roomIndex = roomIndex_;
    opening.owner = owner;
    Log(2, "CreateTransDialog", QStringLiteral("%1 [%2]\n")
                                    .arg(QLatin1String(type_ == type_file_sender ? "type_file_sender"
                                                                                 : "type_file_receiver"),
                                         LogKey(sessionString)));
    // OpenDialog may lead to this request being destroyed, so self is checked before the dialog
    // pointer is stored.
    QPointer<P2P_SessionRequest> self(this);
    QObject* dialog = owner->Environment().dialogFactory->OpenDialog(opening);
    if (!self)
        return;
    if (type_ == type_file_sender)
        sendDlg_ = dialog;
    else
        recvDlg_ = dialog;
}

void P2P_SessionRequest::Release()
{
    // finished_ is set first, so handlers that run while the sockets close see the request as
    // ended.
    finished_ = true;
    // Windows are force-closed only through the owner's factory; without an owner the pointers are
    // just cleared.
    P2P_DialogFactory* factory = owner_ ? owner_->Environment().dialogFactory : nullptr;
    for (QPointer<QObject>* dialog : {&recvDlg_, &sendDlg_}) {
        if (*dialog && factory)
            factory->ForceClose(dialog->data());
        *dialog = nullptr;
    }
    for (QTimer** timer : {&internalTimer_, &externalTimer_, &sslTimer_}) {
        delete *timer;
        *timer = nullptr;
    }
    // Every socket the request still holds is closed, a handed-over one included, and the pointers
    // are cleared. A second call, such as from the destructor after ReleaseRequest, closes nothing
    // more.
    const struct
    {
        QAbstractSocket* socket;
        const char* line;
    } sockets[] = {{acceptedSocket_, "~ listen accepted socket close\n"},
                   {internalSocket_, "~ internal socket close\n"},
                   {externalSocket_, "~ external socket close\n"},
                   {sslSocket_, "~ ssl socket close\n"}};
    for (const auto& entry : sockets) {
        if (entry.socket) {
            Log(2, "Release", QLatin1String(entry.line));
            CloseSocket(entry.socket);
        }
    }
    acceptedSocket_ = nullptr;
    internalSocket_ = externalSocket_ = nullptr;
    sslSocket_ = nullptr;
}

// ---- relay

void P2P_SessionRequest::ssl_secureConnect()
{
    Log(2, "ssl_secureConnect", QStringLiteral("@ ssl_secureConnect  [session:%1]\n").arg(LogKey(sessionString_)));
    const P2P_Environment& environment = owner_->Environment();
    // The relay needs a host, a port from 1 to 65535 and a yes from the environment's
    // relayHostAllowed predicate; without the predicate the host is refused. A refusal finishes
    // the relay and tells a sender.
    if (relayHost_.isEmpty() || relayPort_ <= 0 || relayPort_ > 65535 || !environment.relayHostAllowed ||
        !environment.relayHostAllowed(relayHost_)) {
        Log(1, "ssl_secureConnect", QStringLiteral("[ERROR] relay host not allowed [%1:%2]\n").arg(relayHost_).arg(relayPort_));
        FinishRelay(true);
        return;
    }
    // The TLS socket is made once. Its CA list comes only from the environment and is empty when
    // none is given, and the relay's certificate must verify for relayHost_.
    if (!sslSocket_) {
        sslSocket_ = new QSslSocket(this);
        QSslConfiguration configuration = sslSocket_->sslConfiguration();
        configuration.setCaCertificates(environment.relayCaCertificates ? environment.relayCaCertificates()
                                                                        : QList<QSslCertificate>());
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        sslSocket_->setSslConfiguration(configuration);
        connect(sslSocket_, &QSslSocket::stateChanged, this, &P2P_SessionRequest::ssl_socketStateChanged);
        connect(sslSocket_, &QSslSocket::encrypted, this, &P2P_SessionRequest::ssl_socketEncrypted);
        connect(sslSocket_, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), this,
                &P2P_SessionRequest::ssl_sslErrors);
        connect(sslSocket_, &QSslSocket::readyRead, this, &P2P_SessionRequest::ssl_socketReadyRead);
    }
    sslSocket_->setPeerVerifyName(relayHost_);
    sslSocket_->connectToHostEncrypted(relayHost_, quint16(relayPort_), QIODevice::ReadWrite,
                                       QAbstractSocket::AnyIPProtocol);
    ssl_updateEnabledState(QStringLiteral("P2P_SessionRequest::ssl_secureConnect"));
    delete sslTimer_;
    sslTimer_ = new QTimer(this);
    sslTimer_->setSingleShot(true);
    connect(sslTimer_, &QTimer::timeout, this, &P2P_SessionRequest::OnTimerSSLCheck);
    // The relay has relayCheckMs to pair the session, else OnTimerSSLCheck finishes it.
    sslTimer_->start(environment.relayCheckMs);
}

void P2P_SessionRequest::ssl_sendData(const QString& line)
{
    if (!sslSocket_)
        return;
    // The line ends with CRLF and is flushed at once.
    const qint64 written = sslSocket_->write(line.toUtf8() + "\r\n");
    sslSocket_->flush();
    // The line carries the access token: only the session's hash is logged.
    Log(2, "ssl_sendData", QStringLiteral("@ ssl_sendData [data:%1/<redacted>, written:%2, error:%3]\n")
                               .arg(LogKey(sessionString_))
                               .arg(written)
                               .arg(sslSocket_->errorString()));
}

void P2P_SessionRequest::ssl_updateEnabledState(const QString& callerTag)
{
    // connected_ mirrors the relay socket: true only while it is connected.
    connected_ = sslSocket_ && sslSocket_->state() == QAbstractSocket::ConnectedState;
    if (connected_)
        Log(2, "ssl_updateEnabledState", QStringLiteral("@ %1 -> ssl_updateEnabledState Connected!!!\n").arg(callerTag));
}

void P2P_SessionRequest::ssl_displayCertificateInfo()
{
    if (!sslSocket_)
        return;
    const QString separator = QString(40, QLatin1Char('=')) + QLatin1Char('\n');
    QString text = separator + QStringLiteral("@ ssl_displayCertificateInfo\n");
    const auto join = [](const QStringList& values) { return values.join(QLatin1Char(' ')); };
    int number = 1;
    // Only the subject and issuer names of each certificate in the peer chain go to the log.
    for (const QSslCertificate& certificate : sslSocket_->peerCertificateChain()) {
        text += QStringLiteral("* Certificate %1\n").arg(number++);
        text += QStringLiteral("* Organization: %1\n").arg(join(certificate.subjectInfo(QSslCertificate::Organization)));
        text += QStringLiteral("* Common Name: %1\n").arg(join(certificate.subjectInfo(QSslCertificate::CommonName)));
        text += QStringLiteral("* Issuer Organization: %1\n")
                    .arg(join(certificate.issuerInfo(QSslCertificate::Organization)));
        text += QStringLiteral("* Issuer Common Name: %1\n").arg(join(certificate.issuerInfo(QSslCertificate::CommonName)));
    }
    text += separator;
    Log(2, "ssl_displayCertificateInfo", text);
}

void P2P_SessionRequest::ssl_socketStateChanged(QAbstractSocket::SocketState state)
{
    Log(2, "ssl_socketStateChanged", QStringLiteral("@ ssl_socketStateChanged [state:%1]\n").arg(int(state)));
    ssl_updateEnabledState(QStringLiteral("P2P_SessionRequest::ssl_socketStateChanged"));
    // Before handover, a disconnected relay socket is deleted and forgotten. relayed_ stays set,
    // so the relay is not tried again, and the check timer ends the request. After handover the
    // socket belongs to the window and is left alone.
    if (state == QAbstractSocket::UnconnectedState && sslSocket_ && !handedOver_) {
        sslSocket_->disconnect(this);
        sslSocket_->deleteLater();
        sslSocket_ = nullptr;
    }
}

void P2P_SessionRequest::ssl_sslErrors(const QList<QSslError>& errors)
{
    // The relay must prove who it is: the handshake fails and no pairing line goes out.
    for (const QSslError& error : errors)
        Log(1, "ssl_sslErrors", QStringLiteral("[ERROR] ssl_sslErrors [ecode:%1, estring:%2]\n")
                                    .arg(int(error.error()))
                                    .arg(error.errorString()));
    // The chain is logged to show which certificate was refused.
    ssl_displayCertificateInfo();
}

void P2P_SessionRequest::ssl_socketEncrypted()
{
    // Nothing is sent once the request has ended or the socket is gone.
    if (!sslSocket_ || finished_) {
        Log(1, "ssl_socketEncrypted", QStringLiteral("[ERROR] ssl_socketEncrypted -> might have disconnected already  [session:%1]\n")
                                          .arg(LogKey(sessionString_)));
        return;
    }
    const QSslCipher cipher = sslSocket_->sessionCipher();
    Log(2, "ssl_socketEncrypted", QStringLiteral("@ ssl_socketEncrypted [cipher:%1, %2 (%3/%4)]\n")
                                      .arg(cipher.authenticationMethod(), cipher.name())
                                      .arg(cipher.usedBits())
                                      .arg(cipher.supportedBits()));
    // The pairing line is the session string, a slash and the access token; the token is empty
    // when the environment has no provider.
    const QString token = owner_ && owner_->Environment().accessToken ? owner_->Environment().accessToken() : QString();
    ssl_sendData(QStringLiteral("%1/%2").arg(sessionString_, token));
}

void P2P_SessionRequest::ssl_socketReadyRead()
{
    if (!sslSocket_ || handedOver_)
        return;
    Log(2, "ssl_socketReadyRead", QStringLiteral("@ ssl_socketReadyRead\n"));
    if (finished_) {
        // A late answer: the request has ended, nothing opens any more.
        sslSocket_->readAll();
        return;
    }
    // The reply reader collects bytes until it can decide. Pending waits, Ended finishes the relay
    // without telling the sender, Invalid stops reading but leaves the socket to the check timer,
    // and Paired goes on.
    switch (relayReply_.Feed(sslSocket_->readAll())) {
    case P2P_RelayReplyReader::Pending:
        return;
    case P2P_RelayReplyReader::Ended:
        FinishRelay(false);
        return;
    case P2P_RelayReplyReader::Invalid:
        Log(1, "ssl_socketReadyRead", QStringLiteral("[ERROR] unexpected relay answer [session:%1]\n").arg(LogKey(sessionString_)));
        sslSocket_->disconnect(this, SLOT(ssl_socketReadyRead()));
        return;
    case P2P_RelayReplyReader::Paired:
        break;
    }
    QSslSocket* socket = sslSocket_;
    // All connections to this request are cut so the window gets the socket's signals. The check
    // timer goes, and bytes past the reply go with the socket.
    socket->disconnect(this);
    established_ = true;
    delete sslTimer_;
    sslTimer_ = nullptr;
    Log(2, "ssl_socketReadyRead", QStringLiteral("ssl establised [session:%1, recv:%2]\n")
                                      .arg(LogKey(sessionString_))
                                      .arg(QLatin1Char(relayReply_.Reply())));
    CreateTransDialog(peerName_, owner_, sessionString_, socket, relayReply_.TakeRest());
}

void P2P_SessionRequest::OnTimerSSLCheck()
{
    delete sslTimer_;
    sslTimer_ = nullptr;
    // Only a relay that has neither finished nor established fails here.
    if (finished_ || established_)
        return;
    FinishRelay(true);
}

void P2P_SessionRequest::FinishRelay(bool tellSender)
{
    // Setting finished_ lets the manager's removal timer release the request. The TLS socket and
    // its timer go now, and only a sending session shows the pairing error.
    finished_ = true;
    delete sslTimer_;
    sslTimer_ = nullptr;
    CloseSocket(sslSocket_);
    sslSocket_ = nullptr;
    if (tellSender && type_ == type_file_sender && owner_)
        owner_->Notify(tr("Error"), tr("relay server pairing error."));
}
