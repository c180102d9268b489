// Keeping posts in step across the feed tab's pages: a post fetched again, changed in the detail
// view, deleted, re-counted or renamed reaches every open page that lists it, and the detail view.

#include "feed/tab/MainFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "app/TrackedWindow.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/FeedStyle.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/PersonalFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QTimer>

bool MainFeedWidget::IsFeedShown(quint64 feed) const
{
    for (CustomFeedWidget* page : OpenPages()) {
        if (page->FindFeed(feed))
            return true;
    }
    return false;
}

void MainFeedWidget::ReloadFeedRow(quint64 feed, bool reloadDetail)
{
    // A call made while an earlier one is still running returns at once. The rollback clears the
    // flag on every return below, including the early ones.
    if (reloadingRow_)
        return;
    const QScopedValueRollback<bool> busy(reloadingRow_, true);
    // Id 0 is treated as no post: nothing is reloaded, not even the detail view.
    if (feed == 0)
        return;
    // The detail view is reloaded even when no open page lists the post, because the check against
    // the pages comes after it.
    if (reloadDetail && detailView_ && detailView_->GetFeed() == feed)
        detailView_->ReloadFeed(false);
    // The server is asked only when some open page lists the post.
    if (!IsFeedShown(feed))
        return;
    get_feeds_Arg arg;
    arg.limit = 1;
    arg.direction = 2;
    // The request asks for one row starting one id below the post, with direction 2. For post 500
    // it sends feed 499 and limit 1.
    arg.feed = feed - 1;
    arg.filecount = CustomFeedWidget::kFileCount;
    arg.filetype = QStringLiteral("media");
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feeds, arg, this, &MainFeedWidget::OnRowReloaded);
}

void MainFeedWidget::OnRowReloaded(const get_feeds_Ret& ret)
{
    // A failed or empty answer leaves every page as it was.
    if (ret.http_result != 0 || ret.feeds.isEmpty())
        return;
    const Feed feed(ret.feeds.first());
    for (CustomFeedWidget* page : OpenPages())
        page->UpdateFeed(&feed, true, false);
    // Only the recent list gets a delayed repaint, after FeedStyle::kRepaintAfterPageMs.
    QTimer::singleShot(FeedStyle::kRepaintAfterPageMs, recentFeedWidget_, &CustomFeedWidget::OnRepaintFeedList);
}

void MainFeedWidget::ModifyFeedDetail(qulonglong feedIndex)
{
    ReloadFeedRow(feedIndex, true);
}

// The recent list always reloads. The group page reloads only when it shows the group the signal
// names, so for feedgroup 7 a group page on group 9 keeps its rows.
void MainFeedWidget::OnLoadRecentFeeds(qlonglong feedgroup)
{
    recentFeedWidget_->LoadRecentFeeds();
    if (groupPage_ && groupPage_->GetFeedGroup() == quint64(feedgroup))
        groupPage_->LoadRecentFeeds();
    if (personalPage_)
        personalPage_->LoadRecentFeeds();
    if (teamPage_)
        teamPage_->LoadRecentFeeds();
}

void MainFeedWidget::OnFeedDataChangedFromDetail(Feed feed, bool updateDoc)
{
    if (feed.feed == 0)
        return;
    // Unlike OnRowReloaded, the last flag is true here and updateDoc comes from the detail view.
    for (CustomFeedWidget* page : OpenPages())
        page->UpdateFeed(&feed, updateDoc, true);
}

void MainFeedWidget::OnFeedDeleted(const Feed* feed)
{
    // A null pointer is ignored. Otherwise the overload below works on a copy of the post.
    if (!feed) {
        return;
    }
    OnFeedDeleted(*feed);
}

void MainFeedWidget::OnFeedDeleted(Feed feed)
{
    // The group and team pages are always asked to drop the post. The personal page is asked only
    // when it belongs to the post's user.
    if (groupPage_)
        groupPage_->RemoveFeed(&feed);
    if (teamPage_)
        teamPage_->RemoveFeed(&feed);
    if (personalPage_ && personalPage_->GetUser() == feed.user)
        personalPage_->RemoveFeed(&feed);
    recentFeedWidget_->RemoveFeed(&feed);
}

