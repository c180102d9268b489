/*
 * Drives the news feed page. Every load asks the base class for the first, newer or older page
 * with no target set, and Refresh always reloads the first page. ListFeeds records whether each
 * answer is the first since construction or since ArmTeamFallback. ShowEmptyFirstPage uses that
 * record to redirect to the single team's page only on that first answer.
 */
#include "feed/pages/RecentFeedWidget.h"

#include "api/FeedCallRecords.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilStyle.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedStyle.h"
#include "org/TeamPool.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>

RecentFeedWidget::RecentFeedWidget(QWidget* parent) : CustomFeedWidget(parent)
{
    feedList_->setResizeMode(QListView::Adjust);
    feedList_->setLayoutMode(QListView::SinglePass);
    feedList_->SetNewsFeedMode(true);
    CommonUtil::SetWidgetFont(titleWidget_, FeedStyle::kTitleFontPointSize, true, true);
}

void RecentFeedWidget::LoadCurrentFeeds()
{
    LoadFirstPage();
}

void RecentFeedWidget::LoadRecentFeeds()
{
    LoadNewerPage();
}

void RecentFeedWidget::LoadPastFeeds()
{
    LoadOlderPage();
}

bool RecentFeedWidget::Refresh()
{
    LoadCurrentFeeds();
    return true;
}

void RecentFeedWidget::ListFeeds(const get_feeds_Ret& ret)
{
    // Set before the base ListFeeds runs, because it may call ShowEmptyFirstPage, which reads this
    // flag; firstLoad_ is cleared by every answer, so only one answer can redirect.
    answerWasFirst_ = firstLoad_;
    firstLoad_ = false;
    CustomFeedWidget::ListFeeds(ret);
}

bool RecentFeedWidget::ShowEmptyFirstPage()
{
    if (answerWasFirst_ && TeamPool::GetTeamCount() == 1 && Host()) {
        QList<team_info> teams;
        TeamPool::GetTeamList(teams);
        // Both the pool's count and the copied list must show exactly one team, and a team whose
        // index is kAllOnesId is never opened; the guide shows instead.
        if (teams.size() == 1 && teams.first().index != kAllOnesId) {
            Host()->ShowTeamFeed(teams.first().index);
            // The host's team page takes over, so no guide card is added here.
            return false;
        }
    }
    ShowGuide();
    return true;
}

void RecentFeedWidget::OnPostsListed(int)
{
    // Every listed page, in any direction, schedules a list repaint after a fixed delay.
    QTimer::singleShot(FeedStyle::kRepaintAfterPageMs, this, &CustomFeedWidget::OnRepaintFeedList);
}

void RecentFeedWidget::RemoveFeed(const Feed* feed)
{
    if (feed)
        DropFeed(feed->feed);
}

void RecentFeedWidget::PaintTitleBar()
{
    PaintTitle(tr("NewsFeed"), false, true);
}
