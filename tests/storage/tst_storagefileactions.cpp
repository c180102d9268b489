// The shared-files window's file actions against the local service: open and download through
// the viewer host, the empty-selection notice, the post number, going to the post or message,
// the attached-files manager, and saving to the cloud in both layouts with every answer.

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "image/ImageViewerHost.h"
#include "org/TeamPool.h"
#include "storage/AttachFileView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileModel.h"
#include "storage/StorageFileView.h"
#include "tests/storage/StorageFixture.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QtTest>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

using namespace StorageFixture;

namespace {

// Stands in for the image viewer host and turns each call into a string, so tests can compare
// whole call histories with one QCOMPARE. A download is kept as "team,room,open:ids", where open
// prints as 1 or 0, and a tray message as "title/text".
class Host : public ImageViewerHost
{
public:
    bool DownloadFiles(QWidget*, quint64 team, quint64 room, bool open, const QVector<file_info>& files) override
    {
        QStringList ids;
        for (const file_info& file : files)
            ids << file.id;
        // The ids are joined with single spaces. For example, saving files a and b in team 1 with
        // no room gives "1,0,0:a b". Returning true reports the download as accepted.
        downloads << QStringLiteral("%1,%2,%3:%4").arg(team).arg(room).arg(open).arg(ids.join(QLatin1Char(' ')));
        return true;
    }
    void ShowTrayMessage(const QString& title, const QString& text) override { trays << title + QLatin1Char('/') + text; }
    // Shared-files requests are accepted and ignored, so nothing is recorded for them.
    void ShowSharedFiles(quint64, quint64, quint64, const QString&) override {}

    QStringList downloads;
    QStringList trays;
};

// Records the navigation calls the window makes on the session, one string per call with its
// arguments in order. It also carries the groups and rooms that initTestCase adds for the window
// to look up.
class RecordingSession : public Session
{
public:
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override
    {
        calls << QStringLiteral("ShowFeedDetail:%1,%2,%3").arg(feed).arg(reply).arg(flag);
    }
    void OpenChatRoomAt(quint64 room, quint64 msg) override
    {
        calls << QStringLiteral("OpenChatRoomAt:%1,%2").arg(room).arg(msg);
    }
    void OpenWebMyPage(quint64 team) override { calls << QStringLiteral("OpenWebMyPage:%1").arg(team); }
    void OpenDocumentFolder() override { calls << QStringLiteral("OpenDocumentFolder"); }
    QStringList calls;
};

// Builds one shared-file record: the name is the id plus ".txt" and the type is "normal". The
// owner key is written only when owner >= 0, so -1 gives a record with no owner, which the tests
// use as a deleted file. Feed, reply, feedgroup, room and msg are written only when they are
// non-zero. For example, ("a", 104, 10, 0, 703) gives id a, name a.txt, owner 104, feed 10,
// feedgroup 703, with no reply key.
QJsonObject SharedFile(const QString& id, qint64 owner, qint64 feed, qint64 reply, qint64 group, qint64 room = 0,
                       qint64 msg = 0)
{
    QJsonObject file{{QStringLiteral("id"), id}, {QStringLiteral("name"), id + QStringLiteral(".txt")},
                     {QStringLiteral("type"), QStringLiteral("normal")}};
    if (owner >= 0)
        file.insert(QStringLiteral("owner"), owner);
    for (const auto& pair : {qMakePair(QStringLiteral("feed"), feed), qMakePair(QStringLiteral("reply"), reply),
                             qMakePair(QStringLiteral("feedgroup"), group), qMakePair(QStringLiteral("room"), room),
                             qMakePair(QStringLiteral("msg"), msg)}) {
        if (pair.second != 0)
            file.insert(pair.first, pair.second);
    }
    return file;
}

// Wraps the records in a JSON answer whose "cnt" always equals the array's size.
Answer Listing(const QJsonArray& files)
{
    return Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), files.size()}, {QStringLiteral("files"), files}}));
}

}  // namespace

