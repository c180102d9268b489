#pragma once

#include <QtCore/QObject>

class IpcSocket;

// The sending side of the single-instance channel.
class IpcClient : public QObject
{
    Q_OBJECT

public:
    explicit IpcClient(QObject* parent = nullptr);

    bool CanConnect(const QString& serverName);
    // The connection stays open after a successful send.
    bool SendMessage(const QString& serverName, int message);

private:
    IpcSocket* socket_;
};
