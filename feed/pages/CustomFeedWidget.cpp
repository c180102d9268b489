/*
 * Runs one feed page: a title bar that this widget paints through an event filter, above a
 * FeedListView whose click and scroll signals come back to its handlers. Posts arrive in pages
 * from get_feeds in three directions (0 the first page, 1 older posts below the last row, 2 newer
 * posts above the first). Each direction tracks at most one request, and an answer that no longer
 * matches it is dropped. Rows reported visible after a scroll stop get their authors' pictures and
 * their media thumbnails fetched into PixPool, and a thumbnail is not asked for again while it is
 * in flight. Live events edit rows in place and relayout the list, and a page left with no posts
 * shows its header and guide.
 */
#include "feed/pages/CustomFeedWidget.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListGuideItemWidget.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedListView.h"
#include "feed/list/FeedStyle.h"
#include "image/PixPool.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

using namespace FeedStyle;

CustomFeedWidget::CustomFeedWidget(QWidget* parent)
    : QWidget(parent),
      thumbPlaceholder_(kMediaThumbSize, kMediaThumbSize),
      teamLabelPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"))),
      api_(new Holvikapi)
{
    // The placeholder is a 300-pixel square filled once; it is stored for every thumbnail that has
    // no picture of its own.
    thumbPlaceholder_.fill(ThumbPlaceholderColor());
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CustomFeedWidget"));
    resize(kPageWidth, kPageHeight);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    titleWidget_ = new QWidget(this);
    titleWidget_->setObjectName(QStringLiteral("titleWidget_"));
    QSizePolicy titlePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    titlePolicy.setHeightForWidth(titleWidget_->sizePolicy().hasHeightForWidth());
    titleWidget_->setSizePolicy(titlePolicy);
    titleWidget_->setMinimumSize(0, kTitleHeight);
    titleWidget_->setMaximumSize(QWIDGETSIZE_MAX, kTitleHeight);
    titleWidget_->setStyleSheet(FillSheet(QStringLiteral("QWidget#infoWidget_"), PageTitleColor()));
    CommonUtil::SetWidgetFont(titleWidget_, kTitleFontPointSize, true, true);
    // Paint events of the title bar reach eventFilter through this filter, and PaintTitleBar draws
    // the bar.
    titleWidget_->installEventFilter(this);
    verticalLayout->addWidget(titleWidget_);
    feedList_ = new FeedListView(this);
    feedList_->setObjectName(QStringLiteral("feedList_"));
    feedList_->setMinimumSize(0, 0);
    // Mouse tracking lets the list get move events without a pressed button, which its hover
    // cursor and tooltips need.
    feedList_->setMouseTracking(true);
    feedList_->setFrameShape(QFrame::NoFrame);
    feedList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    feedList_->setAutoScroll(true);
    feedList_->setEditTriggers(QAbstractItemView::DoubleClicked);
    feedList_->setSelectionMode(QAbstractItemView::SingleSelection);
    feedList_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalLayout->addWidget(feedList_);
    QMetaObject::connectSlotsByName(this);

    connect(feedList_, &FeedListView::sig_feed_clicked, this, &CustomFeedWidget::OnFeedClicked);
    connect(feedList_, &FeedListView::sig_UserProfileClicked, this,
            &CustomFeedWidget::OnUserProfileImgClickedOnFeedList);
    connect(feedList_, &FeedListView::sig_LikeIconClicked, this, &CustomFeedWidget::OnFeedLikeIconClicked);
    connect(feedList_, &FeedListView::sig_WatchIconClicked, this, &CustomFeedWidget::OnFeedWatchIconClicked);
    connect(feedList_, &FeedListView::sig_DeleteFeedClicked, this, &CustomFeedWidget::OnFeedDeleteIconClicked);
    connect(feedList_, &FeedListView::sig_TagClicked, this, &CustomFeedWidget::OnFeedTagClicked);
    connect(feedList_, &FeedListView::sig_WebLinkURLClicked, this, &CustomFeedWidget::OnWebLinkClicked);
    connect(feedList_, &FeedListView::sig_FeedNumberClicked, this, &CustomFeedWidget::OnFeedNumberClicked);
    connect(feedList_, &FeedListView::sig_FeedGroupClicked, this, &CustomFeedWidget::OnFeedGroupNameClicked);
    connect(feedList_, &FeedListView::sig_ScrollVisibleIndex, this, &CustomFeedWidget::OnScrollingVisibleIndex);
    connect(feedList_, &FeedListView::sig_VerticalScrollEnd, this, &CustomFeedWidget::OnFeedListScrollEnd);
}

