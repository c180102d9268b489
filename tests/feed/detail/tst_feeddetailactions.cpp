// What the user does on the post detail page, against the local service: like and unlike, the
// watch switch with its first-time question, deleting the post (questions, refusals, a session
// that ends while a question is open), saving attachments to the cloud, the post-number summary,
// the likers and non-readers windows, the live events of the shown post, and the reply window.

#include "DetailFixture.h"
#include "support/ShownToolTip.h"
#include "support/AnnouncementLog.h"
#include "support/MsgBoxRecorder.h"
#include "support/RequestsBack.h"

#include "api/FeedCallRecords.h"
#include "backup/BackupFeedDlg.h"
#include "events/PushNotifier.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilWindow.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedPeopleDetailView.h"
#include "feed/detail/FeedPeopleList.h"
#include "feed/detail/FeedPeopleListItem.h"
#include "feed/detail/ReplyModificationDlg.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "tests/support/TimeFactor.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QWindow>
#include <QtWidgets/QDialog>

using namespace DetailFixture;

namespace {

// Every tooltip text the view shows collects here through the seam set in initTestCase, and init
// clears it, so each test counts and compares only the tooltips its own actions raised.
QStringList g_tips;

// Stands in for showing a tooltip. The position is ignored and only the text is kept, run through
// TipReads, so tests compare against what a reader would see rather than the raw tooltip text.
void RecordTip(const QPoint&, const QString& text)
{
    g_tips << TipReads(text);  // what a person reads
}

// Shared by all tests and never reset, so it only grows over the whole run.
qint64 g_tipClock = 0;

// Each call moves the clock on by 1000 before returning it, so readings never repeat: the first
// call gives 1000, the next 2000, and so on.
qint64 TipClock()
{
    return g_tipClock += 1000;
}

}  // namespace

// Each private slot is one test run against the local service. init rebuilds the service state,
// the sign-in and the recording host before every slot, so no test depends on another.
class TestFeedDetailActions : public QObject
{
    Q_OBJECT

private:
    // Post 77 shown, its group's rights arrived; the service's requests forgotten.
    std::unique_ptr<FeedDetailView> Show(quint64 feed = 77)
    {
        // The view reports to host_, whose recorded calls and answers (download folder, groups,
        // signed-in flag) the tests set and inspect.
        auto view = MakeDetailView(feed, &host_);
        view->show();
        // The rights' answer (and whatever it made the view ask) back before the record is cleared.
        if (!WaitDetailLoaded(view.get()) || !WaitDetailGroup(service_) || !WaitForRequestsBack())
            return nullptr;
        // After this, Count, Body and NothingReached see only the requests caused by the test's
        // own actions, not the page's loading.
        service_.ClearRequests();
        return view;
    }

    // Reads the post record from the service state, sets one key and writes the whole record back.
    // Tests call it before Show, so the view loads the changed post.
    void SetPost(quint64 feed, const QString& key, const QJsonValue& value)
    {
        QJsonObject post = service_.State().Find(QStringLiteral("posts"), qint64(feed), QStringLiteral("feed"));
        post.insert(key, value);
        service_.State().Replace(QStringLiteral("posts"), qint64(feed), post, QStringLiteral("feed"));
    }

    // Each reply is its own parent and its len is the content's character count; it starts with no
    // likes and the given files.
    void AddReply(quint64 feed, quint64 reply, quint64 user, const QString& content, const QJsonArray& files = {})
    {
        service_.State().Append(QStringLiteral("replies"),
                                QJsonObject{{QStringLiteral("reply"), qint64(reply)},
                                            {QStringLiteral("feed"), qint64(feed)},
                                            {QStringLiteral("parent"), qint64(reply)},
                                            {QStringLiteral("user"), qint64(user)},
                                            {QStringLiteral("content"), content},
                                            {QStringLiteral("len"), content.size()},
                                            {QStringLiteral("created"), 1765602200},
                                            {QStringLiteral("tagusers"), QString()},
                                            {QStringLiteral("tagfeeds"), QString()},
                                            {QStringLiteral("likes"), QJsonArray()},
                                            {QStringLiteral("files"), files}});
    }

    // Moves the pointer off the text and back onto the middle of its first post number, through
    // the window (which hands the moves to the widget under the pointer).
    static bool HoverPostNumber(FeedDetailView* view)
    {
        // Only the first tag of kind 3 is used. The helper returns false when there is no such tag
        // or when its text has no laid-out rectangle.
        FeedContentsBrowser* browser = view->GetContentsBrowser();
        for (const TagRange& tag : browser->TagRanges()) {
            if (tag.kind != 3)
                continue;
            QVector<QRect> rects;
            CommonUtil::TextRangeRects(browser->document(), tag.start, tag.end, rects);
            if (rects.isEmpty())
                return false;
            // Moving to a far corner first means the second move is always a real change of
            // position, even when the pointer already rests on the number.
            QTest::mouseMove(view->windowHandle(), QPoint(1, 1));
            // The rectangle is in the browser viewport's coordinates; mapping it to the view gives
            // the point the top-level window expects.
            QTest::mouseMove(view->windowHandle(), browser->viewport()->mapTo(view, rects.first().center()));
            return true;
        }
        return false;
    }

    // Counts the requests recorded for the Edge role with this method and path since the last
    // ClearRequests.
    int Count(const QByteArray& method, const QString& path)
    {
        return service_.RequestsMatching(Role::Edge, method, path).size();
    }

    // Parses the body of the most recent matching request. With no match it returns an empty
    // object, so lookups on it give undefined values instead of failing.
    QJsonObject Body(const QByteArray& method, const QString& path)
    {
        const auto requests = service_.RequestsMatching(Role::Edge, method, path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }

    // Every file belongs to user 104 on post 77; reply 0 is used for the post's own files and a
    // reply number for files of that reply.
    static file_info File(const QString& id, quint64 reply)
    {
        file_info file;
        file.id = id;
        file.owner = 104;
        file.reply = reply;
        file.feed = 77;
        return file;
    }

private slots:
    // Runs once for the whole run. Registering Feed lets QSignalSpy store Feed arguments and lets
    // tests read them back with value<Feed>(). The tooltip seams route tooltips to the fake clock
    // and recorder above.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-detail-actions@vrel.example"));
        qRegisterMetaType<Feed>();
        CommonUtil::SetToolTipSeamsForTest(&TipClock, &RecordTip);
    }

