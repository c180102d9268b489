/*
 * Carries one HTTP/1.1 exchange over a connection of its own: an upload POSTs a file as a single
 * multipart part, and a download GETs an answer whose body goes straight into an open file. Start
 * picks plain TCP, a TLS socket through a proxy, or ApiTlsChannel once TCP stands. Pump feeds the
 * head, the file pieces and the tail while little is unsent. OnReadyRead parses the status line,
 * the headers and a body that has a length, is chunked or runs until close. Fail and Succeed reach
 * End at most once; End drops the connection, closes the sink and emits sig_Finished.
 */
#include "api/ApiLaneExchange.h"

#include "api/ApiTlsChannel.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkProxy>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpSocket>

#include <fcntl.h>

namespace {

// At most this many bytes of an answer's status line and headers.
constexpr int kMaxAnswerHeadBytes = 1024 * 1024;
// Progress is told at most this often (as Qt's own replies do), besides the first and the last.
constexpr qint64 kSenderReportMs = 100;

// Maps the socket errors that have a reply counterpart; every other socket error becomes
// UnknownNetworkError.
QNetworkReply::NetworkError SocketErrorToReply(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case QAbstractSocket::ProxyConnectionRefusedError:
        return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError:
        return QNetworkReply::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return QNetworkReply::ProxyTimeoutError;
    case QAbstractSocket::ProxyNotFoundError:
        return QNetworkReply::ProxyNotFoundError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

// Builds the request head and the part head up front, so Content-Length is known before anything
// is sent: the body is the part head plus the file size plus the tail. A file that is not open
// counts as zero bytes, and Start then fails the exchange.
ApiLaneExchange::ApiLaneExchange(const QNetworkRequest& request, std::shared_ptr<QFile> file,
                                 const HeaderList& partHeaders, QObject* parent)
    : QObject(parent), request_(request), file_(std::move(file))
{
    // Two random 64-bit numbers in base 36 make the boundary unlikely to occur within the file's
    // bytes.
    const QByteArray boundary = "boundary_.oOo._" +
                                QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                                QByteArray::number(QRandomGenerator::system()->generate64(), 36);
    const QByteArray partHead = PartHead(boundary, partHeaders);
    tail_ = PartTail(boundary);
    fileTotal_ = file_ && file_->isOpen() ? file_->size() : 0;
    bodyTotal_ = partHead.size() + fileTotal_ + tail_.size();

    QByteArray head = RequestHead("POST");
    head += "Content-Type: multipart/form-data; boundary=\"" + boundary + "\"\r\nMIME-Version: 1.0\r\n";
    head += "Content-Length: " + QByteArray::number(bodyTotal_) + "\r\nConnection: close\r\n\r\n";
    // The size of the request head alone, without the part head; Report subtracts it from the
    // bytes written so that upload progress counts only the body.
    requestHeadBytes_ = head.size();
    head_ = head + partHead;
}

ApiLaneExchange::ApiLaneExchange(const QNetworkRequest& request, std::shared_ptr<QFile> sink, QObject* parent)
    : QObject(parent), request_(request), sink_(std::move(sink))
{
    head_ = RequestHead("GET") + "Connection: close\r\n\r\n";
    requestHeadBytes_ = head_.size();
}

QByteArray ApiLaneExchange::RequestHead(const QByteArray& verb) const
{
    const QUrl url = request_.url();
    // Only the path and query remain; an empty target, as for a URL with no path, becomes "/".
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal contains colons, so it goes in brackets in the Host header.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    // The port is written only when it is not the scheme's default: https on 8443 gives host:8443,
    // while https on 443 gives just host.
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    QByteArray head = verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    // The body's own headers are the exchange's (an upload's form, a download has none).
    for (const QByteArray& name : request_.rawHeaderList()) {
        const QByteArray lower = name.toLower();
        // Headers the exchange writes itself are skipped. An upload also drops the request's
        // Content-Type because its multipart type is added in the constructor; a download keeps
        // it.
        if (lower == "host" || lower == "content-length" || lower == "connection"
            || (lower == "content-type" && !sink_))
            continue;
        head += name + ": " + request_.rawHeader(name) + "\r\n";
    }
    return head;
}

ApiLaneExchange::~ApiLaneExchange()
{
    DropConnection();
}

void ApiLaneExchange::DropConnection()
{
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    if (channel_) {
        channel_->disconnect(this);
        channel_->abort();
    }
}

QByteArray ApiLaneExchange::PartHead(const QByteArray& boundary, const HeaderList& partHeaders)
{
    QByteArray head = "--" + boundary + "\r\n";
    for (const auto& header : partHeaders)
        head += header.first + ": " + header.second + "\r\n";
    return head + "\r\n";
}

QByteArray ApiLaneExchange::PartTail(const QByteArray& boundary)
{
    return "\r\n--" + boundary + "--\r\n";
}

// Maps an answer's status to the error that Succeed reports. Named cases come first. Any other
// status above 500 gives UnknownServerError, any other from 400 up gives UnknownContentError, and
// anything below 400 gives NoError. For example, 302 gives NoError and 499 gives
// UnknownContentError.
QNetworkReply::NetworkError ApiLaneExchange::StatusError(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        if (status > 500)
            return QNetworkReply::UnknownServerError;
        if (status >= 400)
            return QNetworkReply::UnknownContentError;
        return QNetworkReply::NoError;
    }
}

void ApiLaneExchange::Start()
{
    const QUrl url = request_.url();
    // An upload needs an open file to read and a download an open sink; if either is missing, the
    // exchange fails before any connection is made.
    if (sink_ ? !sink_->isOpen() : !file_ || !file_->isOpen()) {
        Fail(QNetworkReply::UnknownNetworkError,
             sink_ ? tr("The file to download into cannot be written") : tr("The file to upload cannot be read"));
        return;
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        Fail(QNetworkReply::ProtocolUnknownError, tr("Protocol \"%1\" is unknown").arg(url.scheme()));
        return;
    }
    tls_ = url.scheme() == QLatin1String("https");
    // Without an explicit port in the URL, 443 is used for https and 80 for http.
    const quint16 port = quint16(url.port(tls_ ? 443 : 80));
    // Without a proxy TLS runs on OpenSSL directly (ApiTlsChannel) once the TCP connection stands;
    // through a proxy the TLS socket does it all.
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url.host(), port, QString(), QNetworkProxyQuery::TcpSocket));
    // Only the first proxy the factory offers is considered.
    const bool direct = proxies.isEmpty() || proxies.first().type() == QNetworkProxy::NoProxy;
    if (tls_ && !direct) {
        auto* ssl = new QSslSocket(this);
        ssl->setSslConfiguration(request_.sslConfiguration());
        connect(ssl, &QSslSocket::encrypted, this, &ApiLaneExchange::OnConnected);
        // Pump also runs when encrypted bytes have gone out, since unsent() counts those as well.
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, [this] { Pump(); });
        socket_ = ssl;
    } else {
        socket_ = new QTcpSocket(this);
        if (direct)
            socket_->setProxy(QNetworkProxy::NoProxy);
        connect(socket_, &QTcpSocket::connected, this,
                tls_ ? &ApiLaneExchange::OnTcpConnected : &ApiLaneExchange::OnConnected);
    }
    io_ = socket_;
    // A download's bytes wait in the kernel, not in memory, while the file takes them.
    if (sink_)
        socket_->setReadBufferSize(kSocketBufferBytes);
    connect(socket_, &QTcpSocket::bytesWritten, this, &ApiLaneExchange::OnWritten);
    connect(socket_, &QTcpSocket::readyRead, this, &ApiLaneExchange::OnReadyRead);
    connect(socket_, &QTcpSocket::errorOccurred, this, &ApiLaneExchange::OnSocketError);
    connect(socket_, &QTcpSocket::disconnected, this, &ApiLaneExchange::OnDisconnected);
    // Only the proxy path created a QSslSocket; a direct https connection starts as plain TCP.
    if (socket_->inherits("QSslSocket"))
        static_cast<QSslSocket*>(socket_)->connectToHostEncrypted(url.host(), port);
    else
        socket_->connectToHost(url.host(), port);
}

