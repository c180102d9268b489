// The organisation of the session: the team list, each team's first load and its changes, the
// periodic refresh, a team that is gone, the invitation after a first team; the access token's
// renewal.

#include "api/EventRecords.h"
#include "api/TeamRecords.h"
#include "api/TokenRecords.h"
#include "api/UserRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "app/Presence.h"
#include "app/ApiCallLater.h"
#include "chat/RoomListDlg.h"
#include "edition/CustomData.h"
#include "events/AlertStore.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "org/DepartmentDlg.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const char* const kTeamAllTag = "MainWindow::_get_team_all_finished_callback";
const char* const kTeamChangeTag = "MainWindow::_get_team_change_finished_callback";

}  // namespace

void MainWindow::Refresh()
{
    if (!signedIn_)
        return;
    RequestTeams(false, false);
    RefreshNotifications();
    HeadWidget::GetInstance()->ReloadFeeds();
    if (ChangeViewWidget* views = GetChangeViewWidget())
        views->GetRoomListDlg()->ReloadRooms();
    RequestUserAlert();
}

void MainWindow::OnEventRefresh()
{
    WriteLog(2, "MainWindow::OnEventRefresh", "init:%d", int(signedIn_));
    if (signedIn_)
        Refresh();
}

void MainWindow::RequestUserAlert()
{
    ApiCallLater(&api_, &Holvikapi::get_user_alert, get_user_alert_Arg(), this, &MainWindow::OnUserAlertReply);
}

void MainWindow::OnUserAlertReply(const get_user_alert_Ret& ret)
{
    if (signedIn_ && ret.http_result == 0)
        AlertStore::GetInstance()->noteAlert_ = ret.note ? 1 : 0;
}

void MainWindow::RequestTeams(bool show, bool ask)
{
    if (!signedIn_)
        return;
    get_teams_Arg arg;
    arg.show_window = show;
    arg.ask_if_no_team = ask;
    ApiCallLater(&api_, &Holvikapi::get_teams, arg, this, &MainWindow::OnTeamsReply);
}

void MainWindow::OnTeamsReply(const get_teams_Ret& ret)
{
    if (!signedIn_)
        return;
    HeadWidget* head = HeadWidget::GetInstance();
    if (ret.http_result != 0) {
        head->SetTeamLinksVisible(false);
        if (ret.http_result != 204) {
            WriteLog(1, "MainWindow::_get_teams_finished_callback", "StartLogOut(logout_network)");
            StartLogOut(logout_network);
            return;
        }
    }
    // A 204 is an empty team list.
    const QVector<team_info> listed = ret.http_result == 0 ? ret.teams : QVector<team_info>();
    QVector<quint64> added;
    QVector<quint64> removed;
    TeamPool::FindNewTeams(listed, added);
    TeamPool::FindRemovedTeams(listed, removed);
    for (int i = listed.size() - 1; i >= 0; --i) {
        if (added.contains(listed.at(i).index)) {
            TeamPool::InsertTeam(listed.at(i));
        } else if (team_info* known = TeamPool::GetTeam(listed.at(i).index)) {
            // The quota may change between two lists.
            known->storage_capacity = listed.at(i).storage_capacity;
            known->file_limit = listed.at(i).file_limit;
        }
    }
    for (const quint64 team : qAsConst(removed))
        RemoveTeam(team);
    head->ReloadFeedGroupList();
    head->RequestMyProfile();
    if (!added.isEmpty()) {
        UpdateTeamAll();
        if (ret.arg.show_window)
            ShowSessionWindows();
    }
    CheckNoTeam(ret.arg.ask_if_no_team);
    head->RebuildTeamLinks();
}

void MainWindow::UpdateTeamAll()
{
    if (!signedIn_)
        return;
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    if (teams.isEmpty()) {
        if (ChangeViewWidget* views = GetChangeViewWidget())
            views->GetDepartmentDlg()->ClearTree();
        return;
    }
    for (const team_info& team : qAsConst(teams)) {
        if (team.state == 0 && !TeamPool::LoadCachedTeam(team.index)) {
            get_team_all_Arg arg;
            arg.team = team.index;
            arg.concurrent_position = 1;
            arg.version = 1;
            ApiCallLater(&api_, &Holvikapi::get_team_all, arg, this, &MainWindow::OnTeamAllReply);
        } else if (team.state == 2) {
            RequestTeamChange(team.index, team.sync_time);
        }
    }
}

