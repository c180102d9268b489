/*
 * Runs a loopback TCP listener with one accept thread and one worker thread per connection. Accept
 * hands every accepted socket to Serve, which reads the request head and then streams an
 * unterminated header line until sending fails or Stop is called. Every blocking step goes through
 * WaitFor's short polls against the shared stopping flag, so Stop can set the flag, shut down open
 * sockets and join all threads. The connections list, guarded by mutex, is what Serve and Stop
 * share.
 */
#include "localservice/RawService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every wait wakes at least this often to check stopping, which bounds how long Stop waits for a
// thread.
constexpr int kPollMs = 25;

// Waits until the socket can take `events` or the service stops; false when it stopped or the
// peer went away.
bool WaitFor(int fd, short events, const std::atomic<bool>& stopping)
{
    while (!stopping) {
        pollfd entry{fd, events, 0};
        // A zero result is a timeout and loops to recheck stopping; a negative result ends the
        // wait.
        const int ready = poll(&entry, 1, kPollMs);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;
        if (entry.revents & (POLLERR | POLLNVAL))
            return false;
        // A hangup with readable data still returns true so the remaining bytes can be read; only
        // a hangup with nothing left counts as gone.
        if ((entry.revents & POLLHUP) && !(entry.revents & POLLIN))
            return false;
        return true;
    }
    return false;
}

bool SendAll(int fd, const char* data, size_t size, const std::atomic<bool>& stopping)
{
    while (size > 0) {
        if (!WaitFor(fd, POLLOUT, stopping))
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of SIGPIPE, and
        // MSG_DONTWAIT keeps a full buffer from blocking past the stop check; a partial send
        // advances data and loops.
        const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

// Reads until the end of the request head (the body, if any, is not read).
bool ReadHead(int fd, const std::atomic<bool>& stopping)
{
    std::string head;
    char buffer[4096];
    // The whole buffer is searched each round, so a terminator split across two reads is still
    // found; any bytes read past it are dropped.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (!WaitFor(fd, POLLIN, stopping))
            return false;
        const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (got <= 0)
            return false;
        head.append(buffer, size_t(got));
    }
    return true;
}

}  // namespace

// Shared by the caller, the accept thread and the workers: stopping, accepted and answering are
// atomics, while connections and workers are guarded by mutex.
struct RawService::Private
{
    Mode mode = Mode::EndlessHeader;
    int listenFd = -1;
    quint16 port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    std::atomic<int> answering{0};
    std::thread acceptor;
    std::mutex mutex;
    std::vector<int> connections;  // open connection sockets
    std::vector<std::thread> workers;

    void Accept()
    {
        // The loop ends when Stop sets stopping or the listening socket fails; a failed accept is
        // skipped.
        while (WaitFor(listenFd, POLLIN, stopping)) {
            const int fd = accept(listenFd, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted;
            // The socket and its worker are registered under one lock, so Stop either sees both or
            // neither.
            std::lock_guard<std::mutex> lock(mutex);
            connections.push_back(fd);
            workers.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd)
    {
        // A mode other than EndlessHeader reads the head and closes without a reply.
        if (ReadHead(fd, stopping) && mode == Mode::EndlessHeader) {
            static const char kHead[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Endless: ";
            const std::string piece(64 * 1024, 'a');
            // answering is raised only after the status line and the first 64 KiB piece are out,
            // so AnswersStarted counts clients that have taken part of the header; the same piece
            // then repeats until a send fails.
            if (SendAll(fd, kHead, sizeof kHead - 1, stopping) && SendAll(fd, piece.data(), piece.size(), stopping)) {
                ++answering;
                while (SendAll(fd, piece.data(), piece.size(), stopping)) {
                }
            }
        }
        // The descriptor is removed and closed under the lock Stop uses for its shutdown loop, so
        // Stop never shuts down a number that is already closed and possibly reused.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = connections.begin(); it != connections.end(); ++it) {
            if (*it == fd) {
                connections.erase(it);
                break;
            }
        }
        close(fd);
    }
};

RawService::RawService() : d_(std::make_unique<Private>()) {}

RawService::~RawService()
{
    Stop();
}

bool RawService::Start(Mode mode)
{
    // A restart first stops any previous listener and joins its threads.
    Stop();
    d_->mode = mode;
    d_->stopping = false;
    d_->accepted = 0;
    d_->answering = 0;
    d_->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d_->listenFd < 0)
        return false;
    // sin_port stays 0, so the kernel picks a free port, and getsockname writes it back into
    // address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(d_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(d_->listenFd, 64) != 0 ||
        getsockname(d_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(d_->listenFd);
        d_->listenFd = -1;
        return false;
    }
    d_->port = ntohs(address.sin_port);
    d_->acceptor = std::thread([this] { d_->Accept(); });
    return true;
}

void RawService::Stop()
{
    // Setting stopping first lets the acceptor's poll loop end within kPollMs so it can be joined,
    // and the listener is closed only after that, so the acceptor never polls a closed descriptor.
    d_->stopping = true;
    if (d_->acceptor.joinable())
        d_->acceptor.join();
    if (d_->listenFd >= 0) {
        close(d_->listenFd);
        d_->listenFd = -1;
    }
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(d_->mutex);
        // shutdown wakes each worker's poll with an error or hangup, so its ReadHead or SendAll
        // returns and it reaches its cleanup.
        for (int fd : d_->connections)
            shutdown(fd, SHUT_RDWR);
        // Workers are joined outside the lock because each one takes the mutex as it finishes;
        // joining while holding it would never return.
        workers.swap(d_->workers);
    }
    for (std::thread& worker : workers)
        worker.join();
    d_->port = 0;
}

quint16 RawService::Port() const
{
    return d_->port;
}

QString RawService::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(d_->port);
}

int RawService::ConnectionCount() const
{
    return d_->accepted;
}

int RawService::AnswersStarted() const
{
    return d_->answering;
}
