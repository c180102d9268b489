// What the top bar forwards to the feed pages: recorded until the pages exist; the group list is
// the one a test gave.

#include "feed/MainFeedWidget.h"

#include "feed/RecentFeedWidget.h"

namespace {

// Joins the values with commas: Args({3, 0}) gives "3,0", and an empty list gives an empty string.
QString Args(std::initializer_list<quint64> values)
{
    QStringList texts;
    for (const quint64 value : values)
        texts.append(QString::number(value));
    return texts.join(QLatin1Char(','));
}

}  // namespace

void MainFeedWidget::SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 team, quint64 feedGroup)
{
    // Stores the list and the selection exactly as given; no widget is built or touched.
    groups_ = groups;
    pageTeam_ = team;
    pageGroup_ = feedGroup;
}

// Returns the stored team and group, which change only through SetFeedGroupList. Either
// out-pointer may be null.
void MainFeedWidget::GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const
{
    groups = groups_;
    if (team)
        *team = pageTeam_;
    if (feedGroup)
        *feedGroup = pageGroup_;
}

// Linear search for the first group with that id; a null info only tests presence.
bool MainFeedWidget::GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const
{
    for (const feedgroups_info& group : groups_) {
        if (group.feedgroup == feedGroup) {
            if (info)
                *info = group;
            return true;
        }
    }
    return false;
}

// The pointer into groups_ lasts only until groups_ is next reassigned.
feedgroups_info* MainFeedWidget::FindFeedGroup(quint64 feedGroup)
{
    for (feedgroups_info& group : groups_) {
        if (group.feedgroup == feedGroup)
            return &group;
    }
    return nullptr;
}

bool MainFeedWidget::GetFavoriteGroups(QVector<feedgroups_info>& groups) const
{
    // Cleared first, so false always means the output holds no groups.
    groups.clear();
    for (const feedgroups_info& group : groups_) {
        if (group.star)
            groups.append(group);
    }
    return !groups.isEmpty();
}

void MainFeedWidget::DetailGoBack() { Record(QStringLiteral("DetailGoBack")); }

bool MainFeedWidget::CloseTagPopup()
{
    Record(QStringLiteral("CloseTagPopup"));
    // Always false, so callers treat it as if no popup was open to close.
    return false;
}

void MainFeedWidget::SetDetailGroupName(quint64 feedGroup, const QString& name)
{
    Record(QStringLiteral("SetDetailGroupName:%1,%2").arg(feedGroup).arg(name));
}

void MainFeedWidget::SetNewsFeedGroupName(quint64 feedGroup, const QString& name)
{
    Record(QStringLiteral("SetNewsFeedGroupName:%1,%2").arg(feedGroup).arg(name));
    recentFeedWidget_->SetGroupName(feedGroup, name);
}

void MainFeedWidget::SetPersonalFeedGroupName(quint64 feedGroup, const QString& name)
{
    Record(QStringLiteral("SetPersonalFeedGroupName:%1,%2").arg(feedGroup).arg(name));
}

void MainFeedWidget::SetTeamFeedGroupName(quint64 feedGroup, const QString& name)
{
    Record(QStringLiteral("SetTeamFeedGroupName:%1,%2").arg(feedGroup).arg(name));
}

void MainFeedWidget::UpdateFeedGroupInfo(feedgroups_info info)
{
    Record(QStringLiteral("UpdateFeedGroupInfo:") + Args({info.feedgroup}));
}

void MainFeedWidget::OnGroupChanged(feedgroups_info& info)
{
    Record(QStringLiteral("OnGroupChanged:") + Args({info.feedgroup}));
}

void MainFeedWidget::SetGroupListSide(int side) { Record(QStringLiteral("SetGroupListSide:%1").arg(side)); }
void MainFeedWidget::OnFeedDeleted(const Feed* feed)
{
    // feed may be null: the record then carries no id, and the null pointer is still passed on to
    // RemoveFeed.
    Record(feed ? QStringLiteral("OnFeedDeleted:") + Args({feed->feed}) : QStringLiteral("OnFeedDeleted"));
    recentFeedWidget_->RemoveFeed(feed);
}
void MainFeedWidget::OnFeedGroupQuit(quint64 feedGroup) { Record(QStringLiteral("OnFeedGroupQuit:") + Args({feedGroup})); }
void MainFeedWidget::ReloadFeeds()
{
    Record(QStringLiteral("ReloadFeeds"));
    recentFeedWidget_->LoadCurrentFeeds();
}