void ApiLaneExchange::OnTcpConnected()
{
    // The connection goes over to the TLS channel: its own descriptor, the socket's closed.
    const int descriptor = fcntl(int(socket_->socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    socket_->disconnect(this);
    socket_->abort();
    // The socket is removed with deleteLater rather than delete, because this runs inside the
    // socket's own connected signal.
    socket_->deleteLater();
    socket_ = nullptr;
    io_ = nullptr;
    if (descriptor < 0) {
        Fail(QNetworkReply::UnknownNetworkError, tr("The connection cannot be taken over"));
        return;
    }
    channel_ = new ApiTlsChannel(descriptor, this);
    io_ = channel_;
    connect(channel_, &ApiTlsChannel::encrypted, this, &ApiLaneExchange::OnConnected);
    connect(channel_, &ApiTlsChannel::bytesWritten, this, &ApiLaneExchange::OnWritten);
    connect(channel_, &ApiTlsChannel::readyRead, this, &ApiLaneExchange::OnReadyRead);
    connect(channel_, &ApiTlsChannel::errorOccurred, this, &ApiLaneExchange::OnSocketError);
    connect(channel_, &ApiTlsChannel::disconnected, this, &ApiLaneExchange::OnDisconnected);
    // If the channel cannot start, the exchange ends with the channel's error text; otherwise
    // OnConnected follows the channel's encrypted signal.
    if (!channel_->StartClient(request_.sslConfiguration(), request_.url().host()))
        Fail(QNetworkReply::SslHandshakeFailedError, channel_->errorString());
}

void ApiLaneExchange::Abort()
{
    // Setting ended_ first makes any later Fail or Succeed do nothing, so an aborted exchange
    // never emits sig_Finished.
    ended_ = true;
    DropConnection();
}

void ApiLaneExchange::OnConnected()
{
    connected_ = true;
    // The report clock starts here, so the first throttle interval counts from the connection.
    reportClock_.start();
    Pump();
}

void ApiLaneExchange::Pump()
{
    // Nothing is written before the connection stands, and nothing more after the end.
    if (ended_ || !connected_)
        return;
    // The TLS socket (through a proxy) wants small pieces; the TLS channel takes them as TCP does.
    auto* sslSocket = tls_ ? qobject_cast<QSslSocket*>(socket_) : nullptr;
    const auto unsent = [this, sslSocket] {
        qint64 bytes = io_->bytesToWrite();
        if (sslSocket)
            bytes += sslSocket->encryptedBytesToWrite();
        return bytes;
    };
    const qint64 pieceBytes = sslSocket ? kTlsPieceBytes : kPieceBytes;
    // The TLS channel encrypts a piece straight into the socket while nothing waits before it and
    // keeps only what the socket did not take: the next piece is read once that rest has gone.
    const qint64 queuedBytes = sslSocket ? kTlsQueuedBytes : channel_ ? 1 : kQueuedBytes;
    // Each turn queues one piece: the head first (while queued_ is 0), then the file pieces, then
    // the tail. The loop stops when the tail is queued or enough bytes are unsent.
    while (!tailQueued_ && unsent() < queuedBytes) {
        if (queued_ == 0) {
            io_->write(head_);
            queued_ += head_.size();
        } else if (fileRead_ < fileTotal_) {
            // The piece buffer is kept between calls and resized only when the piece size changes.
            if (piece_.size() != pieceBytes)
                piece_.resize(int(pieceBytes));
            // Never reads past the size taken at construction, so the body matches the
            // Content-Length that was sent.
            const qint64 got = file_->read(piece_.data(), qMin(pieceBytes, fileTotal_ - fileRead_));
            if (got <= 0) {
                // The file ended before its size (or could not be read): the body would be cut short.
                Fail(QNetworkReply::UnknownNetworkError, tr("The file to upload cannot be read"));
                return;
            }
            io_->write(piece_.constData(), got);
            fileRead_ += got;
            queued_ += got;
        } else {
            if (!tail_.isEmpty())
                io_->write(tail_);
            queued_ += tail_.size();
            tailQueued_ = true;
            // The tail ends the writes, so the piece buffer is freed.
            piece_ = QByteArray();
        }
    }
}

void ApiLaneExchange::OnWritten(qint64 bytes)
{
    // Counts every byte the connection reports written, request head included. Only uploads report
    // progress from this count; downloads report from the bytes received.
    written_ += bytes;
    if (!sink_)
        Report();
    Pump();
}

void ApiLaneExchange::Report()
{
    const qint64 total = sink_ ? contentLength_ : bodyTotal_;
    // Upload progress is the body share of the bytes written, clamped to 0..bodyTotal_. For
    // example, with a 200-byte head and a 1000-byte body, 150 bytes written gives 0 and 1200 gives
    // 1000.
    const qint64 done = sink_ ? received_ : qBound<qint64>(0, written_ - requestHeadBytes_, bodyTotal_);
    // A value that has not changed is never told again.
    if (done == lastReported_)
        return;
    // While lastReported_ is negative (nothing told yet), or when done reaches total, the report
    // goes out at once; otherwise it waits until kSenderReportMs have passed since the last one.
    if (lastReported_ >= 0 && done != total && reportClock_.elapsed() < kSenderReportMs)
        return;
    lastReported_ = done;
    reportClock_.restart();
    emit sig_Progress(done, total);
}

void ApiLaneExchange::OnReadyRead()
{
    if (ended_)
        return;
    // Fast path for a download whose head is parsed, whose body has a length or runs until close,
    // and with nothing left in in_: the bytes go from the connection into the file without passing
    // through in_.
    if (sink_ && headDone_ && !chunked_ && in_.isEmpty()) {
        ReceiveIntoSink();
        // A body of known length is complete once received_ reaches Content-Length; an until-close
        // body waits for the connection to end.
        if (!untilClose_ && received_ >= contentLength_)
            Succeed();
        return;
    }
    // Otherwise everything available is added to in_ and parsed; a true result means the whole
    // answer has arrived.
    in_ += io_->readAll();
    if (ParseAnswer())
        Succeed();
}

void ApiLaneExchange::ReceiveIntoSink()
{
    if (receiving_.size() != kReceiveBytes)
        receiving_.resize(int(kReceiveBytes));
    while (!ended_) {
        // Reads at most the remaining length, so bytes beyond the body never reach the file; an
        // until-close body reads as much as the buffer holds.
        const qint64 wanted = untilClose_ ? kReceiveBytes : qMin(kReceiveBytes, contentLength_ - received_);
        if (wanted <= 0)
            return;
        const qint64 got = io_->read(receiving_.data(), wanted);
        // Stops when the connection has nothing more for now; the next readyRead carries on.
        if (got <= 0)
            return;
        TakeBody(receiving_.constData(), got);
    }
}

bool ApiLaneExchange::TakeBody(const char* data, qint64 size)
{
    // An empty slice changes nothing; ParseAnswer may pass zero bytes.
    if (size <= 0)
        return true;
    if (sink_) {
        received_ += size;
        // After a failed write the rest is still read (and dropped): the end tells the failure.
        if (!sinkFailed_ && sink_->write(data, size) != size)
            sinkFailed_ = true;
        Report();
        return true;
    }
    // An answer kept in memory is capped at kMaxAnswerBytes. Going past the cap ends the exchange
    // and returns false, so the callers stop parsing.
    if (received_ + size > kMaxAnswerBytes) {
        Fail(QNetworkReply::ProtocolFailure, tr("The answer is too long"));
        return false;
    }
    received_ += size;
    outcome_.body.append(data, int(size));
    return true;
}

void ApiLaneExchange::OnSocketError(QAbstractSocket::SocketError error)
{
    if (ended_)
        return;
    // Bytes still waiting are parsed first, because the answer may already be complete when the
    // peer closes.
    in_ += io_->readAll();
    // A body that runs until close ends successfully when the peer closes after the head has been
    // parsed.
    if (ParseAnswer() || (headDone_ && untilClose_ && error == QAbstractSocket::RemoteHostClosedError)) {
        Succeed();
        return;
    }
    // ParseAnswer may already have failed the exchange; in that case its error stands.
    if (!ended_)
        Fail(SocketErrorToReply(error), io_->errorString());
}

void ApiLaneExchange::OnDisconnected()
{
    if (!ended_)
        OnSocketError(QAbstractSocket::RemoteHostClosedError);
}

bool ApiLaneExchange::ParseAnswer()
{
    // The head is parsed only once; later calls go straight to the body.
    if (!headDone_ && !ParseHead())
        return false;
    if (chunked_)
        return ParseChunks();
    if (untilClose_) {
        // Until close, everything received is body, and the answer ends only with the connection.
        TakeBody(in_.constData(), in_.size());
        in_.clear();
        return false;
    }
    // Bytes beyond Content-Length stay in in_ and are never taken as body.
    const qint64 take = qMin<qint64>(contentLength_ - received_, in_.size());
    if (!TakeBody(in_.constData(), take))
        return false;
    in_.remove(0, int(take));
    return received_ >= contentLength_;
}

bool ApiLaneExchange::ParseHead()
{
    for (;;) {
        // Waits for the blank line that ends the head; until it arrives, a buffer larger than
        // kMaxAnswerHeadBytes fails the exchange.
        const int end = in_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (in_.size() > kMaxAnswerHeadBytes)
                Fail(QNetworkReply::ProtocolFailure, tr("The answer's headers are too long"));
            return false;
        }
        const QList<QByteArray> lines = in_.left(end).split('\n');
        in_.remove(0, end + 4);
        const QByteArray statusLine = lines.first().trimmed();
        const int firstSpace = statusLine.indexOf(' ');
        bool ok = false;
        // The three characters after the first space are the status: "HTTP/1.1 404 Not Found"
        // gives 404.
        const int status = firstSpace > 0 ? statusLine.mid(firstSpace + 1, 3).toInt(&ok) : 0;
        if (!statusLine.startsWith("HTTP/1.") || !ok || status < 100) {
            Fail(QNetworkReply::ProtocolFailure, tr("The answer is not HTTP"));
            return false;
        }
        if (status < 200)
            continue;  // an interim answer (100 Continue): the real one follows
        status_ = status;
        outcome_.status = status;
        // The reason starts after the space, the three digits and one more space, which firstSpace
        // + 5 skips.
        outcome_.reason = QString::fromLatin1(statusLine.mid(firstSpace + 5).trimmed());
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            bool merged = false;
            for (auto& header : outcome_.headers) {
                if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
                    // A repeated header is joined to the first with a comma: two lines "X: a" and
                    // "X: b" become "a, b".
                    header.second += ", " + value;
                    merged = true;
                    break;
                }
            }
            if (!merged)
                outcome_.headers.append({name, value});
            const QByteArray lower = name.toLower();
            if (lower == "content-length") {
                contentLength_ = value.toLongLong(&ok);
                // A length that is not a number, or is negative, fails the exchange. A length
                // above kMaxAnswerBytes fails only an in-memory answer; a download accepts it.
                if (!ok || contentLength_ < 0 || (!sink_ && contentLength_ > kMaxAnswerBytes)) {
                    Fail(QNetworkReply::ProtocolFailure, tr("The answer's length is not acceptable"));
                    return false;
                }
            } else if (lower == "transfer-encoding" && value.toLower().contains("chunked")) {
                chunked_ = true;
            }
        }
        // Answers with these statuses carry no body, whatever their headers say.
        if (status_ == 204 || status_ == 304)
            contentLength_ = 0;
        // With neither chunking nor a length (contentLength_ still negative), the body runs until
        // the connection closes.
        untilClose_ = !chunked_ && contentLength_ < 0;
        headDone_ = true;
        return true;
    }
}

