#pragma once

// The base of the feed pages (news feed, a team's page, a feed group's page, a user's page): a
// 40-pixel title bar that each page paints, above a FeedListView whose FeedListModel holds the
// page's rows. The page owns its library object (its answers die with it) and a busy cursor guard
// that runs while a first page or a like of the page is on its way.
//
// Paging, the same for every page: 10 posts a request, direction 0 the first page, 1 the posts
// older than the last listed one, 2 the posts newer than the first; filecount 20, filetype
// "media". One request per direction is on its way at a time; while a first page loads, older and
// newer pages are not asked for. An answer is taken only when it answers the request this page
// has on its way for that direction (same anchor, same target), so an answer for an earlier team
// or an earlier first page is dropped. Older pages skip posts already listed; newer posts are
// inserted above the first post, the newest ending on top.
//
// Rows that become visible (the list reports them 500 ms after scrolling stopped) get their
// authors' pictures and their image thumbnails; the ranges are queued as row numbers.
//
// The post actions (like, watch, delete, open, copy the number, tags and links) are the page's
// slots (CustomFeedWidgetActions.cpp). Questions are asked from the click slot, and the row is
// looked up again by post number afterwards; result boxes are shown after the answer's callback
// returned. What only the top bar or the main window can do goes through the FeedHost; what the
// feed tab does for all its pages goes out as sig_ReloadFeedRow and sig_FeedDeleted. GUI thread.

#include "app/TagRange.h"
#include "app/WaitCursor.h"
#include "feed/list/Feed.h"

#include <QtCore/QModelIndex>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <memory>

class FeedHost;
class FeedListModel;
class FeedListView;
class Holvikapi;
class QVBoxLayout;
struct FeedRow;
struct delete_feed_Ret;
struct delete_feed_like_Ret;
struct get_feeds_Arg;
struct get_feeds_Ret;
struct get_thumb_file_Ret;
struct post_feed_like_Ret;
struct put_feed_watch_Ret;

class CustomFeedWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 10;
    static constexpr int kFileCount = 20;

    explicit CustomFeedWidget(QWidget* parent = nullptr);
    ~CustomFeedWidget() override;

    // The host of the page and of its list; not owned.
    void SetHost(FeedHost* host);
    FeedHost* Host() const { return host_; }
    FeedListView* List() const { return feedList_; }
    FeedListModel* Model() const;
    QWidget* TitleWidget() const { return titleWidget_; }
    Holvikapi* Api() const { return api_.get(); }

    // A first page or a like of this page is on its way.
    bool IsBusy() const;
    FeedRow* FindFeed(quint64 feed) const;
    bool RemoveFeedRow(quint64 feed);
    // Replaces the listed post's record; rebuildDocument lays the body out again, recut cuts a
    // full body to the row preview first.
    void UpdateFeed(const Feed* feed, bool rebuildDocument, bool recut);
    void EventNewLike(quint64 feed, quint64 user);
    void EventCancelLike(quint64 feed, quint64 user);
    void EventNewReply(quint64 feed);
    void SetReplyCount(quint64 feed, int count);
    // Renames the feed group in its rows.
    void SetGroupName(quint64 feedGroup, const QString& name);
    void RemoveFeedGroupFeeds(quint64 feedGroup);
    void RemoveTeamFeeds(quint64 team);
    // In a list without posts: a guide row with its card.
    void ShowGuideCard(int kind, quint64 team);
    // The feed tab's group list holds a feed group of the team.
    bool HasTeamFeedGroups(quint64 team) const;
    void RestartScrollTimer();
    void ScrollToTop();
    void FocusList();
    void ApplyScrollBarStyle();

    virtual void LoadCurrentFeeds() = 0;
    virtual void LoadRecentFeeds() = 0;
    virtual void LoadPastFeeds() = 0;
    // Prepares the page for its target and loads it; false when nothing could be asked for.
    virtual bool Refresh() = 0;
    // Test seam: how often the whole list was asked to repaint (OnRepaintFeedList).
    int ListRepaintCount() const { return listRepaints_; }

signals:
    // For every page of the feed tab: fetch the post again (and the detail view when it shows it).
    void sig_ReloadFeedRow(quint64 feed, bool reloadDetail);
    // A post this page deleted on the service; a copy of its record.
    void sig_FeedDeleted(Feed feed);

