/*
 * Keeps the direct-transfer sessions of one manager: a TCP listener, incoming connections that
 * have not yet named their session, the session requests, a removal timer and one library object
 * for relay calls. An incoming connection goes from OnNewConnection to OnConnectedRecv, which
 * reads its first frame with a codec of its own. AcceptSessionRequest then hands it to a
 * registered request, or parks it in a placeholder that AddSession completes later. A closing
 * window marks its request with SetRequestMustRemove, and the timer releases one such request per
 * tick. Relay releases are counted in a static map per library object, so that object can outlive
 * the manager until they are answered.
 */
#include "transfer/P2P_SessionManager.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "base/Log.h"
#include "transfer/P2P_SessionRequest.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace {

// The text goes in as an argument to a fixed "%ls" format, so characters in it are never read as
// format directives.
void Log(int level, const char* operation, const QString& text)
{
    WriteLog(level, QStringLiteral("P2P_SessionWidget::") + QLatin1String(operation), "%ls", qUtf16Printable(text));
}

// Logs name a session only by LogKey, the first eight hex digits of its SHA-256, never by the
// session string itself.
QString Key(const QString& sessionString)
{
    return P2P_SessionRequest::LogKey(sessionString);
}

// The relay releases a library object sent that are not answered yet; whether its manager has gone.
struct Releases
{
    // Raised in ReleaseRequest for each delete_relay the library accepted and lowered in
    // _delete_relay_finished_callback; the entry is erased when it reaches zero.
    int unanswered = 0;
    // Set by the destructor; the answer that brings unanswered to zero then deletes the library
    // object.
    bool managerGone = false;
};

// One map for all managers of the process, created on first use; ReleasesOnTheirWay sums it, so it
// also counts releases of managers already destroyed.
QHash<const Holvikapi*, Releases>& ReleasesBySender()
{
    static QHash<const Holvikapi*, Releases> releases;
    return releases;
}

}  // namespace

// The library object gets no parent, so it is not destroyed with the manager; the destructor
// decides when it goes. The removal timer runs from the start, every removeIntervalMs.
P2P_SessionManager::P2P_SessionManager(const P2P_Environment& environment, QObject* parent)
    : QObject(parent), environment_(environment), api_(new Holvikapi(nullptr))
{
    removeTimer_ = new QTimer(this);
    connect(removeTimer_, &QTimer::timeout, this, &P2P_SessionManager::OnTimerRequestRemove);
    removeTimer_->start(environment_.removeIntervalMs);
}

P2P_SessionManager::~P2P_SessionManager()
{
    // Sessions are released first, so the releases of sending sessions are already counted in the
    // map when it is looked up below. Waiting sockets then lose their connections to this manager,
    // so their readyRead and disconnected lambdas cannot run on a destroyed object.
    RemoveAllSessions();
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
        it.key()->disconnect(this);
    waiting_.clear();
    // The relay releases just sent still go out: the library object outlives the manager until they
    // are answered, releaseTimeoutMs at most.
    Holvikapi* api = api_;
    api_ = nullptr;
    const auto it = ReleasesBySender().find(api);
    // No entry means nothing is unanswered, since the callback erases an entry at zero, so the
    // object can go at once.
    if (it == ReleasesBySender().end()) {
        delete api;
        return;
    }
    // The object goes either with the last answer, which sees managerGone, or with the single shot
    // after releaseTimeoutMs, whichever comes first. The shot has the object as context, so it is
    // dropped if the object is already gone, and the destroyed lambda removes the entry in both
    // cases. With two releases pending, the entry stays until both answers have come or the
    // timeout fires.
    it->managerGone = true;
    connect(api, &QObject::destroyed, [api] { ReleasesBySender().remove(api); });
    QTimer::singleShot(environment_.releaseTimeoutMs, api, &QObject::deleteLater);
}

bool P2P_SessionManager::SocketListen(int port)
{
    if (!environment_.directAllowed)
        return false;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &P2P_SessionManager::OnNewConnection);
    // A null bind address means every interface; a port of 0 lets the system choose one, which
    // ListeningPort then reports.
    const QHostAddress address = environment_.bindAddress.isNull() ? QHostAddress(QHostAddress::Any)
                                                                     : environment_.bindAddress;
    if (!server_->listen(address, quint16(port))) {
        const QString text = tr("Unable to listen : %0.").replace(QStringLiteral("%0"), server_->errorString());
        WriteLog(1, "P2P_SessionWidget::SocketListen", "[ERROR] %ls", qUtf16Printable(text));
        return false;
    }
    return true;
}

quint16 P2P_SessionManager::ListeningPort() const
{
    return server_ && server_->isListening() ? server_->serverPort() : 0;
}

