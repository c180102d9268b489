// The feed tab's group list as far as it is built (listed plainly from get_feedgroups, filtered,
// highlighted, its entries kept up to date), the windows the tab opens and the live events: the
// rest is recorded until it is built.

#include "feed/MainFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "feed/FeedGroupListItem.h"
#include "feed/FeedGroupListWidget.h"
#include "feed/FeedHost.h"
#include "feed/RecentFeedWidget.h"
#include "org/TeamPool.h"
#include "profile/ProfileDlg.h"
#include "widgets/SearchEdit.h"

namespace {

// Builds the team headers for the list. It takes every team the TeamPool returns, in its order,
// then adds one entry for each team id that a group names but the pool lacks, labelled with the
// bare number. Example: the pool holds teams 5 and 7, and the groups belong to teams 7, 9 and 9,
// which gives (5, name), (7, name), (9, "9").
QVector<QPair<quint64, QString>> ListedTeams(const QVector<feedgroups_info>& groups)
{
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    QVector<QPair<quint64, QString>> listed;
    for (const team_info& team : qAsConst(teams))
        listed.append(qMakePair(team.index, team.name));
    // Groups of a team the organisation store does not hold yet still get a header.
    for (const feedgroups_info& group : groups) {
        // The search also covers entries appended earlier in this loop, so a second group of the
        // same unknown team finds the header already added and no duplicate is made. Each group
        // scans the whole list, so the cost grows as groups times teams.
        const bool known = std::any_of(listed.begin(), listed.end(),
                                       [&](const QPair<quint64, QString>& team) { return team.first == group.team; });
        if (!known)
            listed.append(qMakePair(group.team, QString::number(group.team)));
    }
    return listed;
}

}  // namespace

// ---- The group list ----

void MainFeedWidget::SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 team, quint64 feedGroup)
{
    // Bumping the generation makes OnFeedGroups drop any get_feedgroups reply that was asked for
    // before this list was set, so a late reply cannot overwrite it.
    ++listGeneration_;
    groups_ = groups;
    groupList_->SetGroups(groups_, ListedTeams(groups_));
    // The selection is applied only after the new rows and headers have been handed to the list.
    groupList_->SetSelection(team, feedGroup);
}

// Either out-pointer may be null. The team and group are read from the list's current selection,
// so a click made after SetFeedGroupList changes what comes back.
void MainFeedWidget::GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const
{
    groups = groups_;
    if (team)
        *team = groupList_->SelectedTeam();
    if (feedGroup)
        *feedGroup = groupList_->SelectedFeedGroup();
}

// Linear search that stops at the first group with that id. Pass a null info to test presence
// only.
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

// The pointer aims into groups_ and stops being valid once groups_ is reassigned or erased from
// (SetFeedGroupList, OnFeedGroups, RemoveFeedGroup), so callers use it at once.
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
    // The output is cleared first, so a false return always comes with an empty vector.
    groups.clear();
    for (const feedgroups_info& group : groups_) {
        if (group.star)
            groups.append(group);
    }
    return !groups.isEmpty();
}

QLineEdit* MainFeedWidget::GetGroupSearchEdit() const
{
    return searchEdit_;
}

void MainFeedWidget::FocusGroupSearch()
{
    Record(QStringLiteral("FocusGroupSearch"));
    searchEdit_->setFocus();
}

void MainFeedWidget::ClearGroupSearch()
{
    Record(QStringLiteral("ClearGroupSearch"));
    // The list filter is reset directly with empty text, separately from clearing the edit.
    searchEdit_->clear();
    groupList_->SetFilterText(QString());
}

void MainFeedWidget::OnReloadFeedGroupList(qulonglong team, qulonglong feedgroup)
{
    Record(QStringLiteral("OnReloadFeedGroupList:") + Ids({team, feedgroup}));
    get_feedgroups_Arg arg;
    arg.select_team = team;
    arg.select_feedgroup = feedgroup;
    // Snapshots the generation the request belongs to. The reply is used only if no
    // SetFeedGroupList has run in between.
    askedListGeneration_ = listGeneration_;
    // The wanted selection travels in arg and comes back as ret.arg, which is where OnFeedGroups
    // reads it.
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feedgroups, arg, this, &MainFeedWidget::OnFeedGroups);
}

