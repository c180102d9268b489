#include "platform/UserLocalServer.h"

#include "platform/UserIpcPath.h"

#include <QtCore/QDataStream>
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

UserLocalServer::UserLocalServer(QObject* parent)
    : QObject(parent)
{
}

UserLocalServer::~UserLocalServer()
{
    Close();
}

bool UserLocalServer::Listen(const QString& name)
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
    connect(server_, &QLocalServer::newConnection, this, &UserLocalServer::OnConnect);
    return true;
}

bool UserLocalServer::IsListening() const
{
    return server_ && server_->isListening();
}

void UserLocalServer::Close()
{
    if (!server_)
        return;
    server_->close();
    delete server_;
    server_ = nullptr;
}

void UserLocalServer::OnConnect()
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

void UserLocalServer::ReadFrame(QLocalSocket* socket)
{
    QDataStream in(socket);
    in.setVersion(QDataStream::Qt_5_4);
    in.startTransaction();
    quint16 count = 0;
    QString text;
    in >> count >> text;
    if (!in.commitTransaction())
        return;  // wait for the rest
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->disconnectFromServer();
    if (!text.isEmpty())
        emit sig_ipcMessage(text.toInt());
}