class TestStorageFileActions : public QObject
{
    Q_OBJECT

private slots:
    // The English translator must be installed before the windows are built, or the expected texts
    // below would not match. Team 1, group 703 and room 504 are the ids that the scripted paths
    // and the expected strings refer to.
    void initTestCase()
    {
        QVERIFY(SetUp(&service_, &session_));
        QVERIFY(english_.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
        QCoreApplication::installTranslator(&english_);
        ImageViewerHost::Set(&host_);
        team_info team;
        team.index = 1;
        team.name = QStringLiteral("Team 1");
        TeamPool::InsertTeam(team);
        feedgroups_info group;
        group.team = 1;
        group.feedgroup = 703;
        group.groupname = QStringLiteral("Reviews");
        session_.groups << group;
        room_info room;
        room.team = 1;
        room.room = 504;
        session_.rooms << room;
        CreateUserConfig(QStringLiteral("storage-actions@vrel.example"));
    }

    // Each test starts from a reset service, signed in again, with team 1 selected and list mode
    // on. The recorded downloads, trays and calls are cleared, and a default edition config is
    // installed.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        UserConfig::GetInstance()->SetFileViewSelectedTeam(1);
        UserConfig::GetInstance()->SetFileViewListMode(true);
        host_.downloads.clear();
        host_.trays.clear();
        session_.calls.clear();
        EditionConfig::InstallForTest(new EditionConfig);
    }

    // Held requests are released before the windows are deleted. The final check fails any test
    // that leaves an override cursor set.
    void cleanup()
    {
        service_.ReleaseHeld();
        DeleteWindows<StorageFileView>();
        DeleteWindows<AttachFileView>();
        EditionConfig::InstallForTest(new EditionConfig);
        QTRY_COMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Open takes one file into the private folder; download takes the rows with an id and an
    // owner; nothing selected is a notice.
    void openAndDownload()
    {
        // The three rows are "a" with an owner, "gone" with no owner, and a file with an empty id.
        // OpenOn waits until all three are listed.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feedgroup/files/703/.*"),
                        Listing({SharedFile(QStringLiteral("a"), 104, 10, 0, 703), SharedFile(QStringLiteral("gone"), -1, 11, 0, 703),
                                 SharedFile(QString(), 104, 12, 0, 703)}));
        MsgBoxRecorder boxes;
        StorageFileView* view = OpenOn(703, 0, 3);
        // With nothing selected, saving shows only the notice box and fetches nothing.
        view->OnFileSave();
        QCOMPARE(boxes.Texts(), QStringList{"Notice/There is no selected item."});
        Select(view, {0});
        // A single row opens with the open flag set, which gives "1,0,1:a". With three rows
        // selected, open does nothing, and save sends only "a" because "gone" has no owner and the
        // third row has no id. That gives "1,0,0:a".
        view->OnFileOpen();
        Select(view, {0, 1, 2});
        view->OnFileOpen();  // several rows: nothing
        view->OnFileSave();
        QCOMPARE(host_.downloads, (QStringList{"1,0,1:a", "1,0,0:a"}));
        Select(view, {1});
        // Only the ownerless row is selected here, so the count stays at the two earlier
        // downloads.
        view->OnFileOpen();  // the stored file is gone: nothing fetched
        QCOMPARE(host_.downloads.size(), 2);
    }

    // The copy entry names the post, copies "#1234" and says so in the tray; go to opens the post
    // at its reply or the chat at its message.
    void copyAndGoTo()
    {
        // Row "a" is feed 1234 with no reply; row "b" is feed 77 at reply 5.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feedgroup/files/703/.*"),
                        Listing({SharedFile(QStringLiteral("a"), 104, 1234, 0, 703), SharedFile(QStringLiteral("b"), 104, 77, 5, 703)}));
        StorageFileView* view = OpenOn(703, 0, 2);
        Select(view, {0});
        // The menu's first entry carries the selected row's post number. The menu is hidden again
        // so it does not stay open for the calls that follow.
        view->OnFileViewContextMenu(view->mapToGlobal(QPoint(10, 10)));
        QCOMPARE(view->ContextMenu()->actions().first()->text(), QStringLiteral("Copy post number (#1234)"));
        view->ContextMenu()->hide();
        view->OnFeedCopy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#1234"));
        QCOMPARE(host_.trays, QStringList{"Notice/The post number has been copied."});
        // Go to with row 0 and then row 1 shows the post and passes the reply as the second
        // argument: 0 for "a" and 5 for "b".
        view->OnLinkOpen();
        Select(view, {1});
        view->OnLinkOpen();
        QCOMPARE(session_.calls, (QStringList{"ShowFeedDetail:1234,0,0", "ShowFeedDetail:77,5,0"}));

