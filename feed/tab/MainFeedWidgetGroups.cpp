// The feed tab's group list: rebuilt from the service (team headers, their groups, the favourites
// and the fixed groups), collapsed headers restored at the first fill, cover pictures of the rows
// at rest, and the questions other windows ask about the listed groups.

#include "feed/tab/MainFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "events/AlertStore.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedStyle.h"
#include "feed/pages/GroupFeedWidget.h"
#include "feed/pages/RecentFeedWidget.h"
#include "feed/pages/TeamFeedWidget.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QMetaObject>

#include <algorithm>

namespace {

// Copies the group's alert settings into the shared alert store under the group id, so the store
// follows the latest record the list received for that group.
void StoreAlert(const feedgroups_info& group)
{
    FeedGroupAlert alert;
    alert.feedgroup = group.feedgroup;
    alert.alerttype = group.alert.alerttype;
    alert.alertfeed = group.alert.alertfeed;
    alert.alertreply = group.alert.alertreply;
    AlertStore::GetInstance()->SetFeedGroupAlert(group.feedgroup, alert);
}

// Team ascending, name descending within a team: inserted one by one directly below their
// header, a team's groups then read in ascending name order.
void SortForInsertion(QVector<feedgroups_info>& groups)
{
    // stable_sort keeps records with equal team and name in input order. Example: (team 2,"b"),
    // (1,"a"), (1,"c") sort to (1,"c"), (1,"a"), (2,"b"); inserting (1,"c") and then (1,"a")
    // directly below team 1's header leaves "a" above "c".
    std::stable_sort(groups.begin(), groups.end(), [](const feedgroups_info& a, const feedgroups_info& b) {
        if (a.team != b.team)
            return a.team < b.team;
        return a.groupname > b.groupname;
    });
}

// Header rows carry only a team and a display name; every other field keeps the default of
// feedgroups_info.
feedgroups_info HeaderRecord(quint64 team, const QString& name)
{
    feedgroups_info header;
    header.team = team;
    header.groupname = name;
    return header;
}

}  // namespace

// ---- Rebuild ----

bool MainFeedWidget::FixedGroupsShown()
{
    // The fixed ("Freezes") header and its rows exist only while this edition flag is set;
    // FillGroupList, OnFeedGroups and OnReloadFreezeList all check it.
    return EditionConfig::GetInstance()->feedGroupFreeze_;
}

// team and feedgroup name the group to click once the rebuild is done; a zero in either skips that
// click (see OnFeedGroups).
void MainFeedWidget::OnReloadFeedGroupList(qulonglong team, qulonglong feedgroup)
{
    if (!groupList_->updatesEnabled()) {
        // A section reload holds the list: this rebuild runs once its answer is in.
        WriteLog(1, "MainFeedWidget::OnReloadFeedGroupList", "updatesEnabled false return");
        // Only the latest held request is kept: a second call while the list is held overwrites
        // the pending team and group, and ReleaseGroupList replays it.
        rebuildPending_ = true;
        pendingTeam_ = team;
        pendingFeedGroup_ = feedgroup;
        return;
    }
    get_feedgroups_Arg arg;
    arg.select_team = team;
    arg.select_feedgroup = feedgroup;
    // SetFeedGroupList increments listGeneration_, so an answer to this request that arrives after
    // such a direct fill is dropped in OnFeedGroups instead of replacing that list.
    askedListGeneration_ = listGeneration_;
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feedgroups, arg, this, &MainFeedWidget::OnFeedGroups);
}

