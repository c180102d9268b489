// What a direct transfer costs between two programs: this process sends with a real send window,
// a second process (this program with --receive) receives with a real receive window, on
// loopback. Measured: one big file directly (encrypted frames) and through the local relay (TLS,
// plain frames), against the same file through one plain TCP connection (64 KiB reads and writes,
// no framing, cipher or acknowledgement) and a 64 KiB ping-pong (the bound that one
// acknowledged chunk at a time sets); then many small files and a long list. Each side reports
// its resident-memory growth over the transfer and its longest GUI-thread stall.
//
//   bench_p2ptransfer [MiB, default 1024] [1 KiB files, default 10000] [list entries, default 100000]

#include "app/EditionConfig.h"
#include "bench/support/ProcessStatus.h"
#include "bench/support/SpinUntil.h"
#include "bench/support/StallWatch.h"
#include "app/UserConfig.h"
#include "platform/HeapSettings.h"
#include "localservice/RelayService.h"
#include "localservice/ServiceState.h"
#include "localservice/TestCertificateAuthority.h"
#include "transfer/FileRecvDlg.h"
#include "transfer/FileSendDlg.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtWidgets/QApplication>

#include <cstdio>
#include <functional>

namespace {

// Both processes use this size: the sender for reads and writes, the receiver for reads, and the
// ping-pong sends one answer per this many bytes.
constexpr int kChunk = 65536;
constexpr qint64 kMiB = 1024 * 1024;

qint64 ResidentKiB()
{
    return StatusKb("VmRSS:");
}

// Keeps the highest resident size seen, sampled every 50 ms (reading it at every turn of the
// event loop would cost the transfer more than it measures).
class PeakSampler
{
public:
    // The timer fires only while an event loop runs, as inside the waits below. peak points to the
    // caller's value, which must outlive the sampler.
    explicit PeakSampler(qint64* peak) : peak_(peak)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { *peak_ = qMax(*peak_, ResidentKiB()); });
        timer_.start(50);
    }
    // A last sample on destruction catches growth after the final tick.
    ~PeakSampler() { *peak_ = qMax(*peak_, ResidentKiB()); }

private:
    qint64* peak_;
    QTimer timer_;
};

// ---- the receiving process ----

