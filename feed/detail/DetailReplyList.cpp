/*
 * Keeps the replies of one post as list rows, found by reply id through replyWidgets_, and makes
 * each row's DetailReplyItemWidget only when the row is first shown. SetReplies, AddReply and
 * RemoveReply change the rows. UpdateHiddenRows then moves firstVisibleRow_, hides every row above
 * it and makes the missing widgets, either at once or later through sliceTimer_ and BuildSlice.
 * FitHeight then sets the list's fixed height to the sum of the shown rows. The single
 * DetailReplyInput moves into the row widget being answered and back to the list through
 * HideReplyInput. Clicks on a row's painted parts are resolved in mouseReleaseEvent; other row
 * signals are passed on.
 */
#include "feed/detail/DetailReplyList.h"

#include "api/ApiCallTo.h"
#include "app/CommonUtilWindow.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyListItemDelegate.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/list/FeedHost.h"
#include "org/PostSummary.h"
#include "widgets/ChatLinkPolicy.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/MsgBox.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolTip>

using DetailReplyStyle::kShownRows;
using DetailReplyStyle::kUnsetFirstRow;

namespace {
// A slice of row widgets stops after this long (at least one widget a slice).
constexpr int kSliceBudgetMs = 8;
}  // namespace

// firstVisibleRow_ starts unset, so FirstShownRow returns count() and the build loops do nothing
// until UpdateHiddenRows places it.
DetailReplyList::DetailReplyList(QWidget* parent)
    : QListWidget(parent), firstVisibleRow_(kUnsetFirstRow)
{
    // The delegate paints nothing and sizes rows from their widgets, so every row's look comes
    // from its DetailReplyItemWidget.
    setItemDelegate(new DetailReplyListItemDelegate(this));
    setMouseTracking(true);
    // The input is a child of the list while no row holds it, so it outlives any row widget that
    // borrowed it.
    replyInput_ = new DetailReplyInput(this);
    replyInput_->setObjectName(QStringLiteral("listReplyInput_"));
    replyInput_->SetBorderVisible(true);
    replyInput_->hide();
    connect(replyInput_, &DetailReplyInput::sig_AddedReply, this, &DetailReplyList::OnAddedReply);
    // A zero-interval single-shot timer runs BuildSlice once control is back in the event loop;
    // starting it again while armed only restarts it.
    sliceTimer_ = new QTimer(this);
    sliceTimer_->setSingleShot(true);
    sliceTimer_->setInterval(0);
    connect(sliceTimer_, &QTimer::timeout, this, &DetailReplyList::BuildSlice);
}

DetailReplyList::~DetailReplyList()
{
    // The input is the list's child; rows must not take it with them.
    HideReplyInput();
}

void DetailReplyList::SetDetailView(FeedDetailView* view)
{
    detailView_ = view;
    replyInput_->SetDetailView(view);
}

void DetailReplyList::SetHost(FeedHost* host)
{
    host_ = host;
    replyInput_->SetHost(host);
    // Rows whose widget is not made yet get host_ later, in MakeRowWidget.
    for (DetailReplyItem* item : replyWidgets_) {
        if (item->widget_)
            item->widget_->SetHost(host);
    }
}

void DetailReplyList::SetPostContext(quint64 team, quint64 feedGroup, const QString& groupName, quint64 feed)
{
    team_ = team;
    feedGroup_ = feedGroup;
    groupName_ = groupName;
    feed_ = feed;
}

void DetailReplyList::SetReplyDisabled(bool disabled)
{
    replyDisabled_ = disabled;
    // Updates stay off while every row widget changes, so the list repaints once, after FitHeight.
    setUpdatesEnabled(false);
    for (DetailReplyItem* item : replyWidgets_) {
        if (item->widget_)
            item->widget_->SetReplyDisabled(disabled);
    }
    // Disabling replies can change row heights, so the fixed height is summed again.
    FitHeight();
    setUpdatesEnabled(true);
}

DetailReplyItem* DetailReplyList::ItemAt(int row) const
{
    // Rows are inserted only by InsertReplyRow, so every item here is a DetailReplyItem.
    return static_cast<DetailReplyItem*>(item(row));
}

DetailReplyItem* DetailReplyList::ItemOf(quint64 reply) const
{
    return replyWidgets_.value(reply, nullptr);
}

// ---- rows ----

