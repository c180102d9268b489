/*
 * Sends over one IpcSocket it owns. Each call reconnects, since ConnectToServer first aborts any
 * earlier connection, which is also what closes the connection SendMessage leaves open.
 */
#include "platform/IpcClient.h"

#include "platform/IpcSocket.h"

IpcClient::IpcClient(QObject* parent)
    : QObject(parent)
    , socket_(new IpcSocket(this))
{
}

IpcClient::~IpcClient() = default;

bool IpcClient::CanConnect(const QString& name)
{
    if (!socket_->ConnectToServer(name))
        return false;
    socket_->disconnectFromServer();
    socket_->abort();
    return true;
}

bool IpcClient::SendMessage(const QString& name, int message)
{
    return socket_->ConnectToServer(name) && socket_->WriteText(QString::number(message));
}