// --receive <kind> <host> <port> <folder> [relay key line] [CA file]
int Receive(const QStringList& args)
{
    // The arguments after --receive are kind, host, port and folder. Raw and ping-pong add the
    // byte count; the relay adds the key line and the CA file path. Exit codes: 2 no connection, 3
    // no pairing answer, 4 output file not opened, 5 transfer not completed.
    const QString kind = args.value(0);
    const quint16 port = quint16(args.value(2).toUInt());
    const QString folder = args.value(3);
    QAbstractSocket* socket = nullptr;
    if (kind == QLatin1String("relay")) {
        auto* ssl = new QSslSocket;
        QSslConfiguration configuration = ssl->sslConfiguration();
        configuration.setCaCertificates(QSslCertificate::fromPath(args.value(5)));
        ssl->setSslConfiguration(configuration);
        ssl->connectToHostEncrypted(args.value(1), port);
        if (!ssl->waitForEncrypted(10000))
            return 2;
        // The key line is the one Transfer issued for user 2. The 3-byte answer that ends pairing
        // is read and dropped before any data.
        ssl->write(args.value(4).toUtf8() + "\r\n");
        if (!SpinUntil([ssl] { return ssl->bytesAvailable() >= 3; }, 10000))
            return 3;
        ssl->read(3);
        socket = ssl;
    } else {
        auto* tcp = new QTcpSocket;
        tcp->connectToHost(args.value(1), port);
        if (!tcp->waitForConnected(10000))
            return 2;
        socket = tcp;
    }
    // LowDelayOption turns off TCP's delaying of small writes, so one-byte answers and short
    // frames leave at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    StallWatch stalls;
    const qint64 before = ResidentKiB();
    QElapsedTimer clock;
    clock.start();
    // Raw and ping-pong bypass the receive window. Raw writes into raw.bin; ping-pong keeps
    // nothing and only answers.
    if (kind == QLatin1String("raw") || kind == QLatin1String("pingpong")) {
        const qint64 total = args.value(4).toLongLong();
        QFile out(folder + QStringLiteral("/raw.bin"));
        if (kind == QLatin1String("raw") && !out.open(QIODevice::WriteOnly))
            return 4;
        qint64 received = 0, sinceAnswer = 0;
        QByteArray buffer(kChunk, Qt::Uninitialized);
        WaitUntil([&] {
            qint64 read;
            while ((read = socket->read(buffer.data(), kChunk)) > 0) {
                received += read;
                if (kind == QLatin1String("raw")) {
                    out.write(buffer.constData(), read);
                    continue;
                }
                // sinceAnswer carries the remainder, so answers follow bytes, not reads. Two 40
                // KiB reads give one answer after 80 KiB, with 16 KiB carried toward the next one.
                sinceAnswer += read;
                if (sinceAnswer >= kChunk) {
                    sinceAnswer -= kChunk;
                    // flush pushes the byte out now instead of when control returns to the event
                    // loop.
                    socket->write("a", 1);
                    socket->flush();
                }
            }
            return received >= total;
        }, 3600000);
        std::printf("receiver %lld ms, resident growth %lld KiB, longest stall %lld ms\n",
                    static_cast<long long>(clock.elapsed()), static_cast<long long>(ResidentKiB() - before),
                    static_cast<long long>(qint64(stalls.LongestMs())));
        return 0;
    }
    // These settings are made before the receive window is created. The download target is the
    // folder this run fills.
    CreateUserConfig(QStringLiteral("bench@vrel.example"));
    UserConfig::GetInstance()->SetDownPathRouting(false);
    UserConfig::GetInstance()->SetDownPathTarget(folder);
    UserConfig::GetInstance()->SetP2PAutoAccept(true);
    auto* dialog = new FileRecvDlg;
    dialog->SetPeerName(QStringLiteral("sender"));
    // The second argument is true only for the relay kind.
    dialog->SetSocket(socket, kind == QLatin1String("relay"));
    // Stays -1 if no offer is ever seen.
    qint64 offerMs = -1;
    qint64 peak = before;
    PeakSampler sampler(&peak);
    WaitUntil([&] {
        if (offerMs < 0 && dialog->IsOffered())
            offerMs = clock.elapsed();
        return dialog->IsCompleted() || dialog->IsCancelled();
    }, 3600000);
    std::printf("receiver offer after %lld ms, done after %lld ms, resident growth %lld KiB (peak %lld), longest stall "
                "%lld ms%s\n",
                static_cast<long long>(offerMs), static_cast<long long>(clock.elapsed()),
                static_cast<long long>(ResidentKiB() - before), static_cast<long long>(peak - before),
                static_cast<long long>(qint64(stalls.LongestMs())), dialog->IsCompleted() ? "" : " (not completed)");
    return dialog->IsCompleted() ? 0 : 5;
}

// ---- the sending process ----

struct Peer
{
    // server is used only when no relay is involved, and the child connects to it. socket is this
    // side's connection: created for the relay, taken from the server otherwise, and deleted by
    // SendWindow.
    QTcpServer server;
    QProcess process;
    QAbstractSocket* socket = nullptr;
};

