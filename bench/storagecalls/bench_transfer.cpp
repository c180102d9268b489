// A 1 GiB download and a 1 GiB upload against the local service on loopback, beside the raw
// loopback throughput of this machine, with the client's peak resident memory (it must stay
// flat: files are streamed, never held whole). The service runs in a child process so that
// only the client is measured. BENCH_MIB sets the size, BENCH_PLAIN uses plain HTTP.

#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/StorageRecords.h"
#include "localservice/LocalService.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Role = LocalService::Role;

const qint64 kBytes = qint64(qEnvironmentVariableIsSet("BENCH_MIB") ? qEnvironmentVariableIntValue("BENCH_MIB") : 1024)
                      * 1024 * 1024;

long StatusKiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

double MiBps(qint64 bytes, qint64 ns)
{
    return ns > 0 ? bytes / 1048576.0 / (ns / 1e9) : 0.0;
}

// Bytes through a plain TCP connection on 127.0.0.1, 1 MiB per write.
double RawLoopbackMiBps()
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
    for (qint64 sent = 0; sent < kBytes;) {
        const ssize_t n = write(writer, buffer.data(), size_t(qMin<qint64>(qint64(buffer.size()), kBytes - sent)));
        if (n <= 0)
            break;
        sent += n;
    }
    close(writer);
    reader.join();
    const qint64 ns = clock.nsecsElapsed();
    close(listener);
    return MiBps(kBytes, ns);
}

// A file of kBytes without writing them (a hole reads as zeros).
bool MakeSparse(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(kBytes);
}

// The child: serves until its parent closes the pipe.
int RunService(int argc, char* argv[], int toParent, int fromParent, const QString& folder, bool tls)
{
    QCoreApplication app(argc, argv);
    LocalService service;
    LocalService::Options options;
    options.tls = tls;
    options.stateDir = folder + QStringLiteral("/service");
    if (!service.Start(options))
        return 1;
    const QString big = folder + QStringLiteral("/served.bin");
    if (!MakeSparse(big))
        return 1;
    service.State().Append(QStringLiteral("files"),
                           QJsonObject{{QStringLiteral("id"), QStringLiteral("big")},
                                       {QStringLiteral("name"), QStringLiteral("served.bin")},
                                       {QStringLiteral("size"), kBytes},
                                       {QStringLiteral("content_path"), big}});
    const ServiceState::Token token = service.State().IssueToken(101);
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(service.Port(Role::File))
                                .arg(token.accessToken, service.CaCertificatePath().isEmpty()
                                                            ? QStringLiteral("-") : service.CaCertificatePath())
                                .toUtf8();
    if (write(toParent, line.constData(), size_t(line.size())) != line.size())
        return 1;
    char byte;
    while (read(fromParent, &byte, 1) > 0) {
    }
    service.Stop();
    return 0;
}

struct Outcome
{
    int code = -1;
    bool done = false;
    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<Outcome*>(context);
        self->code = result->http_result;
        self->done = true;
    }
};

void Wait(Outcome& outcome)
{
    while (!outcome.done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/holvik-bench-XXXXXX"));
    const bool tls = !qEnvironmentVariableIsSet("BENCH_PLAIN");
    int up[2];
    int down[2];
    if (!folder.isValid() || pipe(up) != 0 || pipe(down) != 0)
        return 1;
    const pid_t child = fork();
    if (child == 0) {
        close(up[0]);
        close(down[1]);
        _exit(RunService(argc, argv, up[1], down[0], folder.path(), tls));
    }
    close(up[1]);
    close(down[0]);

    QCoreApplication app(argc, argv);
    QByteArray line;
    char byte;
    while (read(up[0], &byte, 1) == 1 && byte != '\n')
        line += byte;
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() != 3) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    if (tls)
        Holvikapi::SetExtraCaFile(QString::fromUtf8(fields.at(2)));
    server_info file;
    file.host = QStringLiteral("localhost:%1").arg(QString::fromUtf8(fields.at(0)));
    file.scheme = tls ? 2 : 1;
    Holvikapi::SetServerInfo(file, file, file, file);
    Holvikapi::SetDispatcherInfo(api_version_v3, file.host);
    Holvikapi::SetAccessToken(QString::fromUtf8(fields.at(1)));
    Holvikapi::SetTokenType(QStringLiteral("bearer"));

    std::printf("size: %lld MiB, %s\n", kBytes / 1048576, tls ? "HTTPS" : "plain HTTP");
    std::printf("raw loopback TCP: %.0f MiB/s\n", RawLoopbackMiBps());
    Holvikapi api;
    std::printf("client peak resident before: %ld KiB\n", StatusKiB("VmHWM:"));

    get_file_Arg get;
    get.team = 1;
    get.id = QStringLiteral("big");
    get.path = folder.filePath(QStringLiteral("downloaded.bin"));
    Outcome downloaded;
    QElapsedTimer clock;
    clock.start();
    api.get_file(get, nullptr, nullptr, &downloaded, Outcome::Callback);
    Wait(downloaded);
    qint64 ns = clock.nsecsElapsed();
    std::printf("download: result %d, %lld bytes in %.2f s, %.0f MiB/s, client peak resident %ld KiB\n",
                downloaded.code, QFileInfo(get.path).size(), ns / 1e9, MiBps(kBytes, ns), StatusKiB("VmHWM:"));
    QFile::remove(get.path);

    post_files_Arg post;
    post.team = 1;
    post.path = folder.filePath(QStringLiteral("upload.bin"));
    MakeSparse(post.path);
    Outcome uploaded;
    clock.restart();
    api.post_files(post, nullptr, nullptr, &uploaded, Outcome::Callback);
    Wait(uploaded);
    ns = clock.nsecsElapsed();
    std::printf("upload: result %d in %.2f s, %.0f MiB/s, client peak resident %ld KiB\n", uploaded.code, ns / 1e9,
                MiBps(kBytes, ns), StatusKiB("VmHWM:"));

    close(down[1]);
    int status = 0;
    waitpid(child, &status, 0);
    return downloaded.code == 0 && uploaded.code == 0 ? 0 : 1;
}
