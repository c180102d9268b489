#include "api/ApiTlsChannel.h"

#include <QtCore/QSocketNotifier>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <mutex>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One SSL_write at most this much: a record run per call without holding megabytes at once.
constexpr qint64 kTlsWriteBytes = 1024 * 1024;
// What OpenSSL reads from the socket at once.
constexpr size_t kTlsReadAheadBytes = 256 * 1024;
// The most read() hands out between two returns to the event loop, as a socket's read buffer
// bounds what one readAll() takes (the sender may be as fast as the reader).
constexpr qint64 kReadRoundBytes = 4 * 1024 * 1024;

QString OpenSslErrorText()
{
    QString text;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QString::fromLatin1(buffer);
    }
    return text;
}

// A context trusting `authorities` (and the system's store when they are the default list),
// verifying the peer or not; nullptr with `error` set when OpenSSL refused.
SSL_CTX* MakeContext(const QList<QSslCertificate>& authorities, bool verify, QString* error)
{
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (!context || SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
        *error = OpenSslErrorText();
        SSL_CTX_free(context);
        return nullptr;
    }
    // The authorities trusted are the configuration's; with the default list QSslSocket also
    // looks into the system's store on demand, so the system's default paths come too.
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    for (const QSslCertificate& authority : authorities) {
        const QByteArray der = authority.toDer();
        const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
        if (X509* certificate = d2i_X509(nullptr, &bytes, long(der.size()))) {
            X509_STORE_add_cert(store, certificate);
            X509_free(certificate);
        }
    }
    ERR_clear_error();  // an authority listed twice is not a failure
    if (authorities == QSslConfiguration::defaultConfiguration().caCertificates())
        SSL_CTX_set_default_verify_paths(context);
    SSL_CTX_set_verify(context, verify ? SSL_VERIFY_PEER : SSL_VERIFY_NONE, nullptr);
    SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    // Several records a read from the socket.
    SSL_CTX_set_read_ahead(context, 1);
    SSL_CTX_set_default_read_buffer_len(context, kTlsReadAheadBytes);
    return context;
}

// The contexts made so far, by what they trust. Making one (the authorities turned into
// OpenSSL's, the default list compared) took 50-200 ms, which every transfer paid before its
// first byte; a context is never changed once made, so connections of any thread share it.
struct SharedContexts
{
    struct Entry
    {
        QList<QSslCertificate> authorities;
        bool verify = true;
        SSL_CTX* context = nullptr;
    };
    std::mutex mutex;
    std::vector<Entry> entries;  // the most recently made last
};
constexpr size_t kSharedContexts = 4;

// Made once and never destroyed, so that it stays reachable until the process ends: destroyed
// at exit, its list would drop the contexts' last references (a leak for the leak checker) while
// OpenSSL may already be cleaned up.
SharedContexts& Contexts()
{
    static SharedContexts* const contexts = new SharedContexts;
    return *contexts;
}

}  // namespace

ssl_ctx_st* ApiTlsChannel::SharedContext(const QSslConfiguration& configuration, QString* error)
{
    const QList<QSslCertificate> authorities = configuration.caCertificates();
    const QSslSocket::PeerVerifyMode mode = configuration.peerVerifyMode();
    const bool verify = mode != QSslSocket::VerifyNone && mode != QSslSocket::QueryPeer;
    SharedContexts& contexts = Contexts();
    std::lock_guard<std::mutex> lock(contexts.mutex);
    for (const SharedContexts::Entry& entry : contexts.entries) {
        if (entry.verify == verify && entry.authorities == authorities) {
            SSL_CTX_up_ref(entry.context);
            return entry.context;
        }
    }
    SSL_CTX* context = MakeContext(authorities, verify, error);
    if (!context)
        return nullptr;
    if (contexts.entries.size() == kSharedContexts) {
        SSL_CTX_free(contexts.entries.front().context);
        contexts.entries.erase(contexts.entries.begin());
    }
    SSL_CTX_up_ref(context);  // the list's reference; the caller's is the one made
    contexts.entries.push_back({authorities, verify, context});
    return context;
}

