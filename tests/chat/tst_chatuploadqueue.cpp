// A chat window's upload queue on its own: the road of an attempt by edition, count and keys;
// what a storage answer lets through (links, folders, the per-file limit, the capacity); an
// attempt that ends while a cancelled file is still on its way; the cancel mark.

#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "chat/ChatUploadQueue.h"
#include "org/TeamPool.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtTest/QtTest>

using Road = ChatUploadQueue::Road;
using Verdict = ChatUploadQueue::Verdict;
// Road and Verdict must be registered meta-types, or QTest::addColumn and QFETCH cannot carry them
// as data columns.
Q_DECLARE_METATYPE(Road)
Q_DECLARE_METATYPE(Verdict)

class TestChatUploadQueue : public QObject
{
    Q_OBJECT

private:
    // The road and storage tests write this config's fields before they build each queue, so each
    // data row sets its own edition, and the storage rows also set the port.
    EditionConfig* edition_ = nullptr;
    // Holds the storage rows' files, the folder and the link; QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir dir_;

    // Writes a file of the given number of 'x' bytes and returns its path, or an empty string if
    // the file cannot be opened. The storage rows rely on the exact size: a.txt and b.txt are 10
    // bytes each, 20 together.
    QString QueueFile(const QString& name, int bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QByteArray(bytes, 'x'));
        return path;
    }

private slots:
    void initTestCase()
    {
        // If the directory was not created, every path built from it below would be meaningless.
        QVERIFY(dir_.isValid());
        edition_ = new EditionConfig;
        // Installed before any queue exists, so every ChatUploadQueue built later reads this
        // object's edition fields.
        EditionConfig::InstallForTest(edition_);
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        // link.txt is a symbolic link to a 5-byte target.txt, which the "link left out" row hands
        // to the queue. An empty path from QueueFile makes the link call fail, and QVERIFY stops
        // the run there.
        QVERIFY(QFile::link(QueueFile(QStringLiteral("target.txt"), 5), dir_.filePath(QStringLiteral("link.txt"))));
    }
    // Qt calls cleanup after each test function and data row, so writing -1 back keeps a modifier
    // override from one run out of the next.
    void cleanup() { ChatUploadQueue::SetModifiersForTest(-1); }

    void road_data();
    void road();
    void storage_data();
    void storage();
    void attemptEndsAfterTheFileOnItsWay();
    void cancelMarksTheProgress();
};

void TestChatUploadQueue::road_data()
{
    QTest::addColumn<int>("edition");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<Road>("road");
    QTest::addColumn<QString>("notice");
    const QString beyond = QStringLiteral("Beyond the limited number of files to transfer.");
    const QString p2p = QStringLiteral("try to p2p transmission.");
    // Passed as a plain int, so one column can hold "no keys", Shift alone, or Ctrl+Shift.
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    // Edition 3 takes 100 paths and refuses 101. Edition 4 refuses 101 even with Ctrl+Shift, yet
    // uploads 2 with it. Edition 1 uploads 10, but at 11 it relays with both notices joined by one
    // space. Edition 2 relays on Ctrl+Shift but uploads on Shift alone. An empty list uploads with
    // no notice.
    QTest::newRow("type 3, 100") << 3 << 100 << 0 << Road::Upload << QString();
    QTest::newRow("type 3, 101") << 3 << 101 << 0 << Road::Refused << beyond;
    QTest::newRow("type 4, 101, ctrl+shift") << 4 << 101 << ctrlShift << Road::Refused << beyond;
    QTest::newRow("type 4, 2, ctrl+shift") << 4 << 2 << ctrlShift << Road::Upload << QString();
    QTest::newRow("type 1, 10") << 1 << 10 << 0 << Road::Upload << QString();
    QTest::newRow("type 1, 11") << 1 << 11 << 0 << Road::Relay << beyond + QLatin1Char(' ') + p2p;
    QTest::newRow("type 2, ctrl+shift") << 2 << 1 << ctrlShift << Road::Relay << p2p;
    QTest::newRow("type 2, shift only") << 2 << 1 << int(Qt::ShiftModifier) << Road::Upload << QString();
    QTest::newRow("type 1, none") << 1 << 0 << 0 << Road::Upload << QString();
}

