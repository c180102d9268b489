// The first frames of a peer's connection: the bytes arrive in pieces of any size (the first
// byte of the input chooses the piece size and whether the connection is still unidentified).
// Every frame returned stays within what five digits can announce (within the handshake limit
// while handshaking), the bytes of the frames returned and of the buffer never exceed what came
// in, and reading takes time linear in the input.

#include "FuzzSupport.h"

#include "transfer/P2P_PacketCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    if (size == 0)
        return 0;
    const bool handshake = data[0] & 1;
    const int piece = 1 + (data[0] >> 1);
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size) - 1);
    const QString shown = QString::fromLatin1(input.left(120).toHex());
    Fuzz::CheckLinearTimeOf("frame reading", input.size(), [&] {
        return Fuzz::CpuMicrosecondsOf([&] {
            P2P_PacketCodec codec;
            qint64 taken = 0;
            for (int at = 0; at < input.size(); at += piece) {
                QByteArray bytes = input.mid(at, piece);
                const QByteArray given = bytes;
                // A refused handshake frame drops the buffer: only then may bytes vanish.
                const int before = codec.BufferedSize() + given.size();
                bool first = true;
                while (codec.ReadFrame(bytes, handshake)) {
                    FUZZ_CHECK(bytes.size() <= (handshake ? P2P_PacketCodec::kMaxHandshakePayload
                                                          : P2P_PacketCodec::kMaxPayload),
                               shown);
                    taken += P2P_PacketCodec::kLengthDigits + bytes.size();
                    FUZZ_CHECK(codec.BufferedSize() < before, shown);
                    bytes.clear();
                    first = false;
                }
                if (first)
                    FUZZ_CHECK(bytes == given, shown);
                FUZZ_CHECK(codec.BufferedSize() <= before, shown);
            }
            FUZZ_CHECK(taken + codec.BufferedSize() <= input.size(), shown);
        });
    });
    return 0;
}
