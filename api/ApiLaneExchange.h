#pragma once

// One HTTP/1.1 exchange over a connection of its own (plain or TLS), run on the thread the object
// lives on (the transfer lane): a multipart/form-data POST of one file, or a GET whose answer's
// body goes into a file.
//
// Qt's network access manager moves a body between the thread of the reply and its HTTP thread in
// small pieces, one queued round trip between two threads each: that hand-over, not the
// connection, set the pace of a large transfer. The exchange reads and writes its socket itself in
// large pieces, so the bytes cross no thread between the kernel and the file.
//
// Upload: the body is what QHttpMultiPart writes for one part: the boundary line, the part's
// headers, the file, the closing boundary, refilled into the socket's buffer as it drains.
// Download: the answer's body (whatever its status) is written into the given file as it arrives.
// Either request carries the headers of the given request (authorization, user agent...) and its
// TLS configuration (its CA certificates, peer verification; the host name is checked).
//
// The answer (status, headers; the body by length, chunks or until the close) is told once by
// sig_Finished, with the error the network access manager would have given for it. Abort() closes
// the connection at once and tells nothing.

#include "api/ApiTransferEnd.h"

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QVariant>
#include <QtNetwork/QAbstractSocket>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <memory>

class ApiTlsChannel;
class QFile;
class QIODevice;
class QTcpSocket;

class ApiLaneExchange : public QObject
{
    Q_OBJECT

public:
    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    // How the exchange ended, as the network access manager reports it; `body` is the answer's
    // body of an upload (a download's is in its file).
    struct Outcome : ApiTransferEnd
    {
        QByteArray body;
    };

    // Bytes of the file read and written per piece, and the most the socket may hold unsent. Over
    // the TLS socket (used through a proxy) both stay small: the TLS socket runs all its unsent bytes through OpenSSL and copies the
    // growing encrypted backlog on every write, so a large backlog costs far more than it saves
    // (a 1 MiB backlog ran at 22 MiB/s, a 64 KiB one at 250 MiB/s on loopback). The TLS channel
    // (HTTPS without a proxy) holds nothing but the rest of a piece the socket did not take.
    static constexpr qint64 kPieceBytes = 256 * 1024;
    static constexpr qint64 kQueuedBytes = 1024 * 1024;
    static constexpr qint64 kTlsPieceBytes = 32 * 1024;
    static constexpr qint64 kTlsQueuedBytes = 64 * 1024;
    // An upload's answer longer than this is refused (it is a short JSON text).
    static constexpr qint64 kMaxAnswerBytes = 64 * 1024 * 1024;
    // A download reads at most this much of its socket per write to its file, and its socket
    // holds at most this many bytes received and not yet read.
    static constexpr qint64 kReceiveBytes = 1024 * 1024;
    static constexpr qint64 kSocketBufferBytes = 4 * 1024 * 1024;

    // Upload: `file` is open for reading; the body is its bytes from the start up to its size now.
    ApiLaneExchange(const QNetworkRequest& request, std::shared_ptr<QFile> file, const HeaderList& partHeaders,
                    QObject* parent = nullptr);
    // Download: a GET of the request; the answer's body goes into `sink`, open for writing.
    ApiLaneExchange(const QNetworkRequest& request, std::shared_ptr<QFile> sink, QObject* parent = nullptr);
    ~ApiLaneExchange() override;

    void Start();
    // Closes the connection; nothing is told afterwards.
    void Abort();
    const Outcome& Result() const { return outcome_; }
    // Download: every byte of the body received was written and the file flushed (known at the end).
    bool SinkWritten() const { return sinkWritten_; }

    // The body's framing for one part with these headers (exposed for the tests of its form).
    static QByteArray PartHead(const QByteArray& boundary, const HeaderList& partHeaders);
    static QByteArray PartTail(const QByteArray& boundary);
    // The error the network access manager gives for an HTTP status (NoError below 400).
    static QNetworkReply::NetworkError StatusError(int status);

signals:
    // Body bytes sent (upload) or received (download; total -1 while unknown) of the total; at most
    // about ten a second besides the first and the last.
    void sig_Progress(qint64 done, qint64 total);
    void sig_Finished();

private:
    QByteArray RequestHead(const QByteArray& verb) const;
    // The answer's body bytes: into the sink (download) or the outcome (upload).
    bool TakeBody(const char* data, qint64 size);
    // Download: reads what the socket holds straight into the sink while the body is plain bytes.
    void ReceiveIntoSink();
    // The TCP connection of an HTTPS exchange without a proxy stands: TLS begins on it.
    void OnTcpConnected();
    void OnConnected();
    // Closes the connection without telling anything.
    void DropConnection();
    void Pump();
    void OnWritten(qint64 bytes);
    void OnReadyRead();
    void OnSocketError(QAbstractSocket::SocketError error);
    void OnDisconnected();
    // Reads what the socket has into the answer; true once the answer is whole.
    bool ParseAnswer();
    bool ParseHead();
    bool ParseChunks();
    void Fail(QNetworkReply::NetworkError error, const QString& text);
    void Succeed();
    void End();
    void Report();

    QNetworkRequest request_;
    std::shared_ptr<QFile> file_;
    std::shared_ptr<QFile> sink_;
    bool sinkFailed_ = false;
    bool sinkWritten_ = false;
    qint64 received_ = 0;  // of the answer's body
    QByteArray receiving_;  // download: the piece read from the socket
    QTcpSocket* socket_ = nullptr;       // the connection, until a TLS channel takes it over
    ApiTlsChannel* channel_ = nullptr;   // HTTPS without a proxy: TLS on OpenSSL directly
    QIODevice* io_ = nullptr;            // the one of them that carries the bytes
    bool tls_ = false;
    QByteArray head_;     // request line, headers, the part's head
    qint64 requestHeadBytes_ = 0;  // of head_, before the body
    QByteArray piece_;    // the file's piece being written
    QByteArray tail_;     // the closing boundary
    qint64 bodyTotal_ = 0;
    qint64 fileTotal_ = 0;
    qint64 fileRead_ = 0;
    qint64 queued_ = 0;   // of head, file and tail, given to the socket
    qint64 written_ = 0;  // of those, written by the socket
    bool tailQueued_ = false;
    bool connected_ = false;
    QElapsedTimer reportClock_;
    bool reported_ = false;
    qint64 lastReported_ = -1;

    QByteArray in_;       // received, not yet taken
    bool headDone_ = false;
    int status_ = 0;
    qint64 contentLength_ = -1;
    bool chunked_ = false;
    bool untilClose_ = false;
    qint64 chunkLeft_ = -1;  // chunked: bytes left of the current chunk; -1 before its size line
    bool ended_ = false;
    Outcome outcome_;
};
