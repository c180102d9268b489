/*
 * Shows a FeedListModel through a FeedListItemDelegate and turns mouse, keyboard and scroll input
 * into signals or host calls. A click is routed by row kind to the group header, team header or
 * post handler. Each handler tests the delegate's part rectangles in a fixed order, and the first
 * hit wins. Mouse movement repeats those tests to set the cursor and tool tips. Tag hover may
 * fetch a post summary through Holvikapi, and one result is cached. A coarse timer started by
 * scrolling or resizing reports the visible rows and nearness to the bottom. paintEvent draws the
 * background and the empty-page picture or link, and stores the link's area in emptyLinkRect_ for
 * the press and release handlers.
 */
#include "feed/list/FeedListView.h"

#include "api/ApiCallTo.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "feed/list/FeedHost.h"
#include "feed/list/FeedListGuideItemWidget.h"
#include "feed/list/FeedListItemDelegate.h"
#include "feed/list/FeedListModel.h"
#include "feed/list/FeedStyle.h"
#include "org/PostSummary.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

using namespace FeedStyle;

FeedListView::FeedListView(QWidget* parent)
    : QListView(parent),
      model_(new FeedListModel(this)),
      delegate_(nullptr),
      api_(new Holvikapi(this)),
      emptyPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_empty_feed.png")))
{
    // The model is created with this view as its parent and set before the delegate, so the
    // delegate is built against a view that already has its model.
    setModel(model_);
    delegate_ = new FeedListItemDelegate(this);
    setItemDelegate(delegate_);
    // Tracking is needed so mouseMoveEvent runs without a pressed button, for hover cursors and
    // tool tips.
    setMouseTracking(true);
    // Per-pixel scrolling keeps tall cards from jumping a whole row per step.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListView::clicked, this, &FeedListView::OnItemClicked);
    connect(this, &QListView::doubleClicked, this, &FeedListView::OnItemDoubleClicked);
    CommonUtil::SetScrollBarStyle(this);
}

FeedListView::~FeedListView() = default;

bool FeedListView::IsPostKind(int kind)
{
    // Kinds 2 to 6 are the footer, guide and header rows. Every other kind, 0 and 1 included,
    // counts as a post. For example, kind 1 gives true and kind 4 gives false.
    return kind < 2 || kind > 6;
}

void FeedListView::SetEmpty(bool empty)
{
    showEmptyText_ = empty;
    viewport()->update();
}

void FeedListView::SetNewsFeedMode(bool on)
{
    hideMutedGroups_ = on;
    ReadHideSetting();
}

void FeedListView::ReadHideSetting()
{
    const UserConfig* config = UserConfig::GetInstance();
    // The config getter is not const, hence the cast. The setting only applies while news-feed
    // mode is on.
    hideSettingOn_ = hideMutedGroups_ && config && const_cast<UserConfig*>(config)->HideNoNotiGroupsOnNewsFeed();
}

void FeedListView::doItemsLayout()
{
    // Rereads the setting before every layout, so a change to the config takes effect the next
    // time the rows are laid out.
    ReadHideSetting();
    QListView::doItemsLayout();
}

void FeedListView::StartScrollTimer()
{
    // A running timer is not restarted, so it fires kScrollStopMs after the first scroll since its
    // last firing, even if scrolling goes on.
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(kScrollStopMs, Qt::CoarseTimer);
}

void FeedListView::timerEvent(QTimerEvent* event)
{
    // The zero check keeps timer events with any other id away from this handler.
    if (event->timerId() == scrollTimerId_ && scrollTimerId_ != 0) {
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        // Probes just inside the top and bottom edges. Either index is invalid when no row lies at
        // that point, for example below a short list.
        const QModelIndex first = indexAt(QPoint(1, 1));
        const QModelIndex last = indexAt(QPoint(1, viewport()->rect().bottom() - 1));
        emit sig_ScrollVisibleIndex(first, last);
        const QScrollBar* bar = verticalScrollBar();
        // Compares the distance to the bottom with kScrollEndDistance. For example, with maximum
        // 5000 and value 4900 the distance is 100.
        if (bar->maximum() - bar->value() <= kScrollEndDistance)
            emit sig_VerticalScrollEnd();
    }
    QListView::timerEvent(event);
}

void FeedListView::scrollContentsBy(int dx, int dy)
{
    // Zero shifts do not start the timer.
    QListView::scrollContentsBy(dx, dy);
    if (dx != 0 || dy != 0)
        StartScrollTimer();
}

void FeedListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    const int middle = rect().width() / 2;
    const QModelIndex first = indexAt(QPoint(middle, 5));
    const QModelIndex last = indexAt(QPoint(middle, rect().height() - 5));
    if (first.isValid() && last.isValid())
        dataChanged(first, last);
    // After a resize, the visible range and nearness to the end are reported as after a scroll.
    StartScrollTimer();
}

FeedRow* FeedListView::PostAt(const QPoint& point, QModelIndex* index) const
{
    const QModelIndex at = indexAt(point);
    FeedRow* row = model_->GetRow(at);
    // Footer, guide and header rows and rows without a post number are never treated as posts.
    if (!row || !IsPostKind(row->kind) || row->feed == 0)
        return nullptr;
    if (index)
        *index = at;
    return row;
}

TagRange FeedListView::TagAt(const QPoint& point) const
{
    QModelIndex index;
    const FeedRow* row = PostAt(point, &index);
    if (!row || !row->document)
        return TagRange();
    const QRect body = delegate_->BodyRect(delegate_->CardRect(index), index);
    if (!body.contains(point))
        return TagRange();
    // The content's markup only tells whether there is any; the ranges are the document's, the
    // same ones that are painted, so that a tag after an emoji picture is found too.
    QString shown;
    QVector<TagRange> parsed;
    // The parsed text is discarded. A body without markup returns before the hit test.
    CommonUtil::ParseMarkup(row->content, row->taguser_ids, shown, parsed);
    if (parsed.isEmpty())
        return TagRange();
    // ExactHit returns -1 when the point is not on a character, which gives no tag.
    const int position = row->document->documentLayout()->hitTest(point - body.topLeft(), Qt::ExactHit);
    if (position < 0)
        return TagRange();
    for (const TagRange& range : row->tagRanges) {
        // Both ends of the range are inclusive, so a position equal to range.end still matches.
        if (range.start <= position && position <= range.end)
            return range;
    }
    return TagRange();
}

bool FeedListView::LinkAt(const QPoint& point, QString& url) const
{
    QModelIndex index;
    const FeedRow* row = PostAt(point, &index);
    if (!row || !row->document)
        return false;
    const QRect body = delegate_->BodyRect(delegate_->CardRect(index), index);
    if (!body.contains(point))
        return false;
    // The point is moved into document coordinates by subtracting the body's top-left corner, the
    // same origin as in TagAt.
    return CommonUtil::HrefAtPoint(row->document, point - body.topLeft(), url);
}

void FeedListView::OnItemDoubleClicked(const QModelIndex& index)
{
    emit sig_feed_clicked(index, false);
}

void FeedListView::OnItemClicked(const QModelIndex& index)
{
    const FeedRow* row = model_->GetRow(index);
    if (!row)
        return;
    // The clicked signal carries no position, so the point stored by mouseReleaseEvent or
    // mouseDoubleClickEvent before calling the base class is used.
    const QPoint pos = clickPos_;
    if (row->kind == 5)
        OnGroupHeaderClicked(index, pos);
    else if (row->kind == 6)
        OnTeamHeaderClicked(index, pos);
    else if (row->feed != 0 && IsPostKind(row->kind))
        OnPostClicked(index, *row, pos);
}

void FeedListView::OnGroupHeaderClicked(const QModelIndex& index, const QPoint& pos)
{
    const QRect rect = visualRect(index);
    // The buttons are tested in this order, and only the first rectangle that contains the point
    // emits.
    if (delegate_->GroupMembersRect(rect, index).contains(pos))
        emit sig_GroupMemberClicked();
    else if (delegate_->GroupFilesRect(rect, index).contains(pos))
        emit sig_GroupFilesClicked();
    else if (delegate_->GroupConfigRect(rect, index).contains(pos))
        emit sig_GroupConfigClicked();
    else if (delegate_->GroupFavoriteRect(rect, index).contains(pos))
        emit sig_GroupFavoriteClicked();
}

void FeedListView::OnTeamHeaderClicked(const QModelIndex& index, const QPoint& pos)
{
    const FeedRow* row = model_->GetRow(index);
    // Without a host, or off the invite button, a click on a team header does nothing.
    if (row && host_ && delegate_->TeamInviteRect(visualRect(index), index).contains(pos))
        host_->ShowTeamInviteView(row->team);
}

