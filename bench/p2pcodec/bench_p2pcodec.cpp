// What a direct transfer costs the program: packing and reading 64 KiB data frames in both
// payload modes (encrypted on direct connections, plain over the relay), and the local relay
// piping a stream between two TLS clients against the same stream over a raw loopback
// connection.
//
//   bench_p2pcodec [frames per mode, default 4096] [MiB piped, default 1024]

#include "app/EditionConfig.h"
#include "bench/support/SpinUntil.h"
#include "platform/HeapSettings.h"
#include "localservice/RelayService.h"
#include "localservice/ServiceState.h"
#include "localservice/TestCertificateAuthority.h"
#include "transfer/P2P_PacketCodec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonObject>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <cstdio>
#include <functional>

namespace {

// Frame payload size and stream write size, 64 KiB.
constexpr int kChunk = 65536;
constexpr qint64 kMiB = 1024 * 1024;

void Print(const char* what, qint64 bytes, qint64 ms)
{
    // Clamping to 1 ms avoids a division by zero: 64 MiB in 0 ms prints as 64000 MiB/s.
    const double seconds = qMax<qint64>(ms, 1) / 1000.0;
    std::printf("%-44s %8.1f MiB in %6lld ms: %8.1f MiB/s\n", what, double(bytes) / kMiB, static_cast<long long>(ms),
                double(bytes) / kMiB / seconds);
    std::fflush(stdout);
}

// One codec packs and a second codec in the same mode reads back, so the time covers both sides.
// The size printed is the payload recovered, not the frame bytes.
void Codec(int mode, int frames)
{
    P2P_PacketCodec writer, reader;
    writer.SetMode(mode);
    reader.SetMode(mode);
    const QByteArray body(kChunk, 'x');
    QByteArray command, frame, readCommand, readBody;
    // Every frame carries the same file-data command.
    P2P_PacketCodec::FromCommand(command, P2P_PacketCodec::cmd_file_data);
    QElapsedTimer timer;
    timer.start();
    qint64 bytes = 0;
    for (int i = 0; i < frames; ++i) {
        writer.Pack(command, body, frame);
        // As a socket delivers it: in pieces.
        for (int at = 0; at < frame.size(); at += 16384) {
            // Pieces are 16 KiB of the packed frame, with the last one shorter.
            QByteArray piece = frame.mid(at, 16384);
            // After each unpack the piece is emptied, so later ReadFrame calls in this loop get no
            // input again. The loop ends when ReadFrame returns false.
            while (reader.ReadFrame(piece, false)) {
                reader.Unpack(piece, readCommand, readBody);
                bytes += readBody.size();
                piece.clear();
            }
        }
    }
    Print(mode == P2P_PacketCodec::mode_plain ? "64 KiB frames, plain (relay)" : "64 KiB frames, encrypted (direct)",
          bytes, timer.elapsed());
}

// Streams `total` bytes from `from` to `to`, keeping at most 1 MiB queued; the milliseconds taken.
qint64 Stream(QAbstractSocket* from, QAbstractSocket* to, qint64 total)
{
    // Each pass tops the sender's queue up to just under 1 MiB and drains up to 1 MiB from the
    // receiver. The last write is cut to what remains: 100 KiB left goes as 64 KiB, then 36 KiB.
    const QByteArray chunk(kChunk, 'y');
    qint64 sent = 0, received = 0;
    QElapsedTimer timer;
    timer.start();
    const bool done = SpinUntil(
        [&] {
            while (sent < total && from->bytesToWrite() < kMiB) {
                from->write(chunk.constData(), qMin<qint64>(kChunk, total - sent));
                sent += qMin<qint64>(kChunk, total - sent);
            }
            received += to->read(1 << 20).size();
            return received >= total;
        },
        600000);
    // Returns -1 when not all bytes arrived within the SpinUntil limit.
    return done ? timer.elapsed() : -1;
}

void Raw(qint64 total)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort reads back.
    server.listen(QHostAddress::LocalHost, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // If either side is not connected within 10 s, nothing is printed.
    if (!server.waitForNewConnection(10000) || !client.waitForConnected(10000))
        return;
    QTcpSocket* accepted = server.nextPendingConnection();
    Print("raw loopback TCP", total, Stream(&client, accepted, total));
}

void Relayed(qint64 total)
{
    // Starts from an empty state. The relay gets its tokens and its pairing record from it below,
    // before any client connects.
    ServiceState state;
    state.Load(QJsonObject{});
    TestCertificateAuthority authority;
    authority.Generate();
    RelayService relay(&state);
    if (!relay.Start(0, authority)) {
        std::printf("relay did not start\n");
        return;
    }
    // Users 1 and 2 each get a token, and the relay record pairs user 1 with target 2 under key K.
    // Each client opens with the key, a slash and its own token.
    const QString a = state.IssueToken(1).accessToken;
    const QString b = state.IssueToken(2).accessToken;
    state.Append(QStringLiteral("relays"), QJsonObject{{QStringLiteral("relaykey"), QStringLiteral("K")},
                                                       {QStringLiteral("user"), 1},
                                                       {QStringLiteral("target"), 2}});
    QSslSocket first, second;
    for (QSslSocket* socket : {&first, &second}) {
        QSslConfiguration configuration = socket->sslConfiguration();
        // Both clients trust the CA of the test authority the relay was started with.
        configuration.setCaCertificates(QSslCertificate::fromData(authority.CaPem()));
        socket->setSslConfiguration(configuration);
        socket->connectToHostEncrypted(QStringLiteral("localhost"), relay.Port());
        if (!socket->waitForEncrypted(10000)) {
            std::printf("relay handshake failed\n");
            return;
        }
    }
    first.write(QByteArray("K/") + a.toUtf8() + "\r\n");
    second.write(QByteArray("K/") + b.toUtf8() + "\r\n");
    QByteArray answers;
    // Pairing counts as done once each side has at least 3 bytes. Those bytes are read and dropped
    // so they are not counted in the stream.
    if (!SpinUntil([&] { return first.bytesAvailable() >= 3 && second.bytesAvailable() >= 3; }, 10000)) {
        std::printf("relay did not pair\n");
        return;
    }
    first.read(3);
    second.read(3);
    Print("through the relay (TLS both sides)", total, Stream(&first, &second, total));
}

}  // namespace

int main(int argc, char* argv[])
{
    // As the program sets it (HOLVIK_BENCH_DEFAULT_HEAP=1 measures with the C library's defaults).
    if (qEnvironmentVariableIsEmpty("HOLVIK_BENCH_DEFAULT_HEAP"))
        HeapSettings::Apply();
    QCoreApplication app(argc, argv);
    EditionConfig::GetInstance();
    // Missing arguments keep the defaults. A non-numeric one reads as 0.
    const int frames = argc > 1 ? QByteArray(argv[1]).toInt() : 4096;
    const qint64 mib = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1024;
    // Each step prints its own line: plain frames, encrypted frames, then the raw and relayed
    // streams.
    Codec(P2P_PacketCodec::mode_plain, frames);
    Codec(P2P_PacketCodec::mode_encrypted, frames);
    Raw(mib * kMiB);
    Relayed(mib * kMiB);
    return 0;
}
