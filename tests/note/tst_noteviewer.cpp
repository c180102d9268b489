// The note viewer against the local service over a real socket: fetching on the first
// activation, the buttons of each kind of note, a refused note, the title, links and pictures of
// the body, the composer openings, deletion and cancelling, saving to the cloud, post previews,
// the tooltips of the title and the recipients (other people's text read as written).

#include "tests/note/NoteFixture.h"
#include "support/ShownToolTip.h"
#include "support/WatchedFolder.h"

#include "note/NoteBoxStore.h"
#include "note/NoteListItem.h"
#include "note/NoteListModel.h"
#include "note/NoteListWidget.h"
#include "image/FeedImageViewer.h"
#include "note/ContentImageListItem.h"
#include "note/ContentImageListWidget.h"
#include "note/NoteWidget.h"
#include "backup/BackupNoteDlg.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextBrowser>

using namespace NoteFixture;

namespace {
// Replaces the desktop shell for each test, so links are recorded rather than opened. init
// installs a new one per test and cleanup uninstalls it. ShowItem does nothing.
class Shell : public DesktopShell
{
public:
    // Appends every URL it is asked to open and reports success. bodyLinksAndPictures then checks
    // that only the web link arrived here.
    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    void ShowItem(const QString&) override {}
    // URLs in the order they were asked for, one entry per call, duplicates included.
    QList<QUrl> opened;
};

// Builds a QStringList from C strings. buttonsByKind_data uses it to list child widgets by their
// object names; an empty initializer gives an empty list.
QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QLatin1String(name);
    return list;
}

// The export window that is open (the last one found); null when none.
BackupNoteDlg* OpenExport()
{
    // The loop keeps overwriting `found`, so when several exports are open the one latest in
    // topLevelWidgets() order is returned.
    BackupNoteDlg* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<BackupNoteDlg*>(window))
            found = open;
    }
    return found;
}

// The position of the first character of `text` in the document; -1 when absent.
int Find(QTextDocument* document, const QString& text)
{
    // Works on the plain text, so the result is a character position that a QTextCursor on the
    // same document can use directly. For example, "review" in "Budget review" gives 7.
    return document->toPlainText().indexOf(text);
}
}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test function and every data
// row. Each _data function's rows feed the test of the same name through QFETCH.
class TestNoteViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fetchedOnFirstActivation();
    void buttonsByKind_data();
    void buttonsByKind();
    void refusedNoteCloses();
    void quickSelectionShowsTheLast();
    void bodyLinksAndPictures();
    void answersOpenTheComposer_data();
    void answersOpenTheComposer();
    void deleteAndCancelAskFirst_data();
    void deleteAndCancelAskFirst();
    void saveToCloud_data();
    void saveToCloud();
    void postPreviewAskedOnce();
    void visiblePicturesAskedOnly();
    void pictureOpensTheViewer();
    void backupOpensOneExport();
    void backupAsksPermissionFirstInEditionThree();
    void closingTheViewerClosesTheExport();
    void readersAndRecipientsWindows();
    void searchWordPickedOutInTheTitle();
    void viewersCascadeAndTakeTheMenuStyle();
    void tooltipsReadAsWritten_data();
    void tooltipsReadAsWritten();
    void bodyTooDeepToCleanOpensNothing();

private:
    // Opens a viewer on a note id the way the top bar does; the window is tracked for cleanup.
    NoteWidget* Open(quint64 note);
    // Number of GET requests the service logged for one note's fetch.
    int NoteRequests(quint64 note) const;

    // Local HTTP service with Edge, File and Auth roles. Tests script its answers and read back
    // its request log; unscripted paths get the fixture's default answers.
    LocalService service_;
    QTranslator english_;
    // Temporary settings directory. The backup tests also use it as the download folder, so
    // exported files land inside it and vanish with it.
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    // Records what the viewer asks of the host: `calls` as "Name:args" strings, `folderAsks`
    // counts, plus the `downloadFolder` it answers with and the current `box`.
    Host host_;
    // Message-box recorder, recreated per test: Texts() lists each shown box as "title/text" and
    // `answers` queues the replies given to questions.
    std::unique_ptr<Boxes> boxes_;
    // Non-owning pointer to the shell installed for the running test; nulled in cleanup.
    Shell* shell_ = nullptr;
    // QPointer entries turn null when a window deletes itself on close, so cleanup deletes only
    // the windows still alive.
    QList<QPointer<QWidget>> windows_;
};