void FeedListView::OnPostClicked(const QModelIndex& index, const FeedRow& row, const QPoint& pos)
{
    const QRect card = delegate_->CardRect(index);
    // The order below is the click priority: profile, group name, like, number, tags, links, more
    // or files, reply, watch, delete. A point inside several rectangles goes to the earliest.
    if (delegate_->PhotoRect(card, index).contains(pos) || delegate_->NameRect(card, index).contains(pos)) {
        emit sig_UserProfileClicked(index);
        return;
    }
    if (delegate_->GroupNameRect(card, index).contains(pos)) {
        emit sig_FeedGroupClicked(index);
        return;
    }
    if (delegate_->LikeRect(card, index).contains(pos)) {
        emit sig_LikeIconClicked(index);
        return;
    }
    if (delegate_->NumberRect(card, index).contains(pos)) {
        emit sig_FeedNumberClicked(index);
        return;
    }
    for (const TagRange& range : delegate_->TagRangesAt(card, index)) {
        if (CommonUtil::AnyRectContains(range.rects, pos)) {
            emit sig_TagClicked(row.team, range);
            return;
        }
    }
    QString url;
    if (LinkAt(pos, url)) {
        // A hit on a link with an empty URL still consumes the click but emits nothing.
        if (!url.isEmpty())
            emit sig_WebLinkURLClicked(url);
        return;
    }
    if (delegate_->MoreRect(card, index).contains(pos) || delegate_->FilesRect(card, index).contains(pos)) {
        emit sig_feed_clicked(index, false);
        return;
    }
    if (delegate_->ReplyRect(card, index).contains(pos)) {
        emit sig_feed_clicked(index, true);
        return;
    }
    if (delegate_->WatchRect(card, index).contains(pos)) {
        emit sig_WatchIconClicked(index);
        return;
    }
    if (delegate_->DeleteRect(card, index).contains(pos))
        emit sig_DeleteFeedClicked(index);
}

void FeedListView::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    // The press is recorded only when it lands on no row, so a press on a row leaves the earlier
    // value.
    if (!indexAt(event->pos()).isValid())
        emptyLinkPressed_ = emptyLinkRect_.contains(event->pos());
}

void FeedListView::mouseReleaseEvent(QMouseEvent* event)
{
    // Stored before the base class emits clicked, since OnItemClicked reads it.
    clickPos_ = event->pos();
    QListView::mouseReleaseEvent(event);
    if (indexAt(event->pos()).isValid())
        return;
    const bool pressedHere = emptyLinkPressed_;
    emptyLinkPressed_ = false;
    // The link acts only when both the press and the release fell inside emptyLinkRect_. The flag
    // is cleared on every release that lands off a row.
    if (!pressedHere || !emptyLinkRect_.contains(event->pos()) || !host_)
        return;
    if (model_->FirstRowKind() == 5) {
        host_->ShowAddNewFeedDlg();
    } else {
        const FeedRow* first = model_->RowAt(0);
        // On a team page the first row's team is passed. For an empty model, 0 is passed.
        host_->ShowCreateFeedGroupDlg(first ? first->team : 0);
    }
}

void FeedListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A right-button double click is ignored and so does not open a post.
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    clickPos_ = event->pos();
    QListView::mouseDoubleClickEvent(event);
}

void FeedListView::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid())
        emit doubleClicked(currentIndex());
    QListView::keyPressEvent(event);
}

QModelIndex FeedListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex result = QListView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !result.isValid())
        return result;
    // Rows of very different heights: a page step never goes the wrong way.
    if (action == MovePageDown && result.row() < current.row()) {
        const QModelIndex below = model_->index(current.row() + 1, 0);
        return below.isValid() ? below : current;
    }
    if (action == MovePageUp && result.row() > current.row()) {
        const QModelIndex above = model_->index(current.row() - 1, 0);
        return above.isValid() ? above : current;
    }
    return result;
}

void FeedListView::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    // The hover point is moved off the viewport and the viewport is repainted when the pointer
    // leaves.
    hoverPos_ = QPoint(-1, -1);
    viewport()->update();
}