// Starts the receiver; for the relay, pairs both through it.
bool StartReceiver(Peer& peer, const QString& kind, const QString& folder, const QStringList& extra,
                   RelayService* relay = nullptr, const QString& senderLine = QString())
{
    QStringList args{QStringLiteral("--receive"), kind};
    if (relay) {
        args << QStringLiteral("localhost") << QString::number(relay->Port()) << folder << extra;
    } else {
        if (!peer.server.listen(QHostAddress::LocalHost, 0))
            return false;
        args << QStringLiteral("127.0.0.1") << QString::number(peer.server.serverPort()) << folder << extra;
    }
    // ForwardedChannels sends the child's report line to this process's output.
    peer.process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same program in its --receive role.
    peer.process.start(QCoreApplication::applicationFilePath(), args);
    if (!peer.process.waitForStarted(10000))
        return false;
    if (!relay) {
        if (!SpinUntil([&] { return peer.server.hasPendingConnections(); }, 20000))
            return false;
        peer.socket = peer.server.nextPendingConnection();
    } else {
        auto* ssl = new QSslSocket;
        QSslConfiguration configuration = ssl->sslConfiguration();
        // extra holds the receiver's key line first and the CA file path second.
        configuration.setCaCertificates(QSslCertificate::fromPath(extra.value(1)));
        ssl->setSslConfiguration(configuration);
        ssl->connectToHostEncrypted(QStringLiteral("localhost"), relay->Port());
        if (!ssl->waitForEncrypted(10000))
            return false;
        // The sender sends its own key line and drops the 3-byte pairing answer, just as the
        // receiver does.
        ssl->write(senderLine.toUtf8() + "\r\n");
        if (!SpinUntil([ssl] { return ssl->bytesAvailable() >= 3; }, 20000))
            return false;
        ssl->read(3);
        peer.socket = ssl;
    }
    peer.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return true;
}

void Report(const char* what, qint64 bytes, qint64 ms, qint64 growthKiB, qint64 stallMs)
{
    // Clamped to 1 ms so a 0 ms run does not divide by zero. Growth and stall are the sender's;
    // the receiver prints its own line.
    const double seconds = qMax<qint64>(ms, 1) / 1000.0;
    std::printf("%-40s %9.1f MiB in %7lld ms: %8.1f MiB/s; sender resident growth %lld KiB, longest stall %lld ms\n",
                what, double(bytes) / kMiB, static_cast<long long>(ms), double(bytes) / kMiB / seconds,
                static_cast<long long>(growthKiB), static_cast<long long>(stallMs));
    std::fflush(stdout);
}

// One send window over the peer's socket; the milliseconds until complete, or -1.
qint64 SendWindow(Peer& peer, const QStringList& paths, bool relayed, qint64* growthKiB, qint64* stallMs)
{
    // Time runs from creating the send window, so building the file tree from paths counts too.
    StallWatch stalls;
    const qint64 before = ResidentKiB();
    QElapsedTimer clock;
    clock.start();
    auto* dialog = new FileSendDlg;
    dialog->SetPeerName(QStringLiteral("receiver"));
    dialog->SetSocket(peer.socket, relayed);
    dialog->ThreadTreeConstruct(paths);
    qint64 peak = before;
    PeakSampler sampler(&peak);
    const bool done = WaitUntil([&] {
        return dialog->IsCompleted() || dialog->IsCancelled();
    }, 3600000);
    // Growth comes from the sampled peak, not the final size, so memory freed by the end still
    // shows.
    const qint64 ms = clock.elapsed();
    *growthKiB = peak - before;
    *stallMs = qint64(stalls.LongestMs());
    // Waiting for the child lets its report line come out before the sender's.
    peer.process.waitForFinished(60000);
    // The window goes before the socket it was given.
    delete dialog;
    // The socket goes before the relay it is paired through.
    delete peer.socket;
    peer.socket = nullptr;
    return done ? ms : -1;
}

