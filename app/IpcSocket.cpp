/*
 * Frames one string on a local socket: a quint16 count, then the string as QDataStream writes it.
 * Connecting, writing and reading each wait at most kWaitMs, and the static helpers work on any
 * QLocalSocket or device, so the server side reads with the same code.
 */
#include "app/IpcSocket.h"

#include "platform/LocalEndpoint.h"

#include <QtCore/QDataStream>
#include <QtCore/QElapsedTimer>

namespace {
constexpr int kWaitMs = 1000;
}  // namespace

IpcSocket::IpcSocket(QObject* parent)
    : QLocalSocket(parent)
{
    connect(this, &QLocalSocket::errorOccurred, this, &IpcSocket::OnSocketError);
}

IpcSocket::~IpcSocket()
{
    close();
}

void IpcSocket::OnSocketError(QLocalSocket::LocalSocketError socketError)
{
    Q_UNUSED(socketError);
}

bool IpcSocket::ConnectToServer(QLocalSocket* socket, const QString& serverName)
{
    if (!socket || serverName.isEmpty())
        return false;
    // Dropping any earlier connection lets one socket be reused for each call.
    socket->abort();
    socket->connectToServer(LocalEndpoint::ServerPath(serverName), QIODevice::ReadWrite);
    if (!socket->waitForConnected(kWaitMs)) {
        socket->close();
        return false;
    }
    // Talk only to an instance of our own user.
    if (!LocalEndpoint::PeerIsOwnUser(socket->socketDescriptor())) {
        socket->abort();
        return false;
    }
    return true;
}

QByteArray IpcSocket::MakeFrame(const QString& text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    // The count is written as 0 first and patched after the string, since its size is only known
    // then; for "3" the string takes 4 bytes of length plus 2 of UTF-16, so the frame is 8 bytes
    // with count 6.
    out << quint16(0) << text;
    out.device()->seek(0);
    out << quint16(frame.size() - int(sizeof(quint16)));
    return frame;
}

bool IpcSocket::WriteText(QLocalSocket* socket, const QString& text)
{
    if (!socket)
        return false;
    const QByteArray frame = MakeFrame(text);
    if (socket->write(frame) != frame.size())
        return false;
    QElapsedTimer timer;
    timer.start();
    socket->flush();
    // One deadline covers the whole write, so several partial writes still end within kWaitMs.
    while (socket->bytesToWrite() > 0) {
        const int left = kWaitMs - int(timer.elapsed());
        if (left <= 0 || !socket->waitForBytesWritten(left))
            return false;
    }
    return true;
}

bool IpcSocket::ReadText(QIODevice* device, QString* text)
{
    if (!device || !text)
        return false;
    QElapsedTimer timer;
    timer.start();
    // Returns whether `bytes` are available by the shared deadline; one waitForReadyRead may bring
    // only part of them.
    auto waitFor = [&](qint64 bytes) {
        while (device->bytesAvailable() < bytes) {
            const int left = kWaitMs - int(timer.elapsed());
            if (left <= 0 || !device->waitForReadyRead(left))
                return device->bytesAvailable() >= bytes;
        }
        return true;
    };
    if (!waitFor(qint64(sizeof(quint16))))
        return false;
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_5_4);
    quint16 count = 0;
    in >> count;
    // Wait for the rest of the frame, so that a frame split by the transport is not cut.
    waitFor(count);
    if (in.atEnd())
        return false;
    QString read;
    in >> read;
    if (in.status() != QDataStream::Ok)
        return false;
    *text = read;
    return true;
}
