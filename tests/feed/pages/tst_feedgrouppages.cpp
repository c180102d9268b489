// The feed-group page and the personal page against the local service: rows of a group with and
// without posts, the group's record read with every first page, refusals, the favourite star, the
// settings dialog, shared files, deleted posts, the title bars; the own page and a colleague's
// page, their refusals, and answers for an earlier target dropped after re-targeting.

#include "FeedPageFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/PaintRecorder.h"

#include "feed/groupsettings/FGConfigDlg.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedStyle.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"

using namespace FeedPageFixture;

namespace {

// Mina Park's groups in the sample: 701 with 25 posts, 702 she is not in, 760 without posts.
constexpr quint64 kAnnouncements = 701;
// A group the signed-in user is not in; its posts are refused by the sample data, with no scripted
// answer.
constexpr quint64 kEngineering = 702;
constexpr quint64 kDesignReviews = 760;
// User numbers of two colleagues in team 1, used for the personal page and its user record
// requests.
constexpr quint64 kAiko = 103;
constexpr quint64 kLiam = 104;

// The query fragment keeps a trailing '&' because FeedsPath puts it just before filecount. For
// 760, FeedsPath(0, 0, GroupQuery(760)) ends
// "/feeds/10/0/0?group=760&filecount=20&filetype=media".
QString GroupQuery(quint64 group)
{
    return QStringLiteral("group=%1&").arg(group);
}

// Counts the requests of one method whose path matches the pattern. Edge is the default; the
// personal page tests pass Role::Auth for user records.
int Matching(const LocalService& service, const char* method, const QString& path,
             LocalService::Role role = LocalService::Role::Edge)
{
    return service.RequestsMatching(role, method, path).size();
}

}  // namespace

