#pragma once

// Pieces of the transfer benchmarks: the raw TCP throughput of loopback on this machine, sparse
// files of a given size, and the local service in a child process (so that only the client is
// measured) whose file listener (and edge listener) the library is then pointed at.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "bench/support/RawHttpClient.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QVector>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace LoopbackChild {

inline double MiBps(qint64 bytes, qint64 ns)
{
    return RawHttpClient::MiBps(bytes, ns);
}

// The middle of a few rounds' figures (0 when there are none).
inline double Median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// A client's rate against the three baselines, for its result line: the raw client through the
// same service (what the budget is measured against), bare TCP loopback, curl.
inline QByteArray Shares(double rate, double rawClient, double rawTcp, double curl)
{
    const auto percent = [rate](double of) { return QByteArray::number(of > 0 ? qRound(100.0 * rate / of) : 0); };
    return "= " + percent(rawClient) + " % of the raw client through the service (budget >= 70 %), " +
           percent(rawTcp) + " % of raw loopback TCP" + (curl > 0 ? ", " + percent(curl) + " % of curl" : QByteArray());
}

// Bytes through a plain TCP connection on 127.0.0.1, 1 MiB per write.
inline double RawLoopbackMiBps(qint64 bytes)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    std::thread reader([listener] {
        const int peer = accept(listener, nullptr, nullptr);
        std::vector<char> buffer(1 << 20);
        while (read(peer, buffer.data(), buffer.size()) > 0) {
        }
        close(peer);
    });
    const int writer = socket(AF_INET, SOCK_STREAM, 0);
    connect(writer, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    std::vector<char> buffer(1 << 20, 'r');
    QElapsedTimer clock;
    clock.start();
    for (qint64 sent = 0; sent < bytes;) {
        const ssize_t n = write(writer, buffer.data(), size_t(qMin<qint64>(qint64(buffer.size()), bytes - sent)));
        if (n <= 0)
            break;
        sent += n;
    }
    close(writer);
    reader.join();
    const qint64 ns = clock.nsecsElapsed();
    close(listener);
    return MiBps(bytes, ns);
}

// A file of that size without writing it (a hole reads as zeros).
inline bool MakeSparse(const QString& path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(bytes);
}

// The service in a forked child; Start returns false when it did not come up. `prepare` runs in the
// child once the service listens (sample additions); false from it stops the child. The child
// serves until the object goes (its pipe closes).
class Service
{
public:
    ~Service()
    {
        if (child_ <= 0)
            return;
        close(down_);
        int status = 0;
        waitpid(child_, &status, 0);
    }

    using Prepare = std::function<bool(LocalService& service)>;