void TestChatUploadQueue::road()
{
    QFETCH(int, edition);
    QFETCH(int, count);
    QFETCH(int, modifiers);
    QFETCH(Road, road);
    QFETCH(QString, notice);
    // Set before the queue is constructed, so the queue sees this row's edition.
    edition_->editionType_ = edition;
    ChatUploadQueue::SetModifiersForTest(modifiers);
    ChatUploadQueue queue;
    QStringList paths;
    // The paths do not exist, so these expected roads hold without any file on disk; only edition,
    // count and modifiers vary.
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("/nowhere/f%1").arg(i);
    QString text;
    QCOMPARE(queue.Choose(paths, &text), road);
    QCOMPARE(text, notice);
    // On the upload road the list is the queue now; on the others the queue is empty.
    QCOMPARE(queue.Paths(), road == Road::Upload ? paths : QStringList());
}

void TestChatUploadQueue::storage_data()
{
    QTest::addColumn<int>("edition");
    // A nonzero p2p port turns the folder notice into a relay verdict and appends the p2p sentence
    // after a newline.
    QTest::addColumn<int>("port");
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<quint64>("fileLimit");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint64>("used");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("left");
    const QStringList two{QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    const QString p2p = QStringLiteral("\ntry to p2p transmission.");
    const QString folder = QStringLiteral("Folders can not be added.");
    const QString full = QStringLiteral("storage capacity is exceeded could not upload the file.");
    // The two files total 20 bytes against a capacity of 100. A used size of 80 leaves exactly 20
    // and passes, 81 leaves 19 and is refused, and 101 is already over. A capacity of 0 skips the
    // check even with 1000 used.
    QTest::newRow("passes") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(0) << two << Verdict::Upload << QString() << two;
    QTest::newRow("capacity unknown") << 1 << 0 << quint64(0) << quint64(0) << 0 << quint64(1000) << two << Verdict::Upload
                                      << QString() << two;
    QTest::newRow("link left out") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(0)
                                   << QStringList{QStringLiteral("link.txt"), QStringLiteral("a.txt")} << Verdict::Upload
                                   << QString() << QStringList{QStringLiteral("a.txt")};
    // An http result of 6 ends silently and 500 reports an error; in both cases the queue stays as
    // chosen.
    QTest::newRow("cancelled") << 1 << 0 << quint64(100) << quint64(0) << 6 << quint64(0) << two << Verdict::Silent << QString()
                               << two;
    QTest::newRow("failed") << 1 << 0 << quint64(100) << quint64(0) << 500 << quint64(0) << two << Verdict::Error << QString()
                            << two;
    QTest::newRow("folder") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(0)
                            << QStringList{QStringLiteral("a.txt"), QStringLiteral("folder")} << Verdict::Notice << folder
                            << QStringList{QStringLiteral("a.txt"), QStringLiteral("folder")};
    QTest::newRow("folder, peer to peer") << 1 << 1417 << quint64(100) << quint64(0) << 0 << quint64(0)
                                          << QStringList{QStringLiteral("folder")} << Verdict::Relay << folder + p2p
                                          << QStringList{QStringLiteral("folder")};
    // A per-file limit of 9 bytes is below the 10-byte files, so edition 1 gives this notice. The
    // same limit is not applied under edition 2.
    QTest::newRow("team limit, type 1") << 1 << 0 << quint64(100) << quint64(9) << 0 << quint64(0) << two << Verdict::Notice
                                        << QStringLiteral("You can upload up to 9.00bytes per file.") << two;
    QTest::newRow("team limit ignored, type 2") << 2 << 0 << quint64(100) << quint64(9) << 0 << quint64(0) << two
                                                << Verdict::Upload << QString() << two;
    QTest::newRow("used over capacity") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(101) << two << Verdict::Notice
                                        << full << two;
    QTest::newRow("total over the rest") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(81) << two
                                         << Verdict::Notice << full << two;
    QTest::newRow("total fits the rest") << 1 << 0 << quint64(100) << quint64(0) << 0 << quint64(80) << two << Verdict::Upload
                                         << QString() << two;
}

void TestChatUploadQueue::storage()
{
    QFETCH(int, edition);
    QFETCH(int, port);
    QFETCH(quint64, capacity);
    QFETCH(quint64, fileLimit);
    QFETCH(int, result);
    QFETCH(quint64, used);
    QFETCH(QStringList, names);
    QFETCH(Verdict, verdict);
    QFETCH(QString, text);
    QFETCH(QStringList, left);
    edition_->editionType_ = edition;
    edition_->p2pPort_ = port;
    // Zero modifiers keep Choose on the upload road, whatever keys are really held.
    ChatUploadQueue::SetModifiersForTest(0);
    team_info team;
    // Index 1 matches the team index passed to Check below.
    team.index = 1;
    team.storage_capacity = capacity;
    team.file_limit = fileLimit;
    TeamPool::InsertTeam(team);
    // Both files are rewritten at 10 bytes in every row, so the capacity arithmetic does not
    // depend on row order.
    QueueFile(QStringLiteral("a.txt"), 10);
    QueueFile(QStringLiteral("b.txt"), 10);
    QStringList paths;
    for (const QString& name : qAsConst(names))
        paths << dir_.filePath(name);
    ChatUploadQueue queue;
    QString notice;
    // Check works on what Choose queued, so this call must come first and must take the upload
    // road.
    QCOMPARE(queue.Choose(paths, &notice), Road::Upload);
    // Check is tested as the answer to an attempt that is running and still waiting for its
    // storage query.
    queue.SetUploading(true);
    queue.SetStorageQueryPending(true);
    get_storage_Ret ret;
    ret.http_result = result;
    ret.usesize = used;
    QString failure;
    QCOMPARE(queue.Check(ret, 1, &failure), verdict);
    QCOMPARE(failure, text);
    // Whatever the verdict, Check clears the pending-query flag.
    QVERIFY(!queue.IsStorageQueryPending());
    QStringList expected;
    for (const QString& name : qAsConst(left))
        expected << dir_.filePath(name);
    // Of these rows, only "link left out" removes an entry, the link. Notices, errors and silent
    // endings leave the queue as it was.
    QCOMPARE(queue.Paths(), expected);
}

void TestChatUploadQueue::attemptEndsAfterTheFileOnItsWay()
{
    // The attempt's row is taken from a real model, so Row() can be compared as a persistent index
    // to row 2.
    QStandardItemModel rows(3, 1);
    ChatUploadQueue queue;
    // Records each change of the sources-enabled signal, so the test can see when the sources come
    // back on.
    QSignalSpy sources(&queue, &ChatUploadQueue::sig_SourcesEnabled);
    QString notice;
    ChatUploadQueue::SetModifiersForTest(0);
    queue.Choose({QStringLiteral("/a"), QStringLiteral("/b")}, &notice);
    // TakeFirst removes "/a" from the queue, so only "/b" is left when Cancel runs.
    QCOMPARE(queue.TakeFirst(), QStringLiteral("/a"));
    queue.Begin(nullptr, rows.index(2, 0));
    // Issued(77) marks file id 77 as on its way; any other id, such as 78, is not.
    queue.Issued(77);
    QVERIFY(queue.IsUploading() && queue.IsBusy() && queue.IsOnItsWay(77) && !queue.IsOnItsWay(78));
    QCOMPARE(queue.Row(), QPersistentModelIndex(rows.index(2, 0)));
    // A new attempt fails its check while the cancelled file is on its way: the queue goes, the
    // attempt runs on until the file's answer, and the sources stay off.
    queue.Cancel();
    queue.EndAttempt();
    QVERIFY(queue.IsEmpty());
    QVERIFY(queue.IsUploading());
    QVERIFY(sources.isEmpty());
    // Landed stands for the answer of file 77, so the next EndAttempt can finish the attempt.
    queue.Landed();
    QVERIFY(!queue.IsOnItsWay(77));
    // With nothing on its way, ending the attempt stops uploading and emits the signal once, with
    // true.
    queue.EndAttempt();
    QVERIFY(!queue.IsUploading());
    QCOMPARE(sources.size(), 1);
    QCOMPARE(sources.first().first().toBool(), true);
    // Finish emits the signal a second time and clears the progress row back to an empty index.
    queue.Finish();
    QCOMPARE(sources.size(), 2);
    QCOMPARE(queue.Progress()->Row(), QModelIndex());
}

void TestChatUploadQueue::cancelMarksTheProgress()
{
    ChatUploadQueue queue;
    // Starting an attempt alone is enough to make the queue busy.
    queue.SetUploading(true);
    QVERIFY(queue.IsBusy());
    // Cancel marks both the queue and its progress as cancelled. The attempt stays marked as
    // uploading, but the queue is no longer busy.
    queue.Cancel();
    QVERIFY(queue.IsCanceled() && queue.Progress()->canceled_);
    QVERIFY(queue.IsUploading() && !queue.IsBusy());
    // A new attempt forgets the cancel answer of the earlier one.
    queue.SetUploading(true);
    QVERIFY(!queue.IsCanceled() && queue.IsBusy());
}

// Supplies main() for this test class; the moc include that follows provides the meta-object for a
// QObject class declared in a .cpp file.
QTEST_MAIN(TestChatUploadQueue)
#include "tst_chatuploadqueue.moc"