class TestFeedGroupPages : public QObject
{
    Q_OBJECT

private slots:
    // The service is started once for the whole run, and init() resets its data before each test.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
    }

    // No page is made here, because each test builds its page for a different group or user.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        host_ = RecordingHost();
    }

    void cleanupTestCase() { service_.Stop(); }

    // ---- Group page ----

    void groupWithoutPostsShowsCardAndGuide()
    {
        // Nothing loads before show(): the first page and the group record are requested once the
        // page is shown.
        GroupFeedWidget page(nullptr, kDesignReviews);
        page.SetHost(&host_);
        QSignalSpy read(&page, &GroupFeedWidget::sig_NotifyGroupRead);
        page.resize(500, 600);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 10000);
        QCOMPARE(read.first().at(0).toULongLong(), kDesignReviews);
        // The first page of a group asks from the start, direction 0 and anchor 0, with the group
        // in the query.
        QVERIFY(FeedRequests(service_).value(0).endsWith(FeedsPath(0, 0, GroupQuery(kDesignReviews))));
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/760")), 1);
        // k5 is the group card. k3 takes the place of posts when the group has none; a group with
        // posts ends with k2 instead.
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 k3"));
        QVERIFY(page.List()->IsEmpty());
        QCOMPARE(page.Model()->GroupHeader().groupname, QStringLiteral("Design reviews"));
        // usercount is unsigned, hence 3u.
        QCOMPARE(page.Model()->GroupHeader().usercount, 3u);
        QVERIFY(page.Model()->GroupHeader().star);
        // The page's team is the one the group record reports.
        QCOMPARE(page.GetTeam(), quint64(1));
        QVERIFY(host_.calls.contains(QStringLiteral("UpdateFeedGroupAlert:760")));
        QVERIFY(host_.calls.contains(QStringLiteral("SetNewFeedCount:760,0")));
        QVERIFY(!page.IsBusy());
    }

    void groupWithPostsShowsCardPostsFooter()
    {
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        QSignalSpy read(&page, &GroupFeedWidget::sig_NotifyGroupRead);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 10000);
        // The card, the first ten posts from newest to oldest, then the footer.
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 827 826 825 824 823 822 821 820 819 818 k2"));
        QVERIFY(!page.List()->IsEmpty());
        // Newer posts go below the card; the group's record is read again only with a first page.
        page.LoadRecentFeeds();
        // Three requests: the first page, the group record, then the newer-posts request.
        QVERIFY(service_.WaitForRequests(Role::Edge, 3, 10000));
        // Newer posts are asked for with direction 2, anchored on the newest shown post, 827.
        QVERIFY(FeedRequests(service_).last().endsWith(FeedsPath(2, 827, GroupQuery(kAnnouncements))));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/701")), 1);
    }

    // The team's name on the group card's white label can be read: it is painted over the label
    // in the brand colour, not white under it.
    void groupCardTeamLabelReads()
    {
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.resize(640, 480);
        QSignalSpy read(&page, &GroupFeedWidget::sig_NotifyGroupRead);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 10000);
        FeedListView* list = page.List();
        const QModelIndex card = page.Model()->index(0, 0);
        const QRect cardRect = list->visualRect(card);
        // The delegate reports where the team label sits inside the card's rectangle.
        const QRect team = list->Delegate()->GroupCardTeamRect(cardRect, card);
        QVERIFY(team.isValid());
        QImage image(list->viewport()->size(), QImage::Format_ARGB32);
        // The viewport is rendered to an image so that pixels can be read.
        list->viewport()->render(&image);
        // The label is near white across the middle of the name: the letters are what stands out.
        int letters = 0;
        // Five pixel rows through the label's middle are scanned across its width. A gray value
        // below 170 counts as a dark letter pixel, and at least 10 are needed; the count is
        // printed on failure.
        for (int y = team.center().y() - 2; y <= team.center().y() + 2; ++y)
            for (int x = team.left(); x <= team.right(); ++x)
                letters += qGray(image.pixel(x, y)) < 170;
        QVERIFY2(letters >= 10, qPrintable(QString::number(letters)));
    }

    void refusalsShowTheBoxAndCloseThePage_data()
    {
        // Two refusals: the posts of a group the user is not in, and the record of 701 scripted to
        // answer 403.
        QTest::addColumn<quint64>("group");
        QTest::addColumn<bool>("recordRefused");
        QTest::newRow("posts of a group the user is not in") << kEngineering << false;
        QTest::newRow("the record of a group the user left") << kAnnouncements << true;
    }
    void refusalsShowTheBoxAndCloseThePage()
    {
        QFETCH(quint64, group);
        QFETCH(bool, recordRefused);
        if (recordRefused)
            service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/701"),
                            Answer(Response::Error(403, "not_member")));
        MsgBoxRecorder boxes;
        // With WA_DeleteOnClose, closing the page deletes it. The QPointer then turns null, which
        // is how the test sees that the page closed.
        const QPointer<GroupFeedWidget> page = new GroupFeedWidget(nullptr, group);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->SetHost(&host_);
        page->show();
        QVERIFY(LocalService::SpinUntil([&] { return page.isNull(); }, 10000));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/You do not have permission.")});
        // The host must be told to drop the group and then show the news feed, in that order.
        QCOMPARE(host_.Calls(QStringLiteral("RemoveFeedGroup|ShowNewsFeed")),
                 (QStringList{QStringLiteral("RemoveFeedGroup:%1").arg(group), QStringLiteral("ShowNewsFeed")}));
        // A refused page must not report the group as read.
        QVERIFY(host_.Calls(QStringLiteral("OnGroupRead")).isEmpty());
    }

    void otherFailuresKeepThePage()
    {
        MsgBoxRecorder boxes;
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        // The failure is scripted after the first load, so only the reload started by
        // LoadFeedGroupInfo gets the 500.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/701"), Answer(Response::Error(500, "boom")));
        // true means the reload was started.
        QVERIFY(page.LoadFeedGroupInfo());
        QVERIFY(LocalService::SpinUntil([&] { return !page.IsBusy(); }, 10000));
        QVERIFY(WaitForRequestsBack());
        QVERIFY(page.isVisible());
        // Unlike a 403, a 500 shows no box and leaves the page open with its 12 rows.
        QCOMPARE(boxes.calls.size(), 0);
        QCOMPARE(page.Model()->rowCount(), 12);
    }

    void favouriteAsksForTheOppositeStar()
    {
        // Only "Design reviews" a favourite, so that "Announcements" is not one.
        service_.State().Update([](QJsonObject& data) {
            // Stars are kept per user number (the key "101") as a list of group numbers.
            data.insert(QStringLiteral("feedgroup_stars"), QJsonObject{{QStringLiteral("101"), QJsonArray{760}}});
        });
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        // The host's group list is given an entry for 701 in team 1 before the page is shown.
        feedgroups_info listed;
        listed.feedgroup = kAnnouncements;
        listed.team = 1;
        host_.groups = {listed};
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        QTRY_VERIFY(!page.IsBusy());
        QVERIFY(!page.Model()->GroupHeader().star);

        // A failure changes nothing.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701"), Answer(Response::Error(500, "boom")));
        page.OnFavoriteButtonClicked();
        // Three requests: the first page, the group record, and the failed PUT.
        QVERIFY(service_.WaitForRequests(Role::Edge, 3, 10000));
        QVERIFY(WaitForRequestsBack());
        // A failed PUT does not read the record again, and the host is not told.
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/701")), 1);
        QVERIFY(host_.Calls(QStringLiteral("ReloadStarredFeedGroups|UpdateFeedGroupInfo")).isEmpty());
        // Without the script the next PUT succeeds.
        service_.ClearScripts();

        page.OnFavoriteButtonClicked();
        // A successful PUT is followed by a second read of the record. Waiting for that read means
        // the whole round has finished.
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/701")), 2, 10000);
        const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701"));
        QCOMPARE(puts.size(), 2);
        // The header shows no star, so the page asks for the opposite: star 1.
        QCOMPARE(puts.last().body, QByteArray(R"({"star":1})"));
        QCOMPARE(host_.Calls(QStringLiteral("ReloadStarredFeedGroups|UpdateFeedGroupInfo")),
                 (QStringList{QStringLiteral("ReloadStarredFeedGroups"), QStringLiteral("UpdateFeedGroupInfo:701,star1")}));
        QTRY_VERIFY(page.Model()->GroupHeader().star);
        // Now the opposite: off.
        page.OnFavoriteButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(
            service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701")).size(), 3, 10000);
        // With the star now on, the request asks for star 0.
        QCOMPARE(service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701")).last().body,
                 QByteArray(R"({"star":0})"));
    }

    void settingsReadTheRecordThenOpenOnce()
    {
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        QTRY_VERIFY(!page.IsBusy());
        // The first click reads the record again, on top of the first page's read. The second
        // click comes while that read is pending and must add nothing, so there are 2 GETs in all.
        page.OnConfigButtonClicked();
        page.OnConfigButtonClicked();  // while the record is on its way: nothing more
        QTRY_VERIFY_WITH_TIMEOUT(page.ConfigDialog(), 10000);
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/701")), 2);
        QCOMPARE(page.ConfigDialog()->Group().feedgroup, kAnnouncements);
        QCOMPARE(page.ConfigDialog()->Group().groupname, QStringLiteral("Announcements"));
        QVERIFY(page.ConfigDialog()->isVisible());
        // A click while the dialog is open sends no further request.
        page.OnConfigButtonClicked();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v[0-9]+/feedgroup/701")), 2);
        // Closing the page closes the dialog.
        const QPointer<FGConfigDlg> dialog = page.ConfigDialog();
        page.close();
        QTRY_VERIFY(dialog.isNull());
    }

    void sharedFilesAndMembers()
    {
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 12));
        QTRY_VERIFY(!page.IsBusy());
        // Calls from loading are cleared, so only the two buttons' calls are compared.
        host_.calls.clear();
        page.OnFilesButtonClicked();
        page.OnMemberButtonClicked();
        // The files button makes two host calls, shared files for team 1 and group 701 then an
        // analytics event; the members button shows 701's users.
        QCOMPARE(host_.calls, (QStringList{QStringLiteral("ShowSharedFiles:1,701,0,"),
                                           QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0206_Groupfeed_Menu,"
                                                          "020601_SharedFiles"),
                                           QStringLiteral("ShowFeedGroupUsers:701")}));
    }

    void deletedPosts()
    {
        // A group of one post (post 5 of group 70, as the service answers it here).
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), Page({5}));
        GroupFeedWidget page(nullptr, 70);
        page.SetHost(&host_);
        page.show();
        QVERIFY(WaitForRows(page.Model(), 3));
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 5 k2"));
        Feed other = Post(5);
        // A post with the same number in another group must not remove the row, and neither must a
        // null post.
        other.feedgroup = 71;
        page.RemoveFeed(&other);
        page.RemoveFeed(nullptr);
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 5 k2"));
        const Feed mine = Post(5);
        page.RemoveFeed(&mine);
        // Once the only post is gone, the footer goes too, and the empty-group row follows the
        // card.
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 k3"));
        QVERIFY(page.List()->IsEmpty());
    }

    void retargetedGroupPageNeverListsTheEarlierGroup()
    {
        Answer held = Page({827, 826});
        held.mode = Response::Hold;
        held.times = 1;
        // The first page of group 701 is held once; the query pattern keeps other groups' requests
        // unaffected.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), held, QStringLiteral("group=701.*"));
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        // The page is re-targeted only once the 701 answer is held, so that answer arrives after
        // the switch.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        page.SetFeedGroup(kDesignReviews);
        page.LoadCurrentFeeds();
        QVERIFY(LocalService::SpinUntil([&] { return Rows(page.Model()) == QStringLiteral("k5 k3"); }, 10000));
        // The released answer for 701 comes in after the page shows 760, and must change neither
        // the rows nor the header.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Rows(page.Model()), QStringLiteral("k5 k3"));
        QCOMPARE(page.Model()->GroupHeader().feedgroup, kDesignReviews);
        QVERIFY(!page.IsBusy());
    }

    // ---- Title bars ----

    void groupTitleBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << QStringLiteral("Ops") << false;
        QTest::newRow("long") << QStringLiteral("A very long feed group name that cannot fit the bar at all") << true;
    }
    void groupTitleBar()
    {
        QFETCH(QString, name);
        QFETCH(bool, elided);
        // The page is never shown, so nothing is loaded; the header is set directly.
        GroupFeedWidget page(nullptr, 9);
        page.resize(400, 300);
        FeedGroupHeader header;
        header.feedgroup = 9;
        // kTeam's name in the stored organisation is the "Alpha" expected below.
        header.team = kTeam;
        header.groupname = name;
        page.SetFeedGroupInfo(header);
        QWidget* title = page.TitleWidget();
        title->resize(400, FeedStyle::kTitleHeight);
        PaintRecorder recorder(title->size());
        title->render(&recorder);
        const QStringList texts = recorder.painted.TextList();
        // Two texts are painted: the group name, possibly elided, then the team name.
        QCOMPARE(texts.size(), 2);
        // The name counts as elided exactly when the painted text differs from the full name.
        QCOMPARE(texts.at(0) != name, elided);
        QCOMPARE(texts.at(1), QStringLiteral("Alpha"));
        const Painted::Text* nameText = recorder.Find(texts.at(0));
        const Painted::Text* teamText = recorder.Find(QStringLiteral("Alpha"));
        // The name ends within 100 px of the 400 px bar's right edge, with 1 px of tolerance.
        QVERIFY(nameText->box.right() <= 400 - 100 + 1);
        // The team name starts FeedStyle::kTeamLabelGap after the name's right edge, within 1.5
        // px.
        QVERIFY(qAbs(teamText->box.left() - (nameText->box.right() + FeedStyle::kTeamLabelGap)) <= 1.5);
        QCOMPARE(teamText->color, QColor(165, 165, 165));

        QImage image(title->size(), QImage::Format_ARGB32);
        title->render(&image);
        // The bar's bottom pixel row is a grey line, and the row 3 px above it is white.
        QCOMPARE(image.pixelColor(200, FeedStyle::kTitleHeight - 1), QColor(219, 219, 219));
        QCOMPARE(image.pixelColor(200, FeedStyle::kTitleHeight - 3), QColor(Qt::white));

        // A team the organisation does not hold: a white bar.
        header.team = 77;
        page.SetFeedGroupInfo(header);
        PaintRecorder blank(title->size());
        title->render(&blank);
        QVERIFY(blank.painted.TextList().isEmpty());
    }

    // ---- Personal page ----

    void ownPageLoadsAtOnce()
    {
        // A team of 0 with kMe makes the page the user's own.
        PersonalFeedWidget page(0, kMe);
        page.SetHost(&host_);
        page.show();
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->rowCount() > 2; }, 10000));
        // The own page reads no user record; it goes straight to one feeds request for user 101.
        QCOMPARE(Matching(service_, "GET", QStringLiteral("/v1/user/.*"), Role::Auth), 0);
        QCOMPARE(FeedRequests(service_).size(), 1);
        QVERIFY(FeedRequests(service_).first().endsWith(FeedsPath(0, 0, QStringLiteral("user=101&"))));
        // k4 is the page's header row, then the user's own posts, then the footer.
        QCOMPARE(Rows(page.Model()), QStringLiteral("k4 823 813 804 801 k2"));
        QCOMPARE(page.Model()->RowAt(0)->user, kMe);
        PaintRecorder recorder(page.TitleWidget()->size());
        page.TitleWidget()->render(&recorder);
        QCOMPARE(recorder.painted.TextList(), QStringList{QStringLiteral("My post")});
    }

    void colleagueRecordComesFirst()
    {
        PersonalFeedWidget page(1, kAiko);
        page.SetHost(&host_);
        page.show();
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->rowCount() > 2; }, 10000));
        // Requests of every role are taken in the order received, so the order of the record and
        // the posts can be checked.
        const auto all = service_.Requests();
        QStringList order;
        for (const auto& request : all) {
            if (request.target.contains("/user/103/team/1") || request.target.contains("/feeds/"))
                order << QString::fromLatin1(request.target);
        }
        QCOMPARE(order.size(), 2);
        QCOMPARE(order.at(0), QStringLiteral("/v1/user/103/team/1"));
        QVERIFY(order.at(1).endsWith(FeedsPath(0, 0, QStringLiteral("user=103&"))));
        // The record that was read is stored in TeamPool with the user's name and team name.
        const user_info* stored = TeamPool::GetUser(1, kAiko);
        QVERIFY(stored);
        QCOMPARE(stored->name, QStringLiteral("Aiko Tanaka"));
        QCOMPARE(stored->team_name, QStringLiteral("Alpha"));
        QCOMPARE(page.Model()->RowAt(0)->kind, 4);
        PaintRecorder recorder(page.TitleWidget()->size());
        page.TitleWidget()->render(&recorder);
        QCOMPARE(recorder.painted.TextList(), QStringList{QStringLiteral("Aiko Tanaka")});
    }

    void colleagueRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("closes");
        QTest::newRow("403") << 403 << true;
        QTest::newRow("500") << 500 << false;
    }
    void colleagueRefusals()
    {
        QFETCH(int, status);
        QFETCH(bool, closes);
        // The colleague's record is read with Role::Auth, so the refusal is scripted there.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/103/team/1"), Answer(Response::Error(status, "x")));
        MsgBoxRecorder boxes;
        const QPointer<PersonalFeedWidget> page = new PersonalFeedWidget(1, kAiko);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->SetHost(&host_);
        page->show();
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        if (closes) {
            // A 403 closes the page after a Notice box.
            QVERIFY(LocalService::SpinUntil([&] { return page.isNull(); }, 10000));
            QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/You do not have permission.")});
        } else {
            // A 500 keeps the page open and empty, with no box.
            QVERIFY(LocalService::SpinUntil([&] { return !page->IsBusy(); }, 10000));
            QVERIFY(WaitForRequestsBack());
            QVERIFY(page->isVisible());
            QCOMPARE(page->Model()->rowCount(), 0);
            QCOMPARE(boxes.calls.size(), 0);
            // The page is deleted by hand: it was never closed, so WA_DeleteOnClose does not
            // apply.
            delete page.data();
        }
        // In both cases no posts are requested, because they wait for the record.
        QVERIFY(FeedRequests(service_).isEmpty());
    }

    void pagesThatCannotLoadCloseOnFirstShow_data()
    {
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("user");
        QTest::addColumn<quint64>("me");
        // Team 9 is not in the organisation. The second row asks for the own page while the host's
        // own user number is 0.
        QTest::newRow("a team the organisation does not hold") << quint64(9) << kAiko << kMe;
        QTest::newRow("the own page before the own index is known") << quint64(0) << quint64(0) << quint64(0);
    }
    void pagesThatCannotLoadCloseOnFirstShow()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, user);
        QFETCH(quint64, me);
        // host_.me is set before the page is built and shown.
        host_.me = me;
        const QPointer<PersonalFeedWidget> page = new PersonalFeedWidget(team, user);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->SetHost(&host_);
        page->show();
        QVERIFY(LocalService::SpinUntil([&] { return page.isNull(); }, 10000));
        // The page closes without any request reaching either role.
        QVERIFY(NothingReached(service_, Role::Edge));
        QVERIFY(NothingReached(service_, Role::Auth));
    }

    void retargetedPersonalPageNeverListsTheEarlierUser_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("the earlier colleague's record") << QStringLiteral("record");
        QTest::newRow("the earlier colleague's posts") << QStringLiteral("posts");
    }
    void retargetedPersonalPageNeverListsTheEarlierUser()
    {
        QFETCH(QString, held);
        // The held answer is either an empty 204 for the record or a page of posts for 103.
        Answer hold = held == QStringLiteral("record") ? Answer(Response::Empty(204)) : Page({827, 826});
        hold.mode = Response::Hold;
        hold.times = 1;
        if (held == QStringLiteral("record"))
            service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/103/team/1"), hold);
        else
            service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), hold, QStringLiteral("user=103.*"));
        PersonalFeedWidget page(1, kAiko);
        page.SetHost(&host_);
        page.show();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // The page is re-targeted while the earlier answer is still held.
        page.SetTarget(1, kLiam);
        // true means the load for the new target started.
        QVERIFY(page.Refresh());
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->rowCount() > 2; }, 10000));
        const QString liams = Rows(page.Model());
        // The rows shown for the new user are kept as a snapshot. When the earlier answer is
        // released, the rows must not change.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Rows(page.Model()), liams);
        // Every row between the header and the footer belongs to the new user.
        for (int row = 1; row < page.Model()->rowCount() - 1; ++row)
            QCOMPARE(page.Model()->RowAt(row)->user, kLiam);
        QCOMPARE(page.GetUser(), kLiam);
        QVERIFY(!page.IsBusy());

        // A target that cannot load leaves nothing of the earlier one behind.
        page.SetTarget(9, kAiko);
        // Refresh returns false for team 9, and the model is emptied rather than left with the
        // earlier user's rows.
        QVERIFY(!page.Refresh());
        QCOMPARE(page.Model()->rowCount(), 0);
    }

    void personalRemovalsAndRenames()
    {
        PersonalFeedWidget page(0, kMe);
        page.SetHost(&host_);
        page.show();
        // Six rows: the header, four posts, and the footer.
        QVERIFY(LocalService::SpinUntil([&] { return page.Model()->rowCount() == 6; }, 10000));
        page.SetGroupName(701, QStringLiteral("News"));
        // Row 1 is the first post, and it is in group 701.
        QCOMPARE(page.Model()->RowAt(1)->groupname, QStringLiteral("News"));
        for (const quint64 feed : {823, 813, 804, 801}) {
            Feed post = Post(feed);
            page.RemoveFeed(&post);
        }
        // Once every post is removed, the footer goes too and only the header row remains.
        QCOMPARE(Rows(page.Model()), QStringLiteral("k4"));
        QVERIFY(page.List()->IsEmpty());
    }

private:
    QTranslator english_;
    LocalService service_;
    RecordingHost host_;
};

QTEST_MAIN(TestFeedGroupPages)
#include "tst_feedgrouppages.moc"
