#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class IpcSocket;

// Sending side of a per-user local channel: one frame (see IpcSocket) per connection, carrying a
// message number in decimal.
class IpcClient : public QObject
{
    Q_OBJECT

public:
    explicit IpcClient(QObject* parent = nullptr);
    ~IpcClient() override;

    // True when a server answers on the name; the connection is closed again.
    bool CanConnect(const QString& name);
    // Sends the number in decimal. False when no server answers or the frame could not be written
    // whole. The connection stays open after a successful send.
    bool SendMessage(const QString& name, int message);

private:
    IpcSocket* socket_;
    Q_DISABLE_COPY(IpcClient)
};
