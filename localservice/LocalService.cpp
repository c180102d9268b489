#include "localservice/LocalService.h"

#include "localservice/Routes.h"
#include "localservice/RelayService.h"
#include "localservice/TelephonyPeer.h"
#include "localservice/TestCertificateAuthority.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>

#include <httplib.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#ifndef HOLVIK_LOCALSERVICE_SAMPLE
#define HOLVIK_LOCALSERVICE_SAMPLE ""
#endif

using Role = LocalService::Role;
using HeaderList = LocalService::HeaderList;

namespace {

// Bodies from this size on are sent without a copy of their own.
const int kSharedBodyBytes = 1024 * 1024;

// The request headers as the client sent them, taken before the library rewrites any (see
// PreRouting); the handler runs on the same thread right after.
thread_local HeaderList t_receivedHeaders;
// Set by PreRouting for a multipart body; the upload reader below then spools a large one.
thread_local bool t_multipartBody = false;
// The spooled body of the request being handled on this thread (see Request::bodyFile).
thread_local QString t_bodyFile;
thread_local qint64 t_bodySize = 0;
thread_local qint64 t_bodyFileOffset = 0;
// The service's round when this thread's connection was accepted (one thread a connection).
thread_local quint64 t_connectionRound = 0;
// The round of the request being read or handled on this thread: the one its header names, else
// its connection's (set by PreRouting). Every judgement of a request (a leftover, woken by a new
// round, which round NewRound waits for) uses this one number: a request of a new round may come
// on a connection that a round ending while it was busy spared.
thread_local quint64 t_requestRound = 0;

// Round numbers of every service of the process.
std::atomic<quint64> g_lastRound{0};

// Counts itself in `count` while it lives.
class ScopedCount
{
public:
    explicit ScopedCount(std::atomic<int>& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    std::atomic<int>& count_;
};

// A large multipart body on its way to disk: the first kSpoolBodyBytes stay in `head`; from the
// first part's content on (after its headers) the body goes to a temporary file in pieces of a few
// MiB, so that an upload's content is written once (removed with the spool unless moved away).
class BodySpool
{
public:
    explicit BodySpool(const QString& folder) : folder_(folder) {}

    // False when the file cannot be written (the request then fails).
    bool Add(std::string& head, const char* data, size_t size)
    {
        size_ += qint64(size);
        if (file_.isOpen()) {
            pending_.append(data, int(size));
        } else {
            const size_t room = size_t(LocalService::kSpoolBodyBytes) - qMin(head.size(), size_t(LocalService::kSpoolBodyBytes));
            head.append(data, qMin(size, room));
            if (size <= room)
                return true;
            QDir().mkpath(folder_);
            file_.setFileTemplate(folder_ + QStringLiteral("/incoming-XXXXXX"));
            if (!file_.open())
                return false;
            const size_t headersEnd = head.find("\r\n\r\n");
            skipped_ = headersEnd == std::string::npos ? 0 : qint64(headersEnd) + 4;
            // One buffer for the whole body: a fresh one per write would fault in new pages each time.
            pending_.reserve(kWriteBytes + int(LocalService::kSpoolBodyBytes) + 64 * 1024);
            pending_.append(head.data() + skipped_, int(qint64(head.size()) - skipped_));
            pending_.append(data + room, int(size - room));
        }
        return pending_.size() < kWriteBytes || Flush();
    }

    bool Flush()
    {
        if (pending_.isEmpty())
            return true;
        const bool written = file_.write(pending_) == pending_.size() && file_.flush();
        pending_.resize(0);  // keeps the reserved buffer
        return written;
    }

    QString Path() const { return file_.isOpen() ? file_.fileName() : QString(); }
    qint64 Size() const { return size_; }
    qint64 Skipped() const { return skipped_; }

private:
    static const int kWriteBytes = 4 * 1024 * 1024;
    QString folder_;
    QTemporaryFile file_;
    QByteArray pending_;
    qint64 size_ = 0;
    qint64 skipped_ = 0;
};

QByteArray FindHeader(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

QString Decode(const QByteArray& encoded, bool plusIsSpace)
{
    QByteArray bytes = encoded;
    if (plusIsSpace)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QList<QPair<QString, QString>> DecodeItems(const QByteArray& text, bool plusIsSpace)
{
    QList<QPair<QString, QString>> items;
    if (text.isEmpty())
        return items;
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const int eq = part.indexOf('=');
        if (eq < 0)
            items.append({Decode(part, plusIsSpace), QString()});
        else
            items.append({Decode(part.left(eq), plusIsSpace), Decode(part.mid(eq + 1), plusIsSpace)});
    }
    return items;
}

QString ItemValue(const QList<QPair<QString, QString>>& items, const QString& name)
{
    for (const auto& item : items) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}

quint16 SocketPort(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return 0;
}

// Calls `visit(fd)` for every socket of this process.
template <typename Visit>
void ForEachOwnSocket(Visit visit)
{
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return;
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        bool ok = false;
        const int fd = QByteArray(entry->d_name).toInt(&ok);
        if (!ok || fd == own)
            continue;
        struct stat info;
        if (fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode))
            visit(fd);
    }
    closedir(dir);
}

// The local port of an IPv4 or IPv6 socket, 0 for any other.
quint16 LocalPort(int fd)
{
    sockaddr_storage local{};
    socklen_t localSize = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0)
        return 0;
    return SocketPort(local);
}

// Calls `visit(fd, localPort, peerPort)` for every connected TCP socket of this process.
template <typename Visit>
void ForEachConnectedSocket(Visit visit)
{
    ForEachOwnSocket([&](int fd) {
        sockaddr_storage peer{};
        socklen_t peerSize = sizeof(peer);
        const quint16 localPort = LocalPort(fd);
        if (localPort != 0 && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0)
            visit(fd, localPort, SocketPort(peer));
    });
}

// The library listens with a queue of 5 connections not yet accepted: a burst of connects (a client
// opens several at once, tests run side by side) overflows it, and a connect dropped there is tried
// again only a second later. Listening again on the bound socket widens the queue.
void WidenListenQueue(quint16 port)
{
    ForEachOwnSocket([&](int fd) {
        int listening = 0;
        socklen_t size = sizeof(listening);
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening
            && LocalPort(fd) == port)
            ::listen(fd, SOMAXCONN);
    });
}

// The server side socket of a request's connection.
int ConnectionSocket(const httplib::Request& request)
{
    if (request.ssl)
        return SSL_get_fd(request.ssl);
    int found = -1;
    ForEachConnectedSocket([&](int fd, quint16 localPort, quint16 peerPort) {
        if (localPort == request.local_port && peerPort == request.remote_port)
            found = fd;
    });
    return found;
}

