/*
 * Runs a TLS relay on a loopback port, with all of its sockets living on a worker thread. Each
 * client sends one line, "key/token\r\n", which ReadLine checks against the state's relays and
 * tokens and records. Under the current script the relay then stays silent, answers "0" and
 * closes, parks the client in waiting, or hands it with the earlier client of the same key to
 * Pair. Pair answers both sides, after which Pump copies bytes each way, capped by kMaxBuffered
 * and resumed from bytesWritten. Other threads set scripts and delays, and read the recorded
 * lines, through the mutex and atomics.
 */
#include "localservice/RelayService.h"

#include "localservice/ServiceState.h"
#include "localservice/TestCertificateAuthority.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>

#include <atomic>
#include <functional>
#include <mutex>

namespace {

// A line that reaches this many bytes without CRLF is refused with "0" and recorded with an empty
// key.
constexpr int kMaxLine = 512;
// Piping into a socket pauses while it holds this much unsent data, and resumes when its
// bytesWritten fires.
constexpr qint64 kMaxBuffered = 1024 * 1024;
// Used as each socket's read buffer size, so while a receiver is slow the relay stops reading from
// the sender.
constexpr qint64 kReadChunk = 64 * 1024;
constexpr int kSplitPauseMs = 50;

// One client of the relay.
struct RelayClient
{
    // Bytes of the first line read so far, CRLF included.
    QByteArray line;
    bool lineRead = false;
    // The paired socket; the QPointer turns null when that socket is deleted.
    QPointer<QSslSocket> peer;
    QByteArray heldReply;  // sent in front of the first bytes piped to this client
    bool writing = false;  // a delayed piped write is on its way
};

class RelayServer : public QTcpServer
{
public:
    // QTcpServer would otherwise wrap the descriptor in a plain QTcpSocket; forwarding the raw
    // descriptor lets Accept build a QSslSocket on it.
    std::function<void(qintptr)> onIncoming;

protected:
    void incomingConnection(qintptr descriptor) override { onIncoming(descriptor); }
};

}  // namespace

struct RelayService::Private
{
    ServiceState* state = nullptr;
    QThread thread;
    QObject* worker = nullptr;  // lives in `thread`
    RelayServer* server = nullptr;
    quint16 port = 0;

    // Guards lines, script and lateMs; the counters are atomics and take no lock.
    mutable std::mutex mutex;
    QVector<Line> lines;
    Script script = Script::Normal;
    int lateMs = 0;
    std::atomic<int> pipeDelayMs{0};
    std::atomic<int> handshakes{0};
    std::atomic<int> connections{0};
    std::atomic<int> lateAnswers{0};
    std::function<void(const QString&)> log;

    struct Identity
    {
        QSslCertificate certificate;
        QSslKey key;
    };
    // normal comes from the test authority, untrusted from an unrelated authority generated in
    // Start, and wrongHost from the test authority but for another host name.
    Identity normal, untrusted, wrongHost;

    // Worker thread only.
    QHash<QString, QPointer<QSslSocket>> waiting;
    // One entry per socket, added in Accept and removed when the socket is destroyed.
    QHash<QSslSocket*, RelayClient> clients;

    // Returns null for a socket that has no entry in clients.
    RelayClient* ClientOf(QSslSocket* socket)
    {
        auto it = clients.find(socket);
        return it == clients.end() ? nullptr : &it.value();
    }

    void Accept(qintptr descriptor);
    void ReadLine(QSslSocket* socket);
    void Pair(QSslSocket* first, QSslSocket* second, Script script, int lateMs);
    void Answer(QSslSocket* socket, const QByteArray& reply, Script script);
    void Pump(QSslSocket* from, QSslSocket* to);
    void WriteTo(QSslSocket* to, const QByteArray& bytes);
    bool TokenValid(const QString& key, const QString& token) const;
    void Record(const QString& key, bool valid);
};

RelayService::RelayService(ServiceState* state) : d_(new Private)
{
    d_->state = state;
}

RelayService::~RelayService()
{
    Stop();
}

namespace {

bool IdentityFrom(const QByteArray& certificatePem, const QByteArray& keyPem, QSslCertificate* certificate,
                  QSslKey* key)
{
    *certificate = QSslCertificate(certificatePem, QSsl::Pem);
    *key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
    // Both parts must parse; the key is read as an EC key in PEM form.
    return !certificate->isNull() && !key->isNull();
}

}  // namespace