        // Switching the source to room 504 lists the room's files instead. That record has no
        // feed, only room 504 and message 8601, so go to opens the chat at that message.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/504/.*"),
                        Listing({SharedFile(QStringLiteral("c"), 104, 0, 0, 0, 504, 8601)}));
        view->SetCurrentSource(1, 0, 504, QString());
        // The list reloads asynchronously after SetCurrentSource, so the test waits up to 10 s
        // before selecting.
        QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), 1, 10000);
        Select(view, {0});
        view->OnLinkOpen();
        QCOMPARE(session_.calls.last(), QStringLiteral("OpenChatRoomAt:504,8601"));
    }

    // One manager window for the team shown, raised the second time, a new one after closing.
    void manager()
    {
        StorageFileView* view = Open();
        view->OnManageAttachFileButtonClicked();
        QPointer<QWidget> first = view->AttachFileWindow();
        QVERIFY(first);
        // The manager is built for team 1, the team selected in init.
        QCOMPARE(static_cast<AttachFileView*>(first.data())->teamIndex_, quint64(1));
        view->OnManageAttachFileButtonClicked();
        // A second click returns the same window rather than a new one.
        QCOMPARE(view->AttachFileWindow(), first.data());
        first->close();
        // The QPointer becomes null only once the closed window is deleted. The view must then
        // stop returning it, and the next click builds a new one.
        QTRY_VERIFY(!first);
        QVERIFY(!view->AttachFileWindow());
        view->OnManageAttachFileButtonClicked();
        QVERIFY(view->AttachFileWindow());
        view->close();
    }

    // Edition type 1 expects the cloud-pages button and call; edition type 3 expects the
    // document-store folder.
    void cloudButton_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("call");
        QTest::newRow("cloud pages") << 1 << QStringLiteral("Cloud link") << QStringLiteral("OpenWebMyPage:1");
        QTest::newRow("document store") << 3 << QStringLiteral("Open VORN folder") << QStringLiteral("OpenDocumentFolder");
    }

    // Edition type 3's button opens the document store's folder through the top bar (which checks
    // the right and reads the preferences' path); every other edition the team's cloud pages.
    void cloudButton()
    {
        QFETCH(int, edition);
        QFETCH(QString, text);
        QFETCH(QString, call);
        auto* config = new EditionConfig;
        config->editionType_ = edition;
        EditionConfig::InstallForTest(config);
        StorageFileView* view = Open();
        QCOMPARE(view->Form().cloudButton_->text(), text);
        // Only edition 3 sets a tooltip, and it equals the button text. The other edition leaves
        // the tooltip empty.
        QCOMPARE(view->Form().cloudButton_->toolTip(), edition == 3 ? text : QString());
        // A real click checks the button's connection, not just the slot. Exactly one session call
        // is expected.
        QTest::mouseClick(view->Form().cloudButton_, Qt::LeftButton);
        QCOMPARE(session_.calls, QStringList{call});
        view->close();
    }

    // In the grouped layout, files are posted to /v3/storage/files/1 nested by group, then by
    // feed, with a separate entry for each reply. For example, a and b (feed 10, group 5) share
    // one entry, c (feed 10, reply 7) gets its own, and d sits under group 6. Chat files go under
    // rooms. The flat layout moves the room into the query and sends only the message ids.
    void saveBodies_data()
    {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("body");
        QTest::newRow("grouped feed groups")
            << true << 0 << "/v3/storage/files/1"
            << R"({"groups":[{"feeds":[{"feed":10,"ids":["a","b"]},{"feed":10,"ids":["c"],"reply":7}],"group":5},{"feeds":[{"feed":11,"ids":["d"]}],"group":6}]})";
        QTest::newRow("grouped chat") << true << 1 << "/v3/storage/files/1" << R"({"rooms":[{"msgs":["1","2","3"],"room":504}]})";
        QTest::newRow("flat chat") << false << 1 << "/v3/storage/files/1?room=504" << R"({"msgs":["1","2","3"]})";
    }

    // The request bodies of both layouts; the deleted file is left out.
    void saveBodies()
    {
        QFETCH(bool, grouped);
        QFETCH(int, kind);
        QFETCH(QString, target);
        QFETCH(QString, body);
        // The grouped flag turns on the extended-storage layout; personal cloud is on in every
        // row.
        SetEdition(grouped);
        // In both lists, "x" has no owner and must be missing from the body. In the chat list, x
        // (msg 4) sits before c (msg 3), and the expected msgs are "1","2","3": row order is kept
        // with x dropped.
        const QJsonArray files =
            kind == 0 ? QJsonArray{SharedFile(QStringLiteral("a"), 104, 10, 0, 5), SharedFile(QStringLiteral("b"), 104, 10, 0, 5),
                                   SharedFile(QStringLiteral("c"), 104, 10, 7, 5), SharedFile(QStringLiteral("d"), 104, 11, 0, 6),
                                   SharedFile(QStringLiteral("x"), -1, 12, 0, 6)}
                      : QJsonArray{SharedFile(QStringLiteral("a"), 104, 0, 0, 0, 504, 1), SharedFile(QStringLiteral("b"), 104, 0, 0, 0, 504, 2),
                                   SharedFile(QStringLiteral("x"), -1, 0, 0, 0, 504, 4),
                                   SharedFile(QStringLiteral("c"), 104, 0, 0, 0, 504, 3)};
        // One pattern answers both the feed-group and the room listing paths.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/(feedgroup|room)/files/.*"), Listing(files));
        // Files of several groups come from a search over the team's groups.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray()}})));
        MsgBoxRecorder boxes;
        // Feed files come from a search with no source set; chat files are listed from room 504.
        StorageFileView* view = kind == 0 ? Open() : OpenOn(0, 504, files.size());
        if (kind == 0) {
            view->Form().searchEdit_->setText(QStringLiteral("ab"));
            view->OnSearchButtonClicked();
            // The test waits for all five rows, spanning groups 5 and 6, before selecting them.
            QTRY_COMPARE_WITH_TIMEOUT(view->Model()->rowCount(), int(files.size()), 10000);
        }
        QList<int> rows;
        for (int row = 0; row < files.size(); ++row)
            rows << row;
        // All rows are selected, including the ownerless one.
        Select(view, rows);
        // The deleted file disables the button; the context menu's entry is what is left.
        QVERIFY(view->Form().saveCloudBtn_->isVisibleTo(view));
        QVERIFY(!view->Form().saveCloudBtn_->isEnabled());
        // Calling the slot directly goes past the disabled button, the same way the context menu's
        // entry does.
        view->OnFileSaveToCloud();
        view->OnFileSaveToCloud();  // while the first is on its way: dropped
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 1, 10000);
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/storage/files/.*"));
        // A single POST proves that the second call was dropped and not queued.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(QString::fromUtf8(posts.first().target), target);
        // Both sides are reparsed and printed compactly. QJsonObject stores its keys sorted, so
        // neither key order nor whitespace in the expected text affects the comparison.
        QCOMPARE(QJsonDocument::fromJson(posts.first().body).toJson(QJsonDocument::Compact),
                 QJsonDocument::fromJson(body.toUtf8()).toJson(QJsonDocument::Compact));
        QCOMPARE(boxes.Texts(), QStringList{"Notice/It was saved to My Cloud."});
    }

    // Each row pairs an HTTP status and an error code with the one box expected. An empty error
    // means a plain JSON success answer, shown under "Notice"; failures are titled "Save to
    // cloud".
    void saveAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no room") << 507 << "size_limit_exceeded"
                                 << QStringList{"Save to cloud/You cannot save due to insufficient My Cloud space."};
        QTest::newRow("expired") << 406 << "file_expired"
                                 << QStringList{"Save to cloud/The original file has expired and cannot be loaded."};
        QTest::newRow("failed") << 500 << "server_error" << QStringList{"Save to cloud/Failed to save to My Cloud."};
        QTest::newRow("saved") << 200 << "" << QStringList{"Notice/It was saved to My Cloud."};
    }

    void saveAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QStringList, texts);
        SetEdition(true);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/.*"),
                        Listing({SharedFile(QStringLiteral("a"), 104, 0, 0, 0, 504, 1)}));
        // The 200 status in the success row is not used, because an empty error always takes the
        // plain JSON branch.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"),
                        error.isEmpty() ? Answer(Response::Json(QJsonObject{}))
                                        : Answer(Response::Error(status, error.toUtf8().constData())));
        MsgBoxRecorder boxes;
        StorageFileView* view = OpenOn(0, 504, 1);
        Select(view, {0});
        QVERIFY(view->Form().saveCloudBtn_->isEnabled());
        // A click on the enabled button takes the same save path as the slot.
        view->Form().saveCloudBtn_->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), texts, 10000);
        // Whatever the answer, the busy cursor must be gone once the box is shown.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // Nothing savable: nothing sent, the expired-file box; a cancelled save shows nothing and
    // gives the cursor back.
    void nothingSavableAndCancelled()
    {
        // Row 0 is ownerless (msg 1) and row 1 is savable (msg 2).
        SetEdition(true);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/files/.*"),
                        Listing({SharedFile(QStringLiteral("x"), -1, 0, 0, 0, 504, 1), SharedFile(QStringLiteral("a"), 104, 0, 0, 0, 504, 2)}));
        // The held answer lets the POST reach the service but leaves it unanswered, so the save
        // stays in flight.
        Answer held = Answer(Response::Json(QJsonObject{}));
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"), held);
        MsgBoxRecorder boxes;
        StorageFileView* view = OpenOn(0, 504, 2);
        Select(view, {0});
        view->OnFileSaveToCloud();
        // With only the ownerless row, the expired-file box appears at once, with no request sent.
        QCOMPARE(boxes.Texts(), QStringList{"Save to cloud/The original file has expired and cannot be loaded."});
        // The first check waits briefly for any traffic. The second also passes if traffic arrived
        // but none of it was a POST.
        QVERIFY(NothingReached(service_, Role::Edge, 50) ||
                service_.RequestsMatching(Role::Edge, "POST", QStringLiteral(".*")).isEmpty());
        Select(view, {1});
        view->OnFileSaveToCloud();
        // HeldCount reaching 1 shows that the save is waiting at the service, and the busy cursor
        // is set meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        QVERIFY(QGuiApplication::overrideCursor());
        delete view;  // the save goes with the window
        // Deleting the view restores the cursor. The only box is still the earlier one, so no
        // answer box follows.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(boxes.calls.size(), 1);
    }