CustomFeedWidget::~CustomFeedWidget()
{
    // The cursor is stopped only if it is still running, so a page destroyed mid-load does not
    // leave its busy cursor started.
    if (busyCursor_.IsStarted())
        busyCursor_.Stop();
}

void CustomFeedWidget::SetHost(FeedHost* host)
{
    host_ = host;
    feedList_->SetHost(host);
}

FeedListModel* CustomFeedWidget::Model() const
{
    return feedList_->Model();
}

bool CustomFeedWidget::IsBusy() const
{
    return busyCursor_.IsStarted();
}

// The cursor is this page's own: started once for any reason, stopped when the last one ends.
void CustomFeedWidget::SetBusy(BusyReason reason, bool on)
{
    const int before = busyReasons_;
    // Example: switching loading on with no other reason takes the mask from 0 to that bit and
    // starts the cursor. A second reason only adds a bit, and only clearing the last bit stops the
    // cursor. Clearing a bit that is already clear changes nothing.
    busyReasons_ = on ? (busyReasons_ | reason) : (busyReasons_ & ~reason);
    if (before == 0 && busyReasons_ != 0)
        busyCursor_.Start();
    else if (before != 0 && busyReasons_ == 0 && busyCursor_.IsStarted())
        busyCursor_.Stop();
}

// ---- Showing and closing ----

void CustomFeedWidget::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        // Cleared first: a page whose target could not be prepared loads nothing when shown again.
        firstShow_ = false;
        // When Refresh reports false, the page closes instead, and QWidget::showEvent is skipped.
        if (!Refresh()) {
            close();
            return;
        }
    }
    QWidget::showEvent(event);
}

void CustomFeedWidget::closeEvent(QCloseEvent* event)
{
    // While a modal child is open, the close is refused and tried again after kCloseAgainMs. This
    // repeats until CloseActiveModalChild finds nothing to close.
    if (CommonUtil::CloseActiveModalChild(this)) {
        event->ignore();
        QTimer::singleShot(kCloseAgainMs, this, &QWidget::close);
        return;
    }
    QWidget::closeEvent(event);
}

bool CustomFeedWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only the title bar's paint events are taken; returning true keeps the event from reaching
    // the title widget after PaintTitleBar has drawn it.
    if (watched != titleWidget_ || event->type() != QEvent::Paint)
        return QWidget::eventFilter(watched, event);
    PaintTitleBar();
    return true;
}

void CustomFeedWidget::OnPostsListed(int direction)
{
    // A first page makes the page fill its parent from the parent's top-left corner. Older and
    // newer pages leave the geometry alone.
    if (direction == 0 && parentWidget()) {
        move(0, 0);
        resize(parentWidget()->size());
    }
}

void CustomFeedWidget::DropFeed(quint64 feed)
{
    RemoveFeedRow(feed);
    // When the last post goes, the list is rebuilt with only the header row and the guide, and the
    // view's empty state follows. Otherwise the empty state is cleared.
    const bool none = Model()->HasNoFeeds();
    if (none) {
        Model()->Clear();
        AddHeaderRow();
        ShowGuide();
    }
    feedList_->SetEmpty(none);
}

void CustomFeedWidget::PaintTitle(const QString& text, bool elide, bool withLine)
{
    QPainter painter(titleWidget_);
    const QRect bar = titleWidget_->rect();
    painter.fillRect(bar, TitleBackground());
    // A null text paints only the background and the optional line. The text box starts
    // kTitleTextLeft in and is kTitleTextHeight tall, both scaled for the screen.
    if (!text.isNull()) {
        const QRect textRect(bar.left() + DpiUtil::Scale(kTitleTextLeft), bar.top(),
                             bar.width() - DpiUtil::Scale(kTitleTextLeft), DpiUtil::Scale(kTitleTextHeight));
        CommonUtil::DrawText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, text, kTitleTextPointSize, true,
                             TitleTextColor(), elide);
    }
    if (withLine) {
        painter.setPen(TitleLineColor());
        painter.drawLine(bar.left(), bar.bottom(), bar.right(), bar.bottom());
    }
}