void DetailReplyList::InsertReplyRow(int row, const reply_info& reply)
{
    auto* item = new DetailReplyItem(reply);
    // Callers look the id up with ItemOf first; a second insert under the same id would replace
    // the map entry for the older row.
    replyWidgets_.insert(reply.reply, item);
    insertItem(row, item);
}

DetailReplyItemWidget* DetailReplyList::MakeRowWidget(DetailReplyItem* item)
{
    const reply_info reply = item->Reply();
    // The widget is made without a parent; setItemWidget below places it in the view.
    auto* widget = new DetailReplyItemWidget();
    widget->SetHost(host_);
    widget->SetReply(team_, feedGroup_, feed_, reply, replyDisabled_);
    widget->SetItem(item);
    item->widget_ = widget;
    // Each row gets the shared input, which it can take in on AttachReplyInput.
    widget->SetReplyInput(replyInput_);
    widget->SetSearchMode(searchMode_);
    ContentsBrowser* browser = widget->GetContentsBrowser();
    connect(browser, &QTextBrowser::anchorClicked, this, &DetailReplyList::OnContentsAnchorClicked);
    connect(browser, &ContentsBrowser::sig_TagClicked, this, &DetailReplyList::OnTagClicked);
    connect(browser, &ContentsBrowser::sig_TagOver, this, &DetailReplyList::OnTagOver);
    connect(widget, &DetailReplyItemWidget::sig_ReplyButtonClicked, this, &DetailReplyList::OnReplyButtonClicked);
    connect(widget, &DetailReplyItemWidget::sig_ReplyCancelButtonClicked, this, &DetailReplyList::OnReplyCancelButtonClicked);
    connect(widget, &DetailReplyItemWidget::sig_ResizeItem, this, &DetailReplyList::OnResizeItem);
    connect(widget, &DetailReplyItemWidget::sig_saveCloudFils, this, &DetailReplyList::OnSaveCloudFile);
    connect(widget, &DetailReplyItemWidget::sig_ShowImageViewer, this, &DetailReplyList::OnShowImageViewer);
    connect(widget, &DetailReplyItemWidget::sig_ShowLikeUsers, this, &DetailReplyList::OnShowLikeUsers);
    connect(widget, &DetailReplyItemWidget::sig_ReplyLikeChangeSelf, this, &DetailReplyList::OnReplyLikeChangeSelf);
    connect(widget, &DetailReplyItemWidget::sig_ReplyChangedSelf, this, &DetailReplyList::OnReplyChangedSelf);
    setItemWidget(item, widget);
    // A keyword set earlier also marks rows that are shown only now.
    if (!keyword_.isEmpty())
        widget->HighlightKeyword(keyword_);
    emit sig_RowWidgetMade(widget);
    return widget;
}

void DetailReplyList::TakeRow(int row)
{
    DetailReplyItem* item = ItemAt(row);
    if (!item)
        return;
    // The input is taken back before its row goes, so deleting the row widget does not delete it.
    if (InputSitsIn(item))
        HideReplyInput();
    replyWidgets_.remove(item->Reply().reply);
    if (DetailReplyItemWidget* widget = item->widget_) {
        // The widget is cut from the input, the list's slots and its item before the view releases
        // it, so no late signal reaches a freed row.
        widget->DetachReplyInput();
        widget->disconnect(this);
        widget->SetItem(nullptr);
        item->widget_ = nullptr;
        widget->hide();
        // The view releases its row widget with the row.
    }
    delete takeItem(row);
    // Removing a row above the first shown row keeps the same rows shown; with firstVisibleRow_ 5
    // and row 2 taken, it becomes 4.
    if (firstVisibleRow_ != kUnsetFirstRow && firstVisibleRow_ > 0 && row < firstVisibleRow_)
        --firstVisibleRow_;
}

// With 25 rows and firstVisibleRow_ unset, it becomes 15 and rows 0 to 14 are hidden. With 20 and
// 25 rows, fewer than kShownRows follow, so it falls back to 15. After ShowMoreReplies has taken
// it to -5, it is raised to 0.
void DetailReplyList::UpdateHiddenRows()
{
    const int n = count();
    if (firstVisibleRow_ == kUnsetFirstRow || n - firstVisibleRow_ < kShownRows)
        firstVisibleRow_ = qMax(n - kShownRows, 0);
    // This also shows every row of a list of kShownRows rows or fewer.
    if (firstVisibleRow_ < 0 || n <= kShownRows)
        firstVisibleRow_ = 0;
    for (int row = 0; row < n; ++row) {
        const bool hidden = row < firstVisibleRow_;
        // Each change asks the view for a new layout: change only what changes.
        if (isRowHidden(row) != hidden)
            setRowHidden(row, hidden);
        DetailReplyItem* item = ItemAt(row);
        if (hidden || item->widget_)
            continue;
        // During SetReplies with slices on, the timer is only armed; BuildSlice makes the widgets
        // later.
        if (deferBuild_)
            sliceTimer_->start();
        else
            MakeRowWidget(item);
    }
}

