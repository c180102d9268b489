#pragma once

// A port where connections are refused for as long as the object lives. It holds a TCP socket
// bound to the port on every address, IPv4 and IPv6 alike (IPv4 only where the system has no
// IPv6), which never listens and allows no address or port reuse: a connect to the port, by
// 127.0.0.1, ::1 or "localhost", is refused, and no other socket of any process is given the port,
// neither by a bind that names it nor by one that asks for any free port. The port of a server
// that listened and closed promises neither: the system may hand it to the next listener at once.
// Shared by the tests and the benchmarks (no QtTest).

#include <QtCore/QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class RefusingPort
{
public:
    RefusingPort()
    {
        if (!Bind(AF_INET6))
            Bind(AF_INET);
    }
    ~RefusingPort()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be bound.
    quint16 Port() const { return port_; }

private:
    bool Bind(int family)
    {
        const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        sockaddr_in6 six{};
        sockaddr_in four{};
        sockaddr* address = reinterpret_cast<sockaddr*>(&four);
        socklen_t size = sizeof(four);
        bool ok = true;
        if (family == AF_INET6) {
            // One socket for both families: IPv4 addresses reach it too.
            const int off = 0;
            ok = ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off)) == 0;
            six.sin6_family = AF_INET6;
            six.sin6_addr = in6addr_any;
            address = reinterpret_cast<sockaddr*>(&six);
            size = sizeof(six);
        } else {
            four.sin_family = AF_INET;
            four.sin_addr.s_addr = htonl(INADDR_ANY);
        }
        if (!ok || ::bind(fd, address, size) != 0 || ::getsockname(fd, address, &size) != 0) {
            ::close(fd);
            return false;
        }
        fd_ = fd;
        port_ = ntohs(family == AF_INET6 ? six.sin6_port : four.sin_port);
        return port_ != 0;
    }

    int fd_ = -1;
    quint16 port_ = 0;
};