// ---- Paging ----

void CustomFeedWidget::FillTarget(get_feeds_Arg&) const {}

bool CustomFeedWidget::RequestFeeds(int direction, quint64 anchor)
{
    get_feeds_Arg arg;
    arg.limit = kPageSize;
    arg.direction = direction;
    arg.feed = anchor;
    arg.filecount = kFileCount;
    arg.filetype = QStringLiteral("media");
    FillTarget(arg);
    PageRequest& request = requests_[direction];
    // While a direction's slot is active, a newer-posts call is only marked to run again and an
    // older-posts call returns true without sending. A first-page call also stays unsent when its
    // anchor and targets match; with a different target it sends a new request that replaces the
    // slot, so OnFeeds drops the earlier answer.
    if (request.active) {
        if (direction == 2)
            recentAgain_ = true;  // asked again once this one is answered
        const bool same = request.anchor == anchor && request.team == arg.team && request.group == arg.group &&
                          request.user == arg.user;
        if (direction != 0 || same)
            return true;
    }
    // A call that could not be started clears the slot, which also forgets any request it was
    // tracking. It returns false so the caller can end its busy state.
    if (!ApiCallTo(api_.get(), &Holvikapi::get_feeds, arg, this, &CustomFeedWidget::OnFeeds)) {
        request = PageRequest();
        return false;
    }
    // The anchor and targets are kept so that OnFeeds can match the answer against them.
    request.active = true;
    request.anchor = anchor;
    request.team = arg.team;
    request.group = arg.group;
    request.user = arg.user;
    return true;
}

void CustomFeedWidget::LoadFirstPage()
{
    SetBusy(kLoadingBusy, true);
    feedList_->SetEmpty(false);
    Model()->Clear();
    Model()->SetAtEnd(false);
    // Answers for the rows just dropped are of no use any more.
    requests_[1] = PageRequest();
    requests_[2] = PageRequest();
    recentAgain_ = false;
    // If the request could not even be started, the loading cursor taken above is released at
    // once; otherwise OnFeeds releases it.
    if (!RequestFeeds(0, 0))
        SetBusy(kLoadingBusy, false);
}

void CustomFeedWidget::LoadOlderPage()
{
    FeedListModel* model = Model();
    // No older page is asked for while busy, after an empty older answer has marked the end, or on
    // an empty list. The last post is the anchor, and with none nothing is sent.
    if (IsBusy() || model->IsAtEnd() || model->rowCount() == 0)
        return;
    if (const FeedRow* last = model->LastFeed())
        RequestFeeds(1, last->feed);
}

void CustomFeedWidget::LoadNewerPage()
{
    if (IsBusy())
        return;
    // Newer posts are asked for above the first post; with no post at all, LoadCurrentFeeds runs
    // instead.
    if (const FeedRow* first = Model()->FirstFeed())
        RequestFeeds(2, first->feed);
    else
        LoadCurrentFeeds();
}

void CustomFeedWidget::OnFeeds(const get_feeds_Ret& ret)
{
    const int direction = ret.arg.direction;
    // Directions outside 0–2 have no slot, so their answers are ignored.
    if (direction < 0 || direction > 2)
        return;
    PageRequest& request = requests_[direction];
    if (!request.active || request.anchor != ret.arg.feed || request.team != ret.arg.team ||
        request.group != ret.arg.group || request.user != ret.arg.user)
        return;  // answers a request this page no longer waits for
    // The slot is freed before the answer is used, so a request in this direction started from
    // here on is sent rather than folded into this one.
    request = PageRequest();
    // A failed first page clears the loading reason before FeedsFailed runs. The clear after it
    // then finds the bit already off and changes nothing.
    if (direction == 0 && ret.http_result != 0)
        SetBusy(kLoadingBusy, false);
    if (ret.http_result == 0)
        ListFeeds(ret);
    else
        FeedsFailed(ret);
    if (direction == 0)
        SetBusy(kLoadingBusy, false);
    // A newer-posts call that came in while one was in flight is made once now, through
    // LoadRecentFeeds.
    if (direction == 2 && recentAgain_) {
        recentAgain_ = false;
        LoadRecentFeeds();
    }
}

