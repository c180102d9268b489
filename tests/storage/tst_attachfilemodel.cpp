// The stash model: pages merged without duplicates, rows removed in runs, and the thumbnails of
// the rows on screen fetched from the local service once per address.

#include "api/Holvikapi.h"
#include "app/DpiUtil.h"
#include "resources/HolvikResources.h"
#include "image/PixPool.h"
#include "storage/AttachFileModel.h"
#include "tests/support/ServiceFixture.h"
#include "tests/storage/StorageFixture.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

using namespace StorageFixture;

namespace {

// "id" or "id:name" entries.
QVector<file_info> Page(const QStringList& entries)
{
    // Builds one page of file_info from short entries: an entry without a colon gets its id plus
    // ".txt" as its name, so "a" becomes File("a", "a.txt") and "a:renamed.txt" becomes File("a",
    // "renamed.txt"); any text after a second colon is dropped.
    QVector<file_info> files;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        files << File(parts.first(), parts.value(1, parts.first() + QStringLiteral(".txt")));
    }
    return files;
}

// Reads column 0's display text for each row in order, so the merge cases can check both the names
// and the row order left after AddFiles.
QStringList Names(const AttachFileModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, 0).data().toString();
    return names;
}

}  // namespace

// Each test builds its own AttachFileModel, while the one LocalService is kept for the whole run
// and reset and signed in again by init before every test.
class TestAttachFileModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Starts the shared local service once for the run; this model test passes no session,
        // unlike the view and chooser tests.
        QVERIFY(SetUp(&service_, nullptr));
    }

    void init()
    {
        // The reset comes before the sign-in so that RequestCount checks in a test count only what
        // that test sends.
        QVERIFY(ResetService(service_));
        SignIn(service_);
    }

    // Each row gives a first page, a second page, what the second AddFiles returns (only newly
    // appended rows count) and the names expected afterwards.
    void merge_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<int>("appended");
        QTest::addColumn<QStringList>("names");
        // "a" is already known, so row 0 is updated in place to renamed.txt and only "c" is
        // appended: the return is 1 and the names are renamed.txt, b.txt, c.txt.
        QTest::newRow("a repeated file updates its row") << QStringList{"a", "b"} << QStringList{"a:renamed.txt", "c"}
                                                         << 1 << QStringList{"renamed.txt", "b.txt", "c.txt"};
        // Within one page the later "b:late.txt" does not replace the "b" added earlier in that
        // page: b.txt stays, only b and c are appended, so the return is 2.
        QTest::newRow("twice in one page") << QStringList{"a"} << QStringList{"b", "c", "b:late.txt"} << 2
                                           << QStringList{"a.txt", "b.txt", "c.txt"};
        // Known ids in another order append nothing, and the rows keep the order of their first
        // insertion.
        QTest::newRow("all known") << QStringList{"a", "b"} << QStringList{"b", "a"} << 0
                                   << QStringList{"a.txt", "b.txt"};
        // An empty page appends nothing, returns 0 and emits no rowsInserted.
        QTest::newRow("empty page") << QStringList{"a"} << QStringList{} << 0 << QStringList{"a.txt"};
    }
    void merge()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(int, appended);
        QFETCH(QStringList, names);
        AttachFileModel model;
        // The tester checks the model's invariants on every change and reports any break as a
        // QtTest failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.AddFiles(Page(first));
        // The spy is attached after the first page, so only insertions from the second AddFiles
        // are counted.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QCOMPARE(model.AddFiles(Page(second)), appended);
        // Every new row of one call arrives in a single rowsInserted signal, and no signal comes
        // when nothing is new.
        QCOMPARE(inserted.size(), appended > 0 ? 1 : 0);
        QCOMPARE(Names(model), names);
    }

    // The same id in another post, message, reply or note is another row.
    void keyHoldsWhereTheFileSits()
    {
        AttachFileModel model;
        file_info chat = File(QStringLiteral("f"), QStringLiteral("f.txt"));
        chat.msg = 7;
        file_info post = File(QStringLiteral("f"), QStringLiteral("f.txt"));
        post.feed = 9;
        // The key has five '|' fields, with the message number 7 in the third; the post with feed
        // 9 gets another key, and the repeated chat entry collapses, so AddFiles returns 2.
        QCOMPARE(chat.MakeKey(), QStringLiteral("f|0|7|0|0"));
        QCOMPARE(model.AddFiles({chat, post, chat}), 2);
    }

    // Rows 3, 4 and 9 of 10,000 leave in two removals; the keys still find every other row.
    void removeInRuns()
    {
        AttachFileModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVector<file_info> files;
        for (int i = 0; i < 10000; ++i)
            files << File(QStringLiteral("f%1").arg(i), QStringLiteral("n%1").arg(i));
        QCOMPARE(model.AddFiles(files), 10000);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Passed out of order (9, 3, 4), the rows are grouped into contiguous runs and removed
        // highest first: row 9 alone, then rows 3 to 4, so the lower run's row numbers still hold
        // when its signal is sent.
        model.RemoveFiles({files.at(9), files.at(3), files.at(4)});
        QCOMPARE(removed.size(), 2);
        // rowsRemoved carries (parent, first, last), so at(1) is the run's first row and at(2) its
        // last.
        QCOMPARE(removed.at(0).at(1).toInt(), 9);
        QCOMPARE(removed.at(1).at(1).toInt(), 3);
        QCOMPARE(removed.at(1).at(2).toInt(), 4);
        QCOMPARE(model.rowCount(), 9997);
        // With rows 3 and 4 gone, f5 moves up to row 3, and f10 moves from row 10 to row 7 because
        // three rows before it (3, 4, 9) were removed.
        QCOMPARE(model.GetFileInfo(model.index(3, 0)).id, QStringLiteral("f5"));
        QCOMPARE(model.GetFileInfo(model.index(7, 0)).id, QStringLiteral("f10"));
        // Held files are known at their new rows; a removed file comes back as a new row.
        files[10].name = QStringLiteral("renamed");
        // f10 is found through its key at row 7 and renamed in place; f4's key was removed with
        // its row, so it is appended as the last row, 9997, and the call returns 1.
        QCOMPARE(model.AddFiles({files.at(10), files.at(4)}), 1);
        QCOMPARE(model.index(7, 0).data().toString(), QStringLiteral("renamed"));
        QCOMPARE(model.GetFileInfo(model.index(9997, 0)).id, QStringLiteral("f4"));
        // An index past the last row gives a file_info whose owner equals kAllOnesId.
        QCOMPARE(model.GetFileInfo(model.index(20000, 0)).owner, kAllOnesId);
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void columns()
    {
        AttachFileModel model;
        // The first file is built with owner kAllOnesId, which ExpiredRole reports as expired.
        file_info expired = File(QStringLiteral("x"), QStringLiteral("x.doc"), 1, kAllOnesId);
        file_info image = File(QStringLiteral("i"), QStringLiteral("i.png"), 2);
        // A feedcount of 1 makes SharedRole true; the expired file has none and is not shared.
        image.feedcount = 1;
        model.AddFiles({expired, image});
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("share"));
        // Only the horizontal sections the model defines have text: section 4 and every vertical
        // section give an invalid QVariant.
        QVERIFY(!model.headerData(4, Qt::Horizontal, Qt::DisplayRole).isValid());
        QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
        // Column 3 holds the size, formatted with two decimals and a unit.
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("1.00KB"));
        QVERIFY(model.index(0, 0).data(AttachFileModel::ExpiredRole).toBool());
        QVERIFY(!model.index(0, 0).data(AttachFileModel::SharedRole).toBool());
        QVERIFY(model.index(1, 0).data(AttachFileModel::SharedRole).toBool());
        // DecorationRole stays empty until RequestThumbnails has fetched a picture for the row.
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).isValid());  // no thumbnail yet
        QVERIFY(model.flags(model.index(0, 0)) & Qt::ItemIsDragEnabled);
    }

    // One GET per distinct address of the visible images and videos, none for an expired file or
    // a cached picture; an undecodable answer is not asked again until the thumbnails are cleared;
    // an address with a blank is fetched once and then painted.
    void thumbnails()
    {
        const QString host = service_.Host(Role::File);
        const QString blank = FreshPath(QStringLiteral("with blank é.png"));
        const QString bad = FreshPath(QStringLiteral("bad.png"));
        const QString cached = FreshPath(QStringLiteral("cached.png"));
        // The picture is put into the pool under the same 500-pixel thumbnail address the model
        // builds, so row 3 is painted from the pool with no GET.
        QVERIFY(PixPool::StorePixmap(PixPool::MakeThumbUrl(host, cached, 500), QPixmap(4, 4), false, true));
        file_info expired = Picture(QStringLiteral("e"), host, FreshPath(QStringLiteral("e.png")));
        // An expired file is never fetched, even though it is a picture with a host and path.
        expired.owner = kAllOnesId;
        // bad.png answers 200 with a body that is not a picture, so the download succeeds but
        // cannot be decoded.
        service_.Script(Role::File, "GET", QStringLiteral("/r500x500/thumb/.*/bad.png"),
                        Answer(Response::Text("not a picture", 200, "image/png")));
        AttachFileModel model;
        // Rows a and b share one address, so together they cost one GET; with the undecodable c
        // the service must see exactly 2 GETs, none for the cached d, the expired row or the text
        // file.
        model.AddFiles({Picture(QStringLiteral("a"), host, blank), Picture(QStringLiteral("b"), host, blank, 3),
                        Picture(QStringLiteral("c"), host, bad), Picture(QStringLiteral("d"), host, cached), expired,
                        File(QStringLiteral("t"), QStringLiteral("t.txt"))});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Asks for rows 0 through 5, all the rows of the model.
        model.RequestThumbnails(0, 6);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestCount(Role::File), 2, 10000);
        // The undecodable answer is still recorded under its address, which is what keeps the
        // second pass below from asking for it again.
        QTRY_VERIFY_WITH_TIMEOUT(model.HasThumb(AttachFileModel::ThumbUrl(Picture({}, host, bad))), 10000);
        // Rows 0 and 1 come from the one download of the shared address.
        QTRY_VERIFY_WITH_TIMEOUT(!model.index(0, 0).data(Qt::DecorationRole).isNull(), 10000);
        QVERIFY(!model.index(1, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(!model.index(3, 0).data(Qt::DecorationRole).isNull());  // from the pool, no download
        // Row 2 keeps no picture because its answer could not be decoded.
        QVERIFY(model.index(2, 0).data(Qt::DecorationRole).isNull());
        QVERIFY(!changed.isEmpty());
        const auto blankGets = service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r500x500/thumb/.*"));
        QCOMPARE(blankGets.size(), 2);
        // Thumbnail GETs carry no Authorization header.
        for (const auto& request : blankGets)
            QVERIFY(!request.HasHeader("Authorization"));

        // Every address is now painted or recorded, so a second pass over all six rows must send
        // nothing new.
        model.RequestThumbnails(0, 6);
        QVERIFY(NothingMore(2));
        // ClearThumbs forgets the recorded addresses, so asking for row 2 alone sends a third GET
        // for bad.png.
        model.ClearThumbs();
        model.RequestThumbnails(2, 1);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestCount(Role::File), 3, 10000);
    }

    // A failed thumbnail leaves the placeholder and is asked again at the next scroll stop.
    void failedThumbnailIsAskedAgain()
    {
        const QString path = FreshPath(QStringLiteral("gone.png"));
        // The thumbnail address answers with a server error instead of a picture.
        service_.Script(Role::File, "GET", QStringLiteral("/r500x500/thumb/.*/gone.png"),
                        Answer(Response::Error(500, "server_error")));
        AttachFileModel model;
        model.AddFiles({Picture(QStringLiteral("g"), service_.Host(Role::File), path)});
        model.RequestThumbnails(0, 1);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestCount(Role::File), 1, 10000);
        // Waits until the model's thumbnail API has no request left, so the failure has been
        // handled before HasThumb is checked.
        QTRY_COMPARE_WITH_TIMEOUT(model.ThumbApi()->GetRequestCount(), 0, 10000);
        // Unlike an undecodable answer, a failed request leaves nothing recorded for the address.
        QVERIFY(!model.HasThumb(AttachFileModel::ThumbUrl(model.GetFileInfo(model.index(0, 0)))));
        // Because nothing was recorded, the next request for the same row sends a second GET.
        model.RequestThumbnails(0, 1);
        QTRY_COMPARE_WITH_TIMEOUT(service_.RequestCount(Role::File), 2, 10000);
    }

private:
    // Waits for the outstanding requests to come back and then checks that the File role has seen
    // exactly count requests.
    bool NothingMore(int count)
    {
        return WaitForRequestsBack() && service_.RequestCount(Role::File) == count;
    }

    LocalService service_;
};

QTEST_MAIN(TestAttachFileModel)
#include "tst_attachfilemodel.moc"
