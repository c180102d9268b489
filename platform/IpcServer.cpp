#include "platform/IpcServer.h"

#include "platform/IpcSocket.h"
#include "platform/UserIpcPath.h"

#include <QtCore/QTimer>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace {

bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred cred = {};
    socklen_t length = sizeof(cred);
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == getuid();
}

}  // namespace

IpcServer::IpcServer(QObject* parent)
    : QObject(parent)
{
}

IpcServer::~IpcServer()
{
    Close();
}

bool IpcServer::Listen(const QString& name)
{
    const QString path = UserIpcPath::ForName(QStringLiteral("sock-"), name);
    if (path.isEmpty())
        return false;
    Close();
    server_ = new QLocalServer(this);
    // No socket options: Qt would then build the socket aside and rename it over a live one.
    // The private folder already keeps other users out.
    if (!server_->listen(path)) {
        // Only a socket nobody answers on is stale; a live server keeps its name.
        QLocalSocket probe;
        probe.connectToServer(path);
        const bool alive = probe.waitForConnected(kReadTimeoutMs);
        probe.abort();
        if (alive || !QLocalServer::removeServer(path) || !server_->listen(path)) {
            delete server_;
            server_ = nullptr;
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, &IpcServer::OnConnect);
    return true;
}

bool IpcServer::IsListening() const
{
    return server_ && server_->isListening();
}

void IpcServer::Close()
{
    if (!server_)
        return;
    server_->close();
    delete server_;
    server_ = nullptr;
}

void IpcServer::OnConnect()
{
    while (server_ && server_->hasPendingConnections()) {
        QLocalSocket* socket = server_->nextPendingConnection();
        if (!socket)
            return;
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The frame may arrive in pieces; a peer that stays silent is dropped.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { ReadFrame(socket); });
        QTimer::singleShot(kReadTimeoutMs, socket, [socket]() {
            socket->abort();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            ReadFrame(socket);
    }
}

void IpcServer::ReadFrame(QLocalSocket* socket)
{
    QString text;
    if (!IpcSocket::ReadText(socket, text))
        return;  // wait for the rest
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->disconnectFromServer();
    if (!text.isEmpty())
        emit sig_ipcMessage(text.toInt());
}
