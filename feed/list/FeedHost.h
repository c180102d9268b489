#pragma once

#include "api/FeedGroupRecords.h"

#include <QtCore/QVariantMap>
#include <QtCore/QVector>
#include <QtCore/QtGlobal>

class QWidget;
struct file_download_info;

// What a feed list and its page ask of the top bar and the main window, which live above this
// folder and install their side with MainFeedWidget::SetHost (the tab hands it to its pages and
// their lists). Without a host these requests do nothing, nobody is signed in and nobody may
// invite.
class FeedHost
{
public:
    virtual ~FeedHost();

    // The signed-in user may invite members into the team (the team card's button).
    virtual bool CanInviteMembers(quint64 team) const = 0;
    virtual void ShowTeamInviteView(quint64 team) = 0;
    virtual void ShowCreateFeedGroupDlg(quint64 team) = 0;
    // The post composer.
    virtual void ShowAddNewFeedDlg() = 0;

    // The session: the signed-in user's index (0 while nobody is) and whether a user is signed in.
    virtual quint64 GetMyUserIndex() const = 0;
    virtual bool IsSignedIn() const = 0;
    // The feed groups of the feed tab's group list.
    virtual QVector<feedgroups_info> GetFeedGroupList() const = 0;
    virtual void UpdateGroupList() = 0;

    // Windows of the feed tab and the profile.
    virtual void ShowUserProfile(quint64 team, quint64 user) = 0;
    virtual void ShowGroupFeed(quint64 team, quint64 feedGroup) = 0;
    virtual void ShowFeedDetail(quint64 feed, quint64 reply, int flag) = 0;
    virtual void ShowTeamFeed(quint64 team) = 0;
    // The notification panel reloads its lists after a post's watch state changed.
    virtual void OnFeedWatchStateChange(quint64 feed) = 0;

    // The feed tab's group list and pages as a feed-group page reaches them (nothing by default).
    virtual void UpdateFeedGroupAlert(const feedgroups_info& info);
    virtual void SetNewFeedCount(quint64 feedGroup, int count);
    virtual void RemoveFeedGroup(quint64 feedGroup);
    virtual void ShowNewsFeed();
    virtual void ReloadStarredFeedGroups();
    // The feed-group list's star and "Edit order" (nothing by default).
    virtual void ToggleFavoriteGroup(quint64 feedGroup);
    virtual void ShowGroupOrderingWidget();
    // False when the group list does not hold the group.
    virtual bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const;
    virtual void UpdateFeedGroupInfo(const feedgroups_info& info);
    virtual void ShowFeedGroupUsers(const feedgroup_info& group);
    // The feed-group settings: the fixed groups reloaded, one group's record fetched again, the
    // shown group page reloaded, a group the user left dropped everywhere, a renamed group's name
    // set on every page, the notification panel reloaded (nothing by default).
    virtual void ReloadFixedFeedGroups();
    virtual void RequestFeedGroupInfo(quint64 feedGroup);
    virtual void ReloadGroupInfo();
    virtual void DropFeedGroup(quint64 feedGroup);
    virtual void SetFeedGroupName(quint64 feedGroup, const QString& name);
    virtual void RefreshNotifications();
    virtual void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text);
    // The signed-in user's right to create feed groups (granted by default).
    virtual bool CanCreateFeedGroup() const;
    // The signed-in user's name (empty by default) and the picture chooser (nothing chosen by default).
    virtual QString GetMyName() const;
    virtual bool SelectImageFile(QWidget* parent, QString* path);

    // The main window: usage analytics, bringing it to the front, its notification panel.
    virtual void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label);
    virtual void SendAnalyticsScreen(const QString& screen, const QVariantMap& custom);
    // An event with custom values (the team as "cd1"); by default the plain event.
    virtual void SendAnalyticsEventWith(const QString& category, const QString& action, const QString& label,
                                        const QVariantMap& custom);
    // The signed-in user may open the document-store folder (edition type 3); false by default.
    virtual bool CanUseDocumentStore() const;
    // A tool window of a reply input closes with the feed tab; nothing by default.
    virtual void ConnectFeedTabClose(QWidget* window);
    virtual void ShowMainWindow();
    // The folder a download goes to (opening: the program's own file folder); false: nothing is
    // downloaded (the default).
    virtual bool SelectDownloadFolder(QWidget* parent, const file_download_info& request, QString* folder);
    virtual void OnGroupRead(quint64 feedGroup);
    // The feed tab loads its group list again (a right changed); nothing by default.
    virtual void ReloadFeedGroupList();
    // The user's cloud pages of the team in the web browser; nothing by default.
    virtual void OpenWebMyPage(quint64 team);
    virtual void OnFeedRead(quint64 feed);
};
