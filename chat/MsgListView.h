#pragma once

// The list of one room's chat messages, in the chat window and in the search read view. It owns
// its model and row delegate and handles what the user does on the rows: word and drag selection
// of text inside one message, whole-row selection, copying, hover cursors, clicks on the parts of
// a row, keyboard paging. It tells its owner when the user has come near the top (older messages
// wanted) or reached the bottom, and loads the pictures of the rows on screen once the list rests.
//
// The actions on single messages (MsgListViewActions.cpp): the context menu, long messages and
// extras, links, post numbers and their summaries, link cards; deleting, saving to the cloud and the
// bot buttons' answers are its MessageActions' work: the list hands them on with sig_SaveToCloud
// and sig_BotButtonClicked. Library answers do their work at once and show their boxes after they
// return. The long-message windows close with the list. Downloads go to the image viewers' host.
//
// A width change re-measures every row. What fits a short time budget is measured at once; beyond
// it the rows the viewport shows are measured first and laid out with the others' earlier sizes,
// and the rest are measured a slice per event-loop turn, then laid out again in place (a list at
// its bottom stays there, otherwise the top row keeps its place).

#include "app/TagRange.h"

#include <QtCore/QBasicTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>

class Holvikapi;
class ChatImageViewer;
class LongMsgView;
class MessageActions;
class MsgListItemDelegate;
class MsgListModel;
class QAction;
class QMenu;
class QTextDocument;
struct extra_button_info;
struct file_info;
struct get_feed_summary_Ret;
struct get_message_Ret;
struct get_thumb_file_Ret;
struct msg_info;

class MsgListView : public QListView
{
    Q_OBJECT

public:
    explicit MsgListView(QWidget* parent = nullptr);
    ~MsgListView() override;

    MsgListModel* GetModel() const { return model_; }
    // Shows another model (a room timeline's) instead of the list's own, which goes. The model
    // outlives the list.
    void SetModel(MsgListModel* model);
    MsgListItemDelegate* GetDelegate() const { return delegate_; }
    // What the list's commands on single messages do through the library.
    MessageActions* GetActions() const { return actions_; }

    // ---- For the owner ----
    // Removes every row.
    void ClearMessages();
    // Id of the first (last) message row when its kind is positive, else 0: the anchors for
    // loading older (newer) messages.
    quint64 FirstMessageId(bool withMemberEvents) const;
    quint64 LastMessageId(bool withMemberEvents) const;
    // The last text, file or deleted message among the last 20 rows; null when none.
    const msg_info* LastShownMessage() const;
    // The pictures of the rows on screen, and the "older messages wanted" check, 500 ms from now
    // unless already pending.
    void StartUpdateTimer();
    // The search read view's search text, marked in every message.
    void SetHighlightText(const QString& text);
    // Extra height under the last row (the chat window's bottom button bar while it shows).
    void SetBottomSpace(int space);
    // The room's name without its team: the title of the windows opened from the list.
    void SetRoomName(const QString& name) { roomName_ = name; }
    QString RoomName() const { return roomName_; }

    // ---- Thumbnails of picture messages, by file id ----
    // The 31st evicts the first one cached.
    void CachePixmap(const QString& key, const QPixmap& pixmap);
    bool HasPixmap(const QString& key) const;
    // What a picture message shows: the cached thumbnail, a light grey stand-in of the
    // thumbnail's size while it loads, or the missing-picture image for deleted or expired files.
    QPixmap GetPixmap(const file_info& file) const;
    // The size GetPixmap's picture has, without making one.
    QSize GetPixmapSize(const file_info& file) const;

    // ---- Long-message windows ----
    // A new window of the message's text, titled with the room's name, shown and kept until it
    // closes; it closes with the list.
    LongMsgView* OpenLongMsgView(const QString& text, quint64 msgId, quint64 created);
    // An open window of that message (not one of its extras); null when none.
    LongMsgView* FindLongMsgView(quint64 msgId) const;
    QList<LongMsgView*> LongMsgViews() const;

