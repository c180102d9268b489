// The shared-files viewer against the local service: the page asked past the last loaded file,
// duplicates counted and skipped, a failed page that leaves the position on a real entry, a
// service that ignores the offset, and the caption.

#include "image/ImageViewerHost.h"
#include "org/TeamPool.h"
#include "storage/StorageImageViewer.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTranslator>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>

using namespace StorageFixture;

namespace {

// Regex for GET targets of room 504's file pages; both the scripted answers and Targets() match on
// it, so every page request in these tests is recorded and answered.
const QString kRoomFiles = QStringLiteral("/v3/room/files/504/.*");

// Builds a file with id "r<i>" and name "r<i>.txt" in room 504 with message 9000 + i, so
// RoomFile(9) is r9 with msg 9009; ids differ by i, so the same i gives a duplicate.
file_info RoomFile(int i)
{
    file_info file = File(QStringLiteral("r%1").arg(i), QStringLiteral("r%1.txt").arg(i));
    file.room = 504;
    file.msg = quint64(9000 + i);
    return file;
}

// Files from..from + count - 1 in order; RoomFiles(100, 12) gives r100 through r111.
QVector<file_info> RoomFiles(int from, int count)
{
    QVector<file_info> files;
    for (int i = from; i < from + count; ++i)
        files << RoomFile(i);
    return files;
}

// Writes each file in the service's page entry shape; owner and room are fixed, and msg is sent as
// qint64 so it fits a JSON number.
QJsonArray Json(const QVector<file_info>& files)
{
    QJsonArray array;
    for (const file_info& file : files)
        array.append(QJsonObject{{QStringLiteral("id"), file.id}, {QStringLiteral("name"), file.name},
                                 {QStringLiteral("type"), QStringLiteral("normal")}, {QStringLiteral("owner"), 104},
                                 {QStringLiteral("room"), 504}, {QStringLiteral("msg"), qint64(file.msg)}});
    return array;
}

// The answer body carries the total as "cnt" beside the files; the default of 1000 is more than
// any list here holds.
Answer Page(const QVector<file_info>& files, int total = 1000)
{
    return Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), total}, {QStringLiteral("files"), Json(files)}}));
}

// Exposes the protected buttons and wraps ShowNext and ShowPrevious, so a test steps the viewer
// without clicking.
class Viewer : public StorageImageViewer
{
public:
    using StorageImageViewer::nextButton_;
    using StorageImageViewer::prevButton_;
    void Next() { ShowNext(); }
    void Previous() { ShowPrevious(); }
};

}  // namespace

