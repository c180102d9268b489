/*
 * Frames text for the per-user channel and moves it over a QLocalSocket, with blocking waits
 * bounded by kConnectTimeoutMs.
 */
#include "platform/IpcSocket.h"

#include "platform/UserIpcPath.h"

#include <QtCore/QDataStream>

IpcSocket::IpcSocket(QObject* parent)
    : QLocalSocket(parent)
{
    connect(this, &QLocalSocket::errorOccurred, this, &IpcSocket::OnSocketError);
}

IpcSocket::~IpcSocket()
{
    abort();
}

void IpcSocket::OnSocketError(QLocalSocket::LocalSocketError)
{
}

QByteArray IpcSocket::MakeFrame(const QString& text)
{
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    // A zero count is written first and overwritten once the size is known. For "ab" the text
    // takes 4 + 4 bytes, so the frame is 10 bytes with a count of 8.
    out << quint16(0) << text;
    out.device()->seek(0);
    out << quint16(frame.size() - 2);
    return frame;
}

bool IpcSocket::ReadText(QIODevice* device, QString& text)
{
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_5_4);
    in.startTransaction();
    quint16 count = 0;
    in >> count >> text;
    return in.commitTransaction();
}

bool IpcSocket::ConnectToServer(const QString& name)
{
    abort();
    const QString path = UserIpcPath::ForName(QStringLiteral("sock-"), name);
    if (path.isEmpty())
        return false;
    connectToServer(path, QIODevice::ReadWrite);
    if (!waitForConnected(kConnectTimeoutMs)) {
        abort();
        return false;
    }
    return true;
}

bool IpcSocket::WriteText(const QString& text)
{
    const QByteArray frame = MakeFrame(text);
    if (write(frame) != frame.size()) {
        abort();
        return false;
    }
    flush();
    while (bytesToWrite() > 0) {
        if (!waitForBytesWritten(kConnectTimeoutMs)) {
            abort();
            return false;
        }
    }
    return true;
}
