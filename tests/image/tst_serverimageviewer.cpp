// The viewers of files stored on the service, against the local service: the base's choice between
// the cached original, a download and a thumbnail, its busy state, saving to the cloud; the chat
// room viewer's pages around the clicked file; the post viewer's fixed list.

#include "api/ApiReply.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "image/ChatImageViewer.h"
#include "image/FeedImageViewer.h"
#include "image/PixPool.h"
#include "tests/image/ViewerFixture.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

#include <memory>

using namespace ViewerFixture;

namespace {

// Appears as the 1 in the file paths, such as /v3/file/1/P1.
const quint64 kTeam = 1;
// Appears as the first 5 in the room listing paths, such as /v3/room/files/5/5/0.
const quint64 kRoom = 5;

// The base viewer over a fixed list: the moves it was allowed to make are recorded.
class ListViewer : public ServerImageViewer
{
public:
    explicit ListViewer(const QVector<file_info>& files) : files_(files) {}
    // Shows the first file; with an empty list, value(0) gives a default file_info.
    void Start() { ShowFile(files_.value(0)); }
    // Each navigation call that the base lets through; tests expect it empty while the viewer is
    // busy.
    QStringList moves;

protected:
    void ShowPrevious() override { moves << QStringLiteral("previous"); }
    void ShowNext() override
    {
        moves << QStringLiteral("next");
        // Moves on while the list has files left; past the end it only records the call.
        if (++index_ < files_.size())
            ShowFile(files_.at(index_));
    }
    void UpdateNavigation() override {}

private:
    QVector<file_info> files_;
    // Index of the shown file; 0 matches what Start shows.
    int index_ = 0;
};

file_info Picture(const QString& id, quint64 size, const QString& thumbHost, const QString& thumbPath)
{
    // The name becomes the id plus .png; an empty thumbnail host and path mean the file has no
    // thumbnail.
    file_info file = ViewerFixture::File(id, 2, id + QStringLiteral(".png"));
    file.size = size;
    file.thumbnail.host = thumbHost;
    file.thumbnail.path = thumbPath;
    file.room = kRoom;
    // Message 100, which the original's request carries as ?msg=100.
    file.msg = 100;
    return file;
}

// A room file as the listing gives it: plain files, so that showing one asks nothing more.
QJsonObject Listed(quint64 msg)
{
    // The id and name are built from the message number, e.g. 101 gives m101 and m101.txt, so Ids
    // and CurrentFile can be checked against message numbers.
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("m%1").arg(msg)}, {QStringLiteral("owner"), 104},
                       {QStringLiteral("type"), QStringLiteral("normal")},
                       {QStringLiteral("name"), QStringLiteral("m%1.txt").arg(msg)}, {QStringLiteral("size"), 10},
                       {QStringLiteral("room"), qint64(kRoom)}, {QStringLiteral("msg"), qint64(msg)}};
}

}  // namespace

class TestServerImageViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English texts are installed so message box texts can be compared as strings.
        QVERIFY(OrgFixture::InstallEnglish(english_));
        QVERIFY(StartService(service_));
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    void init()
    {
        // Before every test: the local service goes back to its start state and the user signs in
        // again.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        auto* edition = new EditionConfig;
        edition->personalCloud_ = true;
        edition->extendedStorage_ = true;
        // An edition with the personal cloud and extended storage on, which the cloud save test
        // needs.
        EditionConfig::InstallForTest(edition);
        CreateUserConfig(QStringLiteral("viewer@vrel.example"));
        QDir(CommonUtil::GetImageFolder()).removeRecursively();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        // Empties the image and thumbnail cache folders and the in-memory pool, so a picture
        // cached by an earlier test can't be shown instead of being requested.
        PixPool::ClearAll();
    }

    void cleanup()
    {
        // Held answers are released first so no request is still pending while viewers are
        // deleted.
        service_.ReleaseHeld();
        // Windows own top-level children (menus): take them all first, then delete.
        QList<QPointer<QWidget>> windows;
        // Collected into QPointers before any delete: deleting one viewer can delete other
        // top-level widgets it owns, and those pointers then read null, so qDeleteAll deletes only
        // null for them.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<ImageViewer*>(window))
                windows << window;
        }
        qDeleteAll(windows);
    }

    // ---- the base: what a file needs

    void sameFileTwiceAsksOnce()
    {
        Answer held(Response::Error(404, "not_found"));
        // The file request is held, so the first load is still running when the same file is shown
        // again.
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/P1"), held);
        ListViewer viewer({Picture(QStringLiteral("P1"), 1000, QString(), QString())});
        viewer.SetTeam(kTeam);
        viewer.Start();
        viewer.ShowFile(Picture(QStringLiteral("P1"), 1000, QString(), QString()));
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        // Waits until every request except the held one has been answered, so the count below is
        // final.
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // all but the held one
        QCOMPARE(service_.RequestCount(Role::File), 1);
        service_.ReleaseHeld();
        QTRY_VERIFY(!viewer.IsBusy());
    }

    void originalOrThumbnail_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::addColumn<QByteArray>("target");
        // 104857600 bytes is 100 MiB, the largest size still loaded as the original; one byte more
        // switches to the 1024 x 1024 thumbnail of the thumbnail path.
        QTest::newRow("100 MiB: the original") << quint64(104857600) << QByteArray("/v3/file/1/P1?msg=100");
        QTest::newRow("one byte more: the 1024 thumbnail") << quint64(104857601)
                                                           << QByteArray("/r1024x1024/chat/big.png");
    }
    void originalOrThumbnail()
    {
        QFETCH(quint64, size);
        QFETCH(QByteArray, target);
        // The original request gets 404, which still leaves an image to show (see
        // failedDownloads), so the last check holds for both rows.
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/P1"), Answer(Response::Error(404, "not_found")));
        ListViewer viewer({Picture(QStringLiteral("P1"), size, service_.Host(Role::File), QStringLiteral("/chat/big.png"))});
        viewer.SetTeam(kTeam);
        viewer.Start();
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QTRY_VERIFY(!viewer.IsBusy());
        const auto requests = service_.Requests(Role::File);
        // Exactly one request: the viewer picks either the original or the thumbnail, never both.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().target, target);
        // Thumbnails are public addresses: no token goes with them.
        if (target.startsWith("/r1024"))
            QVERIFY(requests.first().Header("authorization").isEmpty());
        QVERIFY(!viewer.Image().isNull());
    }

    void cachedOriginalShowsWithoutAsking_data()
    {
        QTest::addColumn<quint64>("size");
        QTest::newRow("small: read at once") << quint64(5000);
        // The choice goes by the size recorded on the file, not by the cache file: one byte over
        // the limit moves the read to a worker.
        QTest::newRow("large: read by a worker") << quint64(ServerImageViewer::kMaxSyncCacheBytes + 1);
    }
    void cachedOriginalShowsWithoutAsking()
    {
        QFETCH(quint64, size);
        const file_info file = Picture(QStringLiteral("P1"), size, QString(), QString());
        // The cached original is written at the path the viewer looks up for this team and file,
        // before Start.
        QVERIFY(PixPool::WriteCacheFile(ServerImageViewer::OriginalCachePath(kTeam, file), QStringLiteral("png"),
                                        ViewerFixture::Picture(64, 40)));
        ListViewer viewer({file});
        viewer.SetTeam(kTeam);
        viewer.Start();
        if (size > ServerImageViewer::kMaxSyncCacheBytes)
            QVERIFY(viewer.IsBusy());
        QTRY_COMPARE(viewer.Image().size(), QSize(64, 40));
        QVERIFY(!viewer.IsBusy());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::File), 0);
        // The key holds the team, the id and the size apart.
        QVERIFY(ServerImageViewer::OriginalCachePath(12, Picture(QStringLiteral("3"), 5000, QString(), QString())) !=
                ServerImageViewer::OriginalCachePath(1, Picture(QStringLiteral("23"), 5000, QString(), QString())));
    }

    void downloadedOriginalIsCachedAndShown()
    {
        // A sample picture of room 504, downloaded, shown and kept in the cache format.
        const QJsonObject sample = service_.State().Find(QStringLiteral("files"), QStringLiteral("f-50401"), QStringLiteral("id"));
        // The size comes from the service's own record of the sample file.
        file_info file = Picture(QStringLiteral("f-50401"), quint64(sample.value(QStringLiteral("size")).toInt()),
                                 QString(), QString());
        ListViewer viewer({file});
        viewer.SetTeam(kTeam);
        viewer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.Image().isNull(), 10000);
        QCOMPARE(viewer.Image().size(), QSize(320, 480));
        // The downloaded picture is written to the cache and can be read back at the same size.
        QCOMPARE(PixPool::LoadCacheFile(ServerImageViewer::OriginalCachePath(kTeam, file)).size(), QSize(320, 480));
    }

    void videoShowsItsThumbnailWithTheNotice()
    {
        file_info video = Picture(QStringLiteral("V1"), 5000, service_.Host(Role::File), QStringLiteral("/chat/v.jpg"));
        // With type 3 the original is never requested: progress stays 0, the viewer asks for the
        // 500 x 500 thumbnail, then shows the notice.
        video.type = 3;
        ListViewer viewer({video});
        viewer.SetTeam(kTeam);
        viewer.Start();
        QCOMPARE(viewer.Progress(), 0);
        QVERIFY(viewer.Image().isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.Image().isNull(), 10000);
        QCOMPARE(service_.Requests(Role::File).first().target, QByteArray("/r500x500/chat/v.jpg"));
        QCOMPARE(viewer.CardText(), QStringLiteral("To watch, please play in a separate player after you save the file."));
    }

    void failedDownloads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("406") << 406 << "File download/The original file has expired and cannot be loaded.\n[ P1.png ]";
        QTest::newRow("500") << 500 << "File download/Failed to download file.\nPlease retry.";
        // A 404 shows no box and leaves a placeholder image; 406 and 500 show a box and no image.
        QTest::newRow("404: the placeholder") << 404 << "";
    }
    void failedDownloads()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        MsgBoxRecorder boxes;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/P1"), Answer(Response::Error(status, "x")));
        ListViewer viewer({Picture(QStringLiteral("P1"), 1000, QString(), QString())});
        viewer.SetTeam(kTeam);
        viewer.Start();
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.IsBusy(), 10000);
        QTRY_COMPARE(boxes.Texts(), box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(viewer.Image().isNull(), status != 404);
    }

    void busyRefusesPagingAndPostponesClosing()
    {
        Answer held(Response::Error(404, "not_found"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/v3/file/1/P1"), held);
        auto* viewer = new ListViewer({Picture(QStringLiteral("P1"), 1000, QString(), QString()),
                                       Picture(QStringLiteral("P2"), 1000, QString(), QString())});
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        const QPointer<ListViewer> alive(viewer);
        viewer->SetTeam(kTeam);
        // Shown and active so the key clicks and the wheel reach the viewer.
        QVERIFY(ShowActive(viewer));
        viewer->Start();
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QVERIFY(viewer->IsBusy());
        QTest::keyClick(viewer, Qt::Key_Right);
        QTest::keyClick(viewer, Qt::Key_Space);
        Wheel(viewer, -120, Qt::NoModifier);
        Button(viewer, "nextButton_")->click();
        // Right, Space, a wheel step down and the next button all go unheeded while the download
        // runs.
        QCOMPARE(viewer->moves, QStringList());

        viewer->close();
        // Closing is put off: after 700 ms the viewer is still alive and shown.
        QTest::qWait(700);
        QVERIFY(alive);
        QVERIFY(viewer->isVisible());
        service_.ReleaseHeld();
        // Once the held download ends, the postponed close runs and WA_DeleteOnClose deletes the
        // viewer.
        QTRY_VERIFY_WITH_TIMEOUT(!alive, 10000);
    }

    void saveToCloud_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QString>("box");
        QTest::newRow("saved") << 200 << QByteArray() << "Notice/It was saved to My Cloud.";
        QTest::newRow("no space") << 507 << QByteArray("size_limit_exceeded")
                                  << "Save to cloud/You cannot save due to insufficient My Cloud space.";
        QTest::newRow("expired") << 406 << QByteArray("file_expired")
                                 << "Save to cloud/The original file has expired and cannot be loaded.";
    }
    void saveToCloud()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        QFETCH(QString, box);
        MsgBoxRecorder boxes;
        Answer answer = status == 200 ? Answer(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray()}}))
                                      : Answer(Response::Error(status, error));
        // The save is held so a second click can be made while it is still running.
        answer.mode = Response::Hold;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"), answer);
        file_info file = ViewerFixture::File(QStringLiteral("F1"), 1, QStringLiteral("a.txt"));
        file.room = 504;
        file.msg = 8601;
        ListViewer viewer({file});
        viewer.SetTeam(kTeam);
        QVERIFY(ShowActive(&viewer));
        viewer.Start();
        QAbstractButton* cloud = Button(&viewer, "cloudButton_");
        QVERIFY(cloud->isVisible());
        cloud->click();
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        cloud->click();  // still saving: nothing more
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // all but the held save
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"));
        QCOMPARE(posts.size(), 1);
        // The body names the room and, as a string, the message of the file.
        QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
                 QJsonDocument::fromJson(R"({"rooms":[{"room":504,"msgs":["8601"]}]})").object());
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
    }

    void saveToPcAndOpenGoThroughTheHost()
    {
        RecordingHost host;
        ListViewer viewer({ViewerFixture::File(QStringLiteral("F1"), 1, QStringLiteral("a.txt"))});
        viewer.SetTeam(kTeam);
        QVERIFY(ShowActive(&viewer));
        viewer.Start();
        Button(&viewer, "downButton_")->click();
        viewer.OnButtonOpen();
        // Both the download button and OnButtonOpen go through the host's DownloadFiles; the two
        // calls differ only in their third field.
        QCOMPARE(host.calls, (QStringList{QStringLiteral("DownloadFiles:1,0,0,F1"), QStringLiteral("DownloadFiles:1,0,1,F1")}));
        // A deleted file offers neither.
        viewer.ShowFile(ViewerFixture::File(QStringLiteral("F2"), 1, QStringLiteral("b.txt"), kAllOnesId));
        QVERIFY(!Button(&viewer, "downButton_")->isEnabled());
        QVERIFY(!Button(&viewer, "cloudButton_")->isEnabled());
    }

    // ---- the chat room viewer

    void chatOpensAroundTheClickedFile()
    {
        // Two older neighbours, nearest first, and three newer ones around message 100.
        ScriptRoomFiles({99, 98}, {101, 102, 103});
        auto* viewer = OpenChat(100);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        const QStringList targets = RoomFileTargets();
        QCOMPARE(targets, (QStringList{QStringLiteral("/v3/room/files/5/5/0?type=media&reverse=1&own=0&msg=100"),
                                        QStringLiteral("/v3/room/files/5/5/0?type=media&reverse=0&own=0&msg=100")}));
        // Fewer neighbours came back than were asked, so end markers close both sides; older files
        // are reversed into ascending order.
        QCOMPARE(Ids(viewer), QStringLiteral("|,m98,m99,m100,m101,m102,m103,|"));
        // The leading marker is index 0, m98 1, m99 2, so m100 is 3.
        QCOMPARE(viewer->index_(), 3);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("View image ( Platform ) [ Fit to screen ] - m100.txt"));
        for (int i = 0; i < 3; ++i)
            Button(viewer, "nextButton_")->click();
        QCOMPARE(viewer->CurrentFile().id, QStringLiteral("m103"));
        QVERIFY(!Button(viewer, "nextButton_")->isEnabled());
        QVERIFY(Button(viewer, "prevButton_")->isEnabled());
        // Moving within the loaded list sends no further listing request.
        QCOMPARE(RoomFileTargets().size(), 2);
    }

    void chatWithNoNeighbours()
    {
        ScriptRoomFiles({}, {});
        auto* viewer = OpenChat(100);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        QCOMPARE(Ids(viewer), QStringLiteral("|,m100,|"));
        QVERIFY(!Button(viewer, "nextButton_")->isEnabled());
        QVERIFY(!Button(viewer, "prevButton_")->isEnabled());
    }

    void chatFetchesOlderAtTheFirstLoaded()
    {
        // A full set of five older neighbours leaves no start marker; the page of 20 older files
        // returns only 90 and 89.
        ScriptRoomFiles({99, 98, 97, 96, 95}, {}, {90, 89});
        auto* viewer = OpenChat(100);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        for (int i = 0; i < 5; ++i)
            Button(viewer, "prevButton_")->click();
        QTRY_COMPARE_WITH_TIMEOUT(RoomFileTargets().size(), 3, 10000);
        // Stepping back to m95, the first loaded file, asks for older files before message 95.
        QCOMPARE(RoomFileTargets().last(), QStringLiteral("/v3/room/files/5/20/0?type=media&reverse=1&own=0&msg=95"));
        QTRY_COMPARE(Ids(viewer), QStringLiteral("|,m89,m90,m95,m96,m97,m98,m99,m100,|"));
        QCOMPARE(viewer->CurrentFile().id, QStringLiteral("m95"));
        // m95 is shown still; with the marker and two older files put in front, its index goes
        // from 0 to 3.
        QCOMPARE(viewer->index_(), 3);
    }

    void chatIgnoresASecondNextWhileAPageRuns()
    {
        // Pages of 20 are held here and answered with an empty list.
        ScriptRoomFiles({}, {101, 102, 103, 104, 105}, {}, true);
        auto* viewer = OpenChat(100);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        for (int i = 0; i < 5; ++i)
            Button(viewer, "nextButton_")->click();
        QTRY_COMPARE_WITH_TIMEOUT(RoomFileTargets().size(), 3, 10000);
        Button(viewer, "nextButton_")->click();
        QTest::keyClick(viewer, Qt::Key_Right);
        // The number of held requests is the number allowed to stay unanswered.
        QVERIFY(WaitForRequestsBack([this] { return service_.HeldCount(); }));  // all but the held page
        QCOMPARE(RoomFileTargets().size(), 3);
        // The page before the extra clicks was the last one sent: a next while a page runs sends
        // nothing.
        QCOMPARE(RoomFileTargets().last(), QStringLiteral("/v3/room/files/5/20/0?type=media&reverse=0&own=0&msg=105"));
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(viewer->IsListBusy(), false, 10000);
        QCOMPARE(viewer->CurrentFile().id, QStringLiteral("m105"));
    }

    void chatFailedPageLeavesTheWayOpen()
    {
        // Ahead of the listing's own script: the first live one answers.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/20/0"), Answer(Response::Error(500, "x")),
                        QStringLiteral("reverse=0"));
        ScriptRoomFiles({}, {101, 102, 103, 104, 105});
        auto* viewer = OpenChat(100);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        for (int i = 0; i < 5; ++i)
            Button(viewer, "nextButton_")->click();
        QTRY_COMPARE_WITH_TIMEOUT(viewer->IsListBusy(), false, 10000);
        QTRY_COMPARE(RoomFileTargets().size(), 3);
        QCOMPARE(viewer->CurrentFile().id, QStringLiteral("m105"));
        // After the failed page no end marker follows m105, so the way on stays open.
        QCOMPARE(Ids(viewer), QStringLiteral("|,m100,m101,m102,m103,m104,m105"));
        QVERIFY(Button(viewer, "nextButton_")->isEnabled());
        QVERIFY(Button(viewer, "prevButton_")->isEnabled());
        Button(viewer, "nextButton_")->click();
        // A further next sends another page request.
        QTRY_COMPARE_WITH_TIMEOUT(RoomFileTargets().size(), 4, 10000);
        // Paging is refused while a page runs: the service has the request, the answer may still be
        // on its way.
        QTRY_COMPARE_WITH_TIMEOUT(viewer->IsListBusy(), false, 10000);
        Button(viewer, "prevButton_")->click();
        QTRY_COMPARE(viewer->CurrentFile().id, QStringLiteral("m104"));
    }

    void chatRefreshWaitsForItsRequests()
    {
        Answer held(Response::Json(QJsonObject{{QStringLiteral("cnt"), 0}, {QStringLiteral("files"), QJsonArray()}}));
        held.mode = Response::Hold;
        held.times = 1;
        // Only the first neighbour request is held.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/5/0"), held);
        ScriptRoomFiles({}, {});
        auto* viewer = OpenChat(100);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        // A refresh while that request runs is put off, and its own retry puts it off again while
        // the list is still held.
        viewer->OnUpdateImageList();
        // Put off, and put off again by its retry while the list is still held.
        QCOMPARE(viewer->RefreshesPutOff(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->RefreshesPutOff(), 2, 10000);
        QVERIFY(WaitForRequestsBack([this] { return service_.HeldCount(); }));
        // The neighbour requests go one after another: the second is sent only once the held first
        // one returns.
        QCOMPARE(RoomFileTargets().size(), 1);
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(viewer->CurrentFile().id, QStringLiteral("m100"), 10000);
        // The retry finds the viewer idle: the list is built again around the shown file.
        QTRY_COMPARE_WITH_TIMEOUT(RoomFileTargets().size(), 4, 10000);

        // A retry never reaches a closed viewer.
        service_.ClearScripts();
        // The hold now applies beyond the first request.
        held.times = -1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/5/0"), held);
        viewer->OnUpdateImageList();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        const QPointer<ChatImageViewer> alive(viewer);
        // A second refresh, put off while the first is held, then the viewer closes.
        viewer->OnUpdateImageList();
        viewer->close();
        QTRY_VERIFY(!alive);
        const int before = RoomFileTargets().size();
        service_.ReleaseHeld();
        QTest::qWait(1300);
        // Neither the released request nor the put-off retry sends anything after the viewer is
        // gone.
        QCOMPARE(RoomFileTargets().size(), before);
    }

    // ---- the post viewer

    void feedViewerPagesItsList()
    {
        const QVector<file_info> files{ViewerFixture::File(QStringLiteral("A"), 1, QStringLiteral("a.png")),
                                       ViewerFixture::File(QStringLiteral("B"), 1, QStringLiteral("b.png")),
                                       ViewerFixture::File(QStringLiteral("C"), 1, QStringLiteral("c.png"))};
        FeedImageViewer viewer;
        // B is shown first, at index 1, so both directions are open.
        viewer.SetFiles(kTeam, files, files.at(1));
        QVERIFY(ShowActive(&viewer));
        QVERIFY(Button(&viewer, "prevButton_")->isEnabled());
        QVERIFY(Button(&viewer, "nextButton_")->isEnabled());
        QCOMPARE(viewer.windowTitle(), QStringLiteral("View image ( Feed ) [ Fit to screen ] - b.png"));
        QTest::keyClick(&viewer, Qt::Key_Left);
        QCOMPARE(viewer.index_(), 0);
        QVERIFY(!Button(&viewer, "prevButton_")->isEnabled());
        QVERIFY(Button(&viewer, "nextButton_")->isEnabled());
        QCOMPARE(viewer.windowTitle(), QStringLiteral("View image ( Feed ) [ Fit to screen ] - a.png"));

        // A file that is not in the list shows nothing.
        FeedImageViewer other;
        // The current file is missing from the list: index -1 and an empty current file.
        other.SetFiles(kTeam, files, ViewerFixture::File(QStringLiteral("Z"), 1, QStringLiteral("z.png")));
        QCOMPARE(other.index_(), -1);
        QVERIFY(other.CurrentFile().id.isEmpty());
    }

private:
    // Neighbours answer from the two lists (the anchor's older files first, nearest first); pages
    // of 20 older files answer from `older`; `holdPages` holds the pages of 20.
    void ScriptRoomFiles(const QVector<quint64>& before, const QVector<quint64>& after,
                         const QVector<quint64>& older = {}, bool holdPages = false)
    {
        // Builds a listing answer whose cnt equals the number of files given.
        auto reply = [](const QVector<quint64>& msgs) {
            QJsonArray files;
            for (quint64 msg : msgs)
                files.append(Listed(msg));
            return Response::Json(QJsonObject{{QStringLiteral("cnt"), files.size()}, {QStringLiteral("files"), files}});
        };
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/5/0"),
                        [=](const LocalService::Request& request, ServiceState&) {
                            // The neighbour request reads reverse: 1 answers with the older list,
                            // anything else with the newer one.
                            return reply(request.Query(QStringLiteral("reverse")) == QLatin1String("1") ? before : after);
                        });
        if (holdPages) {
            // Every page of 20 is then held and answered with an empty list.
            Answer held(reply({}));
            held.mode = Response::Hold;
            service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/20/0"), held);
            return;
        }
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/5/20/0"),
                        [=](const LocalService::Request& request, ServiceState&) {
                            // Older pages answer with `older`; newer pages come back empty.
                            return reply(request.Query(QStringLiteral("reverse")) == QLatin1String("1") ? older
                                                                                                        : QVector<quint64>());
                        });
    }

    ChatImageViewer* OpenChat(quint64 msg)
    {
        // Heap allocated with WA_DeleteOnClose; cleanup deletes any viewer still open.
        auto* viewer = new ChatImageViewer(nullptr);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        file_info clicked = ViewerFixture::File(QStringLiteral("m%1").arg(msg), 1, QStringLiteral("m%1.txt").arg(msg));
        clicked.room = kRoom;
        clicked.msg = msg;
        // Returns without waiting for the listing; callers wait for the current file themselves.
        viewer->OpenImage(kTeam, QStringLiteral("Platform"), clicked);
        ShowActive(viewer);
        return viewer;
    }

    QStringList RoomFileTargets() const
    {
        QStringList targets;
        // Every room listing request in the order sent, neighbour and page requests alike.
        for (const auto& request : service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/files/.*")))
            targets << QString::fromLatin1(request.target);
        return targets;
    }

    static QString Ids(const ChatImageViewer* viewer)
    {
        QStringList ids;
        for (const file_info& file : viewer->images_())
            ids << (ChatImageList::IsEndMarker(file) ? QStringLiteral("|") : file.id);
        return ids.join(QLatin1Char(','));
    }

    QTranslator english_;
    // One service for the whole run, started in initTestCase and reset before each test.
    LocalService service_;
};

QTEST_MAIN(TestServerImageViewer)
#include "tst_serverimageviewer.moc"