void MainFeedWidget::RestartScrollTimers()
{
    Record(QStringLiteral("RestartScrollTimers"));
    recentFeedWidget_->RestartScrollTimer();
}
void MainFeedWidget::OnReloadFavoriteList() { Record(QStringLiteral("OnReloadFavoriteList")); }
void MainFeedWidget::OnReloadFeedGroupList(quint64 select) { Record(QStringLiteral("OnReloadFeedGroupList:") + Args({select})); }
void MainFeedWidget::OnReloadFreezeList() { Record(QStringLiteral("OnReloadFreezeList")); }
void MainFeedWidget::RemoveFeedGroup(quint64 feedGroup) { Record(QStringLiteral("RemoveFeedGroup:") + Args({feedGroup})); }
void MainFeedWidget::RemoveTeam(quint64 team) { Record(QStringLiteral("RemoveTeam:") + Args({team})); }
void MainFeedWidget::RemoveTeamFeeds(quint64 team) { Record(QStringLiteral("RemoveTeamFeeds:") + Args({team})); }
void MainFeedWidget::UpdateGroupList() { Record(QStringLiteral("UpdateGroupList")); }
void MainFeedWidget::RefreshUserProfiles()
{
    Record(QStringLiteral("RefreshUserProfiles"));
    // Besides recording, this reaches the profile windows through profileDlgs_.
    profileDlgs_.Refresh();
}

void MainFeedWidget::SetCurrentPage(int page, quint64 feed)
{
    Record(QStringLiteral("SetCurrentPage:%1,%2").arg(page).arg(feed));
}

void MainFeedWidget::ToggleFavoriteGroup(quint64 feedGroup) { Record(QStringLiteral("ToggleFavoriteGroup:") + Args({feedGroup})); }

void MainFeedWidget::SetNewFeedCount(quint64 feedGroup, int count)
{
    Record(QStringLiteral("SetNewFeedCount:%1,%2").arg(feedGroup).arg(count));
}

void MainFeedWidget::OnCreateGroupBtn(quint64 team) { Record(QStringLiteral("OnCreateGroupBtn:") + Args({team})); }
void MainFeedWidget::RequestFeedGroupInfo(quint64 feedGroup) { Record(QStringLiteral("RequestFeedGroupInfo:") + Args({feedGroup})); }

void MainFeedWidget::ReloadFeedRow(quint64 feed, bool reloadDetail)
{
    // The flag is recorded as 0 or 1, so (12, true) becomes "ReloadFeedRow:12,1".
    Record(QStringLiteral("ReloadFeedRow:") + Args({feed, quint64(reloadDetail)}));
}

void MainFeedWidget::ReloadGroupInfo() { Record(QStringLiteral("ReloadGroupInfo")); }
void MainFeedWidget::ShowNewsFeed() { Record(QStringLiteral("ShowNewsFeed")); }

void MainFeedWidget::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    // The feed and reply are joined first, so (5, 0, 2) records "ShowFeedDetail:5,0,2".
    Record(QStringLiteral("ShowFeedDetail:%1,%2").arg(Args({feed, reply})).arg(flag));
}

void MainFeedWidget::ShowGroupFeed(quint64 team, quint64 feedGroup) { Record(QStringLiteral("ShowGroupFeed:") + Args({team, feedGroup})); }
void MainFeedWidget::ShowPersonalFeed(quint64 team, quint64 user) { Record(QStringLiteral("ShowPersonalFeed:") + Args({team, user})); }
void MainFeedWidget::ShowTeamFeed(quint64 team) { Record(QStringLiteral("ShowTeamFeed:") + Args({team})); }

void MainFeedWidget::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    Record(QStringLiteral("ShowUserProfile:") + Args({team, user, organization}));
    // Opens the profile window through profileDlgs_ after recording the call.
    profileDlgs_.Show(parent, this, team, user, organization);
}

void MainFeedWidget::ShowProfileEdit() { Record(QStringLiteral("ShowProfileEdit")); }
void MainFeedWidget::ArmNewsFeedTeamFallback()
{
    Record(QStringLiteral("ArmNewsFeedTeamFallback"));
    // Recorded, then forwarded to the recent-feed page.
    recentFeedWidget_->ArmTeamFallback();
}