void MainFeedWidget::OnFeedGroups(const get_feedgroups_Ret& ret)
{
    // A failed or stale answer leaves the list as it is; updates have not been turned off yet on
    // this path.
    if (ret.http_result != 0 || askedListGeneration_ != listGeneration_)
        return;
    // Painting stays off while the list is cleared and refilled, and resumes at the
    // setUpdatesEnabled(true) below.
    groupList_->setUpdatesEnabled(false);
    // Saved collapsed headers are applied only when the list is empty, which is the first fill;
    // later rebuilds pass an empty vector, so every header comes back expanded.
    const QVector<quint64> collapsed =
        groupList_->count() == 0 ? UserConfig::GetInstance()->GroupListCollapse() : QVector<quint64>();
    // unknownTeams is false here, so groups whose team has no header from TeamPool are left out.
    FillGroupList(ret.feedgroups, collapsed, false);
    const quint64 team = ret.arg.select_team;
    const quint64 feedgroup = ret.arg.select_feedgroup;
    // The queued lambda runs from the event loop after this function returns; it looks the item up
    // again by id and checks its team, since the list may have changed by then.
    if (team != 0 && feedgroup != 0) {
        // Clicked once the rebuild is over and the list paints again.
        QMetaObject::invokeMethod(
            this,
            [this, team, feedgroup] {
                FeedGroupListItem* item = groupList_->FindGroupItem(feedgroup);
                if (item && item->Group().team == team)
                    emit groupList_->itemClicked(item);
            },
            Qt::QueuedConnection);
    }
    groupList_->AddEmptyTeamRows();
    groupList_->StartScrollStopTimer();
    groupList_->setUpdatesEnabled(true);
    // Favourite and fixed rows come from separate requests; each clears its section, turns updates
    // off again, and turns them back on through ReleaseGroupList when its answer arrives or the
    // call cannot be made.
    RequestFavoriteList();
    if (FixedGroupsShown())
        RequestFixedList();
    // The filter and selection are applied again because clear() dropped the rows they had been
    // applied to.
    groupList_->ApplyFilter();
    groupList_->SetSelection(groupList_->SelectedTeam(), groupList_->SelectedFeedGroup());
    groupList_->setUpdatesEnabled(true);
}

void MainFeedWidget::FillGroupList(const QVector<feedgroups_info>& groups, const QVector<quint64>& collapsed,
                                   bool unknownTeams)
{
    // Creation order fixes the top of the list: the Favorites header, the Freezes header when
    // shown, then one header per team in TeamPool's order; group rows are then inserted below
    // these headers.
    groupList_->clear();
    auto* favorites = new FeedGroupListItem(groupList_, FeedGroupListItem::kFavoritesHeader, 0,
                                            HeaderRecord(0, QStringLiteral("Favorites")));
    // The favourites and fixed headers both use key 0 in the collapsed list, so one saved entry of
    // 0 collapses both.
    favorites->SetExpanded(!collapsed.contains(0));
    if (FixedGroupsShown()) {
        auto* fixed = new FeedGroupListItem(groupList_, FeedGroupListItem::kFixedHeader, 0,
                                            HeaderRecord(0, QStringLiteral("Freezes")));
        fixed->SetExpanded(!collapsed.contains(0));
    }
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    for (const team_info& team : qAsConst(teams)) {
        auto* header = new FeedGroupListItem(groupList_, FeedGroupListItem::kTeamHeader, team.index,
                                             HeaderRecord(team.index, team.name));
        header->SetExpanded(!collapsed.contains(team.index));
    }
    QVector<feedgroups_info> sorted = groups;
    SortForInsertion(sorted);
    // headerTeam and headerRow cache the header found for the previous group; because the sorted
    // groups arrive team by team, FindTeamHeader runs once per team, and expanded holds that
    // header's state.
    quint64 headerTeam = 0;
    int headerRow = -1;
    bool expanded = true;
    for (const feedgroups_info& group : qAsConst(sorted)) {
        // Rows go directly below the header, so a team's header row stays where it was found.
        if (headerRow < 0 || group.team != headerTeam) {
            headerTeam = group.team;
            headerRow = groupList_->FindTeamHeader(group.team, &expanded);
            // With unknownTeams (SetFeedGroupList), a group whose team has no header gets a new
            // header appended at the end and named by the team number, e.g. team 42 gets a header
            // "42"; later groups of that team reuse it.
            if (headerRow < 0 && unknownTeams) {
                new FeedGroupListItem(groupList_, FeedGroupListItem::kTeamHeader, group.team,
                                      HeaderRecord(group.team, QString::number(group.team)));
                // The appended header is the last row, hence count() - 1.
                headerRow = groupList_->count() - 1;
                expanded = true;
            }
        }
        // Without a header the group is dropped, and its alert is not stored either.
        if (headerRow < 0)
            continue;
        // The item is made without a parent and placed by InsertBelow; !expanded is passed so the
        // new row follows its header's collapsed state.
        groupList_->InsertBelow(headerRow, new FeedGroupListItem(nullptr, FeedGroupListItem::kGroupRow, group.team, group),
                                !expanded);
        StoreAlert(group);
    }
}