bool ApiLaneExchange::ParseChunks()
{
    for (;;) {
        // A negative chunkLeft_ means the next item is a chunk-size line.
        if (chunkLeft_ < 0) {
            const int lineEnd = in_.indexOf("\r\n");
            if (lineEnd < 0)
                return false;
            QByteArray sizeText = in_.left(lineEnd);
            const int extension = sizeText.indexOf(';');
            if (extension >= 0)
                sizeText.truncate(extension);
            bool ok = false;
            // The size is hexadecimal: "1a" gives 26 bytes, and any extension after ';' has
            // already been cut off.
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            in_.remove(0, lineEnd + 2);
            // The size line is consumed even when it fails; for an in-memory answer the cap
            // applies across all chunks together.
            if (!ok || size < 0 || (!sink_ && received_ + size > kMaxAnswerBytes)) {
                Fail(QNetworkReply::ProtocolFailure, tr("The answer's chunks are not acceptable"));
                return false;
            }
            if (size == 0)
                return true;  // the last chunk (trailers, if any, are not needed)
            chunkLeft_ = size;
        }
        if (chunkLeft_ > 0) {
            const qint64 take = qMin<qint64>(chunkLeft_, in_.size());
            if (!TakeBody(in_.constData(), take))
                return false;
            in_.remove(0, int(take));
            chunkLeft_ -= take;
            if (chunkLeft_ > 0)
                return false;
        }
        // Waits until the line break after the chunk's data has arrived.
        if (in_.size() < 2)
            return false;
        in_.remove(0, 2);  // the chunk's closing line break
        chunkLeft_ = -1;
    }
}