bool PeerHasClosed(int fd)
{
    if (fd < 0)
        return true;
    pollfd p{fd, POLLRDHUP, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL));
}

// One thread per connection, started when the connection is accepted: a held or long-polling
// connection never makes another one wait, and an idle listener costs no threads.
class ConnectionThreads : public httplib::TaskQueue
{
public:
    // `round`: the service's current round, taken for each connection as it is accepted.
    explicit ConnectionThreads(const std::atomic<quint64>& round) : round_(round) {}

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Reap();
        auto done = std::make_shared<std::atomic<bool>>(false);
        const quint64 round = round_;
        workers_.push_back({std::thread([fn = std::move(fn), done, round] {
                                t_connectionRound = round;
                                fn();
                                *done = true;
                            }),
                            done});
    }

    void shutdown() override
    {
        std::list<Worker> workers;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            workers.swap(workers_);
        }
        for (Worker& worker : workers)
            worker.thread.join();
    }

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void Reap()
    {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (*it->done) {
                it->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    const std::atomic<quint64>& round_;
    std::mutex mutex_;
    std::list<Worker> workers_;
};

}  // namespace

struct LocalService::RouteGate::State
{
    std::atomic<bool> open{false};
    std::atomic<int> arrived{0};
    std::atomic<int> waiting{0};
};

// ---- records --------------------------------------------------------------------------------

QByteArray LocalService::RecordedRequest::Header(const QByteArray& name) const
{
    return FindHeader(headers, name);
}

