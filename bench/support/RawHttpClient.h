#pragma once

// The transfer benchmarks' raw baseline: the same exchange with the same service as the library's,
// made by a minimal client on plain sockets (OpenSSL driven directly for HTTPS, verifying the
// service's certificate against its CA file and the host name), no Qt network classes. An upload
// is one multipart/form-data POST with the part "files[]" read from the file in 256 KiB pieces; a
// download is a GET whose body is written into a file in pieces of up to 1 MiB as it arrives (as
// the library does; OpenSSL reads ahead 256 KiB, as the library's TLS does). The
// time runs from the connect to the last byte of the answer.

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace RawHttpClient {

struct Target
{
    quint16 port = 0;
    bool tls = false;
    QString caFile;              // HTTPS: the only authority trusted
    QByteArray authorization;    // the Authorization header's value
};

// One connection to localhost:port, plain or TLS.
class Connection
{
public:
    ~Connection()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        if (ctx_)
            SSL_CTX_free(ctx_);
        if (fd_ >= 0)
            close(fd_);
    }

    bool Open(const Target& target)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(target.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            return false;
        const int on = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
        if (!target.tls)
            return true;
        ctx_ = SSL_CTX_new(TLS_client_method());
        if (!ctx_ || SSL_CTX_load_verify_locations(ctx_, target.caFile.toLocal8Bit().constData(), nullptr) != 1)
            return false;
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_read_ahead(ctx_, 1);
        SSL_CTX_set_default_read_buffer_len(ctx_, 256 * 1024);
        ssl_ = SSL_new(ctx_);
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1 || SSL_set_tlsext_host_name(ssl_, "localhost") != 1 ||
            SSL_set1_host(ssl_, "localhost") != 1)
            return false;
        return SSL_connect(ssl_) == 1;
    }

    bool Send(const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ssl_ ? SSL_write(ssl_, data, int(size)) : write(fd_, data, size);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    ssize_t Receive(char* data, size_t size)
    {
        if (ssl_) {
            const int n = SSL_read(ssl_, data, int(size));
            return n > 0 ? n : 0;
        }
        const ssize_t n = read(fd_, data, size);
        return n > 0 ? n : 0;
    }

private:
    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
};

inline QByteArray RequestHead(const QByteArray& verb, const QByteArray& path, const Target& target)
{
    return verb + ' ' + path + " HTTP/1.1\r\nHost: localhost:" + QByteArray::number(target.port) +
           "\r\nAuthorization: " + target.authorization + "\r\n";
}

// Reads the answer's status line and headers; `rest` gets the body bytes read with them. The
// status, or 0; `length` the Content-Length (-1 when absent).
inline int ReadAnswerHead(Connection& connection, QByteArray& rest, qint64& length)
{
    QByteArray in;
    char buffer[16384];
    int end = -1;
    while ((end = in.indexOf("\r\n\r\n")) < 0) {
        const ssize_t n = connection.Receive(buffer, sizeof(buffer));
        if (n <= 0 || in.size() > (1 << 20))
            return 0;
        in.append(buffer, int(n));
    }
    const QList<QByteArray> lines = in.left(end).split('\n');
    rest = in.mid(end + 4);
    length = -1;
    for (const QByteArray& line : lines) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    return lines.first().mid(9, 3).toInt();
}

inline double MiBps(qint64 bytes, qint64 ns)
{
    return ns > 0 ? double(bytes) / 1048576.0 / (double(ns) / 1e9) : 0.0;
}

// Uploads `file` (its first `bytes`) to `path`; MiB/s of `bytes`, 0 when the service did not
// answer 200.
inline double UploadMiBps(const Target& target, const QByteArray& path, const QString& file, qint64 bytes)
{
    const int in = open(QFile::encodeName(file).constData(), O_RDONLY);
    if (in < 0)
        return 0;
    const QByteArray boundary = "boundary_.oOo._rawbaseline";
    const QByteArray partHead = "--" + boundary +
                                "\r\nContent-Type: application/octet-stream\r\n"
                                "Content-Disposition: form-data; name=\"files[]\"; filename=\"raw.bin\"\r\n\r\n";
    const QByteArray tail = "\r\n--" + boundary + "--\r\n";
    const qint64 total = partHead.size() + bytes + tail.size();
    const QByteArray head = RequestHead("POST", path, target) +
                            "Content-Type: multipart/form-data; boundary=\"" + boundary + "\"\r\nMIME-Version: 1.0\r\n"
                            "Content-Length: " + QByteArray::number(total) + "\r\nConnection: close\r\n\r\n" + partHead;
    QElapsedTimer clock;
    clock.start();
    Connection connection;
    bool ok = connection.Open(target) && connection.Send(head.constData(), size_t(head.size()));
    std::vector<char> piece(256 * 1024);
    for (qint64 sent = 0; ok && sent < bytes;) {
        const ssize_t got = read(in, piece.data(), size_t(qMin<qint64>(qint64(piece.size()), bytes - sent)));
        ok = got > 0 && connection.Send(piece.data(), size_t(got));
        sent += got;
    }
    close(in);
    ok = ok && connection.Send(tail.constData(), size_t(tail.size()));
    QByteArray rest;
    qint64 length = -1;
    if (!ok || ReadAnswerHead(connection, rest, length) != 200)
        return 0;
    char buffer[4096];
    while ((length < 0 || rest.size() < length) && rest.size() < (1 << 20)) {
        const ssize_t n = connection.Receive(buffer, sizeof(buffer));
        if (n <= 0)
            break;
        rest.append(buffer, int(n));
    }
    return MiBps(bytes, clock.nsecsElapsed());
}

// Downloads `path` into the file `sinkPath` (made anew, removed afterwards); MiB/s of the body,
// 0 when the answer was not 200 with all its `bytes`.
inline double DownloadMiBps(const Target& target, const QByteArray& path, const QString& sinkPath, qint64 bytes)
{
    const QByteArray head = RequestHead("GET", path, target) + "Connection: close\r\n\r\n";
    QElapsedTimer clock;
    clock.start();
    Connection connection;
    QByteArray rest;
    qint64 length = -1;
    if (!connection.Open(target) || !connection.Send(head.constData(), size_t(head.size())) ||
        ReadAnswerHead(connection, rest, length) != 200)
        return 0;
    const int out = open(QFile::encodeName(sinkPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0)
        return 0;
    qint64 received = rest.size();
    bool ok = write(out, rest.constData(), size_t(rest.size())) == rest.size();
    // Pieces of up to 1 MiB, each filled before it is written (one TLS read gives one record).
    std::vector<char> piece(1024 * 1024);
    bool open = true;
    while (ok && open && (length < 0 || received < length)) {
        size_t filled = 0;
        const size_t wanted = length < 0 ? piece.size() : size_t(qMin<qint64>(qint64(piece.size()), length - received));
        while (filled < wanted) {
            const ssize_t n = connection.Receive(piece.data() + filled, wanted - filled);
            if (n <= 0) {
                open = false;
                break;
            }
            filled += size_t(n);
        }
        ok = write(out, piece.data(), filled) == ssize_t(filled);
        received += qint64(filled);
    }
    ok = close(out) == 0 && ok;
    const qint64 ns = clock.nsecsElapsed();
    unlink(QFile::encodeName(sinkPath).constData());
    return ok && received == bytes ? MiBps(bytes, ns) : 0.0;
}

}  // namespace RawHttpClient
