/*
 * Implements the feed host by relaying the feed pages' requests. Calls about feed groups,
 * profiles, shared files and the feed tab go to the top bar; analytics, notices, the post composer
 * and the web page go to the main window found through MainWindow::FindInstance. Every relay
 * checks its target first, so with no top bar or no main window a query returns false, 0, an empty
 * list or an empty string, and a command is dropped. A few calls are widened here: a rename fans
 * out to four feed views, and the notification panel is reached through the main window.
 */
#include "main/HeadFeedHost.h"

#include "events/NotifyWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "profile/UserExtra.h"

// Keeps only a guarded pointer to the top bar; the host never deletes it.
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
    // Starts empty and is filled by the top bar; the two extra outputs of the top bar's
    // GetFeedGroupList are passed as null, so only the list comes back.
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
    // The top bar's ShowUserProfile takes more arguments than FeedHost offers; this relay fixes
    // the first to null and the last to 0.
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
    // Two lookups can fail, the main window and its notification panel; either one missing drops
    // the call.
    if (NotifyWidget* panel = window ? window->GetNotifyWidget() : nullptr)
        panel->OnFeedWatchStateChange(feed);
}

void HeadFeedHost::UpdateFeedGroupAlert(const feedgroups_info& info)
{
    // The top bar gets a copy, so nothing it does to the record reaches the caller's `info`.
    feedgroups_info copy = info;
    if (head_)
        head_->UpdateFeedGroupAlert(copy);
}

void HeadFeedHost::SetNewFeedCount(quint64 feedGroup, int count)
{
    if (head_)
        head_->SetNewFeedCount(feedGroup, count);
}

void HeadFeedHost::RemoveFeedGroup(quint64 feedGroup)
{
    if (head_)
        head_->RemoveFeedGroup(feedGroup);
}

void HeadFeedHost::ShowNewsFeed()
{
    if (head_)
        head_->ShowNewsFeed();
}

void HeadFeedHost::ReloadStarredFeedGroups()
{
    if (head_)
        head_->ReloadStarredFeedGroups();
}

void HeadFeedHost::ToggleFavoriteGroup(quint64 feedGroup)
{
    if (head_)
        head_->ToggleFavoriteGroup(feedGroup);
}

void HeadFeedHost::ShowGroupOrderingWidget()
{
    if (head_)
        head_->ShowGroupOrderingWidget();
}

bool HeadFeedHost::GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const
{
    return head_ && head_->GetFeedGroupInfo(feedGroup, info);
}

void HeadFeedHost::UpdateFeedGroupInfo(const feedgroups_info& info)
{
    if (head_)
        head_->UpdateFeedGroupInfo(info);
}

void HeadFeedHost::ShowFeedGroupUsers(const feedgroup_info& group)
{
    if (MainFeedWidget* tab = head_ ? head_->GetFeedTab() : nullptr)
        tab->ShowFeedGroupUsers(group);
}

void HeadFeedHost::ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    if (head_)
        head_->ShowSharedFiles(team, feedGroup, room, text);
}

QString HeadFeedHost::GetMyName() const
{
    return head_ ? head_->GetMyName() : QString();
}

void HeadFeedHost::ReloadFixedFeedGroups()
{
    if (head_)
        head_->ReloadFixedFeedGroups();
}

void HeadFeedHost::RequestFeedGroupInfo(quint64 feedGroup)
{
    if (head_)
        head_->RequestFeedGroupInfo(feedGroup);
}

void HeadFeedHost::ReloadGroupInfo()
{
    if (head_)
        head_->ReloadGroupInfo();
}

void HeadFeedHost::DropFeedGroup(quint64 feedGroup)
{
    if (head_)
        head_->DropFeedGroup(feedGroup);
}

void HeadFeedHost::SetFeedGroupName(quint64 feedGroup, const QString& name)
{
    if (!head_)
        return;
    // The same group may be on view in the news feed, the detail page, the personal feed and the
    // team feed at once, so each of the four views is renamed; with no top bar none is.
    head_->SetNewsFeedGroupName(feedGroup, name);
    head_->SetDetailGroupName(feedGroup, name);
    head_->SetPersonalFeedGroupName(feedGroup, name);
    head_->SetTeamFeedGroupName(feedGroup, name);
}

void HeadFeedHost::RefreshNotifications()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->RefreshNotifications();
}

bool HeadFeedHost::SelectImageFile(QWidget* parent, QString* path)
{
    return head_ && head_->SelectImageFile(parent, path);
}

bool HeadFeedHost::CanCreateFeedGroup() const
{
    const user_extra* extra = head_ ? head_->GetMyUserExtra() : nullptr;
    // Defaults to allowed: with no top bar or no extra record the answer is true, and only a
    // record whose can_create_feedgroup is false denies.
    return !extra || extra->can_create_feedgroup;
}

void HeadFeedHost::SendAnalyticsEvent(const QString& category, const QString& action, const QString& label)
{
    // Sends the event with an empty custom map; SendAnalyticsEventWith passes the caller's map
    // through.
    if (MainWindow* window = MainWindow::FindInstance())
        window->GAnalyticsSendEvent(category, action, label, QVariantMap());
}

void HeadFeedHost::SendAnalyticsEventWith(const QString& category, const QString& action, const QString& label,
                                          const QVariantMap& custom)
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->GAnalyticsSendEvent(category, action, label, custom);
}

bool HeadFeedHost::CanUseDocumentStore() const
{
    const user_extra* extra = head_ ? head_->GetMyUserExtra() : nullptr;
    // Defaults to denied: with no top bar or no extra record the answer is false.
    return extra && extra->can_use_vorn;
}

void HeadFeedHost::ConnectFeedTabClose(QWidget* window)
{
    // Nothing is connected when there is no feed tab, as before StartSession or after EndSession;
    // the connection ends when either the tab or `window` is destroyed.
    if (MainFeedWidget* tab = head_ ? head_->GetFeedTab() : nullptr)
        QObject::connect(tab, &MainFeedWidget::sig_close, window, &QWidget::close);
}

void HeadFeedHost::SendAnalyticsScreen(const QString& screen, const QVariantMap& custom)
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->GAnalyticsSendScreen(screen, custom);
}

void HeadFeedHost::ShowMainWindow()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->ShowMainWindow(2);
}

bool HeadFeedHost::SelectDownloadFolder(QWidget* parent, const file_download_info& request, QString* folder)
{
    // False, with `folder` left as it was, when the top bar is gone.
    return head_ && head_->SelectDownloadFolder(parent, request, folder);
}

void HeadFeedHost::OnGroupRead(quint64 feedGroup)
{
    const MainWindow* window = MainWindow::FindInstance();
    if (NotifyWidget* panel = window ? window->GetNotifyWidget() : nullptr)
        panel->OnGroupRead(feedGroup);
}

void HeadFeedHost::OnFeedRead(quint64 feed)
{
    const MainWindow* window = MainWindow::FindInstance();
    if (NotifyWidget* panel = window ? window->GetNotifyWidget() : nullptr)
        panel->OnFeedRead(feed);
}

void HeadFeedHost::ReloadFeedGroupList()
{
    if (head_)
        head_->ReloadFeedGroupList();
}

void HeadFeedHost::OpenWebMyPage(quint64 team)
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->OpenWebMyPage(team);
}
