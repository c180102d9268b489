/*
 * Keeps one TCP link to the telephony server: Connect builds a fresh socket and a connection
 * watch, and OnConnected announces the hotline number, requests all line states and starts a
 * one-shot liveness check plus a timer for the next 06:30. Three paths lead back through
 * ReConnect: the error timer after OnError, a failed check in timerEvent, and the 06:30 timer.
 * Close sets closed_, which blocks every later reconnection until Connect runs again. Received
 * bytes pile up in recvBuffer_ until the owner takes them with GetReceivedData after
 * sig_ReceiveData.
 */
#include "customer/PiroTalkSocket.h"

#include "base/Log.h"
#include "customer/PiroTalkConfig.h"

#include <QtCore/QTimer>
#include <QtCore/QTimerEvent>
#include <QtCore/QtEndian>
#include <QtNetwork/QTcpSocket>

namespace {

// Default intervals in milliseconds. The g_ copies below are the values in use, and only
// SetIntervalsForTest changes them.
const int kCheckMs = 60000;
const int kErrorReconnectMs = 30000;
const int kConnectWatchMs = 60000;
int g_checkMs = kCheckMs;
int g_errorReconnectMs = kErrorReconnectMs;
int g_connectWatchMs = kConnectWatchMs;

}  // namespace

PiroTalkSocket::PiroTalkSocket()
{
    // Registers the error type with Qt's meta-type system, which a queued delivery of
    // errorOccurred needs.
    qRegisterMetaType<QAbstractSocket::SocketError>();
}

PiroTalkSocket::~PiroTalkSocket()
{
    // Close sets closed_ and stops every timer before the socket goes, so nothing reconnects
    // during destruction.
    Close();
}

void PiroTalkSocket::SetIntervalsForTest(int checkMs, int errorReconnectMs, int connectWatchMs)
{
    // Zero or a negative value restores the default. For example, (0, 500, 0) keeps 60 s checks
    // and the 60 s watch but retries errors after 500 ms.
    g_checkMs = checkMs > 0 ? checkMs : kCheckMs;
    g_errorReconnectMs = errorReconnectMs > 0 ? errorReconnectMs : kErrorReconnectMs;
    g_connectWatchMs = connectWatchMs > 0 ? connectWatchMs : kConnectWatchMs;
}

QByteArray PiroTalkSocket::Frame(const QByteArray& payload)
{
    // Frame layout is the two characters "10", then the payload length as four big-endian bytes,
    // then the payload. For example, "<ALL>" (5 bytes) gives "10", 00 00 00 05, "<ALL>", 11 bytes
    // in all.
    QByteArray frame("10");
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    frame.append(length, 4);
    return frame + payload;
}

void PiroTalkSocket::SetMyHotlineNumber(const QString& number)
{
    myHotlineNumber_ = number;
}

void PiroTalkSocket::StopConnectTimer()
{
    if (connectTimer_) {
        connectTimer_->stop();
        delete connectTimer_;
        connectTimer_ = nullptr;
    }
}

void PiroTalkSocket::Connect()
{
    WriteLog(2, "PiroTalkSocket::Connect", "%s", "");
    if (connected_) {
        WriteLog(2, "PiroTalkSocket::Connect", "skip");
        return;
    }
    // Connect clears closed_, so calling it after Close opens the link again.
    closed_ = false;
    if (socket_) {
        // The old socket is cut from this object first, so its closing cannot reach OnError and
        // schedule another reconnection.
        socket_->disconnect(this);
        socket_->disconnectFromHost();
        socket_->close();
        delete socket_;
    }
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &PiroTalkSocket::OnConnected);
    connect(socket_, &QAbstractSocket::errorOccurred, this, &PiroTalkSocket::OnError);
    const PiroTalkConfig config = PiroTalkConfig::Current();
    socket_->connectToHost(config.telephonyHost, quint16(config.telephonyPort), QIODevice::ReadWrite,
                           QAbstractSocket::AnyIPProtocol);
    WriteLog(2, "PiroTalkSocket::Connect", "[%ls:%d]", qUtf16Printable(config.telephonyHost), config.telephonyPort);
    // Any earlier watch is dropped, so only one watch is pending; OnConnected, OnError or
    // OnTimeout stops it.
    StopConnectTimer();
    connectTimer_ = new QTimer(this);
    connect(connectTimer_, &QTimer::timeout, this, &PiroTalkSocket::OnTimeout);
    connectTimer_->start(g_connectWatchMs);
}