bool LocalService::RecordedRequest::HasHeader(const QByteArray& name) const
{
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray LocalService::RecordedRequest::Path() const
{
    const int q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray LocalService::RecordedRequest::Query() const
{
    const int q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QByteArray LocalService::Request::Header(const QByteArray& name) const
{
    return FindHeader(headers, name);
}

bool LocalService::Request::HasQuery(const QString& name) const
{
    for (const auto& item : query) {
        if (item.first == name)
            return true;
    }
    return false;
}

QString LocalService::Request::Query(const QString& name) const
{
    return ItemValue(query, name);
}

QJsonObject LocalService::Request::JsonBody() const
{
    return QJsonDocument::fromJson(body).object();
}

QJsonArray LocalService::Request::JsonArrayBody() const
{
    return QJsonDocument::fromJson(body).array();
}

QList<QPair<QString, QString>> LocalService::Request::FormBody() const
{
    return DecodeItems(body, true);
}

QString LocalService::Request::Form(const QString& name) const
{
    return ItemValue(FormBody(), name);
}

LocalService::Response LocalService::Response::Json(const QJsonObject& object, int status)
{
    Response response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

LocalService::Response LocalService::Response::Json(const QJsonArray& array, int status)
{
    Response response;
    response.status = status;
    response.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
    return response;
}

LocalService::Response LocalService::Response::Error(int status, const QByteArray& errorName,
                                                     const QJsonObject& extra)
{
    QJsonObject object = extra;
    object.insert(QStringLiteral("error"), QString::fromUtf8(errorName));
    return Json(object, status);
}

LocalService::Response LocalService::Response::Text(const QByteArray& text, int status,
                                                    const QByteArray& contentType)
{
    Response response;
    response.status = status;
    response.contentType = contentType;
    response.body = text;
    return response;
}

LocalService::Response LocalService::Response::Empty(int status)
{
    Response response;
    response.status = status;
    response.contentType.clear();
    return response;
}

// ---- the service ----------------------------------------------------------------------------

struct LocalService::Private
{
    struct Listener
    {
        Role role = Role::Auth;
        std::string host;
        quint16 port = 0;
        std::unique_ptr<httplib::Server> server;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    struct ScriptEntry
    {
        Role role;
        QByteArray method;
        QRegularExpression path;
        QRegularExpression query;
        ScriptedAnswer answer;
        int remaining;
        Handler handler;  // answers instead of `answer` when set
    };

    struct RouteEntry
    {
        Role role;
        QByteArray method;
        QRegularExpression path;
        Handler handler;
    };

    LocalService* q = nullptr;
    Options options;
    bool running = false;
    QString error;
    std::vector<std::unique_ptr<Listener>> listeners;
    QMap<Role, quint16> ports;
    quint16 webAliasPort = 0;

    TestCertificateAuthority authority;
    std::unique_ptr<RelayService> relay;
    std::unique_ptr<TelephonyPeer> telephony;
    QByteArray caPem;
    QString caPath;
    QString dataDir;
    std::unique_ptr<QTemporaryDir> tempDir;

    mutable std::mutex mutex;  // requests, scripts, routes, holds
    std::condition_variable cond;
    QVector<RecordedRequest> requests;
    QVector<ScriptEntry> scripts;
    QVector<RouteEntry> routes;
    quint64 releaseGeneration = 0;
    int held = 0;
    std::atomic<bool> stopping{false};
    // Rounds (NewRound): the current one, the requests being handled (by a number of their own),
    // the leftovers not yet taken and who hears of them at Stop.
    std::atomic<quint64> round{0};
    quint64 nextHandling = 0;
    struct Handling
    {
        Leftover what;
        const httplib::Request* request;  // alive while it is listed
    };
    std::map<quint64, Handling> handling;
    QVector<Leftover> leftovers;
    std::function<void(const QVector<Leftover>&)> leftoverReporter;
    // Upload bodies read slowly (SetUploadReading): a pause of uploadPauseMs after each
    // uploadPieceBytes; how many are being read now.
    std::atomic<int> uploadPieceBytes{0};
    std::atomic<int> uploadPauseMs{0};
    std::atomic<int> uploadsReading{0};
    // HoldUploadsAfter: bytes after which an upload body waits; -1 none. How many wait now.
    std::atomic<qint64> uploadHoldBytes{-1};
    std::atomic<int> uploadsHeld{0};
    // Route gates (GateRoute); a gate that its test let go is skipped and dropped with the round.
    struct GateEntry
    {
        Role role;
        QByteArray method;
        QRegularExpression path;
        std::weak_ptr<RouteGate::State> state;
    };
    QVector<GateEntry> gates;
    enum class GateOutcome { Passed, Stale, Gone };

    ServiceState state;

    // On 127.0.0.1, or on the web role's second address (its port is kept apart).
    bool StartListener(Role role, quint16 port, const QString& address = QString());
    void Handle(Role listenerRole, const httplib::Request& req, httplib::Response& res);
    void Answer(const Response& answer, const httplib::Request& req, httplib::Response& res,
                quint64 generation);
    void AnswerFile(const Response& answer, const std::string& contentType, httplib::Response& res);
    // Waits up to ms; false when the service stops or a new round begins meanwhile.
    bool Sleep(int ms);
    // True on a connection thread whose connection belongs to an earlier round.
    bool OldRound() const { return t_requestRound < round; }
    // The round of a request with these headers (see t_requestRound).
    static quint64 RequestRound(const HeaderList& headers);
    // The round the request on this thread belongs to when it is a leftover (see NewRound), else 0.
    quint64 LeftoverRound() const;
    // After `size` more bytes of an upload body (`unpaused` counts those since the last pause):
    // the pause of a slow reading when a piece is complete; false when the service stops.
    bool PaceUpload(size_t size, qint64& unpaused);
    // After `readSoFar` bytes of an upload body on socket `fd`: waits at the upload hold when it
    // applies; false when the body is not to be read further (stop, new round, client gone).
    bool HoldUpload(qint64 readSoFar, int fd);
    // Waits at the route gates that match the request on this thread.
    GateOutcome PassGates(const QList<Role>& roles, const QByteArray& method, const QByteArray& path,
                          const httplib::Request& req);
    void DropGates();
    void CloseConnection(const httplib::Request& req);
    // Lets what clients wrote before a round ends be read in it, even on a loaded machine where
    // the service gets to it late: the connections waiting in the listeners' queues are accepted
    // (a probe connection queued behind them is waited for), and the service's sockets are read
    // until no request bytes wait on one that is not answering (held, delayed) or reading an
    // upload slowly. Up to `timeoutMs`.
    void ReadWhatWasWritten(int timeoutMs);
    bool AcceptQueued(const QElapsedTimer& clock, int timeoutMs);
    // Upload bodies being read now, by their socket (those are read at their own pace).
    std::multiset<int> uploadSockets;
    struct ScopedSocket
    {
        ScopedSocket(Private* d, int fd) : d_(d), fd_(fd)
        {
            std::lock_guard<std::mutex> lock(d_->mutex);
            d_->uploadSockets.insert(fd_);
        }
        ~ScopedSocket()
        {
            std::lock_guard<std::mutex> lock(d_->mutex);
            d_->uploadSockets.erase(d_->uploadSockets.find(fd_));
        }
        ScopedSocket(const ScopedSocket&) = delete;
        ScopedSocket& operator=(const ScopedSocket&) = delete;
        Private* d_;
        int fd_;
    };
    // Every connection of the listeners but those on the sockets `spared`.
    void ShutdownConnections(const std::set<int>& spared = {});
    void Log(Role role, const QByteArray& method, const QByteArray& target, const QString& outcome);
    void LogBody(const QByteArray& method, const QByteArray& path, const QByteArray& body);
};

static bool MethodMatches(const QByteArray& wanted, const QByteArray& method)
{
    return wanted.isEmpty() || wanted == "*" || wanted == method
           || (method == "HEAD" && wanted == "GET");
}

bool LocalService::Private::StartListener(Role role, quint16 port, const QString& address)
{
    const std::string host = address.isEmpty() ? std::string("127.0.0.1") : address.toStdString();
    auto listener = std::make_unique<Listener>();
    listener->role = role;
    if (options.tls) {
        auto* ssl = new httplib::SSLServer(authority.ServerCertificate(), authority.ServerKey());
        listener->server.reset(ssl);
        if (!ssl->is_valid()) {
            error = QStringLiteral("TLS set-up failed");
            return false;
        }
    } else {
        listener->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *listener->server;
    server.new_task_queue = [this] { return new ConnectionThreads(round); };
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second
    // service silently share a fixed port. TCP_NODELAY (inherited by accepted connections):
    // without it every answer on a reused connection waits for the peer's delayed ACK (~40 ms).
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    });
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(10);
    server.set_pre_routing_handler([](const httplib::Request& constReq, httplib::Response&) {
        // The request object is ours to adjust before routing (it is not const in the library).
        auto& req = const_cast<httplib::Request&>(constReq);
        t_receivedHeaders.clear();
        for (const auto& header : req.headers)
            t_receivedHeaders.append({QByteArray::fromStdString(header.first),
                                      QByteArray::fromStdString(header.second)});
        t_requestRound = RequestRound(t_receivedHeaders);
        // Answers go out exactly as given: no compression chosen by the library.
        req.headers.erase("Accept-Encoding");
        // Multipart bodies stay raw (the library would split them into parts otherwise).
        const std::string contentType = req.get_header_value("Content-Type");
        t_multipartBody = contentType.rfind("multipart/form-data", 0) == 0;
        if (t_multipartBody) {
            req.headers.erase("Content-Type");
            req.headers.emplace("Content-Type", "application/octet-stream");
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [this, role](const httplib::Request& req, httplib::Response& res) {
        Handle(role, req, res);
    };
    // File uploads: a large body goes to disk as it arrives instead of into memory whole.
    server.Post(R"(/v[0-9]+/files/.*)", [this, role](const httplib::Request& constReq, httplib::Response& res,
                                                    const httplib::ContentReader& reader) {
        auto& req = const_cast<httplib::Request&>(constReq);
        BodySpool spool(dataDir.isEmpty() ? QDir::tempPath() : dataDir + QStringLiteral("/incoming"));
        const bool multipart = t_multipartBody;
        bool written = true;
        qint64 unpaused = 0;
        qint64 readSoFar = 0;
        const int fd = ConnectionSocket(req);
        const ScopedCount reading(uploadsReading);
        const ScopedSocket uploading(this, fd);
        // A body that did not arrive whole (the client went) is not handled, as the library does.
        const bool whole = reader([&](const char* data, size_t size) {
            if (!PaceUpload(size, unpaused))
                return false;
            if (!multipart)
                req.body.append(data, size);
            else
                written = spool.Add(req.body, data, size) && written;
            readSoFar += qint64(size);
            return written && HoldUpload(readSoFar, fd);
        });
        if (!whole && written)
            return;
        if (!written || !spool.Flush()) {
            res.status = 507;
            return;
        }
        t_bodyFile = spool.Path();
        t_bodySize = spool.Size();
        t_bodyFileOffset = spool.Skipped();
        Handle(role, req, res);
        t_bodyFile.clear();
        t_bodySize = 0;
        t_bodyFileOffset = 0;
    });
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Patch(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);

    int bound = -1;
    if (port == 0) {
        bound = server.bind_to_any_port(host);
    } else {
        // A fixed port can still be held for a moment by a service that is just ending or by
        // some other program's outgoing connection: it is tried again for a few seconds.
        QElapsedTimer waited;
        waited.start();
        bool ok = false;
        while (!(ok = server.bind_to_port(host, port)) && waited.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ok)
            bound = port;
    }
    if (bound <= 0) {
        error = QStringLiteral("cannot listen on %1:%2 for %3")
                    .arg(QString::fromStdString(host)).arg(port).arg(RoleName(role));
        return false;
    }
    listener->host = host;
    listener->port = static_cast<quint16>(bound);
    WidenListenQueue(listener->port);
    Listener* raw = listener.get();
    listener->thread = std::thread([raw] {
        raw->server->listen_after_bind();
        raw->done = true;
    });
    // Stop() is only effective once the accept loop runs.
    QElapsedTimer timer;
    timer.start();
    while (!raw->server->is_running() && !raw->done && timer.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (address.isEmpty())
        ports.insert(role, listener->port);
    else
        webAliasPort = listener->port;
    listeners.push_back(std::move(listener));
    return raw->server->is_running();
}

void LocalService::Private::Log(Role role, const QByteArray& method, const QByteArray& target,
                                const QString& outcome)
{
    if (!options.requestLog)
        return;
    // Tokens and passwords travel in some queries; the log never shows them.
    static const QRegularExpression secret(
        QStringLiteral("([?&][^=&]*(token|password|secret|code)[^=&]*=)[^&]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString shown = QString::fromLatin1(target);
    shown.replace(secret, QStringLiteral("\\1***"));
    options.requestLog(QStringLiteral("%1 %2 %3 %4 -> %5")
                           .arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")),
                                RoleName(role), QString::fromLatin1(method), shown, outcome));
}

void LocalService::Private::LogBody(const QByteArray& method, const QByteArray& path, const QByteArray& body)
{
    if (!options.requestLog || !options.logBodies || body.isEmpty() || body.size() > 4096)
        return;
    QJsonObject object = QJsonDocument::fromJson(body).object();
    if (object.isEmpty())
        return;
    static const QRegularExpression secret(QStringLiteral("token|password|secret|code"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (secret.match(it.key()).hasMatch())
            it.value() = QStringLiteral("***");
    }
    options.requestLog(QStringLiteral("  body %1 %2 %3")
                           .arg(QString::fromLatin1(method), QString::fromLatin1(path),
                                QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))));
}

void LocalService::Private::Handle(Role listenerRole, const httplib::Request& req,
                                   httplib::Response& res)
{
    RecordedRequest record;
    record.role = listenerRole;
    record.method = QByteArray::fromStdString(req.method);
    record.target = QByteArray::fromStdString(req.target);
    record.headers = t_receivedHeaders;
    t_receivedHeaders.clear();
    record.body = QByteArray::fromStdString(req.body);
    record.receivedMs = QDateTime::currentMSecsSinceEpoch();
    const QByteArray path = record.Path();

    if (const quint64 leftRound = LeftoverRound()) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            leftovers.append({listenerRole, record.method, record.target, leftRound, round, false});
        }
        Log(listenerRole, record.method, record.target, QStringLiteral("503 (left by round %1)").arg(leftRound));
        Answer(Response::Error(503, "stale_request"), req, res, 0);
        return;
    }
    // Counted as being handled until this function returns (what NewRound waits for).
    quint64 handlingId = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        handlingId = ++nextHandling;
        handling[handlingId] = {{listenerRole, record.method, record.target, t_requestRound, 0, true}, &req};
    }
    struct HandlingEnd
    {
        Private* d;
        quint64 id;
        ~HandlingEnd()
        {
            {
                std::lock_guard<std::mutex> lock(d->mutex);
                d->handling.erase(id);
            }
            d->cond.notify_all();
        }
    } handlingEnd{this, handlingId};

    QList<Role> roles{listenerRole};
    if (listenerRole == Role::Auth && options.dispatcherOnAuth)
        roles.append(Role::Dispatcher);

    bool scripted = false;
    quint64 arrivalGeneration = 0;
    ScriptedAnswer answer;
    Handler handler;
    QStringList captures;
    const auto takeCaptures = [&](const QRegularExpressionMatch& match) {
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            captures.append(Decode(match.captured(i).toLatin1(), false));
    };
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (ScriptEntry& script : scripts) {
            if (script.remaining == 0 || !roles.contains(script.role)
                || !MethodMatches(script.method, record.method))
                continue;
            const QRegularExpressionMatch match = script.path.match(QString::fromLatin1(path));
            if (!match.hasMatch())
                continue;
            if (!script.query.pattern().isEmpty()
                && !script.query.match(QString::fromLatin1(record.Query())).hasMatch())
                continue;
            if (script.remaining > 0)
                --script.remaining;
            if (script.handler) {
                handler = script.handler;
                takeCaptures(match);
            } else {
                scripted = true;
                answer = script.answer;
            }
            record.role = script.role;
            break;
        }
        for (int r = 0; !scripted && !handler && r < roles.size(); ++r) {
            for (const RouteEntry& route : routes) {
                if (route.role != roles.at(r) || !MethodMatches(route.method, record.method))
                    continue;
                const QRegularExpressionMatch match = route.path.match(QString::fromLatin1(path));
                if (!match.hasMatch())
                    continue;
                handler = route.handler;
                takeCaptures(match);
                record.role = route.role;
                break;
            }
        }
        requests.append(record);
        // A release that comes once the request is seen (recorded) lets it go even when the hold
        // below has not started waiting yet.
        arrivalGeneration = releaseGeneration;
    }
    cond.notify_all();
    switch (PassGates(roles, record.method, path, req)) {
    case GateOutcome::Gone:
        Log(record.role, record.method, record.target, QStringLiteral("closed at a gate"));
        CloseConnection(req);
        return;
    case GateOutcome::Stale:
        Log(record.role, record.method, record.target, QStringLiteral("503 (round ended at a gate)"));
        Answer(Response::Error(503, "stale_request"), req, res, 0);
        return;
    case GateOutcome::Passed:
        break;
    }

    if (!scripted) {
        if (handler) {
            Request request;
            request.role = record.role;
            request.method = record.method;
            request.target = record.target;
            request.path = path;
            request.captures = captures;
            request.query = DecodeItems(record.Query(), false);
            request.headers = record.headers;
            request.body = record.body;
            request.bodyFile = t_bodyFile;
            request.bodyFileOffset = t_bodyFileOffset;
            request.bodySize = t_bodyFile.isEmpty() ? record.body.size() : t_bodySize;
            const QByteArray authorization = record.Header("Authorization");
            const int blank = authorization.indexOf(' ');
            if (blank >= 0) {
                request.tokenType = authorization.left(blank);
                request.bearerToken = QString::fromUtf8(authorization.mid(blank + 1));
            }
            request.service = q;
            request.remoteAddress = QString::fromStdString(req.remote_addr);
            request.clientGone = [this, &req] { return OldRound() || PeerHasClosed(ConnectionSocket(req)); };
            try {
                answer = handler(request, state);
            } catch (const std::exception& e) {
                answer = Response::Text(QByteArray("handler failed: ") + e.what(), 500);
            } catch (...) {
                answer = Response::Error(500, "server_error");
            }
        } else {
            answer = Response::Error(404, "not_found");
        }
    }

    static const char* const modeNames[] = {"", " (held)", " (closed)", " (chunked)", " (trickled)"};
    Log(record.role, record.method, record.target,
        answer.mode == Response::Close ? QStringLiteral("closed")
                                       : QString::number(answer.status)
                                             + QLatin1String(modeNames[answer.mode]));
    LogBody(record.method, path, record.body);
    Answer(answer, req, res, arrivalGeneration);
}

bool LocalService::Private::Sleep(int ms)
{
    std::unique_lock<std::mutex> lock(mutex);
    return !cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping || OldRound(); });
}

quint64 LocalService::Private::RequestRound(const HeaderList& headers)
{
    // A request that says its round is judged by it alone: a request of this round may come on a
    // connection that a client opened in the last one.
    bool tagged = false;
    const quint64 tag = FindHeader(headers, RoundHeader()).toULongLong(&tagged);
    return tagged ? tag : t_connectionRound;
}

quint64 LocalService::Private::LeftoverRound() const
{
    return t_requestRound < round ? t_requestRound : 0;
}

bool LocalService::Private::PaceUpload(size_t size, qint64& unpaused)
{
    const int piece = uploadPieceBytes;
    const int pause = uploadPauseMs;
    if (piece <= 0 || pause <= 0)
        return true;
    unpaused += qint64(size);
    if (unpaused < piece)
        return true;
    unpaused = 0;
    return Sleep(pause);
}

bool LocalService::Private::HoldUpload(qint64 readSoFar, int fd)
{
    const qint64 after = uploadHoldBytes;
    if (after < 0 || readSoFar < after)
        return true;
    const ScopedCount holding(uploadsHeld);
    std::unique_lock<std::mutex> lock(mutex);
    const quint64 generation = releaseGeneration;
    const auto released = [&] {
        return stopping || OldRound() || uploadHoldBytes < 0 || releaseGeneration != generation;
    };
    while (!cond.wait_for(lock, std::chrono::milliseconds(25), released)) {
        if (PeerHasClosed(fd))
            return false;
    }
    return !stopping && !OldRound();
}

LocalService::Private::GateOutcome LocalService::Private::PassGates(const QList<Role>& roles,
                                                                    const QByteArray& method,
                                                                    const QByteArray& path,
                                                                    const httplib::Request& req)
{
    std::vector<std::shared_ptr<RouteGate::State>> matching;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const GateEntry& gate : gates) {
            auto state = gate.state.lock();
            if (state && roles.contains(gate.role) && MethodMatches(gate.method, method)
                && gate.path.match(QString::fromLatin1(path)).hasMatch())
                matching.push_back(std::move(state));
        }
    }
    for (const auto& state : matching)
        ++state->arrived;
    const int fd = ConnectionSocket(req);
    for (const auto& state : matching) {
        const ScopedCount waiting(state->waiting);
        std::unique_lock<std::mutex> lock(mutex);
        // The gate opens without the service's lock (it may outlive the service): polled.
        while (!cond.wait_for(lock, std::chrono::milliseconds(25),
                              [&] { return stopping || OldRound() || state->open; })) {
            if (PeerHasClosed(fd))
                return GateOutcome::Gone;
        }
        if (stopping)
            return GateOutcome::Gone;
        if (OldRound())
            return GateOutcome::Stale;
    }
    return GateOutcome::Passed;
}

