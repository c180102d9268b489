#pragma once

// The page that shows one post in full inside the feed tab (or the search result page): author,
// group, time and team, readers, the text, the pictures and attached files, the like, reply and
// post-number buttons, the likers' avatars, the replies and, below a splitter, the reply input.
//
// Loading: the post (get_feed), its markup for formatted posts (get_feed_markup), then its feed
// group's rights (get_feedgroup). Every load clears the view's own client first, so an answer to
// an earlier load (another post, or the same post asked again) never reaches the page. A failed
// load shows its box after the answer's callback has returned and then steps back through the
// feed tab's detail history. Pictures are fetched only near the visible part of the page, and at
// most kMaxThumbs of them are kept. GUI thread only.
//
// The page's actions (FeedDetailViewActions.cpp): like, watch, delete, modify, copy the number,
// delete or edit a reply, save attachments to the cloud, the people windows, profiles, tags and
// links, the summary tooltip of a post number and the backup of the post; and the live events of
// the shown post. A box never runs inside a library callback: answers that ask or tell open their
// box from a zero timer, and after any box the slot returns when the page or the session is gone.
// Each action is single: a wait cursor (like, cloud save, unread list) or a busy flag keeps a
// second click from sending anything while the first runs.

#include "api/FeedGroupRecords.h"
#include "api/Holvikapi.h"
#include "app/WaitCursor.h"
#include "app/TagRange.h"
#include "feed/list/Feed.h"
#include "feed/detail/ImgRect.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QWidget>

class AddNewFeedDlg;
class QTimer;
class BackupFeedDlg;
class DetailReplyInput;
class DetailReplyItemWidget;
class DetailReplyList;
class FeedContentsBrowser;
class FeedDetailScrollArea;
class FeedFileList;
class FeedHost;
class FeedPeopleDetailView;
class FeedImageViewer;
class QLineEdit;
class QSkinButton;
class QSplitter;
class ReplyModificationDlg;
class SearchEdit;
struct delete_feed_Ret;
struct delete_feed_like_Ret;
struct delete_feed_reply_Ret;
struct get_feed_Ret;
struct get_feed_reply_Ret;
struct get_feed_summary_Ret;
struct get_feedgroup_users_Ret;
struct get_internal_permission_check_Ret;
struct post_feed_like_Ret;
struct post_storage_files_Ret;
struct put_feed_watch_Ret;
struct get_feed_markup_Ret;
struct get_feedgroup_Ret;
struct get_thumb_file_Ret;

class FeedDetailView : public QWidget
{
    Q_OBJECT

public:
    // Pictures kept at most; the least recently painted go first and are fetched again.
    static constexpr int kMaxThumbs = 64;
    // Pictures are fetched for the visible part of the page and this far above and below it.
    static constexpr int kThumbBand = 305;

    // The group's members who have not read the post, without `me` and the author, by name (users
    // unknown to the organisation last, by id).
    static QList<people_info> UnreadPeople(quint64 team, quint64 me, quint64 author, const QList<people_info>& reads,
                                           const QVector<feedgroup_user_info>& members);

    explicit FeedDetailView(quint64 feed, QWidget* parent = nullptr);
    ~FeedDetailView() override;

    // The signed-in user, analytics and the top bar's lists. The feed tab that shows the page keeps
    // its history, page kind and rows through the page's signals (sig_DetailPageShown,
    // sig_DetailPageClosed, sig_ReloadFeedRow, sig_GoBack, sig_ComposerOpened).
    void SetHost(FeedHost* host);