private:
    // Each call installs a fresh config with personal cloud on; grouped picks the extended-storage
    // layout.
    void SetEdition(bool grouped)
    {
        auto* edition = new EditionConfig;
        edition->personalCloud_ = true;
        edition->extendedStorage_ = grouped;
        EditionConfig::InstallForTest(edition);
    }

    // WA_DeleteOnClose makes close() delete the window; cleanup's DeleteWindows removes any window
    // still open.
    StorageFileView* Open()
    {
        auto* view = new StorageFileView(nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        return view;
    }

    // The team is always 1. A list that does not reach the expected row count only logs a warning,
    // so the next comparison reports the actual failure.
    StorageFileView* OpenOn(quint64 group, quint64 room, int rows)
    {
        StorageFileView* view = Open();
        view->SetCurrentSource(1, group, room, QString());
        if (!QTest::qWaitFor([&] { return view->Model()->rowCount() == rows; }, 10000))
            qWarning("the list did not fill");
        return view;
    }

    // The previous selection is cleared first. Each row is then selected whole through the list's
    // own selection model, with indexes taken from the view's model.
    void Select(StorageFileView* view, const QList<int>& rows)
    {
        QItemSelectionModel* selection = view->Form().fileList_->selectionModel();
        selection->clearSelection();
        for (int row : rows)
            selection->select(view->Model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // service_ and session_ are handed to SetUp, and host_ is installed as the viewer host in
    // initTestCase.
    LocalService service_;
    RecordingSession session_;
    Host host_;
    QTranslator english_;
};

QTEST_MAIN(TestStorageFileActions)
#include "tst_storagefileactions.moc"
