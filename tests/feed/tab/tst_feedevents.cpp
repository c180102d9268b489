// The live feed and feed-group events in the feed tab against the local service: each slot is
// called with a record freed right after it returns, as the event thread does. New posts and
// mentions (pages, new-post mark, popups and their sentences from the service's summaries),
// replies (counts, the detail view, the sentences), removed and changed posts, watch changes,
// likes, joined and left groups, settings and new-post counts.

#include "FeedTabFixture.h"
#include "support/AnnouncementLog.h"

#include "base/Log.h"
#include "events/AlertStore.h"
#include "events/FeedNotifyDlg.h"
#include "events/PushNotifier.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "widgets/ContentsEdit.h"

#include <QtCore/QThread>
#include <QtTest/QSignalSpy>

#include <algorithm>

#include <atomic>

// Lets a pointer to a feed record be a queued signal argument. Together with the registration in
// initTestCase, this is what the Sender's blocking cross-thread connection needs.
Q_DECLARE_METATYPE(const get_events_Ret::Event_Feed*)

using namespace FeedTabFixture;

namespace {

using FeedEvent = get_events_Ret::Event_Feed;
using GroupEvent = get_events_Ret::Event_FeedGroup;

// init adds this member to the team under that name, so popup sentences built from the scripted
// post summary name them.
constexpr quint64 kMina = 20;     // "Mina Park"
// As the parent comment's writer in the reply sentences, it makes the expected text fall back to
// "a comment".
constexpr quint64 kStranger = 55;  // not in the organisation store
// The post that the scripted summary answers for (/feed/summary/900/0), so popups for it show as
// "900|...".
constexpr quint64 kNewPost = 900;

// Builds a post event in team 1 and group kAnnouncements (701), with inform 1. It sends no push
// and marks no watch unless the caller asks.
FeedEvent Post(get_events_Ret::EventType type, quint64 feed, quint64 user, bool push = false, bool watch = false)
{
    FeedEvent e;
    e.type = type;
    e.team = 1;
    e.feedgroup = kAnnouncements;
    e.feed = feed;
    e.user = user;
    e.push = push;
    e.watch = watch;
    e.inform = 1;
    return e;
}

// Sets reply and parent to the same id, which the scripted summaries treat as a reply to the post
// itself. The inform value varies per test: 2 in replyCountsWithoutPopup and 0 for the writer's
// own reply.
FeedEvent Reply(get_events_Ret::EventType type, quint64 feed, quint64 reply, quint64 user, int inform = 1)
{
    FeedEvent e = Post(type, feed, user);
    e.reply = reply;
    e.parent = reply;
    e.inform = inform;
    return e;
}

// A feed-group event for team 1. The newfeed value matters only to the new-post count test; the
// other events leave it at 0.
GroupEvent Group(get_events_Ret::EventType type, quint64 feedgroup, int newfeed = 0)
{
    GroupEvent e;
    e.type = type;
    e.team = 1;
    e.feedgroup = feedgroup;
    e.newfeed = newfeed;
    return e;
}

// Stores one group's alert setting for new posts and replies. init empties the store, so a group
// never passed here has no setting at all, which is the "-1" case of newPostPopup.
void SetAlert(quint64 feedgroup, bool alertfeed, bool alertreply)
{
    FeedGroupAlert alert;
    alert.feedgroup = feedgroup;
    alert.alertfeed = alertfeed;
    alert.alertreply = alertreply;
    AlertStore::GetInstance()->SetFeedGroupAlert(feedgroup, alert);
}

}  // namespace

// The event thread's side: emits one record over the connection and frees it once the slot ran.
class Sender : public QObject
{
    Q_OBJECT
public:
    // Runs on the worker thread. Over the BlockingQueuedConnection, the emit waits until the tab's
    // slot has returned on the main thread, so deleting the record right after it mirrors the
    // event thread freeing it.
    void Send()
    {
        auto* e = new FeedEvent(Post(get_events_Ret::et_feed_feed, kNewPost, kMina));
        emit sig_NewFeedEvent(e);
        delete e;
        sent = true;
    }
    // Atomic because it is written on the worker thread and polled from the main thread's
    // SpinUntil.
    std::atomic<bool> sent{false};
signals:
    void sig_NewFeedEvent(const get_events_Ret::Event_Feed* e);
};

