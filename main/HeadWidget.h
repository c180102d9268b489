#pragma once

// The top bar: the main window's central widget. A blue strip with the own-profile widget, six
// edition buttons and the tab buttons with their badges, and below it the place of the feed tab.
// It starts and ends a signed-in session (the per-user settings and the feed tab here; the edge
// limits, the event thread, the stores and the services the organisation windows take from the
// session in AppSession), and observes the session's note events (AppSession's notes store).
// One per process (GetInstance). It holds the main menu (HeadWidgetMenu.cpp) with the windows it
// opens at most once (the service's make-team, invite and notices pages among them), and the
// services other windows reach through it: the signed-in user, names and pictures, file and
// folder choice, the note, search, shared-files and ordering windows, and the forwarders to the
// feed tab (HeadWidgetServices.cpp).

#include "api/FeedGroupRecords.h"
#include "api/NoteRecords.h"
#include "api/UserRecords.h"
#include "api/EventRecords.h"
#include "transfer/FileDownloadInfo.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class FeedGroupOrderingDlg;
class HeadProfileHost;
class Holvikapi;
class MainConfigDlg;
class MainFeedWidget;
class MyProfileWidget;
class NoteBoxDlg;
class NoteWidget;
class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QSkinButton;
class QUrl;
class ResponseEventThread;
class SearchWidget;
class StorageFileView;
class TeamLinkMenu;
class VersionDlg;
struct Feed;
struct get_note_summary_Ret;
struct user_extra;

class HeadWidget : public QWidget
{
    Q_OBJECT

public:
    static HeadWidget* GetInstance();
    // The top bar when there is one; never makes it.
    static HeadWidget* FindInstance();
    ~HeadWidget() override;

    // Badges.
    void SetConversationsBadge(int count);
    void SetNoteBadge(int count);
    void SetNotifyBadge(int count);
    // Above 0: "N" on the menu button and the new-notices icon on the notices action.
    void SetNoticeCount(int count);
    int GetNoticeCount() const { return noticeCount_; }

    void InitCustomerButtons();
    void UpdateCustomerButtonBar();
    // Logout and lock actions from the main window's signed-in and lock state.
    void UpdateSessionActions();
    void SetLogoutEnabled(bool enabled);

    // Session. StartSession makes the settings store and the feed tab and asks for the edge and
    // event bases (whose answer starts the event thread); a second call changes nothing.
    bool StartSession();
    void EndSession();
    void InitEventThread();
    // Stops the event thread and waits for it at most 5000 ms.
    void FinalEventThread();
    void StartTokenTimer();
    static void CreateUserConfig(const QString& userId);
    void ShowReceivedNote(const notes_info& note);

    // The signed-in user, from the session's own-profile store (which the profile widget loads):
    // the user index of its first entry (0 while the list is empty), the name of that entry, the
    // team of every entry in list order.
    quint64 GetMyUserIndex() const;
    QVector<quint64> GetMyTeamIndexes() const;
    QVector<user_info> GetMyProfiles() const;
    QString GetMyName() const;
    // The own rights; never null. They deny everything until the own profile has been loaded.
    user_extra* GetMyUserExtra() const;
    // Reloads the own profiles (and the teams' statuses).
    void RequestMyProfile();
    // Drops the own profile of a team that the user left.
    void RemoveTeamProfile(quint64 team);
    // False without the edition's admin address or for team 0.
    bool IsTeamAdmin(quint64 team) const;
    // The edition has an invitation page and the team lets this user invite: "all", or "admin"
    // for an administrator; never team 1 in edition type 4.
    bool CanInviteMembers(quint64 team) const;
    // The device the notices page and its count ask for: "pc"; in edition type 3 the company
    // code when the notices right is granted, else empty (the notices entry then does nothing).
    static QString GetNoticeDevice();
    // The service's new-notices check after the own profile was loaded.
    void CheckNewNotices();

    // Names and pictures. The display name adds the department (edition type 3: the path and the
    // job) as the colleague tree shows it; empty without a user or a colleague tree.
    static QString MakeUserDisplayName(const user_info* user);
    static QString GetRoomName(quint64 room);
    // The picture of a listed room: the one person's thumbnail of a direct room, else the person
    // or group picture, and then the thumbnail is fetched for the requester (when there is one).
    QPixmap GetRoomPixmap(quint64 room, int size, QWidget* requester);
    QPixmap GetFeedGroupCoverPixmap(quint64 feedGroup, int size, QWidget* requester);
    QString GetFeedGroupName(quint64 feedGroup) const;
    feedgroups_info* FindFeedGroup(quint64 feedGroup) const;