void LocalService::Private::DropGates()
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const GateEntry& gate : gates) {
        if (auto state = gate.state.lock())
            state->open = true;
    }
    gates.clear();
}

void LocalService::Private::CloseConnection(const httplib::Request& req)
{
    const int fd = ConnectionSocket(req);
    if (fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

void LocalService::Private::Answer(const Response& original, const httplib::Request& req,
                                   httplib::Response& res, quint64 generation)
{
    Response answer = original;
    // A request of an ended round that still waits gets an answer (a closed connection would be
    // sent again by the client, on a connection of the new round).
    const Response stale = Response::Error(503, "stale_request");
    if (answer.delayMs > 0 && !Sleep(answer.delayMs)) {
        if (stopping) {
            CloseConnection(req);
            return;
        }
        answer = stale;
    }
    if (answer.mode == Response::Hold) {
        const int fd = ConnectionSocket(req);
        bool release = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            ++held;
            while (!stopping) {
                if (cond.wait_for(lock, std::chrono::milliseconds(25),
                                  [&] { return stopping || OldRound() || releaseGeneration != generation; })) {
                    release = !stopping && !OldRound();
                    break;
                }
                if (PeerHasClosed(fd))
                    break;
            }
            --held;
        }
        cond.notify_all();
        if (!release && !stopping && OldRound()) {
            answer = stale;
        } else if (!release) {
            CloseConnection(req);
            return;
        }
    }
    if (answer.mode == Response::Close) {
        CloseConnection(req);
        return;
    }

    res.status = answer.status;
    bool hasContentType = false;
    for (const auto& header : answer.headers) {
        if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            hasContentType = true;
        res.set_header(header.first.toStdString(), header.second.toStdString());
    }
    const std::string contentType = hasContentType ? res.get_header_value("Content-Type")
                                                   : answer.contentType.toStdString();
    if (hasContentType)
        res.headers.erase("Content-Type");
    if (!answer.file.isEmpty()) {
        AnswerFile(answer, contentType, res);
        return;
    }
    if (answer.mode == Response::Normal && answer.closeAfterBytes < 0 && answer.body.size() >= kSharedBodyBytes) {
        // A big body (a large company's organisation) goes out from the answer's own bytes.
        const QByteArray shared = answer.body;
        res.set_content_provider(size_t(shared.size()), contentType,
                                 [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(shared.constData() + offset, length);
                                 });
        return;
    }
    const std::string body = answer.body.toStdString();
    const bool cut = answer.closeAfterBytes >= 0 && static_cast<size_t>(answer.closeAfterBytes) < body.size();
    // Bytes sent before the connection is cut (returning false from a provider closes it).
    const size_t limit = cut ? static_cast<size_t>(answer.closeAfterBytes) : body.size();
    const bool paced = answer.mode == Response::Trickle;
    const size_t piece = paced || answer.mode == Response::Chunked
                             ? static_cast<size_t>(qMax(1, answer.trickleChunk))
                             : body.size();
    const int interval = answer.trickleIntervalMs;

    if (answer.mode == Response::Chunked) {
        res.set_chunked_content_provider(
            contentType, [this, body, piece, interval, limit, cut](size_t, httplib::DataSink& sink) {
                for (size_t offset = 0; offset < limit; offset += piece) {
                    if (!sink.write(body.data() + offset, qMin(piece, limit - offset)))
                        return false;
                    if (interval > 0 && offset + piece < limit && !Sleep(interval))
                        return false;
                }
                if (cut)
                    return false;
                sink.done();
                return true;
            });
    } else if ((paced || cut) && !body.empty()) {
        res.set_content_provider(
            body.size(), contentType,
            [this, body, piece, interval, limit, paced](size_t offset, size_t length, httplib::DataSink& sink) {
                const size_t n = qMin(qMin(piece, length), limit - qMin(limit, offset));
                if (n == 0 || !sink.write(body.data() + offset, n))
                    return false;
                if (offset + n >= limit)
                    return offset + n >= body.size();
                return !paced || interval <= 0 || Sleep(interval);
            });
    } else if (!body.empty()) {
        res.set_content(body, contentType.c_str());
    } else if (!contentType.empty() && answer.status != 204 && answer.status != 304) {
        res.set_header("Content-Type", contentType);
    }
}

void LocalService::Private::AnswerFile(const Response& answer, const std::string& contentType,
                                       httplib::Response& res)
{
    auto source = std::make_shared<QFile>(answer.file);
    if (!source->open(QIODevice::ReadOnly) || !source->seek(answer.fileOffset)) {
        res.status = 500;
        return;
    }
    const qint64 length = answer.fileLength >= 0 ? answer.fileLength : source->size() - answer.fileOffset;
    const bool paced = answer.mode == Response::Trickle || answer.mode == Response::Chunked;
    // Unpaced: large pieces, few writes (each write of the HTTP library waits for the socket first).
    const qint64 piece = paced ? qMax(1, answer.trickleChunk) : 1024 * 1024;
    const int interval = answer.mode == Response::Trickle || answer.mode == Response::Chunked
                             ? answer.trickleIntervalMs : 0;
    // One piece per call, read in order into one buffer: the file is never held whole.
    auto buffer = std::make_shared<std::vector<char>>(size_t(piece));
    auto pump = [this, source, buffer, length, piece, interval](size_t offset, httplib::DataSink& sink) {
        const qint64 got = source->read(buffer->data(), qMin<qint64>(piece, length - qint64(offset)));
        if (got <= 0 || !sink.write(buffer->data(), size_t(got)))
            return false;
        return interval <= 0 || qint64(offset) + got >= length || Sleep(interval);
    };
    if (answer.mode == Response::Chunked) {
        res.set_chunked_content_provider(contentType, [pump, length](size_t offset, httplib::DataSink& sink) {
            if (qint64(offset) >= length) {
                sink.done();
                return true;
            }
            return pump(offset, sink);
        });
    } else {
        res.set_content_provider(size_t(length), contentType,
                                 [pump](size_t offset, size_t, httplib::DataSink& sink) { return pump(offset, sink); });
    }
}

bool LocalService::Private::AcceptQueued(const QElapsedTimer& clock, int timeoutMs)
{
    struct Probe
    {
        int fd;
        quint16 listenerPort;
        quint16 ownPort;
    };
    std::vector<Probe> probes;
    for (const auto& listener : listeners) {
        if (!listener->server->is_running())
            continue;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(listener->port);
        if (inet_pton(AF_INET, listener->host.c_str(), &address.sin_addr) != 1)
            continue;
        // Not blocking: a full queue would hold a blocking connect for a second.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            continue;
        sockaddr_in own{};
        socklen_t ownSize = sizeof(own);
        if ((::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 && errno != EINPROGRESS)
            || getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0) {
            ::close(fd);
            continue;
        }
        probes.push_back({fd, listener->port, ntohs(own.sin_port)});
    }
    // The listener accepts in order: its probe accepted, what was queued before it is too.
    bool accepted = false;
    while (!(accepted = std::all_of(probes.begin(), probes.end(), [](const Probe& probe) {
                 bool found = false;
                 ForEachConnectedSocket([&](int, quint16 localPort, quint16 peerPort) {
                     found = found || (localPort == probe.listenerPort && peerPort == probe.ownPort);
                 });
                 return found;
             }))
           && clock.elapsed() < timeoutMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (const Probe& probe : probes)
        ::close(probe.fd);
    return accepted;
}

void LocalService::Private::ReadWhatWasWritten(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    if (!AcceptQueued(clock, timeoutMs))
        return;
    std::set<quint16> own;
    for (const auto& listener : listeners)
        own.insert(listener->port);
    // A request's bytes leave the socket a moment before it is listed as being handled: unread
    // bytes must stay gone over a few looks.
    int quietLooks = 0;
    while (quietLooks < 3 && clock.elapsed() < timeoutMs) {
        std::set<int> busy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const auto& entry : handling)
                busy.insert(ConnectionSocket(*entry.second.request));
            busy.insert(uploadSockets.begin(), uploadSockets.end());
        }
        bool unread = false;
        ForEachConnectedSocket([&](int fd, quint16 localPort, quint16) {
            int waiting = 0;
            if (!unread && own.count(localPort) && !busy.count(fd) && ioctl(fd, FIONREAD, &waiting) == 0)
                unread = waiting > 0;
        });
        quietLooks = unread ? 0 : quietLooks + 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void LocalService::Private::ShutdownConnections(const std::set<int>& spared)
{
    std::set<quint16> own;
    for (const auto& listener : listeners)
        own.insert(listener->port);
    ForEachConnectedSocket([&](int fd, quint16 localPort, quint16) {
        if (own.count(localPort) && !spared.count(fd))
            shutdown(fd, SHUT_RDWR);
    });
}

// ---- public API -----------------------------------------------------------------------------

QList<LocalService::Role> LocalService::AllRoles()
{
    return {Role::Dispatcher, Role::Auth, Role::Edge, Role::Event, Role::File, Role::Web, Role::Groupware, Role::Directory};
}

QString LocalService::RoleName(Role role)
{
    switch (role) {
    case Role::Dispatcher: return QStringLiteral("dispatcher");
    case Role::Auth: return QStringLiteral("auth");
    case Role::Edge: return QStringLiteral("edge");
    case Role::Event: return QStringLiteral("event");
    case Role::File: return QStringLiteral("file");
    case Role::Web: return QStringLiteral("web");
    case Role::Groupware: return QStringLiteral("groupware");
    case Role::Directory: return QStringLiteral("directory");
    }
    return QString();
}

LocalService::LocalService() : d_(std::make_unique<Private>())
{
    d_->q = this;
    RegisterBuiltInRoutes(*this);
}

LocalService::~LocalService()
{
    Stop();
}

QString LocalService::SampleDataSetPath()
{
    return QStringLiteral(HOLVIK_LOCALSERVICE_SAMPLE);
}

bool LocalService::Start(const Options& options)
{
    Stop();
    d_->options = options;
    d_->error.clear();
    {
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->requests.clear();
        d_->scripts.clear();
        d_->stopping = false;
    }
    SetUploadReading(0, 0);
    HoldUploadsAfter(-1);
    d_->DropGates();
    d_->state.Resume();
    // A client that goes away mid-answer must not kill the process.
    signal(SIGPIPE, SIG_IGN);

    const QString dataSet = options.dataSetPath.isEmpty() ? SampleDataSetPath() : options.dataSetPath;
    if (!d_->state.LoadFile(dataSet, &d_->error))
        return false;

    QString dir = options.stateDir;
    if (dir.isEmpty()) {
        d_->tempDir = std::make_unique<QTemporaryDir>(QDir::tempPath()
                                                      + QStringLiteral("/holvik-localservice-XXXXXX"));
        if (!d_->tempDir->isValid()) {
            d_->error = QStringLiteral("cannot create a temporary folder");
            return false;
        }
        dir = d_->tempDir->path();
    } else if (!QDir().mkpath(dir)) {
        d_->error = QStringLiteral("cannot create %1").arg(dir);
        return false;
    }

    d_->dataDir = dir;
    d_->caPem.clear();
    d_->caPath.clear();
    if (options.tls) {
        if (!d_->authority.Generate(&d_->error))
            return false;
        d_->caPem = d_->authority.CaPem();
        d_->caPath = QDir(dir).absoluteFilePath(QStringLiteral("ca.pem"));
        QSaveFile file(d_->caPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(d_->caPem) != d_->caPem.size()
            || !file.commit()) {
            d_->error = QStringLiteral("cannot write %1").arg(d_->caPath);
            return false;
        }
    }

    d_->running = true;
    for (const Role role : AllRoles()) {
        if (role == Role::Dispatcher && options.dispatcherOnAuth)
            continue;
        if (!d_->StartListener(role, options.ports.value(role, 0))) {
            const QString error = d_->error;
            Stop();
            d_->error = error;
            return false;
        }
    }
    if (!options.webAliasAddress.isEmpty() && !d_->StartListener(Role::Web, 0, options.webAliasAddress)) {
        const QString error = d_->error;
        Stop();
        d_->error = error;
        return false;
    }
    if (options.relayPort >= 0) {
        d_->relay.reset(new RelayService(&d_->state));
        d_->relay->SetLog(options.requestLog);
        QString why;
        if (!d_->relay->Start(quint16(options.relayPort), d_->authority, &why)) {
            Stop();
            d_->error = why;
            return false;
        }
    }
    if (options.telephonyPort >= 0) {
        d_->telephony.reset(new TelephonyPeer);
        d_->telephony->SetLog(options.requestLog);
        QString why;
        if (!d_->telephony->Start(quint16(options.telephonyPort), &why)) {
            Stop();
            d_->error = why;
            return false;
        }
    }
    if (options.dispatcherOnAuth)
        d_->ports.insert(Role::Dispatcher, d_->ports.value(Role::Auth));
    FillPictureAddresses(*this);
    return true;
}

void LocalService::Stop()
{
    if (!d_->running)
        return;
    {
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->stopping = true;
    }
    d_->cond.notify_all();
    d_->state.Abort();
    d_->relay.reset();
    d_->telephony.reset();
    for (const auto& listener : d_->listeners)
        listener->server->stop();
    // Kept-alive and held connections would keep the library's workers (and so the accept
    // threads) busy; cut them until every listener has wound down.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        bool all = true;
        for (const auto& listener : d_->listeners)
            all = all && listener->done;
        if (all || timer.elapsed() > 10000)
            break;
        d_->ShutdownConnections();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const auto& listener : d_->listeners) {
        if (listener->thread.joinable())
            listener->thread.join();
    }
    d_->listeners.clear();
    d_->ports.clear();
    d_->webAliasPort = 0;
    d_->running = false;
    d_->tempDir.reset();
    const QVector<Leftover> untaken = TakeLeftovers();
    if (!untaken.isEmpty() && d_->leftoverReporter)
        d_->leftoverReporter(untaken);
}

bool LocalService::IsRunning() const
{
    return d_->running;
}

QString LocalService::ErrorString() const
{
    return d_->error;
}

quint16 LocalService::Port(Role role) const
{
    return d_->ports.value(role, 0);
}

QString LocalService::Host(Role role) const
{
    return QStringLiteral("localhost:%1").arg(Port(role));
}

QString LocalService::BaseUrl(Role role) const
{
    return (d_->options.tls ? QStringLiteral("https://") : QStringLiteral("http://")) + Host(role);
}

bool LocalService::IsTls() const
{
    return d_->options.tls;
}

QString LocalService::WebAliasBaseUrl() const
{
    if (d_->webAliasPort == 0)
        return QString();
    return QStringLiteral("%1://%2:%3")
        .arg(d_->options.tls ? QStringLiteral("https") : QStringLiteral("http"), d_->options.webAliasAddress)
        .arg(d_->webAliasPort);
}

QString LocalService::DataDir() const
{
    return d_->dataDir;
}

QString LocalService::CaCertificatePath() const
{
    return d_->caPath;
}

QByteArray LocalService::CaCertificatePem() const
{
    return d_->caPem;
}

QVector<LocalService::RecordedRequest> LocalService::Requests(Role role) const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    QVector<RecordedRequest> found;
    for (const RecordedRequest& request : d_->requests) {
        if (request.role == role)
            found.append(request);
    }
    return found;
}

