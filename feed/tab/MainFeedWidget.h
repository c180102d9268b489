#pragma once

// The feed tab: the feed-group list (with the three page buttons and the group search line) on
// one side of a splitter, the news feed on the other. The group, team and personal pages and the
// detail view of a post are made on first use as children of the news feed, laid over it with its
// size, and forgotten through their destroyed signals (QPointer members).
//
// Page switching (MainFeedWidgetPages.cpp): the show operations, each ignoring a call less than
// 500 ms after its last accepted one (a monotonic clock of the tab's own, which tests replace);
// the page kind that drives the page buttons, the list selection and the analytics screens; the
// detail view's history. Keeping posts in step (MainFeedWidgetSync.cpp): a post fetched again,
// deleted, re-counted or renamed is applied to every open page that lists it.
//
// The group list (MainFeedWidgetGroups.cpp): rebuilt from the service with its favourites and
// fixed-groups sections, kept up to date, and asked about the listed groups. The windows the tab
// opens (MainFeedWidgetWindows.cpp). The live feed and feed-group events (MainFeedWidgetEvents.cpp):
// they bring every open page and the detail view up to date and raise the feed popups. The top
// bar forwards its feed operations to the tab (main/HeadWidgetServices.cpp); nothing of them is
// recorded.

#include "api/FeedGroupRecords.h"
#include "api/UserRecords.h"
#include "events/FeedEventReceiver.h"
#include "events/FeedNotifyInfo.h"
#include "feed/list/Feed.h"
#include "feed/list/FeedListModel.h"
#include "profile/ProfileDlgList.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class AddNewFeedDlg;
class BalloonFeedGroupGuide;
class CustomFeedWidget;
class FeedDetailView;
class FeedGroupListItem;
class FeedGroupListWidget;
class FeedGroupNameDlg;
class FeedGroupUserDlg;
class FeedHost;
class GroupFeedWidget;
class Holvikapi;
class PersonalFeedWidget;
class QHBoxLayout;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QSkinButton;
class QSplitter;
class QVBoxLayout;
class RecentFeedWidget;
class SearchEdit;
class TeamFeedWidget;
struct get_feed_reply_summary_Ret;
struct get_feed_summary_Ret;
struct get_feedgroup_Ret;
struct get_feedgroups_Ret;
struct get_feedgroups_freeze_Ret;
struct get_feedgroups_star_Ret;
struct get_feed_replies_count_Ret;
struct get_feeds_Ret;
struct put_feedgroup_Ret;

class MainFeedWidget : public QWidget, public FeedEventReceiver
{
    Q_OBJECT

public:
    // Page kinds of SetCurrentPage.
    enum PageKind { kNewsFeedPage = 1, kOwnPage, kUserPage, kGroupPage, kTeamPage, kDetailPage, kBackFromDetail };
    static constexpr qint64 kRepeatGuardMs = 500;
    // A burst of joined groups within this time rebuilds the group list once.
    static constexpr int kGroupListReloadMs = 1500;

    explicit MainFeedWidget(QWidget* parent = nullptr);
    // The program's pictures that the tab and its lists read when they are made and first painted
    // (the largest first), for decoding ahead of the sign-in's answer.
    static QStringList SessionPictures();
    ~MainFeedWidget() override;

