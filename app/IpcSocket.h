#pragma once

#include <QtNetwork/QLocalSocket>

// A local socket carrying one frame: quint16 byte count of the rest, then a QString (QDataStream
// version Qt 5.4, big-endian). The text is a message number in decimal.
class IpcSocket : public QLocalSocket
{
    Q_OBJECT

public:
    explicit IpcSocket(QObject* parent = nullptr);
    ~IpcSocket() override;

    static bool ConnectToServer(QLocalSocket* socket, const QString& serverName);
    // True only when the whole frame was handed to the connection.
    static bool WriteText(QLocalSocket* socket, const QString& text);
    static bool ReadText(QIODevice* device, QString* text);
    static QByteArray MakeFrame(const QString& text);

private slots:
    void OnSocketError(QLocalSocket::LocalSocketError socketError);
};
