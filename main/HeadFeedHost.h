/*
 * Declares the FeedHost implementation that the top bar hands to its feed tab. Each override
 * either forwards to the top bar through a guarded pointer or looks up the main window with
 * MainWindow::FindInstance and forwards there; that pointer is the class's only state. Because the
 * pointer clears itself when the top bar is deleted, a host that outlives it answers with false,
 * 0, an empty list or an empty name, and does nothing for the other calls.
 */
#pragma once

#include "feed/list/FeedHost.h"

#include <QtCore/QPointer>

class HeadWidget;

// The top bar's side of FeedHost: the feed pages and lists reach the signed-in session, the feed
// tab's forwarders, the invitation view, the feed-group creation dialog, the main window's post
// composer and its notification panel through it. The top bar gives one to its feed tab.
class HeadFeedHost : public FeedHost
{
public:
    // Does not take ownership of `head`; the top bar may be deleted before the host.
    explicit HeadFeedHost(HeadWidget* head);
    ~HeadFeedHost() override;

    bool CanInviteMembers(quint64 team) const override;
    void ShowTeamInviteView(quint64 team) override;
    void ShowCreateFeedGroupDlg(quint64 team) override;
    void ShowAddNewFeedDlg() override;
    quint64 GetMyUserIndex() const override;
    bool IsSignedIn() const override;
    QVector<feedgroups_info> GetFeedGroupList() const override;
    void UpdateGroupList() override;
    void ShowUserProfile(quint64 team, quint64 user) override;
    void ShowGroupFeed(quint64 team, quint64 feedGroup) override;
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override;
    void ShowTeamFeed(quint64 team) override;
    // Goes to the main window's notification panel, not the top bar, so it still works after the
    // top bar is gone.
    void OnFeedWatchStateChange(quint64 feed) override;
    void UpdateFeedGroupAlert(const feedgroups_info& info) override;
    void SetNewFeedCount(quint64 feedGroup, int count) override;
    void RemoveFeedGroup(quint64 feedGroup) override;
    void ShowNewsFeed() override;
    void ReloadStarredFeedGroups() override;
    void ToggleFavoriteGroup(quint64 feedGroup) override;
    void ShowGroupOrderingWidget() override;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const override;
    void UpdateFeedGroupInfo(const feedgroups_info& info) override;
    void ShowFeedGroupUsers(const feedgroup_info& group) override;
    void ReloadFixedFeedGroups() override;
    void RequestFeedGroupInfo(quint64 feedGroup) override;
    void ReloadGroupInfo() override;
    void DropFeedGroup(quint64 feedGroup) override;
    void SetFeedGroupName(quint64 feedGroup, const QString& name) override;
    void RefreshNotifications() override;
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text) override;
    // True when no extra user record can be read, unlike CanUseDocumentStore, which is then false.
    bool CanCreateFeedGroup() const override;
    QString GetMyName() const override;
    bool SelectImageFile(QWidget* parent, QString* path) override;
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override;
    void SendAnalyticsScreen(const QString& screen, const QVariantMap& custom) override;
    void SendAnalyticsEventWith(const QString& category, const QString& action, const QString& label,
                                const QVariantMap& custom) override;
    bool CanUseDocumentStore() const override;
    void ConnectFeedTabClose(QWidget* window) override;
    void ShowMainWindow() override;
    bool SelectDownloadFolder(QWidget* parent, const file_download_info& request, QString* folder) override;
    void OnGroupRead(quint64 feedGroup) override;
    void OnFeedRead(quint64 feed) override;
    void ReloadFeedGroupList() override;
    void OpenWebMyPage(quint64 team) override;

private:
    // Becomes null once the top bar is destroyed, which every top-bar forward checks before use.
    QPointer<HeadWidget> head_;
};
