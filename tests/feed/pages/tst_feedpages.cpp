// The feed pages against the local service: the paging protocol of the page base (news feed and
// team page), the first show, pictures of visible rows, like events, the news feed's and the team
// page's empty states, the link of an empty group or team page beside its guide card, renaming,
// removing, and closing with a box open.

#include "FeedPageFixture.h"
#include "support/PaintRecorder.h"
#include "support/WatchedFolder.h"

#include "feed/list/FeedListGuideItemWidget.h"
#include "feed/list/FeedListView.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"

#include <QtGui/QWindow>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

using namespace FeedPageFixture;

namespace {

// A page whose target cannot be prepared: Refresh fails.
class RefusingPage : public CustomFeedWidget
{
public:
    // Counts each call, so the first-show test can prove that a refused Refresh is never followed
    // by a load; the newer and older directions do nothing here.
    void LoadCurrentFeeds() override { ++loads; }
    void LoadRecentFeeds() override {}
    void LoadPastFeeds() override {}
    // Counts its calls and always refuses, which is the case in which the first show is expected
    // to close the page before anything is drawn.
    bool Refresh() override
    {
        ++refreshes;
        return false;
    }
    bool ShowEmptyFirstPage() override { return true; }
    int loads = 0;
    int refreshes = 0;
    // Raised only in paintEvent below; the first-show test expects it to stay at zero.
    int paints = 0;

protected:
    // Counts, then hands the event to the base class so the page draws exactly as a real page
    // would.
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        CustomFeedWidget::paintEvent(event);
    }
};

}  // namespace