QVector<LocalService::RecordedRequest> LocalService::Requests() const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->requests;
}

QVector<LocalService::RecordedRequest> LocalService::RequestsMatching(Role role,
                                                                    const QByteArray& method,
                                                                    const QString& pathRegex) const
{
    const QRegularExpression path(QRegularExpression::anchoredPattern(pathRegex));
    QVector<RecordedRequest> found;
    for (const RecordedRequest& request : Requests(role)) {
        if (MethodMatches(method.toUpper(), request.method)
            && path.match(QString::fromLatin1(request.Path())).hasMatch())
            found.append(request);
    }
    return found;
}

int LocalService::RequestCount(Role role) const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    int count = 0;
    for (const RecordedRequest& request : d_->requests)
        count += request.role == role ? 1 : 0;
    return count;
}

void LocalService::ClearRequests()
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->requests.clear();
}

bool LocalService::SpinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (condition())
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool LocalService::WaitForRequests(Role role, int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (RequestCount(role) >= count)
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::unique_lock<std::mutex> lock(d_->mutex);
        d_->cond.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void LocalService::Script(Role role, const QByteArray& method, const QString& pathRegex,
                          const ScriptedAnswer& answer, const QString& queryRegex)
{
    Private::ScriptEntry entry{role,
                               method.toUpper(),
                               QRegularExpression(QRegularExpression::anchoredPattern(pathRegex)),
                               QRegularExpression(queryRegex),
                               answer,
                               answer.times,
                               Handler()};
    entry.path.optimize();
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->scripts.append(entry);
}

void LocalService::Script(Role role, const QByteArray& method, const QString& pathRegex,
                          Handler handler, int times)
{
    Private::ScriptEntry entry{role,
                               method.toUpper(),
                               QRegularExpression(QRegularExpression::anchoredPattern(pathRegex)),
                               QRegularExpression(),
                               ScriptedAnswer(),
                               times,
                               std::move(handler)};
    entry.path.optimize();
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->scripts.append(entry);
}

void LocalService::SetUploadReading(int pieceBytes, int pauseMs)
{
    d_->uploadPieceBytes = pieceBytes;
    d_->uploadPauseMs = pauseMs;
}

int LocalService::UploadsReading() const
{
    return d_->uploadsReading;
}

void LocalService::ClearScripts()
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->scripts.clear();
}

