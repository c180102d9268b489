#pragma once

// The conversations page of the colleagues and conversations window: a search row above the list
// of the signed-in user's chat rooms. It loads the rooms, keeps the unread sum on the two
// conversations badges, answers other windows' questions about rooms, follows the room events of
// the event channel, and is the only creator and owner of chat windows (one per room, reused when
// the room is opened again).
//
// Every room call goes through its own library object, so that pending answers end with it.
// Answers of get_room may arrive out of order: one whose last message is older than the listed
// row's is dropped. Names and messages are painted as plain text. The room menu and its actions
// live in RoomListDlgActions.cpp, the search in RoomListDlgSearch.cpp. GUI thread only.

#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "events/RoomEventReceiver.h"
#include "rooms/RoomListModel.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QModelIndex>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ChattingDlg;
class QAction;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QProgressDialog;
class QSkinButton;
class QuickChatListWidget;
class RoomListHost;
class RoomListView;
class SearchEditFilter;
class QKeyEvent;
struct get_room_Ret;
struct get_rooms_Ret;
struct post_room_Ret;
struct put_room_Ret;
struct delete_room_Ret;
struct post_message_Ret;
struct get_internal_permission_check_Ret;
struct file_info;

class RoomListDlg : public QWidget, public RoomEventReceiver
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);
    ~RoomListDlg() override;

    // The window that holds the list; not owned, null when none.
    void SetHost(RoomListHost* host) { host_ = host; }
    RoomListHost* GetHost() const { return host_; }
    RoomListView* GetRoomList() const { return roomList_; }
    RoomListModel* GetModel() const;
    // The record of every room; the list's model reads it, the chat windows hold theirs in it.
    RoomStore* GetStore() const;
    // Reads another store from now on (the session's); the list shows its listed rooms.
    void SetStore(RoomStore* store);

    // Rooms. A room 0 is no room: null, false or nothing.
    const RoomListEntry* FindRoom(quint64 room) const;
    bool HasRoom(quint64 room) const;
    RoomListModel::Rows GetRooms() const;
    // The first active group room of the team with exactly these members (in any order).
    const RoomListEntry* FindRoomByMembers(quint64 team, const QVector<quint64>& users) const;
    const RoomListEntry* FindDirectRoom(quint64 team, quint64 user) const;
    // The room's own name, else its members' names (the signed-in user left out): the known ones
    // sorted, then the unknown ones, "," between them, "..." after room_name_usercount names.
    static QString MakeRoomName(quint64 team, const QString& name, const QVector<quint64>& users);
    // Every member's name but the signed-in user's, all sorted together, joined by "," without limit.
    static QString MakeMemberNames(quint64 team, const QVector<quint64>& users);
    // Copies the named groups of fields into the listed room (nothing for a room not listed).
    void UpdateRoom(const RoomListEntry& entry, RoomStore::Fields fields);
    void UpdateRoomRow(quint64 room);
    void UpdateUnreadCount(quint64 room);
    void RefreshView();
    void RefreshOpenRooms();
    void ReloadRooms();
    void RequestRoom(quint64 room);
    // A call of the list is on its way: its answer has not been handled yet.
    bool IsRequestPending() const { return api_.GetRequestCount() > 0; }
    // Asks for the room again when the message was its last one; `removed`: deleted for the user
    // alone, so that the answer may name an earlier message.
    void RefreshRoomIfLast(quint64 room, quint64 msgIndex, bool removed);
    void RemoveLeftRoom(quint64 room);
    void RemoveTeamRooms(quint64 team);
    bool HasRoomWithUsers(const QVector<quint64>& users);
    void CollectVisibleUsers(QMap<quint64, QSet<quint64>>& teamUsers);
    void CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& teamUsers);
    bool IsSearchEmpty() const;
    void FocusSearchEdit(bool clear);
    void SetNotifyBadge(int count);

    // Chat windows.
    ChattingDlg* FindChattingDlg(quint64 room) const;
    // Opens the window of a room that exists, whether or not the list has been loaded (it loads
    // on its first show): from the store's record (listed, or held by a window), else from the
    // service's get_room answer. Never asks for a new room. The window, or null when it opens with
    // the answer, or not at all (room 0, a room the service does not know, a lock).
    ChattingDlg* OpenChatRoom(quint64 room, bool minimized, const ChatOpenInfo& info);
    // The same from a record the caller holds (a get_room answer): the store's record wins.
    ChattingDlg* OpenKnownRoom(const room_info& record, bool minimized, const ChatOpenInfo& info);
    ChattingDlg* OpenChatWindow(const RoomListEntry& entry, bool minimized, const ChatOpenInfo& info);
    // A chat with people: a room of theirs that the list holds, else a new one from the service.
    // A room given that the list does not show opens as it is (OpenChatRoom). A list that never
    // loaded its rooms loads them first and goes on with the answer (a failed load: a new room).
    void StartChat(quint64 team, quint64 room, const QVector<quint64>& users, const ChatOpenInfo& info);
    void RequestNewRoom(quint64 team, const QVector<quint64>& users, const QString& name, const ChatOpenInfo& info);
    void UpdateChatWindowRoom(const RoomListEntry& entry, bool closeIfLeft);
    void AddRoom(const RoomListEntry& entry);
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override;

    // The search in the list: the rooms whose display name or member names hold the text (any
    // case), active before left, one-to-one before group, newest first.
    void SearchRooms(const QString& text, QVector<room_info>& out);
    static bool CompareSearchResults(const room_info& a, const room_info& b);
    void ShowSearchResults(const QString& text);

    // Room actions (RoomListDlgActions.cpp).
    void BackupRooms(QWidget* parent, const QVector<room_info>& rooms);
    // Kind 1 (a direct transfer finished) posts "[FileSend] complete (me -> recipient)" framing the
    // file list; other kinds post nothing.
    void PostFileSendMessage(int kind, quint64 room, const QString& recipient, const QString& files);
    // "I checked the a.txt, b.txt." for the downloaded files that others own; nothing for own ones.
    void PostFileCheckedMessage(quint64 room, const QVector<file_info>& files);
    // The pacing of the leave queue (1000 ms after each answer); a test seam.
    static void SetLeaveDelayForTest(int ms);

