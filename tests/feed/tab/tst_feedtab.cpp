// The feed tab against the local service: the splitter and the settings it keeps, the repeat
// guards (on an injected clock), page switching with its page kinds and analytics screens, the
// detail view's history, and posts kept in step across the pages (a post fetched again, reply
// counts, new posts, removed teams, a like).

#include "FeedTabFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/TimeFactor.h"

#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "feed/list/BalloonFeedGroupGuide.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/list/FeedStyle.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "widgets/ContentsEdit.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>

using namespace FeedTabFixture;

// Each test gets a fresh tab from init(): the service is reset, signed in and given two teams, and
// the tab is built with the address of now_. Advancing now_ is then the only thing that moves the
// tab's repeat guards. Step() adds 1000 ms, which is enough to pass any guard these tests meet;
// smaller steps such as 300 or 600 ms probe the guard's edge.
class TestFeedTab : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run: the service started here is reset per test in init() and is
    // stopped only in cleanupTestCase().
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-tab@vrel.example"));
        // Registering Feed lets it be carried in QVariant and queued or spied signals;
        // OnFeedDeleted and the page models pass Feed values around.
        qRegisterMetaType<Feed>();
    }

    // The order matters: the service is reset before sign-in so every test starts from the same
    // posts, and the clock is set before MakeTab because the tab keeps a pointer to now_.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        now_ = 100000;
        // MakeTab also fills host_ through its address; tests read host_->calls to see what the
        // tab asked of its host.
        tab_ = MakeTab(&host_, &now_);
        // The detail view's failed loads (posts the service does not hold) answer their boxes.
        boxes_ = std::make_unique<MsgBoxRecorder>();
    }

    // The recorder is reset before the check, because a failing QVERIFY returns from cleanup() at
    // once and the reset would then be skipped.
    void cleanup()
    {
        const bool settled = DeleteTab(tab_);
        boxes_.reset();
        QVERIFY(settled);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- The tab ----

    // The page buttons' captions are never cut: each button is as wide as its bold caption, and the
    // group pane at least as wide as the three; the splitter keeps that width.
    void pageButtonsFitTheirCaptions()
    {
        ShowTab();
        QFont bold = tab_->font();
        // The font is built the same way as the buttons' caption font: the scaled point size with
        // the bold flag, then bold set.
        bold.setPointSize(FontHelper::ScaledSize(FeedStyle::kPageButtonPointSize, true));
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int buttons = 0;
        for (const char* name : {"newsFeedButton_", "myPageButton_", "createGroupBtn_"}) {
            auto* button = tab_->findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(button);
            // The caption is read from the tool tip, so the test does not depend on what the
            // button paints.
            const QString caption = button->toolTip();
            QVERIFY2(button->width() >= metrics.horizontalAdvance(caption), name);
            buttons += button->width();
        }
        QWidget* pane = tab_->findChild<QWidget*>(QStringLiteral("groupListWidget_"));
        // Three buttons need two spacings between them plus a margin on each side; for example,
        // buttons of 80 px each need 240 + 2 * kToolBarSide + 2 * kToolBarSpacing.
        QVERIFY(pane->width() >= buttons + 2 * FeedStyle::kToolBarSide + 2 * FeedStyle::kToolBarSpacing);
    }

    // The balloon sits in room of its own below the page buttons: it covers neither the search line
    // nor the list, and the room goes with it.
    void balloonCoversNeitherSearchNorList_data()
    {
        QTest::addColumn<bool>("tabHiddenOnce");
        QTest::newRow("first show") << false;
        QTest::newRow("tab hidden and shown again") << true;
    }
    void balloonCoversNeitherSearchNorList()
    {
        QFETCH(bool, tabHiddenOnce);
        // The balloon setting is cleared before the tab is shown; the test then expects the
        // balloon within 5 s.
        UserConfig::GetInstance()->SetBalloonNewGroupFeed(false);
        ShowTab();
        QTRY_VERIFY_WITH_TIMEOUT(tab_->GetBalloonGuide() && tab_->GetBalloonGuide()->isVisible(), 5000);
        // Lets the pending layout settle so the geometry read below is final.
        QCoreApplication::processEvents();
        // The second row checks that hiding and showing the tab again rebuilds the same layout,
        // with the balloon still out of the way.
        if (tabHiddenOnce) {
            tab_->hide();
            QCoreApplication::processEvents();
            tab_->show();
            QTRY_VERIFY(tab_->GetBalloonGuide()->isVisible());
            QCoreApplication::processEvents();
        }
        const QRect balloon = tab_->GetBalloonGuide()->geometry();
        for (const char* name : {"searchWidget_", "groupList_"}) {
            QWidget* widget = tab_->findChild<QWidget*>(QLatin1String(name));
            // Each child's origin is mapped into the tab's coordinates so it can be compared with
            // the balloon's geometry.
            const QRect area(widget->mapTo(tab_.get(), QPoint(0, 0)), widget->size());
            QVERIFY2(!balloon.intersects(area), name);
        }
        QWidget* room = tab_->findChild<QWidget*>(QStringLiteral("balloonRoom_"));
        QVERIFY(room->isVisible());
        // Closing through the balloon's own button must hide its room as well, so the space is
        // given back.
        tab_->GetBalloonGuide()->OnClickedCloseBtn();
        QVERIFY(!room->isVisible());
    }

    void splitterFirstSizes_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("list on the left") << true;
        QTest::newRow("list on the right") << false;
    }
    void splitterFirstSizes()
    {
        QFETCH(bool, left);
        // The side is stored before the first show, so the tab builds its splitter from the
        // setting.
        UserConfig::GetInstance()->SetGroupListSplitLeft(left);
        ShowTab();
        QSplitter* splitter = tab_->GetSplitter();
        // The list is the narrow pane.
        const QList<int> sizes = splitter->sizes();
        QCOMPARE(sizes.size(), 2);
        // With left true the list is index 0; for sizes {250, 900} the check is 250 < 900, and the
        // row on the right compares them the other way.
        QVERIFY2(sizes.at(left ? 0 : 1) < sizes.at(left ? 1 : 0),
                 qPrintable(QStringLiteral("%1,%2").arg(sizes.at(0)).arg(sizes.at(1))));
        QCOMPARE(splitter->widget(left ? 0 : 1)->objectName(), QStringLiteral("groupListWidget_"));
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));

        // Switching sides twice gives each pane its width back.
        const QList<int> first = splitter->sizes();
        // Moves the list to the other side; processEvents lets the splitter lay out before its
        // widgets are checked.
        tab_->SetGroupListSide(left ? 1 : 0);
        QCoreApplication::processEvents();
        QCOMPARE(splitter->widget(left ? 1 : 0)->objectName(), QStringLiteral("groupListWidget_"));
        tab_->SetGroupListSide(left ? 0 : 1);
        QCoreApplication::processEvents();
        // After two switches the sizes must match exactly, so each pane must keep its own width
        // and not just swap indexes.
        QCOMPARE(splitter->sizes(), first);
        // Asking for the current side or showing again changes nothing.
        tab_->SetGroupListSide(left ? 0 : 1);
        tab_->hide();
        tab_->show();
        QCoreApplication::processEvents();
        QCOMPARE(splitter->sizes(), first);
    }

    void closingSavesAndClosesItsWindows()
    {
        ShowTab();
        feedgroups_info group;
        group.team = 1;
        group.feedgroup = kAnnouncements;
        group.groupname = QStringLiteral("Announcements");
        // One group of team 1, whose header is then collapsed, so the saved collapse list must be
        // exactly {1}.
        tab_->SetFeedGroupList({group}, 0, 0);
        tab_->GetGroupList()->SetHeaderExpanded(tab_->GetGroupList()->FindTeamHeader(1), false);
        // QPointer turns null when its window is deleted, which is how the test sees that each
        // window went away.
        QVector<QPointer<QWidget>> windows;
        for (int i = 0; i < 3; ++i) {
            auto* window = new QWidget;
            window->show();
            tab_->AddProfileWindow(window);
            windows << window;
        }
        tab_->SetGroupListSide(1);
        QSignalSpy closed(tab_.get(), &MainFeedWidget::sig_close);
        // The sizes are taken after the side switch and just before close, because close must save
        // these exact values.
        const QList<int> sizes = tab_->GetSplitter()->sizes();
        tab_->close();
        QCOMPARE(closed.count(), 1);
        UserConfig* config = UserConfig::GetInstance();
        QVERIFY(!config->GroupListSplitLeft());
        QCOMPARE(config->GroupListSplitSizes(), sizes);
        QCOMPARE(config->GroupListCollapse(), QVector<quint64>{1});
        // QTRY, because the windows may be deleted only after the event loop turns.
        QTRY_VERIFY(std::all_of(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }));
        QCOMPARE(tab_->ProfileWindowCount(), 0);
    }

    // ---- Repeat guards ----

    void newsFeedClicks_data()
    {
        QTest::addColumn<int>("apart");
        QTest::addColumn<int>("loads");
        // A second click 300 ms after the first is swallowed and one at 600 ms gets through, so
        // the guard's window lies between the two.
        QTest::newRow("300 ms apart") << 300 << 1;
        QTest::newRow("600 ms apart") << 600 << 2;
    }
    void newsFeedClicks()
    {
        QFETCH(int, apart);
        QFETCH(int, loads);
        ShowTab();
        QVERIFY(WaitForRows(tab_->GetNewsFeed()->Model(), 11));
        // The first click comes a full second after the loaded page, so only the gap to the second
        // click can trigger the guard.
        now_ += 1000;
        tab_->OnNewsFeedButtonClicked();
        now_ += apart;
        tab_->OnNewsFeedButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")), loads, 10000);
        // The count is checked again once every request is back, so a late extra request would
        // still fail the row.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")), loads);
    }

    void refusedShowStillArmsTheGuard()
    {
        ShowTab();
        // Held means the first page for group 701 is not answered until ReleaseHeld(), which keeps
        // the group page busy; times = 1 holds only that one answer.
        Answer held = Page({827});
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/10/0/0"), held, QStringLiteral("group=701.*"));
        tab_->ShowGroupFeed(1, kAnnouncements);
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        QVERIFY(tab_->GetGroupPage()->IsBusy());
        now_ += 600;
        // The timeline on now_: t+600 is refused because the page is busy, yet it re-arms the
        // guard; t+900 is refused only 300 ms after that refusal; t+1500 goes through.
        tab_->ShowGroupFeed(1, kDesignReviews);  // refused: the page is busy
        service_.ReleaseHeld();
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetGroupPage()->IsBusy(); }, 10000));
        now_ += 300;
        tab_->ShowGroupFeed(1, kDesignReviews);  // refused: 300 ms after the refused call
        QVERIFY(WaitForRequestsBack());
        // No request with the second group's filter may have left, although 900 ms passed since
        // the accepted call.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/.*"), QStringLiteral("group=760")), 0);
        now_ += 600;
        tab_->ShowGroupFeed(1, kDesignReviews);
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/.*"), QStringLiteral("group=760")), 1,
                                  10000);
    }

    // ---- Page switching ----

    void groupPageDirectionsAndScreens()
    {
        ShowTab();
        QVERIFY(WaitForRows(tab_->GetNewsFeed()->Model(), 11));
        // Loading the tab sends exactly one screen; the list is cleared so the next check counts
        // only the group page's screen.
        QCOMPARE(host_->Calls(QStringLiteral("SendAnalyticsScreen")), QStringList{QStringLiteral("SendAnalyticsScreen:Groupfeed_New")});
        host_->calls.clear();
        Step();
        tab_->ShowGroupFeed(1, kAnnouncements);
        GroupFeedWidget* page = tab_->GetGroupPage();
        QVERIFY(page);
        QVERIFY(WaitForRows(page->Model(), 12));
        // The group page is laid over exactly the area of the news feed.
        QCOMPARE(page->geometry(), tab_->GetNewsFeed()->rect());
        QVERIFY(page->isVisible());
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kGroupPage));
        // A group page has no page button of its own, so none is current.
        QCOMPARE(tab_->GetCurrentPageButton(), nullptr);
        QCOMPARE(tab_->GetGroupList()->SelectedFeedGroup(), kAnnouncements);
        QCOMPARE(host_->Calls(QStringLiteral("SendAnalyticsScreen")),
                 QStringList{QStringLiteral("SendAnalyticsScreen:Groupfeed_Groupfeed{cd1=1}")});
        // After the page has loaded, the tab tells the host that group 701 was read and asks it to
        // show the main window.
        QTRY_VERIFY_WITH_TIMEOUT(host_->calls.contains(QStringLiteral("OnGroupRead:701")), 10000);
        QVERIFY(host_->calls.contains(QStringLiteral("ShowMainWindow")));
        const QString group = QStringLiteral("group=701");
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/0/0"), group), 1);

        // The shown group again from its own page: newer posts.
        Step();
        tab_->ShowGroupFeed(1, kAnnouncements);
        // Asking again for the group that is already shown sends the newer-posts request for it,
        // not the first page.
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827"), group), 1, 10000);
        // From the news feed: the first page again.
        Step();
        tab_->ShowNewsFeed();
        QVERIFY(!page->isVisible());
        QCOMPARE(tab_->GetCurrentPageButton()->objectName(), QStringLiteral("newsFeedButton_"));
        Step();
        tab_->ShowGroupFeed(1, kAnnouncements);
        // Coming from the news feed loads the first page again, so the first-page count for group
        // 701 goes up to 2, and the same page object is reused.
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/0/0"), group), 2, 10000);
        QCOMPARE(tab_->GetGroupPage(), page);
    }

    void personalAndTeamScreens()
    {
        ShowTab();
        host_->calls.clear();
        Step();
        // The own page is the personal page for kMe and has its button; a personal page of another
        // user has none.
        tab_->OnMyPageButtonClicked();
        QVERIFY(tab_->GetPersonalPage());
        QCOMPARE(tab_->GetPersonalPage()->GetUser(), kMe);
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kOwnPage));
        QCOMPARE(tab_->GetCurrentPageButton()->objectName(), QStringLiteral("myPageButton_"));
        // Each switch waits for the personal page to go idle, because a busy page refuses a new
        // show, as refusedShowStillArmsTheGuard shows.
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetPersonalPage()->IsBusy(); }, 10000));
        Step();
        tab_->ShowPersonalFeed(1, 103);
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kUserPage));
        QCOMPARE(tab_->GetCurrentPageButton(), nullptr);
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetPersonalPage()->IsBusy(); }, 10000));
        Step();
        tab_->ShowTeamFeed(1);
        QVERIFY(tab_->GetTeamPage());
        QVERIFY(!tab_->GetPersonalPage()->isVisible());
        tab_->SetCurrentPage(MainFeedWidget::kDetailPage, 0, kAnnouncements);
        // Four page changes give exactly these three screens in this order.
        QCOMPARE(host_->Calls(QStringLiteral("SendAnalyticsScreen")),
                 (QStringList{QStringLiteral("SendAnalyticsScreen:Groupfeed_Myposts"),
                              QStringLiteral("SendAnalyticsScreen:Groupfeed_Team"),
                              QStringLiteral("SendAnalyticsScreen:Detailview")}));
    }

    // ---- The detail view ----

    void detailHistory()
    {
        ShowTab();
        // With post id 0 and false, the view is created over the news feed's area and 5 starts the
        // history.
        tab_->ShowFeedDetail(5, 0, false);
        FeedDetailView* view = tab_->GetDetailView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->geometry(), tab_->GetNewsFeed()->rect());
        // The same view is reused for the next post; it also gets the reply to show (3) and the
        // request to scroll to the bottom.
        tab_->ShowFeedDetail(8, 3, true);
        QCOMPARE(tab_->GetDetailView(), view);
        QCOMPARE(tab_->GetDetailHistory(), (QVector<quint64>{5, 8}));
        QCOMPARE(view->GetFeed(), quint64(8));
        QCOMPARE(view->GetReplyToShow(), quint64(3));
        QVERIFY(view->GetScrollBottom());
        // The shown post again: asked to leave, reloaded without clearing, not added.
        tab_->ShowFeedDetail(8, 0, false);
        QCOMPARE(tab_->GetDetailHistory(), (QVector<quint64>{5, 8}));
        // PopDetailHistory returns the post before the given one only when the given post is the
        // last: popping 5 from {5, 8} gives 0 and changes nothing, popping 8 gives 5 and leaves
        // {5}.
        QCOMPARE(tab_->PopDetailHistory(5), quint64(0));  // not the last one
        QCOMPARE(tab_->PopDetailHistory(8), quint64(5));
        QCOMPARE(tab_->GetDetailHistory(), QVector<quint64>{5});
        QCOMPARE(tab_->PopDetailHistory(5), quint64(0));
        QVERIFY(tab_->GetDetailHistory().isEmpty());
        // Post 0 is never added and never requested.
        tab_->ShowFeedDetail(0, 0, false);
        QVERIFY(tab_->GetDetailHistory().isEmpty());
        // The page ends on post 8, which it asked for (a load it replaced may never have left).
        QTRY_VERIFY_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feed/8")) >= 1, 10000);
        // The replaced load of post 5 may have been cancelled before it left, so it is allowed at
        // most once.
        QVERIFY(Matching(service_, QStringLiteral("/v[0-9]+/feed/5")) <= 1);
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/0")), 0);
    }

    void leavingTheDetailViewRestoresThePage_data()
    {
        QTest::addColumn<bool>("fromGroup");
        QTest::newRow("from the news feed") << false;
        QTest::newRow("from a group page") << true;
    }
    void leavingTheDetailViewRestoresThePage()
    {
        // Both rows end in the same checks; only where the detail view is opened from differs.
        QFETCH(bool, fromGroup);
        ShowTab();
        if (fromGroup) {
            Step();
            tab_->ShowGroupFeed(1, kAnnouncements);
        }
        // The button current before the detail view is remembered, because leaving the detail view
        // must restore it: the news feed button, or none on a group page.
        QPushButton* button = tab_->GetCurrentPageButton();
        tab_->ShowFeedDetail(5, 0, false);
        tab_->SetCurrentPage(MainFeedWidget::kDetailPage, 0, kAnnouncements);
        QCOMPARE(tab_->GetCurrentPageButton(), nullptr);
        // The detail page clears the page button and the team selection of the list.
        QCOMPARE(tab_->GetGroupList()->SelectedTeam(), quint64(0));
        tab_->SetCurrentPage(MainFeedWidget::kBackFromDetail, 0, 0);
        QCOMPARE(tab_->GetCurrentPageButton(), button);
        // Going back restores the group list selection too: team 1 and kAnnouncements from the
        // group page, nothing from the news feed.
        QCOMPARE(tab_->GetGroupList()->SelectedTeam(), fromGroup ? quint64(1) : quint64(0));
        QCOMPARE(tab_->GetGroupList()->SelectedFeedGroup(), fromGroup ? kAnnouncements : quint64(0));
    }

    void declinedLeaveChangesNoPage()
    {
        ShowTab();
        tab_->ShowFeedDetail(5, 0, false);
        // A reply being typed, and the user keeps it every time the page asks.
        tab_->GetDetailView()->GetReplyInput()->GetEdit()->setPlainText(QStringLiteral("half a reply"));
        // Five No answers, enough for each of the five calls below if each one asks.
        for (int i = 0; i < 5; ++i)
            boxes_->answers << QMessageBox::No;
        // Step() before each call, so that the refusal comes from the declined box and not from
        // the guard.
        Step();
        tab_->ShowGroupFeed(1, kAnnouncements);
        Step();
        tab_->ShowPersonalFeed(0, kMe);
        Step();
        tab_->ShowTeamFeed(1);
        Step();
        tab_->ShowNewsFeed();
        tab_->ShowFeedDetail(8, 0, false);
        // None of the refused pages were created, the detail view stays, and post 8 was not added
        // to the history.
        QVERIFY(!tab_->GetGroupPage() && !tab_->GetPersonalPage() && !tab_->GetTeamPage());
        QVERIFY(tab_->GetDetailView()->isVisible());
        QCOMPARE(tab_->GetDetailHistory(), QVector<quint64>{5});
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));
        // Still armed: a call right after the refused one is ignored even when the user would go.
        tab_->GetDetailView()->GetReplyInput()->GetEdit()->clear();
        now_ += 100;
        // Only 100 ms after the last refused call, so the guard ignores this one even though
        // nothing asks any more.
        tab_->ShowNewsFeed();
        QVERIFY(tab_->GetDetailView());
    }

    // ---- Posts in step ----

    void reloadedRowReachesEveryPage()
    {
        ShowTabWithGroup();
        // The scripted answer carries post 826 with new text and a like count of 7, returned for
        // the reload request of that post.
        QJsonObject changed = PostJson(826);
        changed.insert(QStringLiteral("feedgroup"), qint64(kAnnouncements));
        changed.insert(QStringLiteral("content"), QStringLiteral("changed text"));
        changed.insert(QStringLiteral("likecount"), 7);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/1/2/825"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("feeds"), QJsonArray{changed}}})));
        // One reload must update every page that lists the post, here the news feed and group
        // 701's page.
        tab_->ReloadFeedRow(826, false);
        QTRY_COMPARE_WITH_TIMEOUT(tab_->GetGroupPage()->FindFeed(826)->content, QStringLiteral("changed text"), 10000);
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(826)->content, QStringLiteral("changed text"));
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(826)->likecount, 7);
        const auto sent = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/1/2/825"));
        QCOMPARE(sent.size(), 1);
        // The reload of 826 asks for /feeds/1/2/825 with this query, and exactly one such request
        // leaves for both pages.
        QVERIFY(sent.first().target.endsWith("/feeds/1/2/825?filecount=20&filetype=media"));
        for (CustomFeedWidget* page : {static_cast<CustomFeedWidget*>(tab_->GetNewsFeed()),
                                       static_cast<CustomFeedWidget*>(tab_->GetGroupPage())}) {
            const QModelIndex index = page->Model()->IndexOfFeed(826);
            // The rendered document of each row is rebuilt as well, not only the Feed fields.
            QVERIFY(page->Model()->GetDocument(index)->toPlainText().contains(QStringLiteral("changed text")));
        }
    }

    // Once a fetched-again post is in place the news feed paints once more a second later (the
    // pictures of the rebuilt document land by then), not straight away.
    void newsFeedRepaintsASecondAfterAReloadedRow()
    {
        ShowTab();
        CustomFeedWidget* news = tab_->GetNewsFeed();
        QVERIFY(WaitForRows(news->Model(), 11));
        QVERIFY(news->List()->viewport()->isVisible());
        // Past the late repaint that follows the loaded page.
        QTRY_VERIFY_WITH_TIMEOUT(news->ListRepaintCount() >= 1, 5000 * TimeFactor());
        QVERIFY(WaitForRequestsBack());
        const int repaints = news->ListRepaintCount();
        QJsonObject changed = PostJson(826);
        changed.insert(QStringLiteral("feedgroup"), qint64(kAnnouncements));
        changed.insert(QStringLiteral("content"), QStringLiteral("changed once more"));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/1/2/825"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("feeds"), QJsonArray{changed}}})));
        // The time of the list's last paint, from before the row's timer starts.
        struct LastPaint : QObject {
            // Records the time of each paint of the viewport, so `at` ends as the last one;
            // returning false lets the paint go on.
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    at = clock.elapsed();
                return false;
            }
            QElapsedTimer clock;
            // -1 means no paint seen yet, which fails the check against kRepaintAfterPageMs.
            qint64 at = -1;
        } paints;
        // The clock starts before ReloadFeedRow, so both times measured below include the wait for
        // the row.
        paints.clock.start();
        news->List()->viewport()->installEventFilter(&paints);
        tab_->ReloadFeedRow(826, false);
        QVERIFY(LocalService::SpinUntil(
            [&] { return news->FindFeed(826)->content == QStringLiteral("changed once more"); }, 10000));
        // The late repaint, a second after the row is in place at the earliest; the list is
        // painted after it.
        QTRY_COMPARE_WITH_TIMEOUT(news->ListRepaintCount(), repaints + 1, 5000 * TimeFactor());
        const qint64 late = paints.clock.elapsed();
        QVERIFY2(late >= FeedStyle::kRepaintAfterPageMs, qPrintable(QString::number(late)));
        QTRY_VERIFY_WITH_TIMEOUT(paints.at >= FeedStyle::kRepaintAfterPageMs, 5000 * TimeFactor());
        news->List()->viewport()->removeEventFilter(&paints);
    }

    void unlistedPostSendsNothingButTheDetailReloads()
    {
        ShowTab();
        QVERIFY(WaitForRows(tab_->GetNewsFeed()->Model(), 11));
        // Cleared after the page load, so only requests sent from here on are checked.
        service_.ClearRequests();
        tab_->ShowFeedDetail(5, 0, false);
        // Neither 5 (not in the list) nor 0 asks for a row.
        tab_->ReloadFeedRow(5, true);
        tab_->ReloadFeedRow(0, true);
        // Only the detail view's own loads of the post (the service holds no post 5: the page
        // closes after its box).
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetDetailView(); }, 10000));
        for (const auto& request : service_.Requests(Role::Edge))
            QVERIFY2(QString::fromLatin1(request.target).contains(QRegularExpression(QStringLiteral("^/v[0-9]+/feed/5$"))),
                     request.target.constData());
    }

    void replyCounts()
    {
        ShowTabWithGroup();
        tab_->RequestReplyCount(826);
        // The count request for a post carries parent=0.
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feed/replies/count/826")), 1, 10000);
        QVERIFY(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/replies/count/826"))
                    .first()
                    .target.endsWith("/feed/replies/count/826?parent=0"));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/replies/count/825"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), 42}})));
        tab_->RequestReplyCount(825);
        QTRY_COMPARE_WITH_TIMEOUT(tab_->GetGroupPage()->FindFeed(825)->replycount, 42, 10000);
        QCOMPARE(tab_->GetNewsFeed()->FindFeed(825)->replycount, 42);

        // An answer for a post no longer listed changes nothing.
        Answer held = Answer(Response::Json(QJsonObject{{QStringLiteral("cnt"), 9}}));
        held.mode = Response::Hold;
        // Held so that post 824 can be deleted before its count arrives.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feed/replies/count/824"), held);
        tab_->RequestReplyCount(824);
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        Feed gone = Post(824);
        gone.feedgroup = kAnnouncements;
        tab_->OnFeedDeleted(gone);
        QVERIFY(!tab_->IsFeedShown(824));
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        // Once released, the late answer must not add the deleted post back.
        QVERIFY(!tab_->IsFeedShown(824));
        // Post 5 is listed on no page, so no count is asked.
        tab_->RequestReplyCount(5);  // listed nowhere: nothing asked
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feed/replies/count/5")), 0);
    }

    void newPostLoadsNewerOnTheNewsFeedAndItsGroup()
    {
        ShowTabWithGroup();
        // A new post in group 701 loads newer posts on the news feed and on that group's page: two
        // requests, one of them with the group filter.
        tab_->OnLoadRecentFeeds(qlonglong(kAnnouncements));
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")), 2, 10000);
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827"), QStringLiteral("group=701")), 1);
        // For the other group only the news feed loads, so the total goes to 3 and group 701's
        // request stays at 1.
        tab_->OnLoadRecentFeeds(qlonglong(kDesignReviews));
        QTRY_COMPARE_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827")), 3, 10000);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feeds/10/2/827"), QStringLiteral("group=701")), 1);
    }

    void deletedPostLeavesEveryPage()
    {
        ShowTabWithGroup();
        Step();
        // The own personal page, waited for until it lists post 823.
        tab_->ShowPersonalFeed(0, kMe);
        QVERIFY(LocalService::SpinUntil([&] { return tab_->GetPersonalPage()->FindFeed(823); }, 10000));
        Feed other;
        other.feed = 823;
        other.user = 104;  // another author: the personal page keeps it
        other.feedgroup = kAnnouncements;
        other.team = 1;
        // A post by another author is removed from the group page and the news feed but stays on
        // the personal page.
        tab_->OnFeedDeleted(other);
        QVERIFY(tab_->GetPersonalPage()->FindFeed(823));
        QVERIFY(!tab_->GetGroupPage()->FindFeed(823));
        QVERIFY(!tab_->GetNewsFeed()->FindFeed(823));
        other.user = kMe;
        // With kMe as author it is removed from the personal page too.
        tab_->OnFeedDeleted(&other);
        QVERIFY(!tab_->GetPersonalPage()->FindFeed(823));
    }

    void removedTeam_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("the team page, the list on the team") << QStringLiteral("team");
        QTest::newRow("only the detail view") << QStringLiteral("detail");
    }
    void removedTeam()
    {
        QFETCH(QString, open);
        ShowTab();
        Step();
        // The team row opens the team page for team 2, which selects that team in the list.
        if (open == QStringLiteral("team")) {
            tab_->ShowTeamFeed(2);
            QVERIFY(tab_->GetTeamPage());
            QVERIFY(tab_->GetGroupList()->HasSelectedTeam());
        } else {
            // A post of the second team.
            service_.State().Append(QStringLiteral("posts"),
                                    QJsonObject{{QStringLiteral("feed"), 77}, {QStringLiteral("feedgroup"), 701},
                                                {QStringLiteral("team"), 2}, {QStringLiteral("user"), 104},
                                                {QStringLiteral("type"), 1}, {QStringLiteral("content"), QStringLiteral("x")},
                                                {QStringLiteral("len"), 1}, {QStringLiteral("created"), 1765602100}});
            tab_->ShowFeedDetail(77, 0, false);
            QVERIFY(LocalService::SpinUntil([&] { return tab_->GetDetailView()->GetTeam() == 2; }, 10000));
        }
        Step();
        // Removing team 2 closes both its team page and a detail view on its post, and clears the
        // history.
        tab_->RemoveTeamFeeds(2);
        QVERIFY(!tab_->GetTeamPage());
        QVERIFY(!tab_->GetDetailView());
        QVERIFY(tab_->GetDetailHistory().isEmpty());
        if (open == QStringLiteral("team"))
            QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));
        else  // the closed detail page leaves through the tab (back from the detail page)
            QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kBackFromDetail));
    }

    void closedPageDestroyedLateKeepsTheNewOne()
    {
        // The closed page is deleted on the next turn of the event loop; a page opened before then must stay.
        ShowTab();
        Step();
        tab_->ShowTeamFeed(2);
        // QPointer shows when the old page is really deleted.
        const QPointer<TeamFeedWidget> old = tab_->GetTeamPage();
        QVERIFY(old);
        tab_->RemoveTeamFeeds(2);
        Step();
        tab_->ShowTeamFeed(2);
        TeamFeedWidget* fresh = tab_->GetTeamPage();
        QVERIFY(fresh && fresh != old);
        // Once the old page is gone, the tab must still point to the page opened after it.
        QVERIFY(LocalService::SpinUntil([&] { return old.isNull(); }, 10000));
        QCOMPARE(tab_->GetTeamPage(), fresh);
    }
    void groupRefusalReturnsToTheNewsFeed()
    {
        ShowTab();
        feedgroups_info group;
        group.team = 1;
        group.feedgroup = 702;
        group.groupname = QStringLiteral("Engineering notes");
        // Group 702 is added to the list so that the refusal has an item to remove.
        tab_->SetFeedGroupList({group}, 0, 0);
        // A recorder of its own for this test, whose texts are checked below.
        MsgBoxRecorder boxes;
        Step();
        tab_->ShowGroupFeed(1, 702);
        const QPointer<GroupFeedWidget> page = tab_->GetGroupPage();
        QVERIFY(page);
        Step();
        // The service refuses the group, so after the box the page is destroyed, the group leaves
        // the list and the news feed is shown again.
        QVERIFY(LocalService::SpinUntil([&] { return page.isNull(); }, 10000));
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/You do not have permission.")});
        QVERIFY(!tab_->GetGroupList()->FindGroupItem(702));
        QCOMPARE(tab_->GetCurrentPageKind(), int(MainFeedWidget::kNewsFeedPage));
    }

    void likeUpdatesTheRow()
    {
        ShowTabWithGroup();
        RecentFeedWidget* news = tab_->GetNewsFeed();
        // The like count before the click; the click must raise it by exactly one.
        const int likes = news->FindFeed(827)->likecount;
        QVERIFY(!news->FindFeed(827)->liked);
        news->OnFeedLikeIconClicked(news->Model()->IndexOfFeed(827));
        QTRY_VERIFY_WITH_TIMEOUT(news->FindFeed(827)->liked, 10000);
        QCOMPARE(news->FindFeed(827)->likecount, likes + 1);
        // The group page lists the same post and must get the same liked state and count.
        QTRY_VERIFY_WITH_TIMEOUT(tab_->GetGroupPage()->FindFeed(827)->liked, 10000);
        QCOMPARE(tab_->GetGroupPage()->FindFeed(827)->likecount, likes + 1);
    }