void PiroTalkSocket::ReConnect()
{
    WriteLog(2, "PiroTalkSocket::ReConnect", "%s", "");
    // A link that was closed stays closed: a reconnection scheduled before opens nothing.
    if (closed_)
        return;
    // The 06:30 timer is killed here and started again by OnConnected, so daily reconnections
    // never stack timers.
    if (reconnectTimerId_ != 0) {
        killTimer(reconnectTimerId_);
        reconnectTimerId_ = 0;
    }
    // Connect returns at once while connected_ is set, so the flag is cleared first.
    connected_ = false;
    Connect();
}

void PiroTalkSocket::OnConnected()
{
    WriteLog(2, "PiroTalkSocket::OnConnected", "%s", "");
    StopConnectTimer();
    if (errorReconnectTimer_)
        errorReconnectTimer_->stop();
    connected_ = true;
    // Each Connect makes a new socket, so this link is made once per socket; UniqueConnection
    // keeps a repeated connected signal from adding a second one.
    connect(socket_, &QTcpSocket::readyRead, this, &PiroTalkSocket::OnRecv, Qt::UniqueConnection);
    // The number goes out before the request for all states, in that order.
    SendMyHotlineNumber();
    RequestAll();
    if (reconnectTimerId_ != 0)
        killTimer(reconnectTimerId_);
    reconnectTimerId_ = startTimer(int(GetReconnectTimeMilliSEC()), Qt::CoarseTimer);
    if (checkTimerId_ != 0)
        killTimer(checkTimerId_);
    StartCheckTimer();
}

void PiroTalkSocket::StartCheckTimer()
{
    // A shortened test interval uses a precise timer so that it fires on time; the full minute
    // uses a coarse one.
    checkTimerId_ = startTimer(g_checkMs, g_checkMs < kCheckMs ? Qt::PreciseTimer : Qt::CoarseTimer);
}

void PiroTalkSocket::OnTimeout()
{
    // Stops the watch and marks the link down. The socket keeps trying, and a later connected
    // signal still runs OnConnected.
    WriteLog(2, "PiroTalkSocket::OnTimeout", "socket timeout [%d]", g_connectWatchMs);
    StopConnectTimer();
    connected_ = false;
}

void PiroTalkSocket::OnRecv()
{
    // While the link counts as down, bytes stay unread in the socket and come with a later read.
    if (!socket_ || !connected_)
        return;
    QByteArray received;
    // Reads until the socket reports nothing buffered, appending each chunk.
    while (socket_->bytesAvailable() > 0)
        received.append(socket_->read(socket_->bytesAvailable()));
    // Raw bytes: the owner keeps a partial record until its end arrives.
    recvBuffer_.append(received);
    emit sig_ReceiveData();
}

void PiroTalkSocket::OnError(QAbstractSocket::SocketError /*socketError*/)
{
    WriteLog(1, "PiroTalkSocket::OnError", "[ERROR] [%ls]", qUtf16Printable(socket_ ? socket_->errorString() : QString()));
    StopConnectTimer();
    connected_ = false;
    if (closed_)
        return;
    // The timer is made once and is single-shot. Each error restarts it, so errors in a row
    // reconnect one delay after the last of them.
    if (!errorReconnectTimer_) {
        errorReconnectTimer_ = new QTimer(this);
        errorReconnectTimer_->setSingleShot(true);
        connect(errorReconnectTimer_, &QTimer::timeout, this, &PiroTalkSocket::ReConnect);
    }
    errorReconnectTimer_->start(g_errorReconnectMs);
}