    quint64 GetFeed() const { return feed_.feed; }
    void SetFeed(quint64 feed) { feed_.feed = feed; }
    void SetFeedIndex(quint64 feed) { feed_.feed = feed; }
    quint64 GetFeedGroup() const { return feed_.feedgroup; }
    quint64 GetFeedGroupIndex() const { return feed_.feedgroup; }
    quint64 GetTeam() const { return feed_.team; }
    const Feed& GetShownFeed() const { return feed_; }
    const feedgroup_info& GetFeedGroupRecord() const { return feedGroup_; }
    quint64 GetReplyToShow() const { return targetReply_; }
    void SetReplyToShow(quint64 reply) { targetReply_ = reply; }
    void SetTargetReply(quint64 reply) { targetReply_ = reply; }
    bool GetScrollBottom() const { return scrollToBottom_; }
    void SetScrollBottom(bool scrollBottom) { scrollToBottom_ = scrollBottom; }
    void SetScrollToBottom(bool scrollBottom) { scrollToBottom_ = scrollBottom; }
    void SetViewMode(int mode);
    int GetViewMode() const { return viewMode_; }
    void SetHighlightText(const QString& text) { highlightText_ = text; }
    void SetGroupName(const QString& name);

    // Loads the post; returns its id, 0 (nothing sent) without one.
    quint64 ReloadFeed(bool clear);
    bool IsLoading() const { return loading_; }
    bool IsLoaded() const { return loaded_; }
    // Asks the feed tab for the previous post of its history (sig_GoBack).
    void GoBack();
    // The feed tab's answer to sig_GoBack: the page shows the previous post of the history.
    void ShowPreviousFeed(quint64 previous);

    bool ConfirmLeave();
    QLineEdit* GetSearchEdit() const;
    void ShowSearch();
    void CloseSearch();
    bool CloseTagPopup();
    void SearchNext();
    // The text hit of the search (null when the walk is in the replies), and the reply row of the
    // walk (-1 while in the text).
    QTextCursor SearchHit() const { return searchCursor_; }
    int SearchReplyRow() const { return replySearchPos_; }
    void ClearSearchHighlight();

    // Live events of the shown post (the feed tab calls them). A new reply is fetched unless the
    // page already asked for it: the service tells the writer of a reply too.
    void EventNewReply(quint64 reply);
    void EventDeleteReply(quint64 reply);
    void EventNewLike(quint64 user);
    void EventCancelLike(quint64 user);
    void EventNewLikeReply(quint64 reply, quint64 user);
    void EventCancelLikeReply(quint64 reply, quint64 user);

    // The like list: nothing for user 0 or a user already listed.
    void AddLike(quint64 user);
    void RemoveLike(quint64 user);

