/*
 * Turns commands and bodies into length-prefixed frames and back, encrypting the payload with a
 * built-in key unless the codec is in plain mode. Pack builds a whole frame. ReadFrame gathers
 * received bytes in buffer_ and cuts one frame at a time, and Unpack decodes that payload and
 * splits it into command and body.
 */
#include "transfer/P2P_PacketCodec.h"

#include "app/CipherUtil.h"

#include <QtNetwork/QAbstractSocket>

namespace {

// The edition's built-in key that direct connections encrypt with: every client uses the same.
constexpr int kWireKeyIndex = 1;

// Any character outside 0 to 9 makes the whole field read as 0.
int Digits(const char* text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

QByteArray P2P_PacketCodec::TakeBuffer()
{
    QByteArray taken;
    taken.swap(buffer_);
    return taken;
}

void P2P_PacketCodec::FromCommand(QByteArray& out, int command)
{
    // Command 7 becomes "0007".
    out = QByteArray::number(command).rightJustified(kCommandDigits, '0');
}

void P2P_PacketCodec::FromInt(QByteArray& out, int value)
{
    out = QByteArray::number(value);
}

void P2P_PacketCodec::FromString(QByteArray& out, const QString& text)
{
    out = text.toUtf8();
}

int P2P_PacketCodec::CommandNumber(const QByteArray& command)
{
    return command.size() == kCommandDigits ? Digits(command.constData(), kCommandDigits) : 0;
}

int P2P_PacketCodec::ReadLength(const char* digits)
{
    return Digits(digits, kLengthDigits);
}

bool P2P_PacketCodec::Pack(const QByteArray& command, const QByteArray& body, QByteArray& frame) const
{
    frame.clear();
    QByteArray encoded;
    EncodePayload(command + body, encoded);
    // An empty encoding in an encrypted mode is taken as a cipher failure.
    if (encoded.size() > kMaxPayload || (mode_ != mode_plain && encoded.isEmpty()))
        return false;
    // A 5-byte payload such as "00077" (command 0007, body 7, plain mode) gives the frame
    // "0000500077".
    frame = QByteArray::number(encoded.size()).rightJustified(kLengthDigits, '0');
    frame += encoded;
    return true;
}

bool P2P_PacketCodec::ReadFrame(QByteArray& bytes, bool handshake)
{
    buffer_ += bytes;
    // Nothing is read until the length and a command number could both be present, which is nine
    // bytes.
    if (buffer_.size() < kLengthDigits + kCommandDigits)
        return false;
    const int length = ReadLength(buffer_.constData());
    // The whole buffer is dropped, so any bytes already received behind this frame are lost too.
    if (handshake && length > kMaxHandshakePayload) {
        buffer_.clear();
        return false;
    }
    // A length field that is not digits reads as 0, which returns an empty payload and drops the
    // five length characters.
    const int rest = buffer_.size() - kLengthDigits;
    if (length > rest)
        return false;
    bytes = buffer_.mid(kLengthDigits, length);
    // With 12 bytes buffered and a length of 5, the payload is bytes 5 to 9, and the last 2 stay
    // buffered for the next call.
    if (length == rest)
        buffer_.clear();
    else
        buffer_.remove(0, kLengthDigits + length);
    return true;
}

bool P2P_PacketCodec::Unpack(const QByteArray& payload, QByteArray& command, QByteArray& body) const
{
    QByteArray plain;
    DecodePayload(payload, plain);
    command = plain.left(kCommandDigits);
    body = plain.mid(kCommandDigits);
    return true;
}

void P2P_PacketCodec::EncodePayload(const QByteArray& in, QByteArray& out) const
{
    out = mode_ == mode_plain ? in : CipherUtil::EncryptWithBuiltInKey(in, kWireKeyIndex);
}

void P2P_PacketCodec::DecodePayload(const QByteArray& in, QByteArray& out) const
{
    out = mode_ == mode_plain ? in : CipherUtil::DecryptWithBuiltInKey(in, kWireKeyIndex);
}

bool P2P_PacketCodec::ReadSocket(QIODevice* socket, QByteArray& out)
{
    out = socket ? socket->readAll() : QByteArray();
    return !out.isEmpty();
}

qint64 P2P_PacketCodec::WriteSocket(QAbstractSocket* socket, const QByteArray& frame)
{
    if (!socket)
        return -1;
    const qint64 written = socket->write(frame);
    // The frame is pushed out at once rather than when control returns to the event loop.
    socket->flush();
    return written;
}
