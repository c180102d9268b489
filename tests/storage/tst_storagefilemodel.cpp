// The shared-files model: pages merged by file key with the counters of the paging, the four
// columns and their decorations, and the thumbnails and owner pictures of the rows on screen.

#include "api/Holvikapi.h"
#include "app/CommonUtilFormat.h"
#include "app/FileIconTable.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "storage/StorageFileModel.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QTranslator>
#include <QtGui/QIcon>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>

using namespace StorageFixture;

namespace {

QVector<file_info> Files(int from, int count)
{
    QVector<file_info> files;
    for (int i = from; i < from + count; ++i)
        files << File(QStringLiteral("f%1").arg(i), QStringLiteral("f%1.txt").arg(i));
    return files;
}

}  // namespace

class TestStorageFileModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, nullptr));
        QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCoreApplication::installTranslator(&english_);
        TeamPool::InitUnknownNames();
        FileIconTable::Load();
        user_info owner;
        owner.team = 1;
        owner.index = 104;
        owner.name = QStringLiteral("Liam");
        TeamPool::InsertUser(owner);
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
    }

    // 20 files of which 3 are rows already: 17 appended, the loaded count is offset + 20 and the
    // known rows take the page's copy (announced); a page of known files appends nothing; an
    // empty page sets the loaded count to its offset.
    void appendPages()
    {
        StorageFileModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVector<file_info> first = Files(0, 20);
        QCOMPARE(model.AppendFiles(0, first, 250), 20);
        QVector<file_info> second = Files(17, 20);
        second[0].name = QStringLiteral("renamed.txt");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.AppendFiles(20, second, 250), 17);
        QCOMPARE(second.size(), 17);
        QCOMPARE(model.rowCount(), 37);
        QCOMPARE(model.loadedCount_, 40);
        QCOMPARE(model.totalCount_, 250);
        QCOMPARE(model.index(17, 0).data().toString(), QStringLiteral("renamed.txt"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 17);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 19);

        QVector<file_info> known = Files(0, 5);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QCOMPARE(model.AppendFiles(40, known, 240), 0);
        QVERIFY(inserted.isEmpty());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(model.loadedCount_, 45);
        QCOMPARE(model.totalCount_, 240);

        QVector<file_info> empty;
        QCOMPARE(model.AppendFiles(60, empty, 240), 0);
        QCOMPARE(model.loadedCount_, 60);

        // A file twice in one page is one row; the same id in another message is another row.
        file_info inChat = File(QStringLiteral("x"), QStringLiteral("x.txt"));
        inChat.msg = 7;
        file_info inPost = inChat;
        inPost.msg = 0;
        inPost.feed = 9;
        QVector<file_info> twice{inChat, inChat, inPost};
        QCOMPARE(model.AppendFiles(60, twice, 240), 2);

        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.loadedCount_, 0);
        QCOMPARE(model.totalCount_, 0);
        QVector<file_info> again = Files(0, 3);
        QCOMPARE(model.AppendFiles(0, again, 3), 3);
    }

    void sizes_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0.00MB";
        QTest::newRow("1023") << quint64(1023) << "1023.00bytes";
        QTest::newRow("1024") << quint64(1024) << "1.00KB";
        QTest::newRow("1536") << quint64(1536) << "1.50KB";
        QTest::newRow("1048576") << quint64(1048576) << "1.00MB";
    }

    void sizes()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        StorageFileModel model;
        QVector<file_info> page{File(QStringLiteral("a"), QStringLiteral("a.txt"))};
        page[0].size = bytes;
        model.AppendFiles(0, page, 1);
        QCOMPARE(model.index(0, 3).data().toString(), text);
    }

    // Columns, the error icon and "unknown" for a file without owner, null answers outside.
    void columns()
    {
        StorageFileModel model;
        model.teamId_ = 1;
        file_info gone = File(QStringLiteral("g"), QStringLiteral("<b>x</b>"), 2, kAllOnesId);
        file_info liam = File(QStringLiteral("l"), QStringLiteral("l.txt"), 1, 104);
        QVector<file_info> page{gone, liam};
        model.AppendFiles(0, page, 2);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Owner"));
        QVERIFY(model.headerData(1, Qt::Vertical, Qt::DisplayRole).isNull());
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("<b>x</b>"));
        QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("unknown"));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("Liam"));
        const QIcon error = model.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
        QVERIFY(!error.isNull());
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());  // the default picture
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).value<QIcon>().isNull());  // the type icon
        QVERIFY(model.index(1, 2).data(Qt::DecorationRole).isNull());
        QVERIFY(model.data(model.index(2, 0), Qt::DisplayRole).isNull());
        QVERIFY(!model.index(0, 4).isValid());
        QCOMPARE(model.GetFileInfo(-1).owner, kAllOnesId);
        QVERIFY(model.HasDeletedFile({model.index(0, 0)}));
        QVERIFY(!model.HasDeletedFile({model.index(1, 0)}));
        QVERIFY(model.HasDeletedFile({QModelIndex()}));
        QVERIFY(!model.HasDeletedFile({}));
        QVERIFY(model.flags(model.index(1, 0)) & Qt::ItemIsDragEnabled);
        QCOMPARE(model.property("loadedCount_").toInt(), 2);
        QCOMPARE(model.property("totalCount_").toInt(), 2);
    }

    // A record without a creation time shows no date (not the first second of 1970); one with a
    // time shows it.
    void unknownTimeShowsNoDate()
    {
        StorageFileModel model;
        model.teamId_ = 1;
        file_info undated = File(QStringLiteral("u"), QStringLiteral("u.txt"));
        undated.created = 0;
        const file_info dated = File(QStringLiteral("d"), QStringLiteral("d.txt"));
        QVector<file_info> page{undated, dated};
        model.AppendFiles(0, page, 2);
        QCOMPARE(model.index(0, 2).data().toString(), QString());
        const QDateTime time = QDateTime::fromSecsSinceEpoch(1765500000);
        QCOMPARE(model.index(1, 2).data().toString(), CommonUtil::FormatFullDate(time.date(), time));
    }

    // One GET per visible image or video, none for a file without owner, a normal file or a
    // missing host; none again at the next stop.
    void thumbnailsOfVisibleRows()
    {
        const QString host = service_.Host(Role::File);
        file_info gone = Picture(QStringLiteral("g"), host, FreshPath(QStringLiteral("g.png")));
        gone.owner = kAllOnesId;
        file_info noHost = Picture(QStringLiteral("n"), QString(), FreshPath(QStringLiteral("n.png")));
        QVector<file_info> page{Picture(QStringLiteral("a"), host, FreshPath(QStringLiteral("a.png"))),
                                Picture(QStringLiteral("v"), host, FreshPath(QStringLiteral("v.png")), 3), gone, noHost,
                                File(QStringLiteral("t"), QStringLiteral("t.txt")),
                                Picture(QStringLiteral("far"), host, FreshPath(QStringLiteral("far.png")))};
        StorageFileModel model;
        model.AppendFiles(0, page, 6);
        QLabel viewport;
        model.SetVisibleRange(0, 5, &viewport);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*")).size(), 2,
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.index(0, 0).data(Qt::DecorationRole).isNull(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!model.index(1, 0).data(Qt::DecorationRole).isNull(), 10000);
        model.SetVisibleRange(0, 5, &viewport);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*")).size(), 2);
        // Nothing in range: nothing asked.
        model.SetVisibleRange(0, 0, &viewport);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*")).size(), 2);
    }

    // At most the limit of thumbnails stays; the least recently painted goes first and is asked
    // again when its row is seen again.
    void thumbnailLimit()
    {
        const QString host = service_.Host(Role::File);
        QVector<file_info> page;
        const int count = StorageFileModel::kThumbLimit + 5;
        for (int i = 0; i < count; ++i)
            page << Picture(QStringLiteral("p%1").arg(i), host, FreshPath(QStringLiteral("p%1.png").arg(i)));
        StorageFileModel model;
        model.AppendFiles(0, page, count);
        QLabel viewport;
        model.SetVisibleRange(0, count, &viewport);
        // 405 pictures: over 50 s with the sanitizers on a loaded machine.
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/.*")).size(),
                                  count, 30000 * TimeFactor());
        QTRY_COMPARE_WITH_TIMEOUT(model.ThumbApi()->GetRequestCount(), 0, 30000 * TimeFactor());
        QCOMPARE(model.ThumbCount(), StorageFileModel::kThumbLimit);
    }

    // Owner pictures of the rows on screen: one request per owner; a model that goes away with
    // its request on the way does not stop another model from loading the same picture.
    void ownerPictures()
    {
        user_info owner;
        owner.team = 1;
        owner.index = 105;
        owner.name = QStringLiteral("Wei");
        owner.profile_image = QStringLiteral("https://%1%2").arg(service_.Host(Role::File),
                                                                 FreshPath(QStringLiteral("wei.png")));
        TeamPool::InsertUser(owner);
        const QString url = PixPool::GetProfileThumbUrl(1, 105, 80);
        QVERIFY(!url.isEmpty());
        LocalService::ScriptedAnswer held = Answer(Response::Error(500, "server_error"));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::File, "GET", QStringLiteral(".*wei.png"), held);
        QLabel viewport;
        {
            StorageFileModel first;
            first.teamId_ = 1;
            QVector<file_info> page{File(QStringLiteral("w"), QStringLiteral("w.txt"), 1, 105)};
            first.AppendFiles(0, page, 1);
            first.SetVisibleRange(0, 1, &viewport);
            QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        }
        StorageFileModel second;
        second.teamId_ = 1;
        QVector<file_info> page{File(QStringLiteral("w"), QStringLiteral("w.txt"), 1, 105)};
        second.AppendFiles(0, page, 1);
        second.SetVisibleRange(0, 1, &viewport);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestsMatching(Role::File, "GET", QStringLiteral(".*wei.png")).size(), 2,
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(PixPool::HasThumb(url), 10000);
        service_.ReleaseHeld();
    }

private:
    LocalService service_;
    QTranslator english_;
};

QTEST_MAIN(TestStorageFileModel)
#include "tst_storagefilemodel.moc"
