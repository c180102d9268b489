#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtNetwork/QAbstractSocket>

class QTcpSocket;
class QTimer;

// The link to the customer's telephony server: announces the own hotline number, asks once for
// every line state, proves each minute that the link lives ("10" + length + "<CHECK>"), and keeps
// the raw bytes the server pushes for the owner, who splits them into notices. Rebuilt 30 s after
// an error, after a failed check and daily at 06:30. GUI thread only.
class PiroTalkSocket : public QObject
{
    Q_OBJECT

public:
    PiroTalkSocket();
    ~PiroTalkSocket() override;

    void SetMyHotlineNumber(const QString& number);
    void Close();
    bool IsConnected();
    bool RequestAll();
    bool SendMyHotlineNumber();
    bool SendServerCheck();
    QByteArray GetReceivedData(bool clear);
    static qint64 GetReconnectTimeMilliSEC();
    // The delay until the next 06:30 after `now`.
    static qint64 ReconnectDelay(const QDateTime& now);
    void StopConnectTimer();

    // Test seams: the liveness interval, the error reconnection delay and the connection watch.
    static void SetIntervalsForTest(int checkMs, int errorReconnectMs, int connectWatchMs);
    static QByteArray Frame(const QByteArray& payload);

signals:
    void sig_ReceiveData();

public slots:
    void ReConnect();
    void Connect();
    void OnConnected();
    void OnTimeout();
    void OnRecv();
    void OnError(QAbstractSocket::SocketError socketError);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool Send(const QByteArray& bytes);
    void StartCheckTimer();

    QString myHotlineNumber_;
    QTcpSocket* socket_ = nullptr;
    QTimer* connectTimer_ = nullptr;
    // The error reconnection: stopped by Close and by a successful connection.
    QTimer* errorReconnectTimer_ = nullptr;
    int reconnectTimerId_ = 0;
    int checkTimerId_ = 0;
    bool connected_ = false;
    bool closed_ = false;
    QByteArray recvBuffer_;
};