    // Parts, for the windows around and tests.
    FeedContentsBrowser* GetContentsBrowser() const { return contentsBrowser_; }
    FeedDetailScrollArea* GetScrollArea() const { return scrollArea_; }
    FeedFileList* GetFileList() const { return fileList_; }
    DetailReplyList* GetReplyList() const { return replyList_; }
    DetailReplyInput* GetReplyInput() const { return replyInput_; }
    QWidget* GetHeader() const { return baseInfoWidget_; }
    QTimer* GetHeaderClock() const { return headerClock_; }
    QWidget* GetImageArea() const { return imageBaseWidget_; }
    const QVector<ImgRect>& GetImageBoxes() const { return imageBoxes_; }
    // The header's painted areas of the last paint.
    QRect GetNameRect() const { return nameRect_; }
    QRect GetGroupRect() const { return groupRect_; }
    QRect GetReadRect() const { return readRect_; }
    QString GetReadText() const { return readText_; }
    QString GetTimeText() const { return timeText_; }
    QString GetUnreadText() const { return unreadText_; }
    int ThumbCount() const { return thumbs_.size(); }
    bool HasThumb(const QString& fileId) const { return thumbs_.contains(fileId); }
    bool IsThumbPending(const QString& fileId) const { return pendingThumbs_.contains(fileId); }
    QPixmap Thumb(const QString& fileId) const { return thumbs_.value(fileId).picture; }
    // The page's own requests (its replies are the library object's children).
    Holvikapi* GetApi() { return &api_; }
    // The picture viewer the image boxes opened, while it is open.
    FeedImageViewer* GetImageViewer() const;
    // The secondary windows while they are open.
    ReplyModificationDlg* GetReplyDlg() const;
    FeedPeopleDetailView* GetLikeUsersView() const;
    FeedPeopleDetailView* GetReadersView() const;
    FeedPeopleDetailView* GetUnreadView() const;
    AddNewFeedDlg* GetComposer() const;
    BackupFeedDlg* GetBackupDlg() const;
    QWidget* GetBaseWidget() const { return baseWidget_; }
    QSkinButton* GetLikeButton() const { return likeButton_; }
    QSkinButton* GetWatchButton() const { return watchButton_; }
    const QPixmap& LikeOnPixmap() const { return likeOnPixmap_; }
    const QPixmap& WatchOnPixmap() const { return watchOnPixmap_; }
    // The summary tooltip's cache: the post it holds and its text.
    quint64 SummaryFeed() const { return summaryFeed_; }
    QString SummaryText() const { return summaryText_; }

signals:
    void sig_AdjustControl();
    void sig_loadComplete();
    void sig_FeedDataChanged(Feed feed, bool updateDoc);
    void sig_UserIconClicked(qulonglong userIndex);
    void sig_FeedGroupNameClicked(qulonglong feedGroupIndex);
    void sig_LikeWidgetClicked(QPoint pt);
    void sig_FeedDeleted(Feed feed);
    void sig_FeedThumbClicked(ImgRect img);
    void sig_ShowFeedReadUsers();
    void sig_ShowFeedUnreadUsers();
    void sig_ShowUserList();
    void sig_NotifyFeedRead(qulonglong feedIndex);
    void sig_FeedWatchStateChange(qulonglong feedIndex);
    void sig_ScrollTo(QPoint pt);
    void sig_ScrollToReply(qulonglong reply);
    // To the feed tab (page view only): the page shows a post of the group, or closes.
    void sig_DetailPageShown(qulonglong feedGroup);
    void sig_DetailPageClosed();
    // A post loaded again: the lists' row of it is fetched again too.
    void sig_ReloadFeedRow(qulonglong feed);
    // Back: the tab pops the post from its history and closes the page or calls ShowPreviousFeed.
    void sig_GoBack(qulonglong feed);
    // The composer that modifies the post: the tab takes its saved change.
    void sig_ComposerOpened(AddNewFeedDlg* composer);

public slots:
    void OnEventAddReply(qulonglong reply, bool scroll);
    // A reply sent from one of the page's inputs: fetched and scrolled to.
    void OnReplySent(qulonglong reply, bool scroll);
    void OnCompleteRepaint();
    void OnScrollToTargetReply();
    void OnPrevButtonClicked();
    void OnScrollTo(QPoint pt);
    void OnScrollToReply(qulonglong reply);
    void OnScrollToWidget(QWidget* widget);
    void OnScrollShowHide();
    void OnScrollVisibleRect(QRect viewRC);
    void OnFeedThumbClicked(ImgRect img);
    // A reply's pictures, from the first.
    void OnShowImageViewer(QVector<file_info>& files);
    void OnMoreReplyButtonClicked();
    void AdjustControl();
    // A reply row made (again): it gets the pictures the page holds, and what is in view is
    // fetched once the page rests.
    void OnReplyRowMade(DetailReplyItemWidget* row);

    void OnLikeButtonClicked();
    void OnWatchButtonClicked();
    void OnDeleteButtonClicked();
    void OnModificationButtonClicked();
    void OnFeedNumberClicked();
    void BackupPost();
    void OnReplyDeleteButtonClicked(qulonglong reply);
    void OnReplyModificationButtonClicked(reply_info& reply);
    void OnSaveCloudFiles(QVector<file_info>& files);
    void OnLikeNextButtonClicked();
    void OnShowLikeUsers(QList<people_info> likes);
    void OnLikeWidgetClicked(QPoint pt);
    void OnUserIconClicked();
    void OnFeedGroupNameClicked();
    void OnShowFeedReadUsers();
    void OnShowFeedUnreadUsers();
    void OnShowUserList();
    void OnContentsAnchorClicked(const QUrl& url);
    void OnTagClicked(TagRange tag);
    void OnTagOver(QPoint pt, TagRange tag);
    void OnReplyChangedSelf(reply_info reply, bool scroll);
    void OnReplyLikeChangeSelf(qulonglong reply, bool like);
    void OnDestroyedReplyModificationDlg(QObject* object);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct ThumbEntry
    {
        QPixmap picture;
        QHash<quint64, QPixmap> scaled;  // per box size (width << 32 | height)
        quint64 lastPaint = 0;
    };