void MainFeedWidget::OnFeedGroups(const get_feedgroups_Ret& ret)
{
    // A nonzero http_result or a stale generation leaves the current list and selection untouched.
    if (ret.http_result != 0 || askedListGeneration_ != listGeneration_)
        return;
    groups_ = ret.feedgroups;
    groupList_->SetGroups(groups_, ListedTeams(groups_));
    // A feed page opens only when a group was asked for. Reloading with (3, 0) rebuilds the list
    // and leaves the page as it is.
    if (ret.arg.select_feedgroup != 0)
        ShowGroupFeed(ret.arg.select_team, ret.arg.select_feedgroup);
}

void MainFeedWidget::OnGroupListItemClicked(QListWidgetItem* item)
{
    // The static_cast takes every item of this list to be a FeedGroupListItem. Group rows open
    // their group's feed under the group's own team; any other row is a team header, so its RowId
    // is used as the team id.
    const auto* row = static_cast<FeedGroupListItem*>(item);
    if (row->Kind() == FeedGroupListItem::kGroupRow)
        ShowGroupFeed(row->Group().team, row->RowId());
    else
        ShowTeamFeed(row->RowId());
}

void MainFeedWidget::OnFeedGroupListScrollStop(QModelIndex, QModelIndex) {}

void MainFeedWidget::UpdateFeedGroupInfo(feedgroups_info info)
{
    Record(QStringLiteral("UpdateFeedGroupInfo:") + Ids({info.feedgroup}));
    // The stored copy is replaced only if the group is known, but the list row is updated with
    // info either way.
    if (feedgroups_info* group = FindFeedGroup(info.feedgroup))
        *group = info;
    groupList_->UpdateGroup(info);
}

void MainFeedWidget::OnGroupChanged(feedgroups_info& info)
{
    Record(QStringLiteral("OnGroupChanged:") + Ids({info.feedgroup}));
    // Only the alert flag is taken from info; its other fields are ignored. The viewport repaint
    // runs even when the group is unknown.
    if (feedgroups_info* group = FindFeedGroup(info.feedgroup)) {
        group->alert = info.alert;
        groupList_->UpdateGroup(*group);
    }
    groupList_->viewport()->update();
}

void MainFeedWidget::RemoveFeedGroup(quint64 feedGroup)
{
    Record(QStringLiteral("RemoveFeedGroup:") + Ids({feedGroup}));
    // Erase-remove drops every entry with that id, duplicates included, and the list's rows for it
    // are removed as well.
    groups_.erase(std::remove_if(groups_.begin(), groups_.end(),
                                 [feedGroup](const feedgroups_info& group) { return group.feedgroup == feedGroup; }),
                  groups_.end());
    groupList_->RemoveGroupItems(feedGroup);
}

void MainFeedWidget::SetNewFeedCount(quint64 feedGroup, int count)
{
    Record(QStringLiteral("SetNewFeedCount:%1,%2").arg(feedGroup).arg(count));
    // The count is kept only in groups_. No list item is updated here; only the viewport is asked
    // to repaint.
    if (feedgroups_info* group = FindFeedGroup(feedGroup))
        group->newfeed = count;
    groupList_->viewport()->update();
}

void MainFeedWidget::OnReloadFavoriteList() { Record(QStringLiteral("OnReloadFavoriteList")); }
void MainFeedWidget::OnReloadFreezeList() { Record(QStringLiteral("OnReloadFreezeList")); }
void MainFeedWidget::OnFeedGroupQuit(qulonglong feedGroupIndex)
{
    Record(QStringLiteral("OnFeedGroupQuit:") + Ids({feedGroupIndex}));
}
void MainFeedWidget::RemoveTeam(quint64 team) { Record(QStringLiteral("RemoveTeam:") + Ids({team})); }
void MainFeedWidget::UpdateGroupList() { Record(QStringLiteral("UpdateGroupList")); }
void MainFeedWidget::ToggleFavoriteGroup(quint64 feedGroup)
{
    Record(QStringLiteral("ToggleFavoriteGroup:") + Ids({feedGroup}));
}
void MainFeedWidget::RequestFeedGroupInfo(quint64 feedGroup)
{
    Record(QStringLiteral("RequestFeedGroupInfo:") + Ids({feedGroup}));
}
void MainFeedWidget::ArmNewsFeedTeamFallback()
{
    // Recorded, then passed straight on to the recent-feed page.
    Record(QStringLiteral("ArmNewsFeedTeamFallback"));
    recentFeedWidget_->ArmTeamFallback();
}