void FeedListView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    hoverPos_ = pos;
    const QModelIndex index = indexAt(pos);
    const FeedRow* row = model_->GetRow(index);
    if (!row) {
        // Off any row, the only clickable area is the empty-page link.
        viewport()->setCursor(emptyLinkRect_.contains(pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    if (row->kind == 5) {
        UpdateGroupHeaderCursor(index, pos);
        return;
    }
    if (row->kind == 6) {
        const bool onInvite = delegate_->TeamInviteRect(visualRect(index), index).contains(pos);
        viewport()->setCursor(onInvite ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update(visualRect(index));
        return;
    }
    // The footer, guide cards, header cards of other kinds and rows without a post number keep the
    // current cursor.
    if (row->feed == 0 || !IsPostKind(row->kind))
        return;
    viewport()->setCursor(IsPostPartClickable(index, pos) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    UpdatePostToolTip(index, pos);
    viewport()->update(visualRect(index));
}

void FeedListView::UpdateGroupHeaderCursor(const QModelIndex& index, const QPoint& pos)
{
    const QRect rect = visualRect(index);
    const bool onButton = delegate_->GroupMembersRect(rect, index).contains(pos) ||
                          delegate_->GroupConfigRect(rect, index).contains(pos) ||
                          delegate_->GroupFavoriteRect(rect, index).contains(pos) ||
                          delegate_->GroupFilesRect(rect, index).contains(pos);
    viewport()->setCursor(onButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->update(rect);
}

bool FeedListView::IsPostPartClickable(const QModelIndex& index, const QPoint& pos) const
{
    const QRect card = delegate_->CardRect(index);
    const QRect parts[] = {delegate_->PhotoRect(card, index),
                           delegate_->NameRect(card, index).adjusted(-2, -2, 2, 2),
                           delegate_->GroupNameRect(card, index).adjusted(-2, -2, 2, 2),
                           delegate_->MoreRect(card, index),
                           delegate_->FilesRect(card, index),
                           delegate_->LikeRect(card, index),
                           delegate_->ReplyRect(card, index),
                           delegate_->NumberRect(card, index),
                           delegate_->WatchRect(card, index),
                           delegate_->DeleteRect(card, index)};
    for (const QRect& part : parts) {
        // Invalid rectangles are skipped, so they never count as containing the point.
        if (part.isValid() && part.contains(pos))
            return true;
    }
    for (const TagRange& range : delegate_->TagRangesAt(card, index)) {
        if (CommonUtil::AnyRectContains(range.rects, pos))
            return true;
    }
    QString url;
    return LinkAt(pos, url);
}

void FeedListView::UpdatePostToolTip(const QModelIndex& index, const QPoint& pos)
{
    const QRect card = delegate_->CardRect(index);
    if (delegate_->NumberRect(card, index).contains(pos)) {
        ShowToolTipAt(pos, tr("Copy Feed number to clipboard"));
        return;
    }
    if (delegate_->WatchRect(card, index).contains(pos)) {
        ShowToolTipAt(pos, tr("Watch This Feed"));
        return;
    }
    for (const TagRange& range : delegate_->TagRangesAt(card, index)) {
        if (!CommonUtil::AnyRectContains(range.rects, pos))
            continue;
        // The delegate's rectangles tell that a tag is hovered. TagAt then gives the document
        // range, and only kind 3 with a nonzero id fetches a summary.
        const TagRange tag = TagAt(pos);
        if (tag.kind == 3 && tag.id != 0)
            ShowSummary(tag.id, pos);
        else
            QToolTip::hideText();
        return;
    }
    QToolTip::hideText();
}

void FeedListView::ShowToolTipAt(const QPoint& pos, const QString& text)
{
    CommonUtil::ShowToolTip(viewport()->mapToGlobal(pos), text);
}

void FeedListView::ShowSummary(quint64 feed, const QPoint& pos)
{
    // While a request is outstanding, further hovers are ignored rather than queued.
    if (summaryPending_)
        return;
    // Only the last kept summary is cached. Hovering the same post again shows it without a
    // request.
    if (feed == summaryFeedId_) {
        ShowToolTipAt(pos, summaryText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = feed;
    arg.mode = false;
    // The hover point travels with the request, so the answer is shown where the pointer was when
    // it was asked for.
    arg.pos = pos;
    summaryPending_ = true;
    summaryPending_ = ApiCallTo(api_, &Holvikapi::get_feed_summary, arg, this, &FeedListView::OnGetFeedSummaryFinished);
}

void FeedListView::OnGetFeedSummaryFinished(const get_feed_summary_Ret& ret)
{
    summaryPending_ = false;
    bool keep = false;
    const QString text = PostSummary::Text(ret, &keep, "FeedListView");
    if (text.isEmpty())
        return;
    // The answer is shown in either case, but only cached when keep is set.
    if (keep) {
        summaryFeedId_ = ret.arg.feed;
        summaryText_ = text;
    }
    ShowToolTipAt(ret.arg.pos, text);
}

int FeedListView::RowsBottom() const
{
    int bottom = 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        const QModelIndex index = model_->index(i, 0);
        // Scans every row, not just the visible ones, and takes the lowest bottom edge.
        bottom = qMax(bottom, visualRect(index).bottom() + 1);
        // A card widget may have grown before its row is laid out again.
        if (const QWidget* card = indexWidget(index))
            bottom = qMax(bottom, card->geometry().bottom() + 1);
    }
    return bottom;
}

bool FeedListView::GuideOffersEmptyLinkAction() const
{
    // The link writes a post on a group page and creates a feed group on a team page; a guide
    // card of kind 1 offers the first post, of kind 0 a feed group.
    const int sameKind = model_->FirstRowKind() == 5 ? 1 : 0;
    for (int i = 0; i < model_->rowCount(); ++i) {
        const FeedRow* row = model_->RowAt(i);
        if (!row || row->kind != 3)
            continue;
        // Guide rows have kind 3. Their card is the index widget, and a row without such a widget
        // is skipped.
        const auto* guide = qobject_cast<const FeedListGuideItemWidget*>(indexWidget(model_->index(i, 0)));
        if (guide && guide->Kind() == sameKind)
            return true;
    }
    return false;
}

void FeedListView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ListBackground());
        if (showEmptyText_) {
            QRect area = viewport()->rect();
            if (model_->HasHeaderCard())
                area.setTop(area.top() + DpiUtil::Scale(kEmptyBelowHeader));
            if (model_->FirstRowKind() == 4) {
                // For example, with an area from 0 to 599, a 64-pixel picture and a scale of 1,
                // the top is 299 - 128 - 30 = 141.
                const QRect picture(area.center().x() - emptyPixmap_.width() / 2,
                                    (area.top() + area.bottom()) / 2 - 2 * emptyPixmap_.height() - DpiUtil::Scale(30),
                                    emptyPixmap_.width(), emptyPixmap_.height());
                painter.drawPixmap(picture.topLeft(), emptyPixmap_);
                // The text starts 20 scaled pixels below the picture's bottom. In the example
                // above that is 204 + 20 = 224.
                const QRect text(QPoint(area.left() + DpiUtil::Scale(20), picture.bottom() + DpiUtil::Scale(20)),
                                 QPoint(area.right() - DpiUtil::Scale(20), area.bottom()));
                CommonUtil::DrawText(&painter, text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere,
                                     tr("There is no articles."), kEmptyTextPointSize, false, EmptyTextColor());
                // The user page shows no link, so the hit area is emptied.
                emptyLinkRect_ = QRect();
            } else if (model_->FirstRowKind() == 5 || model_->FirstRowKind() == 6) {
                // An empty group page offers its first post, an empty team page a group to write in
                // (the press and release above open them), unless the guide card's button does
                // the same already.
                emptyLinkRect_ = QRect();
                if (!GuideOffersEmptyLinkAction()) {
                    const QString link = model_->FirstRowKind() == 5 ? tr("Write the first post.")
                                                                     : tr("Create a feed group.");
                    const int side = DpiUtil::Scale(20);
                    // Below the last row (the header card, and the guide card a real page adds
                    // under it), so that nothing covers the link.
                    const int top = qMax(area.top(), RowsBottom());
                    const QRect line(area.left() + side, top + DpiUtil::Scale(kEmptyLinkTop),
                                     qMax(0, area.width() - 2 * side), DpiUtil::Scale(kEmptyLinkHeight));
                    // The rectangle that DrawText returns becomes the area that mouse press, move
                    // and release test.
                    emptyLinkRect_ = CommonUtil::DrawText(&painter, line, Qt::AlignHCenter | Qt::AlignTop, link,
                                                          kEmptyTextPointSize, true, EmptyLinkColor(), true, true);
                }
            }
        } else {
            // When the empty-page state is off, the link area is cleared, so stale clicks and
            // hover cursors stop.
            emptyLinkRect_ = QRect();
        }
    }
    QListView::paintEvent(event);
}