int DetailReplyList::FirstShownRow() const
{
    // Unset yields count(), so loops starting here run zero times; a negative value is read as 0.
    return firstVisibleRow_ == kUnsetFirstRow ? count() : qMax(firstVisibleRow_, 0);
}

bool DetailReplyList::HasUnbuiltRows() const
{
    for (int row = FirstShownRow(); row < count(); ++row) {
        if (!isRowHidden(row) && !ItemAt(row)->widget_)
            return true;
    }
    return false;
}

// Each slice makes at least one widget, even past the budget, so building always moves forward.
void DetailReplyList::BuildSlice()
{
    QElapsedTimer clock;
    clock.start();
    bool made = false;
    for (int row = FirstShownRow(); row < count(); ++row) {
        DetailReplyItem* item = ItemAt(row);
        if (isRowHidden(row) || item->widget_)
            continue;
        // Past kSliceBudgetMs the timer is armed again and control goes back to the event loop;
        // the next slice starts with the first row still unbuilt.
        if (made && clock.elapsed() >= kSliceBudgetMs) {
            sliceTimer_->start();
            break;
        }
        MakeRowWidget(item);
        made = true;
    }
    // Made widgets replace the base height that the delegate gave their rows, so the height is
    // summed again.
    if (made)
        FitHeight();
}

// Stopping the timer first means no slice runs after this has made every shown row's widget.
void DetailReplyList::BuildPendingRows()
{
    sliceTimer_->stop();
    bool made = false;
    for (int row = FirstShownRow(); row < count(); ++row) {
        DetailReplyItem* item = ItemAt(row);
        if (!isRowHidden(row) && !item->widget_) {
            MakeRowWidget(item);
            made = true;
        }
    }
    if (made)
        FitHeight();
}

// Laying the rows out resizes their widgets, whose sig_ResizeItem calls come back here through
// OnResizeItem. The guard turns such a nested call into one more pass, and there are at most three
// passes. With no shown rows, the height is 0.
void DetailReplyList::FitHeight()
{
    if (fitting_) {
        fitAgain_ = true;
        return;
    }
    fitting_ = true;
    // A few passes at most: a pass changes row heights only where widths changed.
    for (int pass = 0; pass < 3; ++pass) {
        fitAgain_ = false;
        int height = 0;
        for (int row = 0; row < count(); ++row) {
            // sizeHintForRow goes through the delegate: a built row counts its widget's height, an
            // unbuilt one the scaled base height.
            if (!isRowHidden(row))
                height += sizeHintForRow(row);
        }
        setFixedHeight(height);
        doItemsLayout();
        if (!fitAgain_)
            break;
    }
    fitting_ = false;
}

bool DetailReplyList::HasChildren(quint64 reply) const
{
    // Scans every entry, so the cost grows with the list; a top-level reply is its own parent and
    // does not count as its own child.
    for (DetailReplyItem* item : replyWidgets_) {
        const reply_info& info = item->Reply();
        if (info.parent == reply && info.reply != reply)
            return true;
    }
    return false;
}

bool DetailReplyList::InputSitsIn(const DetailReplyItem* item) const
{
    return item && item->widget_ && item->widget_->HasReplyInput();
}

// ---- the replies ----

