// The tests' refusing port: while it is held, connects to it are refused by every loopback name,
// and no server, of this process or any other, is given its port, whether it names the port or
// asks for any free one; once it is let go, the port can be bound again.

#include "support/RefusingPort.h"
#include "support/TimeFactor.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <cerrno>
#include <cstring>

namespace {

// IPv6 loopback is there to be tested (a system may have none).
bool HasIpv6Loopback()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// address:port as the socket calls take it.
class SocketAddress
{
public:
    SocketAddress(const QHostAddress& address, quint16 port)
    {
        if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* six = reinterpret_cast<sockaddr_in6*>(&storage_);
            six->sin6_family = AF_INET6;
            six->sin6_port = htons(port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&six->sin6_addr, &bytes, sizeof(bytes));
            size_ = sizeof(sockaddr_in6);
        } else {
            auto* four = reinterpret_cast<sockaddr_in*>(&storage_);
            four->sin_family = AF_INET;
            four->sin_port = htons(port);
            four->sin_addr.s_addr = htonl(address.toIPv4Address());
            size_ = sizeof(sockaddr_in);
        }
    }
    int Family() const { return storage_.ss_family; }
    sockaddr* Get() { return reinterpret_cast<sockaddr*>(&storage_); }
    socklen_t* Size() { return &size_; }
    quint16 Port() const
    {
        return ntohs(Family() == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(&storage_)->sin6_port
                                          : reinterpret_cast<const sockaddr_in*>(&storage_)->sin_port);
    }

private:
    sockaddr_storage storage_{};
    socklen_t size_ = 0;
};

// A plain connect() to address:port: the errno it ended with, 0 when it connected.
int RawConnect(const QHostAddress& address, quint16 port)
{
    SocketAddress to(address, port);
    const int fd = ::socket(to.Family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int error = ::connect(fd, to.Get(), *to.Size()) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// A plain bind() without address reuse to address:port (0: any free port): the port it got, or 0.
quint16 RawBind(const QHostAddress& address, quint16 port)
{
    SocketAddress at(address, port);
    const int fd = ::socket(at.Family(), SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    const bool bound = ::bind(fd, at.Get(), *at.Size()) == 0 && ::getsockname(fd, at.Get(), at.Size()) == 0;
    ::close(fd);
    return bound ? at.Port() : 0;
}

}  // namespace

class TestRefusingPort : public QObject
{
    Q_OBJECT

private slots:
    void connectsAreRefused_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("ipv6");
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << false;
        QTest::newRow("localhost") << QStringLiteral("localhost") << false;
        QTest::newRow("::1") << QStringLiteral("::1") << true;
    }
    void connectsAreRefused()
    {
        QFETCH(QString, host);
        QFETCH(bool, ipv6);
        if (ipv6 && !HasIpv6Loopback())
            QSKIP("no IPv6 loopback");
        const RefusingPort refusing;
        QVERIFY(refusing.Port() != 0);
        QTcpSocket socket;
        socket.connectToHost(host, refusing.Port());
        QVERIFY(!socket.waitForConnected(10000 * TimeFactor()));
        QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
        const QHostAddress address(host);
        if (!address.isNull())
            QCOMPARE(RawConnect(address, refusing.Port()), ECONNREFUSED);
    }

    // Every address a server of a test may listen on, by a Qt server (which asks for address
    // reuse) and by a plain socket (which does not).
    void portIsNeverGiven_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("qt");
        for (const char* address : {"127.0.0.1", "127.0.0.2", "0.0.0.0", "::1", "::"}) {
            QTest::addRow("%s, Qt server", address) << QString::fromLatin1(address) << true;
            QTest::addRow("%s, plain socket", address) << QString::fromLatin1(address) << false;
        }
        // What QTcpServer::listen() takes when given no address: both families at once.
        QTest::newRow("any, Qt server") << QString() << true;
    }
    void portIsNeverGiven()
    {
        QFETCH(QString, address);
        QFETCH(bool, qt);
        const QHostAddress host = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
        if (host.protocol() != QAbstractSocket::IPv4Protocol && !HasIpv6Loopback())
            QSKIP("no IPv6 loopback");
        const RefusingPort refusing;
        const quint16 port = refusing.Port();
        QVERIFY(port != 0);
        const auto bind = [&](quint16 asked) -> quint16 {
            if (!qt)
                return RawBind(host, asked);
            QTcpServer server;
            return server.listen(host, asked) ? server.serverPort() : 0;
        };
        QCOMPARE(bind(port), quint16(0));
        for (int i = 0; i < 2000; ++i) {
            const quint16 got = bind(0);
            QVERIFY(got != 0);
            QVERIFY2(got != port, qPrintable(QStringLiteral("try %1").arg(i)));
        }
    }

    void portCanBeBoundOnceLetGo()
    {
        quint16 port = 0;
        {
            const RefusingPort refusing;
            port = refusing.Port();
            QVERIFY(port != 0);
        }
        QTcpServer server;
        QVERIFY2(server.listen(QHostAddress::LocalHost, port), qPrintable(server.errorString()));
    }
};

QTEST_MAIN(TestRefusingPort)
#include "tst_refusingport.moc"