void TestNoteViewer::initTestCase()
{
    // A failed start aborts the whole test case, with the service's error string as the failure
    // message.
    QVERIFY2(StartNoteTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestNoteViewer::init()
{
    // Resets the service and host state per test, and gives each test an empty message-box log and
    // answer queue.
    QVERIFY(ResetNoteTest(service_, host_));
    boxes_ = std::make_unique<Boxes>();
    shell_ = new Shell;
    DesktopShell::InstallForTest(shell_);
}

void TestNoteViewer::cleanup()
{
    // Deleting a null QPointer target is a no-op, so windows already closed with WA_DeleteOnClose
    // are skipped. This runs before host_.box is cleared, so the box dialog is gone by then too.
    for (const QPointer<QWidget>& window : qAsConst(windows_))
        delete window.data();
    windows_.clear();
    host_.box = nullptr;
    boxes_.reset();
    DesktopShell::InstallForTest(nullptr);
    shell_ = nullptr;
    // Drops this test's scripted answers so the next test starts from the defaults.
    service_.ClearScripts();
}

NoteWidget* TestNoteViewer::Open(quint64 note)
{
    // No parent, so the window is top-level and owned only by itself.
    auto* viewer = new NoteWidget;
    // As the top bar opens it.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // Tracked before ShowNote, so a failing check later still leaves the window to cleanup.
    windows_ << viewer;
    // The fetch starts here, before show(). Tests then wait for baseWidget_ or the title to learn
    // that the answer was applied.
    viewer->ShowNote(note);
    viewer->show();
    return viewer;
}

int TestNoteViewer::NoteRequests(quint64 note) const
{
    // For example, note 902 counts GETs to "/v3/note/902" on the Edge role.
    return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/note/%1").arg(note)).size();
}

void TestNoteViewer::fetchedOnFirstActivation()
{
    // A real note box fills its list from the service; it is registered in host_.box until
    // cleanup.
    auto* box = new NoteBoxDlg;
    windows_ << box;
    host_.box = box;
    NoteListWidget* list = box->GetForm().noteListWidget_;
    // Waits for the list's first page of 20 rows to arrive.
    QTRY_COMPARE(list->topLevelItemCount(), 20);
    int row = 0;
    // Finds the first unread row (readtime 0). The check after the loop fails the test if the
    // fixture holds no unread note.
    while (row < 20 && list->topLevelItem(row)->info_.readtime != 0)
        ++row;
    QVERIFY(row < 20);
    // Copied before the viewer exists, so later changes to the row cannot alter the expected title
    // or id.
    const notes_info listed = list->topLevelItem(row)->info_;
    // Confirms the row starts unread, so the later check proves the viewer marked it.
    QVERIFY(list->GetModel()->index(row, 0).data(NoteListModel::UnreadRole).toBool());

    auto* viewer = new NoteWidget;
    windows_ << viewer;
    // SetNoteInfo only hands over the listed data, unlike ShowNote, so the title is known without
    // any request.
    viewer->SetNoteInfo(listed);
    // Not activated yet (the top bar shows it minimised): nothing is asked.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(NoteRequests(listed.note), 0);
    QCOMPARE(viewer->windowTitle(),
             QStringLiteral("Note: %1 [Vrel Works]").arg(TeamPool::GetUserName(1, listed.user)));
    viewer->show();
    viewer->activateWindow();
    // Activation is what triggers the fetch, so the window must really become active within 5 s.
    QVERIFY(QTest::qWaitForWindowActive(viewer, 5000));
    // Exactly one fetch after the first activation; QTRY polls until the reply has been logged.
    QTRY_COMPARE(NoteRequests(listed.note), 1);
    QTRY_COMPARE(viewer->GetForm().title_->toPlainText(), listed.title);
    QVERIFY(viewer->GetForm().baseWidget_->isVisible());
    // The box's row is marked read.
    QVERIFY(!list->GetModel()->index(row, 0).data(NoteListModel::UnreadRole).toBool());
    // Later activations ask nothing more.
    viewer->showMinimized();
    viewer->showNormal();
    viewer->activateWindow();
    // Whenever the platform's own comes, one activation has reached the window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(viewer, &activate);
    QVERIFY(WaitForRequestsBack());
    // Still one: the viewer remembers that it has already fetched this note.
    QCOMPARE(NoteRequests(listed.note), 1);
}

void TestNoteViewer::buttonsByKind_data()
{
    // Each row gives a note from the fixture and the object names of child widgets that must be
    // visible or hidden once it is shown.
    QTest::addColumn<quint64>("note");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("received, one recipient") << quint64(902) << Names({"replyButton_", "forwardButton_"})
                                             << Names({"replyAllButton_", "resendButton_", "readWidget_",
                                                            "reserveCancelButton_"});
    QTest::newRow("received, two recipients") << quint64(904)
                                              << Names({"replyButton_", "replyAllButton_", "forwardButton_"})
                                              << Names({"resendButton_", "readWidget_"});
    QTest::newRow("own") << quint64(901) << Names({"resendButton_", "readWidget_", "deleteButton_"})
                         << Names({"replyButton_", "replyAllButton_", "forwardButton_", "reserveCancelButton_"});
    QTest::newRow("own reserved") << quint64(903) << Names({"reserveCancelButton_", "statusWidget_"})
                                  << Names({"resendButton_", "deleteButton_", "replyButton_"});
}

void TestNoteViewer::buttonsByKind()
{
    QFETCH(quint64, note);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    NoteWidget* viewer = Open(note);
    // baseWidget_ turns visible only after the note is applied, so the visibility checks below see
    // the final layout.
    QTRY_VERIFY(viewer->GetForm().baseWidget_->isVisible());
    for (const QString& name : shown)
        QVERIFY2(viewer->findChild<QWidget*>(name)->isVisible(), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(!viewer->findChild<QWidget*>(name)->isVisible(), qPrintable(name));
    // Own note 901 has one reader in the fixture, hence the label "1 read".
    if (note == 901)
        QCOMPARE(viewer->GetForm().readWidget_->text(), QStringLiteral("1 read"));
    if (note == 903) {
        QCOMPARE(viewer->GetForm().statusWidget_->text(), QStringLiteral("Reservation"));
        QCOMPARE(viewer->GetForm().reserveCancelButton_->text(), QStringLiteral("Cancel reservation"));
    }
}

void TestNoteViewer::refusedNoteCloses()
{
    // The Edge role answers this note with 403, so the viewer's fetch is refused.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/902"), Response::Error(403, "forbidden"));
    // QPointer, because the viewer deletes itself when it closes on the refusal.
    QPointer<NoteWidget> viewer = Open(902);
    QList<quint64> deleted;
    // Connected after Open, which is early enough because the reply arrives asynchronously. A null
    // event would be recorded as 0.
    connect(viewer.data(), &NoteWidget::sig_NoteDeleted, this,
            [&deleted](const get_events_Ret::Event_Note* e) { deleted << (e ? e->note : 0); });
    QTRY_VERIFY(viewer.isNull());
    // Exactly one notice is shown, recorded as "title/text".
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/This note cannot be confirmed.")});
    // The refusal is reported once, as a deletion of note 902.
    QCOMPARE(deleted, QList<quint64>{902});
}

void TestNoteViewer::quickSelectionShowsTheLast()
{
    // A 500 answer put on hold: the service parks the request until ReleaseHeld.
    LocalService::ScriptedAnswer slow = Response::Error(500, "late");
    slow.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/902"), slow);
    NoteWidget* viewer = Open(902);
    // One parked request means the fetch for 902 is in flight and unanswered.
    QTRY_COMPARE(service_.HeldCount(), 1);
    // Switching notes while the first answer is still pending.
    viewer->ShowNote(904);
    QTRY_COMPARE(viewer->GetForm().title_->toPlainText(), QStringLiteral("Launch checklist"));
    // The late error for 902 now arrives. Afterwards the viewer must still show 904 and keep its
    // id.
    service_.ReleaseHeld();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(viewer->GetNoteIndex(), quint64(904));
    QCOMPARE(viewer->GetForm().title_->toPlainText(), QStringLiteral("Launch checklist"));
}

void TestNoteViewer::bodyLinksAndPictures()
{
    // Fixture note 952 carries mentions, a post tag, a web link, a file link and a remote picture.
    NoteWidget* viewer = Open(952);
    QTRY_COMPARE(viewer->GetForm().title_->toPlainText(), QStringLiteral("Mentions and links"));
    ContentsBrowser* body = viewer->GetForm().contentsBrowser_;
    QTextDocument* document = body->document();
    // Mentions show their names; the post tag its number.
    QVERIFY2(Find(document, QStringLiteral("Jonas Berg")) >= 0, qPrintable(document->toPlainText()));
    QVERIFY(Find(document, QStringLiteral("#803")) >= 0);
    // A click on the web link reaches the handler; the "file:" link opens nothing.
    viewer->OnContentsAnchorClicked(QUrl(QStringLiteral("https://vrel.example/plan")));
    viewer->OnContentsAnchorClicked(QUrl(QStringLiteral("file:///etc/hostname")));
    QCOMPARE(shell_->opened, QList<QUrl>{QUrl(QStringLiteral("https://vrel.example/plan"))});
    // The remote picture of the body is never loaded.
    QVERIFY(document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("https://elsewhere.example/pixel.png")))
                .value<QImage>()
                .width() <= 1);
    // With openLinks off, QTextBrowser does not follow links itself; every click goes through the
    // viewer's slot.
    QVERIFY(!body->openLinks());
}

void TestNoteViewer::answersOpenTheComposer_data()
{
    QTest::addColumn<quint64>("note");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");
    // Host calls are recorded as "Name:" plus comma-separated arguments. Several recipients are
    // joined by "|", and the forward row's second field is empty.
    QTest::newRow("reply") << quint64(904) << QStringLiteral("replyButton_") << QStringLiteral("ShowNewNote:1,103,2,904");
    QTest::newRow("reply all") << quint64(904) << QStringLiteral("replyAllButton_") << QStringLiteral("ShowNewNote:1,103|102,2,904");
    QTest::newRow("forward") << quint64(904) << QStringLiteral("forwardButton_") << QStringLiteral("ShowNewNote:1,,3,904");
    QTest::newRow("re-send") << quint64(901) << QStringLiteral("resendButton_") << QStringLiteral("ShowNewNote:1,102|107,1,901");
}

void TestNoteViewer::answersOpenTheComposer()
{
    QFETCH(quint64, note);
    QFETCH(QString, button);
    QFETCH(QString, call);
    NoteWidget* viewer = Open(note);
    QTRY_VERIFY(viewer->GetForm().baseWidget_->isVisible());
    QTest::mouseClick(viewer->findChild<QPushButton*>(button), Qt::LeftButton);
    // One click gives exactly one composer call with exactly these arguments.
    QCOMPARE(host_.calls, QStringList{call});
}

void TestNoteViewer::deleteAndCancelAskFirst_data()
{
    QTest::addColumn<quint64>("note");
    QTest::addColumn<QString>("button");
    // Kept as int so the column needs no extra metatype; it is converted back to StandardButton
    // when queued.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    const QString del = QStringLiteral("Notice/Delete this note?");
    const QString cancel = QStringLiteral("Note/Are you sure you want to cancel your reservation?");
    // Received note 902 offers deletion; reserved note 903 offers cancelling. Both go through a
    // yes/no question.
    QTest::newRow("delete, yes") << quint64(902) << QStringLiteral("deleteButton_") << int(QMessageBox::Yes) << del;
    QTest::newRow("delete, no") << quint64(902) << QStringLiteral("deleteButton_") << int(QMessageBox::No) << del;
    QTest::newRow("cancel, yes") << quint64(903) << QStringLiteral("reserveCancelButton_") << int(QMessageBox::Yes) << cancel;
    QTest::newRow("cancel, no") << quint64(903) << QStringLiteral("reserveCancelButton_") << int(QMessageBox::No) << cancel;
}

void TestNoteViewer::deleteAndCancelAskFirst()
{
    QFETCH(quint64, note);
    QFETCH(QString, button);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QPointer<NoteWidget> viewer = Open(note);
    QTRY_VERIFY(viewer->GetForm().baseWidget_->isVisible());
    // The answer is queued before the click, because the question is asked synchronously during
    // the click.
    boxes_->answers << QMessageBox::StandardButton(answer);
    QTest::mouseClick(viewer->findChild<QPushButton*>(button), Qt::LeftButton);
    QCOMPARE(boxes_->Texts(), QStringList{question});
    // Both deletion and cancelling are expected as a DELETE on the note's own path.
    const auto deletes = [&] {
        return service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v3/note/%1").arg(note)).size();
    };
    if (answer == QMessageBox::Yes) {
        // On Yes the request is sent and the viewer closes itself.
        QTRY_COMPARE(deletes(), 1);
        QTRY_VERIFY(viewer.isNull());
    } else {
        // On No, nothing is sent after all requests settle, and the window stays open.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(deletes(), 0);
        QVERIFY(viewer);
    }
}

void TestNoteViewer::saveToCloud_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<QString>("shown");
    // Status 0 leaves the request unscripted, so the default success answer applies.
    QTest::newRow("saved") << 0 << QByteArray() << QStringLiteral("Notice/It was saved to My Cloud.");
    QTest::newRow("no space") << 507 << QByteArray("size_limit_exceeded")
                              << QStringLiteral("Save to cloud/You cannot save due to insufficient My Cloud space.");
    QTest::newRow("refused") << 500 << QByteArray("server_error") << QStringLiteral("Save to cloud/Failed to save to My Cloud.");
}