    void BuildForm();
    void SetUpButtons();
    void OnFeed(const get_feed_Ret& ret);
    void OnFeedMarkup(const get_feed_markup_Ret& ret);
    void OnFeedGroup(const get_feedgroup_Ret& ret);
    void OnThumbFile(const get_thumb_file_Ret& ret);
    void FailLoad(int code);
    void CompleteLoad();
    void ShowFeedData();
    void UpdateButtonLabels();
    void FitButton(QSkinButton* button, const QString& label);
    void CloseChildWindows();
    // Drops the answers on their way to this view and ends what waits for them.
    void DropPendingAnswers();
    void StopWaitCursors();
    // One viewer at a time: an open one closes first.
    void OpenImageViewer(const QVector<file_info>& files, const file_info& first);

    // Actions: answers of the library, and the steps shared by several actions.
    void ConnectActions();
    void OnFeedLiked(const post_feed_like_Ret& ret);
    void OnFeedUnliked(const delete_feed_like_Ret& ret);
    void SendWatch(bool watch);
    void OnWatchChanged(const put_feed_watch_Ret& ret);
    void OnFeedRemoved(const delete_feed_Ret& ret);
    void OnReplyRemoved(const delete_feed_reply_Ret& ret);
    void OnCloudSaved(const post_storage_files_Ret& ret);
    void OnGroupUsers(const get_feedgroup_users_Ret& ret);
    void OnReplyFetched(const get_feed_reply_Ret& ret);
    void OnSummary(const get_feed_summary_Ret& ret);
    void OnBackupPermission(const get_internal_permission_check_Ret& ret);
    void OpenBackupDialog();
    // A question with the page's own buttons; false unless Yes and the page and session are still there.
    bool Ask(const QString& title, const QString& text, const QString& yes, const QString& no);
    // A box after the current callback has returned.
    void InformLater(const QString& title, const QString& text);
    void ShowPeople(QPointer<FeedPeopleDetailView>& slot, const QList<people_info>& people, const QString& title,
                    bool showTime);
    bool SessionAlive() const;
    void UpdateReplyButton();

    bool TitleBarEvent(QEvent* event);
    bool HeaderEvent(QEvent* event);
    bool ImageAreaEvent(QEvent* event);
    bool LikeBarEvent(QEvent* event);
    bool SearchBarEvent(QEvent* event);
    void PaintHeader(QPainter& painter);
    void PaintImageBoxes(QPainter& painter);
    void LoadThumb(const file_info& file);
    void StoreThumb(const QString& fileId, const QPixmap& picture);
    // The picture of a file held in memory (kept now) or on disk (read beside the GUI thread, kept
    // when read); false when neither holds it.
    bool TakeKnownThumb(const QString& fileId, const QString& url);
    // Keeps the picture of a file and repaints the picture area.
    void ShowThumb(const QString& fileId, const QPixmap& picture);
    void DropOldThumbs();
    // Reply rows: the pictures of the rows shown within `rect` (the base widget's coordinates) and
    // their authors' photos are fetched; UpdateReplyThumbs hands every made row what the page holds.
    void LoadReplyThumbs(const QRect& rect);
    void UpdateReplyThumbs();
    void HandReplyThumbs(DetailReplyItemWidget* row, bool fetch);
    void SearchInContents(const QString& text);
    void SearchInReplies(const QString& text, int& position);

    FeedHost* host_ = nullptr;

    bool firstShown_ = false;
    QTimer* headerClock_ = nullptr;
    QTextCursor searchCursor_;
    QTextCharFormat searchFormat_;
    int replySearchPos_ = -1;
    bool loadedOnce_ = false;
    Feed feed_;