public slots:
    void OnRepaintFeedList();
    void OnFeedClicked(QModelIndex index, bool scrollBottom);
    void OnUserProfileImgClickedOnFeedList(QModelIndex index);
    void OnFeedTagClicked(qulonglong team, TagRange tag);
    void OnWebLinkClicked(QString url);
    void OnFeedLikeIconClicked(QModelIndex index);
    void OnFeedWatchIconClicked(QModelIndex index);
    void OnFeedDeleteIconClicked(QModelIndex index);
    void OnFeedNumberClicked(QModelIndex index);
    void OnFeedGroupNameClicked(QModelIndex index);
    void OnScrollingVisibleIndex(QModelIndex firstIndex, QModelIndex lastIndex);
    void OnFeedListScrollEnd();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The page's target in a request (team, feed group or user); the news feed has none.
    virtual void FillTarget(get_feeds_Arg& arg) const;
    // Rows above the posts (a header card); none by default.
    virtual void AddHeaderRow() {}
    // A first page came back without posts; the model is empty. False: the page handed itself
    // over (nothing more is shown).
    virtual bool ShowEmptyFirstPage() = 0;
    // Posts of an answer were listed: after a first page the page covers its parent.
    virtual void OnPostsListed(int direction);
    // The guide card of a page left without posts; none by default.
    virtual void ShowGuide() {}
    // Paints the title bar (the filter on titleWidget_ calls it); a white bar by default.
    virtual void PaintTitleBar() { PaintTitle(QString(), false, false); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Drops a deleted post's row; a page left without posts gets its header row and guide again.
    void DropFeed(quint64 feed);
    // A successful answer to the request on its way in its direction: lists its posts, or shows
    // the end of the list or the empty page.
    virtual void ListFeeds(const get_feeds_Ret& ret);
    // A failed answer to the request on its way in its direction; nothing by default.
    virtual void FeedsFailed(const get_feeds_Ret& ret) { Q_UNUSED(ret); }

    // The paging protocol (see above) for the pages' Load operations.
    void LoadFirstPage();
    void LoadOlderPage();
    void LoadNewerPage();
    // Paints a title bar: white, the text at 10 px from the left, the bottom line.
    void PaintTitle(const QString& text, bool elide, bool withLine);

    // The busy cursor runs while any reason is on: a first page, a like, a record the page asked
    // for (a group's record, a colleague's record).
    enum BusyReason { kLoadingBusy = 1, kLikeBusy = 2, kRecordBusy = 4 };
    void SetBusy(BusyReason reason, bool on);

    bool firstShow_ = true;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* titleWidget_ = nullptr;
    FeedListView* feedList_ = nullptr;
    WaitCursor busyCursor_{true};
    QPixmap thumbPlaceholder_;
    QPixmap teamLabelPixmap_;

private:
    // The request on its way in one direction.
    struct PageRequest
    {
        bool active = false;
        quint64 anchor = 0;
        quint64 team = 0;
        quint64 group = 0;
        quint64 user = 0;
    };

    // Sends get_feeds; true when it was sent or the same request is already on its way.
    bool RequestFeeds(int direction, quint64 anchor);
    void OnFeeds(const get_feeds_Ret& ret);
    void HandleRange(int first, int last);
    void RequestThumbnails(const FeedRow& row);
    void OnThumbFile(const get_thumb_file_Ret& ret);
    void StoreThumb(const QString& key, QImage image);
    void RelayoutAndRepaint();
    // The row of an action slot: null for an invalid index, a missing row, or (unless anyRow) a
    // row that is no post.
    FeedRow* ActionRow(const QModelIndex& index, bool anyRow) const;
    void SendWatch(quint64 feed, bool watch);
    void OnFeedLiked(const post_feed_like_Ret& ret);
    void OnFeedUnliked(const delete_feed_like_Ret& ret);
    void OnLikeAnswer(int result, quint64 feed);
    void OnWatchChanged(const put_feed_watch_Ret& ret);
    void OnFeedRemoved(const delete_feed_Ret& ret);

    std::unique_ptr<Holvikapi> api_;
    FeedHost* host_ = nullptr;
    int busyReasons_ = 0;
    PageRequest requests_[3];
    bool recentAgain_ = false;
    QVector<QPair<int, int>> pendingRanges_;
    bool handlingRanges_ = false;
    int listRepaints_ = 0;
    QSet<QString> thumbsInFlight_;
    bool inFeedClick_ = false;
    bool inLikeClick_ = false;
    bool inWatchClick_ = false;
};