// Each test gets a freshly reset service, a signed-in user, an empty alert store and a new tab
// from init. cleanup waits for outstanding requests and removes leftover popups.
class TestFeedEvents : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run. The metatype registration must happen before any connection
    // queues a feed-record pointer.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-events@vrel.example"));
        SetTraceLevel(2);
        qRegisterMetaType<const FeedEvent*>();
    }

    void init()
    {
        // Resets the service so data appended by earlier tests is gone before the team and tab are
        // set up.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        // Four members, so sentences can name Ann, Bob and Mina while kStranger stays unknown.
        TeamPool::SetTeamAll(kTeam, QStringLiteral("Alpha"), 1,
                             {User(kMe, QStringLiteral("Me")), User(kAnn, QStringLiteral("Ann")),
                              User(kBob, QStringLiteral("Bob")), User(kMina, QStringLiteral("Mina Park"))},
                             {});
        AlertStore::GetInstance()->Reset();
        // MakeTab's clock lambda reads this field through a pointer, so later changes to now_ are
        // seen by the tab at once.
        now_ = 100000;
        tab_ = MakeTab(&host_, &now_);
        QVERIFY(ShowTab(tab_.get(), service_));
        // The news feed's first page must be in before tests look up rows such as post 827.
        QVERIFY(WaitForRows(tab_->GetNewsFeed()->Model(), 11));
        // The list's own alert settings are not the tests' concern.
        AlertStore::GetInstance()->Reset();
        // Cleared after the tab's own start-up loads, so every Matching count in a test sees only
        // the requests that test caused.
        service_.ClearRequests();
        // The two-line body with markup lets newPostPopup check the popup text.
        ScriptPostSummary(kMina, QStringLiteral("Hello <img src=file:///x>\nsecond line"));
    }

    void cleanup()
    {
        // Waits before deleting: a request still in flight would otherwise reach the next test's
        // reset service.
        const bool settled = DeleteTab(tab_);
        // Popups are top-level windows outside the tab and outlive it. Deleting them keeps
        // Notified() empty at the next test's start.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("FeedNotifyDlg"))
                delete window;
        }
        // Checked last, because a failing QVERIFY returns and would otherwise skip the popup
        // deletion.
        QVERIFY(settled);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- New posts and mentions ----

    void ownPostRefreshesWithoutMarkOrPopup()
    {
        // Opens the group page so the refresh can be seen on both the news feed and the group
        // page.
        ShowGroup();
        // Read before the event so the test can show that one's own post leaves the new-post count
        // unchanged.
        const int count = tab_->GetGroupList()->FindGroupItem(kAnnouncements)->Group().newfeed;
        // push is set, yet the author is the signed-in user, so no popup is expected.
        Fire(&MainFeedWidget::OnEventNewFeed, Post(get_events_Ret::et_feed_feed, kNewPost, kMe, true));
        // Two requests for the same page, one carrying group=701, show that both the news feed and
        // the group page reloaded.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")) == 2; }, 10000));
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827"), QStringLiteral("group=701")), 1);
        // Waits for all replies before asserting absence, so a late summary request or popup
        // cannot slip past.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(tab_->GetGroupList()->FindGroupItem(kAnnouncements)->Group().newfeed, count);
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/summary/.*")), 0);
        QVERIFY(Notified().isEmpty());
    }

    // From the expected results: push pops up whatever the setting; a watched post pops up even
    // with alerts off; watch alone without a stored setting does not; an enabled new-post alert
    // does.
    void newPostPopup_data()
    {
        QTest::addColumn<bool>("push");
        QTest::addColumn<int>("alert");  // -1 none stored, 0 new-post alert off, 1 on
        QTest::addColumn<bool>("watch");
        QTest::addColumn<bool>("popup");
        QTest::newRow("push, alert off") << true << 0 << false << true;
        QTest::newRow("push, no setting") << true << -1 << false << true;
        QTest::newRow("no setting") << false << -1 << true << false;
        QTest::newRow("alert off") << false << 0 << false << false;
        QTest::newRow("alert off, watched") << false << 0 << true << true;
        QTest::newRow("alert on") << false << 1 << false << true;
    }
    void newPostPopup()
    {
        QFETCH(bool, push);
        QFETCH(int, alert);
        QFETCH(bool, watch);
        QFETCH(bool, popup);
        // The -1 rows leave the store empty, which init guarantees.
        if (alert >= 0)
            SetAlert(kAnnouncements, alert == 1, true);
        // Records the announcements made while it lives; a popup is expected to add exactly
        // "ShowFeedPopup:900".
        const AnnouncementLog announced;
        Fire(&MainFeedWidget::OnEventNewFeed, Post(get_events_Ret::et_feed_feed, kNewPost, kMina, push, watch));
        // The group list's new-post mark goes to 1 inside the slot, whether or not a popup
        // follows.
        QCOMPARE(tab_->GetGroupList()->FindGroupItem(kAnnouncements)->Group().newfeed, 1);
        if (!popup) {
            // Without a popup, the only trace is the page refresh. No summary is requested, since
            // the popup's text comes from it.
            QVERIFY(LocalService::SpinUntil(
                [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")) == 1; }, 10000));
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/summary/.*")), 0);
            QVERIFY(Notified().isEmpty());
            return;
        }
        // The popup is built only once the summary comes back, so the test waits for it.
        QVERIFY(LocalService::SpinUntil([&] { return Notified().size() == 1; }, 10000));
        // The body goes on as plain text, first line only.
        QCOMPARE(Notified().first(), QStringLiteral("900|Mina Park posted in group feed Announcements."));
        QCOMPARE(announced.calls, QStringList{QStringLiteral("ShowFeedPopup:900")});
    }

    void mentionInAPostAlwaysPopsUp()
    {
        ShowGroup();
        service_.ClearRequests();
        // The event's user is the signed-in user, yet the sentence names Mina. The name comes from
        // the scripted summary's user, not from the event.
        Fire(&MainFeedWidget::OnEventFeedAtTag, Post(get_events_Ret::et_feed_tagfeed, kNewPost, kMe));
        QVERIFY(LocalService::SpinUntil([&] { return Notified().size() == 1; }, 10000));
        QCOMPARE(Notified().first(), QStringLiteral("900|Mina Park tagged you in a post."));
        // A mention also refreshes the group page.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827"), QStringLiteral("group=701")) == 1; },
            10000));
    }

    void notSignedInShowsNoPopup()
    {
        // The host reports the user as signed out; the popup is then suppressed although the
        // summary is still fetched.
        host_->signedIn = false;
        const AnnouncementLog announced;
        Fire(&MainFeedWidget::OnEventFeedAtTag, Post(get_events_Ret::et_feed_tagfeed, kNewPost, kMina));
        // The summary is fetched, and nothing shows.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feed/summary/.*")) == 1; }, 10000));
        // The popup would be made in the summary's callback.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Notified().isEmpty());
        QVERIFY(announced.calls.isEmpty());
    }

    // ---- Replies ----

    void replySentences_data()
    {
        // The columns: type picks the slot; feeduser is the post's writer; toThePost picks parent
        // 5000 (the reply itself, so a reply to the post) or 4000 (a comment); replyuser is that
        // comment's writer.
        QTest::addColumn<int>("type");
        QTest::addColumn<quint64>("feeduser");
        QTest::addColumn<bool>("toThePost");
        QTest::addColumn<quint64>("replyuser");
        QTest::addColumn<QString>("sentence");
        // Stored as int because the enum is passed through a test column and cast back when the
        // event is built.
        const int reply = get_events_Ret::et_feed_reply;
        const int tag = get_events_Ret::et_feed_tagreply;
        QTest::newRow("my post") << reply << kMe << true << quint64(0) << QStringLiteral("Ann commented on your post.");
        QTest::newRow("Bob's post") << reply << kBob << true << quint64(0)
                                    << QStringLiteral("Ann commented on Bob's post.");
        // Traced: parent 4000 with replyuser kMe gives "replied to your comment"; with kBob, at
        // the next row, it gives "replied to Bob's comment".
        QTest::newRow("my comment") << reply << kBob << false << kMe << QStringLiteral("Ann replied to your comment.");
        QTest::newRow("Bob's comment") << reply << kMe << false << kBob << QStringLiteral("Ann replied to Bob's comment.");
        QTest::newRow("unknown writer") << reply << kMe << false << kStranger
                                        << QStringLiteral("Ann replied to a comment.");
        // A mention in a reply to the post names no writer; "Bob's" appears only when the parent
        // is Bob's comment.
        QTest::newRow("tag") << tag << kBob << true << quint64(0) << QStringLiteral("Ann tagged you in a comment.");
        QTest::newRow("tag in Bob's comment")
            << tag << kMe << false << kBob << QStringLiteral("Ann tagged you in Bob's comment.");
        QTest::newRow("tag, unknown writer") << tag << kMe << false << kStranger
                                             << QStringLiteral("Ann tagged you in a comment.");
    }
    void replySentences()
    {
        QFETCH(int, type);
        QFETCH(quint64, feeduser);
        QFETCH(bool, toThePost);
        QFETCH(quint64, replyuser);
        QFETCH(QString, sentence);
        // Only the reply alert is on, so the popup can come from the reply setting alone.
        SetAlert(kAnnouncements, false, true);
        // The summary for reply 5000 carries the sentence's inputs; the event itself only names
        // Ann and post 827.
        ScriptReplySummary(feeduser, toThePost ? 5000 : 4000, replyuser);
        const FeedEvent e = Reply(get_events_Ret::EventType(type), 827, 5000, kAnn);
        if (type == get_events_Ret::et_feed_reply)
            Fire(&MainFeedWidget::OnEventNewReply, e);
        else
            Fire(&MainFeedWidget::OnEventFeedReplyTag, e);
        QVERIFY(LocalService::SpinUntil([&] { return Notified().size() == 1; }, 10000));
        // The prefix is the post's id, 827, not the reply's.
        QCOMPARE(Notified().first(), QStringLiteral("827|") + sentence);
    }

    // Each row leaves one condition for a popup unmet: inform 2, no stored reply alert, or the
    // writer being the user.
    void replyCountsWithoutPopup_data()
    {
        QTest::addColumn<int>("inform");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<quint64>("user");
        QTest::newRow("inform 2") << 2 << true << kAnn;
        QTest::newRow("no setting") << 1 << false << kAnn;
        QTest::newRow("own reply") << 1 << true << kMe;
    }
    void replyCountsWithoutPopup()
    {
        QFETCH(int, inform);
        QFETCH(bool, alert);
        QFETCH(quint64, user);
        if (alert)
            SetAlert(kAnnouncements, false, true);
        ShowGroup();
        // Scripted so that a summary request, if one were made, would be answered and could be
        // counted.
        ScriptReplySummary(kMe, 5000, 0);
        // Counts are read from both pages before the event, because each keeps its own copy of the
        // post's row.
        const int news = tab_->GetNewsFeed()->FindFeed(827)->replycount;
        const int group = tab_->GetGroupPage()->FindFeed(827)->replycount;
        Fire(&MainFeedWidget::OnEventNewReply, Reply(get_events_Ret::et_feed_reply, 827, 5000, user, inform));
        // The counts rise inside the slot, so they are compared at once without waiting.
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(827)->replycount, news + 1);
        QCOMPARE(tab_->GetGroupPage()->FindFeed(827)->replycount, group + 1);
        QVERIFY(WaitForRequestsBack());
        // No reply summary is asked for, so no popup path is started.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/reply/summary/.*")), 0);
        QVERIFY(Notified().isEmpty());
    }

    void repliesGoToTheDetailViewShowingThePost()
    {
        // Two replies of Ann under the post, shown on its page.
        for (const qint64 reply : {5000, 5001})
            service_.State().Append(QStringLiteral("replies"),
                                    QJsonObject{{QStringLiteral("reply"), reply}, {QStringLiteral("feed"), 827},
                                                {QStringLiteral("parent"), reply}, {QStringLiteral("user"), qint64(kAnn)},
                                                {QStringLiteral("content"), QStringLiteral("r")},
                                                {QStringLiteral("len"), 1}, {QStringLiteral("created"), 1765602200}});
        tab_->ShowFeedDetail(827, 0, false);
        FeedDetailView* detail = tab_->GetDetailView();
        QVERIFY(LocalService::SpinUntil([&] { return detail->IsLoaded(); }, 10000));
        DetailReplyList* replies = detail->GetReplyList();
        QVERIFY(replies->RowOfReply(5000) >= 0 && replies->RowOfReply(5001) >= 0);
        // Read before the like events so the count can be checked going up by one and back.
        const int likes = replies->ReplyInfo(5000)->likecount;
        // A new and a changed reply are fetched; a removed one leaves the page.
        Fire(&MainFeedWidget::OnEventNewReply, Reply(get_events_Ret::et_feed_reply, 827, 5000, kAnn, 2));
        Fire(&MainFeedWidget::OnEventModifyReply, Reply(get_events_Ret::et_feed_changereply, 827, 5000, kAnn));
        Fire(&MainFeedWidget::OnEventDeleteReply, Reply(get_events_Ret::et_feed_removereply, 827, 5001, kAnn));
        // A removed reply leaves the detail view's list inside the slot.
        QCOMPARE(replies->RowOfReply(5001), -1);
        // The new-reply and changed-reply events each fetch reply 5000, hence two requests.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feed/reply/5000")) == 2; }, 10000));
        // Reply likes change the reply's count; another post's reach nobody.
        Fire(&MainFeedWidget::OnEventNewLikeReply, Reply(get_events_Ret::et_feed_likereply, 827, 5000, kBob));
        QCOMPARE(replies->ReplyInfo(5000)->likecount, likes + 1);
        // Same reply id under post 826: the shown post's reply is untouched.
        Fire(&MainFeedWidget::OnEventNewLikeReply, Reply(get_events_Ret::et_feed_likereply, 826, 5000, kBob));
        QCOMPARE(replies->ReplyInfo(5000)->likecount, likes + 1);
        Fire(&MainFeedWidget::OnEventCancelLikeReply, Reply(get_events_Ret::et_feed_removelikereply, 827, 5000, kBob));
        QCOMPARE(replies->ReplyInfo(5000)->likecount, likes);
        // The row follows the page, not the events: one reply is left.
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(827)->replycount, 1);
        // Without the detail view a removed reply re-counts the post's replies.
        tab_->CloseFeedDetail();
        // With the detail view closed, the same removal event asks the service for the post's
        // reply count instead.
        Fire(&MainFeedWidget::OnEventDeleteReply, Reply(get_events_Ret::et_feed_removereply, 827, 5001, kAnn));
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feed/replies/count/827")) == 1; }, 10000));
    }

    // The service tells the writer of a reply too: the page that sent it has fetched it once and
    // the writer's own event asks for nothing more.
    void ownReplyIsFetchedOnce()
    {
        tab_->ShowFeedDetail(827, 0, false);
        FeedDetailView* detail = tab_->GetDetailView();
        QVERIFY(LocalService::SpinUntil([&] { return detail->IsLoaded(); }, 10000));
        DetailReplyInput* input = detail->GetReplyInput();
        // The input is disabled until the view is ready; typing earlier would not be sent.
        QVERIFY(LocalService::SpinUntil([&] { return input->GetEdit()->isEnabled(); }, 10000));
        // Empties the service's event queue so the check below sees only this reply's events.
        service_.State().ClearEvents();
        input->GetEdit()->setPlainText(QStringLiteral("my own reply"));
        // Spy created before the click so the signal cannot be missed.
        QSignalSpy sent(input, &DetailReplyInput::sig_AddedReply);
        input->OnRegistButtonClicked();
        QVERIFY(LocalService::SpinUntil([&] { return sent.count() == 1; }, 10000));
        // The new reply's id, as the input reports it in the signal's first argument.
        const quint64 reply = sent.first().at(0).toULongLong();
        QVERIFY(LocalService::SpinUntil([&] { return detail->GetReplyList()->RowOfReply(reply) >= 0; }, 10000));
        const QString target = QStringLiteral("/v[0-9]+/feed/reply/%1").arg(reply);
        // The sending page fetched its own reply exactly once.
        QCOMPARE(Matching(service_, target), 1);
        // The writer's session has the reply's event queued, as its poll would take it.
        const QVector<QJsonObject> events = service_.State().WaitForEvents(Holvikapi::GetAccessToken(), 1000);
        // Finds the queued "feed.reply" event whose feed object names this reply.
        QVERIFY(std::any_of(events.begin(), events.end(), [&](const QJsonObject& event) {
            return event.value(QStringLiteral("type")).toString() == QLatin1String("feed.reply") &&
                   quint64(event.value(QStringLiteral("feed")).toObject().value(QStringLiteral("reply")).toDouble()) == reply;
        }));
        // The writer's own event with inform 0 must not fetch the reply again; the count stays 1.
        Fire(&MainFeedWidget::OnEventNewReply, Reply(get_events_Ret::et_feed_reply, 827, reply, kMe, 0));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, target), 1);
        // A reply not yet asked for is still fetched.
        service_.State().Append(QStringLiteral("replies"),
                                QJsonObject{{QStringLiteral("reply"), 5002}, {QStringLiteral("feed"), 827},
                                            {QStringLiteral("parent"), 5002}, {QStringLiteral("user"), qint64(kAnn)},
                                            {QStringLiteral("content"), QStringLiteral("r")},
                                            {QStringLiteral("len"), 1}, {QStringLiteral("created"), 1765602200}});
        // Reply 5002 was never fetched by this page, so its event fetches it.
        Fire(&MainFeedWidget::OnEventNewReply, Reply(get_events_Ret::et_feed_reply, 827, 5002, kAnn, 0));
        QVERIFY(LocalService::SpinUntil([&] { return detail->GetReplyList()->RowOfReply(5002) >= 0; }, 10000));
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/reply/5002")), 1);
    }

    // ---- Removed, changed and watched posts, likes ----

    void removedPostLeavesEveryPage()
    {
        ShowGroup();
        // Moves the tab's clock on before each page is shown, as ShowGroup does.
        now_ += 1000;
        tab_->ShowPersonalFeed(0, kMe);
        QVERIFY(LocalService::SpinUntil([&] { return tab_->GetPersonalPage()->FindFeed(823); }, 10000));
        now_ += 1000;
        tab_->ShowTeamFeed(1);
        QVERIFY(LocalService::SpinUntil([&] { return tab_->GetTeamPage()->FindFeed(823); }, 10000));
        // The detail view is open on the post too, so its closing on removal can be checked.
        tab_->ShowFeedDetail(823, 0, false);
        FeedEvent other = Post(get_events_Ret::et_feed_removefeed, 823, kMe);
        other.feedgroup = 702;  // not listed: nothing happens
        Fire(&MainFeedWidget::OnEventDeleteFeed, other);
        // The event names group 702, and the post stays.
        QVERIFY(tab_->GetNewsFeed()->FindFeed(823));
        Fire(&MainFeedWidget::OnEventDeleteFeed, Post(get_events_Ret::et_feed_removefeed, 823, kMe));
        QVERIFY(!tab_->GetNewsFeed()->FindFeed(823));
        QVERIFY(!tab_->GetGroupPage()->FindFeed(823));
        QVERIFY(!tab_->GetTeamPage()->FindFeed(823));
        QVERIFY(!tab_->GetPersonalPage()->FindFeed(823));
        // Removing the shown post also closes the detail view.
        QVERIFY(!tab_->GetDetailView());
    }

    void changedOrWatchedPostIsFetchedOnce_data()
    {
        QTest::addColumn<bool>("watch");
        QTest::newRow("changed") << false;
        QTest::newRow("watch") << true;
    }
    void changedOrWatchedPostIsFetchedOnce()
    {
        QFETCH(bool, watch);
        // Both event kinds go to different slots but lead to the same single refetch.
        const FeedEvent e = Post(watch ? get_events_Ret::et_feed_watch : get_events_Ret::et_feed_changefeed, 826, kAnn);
        Fire(watch ? &MainFeedWidget::OnEventWatchChange : &MainFeedWidget::OnEventModifyFeed, e);
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feeds/1/2/825")) == 1; }, 10000));
        QVERIFY(WaitForRequestsBack());
        // Exactly one request under /feeds/, the one matched above.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/.*")), 1);
    }

    void likesChangeEveryPageAndTheDetailViewFirst()
    {
        ShowGroup();
        const int likes = tab_->GetNewsFeed()->FindFeed(827)->likecount;
        tab_->ShowFeedDetail(827, 0, false);
        FeedDetailView* detail = tab_->GetDetailView();
        QVERIFY(LocalService::SpinUntil([&] { return detail->IsLoaded(); }, 10000));
        // The detail view keeps its own copy of the post, so its count is read separately.
        const int shownLikes = detail->GetShownFeed().likecount;
        Fire(&MainFeedWidget::OnEventNewLike, Post(get_events_Ret::et_feed_like, 827, kBob));
        // Like events update the detail view and both pages inside the slot.
        QCOMPARE(detail->GetShownFeed().likecount, shownLikes + 1);
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(827)->likecount, likes + 1);
        QCOMPARE(tab_->GetGroupPage()->FindFeed(827)->likecount, likes + 1);
        Fire(&MainFeedWidget::OnEventCancelLike, Post(get_events_Ret::et_feed_removelike, 827, kBob));
        QCOMPARE(detail->GetShownFeed().likecount, shownLikes);
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(827)->likecount, likes);
        QCOMPARE(tab_->GetGroupPage()->FindFeed(827)->likecount, likes);
    }

    // ---- Feed groups ----

    void joinsWithinTheDelayReloadTheListOnce()
    {
        // Join and autojoin for the unlisted group 702, fired back to back, lead to a single
        // /feedgroups request.
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_join, 702));
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_autojoin, 702));
        // A listed group asks for no rebuild.
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_join, kAnnouncements));
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups")) == 1; }, 10000));
        // Rebuilt once, and no second rebuild is waiting.
        QVERIFY(WaitForRequestsBack());
        // No second list rebuild is still queued after the first.
        QVERIFY(!tab_->IsGroupListReloadPending());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroups")), 1);
        // The rebuild also reloads the news feed.
        QVERIFY(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")) >= 1);
    }

    void detachClosesTheGroupPage()
    {
        ShowGroup();
        // A group is selected, so detaching it must also leave that page.
        QVERIFY(tab_->GetGroupList()->HasSelectedGroup());
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_detach, kAnnouncements));
        // Polled, because the page closes after the slot returns.
        QTRY_VERIFY(!tab_->GetGroupPage());
        QVERIFY(!tab_->IsFeedGroupListed(kAnnouncements));
        QVERIFY(!tab_->GetNewsFeed()->FindFeed(827));
        // The tab falls back to the news feed page.
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));
    }

    void adminEventOnlyLogs()
    {
        LogTail log;
        // Group 9 with the admin event leads to a log line only.
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_admin, 9));
        QVERIFY(log.Text().contains("MainFeedWidget::OnEventFeedGroupConfigChange"));
        QVERIFY(log.Text().contains("[team:1, feedgroup:9]"));
        QVERIFY(WaitForRequestsBack());
        // Not even a GET reaches the service.
        QVERIFY(service_.Requests(Role::Edge).isEmpty());
    }

    void newPostCountAndSettings()
    {
        LogTail log;
        const GroupEvent counted = Group(get_events_Ret::et_feedgroup_newfeed, kAnnouncements, 4);
        auto* e = new GroupEvent(counted);
        // Called directly with a heap record freed at once, as Fire does.
        tab_->OnEventFeedGroupNewFeed(e);
        delete e;
        // A null record is passed too; the count set by the first call must stay 4.
        tab_->OnEventFeedGroupNewFeed(nullptr);
        QCOMPARE(tab_->GetGroupList()->FindGroupItem(kAnnouncements)->Group().newfeed, 4);
        QVERIFY(log.Text().contains("[feedgroup:701, newfeed:4]"));
        // A settings change fetches the group's record again.
        Fire(&MainFeedWidget::OnEventFeedGroupConfigChange, Group(get_events_Ret::et_feedgroup_config, kAnnouncements));
        // A settings change fetches the group's record from /feedgroup/701.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/701")) == 1; }, 10000));
        // The refetched record replaces the count set above; the service's record gives 0.
        QTRY_COMPARE(tab_->GetGroupList()->FindGroupItem(kAnnouncements)->Group().newfeed, 0);
    }

    // The event thread hands a record over a blocking connection and frees it afterwards, while
    // the tab goes away.
    void eventFromAnotherThreadWhileTheTabCloses()
    {
        // Alerts on, so the new post starts the summary and popup path while the tab is torn down.
        SetAlert(kAnnouncements, true, true);
        QThread thread;
        Sender sender;
        // Moved before the thread starts, so Send runs on it.
        sender.moveToThread(&thread);
        // Blocking: the emit in Send waits for the slot to return on this thread.
        connect(&sender, &Sender::sig_NewFeedEvent, tab_.get(), &MainFeedWidget::OnEventNewFeed,
                Qt::BlockingQueuedConnection);
        thread.start();
        // Queued, so Send is called on the worker thread and not here.
        QMetaObject::invokeMethod(&sender, [&sender] { sender.Send(); }, Qt::QueuedConnection);
        // Spinning this thread's events lets the blocked emit's slot run; once sent is set, the
        // record is already freed.
        QVERIFY(LocalService::SpinUntil([&] { return sender.sent.load(); }, 10000));
        // The tab is deleted while the summary request it started may still be in flight.
        tab_->close();
        tab_.reset();
        // Gives late replies and callbacks time to run after the tab is gone.
        QTest::qWait(200);
        thread.quit();
        // Bounded, so a stuck thread fails the test instead of hanging it.
        QVERIFY(thread.wait(5000));
    }