// Fills the list from records handed in, with no server call; the favourites section is built from
// the records' star flags instead of a separate request.
void MainFeedWidget::SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 team, quint64 feedGroup)
{
    // Invalidates any get_feedgroups answer still in flight (see the askedListGeneration_ check),
    // so a late server answer cannot replace this list.
    ++listGeneration_;
    groupList_->setUpdatesEnabled(false);
    // An empty collapsed list expands every header; unknownTeams true adds headers for teams
    // TeamPool does not know.
    FillGroupList(groups, {}, true);
    bool expanded = true;
    const int header = groupList_->FindFavoritesHeader(&expanded);
    // Walked backwards with each row inserted directly below the header, so favourites read in the
    // order of groups: stars A, B, C are inserted as C, then B, then A, giving A, B, C.
    for (auto group = groups.crbegin(); group != groups.crend(); ++group) {
        if (group->star)
            InsertSectionRow(header, FeedGroupListItem::kFavoriteRow, *group, expanded);
    }
    groupList_->AddEmptyTeamRows();
    groupList_->ApplyFilter();
    groupList_->SetSelection(team, feedGroup);
    groupList_->StartScrollStopTimer();
    groupList_->setUpdatesEnabled(true);
}

// A missing section header (header < 0) drops the row; the record is taken by value because the
// new item keeps it.
void MainFeedWidget::InsertSectionRow(int header, int kind, feedgroups_info record, bool expanded)
{
    if (header < 0)
        return;
    groupList_->InsertBelow(header, new FeedGroupListItem(nullptr, kind, record.team, record), !expanded);
}

// Turns painting back on after every section request, whether it succeeded, failed or could not be
// sent, and then replays a rebuild that OnReloadFeedGroupList held back; the flag is cleared
// first, so the replay, which now finds updates on, sends its request instead of queuing itself
// again.
void MainFeedWidget::ReleaseGroupList()
{
    groupList_->setUpdatesEnabled(true);
    if (rebuildPending_) {
        rebuildPending_ = false;
        OnReloadFeedGroupList(pendingTeam_, pendingFeedGroup_);
    }
}

// ---- Favourites and fixed groups ----

void MainFeedWidget::OnReloadFavoriteList()
{
    RequestFavoriteList();
}

void MainFeedWidget::OnReloadFreezeList()
{
    if (FixedGroupsShown())
        RequestFixedList();
}

void MainFeedWidget::RequestFavoriteList()
{
    // The section is emptied at once, before the answer; if ApiCallTo reports that no call was
    // made, painting is restored immediately.
    groupList_->RemoveFavoriteItems();
    groupList_->setUpdatesEnabled(false);
    if (!ApiCallTo(feedApi_.get(), &Holvikapi::get_feedgroups_star, get_feedgroups_star_Arg(), this,
                   &MainFeedWidget::OnFavoriteGroups))
        ReleaseGroupList();
}

void MainFeedWidget::RequestFixedList()
{
    groupList_->RemoveFixedItems();
    groupList_->setUpdatesEnabled(false);
    if (!ApiCallTo(feedApi_.get(), &Holvikapi::get_feedgroups_freeze, get_feedgroups_freeze_Arg(), this,
                   &MainFeedWidget::OnFixedGroups))
        ReleaseGroupList();
}