private:
    // Uses this test's tab and service.
    void ShowTab() { QVERIFY(FeedTabFixture::ShowTab(tab_.get(), service_)); }
    // The news feed and group 701's page loaded, the news feed shown underneath.
    void ShowTabWithGroup()
    {
        // Step() before the group so the guard does not refuse it; the wait for an idle page and
        // the cleared requests let tests count from zero.
        ShowTab();
        QVERIFY(WaitForRows(tab_->GetNewsFeed()->Model(), 11));
        Step();
        tab_->ShowGroupFeed(1, kAnnouncements);
        QVERIFY(WaitForRows(tab_->GetGroupPage()->Model(), 12));
        QVERIFY(LocalService::SpinUntil([&] { return !tab_->GetGroupPage()->IsBusy(); }, 10000));
        service_.ClearRequests();
    }
    // Past every repeat guard.
    void Step() { now_ += 1000; }

    // Passed to SetUp once at the start of the run.
    QTranslator english_;
    LocalService service_;
    // Built in init() and deleted only through DeleteTab() in cleanup().
    std::unique_ptr<MainFeedWidget> tab_;
    // Filled in by MakeTab; it records the tab's calls to its host.
    TabHost* host_ = nullptr;
    // The clock the tab reads through its pointer; init() sets it to 100000.
    qint64 now_ = 0;
    std::unique_ptr<MsgBoxRecorder> boxes_;
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFeedTab)
#include "tst_feedtab.moc"