void RawStream(const QString& kind, const QString& source, qint64 total, const QString& into)
{
    // The folder must exist before the raw receiver writes raw.bin into it.
    QDir().mkpath(into);
    Peer peer;
    // The one extra argument is the byte count the receiver waits for.
    if (!StartReceiver(peer, kind, into, {QString::number(total)})) {
        std::printf("%s: the receiver did not connect\n", qPrintable(kind));
        return;
    }
    StallWatch stalls;
    const qint64 before = ResidentKiB();
    QFile file(source);
    file.open(QIODevice::ReadOnly);
    QByteArray buffer(kChunk, Qt::Uninitialized);
    QElapsedTimer clock;
    clock.start();
    // Each answer is one byte, so answers equals the number of 64 KiB chunks acknowledged.
    qint64 sent = 0, answers = 0;
    const bool pingpong = kind == QLatin1String("pingpong");
    WaitUntil([&] {
        if (pingpong) {
            answers += peer.socket->read(1 << 16).size();
            // One 64 KiB message out, then wait for its answer.
            if (sent < total && sent / kChunk == answers) {
                const qint64 read = file.read(buffer.data(), kChunk);
                peer.socket->write(buffer.constData(), read);
                peer.socket->flush();
                sent += read;
            }
            // Example: with 131072 sent and 2 answers, 131072 / 65536 == 2, so the third chunk
            // goes out. Until its answer arrives, sent / kChunk is 3 and nothing more is sent.
            return answers * kChunk >= total;
        }
        // The queue is kept under 4 chunks (256 KiB), so the file is read as it goes. The run ends
        // only once everything is sent and the queue is empty.
        while (sent < total && peer.socket->bytesToWrite() < 4 * kChunk) {
            const qint64 read = file.read(buffer.data(), kChunk);
            peer.socket->write(buffer.constData(), read);
            sent += read;
        }
        peer.socket->flush();
        return sent >= total && peer.socket->bytesToWrite() == 0;
    }, 3600000);
    // Until the receiver has everything (it ends then).
    peer.process.waitForFinished(600000);
    if (peer.process.exitCode() != 0)
        std::printf("%s: the receiver ended with %d\n", qPrintable(kind), peer.process.exitCode());
    // The time is read after the wait for the child, so it spans until the receiver has everything
    // and has ended.
    Report(pingpong ? "64 KiB ping-pong (stop and wait)" : "raw loopback TCP (64 KiB reads, writes)", total,
           clock.elapsed(), ResidentKiB() - before, qint64(stalls.LongestMs()));
}

qint64 Transfer(const char* what, const QString& kind, const QStringList& paths, qint64 bytes, const QString& into)
{
    // Clearing the target first keeps files from an earlier run from mixing in.
    QDir(into).removeRecursively();
    QDir().mkpath(into);
    Peer peer;
    ServiceState state;
    TestCertificateAuthority authority;
    // relay is declared after state, so at return it is destroyed first, while the state it was
    // given still exists.
    std::unique_ptr<RelayService> relay;
    QString senderLine;
    QStringList extra;
    if (kind == QLatin1String("relay")) {
        state.Load(QJsonObject{});
        authority.Generate();
        relay.reset(new RelayService(&state));
        if (!relay->Start(0, authority)) {
            std::printf("relay did not start\n");
            return -1;
        }
        // The CA is written beside the target folder, not inside it, for the child to load by
        // path.
        const QString caFile = into + QStringLiteral("-ca.pem");
        QFile ca(caFile);
        ca.open(QIODevice::WriteOnly);
        ca.write(authority.CaPem());
        ca.close();
        state.Append(QStringLiteral("relays"), QJsonObject{{QStringLiteral("relaykey"), QStringLiteral("K")},
                                                           {QStringLiteral("user"), 1},
                                                           {QStringLiteral("target"), 2}});
        // Each side gets its own token under the same key. The sender's line stays here; the
        // receiver's line and the CA path go into extra.
        senderLine = QStringLiteral("K/") + state.IssueToken(1).accessToken;
        extra << QStringLiteral("K/") + state.IssueToken(2).accessToken << caFile;
    }
    if (!StartReceiver(peer, kind, into, extra, relay.get(), senderLine)) {
        std::printf("%s: the receiver did not connect\n", what);
        return -1;
    }
    qint64 growth = 0, stall = 0;
    // relayed is true only for the relay kind.
    const qint64 ms = SendWindow(peer, paths, kind == QLatin1String("relay"), &growth, &stall);
    if (ms < 0) {
        std::printf("%s: not completed\n", what);
        return -1;
    }
    Report(what, bytes, ms, growth, stall);
    return ms;
}

}  // namespace