bool RelayService::Start(quint16 port, const TestCertificateAuthority& authority, QString* error)
{
    Stop();
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    TestCertificateAuthority other;
    QByteArray wrongCertificate, wrongKey;
    if (!IdentityFrom(authority.ServerCertificatePem(), authority.ServerKeyPem(), &d_->normal.certificate,
                      &d_->normal.key) ||
        !other.Generate() ||
        !IdentityFrom(other.ServerCertificatePem(), other.ServerKeyPem(), &d_->untrusted.certificate,
                      &d_->untrusted.key) ||
        !authority.IssueServerCertificate("DNS:wrong.example", &wrongCertificate, &wrongKey) ||
        !IdentityFrom(wrongCertificate, wrongKey, &d_->wrongHost.certificate, &d_->wrongHost.key))
        return fail(QStringLiteral("relay certificates"));
    // The worker object anchors the thread: the server and every socket are created as its
    // children there, and Stop finds the sockets through it.
    d_->worker = new QObject;
    d_->worker->moveToThread(&d_->thread);
    d_->thread.start();
    bool listening = false;
    Private* d = d_.get();
    // BlockingQueuedConnection waits for the lambda to finish, so listening, captured by
    // reference, is set before it is read; the server is created inside so it belongs to the
    // worker thread.
    QMetaObject::invokeMethod(
        d_->worker,
        [d, port, &listening] {
            d->server = new RelayServer;
            d->server->onIncoming = [d](qintptr descriptor) { d->Accept(descriptor); };
            listening = d->server->listen(QHostAddress::LocalHost, port);
            // With port 0 the system picks a free port, which serverPort reports.
            d->port = d->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        // Stop takes down the thread that was already started.
        Stop();
        return fail(QStringLiteral("relay port %1 not available").arg(port));
    }
    return true;
}

void RelayService::Stop()
{
    // Returns at once when no worker exists, either because Start never created one or because
    // Stop already ran.
    if (!d_->worker)
        return;
    Private* d = d_.get();
    QMetaObject::invokeMethod(
        d_->worker,
        [d] {
            delete d->server;
            d->server = nullptr;
            d->waiting.clear();
            d->clients.clear();
            // Every socket is a direct child of worker, so both waiting and paired clients are
            // caught here.
            const QList<QSslSocket*> sockets = d->worker->findChildren<QSslSocket*>(QString(), Qt::FindDirectChildrenOnly);
            // Disconnected first: an abort reports the disconnection at once, and its handler
            // would pump into a peer deleted earlier in this loop.
            for (QSslSocket* socket : sockets)
                socket->disconnect();
            for (QSslSocket* socket : sockets) {
                socket->abort();
                delete socket;
            }
            // The worker is deleted in its own thread before that thread is told to quit.
            delete d->worker;
            d->worker = nullptr;
        },
        Qt::BlockingQueuedConnection);
    d_->thread.quit();
    d_->thread.wait();
    d_->port = 0;
}

quint16 RelayService::Port() const
{
    return d_->port;
}

void RelayService::SetScript(Script script, int lateMs)
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->script = script;
    d_->lateMs = lateMs;
}

void RelayService::SetPipeDelayMs(int delayMs)
{
    d_->pipeDelayMs = delayMs;
}

void RelayService::SetLog(std::function<void(const QString&)> log)
{
    d_->log = std::move(log);
}

QVector<RelayService::Line> RelayService::Lines() const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->lines;
}

void RelayService::ClearLines()
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->lines.clear();
}

