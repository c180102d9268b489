#pragma once

#include <QtCore/QString>
#include <QtNetwork/QLocalSocket>

// A local socket of the per-user channel, with its frame. One frame per connection, QDataStream
// version 16 (Qt 5.4), big-endian: a 16-bit count of the bytes that follow, then the text as a
// QString (32-bit byte length, UTF-16). Message 1 is the 8 bytes 00 06 00 00 00 02 00 31.
class IpcSocket : public QLocalSocket
{
    Q_OBJECT

public:
    explicit IpcSocket(QObject* parent = nullptr);
    ~IpcSocket() override;

    static constexpr int kConnectTimeoutMs = 1000;

    // Drops any earlier connection, then connects to the server of that name in the private IPC
    // folder. False when no server answers within kConnectTimeoutMs.
    bool ConnectToServer(const QString& name);
    // Writes one frame and waits until it has left. False when it could not be written whole;
    // the connection is then dropped.
    bool WriteText(const QString& text);

    static QByteArray MakeFrame(const QString& text);
    // Takes one frame from what the device holds without waiting; false, and nothing taken, while
    // the frame is incomplete.
    static bool ReadText(QIODevice* device, QString& text);

private slots:
    // Failures are reported by the results of the calls above.
    void OnSocketError(QLocalSocket::LocalSocketError socketError);
};