void MainWindow::RequestTeamChange(quint64 team, quint64 time)
{
    get_team_change_Arg arg;
    arg.team = team;
    arg.time = time;
    arg.concurrent_position = 1;
    if (ApiCallLater(&api_, &Holvikapi::get_team_change, arg, this, &MainWindow::OnTeamChangeReply))
        return;
    // Not issued (no sync time to ask from): the team counts as after a failed change answer, so
    // the organisation is still completed.
    WriteLog(1, "MainWindow::RequestTeamChange", "[ERROR] not issued [team:%llu]", team);
    get_team_change_Ret failed;
    failed.http_result = -1;
    failed.arg = arg;
    OnTeamChangeComplete(QString::fromLatin1(kTeamChangeTag), failed);
}

void MainWindow::OnTeamAllReply(const get_team_all_Ret& ret)
{
    if (signedIn_)
        OnTeamAllComplete(QString::fromLatin1(kTeamAllTag), ret);
}

void MainWindow::OnTeamChangeReply(const get_team_change_Ret& ret)
{
    if (signedIn_)
        OnTeamChangeComplete(QString::fromLatin1(kTeamChangeTag), ret);
}

void MainWindow::OnTeamAllComplete(const QString& tag, const get_team_all_Ret& ret)
{
    // A failed answer carries no team, and a team removed meanwhile is not stored any more.
    if (!TeamPool::GetTeam(ret.index))
        return;
    WriteLog(2, "MainWindow::OnTeamAllComplete", "%ls [user cnt %d, dep cnt %d]", qUtf16Printable(tag),
             int(ret.users.size()), int(ret.departments.size()));
    // Stored on a worker (a big company is tens of thousands of users); then the changes made
    // since the snapshot are asked for too.
    const quint64 team = ret.index;
    const quint64 time = ret.time;
    TeamPool::SetTeamAllLater(ret, this, [this, team, time] {
        if (signedIn_)
            RequestTeamChange(team, time);
    });
}

void MainWindow::OnTeamChangeComplete(const QString& tag, const get_team_change_Ret& ret)
{
    team_info* team = TeamPool::GetTeam(ret.arg.team);
    if (!team)
        return;
    // A failed answer still marks the team loaded: the next refresh asks from the old time.
    team->state = 1;
    WriteLog(2, "MainWindow::OnTeamChangeComplete", "%ls [user cnt %d, dep cnt %d]", qUtf16Printable(tag),
             int(ret.users.size()), int(ret.departments.size()));
    HeadWidget* head = HeadWidget::GetInstance();
    if (ret.index != 0 && TeamPool::GetTeam(ret.index))
        TeamPool::SetTeamAll(ret.index, ret.name, ret.time, ret.users, ret.departments);
    if (!ret.users.isEmpty())
        emit head->sig_ProfileChanged(ret.users);
    get_status_usercount_Arg countArg;
    countArg.team = ret.index;
    if (!ApiCallLater(&api_, &Holvikapi::get_status_usercount, countArg, this, &MainWindow::OnStatusUserCountReply))
        head->UpdateGroupList();
    ChangeViewWidget* views = GetChangeViewWidget();
    if (!TeamPool::IsAllTeamsLoaded() || !views)
        return;
    DepartmentDlg* colleagues = views->GetDepartmentDlg();
    if (colleagues->HasTreeItems()) {
        treeStale_ = !ret.users.isEmpty() || !ret.departments.isEmpty();
        head->UpdateCustomerButtonBar();
    } else {
        TeamPool::InitUnknownNames();
        colleagues->ReloadTree();
        WriteLog(2, "MainWindow::OnTeamChangeComplete", "colleague tree built [teams:%d]", TeamPool::GetTeamCount());
        // The sign-in is complete: the session's windows have read their pictures.
        CommonUtil::DropPreloadedPictures();
#if defined(__GLIBC__)
        // The organisation's replies were read into many small blocks that are free now: give the
        // pages back, so that a big company does not keep the reading's peak as resident memory.
        // A turn later: walking the free blocks is no part of showing the tree.
        QTimer::singleShot(kNextTurnMs, this, [] { malloc_trim(0); });
#endif
        head->InitCustomerButtons();
        ProcessCommand();
    }
    if (views)
        views->GetRoomListDlg()->RefreshOpenRooms();
    // Names and pictures of the loaded organisation reach the posts already shown.
    if (MainFeedWidget* feeds = head->GetFeedTab())
        feeds->RepaintFeedLists();
    if (CustomData* customData = EditionConfig::GetInstance()->GetCustomData())
        customData->RequestAllUserInfo();
}