void TestNoteViewer::saveToCloud()
{
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QFETCH(QString, shown);
    // The error status and body code are scripted only for failing rows.
    if (status != 0)
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"), Response::Error(status, error));
    NoteWidget* viewer = Open(904);
    QTRY_VERIFY(viewer->GetForm().baseWidget_->isVisible());
    // Fixture note 904 carries two files, both saved in one call.
    QVector<file_info> files = viewer->GetNote().files;
    QCOMPARE(files.size(), 2);
    viewer->OnSaveCloudFiles(files);
    QTRY_COMPARE(boxes_->Texts(), QStringList{shown});
    const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"));
    // Both files go out in a single POST rather than one per file.
    QCOMPARE(posts.size(), 1);
    // The body groups file ids under their note: one entry for 904 with both ids.
    QCOMPARE(BodyOf(posts.first()).value(QStringLiteral("notes")).toArray(),
             (QJsonArray{QJsonObject{{QStringLiteral("note"), 904},
                                     {QStringLiteral("ids"), QJsonArray{QStringLiteral("f-0904"), QStringLiteral("f-0905")}}}}));
}

void TestNoteViewer::postPreviewAskedOnce()
{
    NoteWidget* viewer = Open(952);
    QTRY_VERIFY(viewer->GetForm().baseWidget_->isVisible());
    // A tag range for the body's post tag 803, with the kind value the viewer uses for it.
    TagRange post;
    post.kind = 3;
    post.id = 803;
    viewer->OnTagOver(QPoint(10, 10), post);
    // Hovering asks the feed summary of post 803 once.
    QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/803/0")).size(), 1);
    QVERIFY(WaitForRequestsBack());  // the summary is in
    // A second hover nearby, after the summary has arrived, must not ask again; the count stays at
    // 1.
    viewer->OnTagOver(QPoint(12, 10), post);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/803/0")).size(), 1);
}