void ApiLaneExchange::Fail(QNetworkReply::NetworkError error, const QString& text)
{
    // Only the first end counts; a later Fail or Succeed changes nothing.
    if (ended_)
        return;
    outcome_.error = error;
    outcome_.errorText = text;
    End();
}

void ApiLaneExchange::Succeed()
{
    if (ended_)
        return;
    if (sink_ && contentLength_ < 0)
        emit sig_Progress(received_, received_);  // as Qt's replies end a download of unknown length
    // A complete answer with a 4xx or 5xx status still ends with an error, whose text names the
    // URL and the server's reason.
    outcome_.error = StatusError(status_);
    if (outcome_.error != QNetworkReply::NoError)
        outcome_.errorText = tr("Error transferring %1 - server replied: %2")
                                 .arg(request_.url().toString(), outcome_.reason.toString());
    End();
}

void ApiLaneExchange::End()
{
    ended_ = true;
    DropConnection();
    // Releases the upload's file; the sink is flushed and closed so that SinkWritten can tell
    // whether every byte reached it.
    file_.reset();
    if (sink_) {
        // True only if no write failed, the flush succeeded and the file reports no error.
        sinkWritten_ = !sinkFailed_ && sink_->flush() && sink_->error() == QFileDevice::NoError;
        sink_->close();
    }
    // Emitted after the connection is dropped and the file closed, so the receiver can use the
    // file at once.
    emit sig_Finished();
}
