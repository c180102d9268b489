/*
 * Listens on a per-user local socket path and turns each connection from the same user into
 * sig_ipcMessage with the number the peer sent. The server object is made on the first Listen and
 * kept for later calls.
 */
#include "app/IpcServer.h"

#include "app/IpcSocket.h"
#include "app/Log.h"
#include "platform/LocalEndpoint.h"

#include <QtCore/QFileInfo>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

IpcServer::IpcServer(QObject* parent)
    : QObject(parent),
      server_(nullptr)
{
}

bool IpcServer::Listen(const QString& serverName, bool removeStale)
{
    if (serverName.isEmpty())
        return false;
    const QString path = LocalEndpoint::ServerPath(serverName);
    if (path.isEmpty())
        return false;
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &IpcServer::OnConnect);
    }
    // An owner-only socket is made aside and renamed into place, which would replace a live
    // one: an existing socket is replaced only when the caller knows it is stale.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        if (!removeStale)
            return false;
        // removeServer deletes the leftover file so that listen can take its path.
        QLocalServer::removeServer(path);
    }
    return server_->listen(path);
}

void IpcServer::OnConnect()
{
    QLocalSocket* socket = server_ ? server_->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // Each accepted socket deletes itself once it disconnects, so this class keeps none of them.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!LocalEndpoint::PeerIsOwnUser(socket->socketDescriptor())) {
        WriteLog(1, "IpcServer::OnConnect", "connection from another user refused");
        socket->abort();
        socket->deleteLater();
        return;
    }
    QString text;
    if (IpcSocket::ReadText(socket, &text) && !text.isEmpty()) {
        // The socket stays open after a message until the peer disconnects; text that is not a
        // number gives 0.
        emit sig_ipcMessage(text.toInt());
        return;
    }
    socket->disconnectFromServer();
}
