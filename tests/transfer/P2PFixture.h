#pragma once

// What the direct-transfer tests share: a recording window factory whose "windows" read the
// socket handed over with a codec of their own, a recording notifier, a peer played by hand (a
// listener on a loopback address that answers frames as the test says), and an environment for a
// manager on its own loopback address with short timers, and the wait for the relay releases that
// managers send as their sending sessions go.

#include "base/Log.h"
#include "localservice/LocalService.h"
#include "tests/support/TimeFactor.h"
#include "transfer/P2P_Environment.h"
#include "transfer/P2P_PacketCodec.h"
#include "transfer/P2P_SessionManager.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A transfer window as the tests see it: the frames that reach it.
class TestDialog : public QObject
{
public:
    TestDialog(const P2P_DialogOpening& opening) : opening_(opening), socket_(opening.socket)
    {
        codec_.SetMode(opening.relayed ? P2P_PacketCodec::mode_plain : P2P_PacketCodec::mode_encrypted);
        Take(opening.pending);
        connect(socket_, &QIODevice::readyRead, this, [this] { Take(socket_->readAll()); });
        if (socket_->bytesAvailable() > 0)
            Take(socket_->readAll());
    }
    void Send(int command, const QByteArray& body = QByteArray())
    {
        QByteArray commandBytes, frame;
        P2P_PacketCodec::FromCommand(commandBytes, command);
        codec_.Pack(commandBytes, body, frame);
        P2P_PacketCodec::WriteSocket(socket_, frame);
    }

    P2P_DialogOpening opening_;
    QPointer<QAbstractSocket> socket_;
    QList<int> commands_;
    QList<QByteArray> bodies_;
    bool forceClosed_ = false;

private:
    void Take(QByteArray bytes)
    {
        while (codec_.ReadFrame(bytes, false)) {
            QByteArray command, body;
            codec_.Unpack(bytes, command, body);
            commands_ << P2P_PacketCodec::CommandNumber(command);
            bodies_ << body;
            bytes.clear();
        }
    }

    P2P_PacketCodec codec_;
};

class TestDialogFactory : public P2P_DialogFactory
{
public:
    QObject* OpenDialog(const P2P_DialogOpening& opening) override
    {
        dialogs_.append(new TestDialog(opening));
        return dialogs_.last();
    }
    void ForceClose(QObject* dialog) override
    {
        static_cast<TestDialog*>(dialog)->forceClosed_ = true;
        ++forceClosed_;
    }
    ~TestDialogFactory() override { qDeleteAll(dialogs_); }

    QList<QPointer<TestDialog>> dialogs_;
    int forceClosed_ = 0;
};

class TestNotifier : public P2P_Notifier
{
public:
    void ShowMessage(const QString& title, const QString& text) override { messages_ << title + QLatin1Char('/') + text; }
    QStringList messages_;
};

// A peer played by the test on a loopback address: counts the connections it accepts, reads
// the frames that arrive (mode 2) and answers what the test scripts.
class HandPeer : public QObject
{
public:
    // The accepted sockets are the server's children and go after the lists their handlers
    // write to: cut them off first.
    ~HandPeer() override
    {
        for (const QPointer<QTcpSocket>& socket : qAsConst(sockets_))
            if (socket)
                socket->disconnect(this);
    }
    bool Listen(const char* address, quint16 port)
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                sockets_ << socket;
                codecs_.append(std::make_shared<P2P_PacketCodec>());
                const int index = sockets_.size() - 1;
                connect(socket, &QIODevice::readyRead, this, [this, index] { Read(index); });
                connect(socket, &QAbstractSocket::disconnected, this, [this, index] { closed_ << index; });
            }
        });
        return server_.listen(QHostAddress(QLatin1String(address)), port);
    }
    static QByteArray Frame(int command, const QByteArray& body, int mode = P2P_PacketCodec::mode_encrypted)
    {
        P2P_PacketCodec codec;
        codec.SetMode(mode);
        QByteArray commandBytes, frame;
        P2P_PacketCodec::FromCommand(commandBytes, command);
        codec.Pack(commandBytes, body, frame);
        return frame;
    }
    int Accepted() const { return sockets_.size(); }

    QTcpServer server_;
    QList<QPointer<QTcpSocket>> sockets_;
    QList<int> closed_;
    QList<QPair<int, QByteArray>> frames_;  // (connection, command digits + body)
    // Called with each frame received: (connection index, command, body).
    std::function<void(int, int, const QByteArray&)> onFrame;