signals:
    // The search-contents button: the top bar's unified search comes to the front or opens.
    void sig_SearchContents();
    // The note button: the top bar's note box comes to the front or opens.
    void sig_ShowNoteBox();

public slots:
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) override;
    void OnBackupChattingRoom();
    void OnExitChattingRoom();
    void OnSearchEditTextChanged(QString text);
    void OnSearchEditReturnPressed();
    void OnProfileChanged(QVector<user_info> users);
    void OnSetAlert();
    void OnSearchListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnSearchListItemSelected(QListWidgetItem* item);
    void OnSearchListItemProfileClicked(qulonglong team, qulonglong user, qulonglong organization);
    void OnRoomListDoubleClick(QModelIndex index);
    void OnRButtonClicked(QPoint globalpt, QModelIndex index);
    void OnScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnDropFile(qulonglong room, QList<QUrl>& urls);
    void OnChattingDlgDestroyed(QObject* obj);
    // The store was emptied at the end of the session: this list goes a few event-loop turns later.
    void OnStoreCleared();
    void OnSearchContents();
    void OnNoteButtonClicked();
    void RequestMultiDeleteRoom();
    // The application's lock ended: the chat windows opened meanwhile are shown minimised, once.
    void OnUnLock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetupForm();
    // The store's requests (chat, refresh, unread, left) reach this list.
    void ConnectStore();
    void CreateRoomMenu();
    void CloseOrphanChatWindows();
    // get_rooms; false when it could not be asked.
    bool LoadRooms();
    // The rooms are not loaded yet: the chat with these people waits for them (true), and the
    // load is asked for unless one is on its way. False: the chat goes on now.
    bool WaitForRooms(quint64 team, const QVector<quint64>& users, const ChatOpenInfo& info);
    // The listed group room of these people, else a new room from the service.
    void ChatWithMembers(quint64 team, const QVector<quint64>& users, const ChatOpenInfo& info);
    void StartWaitingChats();
    ChattingDlg* ReuseChatWindow(quint64 room, const ChatOpenInfo& info);
    // The unread sum of every row onto the holder's button and the top bar.
    void ShowUnreadSum(int sum);
    // True when the listed row of the answer's room shows a newer last message than the answer.
    bool IsOlderThanListed(const room_info& answer);
    // A 404 removes the room (false); otherwise true for a success to fold in (with a host when
    // asked) that is not older than the listed row.
    bool TakeRoomAnswer(const get_room_Ret& ret, bool needHost);
    // The room into the list (updated or added) and into its open chat window, closed if left.
    void FoldRoomAnswer(const room_info& room, bool closeIfLeft);
    bool RequestRoomWith(quint64 room, void (RoomListDlg::*callback)(const get_room_Ret&));
    void CollectSelectedRooms(QVector<quint64>& rooms) const;
    void SelectRooms(const QVector<quint64>& rooms);
    // Esc and the arrow keys of the search field (RoomListDlgSearch.cpp).
    bool FilterSearchKey(QKeyEvent* event);

    // The names the search matches, case-folded, kept per room for the record and the signed-in
    // user they were made for, until the profiles or the organisation change; after each change
    // they are made again a slice per event-loop turn, so that a keystroke finds them ready.
    struct SearchNames
    {
        quint64 team = 0;
        quint64 me = 0;
        int limit = 0;
        QString name;
        QVector<quint64> users;
        QString display;
        QString members;
        bool filled = false;
    };
    const SearchNames& SearchNamesOf(const RoomListEntry& entry);
    void ForgetRoomNames();
    void FillSearchNames();

    void _get_rooms_finished_callback(const get_rooms_Ret& ret);
    void _get_room_message_callback(const get_room_Ret& ret);
    void _get_room_event_callback(const get_room_Ret& ret);
    void _get_room_finished_callback(const get_room_Ret& ret);
    void _get_room_open_callback(const get_room_Ret& ret);
    void _post_room_finished_callback(const post_room_Ret& ret);
    void _put_room_finished_callback(const put_room_Ret& ret);
    void _delete_room_finished_callback(const delete_room_Ret& ret);
    void _post_message_finished_callback(const post_message_Ret& ret);
    void _permission_check_finished_callback(const get_internal_permission_check_Ret& ret);
    void ShowDeleteProgress();
    void OpenBackupDialog(QWidget* parent, const QVector<room_info>& rooms);
    // A call that could not be issued, titled with the product name.
    void ShowCommunicationError();

    QWidget* searchWidget_ = nullptr;
    QLineEdit* searchEdit_ = nullptr;
    QSkinButton* searchContentsBtn_ = nullptr;
    RoomListView* roomList_ = nullptr;
    bool loadOnShow_ = true;
    // The session whose rooms this list showed has ended: it asks for no room any more.
    bool sessionEnded_ = false;
    QPixmap clearPixmap_;
    QPixmap searchIconPixmap_;
    QRect clearRect_;
    QMap<quint64, ChattingDlg*> chatWindows_;
    // Rooms asked of the service to open their windows (one request per room), with the latest
    // opener's wishes.
    struct PendingOpen
    {
        bool minimized = false;
        ChatOpenInfo info;
    };
    QHash<quint64, PendingOpen> pendingOpens_;
    // get_rooms calls on their way, and whether one answer has filled the list.
    int roomLoads_ = 0;
    bool roomsLoaded_ = false;
    // Chats with people that wait for the list's first rooms, in the order asked (one per team
    // and set of people, with the latest opener's wishes).
    struct WaitingChat
    {
        quint64 team = 0;
        QVector<quint64> users;
        ChatOpenInfo info;
    };
    QList<WaitingChat> waitingChats_;
    Holvikapi api_{nullptr};
    QuickChatListWidget* searchList_ = nullptr;
    SearchEditFilter* searchFilter_ = nullptr;
    bool searchReturnBusy_ = false;
    QSkinButton* noteButton_ = nullptr;
    QPointer<QWidget> backupDialog_;
    QPointer<QWidget> permissionParent_;  // of the backup waiting for its permission check
    QList<RoomListEntry> pendingDeletes_;  // copies taken when the user confirmed
    QPointer<QProgressDialog> deleteProgress_;
    QAction* backupAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* alertAction_ = nullptr;
    QMenu* roomMenu_ = nullptr;

    RoomListHost* host_ = nullptr;
    // Chat windows opened while the application was locked, shown at the next unlock.
    QList<QPointer<ChattingDlg>> lockedWindows_;
    // The visible rows waiting for their pictures (row numbers, -1 for none) and the walk's mark;
    // emptied when the list is refilled.
    QList<QPair<int, int>> visibleRows_;
    bool visibleBusy_ = false;
    QHash<quint64, SearchNames> searchNames_;
    int fillRow_ = 0;  // the next row whose search names the background fill makes
    bool fillScheduled_ = false;
};