// A dial of our own can land on our own listener, for example when a peer address is one of ours.
// The accepted socket's peer address and port then equal the local end of a request's dial socket,
// which is what each request compares.
bool P2P_SessionManager::IsOwnDial(const QTcpSocket* socket) const
{
    for (const P2P_SessionRequest* request : requests_) {
        if (request->IsOwnDial(socket->peerAddress(), socket->peerPort()))
            return true;
    }
    return false;
}

void P2P_SessionManager::OnNewConnection()
{
    // Drains every pending connection in one call; server_ is checked again each round.
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        Log(2, "OnNewConnection", QString());
        if (IsOwnDial(socket)) {
            Log(1, "OnNewConnection", QStringLiteral("[ERROR] own connection refused\n"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Connections beyond maxWaitingConnections are refused rather than queued, so the number
        // of first frames being buffered stays bounded.
        if (waiting_.size() >= environment_.maxWaitingConnections) {
            Log(1, "OnNewConnection", QStringLiteral("[ERROR] too many waiting connections\n"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Each waiting socket gets its own codec, so partial frames from different peers never
        // mix.
        waiting_.insert(socket, P2P_PacketCodec());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnConnectedRecv(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { DropWaiting(socket); });
        // A connection that does not say which session it is for goes after a while.
        QTimer::singleShot(environment_.silentConnectionMs, socket, [this, socket] {
            if (waiting_.contains(socket)) {
                Log(1, "OnNewConnection", QStringLiteral("[ERROR] silent connection closed\n"));
                DropWaiting(socket);
            }
        });
        // Bytes that arrived before readyRead was connected are read now rather than left waiting
        // for another readyRead.
        if (socket->bytesAvailable() > 0)
            OnConnectedRecv(socket);
    }
}

void P2P_SessionManager::DropWaiting(QTcpSocket* socket)
{
    // Only sockets still waiting are closed; after its first frame a socket belongs to a request,
    // and a late disconnected signal or silence timer leaves it alone.
    if (!waiting_.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void P2P_SessionManager::OnConnectedRecv(QTcpSocket* socket)
{
    auto it = waiting_.find(socket);
    if (it == waiting_.end())
        return;
    P2P_PacketCodec& codec = it.value();
    QByteArray bytes;
    if (!P2P_PacketCodec::ReadSocket(socket, bytes))
        return;
    // A failed ReadFrame that leaves the codec empty although bytes were there (before > 0) counts
    // as an oversized first frame and drops the connection; a failure with bytes still buffered
    // just waits for more.
    const int before = codec.BufferedSize() + bytes.size();
    if (!codec.ReadFrame(bytes, true)) {
        if (codec.BufferedSize() == 0 && before > 0) {
            Log(1, "OnConnectedRecv", QStringLiteral("[ERROR] first frame too long\n"));
            DropWaiting(socket);
        }
        return;
    }
    QByteArray command, body;
    codec.Unpack(bytes, command, body);
    // Bytes that came right behind the first frame are taken from the codec and handed on, so data
    // the peer sent without waiting for the answer is not lost.
    const QByteArray pending = codec.TakeBuffer();
    // The socket leaves waiting_ and loses this manager's connections before it is handed on, so
    // only its new owner reacts to it.
    waiting_.erase(it);
    socket->disconnect(this);
    // Only a session request may come first; any other command closes the connection.
    if (P2P_PacketCodec::CommandNumber(command) != P2P_PacketCodec::cmd_session_request) {
        Log(1, "OnConnectedRecv", QStringLiteral("[ERROR]\n"));
        socket->abort();
        socket->deleteLater();
        return;
    }
    AcceptSessionRequest(socket, QString::fromUtf8(body), pending);
}

void P2P_SessionManager::AcceptSessionRequest(QTcpSocket* socket, const QString& sessionString,
                                              const QByteArray& pending)
{
    // There are four cases. A receiver whose own dial has connected refuses the socket, any other
    // registered request takes it, a second connection for a placeholder is refused, and an
    // unknown session string creates a placeholder.
    P2P_SessionRequest* request = FindSession(sessionString);
    if (request && request->type_ == P2P_SessionRequest::type_file_receiver && request->connected_) {
        // Our own dial carries the session.
        Log(2, "OnConnectedRecv",
            QStringLiteral("cmd_session_request [session:%1] already connected \n").arg(Key(sessionString)));
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (request && request->type_ != P2P_SessionRequest::type_none) {
        Log(2, "OnConnectedRecv", QStringLiteral("cmd_session_request [session:%1] exist session \n").arg(Key(sessionString)));
        request->OnAcceptedEstablished(socket, pending);
        return;
    }
    if (request) {
        // A second connection for a placeholder: the first one stays.
        Log(1, "OnConnectedRecv", QStringLiteral("[ERROR] [session:%1] already waiting\n").arg(Key(sessionString)));
        socket->abort();
        socket->deleteLater();
        return;
    }
    Log(2, "OnConnectedRecv", QStringLiteral("cmd_session_request [session:%1] no session \n").arg(Key(sessionString)));
    // The placeholder has type_none, room 0 and an empty relay address, which SplitRelayAddress
    // turns into an empty host and port 443.
    AddSession(0, QString(), sessionString, P2P_SessionRequest::type_none, QString(), QString(), environment_.port,
               QStringList(), QString());
    request = FindSession(sessionString);
    // The socket becomes the placeholder's child, and the bytes behind its first frame wait in
    // acceptedPending_ until AddSession completes the registration.
    socket->setParent(request);
    request->acceptedSocket_ = socket;
    request->connected_ = true;
    request->acceptedPending_ = pending;
    // A placeholder that no registration completes goes.
    QPointer<P2P_SessionRequest> placeholder(request);
    QTimer::singleShot(environment_.placeholderMs, request, [placeholder] {
        if (placeholder && placeholder->type_ == P2P_SessionRequest::type_none)
            placeholder->Release();
    });
}

void P2P_SessionManager::SplitRelayAddress(const QString& address, QString* host, int* port)
{
    const QStringList parts = address.split(QLatin1Char(':'));
    // An IPv6 literal such as "::1" splits into three parts, so it is taken whole with port 443.
    if (parts.size() == 2) {
        *host = parts.at(0);
        bool ok = false;
        const int number = parts.at(1).toInt(&ok, 10);
        *port = ok ? number : 0;
    } else {
        *host = address;
        *port = 443;
    }
}

void P2P_SessionManager::AddSession(quint64 roomIndex, const QString& peerName, const QString& sessionString,
                                    int type, const QString& peerInternalIp, const QString& peerExternalIp, int port,
                                    const QStringList& files, const QString& relayAddress)
{
    P2P_SessionRequest* request = FindSession(sessionString);
    // The same fill serves both a placeholder and a new request; a roomIndex of 0 leaves the
    // request's earlier value.
    const auto fill = [&] {
        request->type_ = type;
        if (roomIndex != 0)
            request->roomIndex_ = roomIndex;
        request->peerName_ = peerName;
        request->peerInternalIp_ = peerInternalIp;
        request->peerExternalIp_ = peerExternalIp;
        request->files_ = files;
        SplitRelayAddress(relayAddress, &request->relayHost_, &request->relayPort_);
    };
    if (request) {
        Log(2, "AddSession", QStringLiteral("connected [p2p_sessionString:%1]\n").arg(Key(sessionString)));
        // Only a request of type_none that is not established is a placeholder waiting for this
        // call; any other match is a duplicate.
        if (request->type_ != P2P_SessionRequest::type_none || request->established_) {
            // Each session is registered once; a repeat changes nothing.
            Log(1, "AddSession", QStringLiteral("[ERROR] [%1] registered already\n").arg(Key(sessionString)));
            return;
        }
        // A placeholder: the peer's connection waits for this answer.
        fill();
        // The connection parked by AcceptSessionRequest is answered now, with the bytes that
        // followed its first frame; acceptedPending_ is cleared because they have been handed on.
        request->OnAcceptedEstablished(request->acceptedSocket_, request->acceptedPending_);
        request->acceptedPending_.clear();
        return;
    }
    // The request has no Qt parent: it is held in requests_ and ends through ReleaseRequest.
    // sessionString_ and port_ are set only here, not when a placeholder is completed.
    request = new P2P_SessionRequest(nullptr);
    request->sessionString_ = sessionString;
    request->port_ = port;
    request->owner_ = this;
    fill();
    requests_.append(request);
    Log(2, "AddSession", QStringLiteral("added [%1, %2]\n").arg(peerName, Key(sessionString)));
}

void P2P_SessionManager::RequestSession(const QString& sessionString)
{
    P2P_SessionRequest* request = FindSession(sessionString);
    // An unknown session string is ignored.
    if (!request)
        return;
    Log(2, "RequestSession", QStringLiteral("[%1]\n").arg(Key(sessionString)));
    request->ConnectPeer();
}

P2P_SessionRequest* P2P_SessionManager::FindSession(const QString& sessionString) const
{
    // A linear scan that returns the first match; AddSession never adds a second request with the
    // same string.
    for (P2P_SessionRequest* request : requests_) {
        if (request->sessionString_ == sessionString)
            return request;
    }
    return nullptr;
}

void P2P_SessionManager::SetRequestMustRemove(const QString& sessionString)
{
    P2P_SessionRequest* request = FindSession(sessionString);
    if (!request || request->finished_)
        return;
    Log(2, "SetRequestMustRemove", QStringLiteral("* reserved remove session requset [%1]\n").arg(Key(sessionString)));
    // The dialog pointers are cleared so Release does not force-close a window that is closing
    // itself; a request already finished is left as it is.
    request->recvDlg_ = nullptr;
    request->sendDlg_ = nullptr;
    request->finished_ = true;
}

void P2P_SessionManager::OnTimerRequestRemove()
{
    // At most one finished request is released per tick; with three finished, the last goes on the
    // third tick.
    for (int i = 0; i < requests_.size(); ++i) {
        if (requests_.at(i)->finished_) {
            P2P_SessionRequest* request = requests_.takeAt(i);
            ReleaseRequest(request);
            return;
        }
    }
}

void P2P_SessionManager::ReleaseRequest(P2P_SessionRequest* request)
{
    if (!request)
        return;
    // removeOne does nothing for a request the timer has already taken out with takeAt.
    requests_.removeOne(request);
    // Only sending sessions release their relay key, and only while the library object still
    // belongs to the manager; the count rises only when the library accepted the call.
    if (request->type_ == P2P_SessionRequest::type_file_sender && api_) {
        delete_relay_Arg arg;
        arg.relaykey = request->sessionString_;
        if (api_->delete_relay(arg, api_, &P2P_SessionManager::_delete_relay_finished_callback))
            ++ReleasesBySender()[api_].unanswered;
    }
    request->Release();
    // The request is deleted later and may outlive this manager: it must not reach back to it.
    request->owner_ = nullptr;
    request->deleteLater();
}

void P2P_SessionManager::RemoveAllSessions()
{
    removeTimer_->stop();
    // requests_ is copied because ReleaseRequest removes each request from it during the loop. The
    // timer stops first, so it cannot fire on a manager that has released everything.
    const QList<P2P_SessionRequest*> requests = requests_;
    for (P2P_SessionRequest* request : requests)
        ReleaseRequest(request);
    requests_.clear();
}

void P2P_SessionManager::_delete_relay_finished_callback(void* context, common_Ret*)
{
    // The context is the library object the call was made on, and the result is not read. An
    // unknown object, or a count still above zero, ends here.
    auto* api = static_cast<Holvikapi*>(context);
    const auto it = ReleasesBySender().find(api);
    if (it == ReleasesBySender().end() || --it->unanswered > 0)
        return;
    // managerGone is read before the entry is erased; deleteLater keeps the object alive until its
    // own answer has returned.
    const bool managerGone = it->managerGone;
    ReleasesBySender().erase(it);
    if (managerGone)
        api->deleteLater();  // inside its own answer
}

int P2P_SessionManager::ReleasesOnTheirWay()
{
    int count = 0;
    for (const Releases& releases : qAsConst(ReleasesBySender()))
        count += releases.unanswered;
    return count;
}

void P2P_SessionManager::OnEventInfoP2P(const get_events_Ret::Event_Etc* ef)
{
    // A missing event or an empty relay key is logged and dropped.
    if (!ef || ef->relaykey.isEmpty()) {
        WriteLog(1, "P2P_SessionWidget::OnEventInfoP2P", "[ERROR]");
        return;
    }
    get_relay_user_Arg arg;
    arg.relaykey = ef->relaykey;
    // The answer comes back to _get_relay_user_finished_callback on this manager.
    ApiCallTo(api_, &Holvikapi::get_relay_user, arg, this, &P2P_SessionManager::_get_relay_user_finished_callback);
}

void P2P_SessionManager::_get_relay_user_finished_callback(const get_relay_user_Ret& ret)
{
    // A non-zero http_result, or a user the environment cannot find, stops the receiver side
    // before any session is registered.
    if (ret.http_result != 0) {
        Log(1, "_get_relay_user_finished_callback",
            QStringLiteral("[ERROR] get_relay_user server result. [%1]\n").arg(ret.http_result));
        return;
    }
    QString name;
    if (!environment_.findUser || !environment_.findUser(ret.team, ret.user, &name)) {
        Log(1, "_get_relay_user_finished_callback", QStringLiteral("[ERROR] user info.\n"));
        return;
    }
    Log(2, "_get_relay_user_finished_callback", QStringLiteral("[receiver] [user:%1, session:%2, inip:%3, exip:%4]\n")
                                                    .arg(name, Key(ret.arg.relaykey), ret.clientip, ret.remoteip));
    // The receiver registers with the sender's addresses and relay host and starts dialing at
    // once.
    AddSession(0, name, ret.arg.relaykey, P2P_SessionRequest::type_file_receiver, ret.clientip, ret.remoteip,
               environment_.port, QStringList(), ret.relayhost);
    RequestSession(ret.arg.relaykey);
}

void P2P_SessionManager::Notify(const QString& title, const QString& text)
{
    P2P_Notifier* notifier = environment_.notifier;
    if (!notifier)
        return;
    // The message is shown from the event loop after the caller returns; with this manager as
    // context, it is dropped if the manager is deleted first.
    QTimer::singleShot(0, this, [notifier, title, text] { notifier->ShowMessage(title, text); });
}
