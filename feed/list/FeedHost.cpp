/*
 * Default bodies for FeedHost's optional requests, used by any host that overrides only the pure
 * virtual ones. Each of them does nothing or reports nothing: no name, no chosen picture or
 * folder, no group record and no document store. There are two exceptions. CanCreateFeedGroup
 * grants the right, and SendAnalyticsEventWith passes the event on to SendAnalyticsEvent.
 */
#include "feed/list/FeedHost.h"

FeedHost::~FeedHost() = default;

void FeedHost::UpdateFeedGroupAlert(const feedgroups_info&) {}
void FeedHost::SetNewFeedCount(quint64, int) {}
void FeedHost::RemoveFeedGroup(quint64) {}
void FeedHost::ShowNewsFeed() {}
void FeedHost::ReloadStarredFeedGroups() {}

QString FeedHost::GetMyName() const
{
    return QString();
}

// Returns false and leaves *path untouched, so a caller reads the path only after true.
bool FeedHost::SelectImageFile(QWidget*, QString*)
{
    return false;
}
void FeedHost::ToggleFavoriteGroup(quint64) {}
void FeedHost::ShowGroupOrderingWidget() {}

bool FeedHost::GetFeedGroupInfo(quint64, feedgroups_info*) const
{
    return false;
}

void FeedHost::UpdateFeedGroupInfo(const feedgroups_info&) {}
void FeedHost::ShowFeedGroupUsers(const feedgroup_info&) {}
void FeedHost::ReloadFixedFeedGroups() {}
void FeedHost::RequestFeedGroupInfo(quint64) {}
void FeedHost::ReloadGroupInfo() {}
void FeedHost::DropFeedGroup(quint64) {}
void FeedHost::SetFeedGroupName(quint64, const QString&) {}
void FeedHost::RefreshNotifications() {}
void FeedHost::ShowSharedFiles(quint64, quint64, quint64, const QString&) {}
void FeedHost::SendAnalyticsEvent(const QString&, const QString&, const QString&) {}
void FeedHost::SendAnalyticsScreen(const QString&, const QVariantMap&) {}
void FeedHost::SendAnalyticsEventWith(const QString& category, const QString& action, const QString& label,
                                      const QVariantMap&)
{
    // The custom map is dropped here. The call is virtual, so a host that overrides only
    // SendAnalyticsEvent still receives these events, without their custom values.
    SendAnalyticsEvent(category, action, label);
}
bool FeedHost::CanUseDocumentStore() const
{
    return false;
}
void FeedHost::ConnectFeedTabClose(QWidget*) {}
void FeedHost::ShowMainWindow() {}
void FeedHost::OnGroupRead(quint64) {}
void FeedHost::OnFeedRead(quint64) {}

bool FeedHost::CanCreateFeedGroup() const
{
    return true;
}

bool FeedHost::SelectDownloadFolder(QWidget*, const file_download_info&, QString*)
{
    return false;
}

void FeedHost::ReloadFeedGroupList() {}

void FeedHost::OpenWebMyPage(quint64) {}
