#pragma once

// The frames of a direct file transfer: five ASCII decimal digits giving the length of the
// encoded payload, then the payload. The plain payload is a four-digit command number and the
// command's body; mode 2 encrypts it with the built-in key of index 1 (direct TCP connections),
// mode 3 leaves it as it is (the TLS relay). Both ends of a connection use the same mode; it is
// never announced on the wire.
//
// A plain value object without signals; one per endpoint, used on the thread of its socket:
//
//     P2P_PacketCodec codec;                       // mode 2, empty buffer
//     QByteArray command, body, frame;
//     P2P_PacketCodec::FromCommand(command, P2P_PacketCodec::cmd_file_request);
//     P2P_PacketCodec::FromInt(body, 7);
//     if (codec.Pack(command, body, frame))
//         P2P_PacketCodec::WriteSocket(socket, frame);
//
//     // on readyRead: one ReadSocket, then frames until none is left
//     QByteArray bytes;
//     P2P_PacketCodec::ReadSocket(socket, bytes);
//     while (codec.ReadFrame(bytes, false)) {
//         codec.Unpack(bytes, command, body);
//         Handle(P2P_PacketCodec::CommandNumber(command), body);
//         bytes.clear();
//     }

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QAbstractSocket;
class QIODevice;

class P2P_PacketCodec
{
public:
    enum Command {
        cmd_session_request = 1,
        cmd_session_establish = 2,
        cmd_file_send_start = 3,
        cmd_file_list_ready = 4,
        cmd_file_list = 5,
        cmd_file_list_end = 6,
        cmd_file_request = 7,
        cmd_file_data = 8,
        cmd_file_end = 9,
        cmd_file_complete = 10,
        cmd_file_request_cancel = 11,
    };
    enum Mode { mode_encrypted = 2, mode_plain = 3 };

    static constexpr int kLengthDigits = 5;
    static constexpr int kCommandDigits = 4;
    // What five digits can announce: a longer payload is never packed.
    static constexpr int kMaxPayload = 99999;
    // The first frame of a connection nobody has identified yet.
    static constexpr int kMaxHandshakePayload = 100;

    P2P_PacketCodec() = default;

    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    void Clear() { buffer_.clear(); }
    // Bytes received and not yet returned as a frame.
    int BufferedSize() const { return buffer_.size(); }
    // Takes the buffered bytes out (a connection handed to another endpoint keeps its stream).
    QByteArray TakeBuffer();

    static void FromCommand(QByteArray& out, int command);
    static void FromInt(QByteArray& out, int value);
    static void FromString(QByteArray& out, const QString& text);
    // The command digits as a number; 0 for anything that is not four decimal digits.
    static int CommandNumber(const QByteArray& command);
    // The five length characters as a number; 0 for anything that is not five decimal digits.
    static int ReadLength(const char* digits);

    // False, and `frame` emptied, when the encoded payload would exceed kMaxPayload bytes (or the
    // cipher fails).
    bool Pack(const QByteArray& command, const QByteArray& body, QByteArray& frame) const;
    // Appends `bytes` to the buffer; when a whole frame is buffered, replaces `bytes` with its
    // encoded payload, drops it from the buffer and returns true. One frame per call: call again
    // with empty bytes for the next one. `handshake` refuses (and drops the whole buffer for) a
    // frame announcing more than kMaxHandshakePayload bytes.
    bool ReadFrame(QByteArray& bytes, bool handshake);
    // Decodes with the current mode and splits; a payload that does not decode gives an empty
    // command (number 0) and an empty body. Always true.
    bool Unpack(const QByteArray& payload, QByteArray& command, QByteArray& body) const;
    void EncodePayload(const QByteArray& in, QByteArray& out) const;
    void DecodePayload(const QByteArray& in, QByteArray& out) const;

    // Everything the socket has; true when at least one byte was read.
    static bool ReadSocket(QIODevice* socket, QByteArray& out);
    // Writes and flushes at once; the socket's write result.
    static qint64 WriteSocket(QAbstractSocket* socket, const QByteArray& frame);

private:
    int mode_ = mode_encrypted;
    QByteArray buffer_;
};
