#pragma once

// The top bar: the main window's central widget. A blue strip with the own-profile widget, six
// edition buttons and the tab buttons with their badges, and below it the place of the feed tab.
// It starts and ends a signed-in session (the per-user settings, the feed tab, the edge limits and
// the event thread), receives the note events, and is the organisation windows' session provider.
// One per process (GetInstance). The main menu and the services behind several tabs record their
// calls until the windows they open exist; of the menu, lock, log-out and quit already act.

#include "api/FeedGroupRecords.h"
#include "api/NoteRecords.h"
#include "api/UserRecords.h"
#include "app/CallRecorder.h"
#include "events/NoteEventReceiver.h"
#include "org/OrgSessionProvider.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

#include <memory>

class HeadProfileHost;
class Holvikapi;
class MainFeedWidget;
class MyProfileWidget;
class NoteBoxDlg;
class NoteWidget;
class QAction;
class QFrame;
class QHBoxLayout;
class QMenu;
class QSkinButton;
class ResponseEventThread;
struct get_edge_base_Ret;
struct get_event_base_Ret;
struct get_note_summary_Ret;
struct user_extra;

class HeadWidget : public QWidget, public OrgSessionProvider, public NoteEventReceiver
{
    Q_OBJECT

public:
    static HeadWidget* GetInstance();
    ~HeadWidget() override;

    // Badges.
    void SetConversationsBadge(int count);
    void SetNoteBadge(int count);
    void SetNotifyBadge(int count);
    // Above 0: "N" on the menu button and the new-notices icon on the notices action.
    void SetNoticeCount(int count);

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
    void OpenReceivedNote(const notes_info& note);

    // The signed-in user, from the profile widget's own list: the user index of its first entry
    // (0 while the list is empty), the name of that entry, the team of every entry in list order.
    quint64 GetMyUserIndex() const override;
    QVector<quint64> GetMyTeamIndexes() const override;
    QVector<user_info> GetMyProfiles() const;
    QString GetMyName() const;
    // The own rights; never null. They deny everything until the own profile has been loaded.
    user_extra* GetMyUserExtra() const;
    // Test seam: the profile widget's list as if loaded.
    void SetMyProfiles(const QVector<user_info>& profiles);
    // Reloads the own profiles (and the teams' statuses); recorded as well.
    void RequestMyProfile();
    // Drops the own profile of a team that the user left; recorded as well.
    void RemoveTeamProfile(quint64 team);
    // False without the edition's admin address or for team 0.
    bool IsTeamAdmin(quint64 team) const;
    // The own profile editor (recorded until the feed tab opens it).
    void ShowProfileEdit();
    // The service's new-notices check after the own profile was loaded.
    void CheckNewNotices();
    // Forwards to the feed tab and the note composer; recorded until they exist.
    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) override;
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override;
    void ShowPersonalFeed(quint64 team, quint64 user) override;
    void ShowTeamFeed(quint64 team) override;

    // Windows the tabs open (recording until their windows exist, the note box excepted).
    void ShowNoteBoxDlg(bool show);
    NoteBoxDlg* GetNoteBoxDlg() const;
    void ShowSearchWidget(char kind, const QString& text, quint64 team);
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text);

    MainFeedWidget* GetFeedTab() const;
    ResponseEventThread* GetEventThread() const { return eventThread_; }

    // Services of the feed tab, the profile widget and the menu's windows that the main window
    // calls; recorded until those exist.
    void RestartFeedScrollTimers();
    void ReloadFeeds();
    void ReloadFeedGroupList();
    void UpdateGroupList();
    void RefreshUserProfiles();
    void SetTeamLinksVisible(bool visible);
    void RebuildTeamLinks();
    void RemoveTeamGroups(quint64 team);
    void RemoveTeamFeeds(quint64 team);
    void CloseSessionViews();
    void MarkNewsFeedStale();
    // Forwarders to the feed tab; nothing (false, an empty list) while it does not exist.
    void DetailGoBack();
    bool CloseTagPopup();
    void GetFeedGroupList(QVector<feedgroups_info>& groups, quint64& selected) const;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info& info) const;
    // The edition has an invitation page and the team lets this user invite ("all", or "admin"
    // for an administrator).
    bool CanInviteMembers(quint64 team) const;
    void ShowTeamInviteView(quint64 team);
    // The device of the notice queries: "pc" (edition type 3: the company's own code, which the
    // own-profile widget will load; empty until then).
    QString GetNoticeDevice() const;

    // What happened so far, e.g. "StartSession", "ShowSearchWidget:1,,0".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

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

    // The main menu's actions. Lock, log-out (forgetting the automatic login) and quit reach the
    // main window; the others record until their windows exist.
    void OnAppLockAction();
    void OnLogOutAction();
    void OnQuitAction();
    void OnSupportAction();
    void OnTeamAction();
    void OnHomePageAction();
    void OnVersionAction();
    void OnNoticeAction();
    void OnOptionAction();

    // Note events (GUI thread, while the event thread waits).
    void OnEventNewNote(const get_events_Ret::Event_Note* e) override;
    void OnEventReadNote(const get_events_Ret::Event_Note* e) override;
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e) override;
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e) override;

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
    void SetSkinRow(QSkinButton* button, const QString& sprite, int y, void (HeadWidget::*slot)());
    void SetTabToolTips();
    void ApplyTabShortcuts();
    void CreateMenus();
    void RetitleMenus();
    void RegisterEventReceivers();
    QList<QSkinButton*> CustomerButtons() const;
    void OnCustomerButton(int index);
    void Record(const QString& call) const { recorder_.Record(call); }

    // Answers of the top bar's own requests.
    void _get_edge_base_finished_callback(const get_edge_base_Ret& ret);
    void _get_event_base_finished_callback(const get_event_base_Ret& ret);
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
    QMenu* linkMenu_ = nullptr;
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
    QPointer<MainFeedWidget> feedTab_;
    ResponseEventThread* eventThread_ = nullptr;
    int noticeCount_ = 0;
    Holvikapi* api_ = nullptr;
    std::unique_ptr<HeadProfileHost> profileHost_;
    mutable CallRecorder recorder_{"HeadWidget"};
};