// Of a note's twenty pictures only those in view are asked for, at 500; scrolling asks for the
// pictures that come into view and never again for one already asked.
void TestNoteViewer::visiblePicturesAskedOnly()
{
    // Thumbnails point at the File role's port, so the picture requests reach the local service
    // and are logged there.
    const QString host = QStringLiteral("localhost:%1").arg(service_.Port(Role::File));
    QJsonArray files;
    // Twenty image files, pic-0 to pic-19, with thumbnail paths /pics/0.jpg to /pics/19.jpg.
    for (int i = 0; i < 20; ++i) {
        files.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("pic-%1").arg(i)},
                                 {QStringLiteral("owner"), 103},
                                 {QStringLiteral("type"), QStringLiteral("image")},
                                 {QStringLiteral("name"), QStringLiteral("picture-%1.jpg").arg(i)},
                                 {QStringLiteral("size"), 1000},
                                 {QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("host"), host},
                                                                           {QStringLiteral("path"), QStringLiteral("/pics/%1.jpg").arg(i)}}}});
    }
    const QJsonObject note{{QStringLiteral("team"), 1},
                           {QStringLiteral("user"), 103},
                           {QStringLiteral("to"), QJsonArray{QJsonObject{{QStringLiteral("user"), 101}, {QStringLiteral("readtime"), 0}}}},
                           {QStringLiteral("type"), 1},
                           {QStringLiteral("title"), QStringLiteral("Twenty pictures")},
                           {QStringLiteral("content"), QStringLiteral("the pictures")},
                           {QStringLiteral("created"), 1765600000},
                           {QStringLiteral("files"), files}};
    // Note 970 is scripted on the Edge role, with note 101 as the only recipient.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/970"), LocalService::Response::Json(note));
    // One small JPEG is served for every 500-size picture path; the pattern is a regular
    // expression.
    const QByteArray jpeg = EncodedPicture(QSize(40, 30), Qt::darkCyan, "JPG");
    QVERIFY(!jpeg.isEmpty());
    service_.Script(Role::File, "GET", QStringLiteral("/r500x500/pics/.*"), LocalService::Response::Text(jpeg, 200, "image/jpeg"));

    NoteWidget* viewer = Open(970);
    // 700 by 600 leaves only part of the list in view, so some pictures must stay unasked.
    viewer->resize(700, 600);
    // Waits up to 10 s for all twenty items to be created before checking requests.
    QTRY_COMPARE_WITH_TIMEOUT(viewer->GetForm().imageListWidget_->count(), 20, 10000);
    // Reads the whole File request log each time; entries build up and are never removed during
    // the test.
    const auto asked = [this] {
        QStringList targets;
        for (const auto& request : service_.RequestsMatching(Role::File, "GET", QStringLiteral(".*/pics/.*")))
            targets << QString::fromUtf8(request.target);
        return targets;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!asked().isEmpty(), 10000);
    QVERIFY(WaitForRequestsBack());
    const QStringList first = asked();
    // Fewer than 20 and not the last picture: only what is in view was fetched, each at
    // /r500x500/.
    QVERIFY2(first.size() < 20, qPrintable(first.join(QLatin1Char(' '))));
    for (const QString& target : first)
        QVERIFY2(target.startsWith(QLatin1String("/r500x500/pics/")), qPrintable(target));
    QVERIFY(!first.join(QLatin1Char(' ')).contains(QLatin1String("/pics/19.jpg")));
    // Down to the list's end: the last pictures come into view and are asked for, each once.
    QScrollArea* area = viewer->GetForm().scrollArea;
    ContentImageListWidget* list = viewer->GetForm().imageListWidget_;
    // The list's bottom edge in the scrolled content's coordinates. For example, a bottom at 2400
    // and a viewport 500 high gives a scroll value of 1900, which brings the last row into view.
    const int listBottom = list->mapTo(area->widget(), QPoint(0, list->height())).y();
    area->verticalScrollBar()->setValue(listBottom - area->viewport()->height());
    QTRY_VERIFY_WITH_TIMEOUT(asked().join(QLatin1Char(' ')).contains(QLatin1String("/pics/19.jpg")), 10000);
    QVERIFY(WaitForRequestsBack());
    const QStringList all = asked();
    // Equal sizes of list and set mean no path was requested twice.
    QCOMPARE(all.size(), QSet<QString>(all.begin(), all.end()).size());
    QVERIFY(all.size() > first.size());
    // Earlier requests stay in the log, so every first-batch path must still be there.
    for (const QString& target : first)
        QVERIFY(all.contains(target));
}

