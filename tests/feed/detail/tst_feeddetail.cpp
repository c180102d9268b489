// The post detail page against the local service: the requests of a load (plain, formatted, with
// a search word), the read notice and the completion signals, failures with their boxes and the
// step back through the history, late answers of an earlier load, the feed group's rights, the
// header's texts and clicks, the picture boxes with the pictures fetched near the visible part.

#include "DetailFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/PaintRecorder.h"
#include "support/ShownToolTip.h"
#include "support/WatchedFolder.h"

#include "feed/compose/AddNewFeedDlg.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedContentsBrowser.h"
#include "feed/detail/FeedDetailScrollArea.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedFileListItem.h"
#include "feed/detail/FeedFileListItemDelegate.h"
#include "feed/pages/RecentFeedWidget.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPixmap.h"
#include "image/FeedImageViewer.h"
#include "image/PixPool.h"
#include "platform/DesktopShell.h"
#include "transfer/FileDownloadDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QTcpServer>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

using namespace DetailFixture;

// Each private slot is one test case run in declaration order. The fields are shared across tests:
// init starts each test from a reset service and a fresh host, and cleanupTestCase stops the
// service after the last test.
class TestFeedDetail : public QObject
{
    Q_OBJECT

private:
    // A view on its own (no feed tab), shown at 606 x 700.
    std::unique_ptr<FeedDetailView> MakeView(quint64 feed) { return MakeDetailView(feed, &host_); }
    // Takes a raw pointer so it serves both the views this class owns and the tab's own detail
    // view.
    static bool WaitLoaded(FeedDetailView* view) { return WaitDetailLoaded(view); }
    // Hands the fixture's group wait the test's own service, so the tests can call it with no
    // arguments.
    bool WaitGroup() { return WaitDetailGroup(service_); }

    // A rest of the page passes with what it shows now (its report of the visible part, 500 ms
    // after the wait started), and what that report asked for comes back.
    static bool PageRested(FeedDetailView* view)
    {
        // The spy is made before the timer starts, so a report that comes soon after the start is
        // still counted.
        QSignalSpy rested(view->GetScrollArea(), &FeedDetailScrollArea::sig_ScrollVisibleRect);
        view->GetScrollArea()->StartVisibleRectTimer();
        // The && stops early: if no report comes within 10 s (scaled by TimeFactor), the helper
        // returns false without waiting for the answers.
        return rested.wait(10000 * TimeFactor()) && WaitForRequestsBack();
    }

    // Post 77 with `count` pictures named prefix0, prefix1...; the page shown with its boxes laid out.
    std::unique_ptr<FeedDetailView> ShowPictures(const QString& prefix, int count)
    {
        QVector<QJsonObject> files;
        // Each file is typed "image", so each one gets a picture box. With prefix "q" and count 3
        // the ids are q0, q1 and q2, which the tests later use with Thumb and IsThumbPending.
        for (int i = 0; i < count; ++i)
            files << FileJson(service_, prefix + QString::number(i), QStringLiteral("image"));
        // Every picture test reuses post id 77, which the reset in init frees up between tests.
        AddPost(service_, 77, 1, QStringLiteral("pictures"), files);
        auto view = MakeView(77);
        view->show();
        // The box count is checked only after the load has passed. Either failure returns nullptr,
        // which callers catch with QVERIFY(view), so the test stops before it touches a page that
        // is not ready.
        if (!WaitLoaded(view.get()) ||
            !LocalService::SpinUntil([&] { return view->GetImageBoxes().size() == count; }, 5000))
            return nullptr;
        return view;
    }

    // A file row's record: a live file unless the owner is gone.
    static file_info FileRow(const QString& id, const QString& name, quint64 owner = 104)
    {
        file_info file;
        file.id = id;
        // The tests vary only the owner: 104 by default, and kAllOnesId for the rows they treat as
        // deleted.
        file.owner = owner;
        file.name = name;
        return file;
    }

    // The page's attachment list (header row, check boxes) with `files`, shown 400 px wide.
    static bool ShowFileList(FeedFileList& list, const QVector<file_info>& files)
    {
        list.SetHeaderVisible(true);
        list.SetCheckBoxVisible(true);
        for (const file_info& file : files)
            list.AddFile(file);
        // Sizing the list to GetListHeight lets every row show without scrolling. Row 0 is the
        // header row, so the first file sits at Item(1) and model row 1.
        list.resize(400, list.GetListHeight());
        list.show();
        return QTest::qWaitForWindowExposed(&list);
    }

    // The centre colour of the picture a reply row paints in its picture square; 0 without one.
    static QRgb RowPictureColour(DetailReplyItemWidget* row)
    {
        // PaintRecorder keeps every draw call the render makes, sized to the row. So what the row
        // would paint can be read back without grabbing the screen.
        PaintRecorder log(row->size());
        row->render(&log);
        // render starts at the row's origin, so the button's geometry and the recorded targets
        // share one coordinate system.
        const QRectF square = row->ImageButton()->geometry();
        for (const Painted::Picture& picture : log.painted.pictures) {
            // Only a picture whose target centre falls inside the square counts. Other pictures
            // the row paints are skipped.
            if (square.contains(picture.target.center())) {
                const QImage image = picture.pixmap.toImage();
                // A 500 x 500 picture is sampled at (250, 250).
                return image.pixel(image.width() / 2, image.height() / 2);
            }
        }
        // Callers poll until this matches a served colour, so 0 only keeps them waiting.
        return 0;
    }

    // The global cursor is moved to each event's point, so code that reads QCursor::pos sees the
    // same spot as the event. Different press and release points make a drag instead of a click.
    void ClickAt(QWidget* widget, const QPoint& press, const QPoint& release)
    {
        QCursor::setPos(widget->mapToGlobal(press));
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, press);
        QCursor::setPos(widget->mapToGlobal(release));
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, release);
    }

