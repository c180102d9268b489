#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class QLocalSocket;

// Sending side of a per-user local channel. One frame per connection, QDataStream version 16
// (Qt 5.4), big-endian: a 16-bit count of the bytes that follow, then the text as a QString
// (32-bit byte length, UTF-16). Message 1 is the 8 bytes 00 06 00 00 00 02 00 31.
class UserLocalClient : public QObject
{
    Q_OBJECT

public:
    explicit UserLocalClient(QObject* parent = nullptr);
    ~UserLocalClient() override;

    static const int kConnectTimeoutMs = 1000;

    // True when a server answers on the name; the connection is closed again.
    bool CanConnect(const QString& name);
    // Sends the number in decimal. False when no server answers or the frame could not be written
    // whole. The connection stays open after a successful send.
    bool SendMessage(const QString& name, int message);

    static QByteArray MakeFrame(const QString& text);

private:
    bool ConnectToServer(const QString& name);

    QLocalSocket* socket_;
    Q_DISABLE_COPY(UserLocalClient)
};