void MainFeedWidget::OnFavoriteGroups(const get_feedgroups_star_Ret& ret)
{
    if (ret.http_result != 0) {
        ReleaseGroupList();
        return;
    }
    // Two reloads may overlap: each answer replaces the section, so no group is listed twice.
    groupList_->RemoveFavoriteItems();
    bool expanded = true;
    const int header = groupList_->FindFavoritesHeader(&expanded);
    // Walked backwards, each inserted directly below the header: the server's order.
    for (auto id = ret.feedgroups.crbegin(); id != ret.feedgroups.crend(); ++id) {
        // Ids with no listed item are skipped, so a favourite the main list does not hold gets no
        // row.
        const FeedGroupListItem* item = groupList_->FindGroupItem(*id);
        if (!item)
            continue;
        // The copy with star set is written back to the main row through UpdateFeedGroupInfo, then
        // the same record fills the favourite row.
        feedgroups_info record = item->Group();
        record.star = true;
        UpdateFeedGroupInfo(record);
        InsertSectionRow(header, FeedGroupListItem::kFavoriteRow, record, expanded);
    }
    groupList_->StartScrollStopTimer();
    ReleaseGroupList();
    groupList_->ApplyFilter();
}

void MainFeedWidget::OnFixedGroups(const get_feedgroups_freeze_Ret& ret)
{
    if (ret.http_result != 0) {
        ReleaseGroupList();
        return;
    }
    groupList_->RemoveFixedItems();
    bool expanded = true;
    const int header = groupList_->FindFixedHeader(&expanded);
    // A hidden fixed header is shown again once the answer has at least one id; an empty answer
    // leaves it as it is.
    if (header >= 0 && !ret.feedgroups.isEmpty() && groupList_->item(header)->isHidden())
        groupList_->item(header)->setHidden(false);
    QVector<feedgroups_info> kept;
    for (const quint64 id : ret.feedgroups) {
        const FeedGroupListItem* item = groupList_->FindGroupItem(id);
        if (!item)
            continue;
        feedgroups_info record = item->Group();
        record.freeze = true;
        UpdateFeedGroupInfo(record);
        kept.append(record);
    }
    // kept ends up team ascending and name descending, ready for the per-team insertion below.
    SortForInsertion(kept);
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    // Teams descending here, each inserted below the header: the list reads them ascending.
    if (EditionConfig::GetInstance()->editionType_ == 3)
        std::stable_sort(teams.begin(), teams.end(), [](const team_info& a, const team_info& b) { return a.index > b.index; });
    else
        std::stable_sort(teams.begin(), teams.end(), [](const team_info& a, const team_info& b) { return a.name > b.name; });
    // For each team in descending order its records are inserted below the header, name
    // descending; records of teams TeamPool does not list get no row. Example by name: teams A, B
    // with records B:x, A:y, A:z insert B:x, then A:z, then A:y, reading A:y, A:z, B:x.
    for (const team_info& team : qAsConst(teams)) {
        for (const feedgroups_info& record : qAsConst(kept)) {
            if (record.team == team.index)
                InsertSectionRow(header, FeedGroupListItem::kFixedRow, record, expanded);
        }
    }
    groupList_->StartScrollStopTimer();
    ReleaseGroupList();
    groupList_->ApplyFilter();
}

// ---- Questions about the listed groups ----

void MainFeedWidget::GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const
{
    // Team headers (team id, feed group 0, the team's name) with their groups, in list order; the
    // placeholders carry no team, the favourite and fixed sections repeat groups already listed.
    for (int row = 0; row < groupList_->count(); ++row) {
        const FeedGroupListItem* item = groupList_->ItemAt(row);
        if (item->Kind() <= FeedGroupListItem::kGroupRow && item->Group().team != 0)
            groups.append(item->Group());
    }
    // The visible team page takes precedence, then the visible group page, then the list
    // selection; with none of these, *team and *feedGroup keep whatever the caller put there, and
    // either pointer may be null.
    quint64 pageTeam = 0;
    quint64 pageGroup = 0;
    if (teamPage_ && teamPage_->isVisible()) {
        pageTeam = teamPage_->Team();
    } else if (groupPage_ && groupPage_->isVisible()) {
        pageTeam = groupPage_->GetTeam();
        pageGroup = groupPage_->GetFeedGroup();
    } else if (groupList_->SelectedTeam() != 0 || groupList_->SelectedFeedGroup() != 0) {
        pageTeam = groupList_->SelectedTeam();
        pageGroup = groupList_->SelectedFeedGroup();
    } else {
        return;
    }
    if (team)
        *team = pageTeam;
    if (feedGroup)
        *feedGroup = pageGroup;
}

