/*
 * Tests the instance registry and the IPC pieces under it: registering, listing and sending
 * commands between two ProcessManager objects in one process, the shared segment's file
 * permissions and cleanup, the exact bytes of a socket frame, reading a frame that arrives in two
 * pieces, and taking over a socket name left by a dead process. The same executable also works as
 * a helper. Started with --write-and-die or --listen-and-die, it leaves a segment or a listening
 * socket behind and leaves through _exit, as a crashed instance would. The tests start it with
 * QProcess and then check what a fresh holder or server does with what it left.
 */
#include "app/ProcessManager.h"
#include "platform/IpcClient.h"
#include "platform/IpcMemory.h"
#include "platform/IpcServer.h"
#include "platform/IpcSocket.h"
#include "platform/UserIpcPath.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <unistd.h>

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void registerNeedsInitialize();
    void keyRegisteredTwiceIsListedOnce();
    void sendCommandReachesOtherInstance();
    void registryIsOwnerOnlyAndEmptiedAfterLastDetach();
    void frameOfMessageOne();
    void partialFrameIsWaitedFor();
    void staleSocketIsReplaced();
};

// profile and news are both derived from the arguments, so a read-back entry shows which
// registration's record won. With status 3, news is 6 and profile is "p-" plus the key.
static ProcessEntry MakeEntry(const QString& key, int status = 0)
{
    ProcessEntry entry;
    entry.key = key;
    entry.status = status;
    entry.profile = QStringLiteral("p-") + key;
    entry.news = status * 2;
    return entry;
}

// Before Initialize, Register, ReadEntries and SendCommand each return false.
void TestRegistry::registerNeedsInitialize()
{
    ProcessManager manager;
    QVERIFY(!manager.Register(MakeEntry(QStringLiteral("early"))));
    QList<ProcessEntry> entries;
    QVERIFY(!manager.ReadEntries(entries));
    QVERIFY(!manager.SendCommand(QStringLiteral("early"), 1));
}

void TestRegistry::keyRegisteredTwiceIsListedOnce()
{
    ProcessManager first;
    ProcessManager second;
    first.Initialize();
    second.Initialize();
    // Two managers in one process act as two instances that share one registry.
    QVERIFY(first.Register(MakeEntry(QStringLiteral("alpha"), 1)));
    QVERIFY(second.Register(MakeEntry(QStringLiteral("beta"), 2)));
    // A key that another instance serves is refused.
    QVERIFY(!second.Register(MakeEntry(QStringLiteral("alpha"), 5)));

    // The same key again after its server went away replaces the entry in place.
    first.Finalize();
    first.Initialize();
    QVERIFY(first.Register(MakeEntry(QStringLiteral("alpha"), 3)));

    QList<ProcessEntry> entries;
    QVERIFY(second.ReadEntries(entries));
    // Two entries, not three. alpha is still first, so the later registration replaced it in its
    // slot instead of being appended. Its status 3 and news 6 show that the whole later record was
    // stored.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).key, QStringLiteral("alpha"));
    QCOMPARE(entries.at(0).status, 3);
    QCOMPARE(entries.at(0).profile, QStringLiteral("p-alpha"));
    QCOMPARE(entries.at(0).news, 6);
    QCOMPARE(entries.at(1).key, QStringLiteral("beta"));
}

void TestRegistry::sendCommandReachesOtherInstance()
{
    ProcessManager receiver;
    ProcessManager sender;
    receiver.Initialize();
    sender.Initialize();
    QVERIFY(receiver.Register(MakeEntry(QStringLiteral("receiver"))));
    // The spy records the command that reaches the receiving manager.
    QSignalSpy spy(&receiver, &ProcessManager::sig_command);
    QVERIFY(sender.SendCommand(QStringLiteral("receiver"), 7));
    // Delivery goes through the event loop, so the count is polled instead of checked once.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    // A key that nobody has registered makes SendCommand return false instead of sending nowhere.
    QVERIFY(!sender.SendCommand(QStringLiteral("nobody-serves-this"), 7));
}