// A click on one of the note's pictures opens the viewer of the note's files at that picture; a
// second click replaces it.
void TestNoteViewer::pictureOpensTheViewer()
{
    // Fixture note 951 carries six pictures.
    NoteWidget* viewer = Open(951);
    ContentImageListWidget* list = viewer->GetForm().imageListWidget_;
    QTRY_COMPARE_WITH_TIMEOUT(list->count(), 6, 10000);
    // The item rectangles and clicks need a laid-out, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    const auto imageViewers = [] {
        QList<FeedImageViewer*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<FeedImageViewer*>(window))
                found << open;
        }
        return found;
    };
    // Clicking the centre of the second item, index 1.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    // The image viewer opens synchronously during the click, as a top-level window.
    QCOMPARE(imageViewers().size(), 1);
    const QPointer<FeedImageViewer> first = imageViewers().first();
    // Tracked so cleanup deletes it if a check fails.
    windows_ << first.data();
    // The viewer gets all six files and starts at the clicked index; the current file matches that
    // item and belongs to note 951.
    QCOMPARE(first->files_().size(), 6);
    QCOMPARE(first->index_(), 1);
    QCOMPARE(first->CurrentFile().id, dynamic_cast<ContentImageListItem*>(list->item(1))->info_.id);
    QCOMPARE(first->CurrentFile().note, quint64(951));
    // Clicking item 0 destroys the first image viewer and opens a new one at index 0, so exactly
    // one remains.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(!first);
    QCOMPARE(imageViewers().size(), 1);
    windows_ << imageViewers().first();
    QCOMPARE(imageViewers().first()->index_(), 0);
}