void DetailReplyList::SetReplies(const QVector<reply_info>& replies)
{
    setUpdatesEnabled(false);
    QSet<quint64> fresh;
    QSet<quint64> freshParents;
    for (const reply_info& reply : replies) {
        fresh.insert(reply.reply);
        freshParents.insert(reply.parent);
    }
    // Rows the fresh list no longer holds go, except a deleted reply's placeholder that still
    // heads a thread.
    for (int row = count() - 1; row >= 0; --row) {
        const reply_info& info = ItemAt(row)->Reply();
        // A reply with no user or an empty text is the placeholder that RemoveReply leaves for a
        // deleted top-level reply.
        const bool placeholder = info.user == 0 || info.content.isEmpty();
        // The loop runs from the end so that the rows still to be visited keep their row numbers.
        // A placeholder stays as long as a fresh reply names it as parent.
        if (!fresh.contains(info.reply) && !(placeholder && freshParents.contains(info.reply)))
            TakeRow(row);
    }
    // Known replies are updated; unknown ones stand right after the reply before them.
    int previous = -1;
    for (const reply_info& reply : replies) {
        if (DetailReplyItem* item = ItemOf(reply.reply)) {
            if (item->widget_)
                item->widget_->SetReply(team_, feedGroup_, feed_, reply, replyDisabled_);
            else
                item->SetReply(reply);
            // A known row is not moved; it becomes the anchor for new replies after it. With rows
            // A, B and the fresh list A, X, B, X goes to row 1 and B stays where it is.
            previous = row(item);
            continue;
        }
        // A new reply at the head of the fresh list goes to row 0.
        const int at = previous + 1;
        InsertReplyRow(at, reply);
        // A row inserted above the first shown row pushes it down by one, so the same rows stay
        // shown.
        if (firstVisibleRow_ != kUnsetFirstRow && at < firstVisibleRow_)
            ++firstVisibleRow_;
        previous = at;
    }
    // Slicing applies only to the widgets made by this call; later calls to UpdateHiddenRows build
    // at once.
    deferBuild_ = buildInSlices_;
    UpdateHiddenRows();
    deferBuild_ = false;
    FitHeight();
    setUpdatesEnabled(true);
}

void DetailReplyList::AddReply(const reply_info& reply)
{
    // No setUpdatesEnabled here: switching it back on walks and repaints every row widget (at 500
    // shown rows that was more than half the time); the paints this causes are coalesced anyway.
    if (DetailReplyItem* item = ItemOf(reply.reply)) {
        if (item->widget_)
            item->widget_->SetReply(team_, feedGroup_, feed_, reply, replyDisabled_);
        else
            item->SetReply(reply);
    } else if (reply.parent == reply.reply) {
        // A top-level reply is its own parent and goes to the end.
        InsertReplyRow(count(), reply);
    } else if (DetailReplyItem* parent = ItemOf(reply.parent)) {
        const int p = row(parent);
        int at = p + 1;
        // This walks past the parent's replies with smaller ids and stops at another parent's
        // reply or the next thread head. With the parent at row 3 and its replies 10 and 20 at
        // rows 4 and 5, reply 15 goes to row 5.
        while (p >= 0 && at < count()) {
            const reply_info& info = ItemAt(at)->Reply();
            if (info.parent != reply.parent || info.reply == info.parent || info.reply > reply.reply)
                break;
            ++at;
        }
        // row() gives -1 for an item not in the list; the reply is then appended. A reply whose
        // parent is unknown is not added at all.
        if (p < 0)
            at = count();
        InsertReplyRow(at, reply);
        if (firstVisibleRow_ != kUnsetFirstRow && at < firstVisibleRow_)
            ++firstVisibleRow_;
    }
    UpdateHiddenRows();
    FitHeight();
}

void DetailReplyList::RemoveReply(quint64 reply)
{
    quint64 id = reply;
    for (;;) {
        DetailReplyItem* item = ItemOf(id);
        if (!item)
            return;
        if (InputSitsIn(item))
            HideReplyInput();
        reply_info& info = item->Reply();
        // A top-level reply that still has replies becomes a placeholder: its user and text are
        // cleared and the row stays.
        if (info.parent == info.reply && HasChildren(id)) {
            info.user = 0;
            info.content.clear();
            if (item->widget_)
                item->widget_->Refresh();
            UpdateHiddenRows();
            FitHeight();
            return;
        }
        const bool subReply = info.parent != info.reply;
        const quint64 parent = info.parent;
        // The parent and the kind of the reply are read before TakeRow deletes the item that holds
        // them.
        TakeRow(row(item));
        UpdateHiddenRows();
        FitHeight();
        if (!subReply)
            return;
        DetailReplyItem* head = ItemOf(parent);
        // When the last reply under a placeholder goes, the loop removes the placeholder too; a
        // placeholder that still has replies stays, through the check above.
        if (!head || head->Reply().user != 0 || !head->Reply().content.isEmpty())
            return;
        id = parent;
    }
}

