// The windows of a direct transfer: the node model and its walk, the tree, the checks applied to
// what a peer offers, the send window against a receiver played by the test, the receive window
// against a sender played by the test, and two windows transferring a tree to each other.

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/TimeFactor.h"
#include "tests/support/WatchedFolder.h"
#include "tests/support/WorkerGate.h"
#include "tests/transfer/FileTransFixture.h"
#include "transfer/FileListBatch.h"
#include "transfer/FileNodeModel.h"
#include "transfer/FileRecvDlg.h"
#include "transfer/FileSendDlg.h"
#include "transfer/FileTransDialogFactory.h"
#include "transfer/FileTreeThread.h"
#include "transfer/FileTreeWidget.h"
#include "transfer/FileTreeWidgetItem.h"
#include "transfer/P2P_Environment.h"
#include "transfer/P2P_SessionManager.h"
#include "transfer/P2P_SessionRequest.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FileChooser.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressBar>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The plain codec mode, used by every scripted peer unless a test names mode_encrypted. Windows
// get SetSocket(..., true) beside this mode and false beside the encrypted one.
const int kMode = P2P_PacketCodec::mode_plain;
// One entry per "?": name, size, 1 for a file or 0 for a folder, index, and parent index (0 for
// the top). "p.png|300|1|3|2" is a 300-byte file numbered 3 inside folder 2, img. The whole
// example tree fits this one batch.
const QByteArray kExampleBatch = "?docs|0|0|1|0?img|0|0|2|1?p.png|300|1|3|2?a.txt|12|1|4|1?b.bin|2048|1|5|0";
// The same tree as list text: folders in brackets, four more spaces for each level down, one line
// per node.
const QString kExampleList = QStringLiteral("[docs]\n    [img]\n        p.png\n    a.txt\nb.bin\n");

// The example tree: docs/img/p.png (300), docs/a.txt (12), b.bin (2048).
QStringList MakeExample(const QString& root)
{
    WriteFile(root + QStringLiteral("/docs/img/p.png"), Pattern(300, 1));
    WriteFile(root + QStringLiteral("/docs/a.txt"), Pattern(12, 2));
    WriteFile(root + QStringLiteral("/b.bin"), Pattern(2048, 3));
    return {root + QStringLiteral("/docs"), root + QStringLiteral("/b.bin")};
}

// Writes each node as name(index,parentIndex), joined by spaces in nodeMap_'s own order, so one
// comparison checks indices and parents together.
QString NodeText(const FileNodeModel& nodes)
{
    QStringList parts;
    for (const FileNode& node : nodes.nodeMap_)
        parts << QStringLiteral("%1(%2,%3)").arg(node.name).arg(node.index).arg(node.parentIndex);
    return parts.join(QLatin1Char(' '));
}

// A file request carries the file's index as decimal text; recvStoredFolder sees the first request
// carry "3".
QByteArray IndexBody(int index)
{
    return QByteArray::number(index);
}

}  // namespace

