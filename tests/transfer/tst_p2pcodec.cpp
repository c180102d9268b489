// The frame codec of direct transfers: packing in both modes and its limit, reading frames split
// and joined across reads, the handshake limit, length fields that are not numbers, payloads that
// do not decrypt, and the socket helpers over a real loopback connection.

#include "app/CipherUtil.h"
#include "transfer/P2P_PacketCodec.h"
#include "transfer/P2P_RelayReplyReader.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

namespace {

// Packs one frame with a fresh codec in the given mode. A refused Pack yields "<refused>" instead
// of an empty array, so a comparison against it fails on a refusal rather than matching nothing.
QByteArray Frame(int mode, int command, const QByteArray& body)
{
    P2P_PacketCodec codec;
    codec.SetMode(mode);
    QByteArray commandBytes, frame;
    // Command numbers travel as four zero-padded digits, as BodyHelpers checks: 8 becomes "0008".
    P2P_PacketCodec::FromCommand(commandBytes, command);
    return codec.Pack(commandBytes, body, frame) ? frame : QByteArray("<refused>");
}

}  // namespace

class TestP2PCodec : public QObject
{
    Q_OBJECT

private slots:
    // Each helper replaces whatever its output held, so "old" is gone after the first call.
    // FromCommand pads to four digits and FromInt writes signed decimal. FromString writes UTF-8,
    // so the two-character "fä" becomes three bytes.
    void BodyHelpers()
    {
        QByteArray out = "old";
        P2P_PacketCodec::FromCommand(out, 8);
        QCOMPARE(out, QByteArray("0008"));
        P2P_PacketCodec::FromCommand(out, 11);
        QCOMPARE(out, QByteArray("0011"));
        P2P_PacketCodec::FromInt(out, -42);
        QCOMPARE(out, QByteArray("-42"));
        P2P_PacketCodec::FromString(out, QStringLiteral("f\u00e4"));
        QCOMPARE(out, QByteArray("f\xc3\xa4"));
    }