private slots:
    // Runs once before all tests: translations, the local service, a user config, and the
    // metatypes.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-detail@vrel.example"));
        // Registration lets QSignalSpy store Feed and ImgRect signal arguments, which the tests
        // read back with value<Feed>() and the box lists.
        qRegisterMetaType<Feed>();
        qRegisterMetaType<ImgRect>();
    }

    // Runs before every test, so scripts, requests and state left by one test never reach the
    // next.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        // A fresh RecordingHost drops the calls recorded by earlier tests, because several tests
        // filter host_.calls by name. authorButtons overrides me afterwards.
        host_ = RecordingHost();
        host_.me = kMe;
    }

    // Runs once after the last test; the service lives for the whole run.
    void cleanupTestCase() { service_.Stop(); }

    // ---- Loading ----

    void loadRequests_data()
    {
        // Each row gives the post type, the search word, the edition, and the exact ordered list
        // of feed requests that the load must make.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QStringList>("requests");
        // The expected paths use a literal v3, while the filter in the test body accepts any
        // version number.
        const QString feed = QStringLiteral("/v3/feed/77");
        const QString group = QStringLiteral("/v3/feedgroup/701");
        QTest::newRow("plain") << 1 << QString() << 0 << QStringList{feed, group};
        // A type 2 post adds a markup request between the post and its group.
        QTest::newRow("formatted") << 2 << QString() << 0
                                   << QStringList{feed, QStringLiteral("/v3/feed/markup/77"), group};
        // The search word is appended to the post path with its space percent-encoded: "a b"
        // becomes /a%20b.
        QTest::newRow("search word") << 1 << QStringLiteral("a b") << 0 << QStringList{feed + QStringLiteral("/a%20b"), group};
        // With edition 2 the same word is not appended, and the plain post path is requested.
        QTest::newRow("search word, edition 2") << 1 << QStringLiteral("a b") << 2 << QStringList{feed, group};
    }
    void loadRequests()
    {
        QFETCH(int, type);
        QFETCH(QString, highlight);
        QFETCH(int, edition);
        QFETCH(QStringList, requests);
        // The edition is a global singleton, so it is set before the view exists and reset to 0
        // right after the waits. The reset comes before any QCOMPARE, so a failing check cannot
        // return early and leave edition 2 for later tests.
        EditionConfig::GetInstance()->editionType_ = edition;
        AddPost(service_, 77, type, type == 2 ? QStringLiteral("<b>bold</b> text") : QStringLiteral("a b c"));
        auto view = MakeView(77);
        // The highlight is set before the view is shown, so the load that follows has it.
        view->SetHighlightText(highlight);
        // All three spies exist before show, so they catch the signals of this one load.
        QSignalSpy read(view.get(), &FeedDetailView::sig_NotifyFeedRead);
        QSignalSpy complete(view.get(), &FeedDetailView::sig_loadComplete);
        QSignalSpy changed(view.get(), &FeedDetailView::sig_FeedDataChanged);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(WaitGroup());
        EditionConfig::GetInstance()->editionType_ = 0;
        // EdgeGets keeps the order of the requests, so this checks both which requests were made
        // and their sequence.
        QCOMPARE(EdgeGets(service_, QStringLiteral("/v[0-9]+/feed.*")), requests);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.at(0).at(0).toULongLong(), 77ull);
        QCOMPARE(complete.size(), 1);
        QCOMPARE(changed.size(), 1);  // nothing missing: no replies, likes or files
        const QString html = view->GetShownFeed().content;
        if (type == 2) {
            // Formatted content is stored with a leading style block that zeroes paragraph
            // margins. The browser then shows the rendered text, "bold text", without the tags.
            QVERIFY(html.startsWith(QStringLiteral("<style type=\"text/css\"> p { margin:0 } </style>")));
            QCOMPARE(view->GetContentsBrowser()->document()->toPlainText(), QStringLiteral("bold text"));
        }
        QVERIFY(view->GetContentsBrowser()->isVisible());
    }

    // Runs inside a real feed tab, where a reload takes a different path than the first load.
    void secondLoadReloadsTheRowInsteadOfCompleting()
    {
        TabHost* host = nullptr;
        qint64 now = 100000;
        auto tab = MakeTab(&host, &now);
        tab->show();
        // The tab must have the post in its list before the page is opened for it.
        QVERIFY(LocalService::SpinUntil([&] { return tab->GetNewsFeed()->FindFeed(826) != nullptr; }, 10000));
        tab->ShowFeedDetail(826, 0, false);
        FeedDetailView* view = tab->GetDetailView();
        // The spies are attached right after ShowFeedDetail, before the first load finishes, so
        // that load's signals are counted.
        QSignalSpy complete(view, &FeedDetailView::sig_loadComplete);
        QSignalSpy read(view, &FeedDetailView::sig_NotifyFeedRead);
        QVERIFY(WaitLoaded(view));
        QCOMPARE(tab->GetCurrentPageKind(), int(MainFeedWidget::kDetailPage));
        // The first load has not fetched this row path yet; the check below expects exactly one
        // fetch after the reload.
        QCOMPARE(EdgeGets(service_, QStringLiteral("/v[0-9]+/feeds/1/2/825.*")).size(), 0);
        view->ReloadFeed(true);
        QVERIFY(WaitLoaded(view));
        // Completion is signalled only by the first load, while the read notice comes from both
        // loads (2).
        QCOMPARE(complete.size(), 1);
        QCOMPARE(read.size(), 2);
        // The second load has the tab fetch the post's row again, but not the page a third time.
        QVERIFY(LocalService::SpinUntil(
            [&] { return EdgeGets(service_, QStringLiteral("/v[0-9]+/feeds/1/2/825.*")).size() == 1; }, 10000));
        QVERIFY(WaitForRequestsBack());
        // The post itself was fetched once per load, so twice in total.
        QCOMPARE(EdgeGets(service_, QStringLiteral("/v[0-9]+/feed/826")).size(), 2);
    }

    // An edit opened from the page reports a saved change to the feed tab, which fetches the post
    // again for the page.
    void editFromThePageTellsTheFeedTab()
    {
        TabHost* host = nullptr;
        qint64 now = 100000;
        auto tab = MakeTab(&host, &now);
        tab->show();
        QVERIFY(LocalService::SpinUntil([&] { return tab->GetNewsFeed()->FindFeed(826) != nullptr; }, 10000));
        tab->ShowFeedDetail(826, 0, false);
        FeedDetailView* view = tab->GetDetailView();
        QVERIFY(WaitLoaded(view));
        // The host is given a writable record for the view's own group before the modification
        // button is pressed.
        feedgroups_info group;
        group.team = 1;
        group.feedgroup = view->GetFeedGroupIndex();
        group.writable = true;
        host->groups = {group};
        MsgBoxRecorder boxes;
        // Any box the modification raises is answered Yes.
        boxes.answers << QMessageBox::Yes;
        view->OnModificationButtonClicked();
        QPointer<AddNewFeedDlg> composer = view->GetComposer();
        QVERIFY(composer);
        // Clearing the requests means the wait below sees only the fetch triggered by the saved
        // change.
        service_.ClearRequests();
        // Emitting sig_PutFeed stands in for the composer's save, and carries the post id 826.
        emit composer->sig_PutFeed(826);
        QVERIFY(LocalService::SpinUntil(
            [&] { return EdgeGets(service_, QStringLiteral("/v[0-9]+/feed/826")).size() == 1; }, 10000));
        delete composer.data();
    }

    void postWithRepliesReportsItsDataOnce()
    {
        // 802 has replies: the first load still tells the lists the whole post.
        auto view = MakeView(802);
        QSignalSpy changed(view.get(), &FeedDetailView::sig_FeedDataChanged);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        // Post 802 must really have reply rows, or the single-signal check below would prove
        // nothing.
        QVERIFY(view->GetReplyList()->count() > 0);
        QCOMPARE(changed.size(), 1);
        // The one data report already carries the full reply count, equal to the rows shown.
        QCOMPARE(changed.at(0).at(0).value<Feed>().replycount, view->GetReplyList()->count());
        // The comment button counts them.
        QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("replyButton_"))->text(),
                 QStringLiteral("Comment %1").arg(view->GetReplyList()->count()));
    }

    void nothingIsSentWithoutIdOrToken_data()
    {
        QTest::addColumn<quint64>("feed");
        QTest::addColumn<bool>("signedIn");
        // The rows cover an id of 0 while signed in, and a real id with no access token.
        QTest::newRow("id 0") << quint64(0) << true;
        QTest::newRow("no token") << quint64(826) << false;
    }
    void nothingIsSentWithoutIdOrToken()
    {
        QFETCH(quint64, feed);
        QFETCH(bool, signedIn);
        // Clearing the token stands for a signed-out state.
        if (!signedIn)
            Holvikapi::SetAccessToken(QString());
        MsgBoxRecorder boxes;
        auto view = MakeView(feed);
        // The return value differs between the rows: 0 for id 0, and the id itself (826) when the
        // token is missing.
        QCOMPARE(view->ReloadFeed(true), signedIn ? quint64(0) : feed);
        view->show();
        // No request reaches the edge role for 300 ms after show, and no box appears either.
        QVERIFY(NothingReached(service_, LocalService::Role::Edge, 300));
        QVERIFY(boxes.calls.isEmpty());
    }

    // ---- Failures ----

    void failuresStepBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<QString>("text");
        // Each HTTP status maps to the one box text the recorder must capture.
        QTest::newRow("403") << 403 << false << QStringLiteral("Error/You do not have permission.");
        QTest::newRow("404") << 404 << false << QStringLiteral("Error/The post has been deleted.");
        QTest::newRow("500") << 500 << false << QStringLiteral("Error/Unknown error occurred.");
        QTest::newRow("markup 404") << 404 << true << QStringLiteral("Error/The post has been deleted.");
    }
    void failuresStepBack()
    {
        QFETCH(int, status);
        QFETCH(bool, markup);
        QFETCH(QString, text);
        // In the markup row, post 77 is made formatted so that its failure comes from the markup
        // request.
        AddPost(service_, 77, markup ? 2 : 1, QStringLiteral("seventy-seven"));
        MsgBoxRecorder boxes;
        TabHost* host = nullptr;
        qint64 now = 100000;
        auto tab = MakeTab(&host, &now);
        tab->show();
        // Post 826 is opened first so the history holds a post to step back to.
        tab->ShowFeedDetail(826, 0, false);
        FeedDetailView* view = tab->GetDetailView();
        QVERIFY(WaitLoaded(view));
        // The failure is scripted only after 826 has loaded. In the markup row only the markup
        // path fails, so the plain post request still succeeds.
        service_.Script(LocalService::Role::Edge, "GET",
                        markup ? QStringLiteral("/v[0-9]+/feed/markup/77") : QStringLiteral("/v[0-9]+/feed/77"),
                        Answer(Response::Error(status, "failed")));
        // Clearing the requests lets the last check see that 826 was fetched again after the
        // failure.
        service_.ClearRequests();
        tab->ShowFeedDetail(77, 0, false);
        // Right after the call, the history holds both posts, because the failure has not been
        // answered yet.
        QCOMPARE(tab->GetDetailHistory(), (QVector<quint64>{826, 77}));
        QVERIFY(LocalService::SpinUntil([&] { return !boxes.calls.isEmpty(); }, 10000));
        QCOMPARE(boxes.Texts(), QStringList{text});
        // Back to the previous post of the history, loaded again; the page stays open.
        QVERIFY(LocalService::SpinUntil([&] { return view->GetFeed() == 826 && view->IsLoaded(); }, 10000));
        QVERIFY(WaitLoaded(view));
        QCOMPARE(tab->GetDetailView(), view);
        // The failed post is dropped from the history.
        QCOMPARE(tab->GetDetailHistory(), QVector<quint64>{826});
        QVERIFY(EdgeGets(service_).contains(QStringLiteral("/v3/feed/826")));
    }

    void failureWithoutHistoryClosesThePage()
    {
        MsgBoxRecorder boxes;
        TabHost* host = nullptr;
        qint64 now = 100000;
        auto tab = MakeTab(&host, &now);
        tab->show();
        // Post id 99999 was never added to the service, so the answer is the deleted-post box.
        // With no earlier post to return to, the page closes.
        tab->ShowFeedDetail(99999, 0, false);
        QVERIFY(LocalService::SpinUntil([&] { return !tab->GetDetailView(); }, 10000));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/The post has been deleted.")});
    }

    void signingOutWhileTheBoxIsOpenCrashesNothing()
    {
        TabHost* host = nullptr;
        qint64 now = 100000;
        auto tab = MakeTab(&host, &now);
        tab->show();
        bool asked = false;
        // The tab (and the page with it) goes while the box is up.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            asked = true;
            tab.reset();
            return QMessageBox::Ok;
        });
        // The 500 answer on the post is what raises the box.
        service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/826"),
                        Answer(Response::Error(500, "failed")));
        tab->ShowFeedDetail(826, 0, false);
        QVERIFY(LocalService::SpinUntil([&] { return asked; }, 10000));
        // The hook is removed before any further check, so boxes later in the run are handled
        // normally again.
        MsgBox::SetHookForTest(nullptr);
        // What the page had under way when it went comes back to nothing.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(!tab);
    }

    void lateAnswerOfAnEarlierLoadIsDropped()
    {
        Answer held(Response::Json(QJsonObject{{QStringLiteral("content"), QStringLiteral("never shown")}}));
        // Hold keeps the answer until ReleaseHeld, so the first load stays unanswered while the
        // second load runs.
        held.mode = Response::Mode::Hold;
        service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/826"), held);
        auto view = MakeView(826);
        view->show();
        // The switch to 827 happens only once the old request is really held at the service.
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 10000));
        view->SetFeedIndex(827);
        view->ReloadFeed(true);
        QVERIFY(WaitLoaded(view.get()));
        // The old answer is released only after 827 has loaded, so it arrives late.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(view->GetFeed(), quint64(827));
        QVERIFY(view->GetShownFeed().content.contains(QStringLiteral("guide the tour")));
        QVERIFY(view->GetContentsBrowser()->document()->toPlainText().contains(QStringLiteral("guide the tour")));
        // The late answer for 826 must not start a markup request of its own.
        for (const QString& target : EdgeGets(service_, QStringLiteral("/v[0-9]+/feed(group)?/.*")))
            QVERIFY2(!target.contains(QStringLiteral("markup/826")), qPrintable(target));
    }

    // ---- The feed group's rights ----

    void groupRights_data()
    {
        QTest::addColumn<int>("replywrite");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("enabled");
        // The row names stand as written. The value 2 enables replying, 1 disables it, and a
        // failed group request disables it as well.
        QTest::newRow("replywrite 1") << 2 << false << true;
        QTest::newRow("replywrite 0") << 1 << false << false;
        QTest::newRow("error") << 2 << true << false;
    }
    void groupRights()
    {
        QFETCH(int, replywrite);
        QFETCH(bool, fails);
        QFETCH(bool, enabled);
        // QJsonArray and QJsonObject hand out copies, so the edited group is put back with replace
        // and the array is inserted again.
        service_.State().Update([&](QJsonObject& data) {
            QJsonArray groups = data.value(QStringLiteral("feedgroups")).toArray();
            for (int i = 0; i < groups.size(); ++i) {
                QJsonObject group = groups.at(i).toObject();
                // Only the record of the page's group (kGroup) gets the setting.
                if (group.value(QStringLiteral("feedgroup")).toInt() == int(kGroup)) {
                    group.insert(QStringLiteral("settings"), QJsonObject{{QStringLiteral("replywrite"), replywrite}});
                    groups.replace(i, group);
                }
            }
            data.insert(QStringLiteral("feedgroups"), groups);
        });
        if (fails)
            service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/701"),
                            Answer(Response::Error(500, "failed")));
        auto view = MakeView(826);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(WaitGroup());
        if (fails) {
            QVERIFY(WaitForRequestsBack());
            // When the group request fails, the host is never given a new count.
            QVERIFY(host_.calls.filter(QStringLiteral("SetNewFeedCount")).isEmpty());
        } else {
            // On a timeout, the message prints all host calls to show what came instead.
            QVERIFY2(LocalService::SpinUntil([&] { return !host_.calls.filter(QStringLiteral("SetNewFeedCount:701")).isEmpty(); },
                                             10000), qPrintable(host_.calls.join(QLatin1Char(' '))));
            // The alert update must come exactly once, for group 701.
            QCOMPARE(host_.calls.filter(QStringLiteral("UpdateFeedGroupAlert")),
                     QStringList{QStringLiteral("UpdateFeedGroupAlert:701")});
        }
        // The reply edit, the register button and the stored record must agree on the right.
        QCOMPARE(view->GetReplyInput()->GetEdit()->isEnabled(), enabled);
        QCOMPARE(view->GetReplyInput()->GetRegistButton()->isEnabled(), enabled);
        QCOMPARE(view->GetFeedGroupRecord().replywrite, enabled);
    }

    void searchViewMode()
    {
        AddPost(service_, 77, 1, QStringLiteral("find the word here"));
        auto view = MakeView(77);
        // View mode 1 hides the title, the reply input and the author buttons, and only disables
        // like and watch.
        view->SetViewMode(1);
        view->SetHighlightText(QStringLiteral("word"));
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("titleWidget_"))->isVisible());
        QVERIFY(!view->GetReplyInput()->isVisible());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("deleteButton_"))->isVisible());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("modificationButton_"))->isVisible());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("likeButton_"))->isEnabled());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("watchButton_"))->isEnabled());
        QTextCursor hit = view->GetContentsBrowser()->document()->find(QStringLiteral("word"));
        QVERIFY(!hit.isNull());
        // QTextCursor::charFormat returns the format of the character before the cursor. Moving
        // one past selectionStart therefore reads the hit's first character.
        hit.setPosition(hit.selectionStart() + 1);
        // 75 is QFont::Bold on Qt's 0 to 99 weight scale.
        QCOMPARE(hit.charFormat().fontWeight(), 75);
        QCOMPARE(hit.charFormat().background().color(), QColor(255, 222, 127));
    }

    // Return in the search field walks the text's hits, then the replies' hits, then the text
    // again; a text hit is bold on green until the next step or the search closes; a word only in
    // replies goes to the first reply hit at once.
    void searchWalksTextThenReplies()
    {
        // The two hits in the text start at 0 and 10: "alpha " takes 6 characters and "one " takes
        // 4.
        AddPost(service_, 77, 1, QStringLiteral("alpha one alpha"));
        // Each reply gets the next id (5101, 5102, 5103) and is its own parent. Only the second
        // and third replies contain the word.
        int reply = 5100;
        for (const QString& text : {QStringLiteral("no hit here"), QStringLiteral("x alpha"), QStringLiteral("gamma alpha")})
            service_.State().Append(QStringLiteral("replies"),
                                    QJsonObject{{QStringLiteral("reply"), ++reply},
                                                {QStringLiteral("feed"), 77},
                                                {QStringLiteral("parent"), reply},
                                                {QStringLiteral("user"), 104},
                                                {QStringLiteral("content"), text},
                                                {QStringLiteral("len"), text.size()},
                                                {QStringLiteral("created"), 1765602200},
                                                {QStringLiteral("tagusers"), QString()},
                                                {QStringLiteral("tagfeeds"), QString()},
                                                {QStringLiteral("likes"), QJsonArray()},
                                                {QStringLiteral("files"), QJsonArray()}});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QTRY_COMPARE(view->GetReplyList()->count(), 3);
        // A missing row returns -2 rather than -1, so it cannot be mistaken for SearchReplyRow's
        // "no row" value and fails the check below.
        const auto rowOf = [&](const QString& text) {
            for (int row = 0; row < view->GetReplyList()->count(); ++row) {
                if (static_cast<DetailReplyItem*>(view->GetReplyList()->item(row))->Reply().content == text)
                    return row;
            }
            return -2;
        };
        const int x = rowOf(QStringLiteral("x alpha"));
        const int gamma = rowOf(QStringLiteral("gamma alpha"));
        QVERIFY(x >= 0 && gamma >= 0);
        // The text is set only when the word changes. Repeated steps then press Return on the same
        // search and walk on to its next hit.
        const auto step = [&](const QString& word) {
            view->ShowSearch();
            if (view->GetSearchEdit()->text() != word)
                view->GetSearchEdit()->setText(word);
            QTest::keyClick(view->GetSearchEdit(), Qt::Key_Return);
        };
        const auto format = [&](int position) {
            QTextCursor at(view->GetContentsBrowser()->document());
            at.setPosition(position + 1);
            return at.charFormat();
        };
        // The walk's mark is bold on (0, 222, 127), which differs from the view mode highlight
        // colour checked in searchViewMode.
        const auto marked = [&](int position) {
            const QTextCharFormat shown = format(position);
            return shown.fontWeight() == 75 && shown.background().color() == QColor(0, 222, 127);
        };

        // Only in a reply: the first Return goes there.
        step(QStringLiteral("gamma"));
        // A word found only in replies skips the text: there is no text hit, and the row is set at
        // once.
        QVERIFY(view->SearchHit().isNull());
        QCOMPARE(view->SearchReplyRow(), gamma);
        view->CloseSearch();
        QCOMPARE(view->SearchReplyRow(), -1);

        step(QStringLiteral("alpha"));
        QCOMPARE(view->SearchHit().selectionStart(), 0);
        QVERIFY(marked(0));
        step(QStringLiteral("alpha"));
        QCOMPARE(view->SearchHit().selectionStart(), 10);
        QVERIFY(marked(10));
        QVERIFY(!marked(0));
        // The third Return leaves the text. The mark on position 10 is cleared, and the reply
        // nearer the top of the list comes first.
        step(QStringLiteral("alpha"));
        QVERIFY(view->SearchHit().isNull());
        QVERIFY(!marked(10));
        QCOMPARE(view->SearchReplyRow(), qMin(x, gamma));
        step(QStringLiteral("alpha"));
        QCOMPARE(view->SearchReplyRow(), qMax(x, gamma));
        // Past the last reply hit: the text's first hit again.
        step(QStringLiteral("alpha"));
        QCOMPARE(view->SearchReplyRow(), -1);
        QCOMPARE(view->SearchHit().selectionStart(), 0);
        QVERIFY(marked(0));
        // Closing the search clears both the mark and the hit.
        view->CloseSearch();
        QVERIFY(!marked(0));
        QVERIFY(view->SearchHit().isNull());
    }

    // ---- Header ----

    void headerTexts_data()
    {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("unread");
        // The table fixes 6 unread for 10 members and 3 readers, one below members minus readers.
        // With 3 members and 3 readers there is no unread text at all.
        QTest::newRow("10 members, 3 read") << 10 << 3 << QStringLiteral("3 people read") << QStringLiteral("6 people have not read");
        QTest::newRow("3 members, 3 read") << 3 << 3 << QStringLiteral("3 people read") << QString();
    }
    void headerTexts()
    {
        QFETCH(int, members);
        QFETCH(int, reads);
        QFETCH(QString, read);
        QFETCH(QString, unread);
        service_.State().Update([&](QJsonObject& data) {
            QJsonArray groups = data.value(QStringLiteral("feedgroups")).toArray();
            for (int i = 0; i < groups.size(); ++i) {
                QJsonObject group = groups.at(i).toObject();
                if (group.value(QStringLiteral("feedgroup")).toInt() == int(kGroup)) {
                    // The members are 101 plus 201 onwards. For 10 members that is 101 and 201 to
                    // 209, ten ids in all.
                    QJsonArray users{101};
                    for (int u = 1; u < members; ++u)
                        users.append(200 + u);
                    group.insert(QStringLiteral("users"), users);
                    groups.replace(i, group);
                }
            }
            data.insert(QStringLiteral("feedgroups"), groups);
        });
        QJsonArray readers;
        for (int r = 0; r < reads; ++r)
            readers.append(300 + r);
        // The readers are 300 onwards. The last list holds two ids, matching the "Like 2" label
        // checked below.
        AddPost(service_, 77, 1, QStringLiteral("text"), {}, readers, QJsonArray{102, 103});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(WaitGroup());
        // The group record arrives after the post, so the test waits until its user count matches
        // before the texts are read.
        QVERIFY(LocalService::SpinUntil([&] { return view->GetFeedGroupRecord().usercount == uint(members); }, 10000));
        // The header is repainted before its texts and, later, its rects are read.
        view->GetHeader()->repaint();
        QCOMPARE(view->GetReadText(), read);
        QCOMPARE(view->GetUnreadText(), unread);
        QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("likeButton_"))->text(), QStringLiteral("Like 2"));
        QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("replyButton_"))->text(), QStringLiteral("Comment 0"));
        QCOMPARE(view->findChild<QPushButton*>(QStringLiteral("numberButton_"))->text(), QStringLiteral("#77"));
        // Each button's picture stands at its left, before its label, not over it.
        for (const char* name : {"likeButton_", "replyButton_", "numberButton_"}) {
            auto* button = view->findChild<QSkinButton*>(QLatin1String(name));
            PaintRecorder log(button->size());
            button->render(&log);
            QVERIFY2(log.painted.pictures.size() == 1 && !log.painted.texts.isEmpty(), name);
            const QRectF picture = log.painted.pictures.first().target;
            QVERIFY2(picture.left() <= 2 && picture.width() == 16, name);
            for (const Painted::Text& text : log.painted.texts)
                QVERIFY2(picture.right() < text.box.left(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), text.text)));
        }
        // Not the author, not removable.
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("modificationButton_"))->isVisible());
        QVERIFY(!view->findChild<QWidget*>(QStringLiteral("deleteButton_"))->isVisible());
    }

    // The header's relative time ages while the page stays open, as the replies' times do.
    void headerTimeAges()
    {
        // The value is static because a lambda without captures cannot capture a local. Such a
        // lambda can still read a static.
        static QDateTime now;
        now = QDateTime::fromSecsSinceEpoch(1765602100 + 19);
        CommonUtil::SetClockForTest([] { return now; });
        AddPost(service_, 77, 1, QStringLiteral("text"));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        view->GetHeader()->repaint();
        const QString first = view->GetTimeText();
        QCOMPARE(first, CommonUtil::FormatRelativeTime(uint(1765602100)));
        // While the page is shown, its header clock ticks every 10000 ms.
        QVERIFY(view->GetHeaderClock()->isActive());
        QCOMPARE(view->GetHeaderClock()->interval(), 10000);
        now = now.addSecs(120);
        // After the clock is moved 120 s forward, the interval is cut to 20 ms, so the next tick
        // does not take 10 s.
        view->GetHeaderClock()->setInterval(20);
        QTRY_VERIFY(view->GetTimeText() != first);
        // The new text is formatted from the moved clock, so it must equal a fresh
        // FormatRelativeTime of the same time.
        QCOMPARE(view->GetTimeText(), CommonUtil::FormatRelativeTime(uint(1765602100)));
        view->hide();
        // Hiding the page stops its header clock.
        QVERIFY(!view->GetHeaderClock()->isActive());
        // The real clock is put back for the tests that follow.
        CommonUtil::SetClockForTest(nullptr);
    }

    // Mentions of people in the post's tag list look active (bold blue), anyone else's grey.
    void mentionsOutsideTheTagListAreGrey()
    {
        AddPost(service_, 77, 1, QStringLiteral("@{103,Ben} and @{105,Cleo}"));
        QJsonObject post = service_.State().Find(QStringLiteral("posts"), qint64(77), QStringLiteral("feed"));
        // Only the first mention's id is in the tag list; the second is not.
        post.insert(QStringLiteral("tagusers"), QStringLiteral("103"));
        service_.State().Replace(QStringLiteral("posts"), qint64(77), post, QStringLiteral("feed"));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QTextDocument* document = view->GetContentsBrowser()->document();
        // The mention markup is rendered as the bare names.
        QCOMPARE(document->toPlainText(), QStringLiteral("Ben and Cleo"));
        const auto formatAt = [document](int position) {
            QTextCursor cursor(document);
            cursor.setPosition(position + 1);
            return cursor.charFormat();
        };
        // Position 1 lies inside the first name. The first name takes 3 characters and " and "
        // takes 5, so position 9 is the second name's second letter.
        QCOMPARE(formatAt(1).foreground().color(), QColor(0, 168, 255));
        QCOMPARE(formatAt(1).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(9).foreground().color(), QColor(150, 150, 150));
        QCOMPARE(formatAt(9).fontWeight(), int(QFont::Bold));
    }

    // A long name and department are shortened with "…" before the buttons at the top right.
    void longAuthorLineIsShortened()
    {
        // The pool's user record is changed in place, so the header reads the long texts.
        user_info* ann = TeamPool::GetUser(kTeam, kAnn);
        QVERIFY(ann);
        const QString name = ann->name;
        ann->name = QStringLiteral("Annabel Leonora Winterbourne-Castellanos de la Vega y Montenegro");
        ann->department.name = QStringLiteral("International Sales and Partner Relations, Northern Region");
        AddPost(service_, 77, 1, QStringLiteral("text"));
        QJsonObject post = service_.State().Find(QStringLiteral("posts"), qint64(77), QStringLiteral("feed"));
        post.insert(QStringLiteral("user"), qint64(kAnn));
        service_.State().Replace(QStringLiteral("posts"), qint64(77), post, QStringLiteral("feed"));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(WaitGroup());
        QWidget* header = view->GetHeader();
        PaintRecorder log(header->size());
        header->render(&log);
        // The name is set back right after the render, before any check can return early.
        ann->name = name;
        ann->department.name = QStringLiteral("Sales");
        // The limit is the header width minus the two author buttons that sit at its top right.
        const int limit = header->width() - view->findChild<QWidget*>(QStringLiteral("deleteButton_"))->width() -
                          view->findChild<QWidget*>(QStringLiteral("modificationButton_"))->width();
        bool shortened = false;
        for (const Painted::Text& text : log.painted.texts) {
            QVERIFY2(text.box.right() <= limit, qPrintable(text.text));
            // The author name counts as shortened when a painted text starts with its first word
            // and ends with U+2026.
            shortened = shortened || (text.text.startsWith(QStringLiteral("Annabel")) && text.text.endsWith(QChar(0x2026)));
        }
        QVERIFY(shortened);
    }

    // The like, comment and number buttons show their whole picture from the feed sprite (the
    // like button its normal frame, the first of four), at the left of the button.
    void likeBarShowsItsPictures()
    {
        AddPost(service_, 77, 1, QStringLiteral("text"));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        // The cursor is moved off the view, so no button is under it when grabbed.
        QCursor::setPos(view->mapToGlobal(QPoint(-100, -100)));
        const QString sprite = QStringLiteral(":/Holvik/image/btn_feed.png");
        // Each entry pairs a button with the 16 x 16 part of the sprite it must show.
        const QPair<const char*, QRect> buttons[] = {{"likeButton_", QRect(0, 0, 16, 16)},
                                                     {"replyButton_", QRect(0, 33, 16, 16)},
                                                     {"numberButton_", QRect(0, 50, 16, 16)}};
        for (const auto& entry : buttons) {
            auto* button = view->findChild<QSkinButton*>(QLatin1String(entry.first));
            QVERIFY(button);
            QTRY_VERIFY(button->isVisible());
            QVERIFY(button->isEnabled());
            // The grab is converted to RGB32 so that it compares with the expected image pixel by
            // pixel.
            const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The expected image is that sprite part drawn on white at the scale the program loads
            // it.
            QImage expected(16, 16, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter painter(&expected);
            painter.drawPixmap(0, 0, CommonUtil::LoadScaledPixmapRect(sprite, entry.second));
            painter.end();
            // A button shorter than 16 px is compared over its own height.
            const int rows = qMin(16, shot.height());
            // Columns from 2 onward are compared, so the picture must start 2 px in from the
            // button's left edge.
            QVERIFY2(shot.copy(2, 0, 16, rows) == expected.copy(0, 0, 16, rows), entry.first);
        }
    }

    // Modify follows the author (the program's own user), delete the answer's "removable" (the
    // service gives it to the signed-in author): each on its own.
    void authorButtons_data()
    {
        QTest::addColumn<quint64>("signedIn");
        QTest::addColumn<quint64>("me");
        QTest::addColumn<bool>("modify");
        QTest::addColumn<bool>("remove");
        // signedIn is the account the service sees, and so it decides removable. me is the host's
        // own user, and so it decides modify. The rows move each one on its own.
        QTest::newRow("the author") << quint64(104) << quint64(104) << true << true;
        QTest::newRow("removable only") << quint64(104) << quint64(kMe) << false << true;
        QTest::newRow("author, not removable") << quint64(kMe) << quint64(104) << true << false;
    }
    void authorButtons()
    {
        QFETCH(quint64, signedIn);
        QFETCH(quint64, me);
        QFETCH(bool, modify);
        QFETCH(bool, remove);
        host_.me = me;
        SignIn(service_, signedIn);
        AddPost(service_, 77, 1, QStringLiteral("mine"));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        // removable comes from the answer, not from the host.
        QCOMPARE(view->GetShownFeed().removable, remove);
        QCOMPARE(view->findChild<QWidget*>(QStringLiteral("modificationButton_"))->isVisible(), modify);
        QCOMPARE(view->findChild<QWidget*>(QStringLiteral("deleteButton_"))->isVisible(), remove);
    }

    void headerClickNeedsPressAndReleaseOnOneArea()
    {
        auto view = MakeView(826);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QVERIFY(WaitLoaded(view.get()));
        QWidget* header = view->GetHeader();
        header->repaint();
        const QRect name = view->GetNameRect();
        const QRect group = view->GetGroupRect();
        QVERIFY(!name.isEmpty() && !group.isEmpty());
        QSignalSpy users(view.get(), &FeedDetailView::sig_UserIconClicked);
        QSignalSpy groups(view.get(), &FeedDetailView::sig_FeedGroupNameClicked);
        // A press on the name and a release on the group hit two different areas, so neither
        // signal fires.
        ClickAt(header, name.center(), group.center());
        QCOMPARE(users.size(), 0);
        QCOMPARE(groups.size(), 0);
        ClickAt(header, group.center(), group.center());
        QCOMPARE(users.size(), 0);
        QCOMPARE(groups.size(), 1);
        // The group signal carries group id 701.
        QCOMPARE(groups.at(0).at(0).toULongLong(), 701ull);
    }

    // A formatted post whose markup names local files, a picture on a loopback listener and a
    // script link loads nothing at all; of its links only the web and mail ones reach the desktop,
    // and only on a click.
    void markupPostLoadsNothingAndOpensOnlyWebLinks()
    {
        QTcpServer listener;
        // The listener takes any free port on loopback. Any fetch the page made would show up as a
        // pending connection.
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort());
        const QString html = QStringLiteral("<p>Plan <img src=\"file:///etc/hostname\"> <img src=\"%1/pic.png\"> "
                                            "<img src=\"plan.png\"> <a href=\"file:///etc/passwd\">local</a> "
                                            "<a href=\"javascript:alert(1)\">script</a> <a href=\"%1/page\">loop</a> "
                                            "<a href=\"mailto:ann@alpha.test\">mail</a> end</p>")
                                 .arg(base);
        AddPost(service_, 891, 2, html);
        // The recording shell stands in for the desktop, so links are recorded instead of opened.
        auto* shell = new FeedPageFixture::RecordingShell;
        DesktopShell::InstallForTest(shell);
        auto view = MakeView(891);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        FeedContentsBrowser* browser = view->GetContentsBrowser();
        QTextDocument* document = browser->document();
        QVERIFY(document->toPlainText().contains(QStringLiteral("loop")));
        // The text laid out and painted (its pictures are read then), and whatever the page asked
        // for back: nothing of it went to the listener.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // A forced repaint makes the text lay out and read its pictures now, before the listener
        // is checked.
        browser->viewport()->repaint();
        QVERIFY(WaitForRequestsBack());
        QVERIFY(!listener.hasPendingConnections());
        // Nothing is opened before a click.
        QVERIFY(shell->opened.isEmpty());
        for (const QString& word : {QStringLiteral("local"), QStringLiteral("script"), QStringLiteral("loop"),
                                    QStringLiteral("mail")}) {
            QTextCursor found = document->find(word);
            QVERIFY(!found.isNull());
            // The cursor is moved past the link's first character, the same charFormat trick as in
            // the search tests, so its rect lies inside the link.
            found.setPosition(found.selectionStart() + 1);
            const QRect at = CommonUtil::DocumentCursorRect(document, found);
            QVERIFY(at.isValid());
            // The click lands 2 px right of the caret's centre, on the link's first letter.
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at.center() + QPoint(2, 0));
        }
        // Of the four links, only the loopback page and the mail link were opened, in click order.
        QTRY_COMPARE(shell->opened.join(QLatin1Char(' ')), base + QStringLiteral("/page mailto:ann@alpha.test"));
        QVERIFY(WaitForRequestsBack());
        // Opening through the shell made no connection to the listener either.
        QVERIFY(!listener.hasPendingConnections());
        // The real shell is put back for later tests.
        DesktopShell::InstallForTest(nullptr);
    }

    // ---- Attachment list ----

    void attachmentListHeights_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("height");
        // An empty list has height 0 even with its header on.
        QTest::newRow("empty") << true << 0 << 0;
        QTest::newRow("one file, no header") << false << 1 << 45;
        // A row is 45 px without the header and 50 px with it, after a 35 px header: 35 + 50 = 85
        // and 35 + 150 = 185.
        QTest::newRow("header and one file") << true << 1 << 35 + 50;
        QTest::newRow("header and three files") << true << 3 << 35 + 150;
    }
    void attachmentListHeights()
    {
        QFETCH(bool, header);
        QFETCH(int, files);
        QFETCH(int, height);
        FeedFileList list;
        list.SetHeaderVisible(header);
        for (int i = 0; i < files; ++i)
            list.AddFile(FileRow(QStringLiteral("f%1").arg(i), QStringLiteral("f%1.txt").arg(i)));
        QCOMPARE(list.GetListHeight(), height);
    }

    void headerTicksEveryTickableRow()
    {
        FeedFileList list;
        // The second file's owner is kAllOnesId, so its row counts as deleted.
        QVERIFY(ShowFileList(list, {FileRow(QStringLiteral("a"), QStringLiteral("<b>x</b>.txt")),
                                    FileRow(QStringLiteral("b"), QStringLiteral("gone.txt"), kAllOnesId)}));
        // The click lands at the centre of the delegate's check box rect for that model row.
        const auto clickBox = [&](int row) {
            auto* delegate = static_cast<FeedFileListItemDelegate*>(list.itemDelegate());
            const QPoint at = delegate->CheckBoxRect(list.model()->index(row, 0)).center();
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        };
        // Ticking the header ticks the live row and skips the deleted one.
        clickBox(0);
        QCOMPARE(list.Item(1)->checkState(), Qt::Checked);
        QCOMPARE(list.Item(2)->checkState(), Qt::Unchecked);  // a deleted file never ticks
        QVERIFY(list.HasCheckedFile());
        // Unticking the only live row leaves nothing checked.
        clickBox(1);
        QVERIFY(!list.HasCheckedFile());
        // Ticking every tickable row leaves the header unticked while a deleted row exists.
        clickBox(1);
        QCOMPARE(list.Item(0)->checkState(), Qt::Unchecked);
        // The name is text, never markup.
        auto* delegate = static_cast<FeedFileListItemDelegate*>(list.itemDelegate());
        // NameText returns the tags as characters, so the name is never rendered as markup.
        QCOMPARE(delegate->NameText(list.model()->index(1, 0)), QStringLiteral("<b>x</b>.txt"));
    }

    // An attachment's tooltip reads its name as written; shown, it opens none of the files the
    // name's markup names.
    void attachmentTipReadsTheName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hostile");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("ampersand") << QStringLiteral("R&D.txt") << false << false;
        QTest::newRow("bold tag") << QStringLiteral("<b>x</b>.txt") << false << false;
        QTest::newRow("markup naming files") << QStringLiteral("plan") << true << false;
        QTest::newRow("markup naming files, deleted") << QStringLiteral("plan") << true << true;
    }
    void attachmentTipReadsTheName()
    {
        QFETCH(bool, deleted);
        WatchedFolder folder;
        QVERIFY(folder.isValid());
        // The name is built from the watched folder, so any file it names would be seen as opened.
        const QString name = WrittenText(folder);
        FeedFileList list;
        QVERIFY(ShowFileList(list, {FileRow(QStringLiteral("a"), name, deleted ? kAllOnesId : 104)}));
        const QString tip = list.Item(1)->toolTip();
        // A deleted row's tip adds " (Deleted file)" after the name.
        QCOMPARE(TipReads(tip), deleted ? name + QStringLiteral(" (Deleted file)") : name);
        // Emptying the record first means only what showing the tip opens is counted.
        folder.takeOpened();
        // ShowTipOf shows the real tip at the row's centre and returns the text shown.
        QCOMPARE(ShowTipOf(list.viewport(), list.visualItemRect(list.Item(1)).center()), tip);
        QCOMPARE(folder.takeOpened(), QStringList());
    }

    void saveToPcWithNothingTickedNotices()
    {
        MsgBoxRecorder boxes;
        FeedFileList list;
        list.SetHeaderVisible(true);
        list.SetCheckBoxVisible(true);
        list.AddFile(FileRow(QStringLiteral("a"), QStringLiteral("a.txt")));
        // With no row ticked, saving raises a notice instead of saving.
        list.SaveCheckedToPc();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/There is no selected item.")});
    }

    // A click on a name opens the file once: a second click within the list's 1000 ms guard does
    // nothing, a press moved 20 px before its release is no click; an opened file goes through the
    // host's folder to the download dialog and is recorded.
    void attachmentClicks_data()
    {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("opened");
        // Two clicks inside the guard emit sig_Clicked twice but open the file only once.
        QTest::newRow("two clicks within 1000 ms") << QPoint(0, 0) << 2 << 1;
        QTest::newRow("a 20 px move") << QPoint(20, 0) << 1 << 0;
        // The move is measured by Manhattan length: (20, 0) gives 20, which is no click, and (0,
        // 19) gives 19, which still is a click.
        QTest::newRow("a 19 px move") << QPoint(0, 19) << 1 << 1;
    }
    void attachmentClicks()
    {
        QFETCH(QPoint, moved);
        QFETCH(int, clicks);
        QFETCH(int, opened);
        MsgBoxRecorder boxes;
        QTemporaryDir folder;
        // Opened files go to the host's download folder, here an empty temporary directory.
        host_.downloadFolder = folder.path();
        FeedFileList list;
        list.SetHost(&host_);
        list.SetTeamIndex(kTeam);
        QVERIFY(ShowFileList(list, {FileRow(QStringLiteral("a"), QStringLiteral("plans.txt"))}));
        QSignalSpy clicked(&list, &FeedFileList::sig_Clicked);
        auto* delegate = static_cast<FeedFileListItemDelegate*>(list.itemDelegate());
        // Model row 1 is the first file, because row 0 is the header.
        const QRect name = delegate->OpenAreaRect(list.model()->index(1, 0));
        QVERIFY(name.isValid());
        const QPoint at(name.left() + 2, name.top() + 2);
        for (int i = 0; i < clicks; ++i) {
            QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, at + moved);
        }
        // Every click within the threshold is signalled, including the one the guard then ignores.
        QCOMPARE(clicked.count(), moved.manhattanLength() >= 20 ? 0 : clicks);
        const QString record = QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0201_File_Click,020101_Others");
        // The analytics record is made once for each file actually opened.
        QCOMPARE(host_.calls.filter(record).size(), opened);
        // The dialog belongs to the list's window (here the list itself).
        const QList<FileDownloadDlg*> dialogs = list.findChildren<FileDownloadDlg*>();
        QCOMPARE(dialogs.size(), opened);
        // The dialogs are children of the list, so they are deleted here.
        qDeleteAll(dialogs);
    }

    // A click on a row's remove mark asks to cancel its upload, then takes the row away when its
    // upload has not begun (0 %) or is over (100 %), and puts it back to 0 % in between.
    void removeMarkRemovesOrResets_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<bool>("removed");
        QTest::newRow("0 %") << 0 << true;
        QTest::newRow("1 %") << 1 << false;
        QTest::newRow("99 %") << 99 << false;
        QTest::newRow("100 %") << 100 << true;
    }
    void removeMarkRemovesOrResets()
    {
        QFETCH(int, progress);
        QFETCH(bool, removed);
        FeedFileList list;
        list.SetRemoveButtonVisible(true);
        // The local paths mark both rows as uploads. The paths do not exist, which the remove mark
        // does not need.
        list.AddFile(FileRow(QStringLiteral("a"), QStringLiteral("a.txt")), QStringLiteral("/nowhere/a.txt"));
        list.AddFile(FileRow(QStringLiteral("b"), QStringLiteral("b.txt")), QStringLiteral("/nowhere/b.txt"));
        list.resize(400, list.GetListHeight());
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        auto* first = static_cast<FeedFileListItem*>(list.item(0));
        first->SetProgress(progress);
        QSignalSpy cancels(&list, &FeedFileList::sig_ItemUploadCancel);
        QSignalSpy gone(&list, &FeedFileList::sig_ItemRemoved);
        auto* delegate = static_cast<FeedFileListItemDelegate*>(list.itemDelegate());
        // This list has no header, so model row 0 is the first file.
        const QRect mark = delegate->RemoveButtonRect(list.model()->index(0, 0));
        QVERIFY(mark.isValid());
        ClickAt(list.viewport(), mark.center(), mark.center());
        // The cancel is signalled for every progress value. Only removal depends on it.
        QCOMPARE(cancels.count(), 1);
        QCOMPARE(gone.count(), removed ? 1 : 0);
        QCOMPARE(list.count(), removed ? 1 : 2);
        if (removed)
            QCOMPARE(static_cast<FeedFileListItem*>(list.item(0))->GetFile().id, QStringLiteral("b"));
        else
            QCOMPARE(first->GetProgress(), 0);
    }

    // The header row has no menu; a file row's menu offers no "Save to cloud" without the edition's
    // personal cloud.
    void headerRowHasNoMenu()
    {
        FeedFileList list;
        QVERIFY(ShowFileList(list, {FileRow(QStringLiteral("a"), QStringLiteral("plans.txt"))}));
        QStringList shown;
        bool looked = false;
        const auto openMenu = [&](int row) {
            shown.clear();
            looked = false;
            // The timer fires while the menu is up. It reads the active popup's actions and closes
            // the menu; when no popup is up it still sets looked.
            QTimer::singleShot(200, &list, [&shown, &looked] {
                looked = true;
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* action : menu->actions())
                        shown << action->text();
                    menu->close();
                }
            });
            // The point is the centre of the row's visual rect, in viewport coordinates.
            list.OnShowContextMenu(list.visualItemRect(list.item(row)).center());
        };
        openMenu(1);
        QTRY_VERIFY(looked);
        // A file row offers Open and Save to PC only; this list has no edition cloud entry.
        QCOMPARE(shown, (QStringList{QStringLiteral("Open"), QStringLiteral("Save to PC")}));
        openMenu(0);
        QTRY_VERIFY(looked);
        // The header row showed no popup, so the list stays empty.
        QVERIFY(shown.isEmpty());
    }

    // ---- Picture boxes ----

    void pictureBoxes()
    {
        AddPost(service_, 77, 1, QStringLiteral("pictures"),
                {FileJson(service_, QStringLiteral("p1"), QStringLiteral("image")),
                 FileJson(service_, QStringLiteral("p2"), QStringLiteral("video")),
                 FileJson(service_, QStringLiteral("p3"), QStringLiteral("normal")),
                 FileJson(service_, QStringLiteral("p4"), QStringLiteral("image"))});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        // Of the four files, the image and the video get boxes and the normal file does not,
        // giving 3.
        QVERIFY(LocalService::SpinUntil([&] { return view->GetImageBoxes().size() == 3; }, 5000));
        QVector<int> tops;
        for (const ImgRect& box : view->GetImageBoxes()) {
            tops << box.rect.top();
            QCOMPARE(box.rect.size(), QSize(350, 350));
        }
        // Each box takes a 354 px step, 350 plus 4 px of spacing, from a top of 2: 2, 356, 710.
        // The area's height is 3 x 354 = 1062.
        QCOMPARE(tops, (QVector<int>{2, 356, 710}));
        QCOMPARE(view->GetImageArea()->height(), 3 * 354);
        QVERIFY(view->GetImageArea()->isVisible());
        // The file list still holds all four files, pictures included.
        QCOMPARE(view->GetFileList()->Files().size(), 4);
        QVERIFY(view->GetFileList()->HeaderItem());
    }

    void noPictureHidesTheArea()
    {
        AddPost(service_, 77, 1, QStringLiteral("no pictures"), {FileJson(service_, QStringLiteral("f1"), QStringLiteral("normal"))});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        // The file list shows in the same layout pass that lays out the picture boxes.
        QTRY_VERIFY(view->GetFileList()->isVisible());
        QVERIFY(view->GetImageBoxes().isEmpty());
        QVERIFY(!view->GetImageArea()->isVisible());
        QCOMPARE(view->GetImageArea()->height(), 0);
        // With only live files, the header check stays enabled.
        QVERIFY(!view->GetFileList()->IsHeaderCheckDisabled());
    }

    void deletedAttachmentsDisableTheHeaderCheck()
    {
        // Passing -1 marks the file deleted, which disables the header check.
        AddPost(service_, 77, 1, QStringLiteral("gone"), {FileJson(service_, QStringLiteral("d1"), QStringLiteral("image"), -1)});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(view->GetFileList()->IsHeaderCheckDisabled());
        QVERIFY(LocalService::SpinUntil([&] { return view->GetImageBoxes().size() == 1; }, 5000));
        // Reporting a visible part that covers the whole page asks for every picture in view.
        view->OnScrollVisibleRect(QRect(0, 0, 600, 2000));
        QVERIFY(WaitForRequestsBack());
        // A deleted file gets the local "none" picture instead of a request.
        QCOMPARE(ThumbGets(service_), 0);  // the "none" picture, never asked for
        // The box shows that picture, centred.
        QWidget* area = view->GetImageArea();
        PaintRecorder log(area->size());
        area->render(&log);
        const QPixmap none = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_none.png"));
        QVERIFY(!none.isNull());
        QCOMPARE(log.painted.pictures.size(), 1);
        QCOMPARE(log.painted.pictures.first().pixmap.toImage(), none.toImage());
        // The single picture painted is centred on the box.
        QCOMPARE(log.painted.pictures.first().target.center(), QRectF(view->GetImageBoxes().first().rect).center());
    }

    void picturesAreFetchedNearTheVisiblePart()
    {
        auto view = ShowPictures(QStringLiteral("q"), 8);
        QVERIFY(view);
        // The page's own first report has asked, and no other is due.
        const FeedDetailScrollArea* area = view->GetScrollArea();
        // The page's own first report must have asked and be done, or a later report could add
        // requests behind the count.
        QVERIFY(LocalService::SpinUntil(
            [&] { return ThumbGets(service_) > 0 && !area->IsVisibleRectPending(); }, 10000));
        // This is the image area's y in its grandparent, the frame the box tops are added to
        // before they are compared with the viewport height.
        const int areaTop = view->GetImageArea()->mapTo(view->GetImageArea()->parentWidget()->parentWidget(),
                                                        QPoint(0, 0)).y();
        QVERIFY(areaTop > 0);
        // The visible part shows the first boxes only: the first report asked for those within 305 px.
        const int visibleBottom = view->GetScrollArea()->viewport()->height();
        int expected = 0;
        for (const ImgRect& box : view->GetImageBoxes()) {
            // A box counts when its top lies at most kThumbBand below the viewport bottom. For
            // instance, with an area top of 300 and a viewport of 600, the tops 302, 656 and 1010
            // give two boxes within 905.
            if (box.rect.top() + areaTop <= visibleBottom + FeedDetailView::kThumbBand)
                ++expected;
        }
        // Fewer than 8 shows that the band limits the fetch.
        QVERIFY(expected < 8);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(ThumbGets(service_), expected);
        QVERIFY(LocalService::SpinUntil([&] { return view->ThumbCount() == expected; }, 10000));
        // A picture that is already here is not asked for again.
        view->OnScrollVisibleRect(QRect(0, 0, 600, 10));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(ThumbGets(service_), expected);
    }

    // A second visit finds the pictures in the disk cache: they are read back (beside the GUI
    // thread) and shown without a request, as the service served them.
    void picturesOnDiskAreShownWithoutARequest()
    {
        auto view = ShowPictures(QStringLiteral("d"), 3);
        QVERIFY(view);
        // A part 3 x 360 px high covers all three boxes.
        view->OnScrollVisibleRect(QRect(0, 0, 600, 3 * 360));
        QVERIFY(LocalService::SpinUntil([&] { return view->ThumbCount() == 3 && ThumbGets(service_) == 3; }, 10000));
        QVector<QRgb> served;
        for (int i = 0; i < 3; ++i) {
            // The centre colours of the served pictures are kept for the comparison after the
            // reload.
            const QImage picture = view->Thumb(QStringLiteral("d%1").arg(i)).toImage();
            served << picture.pixel(picture.width() / 2, picture.height() / 2);
        }
        view.reset();
        // Only the memory pool is cleared. The second view must read from disk.
        PixPool::ClearAll();  // memory only: the cache files stay
        auto again = MakeView(77);
        again->show();
        QVERIFY(WaitLoaded(again.get()));
        QVERIFY(LocalService::SpinUntil([&] { return again->ThumbCount() == 3; }, 10000));
        for (int i = 0; i < 3; ++i) {
            const QString id = QStringLiteral("d%1").arg(i);
            // Not pending shows that the pictures came from disk, not from a request still
            // running.
            QVERIFY(!again->IsThumbPending(id));
            const QImage picture = again->Thumb(id).toImage();
            QCOMPARE(picture.pixel(picture.width() / 2, picture.height() / 2), served.at(i));
        }
        QVERIFY(PageRested(again.get()));
        // Across both visits there are three requests in total, all from the first visit.
        QCOMPARE(ThumbGets(service_), 3);
    }

    void clickedPictureOpensTheViewerOnIt()
    {
        auto view = ShowPictures(QStringLiteral("v"), 3);
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QWidget* area = view->GetImageArea();
        const QRect second = view->GetImageBoxes().at(1).rect;
        // A press on one box and a release on another opens nothing.
        ClickAt(area, view->GetImageBoxes().at(0).rect.center(), second.center());
        QVERIFY(!view->GetImageViewer());
        ClickAt(area, second.center(), second.center());
        FeedImageViewer* viewer = view->GetImageViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->files_().size(), 3);
        // The viewer gets every picture and opens on the clicked one: box 1, file v1.
        QCOMPARE(viewer->index_(), 1);
        QCOMPARE(viewer->files_().at(1).id, QStringLiteral("v1"));
        // A viewer opening records one screen event and one photo click event, in that order.
        QCOMPARE(host_.Calls(QStringLiteral("SendAnalytics")),
                 (QStringList{QStringLiteral("SendAnalyticsScreen:FileViewer{cd1=1}"),
                              QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0201_File_Click,020102_Photos")}));
        // A second click replaces the open viewer.
        const QPointer<FeedImageViewer> first = viewer;
        ClickAt(area, view->GetImageBoxes().at(2).rect.center(), view->GetImageBoxes().at(2).rect.center());
        QVERIFY(view->GetImageViewer() && view->GetImageViewer() != first.data());
        QCOMPARE(view->GetImageViewer()->index_(), 2);
        // The replaced viewer goes later, so QTRY waits for its QPointer to clear.
        QTRY_VERIFY(!first);
        // The viewer closes with the page.
        const QPointer<FeedImageViewer> last = view->GetImageViewer();
        view.reset();
        // Destroying the page closes the viewer.
        QTRY_VERIFY(!last);
    }

    void replyPicturesOpenTheViewerFromTheFirst()
    {
        auto view = MakeView(826);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVector<file_info> none;
        // An empty file list opens no viewer.
        emit view->GetReplyList()->sig_ShowImageViewer(none);
        QVERIFY(!view->GetImageViewer());
        file_info a;
        a.id = QStringLiteral("r1");
        a.type = 2;
        a.owner = 104;
        file_info b = a;
        b.id = QStringLiteral("r2");
        QVector<file_info> files{a, b};
        emit view->GetReplyList()->sig_ShowImageViewer(files);
        QVERIFY(view->GetImageViewer());
        QCOMPARE(view->GetImageViewer()->files_().size(), 2);
        // Reply pictures open at index 0, whatever was clicked.
        QCOMPARE(view->GetImageViewer()->index_(), 0);
        const QPointer<FeedImageViewer> viewer = view->GetImageViewer();
        view.reset();
        QTRY_VERIFY(!viewer);
    }

    void failedPicturePaintsThePlaceholder()
    {
        AddPost(service_, 77, 1, QStringLiteral("broken"), {FileJson(service_, QStringLiteral("b1"), QStringLiteral("image"))});
        // Only this picture's scaled path on the file role fails with 500.
        service_.Script(LocalService::Role::File, "GET", QStringLiteral("/r500x500/feed/b1\\.png"),
                        Answer(Response::Error(500, "failed")));
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(LocalService::SpinUntil([&] { return view->HasThumb(QStringLiteral("b1")); }, 10000));
        const QImage picture = view->Thumb(QStringLiteral("b1")).toImage();
        // A failed picture is kept as a 500 x 500 placeholder that is black at its centre, and it
        // is no longer pending.
        QCOMPARE(picture.size(), QSize(500, 500));
        QCOMPARE(picture.pixelColor(250, 250), QColor(Qt::black));
        QVERIFY(!view->IsThumbPending(QStringLiteral("b1")));
    }

    // A picture request that ends aborted (code 6) leaves nothing behind: no picture on the page
    // or in the pool, no pending mark; the next rest asks for it again and it shows.
    void abortedPictureIsAskedForAgain()
    {
        LocalService::ScriptedAnswer held(Response::Error(500, "never sent"));
        held.mode = Response::Mode::Hold;
        // times = 1 holds only the first request. The retry gets the normal picture.
        held.times = 1;
        service_.Script(LocalService::Role::File, "GET", QStringLiteral("/r500x500/feed/c0\\.png"), held);
        auto view = ShowPictures(QStringLiteral("c"), 1);
        QVERIFY(view);
        const QString id = QStringLiteral("c0");
        const file_info file = view->GetImageBoxes().first().file;
        // The pool's key for this picture, built the same way the page builds it, at size 500.
        const QString url = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, 500);
        view->OnScrollVisibleRect(QRect(0, 0, 600, 700));
        // The page's own rest has passed too: none asks again behind the test's back.
        const FeedDetailScrollArea* area = view->GetScrollArea();
        // The page's own pending report must be done, so it cannot ask again during the abort.
        QVERIFY(LocalService::SpinUntil(
            [&] { return service_.HeldCount() == 1 && view->IsThumbPending(id) && !area->IsVisibleRectPending(); },
            10000));
        int aborted = 0;
        // The picture request is found among the API's live replies by its path ending.
        for (QNetworkReply* reply : view->GetApi()->findChildren<QNetworkReply*>()) {
            if (reply->url().path().endsWith(QLatin1String("/c0.png"))) {
                reply->abort();
                ++aborted;
            }
        }
        // Exactly one reply matches and is aborted.
        QCOMPARE(aborted, 1);
        QVERIFY(LocalService::SpinUntil([&] { return !view->IsThumbPending(id); }, 5000));
        QVERIFY(WaitForRequestsBack());
        QVERIFY(!view->HasThumb(id));
        QCOMPARE(view->ThumbCount(), 0);
        // The pool holds nothing for the url, neither a held picture nor a stored one.
        QVERIFY(PixPool::HeldThumb(url).isNull());
        QVERIFY(!PixPool::HasThumb(url));
        // The held answer is released but goes nowhere. The service still counts one request.
        service_.ReleaseHeld();
        QCOMPARE(ThumbGets(service_, id), 1);

        // The next report asks again, and this time the picture is served normally.
        view->OnScrollVisibleRect(QRect(0, 0, 600, 700));
        QVERIFY(LocalService::SpinUntil([&] { return view->HasThumb(id); }, 10000));
        QCOMPARE(ThumbGets(service_, id), 2);
        QVERIFY(!view->IsThumbPending(id));
        const QImage picture = view->Thumb(id).toImage();
        QVERIFY(!picture.isNull());
        // The picture is the served one, not the black placeholder.
        QVERIFY(picture.pixelColor(picture.width() / 2, picture.height() / 2) != QColor(Qt::black));
        QVERIFY(PixPool::HasThumb(url));
    }

    void picturesKeptAreBounded()
    {
        auto view = ShowPictures(QStringLiteral("m"), 100);
        QVERIFY(view);
        // A visible part 100 x 360 px high covers all 100 boxes.
        view->OnScrollVisibleRect(QRect(0, 0, 600, 100 * 360));
        QVERIFY(LocalService::SpinUntil([&] { return ThumbGets(service_) >= 100; }, 20000));
        QVERIFY(LocalService::SpinUntil([&] {
            for (int i = 0; i < 100; ++i) {
                if (view->IsThumbPending(QStringLiteral("m%1").arg(i)))
                    return false;
            }
            return true;
        }, 20000));
        // After every request is done, the page keeps at most kMaxThumbs pictures, and at least
        // one.
        QVERIFY(view->ThumbCount() <= FeedDetailView::kMaxThumbs);
        QVERIFY(view->ThumbCount() > 0);
    }

    // ---- The replies' pictures and the reply input ----

    // A reply with a picture: its row in view asks for the picture once and paints it in its
    // square; the row refreshed, and made anew by a reload, paints it again without a request.
    void replyPictureIsFetchedOnceAndShownInItsRow()
    {
        // A name of its own: the disk cache of pictures outlives a run.
        const QString id = QStringLiteral("rp%1").arg(QDateTime::currentMSecsSinceEpoch());
        AddPost(service_, 77, 1, QStringLiteral("a post with a replied picture"));
        // The picture is a file of post 77, and reply 7001 names it by id.
        QJsonObject picture = FileJson(service_, id, QStringLiteral("image"));
        picture.insert(QStringLiteral("feed"), 77);
        service_.State().Append(QStringLiteral("files"), picture);
        service_.State().Append(QStringLiteral("replies"),
                                QJsonObject{{QStringLiteral("reply"), 7001}, {QStringLiteral("feed"), 77},
                                            {QStringLiteral("parent"), 7001}, {QStringLiteral("user"), 104},
                                            {QStringLiteral("content"), QStringLiteral("see the picture")},
                                            {QStringLiteral("len"), 15}, {QStringLiteral("created"), 1765602200},
                                            {QStringLiteral("files"), QJsonArray{id}}});
        auto view = MakeView(77);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QVERIFY(LocalService::SpinUntil([&] { return view->HasThumb(id) && !view->IsThumbPending(id); }, 10000));
        // One request serves the row.
        QCOMPARE(ThumbGets(service_, id), 1);
        const QImage served = view->Thumb(id).toImage();
        const QRgb colour = served.pixel(served.width() / 2, served.height() / 2);
        // A black centre would mean the placeholder, so the served picture must differ from it.
        QVERIFY(colour != QColor(Qt::black).rgb());

        // The loop runs two reloads that keep the rows and one that clears them. Each pass looks
        // up the row anew and waits for its picture.
        for (const bool clear : {false, false, true}) {
            DetailReplyItemWidget* row = view->GetReplyList()->ReplyWidget(7001);
            QVERIFY(row);
            QVERIFY(row->ImageButton()->isVisible());
            QVERIFY(LocalService::SpinUntil([&] { return RowPictureColour(row) == colour; }, 5000));
            const QPointer<DetailReplyItemWidget> before(row);
            view->ReloadFeed(clear);
            QVERIFY(WaitLoaded(view.get()));
            // Only the clearing reload destroys the old row widget, which nulls its QPointer.
            QCOMPARE(!before, clear);  // a reload that clears makes the row anew
        }
        DetailReplyItemWidget* remade = view->GetReplyList()->ReplyWidget(7001);
        QVERIFY(remade);
        QVERIFY(LocalService::SpinUntil([&] { return RowPictureColour(remade) == colour; }, 5000));
        // A rest of the page has passed with the row in view: still the one request.
        QVERIFY(PageRested(view.get()));
        QCOMPARE(ThumbGets(service_, id), 1);
    }

    // The road of a person replying with a picture: uploaded, posted, the new reply fetched and
    // its row, scrolled into view, paints the picture the service scales, asked for once.
    void sentReplyShowsItsPicture()
    {
        auto view = MakeView(826);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        DetailReplyInput* input = view->GetReplyInput();
        // The edit is enabled once the group's rights have arrived; sending before then is not
        // possible.
        QVERIFY(LocalService::SpinUntil([&] { return input->GetEdit()->isEnabled(); }, 10000));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lunch.png"));
        // A 64 x 48 solid image saved as PNG is the picture to upload.
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(30, 140, 60));
        QVERIFY(photo.save(path));
        input->AddLocalFiles({path});
        input->GetEdit()->setPlainText(QStringLiteral("lunch"));
        QSignalSpy sent(input, &DetailReplyInput::sig_AddedReply);
        input->OnRegistButtonClicked();
        QVERIFY(LocalService::SpinUntil([&] { return sent.count() == 1; }, 10000));
        // The new reply's id comes from the signal, and the rows are searched by it.
        const quint64 reply = sent.first().at(0).toULongLong();
        QVERIFY(LocalService::SpinUntil([&] { return view->GetReplyList()->RowOfReply(reply) >= 0; }, 10000));
        DetailReplyItemWidget* row = view->GetReplyList()->ReplyWidget(reply);
        QVERIFY(row);
        // The fetched reply carries the one uploaded file, whose id names its picture.
        QCOMPARE(row->ReplyInfo().files.size(), 1);
        const QString id = row->ReplyInfo().files.first().id;
        QVERIFY(LocalService::SpinUntil([&] { return view->HasThumb(id) && !view->IsThumbPending(id); }, 10000));
        const QImage served = view->Thumb(id).toImage();
        QVERIFY(LocalService::SpinUntil(
            [&] { return RowPictureColour(row) == served.pixel(served.width() / 2, served.height() / 2); }, 5000));
        // A rest of the page has passed with the row in view. The post's own pictures are asked for
        // beside it.
        QVERIFY(PageRested(view.get()));
        // The uploaded picture's scaled version was requested exactly once, while the post's own
        // picture requests are left out by the path filter.
        QCOMPARE(service_.RequestsMatching(LocalService::Role::File, "GET", QStringLiteral("/r500x500/thumb/upload/.*"))
                     .size(),
                 1);
    }

    void replyInputMakesRoomForItsFile_data()
    {
        QTest::addColumn<bool>("attach");
        QTest::addColumn<bool>("remove");
        // The rows cover no file, a file, and a file added and then removed again.
        QTest::newRow("no file") << false << false;
        QTest::newRow("a file") << true << false;
        QTest::newRow("a file, removed again") << true << true;
    }
    // The page's own reply input at the page's opening size: the register button, the attachment
    // row and the button bar never overlap and all lie inside the input, which grows by the row
    // and shrinks back when it goes, the post's area making room.
    void replyInputMakesRoomForItsFile()
    {
        QFETCH(bool, attach);
        QFETCH(bool, remove);
        auto view = MakeView(826);
        view->show();
        QVERIFY(WaitLoaded(view.get()));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        DetailReplyInput* input = view->GetReplyInput();
        FeedFileList* files = input->GetFileList();
        // The input's height and the union with the post's area are taken before any file, as the
        // base for the checks.
        const int opening = input->height();
        const QRect page = view->GetScrollArea()->geometry().united(input->geometry());
        QTemporaryDir folder;
        if (attach) {
            const QString path = folder.filePath(QStringLiteral("notes.txt"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file holds 293 bytes of 'x', enough for a plain attachment row.
            file.write(QByteArray(293, 'x'));
            file.close();
            input->AddLocalFiles({path});
            QCOMPARE(files->count(), 1);
        }
        if (remove)
            files->RemoveRow(0);
        const bool shown = attach && !remove;
        QCOMPARE(files->isVisible(), shown);
        // Each part's rect is mapped into the input's own coordinates, so it compares with
        // input->rect().
        const auto inInput = [input](QWidget* part) { return QRect(part->mapTo(input, QPoint(0, 0)), part->size()); };
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        // What is out of place, empty when nothing: the splitter and the layouts settle through
        // the requests they post, so the page is looked at until they have.
        const auto misplaced = [&]() -> QString {
            const QRect regist = inInput(input->GetRegistButton());
            const QRect bar = inInput(input->findChild<QWidget*>(QStringLiteral("buttonsBase_")));
            const QString where =
                QStringLiteral("register %1, bar %2, input %3").arg(text(regist), text(bar), text(input->rect()));
            if (!input->rect().contains(regist) || !input->rect().contains(bar) || regist.intersects(bar))
                return where;
            if (shown) {
                const QRect row = inInput(files);
                // The row must be 45 px high and inside the input, clear of the button and the
                // bar, and the input must have grown by at least the row.
                if (row.height() != 45 || !input->rect().contains(row) || row.intersects(regist) ||
                    row.intersects(bar) || input->height() < opening + row.height())
                    return where + QStringLiteral(", row %1, opening height %2").arg(text(row)).arg(opening);
            } else if (input->height() != opening) {
                return where + QStringLiteral(", opening height %1").arg(opening);
            }
            // The post's area and the input still share the page, side by side.
            const QRect area = view->GetScrollArea()->geometry();
            // The two together must still fill the original page, with the post's area ending
            // above the input.
            if (area.united(input->geometry()) != page || area.bottom() >= input->geometry().top())
                return QStringLiteral("post area %1, input %2, page %3")
                    .arg(text(area), text(input->geometry()), text(page));
            return QString();
        };
        // QTRY repeats until the description is empty; on a timeout the last description is
        // printed.
        QTRY_COMPARE(misplaced(), QString());
    }

private:
    // Filled by SetUp in initTestCase and kept for the whole run.
    QTranslator english_;
    // Started once, reset before each test, and stopped after the last test.
    LocalService service_;
    // Replaced in init, so each test reads only its own calls.
    RecordingHost host_;
};

// QTEST_MAIN makes the application and runs the slots. The class is declared in this .cpp, so its
// moc output is included at the end.
QTEST_MAIN(TestFeedDetail)
#include "tst_feeddetail.moc"