bool RelayService::WaitForLines(int count, int timeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // processEvents runs the calling thread's own queued events while it waits, such as a client
    // under test living there; each round also sleeps 5 ms.
    while (Lines().size() < count) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

int RelayService::Handshakes() const
{
    return d_->handshakes;
}

int RelayService::LateAnswers() const
{
    return d_->lateAnswers;
}

int RelayService::Connections() const
{
    return d_->connections;
}

void RelayService::Private::Accept(qintptr descriptor)
{
    ++connections;
    Script current;
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = script;
    }
    // The certificate is chosen once per connection from the script at accept time, so a later
    // SetScript affects only new connections.
    const Identity& identity = current == Script::UntrustedCertificate   ? untrusted
                               : current == Script::WrongHostCertificate ? wrongHost
                                                                         : normal;
    // Parenting to worker keeps the socket in the worker thread and lets Stop find it.
    auto* socket = new QSslSocket(worker);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Transfers answer each frame before the next: nothing piped may wait for more bytes.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    clients.insert(socket, RelayClient());
    // Dropping the entry on destruction keeps clients from holding deleted sockets.
    QObject::connect(socket, &QObject::destroyed, worker, [this, socket] { clients.remove(socket); });
    socket->setReadBufferSize(kReadChunk);
    socket->setLocalCertificate(identity.certificate);
    socket->setPrivateKey(identity.key);
    // The relay does not ask clients for certificates.
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    QObject::connect(socket, &QSslSocket::encrypted, worker, [this] { ++handshakes; });
    // Until the line is complete, bytes go to ReadLine; after that they are piped to the peer, or
    // stay buffered while there is no peer yet.
    QObject::connect(socket, &QSslSocket::readyRead, worker, [this, socket] {
        RelayClient* client = ClientOf(socket);
        if (!client->lineRead)
            ReadLine(socket);
        else if (client->peer)
            Pump(socket, client->peer);
    });
    // Room freed on this socket lets the peer's buffered bytes flow into it again.
    QObject::connect(socket, &QSslSocket::bytesWritten, worker, [this, socket] {
        RelayClient* client = ClientOf(socket);
        if (client->peer)
            Pump(client->peer, socket);
    });
    QObject::connect(socket, &QSslSocket::disconnected, worker, [this, socket] {
        RelayClient* client = ClientOf(socket);
        // Entries for this socket, or for sockets already deleted, are dropped, so a later client
        // with that key waits instead of pairing with a gone one.
        for (auto it = waiting.begin(); it != waiting.end();) {
            if (it.value() == socket || !it.value())
                it = waiting.erase(it);
            else
                ++it;
        }
        // Bytes still buffered are forwarded before the peer is closed; disconnectFromHost lets
        // the peer's pending writes finish first.
        if (client->peer) {
            Pump(socket, client->peer);
            client->peer->disconnectFromHost();
        }
        // Deletion is deferred until this handler returns; the destroyed handler then removes the
        // clients entry.
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void RelayService::Private::ReadLine(QSslSocket* socket)
{
    RelayClient* client = ClientOf(socket);
    // Reading one byte at a time stops right after CRLF, so anything the client sent behind its
    // line stays in the socket to be piped.
    while (socket->bytesAvailable() > 0 && !client->lineRead) {
        char c = 0;
        socket->getChar(&c);
        client->line.append(c);
        if (client->line.endsWith("\r\n"))
            client->lineRead = true;
        else if (client->line.size() >= kMaxLine)
            break;
    }
    if (!client->lineRead) {
        if (client->line.size() >= kMaxLine) {
            Record(QString(), false);
            socket->write("0\r\n");
            socket->disconnectFromHost();
        }
        return;
    }
    // "abc/t1\r\n" gives key "abc" and token "t1"; "abc" alone or "/t1" is invalid, because the
    // slash must come after at least one character.
    const QString text = QString::fromUtf8(client->line.left(client->line.size() - 2));
    const int slash = text.indexOf(QLatin1Char('/'));
    const QString key = slash < 0 ? text : text.left(slash);
    const bool valid = slash > 0 && TokenValid(key, text.mid(slash + 1));
    Record(key, valid);
    Script current;
    int late;
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = script;
        late = lateMs;
    }
    // Silent keeps the connection open with no answer and no pairing.
    if (current == Script::Silent)
        return;
    if (!valid || current == Script::AnswerZero) {
        socket->write("0\r\n");
        socket->disconnectFromHost();
        return;
    }
    QPointer<QSslSocket> first = waiting.value(key);
    // The first valid client of a key waits; an entry whose socket is gone is replaced.
    if (!first || first == socket) {
        waiting.insert(key, socket);
        return;
    }
    waiting.remove(key);
    if (log)
        log(QStringLiteral("relay paired %1").arg(key));
    Pair(first, socket, current, late);
}

void RelayService::Private::Pair(QSslSocket* first, QSslSocket* second, Script script, int lateMs)
{
    ClientOf(first)->peer = second;
    ClientOf(second)->peer = first;
    QPointer<QSslSocket> a(first), b(second);
    const auto answer = [this, a, b, script] {
        // Counted once the answers are on the wire (or a line has gone): a test then knows that
        // what they could do has reached the peers.
        struct Done
        {
            Private* d;
            bool late;
            ~Done()
            {
                if (late)
                    ++d->lateAnswers;
            }
        } done{this, script == Script::Late};
        // If either socket is gone before a late answer, nothing is written, but Done still counts
        // the answer.
        if (!a || !b)
            return;
        Answer(a, "1\r\n", script);
        // With ReplyWithData the second client's "2" is held and sent in front of the first bytes
        // piped to it.
        if (script == Script::ReplyWithData)
            ClientOf(b)->heldReply = "2\r\n";
        else
            Answer(b, "2\r\n", script);
        // Bytes that came early wait no longer.
        Pump(a, b);
        Pump(b, a);
        if (script == Script::Late) {
            // flush pushes the answers out now rather than on a later event-loop pass, before Done
            // counts them.
            a->flush();
            if (b)
                b->flush();
        }
    };
    // Late delays the whole answer by lateMs on the worker thread; every other script answers at
    // once.
    if (script == Script::Late)
        QTimer::singleShot(lateMs, worker, answer);
    else
        answer();
}

void RelayService::Private::Answer(QSslSocket* socket, const QByteArray& reply, Script script)
{
    if (script != Script::SplitReply) {
        socket->write(reply);
        return;
    }
    // SplitReply sends the first byte alone and the rest after kSplitPauseMs, for example "1" and
    // then "\r\n".
    socket->write(reply.left(1));
    socket->flush();
    // Nothing is piped into the answer's pause: the peer's first bytes follow the whole answer.
    ClientOf(socket)->writing = true;
    QPointer<QSslSocket> target(socket);
    QTimer::singleShot(kSplitPauseMs, worker, [this, target, reply] {
        if (!target)
            return;
        target->write(reply.mid(1));
        RelayClient* client = ClientOf(target);
        client->writing = false;
        // Bytes the peer sent during the pause are piped now.
        Pump(client->peer, target);
    });
}

void RelayService::Private::Pump(QSslSocket* from, QSslSocket* to)
{
    // Either end may be null, for example a peer QPointer whose socket was deleted.
    if (!from || !to)
        return;
    RelayClient* target = ClientOf(to);
    // Answers of the pairing go first: nothing is piped before the pair is answered.
    if (target->writing || (ClientOf(from)->peer != to))
        return;
    // Only what fits under kMaxBuffered is read: with 900 KiB already queued on to, at most 124
    // KiB is taken, and the rest waits in from until bytesWritten calls Pump again.
    while (from->bytesAvailable() > 0 && to->bytesToWrite() < kMaxBuffered) {
        const QByteArray chunk = from->read(qMin(from->bytesAvailable(), kMaxBuffered - to->bytesToWrite()));
        const int delay = pipeDelayMs;
        if (delay <= 0) {
            WriteTo(to, chunk);
            continue;
        }
        // With a delay, one chunk is scheduled and writing blocks further pumping into to until
        // the timer writes it and pumps again, so chunks keep their order.
        target->writing = true;
        QPointer<QSslSocket> source(from), destination(to);
        QTimer::singleShot(delay, worker, [this, source, destination, chunk] {
            if (!destination)
                return;
            ClientOf(destination)->writing = false;
            WriteTo(destination, chunk);
            Pump(source, destination);
        });
        return;
    }
}

void RelayService::Private::WriteTo(QSslSocket* to, const QByteArray& bytes)
{
    RelayClient* client = ClientOf(to);
    // The held answer goes out once, joined to the first piped bytes in a single write.
    if (!client->heldReply.isEmpty()) {
        to->write(client->heldReply + bytes);
        client->heldReply.clear();
        return;
    }
    to->write(bytes);
}

bool RelayService::Private::TokenValid(const QString& key, const QString& token) const
{
    if (key.isEmpty() || token.isEmpty())
        return false;
    // The relay record is looked up by its "relaykey" field.
    const QJsonObject relay = state->Find(QStringLiteral("relays"), key, QStringLiteral("relaykey"));
    quint64 user = 0;
    if (relay.isEmpty() || !state->UserForToken(token, &user))
        return false;
    // The token's user must be one end of the relay, either its user or its target.
    return quint64(relay.value(QStringLiteral("user")).toDouble()) == user ||
           quint64(relay.value(QStringLiteral("target")).toDouble()) == user;
}

void RelayService::Private::Record(const QString& key, bool valid)
{
    std::lock_guard<std::mutex> lock(mutex);
    lines.append(Line{key, valid});
}