// "Backup" asks for a folder and opens the note's export, which writes the note there; a second
// click brings that window up again without asking; without a folder nothing opens.
void TestNoteViewer::backupOpensOneExport()
{
    // Turns on the backup feature so the backup button is shown.
    EditionConfig::GetInstance()->backup_ = true;
    NoteWidget* viewer = Open(902);
    viewer->SetViewMode(0);
    // Waits for both the fetch and the button, since the button appears only once the note is
    // applied.
    QTRY_VERIFY_WITH_TIMEOUT(NoteRequests(902) == 1 && viewer->GetForm().backupButton_->isVisible(), 10000);
    const auto exports = [] {
        QList<BackupNoteDlg*> found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* open = qobject_cast<BackupNoteDlg*>(window))
                found << open;
        }
        return found;
    };
    // host_.downloadFolder is still unset, so the folder question returns none and no export
    // opens.
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    QCOMPARE(host_.folderAsks, 1);
    QVERIFY(exports().isEmpty());

    // The host now answers with the temporary directory.
    host_.downloadFolder = settings_.path();
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    QCOMPARE(host_.folderAsks, 2);
    // A folder answer opens exactly one export for note 902; it deletes itself on close.
    QCOMPARE(exports().size(), 1);
    const QPointer<BackupNoteDlg> dialog = exports().first();
    windows_ << dialog.data();
    QCOMPARE(dialog->GetNoteIndex(), quint64(902));
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // The export writes a file into the chosen directory, with no error, within 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->IsFinished(), 10000);
    QCOMPARE(dialog->GetErrorMessage(), QString());
    QVERIFY(QFileInfo(dialog->GetFilePath()).isFile());
    QCOMPARE(QFileInfo(dialog->GetFilePath()).absolutePath(), QDir(settings_.path()).absolutePath());

    // A third click counts no new folder question and adds no window.
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    QCOMPARE(host_.folderAsks, 2);
    QCOMPARE(exports().size(), 1);
    dialog->close();
    // Closing destroys the export through WA_DeleteOnClose.
    QTRY_VERIFY(!dialog);
}

// In edition 3 the service is asked first whether the user may export: refused, the user is told
// and no folder is asked; allowed, the export opens.
void TestNoteViewer::backupAsksPermissionFirstInEditionThree()
{
    // Edition 3 is installed with backup on; the folder is preset so an allowed export can open at
    // once.
    InstallEdition(3)->backup_ = true;
    host_.downloadFolder = settings_.path();
    NoteWidget* viewer = Open(902);
    viewer->SetViewMode(0);
    QTRY_VERIFY_WITH_TIMEOUT(NoteRequests(902) == 1, 10000);
    // The permission check on the Auth role is refused with 403.
    service_.Script(Role::Auth, "GET", QStringLiteral("/internal/permission/check"),
                    LocalService::ScriptedAnswer(Response::Error(403, "permission_denied")), QString());
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    // Exactly one box, whose text ends with the refusal message; the folder is never asked for.
    QTRY_COMPARE(boxes_->Texts().size(), 1);
    QVERIFY2(boxes_->Texts().first().endsWith(QStringLiteral("/You do not have permission.")), qPrintable(boxes_->Texts().first()));
    QCOMPARE(host_.folderAsks, 0);

    // Without scripts the permission check gets the default answer and passes.
    service_.ClearScripts();
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    QTRY_COMPARE(host_.folderAsks, 1);
    // One permission check per click: two in total.
    QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/internal/permission/check")).size(), 2);
    QPointer<BackupNoteDlg> dialog = OpenExport();
    QVERIFY(dialog);
    windows_ << dialog.data();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->IsFinished(), 10000);
    QCOMPARE(dialog->GetErrorMessage(), QString());
}

// The viewer's window goes with its export of the note.
void TestNoteViewer::closingTheViewerClosesTheExport()
{
    EditionConfig::GetInstance()->backup_ = true;
    // The folder is preset, so the click opens the export without a refusal step.
    host_.downloadFolder = settings_.path();
    QPointer<NoteWidget> viewer = Open(902);
    QTRY_VERIFY_WITH_TIMEOUT(NoteRequests(902) == 1 && viewer->GetForm().backupButton_->isVisible(), 10000);
    QTest::mouseClick(viewer->GetForm().backupButton_, Qt::LeftButton);
    QPointer<BackupNoteDlg> dialog = OpenExport();
    QVERIFY(dialog);
    windows_ << dialog.data();
    QVERIFY(dialog->isVisible());
    viewer->close();
    QTRY_VERIFY(viewer.isNull());
    // Either outcome counts: the export destroyed, or merely hidden.
    QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
}