    // The top bar's side of the feed pages (owned), handed to every page.
    void SetHost(std::unique_ptr<FeedHost> host);
    FeedHost* Host() const { return host_.get(); }
    RecentFeedWidget* GetNewsFeed() const { return recentFeedWidget_; }
    GroupFeedWidget* GetGroupPage() const;
    PersonalFeedWidget* GetPersonalPage() const;
    TeamFeedWidget* GetTeamPage() const;
    FeedDetailView* GetDetailView() const;
    FeedGroupListWidget* GetGroupList() const { return groupList_; }
    QSplitter* GetSplitter() const { return splitter_; }
    int GetCurrentPageKind() const { return curPageKind_; }
    QPushButton* GetCurrentPageButton() const { return curPageButton_; }
    QVector<quint64> GetDetailHistory() const { return detailHistory_; }
    BalloonFeedGroupGuide* GetBalloonGuide() const;
    // Test seam: the milliseconds of a monotonic clock for the repeat guards (empty: the tab's own).
    void SetClockForTest(std::function<qint64()> clock);
    // Whether joined groups wait for the group list's rebuild.
    bool IsGroupListReloadPending() const { return groupListReloadTimer_ != 0; }

signals:
    void sig_close();

public slots:
    void OnGroupChanged(feedgroups_info& info);
    void OnReloadFeedGroupList(qulonglong team = 0, qulonglong feedgroup = 0);
    void OnReloadFavoriteList();
    void OnReloadFreezeList();
    void OnFeedDataChangedFromDetail(Feed feed, bool updateDoc);
    void OnLoadRecentFeeds(qlonglong feedgroup = 0);
    void ModifyFeedDetail(qulonglong feedIndex);
    void OnEventNewFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedAtTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e) override;
    void OnEventDeleteReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLike(const get_events_Ret::Event_Feed* e) override;
    void OnEventNewLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventWatchChange(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyFeed(const get_events_Ret::Event_Feed* e) override;
    void OnEventModifyReply(const get_events_Ret::Event_Feed* e) override;
    void OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e) override;
    void OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e) override;
    // A feed announcement: the feed popup, shown only while someone is signed in.
    void OnNotifyFeed(FeedNotifyInfo notifyInfo);
    // The post is taken by value: the page that deleted it may drop its own row first.
    void OnFeedDeleted(Feed feed);
    void OnFeedGroupQuit(qulonglong feedGroupIndex);
    void OnCreateGroupBtn();
    void OnDestroyedGroupUserDlg(QObject* obj);
    void OnDestroyedFeedDetailView(QObject* obj);
    void OnDestroyedGroupFeedPage(QObject* obj);
    void OnDestroyedTeamFeedPage(QObject* obj);
    void OnDestroyedPersonalFeedPage(QObject* obj);
    void OnWriteFeedButtonClicked();
    void OnNewsFeedButtonClicked();
    void OnMyPageButtonClicked();
    void OnFeedGroupListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnProfileEditDestroyed(QObject* obj);
    void OnUserProfileDestroyed(QObject* obj);
    void OnFeedGroupNameDlgDestroyed(QObject* obj);
    void OnProfileChanged(QVector<user_info> users);
    void OnLanguageChanged();
    void ShowBalloonFeedGroupGuide();

