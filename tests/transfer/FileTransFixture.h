/*
 * Gives the transfer-window tests two ways to get a connected pair of sockets: a plain loopback
 * pair, or two TLS clients joined by a RelayService. ScriptedPeer wraps one end with its own
 * codec, records each complete frame in arrival order, and lets the test send frames, wait for the
 * next one or ask and wait in one step. RecordingTransferHost registers itself through
 * P2P_TransferHost::Set while it lives and records each call it gets as a string. The file helpers
 * write, read, generate and list the files that a transfer moves.
 */
#pragma once

// What the transfer-window tests share: a connected pair of loopback sockets, a peer played by
// the test on one end (it records every frame and answers what the test says), a transfer host
// that records the program's side, and files written into a temporary folder.

#include "localservice/RelayService.h"
#include "localservice/ServiceState.h"
#include "localservice/TestCertificateAuthority.h"
#include "transfer/P2P_PacketCodec.h"
#include "transfer/P2P_TransferHost.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <functional>
#include <memory>

// Two ends of one loopback connection.
class SocketPair
{
public:
    // Listens on a free loopback port and connects a client to it, giving both sides 5 s. The
    // accepted socket is the server's child. Open returns false at the first step that fails.
    bool Open()
    {
        if (!server_.listen(QHostAddress::LocalHost, 0))
            return false;
        client_ = new QTcpSocket;
        client_->connectToHost(QHostAddress::LocalHost, server_.serverPort());
        if (!server_.waitForNewConnection(5000) || !client_->waitForConnected(5000))
            return false;
        accepted_ = server_.nextPendingConnection();
        return accepted_ != nullptr;
    }
    ~SocketPair()
    {
        // Only the client is deleted here; the accepted socket is freed with server_, its parent.
        delete client_;
    }
    QTcpSocket* First() const { return client_; }
    QTcpSocket* Second() const { return accepted_; }

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QPointer<QTcpSocket> accepted_;
};

// Two TLS clients paired through the local service's relay (as two programs' sessions are).
class RelayPair
{
public:
    bool Open()
    {
        // The state and the authority must be ready before Start, which takes the authority; the
        // relay record pairs key "K" with users 1 and 2.
        state_.Load(QJsonObject{});
        authority_.Generate();
        relay_.reset(new RelayService(&state_));
        if (!relay_->Start(0, authority_))
            return false;
        state_.Append(QStringLiteral("relays"), QJsonObject{{QStringLiteral("relaykey"), QStringLiteral("K")},
                                                            {QStringLiteral("user"), 1},
                                                            {QStringLiteral("target"), 2}});
        const QString tokens[] = {state_.IssueToken(1).accessToken, state_.IssueToken(2).accessToken};
        for (int i = 0; i < 2; ++i) {
            QSslSocket& socket = sockets_[i];
            QSslConfiguration configuration = socket.sslConfiguration();
            // Each socket trusts only the throwaway CA, so the relay's certificate passes the
            // handshake.
            configuration.setCaCertificates(QSslCertificate::fromData(authority_.CaPem()));
            socket.setSslConfiguration(configuration);
            socket.connectToHostEncrypted(QStringLiteral("localhost"), relay_->Port());
            if (!socket.waitForEncrypted(10000))
                return false;
            // The relay key, a slash, the user's access token, then CRLF.
            socket.write(QByteArray("K/") + tokens[i].toUtf8() + "\r\n");
        }
        if (!QTest::qWaitFor([this] { return sockets_[0].bytesAvailable() >= 3 && sockets_[1].bytesAvailable() >= 3; },
                             10000))
            return false;
        // Succeeds only if, within 10 s, the first socket reads exactly "1\r\n" and the second
        // "2\r\n".
        return sockets_[0].read(3) == "1\r\n" && sockets_[1].read(3) == "2\r\n";
    }
    QSslSocket* First() { return &sockets_[0]; }
    QSslSocket* Second() { return &sockets_[1]; }

private:
    ServiceState state_;
    TestCertificateAuthority authority_;
    std::unique_ptr<RelayService> relay_;
    QSslSocket sockets_[2];
};

struct PeerFrame
{
    int command = 0;
    QByteArray body;
    int encodedSize = 0;  // the payload as it travelled
};