class TestStorageImageViewer : public QObject
{
    Q_OBJECT

private slots:
    // The English translator makes the caption compare in English; the Sales group (team 1, feed
    // group 5) is the one the caption test's file points at.
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCoreApplication::installTranslator(&english_);
        feedgroups_info sales;
        sales.team = 1;
        sales.feedgroup = 5;
        sales.groupname = QStringLiteral("Sales");
        session_.groups << sales;
    }

    // A fresh service and sign-in for each test, so scripts and recorded requests never carry
    // over.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
    }

    // Answers still held are released first; no override cursor may remain, so the viewer has
    // restored any busy cursor.
    void cleanup()
    {
        service_.ReleaseHeld();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // On the last loaded file one page of 20 is asked from skipped + n; 12 new files and 8 known
    // ones append the 12 and close the list; the opened file shows when the page is in.
    void pageAfterTheLastFile()
    {
        // 8 files already loaded (r0..r7) and 12 new ones (r100..r111), 20 in all, one full page.
        QVector<file_info> page = RoomFiles(0, 8);
        page += RoomFiles(100, 12);
        service_.Script(Role::Edge, "GET", kRoomFiles, Page(page));
        Viewer viewer;
        // Ten files with r9 current puts the viewer on index 9, the last loaded file, which makes
        // it ask for the next page.
        viewer.SetFiles(1, Filter(), RoomFiles(0, 10), RoomFile(9));
        QCOMPARE(viewer.CurrentIndex(), 9);
        // 20 is the page size and 10 the offset, the ten files loaded with none skipped yet; the
        // filter's fields follow as the query.
        QTRY_COMPARE_WITH_TIMEOUT(Targets(), QStringList{"/v3/room/files/504/20/10?order=created&reverse=1&own=0"}, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.IsListBusy(), 10000);
        // 10 loaded + 12 new + 1 end marker = 23; the 8 known files are dropped and counted as
        // skipped.
        QCOMPARE(viewer.Files().size(), 10 + 12 + 1);
        QVERIFY(viewer.HasEndMarker());
        QCOMPARE(viewer.SkippedCount(), 8);
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r9"));
        QVERIFY(viewer.nextButton_->isEnabled());
        QVERIFY(viewer.prevButton_->isEnabled());
        // Twelve steps from r9 at index 9 reach r111 at index 21; Next is then disabled because
        // only the end marker follows.
        for (int i = 0; i < 12; ++i)
            viewer.Next();
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r111"));
        QVERIFY(!viewer.nextButton_->isEnabled());
        // A further step stays on index 21 and asks for no page, so there is still exactly one
        // target.
        viewer.Next();
        QCOMPARE(viewer.CurrentIndex(), 21);
        QCOMPARE(Targets().size(), 1);
    }

    // A step whose page fails leaves the viewer on the shown entry with both buttons working.
    void failedPageKeepsThePosition()
    {
        // Every page request in this test gets a 500 until the scripts are cleared.
        service_.Script(Role::Edge, "GET", kRoomFiles, Answer(Response::Error(500, "server_error")));
        Viewer viewer;
        viewer.SetFiles(1, Filter(), RoomFiles(0, 3), RoomFile(0));
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r0"));
        viewer.Next();
        QCOMPARE(viewer.CurrentIndex(), 1);
        // This step asks for a page; once it has failed, the viewer is still on r1 at index 1.
        viewer.Next();
        QTRY_COMPARE_WITH_TIMEOUT(Targets().size(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.IsListBusy(), 10000);
        QCOMPARE(viewer.CurrentIndex(), 1);
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r1"));
        QVERIFY(viewer.nextButton_->isEnabled());
        QVERIFY(viewer.prevButton_->isEnabled());
        viewer.Previous();
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r0"));
        // The error script is removed before the working page is scripted, so the next page
        // request gets r3..r22.
        service_.ClearScripts();
        service_.Script(Role::Edge, "GET", kRoomFiles, Page(RoomFiles(3, 20)));
        // From r0, the first step shows index 1 and the second reaches index 2 once the page is
        // in; 3 + 20 = 23 files and no end marker.
        viewer.Next();
        viewer.Next();
        QTRY_COMPARE_WITH_TIMEOUT(viewer.CurrentIndex(), 2, 10000);
        QCOMPARE(viewer.Files().size(), 23);
        QVERIFY(!viewer.HasEndMarker());
    }

    // A service that answers every offset with the same files: three pages of nothing new, then
    // the list is closed; nothing points past it.
    void offsetIgnored()
    {
        // Every offset gets r0..r19 back, all of them already loaded.
        service_.Script(Role::Edge, "GET", kRoomFiles, Page(RoomFiles(0, 20)));
        Viewer viewer;
        // r19 is the last of 20, so the first request uses offset 20.
        viewer.SetFiles(1, Filter(), RoomFiles(0, 20), RoomFile(19));
        QTRY_VERIFY_WITH_TIMEOUT(viewer.HasEndMarker(), 10000);
        // The offset is files loaded plus skipped: 20 + 0, 20 + 20, then 20 + 40; after the third
        // page with nothing new the list is closed.
        QCOMPARE(Targets(), (QStringList{"/v3/room/files/504/20/20?order=created&reverse=1&own=0",
                                         "/v3/room/files/504/20/40?order=created&reverse=1&own=0",
                                         "/v3/room/files/504/20/60?order=created&reverse=1&own=0"}));
        QCOMPARE(viewer.CurrentFile().id, QStringLiteral("r19"));
        // Only the end marker follows r19, so Next is off and the viewer stays on the real entry.
        QVERIFY(!viewer.nextButton_->isEnabled());
    }

    // "View details ( Sales ) [ Fit to screen ] - a.png"; the button to the shared-files window hides.
    void caption()
    {
        // Feed group 5 is Sales from initTestCase, which puts "( Sales )" into the caption.
        file_info file = File(QStringLiteral("a"), QStringLiteral("a.png"), 2, kAllOnesId);
        file.feedgroup = 5;
        file.feed = 10;
        Viewer viewer;
        // The shown file is first of three, so Previous is disabled and no page request is made.
        viewer.SetFiles(1, Filter(), {file, RoomFile(1), RoomFile(2)}, file);
        viewer.show();
        QCOMPARE(viewer.windowTitle(), QStringLiteral("View details ( Sales ) [ Fit to screen ] - a.png"));
        QVERIFY(!viewer.prevButton_->isEnabled());
        QVERIFY(NothingReached(service_, Role::Edge));
    }

private:
    // These three fields appear in every page target as order=created&reverse=1&own=0.
    static StorageFileFilter Filter()
    {
        StorageFileFilter filter;
        filter.order = QStringLiteral("created");
        filter.reverse = 1;
        filter.own = 0;
        return filter;
    }

    // The targets of the matching GET requests, in the order the service recorded them.
    QStringList Targets() const
    {
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", kRoomFiles))
            targets << QString::fromUtf8(request.target);
        return targets;
    }

    LocalService service_;
    Session session_;
    // Installed in initTestCase and kept as a member so it outlives every test that reads
    // translations.
    QTranslator english_;
};

QTEST_MAIN(TestStorageImageViewer)
#include "tst_storageimageviewer.moc"
