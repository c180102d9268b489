#pragma once

#include <QtCore/QObject>

class QLocalServer;

// The listening side of the single-instance channel: an owner-only local socket in the user's
// private runtime folder; connections from other users are refused.
class IpcServer : public QObject
{
    Q_OBJECT

public:
    explicit IpcServer(QObject* parent = nullptr);

    // removeStale: a socket file left by a crashed instance is removed first (only when the
    // caller knows that no instance is alive).
    bool Listen(const QString& serverName, bool removeStale = false);

signals:
    void sig_ipcMessage(int message);

private slots:
    void OnConnect();

private:
    QLocalServer* server_;
};