ApiTlsChannel::ApiTlsChannel(int descriptor, QObject* parent) : QIODevice(parent), descriptor_(descriptor)
{
    fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    readNotifier_ = new QSocketNotifier(qintptr(descriptor_), QSocketNotifier::Read, this);
    writeNotifier_ = new QSocketNotifier(qintptr(descriptor_), QSocketNotifier::Write, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &ApiTlsChannel::OnReadable);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &ApiTlsChannel::OnWritable);
    Watch(false, false);
    open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

ApiTlsChannel::~ApiTlsChannel()
{
    Close();
}

bool ApiTlsChannel::StartClient(const QSslConfiguration& configuration, const QString& host)
{
    ERR_clear_error();
    QString failure;
    context_ = SharedContext(configuration, &failure);
    if (!context_) {
        setErrorString(tr("TLS cannot be set up: %1").arg(failure));
        return false;
    }
    ssl_ = SSL_new(context_);
    if (!ssl_ || SSL_set_fd(ssl_, descriptor_) != 1) {
        setErrorString(tr("TLS cannot be set up: %1").arg(OpenSslErrorText()));
        return false;
    }
    const QString peerName = configuration.peerVerifyMode() == QSslSocket::VerifyNone ? QString() : host;
    const QHostAddress address(host);
    X509_VERIFY_PARAM* parameters = SSL_get0_param(ssl_);
    X509_VERIFY_PARAM_set_hostflags(parameters, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    bool named = true;
    if (!address.isNull()) {
        named = X509_VERIFY_PARAM_set1_ip_asc(parameters, host.toLatin1().constData()) == 1;
    } else {
        const QByteArray name = host.toUtf8();
        named = SSL_set_tlsext_host_name(ssl_, name.constData()) == 1 &&
                X509_VERIFY_PARAM_set1_host(parameters, name.constData(), size_t(name.size())) == 1;
    }
    if (!named) {
        setErrorString(tr("TLS cannot be set up: %1").arg(OpenSslErrorText()));
        return false;
    }
    SSL_set_connect_state(ssl_);
    Handshake();
    return true;
}

void ApiTlsChannel::abort()
{
    ended_ = true;
    Close();
}

void ApiTlsChannel::Close()
{
    Watch(false, false);
    if (ssl_) {
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    if (context_) {
        SSL_CTX_free(context_);
        context_ = nullptr;
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (isOpen())
        QIODevice::close();
}

void ApiTlsChannel::Watch(bool read, bool write)
{
    if (readNotifier_)
        readNotifier_->setEnabled(read && descriptor_ >= 0);
    if (writeNotifier_)
        writeNotifier_->setEnabled(write && descriptor_ >= 0);
}

void ApiTlsChannel::Handshake()
{
    ERR_clear_error();
    const int result = SSL_connect(ssl_);
    if (result == 1) {
        encrypted_ = true;
        Watch(true, bytesToWrite() > 0);
        emit encrypted();
        return;
    }
    const int error = SSL_get_error(ssl_, result);
    if (error == SSL_ERROR_WANT_READ) {
        Watch(true, false);
        return;
    }
    if (error == SSL_ERROR_WANT_WRITE) {
        Watch(false, true);
        return;
    }
    const long verified = SSL_get_verify_result(ssl_);
    const QString text = verified != X509_V_OK ? QString::fromLatin1(X509_verify_cert_error_string(verified))
                                               : OpenSslErrorText();
    Fail(QAbstractSocket::SslHandshakeFailedError,
         tr("TLS handshake failed: %1").arg(text.isEmpty() ? tr("the connection was closed") : text));
}

void ApiTlsChannel::OnReadable()
{
    if (ended_)
        return;
    if (!encrypted_) {
        Handshake();
        return;
    }
    if (writeWantsRead_)
        Flush();
    roundLeft_ = kReadRoundBytes;
    roundQueued_ = false;
    emit readyRead();
}

void ApiTlsChannel::OnWritable()
{
    if (ended_)
        return;
    if (!encrypted_)
        Handshake();
    else
        Flush();
}

qint64 ApiTlsChannel::writeData(const char* data, qint64 maxSize)
{
    if (ended_ || !ssl_)
        return -1;
    // While nothing waits before them, the bytes are encrypted straight from the caller's buffer
    // as far as the socket takes them; only the rest is kept (and offered again, as OpenSSL
    // wants a write it could not finish repeated with the same bytes).
    qint64 sent = 0;
    if (encrypted_ && bytesToWrite() == 0) {
        sent = Send(data, maxSize);
        if (sent < 0)
            return maxSize;  // failed: told from the event loop
    }
    if (sent < maxSize) {
        if (pendingAt_ > 0 && pendingAt_ == pending_.size()) {
            pending_.clear();
            pendingAt_ = 0;
        }
        pending_.append(data + sent, int(maxSize - sent));
    }
    if (sent > 0)
        TellWritten(sent);
    // The rest goes from the event loop, as a socket's write does.
    if (encrypted_)
        Watch(true, bytesToWrite() > 0 && !writeWantsRead_);
    return maxSize;
}

qint64 ApiTlsChannel::Send(const char* data, qint64 size)
{
    writeWantsRead_ = false;
    qint64 written = 0;
    while (written < size) {
        ERR_clear_error();
        const int result = SSL_write(ssl_, data + written, int(qMin(kTlsWriteBytes, size - written)));
        if (result > 0) {
            written += result;
            continue;
        }
        const int error = SSL_get_error(ssl_, result);
        if (error == SSL_ERROR_WANT_WRITE)
            break;
        if (error == SSL_ERROR_WANT_READ) {
            writeWantsRead_ = true;
            break;
        }
        Fail(errno == EPIPE || errno == ECONNRESET ? QAbstractSocket::RemoteHostClosedError
                                                   : QAbstractSocket::NetworkError,
             tr("The connection failed while sending: %1").arg(OpenSslErrorText()));
        return -1;
    }
    return written;
}

void ApiTlsChannel::TellWritten(qint64 bytes)
{
    // Told from the event loop, never from inside the write() that sent them.
    unreported_ += bytes;
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        reportQueued_ = false;
        const qint64 bytes = std::exchange(unreported_, 0);
        if (!ended_ && bytes > 0)
            emit bytesWritten(bytes);
    }, Qt::QueuedConnection);
}

void ApiTlsChannel::Flush()
{
    const qint64 written = Send(pending_.constData() + pendingAt_, bytesToWrite());
    if (written < 0)
        return;
    pendingAt_ += written;
    if (bytesToWrite() == 0) {
        pending_.clear();
        pendingAt_ = 0;
    }
    Watch(true, bytesToWrite() > 0 && !writeWantsRead_);
    // From the event loop: told at once, with what write() sent meanwhile.
    const qint64 told = written + std::exchange(unreported_, 0);
    if (told > 0)
        emit bytesWritten(told);
}

qint64 ApiTlsChannel::readData(char* data, qint64 maxSize)
{
    if (ended_ || !ssl_ || !encrypted_)
        return 0;
    // As much as can be decrypted now (OpenSSL hands out one record a call), up to the round's
    // rest; a spent round goes on from the event loop (bytes OpenSSL holds wake no notifier).
    if (roundLeft_ <= 0) {
        if (!roundQueued_) {
            roundQueued_ = true;
            QMetaObject::invokeMethod(this, &ApiTlsChannel::OnReadable, Qt::QueuedConnection);
        }
        return 0;
    }
    qint64 total = 0;
    while (total < maxSize && roundLeft_ > 0) {
        ERR_clear_error();
        size_t got = 0;
        const int result = SSL_read_ex(ssl_, data + total, size_t(qMin(maxSize - total, roundLeft_)), &got);
        if (result == 1) {
            total += qint64(got);
            roundLeft_ -= qint64(got);
            continue;
        }
        const int error = SSL_get_error(ssl_, result);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)
            break;
        if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && (errno == 0 || errno == ECONNRESET))) {
            // The peer closed (with or without its close notice): told as a socket tells it.
            ended_ = true;
            Watch(false, false);
            QMetaObject::invokeMethod(this, [this] { emit disconnected(); }, Qt::QueuedConnection);
            break;
        }
        Fail(QAbstractSocket::NetworkError, tr("The connection failed while receiving: %1").arg(OpenSslErrorText()));
        break;
    }
    return total;
}

void ApiTlsChannel::Fail(QAbstractSocket::SocketError error, const QString& text)
{
    if (ended_)
        return;
    ended_ = true;
    Watch(false, false);
    setErrorString(text);
    QMetaObject::invokeMethod(this, [this, error] { emit errorOccurred(error); }, Qt::QueuedConnection);
}