// "1 read" opens who read the note (read and unread, with read times); the recipients line opens
// "Recipients (n)". A second click replaces the window; a picture opens the person's profile.
void TestNoteViewer::readersAndRecipientsWindows()
{
    // Own note 901 has one reader and one non-reader in the fixture.
    NoteWidget* viewer = Open(901);
    QTRY_VERIFY(viewer->GetForm().readWidget_->isVisible());
    // The people windows are children of the viewer, so they are found on it and not among
    // top-level windows.
    const auto peopleWindows = [viewer] { return viewer->findChildren<FeedPeopleDetailView*>(); };
    // Collects each row's user id in list order.
    const auto users = [](FeedPeopleList* list) {
        QList<quint64> found;
        for (int row = 0; row < list->count(); ++row)
            found << dynamic_cast<FeedPeopleListItem*>(list->item(row))->user_;
        return found;
    };
    QTest::mouseClick(viewer->GetForm().readWidget_, Qt::LeftButton);
    QCOMPARE(peopleWindows().size(), 1);
    QPointer<FeedPeopleDetailView> readers = peopleWindows().first();
    QVERIFY(readers->isVisible());
    QCOMPARE(readers->windowTitle(), QStringLiteral("People who read"));
    QVERIFY(readers->GetHeader()->isVisible());
    // List 0 holds readers, list 1 non-readers, each with a count on its tab.
    QCOMPARE(users(readers->GetList(0)), QList<quint64>{102});
    QCOMPARE(users(readers->GetList(1)), QList<quint64>{107});
    // The reader's row carries its read time and shows it.
    auto* jonas = dynamic_cast<FeedPeopleListItem*>(readers->GetList(0)->item(0));
    QCOMPARE(jonas->time_, quint64(1765600760));
    QVERIFY(jonas->showTime_);
    QCOMPARE(readers->GetTabButton(0)->text(), QStringLiteral("Read (1)"));
    QCOMPARE(readers->GetTabButton(1)->text(), QStringLiteral("Not read (1)"));
    QVERIFY(readers->testAttribute(Qt::WA_DeleteOnClose));
    // Emitting the list's icon signal for row 0 stands for a click on that person's picture; the
    // host records a profile call for team 1 and user 102.
    emit readers->GetList(0)->sig_UserIconClicked(readers->GetList(0)->model()->index(0, 0));
    QCOMPARE(host_.calls, QStringList{QStringLiteral("ShowUserProfile:1,102")});

    // A second click destroys the old readers window and opens a new one, so still one.
    QTest::mouseClick(viewer->GetForm().readWidget_, Qt::LeftButton);
    QTRY_VERIFY(readers.isNull());
    QCOMPARE(peopleWindows().size(), 1);

    // The recipients window is added beside the readers window.
    QTest::mouseClick(viewer->GetForm().toWidget_, Qt::LeftButton);
    QCOMPARE(peopleWindows().size(), 2);
    FeedPeopleDetailView* recipients = nullptr;
    // Picks the window whose title is not the readers' title.
    for (FeedPeopleDetailView* view : peopleWindows()) {
        if (view->windowTitle() != QLatin1String("People who read"))
            recipients = view;
    }
    QVERIFY(recipients);
    // The title counts the two recipients; the header and second list are hidden, and the single
    // list holds both users in order.
    QCOMPARE(recipients->windowTitle(), QStringLiteral("Recipients (2)"));
    QVERIFY(recipients->isVisible());
    QVERIFY(!recipients->GetHeader()->isVisible());
    QCOMPARE(users(recipients->GetList(0)), (QList<quint64>{102, 107}));
    QVERIFY(!recipients->GetList(1)->isVisible());
}

// The searched word is picked out in the title as in the body.
void TestNoteViewer::searchWordPickedOutInTheTitle()
{
    auto* viewer = new NoteWidget;
    windows_ << viewer;
    // The keyword is set before ShowNote so that both title and body are marked when the note
    // arrives.
    viewer->SetSearchKeyword(QStringLiteral("review"));
    viewer->ShowNote(901);
    viewer->show();
    QTRY_COMPARE(viewer->GetForm().title_->toPlainText(), QStringLiteral("Budget review"));
    // charFormat() gives the format of the character before the cursor, so position at+1 reads the
    // character at `at`. For example, "review" at 7 reads position 8, the "r".
    const auto highlighted = [](QTextDocument* document, int at) {
        QTextCursor cursor(document);
        cursor.setPosition(at + 1);
        return cursor.charFormat().background().color() == QColor(255, 222, 127);
    };
    QTextDocument* title = viewer->GetForm().title_->document();
    // Position 0, the "B" of "Budget", must keep the plain background.
    QVERIFY(!highlighted(title, 0));
    QVERIFY(highlighted(title, Find(title, QStringLiteral("review"))));
    QTextDocument* body = viewer->GetForm().contentsBrowser_->document();
    QVERIFY(highlighted(body, Find(body, QStringLiteral("review"))));
    // A width change lays the title out again, the word still picked out.
    viewer->resize(viewer->width() + 40, viewer->height());
    QVERIFY(highlighted(title, Find(title, QStringLiteral("review"))));
}

// A viewer window opens 25 px right of and below the last one still open; the program's menu
// style applies to it.
void TestNoteViewer::viewersCascadeAndTakeTheMenuStyle()
{
    // No saved geometry: the first viewer is centred.
    UserConfig* config = UserConfig::GetInstance();
    // The saved-layout setting is switched off for the test. The scope guard restores it even when
    // a check returns early.
    const bool maintained = config->MaintainLayout();
    config->SetMaintainLayout(false);
    const auto restore = qScopeGuard([config, maintained] { config->SetMaintainLayout(maintained); });
    QPointer<NoteWidget> first = Open(901);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // The viewer's own style sheet includes the program's menu style.
    QVERIFY(first->styleSheet().contains(CommonUtil::MenuStyleSheet()));
    const QRect firstPlace = first->geometry();
    QPointer<NoteWidget> second = Open(902);
    QVERIFY(QTest::qWaitForWindowExposed(second));
    // The offset scales with the screen's DPI. For example, if it is 25 and the first window is at
    // (100,100), the second lands at (125,125) with the same size.
    const int step = DpiUtil::Scale(25);
    QCOMPARE(second->geometry(), firstPlace.translated(step, step));
    // The last one open counts: a third goes below the second.
    first->move(first->pos() + QPoint(60, 0));
    QPointer<NoteWidget> third = Open(904);
    QVERIFY(QTest::qWaitForWindowExposed(third));
    QCOMPARE(third->geometry().topLeft(), first->geometry().topLeft() + QPoint(step, step));
    // With all of them closed, the next one starts afresh (centred), not beside a closed one.
    for (const QPointer<NoteWidget>& viewer : {first, second, third})
        viewer->close();
    QTRY_VERIFY(first.isNull() && second.isNull() && third.isNull());
    QPointer<NoteWidget> fresh = Open(901);
    QVERIFY(QTest::qWaitForWindowExposed(fresh));
    // With no viewer left, the new one gets exactly the first window's geometry.
    QCOMPARE(fresh->geometry(), firstPlace);
}