    // Runs before every test: a fresh service that is signed in with two teams stored, and a new
    // recording host that knows the current user.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        host_ = RecordingHost();
        host_.me = kMe;
        // With this set, the first release of a watch asks a question;
        // watchReleaseAsksTheFirstTime relies on it.
        UserConfig::GetInstance()->SetFirstWatchSetting(true);
        EditionConfig::GetInstance()->extendedStorage_ = true;
        EditionConfig::GetInstance()->editionType_ = 0;
        g_tips.clear();
        // Post 77's text contains "#55", the post number used by the summary and tag tests.
        AddPost(service_, 77, 1, QStringLiteral("see #55 and more"));
    }

    void cleanupTestCase()
    {
        // The seams are removed before the service stops, so no later tooltip reaches the
        // recorder.
        CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
        service_.Stop();
    }

    // ---- Backup ----

    // The post's export opens in the folder the top bar's chooser answers; asked as the chooser
    // requires (one file), a second click raises the same window.
    void backupOpensTheExportInTheChosenFolder()
    {
        // The directory is removed when the test ends.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The host answers this folder when the page asks for the download location.
        host_.downloadFolder = folder.path();
        auto view = Show();
        QVERIFY(view);
        view->BackupPost();
        QPointer<BackupFeedDlg> dialog = view->GetBackupDlg();
        QVERIFY(dialog);
        QCOMPARE(dialog->GetTargetFolder(), folder.path());
        // A second request must reuse the open dialog, which the pointer comparison below checks.
        view->BackupPost();
        QCOMPARE(view->GetBackupDlg(), dialog.data());
        // A window of its own, not a panel of the page; it goes when the page goes.
        QVERIFY(!dialog->parentWidget());
        QVERIFY(dialog->isWindow());
        view.reset();
        // QTRY waits because the dialog may go away during later event processing rather than at
        // the moment the page is destroyed.
        QTRY_VERIFY(!dialog);
    }

    // ---- Leaving the page ----

    // A modal box of the page goes first; the page closes itself 100 ms later.
    void closeFirstClosesAnOpenModalBox()
    {
        auto view = Show();
        QVERIFY(view);
        // exec below runs the box in its own event loop, so the page's close has to be triggered
        // from a timer inside that loop.
        QDialog box(view.get());
        box.setModal(true);
        // However the page answers, the box ends in the end.
        QTimer::singleShot(3000, &box, &QDialog::reject);
        bool stillOpen = false;
        // Runs 50 ms into the modal loop. stillOpen keeps the page's visibility right after
        // close(), which must still be true because closing first only dismisses the box.
        QTimer::singleShot(50, view.get(), [&] {
            QVERIFY(box.isVisible());
            view->close();
            stillOpen = view->isVisible();
        });
        // Blocks until the box is closed, either by the page's close or by the 3 s fallback.
        box.exec();
        QVERIFY(!box.isVisible());
        QVERIFY(stillOpen);
        QVERIFY(view->isVisible());
        // The page closes itself after a delay; the timeout is scaled by TimeFactor for slow
        // machines.
        QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), 10000 * TimeFactor());
    }

    // A like, a cloud save or the readers request still running when the page is reloaded or
    // destroyed leaves no busy cursor behind, and the reloaded page's like works again.
    void waitCursorsEndWithThePage_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("reload") << false;
        QTest::newRow("destroyed") << true;
    }
    void waitCursorsEndWithThePage()
    {
        QFETCH(bool, destroy);
        // Drops override cursors left by earlier tests, so the checks below see only the cursor
        // this page sets.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        auto view = Show();
        QVERIFY(view);
        // A held answer keeps the request open until ReleaseHeld. times = 1 limits it to the first
        // like, so the like sent after the reload gets the service's normal answer.
        Answer held(Response::Empty(201));
        held.mode = Response::Mode::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/feed/like/77"), held);
        view->OnLikeButtonClicked();
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        // The running like shows a busy cursor; the checks below show it goes with the page, not
        // with the answer.
        QVERIFY(QGuiApplication::overrideCursor());
        if (destroy) {
            view.reset();
            // The cursor is gone the moment the page is destroyed, while the request is still
            // held.
            QVERIFY(!QGuiApplication::overrideCursor());
            // Lets the held connection finish so it does not outlive the test.
            service_.ReleaseHeld();
            return;
        }
        // Reloads while the like is still held; the cursor must be dropped by the reload itself.
        view->ReloadFeed(true);
        QVERIFY(!QGuiApplication::overrideCursor());
        // The held answer now arrives at a page that has already reloaded.
        service_.ReleaseHeld();
        QVERIFY(WaitDetailLoaded(view.get()));
        service_.ClearRequests();
        // A fresh like after the reload is not blocked by the abandoned one: it sends one request,
        // and its cursor clears once the answer comes.
        view->OnLikeButtonClicked();
        QTRY_COMPARE(Count("POST", QStringLiteral("/v3/feed/like/77")), 1);
        QTRY_VERIFY(!QGuiApplication::overrideCursor());
    }

    // ---- Like ----

    void likeAddsTheUserAndSendsOnce()
    {
        auto view = Show();
        QVERIFY(view);
        QSignalSpy changed(view.get(), &FeedDetailView::sig_FeedDataChanged);
        Answer held(Response::Empty(201));
        held.mode = Response::Mode::Hold;
        // Every like request is held, so the second click below happens while the first is still
        // running.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/feed/like/77"), held);
        view->OnLikeButtonClicked();
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        // A click while a like is running must send nothing.
        view->OnLikeButtonClicked();
        // Every request back but the held one.
        QVERIFY(WaitForRequestsBack([] { return 1; }));
        // A single like request shows the second click was ignored.
        QCOMPARE(Count("POST", QStringLiteral("/v3/feed/like/77")), 1);
        service_.ReleaseHeld();
        // The data-changed signal fires once, on the held answer's arrival, carrying the new
        // count.
        QTRY_COMPARE(changed.size(), 1);
        const Feed& shown = view->GetShownFeed();
        QCOMPARE(shown.likecount, 1);
        QVERIFY(shown.liked);
        QCOMPARE(shown.likes.size(), 1);
        QCOMPARE(shown.likes.first().user, kMe);
        QCOMPARE(changed.first().at(0).value<Feed>().likecount, 1);
        // Counting with "*" as the method checks that the second click sent no unlike either.
        QCOMPARE(Count("*", QStringLiteral("/v3/feed/like/77")), 1);
    }

    void unlikeErrorTellsAndKeepsTheLike()
    {
        // Post 77 starts liked by the current user, so the click below sends an unlike.
        SetPost(77, QStringLiteral("likes"), QJsonArray{qint64(kMe)});
        auto view = Show();
        QVERIFY(view);
        QVERIFY(view->GetShownFeed().liked);
        MsgBoxRecorder boxes;
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/feed/like/77"), Answer(Response::Error(500, "failed")));
        view->OnLikeButtonClicked();
        // MsgBoxRecorder gives each box as "title/text"; an unlike error shows one generic error
        // box.
        QTRY_COMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")});
        // A failed unlike leaves the shown like and its count as they were.
        QVERIFY(view->GetShownFeed().liked);
        QCOMPARE(view->GetShownFeed().likes.size(), 1);
    }

    void unlikeRemovesTheUser()
    {
        // Two likes, so the count starts at 2 and one like by user 104 must remain.
        SetPost(77, QStringLiteral("likes"), QJsonArray{qint64(104), qint64(kMe)});
        auto view = Show();
        QVERIFY(view);
        QCOMPARE(view->GetShownFeed().likecount, 2);
        QSignalSpy changed(view.get(), &FeedDetailView::sig_FeedDataChanged);
        view->OnLikeButtonClicked();
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(Count("DELETE", QStringLiteral("/v3/feed/like/77")), 1);
        QCOMPARE(view->GetShownFeed().likecount, 1);
        QVERIFY(!view->GetShownFeed().liked);
        QCOMPARE(view->GetShownFeed().likes.first().user, quint64(104));
    }

    void likeEventsOfListedUsersChangeNothing()
    {
        SetPost(77, QStringLiteral("likes"), QJsonArray{qint64(104)});
        auto view = Show();
        QVERIFY(view);
        // User 104 is already listed, so a new-like event for it changes nothing, and user 0 is
        // ignored too. Only user 103 raises the count, to 2; liked stays false because it is not
        // the current user.
        view->EventNewLike(104);
        QCOMPARE(view->GetShownFeed().likecount, 1);
        QCOMPARE(view->GetShownFeed().likes.size(), 1);
        view->EventNewLike(0);
        QCOMPARE(view->GetShownFeed().likecount, 1);
        view->EventNewLike(103);
        QCOMPARE(view->GetShownFeed().likecount, 2);
        QVERIFY(!view->GetShownFeed().liked);
        // Cancelling 104 leaves 103 as the only like; cancelling user 999, who never liked, leaves
        // the count at 1.
        view->EventCancelLike(104);
        QCOMPARE(view->GetShownFeed().likecount, 1);
        QCOMPARE(view->GetShownFeed().likes.first().user, quint64(103));
        view->EventCancelLike(999);
        QCOMPARE(view->GetShownFeed().likecount, 1);
    }

    // ---- Watch ----

    void watchReleaseAsksTheFirstTime_data()
    {
        // The answer is stored as an int and cast back to a StandardButton when fed to the
        // recorder.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("closed") << int(QMessageBox::Cancel) << false;
    }
    void watchReleaseAsksTheFirstTime()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        // The current user already watches, so the click below is a release.
        SetPost(77, QStringLiteral("watchers"), QJsonArray{qint64(kMe)});
        auto view = Show();
        QVERIFY(view);
        QVERIFY(view->GetShownFeed().watch);
        QSignalSpy watched(view.get(), &FeedDetailView::sig_FeedWatchStateChange);
        MsgBoxRecorder boxes;
        // The only queued answer goes to the first-time question.
        boxes.answers << QMessageBox::StandardButton(answer);
        view->OnWatchButtonClicked();
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls.first().title, QStringLiteral("Stop watching"));
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("Yes, don't show this again"));
        // Only Yes clears the first-time setting: for "no" and "closed" it stays true, and nothing
        // is sent.
        QCOMPARE(UserConfig::GetInstance()->FirstWatchSetting(), !sent);
        if (!sent) {
            QVERIFY(NothingReached(service_, Role::Edge));
            return;
        }
        QTRY_COMPARE(watched.size(), 1);
        QCOMPARE(watched.first().at(0).toULongLong(), 77ull);
        // The last path segment is 0 for releasing and 1 for watching.
        QCOMPARE(Count("PUT", QStringLiteral("/v3/feed/watch/77/0")), 1);
        QVERIFY(!view->GetShownFeed().watch);
        // Watching again and releasing again ask nothing.
        view->OnWatchButtonClicked();
        QTRY_COMPARE(watched.size(), 2);
        QVERIFY(view->GetShownFeed().watch);
        view->OnWatchButtonClicked();
        QTRY_COMPARE(watched.size(), 3);
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(Count("PUT", QStringLiteral("/v3/feed/watch/77/1")), 1);
        QCOMPARE(Count("PUT", QStringLiteral("/v3/feed/watch/77/0")), 2);
    }

    void watchErrorKeepsTheState()
    {
        auto view = Show();
        QVERIFY(view);
        QSignalSpy watched(view.get(), &FeedDetailView::sig_FeedWatchStateChange);
        // The watch request is answered with a 500.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v3/feed/watch/77/1"), Answer(Response::Error(500, "failed")));
        MsgBoxRecorder boxes;
        view->OnWatchButtonClicked();
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        // All answers are back before the state checks, so a late update could not slip in after
        // them.
        QVERIFY(WaitForRequestsBack());
        // A failed watch keeps the state, emits no signal and shows no box.
        QVERIFY(!view->GetShownFeed().watch);
        QCOMPARE(watched.size(), 0);
        QVERIFY(boxes.calls.isEmpty());
    }

    // ---- Delete ----

    void deleteWithATypedReplyAsksTwice_data()
    {
        // Status 0 marks the row where the second question is refused and no request may be sent.
        QTest::addColumn<int>("secondAnswer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("cancelled") << int(QMessageBox::No) << 0 << QString();
        QTest::newRow("deleted") << int(QMessageBox::Yes) << 204 << QString();
        QTest::newRow("403") << int(QMessageBox::Yes) << 403 << QStringLiteral("Error/You do not have permission.");
        QTest::newRow("500") << int(QMessageBox::Yes) << 500 << QStringLiteral("Error/Unknown error occurred.");
    }
    void deleteWithATypedReplyAsksTwice()
    {
        QFETCH(int, secondAnswer);
        QFETCH(int, status);
        QFETCH(QString, box);
        // The current user authors the post, so the page offers the delete.
        SetPost(77, QStringLiteral("user"), qint64(kMe));
        auto view = Show();
        QVERIFY(view);
        // Text typed in the reply box causes the second question about comments in progress.
        view->GetReplyInput()->GetEdit()->setPlainText(QStringLiteral("half a reply"));
        // Only the refusal rows are scripted; the deleted row uses the service's own answer to the
        // DELETE.
        if (status != 0 && status != 204)
            service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/feed/77"), Answer(Response::Error(status, "refused")));
        QSignalSpy deleted(view.get(), &FeedDetailView::sig_FeedDeleted);
        MsgBoxRecorder boxes;
        // Yes to the delete question, then the row's answer to the question about comments in
        // progress.
        boxes.answers << QMessageBox::Yes << QMessageBox::StandardButton(secondAnswer);
        view->OnDeleteButtonClicked();
        QStringList expected{QStringLiteral("Delete post/Are you sure you want to permanently delete this post?"),
                             QStringLiteral("Notice/There are comments in progress. Do you want to continue?")};
        QCOMPARE(boxes.Texts(), expected);
        if (status == 0) {
            // After a No, all requests are let finish before checking that no DELETE was sent.
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(Count("DELETE", QStringLiteral("/v3/feed/77")), 0);
            return;
        }
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        QCOMPARE(Count("DELETE", QStringLiteral("/v3/feed/77")), 1);
        if (status == 204) {
            QTRY_COMPARE(deleted.size(), 1);
            QCOMPARE(deleted.first().at(0).value<Feed>().feed, 77ull);
            // A successful delete reports exactly one analytics event, with its category and
            // action.
            QCOMPARE(host_.Calls(QStringLiteral("SendAnalyticsEvent")),
                     QStringList{QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0203_Posts_Delete,020301_All")});
            return;
        }
        // A refusal adds a third box after the two questions, and no deleted signal is sent.
        expected << box;
        QTRY_COMPARE(boxes.Texts(), expected);
        QCOMPARE(deleted.size(), 0);
    }

    void signingOutWhileTheQuestionIsOpenSendsNothing()
    {
        // The user is both author and watcher, so delete and release each ask a question before
        // sending.
        SetPost(77, QStringLiteral("user"), qint64(kMe));
        SetPost(77, QStringLiteral("watchers"), QJsonArray{qint64(kMe)});
        auto view = Show();
        QVERIFY(view);
        // Every box is answered Yes, but only after the host is marked signed out, so the session
        // ends while each question is open.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            host_.signedIn = false;
            return QMessageBox::Yes;
        });
        view->OnDeleteButtonClicked();
        view->OnWatchButtonClicked();
        MsgBox::SetHookForTest(nullptr);
        // Neither the delete nor the watch release reaches the service once the session has ended
        // during the question.
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    void pageClosedWhileTheQuestionIsOpenCrashesNothing()
    {
        SetPost(77, QStringLiteral("user"), qint64(kMe));
        auto view = Show();
        QVERIFY(view);
        // The hook destroys the page while its delete question is open, then answers Yes.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            view.reset();
            return QMessageBox::Yes;
        });
        // The call goes through a raw pointer because the hook resets the unique_ptr while the
        // call is still running.
        FeedDetailView* raw = view.get();
        raw->OnDeleteButtonClicked();
        MsgBox::SetHookForTest(nullptr);
        QVERIFY(!view);
        // The page was gone when Yes came back, so no DELETE was sent.
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    // ---- Cloud ----

    void cloudSaveSendsTheFilesOfOneSource_data()
    {
        // Each row gives the file ids, each file's reply, and the reply value the request must
        // carry.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QVector<quint64>>("replies");
        QTest::addColumn<qint64>("reply");
        QTest::newRow("one file of reply 12") << QStringList{QStringLiteral("f")} << QVector<quint64>{12} << qint64(12);
        QTest::newRow("two post files") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                        << QVector<quint64>{0, 0} << qint64(0);
        QTest::newRow("two files of reply 12") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                               << QVector<quint64>{12, 12} << qint64(12);
        // Files from two different replies are sent with reply 0, while files that share one reply
        // send that reply's number.
        QTest::newRow("files of two replies") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                              << QVector<quint64>{12, 13} << qint64(0);
    }
    void cloudSaveSendsTheFilesOfOneSource()
    {
        QFETCH(QStringList, ids);
        QFETCH(QVector<quint64>, replies);
        QFETCH(qint64, reply);
        auto view = Show();
        QVERIFY(view);
        // A success answer with an empty files list.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray()}})));
        MsgBoxRecorder boxes;
        QVector<file_info> files;
        for (int i = 0; i < ids.size(); ++i)
            files << File(ids.at(i), replies.at(i));
        view->OnSaveCloudFiles(files);
        QTRY_COMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/It was saved to My Cloud.")});
        const QJsonObject body = Body("POST", QStringLiteral("/v3/storage/files/1"));
        const QJsonArray groups = body.value(QStringLiteral("groups")).toArray();
        // The body holds one group entry for the post's group; its first feed entry names post 77,
        // the expected reply and the ids in the order given.
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0).toObject().value(QStringLiteral("group")).toVariant().toULongLong(), kGroup);
        const QJsonObject post = groups.at(0).toObject().value(QStringLiteral("feeds")).toArray().at(0).toObject();
        QCOMPARE(post.value(QStringLiteral("feed")).toVariant().toULongLong(), 77ull);
        QCOMPARE(post.value(QStringLiteral("reply")).toVariant().toLongLong(), reply);
        QCOMPARE(post.value(QStringLiteral("ids")).toVariant().toStringList(), ids);
    }

    void cloudSaveAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("size limit") << 507 << QByteArray("size_limit_exceeded")
                                    << QStringList{QStringLiteral("Save to cloud/You cannot save due to insufficient My Cloud space.")};
        QTest::newRow("406") << 406 << QByteArray("file_expired")
                             << QStringList{QStringLiteral("Save to cloud/The original file has expired and cannot be loaded.")};
        QTest::newRow("500") << 500 << QByteArray("failed")
                             << QStringList{QStringLiteral("Save to cloud/Failed to save to My Cloud.")};
    }
    void cloudSaveAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        QFETCH(QStringList, boxes);
        auto view = Show();
        QVERIFY(view);
        // Each row answers the save with its own status and error code, and each maps to its own
        // box text.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"), Answer(Response::Error(status, error)));
        MsgBoxRecorder recorder;
        QVector<file_info> files{File(QStringLiteral("f"), 0)};
        view->OnSaveCloudFiles(files);
        // A second click while the first runs sends nothing.
        view->OnSaveCloudFiles(files);
        QTRY_COMPARE(recorder.Texts(), boxes);
        // One request, although the save was started twice.
        QCOMPARE(Count("POST", QStringLiteral("/v3/storage/files/1")), 1);
    }

    void cloudSaveWithoutSessionTells()
    {
        auto view = Show();
        QVERIFY(view);
        // An empty access token means there is no session when the save starts.
        Holvikapi::SetAccessToken(QString());
        MsgBoxRecorder recorder;
        QVector<file_info> files{File(QStringLiteral("f"), 0)};
        view->OnSaveCloudFiles(files);
        // The box appears at once, with no request sent; compared without waiting.
        QCOMPARE(recorder.calls.size(), 1);
        QCOMPARE(recorder.calls.first().text, QStringLiteral("An error occurred while communicating with the server."));
        // Signs in again so the token is set for whatever runs after this test.
        SignIn(service_);
    }

    // ---- Summary of a post number ----

    void summaryIsAskedOnceAndCached()
    {
        auto view = Show();
        QVERIFY(view);
        // The summary answer gives team 1, the author kAnn, len 400 and content with markup.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/55/0"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("team"), 1},
                                                          {QStringLiteral("user"), qint64(kAnn)},
                                                          {QStringLiteral("len"), 400},
                                                          {QStringLiteral("content"), QStringLiteral("<b>x</b> text")}})));
        TagRange tag;
        // The same tag kind that HoverPostNumber looks for, here with the number 55 from post 77's
        // text.
        tag.kind = 3;
        tag.id = 55;
        view->OnTagOver(QPoint(5, 5), tag);
        // The first hover asks the service and shows the tooltip once the answer arrives.
        QTRY_COMPARE(g_tips.size(), 1);
        // The second hover uses the stored summary: a second tooltip appears but no second GET is
        // sent.
        view->OnTagOver(QPoint(6, 5), tag);
        QTRY_COMPARE(g_tips.size(), 2);
        QCOMPARE(Count("GET", QStringLiteral("/v3/feed/summary/55/0")), 1);
        QCOMPARE(view->SummaryText(), QStringLiteral("#55 Ann(Sales) : <b>x</b> text..."));
        // Other people's text goes to the tooltip as typed (the tooltip helper shows it as plain text).
        QCOMPARE(g_tips.last(), QStringLiteral("#55 Ann(Sales) : <b>x</b> text..."));
    }

    void summaryRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("cached");
        // A 404 is remembered, so a second hover asks nothing; a 403 is not, so the second hover
        // asks again.
        QTest::newRow("404") << 404 << QStringLiteral("The post has been deleted.") << true;
        QTest::newRow("403") << 403 << QStringLiteral("You do not have permission.") << false;
    }
    void summaryRefusals()
    {
        QFETCH(int, status);
        QFETCH(QString, tip);
        QFETCH(bool, cached);
        auto view = Show();
        QVERIFY(view);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/55/0"), Answer(Response::Error(status, "refused")));
        TagRange tag;
        tag.kind = 3;
        tag.id = 55;
        view->OnTagOver(QPoint(5, 5), tag);
        QTRY_COMPARE(g_tips.size(), 1);
        QVERIFY(g_tips.first().contains(tip));
        view->OnTagOver(QPoint(5, 5), tag);
        QTRY_COMPARE(g_tips.size(), 2);
        // One request when the refusal was stored, two when it was not.
        QCOMPARE(Count("GET", QStringLiteral("/v3/feed/summary/55/0")), cached ? 1 : 2);
    }

    // A summary still on its way when the page loads again never answers: the post number under
    // the pointer is asked for again afterwards and its tooltip shows.
    void summaryAskedAgainAfterAReload_data()
    {
        // hideParts is passed to ReloadFeed; next is the post the page reloads into.
        QTest::addColumn<bool>("hideParts");
        QTest::addColumn<quint64>("next");
        QTest::newRow("reload") << true << quint64(78);
        QTest::newRow("reload keeping the parts") << false << quint64(78);
        QTest::newRow("another post") << true << quint64(79);
    }
    void summaryAskedAgainAfterAReload()
    {
        QFETCH(bool, hideParts);
        QFETCH(quint64, next);
        // Both posts use the "#{827}" form of a post number, and neither text contains "#55".
        AddPost(service_, 78, 1, QStringLiteral("see #{827} here"));
        AddPost(service_, 79, 1, QStringLiteral("and #{827} again"));
        auto view = Show(78);
        QVERIFY(view);
        Answer held(Response::Json(QJsonObject{{QStringLiteral("team"), 1},
                                               {QStringLiteral("user"), qint64(kAnn)},
                                               {QStringLiteral("len"), 5},
                                               {QStringLiteral("content"), QStringLiteral("never")}}));
        // Only the first summary request is held; the one after the reload is answered normally.
        held.mode = Response::Mode::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/827/0"), held);
        // The guard releases the held request even if a check returns early, so the connection
        // never outlives the test.
        const auto release = qScopeGuard([this] { service_.ReleaseHeld(); });
        QVERIFY(HoverPostNumber(view.get()));
        QTRY_COMPARE(Count("GET", QStringLiteral("/v3/feed/summary/827/0")), 1);
        // Clearing here makes the final count show exactly one new request after the reload.
        service_.ClearRequests();
        view->SetFeedIndex(next);
        view->ReloadFeed(hideParts);
        // Loaded and laid out: the group's rights are asked for last.
        QVERIFY(WaitDetailLoaded(view.get()) && WaitDetailGroup(service_));
        QTRY_VERIFY(view->GetContentsBrowser()->isVisible());
        // The held answer belongs to the old load, so no tooltip has come from it.
        QCOMPARE(g_tips, QStringList());
        QVERIFY(HoverPostNumber(view.get()));
        QTRY_COMPARE(g_tips.size(), 1);
        QVERIFY2(g_tips.first().startsWith(QStringLiteral("#827 ")), qPrintable(g_tips.first()));
        // The tooltip comes from the new answer, not from the held one whose content is "never".
        QVERIFY(!g_tips.first().contains(QStringLiteral("never")));
        QCOMPARE(Count("GET", QStringLiteral("/v3/feed/summary/827/0")), 1);
    }

    // A summary that fails on its way (the service closes the connection or answers with an
    // error) leaves no pending mark either: resting on the number again asks again, beyond the
    // library's own retry of one request.
    void summaryAskedAgainAfterAFailure_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("connection closed") << true;
        QTest::newRow("server error") << false;
    }
    void summaryAskedAgainAfterAFailure()
    {
        QFETCH(bool, closed);
        AddPost(service_, 78, 1, QStringLiteral("see #{827} here"));
        auto view = Show(78);
        QVERIFY(view);
        // Either an error status or a closed connection, chosen by the row.
        Answer failed(Response::Error(500, "failed"));
        if (closed)
            failed.mode = Response::Mode::Close;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/827/0"), failed);
        // Hovers again on every poll. Three requests prove that a later hover asked anew, since
        // the first two could be the first ask and the library's retry.
        const auto hoverAsksAgain = [&] {
            HoverPostNumber(view.get());
            return Count("GET", QStringLiteral("/v3/feed/summary/827/0")) >= 3;
        };
        QTRY_VERIFY_WITH_TIMEOUT(hoverAsksAgain(), 10000);
        // Failed summaries never show a tooltip.
        QCOMPARE(g_tips, QStringList());
    }

    // ---- People windows ----

    void unreadListLeavesOutMeTheAuthorAndReaders()
    {
        // User 103 has read the post.
        SetPost(77, QStringLiteral("reads"), QJsonArray{QJsonObject{{QStringLiteral("user"), 103}, {QStringLiteral("created"), 5}}});
        auto view = Show();
        QVERIFY(view);
        QCOMPARE(view->GetShownFeed().reads.size(), 1);
        QJsonArray members;
        // Of the five members, the current user, the author 104 and reader 103 are left out, which
        // leaves kAnn and 9999: hence "(2)" in the title and two rows.
        for (qint64 user : {qint64(kMe), qint64(104), qint64(103), qint64(kAnn), qint64(9999)})
            members.append(QJsonObject{{QStringLiteral("user"), user}, {QStringLiteral("membertype"), 1}});
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feedgroup/users/701/0"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("users"), members}})));
        view->OnShowFeedUnreadUsers();
        // A second click while the list is loading sends no second request.
        view->OnShowFeedUnreadUsers();
        QTRY_VERIFY(view->GetUnreadView());
        QCOMPARE(Count("GET", QStringLiteral("/v3/feedgroup/users/701/0")), 1);
        FeedPeopleDetailView* unread = view->GetUnreadView();
        QCOMPARE(unread->windowTitle(), QStringLiteral("People who have not read (2)"));
        // The group record's count covers all five members, not only those listed as not having
        // read.
        QCOMPARE(view->GetFeedGroupRecord().usercount, 5u);
        QTRY_VERIFY(unread->isVisible());
        FeedPeopleList* list = unread->GetList(0);
        QCOMPARE(list->count(), 2);
        QCOMPARE(static_cast<FeedPeopleListItem*>(list->item(0))->user_, kAnn);
        QCOMPARE(static_cast<FeedPeopleListItem*>(list->item(1))->user_, quint64(9999));
        QVERIFY(unread->GetHeader()->isHidden());
    }

    // Each tab asks for the pictures of its own visible rows: the first tab once the window rests,
    // the second when it is selected; rows below the visible part are never asked for.
    void peopleTabsAskForTheirVisiblePictures()
    {
        // Clearing the picture cache and the thumbnail folder forces every shown picture to be
        // requested from the file service.
        PixPool::ClearAll();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        QList<people_info> read;
        QList<people_info> unread;
        // Sixty users, 9100 to 9159: the first thirty form the read tab and the rest the unread
        // tab.
        for (quint64 i = 0; i < 60; ++i) {
            user_info user;
            user.team = kTeam;
            user.index = 9100 + i;
            user.name = QStringLiteral("Reader %1").arg(100 + i);
            user.status = QStringLiteral("approval");
            // Pictures are served by the file role, so their requests can be told apart from the
            // Edge requests.
            user.profile_image = service_.BaseUrl(Role::File) + QStringLiteral("/profile/p%1.png").arg(user.index);
            TeamPool::InsertUser(user);
            people_info person;
            person.user = user.index;
            (i < 30 ? read : unread).append(person);
        }
        service_.ClearRequests();
        // Collects the user numbers from the picture requests and sorts them. All numbers have
        // four digits, so text order equals number order and matches the ascending list from
        // visible.
        const auto asked = [this] {
            QStringList users;
            for (const auto& request : service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r80x80/profile/p.*")))
                users << QRegularExpression(QStringLiteral("/p(\\d+)\\.png")).match(QString::fromLatin1(request.target)).captured(1);
            users.sort();
            return users;
        };
        // Lists the rows whose rectangles overlap the viewport, numbered from base.
        const auto visible = [](FeedPeopleList* list, quint64 base) {
            QStringList users;
            for (int row = 0; row < list->count(); ++row) {
                if (list->visualRect(list->model()->index(row, 0)).intersects(list->viewport()->rect()))
                    users << QString::number(base + quint64(row));
            }
            return users;
        };
        FeedPeopleDetailView view(read, unread, kTeam);
        // This size shows more than three and fewer than thirty rows, as the next checks require,
        // so some rows stay below the visible part.
        view.resize(330, 450);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QStringList first = visible(view.GetList(0), 9100);
        QVERIFY(first.size() > 3 && first.size() < 30);
        QTRY_COMPARE_WITH_TIMEOUT(asked(), first, 10000);
        // The rest's requests all back: none for a row below the visible part came later.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(asked(), first);

        service_.ClearRequests();
        // The second tab's rows start at user 9130.
        view.SelectTab(1);
        const QStringList second = visible(view.GetList(1), 9130);
        // Both lists share the window's size, so the same number of rows is visible.
        QCOMPARE(second.size(), first.size());
        QTRY_COMPARE_WITH_TIMEOUT(asked(), second, 10000);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(asked(), second);
    }

    void likersWindowListsTheLikes()
    {
        // Three likes give the "(3)" in the title.
        SetPost(77, QStringLiteral("likes"), QJsonArray{qint64(104), qint64(103), qint64(kAnn)});
        auto view = Show();
        QVERIFY(view);
        view->OnLikeNextButtonClicked();
        QVERIFY(view->GetLikeUsersView());
        QCOMPARE(view->GetLikeUsersView()->windowTitle(), QStringLiteral("People who like this (3)"));
        QPointer<FeedPeopleDetailView> first = view->GetLikeUsersView();
        // A second click closes the first likers window and opens a new one.
        view->OnLikeNextButtonClicked();
        QTRY_VERIFY(!first);
        QVERIFY(view->GetLikeUsersView());
    }

    // ---- Live events and replies ----

    void replyEventsFetchAndDropOtherPosts()
    {
        // Post 78 and its reply 5002 exist so the page can later move to a post with one reply of
        // its own.
        AddReply(77, 5001, 104, QStringLiteral("first"));
        AddPost(service_, 78, 1, QStringLiteral("other"));
        AddReply(78, 5002, 104, QStringLiteral("elsewhere"));
        auto view = Show();
        QVERIFY(view);
        QCOMPARE(view->GetReplyList()->count(), 1);
        // The reply is added to the service first, because the event carries only its number and
        // the page fetches it.
        AddReply(77, 5003, 104, QStringLiteral("second"));
        QSignalSpy changed(view.get(), &FeedDetailView::sig_FeedDataChanged);
        view->OnEventAddReply(5003, false);
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(view->GetReplyList()->count(), 2);
        QCOMPARE(view->GetShownFeed().replycount, 2);
        // A reply of post 77 asked for before the page moved to post 78 never shows there.
        AddReply(77, 5004, 104, QStringLiteral("late"));
        // The fetch of reply 5004 is held until the page has moved to post 78.
        Answer held(Response::Json(QJsonObject{{QStringLiteral("content"), QStringLiteral("late")}}));
        held.mode = Response::Mode::Hold;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/5004"), held);
        view->OnEventAddReply(5004, false);
        // Waits until the fetch is really held before switching posts.
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 5000));
        view->SetFeed(78);
        view->ReloadFeed(true);
        QTRY_VERIFY(view->IsLoaded() && !view->IsLoading());
        // The answer for post 77's reply now arrives at a page showing post 78 and must be
        // dropped.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(view->GetReplyList()->count(), 1);
        QVERIFY(view->GetReplyList()->RowOfReply(5004) < 0);
        QVERIFY(view->GetReplyList()->RowOfReply(5002) >= 0);
        // With the scripts cleared, reloading post 77 fetches reply 5004 normally, giving three
        // replies.
        service_.ClearScripts();
        view->SetFeed(77);
        view->ReloadFeed(true);
        QTRY_VERIFY(view->IsLoaded() && !view->IsLoading());
        QTRY_COMPARE(view->GetReplyList()->count(), 3);
        // The delete event removes the row at once, and the reply count follows.
        view->EventDeleteReply(5003);
        QCOMPARE(view->GetReplyList()->count(), 2);
        QCOMPARE(view->GetShownFeed().replycount, 2);
    }

    void replyDeleteAsksAndRemoves_data()
    {
        QTest::addColumn<quint64>("author");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("boxes");
        const QString question = QStringLiteral("Notice/Are you sure you want to permanently delete this comment?");
        QTest::newRow("mine") << kMe << 204 << QStringList{question};
        QTest::newRow("someone else's") << quint64(104) << 403
                                        << QStringList{question, QStringLiteral("Error/You do not have permission.")};
        QTest::newRow("500") << kMe << 500 << QStringList{question, QStringLiteral("Error/Unknown error occurred.")};
    }
    void replyDeleteAsksAndRemoves()
    {
        QFETCH(quint64, author);
        QFETCH(int, status);
        QFETCH(QStringList, boxes);
        AddReply(77, 5001, author, QStringLiteral("a reply"));
        // Mina Park owns the group: here someone else administers it.
        QJsonObject group = service_.State().Find(QStringLiteral("feedgroups"), qint64(kGroup), QStringLiteral("feedgroup"));
        // Only user 104 administers the group, so the current user has no admin rights over other
        // people's replies.
        group.insert(QStringLiteral("admins"), QJsonArray{104});
        service_.State().Replace(QStringLiteral("feedgroups"), qint64(kGroup), group, QStringLiteral("feedgroup"));
        auto view = Show();
        QVERIFY(view);
        // Only the 500 row is scripted; the other rows rely on the service's own answer for the
        // reply's author.
        if (status == 500)
            service_.Script(Role::Edge, "DELETE", QStringLiteral("/v3/feed/reply/5001"), Answer(Response::Error(status, "no")));
        MsgBoxRecorder recorder;
        recorder.answers << QMessageBox::Yes;
        view->OnReplyDeleteButtonClicked(5001);
        QTRY_COMPARE(Count("DELETE", QStringLiteral("/v3/feed/reply/5001")), 1);
        QTRY_COMPARE(recorder.Texts(), boxes);
        // Only a successful delete removes the row.
        QTRY_COMPARE(view->GetReplyList()->count(), status == 204 ? 0 : 1);
    }

    void replyEditWindowIsSingleAndDisablesThePage()
    {
        AddReply(77, 5001, kMe, QStringLiteral("mine"));
        AddReply(77, 5002, kMe, QStringLiteral("also mine"));
        auto view = Show();
        QVERIFY(view);
        // A copy of the stored reply, passed to open the edit window.
        reply_info first = *view->GetReplyList()->ReplyInfo(5001);
        view->OnReplyModificationButtonClicked(first);
        QPointer<ReplyModificationDlg> dialog = view->GetReplyDlg();
        QVERIFY(dialog);
        // The page under the edit window is disabled while the window is open.
        QVERIFY(!view->GetBaseWidget()->isEnabled());
        // Deleting the reply being edited: two questions, the window goes before the request.
        MsgBoxRecorder recorder;
        // Yes to closing the open window, then Yes to the delete.
        recorder.answers << QMessageBox::Yes << QMessageBox::Yes;
        view->OnReplyDeleteButtonClicked(5001);
        QCOMPARE(recorder.Texts(),
                 (QStringList{QStringLiteral("Notice/There is active window. Close window to continue."),
                              QStringLiteral("Notice/Are you sure you want to permanently delete this comment?")}));
        // The edit window is gone and the page is enabled again before the reply is deleted.
        QTRY_VERIFY(!dialog);
        QVERIFY(view->GetBaseWidget()->isEnabled());
        QTRY_COMPARE(view->GetReplyList()->count(), 1);
    }

    // A reply removed while the "working window" question is open: nothing is written into its
    // gone row, and no edit window opens for it.
    void replyGoneDuringTheQuestionOpensNothing()
    {
        AddReply(77, 5001, kMe, QStringLiteral("mine"));
        AddReply(77, 5002, kMe, QStringLiteral("also mine"));
        auto view = Show();
        QVERIFY(view);
        reply_info first = *view->GetReplyList()->ReplyInfo(5001);
        view->OnReplyModificationButtonClicked(first);
        QPointer<ReplyModificationDlg> dialog = view->GetReplyDlg();
        QVERIFY(dialog);
        QStringList asked;
        // While the question about the open window is open, reply 5002 is deleted by an event; the
        // hook then answers Yes.
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            asked << call.text;
            view->EventDeleteReply(5002);
            return QMessageBox::Yes;
        });
        // The guard removes the hook even if a check fails, so no later box is answered by a hook
        // that touches this view.
        const auto unhook = qScopeGuard([] { MsgBox::SetHookForTest(nullptr); });
        view->OnReplyModificationButtonClicked(*view->GetReplyList()->ReplyInfo(5002));
        // Only the window question was asked; the second edit never reached its own question.
        QCOMPARE(asked.size(), 1);
        QVERIFY(!view->GetReplyList()->ReplyWidget(5002));
        // Yes closed the first edit window, and none opened for the deleted reply.
        QTRY_VERIFY(!dialog);
        QVERIFY(!view->GetReplyDlg());
        QVERIFY(view->GetBaseWidget()->isEnabled());
    }

    void modifyNeedsTheRightToWrite_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("writable");
        QTest::newRow("group not listed") << false << false;
        QTest::newRow("no right to write") << true << false;
        QTest::newRow("writable") << true << true;
    }
    void modifyNeedsTheRightToWrite()
    {
        QFETCH(bool, listed);
        QFETCH(bool, writable);
        SetPost(77, QStringLiteral("user"), qint64(kMe));
        // A listed group carries the row's writable flag. Otherwise host_ keeps the group list it
        // had when init built it.
        if (listed) {
            feedgroups_info group;
            group.team = 1;
            group.feedgroup = kGroup;
            group.groupname = QStringLiteral("Announcements");
            group.writable = writable;
            host_.groups = {group};
        }
        auto view = Show();
        QVERIFY(view);
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        view->OnModificationButtonClicked();
        // An unlisted group and a group without write rights both show the same permission box and
        // open no composer.
        if (!writable) {
            QCOMPARE(boxes.Texts(),
                     QStringList{QStringLiteral("Notice/You don't have permission to write in this group.\nSelect another group.")});
            QVERIFY(!view->GetComposer());
            return;
        }
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Edit/Are you sure you want to edit the post?")});
        QPointer<AddNewFeedDlg> composer = view->GetComposer();
        QVERIFY(composer);
        QVERIFY(composer->isVisible());
        // Asking again raises the open one.
        view->OnModificationButtonClicked();
        QCOMPARE(view->GetComposer(), composer.data());
        QCOMPARE(boxes.calls.size(), 1);
        // Leaving the page with the composer open asks first.
        boxes.answers << QMessageBox::No;
        QVERIFY(!view->ConfirmLeave());
        QCOMPARE(boxes.Texts().last(), QStringLiteral("Notice/There is a work in progress. Do you want to continue?"));
    }

    void numberCopiedToTheClipboard()
    {
        auto view = Show();
        QVERIFY(view);
        // Records tray messages from this point, so the check below sees only the copy notice.
        const AnnouncementLog announced;
        view->OnFeedNumberClicked();
        // The clipboard holds the post number with a leading "#".
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#77"));
        QCOMPARE(announced.calls, QStringList{QStringLiteral("ShowTrayMessage:Notice,The post number has been copied.")});
    }

    void tagsAndHeaderOpenThroughTheHost()
    {
        auto view = Show();
        QVERIFY(view);
        TagRange mention;
        mention.kind = 2;
        mention.id = 103;
        // A kind 2 tag opens user 103's profile. A kind 3 tag for the shown post 77 opens nothing,
        // while 55 opens that post's detail.
        view->OnTagClicked(mention);
        TagRange self;
        self.kind = 3;
        self.id = 77;
        view->OnTagClicked(self);
        TagRange other;
        other.kind = 3;
        other.id = 55;
        view->OnTagClicked(other);
        // The author icon opens user 104's profile, and the group name opens group 701's feed.
        view->OnUserIconClicked();
        view->OnFeedGroupNameClicked();
        // Only the host calls whose names start with "Show" are kept, in the order they were made.
        QCOMPARE(host_.calls.filter(QRegularExpression(QStringLiteral("^Show"))),
                 (QStringList{QStringLiteral("ShowUserProfile:1,103"), QStringLiteral("ShowFeedDetail:55,0,0"),
                              QStringLiteral("ShowUserProfile:1,104"), QStringLiteral("ShowGroupFeed:1,701")}));
    }

private:
    // Loaded by SetUp in initTestCase and kept for the whole run.
    QTranslator english_;
    LocalService service_;
    // Replaced with a fresh host before every test in init.
    RecordingHost host_;
};

// Creates the application and runs each private slot. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFeedDetailActions)
#include "tst_feeddetailactions.moc"
