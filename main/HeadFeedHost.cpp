#include "main/HeadFeedHost.h"

#include "events/NotifyWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"

HeadFeedHost::HeadFeedHost(HeadWidget* head) : head_(head) {}

HeadFeedHost::~HeadFeedHost() = default;

bool HeadFeedHost::CanInviteMembers(quint64 team) const
{
    return head_ && head_->CanInviteMembers(team);
}

void HeadFeedHost::ShowTeamInviteView(quint64 team)
{
    if (head_)
        head_->ShowTeamInviteView(team);
}

void HeadFeedHost::ShowCreateFeedGroupDlg(quint64 team)
{
    if (head_)
        head_->ShowCreateFeedGroupDlg(team);
}

void HeadFeedHost::ShowAddNewFeedDlg()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->ShowAddNewFeedDlg();
}

quint64 HeadFeedHost::GetMyUserIndex() const
{
    return head_ ? head_->GetMyUserIndex() : 0;
}

bool HeadFeedHost::IsSignedIn() const
{
    const MainWindow* window = MainWindow::FindInstance();
    return window && window->IsSignedIn();
}

QVector<feedgroups_info> HeadFeedHost::GetFeedGroupList() const
{
    QVector<feedgroups_info> groups;
    if (head_)
        head_->GetFeedGroupList(groups, nullptr, nullptr);
    return groups;
}

void HeadFeedHost::UpdateGroupList()
{
    if (head_)
        head_->UpdateGroupList();
}

void HeadFeedHost::ShowUserProfile(quint64 team, quint64 user)
{
    if (head_)
        head_->ShowUserProfile(nullptr, team, user, 0);
}

void HeadFeedHost::ShowGroupFeed(quint64 team, quint64 feedGroup)
{
    if (head_)
        head_->ShowGroupFeed(team, feedGroup);
}

void HeadFeedHost::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    if (head_)
        head_->ShowFeedDetail(feed, reply, flag);
}

void HeadFeedHost::ShowTeamFeed(quint64 team)
{
    if (head_)
        head_->ShowTeamFeed(team);
}

void HeadFeedHost::OnFeedWatchStateChange(quint64 feed)
{
    const MainWindow* window = MainWindow::FindInstance();
    if (NotifyWidget* panel = window ? window->GetNotifyWidget() : nullptr)
        panel->OnFeedWatchStateChange(feed);
}