void MainFeedWidget::RequestReplyCount(quint64 feed)
{
    // A count is requested only for a post that an open page lists.
    if (feed == 0 || !IsFeedShown(feed))
        return;
    get_feed_replies_count_Arg arg;
    arg.feed = feed;
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feed_replies_count, arg, this, &MainFeedWidget::OnReplyCount);
}

void MainFeedWidget::OnReplyCount(const get_feed_replies_count_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // The answer carries its request, so each count lands on the post it was asked for even when
    // several requests are outstanding.
    for (CustomFeedWidget* page : OpenPages())
        page->SetReplyCount(ret.arg.feed, ret.cnt);
}

void MainFeedWidget::ReloadFeeds()
{
    // Only the recent list reloads here. The other pages keep their rows.
    recentFeedWidget_->LoadCurrentFeeds();
    if (detailView_)
        detailView_->ReloadFeed(false);
}

void MainFeedWidget::RestartScrollTimers()
{
    for (CustomFeedWidget* page : OpenPages())
        page->RestartScrollTimer();
}

void MainFeedWidget::RepaintFeedLists()
{
    for (CustomFeedWidget* page : OpenPages())
        page->OnRepaintFeedList();
}

// The changed profiles are not read. Every open page restarts its scroll timer.
void MainFeedWidget::OnProfileChanged(QVector<user_info>)
{
    RestartScrollTimers();
}

void MainFeedWidget::RemoveFeedGroupFeeds(quint64 feedgroup)
{
    recentFeedWidget_->RemoveFeedGroupFeeds(feedgroup);
    if (personalPage_)
        personalPage_->RemoveFeedGroupFeeds(feedgroup);
    if (teamPage_)
        teamPage_->RemoveFeedGroupFeeds(feedgroup);
    // The detail view closes when it shows a post of the removed group.
    if (detailView_ && detailView_->GetFeedGroup() == feedgroup)
        CloseFeedDetail();
}

void MainFeedWidget::RemoveTeamFeeds(quint64 team)
{
    recentFeedWidget_->RemoveTeamFeeds(team);
    if (personalPage_)
        personalPage_->RemoveTeamFeeds(team);
    // The team page is taken out of its tracked pointer before it closes. If the group list still
    // has a team selected, the news feed is shown in its place.
    if (teamPage_ && teamPage_->Team() == team) {
        ClosePage(ReleaseTrackedWindow(teamPage_, this));
        if (groupList_->HasSelectedTeam())
            ShowNewsFeed();
    }
    // A group page that belongs to the removed team closes in the same way.
    if (groupPage_ && groupPage_->GetTeam() == team) {
        CloseGroupPage();
        if (groupList_->HasSelectedGroup())
            ShowNewsFeed();
    }
    if (detailView_ && detailView_->GetTeam() == team)
        CloseFeedDetail();
}

void MainFeedWidget::SetNewsFeedGroupName(quint64 feedgroup, const QString& name)
{
    recentFeedWidget_->SetGroupName(feedgroup, name);
}

void MainFeedWidget::SetPersonalFeedGroupName(quint64 feedgroup, const QString& name)
{
    if (personalPage_)
        personalPage_->SetGroupName(feedgroup, name);
}

void MainFeedWidget::SetTeamFeedGroupName(quint64 feedgroup, const QString& name)
{
    if (teamPage_)
        teamPage_->SetGroupName(feedgroup, name);
}

void MainFeedWidget::SetDetailGroupName(quint64 feedgroup, const QString& name)
{
    if (detailView_ && detailView_->GetFeedGroup() == feedgroup)
        detailView_->SetGroupName(name);
}

void MainFeedWidget::ReloadGroupInfo()
{
    if (groupPage_) {
        // The group info is loaded again and the page is repainted.
        groupPage_->LoadFeedGroupInfo();
        groupPage_->update();
    }
}