void DetailReplyList::AddReplyLike(quint64 reply, quint64 user)
{
    DetailReplyItem* item = ItemOf(reply);
    if (!item)
        return;
    reply_info& info = item->Reply();
    // With no host, no user counts as the signed-in one.
    const bool me = host_ && user == host_->GetMyUserIndex();
    // Another user's like always counts. The signed-in user's counts only if not liked yet, so a
    // like echoed back is not counted twice.
    if (!me || !info.liked) {
        ++info.likecount;
        if (me)
            info.liked = true;
    }
    if (item->widget_)
        item->widget_->Refresh();
}

void DetailReplyList::RemoveReplyLike(quint64 reply, quint64 user)
{
    DetailReplyItem* item = ItemOf(reply);
    if (!item)
        return;
    reply_info& info = item->Reply();
    const bool me = host_ && user == host_->GetMyUserIndex();
    if (!me || info.liked) {
        // The count never drops below zero.
        info.likecount = qMax(0, info.likecount - 1);
        if (me)
            info.liked = false;
    }
    if (item->widget_)
        item->widget_->Refresh();
}

void DetailReplyList::ShowMoreReplies()
{
    // Unset stays unset; UpdateHiddenRows then places it as for a fresh list, and it raises a
    // negative value to 0.
    if (firstVisibleRow_ != kUnsetFirstRow)
        firstVisibleRow_ -= kShownRows;
    setUpdatesEnabled(false);
    UpdateHiddenRows();
    FitHeight();
    setUpdatesEnabled(true);
}

bool DetailReplyList::HasHiddenRows() const
{
    // The unset value is larger than any count, so an unset list reports no hidden rows.
    return count() > 0 && firstVisibleRow_ > 0 && firstVisibleRow_ <= count();
}

DetailReplyItemWidget* DetailReplyList::ReplyWidget(quint64 reply)
{
    DetailReplyItem* item = ItemOf(reply);
    if (!item)
        return nullptr;
    // A shown row whose turn in the slices has not come yet gets its widget now; a hidden row gets
    // none and null is returned.
    if (!item->widget_ && !isRowHidden(row(item))) {
        MakeRowWidget(item);
        FitHeight();
    }
    return item->widget_;
}

int DetailReplyList::RowOfReply(quint64 reply) const
{
    DetailReplyItem* item = ItemOf(reply);
    return item ? row(item) : -1;
}

reply_info* DetailReplyList::ReplyInfo(quint64 reply)
{
    // An unknown id gets one shared, cleared record; anything written into it lasts only until the
    // next unknown id is asked for.
    static reply_info empty;
    DetailReplyItem* item = ItemOf(reply);
    if (!item) {
        empty.Clear();
        return &empty;
    }
    return &item->Reply();
}

// ---- search ----

void DetailReplyList::HighlightKeyword(const QString& keyword)
{
    int first = -1;
    for (int row = 0; row < count(); ++row) {
        // The first row whose reply has the contain flag becomes the first shown row. With no such
        // row, or an empty keyword, nothing changes, keyword_ included.
        if (ItemAt(row)->Reply().contain) {
            first = row;
            break;
        }
    }
    if (first < 0 || keyword.isEmpty())
        return;
    keyword_ = keyword;
    // UpdateHiddenRows still shows at least kShownRows rows: with 25 rows and the match at row 20,
    // rows 15 on are shown.
    firstVisibleRow_ = first;
    setUpdatesEnabled(false);
    UpdateHiddenRows();
    for (DetailReplyItem* item : replyWidgets_) {
        if (item->widget_)
            item->widget_->HighlightKeyword(keyword);
    }
    FitHeight();
    setUpdatesEnabled(true);
}

QRect DetailReplyList::FindNext(const QString& text, int& row)
{
    // Every shown row needs its widget before its text can be searched.
    BuildPendingRows();
    if (row > count() - 1) {
        row = -1;
        return QRect();
    }
    // row is the starting row in and the found row out; a negative start means row 0, and -1 is
    // returned when nothing more matches.
    for (int at = qMax(row, 0); at < count(); ++at) {
        DetailReplyItem* item = ItemAt(at);
        if (isRowHidden(at) || !item->widget_)
            continue;
        const QRect found = item->widget_->FindText(text);
        if (!found.isEmpty()) {
            row = at;
            return found;
        }
    }
    row = -1;
    return QRect();
}