// The other side of a window, played by the test.
class ScriptedPeer : public QObject
{
public:
    ScriptedPeer(QTcpSocket* socket, int mode) : socket_(socket)
    {
        codec_.SetMode(mode);
        connect(socket_, &QIODevice::readyRead, this, [this] {
            QByteArray bytes = socket_->readAll();
            // Each complete frame is appended to frames_ before onFrame runs, so the callback
            // already sees it in the list.
            while (codec_.ReadFrame(bytes, false)) {
                PeerFrame frame;
                QByteArray command;
                codec_.Unpack(bytes, command, frame.body);
                frame.command = P2P_PacketCodec::CommandNumber(command);
                frame.encodedSize = bytes.size();
                frames_ << frame;
                bytes.clear();
                if (onFrame)
                    onFrame(frames_.last());
            }
        });
    }
    void Send(int command, const QByteArray& body = QByteArray())
    {
        QByteArray commandBytes, frame;
        P2P_PacketCodec::FromCommand(commandBytes, command);
        // QVERIFY records a test failure and returns early, so a frame that cannot be packed is
        // never written.
        QVERIFY(codec_.Pack(commandBytes, body, frame));
        socket_->write(frame);
        socket_->flush();
    }
    // Waits for the next frame; its command, or 0 when none came.
    PeerFrame Next(int timeoutMs = 5000)
    {
        // taken_ hands out frames in the order they arrived. A wait that times out returns a
        // PeerFrame with command 0 and leaves taken_ unchanged.
        if (!QTest::qWaitFor([this] { return taken_ < frames_.size(); }, timeoutMs))
            return PeerFrame();
        return frames_.at(taken_++);
    }
    // Nothing more arrives within the time.
    bool Silent(int ms = 200)
    {
        // Always waits the full time. A frame that came earlier and was never taken also makes
        // this false; for example, taken_ 2 with 3 frames gives false.
        QTest::qWait(ms);
        return taken_ == frames_.size();
    }
    // Sends and returns the answer.
    PeerFrame Ask(int command, const QByteArray& body = QByteArray())
    {
        Send(command, body);
        return Next();
    }

    QList<PeerFrame> frames_;
    int taken_ = 0;
    std::function<void(const PeerFrame&)> onFrame;

private:
    QPointer<QTcpSocket> socket_;
    P2P_PacketCodec codec_;
};

class RecordingTransferHost : public P2P_TransferHost
{
public:
    // The host is registered for its whole lifetime and cleared in the destructor.
    RecordingTransferHost() { P2P_TransferHost::Set(this); }
    ~RecordingTransferHost() override { P2P_TransferHost::Set(nullptr); }
    QString GetLocalIp() const override { return QString(); }
    bool IsAppLocked() const override { return locked; }
    void ShowAfterUnlock(QWidget*) override { calls << QStringLiteral("ShowAfterUnlock"); }
    void ShowTrayMessage(const QString& title, const QString& text) override
    {
        calls << QStringLiteral("ShowTrayMessage:%1,%2").arg(title, text);
    }
    void PostFileSendMessage(int kind, quint64 room, const QString& peerName, const QString& files) override
    {
        // For example, kind 1, room 7, peer "p" and files "a.txt" are recorded as
        // "PostFileSendMessage:1,7,p,a.txt".
        calls << QStringLiteral("PostFileSendMessage:%1,%2,%3,%4").arg(kind).arg(room).arg(peerName, files);
    }
    void PostFileCheckedMessage(quint64 room, const QVector<file_info>& files) override
    {
        // Only the number of files is recorded, not their details.
        calls << QStringLiteral("PostFileCheckedMessage:%1,%2").arg(room).arg(files.size());
    }
    bool locked = false;
    QStringList calls;
};

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parent folders first, so nested paths can be written directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as "<missing>", so comparing it with the expected content
    // fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Bytes that differ from file to file.
inline QByteArray Pattern(qint64 size, int seed)
{
    QByteArray bytes(int(size), Qt::Uninitialized);
    // The seed is mixed into a fixed start value, and each byte is the top byte of a linear
    // congruential step. The same size and seed always give the same bytes, and size is cut to
    // int.
    quint32 state = 2166136261u ^ quint32(seed);
    for (int i = 0; i < bytes.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// Every file below `root`, relative, sorted.
inline QStringList FilesBelow(const QString& root)
{
    QStringList files;
    // Hidden and system files count too; sorted relative paths let two trees be compared as lists.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}