private:
    // Record is deduced from the slot's parameter, so one helper serves both feed and group
    // events.
    template <typename Record>
    void Fire(void (MainFeedWidget::*slot)(const Record*), const Record& fields)
    {
        // Freed as soon as the slot returns, as the event thread does.
        auto* e = new Record(fields);
        (tab_.get()->*slot)(e);
        // Freed right after the slot returns; slots must not keep the pointer.
        delete e;
    }

    // The post popups shown, as "<post>|<title>".
    static QStringList Notified()
    {
        // Counts only visible popups among the top-level windows.
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* popup = qobject_cast<FeedNotifyDlg*>(window);
            if (popup && popup->isVisible())
                shown << QStringLiteral("%1|").arg(popup->GetFeed()) + popup->GetTitle();
        }
        return shown;
    }

    void ShowGroup()
    {
        // Moves the tab's clock on before the group page is shown.
        now_ += 1000;
        tab_->ShowGroupFeed(1, kAnnouncements);
        // The group page's first page has 12 rows; the test waits for it and for the page to be
        // idle.
        QVERIFY(WaitForRows(tab_->GetGroupPage()->Model(), 12));
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetGroupPage()->IsBusy(); }, 10000));
        // Cleared after the load, so later counts see only what the event caused.
        service_.ClearRequests();
    }

    // Answers only post 900's summary, placing it in group 701 "Announcements" with the given
    // writer and body.
    void ScriptPostSummary(quint64 author, const QString& content)
    {
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/summary/900/0"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("team"), 1},
                                                          {QStringLiteral("feedgroup"), 701},
                                                          {QStringLiteral("groupname"), QStringLiteral("Announcements")},
                                                          {QStringLiteral("user"), qint64(author)},
                                                          {QStringLiteral("content"), content}})));
    }

    // Answers reply 5000 of post 827, written by Ann. The parent, the parent's writer and the
    // post's writer come from the caller.
    void ScriptReplySummary(quint64 feeduser, quint64 parent, quint64 replyuser)
    {
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/reply/summary/827/5000"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("user"), qint64(kAnn)},
                                                          {QStringLiteral("content"), QStringLiteral("Sure\nmore")},
                                                          {QStringLiteral("parent"), qint64(parent)},
                                                          {QStringLiteral("replyuser"), qint64(replyuser)},
                                                          {QStringLiteral("feeduser"), qint64(feeduser)},
                                                          {QStringLiteral("feedgroup"), 701},
                                                          {QStringLiteral("groupname"), QStringLiteral("Announcements")},
                                                          {QStringLiteral("team"), 1}})));
    }

    QTranslator english_;
    LocalService service_;
    // Reset by DeleteTab in cleanup and early in the cross-thread test; resetting an empty pointer
    // does nothing.
    std::unique_ptr<MainFeedWidget> tab_;
    // Set by MakeTab to the host that was moved into the tab through SetHost.
    TabHost* host_ = nullptr;
    // The tab's clock, read through the pointer captured in MakeTab.
    qint64 now_ = 0;
};

QTEST_MAIN(TestFeedEvents)
#include "tst_feedevents.moc"
