#pragma once

// The replies of the post that the detail view shows, in threads one level deep: each top-level
// reply followed by its replies in ascending id, top-level replies in the order they arrived. It
// never scrolls by itself: its height is the sum of its shown rows, and the detail view's scroll
// area scrolls it. Of a long list the last 10 rows are shown; ShowMoreReplies reveals 10 more.
//
// Rows are DetailReplyItem rows whose DetailReplyItemWidget is made when the row is first shown
// (the shared reply input moves into a row, and the view scrolls to a row's widget); a hidden row
// keeps only its reply_info. With SetBuildInSlices the widgets of a fresh list (SetReplies) are
// made a few at a time between events, so that a long list never holds the GUI thread; until then
// such a row counts kRowBaseHeight, and asking for its widget makes it at once. The list owns one DetailReplyInput for replies to a reply, moved into
// the row being answered. Apart from the post-number tooltip's summary it sends nothing: the
// detail view loads, deletes and fetches replies and drives the list. GUI thread only.

#include "api/FeedCallRecords.h"
#include "api/FeedRecords.h"
#include "api/Holvikapi.h"
#include "app/TagRange.h"

#include <QtCore/QMap>
#include <QtCore/QUrl>
#include <QtWidgets/QListWidget>

class DetailReplyInput;
class QTimer;
class DetailReplyItem;
class DetailReplyItemWidget;
class FeedDetailView;
class FeedHost;
struct get_feed_summary_Ret;

class DetailReplyList : public QListWidget
{
    Q_OBJECT

public:
    explicit DetailReplyList(QWidget* parent = nullptr);
    ~DetailReplyList() override;

    void SetDetailView(FeedDetailView* view);
    // The signed-in user and the profile window; handed to every row and the input.
    void SetHost(FeedHost* host);
    void SetPostContext(quint64 team, quint64 feedGroup, const QString& groupName, quint64 feed);
    void SetSearchMode(bool searchMode) { searchMode_ = searchMode; }
    void SetReplyDisabled(bool disabled);
    void SetBuildInSlices(bool slices) { buildInSlices_ = slices; }
    // Shown rows whose widget is still to be made (built in slices).
    bool HasUnbuiltRows() const;
    // Makes every shown row's widget now and fits the height.
    void BuildPendingRows();

    void SetReplies(const QVector<reply_info>& replies);
    void AddReply(const reply_info& reply);
    void RemoveReply(quint64 reply);
    void AddReplyLike(quint64 reply, quint64 user);
    void RemoveReplyLike(quint64 reply, quint64 user);
    void ShowMoreReplies();
    bool HasHiddenRows() const;

    // The widget of a shown row (made now if its turn has not come yet); null for a hidden row.
    DetailReplyItemWidget* ReplyWidget(quint64 reply);
    int RowOfReply(quint64 reply) const;
    reply_info* ReplyInfo(quint64 reply);

    void HighlightKeyword(const QString& keyword);
    QRect FindNext(const QString& text, int& row);
    void ClearCurrentMatch();
    void ClearSearchHighlight();

    void HideReplyInput();
    void CloseReplyInput();
    void Clear();
    bool IsReplyInputBusy() const;
    bool HasUnsentReply() const;

    DetailReplyInput* GetReplyInput() const { return replyInput_; }
    int FirstVisibleRow() const { return firstVisibleRow_; }
    // Sum of the shown rows' heights, as the list's fixed height.
    void FitHeight();

signals:
    void sig_DeleteButtonClicked(qulonglong replyIndex);
    void sig_ModificationButtonClicked(reply_info& replyInfo);
    void sig_TagClicked(TagRange tag);
    void sig_AddedReply(qulonglong reply, bool scroll);
    void sig_saveCloudFils(QVector<file_info>& files);
    void sig_ShowImageViewer(QVector<file_info>& files);
    void sig_ShowLikeUsers(QList<people_info> likes);
    void sig_ReplyLikeChangeSelf(qulonglong reply, bool isLike);
    void sig_ReplyChangedSelf(reply_info replyInfo, bool isScroll);
    // A row's widget was made (a row shown for the first time, or made again): it holds no
    // pictures yet.
    void sig_RowWidgetMade(DetailReplyItemWidget* widget);

public slots:
    void OnContentsAnchorClicked(const QUrl& link);
    void OnTagOver(QPoint pt, TagRange tag);
    void OnTagClicked(TagRange tag);
    void OnSaveCloudFile(QVector<file_info>& files);
    void OnShowImageViewer(QVector<file_info>& files);
    void OnShowLikeUsers(QList<people_info> likes);
    void OnReplyLikeChangeSelf(qulonglong reply, bool isLike);
    void OnReplyChangedSelf(reply_info replyInfo, bool isScroll);
    void OnReplyButtonClicked(DetailReplyItemWidget* widget);
    void OnReplyCancelButtonClicked(DetailReplyItemWidget* widget);
    void OnAddedReply(qulonglong reply, bool scroll);
    void OnResizeItem(DetailReplyItemWidget* widget);

public:
    void OnGetFeedSummaryFinished(const get_feed_summary_Ret& ret);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DetailReplyItem* ItemAt(int row) const;
    DetailReplyItem* ItemOf(quint64 reply) const;
    void InsertReplyRow(int row, const reply_info& reply);
    DetailReplyItemWidget* MakeRowWidget(DetailReplyItem* item);
    void TakeRow(int row);
    void UpdateHiddenRows();
    void BuildSlice();
    int FirstShownRow() const;
    bool HasChildren(quint64 reply) const;
    bool ConfirmDropUnsent();
    bool InputSitsIn(const DetailReplyItem* item) const;

    FeedDetailView* detailView_ = nullptr;
    FeedHost* host_ = nullptr;
    quint64 summaryFeedId_ = 0;
    QString summaryText_;
    Holvikapi api_;
    bool summaryPending_ = false;
    QPoint pressPos_;
    quint64 team_ = 0;
    quint64 feedGroup_ = 0;
    QString groupName_;
    quint64 feed_ = 0;
    bool replyDisabled_ = false;
    int firstVisibleRow_;
    bool searchMode_ = false;
    // FitHeight lays the rows out, which resizes them and brings their resize reports back: those
    // ask for one more pass instead of a nested one.
    bool fitting_ = false;
    bool fitAgain_ = false;
    // SetReplies defers the widgets of shown rows to BuildSlice while this is on.
    bool buildInSlices_ = false;
    bool deferBuild_ = false;
    QTimer* sliceTimer_ = nullptr;
    // The search keyword the rows mark, also on rows shown later.
    QString keyword_;
    // One entry per row: the row, whose widget exists once it has been shown.
    QMap<qulonglong, DetailReplyItem*> replyWidgets_;
    DetailReplyInput* replyInput_ = nullptr;
};