    // Files and folders. An image of at most 100 MiB; the folder of a download (false: none,
    // after any message the choice needs).
    bool SelectImageFile(QWidget* parent, QString* path);
    bool SelectDownloadFolder(QWidget* parent, file_download_info request, QString* folder);
    // The same for a request of one file, not opened (what a selection of the storage windows asks).
    bool SelectDownloadFolder(QWidget* parent, QString* folder);

    // Windows.
    static void ShowNewNote(quint64 team, const QVector<quint64>& recipients, int mode, const note_info* source);
    void ShowNewNote(quint64 team, const QVector<quint64>& users);
    void ShowNoteViewer(quint64 note);
    // True: shown normal, raised and activated (created when closed); false: a closed note box
    // opens minimised, an open one stays as it is.
    void ShowNoteBoxDlg(bool active);
    NoteBoxDlg* GetNoteBoxDlg() const;
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text);
    // An open search window is only brought to the front: the arguments are not applied.
    void ShowSearchWidget(char kind, const QString& text, quint64 team);
    void CloseSearchWidget();
    void ShowGroupOrderingWidget();
    static void OpenChatRoom(quint64 room, quint64 message);
    // The service's invitation page of the team (one page at a time).
    void ShowTeamInviteView(quint64 team);

    MainFeedWidget* GetFeedTab() const;
    ResponseEventThread* GetEventThread() const;

    // Forwarders to the feed tab: nothing, false or 0 while there is none.
    void DetailGoBack();
    bool CloseTagPopup();
    void SetDetailGroupName(quint64 feedGroup, const QString& name);
    void SetNewsFeedGroupName(quint64 feedGroup, const QString& name);
    void SetPersonalFeedGroupName(quint64 feedGroup, const QString& name);
    void SetTeamFeedGroupName(quint64 feedGroup, const QString& name);
    void UpdateFeedGroupInfo(feedgroups_info info);
    void UpdateFeedGroupAlert(feedgroups_info& info);
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) const;
    void GetFeedGroupList(QVector<feedgroups_info>& groups, quint64* team, quint64* feedGroup) const;
    void SetGroupListSide(bool left);
    void RemoveFeed(const Feed* feed);
    void DropFeedGroup(quint64 feedGroup);
    void ReloadFeeds();
    void RestartScrollTimers();
    void ReloadStarredFeedGroups();
    void ReloadFeedGroupList();
    void ReloadFixedFeedGroups();
    void RemoveFeedGroup(quint64 feedGroup);
    void RemoveTeam(quint64 team);
    void RemoveTeamFeeds(quint64 team);
    void UpdateGroupList();
    void RefreshUserProfiles();
    // The feed group of the post the detail view shows.
    void EnterDetailViewPage(quint64 feedGroup);
    void LeaveDetailViewPage();
    void ToggleFavoriteGroup(quint64 feedGroup);
    void SetNewFeedCount(quint64 feedGroup, int count);
    void ShowCreateFeedGroupDlg(quint64 team);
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
    void ArmNewsFeedTeamFallback();
    // Edition type 3's cloud button: the customer's document-store folder, when the own rights
    // grant it.
    void OpenDocumentFolder();

    // The main menu's team links and the windows it opened.
    void RefreshTeamLinks();
    void SetTeamLinksVisible(bool visible);
    void CloseChildWindows();
    // The names the main window calls these by.
    void RestartFeedScrollTimers() { RestartScrollTimers(); }
    void RebuildTeamLinks() { RefreshTeamLinks(); }
    void RemoveTeamGroups(quint64 team) { RemoveTeam(team); }
    void CloseSessionViews() { CloseChildWindows(); }
    void MarkNewsFeedStale() { ArmNewsFeedTeamFallback(); }

signals:
    void sig_ProfileChanged(QVector<user_info> users);

