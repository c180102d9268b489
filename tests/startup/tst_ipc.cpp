/*
 * Tests the program's local IPC layer. It covers message framing, a server and client exchanging
 * messages over a socket in a per-user runtime folder, and owner-only modes on the socket, the
 * folder and shared memory. It also covers removal of stale sockets and segments, and takeover of
 * an instance lock file. With --leave-segment or --hold-lock, main instead runs as a child helper
 * that leaves a segment behind or holds a lock until killed. Otherwise it points XDG_RUNTIME_DIR
 * at a temporary folder before the application starts, and the tests check their paths against
 * that folder.
 */
#include "app/EditionConfig.h"
#include "app/IpcClient.h"
#include "app/IpcMemory.h"
#include "app/IpcServer.h"
#include "app/IpcSocket.h"
#include "platform/InstanceLock.h"
#include "platform/LocalEndpoint.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

class TestIpc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameOfMessageOne();
    void messageReachesServer_data();
    void messageReachesServer();
    void shortFrameIsDropped();
    void noServerMeansNoConnection();
    void socketIsOwnerOnly();
    void staleSocketRemovedOnlyWhenAsked();
    void peerCredentials();
    void memoryRoundTrip();
    void memoryIsOwnerOnlyAndPerUser();
    void staleSegmentIsCleared();
    void lockFileTakenOverFromDeadOwner();

public:
    // Set by main before qExec runs; initTestCase expects the runtime folder to be this path plus
    // "/holvik".
    QString runtime_;
};

void TestIpc::initTestCase()
{
    // An edition config is installed first, since initTestCase runs before every other test and
    // the endpoint paths checked later depend on it.
    EditionConfig::InstallForTest(new EditionConfig);
    QCOMPARE(LocalEndpoint::RuntimeFolder(), runtime_ + QStringLiteral("/holvik"));
}

void TestIpc::frameOfMessageOne()
{
    QCOMPARE(IpcSocket::MakeFrame(QStringLiteral("1")),
             QByteArray::fromHex("0006000000020031"));
    // Only the length is pinned here: two characters give 10 bytes, two more than the 8-byte frame
    // for one character.
    QCOMPARE(IpcSocket::MakeFrame(QStringLiteral("12")).size(), 10);
}

void TestIpc::messageReachesServer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("message");
    QTest::newRow("1") << QStringLiteral("1") << 1;
    QTest::newRow("2") << QStringLiteral("2") << 2;
    // A text that does not parse as a number still arrives, as message 0.
    QTest::newRow("not a number") << QStringLiteral("chat/?team=1") << 0;
}

void TestIpc::messageReachesServer()
{
    QFETCH(QString, text);
    QFETCH(int, message);
    const QString name = QStringLiteral("{test-server}");
    IpcServer server;
    QVERIFY(server.Listen(name, true));
    QSignalSpy spy(&server, &IpcServer::sig_ipcMessage);

    QLocalSocket socket;
    QVERIFY(IpcSocket::ConnectToServer(&socket, name));
    QVERIFY(IpcSocket::WriteText(&socket, text));
    // Returns as soon as the signal fires, waiting at most 3 seconds.
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), message);

    // The same server also accepts a second connection made through IpcClient; spy.last checks
    // only the newest message.
    IpcClient client;
    QVERIFY(client.CanConnect(name));
    QVERIFY(client.SendMessage(name, 2));
    QVERIFY(spy.wait(3000));
    QCOMPARE(spy.last().at(0).toInt(), 2);
}

void TestIpc::shortFrameIsDropped()
{
    const QString name = QStringLiteral("{test-short}");
    IpcServer server;
    QVERIFY(server.Listen(name, true));
    QSignalSpy spy(&server, &IpcServer::sig_ipcMessage);
    QLocalSocket socket;
    QVERIFY(IpcSocket::ConnectToServer(&socket, name));
    // A single byte is shorter than any frame, so the server is expected to drop the connection
    // without emitting a message.
    socket.write("\x00", 1);
    socket.flush();
    QSignalSpy gone(&socket, &QLocalSocket::disconnected);
    QVERIFY(gone.wait(4000));
    QCOMPARE(spy.count(), 0);
}