void DetailReplyList::ClearCurrentMatch()
{
    for (DetailReplyItem* item : replyWidgets_) {
        if (item->widget_)
            item->widget_->ClearCurrentMatch();
    }
}

void DetailReplyList::ClearSearchHighlight()
{
    for (DetailReplyItem* item : replyWidgets_) {
        if (item->widget_)
            item->widget_->ClearSearchHighlight();
    }
}

// ---- the shared input ----

void DetailReplyList::HideReplyInput()
{
    setUpdatesEnabled(false);
    // Reparenting the input to the list keeps it alive when the row widget that held it goes.
    // Updates are off so the move is not painted halfway.
    replyInput_->hide();
    if (replyInput_->parentWidget() != this)
        replyInput_->setParent(this);
    replyInput_->hide();
    replyInput_->ResetInput();
    setUpdatesEnabled(true);
}

void DetailReplyList::CloseReplyInput()
{
    HideReplyInput();
    replyInput_->CloseToolWindows();
}

void DetailReplyList::Clear()
{
    sliceTimer_->stop();
    HideReplyInput();
    replyInput_->CloseToolWindows();
    // Rows are taken from the end, each through TakeRow, so every row widget is detached before
    // its row goes.
    while (count() > 0)
        TakeRow(count() - 1);
    replyWidgets_.clear();
    keyword_.clear();
    firstVisibleRow_ = kUnsetFirstRow;
    // With no rows the fixed height becomes 0.
    FitHeight();
}

bool DetailReplyList::IsReplyInputBusy() const
{
    return replyInput_->IsToolWindowOpen();
}

bool DetailReplyList::HasUnsentReply() const
{
    return replyInput_->HasUnsentContent();
}

// Asks only while the input has a tool window open or text not sent.
bool DetailReplyList::ConfirmDropUnsent()
{
    if (!IsReplyInputBusy() && !HasUnsentReply())
        return true;
    // The question runs an event loop in which the list itself may be deleted; a deleted list
    // counts as a refusal.
    const QPointer<DetailReplyList> alive(this);
    const QMessageBox::StandardButton answer =
        MsgBox::QuestionWithTexts(window(), tr("Notice"), tr("There is comments in progress. Do you want to continue?"),
                                  tr("yes"), tr("cancel"));
    return alive && answer == QMessageBox::Yes;
}

void DetailReplyList::OnReplyButtonClicked(DetailReplyItemWidget* widget)
{
    if (!widget)
        return;
    // The id is read before the question, because the widget may be gone when it returns.
    const quint64 reply = widget->ReplyInfo().reply;
    if (!ConfirmDropUnsent())
        return;
    // The question ran an event loop: the row may have gone meanwhile.
    widget = ReplyWidget(reply);
    if (!widget)
        return;
    // Takes the input out of the row that held it before moving it into this one.
    HideReplyInput();
    widget->AttachReplyInput();
    replyInput_->ResetInput();
    replyInput_->SetTeam(team_);
    replyInput_->SetFeedGroup(feedGroup_, groupName_);
    replyInput_->SetFeed(feed_);
    replyInput_->SetParentReply(widget->ReplyInfo());
    // The input is shown only if the row took it in.
    if (widget->HasReplyInput()) {
        replyInput_->show();
        widget->UpdateReplyButtons();
        widget->AdjustHeight();
        // The focus is set after kEditFocusDelayMs, with the input as the timer's context, so a
        // deleted input gets no call.
        QTimer::singleShot(DetailReplyStyle::kEditFocusDelayMs, replyInput_, &DetailReplyInput::SetEditFocus);
    }
}

void DetailReplyList::OnReplyCancelButtonClicked(DetailReplyItemWidget* widget)
{
    if (!widget || !ConfirmDropUnsent())
        return;
    HideReplyInput();
    replyInput_->ResetInput();
}

void DetailReplyList::OnAddedReply(qulonglong reply, bool scroll)
{
    // The input goes back to the list before the detail view handles the new reply.
    HideReplyInput();
    emit sig_AddedReply(reply, scroll);
}

void DetailReplyList::OnResizeItem(DetailReplyItemWidget* widget)
{
    // Every row resize sums the height again; during FitHeight this only asks for one more pass.
    if (widget)
        FitHeight();
}

// ---- passed on ----

void DetailReplyList::OnContentsAnchorClicked(const QUrl& link)
{
    ChatLinkPolicy::Open(link);
}