void LocalService::HoldUploadsAfter(qint64 bytes)
{
    d_->uploadHoldBytes = bytes;
}

int LocalService::UploadsHeld() const
{
    return d_->uploadsHeld;
}

LocalService::RouteGate::~RouteGate()
{
    Open();
}

void LocalService::RouteGate::Open()
{
    state_->open = true;
}

bool LocalService::RouteGate::IsOpen() const
{
    return state_->open;
}

int LocalService::RouteGate::Arrived() const
{
    return state_->arrived;
}

int LocalService::RouteGate::Waiting() const
{
    return state_->waiting;
}

std::shared_ptr<LocalService::RouteGate> LocalService::GateRoute(Role role, const QByteArray& method,
                                                                 const QString& pathRegex)
{
    auto gate = std::make_shared<RouteGate>();
    gate->state_ = std::make_shared<RouteGate::State>();
    Private::GateEntry entry{role, method.toUpper(),
                             QRegularExpression(QRegularExpression::anchoredPattern(pathRegex)),
                             gate->state_};
    entry.path.optimize();
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->gates.append(entry);
    return gate;
}

void LocalService::ReleaseHeld()
{
    {
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->uploadHoldBytes = -1;
        ++d_->releaseGeneration;
    }
    d_->cond.notify_all();
}