void CustomFeedWidget::ListFeeds(const get_feeds_Ret& ret)
{
    FeedListModel* model = Model();
    const int direction = ret.arg.direction;
    // An empty older page marks the list's end and repaints. An empty first page rebuilds the list
    // with only the header row, and shows the empty state only when ShowEmptyFirstPage agrees. An
    // empty newer page changes nothing.
    if (ret.feeds.isEmpty()) {
        if (direction == 1) {
            model->SetAtEnd(true);
            feedList_->viewport()->update();
        } else if (direction == 0) {
            model->Clear();
            AddHeaderRow();
            if (ShowEmptyFirstPage())
                feedList_->SetEmpty(true);
        }
        return;
    }
    feedList_->SetEmpty(false);
    QVector<Feed> feeds;
    feeds.reserve(ret.feeds.size());
    for (const feeds_info& info : ret.feeds) {
        // Older and newer pages skip posts the list already has. A first page replaces every row,
        // so nothing is skipped.
        if (direction == 0 || !model->FindFeed(info.feed))
            feeds.append(Feed(info));
    }
    if (direction == 0) {
        model->Clear();
        AddHeaderRow();
        model->AppendFeeds(feeds, true);
    } else if (direction == 1) {
        model->AppendFeeds(feeds, true);
    } else {
        // Newer posts go below the header card when there is one. Each is inserted at that same
        // index, so the last of the answer ends up highest: A, B, C in the answer show as C, B, A.
        const int top = model->HasHeaderCard() ? 1 : 0;
        for (const Feed& feed : qAsConst(feeds))
            model->InsertFeed(top, feed);
    }
    feedList_->doItemsLayout();
    // The scroll timer restarts only for first and newer pages, so their visible rows are reported
    // and get their pictures. Rows of an older page are reported when scrolling reaches them.
    if (direction != 1)
        RestartScrollTimer();
    OnPostsListed(direction);
}

void CustomFeedWidget::OnFeedListScrollEnd()
{
    LoadPastFeeds();
}

void CustomFeedWidget::OnRepaintFeedList()
{
    ++listRepaints_;
    feedList_->viewport()->update();
}

// ---- Pictures of the visible rows ----

void CustomFeedWidget::OnScrollingVisibleIndex(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // Nothing is fetched without a host, while signed out, or when the view had no first visible
    // row. An invalid last index means the rows run to the end of the model.
    if (!host_ || !host_->IsSignedIn() || !firstIndex.isValid())
        return;
    const int last = lastIndex.isValid() ? lastIndex.row() : Model()->rowCount() - 1;
    // Ranges are queued and drained by one loop. A report arriving while a range is being handled
    // is only queued, and the running loop handles it in order.
    pendingRanges_.append(qMakePair(firstIndex.row(), last));
    if (handlingRanges_)
        return;
    handlingRanges_ = true;
    while (!pendingRanges_.isEmpty()) {
        const QPair<int, int> range = pendingRanges_.takeFirst();
        HandleRange(range.first, range.second);
    }
    handlingRanges_ = false;
}

void CustomFeedWidget::HandleRange(int first, int last)
{
    PixPool* pool = PixPool::GetInstance();
    QVector<quint64> authors;
    // Each distinct author within the range is asked for once at the profile size. Rows for which
    // RowAt gives no record are skipped.
    for (int row = first; row <= last; ++row) {
        const FeedRow* feedRow = Model()->RowAt(row);
        if (!feedRow)
            continue;
        if (!authors.contains(feedRow->user)) {
            authors.append(feedRow->user);
            pool->RequestProfileThumb(api_.get(), feedRow->team, feedRow->user, kProfileThumbSize,
                                      feedList_->viewport());
        }
        RequestThumbnails(*feedRow);
    }
    feedList_->viewport()->update();
}