// Returns whether the group is listed; info is optional and filled only on success.
bool MainFeedWidget::GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const
{
    const FeedGroupListItem* item = groupList_->FindGroupItem(feedGroup);
    if (!item)
        return false;
    if (info)
        *info = item->Group();
    return true;
}

// Returns a pointer into the listed item's own record, so edits through it change that row; it is
// usable only while the item exists, and id 0 always yields null.
feedgroups_info* MainFeedWidget::FindFeedGroup(quint64 feedGroup)
{
    if (feedGroup == 0)
        return nullptr;
    FeedGroupListItem* item = groupList_->FindAnyGroupItem(feedGroup);
    return item ? &item->MutableGroup() : nullptr;
}

bool MainFeedWidget::IsFeedGroupListed(quint64 feedGroup) const
{
    return groupList_->FindGroupItem(feedGroup) != nullptr;
}

// Rows are appended to groups as passed; the result tells whether groups is non-empty afterwards.
bool MainFeedWidget::GetFavoriteGroups(QVector<feedgroups_info>& groups) const
{
    for (int row = 0; row < groupList_->count(); ++row) {
        const FeedGroupListItem* item = groupList_->ItemAt(row);
        if (item->Kind() == FeedGroupListItem::kFavoriteRow)
            groups.append(item->Group());
    }
    return !groups.isEmpty();
}

// ---- Search ----

QLineEdit* MainFeedWidget::GetGroupSearchEdit() const
{
    return searchEdit_;
}

void MainFeedWidget::FocusGroupSearch()
{
    searchEdit_->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets typing replace the previous filter.
    searchEdit_->selectAll();
    searchEdit_->update();
}

void MainFeedWidget::ClearGroupSearch()
{
    searchEdit_->clear();
    // The list filter is reset directly with an empty string alongside clearing the edit.
    groupList_->SetFilterText(QString());
}

// ---- Rows ----

void MainFeedWidget::OnFeedGroupListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // Ranges are queued, and coverBusy_ keeps a call made while the loop runs from starting a
    // second loop: its range is appended and taken by the running loop. An invalid first index
    // becomes -1; an invalid last index means up to the final row, e.g. (3, invalid) with 10 rows
    // covers rows 3 to 9.
    coverRanges_.append(qMakePair(firstIndex.isValid() ? firstIndex.row() : -1, lastIndex.isValid() ? lastIndex.row() : -1));
    if (coverBusy_)
        return;
    coverBusy_ = true;
    while (!coverRanges_.isEmpty()) {
        const QPair<int, int> range = coverRanges_.takeFirst();
        if (range.first < 0) {
            // Nothing at rest to cover: later ranges wait for the next call.
            coverBusy_ = false;
            return;
        }
        const int last = range.second >= 0 ? range.second : groupList_->count() - 1;
        for (int row = range.first; row <= last; ++row) {
            const FeedGroupListItem* item = groupList_->ItemAt(row);
            if (!item || item->isHidden() || !item->IsGroup())
                continue;
            const QString url = PixPool::GetThumbUrl(item->Group().thumbnail.host, item->Group().thumbnail.path, 0,
                                                     FeedStyle::kCoverThumbSize);
            // Only visible group rows whose cover thumbnail is not already cached are requested.
            if (!url.isEmpty() && !PixPool::HasThumb(url))
                PixPool::GetInstance()->RequestThumbFile(feedApi_.get(), url, groupList_->viewport());
        }
    }
    // One repaint after all queued ranges are handled.
    groupList_->viewport()->update();
    coverBusy_ = false;
}

// ---- Keeping the list up to date ----

void MainFeedWidget::UpdateFeedGroupInfo(feedgroups_info info)
{
    groupList_->UpdateGroup(info);
}

void MainFeedWidget::OnGroupChanged(feedgroups_info& info)
{
    // Records without a group id are ignored; otherwise the alert store and the rows are updated
    // before repainting.
    if (info.feedgroup == 0)
        return;
    StoreAlert(info);
    groupList_->UpdateGroup(info);
    groupList_->StartScrollStopTimer();
    groupList_->viewport()->update();
}