int LocalService::HeldCount() const
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    return d_->held;
}

QByteArray LocalService::RoundHeader()
{
    return QByteArrayLiteral("X-Holvik-Test-Round");
}

quint64 LocalService::ReserveRound()
{
    return ++g_lastRound;
}

void LocalService::NewRound(quint64 round, int timeoutMs)
{
    // What was written before now belongs to the round that ends, read late or not.
    d_->ReadWhatWasWritten(qMin(timeoutMs, 2000));
    {
        std::lock_guard<std::mutex> lock(d_->mutex);
        d_->round = qMax(round, d_->round.load());
    }
    // Wakes what waits on the condition (holds, delays, trickles), which then sees the round.
    d_->cond.notify_all();
    // The holds a test set end with its round.
    d_->DropGates();
    HoldUploadsAfter(-1);
    // Every connection open now was accepted before the round began. Those idle end now; those
    // with a request being handled end once it is answered (their next request is refused).
    std::unique_lock<std::mutex> lock(d_->mutex);
    std::set<int> busy;
    for (const auto& entry : d_->handling)
        busy.insert(ConnectionSocket(*entry.second.request));
    d_->ShutdownConnections(busy);
    const auto older = [this] {
        for (const auto& entry : d_->handling) {
            if (entry.second.what.round < d_->round)
                return true;
        }
        return false;
    };
    d_->cond.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !older(); });
    for (const auto& entry : d_->handling) {
        if (entry.second.what.round < d_->round) {
            Leftover still = entry.second.what;
            still.arrivalRound = still.round;
            d_->leftovers.append(still);
        }
    }
}