    // ---- Actions on single messages (MsgListViewActions.cpp) ----
    // Fetches the whole text of a cut message into a window; an open window of it comes back.
    void OpenLongMessage(const QModelIndex& index);
    void SaveToPc(const QModelIndex& index);
    void SaveToCloud(const QModelIndex& index);
    // A normal file downloads and opens; pictures and videos show in the image viewer.
    void OpenFile(const QModelIndex& index);
    void DownloadFile(quint64 team, quint64 room, const file_info& file, bool open);
    void ShowImageViewer(quint64 team, const file_info& file);
    // "text": the answer goes out as the user's message through the chat window; "url": an
    // address beginning with "http://" or "https://" opens as a web page, others say "Invalid link.".
    void HandleBotButton(const extra_button_info& button);
    // Through the chat link policy.
    void OpenUrl(const QString& href);
    void OpenTag(const TagRange& tag);
    void ShowTagToolTip(const QPoint& point);
    // Opens the card's addresses only when they are web pages of the document store.
    void HandleLinkCard(const QPoint& point, const QRect& bubble);
    // The row becomes "This message has been deleted." in place.
    void MarkDeleted(quint64 messageId);
    // The row goes, and a date row left without messages under it.
    void RemoveMessage(quint64 messageId);
    void CloseImageViewer();
    void RefreshImageViewer();
    QMenu* GetContextMenu() const { return menu_; }

    // ---- Text of the message under a viewport point ----
    // The link address there, or empty.
    QString GetHrefAt(const QPoint& point) const;
    bool IsTagAt(const QPoint& point) const;
    // The first tag range that holds the character there; an empty range when none.
    TagRange GetTagAt(const QPoint& point) const;

    // Test seams: the update timer's interval (500 ms), and how long a width change may measure
    // at once before it lays out in slices (40 ms; the first 100 rows are always measured).
    static void SetUpdateIntervalForTest(int ms);
    static void SetLayoutBudgetForTest(int ms);
    // True while rows are still being measured in slices after a width change.
    bool IsRelayoutPending() const { return relayoutTimer_.isActive(); }

    // What the row painting asks of the list.
    // The text selection inside one row's message document; start may exceed end; -1 when none.
    const QPersistentModelIndex& TextSelectionIndex() const { return textSelIndex_; }
    int TextSelectionStart() const { return textSelStart_; }
    int TextSelectionEnd() const { return textSelEnd_; }
    int BottomSpace() const { return bottomSpace_; }
    // The list shows a chat window's room (bot buttons answer there).
    bool InChatWindow() const;

