#pragma once

#include "api/FeedGroupRecords.h"
#include "app/CallRecorder.h"
#include "events/FeedEventReceiver.h"
#include "events/FeedNotifyInfo.h"
#include "profile/ProfileDlgList.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class FeedHost;
class QLineEdit;
class RecentFeedWidget;
struct Feed;

// The feed tab. This recording placeholder takes the feed and feed-group events until the real
// tab replaces it; closing it emits sig_close, which closes the windows tied to the tab. It
// shows the group search line above the news feed; it never has a post open. The news feed
// reloads, renames, drops deleted posts and restarts its picture timer on the tab's calls; the
// other calls are only recorded.
class MainFeedWidget : public QWidget, public FeedEventReceiver
{
    Q_OBJECT

public:
    explicit MainFeedWidget(QWidget* parent = nullptr);
    ~MainFeedWidget() override;

    // The top bar's side of the feed pages (owned), handed to the news feed.
    void SetHost(std::unique_ptr<FeedHost> host);
    FeedHost* Host() const { return host_.get(); }
    RecentFeedWidget* GetNewsFeed() const { return recentFeedWidget_; }

    // E.g. "OnEventNewFeed:70" (the feed, or the feed group of a group event).
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_close();

public slots:
    void OnEventNewFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedAtTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventWatchChange(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e) override;
    void OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e) override;
    // A feed announcement; e.g. "OnNotifyFeed:70" (the post).
    void OnNotifyFeed(FeedNotifyInfo info);

public:
    // What the top bar forwards to the pages (recorded here, e.g. "ShowTeamFeed:1"). The group
    // list and the open page's team and group are what a test gave SetFeedGroupList.
    void SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 team, quint64 feedGroup);
    void GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const;
    feedgroups_info* FindFeedGroup(quint64 feedGroup);
    // False when no group is a favourite.
    bool GetFavoriteGroups(QVector<feedgroups_info>& groups) const;
    void DetailGoBack();
    bool CloseTagPopup();
    // The search lines: the group list's, and the open post's (null while no post is open).
    QLineEdit* GetGroupSearchEdit() const { return groupSearchEdit_; }
    QLineEdit* GetDetailSearchEdit() const { return nullptr; }
    void ShowDetailSearch();
    void CloseDetailSearch();
    void FocusGroupSearch();
    void ClearGroupSearch();
    void SetDetailGroupName(quint64 feedGroup, const QString& name);
    void SetNewsFeedGroupName(quint64 feedGroup, const QString& name);
    void SetPersonalFeedGroupName(quint64 feedGroup, const QString& name);
    void SetTeamFeedGroupName(quint64 feedGroup, const QString& name);
    void UpdateFeedGroupInfo(feedgroups_info info);
    void OnGroupChanged(feedgroups_info& info);
    void SetGroupListSide(int side);
    void OnFeedDeleted(const Feed* feed);
    void OnFeedDeleted(const Feed& feed) { OnFeedDeleted(&feed); }
    void OnFeedGroupQuit(quint64 feedGroup);
    void ReloadFeeds();
    void RestartScrollTimers();
    void OnReloadFavoriteList();
    void OnReloadFeedGroupList(quint64 select);
    void OnReloadFreezeList();
    void RemoveFeedGroup(quint64 feedGroup);
    void RemoveTeam(quint64 team);
    void RemoveTeamFeeds(quint64 team);
    void UpdateGroupList();
    void RefreshUserProfiles();
    // 6 the detail view of the feed, 7 back from it.
    void SetCurrentPage(int page, quint64 feed);
    void ToggleFavoriteGroup(quint64 feedGroup);
    void SetNewFeedCount(quint64 feedGroup, int count);
    void OnCreateGroupBtn(quint64 team);
    void RequestFeedGroupInfo(quint64 feedGroup);
    void ReloadFeedRow(quint64 feed, bool reloadDetail);
    void ReloadGroupInfo();
    void ShowNewsFeed();
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag);
    void ShowGroupFeed(quint64 team, quint64 feedGroup);
    void ShowPersonalFeed(quint64 team, quint64 user);
    void ShowTeamFeed(quint64 team);
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization);
    void ShowProfileEdit();
    // The news feed's next empty first page opens the team's page when the user has one team.
    void ArmNewsFeedTeamFallback();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Record(const char* slot, quint64 id);

    void Record(const QString& call) { recorder_.Record(call); }

    QVector<feedgroups_info> groups_;
    quint64 pageTeam_ = 0;
    quint64 pageGroup_ = 0;
    QLineEdit* groupSearchEdit_ = nullptr;
    RecentFeedWidget* recentFeedWidget_ = nullptr;
    std::unique_ptr<FeedHost> host_;
    // The open colleague profile windows.
    ProfileDlgList profileDlgs_;
    CallRecorder recorder_{"MainFeedWidget"};
};