quint64 LocalService::Round() const
{
    return d_->round;
}

QVector<LocalService::Leftover> LocalService::TakeLeftovers()
{
    std::lock_guard<std::mutex> lock(d_->mutex);
    QVector<Leftover> taken;
    taken.swap(d_->leftovers);
    return taken;
}

void LocalService::SetLeftoverReporter(std::function<void(const QVector<Leftover>&)> reporter)
{
    d_->leftoverReporter = std::move(reporter);
}

void LocalService::Route(Role role, const QByteArray& method, const QString& pathRegex,
                         Handler handler)
{
    Private::RouteEntry entry{role, method.toUpper(),
                              QRegularExpression(QRegularExpression::anchoredPattern(pathRegex)),
                              std::move(handler)};
    entry.path.optimize();
    std::lock_guard<std::mutex> lock(d_->mutex);
    d_->routes.append(entry);
}

ServiceState& LocalService::State()
{
    return d_->state;
}

RelayService* LocalService::Relay() const
{
    return d_->relay.get();
}

TelephonyPeer* LocalService::Telephony() const
{
    return d_->telephony.get();
}

bool LocalService::CheckBearer(const Request& request, quint64* userIndex)
{
    return !request.bearerToken.isEmpty() && d_->state.UserForToken(request.bearerToken, userIndex);
}