// Each slot runs against one LocalService started once for the whole run; init resets it before
// every slot, so scripted answers, held requests and recorded requests never carry over from one
// test to the next.
class TestFeedPages : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before any slot. A failed QVERIFY here stops the whole run, since no slot can
    // work without the translator set up and the service started.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
    }

    // Runs before each slot: a reset service, a signed-in user, two stored teams, an empty picture
    // pool, no cached sample pictures on disk, and a fresh RecordingHost, so the calls, groups and
    // signed-in flag of the last test are gone.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        PixPool::ClearAll();
        ForgetSamplePictures();
        host_ = RecordingHost();
    }

    // Stops the service after the last slot.
    void cleanupTestCase() { service_.Stop(); }

    // ---- Paging ----

    void newsFeedPagesToTheEnd()
    {
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.resize(500, 600);
        page.show();
        // The first show loads the first page by itself: 11 rows, that is 10 posts plus the kind-2
        // footer row that Rows prints as "k2".
        QVERIFY(WaitForRows(page.Model(), 11));
        QVERIFY(FeedRequests(service_).value(0).endsWith(FeedsPath(0, 0)));
        QCOMPARE(page.Model()->RowAt(0)->feed, kNewest);
        QCOMPARE(page.Model()->RowAt(10)->kind, 2);

        // A second bottom hit while the older page is out sends nothing.
        Answer held = Page({817, 816});
        held.mode = Response::Hold;
        held.times = 1;
        // Direction 1 from post 818 is the older page; the test checks below that the widget asks
        // for exactly this path.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/1/818"), held);
        // Two bottom hits in a row; only the first may send anything, because the held request is
        // still out.
        page.OnFeedListScrollEnd();
        page.OnFeedListScrollEnd();
        // Two edge requests in all: the first page and the held older page.
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 10000));
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        QCOMPARE(FeedRequests(service_).size(), 2);
        QVERIFY(FeedRequests(service_).at(1).endsWith(FeedsPath(1, 818)));
        // Once released, the held answer adds 817 and 816, so 11 + 2 = 13 rows.
        service_.ReleaseHeld();
        QVERIFY(WaitForRows(page.Model(), 13));

        // The service's own pages from there: 808 ... and then the last five.
        page.OnFeedListScrollEnd();
        // From here the service's own pages answer: ten more posts, then three, ending at 801.
        QVERIFY(WaitForRows(page.Model(), 13 + 10));
        page.OnFeedListScrollEnd();
        QVERIFY(WaitForRows(page.Model(), 23 + 3));
        QCOMPARE(page.Model()->LastFeed()->feed, quint64(801));
        // Reaching 801 does not yet mean the end; only the answer to a further request from 801
        // sets IsAtEnd.
        QVERIFY(!page.Model()->IsAtEnd());
        page.OnFeedListScrollEnd();
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->IsAtEnd(); }, 10000));
        QVERIFY(FeedRequests(service_).last().endsWith(FeedsPath(1, 801)));

        // At the end: the footer loses its picture and scrolling asks nothing more.
        const QModelIndex footer = page.Model()->IndexOfFooter();
        QVERIFY(footer.isValid());
        page.List()->scrollToBottom();
        QCoreApplication::processEvents();
        // Paints just the footer row and samples its middle pixel: at the end it shows the list
        // background instead of the loading picture.
        const QImage image = PaintRow(*page.List(), footer.row());
        QCOMPARE(image.pixelColor(image.width() / 2, page.List()->visualRect(footer).center().y()),
                 FeedStyle::ListBackground());
        // Request count at the end, compared after a further bottom hit to show that nothing more
        // is asked.
        const int sent = FeedRequests(service_).size();
        page.OnFeedListScrollEnd();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(FeedRequests(service_).size(), sent);

        // A reload pages back again (the list, scrolled to its end, may ask for the older page itself).
        page.ScrollToTop();
        // Cleared so that index 0 below is the reload's first page and index 1 the older page that
        // follows it.
        service_.ClearRequests();
        page.LoadCurrentFeeds();
        // The reload waits for the first page again and clears the end flag set by the previous
        // paging.
        QVERIFY(LocalService::SpinUntil([&] { return !page.IsBusy() && page.Model()->rowCount() >= 11; }, 10000));
        QVERIFY(!page.Model()->IsAtEnd());
        page.OnFeedListScrollEnd();
        // At least ten more rows once the older page lands on the 11 already listed.
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->rowCount() >= 21; }, 10000));
        QVERIFY(FeedRequests(service_).value(1).endsWith(FeedsPath(1, 818)));
        // An older page repeating a listed post leaves it listed once.
        QCOMPARE(Rows(page.Model()).split(QLatin1Char(' ')).count(QStringLiteral("818")), 1);
    }

    void firstLoadBlocksOtherDirections()
    {
        // Holds the first page so the page stays busy while the other directions are asked for.
        Answer held = Page({5, 4});
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), held);
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        // Busy as soon as the load starts, before any answer; this is what makes the later calls
        // send nothing.
        QVERIFY(page.IsBusy());
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        // Neither newer, older nor bottom-hit loading may start while the first page is out.
        page.LoadRecentFeeds();
        page.LoadPastFeeds();
        page.OnFeedListScrollEnd();
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        // Only the first page's request reached the service.
        QCOMPARE(FeedRequests(service_).size(), 1);
        service_.ReleaseHeld();
        // Two posts plus the footer, and busy is cleared once the held answer is in.
        QVERIFY(WaitForRows(page.Model(), 3));
        QVERIFY(!page.IsBusy());
    }

    void newerPostsGoOnTop()
    {
        // Direction 2 asks for newer posts, starting from the newest listed post: first 5, then 9
        // once 9 8 7 are listed.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5, 4}));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/2/5"), Page({9, 8, 7}));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/2/9"), Page({10, 9}));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        QVERIFY(WaitForRows(page.Model(), 3));
        page.LoadRecentFeeds();
        QVERIFY(WaitForRows(page.Model(), 6));
        // Newer posts go above the older ones, and the footer stays last.
        QCOMPARE(Rows(page.Model()), QStringLiteral("9 8 7 5 4 k2"));
        QVERIFY(FeedRequests(service_).at(1).endsWith(FeedsPath(2, 5)));
        // A post that two answers bring is listed once.
        page.LoadRecentFeeds();
        QVERIFY(WaitForRows(page.Model(), 7));
        QCOMPARE(Rows(page.Model()), QStringLiteral("10 9 8 7 5 4 k2"));
    }

    void newerPostsAskedWhileOneIsOutComeAfterIt()
    {
        // The newer page from 5 is held once; the later newer page is scripted from 7, the newest
        // post after the held answer lands.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5, 4}));
        Answer held = Page({7});
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/2/5"), held);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/2/7"), Page({8}));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        QVERIFY(WaitForRows(page.Model(), 3));
        page.LoadRecentFeeds();
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 10000));
        // Two more newer-page asks while one is out send nothing at once.
        page.LoadRecentFeeds();
        page.LoadRecentFeeds();
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        // Still only the first page and the held newer page.
        QCOMPARE(FeedRequests(service_).size(), 2);
        service_.ReleaseHeld();
        // After release, 7 is listed and one follow-up request from 7 brings 8: five rows and
        // exactly three requests, however many asks came while the first was out.
        QVERIFY(WaitForRows(page.Model(), 5));
        QCOMPARE(Rows(page.Model()), QStringLiteral("8 7 5 4 k2"));
        QCOMPARE(FeedRequests(service_).size(), 3);
    }

    void failedFirstPageStopsTheCursor()
    {
        // A 500 answer to the first page.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Answer(Response::Error(500, "boom")));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        // The failure must still clear busy, or later loads would stay blocked.
        QVERIFY(LocalService::SpinUntil([&] { return !page.IsBusy(); }, 10000));
        QCOMPARE(page.Model()->rowCount(), 0);
        // No rows and no host calls: a failed first page does not lead the host to another page.
        QCOMPARE(host_.calls, QStringList());
    }

    // ---- First show ----

    void refusedRefreshClosesUnpainted()
    {
        // Only the first show refreshes; a false return hides the page before its first paint.
        RefusingPage page;
        page.show();
        QCoreApplication::processEvents();
        QVERIFY(!page.isVisible());
        QCOMPARE(page.paints, 0);
        QCOMPARE(page.refreshes, 1);
        // A second show refreshes no more, and no feed load has been started at any point.
        page.show();
        QCoreApplication::processEvents();
        QCOMPARE(page.refreshes, 1);
        QCOMPARE(page.loads, 0);
    }

    void secondShowLoadsNothing()
    {
        // The first show loads 11 rows with one request.
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 11));
        // Hiding and showing again sends no second first-page request.
        page.hide();
        page.show();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(FeedRequests(service_).size(), 1);
    }

    // ---- Pictures of visible rows ----

    void picturesOfVisibleRows()
    {
        // Sized so several rows are laid out and count as visible.
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.resize(500, 600);
        // The failed thumbnail: stored as the black placeholder in memory only.
        service_.Script(Role::File, "GET", QStringLiteral("/r[0-9]+x[0-9]+/feed/floor-plan.png"),
                        Answer(Response::Error(500, "boom")));
        // Fill the list first, then clear the recorded requests so only picture requests are
        // counted below.
        page.LoadCurrentFeeds();
        QVERIFY(WaitForRows(page.Model(), 11));
        service_.ClearRequests();
        // Post 826 carries three pictures, 825 a picture of 0 bytes; an invalid last index reaches
        // the footer.
        page.OnScrollingVisibleIndex(page.Model()->index(0, 0), QModelIndex());
        // Three thumbnail requests are expected, all for post 826; the zero-byte picture of 825 is
        // never asked for.
        QVERIFY(LocalService::SpinUntil(
            [&] { return service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r.*/feed/.*")).size() == 3; },
            10000));
        QVERIFY(WaitForRequestsBack());
        const auto thumbs = service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r.*/feed/.*"));
        QCOMPARE(thumbs.size(), 3);
        // Thumbnail requests carry no Authorization header, and none names the zero-byte scan.
        for (const auto& request : thumbs) {
            QVERIFY(!request.HasHeader("Authorization"));
            QVERIFY(!request.target.contains("empty-scan"));
        }
        QVERIFY(std::any_of(thumbs.begin(), thumbs.end(),
                            [](const auto& r) { return r.Header("Host").startsWith("127.0.0.1:"); }));

        // The zero-byte picture gets a 300 by 300 black placeholder held in the pool but never
        // written to the disk cache.
        const FeedRow* scanRow = page.FindFeed(825);
        const file_info& scan = scanRow->files.first();
        const QString scanKey = PixPool::GetThumbUrl(scan.thumbnail.host, scan.thumbnail.path, 0, 300);
        QCOMPARE(PixPool::GetThumbPixmap(scanKey, true).size(), QSize(300, 300));
        QCOMPARE(PixPool::GetThumbPixmap(scanKey, true).toImage().pixelColor(150, 150), QColor(Qt::black));
        QVERIFY(!QFile::exists(PixPool::GetCacheFilePath(scanKey)));

        // The thumbnail whose fetch failed is also a black placeholder, again kept in memory only.
        const file_info& plan = page.FindFeed(826)->files.at(1);
        const QString planKey = PixPool::GetThumbUrl(plan.thumbnail.host, plan.thumbnail.path, 0, 300);
        QVERIFY(LocalService::SpinUntil([&] { return PixPool::HasThumb(planKey); }, 10000));
        QCOMPARE(PixPool::GetThumbPixmap(planKey, true).toImage().pixelColor(10, 10), QColor(Qt::black));
        QVERIFY(!QFile::exists(PixPool::GetCacheFilePath(planKey)));

        // A thumbnail that loaded is written to the disk cache.
        const file_info& office = page.FindFeed(826)->files.at(0);
        const QString officeKey = PixPool::GetThumbUrl(office.thumbnail.host, office.thumbnail.path, 0, 300);
        QVERIFY(LocalService::SpinUntil([&] { return PixPool::HasThumb(officeKey); }, 10000));
        QVERIFY(QFile::exists(PixPool::GetCacheFilePath(officeKey)));

        // A second pass asks for nothing already held.
        service_.ClearRequests();
        // The same range again: every picture is already in the pool, so the file service receives
        // nothing.
        page.OnScrollingVisibleIndex(page.Model()->index(0, 0), QModelIndex());
        QVERIFY(NothingReached(service_, Role::File, 200));
    }

    void eachAuthorOncePerRange()
    {
        // Gives kAnn a profile picture on the local file service so its fetch can be observed.
        TeamPool::GetUser(kTeam, kAnn)->profile_image = service_.BaseUrl(Role::File) + QStringLiteral("/profile/ann.png");
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5, 4, 3}));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        // Three posts plus the footer.
        QVERIFY(WaitForRows(page.Model(), 4));
        // Signed out, the visible range asks for no pictures.
        host_.signedIn = false;
        page.OnScrollingVisibleIndex(page.Model()->index(0, 0), page.Model()->index(2, 0));
        QVERIFY(NothingReached(service_, Role::File, 200));
        host_.signedIn = true;
        // Signed in, the same three rows send one request for the author's picture, not one per
        // row.
        page.OnScrollingVisibleIndex(page.Model()->index(0, 0), page.Model()->index(2, 0));
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QVERIFY(WaitForRequestsBack());
        const auto pictures = service_.RequestsMatching(Role::File, "GET", QStringLiteral("/r.*/profile/ann.png"));
        QCOMPARE(pictures.size(), 1);
        // Profile pictures are asked for at 80 by 80.
        QVERIFY(pictures.first().target.startsWith("/r80x80/"));
        // An invalid first index covers nothing.
        service_.ClearRequests();
        // The pool is emptied so that silence below comes from the invalid first index, not from a
        // picture already held.
        PixPool::ClearAll();
        page.OnScrollingVisibleIndex(QModelIndex(), page.Model()->index(2, 0));
        QVERIFY(NothingReached(service_, Role::File, 200));
    }

    // ---- Row updates ----

    void likeEvents_data()
    {
        // Each row gives the event, whose event it is, the row's liked flag and count before, and
        // the expected count and flag after.
        QTest::addColumn<bool>("add");
        QTest::addColumn<quint64>("user");
        QTest::addColumn<bool>("liked");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<bool>("likedAfter");
        // Worked cases: kMe liking an unliked row at 3 gives 4 and liked; kMe liking an already
        // liked row stays 3; another user's like adds one and leaves the flag as it was.
        QTest::newRow("own like on a liked row") << true << kMe << true << 3 << 3 << true;
        QTest::newRow("own like") << true << kMe << false << 3 << 4 << true;
        QTest::newRow("another's like") << true << kBob << true << 3 << 4 << true;
        // A withdrawal lowers the count only when it is real, and a count of 0 stays 0 rather than
        // going below it.
        QTest::newRow("own withdrawal") << false << kMe << true << 3 << 2 << false;
        QTest::newRow("own withdrawal, not liked") << false << kMe << false << 3 << 3 << false;
        QTest::newRow("another's withdrawal at 0") << false << kBob << false << 0 << 0 << false;
        QTest::newRow("own withdrawal at 0") << false << kMe << true << 0 << 0 << false;
    }
    void likeEvents()
    {
        QFETCH(bool, add);
        QFETCH(quint64, user);
        QFETCH(bool, liked);
        QFETCH(int, count);
        RecentFeedWidget page;
        page.SetHost(&host_);
        Feed post = Post(42);
        post.liked = liked;
        post.likecount = count;
        // The row is added straight to the model, without any request.
        page.Model()->AppendFeeds({post}, true);
        if (add)
            page.EventNewLike(42, user);
        else
            page.EventCancelLike(42, user);
        QTEST(page.FindFeed(42)->likecount, "countAfter");
        QTEST(page.FindFeed(42)->liked, "likedAfter");
        // An event for a post that is not listed must change nothing and must not fail.
        page.EventNewLike(43, user);  // not listed: nothing
    }

    void replyCountsAndReplacedPosts()
    {
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.Model()->AppendFeeds({Post(42), Post(43)}, true);
        // Each new-reply event adds one, so two events give 2, while SetReplyCount sets the number
        // outright.
        page.EventNewReply(42);
        page.EventNewReply(42);
        QCOMPARE(page.FindFeed(42)->replycount, 2);
        page.SetReplyCount(43, 7);
        QCOMPARE(page.FindFeed(43)->replycount, 7);
        // Seven one-letter lines are 7 letters plus 6 line breaks, so len is 13.
        Feed full = Post(42, QStringLiteral("a\nb\nc\nd\ne\nf\ng"));
        // The update keeps the full length but cuts the preview to its first five lines and marks
        // the row as cut.
        page.UpdateFeed(&full, true, true);
        QCOMPARE(page.FindFeed(42)->len, 13);
        QVERIFY(page.FindFeed(42)->cut);
        QCOMPARE(page.FindFeed(42)->content, QStringLiteral("a\nb\nc\nd\ne"));
    }

    // A formatted post read in full again (its page loaded it, or it was liked there): the row's
    // preview is cut from its text, and neither the cut nor the row painted opens a file that
    // the markup names.
    void recutOfMarkupOpensNothing()
    {
        // Records each file opened inside the folder.
        WatchedFolder folder;
        QVERIFY(folder.isValid());
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.Model()->AppendFeeds({Post(42)}, true);
        page.resize(500, 600);
        // Drops anything opened while the page and row were set up, so only the cut and the paint
        // are checked.
        folder.takeOpened();
        Feed full = Post(42, folder.hostile(QStringLiteral("<p>R&amp;D</p>")));
        // Type 2 makes the row's text read as formatted markup.
        full.type = 2;
        page.UpdateFeed(&full, true, true);
        // Paints the page once, so the drawn row is checked as well as the cut.
        page.grab();
        QCOMPARE(folder.takeOpened(), QStringList());
        QVERIFY(page.FindFeed(42));
        // The preview is the plain text with the entity turned into "&", and being short it is not
        // cut.
        QCOMPARE(page.FindFeed(42)->content, QStringLiteral("R&D"));
        QVERIFY(!page.FindFeed(42)->cut);
    }

    void setGroupNameRenamesOnlyThatGroup()
    {
        RecentFeedWidget page;
        Feed other = Post(43);
        // Moved into group 71 with its own name; Post's other rows keep their own group.
        other.feedgroup = 71;
        other.groupname = QStringLiteral("Sales");
        page.Model()->AppendFeeds({Post(42), other, Post(41)}, true);
        // Only rows of group 70 take the new name; 43 keeps "Sales".
        page.SetGroupName(70, QStringLiteral("Product"));
        QCOMPARE(page.FindFeed(42)->groupname, QStringLiteral("Product"));
        QCOMPARE(page.FindFeed(41)->groupname, QStringLiteral("Product"));
        QCOMPARE(page.FindFeed(43)->groupname, QStringLiteral("Sales"));
    }

    void removingAGroupsLastPostReloads()
    {
        // The reload's first page.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5}));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.Model()->AppendFeeds({Post(42)}, true);
        // Removing group 70 takes the only listed post, so the page reloads its first page.
        page.RemoveFeedGroupFeeds(70);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        // Post 5 plus the footer.
        QVERIFY(WaitForRows(page.Model(), 2));
        QCOMPARE(page.Model()->RowAt(0)->feed, quint64(5));
    }

    // ---- News feed: empty ----

    void newsFeedEmptyFirstAnswer_data()
    {
        // One team: the host is sent to that team's page and no row is listed. Two teams: only the
        // guide row "k3" is listed and the list reports itself empty.
        QTest::addColumn<int>("teams");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<bool>("empty");
        QTest::newRow("one team") << 1 << QStringList{QStringLiteral("ShowTeamFeed:1")} << QString() << false;
        QTest::newRow("two teams") << 2 << QStringList() << QStringLiteral("k3") << true;
    }
    void newsFeedEmptyFirstAnswer()
    {
        QFETCH(int, teams);
        // Overrides the two teams stored by init.
        StoreTeams(teams);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({}));
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.resize(500, 600);
        page.show();
        QVERIFY(LocalService::SpinUntil([&] { return !page.IsBusy(); }, 10000));
        QTEST(host_.calls, "calls");
        QTEST(Rows(page.Model()), "rows");
        QTEST(page.List()->IsEmpty(), "empty");
        // Only the two-team case lists the guide, at row 0.
        if (page.Model()->rowCount()) {
            auto* card = qobject_cast<FeedListGuideItemWidget*>(page.List()->indexWidget(page.Model()->index(0, 0)));
            QVERIFY(card);
            QCOMPARE(card->Kind(), 0);
            // The card's text is filled in later, so this waits for it.
            QTRY_VERIFY(card->Document().toPlainText().contains(QStringLiteral("Create a group feed,")));
            QVERIFY(card->Document().toPlainText().contains(QStringLiteral("and make the most of your work.")));
        }
        // A later empty first page always shows the guide.
        host_.calls.clear();
        // A reload that answers empty again shows the guide even for one team and sends the host
        // nowhere.
        page.LoadCurrentFeeds();
        QVERIFY(LocalService::SpinUntil([&] { return !page.IsBusy(); }, 10000));
        QCOMPARE(host_.calls, QStringList());
        QCOMPARE(Rows(page.Model()), QStringLiteral("k3"));
    }

    void removingTheLastPostShowsTheGuide()
    {
        RecentFeedWidget page;
        page.SetHost(&host_);
        // Two posts with the footer, "42 41 k2".
        page.Model()->AppendFeeds({Post(42), Post(41)}, true);
        const Feed gone = Post(42);
        // With a post left, the footer stays and the list is not empty.
        page.RemoveFeed(&gone);
        QCOMPARE(Rows(page.Model()), QStringLiteral("41 k2"));
        QVERIFY(!page.List()->IsEmpty());
        const Feed last = Post(41);
        // Removing the last post swaps the footer for the guide row.
        page.RemoveFeed(&last);
        QCOMPARE(Rows(page.Model()), QStringLiteral("k3"));
        QVERIFY(page.List()->IsEmpty());
        // A null post is accepted and changes nothing.
        page.RemoveFeed(nullptr);
    }

    // ---- Team page ----

    void teamPageCountsMembersThenLoads()
    {
        // The member count the page stores is 15, which is approval plus block (12 + 3); wait and
        // exit are left out.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v[0-9]+/status/usercount"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("team_index"), 2},
                                                          {QStringLiteral("approval"), 12},
                                                          {QStringLiteral("block"), 3},
                                                          {QStringLiteral("wait"), 4},
                                                          {QStringLiteral("exit"), 7}})));
        // Both pages belong to team 2.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5, 4}, 2));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/2/5"), Page({9, 8, 7}, 2));
        TeamFeedWidget page(nullptr, 2);
        page.SetHost(&host_);
        page.resize(500, 600);
        // Showing the team page first asks for its member count and then loads its first page.
        page.show();
        // A kind-6 header row, two posts and the footer.
        QVERIFY(WaitForRows(page.Model(), 4));
        const auto counts = service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v[0-9]+/status/usercount"));
        QCOMPARE(counts.size(), 1);
        // The count request names the team in its query.
        QCOMPARE(counts.first().Query(), QByteArray("team=2"));
        QCOMPARE(TeamPool::GetTeamMemberCount(2), 15);
        QVERIFY(host_.calls.contains(QStringLiteral("UpdateGroupList")));
        // Feed requests carry the team as a "team=2&" query prefix.
        QVERIFY(FeedRequests(service_).value(0).endsWith(FeedsPath(0, 0, QStringLiteral("team=2&"))));
        QCOMPARE(Rows(page.Model()), QStringLiteral("k6 5 4 k2"));
        // Newer posts go under the header and above the older posts.
        page.LoadRecentFeeds();
        QVERIFY(WaitForRows(page.Model(), 7));
        QCOMPARE(Rows(page.Model()), QStringLiteral("k6 9 8 7 5 4 k2"));
        QVERIFY(FeedRequests(service_).at(1).endsWith(FeedsPath(2, 5, QStringLiteral("team=2&"))));
        // Another team's post is not this page's; the last post leaves the header and the guide.
        Feed other = Post(9);
        // A post of team 1 is not listed on team 2's page, so removing it leaves all 7 rows.
        other.team = 1;
        page.RemoveFeed(&other);
        QCOMPARE(page.Model()->rowCount(), 7);
    }

    void emptyTeamPage_data()
    {
        // The card depends on whether the host lists a feed group in team 2; the third row shows
        // that a team name with markup in it appears as literal text.
        QTest::addColumn<bool>("hasGroup");
        QTest::addColumn<QString>("teamName");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::newRow("with a feed group") << true << QStringLiteral("Partners") << 1
                                           << QStringLiteral("Now you can write a post.")
                                           << QStringLiteral("Write the first post") << QStringLiteral("ShowAddNewFeedDlg");
        QTest::newRow("without") << false << QStringLiteral("Partners") << 0
                                 << QStringLiteral("You have created the Partners team.")
                                 << QStringLiteral("Create a group feed") << QStringLiteral("ShowCreateFeedGroupDlg:2");
        QTest::newRow("markup in the name") << false << QStringLiteral("<b>x</b>") << 0
                                            << QStringLiteral("You have created the <b>x</b> team.")
                                            << QStringLiteral("Create a group feed") << QStringLiteral("ShowCreateFeedGroupDlg:2");
    }
    void emptyTeamPage()
    {
        QFETCH(bool, hasGroup);
        QFETCH(QString, teamName);
        // Stores team 2 under the name of this row.
        StoreTeams(2, teamName);
        if (hasGroup) {
            // A feed group in team 2, handed to the host so the page finds it.
            feedgroups_info group;
            group.feedgroup = 703;
            group.team = 2;
            host_.groups = {group};
        }
        TeamFeedWidget page(nullptr, 2);
        page.SetHost(&host_);
        page.resize(500, 600);
        page.show();
        // Only the header "k6" and the guide "k3": no post and no footer.
        QVERIFY(WaitForRows(page.Model(), 2));
        QCOMPARE(Rows(page.Model()), QStringLiteral("k6 k3"));
        QVERIFY(page.List()->IsEmpty());
        // The guide card is the widget set on row 1, under the header.
        auto* card = qobject_cast<FeedListGuideItemWidget*>(page.List()->indexWidget(page.Model()->index(1, 0)));
        QVERIFY(card);
        QTEST(card->Kind(), "kind");
        QCOMPARE(card->Team(), quint64(2));
        // The card's text arrives later, so this waits for it.
        QTRY_VERIFY(!card->Document().isEmpty());
        QFETCH(QString, text);
        // On failure the card's full text is printed.
        QVERIFY2(card->Document().toPlainText().contains(text), qPrintable(card->Document().toPlainText()));
        QTEST(card->CreateButton()->text(), "button");
        host_.calls.clear();
        // A click on the card's button leads to exactly one host call, the row's action.
        QTest::mouseClick(card->CreateButton(), Qt::LeftButton);
        QFETCH(QString, action);
        QCOMPARE(host_.calls, QStringList{action});
    }

    // A real empty group or team page lists its guide card under the header card. The empty
    // page's link is drawn only where nothing covers it: the window finds the list itself there,
    // the pointer over it is a hand and a click opens the link's window, not the guide's. Where
    // the guide card's button already opens the same window, the page draws no link. Mouse
    // events go through the window, which hands them to the widget under the pointer.
    void emptyPageLinkIsNeverUnderTheGuide_data()
    {
        // The link column is empty where the page draws no link; linkAction is then unused.
        QTest::addColumn<bool>("groupPage");
        QTest::addColumn<bool>("hasGroup");
        QTest::addColumn<QString>("guideAction");
        QTest::addColumn<QString>("link");  // empty: none drawn
        QTest::addColumn<QString>("linkAction");
        // A group page and a team page without a feed group draw no link, since the guide's button
        // already opens that window.
        QTest::newRow("group page") << true << false << QStringLiteral("ShowAddNewFeedDlg") << QString() << QString();
        QTest::newRow("team page without a feed group")
            << false << false << QStringLiteral("ShowCreateFeedGroupDlg:2") << QString() << QString();
        QTest::newRow("team page with a feed group")
            << false << true << QStringLiteral("ShowAddNewFeedDlg") << QStringLiteral("Create a group feed.")
            << QStringLiteral("ShowCreateFeedGroupDlg:2");
    }
    void emptyPageLinkIsNeverUnderTheGuide()
    {
        QFETCH(bool, groupPage);
        QFETCH(bool, hasGroup);
        QFETCH(QString, guideAction);
        QFETCH(QString, link);
        QFETCH(QString, linkAction);
        // With a feed group the guide offers a first post, so the page's link offers a new feed
        // group instead.
        if (hasGroup) {
            feedgroups_info group;
            group.feedgroup = 703;
            group.team = 2;
            host_.groups = {group};
        }
        // The sample's "Design reviews" (760) has no posts, nor has team 2 for Mina Park.
        std::unique_ptr<CustomFeedWidget> page;
        // The same checks run on either page type through the CustomFeedWidget base.
        if (groupPage)
            page = std::make_unique<GroupFeedWidget>(nullptr, 760);
        else
            page = std::make_unique<TeamFeedWidget>(nullptr, 2);
        page->SetHost(&host_);
        page->resize(500, 700);
        page->show();
        // Window events below need the window to be exposed.
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QVERIFY(WaitForRows(page->Model(), 2));
        // The header kind is 5 on a group page and 6 on a team page, followed by the guide.
        QCOMPARE(Rows(page->Model()), QStringLiteral("k%1 k3").arg(groupPage ? 5 : 6));
        // Waits until the list is empty and no load is still in flight.
        QTRY_VERIFY(page->List()->IsEmpty() && !page->IsBusy());
        FeedListView* list = page->List();
        QWidget* viewport = list->viewport();
        const QModelIndex guideIndex = page->Model()->index(1, 0);
        auto* card = qobject_cast<FeedListGuideItemWidget*>(list->indexWidget(guideIndex));
        QVERIFY(card);
        // The card has taken its text's height and its row follows it.
        QTRY_VERIFY(!card->Document().isEmpty());
        // The card's geometry must match its row's rectangle once the row has taken the text's
        // height.
        QTRY_COMPARE(card->geometry(), list->visualRect(guideIndex));
        host_.calls.clear();

        // Mouse events go through this window, not straight to a widget, so covering widgets are
        // found as they would be.
        QWindow* window = page->windowHandle();
        QVERIFY(window);
        // Maps a point of a child widget into the page, which is the top-level window here.
        const auto inWindow = [&](QWidget* widget, const QPoint& point) { return widget->mapTo(page.get(), point); };
        // The guide card's button opens its own window.
        QPushButton* button = card->CreateButton();
        // Clicks the guide's button through the window.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(button, button->rect().center()));
        QCOMPARE(host_.calls, QStringList{guideAction});
        host_.calls.clear();

        // Paints the viewport now, then records what it draws and where.
        viewport->repaint();
        PaintRecorder recorder(viewport->size());
        viewport->render(&recorder);
        // Each candidate text is found only if it is this row's link.
        for (const QString& text : {QStringLiteral("Write the first post."), QStringLiteral("Create a group feed.")})
            QCOMPARE(recorder.painted.Find(text) != nullptr, text == link);
        // With no link there is nothing more to check.
        if (link.isEmpty())
            return;
        // The link's painted box, rounded out to whole pixels.
        const QRect box = recorder.painted.Find(link)->box.toAlignedRect();
        const QPoint at = box.center();
        // Nothing covers the link: no row there, and the window finds the list's own viewport.
        QVERIFY(viewport->rect().contains(box));
        QVERIFY(!list->indexAt(at).isValid());
        QCOMPARE(page->childAt(inWindow(viewport, at)), viewport);
        // The link's colour is found near its box, within a tolerance of 40.
        QVERIFY(HasColourNear(page->grab().toImage(), QRect(inWindow(viewport, box.topLeft()), box.size()),
                              FeedStyle::EmptyLinkColor(), 40));
        // The pointer is a hand over the link and an arrow below it.
        QTest::mouseMove(window, inWindow(viewport, QPoint(at.x(), viewport->height() - 5)));
        QTRY_COMPARE(page->childAt(inWindow(viewport, QPoint(at.x(), viewport->height() - 5)))->cursor().shape(),
                     Qt::ArrowCursor);
        // Over the link the pointer becomes a hand.
        QTest::mouseMove(window, inWindow(viewport, at));
        QTRY_COMPARE(page->childAt(inWindow(viewport, at))->cursor().shape(), Qt::PointingHandCursor);
        // Clicking the link leads to the link's action, not the guide's.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, inWindow(viewport, at));
        QCOMPARE(host_.calls, QStringList{linkAction});
    }

    void answersForAnotherTeamAreDropped()
    {
        // Team 1's first page is held; team 2's answers at once, and the query pattern tells the
        // two apart.
        Answer held = Page({5, 4}, 1);
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), held, QStringLiteral("team=1&.*"));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({30}, 2), QStringLiteral("team=2&.*"));
        TeamFeedWidget page(nullptr, 1);
        page.SetHost(&host_);
        page.LoadCurrentFeeds();
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        // A set end flag must be cleared when the team changes.
        page.Model()->SetAtEnd(true);
        page.SetTeam(2);
        QVERIFY(!page.Model()->IsAtEnd());
        // The load for team 2 fills the page: header, post 30 and footer.
        page.LoadCurrentFeeds();
        QVERIFY(WaitForRows(page.Model(), 3));
        // The late answer for team 1 arrives after the switch and must be dropped.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Rows(page.Model()), QStringLiteral("k6 30 k2"));
        // The dropped answer must leave the rows as they are and must not set busy again.
        QVERIFY(!page.IsBusy());
    }

    // ---- Closing ----

    void closingWithABoxOpenClosesTheBoxFirst()
    {
        RecentFeedWidget page;
        page.SetHost(&host_);
        page.show();
        // A child of the page, modal for the whole application and deleted when closed.
        auto* box = new QDialog(&page);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        QTRY_COMPARE(QApplication::activeModalWidget(), box);
        // Becomes null if the box is deleted.
        const QPointer<QDialog> watched(box);
        // The first close is refused while the box is open; it closes the box instead, and the
        // page stays visible until it closes later.
        QVERIFY(!page.close());
        QVERIFY(watched.isNull() || !watched->isVisible());
        QVERIFY(page.isVisible());
        QTRY_VERIFY(!page.isVisible());
    }

private:
    // The disk cache outlives a test: the sample's post pictures are fetched afresh.
    void ForgetSamplePictures()
    {
        // Cache keys hold host and port, and pictures are fetched under both host names, so the
        // files of both are removed for each sample picture.
        const QString port = QString::number(service_.Port(Role::File));
        for (const char* host : {"localhost:", "127.0.0.1:"}) {
            for (const char* name : {"new-office", "floor-plan", "parking", "empty-scan"}) {
                const QString path = QStringLiteral("/feed/%1.png").arg(QLatin1String(name));
                QFile::remove(PixPool::GetCacheFilePath(PixPool::GetThumbUrl(QLatin1String(host) + port, path, 0, 300)));
            }
        }
    }

    // Handed to SetUp before the service starts.
    QTranslator english_;
    LocalService service_;
    // Records the page's calls to the host; also holds the groups and signed-in flag that tests
    // set.
    RecordingHost host_;
};

// Creates the application and runs every slot in order.
QTEST_MAIN(TestFeedPages)
#include "tst_feedpages.moc"
