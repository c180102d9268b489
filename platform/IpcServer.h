#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

class QLocalServer;
class QLocalSocket;

// Listening side of a per-user local channel: a local socket in the private IPC folder that only
// this user can reach; a peer running as another user is dropped. Each connection carries one
// frame (see IpcSocket) with a message number in decimal.
class IpcServer : public QObject
{
    Q_OBJECT

public:
    explicit IpcServer(QObject* parent = nullptr);
    ~IpcServer() override;

    // False for an empty name or when listening fails (for example while another instance
    // serves the name). A socket file left by a dead instance is removed first.
    bool Listen(const QString& name);
    bool IsListening() const;
    void Close();

    // A connection that sends no complete frame within this time is dropped.
    static constexpr int kReadTimeoutMs = 1000;

signals:
    void sig_ipcMessage(int message);

private slots:
    void OnConnect();

private:
    void ReadFrame(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
    Q_DISABLE_COPY(IpcServer)
};