void CustomFeedWidget::RequestThumbnails(const FeedRow& row)
{
    for (const file_info& file : row.files) {
        // Only images (2) and videos (3) get thumbnails, and files whose owner is kAllOnesId get
        // none. The key is the thumbnail's address at size 300, and an empty, cached or in-flight
        // key is not asked for again.
        if (file.owner == kAllOnesId || (file.type != 2 && file.type != 3))
            continue;
        const QString key = PixPool::GetThumbUrl(file.thumbnail.host, file.thumbnail.path, 0, kMediaThumbSize);
        if (key.isEmpty() || PixPool::HasThumb(key) || thumbsInFlight_.contains(key))
            continue;
        // A file of size 0 gets the placeholder at once, without a request.
        if (file.size == 0) {
            PixPool::StorePixmap(key, thumbPlaceholder_, false, true);
            feedList_->viewport()->update();
            continue;
        }
        get_thumb_file_Arg arg;
        arg.request_url = key;
        arg.info = file;
        arg.widget = feedList_->viewport();
        // A key counts as in flight only once its call has started, so a call that failed to start
        // is tried again on the next report.
        if (ApiCallTo(api_.get(), &Holvikapi::get_thumb_file, arg, this, &CustomFeedWidget::OnThumbFile))
            thumbsInFlight_.insert(key);
    }
}

void CustomFeedWidget::OnThumbFile(const get_thumb_file_Ret& ret)
{
    const QString key = ret.arg.request_url;
    // A failed answer, or one larger than kMaxThumbBytes (8 MiB), is not decoded; StoreThumb
    // stores the placeholder for it.
    if (ret.http_result != 0 || ret.data.size() > kMaxThumbBytes) {
        StoreThumb(key, QImage());
        return;
    }
    // Decoded (and written to the disk cache) beside the GUI thread: the first pictures arrive
    // while the session's windows are being made.
    PixPool::DecodeAnswer(key, ret.data, this, [this, key](QImage image) { StoreThumb(key, std::move(image)); });
}

void CustomFeedWidget::StoreThumb(const QString& key, QImage image)
{
    // The key leaves the in-flight set whatever the result, and the picture or placeholder stored
    // under it makes later reports find it cached.
    thumbsInFlight_.remove(key);
    if (!image.isNull())
        PixPool::StorePixmap(key, QPixmap::fromImage(std::move(image)), false, true);
    else
        PixPool::StorePixmap(key, thumbPlaceholder_, false, true);  // asked again after a restart
    feedList_->viewport()->update();
}

// ---- Row updates ----

void CustomFeedWidget::RelayoutAndRepaint()
{
    feedList_->doItemsLayout();
    feedList_->viewport()->update();
}

FeedRow* CustomFeedWidget::FindFeed(quint64 feed) const
{
    return Model()->FindFeed(feed);
}

bool CustomFeedWidget::RemoveFeedRow(quint64 feed)
{
    const QModelIndex index = Model()->IndexOfFeed(feed);
    if (!index.isValid())
        return false;
    Model()->RemoveRow(index.row());
    return true;
}

void CustomFeedWidget::UpdateFeed(const Feed* feed, bool rebuildDocument, bool recut)
{
    if (!feed)
        return;
    const QModelIndex index = Model()->IndexOfFeed(feed->feed);
    FeedRow* row = Model()->GetRow(index);
    if (!row)
        return;
    // Only the Feed part of the row is overwritten. The FeedRow's own fields (document, tag
    // ranges, measured size) are not touched by this copy.
    static_cast<Feed&>(*row) = *feed;
    if (recut) {
        // len is taken in code points from the full body before content is replaced by its
        // preview, so a body holding one emoji has len 1 though it is two UTF-16 units. cut
        // records whether the preview dropped anything.
        row->len = row->content.toUcs4().size();
        QString preview;
        row->cut = FeedListItemDelegate::MakePreviewText(row->content, row->type, preview);
        row->content = preview;
    }
    if (rebuildDocument)
        Model()->RefreshFeed(*row);
    Model()->RowChanged(index.row());
    RelayoutAndRepaint();
}

void CustomFeedWidget::EventNewLike(quint64 feed, quint64 user)
{
    const QModelIndex index = Model()->IndexOfFeed(feed);
    FeedRow* row = Model()->GetRow(index);
    if (!row)
        return;
    // A like by someone else always adds one. The user's own like adds one only if the row was not
    // yet liked, so the same like reported twice counts once. Without a host, every like counts as
    // someone else's.
    const bool mine = host_ && user == host_->GetMyUserIndex();
    if (!mine || !row->liked) {
        ++row->likecount;
        if (mine)
            row->liked = true;
    }
    Model()->RowChanged(index.row());
    RelayoutAndRepaint();
}

