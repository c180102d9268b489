/*
 * Drives one team's page. Refresh clears the list and asks for the team's member counts.
 * OnUserCount stores the sum of the answer's approval and block counts in TeamPool, updates the
 * host's group list and loads the first page. A count call that cannot be placed runs those last
 * two steps at once. Each posts request carries team_, and the header row and guide card are built
 * from it too.
 */
#include "feed/pages/TeamFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/DpiUtil.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "org/TeamPool.h"

#include <QtCore/QEvent>

TeamFeedWidget::TeamFeedWidget(QWidget* parent, quint64 team) : CustomFeedWidget(parent), team_(team)
{
    DpiUtil::ScaleWidgetTree(this);
}

void TeamFeedWidget::SetTeam(quint64 team)
{
    // The old team's rows stay visible until Refresh clears the list.
    Model()->SetAtEnd(false);
    ScrollToTop();
    team_ = team;
}

bool TeamFeedWidget::Refresh()
{
    Model()->Clear();
    get_status_usercount_Arg arg;
    arg.team = team_;
    // Without a count request the page still loads: the group list is updated and the first page
    // is asked for at once.
    if (!ApiCallTo(Api(), &Holvikapi::get_status_usercount, arg, this, &TeamFeedWidget::OnUserCount)) {
        if (Host())
            Host()->UpdateGroupList();
        LoadCurrentFeeds();
    }
    return true;
}

void TeamFeedWidget::OnUserCount(const get_status_usercount_Ret& ret)
{
    if (ret.arg.team != team_)
        return;  // the page shows another team by now; its own count is on its way
    // A failed count leaves the stored count unchanged, but the group list and first page still
    // load.
    if (ret.http_result == 0)
        TeamPool::SetTeamMemberCount(ret.arg.team, ret.approval + ret.block);
    if (Host())
        Host()->UpdateGroupList();
    LoadCurrentFeeds();
}

void TeamFeedWidget::LoadCurrentFeeds()
{
    LoadFirstPage();
}

void TeamFeedWidget::LoadRecentFeeds()
{
    LoadNewerPage();
}

void TeamFeedWidget::LoadPastFeeds()
{
    LoadOlderPage();
}

void TeamFeedWidget::FillTarget(get_feeds_Arg& arg) const
{
    arg.team = team_;
}

void TeamFeedWidget::AddTeamHeaderRow()
{
    Feed header;
    // The header row is a bare Feed of kind 6 that carries only the team id.
    header.kind = 6;
    header.team = team_;
    Model()->AppendFeeds({header}, false);
}

void TeamFeedWidget::ShowGuide()
{
    ShowGuideCard(HasTeamFeedGroups(team_) ? 1 : 0, team_);
}

bool TeamFeedWidget::ShowEmptyFirstPage()
{
    ShowGuide();
    return true;
}

void TeamFeedWidget::RemoveFeed(const Feed* feed)
{
    // Null and posts of other teams are ignored.
    if (feed && feed->team == team_)
        DropFeed(feed->feed);
}

void TeamFeedWidget::PaintTitleBar()
{
    const team_info* team = TeamPool::GetTeam(team_);
    // A team TeamPool does not hold gets an empty title with both flags off.
    if (team)
        PaintTitle(team->name, true, true);
    else
        PaintTitle(QString(), false, false);
}
