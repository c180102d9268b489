#pragma once

// The widget of one reply row of the reply list: a painted author line (photo, name, relative
// time, delete and modify marks), the text in a ContentsBrowser with "See more" for a cut text,
// one thumbnail or the attachment list, and the buttons Like, the like count and Reply / Cancel
// reply. A reply to a reply is indented; a deleted reply is a one-line notice. The reply list's
// shared input can sit at the bottom of the row while the user answers this reply.
//
// The row talks to the service through its own client (liking, the whole text, the likers); the
// author-line clicks are hit-tested by the list with PhotoRect, NameRect, DeleteRect and
// ModifyRect. GUI thread only.

#include "api/FeedCallRecords.h"
#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "app/WaitCursor.h"

#include <QtCore/QMap>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QWidget>

class ContentsBrowser;
class DetailReplyInput;
class DetailReplyItem;
class FeedFileList;
class FeedHost;
class QHBoxLayout;
class QPushButton;
class QSkinButton;
class QVBoxLayout;

class DetailReplyItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DetailReplyItemWidget(QWidget* parent = nullptr);
    ~DetailReplyItemWidget() override;

    // Who is signed in (own replies, the like of the signed-in user); set before SetReply.
    void SetHost(FeedHost* host);

    void SetReply(quint64 team, quint64 feedGroup, quint64 feed, const reply_info& reply, bool replyDisabled);
    void SetItem(DetailReplyItem* item) { item_ = item; }
    DetailReplyItem* GetItem() const { return item_; }
    void SetReplyInput(DetailReplyInput* input) { replyInput_ = input; }
    void SetSearchMode(bool searchMode) { searchMode_ = searchMode; }
    void SetReplyDisabled(bool disabled);
    void Refresh();
    void AdjustHeight();
    void AttachReplyInput();
    void DetachReplyInput();
    // Reply or Cancel reply, after the list has shown or hidden its input in this row.
    void UpdateReplyButtons();
    bool HasReplyInput() const;
    ContentsBrowser* GetContentsBrowser() const { return contentsBrowser_; }

    reply_info& ReplyInfo() { return reply_; }
    const reply_info& ReplyInfo() const { return reply_; }
    bool IsDeletedReply() const { return reply_.user == 0 || reply_.content.isEmpty(); }
    bool IsSubReply() const { return reply_.parent != reply_.reply; }
    bool IsOwnReply() const;

    // The painted areas of the author line for the row rectangle `r`.
    QRect PhotoRect(const QRect& r) const;
    QRect NameRect(const QRect& r) const;
    // The author's name as the row shows it (shortened to the room before the time).
    QString ShownName(const QRect& r) const;
    QRect DeleteRect(const QRect& r) const;
    QRect ModifyRect(const QRect& r) const;
    QRect TimeRect(const QRect& r) const;

    void HighlightKeyword(const QString& keyword);
    QRect FindText(const QString& text);
    void ClearSearchHighlight();
    void ClearCurrentMatch();

    QVector<file_info> PendingThumbnailFiles() const;
    void SetThumbnail(const QString& fileId, const QPixmap& picture);

    void StartHighlight();
    // One tick of the flash; false once it has faded out (the timer runs this every 30 ms).
    bool AdvanceFlash();
    int FlashAlpha() const { return flashAlpha_; }
    bool IsFlashing() const { return flashTimer_ != 0; }

    // The form, for the list and tests.
    QSkinButton* LikeButton() const { return likeButton_; }
    QSkinButton* LikeCountButton() const { return likeCountButton_; }
    QSkinButton* ReplyButton() const { return replyButton_; }
    QSkinButton* ReplyCancelButton() const { return replyCancelButton_; }
    QSkinButton* SeeMoreButton() const { return seemoreButton_; }
    QPushButton* ImageButton() const { return imageBaseWidget_; }
    FeedFileList* FileList() const { return fileList_; }
    bool IsBusy() const { return waitCursor_.IsStarted(); }

signals:
    void sig_ReplyButtonClicked(DetailReplyItemWidget* widget);
    void sig_ReplyCancelButtonClicked(DetailReplyItemWidget* widget);
    void sig_ResizeItem(DetailReplyItemWidget* widget);
    void sig_ShowImageViewer(QVector<file_info>& files);
    void sig_saveCloudFils(QVector<file_info>& files);
    void sig_ShowLikeUsers(QList<people_info> likes);
    void sig_ReplyLikeChangeSelf(qulonglong reply, bool isLike);
    void sig_ReplyChangedSelf(reply_info replyInfo, bool isScroll);

public slots:
    void OnSeeMoreButtonClicked();
    void OnLikeButtonClicked();
    void OnLikeCountButtonClicked();
    void GetLikes();
    void OnReplyButtonClicked();
    void OnReplyCancelButtonClicked();
    void OnImageClicked();
    void OnSaveCloudFile(QVector<file_info>& files);

public:
    // The library's answers.
    void _get_feed_reply_finished_callback(const get_feed_reply_Ret& ret);
    void _get_feed_replylikes_finished_callback(const get_feed_replylikes_Ret& ret);
    void _post_feed_likereply_finished_callback(const post_feed_likereply_Ret& ret);
    void _delete_feed_likereply_finished_callback(const delete_feed_likereply_Ret& ret);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void StyleButtons();
    void UpdateLikeSkin();
    void ApplyLike(bool liked);
    void EndLikers();
    QRect RowRect() const;
    void PaintAuthorLine(QPainter& painter, const QRect& r);
    void PaintThumbnail(QPainter& painter);
    bool IsHoverArea(const QPoint& pos, const QRect& r) const;

    reply_info reply_;
    quint64 team_ = 0;
    quint64 feed_ = 0;
    Holvikapi api_;
    DetailReplyItem* item_ = nullptr;
    DetailReplyInput* replyInput_ = nullptr;
    FeedHost* host_ = nullptr;
    bool replyDisabled_ = false;
    bool searchMode_ = false;
    bool hasMedia_ = false;
    bool indented_ = false;
    QList<people_info> likers_;
    WaitCursor waitCursor_{true};
    QMap<QString, QPixmap> thumbnails_;
    QString keyword_;
    QTextCursor findCursor_;
    QTextCharFormat findFormat_;
    int flashTimer_ = 0;
    int flashAlpha_ = 0;
    bool flashRising_ = true;
    int layoutTimer_ = 0;
    bool shownOnce_ = false;
    QFont nameFont_;
    QPixmap photoPixmap_;
    QPixmap modifyMark_;
    QPixmap deleteMark_;
    QPixmap likeOffSkin_;
    QPixmap likeOnSkin_;
    QPixmap subReplyMark_;
    QPixmap noImagePixmap_;

    QVBoxLayout* verticalLayout_2 = nullptr;
    ContentsBrowser* contentsBrowser_ = nullptr;
    QSkinButton* seemoreButton_ = nullptr;
    QPushButton* imageBaseWidget_ = nullptr;
    FeedFileList* fileList_ = nullptr;
    QWidget* horizontalWidget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSkinButton* likeButton_ = nullptr;
    QSkinButton* likeCountButton_ = nullptr;
    QSkinButton* replyButton_ = nullptr;
    QSkinButton* replyCancelButton_ = nullptr;
};
