// Packing and reading back: the first byte of the input chooses the mode and the command, the
// rest is the body. What Pack accepts stays within the length field's limit and reads back as
// the same command and body, also when fed byte by byte behind another frame; what it refuses
// yields no bytes.

#include "FuzzSupport.h"

#include "transfer/P2P_PacketCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    if (size == 0)
        return 0;
    const int mode = (data[0] & 1) ? P2P_PacketCodec::mode_plain : P2P_PacketCodec::mode_encrypted;
    const int command = 1 + (data[0] >> 1) % 11;
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size) - 1);
    const QString shown = QStringLiteral("mode %1 command %2 body %3").arg(mode).arg(command).arg(body.size());
    P2P_PacketCodec codec;
    codec.SetMode(mode);
    QByteArray commandBytes, frame;
    P2P_PacketCodec::FromCommand(commandBytes, command);
    if (!codec.Pack(commandBytes, body, frame)) {
        FUZZ_CHECK(frame.isEmpty(), shown);
        const int plain = 4 + body.size();
        const int encoded = mode == P2P_PacketCodec::mode_plain ? plain : (plain / 16 + 1) * 16;
        FUZZ_CHECK(encoded > P2P_PacketCodec::kMaxPayload, shown);
        return 0;
    }
    const int length = P2P_PacketCodec::ReadLength(frame.constData());
    FUZZ_CHECK(frame.size() == P2P_PacketCodec::kLengthDigits + length, shown);
    FUZZ_CHECK(length <= P2P_PacketCodec::kMaxPayload, shown);
    QByteArray empty, emptyFrame;
    P2P_PacketCodec::FromCommand(commandBytes, command);
    codec.Pack(commandBytes, empty, emptyFrame);
    // Another frame first, then this one a byte at a time.
    const QByteArray stream = emptyFrame + frame;
    P2P_PacketCodec reader;
    reader.SetMode(mode);
    QList<QByteArray> payloads;
    for (int at = 0; at < stream.size(); ++at) {
        QByteArray bytes = stream.mid(at, 1);
        while (reader.ReadFrame(bytes, false)) {
            payloads << bytes;
            bytes.clear();
        }
    }
    FUZZ_CHECK(payloads.size() == 2 && reader.BufferedSize() == 0, shown);
    QByteArray readCommand, readBody;
    reader.Unpack(payloads.at(1), readCommand, readBody);
    FUZZ_CHECK(P2P_PacketCodec::CommandNumber(readCommand) == command, shown);
    FUZZ_CHECK(readBody == body, shown);
    return 0;
}