    // The form.
    QWidget* titleWidget_ = nullptr;
    QSkinButton* backButton_ = nullptr;
    QWidget* searchWidget_ = nullptr;
    SearchEdit* searchEdit_ = nullptr;
    QSplitter* splitter_ = nullptr;
    FeedDetailScrollArea* scrollArea_ = nullptr;
    QWidget* baseWidget_ = nullptr;
    QWidget* contentsBaseWidget_ = nullptr;
    QWidget* baseInfoWidget_ = nullptr;
    QSkinButton* backupButton_ = nullptr;
    QSkinButton* modificationButton_ = nullptr;
    QSkinButton* deleteButton_ = nullptr;
    QSkinButton* pushButton_ = nullptr;
    QSkinButton* watchButton_ = nullptr;
    FeedContentsBrowser* contentsBrowser_ = nullptr;
    QWidget* imageBaseWidget_ = nullptr;
    FeedFileList* fileList_ = nullptr;
    QWidget* likeButtonWidget_ = nullptr;
    QSkinButton* likeButton_ = nullptr;
    QSkinButton* replyButton_ = nullptr;
    QSkinButton* numberButton_ = nullptr;
    QWidget* likeUserWidget_ = nullptr;
    QSkinButton* likeDetailButton_ = nullptr;
    QSkinButton* moreReplyButton_ = nullptr;
    DetailReplyList* replyList_ = nullptr;
    DetailReplyInput* replyInput_ = nullptr;

    QVector<QRect> likeRects_;
    QPoint likePressPos_;
    int viewMode_ = 0;
    QString highlightText_;
    bool scrollToBottom_ = false;
    QPixmap profilePixmap_;
    QPixmap likeOffPixmap_;
    QPixmap likeOnPixmap_;
    QPixmap pushPixmap_;
    QHash<QString, ThumbEntry> thumbs_;
    quint64 paintClock_ = 0;
    QVector<ImgRect> imageBoxes_;
    QPixmap watchOffPixmap_;
    QPixmap watchOnPixmap_;
    Holvikapi api_;
    bool loading_ = false;
    bool loaded_ = false;
    QPixmap failedThumbPixmap_;
    QPixmap noImagePixmap_;
    QPixmap arrowPixmap_;
    QPixmap teamLabelPixmap_;
    bool adjustPending_ = false;
    QRect avatarRect_;
    QRect nameRect_;
    QRect groupRect_;
    QRect readRect_;
    QRect unreadRect_;
    QRect membersRect_;
    QString readText_;
    QString timeText_;
    QString unreadText_;
    QVector<QString> pendingThumbs_;
    // Counts the loads: a picture decoded or a step queued for an earlier load is dropped.
    int loadCount_ = 0;
    quint64 targetReply_ = 0;
    // New replies asked for since the load; the reply to scroll to when its answer comes.
    QSet<quint64> newReplies_;
    quint64 scrollOnArrival_ = 0;
    feedgroup_info feedGroup_;
    QPointer<FeedImageViewer> imageViewer_;

    // Press flags of the header areas and the image area (per view); every release clears them.
    enum PressArea { kPressNone, kPressAuthor, kPressGroup, kPressRead, kPressUnread, kPressMembers };
    PressArea pressArea_ = kPressNone;
    bool imagePressed_ = false;
    QPoint imagePressPos_;
    // Re-entrance guards.
    bool showingData_ = false;
    bool adjusting_ = false;
    bool visibleRectBusy_ = false;
    QVector<QRect> visibleRects_;
    bool moreRepliesBusy_ = false;

    // Actions.
    WaitCursor likeWait_{true};
    WaitCursor cloudWait_{true};
    WaitCursor unreadWait_{true};
    bool watchBusy_ = false;
    QPointer<AddNewFeedDlg> composer_;
    QPointer<ReplyModificationDlg> replyDlg_;
    QPointer<FeedPeopleDetailView> likeUsersView_;
    QPointer<FeedPeopleDetailView> readersView_;
    QPointer<FeedPeopleDetailView> unreadView_;
    QPointer<BackupFeedDlg> backupDlg_;
    bool summaryPending_ = false;
    quint64 summaryFeed_ = 0;
    QString summaryText_;
};