class TestFileTrans : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(OrgFixture::InstallEnglish(english_));
        DpiUtil::SetScaleFactorForTest(1.0f);
        // A fixed English locale makes sizes print with commas, as in "1,234,567 Byte".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void init()
    {
        CreateUserConfig(QStringLiteral("transfer@vrel.example"));
        UserConfig* config = UserConfig::GetInstance();
        // Defaults for every test: no auto-accept, DownPathRouting on with an empty target, and
        // FirstFileDownload set. Accepting then opens a chooser unless StoreFolder or the test
        // changes these.
        config->SetP2PAutoAccept(false);
        config->SetDownPathRouting(true);
        config->SetDownPathTarget(QString());
        config->SetFirstFileDownload(true);
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        host_ = std::make_unique<RecordingTransferHost>();
        boxes_ = std::make_unique<MsgBoxRecorder>();
    }

    void cleanup()
    {
        // Hooks are cleared first. Windows are then deleted while boxes_ and host_ still exist,
        // and only after that are those two reset.
        FileChooser::SetHookForTest(nullptr);
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<FileTransDlg*>(window))
                windows << window;
        }
        qDeleteAll(windows);
        boxes_.reset();
        host_.reset();
        FileTransDlg::SetClockForTest(nullptr);
        FileTreeThread::SetPathWalkedHookForTest({});
    }

    // ---- the node model and its walk ----

    void walkExample_data()
    {
        QTest::addColumn<bool>("backslashes");
        QTest::newRow("plain") << false;
        QTest::newRow("backslashes and a trailing one") << true;
    }

    void walkExample()
    {
        QFETCH(bool, backslashes);
        QStringList paths = MakeExample(folder_->path());
        // Each path is turned to backslashes with one more on the end. The checks below are the
        // same for both rows, so AddPath reads either separator and ignores a trailing one.
        if (backslashes) {
            for (QString& path : paths)
                path = path.replace(QLatin1Char('/'), QLatin1Char('\\')) + QLatin1Char('\\');
        }
        FileNodeModel nodes;
        for (const QString& path : paths)
            nodes.AddPath(path, 0, 0);
        // Indices follow the walk depth first: docs 1, then its folder img 2 and p.png 3 before
        // docs's own a.txt 4, then b.bin 5. Each parent index names the folder above, with 0 for
        // the top.
        QCOMPARE(NodeText(nodes), QStringLiteral("docs(1,0) img(2,1) p.png(3,2) a.txt(4,1) b.bin(5,0)"));
        QCOMPARE(nodes.ToListText(), kExampleList);
        // Folders count no size: totalSize_ is the files' 2360, and docs and img each hold 0.
        QCOMPARE(nodes.totalSize_, qint64(2360));
        QCOMPARE(nodes.nodeMap_.value(1).size, qint64(0));
        QCOMPARE(nodes.nodeMap_.value(2).size, qint64(0));
        // dir is the folder on disk that holds the node, ending in a slash.
        QCOMPARE(nodes.nodeMap_.value(3).dir, folder_->path() + QStringLiteral("/docs/img/"));
    }

    void walkLeavesOut()
    {
        const QString root = folder_->path() + QStringLiteral("/w");
        WriteFile(root + QStringLiteral("/.hidden"), "x");
        WriteFile(root + QStringLiteral("/shown.txt"), "xy");
        QDir().mkpath(root + QStringLiteral("/.git/objects"));
        // A named pipe, which the walk has to pass over.
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0600), 0);
        // loop points back to the temporary folder that holds w, so following it would lead into w
        // again.
        QVERIFY(QFile::link(folder_->path(), root + QStringLiteral("/loop")));
        FileNodeModel nodes;
        nodes.AddPath(root, 0, 0);
        nodes.AddPath(folder_->path() + QStringLiteral("/missing"), 0, 0);
        // An empty path adds nothing: no node 5 appears below.
        nodes.AddPath(QString(), 0, 0);
        // The link to a folder is a node without children; the missing path a folder of size 0.
        QCOMPARE(NodeText(nodes), QStringLiteral("w(1,0) loop(2,1) shown.txt(3,1) missing(4,0)"));
        // The dot-named file, the dot-named folder and the pipe leave no node. loop comes before
        // shown.txt, the missing path becomes node 4, and only shown.txt's 2 bytes count.
        QCOMPARE(nodes.nodeMap_.value(4).isFile, false);
        QCOMPARE(nodes.nodeMap_.value(4).size, qint64(0));
        QCOMPARE(nodes.totalSize_, qint64(2));
    }

    void receivedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reduced");
        // Received names lose separators, backslashes and control characters outright rather than
        // turning them into "_", so "../x" gives "..x". A result of "", "." or ".." comes back
        // empty, meaning refused.
        QTest::newRow("plain") << QStringLiteral("report.final.pdf") << QStringLiteral("report.final.pdf");
        QTest::newRow("parent") << QStringLiteral("../x") << QStringLiteral("..x");
        QTest::newRow("separator") << QStringLiteral("a/b") << QStringLiteral("ab");
        QTest::newRow("backslash") << QStringLiteral("a\\..\\b") << QStringLiteral("a..b");
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QStringLiteral("etcpasswd");
        QTest::newRow("control") << QStringLiteral("a\nb\tc") << QStringLiteral("abc");
        QTest::newRow("dot dot") << QStringLiteral("..") << QString();
        QTest::newRow("dot") << QStringLiteral(".") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("separators only") << QStringLiteral("//") << QString();
        // The limit is 255 bytes of UTF-8, not 255 characters: 256 "a" are refused, and 86 Hangul
        // syllables at three bytes each make 258.
        QTest::newRow("255 bytes") << QString(255, QLatin1Char('a')) << QString(255, QLatin1Char('a'));
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a')) << QString();
        QTest::newRow("86 hangul (258 bytes)") << QString(86, QChar(0xD55C)) << QString();
    }

    void receivedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, reduced);
        QCOMPARE(FileNodeModel::ReduceReceivedName(name), reduced);
    }

    void receivedEntries_data()
    {
        QTest::addColumn<QByteArray>("batch");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("refused");
        // refused counts only entries that were read and turned down. An entry with three fields
        // is skipped without counting, as the next row shows.
        QTest::newRow("example") << kExampleBatch << QStringLiteral("docs(1,0) img(2,1) p.png(3,2) a.txt(4,1) b.bin(5,0)")
                                 << 0;
        QTest::newRow("three fields skipped") << QByteArray("?a|1|1?b.txt|3|1|2|0") << QStringLiteral("b.txt(2,0)") << 0;
        QTest::newRow("negative size") << QByteArray("?a|-1|1|1|0?b|1|1|2|0") << QStringLiteral("b(2,0)") << 1;
        QTest::newRow("size not a number") << QByteArray("?a|1x|1|1|0") << QString() << 1;
        // An entry whose parent index is unknown, or is a file, is refused, while the entries
        // before it stay.
        QTest::newRow("unknown parent") << QByteArray("?a|0|0|1|0?b|1|1|2|7") << QStringLiteral("a(1,0)") << 1;
        QTest::newRow("parent is a file") << QByteArray("?a|1|1|1|0?b|1|1|2|1") << QStringLiteral("a(1,0)") << 1;
        // In the loop row, a names 2 as parent before 2 exists, and b then names a, which was
        // refused. Both go, for a count of 2.
        QTest::newRow("loop") << QByteArray("?a|0|0|1|2?b|0|0|2|1") << QString() << 2;
        QTest::newRow("index repeated") << QByteArray("?a|1|1|1|0?b|1|1|1|0") << QStringLiteral("a(1,0)") << 1;
        QTest::newRow("index zero") << QByteArray("?a|1|1|0|0") << QString() << 1;
        // Four are refused here: "..", "." and "" by name, and x because its parent, the "..", was
        // refused. "../x" and "/etc/passwd" survive in reduced form.
        QTest::newRow("names") << QByteArray("?..|0|0|1|0?x|1|1|2|1?../x|1|1|3|0?.|1|1|4|0?|1|1|5|0?/etc/passwd|1|1|6|0")
                               << QStringLiteral("..x(3,0) etcpasswd(6,0)") << 4;
    }

    void receivedEntries()
    {
        QFETCH(QByteArray, batch);
        QFETCH(QString, kept);
        QFETCH(int, refused);
        FileNodeModel nodes;
        const FileListBatch::ParseResult result = FileListBatch::Parse(batch, QString(), nodes);
        QCOMPARE(NodeText(nodes), kept);
        QCOMPARE(result.refused, refused);
    }

    void receivedLimits()
    {
        // Depth: a chain of folders stops at the limit.
        FileNodeModel deep;
        QByteArray chain;
        // Folder i sits in folder i - 1, kMaxDepth + 2 levels deep in all, and only kMaxDepth + 1
        // of them are kept.
        for (int i = 1; i <= FileNodeModel::kMaxDepth + 2; ++i)
            chain += "?d|0|0|" + QByteArray::number(i) + '|' + QByteArray::number(i - 1);
        FileListBatch::Parse(chain, QString(), deep);
        QCOMPARE(deep.nodeMap_.size(), FileNodeModel::kMaxDepth + 1);
        // Count: entries beyond the limit are refused.
        FileNodeModel many;
        // Exactly kMaxEntries entries are added with entry_added, and the next one gives
        // entry_too_many.
        for (int i = 1; i <= FileNodeModel::kMaxEntries; ++i)
            QCOMPARE(int(many.AddReceivedEntry(QString(), QStringLiteral("f"), 1, true, 0, i)),
                     int(FileNodeModel::entry_added));
        QCOMPARE(int(many.AddReceivedEntry(QString(), QStringLiteral("f"), 1, true, 0, FileNodeModel::kMaxEntries + 1)),
                 int(FileNodeModel::entry_too_many));
        // A folder's offered size counts nothing.
        FileNodeModel folders;
        // Folder a offers 4096 bytes and file b offers 5; only the 5 count.
        FileListBatch::Parse("?a|4096|0|1|0?b|5|1|2|1", QString(), folders);
        QCOMPARE(folders.totalSize_, qint64(5));
    }

    void batchesFitTheFrame()
    {
        // 3,000 entries of 40 Hangul characters: several batches, each frame within five digits.
        QList<QByteArray> batches;
        // Add returns false when the entry would not fit. The full batch is then kept, and a fresh
        // batch takes the entry, which must fit there.
        FileListBatch batch;
        const QString name = QString(40, QChar(0xD55C));
        for (int i = 1; i <= 3000; ++i) {
            const QString entry = FileListBatch::EntryText(name, 1000, true, i, 0);
            if (!batch.Add(entry)) {
                batches << batch.Bytes();
                batch = FileListBatch();
                QVERIFY(batch.Add(entry));
            }
        }
        batches << batch.Bytes();
        QVERIFY(batches.size() > 1);
        P2P_PacketCodec codec;
        FileNodeModel nodes;
        for (const QByteArray& bytes : batches) {
            // Each batch stays within kMaxBatchBytes and packs into a cmd_file_list frame. All
            // batches together parse back to 3000 nodes.
            QVERIFY(bytes.size() <= FileListBatch::kMaxBatchBytes);
            QByteArray command, frame;
            P2P_PacketCodec::FromCommand(command, P2P_PacketCodec::cmd_file_list);
            QVERIFY(codec.Pack(command, bytes, frame));
            FileListBatch::Parse(bytes, QString(), nodes);
        }
        QCOMPARE(nodes.nodeMap_.size(), 3000);
        // "|" and "?", the format's own separators, become "_" inside a name.
        QCOMPARE(FileListBatch::EntryText(QStringLiteral("a|b?.txt"), 12, true, 4, 1),
                 QStringLiteral("?a_b_.txt|12|1|4|1"));
    }

    // ---- the tree ----

    void treeItems()
    {
        FileTreeWidget tree;
        tree.SetupHeaders();
        QCOMPARE(tree.headerItem()->text(2), QStringLiteral("Status"));
        FileNodeModel nodes;
        nodes.AddEntry(QString(), QStringLiteral("big.bin"), 1234567, true, 0, 1);
        nodes.AddEntry(QString(), QStringLiteral("dir"), 0, false, 0, 2);
        nodes.AddEntry(QString(), QStringLiteral("orphan.txt"), 1, true, 9, 3);
        tree.ConstructTree(nodes);
        FileTreeWidgetItem* file = tree.ItemByIndex(1);
        // Sizes use the locale's grouping plus " Byte" and are right-aligned; a file's status
        // starts at "0%".
        QCOMPARE(file->text(1), QStringLiteral("1,234,567 Byte"));
        QCOMPARE(file->textAlignment(1), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(file->text(2), QStringLiteral("0%"));
        // A folder shows neither size nor status.
        QVERIFY(tree.ItemByIndex(2)->text(1).isEmpty());
        QVERIFY(tree.ItemByIndex(2)->text(2).isEmpty());
        // orphan.txt names parent 9, which does not exist, so it goes to the top level, making
        // three top-level items.
        QCOMPARE(tree.ItemByIndex(3)->parent(), nullptr);
        QCOMPARE(tree.topLevelItemCount(), 3);
        QVERIFY(!tree.ItemByIndex(4));
        // The cursor: each item once in index order, then null for good.
        QCOMPARE(tree.NextTransferItem()->index_, 1);
        QCOMPARE(tree.NextTransferItem()->index_, 2);
        QCOMPARE(tree.NextTransferItem()->index_, 3);
        QVERIFY(!tree.NextTransferItem());
        QVERIFY(!tree.NextTransferItem());

        FileTreeWidget empty;
        // An empty tree gives null from both cursors, however often they are asked.
        QVERIFY(!empty.NextListItem());
        QVERIFY(!empty.NextListItem());
        QVERIFY(!empty.NextTransferItem());
    }

    // The window goes at once while its walk is under way: the walk is held between the chosen
    // paths, and the delete returns with the walk still held; the walk then ends on its own.
    void closingDuringTheWalk()
    {
        QStringList paths;
        for (const char* name : {"first", "second"}) {
            const QString sub = folder_->path() + QStringLiteral("/walk/") + QLatin1String(name);
            QVERIFY(QDir().mkpath(sub));
            QFile file(sub + QStringLiteral("/f"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            paths << sub;
        }
        // The hook runs on the walk's thread after each path, and the gate holds it there until
        // opened.
        WorkerGate gate;
        // The flag lives in a shared_ptr copied into the hook, so the thread running the hook
        // keeps it alive. Being atomic makes its write on that thread visible here.
        const auto walkGoesOn = std::make_shared<std::atomic<bool>>(false);
        FileTreeThread::SetPathWalkedHookForTest([hold = gate.Hook(), walkGoesOn] {
            hold();
            *walkGoesOn = true;
        });
        auto* dialog = new FileSendDlg;
        // A QPointer to the walk thread's object, which turns null when that object deletes
        // itself.
        const QPointer<FileTreeThread> thread = dialog->findChild<FileTreeThread*>();
        QVERIFY(thread);
        dialog->ThreadTreeConstruct(paths);
        // The walk has finished the first path and now waits in the hook.
        QTRY_COMPARE(gate.Arrived(), 1);
        QElapsedTimer timer;
        timer.start();
        delete dialog;
        // A delete that waited for the walk would have come back only when the gate gave up.
        QVERIFY(!*walkGoesOn);
        QVERIFY2(timer.elapsed() < 5000 * TimeFactor(), qPrintable(QString::number(timer.elapsed())));
        gate.Open();
        // The cancelled walk stops before the second path and deletes its thread.
        QTRY_VERIFY(!thread);
        QCOMPARE(gate.Arrived(), 1);
        FileTreeThread::SetPathWalkedHookForTest({});
    }

    // ---- the send window against a receiver played by the test ----

    void sendConversation()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer receiver(pair.Second(), kMode);
        // Session S1 with id 77 lets the finished send report to the host. The host's call below
        // carries 77, the peer name and kExampleList.
        P2P_SessionManager manager{P2P_Environment()};
        manager.AddSession(77, QStringLiteral("Bob"), QStringLiteral("S1"), P2P_SessionRequest::type_file_sender,
                           QString(), QString(), 0, QStringList(), QString());
        auto* dialog = new FileSendDlg;
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), true);
        dialog->SetSession(&manager, QStringLiteral("S1"));
        dialog->ThreadTreeConstruct(MakeExample(folder_->path()));
        // The sender's first frame is 3, after which it waits for the receiver.
        QCOMPARE(receiver.Next().command, 3);
        QCOMPARE(dialog->InfoText(), QStringLiteral("Waiting for Bob's response."));
        // Each 4 from the receiver draws the next batch as a 5. The example tree fits one batch,
        // so the next 4 gets 6, the end of the list, and a further 4 gets 6 again.
        PeerFrame frame = receiver.Ask(4);
        QCOMPARE(frame.command, 5);
        QCOMPARE(frame.body, kExampleBatch);
        QCOMPARE(receiver.Ask(4).command, 6);
        QCOMPARE(receiver.Ask(4).command, 6);
        // p.png: one chunk, then the end after its acknowledgement.
        frame = receiver.Ask(7, IndexBody(3));
        QCOMPARE(frame.command, 8);
        QCOMPARE(frame.body, Pattern(300, 1));
        QCOMPARE(receiver.Ask(8).command, 9);
        QCOMPARE(dialog->Tree()->ItemByIndex(3)->text(2), QStringLiteral("100 %"));
        for (const int index : {4, 5}) {
            QCOMPARE(receiver.Ask(7, IndexBody(index)).command, 8);
            QCOMPARE(receiver.Ask(8).command, 9);
        }
        QCOMPARE(dialog->ProgressValue(), 100);
        // A 10 from the receiver completes the send. The host then gets one call, and the button
        // reads Completed.
        receiver.Send(10);
        QTRY_VERIFY(dialog->IsCompleted());
        QCOMPARE(host_->calls, QStringList{QStringLiteral("PostFileSendMessage:1,77,Bob,") + kExampleList});
        QCOMPARE(dialog->CancelText(), QStringLiteral("Completed"));
        QVERIFY(receiver.Silent());
        // "Completed" closes at once and sends nothing.
        QPointer<FileSendDlg> window(dialog);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // With the send complete, the cancel button only closes the window, and Silent(50)
        // confirms that no frame went out.
        dialog->OnButtonCancel();
        QTRY_VERIFY(!window);
        QVERIFY(receiver.Silent(50));
        QVERIFY(boxes_->calls.isEmpty());
    }

    void sendFileCases_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<int>>("answers");  // to the request, then to each acknowledgement
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("itemText");
        // answers lists the frames sent after the request. An empty file goes straight to 9, 65536
        // bytes take one 8, and 65537 take two, so one chunk holds 65536 bytes.
        QTest::newRow("empty") << QStringLiteral("empty") << QList<int>{9} << QString() << QStringLiteral("100 %");
        QTest::newRow("65536 bytes") << QStringLiteral("65536") << QList<int>{8, 9} << QString() << QStringLiteral("100 %");
        QTest::newRow("65537 bytes") << QStringLiteral("65537") << QList<int>{8, 8, 9} << QString()
                                     << QStringLiteral("100 %");
        // A file deleted after the offer, or grown one byte past its offered size, still ends with
        // 9. It raises one box and keeps its row at 0%. An index never offered gets no answer and
        // no box.
        QTest::newRow("deleted") << QStringLiteral("deleted") << QList<int>{9} << QStringLiteral("The file could not be opened.")
                                 << QStringLiteral("0%");
        QTest::newRow("grown") << QStringLiteral("grown") << QList<int>{9} << QStringLiteral("File size error.")
                               << QStringLiteral("0%");
        QTest::newRow("unknown index") << QStringLiteral("unknown") << QList<int>{} << QString() << QString();
    }

    void sendFileCases()
    {
        QFETCH(QString, kind);
        QFETCH(QList<int>, answers);
        QFETCH(QString, box);
        QFETCH(QString, itemText);
        const QString path = folder_->path() + QStringLiteral("/f.bin");
        // Files are 10 bytes unless the row names a size; grown rewrites the file with 11 bytes.
        const qint64 size = kind == QLatin1String("65536") ? 65536 : kind == QLatin1String("65537") ? 65537 : 10;
        WriteFile(path, kind == QLatin1String("empty") ? QByteArray() : Pattern(size, 4));
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer receiver(pair.Second(), P2P_PacketCodec::mode_encrypted);
        auto* dialog = new FileSendDlg;
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), false);
        dialog->ThreadTreeConstruct({path});
        QCOMPARE(receiver.Next().command, 3);
        QCOMPARE(receiver.Ask(4).command, 5);
        QCOMPARE(receiver.Ask(4).command, 6);
        // Changes to the file come only after the list has gone, so the offer still carries the
        // original size.
        if (kind == QLatin1String("deleted"))
            QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("grown"))
            WriteFile(path, Pattern(size + 1, 4));
        receiver.Send(7, IndexBody(kind == QLatin1String("unknown") ? 9 : 1));
        QByteArray received;
        for (int i = 0; i < answers.size(); ++i) {
            const PeerFrame frame = receiver.Next();
            QCOMPARE(frame.command, answers.at(i));
            received += frame.body;
            // Each 8 is acknowledged with an 8, which draws either the next chunk or the closing
            // 9.
            if (frame.command == 8)
                receiver.Send(8);
        }
        QVERIFY(receiver.Silent());
        if (kind.startsWith(QLatin1String("655")))
            QCOMPARE(received, Pattern(size, 4));
        if (!itemText.isEmpty())
            QCOMPARE(dialog->Tree()->ItemByIndex(1)->text(2), itemText);
        if (box.isEmpty()) {
            QVERIFY(boxes_->calls.isEmpty());
        } else {
            QTRY_COMPARE(boxes_->calls.size(), 1);
            QCOMPARE(boxes_->calls.first().title, QStringLiteral("Send file"));
            // The box text starts with the message, then a newline, "file:" and the full path.
            QVERIFY2(boxes_->calls.first().text.startsWith(box + QStringLiteral("\nfile:") + path),
                     qPrintable(boxes_->calls.first().text));
        }
    }

    void sendCancelledByReceiver()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer receiver(pair.Second(), kMode);
        QPointer<FileSendDlg> dialog = new FileSendDlg;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), true);
        dialog->ThreadTreeConstruct(MakeExample(folder_->path()));
        dialog->show();
        QCOMPARE(receiver.Next().command, 3);
        // From before the cancel, and so before the close timer that it starts.
        QElapsedTimer timer;
        timer.start();
        // An 11 from the receiver is its cancel: one box appears, the button turns to Close, and
        // the window closes itself no sooner than about 900 ms later.
        receiver.Send(11);
        QTRY_COMPARE(boxes_->Texts(), QStringList{QStringLiteral("Send file/Receiver has canceled the transfer.")});
        QCOMPARE(dialog->CancelText(), QStringLiteral("Close"));
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000 * TimeFactor());
        QVERIFY2(timer.elapsed() >= 900, qPrintable(QString::number(timer.elapsed())));
        // Nothing is sent back in reply to the peer's cancel.
        QVERIFY(receiver.Silent(50));
    }

    void sendCancelTwice()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer receiver(pair.Second(), kMode);
        QPointer<FileSendDlg> dialog = new FileSendDlg;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), true);
        dialog->ThreadTreeConstruct(MakeExample(folder_->path()));
        QCOMPARE(receiver.Next().command, 3);
        QElapsedTimer timer;
        timer.start();
        // Two cancels in a row send a single 11. Silent(50) below shows that no second one
        // follows, and the window still takes at least 900 ms to go.
        dialog->OnButtonCancel();
        dialog->OnButtonCancel();
        QCOMPARE(receiver.Next().command, 11);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000 * TimeFactor());
        QVERIFY(timer.elapsed() >= 900);
        QVERIFY(receiver.Silent(50));
    }

    void sendManyNames()
    {
        // Names that take three bytes a character, and one holding "|".
        const QString root = folder_->path() + QStringLiteral("/names");
        // Each name is 36 Hangul syllables plus a four-digit number, 3000 files in one folder,
        // enough to need several batches.
        const QString name = QString(36, QChar(0xD55C));
        for (int i = 0; i < 3000; ++i)
            WriteFile(root + QStringLiteral("/%1%2").arg(name).arg(i, 4, 10, QLatin1Char('0')), QByteArray());
        // "|" separates the fields of an entry, so this name is offered as a_b.txt.
        WriteFile(folder_->path() + QStringLiteral("/a|b.txt"), "ab");
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer receiver(pair.Second(), P2P_PacketCodec::mode_encrypted);
        auto* dialog = new FileSendDlg;
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), false);
        dialog->ThreadTreeConstruct({root, folder_->path() + QStringLiteral("/a|b.txt")});
        QCOMPARE(receiver.Next(10000).command, 3);
        FileNodeModel offered;
        int batches = 0;
        for (;;) {
            const PeerFrame frame = receiver.Ask(4);
            if (frame.command != 5) {
                QCOMPARE(frame.command, 6);
                break;
            }
            ++batches;
            // The whole encoded frame, not only its body, stays within kMaxPayload.
            QVERIFY(frame.encodedSize <= P2P_PacketCodec::kMaxPayload);
            FileListBatch::Parse(frame.body, QString(), offered);
        }
        QVERIFY(batches > 1);
        // The folder, its 3000 files and a_b.txt make 3002 nodes. a_b.txt comes last, so asking
        // for 3002 returns its two bytes.
        QCOMPARE(offered.nodeMap_.size(), 3002);
        QCOMPARE(offered.nodeMap_.last().name, QStringLiteral("a_b.txt"));
        receiver.Send(7, IndexBody(3002));
        const PeerFrame data = receiver.Next();
        QCOMPARE(data.command, 8);
        QCOMPARE(data.body, QByteArray("ab"));
    }

    // ---- the receive window against a sender played by the test ----

    void recvOffer()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        // The receive window is created hidden, and its Accept stays disabled until the list is
        // complete.
        FileRecvDlg* dialog = NewRecv(pair);
        QVERIFY(!dialog->IsAcceptEnabled());
        QCOMPARE(sender.Ask(3).command, 4);
        // A three-field entry at the end of a batch is dropped while the rest of the batch is
        // taken. The second batch adds c.txt as node 6, giving 6 items.
        QCOMPARE(sender.Ask(5, kExampleBatch + "?bad|1|1").command, 4);
        QCOMPARE(sender.Ask(5, "?c.txt|1|1|6|0").command, 4);
        sender.Send(6);
        // Only 6, the end of the list, enables Accept and shows the question.
        QTRY_VERIFY(dialog->IsAcceptEnabled());
        QCOMPARE(dialog->InfoText(), QStringLiteral("Bob is about to send a large file. Do you accept?"));
        QCOMPARE(dialog->Tree()->items_.size(), 6);
        QVERIFY(dialog->isVisible());
        // Until accepted nothing goes out, and closing or Esc do nothing.
        QVERIFY(!dialog->close());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());
        QVERIFY(sender.Silent());
    }

    void recvStoredFolder()
    {
        // With routing off, a stored target and auto-accept on, the offer is taken without a
        // chooser or a box.
        UserConfig::GetInstance()->SetDownPathRouting(false);
        UserConfig::GetInstance()->SetDownPathTarget(folder_->path() + QStringLiteral("/in"));
        UserConfig::GetInstance()->SetP2PAutoAccept(true);
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, kExampleBatch);
        const PeerFrame request = sender.Next();
        // The first request is for index 3, p.png, the first file, and docs/img already exists
        // under the target.
        QCOMPARE(request.command, 7);
        QCOMPARE(request.body, QByteArray("3"));
        QVERIFY(QFileInfo(folder_->path() + QStringLiteral("/in/docs/img")).isDir());
        QCOMPARE(dialog->SaveFolder(), folder_->path() + QStringLiteral("/in"));
        QVERIFY(boxes_->calls.isEmpty());
    }

    void recvChooser()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, "?a.txt|2|1|1|0");
        QTRY_VERIFY(dialog->IsAcceptEnabled());
        // The chooser is expected to start in the Downloads folder, which is created here.
        QDir().mkpath(CommonUtil::GetDownloadsFolder());
        QStringList starts;
        QString answer;
        // The hook stands in for the chooser: it records where the chooser starts and, while no
        // answer is set, reports a cancel.
        FileChooser::SetHookForTest([&](QFileDialog& chooser, QStringList& chosen) {
            starts << chooser.directory().absolutePath();
            if (answer.isEmpty())
                return false;
            chosen << answer;
            return true;
        });
        // Cancelled: the offer stays.
        dialog->OnButtonAccept();
        QVERIFY(dialog->IsAcceptEnabled());
        QVERIFY(sender.Silent());
        answer = folder_->path() + QStringLiteral("/chosen");
        QDir().mkpath(answer);
        // Choosing a folder brings one Notice box, answered Yes here, and then the first request
        // goes out.
        boxes_->answers << QMessageBox::Yes;
        dialog->OnButtonAccept();
        QCOMPARE(sender.Next().command, 7);
        QCOMPARE(starts, (QStringList{QDir(CommonUtil::GetDownloadsFolder()).absolutePath(),
                                      QDir(CommonUtil::GetDownloadsFolder()).absolutePath()}));
        QCOMPARE(boxes_->calls.size(), 1);
        QCOMPARE(boxes_->calls.first().title, QStringLiteral("Notice"));
        // The choice is stored: DownPathRouting off, DownPathTarget set to the chosen folder,
        // FirstFileDownload cleared. The window saves there.
        QVERIFY(!UserConfig::GetInstance()->DownPathRouting());
        QCOMPARE(UserConfig::GetInstance()->DownPathTarget(), answer);
        QVERIFY(!UserConfig::GetInstance()->FirstFileDownload());
        QCOMPARE(dialog->SaveFolder(), answer);
    }

    void recvFiles()
    {
        const QString in = StoreFolder(QStringLiteral("in"));
        WriteFile(in + QStringLiteral("/report.final.pdf"), "old");
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, "?report.final.pdf|5|1|1|0?short.txt|12|1|2|0?empty|0|1|3|0");
        // The first request asks for index 1, report.final.pdf.
        QCOMPARE(sender.Next().body, QByteArray("1"));
        // Written into a temporary file of its own, private, beside the target.
        QCOMPARE(sender.Ask(8, "12345").command, 8);
        // The temporary name is "report_" plus digits with .holvik, placed in the target folder.
        QStringList temporary = FilesBelow(in).filter(QRegularExpression(QStringLiteral("^report_\\d+\\.holvik$")));
        QCOMPARE(temporary.size(), 1);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(in + QLatin1Char('/') + temporary.first()).constData(), &status), 0);
        // Only the owner may read and write the temporary file.
        QCOMPARE(int(status.st_mode & 0777), 0600);
        // 9 ends report.final.pdf, which appears as report.final(1).pdf beside the old file, left
        // as it was. Index 2 is asked for next.
        PeerFrame next = sender.Ask(9);
        QCOMPARE(next.command, 7);
        QCOMPARE(next.body, QByteArray("2"));
        QCOMPARE(ReadFile(in + QStringLiteral("/report.final(1).pdf")), QByteArray("12345"));
        QCOMPARE(ReadFile(in + QStringLiteral("/report.final.pdf")), QByteArray("old"));
        // Nothing of the 12 bytes: the temporary file stays.
        next = sender.Ask(9);
        QCOMPARE(next.body, QByteArray("3"));
        // The empty file, index 3, needs no data: its 9 alone creates it with nothing in it, and
        // the window then sends 10.
        QCOMPARE(sender.Ask(9).command, 10);
        QTRY_VERIFY(dialog->IsCompleted());
        QCOMPARE(dialog->CancelText(), QStringLiteral("Completed"));
        QCOMPARE(FilesBelow(in).filter(QRegularExpression(QStringLiteral("^short_\\d+\\.holvik$"))).size(), 1);
        QCOMPARE(ReadFile(in + QStringLiteral("/empty")), QByteArray());
        QCOMPARE(dialog->Tree()->ItemByIndex(1)->text(2), QStringLiteral("100 %"));
        // short.txt got none of its 12 bytes, so its row stays at 0% while the finished file shows
        // 100 %.
        QCOMPARE(dialog->Tree()->ItemByIndex(2)->text(2), QStringLiteral("0%"));
    }

    void recvHostileNames()
    {
        const QString in = StoreFolder(QStringLiteral("box/in"));
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        NewRecv(pair);
        // Of the nine entries, ../x, a/b, /etc/passwd and ok.txt survive as 1, 2, 7 and 8. "..",
        // ".", "" and entry 9, whose parent 3 was refused, do not.
        Offer(sender, "?../x|1|1|1|0?a/b|1|1|2|0?..|0|0|3|0?..|1|1|4|0?.|1|1|5|0?|1|1|6|0?/etc/passwd|1|1|7|0?"
                      "ok.txt|1|1|8|0?..|1|1|9|3");
        QStringList requested;
        for (;;) {
            const PeerFrame frame = sender.Next();
            if (frame.command != 7) {
                QCOMPARE(frame.command, 10);
                break;
            }
            // Each requested file gets one byte, "z", and then 9; a 10 from the window marks the
            // end.
            requested << QString::fromLatin1(frame.body);
            QCOMPARE(sender.Ask(8, "z").command, 8);
            sender.Send(9);
        }
        QCOMPARE(requested, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7"),
                                         QStringLiteral("8")}));
        QCOMPARE(FilesBelow(in), (QStringList{QStringLiteral("..x"), QStringLiteral("ab"), QStringLiteral("etcpasswd"),
                                             QStringLiteral("ok.txt")}));
        // Nothing lands outside in: the box folder and the whole temporary folder hold the same
        // four files.
        QCOMPARE(FilesBelow(folder_->path() + QStringLiteral("/box")).size(), 4);
        QCOMPARE(FilesBelow(folder_->path()).size(), 4);
    }

    void recvOverSend_data()
    {
        QTest::addColumn<bool>("beforeRequest");
        QTest::newRow("beyond the offered size") << false;
        QTest::newRow("data before any request") << true;
    }

    void recvOverSend()
    {
        QFETCH(bool, beforeRequest);
        const QString in = StoreFolder(QStringLiteral("in"));
        // This runs after StoreFolder, which turns auto-accept on. It is off in the second row, so
        // no request has gone out when the data comes.
        UserConfig::GetInstance()->SetP2PAutoAccept(!beforeRequest);
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, "?a.txt|12|1|1|0");
        if (!beforeRequest)
            QCOMPARE(sender.Next().command, 7);
        for (int i = 0; i < 3; ++i)
            sender.Send(8, Pattern(70000 / 3, i));
        QCOMPARE(sender.Next().command, 11);
        QVERIFY(sender.Silent());
        QTRY_COMPARE(boxes_->Texts(),
                     QStringList{QStringLiteral("Notice/The transfer was stopped: the sender sent more than it offered.")});
        QVERIFY(dialog->IsCancelled());
        QCOMPARE(dialog->CancelText(), QStringLiteral("Close"));
        // No file below in grew past the 12 bytes offered.
        for (const QString& file : FilesBelow(in))
            QVERIFY2(QFileInfo(in + QLatin1Char('/') + file).size() <= 12, qPrintable(file));
    }

    // An empty data frame moves nothing on: it is not acknowledged, so a peer cannot keep the
    // exchange going without sending the file.
    void recvEmptyDataFrame()
    {
        const QString in = StoreFolder(QStringLiteral("in"));
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, "?a.txt|3|1|1|0");
        QCOMPARE(sender.Next().command, 7);
        sender.Send(8);
        QVERIFY(sender.Silent());
        // After the empty frame, three real bytes are acknowledged, and the file then ends with 9
        // and 10 as usual.
        QCOMPARE(sender.Ask(8, "abc").command, 8);
        QCOMPARE(sender.Ask(9).command, 10);
        QTRY_VERIFY(dialog->IsCompleted());
        QCOMPARE(ReadFile(in + QStringLiteral("/a.txt")), QByteArray("abc"));
    }

    // "%1" stands for a folder of the test.
    void insideFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        // Everything below "/" is inside it, but "/" itself is not.
        QTest::newRow("the root folder") << "/" << "/report.txt" << true;
        QTest::newRow("below the root folder") << "/" << "%1/new/report.txt" << true;
        QTest::newRow("the root folder itself") << "/" << "/" << false;
        QTest::newRow("a folder") << "%1" << "%1/report.txt" << true;
        QTest::newRow("a folder with its slash") << "%1/" << "%1/report.txt" << true;
        QTest::newRow("the folder itself") << "%1" << "%1" << false;
        // A shared prefix is not enough: "%1x" lies beside the folder, and "%1/.." leads out of
        // it, so both are outside.
        QTest::newRow("a folder beside it") << "%1" << "%1x/report.txt" << false;
        QTest::newRow("up and out") << "%1" << "%1/../report.txt" << false;
    }
    void insideFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(bool, inside);
        // canonicalPath resolves links, so the base matches the resolved paths that the rows are
        // built from.
        const QString base = QDir(folder_->path()).canonicalPath();
        const QString mark = QStringLiteral("%1");
        QCOMPARE(FileTransDlg::IsInsideFolder(folder.replace(mark, base), path.replace(mark, base)), inside);
    }

    void recvFoldersOnly()
    {
        const QString in = StoreFolder(QStringLiteral("in"));
        UserConfig::GetInstance()->SetP2PAutoAccept(true);
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        // Only folders: y inside x, plus z. There is nothing to request, so 10 goes out at once.
        Offer(sender, "?x|0|0|1|0?y|0|0|2|1?z|0|0|3|0");
        QCOMPARE(sender.Next().command, 10);
        QTRY_VERIFY(dialog->IsCompleted());
        QVERIFY(QFileInfo(in + QStringLiteral("/x/y")).isDir());
        QVERIFY(QFileInfo(in + QStringLiteral("/z")).isDir());
        // Progress shows 100 with no bytes to move.
        QCOMPARE(dialog->ProgressValue(), 100);
    }

    void recvWhileLocked()
    {
        // With the host locked, the factory's window stays hidden. The host is asked to show it
        // after unlocking and shows a tray message instead.
        host_->locked = true;
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileTransDialogFactory factory;
        P2P_DialogOpening opening;
        opening.type = P2P_SessionRequest::type_file_receiver;
        opening.peerName = QStringLiteral("Bob");
        opening.socket = pair.First();
        opening.relayed = true;
        QPointer<FileRecvDlg> dialog = qobject_cast<FileRecvDlg*>(factory.OpenDialog(opening));
        QVERIFY(dialog);
        Offer(sender, "?a.txt|12|1|1|0");
        QTRY_VERIFY(dialog->IsAcceptEnabled());
        QCOMPARE(host_->calls, (QStringList{QStringLiteral("ShowAfterUnlock"),
                                            QStringLiteral("ShowTrayMessage:Notice,There is a large file transfer request.")}));
        QVERIFY(!dialog->isVisible());
        QElapsedTimer timer;
        timer.start();
        // The sender's 11 closes the hidden window after at least 900 ms, without any box.
        sender.Send(11);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 10000 * TimeFactor());
        QVERIFY(timer.elapsed() >= 900);
        QVERIFY(boxes_->calls.isEmpty());
    }

    void recvCancelledWhileShown()
    {
        SocketPair pair;
        QVERIFY(pair.Open());
        ScriptedPeer sender(pair.Second(), kMode);
        FileRecvDlg* dialog = NewRecv(pair);
        Offer(sender, "?a.txt|12|1|1|0");
        // An 11 before any request brings a box, the button turns to Close, and nothing is sent
        // back.
        sender.Send(11);
        QTRY_COMPARE(boxes_->Texts(), QStringList{QStringLiteral("Receive files/Sender has canceled the transfer.")});
        QCOMPARE(dialog->CancelText(), QStringLiteral("Close"));
        QVERIFY(sender.Silent());
    }

    // ---- progress ----

    void remainTime_data()
    {
        QTest::addColumn<quint64>("seconds");
        QTest::addColumn<QString>("text");
        // Under 60 seconds the text reads "N seconds". From 60 it uses minutes and seconds, and
        // from 3600 hours as well, keeping zero parts: 3725 = 1 h + 2 min + 5 s.
        QTest::newRow("3725") << quint64(3725) << QStringLiteral("1hr 2m 5s");
        QTest::newRow("65") << quint64(65) << QStringLiteral("1m 5s");
        QTest::newRow("59") << quint64(59) << QStringLiteral("59 seconds");
        QTest::newRow("3600") << quint64(3600) << QStringLiteral("1hr 0m 0s");
    }

    void remainTime()
    {
        QFETCH(quint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(FileTransDlg::FormatRemainTime(seconds), text);
    }

    // The status line: wider than the dialog (its usual size), it keeps its end (the rate and the
    // time left) and offers the whole line as its tool tip; in a dialog wide enough it shows whole.
    void statusLineKeepsItsEnd_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("fits");
        // Width 0 leaves the dialog at its usual 568 pixels.
        QTest::newRow("usual size") << 0 << false;
        QTest::newRow("wide enough") << 1600 << true;
    }

    void statusLineKeepsItsEnd()
    {
        QFETCH(int, width);
        QFETCH(bool, fits);
        // The local subclass makes BindPeerName callable from the test through a
        // using-declaration.
        struct NamedRecvDlg : FileRecvDlg
        {
            using FileTransDlg::BindPeerName;
        } dialog;
        dialog.BindPeerName(QStringLiteral("Maximilian Fitzgerald"), QStringLiteral("Receive files"));
        if (width > 0)
            dialog.resize(width, dialog.height());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (width == 0)
            QCOMPARE(dialog.width(), 568);
        dialog.UpdateSpeedInfo(Q_INT64_C(104857600), Q_INT64_C(1048576000));
        auto* label = dialog.findChild<ElidedLabel*>(QStringLiteral("infoLabel_"));
        QVERIFY(label);
        const QString whole = dialog.InfoText();
        QCOMPARE(label->text(), whole);
        QCOMPARE(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(whole), fits);
        const QString shown = label->ShownText();
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        // The last 12 characters survive, so eliding removes text from before the end.
        QVERIFY2(shown.endsWith(whole.right(12)), qPrintable(shown));
        QCOMPARE(shown == whole, fits);
        label->grab();  // a paint brings the tool tip up to date
        // A line that fits has no tool tip; a cut line has the whole line as plain text.
        QCOMPARE(label->toolTip(), fits ? QString() : CommonUtil::PlainToolTip(whole));
        // The line asks for no width: the dialog keeps its size.
        QCOMPARE(dialog.width(), width > 0 ? width : 568);
    }

    // A peer's name that looks like markup: the line and its tool tip read as written, and
    // hovering loads nothing the markup names.
    void statusLineWithMarkupReadsAsWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ampersand") << QStringLiteral("R&D Maximilian Fitzgerald");
        QTest::newRow("a tag") << QStringLiteral("<b>Maximilian Fitzgerald</b>");
        QTest::newRow("pictures and style sheets") << watched_.hostile(QStringLiteral("Aiko "));
    }

    void statusLineWithMarkupReadsAsWritten()
    {
        QFETCH(QString, name);
        QVERIFY(watched_.isValid());
        struct NamedRecvDlg : FileRecvDlg
        {
            using FileTransDlg::BindPeerName;
        } dialog;
        dialog.BindPeerName(name, QStringLiteral("Receive files"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.UpdateSpeedInfo(Q_INT64_C(104857600), Q_INT64_C(1048576000));
        auto* label = dialog.findChild<ElidedLabel*>(QStringLiteral("infoLabel_"));
        QVERIFY(label);
        const QString whole = dialog.InfoText();
        QVERIFY(whole.contains(name));
        QCOMPARE(label->text(), whole);
        // The label shows plain text, so tags and "&" appear as written.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        label->grab();
        QCOMPARE(label->toolTip(), CommonUtil::PlainToolTip(whole));
        // Hovering shows the whole line, and takeOpened confirms that nothing named in the markup
        // was loaded.
        QCOMPARE(ShownToolTip::Hover(label), whole);
        QCOMPARE(watched_.takeOpened(), QStringList());
    }

    void progressBarPainting_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0;
        QTest::newRow("100") << 100;
    }

    void progressBarPainting()
    {
        QFETCH(int, value);
        FileSendDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar_"));
        bar->setValue(value);
        const QImage image = bar->grab().toImage();
        // On row 1 of the grabbed bar, no pixel has this blue at 0, and every pixel across the
        // full width does at 100.
        const QRgb blue = qRgb(0, 168, 255);
        int bluePixels = 0;
        for (int x = 0; x < image.width(); ++x)
            bluePixels += image.pixel(x, 1) == blue ? 1 : 0;
        QCOMPARE(bluePixels, value == 0 ? 0 : image.width());
    }

    // ---- two windows ----

    void twoWindows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("throughRelay");
        QTest::newRow("direct (encrypted frames)") << int(P2P_PacketCodec::mode_encrypted) << false;
        QTest::newRow("plain frames") << int(P2P_PacketCodec::mode_plain) << false;
        QTest::newRow("through the local relay (TLS, plain frames)") << int(P2P_PacketCodec::mode_plain) << true;
    }

    void twoWindows()
    {
        QFETCH(int, mode);
        QFETCH(bool, throughRelay);
        const QString source = folder_->path() + QStringLiteral("/src/tree");
        // Sizes at and around 65536, plus one of 5 MiB, come first. The other files take (i *
        // 7919) % 20000 bytes; for example, i = 6 gives 47514 % 20000 = 7514. Files spread over d0
        // to d6 by i % 7.
        const QList<qint64> sizes{0, 1, 65535, 65536, 65537, 5 * 1024 * 1024};
        for (int i = 0; i < 200; ++i) {
            const qint64 size = i < sizes.size() ? sizes.at(i) : (i * 7919) % 20000;
            WriteFile(source + QStringLiteral("/d%1/f%2.bin").arg(i % 7).arg(i), Pattern(size, i));
        }
        const QString in = StoreFolder(QStringLiteral("in"));
        UserConfig::GetInstance()->SetP2PAutoAccept(true);
        SocketPair pair;
        RelayPair relayed;
        QVERIFY(throughRelay ? relayed.Open() : pair.Open());
        // SetSocket's second argument is true with plain frames, as through the relay, and false
        // with encrypted ones.
        const bool relay = mode == P2P_PacketCodec::mode_plain;
        QPointer<FileSendDlg> send = new FileSendDlg;
        send->SetPeerName(QStringLiteral("Bob"));
        send->SetSocket(throughRelay ? static_cast<QAbstractSocket*>(relayed.First()) : pair.First(), relay);
        QPointer<FileRecvDlg> recv = new FileRecvDlg;
        recv->SetPeerName(QStringLiteral("Alice"));
        recv->SetSocket(throughRelay ? static_cast<QAbstractSocket*>(relayed.Second()) : pair.Second(), relay);
        send->ThreadTreeConstruct({source});
        // The receiver is awaited first, with up to 60 s for the 200 files.
        QTRY_VERIFY_WITH_TIMEOUT(recv->IsCompleted(), 60000);
        QTRY_VERIFY(send->IsCompleted());
        QVERIFY(boxes_->calls.isEmpty());
        QCOMPARE(send->ProgressValue(), 100);
        QCOMPARE(recv->ProgressValue(), 100);
        const QStringList sent = FilesBelow(source);
        // The offered folder, tree, arrives as in/tree with the same files and bytes, and no
        // .holvik file remains below in.
        const QStringList arrived = FilesBelow(in + QStringLiteral("/tree"));
        QCOMPARE(arrived, sent);
        for (const QString& file : sent) {
            if (ReadFile(source + QLatin1Char('/') + file) != ReadFile(in + QStringLiteral("/tree/") + file))
                QFAIL(qPrintable(file));
        }
        QVERIFY(FilesBelow(in).filter(QStringLiteral(".holvik")).isEmpty());
        // The windows go before their sockets, as the session requests make them.
        delete send;
        delete recv;
    }

