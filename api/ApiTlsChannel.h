#pragma once

// TLS driven with OpenSSL directly on a connected TCP socket, for a transfer's exchange on the
// transfer lane. QSslSocket copies every byte through several buffers of its own (the encrypted
// bytes read, a memory BIO, the decrypted bytes, the reader's copy); here OpenSSL reads and writes
// the socket itself: a read decrypts straight into the reader's buffer, a write encrypts straight
// into the kernel.
//
// The peer is verified as the request's TLS configuration says: its CA certificates are the only
// authorities trusted (the system's store as well when the configuration keeps the defaults, as
// QSslSocket loads it on demand), the certificate must name the host (or address) connected to,
// and a peer verify mode of VerifyNone or QueryPeer turns verification off as it does for
// QSslSocket. At least TLS 1.2.
//
// An unbuffered QIODevice: write() encrypts into the socket at once as far as it takes the bytes
// (when nothing is queued before them), keeps the rest and returns at once; the rest goes when the
// socket takes it, and bytesWritten() tells of every byte sent from the event loop; read() takes what can be decrypted now (0
// when nothing); readyRead() when the socket has bytes. encrypted() once the handshake is through;
// errorOccurred() with the socket error (SslHandshakeFailedError for a refused peer) and
// disconnected() when the peer closed, both from the event loop. Internal to the library.

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtNetwork/QAbstractSocket>

class QSocketNotifier;
class QSslConfiguration;
struct ssl_st;
struct ssl_ctx_st;

class ApiTlsChannel : public QIODevice
{
    Q_OBJECT

public:
    // Takes over `descriptor` (connected; closed with the channel).
    explicit ApiTlsChannel(int descriptor, QObject* parent = nullptr);
    ~ApiTlsChannel() override;

    // Starts the handshake with `host` (a name or an address) under `configuration`; false when
    // TLS could not be set up (errorString() says why; nothing is told then).
    bool StartClient(const QSslConfiguration& configuration, const QString& host);
    // Drops the connection at once; nothing is told afterwards.
    void abort();

    bool isSequential() const override { return true; }
    qint64 bytesToWrite() const override { return pending_.size() - pendingAt_; }

signals:
    void encrypted();
    void errorOccurred(QAbstractSocket::SocketError error);
    void disconnected();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    // A context for `configuration`'s authorities and verification, one reference the caller's;
    // nullptr with `error` set when TLS cannot be set up.
    static ssl_ctx_st* SharedContext(const QSslConfiguration& configuration, QString* error);
    void OnReadable();
    void OnWritable();
    void Handshake();
    void Flush();
    // SSL_write of `size` bytes until the socket would block: the bytes written, -1 after a failure
    // (told by Fail).
    qint64 Send(const char* data, qint64 size);
    // bytesWritten() for these bytes, from the event loop (one signal for all told meanwhile).
    void TellWritten(qint64 bytes);
    // The connection failed or ended: told once, from the event loop.
    void Fail(QAbstractSocket::SocketError error, const QString& text);
    void Close();
    void Watch(bool read, bool write);

    int descriptor_;
    ssl_ctx_st* context_ = nullptr;
    ssl_st* ssl_ = nullptr;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    bool encrypted_ = false;
    bool ended_ = false;
    bool writeWantsRead_ = false;
    qint64 roundLeft_ = 0;       // read() may hand out this much before the event loop runs
    bool roundQueued_ = false;   // a new round is queued
    QByteArray pending_;  // the part of write()'s bytes the socket did not take yet, from pendingAt_ on
    qint64 pendingAt_ = 0;
    qint64 unreported_ = 0;     // written, bytesWritten() not yet emitted
    bool reportQueued_ = false;
};