private:
    void Read(int index)
    {
        QByteArray bytes = sockets_.at(index)->readAll();
        P2P_PacketCodec& codec = *codecs_.at(index);
        while (codec.ReadFrame(bytes, false)) {
            QByteArray command, body;
            codec.Unpack(bytes, command, body);
            frames_ << qMakePair(index, command + body);
            if (onFrame)
                onFrame(index, P2P_PacketCodec::CommandNumber(command), body);
            bytes.clear();
        }
    }
    QList<std::shared_ptr<P2P_PacketCodec>> codecs_;
};

// A port of the test's own on the loopback addresses its managers and peers listen on, held for
// as long as the object lives. It lies below the kernel's ephemeral range (32768 and up), so no
// socket that asks for any free port is given it. On each address a socket is bound to it
// without address reuse, and only then allows reuse: the test's own servers (Qt's ask for reuse)
// may listen on the port, while another test program's claim of it (a bind without reuse) fails
// and that program takes another port. Between the test's servers, connects to it are refused.
class ClaimedPort
{
public:
    // A port of the range, or exactly `port`.
    explicit ClaimedPort(quint16 port = 0)
    {
        for (int attempt = 0; attempt < (port ? 1 : 500) && port_ == 0; ++attempt) {
            const quint16 tried = port ? port : quint16(20000 + QRandomGenerator::global()->bounded(9000));
            if (Claim(tried))
                port_ = tried;
        }
    }
    ~ClaimedPort() { Release(); }
    ClaimedPort(const ClaimedPort&) = delete;
    ClaimedPort& operator=(const ClaimedPort&) = delete;

    // 0 when no port could be claimed.
    quint16 Port() const { return port_; }

private:
    bool Claim(quint16 port)
    {
        for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}) {
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(port);
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int on = 1;
            if (fd >= 0)
                fds_.push_back(fd);
            if (fd < 0 || ::inet_pton(AF_INET, address, &at.sin_addr) != 1
                || ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof(at)) != 0
                || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0) {
                Release();
                return false;
            }
        }
        return true;
    }
    void Release()
    {
        for (const int fd : fds_)
            ::close(fd);
        fds_.clear();
    }

    std::vector<int> fds_;
    quint16 port_ = 0;
};

inline P2P_Environment TestEnvironment(const char* address, quint16 port, P2P_DialogFactory* factory,
                                       P2P_Notifier* notifier)
{
    P2P_Environment environment;
    environment.bindAddress = QHostAddress(QLatin1String(address));
    environment.port = port;
    const QString own = QLatin1String(address);
    environment.ownAddress = [own] { return own; };
    environment.accessToken = [] { return QStringLiteral("token"); };
    environment.findUser = [](quint64, quint64 user, QString* name) {
        *name = QStringLiteral("user %1").arg(user);
        return true;
    };
    environment.dialCheckMs = 1000;
    environment.relayCheckMs = 1500;
    // Removal ticks are driven by hand (Tick) unless a test sets this.
    environment.removeIntervalMs = 3600000;
    environment.silentConnectionMs = 1000;
    environment.relayHostAllowed = [](const QString&) { return false; };
    environment.dialogFactory = factory;
    environment.notifier = notifier;
    return environment;
}

// The log: its size now, and what it gained since.
inline qint64 LogSize()
{
    return QFileInfo(GetLogFilePath()).size();
}

inline QByteArray LogSince(qint64 start)
{
    QFile file(GetLogFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    file.seek(start);
    return file.readAll();
}

// Returns once every timer of this thread started before the call to fire within `ms` (a precise
// one: all single shots under 2 s) has fired: due timers fire in the order of their expiry, and
// the one started here expires after them. False when it did not fire in time.
inline bool TimersStartedBeforeFired(int ms)
{
    QObject context;
    bool fired = false;
    QTimer::singleShot(ms, Qt::PreciseTimer, &context, [&fired] { fired = true; });
    return QTest::qWaitFor([&fired] { return fired; }, ms + 10000 * TimeFactor());
}

inline void Tick(P2P_SessionManager* manager)
{
    QMetaObject::invokeMethod(manager, "OnTimerRequestRemove");
}

// The relay releases that the test's managers sent (at a removal tick, or as they went with
// sending sessions) are answered: a test's cleanup waits for them, so that none reaches the
// service during the next test.
inline bool RelayReleasesAnswered()
{
    return LocalService::SpinUntil([] { return P2P_SessionManager::ReleasesOnTheirWay() == 0; }, 10000 * TimeFactor());
}