    // The text selection: it follows its row when rows are inserted or removed above it and ends
    // when its row goes.
    QPersistentModelIndex textSelIndex_;
    int textSelStart_ = -1;
    int textSelEnd_ = -1;
    int bottomSpace_ = 0;
    bool readViewMode_ = false;

signals:
    void sig_FileUploadCancel(QModelIndex index);
    // The list is being destroyed (its long-message windows close on it).
    void sig_close();
    // A scroll step ended with the vertical scroll bar at its maximum (above 0).
    void sig_ScrollEnd();
    // The update timer fired while the list was within 100 pixels of its top.
    void sig_VerticalScrollTop();
    void sig_SendFailMsgClicked(QModelIndex index);
    // Emitted by the owner; scrolls to the bottom once the queued events have run.
    void sig_ScrollToLast();
    // A bot button of a row, of the scroll-button strip or of the answer panel was pressed; the
    // list's MessageActions answers it.
    void sig_BotButtonClicked(const extra_button_info& button);
    // The file of the row is to be saved to the cloud; the list's MessageActions saves it.
    void sig_SaveToCloud(const QModelIndex& index);

public slots:
    void OnSelectAllItem();
    void OnCopyText2Clipboard();
    void OnDeleteAllRoomMsg();
    void OnDeleteMyRoomMsg();
    // Save the file of the single selected row.
    void OnFileSaveToPc();
    void OnFileSaveToCloud();
    // A window with the extras of the single selected message (a new one each time).
    void OnShowExtra();
    // Only while the vertical scroll bar is visible: 100 pixels up or down, to the top or bottom.
    void OnPageUp();
    void OnPageDown();
    void OnHome();
    void OnEnd();
    void ScrollToBottom();
    void OnImageViewerFinished(QObject* obj);
    void OnDestroyedLongMsgView(QObject* obj);

protected:
    void timerEvent(QTimerEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Where the rows stand before a relayout: at the bottom, or a row's top in the viewport.
    struct Anchor
    {
        bool bottom = false;
        QPersistentModelIndex index;
        int top = 0;
    };

    const msg_info* MessageAt(const QModelIndex& index) const;
    void WatchModel();
    void ClearTextSelection();

    // Actions (MsgListViewActions.cpp).
    void BuildContextMenu();
    void ShowContextMenu(const QPoint& pos, const QPoint& globalPos);
    void DeleteFirstSelected(bool forAll);
    void ShowSummaryToolTip(const QPoint& point, const QString& text);
    void OnLongMessage(const get_message_Ret& ret);
    void OnFeedSummary(const get_feed_summary_Ret& ret);

    // Pictures.
    void LoadVisiblePictures(const QModelIndex& first, const QModelIndex& last);
    void RequestThumbnail(const msg_info& msg);
    void OnThumbFile(const get_thumb_file_Ret& ret);

    // Mouse.
    // The drawn document of the text row under the point and the point relative to its text
    // rectangle; null when the point is on no such text.
    const QTextDocument* TextDocumentAt(const QPoint& point, QPoint& inText, QVector<TagRange>* ranges) const;
    int TagIndexAt(const QPoint& point, TagRange* tag) const;
    void DragTextSelection(const QModelIndex& index, const QPoint& pos);
    void UpdateHoverCursor(const QModelIndex& index, const msg_info& msg, const QPoint& pos);
    void HandleClick(const QPoint& point);
    void HandleTextClick(const QModelIndex& index, const msg_info& msg, const QPoint& point);
    void HandleFileClick(const QModelIndex& index, const msg_info& msg, const QPoint& point);
    // The row's record and rows the delegate sees.
    bool IsOtherUsersRow(const msg_info& msg) const;

    // Layout after a width change (MsgListViewLayout.cpp).
    void RelayoutForWidth();
    void StartSlicedRelayout();
    void ContinueRelayout();
    Anchor CaptureAnchor() const;
    void RestoreAnchor(const Anchor& anchor);
    // Measures the rows the viewport will show around the anchor.
    void MeasureAround(const Anchor& anchor);
    // Measures rows not measured at this width, at least that many, then until the budget is
    // spent; true when none is left.
    bool MeasureRows(qint64 budgetNs, int atLeast);
    void LayOutKeeping(const Anchor& anchor);

    MsgListModel* model_;
    MsgListItemDelegate* delegate_;
    Holvikapi* api_;
    MessageActions* actions_;

    QVector<quint64> requestedUsers_;
    QMap<QString, QPixmap> pixmapCache_;
    QStringList pixmapOrder_;
    // Thumbnails on their way: file id -> address asked for.
    QMap<QString, QString> thumbsInFlight_;
    QPixmap emptyPixmap_;
    // One grey stand-in per thumbnail size while pictures load: made once, so its cache key stays
    // the same from paint to paint.
    mutable QHash<quint64, QPixmap> loadingPixmaps_;

    bool pressInBubble_ = false;
    QPersistentModelIndex pressIndex_;
    QPoint pressPos_;
    QPersistentModelIndex menuIndex_;
    int pressScrollValue_ = 0;
    // A release that arrives while an earlier one of this list is still handled (a message box
    // opened by a click) does nothing more.
    bool releaseBusy_ = false;

    int updateTimerId_ = 0;
    bool atBottom_ = false;

    QMenu* menu_ = nullptr;
    QAction* copyAction_ = nullptr;
    QMenu* deleteMenu_ = nullptr;
    QAction* deleteAllAction_ = nullptr;
    QAction* deleteMyAction_ = nullptr;
    QAction* savePcAction_ = nullptr;
    QAction* saveCloudAction_ = nullptr;
    bool longMsgBusy_ = false;
    bool tagRequestBusy_ = false;
    quint64 tagToolTipFeed_ = 0;
    QString tagToolTipText_;

    QList<QPointer<LongMsgView>> longMsgViews_;
    // The open image viewer (one at a time), deleted when it closes.
    QPointer<ChatImageViewer> imageViewer_;
    // The extras windows among them (never found by message id).
    QList<QPointer<LongMsgView>> extraViews_;
    // The same windows as plain objects, compared when one is destroyed.
    QList<QObject*> longMsgObjects_;
    QList<QObject*> extraObjects_;
    QString roomName_;

    QBasicTimer relayoutTimer_;
    int relayoutRow_ = 0;

};