private:
    FileRecvDlg* NewRecv(SocketPair& pair)
    {
        // A hidden receive window on the first socket with plain frames, facing the scripted
        // sender on the second.
        auto* dialog = new FileRecvDlg;
        dialog->SetPeerName(QStringLiteral("Bob"));
        dialog->SetSocket(pair.First(), true);
        return dialog;
    }

    // Start, one batch, the end of the list.
    void Offer(ScriptedPeer& sender, const QByteArray& batch)
    {
        // The start and the batch must each draw a 4 before the end of the list goes.
        QCOMPARE(sender.Ask(3).command, 4);
        QCOMPARE(sender.Ask(5, batch).command, 4);
        sender.Send(6);
    }

    // Accepting saves into this folder without asking.
    QString StoreFolder(const QString& relative)
    {
        const QString folder = folder_->path() + QLatin1Char('/') + relative;
        QDir().mkpath(folder);
        // Auto-accept is on afterwards, so a test that needs it off sets it after this call.
        UserConfig::GetInstance()->SetDownPathRouting(false);
        UserConfig::GetInstance()->SetDownPathTarget(folder);
        UserConfig::GetInstance()->SetP2PAutoAccept(true);
        return folder;
    }

    QTranslator english_;
    std::unique_ptr<QTemporaryDir> folder_;
    // watched_ supplies the markup name and records whatever was opened through it.
    WatchedFolder watched_;
    std::unique_ptr<RecordingTransferHost> host_;
    std::unique_ptr<MsgBoxRecorder> boxes_;
};

QTEST_MAIN(TestFileTrans)
#include "tst_filetrans.moc"