bool PiroTalkSocket::Send(const QByteArray& bytes)
{
    // Send returns false when the link is down, when the bytes are empty, when nothing was
    // written, or when flush wrote nothing.
    if (!socket_ || !connected_)
        return false;
    if (bytes.isEmpty())
        return false;
    if (socket_->write(bytes) > 0)
        return socket_->flush();
    return false;
}

bool PiroTalkSocket::RequestAll()
{
    WriteLog(2, "PiroTalkSocket::RequestAll", "%s", "");
    return Send(Frame("<ALL>"));
}

bool PiroTalkSocket::SendMyHotlineNumber()
{
    WriteLog(2, "PiroTalkSocket::SendMyHotlineNumber", "%ls", qUtf16Printable(myHotlineNumber_));
    // The number goes out as plain UTF-8 without the frame. An empty number makes Send return
    // false.
    return Send(myHotlineNumber_.toUtf8());
}

bool PiroTalkSocket::SendServerCheck()
{
    WriteLog(2, "PiroTalkSocket::SendServerCheck", "%s", "");
    // A socket that Qt reports as not valid gets no check.
    if (!socket_ || !socket_->isValid())
        return false;
    return Send(Frame("<CHECK>"));
}

bool PiroTalkSocket::IsConnected()
{
    WriteLog(2, "PiroTalkSocket::IsConnected", "%s", "");
    // Besides testing the flags, each call sends a check frame, and a failed send counts as
    // disconnected.
    return socket_ && connected_ && SendServerCheck();
}

QByteArray PiroTalkSocket::GetReceivedData(bool clear)
{
    // A copy is returned. With clear false, the same bytes come again next time, with any new ones
    // appended.
    const QByteArray data = recvBuffer_;
    if (clear)
        recvBuffer_.clear();
    return data;
}

qint64 PiroTalkSocket::ReconnectDelay(const QDateTime& now)
{
    // At 05:00 the delay is 5,400,000 ms (1 h 30 min). At 07:00 that day's 06:30 has passed, so
    // the next day's gives 84,600,000 ms. At exactly 06:30 the delay is 0.
    QDateTime next(now.date(), QTime(6, 30), now.timeSpec());
    if (next < now)
        next = next.addDays(1);
    return now.msecsTo(next);
}

qint64 PiroTalkSocket::GetReconnectTimeMilliSEC()
{
    const qint64 delay = ReconnectDelay(QDateTime::currentDateTime());
    WriteLog(2, "PiroTalkSocket::GetReconnectTimeMilliSEC", "%lld", delay);
    return delay;
}

void PiroTalkSocket::timerEvent(QTimerEvent* event)
{
    // The 06:30 timer repeats until ReConnect kills it; OnConnected then starts one for the next
    // day.
    if (event->timerId() == reconnectTimerId_) {
        ReConnect();
    } else if (event->timerId() == checkTimerId_) {
        // The check timer acts as a one-shot: it is killed on each firing and restarted only after
        // a check frame was sent.
        killTimer(checkTimerId_);
        checkTimerId_ = 0;
        if (IsConnected())
            StartCheckTimer();
        else
            ReConnect();
    }
    // Other timer ids are passed on to the base class.
    QObject::timerEvent(event);
}

void PiroTalkSocket::Close()
{
    // Set first, so a pending error timer or ReConnect call finds the link closed and opens
    // nothing.
    closed_ = true;
    StopConnectTimer();
    if (errorReconnectTimer_)
        errorReconnectTimer_->stop();
    if (reconnectTimerId_ != 0)
        killTimer(reconnectTimerId_);
    if (checkTimerId_ != 0)
        killTimer(checkTimerId_);
    reconnectTimerId_ = 0;
    checkTimerId_ = 0;
    connected_ = false;
    recvBuffer_.clear();
    // The number is cleared too. It must be set again before the next Connect, or Send refuses the
    // empty announcement.
    myHotlineNumber_.clear();
    if (socket_) {
        socket_->disconnect(this);
        socket_->disconnectFromHost();
        socket_->close();
        delete socket_;
        socket_ = nullptr;
    }
}