    bool Start(int argc, char* argv[], const QString& folder, bool tls, quint64 user, const Prepare& prepare = {})
    {
        int up[2];
        int down[2];
        if (pipe(up) != 0 || pipe(down) != 0)
            return false;
        child_ = fork();
        if (child_ == 0) {
            close(up[0]);
            close(down[1]);
            _exit(Serve(argc, argv, up[1], down[0], folder, tls, user, prepare));
        }
        close(up[1]);
        close(down[0]);
        down_ = down[1];
        QByteArray line;
        char byte;
        while (read(up[0], &byte, 1) == 1 && byte != '\n')
            line += byte;
        close(up[0]);
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 4)
            return false;
        if (tls)
            Holvikapi::SetExtraCaFile(QString::fromUtf8(fields.at(2)));
        tls_ = tls;
        port_ = fields.at(0).toInt();
        token_ = QString::fromUtf8(fields.at(1));
        caFile_ = QString::fromUtf8(fields.at(2));
        server_info file;
        file.host = QStringLiteral("localhost:%1").arg(QString::fromUtf8(fields.at(0)));
        file.scheme = tls ? 2 : 1;
        // The calls of the edge (storage queries, messages) go to its own listener.
        server_info edge = file;
        edge.host = QStringLiteral("localhost:%1").arg(QString::fromUtf8(fields.at(3)));
        Holvikapi::SetServerInfo(file, edge, file, file);
        Holvikapi::SetDispatcherInfo(api_version_v3, file.host);
        Holvikapi::SetAccessToken(QString::fromUtf8(fields.at(1)));
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        return true;
    }

    // The same upload by curl (its own process, one multipart part "files[]") to a path of the
    // service's file host, in MiB/s of the file's size; 0 when curl is missing or failed.
    double CurlUploadMiBps(const QString& path, const QString& file, qint64 bytes) const
    {
        QStringList args{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                         QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                         QStringLiteral("-H"), QStringLiteral("Authorization: bearer ") + token_,
                         QStringLiteral("-F"), QStringLiteral("files[]=@") + file};
        return Curl(args, path, bytes);
    }

    // A download of a path of the service's file host by curl (its own process) into /dev/null, in
    // MiB/s of `bytes`; 0 when curl is missing or failed.
    double CurlDownloadMiBps(const QString& path, qint64 bytes) const
    {
        QStringList args{QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                         QStringLiteral("-w"), QStringLiteral("%{http_code}"),
                         QStringLiteral("-H"), QStringLiteral("Authorization: bearer ") + token_};
        return Curl(args, path, bytes);
    }

    // The same upload by the raw client (plain sockets, OpenSSL directly), in MiB/s of the file's
    // size (0 when it failed), printed beside bare TCP loopback's `rawTcp`.
    double RawUploadMiBps(const QString& path, const QString& file, qint64 bytes, double rawTcp) const
    {
        const double rate = RawUpload(path, file, bytes);
        std::printf("raw client upload to the same service: %.0f MiB/s (%.0f %% of raw loopback TCP)\n", rate,
                    rawTcp > 0 ? 100.0 * rate / rawTcp : 0.0);
        return rate;
    }

    // The same, without the line.
    double RawUpload(const QString& path, const QString& file, qint64 bytes) const
    {
        return RawHttpClient::UploadMiBps(RawTarget(), path.toUtf8(), file, bytes);
    }

    // The same download by the raw client into the file `sink` (removed afterwards), in MiB/s,
    // printed likewise.
    double RawDownloadMiBps(const QString& path, const QString& sink, qint64 bytes, double rawTcp) const
    {
        const double rate = RawHttpClient::DownloadMiBps(RawTarget(), path.toUtf8(), sink, bytes);
        std::printf("raw client download from the same service: %.0f MiB/s (%.0f %% of raw loopback TCP)\n", rate,
                    rawTcp > 0 ? 100.0 * rate / rawTcp : 0.0);
        return rate;
    }

private:
    RawHttpClient::Target RawTarget() const
    {
        RawHttpClient::Target target;
        target.port = quint16(port_);
        target.tls = tls_;
        target.caFile = caFile_;
        target.authorization = "bearer " + token_.toUtf8();
        return target;
    }

    double Curl(QStringList args, const QString& path, qint64 bytes) const
    {
        if (tls_)
            args << QStringLiteral("--cacert") << caFile_;
        args << QStringLiteral("%1://localhost:%2%3").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port_).arg(path);
        QProcess curl;
        QElapsedTimer clock;
        clock.start();
        curl.start(QStringLiteral("curl"), args);
        if (!curl.waitForFinished(-1) || curl.exitCode() != 0 || curl.readAllStandardOutput() != "200")
            return 0;
        return MiBps(bytes, clock.nsecsElapsed());
    }

    static int Serve(int argc, char* argv[], int toParent, int fromParent, const QString& folder, bool tls,
                     quint64 user, const Prepare& prepare)
    {
        QCoreApplication app(argc, argv);
        LocalService service;
        LocalService::Options options;
        options.tls = tls;
        options.stateDir = folder + QStringLiteral("/service");
        if (!service.Start(options) || (prepare && !prepare(service)))
            return 1;
        const ServiceState::Token token = service.State().IssueToken(user);
        const QByteArray line = QStringLiteral("%1 %2 %3 %4\n")
                                    .arg(service.Port(LocalService::Role::File))
                                    .arg(token.accessToken, service.CaCertificatePath().isEmpty()
                                                                ? QStringLiteral("-") : service.CaCertificatePath())
                                    .arg(service.Port(LocalService::Role::Edge))
                                    .toUtf8();
        if (write(toParent, line.constData(), size_t(line.size())) != line.size())
            return 1;
        char byte;
        while (read(fromParent, &byte, 1) > 0) {
        }
        service.Stop();
        return 0;
    }

    pid_t child_ = -1;
    int down_ = -1;
    bool tls_ = false;
    int port_ = 0;
    QString token_;
    QString caFile_;
};

}  // namespace LoopbackChild
