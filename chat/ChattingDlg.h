#pragma once

// The window of one chat room. The conversations list creates it (at most one per room, no parent,
// deleted on close), hands it its room in the room store (`room_()` reads the record there; the
// window holds it while open) and shows it; the first show asks the
// service for the room and then loads its messages into the list: the latest page, or the pages
// around the first unread message or around a message to show. Scrolling to the top or to the
// bottom pages older or newer messages in; the list holds a bounded window of messages and drops
// the far end after each page. The window reports the room as read while it is active and keeps
// the per-message unread counts current. Its top strip shows who the room is with.
//
// The messages themselves (pages, pending and failed rows, the read marker, the load generation)
// live in the room's RoomTimeline, whose model the list shows; the window asks it for pages, keeps
// the rows on screen in place while it inserts, and answers its signals. Requests go through the
// window's own library object; an answer is dropped once the window has begun to close. Message boxes open only after
// the library's callback has returned. GUI thread only; the event channel reaches the window's
// event slots through blocking queued connections.
//
// Sending is in ChattingDlgSend.cpp, room actions in ChattingDlgRoom.cpp, invitations in
// ChattingDlgInvite.cpp and the bot answers in ChattingDlgBot.cpp. Room actions and invitations never
// change the window or the list before the service has accepted them. The capture overlay, the cloud
// picker and the emoticon picker are windows of their own; every source of files (drops, pasted and
// captured images, emoticons, the file button, the cloud chooser) ends in ChattingDlgFiles.cpp.

#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "chat/ChatPageLoader.h"
#include "chat/ChatRoomActions.h"
#include "chat/ChatScrollButtons.h"
#include "chat/ChatTitleStrip.h"
#include "chat/ChatUploadQueue.h"
#include "chat/ChattingDlgForm.h"
#include "events/ChatWindowEventReceiver.h"
#include "rooms/RoomStore.h"
#include "rooms/RoomTimeline.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class DialogPositioner;
class EmojiPickWidget;
class MsgListModel;
class MsgListView;
class QListWidgetItem;
class RoomMenuWidget;
class TranslucentMsgNoticeDlg;
struct get_messages_count_Ret;
struct get_storage_Ret;
struct post_files_Ret;
struct post_relay_Ret;
class QDragEnterEvent;
class QDropEvent;
struct get_messages_Ret;
struct get_messages_status_Ret;
struct delete_room_Ret;
struct get_room_Ret;
struct post_room_join_Arg;
struct post_room_join_Ret;
struct put_room_Ret;
struct get_user_team_Ret;
struct user_info;

class ChattingDlg : public QWidget, public ChatWindowEventReceiver
{
    Q_OBJECT

public:
    // The room's team; the conversations list passes no parent.
    explicit ChattingDlg(quint64 team, QWidget* parent = nullptr);
    ~ChattingDlg() override;

    quint64 GetTeam() const { return team_; }
    // The room record, read from the store (a record with only the team until a room is set).
    const room_info& room_() const;
    // Shows this room of the store (null: a store of the window's own) and holds it there while the
    // window lives; the room's last message becomes the window's. The conversations list passes its
    // store, and hears through it the room's read state, last message and the window's requests.
    void SetRoom(RoomStore* store, const room_info& room);
    // The user took part in the room when the window opened on it; a refresh of the room closes
    // the window only then, once it shows the room left.
    bool OpenedOnActiveRoom() const { return rooms_.OpenedActive(); }

    // What the conversations list calls.
    // Copies the named groups of fields into the room's record and sets the title again.
    void UpdateRoomInfo(const room_info& entry, RoomStore::Fields fields);
    void RepaintAll();
    void RepaintRoomMenu();
    bool IsEmojiPickerVisible() const;
    void SetPendingMessage(const ChatOpenInfo& info);
    void SendTextWithExtra(const QString& text, const extra_info& extras);
    // Sends what SetPendingMessage stored; called once the first page has been loaded (and by the
    // conversations list for a text another process handed to an open window: it waits in the
    // input box for the user to send it).
    void SendPendingMessage();
    // Starts the conversation of a bot room.
    void RequestBotInit();
    // Centres a loaded message; else, with `load`, reloads the list around it.
    void ShowMessage(quint64 msgIndex, bool load);
    // The conversations list sent to this room itself.
    void RefreshRecentMessages();

    // What the window's other parts use.
    void UpdateTitle();
    bool IsSendBlocked() const;
    bool IsBotRoom() const;
    // The input area that follows the last message of a bot conversation.
    void UpdateInputMode();
    void OnBottomButtonClicked(const extra_button_info& button);
    // Adds the people to the room, or opens the listed group room that already has the resulting
    // members; the messages of the invitation belong to `owner` (a people chooser or this window).
    void InviteUsers(QVector<quint64>& users, QWidget* owner);
    void CloseRoomMenu();
    void CloseEmojiPicker();
    void CloseRoomSearch();
    bool IsScrolledToBottom();
    bool IsLastMessageShown() const;
    msg_info LastMessageRecord() const;
    void UpdateLastMessage(const msg_info& msg);
    // The upload queue's state under the names the window used to keep it by: the files still to
    // go, the running file's row, an attempt runs, the running attempt was cancelled.
    const QStringList& uploadQueue_() const { return uploads_.Paths(); }
    QModelIndex uploadRow_() const { return uploads_.Row(); }
    bool uploading_() const { return uploads_.IsUploading(); }
    bool uploadCanceled_() const { return uploads_.IsCanceled(); }

