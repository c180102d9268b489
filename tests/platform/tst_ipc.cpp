/*
 * Checks that what a dead instance leaves behind does not block the next one. A shared segment
 * written by a process that exits without detaching reads back as empty. A lock file whose holder
 * was killed is taken over, and unlocking it removes the file. A live holder's lock is refused
 * even after its file time is set an hour back. The same executable is also the helper process:
 * its arguments tell it to write a segment, hold a lock until killed, or try a lock and report the
 * result by exit code; without them it runs the tests.
 */
#include "platform/InstanceLock.h"
#include "platform/IpcMemory.h"
#include "platform/UserIpcPath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <unistd.h>

// What a crashed instance leaves behind must not keep the next start from taking over.
class TestIpc : public QObject
{
    Q_OBJECT

private slots:
    void segmentLeftByCrashIsEmptied();
    void lockFileTakenOverFromDeadOwner();
    void lockOfLiveOwnerIsNotTakenWhateverItsAge();
};

void TestIpc::segmentLeftByCrashIsEmptied()
{
    const QString key = QStringLiteral("{test}_Single");
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--leave-segment"), key});
    QVERIFY(helper.waitForFinished(10000));
    QCOMPARE(helper.exitCode(), 0);
    // The segment's file under the runtime directory is still there after the helper exited.
    QVERIFY(QFileInfo::exists(UserIpcPath::ForName(QStringLiteral("seg-"), key)));

    IpcMemory segment;
    segment.SetKey(key);
    QByteArray read;
    QVERIFY(!segment.Read(read));
    QVERIFY(read.isEmpty());
}

void TestIpc::lockFileTakenOverFromDeadOwner()
{
    const QString path = UserIpcPath::ForName(QStringLiteral("lock-"), QStringLiteral("{test}"));
    QVERIFY(!path.isEmpty());
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), path});
    // Waits for the helper's "locked" line, so the lock is held before the second TryLock.
    QVERIFY(helper.waitForReadyRead(10000));
    InstanceLock second(path);
    QVERIFY(!second.TryLock());
    helper.kill();
    QVERIFY(helper.waitForFinished(10000));
    QVERIFY(QFileInfo::exists(path));
    // After the kill the file still exists, yet the lock can be taken.
    QVERIFY(second.TryLock());
    QVERIFY(second.IsLocked());
    second.Unlock();
    QVERIFY(!QFileInfo::exists(path));
}

void TestIpc::lockOfLiveOwnerIsNotTakenWhateverItsAge()
{
    const QString path = UserIpcPath::ForName(QStringLiteral("lock-"), QStringLiteral("{old}"));
    InstanceLock first(path);
    QVERIFY(first.TryLock());
    // An hour-old lock of a live process still counts.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--try-lock"), path});
    QVERIFY(helper.waitForFinished(10000));
    // Exit code 1 means the helper's TryLock failed while first holds the lock.
    QCOMPARE(helper.exitCode(), 1);
}

HOLVIK_TEST_MAIN(argc, argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--leave-segment") == 0) {
        QCoreApplication app(argc, argv);
        auto* segment = new IpcMemory;  // never detached: the process "crashes"
        segment->SetKey(QString::fromUtf8(argv[2]));
        if (!segment->Write("left behind"))
            return 1;
        // _exit skips destructors and exit handlers, so nothing tidies up the segment.
        _exit(0);
    }
    if (argc == 3 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromUtf8(argv[2]));
        if (!lock.TryLock())
            return 1;
        fputs("locked\n", stdout);
        fflush(stdout);
        // Holds the lock until the test kills the process.
        for (;;)
            pause();
    }
    if (argc == 3 && qstrcmp(argv[1], "--try-lock") == 0) {
        QCoreApplication app(argc, argv);
        InstanceLock lock(QString::fromUtf8(argv[2]));
        return lock.TryLock() ? 0 : 1;
    }
    QTemporaryDir runtime;
    // QProcess passes this environment on, so the helpers use the same temporary runtime directory
    // as the tests.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QCoreApplication app(argc, argv);
    TestIpc test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ipc.moc"