void TestIpc::noServerMeansNoConnection()
{
    IpcClient client;
    QVERIFY(!client.CanConnect(QStringLiteral("{nobody-listens}")));
    QVERIFY(!client.SendMessage(QStringLiteral("{nobody-listens}"), 1));
    IpcServer server;
    // An empty name is refused.
    QVERIFY(!server.Listen(QString()));
}

void TestIpc::socketIsOwnerOnly()
{
    const QString name = QStringLiteral("{test-mode}");
    IpcServer server;
    QVERIFY(server.Listen(name, true));
    const QString path = LocalEndpoint::ServerPath(name);
    QVERIFY(path.startsWith(LocalEndpoint::RuntimeFolder() + QLatin1Char('/')));
    struct stat st;
    QCOMPARE(lstat(QFile::encodeName(path).constData(), &st), 0);
    QVERIFY(S_ISSOCK(st.st_mode));
    // No group or other bits may be set on the socket, and the folder holding it must be exactly
    // 0700.
    QCOMPARE(int(st.st_mode & 077), 0);
    QCOMPARE(st.st_uid, getuid());
    QCOMPARE(stat(QFile::encodeName(LocalEndpoint::RuntimeFolder()).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0700);
}

void TestIpc::staleSocketRemovedOnlyWhenAsked()
{
    const QString name = QStringLiteral("{test-stale}");
    const QString path = LocalEndpoint::ServerPath(name);
    // A socket file whose owner died: bound, never listened, closed without removal.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // qstrncpy truncates to the size of sun_path and always terminates the string.
    qstrncpy(address.sun_path, native.constData(), sizeof(address.sun_path));
    QCOMPARE(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Closing without unlinking leaves the socket file with no listener, so connecting to it
    // fails.
    close(fd);
    QVERIFY(QFileInfo::exists(path));

    IpcClient client;
    QVERIFY(!client.CanConnect(name));
    IpcServer keep;
    // With false the existing file is kept and listening fails; with true it is removed and
    // listening succeeds.
    QVERIFY(!keep.Listen(name, false));
    IpcServer takeOver;
    QVERIFY(takeOver.Listen(name, true));
    QVERIFY(client.CanConnect(name));
}

void TestIpc::peerCredentials()
{
    int pair[2];
    QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socketpair belong to this process, so the peer has the same uid; -1 is not a
    // socket and gives false.
    QVERIFY(LocalEndpoint::PeerIsOwnUser(pair[0]));
    close(pair[0]);
    close(pair[1]);
    QVERIFY(!LocalEndpoint::PeerIsOwnUser(-1));
}

void TestIpc::memoryRoundTrip()
{
    IpcMemory writer;
    writer.SetKey(QStringLiteral("{test}_Command"));
    IpcMemory reader;
    reader.SetKey(QStringLiteral("{test}_Command"));
    QByteArray read;
    // No segment exists before the first write, so reading fails; an empty write is refused.
    QVERIFY(!reader.Read(&read));
    QVERIFY(!writer.Write(QByteArray()));
    QVERIFY(writer.Write("chat/?team=12&account=user1"));
    QVERIFY(reader.Read(&read));
    QCOMPARE(read, QByteArray("chat/?team=12&account=user1"));
    // A shorter text replaces the longer one entirely.
    QVERIFY(reader.Write("dummy"));
    // Writer and reader share a key, so each sees the other's last write.
    QVERIFY(writer.Read(&read));
    QCOMPARE(read, QByteArray("dummy"));
}

void TestIpc::memoryIsOwnerOnlyAndPerUser()
{
    const QString key = LocalEndpoint::MemoryKey(QStringLiteral("{test}_Single"));
    // The uid is embedded between dashes, so each user gets a distinct key.
    QVERIFY(key.contains(QStringLiteral("-%1-").arg(getuid())));
    IpcMemory memory;
    memory.SetKey(QStringLiteral("{test}_Single"));
    QVERIFY(memory.Write("guid"));
    QSharedMemory probe(key);
    QVERIFY(probe.attach(QSharedMemory::ReadOnly));
    QCOMPARE(probe.size(), IpcMemory::kSegmentSize);
    // ftok with 'Q' on the native key file yields the System V key; shmget with size 0 finds the
    // existing segment without creating one.
    const key_t sysvKey = ftok(QFile::encodeName(probe.nativeKey()).constData(), 'Q');
    QVERIFY(sysvKey != -1);
    const int id = shmget(sysvKey, 0, 0);
    QVERIFY(id != -1);
    shmid_ds info = {};
    QCOMPARE(shmctl(id, IPC_STAT, &info), 0);
    QCOMPARE(int(info.shm_perm.mode & 0777), 0600);
    QCOMPARE(info.shm_perm.uid, getuid());
}

// True only when the key file exists (ftok fails otherwise) and a segment is registered under its
// key.
static bool SegmentExists(const QString& key)
{
    const QString file = QSharedMemory(LocalEndpoint::MemoryKey(key)).nativeKey();
    const key_t sysvKey = ftok(QFile::encodeName(file).constData(), 'Q');
    return sysvKey != -1 && shmget(sysvKey, 0, 0) != -1;
}

void TestIpc::staleSegmentIsCleared()
{
    const QString key = QStringLiteral("{test}_Stale");
    // A helper process writes a segment and dies without cleaning up.
    QProcess helper;
    // The helper is this same test binary, started in its --leave-segment mode.
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--leave-segment"), key});
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    QVERIFY(SegmentExists(key));

    {
        // While someone is attached, clearing keeps the segment.
        IpcMemory holder;
        holder.SetKey(key);
        QByteArray read;
        // Reading attaches holder, so it stays attached while other calls ClearStale.
        QVERIFY(holder.Read(&read));
        QCOMPARE(read, QByteArray("left behind"));
        IpcMemory other;
        other.SetKey(key);
        other.ClearStale();
        QVERIFY(SegmentExists(key));
        QVERIFY(other.Read(&read));
        QCOMPARE(read, QByteArray("left behind"));
    }

    // The helper runs again so that a segment is left behind with nobody attached.
    QProcess again;
    again.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--leave-segment"), key});
    QVERIFY(again.waitForFinished(10000));
    QVERIFY(SegmentExists(key));
    IpcMemory cleaner;
    cleaner.SetKey(key);
    cleaner.ClearStale();
    // With no process attached, ClearStale removes the segment, and a later read finds nothing.
    QVERIFY(!SegmentExists(key));
    QByteArray read;
    QVERIFY(!cleaner.Read(&read));
}

void TestIpc::lockFileTakenOverFromDeadOwner()
{
    const QString path = LocalEndpoint::LockPath(QStringLiteral("{test-lock}"));
    QVERIFY(path.startsWith(LocalEndpoint::RuntimeFolder()));
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold-lock"), path});
    // Waiting for the helper's "locked" line ensures it holds the lock before the second TryLock.
    QVERIFY(helper.waitForReadyRead(10000));
    InstanceLock second(path);
    QVERIFY(!second.TryLock());
    helper.kill();
    QVERIFY(helper.waitForFinished(10000));
    // The lock file outlives its killed owner; TryLock must succeed on the leftover file.
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(second.TryLock());
    QVERIFY(second.IsLocked());
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--leave-segment") == 0) {
        QCoreApplication app(argc, argv);
        EditionConfig::InstallForTest(new EditionConfig);
        auto* memory = new IpcMemory;  // never destroyed: the segment stays behind
        memory->SetKey(QString::fromUtf8(argv[2]));
        // A failed write exits with 1, which the caller's exit-code check catches.
        if (!memory->Write("left behind"))
            return 1;
        // _exit skips destructors and exit handlers, so the segment is not detached on the way
        // out.
        _exit(0);
    }
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromUtf8(argv[2]));
        if (!lock.TryLock())
            return 1;
        fputs("locked\n", stdout);
        fflush(stdout);
        // Holds the lock until the parent kills the process.
        for (;;)
            pause();
    }
    // Private runtime folder for this run.
    QTemporaryDir runtime;
    // Set before QCoreApplication and before any runtime path is derived; QTemporaryDir removes
    // the folder when main returns.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    TestIpc test;
    test.runtime_ = runtime.path();
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ipc.moc"