    // Every file the window sends enters here (ChattingDlgFiles.cpp): the list is offered peer to
    // peer at once (Ctrl+Shift held, or more files than one attempt takes), or the storage is
    // checked and the files upload one after another, each followed by its file message. True
    // when the storage query was issued.
    bool SendFiles(const QStringList& paths);
    // Offers the files to every other member of the room for a direct transfer, after a notice row
    // with the text (none when it is empty).
    void PostRelay(const QStringList& paths, const QString& notice);

    // Rows the window makes, in its timeline. A negative row appends above the pending and failed
    // rows; each returns the row after the inserted one, or -1 when nothing was inserted.
    int InsertRow(const msg_info& msg, int row) { return loader_->GetTimeline()->InsertRow(msg, row); }
    int AddDateRow(const QString& text, int row) { return loader_->GetTimeline()->AddDateRow(text, row); }
    int AddNoticeRow(const QString& text, int row) { return loader_->GetTimeline()->AddNoticeRow(text, row); }
    int InsertSeparatorRow(const QString& text, int row) { return loader_->GetTimeline()->InsertSeparatorRow(text, row); }
    QModelIndex AddEchoRow(quint64 id, const QString& text) { return loader_->GetTimeline()->AddEchoRow(id, text); }
    QModelIndex AddUploadRow(int kind, quint64 id, const QString& path) { return loader_->GetTimeline()->AddUploadRow(kind, id, path); }
    void MarkRowFailed(quint64 id) { loader_->GetTimeline()->MarkRowFailed(id); }
    void RemoveRow(int row) { loader_->GetTimeline()->RemoveRow(row); }
    bool RemovePendingRow(quint64 id) { return loader_->GetTimeline()->RemovePendingRow(id); }
    // Row of the read marker, -1 when none was inserted.
    int InsertReadMarker();

    // The timeline's records under the names the window used to keep them by; insertedIds_: the
    // ids of latest or newer messages that replaced no pending row.
    const QHash<quint64, bool>& insertedIds_() const { return loader_->GetTimeline()->InsertedIds(); }
    const QMap<quint64, post_message_Arg>& failedMessages_() const { return loader_->GetTimeline()->FailedMessages(); }
    // Where the title strip's last paint put the avatar.
    QRect avatarRect_() const { return titleStrip_.AvatarRect(); }


    // Set before the first show: the first show sends no greeting request to a bot.
    bool botInitDone_ = false;

