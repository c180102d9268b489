#pragma once

// The list of every feed page (news feed, user page, feed-group page, team page). It owns its
// FeedListModel and FeedListItemDelegate and only views: it scrolls, hit-tests the parts the
// delegate lays out, sets the pointing hand over what is clickable, shows tooltips and emits one
// signal per clickable part; the pages act on them.
//
// Post numbers in bodies ("#42") show the post's summary as a tooltip when the pointer rests on
// them: one request at a time on the view's own client object, the last answer kept for its post
// (a refusal is asked again next time). Other people's texts are shown as plain text; links
// become sig_WebLinkURLClicked on a click only (the page opens them under the link policy).
//
// 500 ms after scrolling, resizing or StartScrollTimer the visible rows are reported
// (sig_ScrollVisibleIndex), and sig_VerticalScrollEnd follows within 100 px of the bottom; a
// running report is never pushed back. What only the top bar or the main window can do goes
// through the FeedHost set with SetHost. GUI thread.

#include "app/TagRange.h"

#include <QtWidgets/QListView>

class FeedHost;
class FeedListItemDelegate;
class FeedListModel;
class Holvikapi;
struct FeedRow;
struct get_feed_summary_Ret;

class FeedListView : public QListView
{
    Q_OBJECT

public:
    explicit FeedListView(QWidget* parent = nullptr);
    ~FeedListView() override;

    FeedListModel* Model() const { return model_; }
    FeedListItemDelegate* Delegate() const { return delegate_; }
    void SetHost(FeedHost* host) { host_ = host; }
    FeedHost* Host() const { return host_; }

    // The last fresh load returned no posts: a user page shows its notice under the header card;
    // a group or team page shows a link (the first post, a feed group) below its rows unless its
    // guide card's button offers the same.
    void SetEmpty(bool empty);
    bool IsEmpty() const { return showEmptyText_; }
    // The news feed: posts of feed groups whose new-post alert is off take no space while the
    // user's setting asks so (read once per layout).
    void SetNewsFeedMode(bool on);
    bool HidesMutedRows() const { return hideMutedGroups_ && hideSettingOn_; }
    // The pointer in the viewport while it is over the list; outside every row otherwise.
    QPoint HoverPos() const { return hoverPos_; }

    void StartScrollTimer();
    // A report of the visible rows is due (its wait runs).
    bool IsScrollTimerPending() const { return scrollTimerId_ != 0; }
    // The mention or post number of a post body under a point of the viewport; kind 0 when none.
    TagRange TagAt(const QPoint& point) const;
    // True when the point lies on a link of a post body; url is its target.
    bool LinkAt(const QPoint& point, QString& url) const;
    // Kinds 2 to 6 are the footer, guide and header rows; every other kind is a post.
    static bool IsPostKind(int kind);

signals:
    void sig_ItemClicked(QModelIndex index);
    void sig_ScrollVisibleIndex(QModelIndex firstIndex, QModelIndex lastIndex);
    void sig_VerticalScrollEnd();
    void sig_feed_clicked(QModelIndex index, bool scrollBottom);
    void sig_UserProfileClicked(QModelIndex index);
    void sig_FeedGroupClicked(QModelIndex index);
    void sig_LikeIconClicked(QModelIndex index);
    void sig_WatchIconClicked(QModelIndex index);
    void sig_DeleteFeedClicked(QModelIndex index);
    void sig_FeedNumberClicked(QModelIndex index);
    void sig_TagClicked(qulonglong team, TagRange tag);
    void sig_WebLinkURLClicked(QString url);
    void sig_GroupMemberClicked();
    void sig_GroupFilesClicked();
    void sig_GroupConfigClicked();
    void sig_GroupFavoriteClicked();

public slots:
    void OnItemClicked(const QModelIndex& index);
    void OnItemDoubleClicked(const QModelIndex& index);
    void doItemsLayout() override;

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void OnGroupHeaderClicked(const QModelIndex& index, const QPoint& pos);
    void UpdateGroupHeaderCursor(const QModelIndex& index, const QPoint& pos);
    void OnTeamHeaderClicked(const QModelIndex& index, const QPoint& pos);
    void OnPostClicked(const QModelIndex& index, const FeedRow& row, const QPoint& pos);
    bool IsPostPartClickable(const QModelIndex& index, const QPoint& pos) const;
    void UpdatePostToolTip(const QModelIndex& index, const QPoint& pos);
    void ShowSummary(quint64 feed, const QPoint& pos);
    void OnGetFeedSummaryFinished(const get_feed_summary_Ret& ret);
    void ShowToolTipAt(const QPoint& pos, const QString& text);
    FeedRow* PostAt(const QPoint& point, QModelIndex* index = nullptr) const;
    void ReadHideSetting();
    // The empty state's link: the bottom of the lowest row or card widget in the viewport, and
    // whether a guide card's button already offers what the link would.
    int RowsBottom() const;
    bool GuideOffersEmptyLinkAction() const;

    FeedListModel* model_;
    FeedListItemDelegate* delegate_;
    Holvikapi* api_;
    FeedHost* host_ = nullptr;
    int scrollTimerId_ = 0;
    quint64 summaryFeedId_ = 0;
    QString summaryText_;
    bool summaryPending_ = false;
    QPixmap emptyPixmap_;
    QRect emptyLinkRect_;
    bool emptyLinkPressed_ = false;
    bool showEmptyText_ = false;
    bool hideMutedGroups_ = false;
    bool hideSettingOn_ = false;
    QPoint hoverPos_{-1, -1};
    QPoint clickPos_{-1, -1};
};