int main(int argc, char* argv[])
{
    // As the program sets it (HOLVIK_BENCH_DEFAULT_HEAP=1 measures with the C library's defaults).
    if (qEnvironmentVariableIsEmpty("HOLVIK_BENCH_DEFAULT_HEAP"))
        HeapSettings::Apply();
    // In the child, the offscreen platform is set before QApplication so no display is needed.
    // mid(2) drops the program path and --receive.
    if (argc > 1 && QByteArray(argv[1]) == "--receive") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        EditionConfig::GetInstance();
        return Receive(app.arguments().mid(2));
    }
    QApplication app(argc, argv);
    EditionConfig::GetInstance();
    // Missing arguments keep the defaults. A non-numeric one reads as 0.
    const qint64 mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1024;
    const int smallFiles = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
    const int entries = argc > 3 ? QByteArray(argv[3]).toInt() : 100000;
    QTemporaryDir work;
    const QString big = work.filePath(QStringLiteral("big.bin"));
    {
        QFile file(big);
        file.open(QIODevice::WriteOnly);
        QByteArray block(int(kMiB), Qt::Uninitialized);
        // The file is filled four bytes at a time from a linear congruential sequence. Its state
        // carries across blocks, so the content does not repeat block by block.
        quint32 state = 1;
        for (qint64 i = 0; i < mib; ++i) {
            for (int b = 0; b < block.size(); b += 4) {
                state = state * 1664525u + 1013904223u;
                memcpy(block.data() + b, &state, 4);
            }
            file.write(block);
        }
    }
    const qint64 bytes = mib * kMiB;
    RawStream(QStringLiteral("raw"), big, bytes, work.filePath(QStringLiteral("raw")));
    // Ping-pong is capped at 256 MiB, which is 4096 round trips of 64 KiB. Both raw runs share the
    // raw folder, but only the raw run writes to it.
    RawStream(QStringLiteral("pingpong"), big, qMin<qint64>(bytes, 256 * kMiB), work.filePath(QStringLiteral("raw")));
    Transfer("one file, direct (mode 2, encrypted)", QStringLiteral("direct"), {big}, bytes,
             work.filePath(QStringLiteral("in-direct")));
    Transfer("one file, relay (mode 3, TLS)", QStringLiteral("relay"), {big}, bytes,
             work.filePath(QStringLiteral("in-relay")));
    QFile::remove(big);

    const QString small = work.filePath(QStringLiteral("small"));
    QDir().mkpath(small);
    const QByteArray kib(1024, 's');
    // Each file holds 1024 's' bytes, so the byte count passed below is smallFiles * 1024.
    for (int i = 0; i < smallFiles; ++i) {
        QFile file(small + QStringLiteral("/f%1").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(kib);
    }
    const qint64 smallMs = Transfer("1 KiB files, direct", QStringLiteral("direct"), {small}, qint64(smallFiles) * 1024,
                                    work.filePath(QStringLiteral("in-small")));
    // For example, 10,000 files in 2,000 ms print 5000 files per second.
    std::printf("  = %.0f files per second\n", smallFiles / (qMax<qint64>(smallMs, 1) / 1000.0));
    QDir(small).removeRecursively();

    const QString list = work.filePath(QStringLiteral("list"));
    for (int d = 0; d < 100; ++d)
        QDir().mkpath(list + QStringLiteral("/d%1").arg(d));
    // 100 folders plus entries - 100 empty files make entries in all. File i goes into folder i %
    // 100, so i 250 becomes d50/e250.
    for (int i = 0; i < entries - 100; ++i) {
        QFile file(list + QStringLiteral("/d%1/e%2").arg(i % 100).arg(i));
        file.open(QIODevice::WriteOnly);
    }
    // 0 bytes is passed, since every file is empty.
    const qint64 listMs =
        Transfer("list of empty entries, direct", QStringLiteral("direct"), {list}, 0, work.filePath(QStringLiteral("in-list")));
    std::printf("  = %d entries in %lld ms (walk, list, tree, one request each)\n", entries,
                static_cast<long long>(listMs));
    return 0;
}