    // The length field is five ASCII digits counting every byte after it. Plain mode counts the
    // four command digits plus the body, so a 3-byte body gives 3 + 4 = 7 ("00007"). Encrypted
    // mode counts the cipher output: 4 bytes become 16, and 65536 + 4 = 65540 become 65552. Five
    // digits end at 99999: 99995 + 4 fits exactly, 99996 + 4 = 100000 is refused, and 99990 + 4 is
    // refused once encrypted.
    void Pack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<QByteArray>("lengthField");  // empty: refused
        QTest::newRow("plain three bytes") << 3 << 3 << QByteArray("00007");
        QTest::newRow("plain empty body") << 3 << 0 << QByteArray("00004");
        QTest::newRow("encrypted chunk of 64 KiB") << 2 << 65536 << QByteArray("65552");
        QTest::newRow("encrypted empty body") << 2 << 0 << QByteArray("00016");
        QTest::newRow("plain at the limit") << 3 << 99995 << QByteArray("99999");
        QTest::newRow("plain over the limit") << 3 << 99996 << QByteArray();
        QTest::newRow("encrypted over the limit") << 2 << 99990 << QByteArray();
    }

    void Pack()
    {
        QFETCH(int, mode);
        QFETCH(int, bodySize);
        QFETCH(QByteArray, lengthField);
        P2P_PacketCodec codec;
        codec.SetMode(mode);
        // "stale" shows that a refused Pack empties the output instead of leaving old bytes
        // behind.
        QByteArray command, frame = "stale";
        P2P_PacketCodec::FromCommand(command, 1);
        const QByteArray body(bodySize, 'x');
        const bool packed = codec.Pack(command, body, frame);
        QCOMPARE(packed, !lengthField.isEmpty());
        if (!packed) {
            QVERIFY(frame.isEmpty());
            return;
        }
        QCOMPARE(frame.left(5), lengthField);
        // The frame is the five header bytes plus what the field counts; for example, "00007"
        // gives 12 bytes.
        QCOMPARE(frame.size(), 5 + lengthField.toInt());
        // What was packed comes back.
        P2P_PacketCodec reader;
        // A separate codec in the same mode reads the frame back. ReadFrame leaves only the
        // payload in bytes, and Unpack splits that into the command digits and the body.
        reader.SetMode(mode);
        QByteArray bytes = frame, readCommand, readBody;
        QVERIFY(reader.ReadFrame(bytes, false));
        reader.Unpack(bytes, readCommand, readBody);
        QCOMPARE(readCommand, QByteArray("0001"));
        QCOMPARE(readBody, body);
        // Exactly one frame was fed, so nothing may stay buffered.
        QCOMPARE(reader.BufferedSize(), 0);
    }

    void PlainFrameBytes()
    {
        // Plain layout: length "00007", then command "0001", then body "abc".
        QCOMPARE(Frame(3, 1, "abc"), QByteArray("000070001abc"));
        // The encrypted payload is the cipher's output with the key of index 1.
        const QByteArray frame = Frame(2, 2, "RK1");
        // Only the payload is encrypted; the five-digit header stays readable, and the cipher
        // input is the command digits followed by the body.
        QCOMPARE(frame.mid(5), CipherUtil::EncryptWithBuiltInKey("0002RK1", 1));
    }

    // Reads: each row is a list of chunks fed one call each (an empty chunk is a call without new
    // bytes); the frames returned, in order, and what stays buffered at the end.
    void ReadFrames_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("handshake");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<int>("buffered");
        using L = QList<QByteArray>;
        // "00004abc" is 8 bytes, one short of 5 + 4. The first call therefore returns nothing and
        // keeps the bytes, and the ninth byte completes the frame.
        QTest::newRow("eight bytes, then the ninth") << L{"00004abc", "d"} << false << L{"abcd"} << 0;
        QTest::newRow("eight bytes alone") << L{"00004abc"} << false << L{} << 8;
        QTest::newRow("split in three") << L{"000", "070001", "abc"} << false << L{"0001abc"} << 0;
        // One call returns one frame only. The second frame stays buffered and comes out on the
        // next call, which here brings no new bytes.
        QTest::newRow("two frames in one read")
            << L{"00004abcd00005efghi", ""} << false << L{"abcd", "efghi"} << 0;
        QTest::newRow("one and a half") << L{"00004abcd000", "05efghi"} << false << L{"abcd", "efghi"} << 0;
        // A zero length returns an empty frame at once and leaves the four bytes after the header
        // buffered.
        QTest::newRow("zero length keeps the rest") << L{"00000wxyz"} << false << L{""} << 4;
        // During a handshake the payload may be at most 100 bytes. A payload of 100 is read; one
        // of 101 is dropped with nothing kept buffered, and so is a length of 150 announced before
        // its bytes arrive.
        QTest::newRow("handshake at its limit")
            << L{QByteArray("00100") + QByteArray(100, 'a')} << true << L{QByteArray(100, 'a')} << 0;
        QTest::newRow("handshake over its limit") << L{QByteArray("00101") + QByteArray(101, 'a')} << true << L{} << 0;
        QTest::newRow("handshake over its limit, announced only") << L{"00150abcd"} << true << L{} << 0;
        // The 100-byte limit applies only when the handshake flag is set.
        QTest::newRow("large frame outside a handshake")
            << L{QByteArray("00150") + QByteArray(150, 'a')} << false << L{QByteArray(150, 'a')} << 0;
        // None of these five-character fields is all digits, and each is read as length zero. The
        // result matches "00000wxyz": an empty frame with "abcd" left buffered.
        QTest::newRow("negative length") << L{"-0001abcd"} << false << L{""} << 4;
        QTest::newRow("blank before digits") << L{" 0012abcd"} << false << L{""} << 4;
        QTest::newRow("exponent") << L{"1e3  abcd"} << false << L{""} << 4;
        QTest::newRow("plus sign") << L{"+0004abcd"} << false << L{""} << 4;
    }

    void ReadFrames()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, handshake);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(int, buffered);
        P2P_PacketCodec codec;
        QList<QByteArray> got;
        for (const QByteArray& chunk : chunks) {
            QByteArray bytes = chunk;
            // Each chunk goes through its own copy, so a call that returns false can be checked to
            // leave its input untouched.
            if (codec.ReadFrame(bytes, handshake))
                got << bytes;
            else
                QCOMPARE(bytes, chunk);  // left as it was
        }
        QCOMPARE(got, frames);
        QCOMPARE(codec.BufferedSize(), buffered);
    }

    // Clear must drop the partial frame. Without it, the new bytes would follow "00004ab" and the
    // frame read would be "ab00", the first four bytes after that header.
    void ClearDropsBuffered()
    {
        P2P_PacketCodec codec;
        QByteArray bytes = "00004ab";
        QVERIFY(!codec.ReadFrame(bytes, false));
        codec.Clear();
        bytes = "00004wxyz";
        QVERIFY(codec.ReadFrame(bytes, false));
        QCOMPARE(bytes, QByteArray("wxyz"));
    }

    // A plain payload is four command digits followed by the body, so "000712" is command 7 with
    // body "12". A payload shorter than four bytes gives command 0 and no body. Non-numeric
    // command digits give 0, while the rest still comes back as the body. Encrypted payloads are
    // decrypted with key 1. One made with key 0, damaged bytes, a size that is not a cipher block,
    // or an empty payload each give command 0 and an empty body.
    void Unpack_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("plain") << 3 << QByteArray("000712") << 7 << QByteArray("12");
        QTest::newRow("plain command only") << 3 << QByteArray("0010") << 10 << QByteArray();
        QTest::newRow("plain short") << 3 << QByteArray("01") << 0 << QByteArray();
        QTest::newRow("plain not digits") << 3 << QByteArray("0x01body") << 0 << QByteArray("body");
        QTest::newRow("encrypted") << 2 << CipherUtil::EncryptWithBuiltInKey("0003", 1) << 3 << QByteArray();
        QTest::newRow("encrypted with the other key")
            << 2 << CipherUtil::EncryptWithBuiltInKey("0003", 0) << 0 << QByteArray();
        QTest::newRow("encrypted, damaged") << 2 << QByteArray(16, '\x5a') << 0 << QByteArray();
        QTest::newRow("encrypted, not a block") << 2 << QByteArray("0003") << 0 << QByteArray();
        QTest::newRow("encrypted, empty") << 2 << QByteArray() << 0 << QByteArray();
    }

    void Unpack()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, payload);
        QFETCH(int, command);
        QFETCH(QByteArray, body);
        P2P_PacketCodec codec;
        codec.SetMode(mode);
        // Both outputs are preset to "old" to show they are overwritten. Unpack reports true for
        // every row, including the ones that do not decrypt.
        QByteArray readCommand = "old", readBody = "old";
        QVERIFY(codec.Unpack(payload, readCommand, readBody));
        QCOMPARE(P2P_PacketCodec::CommandNumber(readCommand), command);
        QCOMPARE(readBody, body);
    }

    // The relay's answer, fed in pieces: the answer, the reply character and the bytes passed on.
    void RelayReply_data()
    {
        // The relay answers with one digit and CR LF: "0" ends, and "1" or "2" pairs. Bytes after
        // the line are handed on when paired and dropped when ended. The line may arrive in pieces
        // and stays Pending until complete. A third digit, two digits, a bare LF or an empty line
        // is Invalid and leaves the reply character at '\0'.
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<int>("result");
        QTest::addColumn<char>("reply");
        QTest::addColumn<QByteArray>("rest");
        using L = QList<QByteArray>;
        using R = P2P_RelayReplyReader;
        QTest::newRow("ended") << L{"0\r\n"} << int(R::Ended) << '0' << QByteArray();
        QTest::newRow("paired 1") << L{"1\r\n"} << int(R::Paired) << '1' << QByteArray();
        QTest::newRow("paired 2") << L{"2\r\n"} << int(R::Paired) << '2' << QByteArray();
        QTest::newRow("one, then the line ending") << L{"1", "\r\n"} << int(R::Paired) << '1' << QByteArray();
        QTest::newRow("split inside the line ending") << L{"2\r", "\n"} << int(R::Paired) << '2' << QByteArray();
        QTest::newRow("sharing a write with a frame")
            << L{"1\r\n000070001abc"} << int(R::Paired) << '1' << QByteArray("000070001abc");
        QTest::newRow("frame bytes in later pieces")
            << L{"1\r\n0000", "70001abc"} << int(R::Paired) << '1' << QByteArray("000070001abc");
        QTest::newRow("not yet") << L{"1\r"} << int(R::Pending) << '\0' << QByteArray();
        QTest::newRow("other digit") << L{"3\r\n"} << int(R::Invalid) << '\0' << QByteArray();
        QTest::newRow("two digits") << L{"12\r\n"} << int(R::Invalid) << '\0' << QByteArray();
        QTest::newRow("no line ending") << L{"1\n\r\n"} << int(R::Invalid) << '\0' << QByteArray();
        QTest::newRow("empty line") << L{"\r\n1\r\n"} << int(R::Invalid) << '\0' << QByteArray();
        QTest::newRow("ended, more bytes dropped") << L{"0\r\nxyz", "abc"} << int(R::Ended) << '0' << QByteArray();
    }

    void RelayReply()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, result);
        QFETCH(char, reply);
        QFETCH(QByteArray, rest);
        P2P_RelayReplyReader reader;
        int got = P2P_RelayReplyReader::Pending;
        // Only the result of the last Feed is checked; earlier pieces just build up the line.
        for (const QByteArray& piece : pieces)
            got = reader.Feed(piece);
        QCOMPARE(got, result);
        QCOMPARE(reader.Reply(), reply);
        QCOMPARE(reader.TakeRest(), rest);
        // TakeRest hands the rest over once, and a second call returns nothing.
        QVERIFY(reader.TakeRest().isEmpty());
    }

    // Runs over a real loopback TCP pair. ReadSocket on a socket with nothing pending returns
    // false and clears its output, so "old" is gone.
    void SocketHelpers()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket client;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(server.waitForNewConnection(10000));
        QTcpSocket* accepted = server.nextPendingConnection();
        QVERIFY(client.waitForConnected(10000));
        QByteArray bytes = "old";
        QVERIFY(!P2P_PacketCodec::ReadSocket(accepted, bytes));
        QVERIFY(bytes.isEmpty());
        // Two encrypted frames go out in one write, so the receiver must split them itself.
        const QByteArray frames = Frame(2, 1, "RK1") + Frame(2, 3, QByteArray());
        QCOMPARE(P2P_PacketCodec::WriteSocket(&client, frames), qint64(frames.size()));
        QByteArray received;
        // TCP may deliver the write across several reads, so reads are appended until every byte
        // has arrived.
        QVERIFY(QTest::qWaitFor([&] {
            QByteArray more;
            P2P_PacketCodec::ReadSocket(accepted, more);
            received += more;
            return received.size() == frames.size();
        }, 10000));
        P2P_PacketCodec codec;
        QByteArray command, body;
        // The first frame, an encrypted "0001RK1", fits within the handshake limit. The second
        // frame stays buffered in the codec and comes out of a call with no new bytes.
        QVERIFY(codec.ReadFrame(received, true));
        codec.Unpack(received, command, body);
        QCOMPARE(P2P_PacketCodec::CommandNumber(command), 1);
        QCOMPARE(body, QByteArray("RK1"));
        received.clear();
        QVERIFY(codec.ReadFrame(received, false));
        codec.Unpack(received, command, body);
        QCOMPARE(P2P_PacketCodec::CommandNumber(command), 3);
        QVERIFY(body.isEmpty());
        // A null socket writes nothing and returns -1.
        QCOMPARE(P2P_PacketCodec::WriteSocket(nullptr, frames), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestP2PCodec)
#include "tst_p2pcodec.moc"