// The title's and the recipients' tooltips read other people's text as it was written, and
// shown they open none of the files its markup names.
void TestNoteViewer::tooltipsReadAsWritten_data()
{
    // The rows come from the fixture; each gives one piece of written text to test.
    WrittenTextRows();
}

void TestNoteViewer::tooltipsReadAsWritten()
{
    // Records the files opened inside it, so any file read through markup shows up.
    WatchedFolder folder;
    QVERIFY(folder.isValid());
    // The row's text, which may name files inside the watched folder.
    const QString text = WrittenText(folder);
    // Recipient 103 is renamed to the written text, so the recipients tooltip carries it too.
    user_info* recipient = TeamPool::GetUser(1, 103);
    QVERIFY(recipient);
    recipient->name = text;
    // Note 971 goes from user 102 to 103 and 101; its title is the written text.
    const QJsonObject note{{QStringLiteral("team"), 1},
                           {QStringLiteral("user"), 102},
                           {QStringLiteral("to"), QJsonArray{QJsonObject{{QStringLiteral("user"), 103}, {QStringLiteral("readtime"), 0}},
                                                             QJsonObject{{QStringLiteral("user"), 101}, {QStringLiteral("readtime"), 0}}}},
                           {QStringLiteral("type"), 1},
                           {QStringLiteral("title"), text},
                           {QStringLiteral("content"), QStringLiteral("body")},
                           {QStringLiteral("created"), 1765600000}};
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/971"), LocalService::Response::Json(note));
    NoteWidget* viewer = Open(971);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTextBrowser* title = viewer->GetForm().title_;
    QPushButton* recipients = viewer->GetForm().toWidget_;
    // Waits for the tooltip, which is set once the note is applied.
    QTRY_VERIFY(!title->toolTip().isEmpty());
    QCOMPARE(TipReads(title->toolTip()), text);
    // Recipients are listed in the note's order and joined by ", ".
    QCOMPARE(TipReads(recipients->toolTip()), text + QStringLiteral(", Mina Park"));
    // Discards any opens so far, so only showing the tips is measured.
    folder.takeOpened();
    // Showing each tip must display exactly the tooltip text.
    for (QWidget* widget : {static_cast<QWidget*>(title), static_cast<QWidget*>(recipients)})
        QCOMPARE(ShowTipOf(widget), widget->toolTip());
    // Nothing in the watched folder was opened while the tips were shown.
    QCOMPARE(folder.takeOpened(), QStringList());
}

// A formatted body nested too deep for the cleaning is shown as its text, and reading it opens
// none of the files its style sheet imports.
void TestNoteViewer::bodyTooDeepToCleanOpensNothing()
{
    WatchedFolder folder;
    QVERIFY(folder.isValid());
    // A style sheet that imports a file from the watched folder, then 400 nested spans, too deep
    // for the cleaning, around "end".
    const QString body = QStringLiteral("<style>@import url(%1);</style><p>Deep</p>").arg(folder.filePath(QStringLiteral("t.css"))) +
                         QStringLiteral("<span>").repeated(400) + QStringLiteral("end") + QStringLiteral("</span>").repeated(400);
    const QJsonObject note{{QStringLiteral("team"), 1},
                           {QStringLiteral("user"), 102},
                           {QStringLiteral("to"), QJsonArray{QJsonObject{{QStringLiteral("user"), 101}, {QStringLiteral("readtime"), 0}}}},
                           {QStringLiteral("type"), 2},
                           {QStringLiteral("title"), QStringLiteral("Deep")},
                           {QStringLiteral("content"), body},
                           {QStringLiteral("created"), 1765600000}};
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/972"), LocalService::Response::Json(note));
    // Clears the record, so only opens caused by showing the note count.
    folder.takeOpened();
    NoteWidget* viewer = Open(972);
    QTRY_COMPARE(viewer->GetForm().title_->toPlainText(), QStringLiteral("Deep"));
    // The text survives: both "Deep" and the innermost "end" are shown.
    QTRY_VERIFY(viewer->GetForm().contentsBrowser_->toPlainText().contains(QStringLiteral("end")));
    QVERIFY(viewer->GetForm().contentsBrowser_->toPlainText().contains(QStringLiteral("Deep")));
    // Showing the body opened no file in the watched folder.
    QCOMPARE(folder.takeOpened(), QStringList());
}

// Creates the application object and runs every private slot in declaration order.
QTEST_MAIN(TestNoteViewer)
#include "tst_noteviewer.moc"