    // Taken while a page is inserted into any chat window's list and while read counts are handed
    // to a list's rows (the timelines' lock).
    static QMutex& listMutex_;

signals:
    void sig_ReturnKeyPressed();

public slots:
    void OnEventUpdateReadCount() override;
    void OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user) override;
    void RedrawListView();
    void OnAlertOnOffButtonClicked();
    void OnChangeNameButtonClicked();
    void OnMenuButtonClicked();
    void OnFileViewButtonClicked();
    void OnCaptureButtonClicked();
    void OnCaptureDestroyed(QObject* obj);
    void OnInputWidgetToggle();
    void OnEmojiPick();
    void OnEmoticonPick();
    void OnRoomSearchAction();
    void OnExitRoomAction();
    void OnJoinRoomAction();
    void OnFileViewAction(QString fileId);
    void OnSetAlert();
    void OnFailMsgResendAction();
    void OnRemoveFailMsgAction();
    void OnDropFile(const QList<QUrl>& urls);
    void OnDropUser(QVector<quint64> users);
    void OnSendButtonClicked();
    void OnMsgListViewScrollTop();
    void ScrolltoLast();
    void SetInputEnable(bool val);
    void OnFileUploadCancel(QModelIndex index);
    void OnSendImageFile(QPixmap& pixmap);
    void OnPreViewDlgDestroyed(QObject* obj);
    void OnShowProfile(qulonglong user);
    void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) override;
    void OnSendFailMsgClicked(QModelIndex index);
    void OnCaptureImage(QPixmap pixmap);
    void OnEmoticonImage(QString filePath);
    void OnAttachImage(QPixmap& pix);
    void OnMenuDlgDestroyed(QObject* obj);
    void OnEmojiDlgDestroyed(QObject* obj);
    void OnRoomSearchWidgetDestroyed(QObject* obj);
    void OnClicekdMsgNoticeWidget();
    void OnMsgListViewScrollEnd();
    void OnCloudButtonClicked();
    void OnCloudDlgDestroyed(QObject* obj);
    void OnCloudAttach(QVector<file_info>& files);
    void OnFileButtonClicked();
    void OnJoinUsers(QVector<quint64>& joinList, QWidget* widget);
    void OnScrollButtonListWidgetItemClicked(QListWidgetItem* item);
    void OnScrollButtonListWidgetDestroyed(QObject* obj);
    void OnClickedDate(QString selected);
    void OnLanguageChanged();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Set-up (ChattingDlg.cpp).
    void CreateActions();
    void StartRoomLoad();
    void ApplyRoomLayout();
    void PrepareClose();
    // Opens the drawing preview of a captured picture beside the window (one at a time).
    void ShowImagePreview(QPixmap& pixmap);
    // Files (ChattingDlgFiles.cpp).
    void UploadNextFile();
    void _get_storage_finished_callback(const get_storage_Ret& ret);
    void _post_files_finished_callback(const post_files_Ret& ret);
    void _post_relay_finished_callback(const post_relay_Ret& ret);
    // Bot conversations (ChattingDlgBot.cpp).
    void _post_message_bot_init_finished_callback(const post_message_bot_init_Ret& ret);

    // Title strip (ChattingDlgTitle.cpp, painted by titleStrip_).
    void PaintTitleBar();

    // Sending (ChattingDlgSend.cpp).
    void PostMessage(post_message_Arg arg);
    void _post_message_finished_callback(const post_message_Ret& ret);

    // Loading, paging and read counts (ChattingDlgLoad.cpp); the pages come from the timeline,
    // which the page loader points at the room before each request.
    void RequestLatestPage(bool flag, bool first) { loader_->Timeline(room_())->RequestLatestPage(flag, first); }
    void RequestLatestMessage() { loader_->Timeline(room_())->RequestLatestMessage(); }
    void RequestOlderPage(quint64 base, bool first) { loader_->Timeline(room_())->RequestOlderPage(base, first); }
    void RequestNewerPage(bool flag, bool first) { loader_->Timeline(room_())->RequestNewerPage(flag, first); }
    void JumpToLatest();
    void ReportRead();
    void RequestReadCounts(bool read);
    void AfterPageLoaded(bool flag);
    void PositionInitially();
    void ShowNewMessageNotice(const msg_info& msg);
    void ShowAbsenceNotice(int row);

    // Room actions and invitations (ChattingDlgRoom.cpp, ChattingDlgInvite.cpp); what they change
    // in the room store is the room controller's (rooms_). Their answers arrive after the
    // library's callback has returned.
    void _put_room_alert_finished_callback(const put_room_Ret& ret);
    void _put_room_name_finished_callback(const put_room_Ret& ret);
    void _delete_room_finished_callback(const delete_room_Ret& ret);
    void _get_room_left_finished_callback(const get_room_Ret& ret);
    void _post_room_join_finished_callback(const post_room_join_Ret& ret);
    void _get_room_joined_finished_callback(const get_room_Ret& ret);

    void _get_room_finished_callback(const get_room_Ret& ret);
    void _get_user_team_finished_callback(const get_user_team_Ret& ret);
    void _get_messages_first_finished_callback(const get_messages_Ret& ret);
    void _get_messages_finished_callback(const get_messages_Ret& ret);
    void _get_last_message_finished_callback(const get_messages_Ret& ret);
    void _get_messages_count_finished_callback(const get_messages_count_Ret& ret);
    void _get_messages_status_read_finished_callback(const get_messages_status_Ret& ret);
    void _get_messages_status_finished_callback(const get_messages_status_Ret& ret);

    // The widgets (built by the form), the actions and the menu of failed messages.
    ChattingDlgForm ui_;

    quint64 team_;
    // The room held in its store (what room_() reads), and the store's side of the room actions.
    ChatRoomActions rooms_;
    QString pendingText_;
    bool pendingTextFromOutside_ = false;
    QList<QUrl> pendingFiles_;
    quint64 pendingMessageId_ = 0;

    bool shown_ = false;
    bool positioned_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    bool readReportPending_ = false;

    // The files to upload and the one on its way, with its progress and cancel mark; it outlives
    // the library objects below, which drop their requests (and their use of it) when they go.
    ChatUploadQueue uploads_;

    Holvikapi api_{nullptr};
    Holvikapi uploadApi_{nullptr};

    QPointer<TranslucentMsgNoticeDlg> noticeWidget_;
    QPointer<RoomMenuWidget> roomMenu_;
    QPointer<EmojiPickWidget> emojiPicker_;
    QPointer<QWidget> roomSearch_;
    QPointer<QWidget> captureWidget_;
    QPointer<QWidget> cloudDlg_;
    QPointer<QWidget> previewDlg_;
    // The strip of a bot's scroll buttons over the bottom of the list.
    ChatScrollButtons scrollButtons_;

    ChatTitleStrip titleStrip_;

    QString titleText_;
    QString botTextId_;
    extra_info pendingExtras_;
    int readTimerId_ = 0;
    int closeRetries_ = 0;
    DialogPositioner* positioner_ = nullptr;

    // The room's messages (its timeline); made after the list, so that it goes after the list.
    ChatPageLoader* loader_ = nullptr;

};