void MainFeedWidget::RemoveFeedGroup(quint64 feedGroup)
{
    if (feedGroup == 0)
        return;
    // Placeholder rows are added again after removal, for teams left without groups.
    groupList_->RemoveGroupItems(feedGroup);
    groupList_->AddEmptyTeamRows();
    groupList_->StartScrollStopTimer();
}

void MainFeedWidget::RemoveTeam(quint64 team)
{
    if (team == 0)
        return;
    groupList_->RemoveTeamGroupItems(team);
    groupList_->AddEmptyTeamRows();
    groupList_->StartScrollStopTimer();
}

void MainFeedWidget::SetNewFeedCount(quint64 feedGroup, int count)
{
    groupList_->SetGroupNewCount(feedGroup, count);
}

void MainFeedWidget::UpdateGroupList()
{
    groupList_->viewport()->update();
}

void MainFeedWidget::ToggleFavoriteGroup(quint64 feedGroup)
{
    const FeedGroupListItem* item = groupList_->FindGroupItem(feedGroup);
    if (!item)
        return;
    put_feedgroup_Arg arg;
    arg.feedgroup = feedGroup;
    // The new flag is the opposite of the listed one (1 when not starred, 0 when starred); the
    // list itself changes only when the server answers in OnFavoriteToggled.
    arg.star = item->Group().star ? 0 : 1;
    ApiCallTo(feedApi_.get(), &Holvikapi::put_feedgroup, arg, this, &MainFeedWidget::OnFavoriteToggled);
}

void MainFeedWidget::OnFavoriteToggled(const put_feedgroup_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // On success an open page for this group reloads its info, the favourites section is requested
    // again, and the main row's star is set from the value that was sent.
    const quint64 feedGroup = ret.arg.feedgroup;
    if (groupPage_ && groupPage_->GetFeedGroup() == feedGroup)
        groupPage_->LoadFeedGroupInfo();
    OnReloadFavoriteList();
    if (const FeedGroupListItem* item = groupList_->FindGroupItem(feedGroup)) {
        feedgroups_info record = item->Group();
        record.star = ret.arg.star == 1;
        UpdateFeedGroupInfo(record);
    }
}

bool MainFeedWidget::RequestFeedGroupInfo(quint64 feedGroup)
{
    get_feedgroup_Arg arg;
    arg.feedgroup = feedGroup;
    // The group's details arrive in OnFeedGroupInfo.
    ApiCallTo(feedApi_.get(), &Holvikapi::get_feedgroup, arg, this, &MainFeedWidget::OnFeedGroupInfo);
    return false;
}

void MainFeedWidget::OnFeedGroupInfo(const get_feedgroup_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // The fresh record updates the new count, alert and rows, then the group name everywhere it is
    // shown; an open page for this group also gets the full record and a read notice.
    feedgroups_info record = ret.group;
    SetNewFeedCount(record.feedgroup, record.newfeed);
    OnGroupChanged(record);
    SetNewsFeedGroupName(record.feedgroup, record.groupname);
    SetPersonalFeedGroupName(record.feedgroup, record.groupname);
    SetTeamFeedGroupName(record.feedgroup, record.groupname);
    SetDetailGroupName(record.feedgroup, record.groupname);
    if (groupPage_ && groupPage_->GetFeedGroup() == ret.arg.feedgroup) {
        groupPage_->SetFeedGroupInfo(ret.group);
        emit groupPage_->sig_NotifyGroupRead(ret.arg.feedgroup);
    }
}

void MainFeedWidget::OnFeedGroupQuit(qulonglong feedGroupIndex)
{
    if (feedGroupIndex == 0)
        return;
    // Leaving a group removes its rows and feeds, closes the group page and asks for the news
    // feed.
    groupList_->RemoveGroupItems(feedGroupIndex);
    groupList_->AddEmptyTeamRows();
    groupList_->StartScrollStopTimer();
    RemoveFeedGroupFeeds(feedGroupIndex);
    CloseGroupPage();
    ShowNewsFeed();
}

void MainFeedWidget::ArmNewsFeedTeamFallback()
{
    recentFeedWidget_->ArmTeamFallback();
}
