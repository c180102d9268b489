/*
 * Sends message numbers to the single-instance listener as decimal text, over one IpcSocket that
 * each call reconnects.
 */
#include "app/IpcClient.h"

#include "app/IpcSocket.h"

IpcClient::IpcClient(QObject* parent)
    : QObject(parent),
      socket_(new IpcSocket(this))
{
}

bool IpcClient::CanConnect(const QString& serverName)
{
    if (!IpcSocket::ConnectToServer(socket_, serverName))
        return false;
    // A probe only checks that a same-user listener answers, so it sends nothing.
    socket_->close();
    return true;
}

bool IpcClient::SendMessage(const QString& serverName, int message)
{
    if (!IpcSocket::ConnectToServer(socket_, serverName))
        return false;
    if (!IpcSocket::WriteText(socket_, QString::number(message))) {
        socket_->close();
        return false;
    }
    return true;
}