void DetailReplyList::OnTagClicked(TagRange tag)
{
    emit sig_TagClicked(tag);
}

void DetailReplyList::OnSaveCloudFile(QVector<file_info>& files)
{
    emit sig_saveCloudFils(files);
}

void DetailReplyList::OnShowImageViewer(QVector<file_info>& files)
{
    emit sig_ShowImageViewer(files);
}

void DetailReplyList::OnShowLikeUsers(QList<people_info> likes)
{
    emit sig_ShowLikeUsers(likes);
}

void DetailReplyList::OnReplyLikeChangeSelf(qulonglong reply, bool isLike)
{
    emit sig_ReplyLikeChangeSelf(reply, isLike);
}

void DetailReplyList::OnReplyChangedSelf(reply_info replyInfo, bool isScroll)
{
    emit sig_ReplyChangedSelf(replyInfo, isScroll);
}

// ---- the post-number tooltip ----

void DetailReplyList::OnTagOver(QPoint pt, TagRange tag)
{
    // A tag of any other kind, or with no id, hides the tooltip.
    if (tag.kind != 3 || tag.id == 0) {
        QToolTip::hideText();
        return;
    }
    // The point is kept in viewport coordinates and travels in the request, so the answer shows
    // where the pointer was.
    const QPoint pos = viewport()->mapFromGlobal(pt);
    // While a request is out, further hovers are ignored.
    if (summaryPending_)
        return;
    // The last kept summary is shown again without a new request when the same post is hovered.
    if (tag.id == summaryFeedId_) {
        CommonUtil::ShowToolTip(viewport()->mapToGlobal(pos), summaryText_);
        return;
    }
    get_feed_summary_Arg arg;
    arg.feed = tag.id;
    arg.mode = false;
    arg.pos = pos;
    summaryPending_ = true;
    // summaryPending_ ends up as ApiCallTo's result, so a false result lets the next hover ask
    // again.
    summaryPending_ = ApiCallTo(&api_, &Holvikapi::get_feed_summary, arg, this, &DetailReplyList::OnGetFeedSummaryFinished);
}

void DetailReplyList::OnGetFeedSummaryFinished(const get_feed_summary_Ret& ret)
{
    summaryPending_ = false;
    bool keep = false;
    // PostSummary::Text gives the text and sets keep when the text may be cached; an empty text
    // shows no tooltip.
    const QString text = PostSummary::Text(ret, &keep, "DetailReplyList");
    if (text.isEmpty())
        return;
    if (keep) {
        summaryFeedId_ = ret.arg.feed;
        summaryText_ = text;
    }
    CommonUtil::ShowToolTip(viewport()->mapToGlobal(ret.arg.pos), text);
}

// ---- mouse ----

void DetailReplyList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    // The press point is kept for comparison on release.
    pressPos_ = event->pos();
}

void DetailReplyList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton && event->pos() != pressPos_)
        return;
    const QPoint pos = event->pos();
    // Parts of a row are hit-tested in its widget's own coordinates; rows without a widget take no
    // clicks.
    DetailReplyItem* item = static_cast<DetailReplyItem*>(itemAt(pos));
    if (!item || !item->widget_)
        return;
    DetailReplyItemWidget* widget = item->widget_;
    const QRect r = widget->geometry();
    const QPoint local = pos - r.topLeft();
    const QRect own(QPoint(0, 0), r.size());
    const reply_info& info = widget->ReplyInfo();
    // The photo or name opens the author's profile; the first part that matches ends the handling.
    if (widget->PhotoRect(own).contains(local) || widget->NameRect(own).contains(local)) {
        if (host_)
            host_->ShowUserProfile(team_, info.user);
        return;
    }
    if (info.removable && widget->DeleteRect(own).contains(local)) {
        const quint64 reply = info.reply;
        // Deleting the row that holds the input asks before its unsent text is lost.
        if (widget->HasReplyInput() && !ConfirmDropUnsent())
            return;
        emit sig_DeleteButtonClicked(reply);
        return;
    }
    // Only the author's own reply can be modified.
    if (widget->IsOwnReply() && widget->ModifyRect(own).contains(local))
        emit sig_ModificationButtonClicked(widget->ReplyInfo());
}

void DetailReplyList::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // The delegate sizes rows to the viewport width, so the rows are laid out again for the new
    // width.
    doItemsLayout();
}