public slots:
    void OnDepartmentViewAction();
    void OnRoomViewAction();
    void OnNoteAction();
    void OnNotifyAction();
    void OnSearchWidgetAction();
    void OnFilesAction();
    void OnCloudAction();
    void OnMenuAction();
    void OnCustomerBtn1Action();
    void OnCustomerBtn2Action();
    void OnCustomerBtn3Action();
    void OnCustomerBtn4Action();
    void OnCustomerBtn5Action();
    void OnCustomerBtn6Action();
    void OnLanguageChanged();

    // The main menu's actions.
    void OnAppLockAction();
    // Forgets the automatic login, then logs out.
    void OnLogOutAction();
    void OnQuitAction();
    void OnSupportAction();
    // The service's make-team page, with the access token, when the user may make a team.
    void OnTeamAction();
    void OnHomePageAction();
    void OnVersionAction();
    // The service's notices (edition type 3 in a page of its own, else in the browser), when the
    // user may read them; then nothing is new any more.
    void OnNoticeAction();
    void OnOptionAction();
    void OnCustomerMenu1Action();
    void OnCustomerMenu2Action();
    void OnMinimizeWindowAction();
    void OnCloseWindowAction();
    void OnQuickChattAction();
    // A page that reached its "/complete" address is done.
    void OnTeamUrlChanged(const QUrl& url);
    void OnInviteUrlChanged(const QUrl& url);
    // The make-team page went: the team list is loaded again.
    void OnDestroyedTeamMakeView(QObject* obj);

    // Note events, from the session's notes store (GUI thread, while the event thread waits).
    void OnEventNewNote(const get_events_Ret::Event_Note* e);
    void OnEventReadNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e);

protected:
    // Stores the notices page's geometry while it closes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeadWidget();

    void SetupForm();
    QSkinButton* AddButton(QHBoxLayout* strip, const char* name);
    QFrame* AddBar(QHBoxLayout* strip, const char* name);
    void CreateActions();
    QAction* MakeAction(void (HeadWidget::*slot)());
    void SetActionTexts();
    void InitTabButtons();
    // Skins the button with a row of the sprite and connects its click.
    void SetSkinRow(QSkinButton* button, const QString& sprite, const QRect& frame, void (HeadWidget::*slot)());
    void SetTabToolTips();
    void ApplyTabShortcuts();
    void CreateMenus();
    void RetitleMenus();
    void StartLauncher(int index);
    // A once-only service page: fixed size (invalid: its own size), titled, deleted on close,
    // vertical scroll bar as needed. Null when the address may not be shown, or when it carries
    // the token and is not on a service web host.
    QWidget* OpenServicePage(const QUrl& url, const QString& title, const QSize& size, bool withToken);
    // A note viewer listed under its note, closed with the feed tab, deleted on close.
    NoteWidget* NewNoteViewer(quint64 note);
    static void ShowPermissionMessage(QWidget* parent);
    QList<QSkinButton*> CustomerButtons() const;
    void OnCustomerButton(int index);
    // The separator after the customer buttons shows while one of them does.
    void ShowCustomerButtonBar();

    // Answers of the top bar's own requests.
    void _get_note_summary_finished_callback(const get_note_summary_Ret& ret);

    QAction* conversationsAction_ = nullptr;
    QAction* colleaguesAction_ = nullptr;
    QAction* logoutAction_ = nullptr;
    QAction* lockAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* supportAction_ = nullptr;
    QAction* makeTeamAction_ = nullptr;
    QAction* homepageAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* noticesAction_ = nullptr;
    QAction* searchAction_ = nullptr;
    QAction* configAction_ = nullptr;
    QAction* notifyAction_ = nullptr;
    QAction* noteAction_ = nullptr;
    QMenu* mainMenu_ = nullptr;
    TeamLinkMenu* linkMenu_ = nullptr;
    QMenu* toolMenu_ = nullptr;
    QMenu* infoMenu_ = nullptr;

    QWidget* buttonWidget_ = nullptr;
    MyProfileWidget* profileWidget_ = nullptr;
    QSkinButton* customerBtn_[6] = {};
    QFrame* customerBtnBar_ = nullptr;
    QSkinButton* departmentButton_ = nullptr;
    QSkinButton* roomButton_ = nullptr;
    QSkinButton* noteButton_ = nullptr;
    QSkinButton* notifyButton_ = nullptr;
    QSkinButton* searchButton_ = nullptr;
    QSkinButton* fileViewButton_ = nullptr;
    QSkinButton* cloudButton_ = nullptr;
    QSkinButton* menuButton_ = nullptr;
    QWidget* feedsBaseWidget_ = nullptr;

    QPointer<NoteBoxDlg> noteBox_;
    QMap<quint64, QPointer<NoteWidget>> noteViewers_;
    QPointer<VersionDlg> versionDlg_;
    QPointer<SearchWidget> searchWidget_;
    QPointer<MainConfigDlg> configDlg_;
    QPointer<StorageFileView> storageView_;
    QPointer<FeedGroupOrderingDlg> orderingDlg_;
    // Web views (WebWindow) of the web module.
    QPointer<QWidget> teamMakeView_;
    QPointer<QWidget> teamInviteView_;
    QPointer<QWidget> noticeView_;
    QPointer<MainFeedWidget> feedTab_;
    int noticeCount_ = 0;
    Holvikapi* api_ = nullptr;
    std::unique_ptr<HeadProfileHost> profileHost_;
};
