// The post actions of a feed page against the local service: like, watch (with its first-time
// question), delete (question, the service's refusals, a session or page gone while the box is
// open), the post number copied, tags, links and the windows a row opens.

#include "FeedPageFixture.h"
#include "support/AnnouncementLog.h"
#include "support/MsgBoxRecorder.h"

#include "app/UserConfig.h"
#include "events/PushNotifier.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/tab/MainFeedWidget.h"

#include <QtGui/QClipboard>

using namespace FeedPageFixture;

// Each test starts from the page that init() builds, so an action that changes a row or the user
// config is undone by the next init() rather than by the test itself.
class TestFeedActions : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here stops the whole run. Feed is registered so that QSignalSpy can record
    // sig_FeedDeleted's Feed argument and value<Feed>() can read it back in
    // deleteAsksThenHandsOnACopy.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-actions@vrel.example"));
        qRegisterMetaType<Feed>();
    }

    // Runs before every test. The first-watch question is switched back on, and host_ is replaced
    // so its recorded calls start empty. The page waits for its whole first page of rows, so
    // IndexOf finds 827, 826, 823 and 822.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        UserConfig::GetInstance()->SetFirstWatchSetting(true);
        host_ = RecordingHost();
        page_ = std::make_unique<RecentFeedWidget>();
        page_->SetHost(&host_);
        page_->LoadCurrentFeeds();
        QVERIFY(WaitForRows(page_->Model(), 11));
        // The initial load's requests are dropped here. Counts such as RequestCount(Role::Edge) ==
        // 1 below therefore see only the test's own requests.
        service_.ClearRequests();
    }

    // page_ may already be null after the "page closed while asked" row; resetting an empty
    // unique_ptr does nothing.
    void cleanup() { page_.reset(); }
    void cleanupTestCase() { service_.Stop(); }

    // ---- Like ----

    void twoQuickLikesSendOne()
    {
        // The second click comes while the first like is still on its way. The test expects it to
        // add no request: one POST and one Edge request in all.
        QSignalSpy reloads(page_.get(), &CustomFeedWidget::sig_ReloadFeedRow);
        page_->OnFeedLikeIconClicked(IndexOf(827));
        page_->OnFeedLikeIconClicked(IndexOf(827));
        QVERIFY(page_->IsBusy());
        // The reload signal carries the post number and the new liked state: 827 and true.
        QTRY_COMPARE(reloads.count(), 1);
        QCOMPARE(reloads.first().at(0).toULongLong(), quint64(827));
        QCOMPARE(reloads.first().at(1).toBool(), true);
        const auto likes = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/like/827"));
        QCOMPARE(likes.size(), 1);
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        QVERIFY(!page_->IsBusy());
        // The row changes only when the post comes again.
        QVERIFY(!page_->FindFeed(827)->liked);
    }

    // A withdrawal that fails with 500 must end quietly: the page is no longer busy, no reload is
    // sent and no box is shown.
    void likedRowWithdrawsAndErrorsShowNothing()
    {
        MsgBoxRecorder boxes;
        QSignalSpy reloads(page_.get(), &CustomFeedWidget::sig_ReloadFeedRow);
        // Marking the row liked makes the click a withdrawal, so the request is the DELETE that is
        // scripted to fail.
        page_->FindFeed(826)->liked = true;
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feed/like/826"), Answer(Response::Error(500, "boom")));
        page_->OnFeedLikeIconClicked(IndexOf(826));
        QVERIFY(LocalService::SpinUntil([&] { return !page_->IsBusy(); }, 10000));
        QCOMPARE(service_.RequestsMatching(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feed/like/826")).size(), 1);
        // All answers are handled before the asserts, so a late reload or box would be counted.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(reloads.count(), 0);
        QCOMPARE(boxes.calls.size(), 0);
        // Rows that are no post do nothing.
        page_->OnFeedLikeIconClicked(page_->Model()->IndexOfFooter());
        page_->OnFeedLikeIconClicked(QModelIndex());
        // Neither the footer index nor an invalid index starts a request, so the page stays idle.
        QVERIFY(!page_->IsBusy());
    }

    // ---- Watch ----

    void watchOffAsksTheFirstTime_data()
    {
        // The answer given to the question, and whether a watch request is then expected; Cancel
        // stands for a box that was closed and counts like No.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("closed") << int(QMessageBox::Cancel) << false;
    }
    void watchOffAsksTheFirstTime()
    {
        QFETCH(int, answer);
        QFETCH(bool, sent);
        MsgBoxRecorder boxes;
        // The recorder gives out its queued answers one per box, in order.
        boxes.answers << QMessageBox::StandardButton(answer);
        QSignalSpy reloads(page_.get(), &CustomFeedWidget::sig_ReloadFeedRow);
        // Only switching watching off asks the question, so the row is marked as watched before
        // the click.
        page_->FindFeed(827)->watch = true;
        page_->OnFeedWatchIconClicked(IndexOf(827));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral(
                                    "Stop watching/Stop watching? This will also delete any related watch notifications. "
                                    "Are you sure you want to stop watching the post?")});
        // Answering yes both confirms and turns the question off; the FirstWatchSetting check in
        // the sent branch proves it.
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("Yes, don't show this again"));
        QCOMPARE(boxes.calls.first().no_text, QStringLiteral("No"));
        const auto watches = [&] { return service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feed/watch/.*")); };
        if (sent) {
            QTRY_COMPARE(reloads.count(), 1);
            // The last path segment is the new state: 0 for off here, 1 for on in
            // watchOnNeverAsks.
            QVERIFY(watches().first().target.endsWith("/feed/watch/827/0"));
            QVERIFY(host_.calls.contains(QStringLiteral("OnFeedWatchStateChange:827")));
            QVERIFY(!UserConfig::GetInstance()->FirstWatchSetting());
        } else {
            // No and a closed box send nothing and leave the first-watch setting on, so the
            // question comes back.
            QVERIFY(NothingReached(service_, Role::Edge));
            QVERIFY(UserConfig::GetInstance()->FirstWatchSetting());
        }
        // The next switch-off asks again only when the first was not answered yes.
        boxes.calls.clear();
        boxes.answers = {QMessageBox::No};
        // The row still reads watched, so this is a second switch-off. After a yes it goes
        // straight to a second PUT with no box; otherwise the box appears and the queued No stops
        // it.
        page_->OnFeedWatchIconClicked(IndexOf(827));
        QCOMPARE(boxes.calls.size(), sent ? 0 : 1);
        if (sent)
            QTRY_COMPARE(watches().size(), 2);
    }

    // 827 starts unwatched, so the click switches watching on. No box appears even though the
    // first-watch setting is still on.
    void watchOnNeverAsks()
    {
        MsgBoxRecorder boxes;
        page_->OnFeedWatchIconClicked(IndexOf(827));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        QVERIFY(service_.Requests(Role::Edge).first().target.endsWith("/feed/watch/827/1"));
        QCOMPARE(boxes.calls.size(), 0);
    }

    // ---- Delete ----

    void deleteAsksThenHandsOnACopy()
    {
        // A MainFeedWidget tab is used instead of page_, because dropping the row on
        // sig_FeedDeleted is the tab's job; the test checks that the row is gone.
        MainFeedWidget tab;
        RecentFeedWidget* news = tab.GetNewsFeed();
        news->SetHost(&host_);
        news->LoadCurrentFeeds();
        QVERIFY(WaitForRows(news->Model(), 11));
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        QSignalSpy deleted(news, &CustomFeedWidget::sig_FeedDeleted);
        // news has its own model, so the index comes from it; IndexOf only looks in page_.
        news->OnFeedDeleteIconClicked(news->Model()->IndexOfFeed(823));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Delete post/Are you sure you want to permanently delete this post?")});
        QCOMPARE(boxes.calls.first().yes_text, QStringLiteral("OK"));
        QCOMPARE(boxes.calls.first().no_text, QStringLiteral("Cancel"));
        QTRY_COMPARE(deleted.count(), 1);
        QVERIFY(service_.Requests(Role::Edge).last().target.endsWith("/feed/823"));
        QCOMPARE(service_.Requests(Role::Edge).last().method, QByteArray("DELETE"));
        // The signal hands over a Feed value that can still be read after the tab has dropped the
        // row.
        const Feed handed = deleted.first().at(0).value<Feed>();
        QCOMPARE(handed.feed, quint64(823));
        // The tab dropped the row while the page still held the copy.
        QVERIFY(!news->FindFeed(823));
        // A successful deletion shows only the question, with no second box.
        QCOMPARE(boxes.calls.size(), 1);
    }

    // 822 is another user's post and is refused without a scripted answer; 823 is the user's own
    // post, and the service is scripted to fail its DELETE with 500.
    void refusedDeletionsShowTheirBox_data()
    {
        QTest::addColumn<quint64>("feed");
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QString>("text");
        QTest::newRow("another's post") << quint64(822) << false << QStringLiteral("Error/You do not have permission.");
        QTest::newRow("service error") << quint64(823) << true << QStringLiteral("Error/Unknown error occurred.");
    }
    void refusedDeletionsShowTheirBox()
    {
        QFETCH(quint64, feed);
        QFETCH(bool, scripted);
        if (scripted)
            service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feed/[0-9]+"), Answer(Response::Error(500, "boom")));
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        QSignalSpy deleted(page_.get(), &CustomFeedWidget::sig_FeedDeleted);
        page_->OnFeedDeleteIconClicked(IndexOf(feed));
        // Two boxes are expected: the confirmation, which the queued Yes answers, then the error.
        QTRY_COMPARE(boxes.calls.size(), 2);
        QTEST(boxes.Texts().at(1), "text");
        // The error box is parented to the page.
        QCOMPARE(boxes.calls.at(1).parent, page_.get());
        QCOMPARE(deleted.count(), 0);
        QVERIFY(page_->FindFeed(feed));
    }

    void cancelledOrInterruptedDeletionSendsNothing_data()
    {
        QTest::addColumn<int>("what");  // 0 cancel, 1 logout meanwhile, 2 page gone meanwhile, 3 post gone
        QTest::newRow("cancel") << 0;
        QTest::newRow("logged out while asked") << 1;
        QTest::newRow("page closed while asked") << 2;
        QTest::newRow("post dropped while asked") << 3;
    }
    void cancelledOrInterruptedDeletionSendsNothing()
    {
        QFETCH(int, what);
        // The hook runs while the question is open, so each row changes the session, the page or
        // the post at the moment the user would be answering. Only the cancel row answers No.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            if (what == 1)
                host_.signedIn = false;
            // The page is destroyed from inside its own OnFeedDeleteIconClicked call. The test
            // then expects no request to reach the service.
            if (what == 2)
                page_.reset();
            if (what == 3)
                page_->RemoveFeedRow(823);
            return what == 0 ? QMessageBox::No : QMessageBox::Yes;
        });
        page_->OnFeedDeleteIconClicked(IndexOf(823));
        // The hook is removed so that boxes in later tests are not answered by this lambda.
        MsgBox::SetHookForTest(nullptr);
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    // ---- Number, tags, links, opening ----

    void numberGoesToTheClipboard()
    {
        // The log records announcements only while it exists, so it is made before the click.
        const AnnouncementLog announced;
        // Post 1234 is not among the loaded rows, so it is inserted at row 0 to get an index.
        Feed post = Post(1234);
        page_->Model()->InsertFeed(0, post);
        page_->OnFeedNumberClicked(page_->Model()->IndexOfFeed(1234));
        // The clipboard holds the number with a leading '#'.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("#1234"));
        QCOMPARE(announced.calls, QStringList{QStringLiteral("ShowTrayMessage:Notice,The post number has been copied.")});
    }

    void tags_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        // Kinds 1 and 2 both open a profile, for team 2 (the first argument of OnFeedTagClicked)
        // and id 7. Kind 3 opens post 7, and kind 4 opens nothing.
        QTest::newRow("mention") << 1 << QStringList{QStringLiteral("ShowUserProfile:2,7")};
        QTest::newRow("unlisted mention") << 2 << QStringList{QStringLiteral("ShowUserProfile:2,7")};
        QTest::newRow("post number") << 3 << QStringList{QStringLiteral("ShowFeedDetail:7,0,0")};
        QTest::newRow("other") << 4 << QStringList();
    }
    void tags()
    {
        QFETCH(int, kind);
        TagRange tag;
        tag.kind = kind;
        tag.id = 7;
        page_->OnFeedTagClicked(2, tag);
        QTEST(host_.calls, "calls");
    }

    void linksOpenOnlyWebPages()
    {
        auto* shell = new RecordingShell;
        DesktopShell::InstallForTest(shell);
        page_->OnWebLinkClicked(QStringLiteral("file:///etc/passwd"));
        page_->OnWebLinkClicked(QString());
        page_->OnWebLinkClicked(QStringLiteral("https://www.vrel.example/handbook"));
        page_->OnWebLinkClicked(QStringLiteral("www.vrel.example"));
        QCOMPARE(shell->opened, QStringList({QStringLiteral("https://www.vrel.example/handbook"),
                                             QStringLiteral("http://www.vrel.example")}));
        // The shell is removed so that no later code opens links through the recorder.
        DesktopShell::InstallForTest(nullptr);
    }

    void rowOpens_data()
    {
        QTest::addColumn<int>("part");  // 0 post, 1 post to its replies, 2 author, 3 group
        QTest::addColumn<QString>("call");
        // ShowFeedDetail's last argument is the replies flag, the bool passed to OnFeedClicked.
        // The author is user 103 in team 1, and the group is 701.
        QTest::newRow("post") << 0 << QStringLiteral("ShowFeedDetail:827,0,0");
        QTest::newRow("post, replies") << 1 << QStringLiteral("ShowFeedDetail:827,0,1");
        QTest::newRow("author") << 2 << QStringLiteral("ShowUserProfile:1,103");
        QTest::newRow("group") << 3 << QStringLiteral("ShowGroupFeed:1,701");
    }
    void rowOpens()
    {
        QFETCH(int, part);
        const QModelIndex index = IndexOf(827);
        // Parts 0 and 1 both go through OnFeedClicked; part 1 sets its second argument to open the
        // replies.
        if (part < 2)
            page_->OnFeedClicked(index, part == 1);
        else if (part == 2)
            page_->OnUserProfileImgClickedOnFeedList(index);
        else
            page_->OnFeedGroupNameClicked(index);
        QFETCH(QString, call);
        QCOMPARE(host_.calls, QStringList{call});
        host_.calls.clear();
        // The footer and an invalid index must open nothing, so the call list stays empty.
        page_->OnUserProfileImgClickedOnFeedList(page_->Model()->IndexOfFooter());
        page_->OnFeedGroupNameClicked(QModelIndex());
        QCOMPARE(host_.calls, QStringList());
    }

private:
    // Works only while page_ exists and the post is one of its rows.
    QModelIndex IndexOf(quint64 feed) const { return page_->Model()->IndexOfFeed(feed); }

    QTranslator english_;
    LocalService service_;
    RecordingHost host_;
    std::unique_ptr<RecentFeedWidget> page_;
};

QTEST_MAIN(TestFeedActions)
#include "tst_feedactions.moc"
