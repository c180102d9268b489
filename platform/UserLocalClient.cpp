/*
 * Opens one blocking connection per call to a per-user local server, and either checks that it
 * answers or writes a single framed number to it.
 */
#include "platform/UserLocalClient.h"

#include "platform/UserIpcPath.h"

#include <QtCore/QDataStream>
#include <QtNetwork/QLocalSocket>

UserLocalClient::UserLocalClient(QObject* parent)
    : QObject(parent)
    , socket_(new QLocalSocket(this))
{
}

UserLocalClient::~UserLocalClient()
{
    // Drops any connection that is still open without waiting for pending data.
    socket_->abort();
}

QByteArray UserLocalClient::MakeFrame(const QString& text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    // The version is fixed so that both sides agree on the QString encoding.
    out.setVersion(QDataStream::Qt_5_4);
    // The count is written as zero first and filled in afterwards. For "1", the QString takes a
    // 4-byte length (2) plus 2 bytes of UTF-16, so the frame is 8 bytes and the count is 8 - 2 =
    // 6.
    out << quint16(0) << text;
    out.device()->seek(0);
    out << quint16(frame.size() - 2);
    return frame;
}

bool UserLocalClient::ConnectToServer(const QString& name)
{
    // Any earlier connection is dropped, so each call starts fresh and carries one frame.
    socket_->abort();
    const QString path = UserIpcPath::ForName(QStringLiteral("sock-"), name);
    if (path.isEmpty())
        return false;
    socket_->connectToServer(path, QIODevice::ReadWrite);
    // Blocks for at most kConnectTimeoutMs; no server there means false.
    if (!socket_->waitForConnected(kConnectTimeoutMs)) {
        socket_->abort();
        return false;
    }
    return true;
}

bool UserLocalClient::CanConnect(const QString& name)
{
    if (!ConnectToServer(name))
        return false;
    socket_->disconnectFromServer();
    socket_->abort();
    return true;
}

bool UserLocalClient::SendMessage(const QString& name, int message)
{
    if (!ConnectToServer(name))
        return false;
    const QByteArray frame = MakeFrame(QString::number(message));
    if (socket_->write(frame) != frame.size()) {
        socket_->abort();
        return false;
    }
    socket_->flush();
    // Waits until the socket's buffer is empty, each wait bounded by kConnectTimeoutMs, so a true
    // result means the whole frame left this process.
    while (socket_->bytesToWrite() > 0) {
        if (!socket_->waitForBytesWritten(kConnectTimeoutMs)) {
            socket_->abort();
            return false;
        }
    }
    return true;
}