// ---- Windows opened through the tab ----

void MainFeedWidget::OnCreateGroupBtn()
{
    ShowCreateFeedGroupDlg(0);
}

void MainFeedWidget::ShowCreateFeedGroupDlg(quint64 team)
{
    Record(QStringLiteral("ShowCreateFeedGroupDlg:") + Ids({team}));
}

void MainFeedWidget::ShowFeedGroupUsers(const FeedGroupHeader& group)
{
    Record(QStringLiteral("ShowFeedGroupUsers:") + Ids({group.feedgroup}));
}

void MainFeedWidget::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    Record(QStringLiteral("ShowUserProfile:") + Ids({team, user, organization}));
    // Show may return null. A window that is already tracked is not added again, so each window
    // gets exactly one destroyed connection.
    ProfileDlg* window = profileWindows_.Show(parent, this, team, user, organization);
    if (window && !profileDlgs_.contains(window))
        AddProfileWindow(window);
}

void MainFeedWidget::ShowProfileEdit() { Record(QStringLiteral("ShowProfileEdit")); }
void MainFeedWidget::RefreshUserProfiles()
{
    Record(QStringLiteral("RefreshUserProfiles"));
    profileWindows_.Refresh();
}

void MainFeedWidget::AddProfileWindow(QWidget* window)
{
    // With WA_DeleteOnClose, closing the window deletes it, and its destroyed signal then removes
    // it from profileDlgs_.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, this, &MainFeedWidget::OnUserProfileDestroyed);
    profileDlgs_.append(window);
}

void MainFeedWidget::CloseProfileWindows()
{
    // Each close reports back through OnUserProfileDestroyed later: walk a copy.
    const QVector<QPointer<QWidget>> windows = profileDlgs_;
    // The member list is emptied before any window closes, so the destroyed callbacks fired by
    // these closes find nothing left to erase. A guard that is already null is skipped.
    profileDlgs_.clear();
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
}

void MainFeedWidget::OnUserProfileDestroyed(QObject* obj)
{
    // Matches by pointer and also drops null guards, so the window's entry goes whether or not its
    // guard has been cleared by the time destroyed fires.
    profileDlgs_.erase(std::remove_if(profileDlgs_.begin(), profileDlgs_.end(),
                                      [obj](const QPointer<QWidget>& window) { return !window || window == obj; }),
                       profileDlgs_.end());
}

void MainFeedWidget::OnDestroyedGroupUserDlg(QObject*) {}
void MainFeedWidget::OnProfileEditDestroyed(QObject*) {}
void MainFeedWidget::OnFeedGroupNameDlgDestroyed(QObject*) {}

// ---- Live events (recorded until they are built) ----

#define HOLVIK_RECORD_FEED_EVENT(slot, type, field) \
    void MainFeedWidget::slot(const get_events_Ret::type* e) { Record(QStringLiteral(#slot ":%1").arg(e->field)); }

// Each line defines one slot that records its own name and the event's id field. For example,
// OnEventNewFeed with feed 42 records "OnEventNewFeed:42".
HOLVIK_RECORD_FEED_EVENT(OnEventNewFeed, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventFeedAtTag, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventDeleteFeed, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventModifyFeed, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventNewReply, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventFeedReplyTag, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventDeleteReply, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventModifyReply, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventWatchChange, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventNewLike, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventCancelLike, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventNewLikeReply, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventCancelLikeReply, Event_Feed, feed)
HOLVIK_RECORD_FEED_EVENT(OnEventFeedGroupConfigChange, Event_FeedGroup, feedgroup)
HOLVIK_RECORD_FEED_EVENT(OnEventFeedGroupNewFeed, Event_FeedGroup, feedgroup)

#undef HOLVIK_RECORD_FEED_EVENT

void MainFeedWidget::OnNotifyFeed(FeedNotifyInfo notifyInfo)
{
    // Recorded only; the notice is not shown.
    Record(QStringLiteral("OnNotifyFeed:%1").arg(notifyInfo.feed));
}