void CustomFeedWidget::EventCancelLike(quint64 feed, quint64 user)
{
    const QModelIndex index = Model()->IndexOfFeed(feed);
    FeedRow* row = Model()->GetRow(index);
    if (!row)
        return;
    const bool mine = host_ && user == host_->GetMyUserIndex();
    // The user's own cancel subtracts only from a liked row, and the count never drops below zero.
    if (!mine || row->liked) {
        row->likecount = qMax(0, row->likecount - 1);
        if (mine)
            row->liked = false;
    }
    Model()->RowChanged(index.row());
    RelayoutAndRepaint();
}

void CustomFeedWidget::EventNewReply(quint64 feed)
{
    const QModelIndex index = Model()->IndexOfFeed(feed);
    if (FeedRow* row = Model()->GetRow(index)) {
        ++row->replycount;
        Model()->RowChanged(index.row());
        RelayoutAndRepaint();
    }
}

void CustomFeedWidget::SetReplyCount(quint64 feed, int count)
{
    const QModelIndex index = Model()->IndexOfFeed(feed);
    if (FeedRow* row = Model()->GetRow(index)) {
        row->replycount = count;
        Model()->RowChanged(index.row());
        RelayoutAndRepaint();
    }
}

void CustomFeedWidget::RemoveFeedGroupFeeds(quint64 feedGroup)
{
    // The index is looked up again after each removal because the rows below shift up; the loop
    // ends when no row of the group remains. A page left without posts reloads.
    for (QModelIndex index = Model()->IndexOfFeedGroup(feedGroup); index.isValid();
         index = Model()->IndexOfFeedGroup(feedGroup))
        Model()->RemoveRow(index.row());
    if (Model()->HasNoFeeds())
        LoadCurrentFeeds();
}

void CustomFeedWidget::RemoveTeamFeeds(quint64 team)
{
    for (QModelIndex index = Model()->IndexOfTeam(team); index.isValid(); index = Model()->IndexOfTeam(team))
        Model()->RemoveRow(index.row());
    if (Model()->HasNoFeeds())
        LoadCurrentFeeds();
}

void CustomFeedWidget::ShowGuideCard(int kind, quint64 team)
{
    // A guide goes only on a page with no posts. It is a row of kind 3 carrying the team, with a
    // FeedListGuideItemWidget set as that row's index widget.
    if (!Model()->HasNoFeeds())
        return;
    Feed guide;
    guide.kind = 3;
    guide.team = team;
    const QModelIndex index = Model()->AppendFeeds({guide}, false);
    auto* card = new FeedListGuideItemWidget(feedList_);
    card->SetHost(host_);
    card->SetKind(kind);
    card->SetTeam(team);
    // The connection is queued, so the relayout for a card whose height changed runs from the
    // event loop after the card's own change has finished.
    connect(card, &FeedListGuideItemWidget::sig_HeightChanged, feedList_, &FeedListView::doItemsLayout,
            Qt::QueuedConnection);
    feedList_->setIndexWidget(index, card);
    feedList_->doItemsLayout();
}

void CustomFeedWidget::SetGroupName(quint64 feedGroup, const QString& name)
{
    FeedListModel* model = Model();
    // Every row of the group is renamed, not only the first one.
    for (int i = 0; i < model->rowCount(); ++i) {
        FeedRow* row = model->RowAt(i);
        if (row && row->feedgroup == feedGroup) {
            row->groupname = name;
            model->RowChanged(i);
        }
    }
    feedList_->viewport()->update();
}

bool CustomFeedWidget::HasTeamFeedGroups(quint64 team) const
{
    if (!host_)
        return false;
    for (const feedgroups_info& group : host_->GetFeedGroupList()) {
        // Entries with feedgroup 0 do not count as groups.
        if (group.feedgroup != 0 && group.team == team)
            return true;
    }
    return false;
}

void CustomFeedWidget::RestartScrollTimer()
{
    // The view reports its visible rows after kScrollStopMs, which leads to
    // OnScrollingVisibleIndex and the rows' pictures.
    feedList_->StartScrollTimer();
}

void CustomFeedWidget::ScrollToTop()
{
    feedList_->scrollToTop();
}

void CustomFeedWidget::FocusList()
{
    feedList_->setFocus(Qt::OtherFocusReason);
}

void CustomFeedWidget::ApplyScrollBarStyle()
{
    CommonUtil::SetScrollBarStyle(feedList_);
}