public:
    // ---- The tab (splitter, balloon) ----
    void SetGroupListSide(int onRight);
    void ArrangeSplitter(int onRight, QList<int> sizes);
    void PlaceBalloonGuide();
    // The page buttons at least as wide as their captions, the pane at least as wide as the buttons.
    void FitPageButtons();
    QString PageButtonCaption(QPushButton* button) const;
    QFont PageButtonFont(bool selected) const;

    // ---- Page switching and the detail view ----
    void SetCurrentPage(int kind, quint64 team, quint64 feedgroup);
    void ShowNewsFeed();
    void ShowGroupFeed(quint64 team, quint64 feedgroup);
    void ShowTeamFeed(quint64 team);
    void ShowPersonalFeed(quint64 team, quint64 user);
    void ShowFeedDetail(quint64 feed, quint64 reply, bool scrollBottom);
    bool ConfirmCloseFeedDetail();
    void CloseFeedDetail();
    void CloseGroupPage();
    quint64 PopDetailHistory(quint64 feed);
    void DetailGoBack();
    // The detail page's back step: the previous post of the history, or the page closes.
    void OnDetailGoBack(qulonglong feed);
    void ShowDetailSearch();
    void CloseDetailSearch();
    QLineEdit* GetDetailSearchEdit() const;
    bool CloseTagPopup();

    // ---- Posts in step ----
    void ReloadFeedRow(quint64 feed, bool reloadDetail);
    void OnFeedDeleted(const Feed* feed);
    void RequestReplyCount(quint64 feed);
    bool IsFeedShown(quint64 feed) const;
    void ReloadFeeds();
    void RestartScrollTimers();
    void RepaintFeedLists();
    void RemoveFeedGroupFeeds(quint64 feedgroup);
    void RemoveTeamFeeds(quint64 team);
    void SetNewsFeedGroupName(quint64 feedgroup, const QString& name);
    void SetPersonalFeedGroupName(quint64 feedgroup, const QString& name);
    void SetTeamFeedGroupName(quint64 feedgroup, const QString& name);
    void SetDetailGroupName(quint64 feedgroup, const QString& name);
    void ReloadGroupInfo();

    // ---- The group list ----
    // Fills the list at once from these groups (favourites from their star flags, no request) and
    // highlights a team and group; answers of rebuilds asked before are dropped.
    void SetFeedGroupList(const QVector<feedgroups_info>& groups, quint64 team, quint64 feedGroup);
    bool IsFeedGroupListed(quint64 feedGroup) const;
    void GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const;
    feedgroups_info* FindFeedGroup(quint64 feedGroup);
    // False when no group is a favourite.
    bool GetFavoriteGroups(QVector<feedgroups_info>& groups) const;
    QLineEdit* GetGroupSearchEdit() const;
    void FocusGroupSearch();
    void ClearGroupSearch();
    void UpdateFeedGroupInfo(feedgroups_info info);
    void RemoveFeedGroup(quint64 feedGroup);
    void RemoveTeam(quint64 team);
    void UpdateGroupList();
    void ToggleFavoriteGroup(quint64 feedGroup);
    void SetNewFeedCount(quint64 feedGroup, int count);
    // Always false: the record arrives later.
    bool RequestFeedGroupInfo(quint64 feedGroup);

    // ---- Windows the tab opens ----
    // A post composer opened anywhere: the tab's host serves it while the tab lives, the tab's
    // closing closes it, and a new post reloads the news feed, a changed one the post's rows.
    void ConnectComposer(AddNewFeedDlg* composer);
    void ShowCreateFeedGroupDlg(quint64 team);
    void ShowFeedGroupUsers(const FeedGroupHeader& group);
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization);
    void ShowProfileEdit();
    QWidget* GetProfileEditor() const { return profileEditor_; }
    FeedGroupUserDlg* GetGroupUserDlg() const;
    FeedGroupNameDlg* GetGroupNameDlg() const;
    void RefreshUserProfiles();
    // Test and close helpers: the profile windows the tab tracks.
    void AddProfileWindow(QWidget* window);
    int ProfileWindowCount() const { return profileDlgs_.size(); }
    void CloseProfileWindows();

    // The news feed's next empty first page opens the team's page when the user has one team.
    void ArmNewsFeedTeamFallback();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum GuardedShow { kGuardNewsFeed, kGuardGroup, kGuardPersonal, kGuardTeam, kGuardCount };

    void SetupForm();
    void PaintPageButton(QPushButton* button);
    void PaintSearchWidget();
    void PaintGroupListPane();
    void OnNewsFeedResized();
    // Stores the time and says yes, unless the last accepted call is less than 500 ms old.
    bool PassRepeatGuard(GuardedShow show);
    qint64 NowMs() const;
    // The pages that exist besides the news feed, and all of them.
    QVector<CustomFeedWidget*> OpenPages() const;
    QVector<CustomFeedWidget*> PagesListing(quint64 feed) const;
    void ConnectPage(CustomFeedWidget* page);
    void LayPage(QWidget* page);
    void ClosePage(QWidget* page);
    void OnRowReloaded(const get_feeds_Ret& ret);
    void OnReplyCount(const get_feed_replies_count_Ret& ret);
    void OnFeedGroups(const get_feedgroups_Ret& ret);
    void OnFavoriteGroups(const get_feedgroups_star_Ret& ret);
    void OnFixedGroups(const get_feedgroups_freeze_Ret& ret);
    void OnFavoriteToggled(const put_feedgroup_Ret& ret);
    void OnFeedGroupInfo(const get_feedgroup_Ret& ret);
    // Steps of a rebuild: the headers and groups, then the two sections' requests.
    void FillGroupList(const QVector<feedgroups_info>& groups, const QVector<quint64>& collapsed, bool unknownTeams);
    void RequestFavoriteList();
    void RequestFixedList();
    // Re-enables the list's updates and runs a rebuild that waited for them.
    void ReleaseGroupList();
    // The edition's section of fixed groups.
    static bool FixedGroupsShown();
    void InsertSectionRow(int header, int kind, feedgroups_info record, bool expanded);
    // Live events: the pages showing a target, the summaries behind the popups.
    // Newer posts on the news feed and the pages the event concerns (only shown ones showing its
    // group, author or team when `shownTargetsOnly`; else the group page of its group and the others).
    void LoadNewerOnPages(const get_events_Ret::Event_Feed* e, bool shownTargetsOnly);
    void RequestFeedSummary(quint64 feed, int eventType);
    void RequestReplySummary(const get_events_Ret::Event_Feed* e, int eventType);
    void _get_feed_summary_finished_callback(const get_feed_summary_Ret& ret);
    void _get_feed_reply_summary_finished_callback(const get_feed_reply_summary_Ret& ret);
    void _get_feed_reply_tag_summary_finished_callback(const get_feed_reply_summary_Ret& ret);
    bool DetailShows(quint64 feed) const;
    void ApplyLike(const get_events_Ret::Event_Feed* e, bool liked);

    // The form.
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QWidget* groupListWidget_ = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* toolWidget_ = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* newsFeedButton_ = nullptr;
    QPushButton* myPageButton_ = nullptr;
    QPushButton* createGroupBtn_ = nullptr;
    // Room below the page buttons that the feed-group balloon takes while it is shown, so that it
    // covers neither the search line nor the list.
    QWidget* balloonRoom_ = nullptr;
    QWidget* searchWidget_ = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    FeedGroupListWidget* groupList_ = nullptr;
    RecentFeedWidget* recentFeedWidget_ = nullptr;

    std::unique_ptr<Holvikapi> feedApi_;
    bool firstShow_ = true;
    QPointer<FeedDetailView> detailView_;
    QVector<quint64> detailHistory_;
    QPointer<GroupFeedWidget> groupPage_;
    QPointer<PersonalFeedWidget> personalPage_;
    QPointer<TeamFeedWidget> teamPage_;
    QPushButton* curPageButton_ = nullptr;
    int curPageKind_ = 0;
    QPushButton* savedPageButton_ = nullptr;
    quint64 savedTeam_ = 0;
    quint64 savedFeedGroup_ = 0;
    bool listPageEntered_ = false;
    QSplitter* splitter_ = nullptr;
    int groupListOnRight_ = 0;
    QVector<QPointer<QWidget>> profileDlgs_;
    QPointer<QWidget> profileEditor_;
    QPointer<FeedGroupUserDlg> groupUserDlg_;
    QPointer<FeedGroupNameDlg> groupNameDlg_;
    // One colleague profile window per team, user and organisation.
    ProfileDlgList profileWindows_;
    QSkinButton* writeButton_ = nullptr;
    QPointer<BalloonFeedGroupGuide> balloonGuide_;
    int groupListReloadTimer_ = 0;

    // A list set by SetFeedGroupList drops the rebuild answers asked for before.
    quint64 listGeneration_ = 0;
    // A rebuild asked for while a section reload held the list's updates, run when they are back.
    bool rebuildPending_ = false;
    quint64 pendingTeam_ = 0;
    quint64 pendingFeedGroup_ = 0;
    // The list's rest ranges (row numbers) still to ask cover pictures for; cleared with the tab.
    QVector<QPair<int, int>> coverRanges_;
    bool coverBusy_ = false;
    quint64 askedListGeneration_ = 0;
    // The repeat guards' last accepted times (-1: none yet) and ReloadFeedRow's re-entry flag.
    qint64 lastShowMs_[kGuardCount] = {-1, -1, -1, -1};
    std::function<qint64()> clock_;
    bool reloadingRow_ = false;
    std::unique_ptr<FeedHost> host_;
};