void MainWindow::OnStatusUserCountReply(const get_status_usercount_Ret& ret)
{
    if (!signedIn_)
        return;
    HeadWidget* head = HeadWidget::GetInstance();
    if (ret.http_result != 0) {
        head->UpdateGroupList();
        return;
    }
    teamMemberCounts_.insert(ret.team_index, ret.approval + ret.block);
    head->UpdateGroupList();
    if (!noTeamPageOpened_)
        return;
    // The user came through the make-team page: a team of one is offered to invite colleagues.
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    const quint64 team = teams.size() == 1 ? teams.first().index : 0;
    if (team != 0 && teamMemberCounts_.value(team) <= 1 && head->CanInviteMembers(team)) {
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            this, tr("notice"), tr("Invite your colleagues to join\nin %1").arg(TeamPool::GetTeamName(team)),
            tr("Invite"), tr("Close"));
        if (answer == QMessageBox::Yes)
            head->ShowTeamInviteView(team);
    }
    noTeamPageOpened_ = false;
}

void MainWindow::RefreshTeams()
{
    if (!signedIn_)
        return;
    HeadWidget::GetInstance()->RequestMyProfile();
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    for (const team_info& listed : qAsConst(teams)) {
        team_info* team = TeamPool::GetTeam(listed.index);
        if (team && team->sync_time != 0)
            team->state = 2;
    }
    UpdateTeamAll();
}

void MainWindow::RemoveTeam(quint64 team)
{
    if (team == 0)
        return;
    TeamPool::RemoveTeam(team);
    HeadWidget* head = HeadWidget::GetInstance();
    head->RemoveTeamProfile(team);
    head->RemoveTeamGroups(team);
    head->RemoveTeamFeeds(team);
    head->RebuildTeamLinks();
    if (ChangeViewWidget* views = GetChangeViewWidget()) {
        views->GetDepartmentDlg()->ReloadTree();
        views->GetRoomListDlg()->RemoveTeamRooms(team);
    }
    if (!appLocked_ && TeamPool::GetTeamCount() == 0)
        CheckNoTeam(false);
}

void MainWindow::OnToken()
{
    WriteLog(2, "MainWindow::OnToken", "init:%d", int(signedIn_));
    if (!signedIn_ || tokenRefreshPending_)
        return;
    post_token_refresh_Arg arg;
    arg.user_id = userId_;
    arg.refresh_token = Holvikapi::GetRefreshToken();
    tokenRefreshPending_ = ApiCallLater(&api_, &Holvikapi::post_token_refresh, arg, this, &MainWindow::OnTokenRefreshReply);
    if (!tokenRefreshPending_)
        WriteLog(1, "MainWindow::OnToken", "[ERROR] post token failed (refresh token [%d])",
                 int(arg.refresh_token.size()));
}

void MainWindow::OnTokenRefreshReply(const post_token_refresh_Ret& ret)
{
    tokenRefreshPending_ = false;
    if (!signedIn_)
        return;
    if (ret.http_result != 0 || ret.access_token.isEmpty()) {
        WriteLog(1, "MainWindow::_post_token_refresh_finished_callback", "[ERROR] GET TOKEN");
        GlobalConfig* config = GlobalConfig::GetInstance();
        config->SetAutoLoginToken(QString());
        config->SetAutoLogin(false);
        StartLogOut(logout_token);
        return;
    }
    // The library keeps the new tokens itself.
    SendPresence(IsPresenceActive() ? 1 : 0, true);
    HeadWidget::GetInstance()->StartTokenTimer();
}