void TestRegistry::registryIsOwnerOnlyAndEmptiedAfterLastDetach()
{
    const QString key = QStringLiteral("segment-test");
    {
        IpcMemory writer;
        writer.SetKey(key);
        // An empty write is refused; only a non-empty write succeeds.
        QVERIFY(!writer.Write(QByteArray()));
        QVERIFY(writer.Write("[1,2,3]"));
        IpcMemory reader;
        reader.SetKey(key);
        QByteArray bytes;
        // A second IpcMemory with the same key reads what the first one wrote.
        QVERIFY(reader.Read(bytes));
        QCOMPARE(bytes, QByteArray("[1,2,3]"));
        writer.Detach();
        // Still held by the reader: the contents stay.
        QVERIFY(reader.Read(bytes));
        QCOMPARE(bytes, QByteArray("[1,2,3]"));
    }
    // Both holders have gone out of scope by here, so a new holder finds no contents and Read
    // fails.
    IpcMemory later;
    later.SetKey(key);
    QByteArray bytes;
    QVERIFY(!later.Read(bytes));

    // The segment's backing file is at the path UserIpcPath builds from the "seg-" prefix and the
    // key. It exists while later holds the key, even though Read failed.
    const QFileInfo file(UserIpcPath::ForName(QStringLiteral("seg-"), key));
    QVERIFY(file.exists());
    // No group or other read or write bit may be set, so only the owning user can open the file.
    QCOMPARE(int(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                                        | QFile::WriteOther)), 0);
    later.Detach();
    // The file itself is removed once the last holder detaches.
    QVERIFY(!QFileInfo::exists(file.filePath()));

    // A segment left behind by a process that died is emptied when nobody holds it.
    const QString program = QCoreApplication::applicationFilePath();
    QProcess child;
    // The child writes under the same key and exits without detaching. Exit code 0 means its write
    // succeeded.
    child.start(program, {QStringLiteral("--write-and-die"), key});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitCode(), 0);
    // Nothing detached the segment, so its file outlives the child.
    QVERIFY(QFileInfo::exists(file.filePath()));
    IpcMemory fresh;
    fresh.SetKey(key);
    // The child's bytes cannot be read, yet a write under the same key succeeds afterwards.
    QVERIFY(!fresh.Read(bytes));
    QVERIFY(fresh.Write("x"));
}

void TestRegistry::frameOfMessageOne()
{
    // Pins the exact bytes MakeFrame produces for "1", so any change to the frame layout fails
    // here.
    QCOMPARE(IpcSocket::MakeFrame(QStringLiteral("1")),
             QByteArray::fromHex("0006000000020031"));
}

void TestRegistry::partialFrameIsWaitedFor()
{
    IpcServer server;
    QVERIFY(server.Listen(QStringLiteral("partial")));
    QSignalSpy spy(&server, &IpcServer::sig_ipcMessage);
    IpcClient probe;
    // Checking with IpcClient first confirms that the server accepts connections before the raw
    // socket dials its path.
    QVERIFY(probe.CanConnect(QStringLiteral("partial")));
    // Send the frame of 42 in two pieces through a raw socket.
    QLocalSocket raw;
    // The raw socket connects straight to the path built from the "sock-" prefix, bypassing
    // IpcClient so that the frame can be sent in pieces.
    raw.connectToServer(UserIpcPath::ForName(QStringLiteral("sock-"), QStringLiteral("partial")));
    QVERIFY(raw.waitForConnected(1000 * TimeFactor()));
    const QByteArray frame = IpcSocket::MakeFrame(QStringLiteral("42"));
    // Only the first five bytes of the frame are sent, so no whole message can be read yet.
    raw.write(frame.left(5));
    raw.flush();
    // The server's socket has the piece in its buffer: it has tried (and rolled back) a read.
    auto pieceRead = [&server] {
        for (const QLocalSocket* socket : server.findChildren<QLocalSocket*>()) {
            if (socket->bytesAvailable() == 5)
                return true;
        }
        return false;
    };
    QTRY_VERIFY(pieceRead());
    // No message for half a frame.
    QCOMPARE(spy.size(), 0);
    raw.write(frame.mid(5));
    raw.flush();
    // The remaining bytes complete the frame, and exactly one message carrying 42 is emitted.
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 42);
}

void TestRegistry::staleSocketIsReplaced()
{
    const QString name = QStringLiteral("stale");
    const QString program = QCoreApplication::applicationFilePath();
    QProcess child;
    // The child listens on the name and exits through _exit, so its socket is never closed.
    child.start(program, {QStringLiteral("--listen-and-die"), name});
    QVERIFY(child.waitForFinished(10000));
    IpcServer server;
    // The leftover from the dead child does not block a new server, which takes the name over.
    QVERIFY(server.Listen(name));
    IpcServer second;
    // While the first server is alive, a second Listen on the same name fails.
    QVERIFY(!second.Listen(name));
}

// Helper modes: leave a segment or a socket behind as a crashed instance would.
HOLVIK_TEST_MAIN(argc, argv)
{
    // Helper mode. The segment is written and the process ends with _exit, which skips
    // destructors, so the segment is never detached. The exit code reports whether Write
    // succeeded, and the parent checks it for 0.
    if (argc == 3 && qstrcmp(argv[1], "--write-and-die") == 0) {
        QCoreApplication app(argc, argv);
        // Allocated with new, so nothing would destroy it before _exit anyway.
        auto* segment = new IpcMemory;
        segment->SetKey(QString::fromUtf8(argv[2]));
        _exit(segment->Write("left behind") ? 0 : 1);
    }
    // The same pattern for a socket: Listen, then _exit with the socket still open. Exit code 1
    // means Listen failed.
    if (argc == 3 && qstrcmp(argv[1], "--listen-and-die") == 0) {
        QCoreApplication app(argc, argv);
        auto* server = new IpcServer;
        if (!server->Listen(QString::fromUtf8(argv[2])))
            _exit(1);
        _exit(0);
    }
    // Without a helper flag the program runs the tests. argc and argv are passed on so QtTest
    // options still work.
    QCoreApplication app(argc, argv);
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processmanager.moc"
