/*
 * Holds the notification panel: two lists (general feed and watch feed) behind two tab buttons,
 * which the event filter paints with their unread counts. Rows come from get_inform_feeds in pages
 * of 20, in three directions: 0 reloads from the top, 1 appends rows older than the last row and 2
 * inserts rows newer than the first row. Each list and direction has at most one request in
 * flight; a request refused while one is busy may be marked owed and is replayed when the answer
 * arrives. Server events, list signals and clicks all lead to UpdateCurrent, UpdateRecent or
 * UpdatePast. While a list cannot be seen, it is marked stale and refreshed by ChangeView. Unread
 * counts come from get_news and are announced with sig_updateNews; closing only hides the panel
 * unless ForceClose is used.
 */
#include "events/NotifyWidget.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/NotiRecords.h"
#include "api/UserRecords.h"
#include "app/BusyGuard.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "base/Log.h"
#include "events/EventRouter.h"
#include "events/FeedInformList.h"
#include "events/FeedInformListItem.h"
#include "events/FeedInformListItemDelegate.h"
#include "events/PushHost.h"
#include "events/PushNotifier.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"

#include <QtCore/QScopedValueRollback>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Serves both as the request limit and as the threshold below which a list is reloaded from the
// top instead of extended.
const int kPageSize = 20;
// List indices into flights_ and the state fields. GetList and GetTabButton treat every value
// other than kWatchList as the feed list.
const int kFeedList = 0;
const int kWatchList = 1;

}  // namespace

NotifyWidget::NotifyWidget(QWidget* parent)
    : QWidget(parent),
      api_(new Holvikapi)
{
    SetupForm();
    setWindowTitle(tr("NotifyCaption"));
    // Adds the dialog window type and removes the context-help button.
    setWindowFlags((windowFlags() | Qt::Dialog) & ~Qt::WindowContextHelpButtonHint);
    tabButtonFeed_->installEventFilter(this);
    tabButtonWatch_->installEventFilter(this);
    feedInformList_->setMouseTracking(true);
    watchInformList_->setMouseTracking(true);
    watchInformList_->SetWatchList(true);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::hide);
    addAction(escape);
    ConnectList(feedInformList_);
    ConnectList(watchInformList_);
    connect(tabButtonFeed_, &QAbstractButton::clicked, this, &NotifyWidget::OnTabButtonFeed);
    connect(tabButtonWatch_, &QAbstractButton::clicked, this, &NotifyWidget::OnTabButtonWatch);
    QObject* app = QCoreApplication::instance();
    // Connected only if the application object declares this signal, found by name at run time;
    // without it the texts are not retranslated.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // The argument is a mask. The answer is read back as bit 4 for the feed count, bit 8 for the
    // watch count and bit 16 for the note count, so 12 = 4 + 8 asks for both inform counts and 16
    // asks for the note count.
    RequestCounts(12);
    RequestCounts(16);
    DpiUtil::ScaleWidgetTree(this);
    // Its final size before the first show, so that a caller can place it by its width.
    resize(size().expandedTo(minimumSizeHint()));
}

NotifyWidget::~NotifyWidget() = default;

void NotifyWidget::SetupForm()
{
    setObjectName(QStringLiteral("NotifyWidget"));
    resize(300, 450);
    setMinimumWidth(300);
    auto* vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    auto* buttonGroup = new QWidget(this);
    buttonGroup->setObjectName(QStringLiteral("buttonGroupWidget_"));
    buttonGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab strip height before DpiUtil scaling.
    buttonGroup->setFixedHeight(50);
    auto* buttons = new QHBoxLayout(buttonGroup);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    tabButtonFeed_ = new QPushButton(tr("General Notify"), buttonGroup);
    tabButtonFeed_->setObjectName(QStringLiteral("tabButtonFeed_"));
    tabButtonWatch_ = new QPushButton(tr("Watch feed"), buttonGroup);
    tabButtonWatch_->setObjectName(QStringLiteral("tabButtonWatch_"));
    for (QPushButton* button : {tabButtonFeed_, tabButtonWatch_}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        buttons->addWidget(button);
    }
    vertical->addWidget(buttonGroup);

    auto* lists = new QHBoxLayout;
    lists->setObjectName(QStringLiteral("horizontalLayout"));
    lists->setSpacing(0);
    feedInformList_ = new FeedInformList(this);
    feedInformList_->setObjectName(QStringLiteral("feedInformList_"));
    watchInformList_ = new FeedInformList(this);
    watchInformList_->setObjectName(QStringLiteral("watchInformList_"));
    for (FeedInformList* list : {feedInformList_, watchInformList_}) {
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setResizeMode(QListView::Adjust);
        lists->addWidget(list);
    }
    feedInformList_->setFrameShadow(QFrame::Sunken);
    feedInformList_->setLayoutMode(QListView::SinglePass);
    // Only one list is shown at a time; VisibleList and the tab painting depend on that.
    watchInformList_->hide();
    vertical->addLayout(lists);
}

void NotifyWidget::ConnectList(FeedInformList* list)
{
    connect(list, &QListWidget::itemClicked, this, &NotifyWidget::OnInformListItemClicked);
    connect(list, &FeedInformList::sig_MenuChangeUnread, this, &NotifyWidget::OnInformListMenuChangeUnread);
    connect(list, &FeedInformList::sig_MenuDeleteRead, this, &NotifyWidget::OnInformListMenuDeleteRead);
    connect(list, &FeedInformList::sig_MenuDeleteAll, this, &NotifyWidget::OnInformListMenuDeleteAll);
    connect(list, &FeedInformList::sig_ScrollVisibleUser, this, &NotifyWidget::OnInformListScrollVisibleUser);
    connect(list, &FeedInformList::sig_VerticalScrollEnd, this, &NotifyWidget::OnInformListScrollEnd);
}

FeedInformList* NotifyWidget::GetList(int list) const
{
    return list == kWatchList ? watchInformList_ : feedInformList_;
}

QPushButton* NotifyWidget::GetTabButton(int list) const
{
    return list == kWatchList ? tabButtonWatch_ : tabButtonFeed_;
}

// Any pointer other than the watch list, including null, maps to the feed list.
int NotifyWidget::ListOf(const FeedInformList* list) const
{
    return list == watchInformList_ ? kWatchList : kFeedList;
}

// Null when neither list is visible, which includes the time the panel itself is hidden, since
// isVisible needs every ancestor shown.
FeedInformList* NotifyWidget::VisibleList() const
{
    if (feedInformList_->isVisible())
        return feedInformList_;
    if (watchInformList_->isVisible())
        return watchInformList_;
    return nullptr;
}

bool NotifyWidget::IsAvailable(int list) const
{
    PushHost* host = PushNotifier::GetHost();
    // Without a host, only visibility counts; with one, a minimized main window also makes the
    // list unavailable.
    return GetList(list)->isVisible() && !(host && host->IsMainWindowMinimized());
}

// ---- server calls

void NotifyWidget::RequestCounts(int mask)
{
    get_news_Arg arg;
    arg.kinds = mask;
    ApiCallTo(api_.get(), &Holvikapi::get_news, arg, this, &NotifyWidget::_get_news_finished_callback);
}

void NotifyWidget::RequestNews()
{
    RequestCounts(16);
}

void NotifyWidget::RequestInformNews()
{
    RequestCounts(12);
}

void NotifyWidget::FetchPage(int list, int direction, quint64 base)
{
    // One slot per list and direction; direction must be 0, 1 or 2.
    Flight& flight = flights_[list][direction];
    const quint64 batch = EventRouter::GetInstance()->GetBatchSerial();
    if (flight.busy) {
        // The answer covers what happened before it went out: an event of the poll batch it went
        // out in is covered, a later poll's news is owed, and so is whatever is asked outside an
        // event (the own deletion's answer may have come after the page went out).
        if (direction != 1 && (!inEvent_ || batch != flight.batch))
            flight.owed = true;
        return;
    }
    get_inform_feeds_Arg arg;
    arg.watch_list = list == kWatchList;
    arg.limit = kPageSize;
    arg.direction = direction;
    arg.base = base;
    // busy takes ApiCallTo's result, so a call it reports as not made leaves the slot free for the
    // next request.
    flight.busy = ApiCallTo(api_.get(), &Holvikapi::get_inform_feeds, arg, this,
                            &NotifyWidget::_get_inform_feeds_finished_callback);
    // For example, if a page goes out during an event of batch 5, another event of batch 5 is not
    // owed, but an event of batch 6 is. Requests for older rows (direction 1) are never owed.
    flight.batch = batch;
}

// Reloads both lists from the top, or marks them stale, and refreshes the note count.
void NotifyWidget::Refresh()
{
    UpdateCurrent(kFeedList);
    UpdateCurrent(kWatchList);
    RequestNews();
}

void NotifyWidget::ForceClose()
{
    // closeEvent lets the close through only with this flag; otherwise it just hides.
    closeAllowed_ = true;
    close();
}

void NotifyWidget::UpdateCurrent(int list)
{
    if (IsAvailable(list)) {
        FetchPage(list, 0, 0);
        return;
    }
    (list == kWatchList ? watchListState_ : feedListState_) = 1;
    RequestInformNews();
}

void NotifyWidget::UpdateRecent(int list)
{
    if (!IsAvailable(list)) {
        (list == kWatchList ? watchListState_ : feedListState_) = 2;
        RequestInformNews();
        return;
    }
    FeedInformList* rows = GetList(list);
    // With fewer than 20 rows, one top page already covers the whole list, so it is reloaded
    // instead; for example, 7 rows lead to FetchPage(list, 0, 0).
    if (rows->count() < kPageSize) {
        UpdateCurrent(list);
        return;
    }
    // The base is the noti of the top row, and direction 2 asks for the rows newer than it.
    if (FeedInformListItem* first = rows->ItemAt(0))
        FetchPage(list, 2, first->noti);
}

void NotifyWidget::UpdatePast(int list)
{
    FeedInformList* rows = GetList(list);
    // The base is the noti of the bottom row; the if skips the request when ItemAt yields no item.
    if (FeedInformListItem* last = rows->ItemAt(rows->count() - 1))
        FetchPage(list, 1, last->noti);
}

// Returns whether the list was available. askCounts lets a caller still fetch the counts when it
// was not.
bool NotifyWidget::UpdateNoti(int list, bool askCounts)
{
    if (!IsAvailable(list)) {
        if (askCounts)
            RequestInformNews();
        return false;
    }
    // State 0 means nothing is pending, so nothing is fetched.
    const int state = ListState(list);
    if (state == 1)
        UpdateCurrent(list);
    else if (state == 2)
        UpdateRecent(list);
    return true;
}

void NotifyWidget::ChangeView(int view)
{
    // View 1 is the watch list; any other value, including the 2 that the callers pass, is the
    // feed list.
    const bool watch = view == 1;
    const int list = watch ? kWatchList : kFeedList;
    (watch ? feedInformList_ : watchInformList_)->hide();
    GetList(list)->show();
    bool& neverShown = watch ? watchNeverShown_ : feedNeverShown_;
    int& state = watch ? watchListState_ : feedListState_;
    // State and neverShown are cleared only when UpdateNoti found the list available; if the main
    // window is minimized, they stay set for the next change.
    if (neverShown || state != 0) {
        if (UpdateNoti(list, true)) {
            state = 0;
            neverShown = false;
        }
    } else {
        // An up-to-date list gets only a delayed relayout and repaint, with no server call.
        QTimer::singleShot(500, this, &NotifyWidget::OnRepaintViewPort);
    }
    // Both tabs are repainted because their colours and underline depend on which list is visible.
    tabButtonFeed_->repaint();
    tabButtonWatch_->repaint();
}

// ---- answers

void NotifyWidget::InsertRows(FeedInformList* list, const get_inform_feeds_Ret& ret)
{
    // Holds the noti ids already listed, so duplicates are skipped against the existing rows and
    // within the answer.
    QSet<quint64> listed;
    for (int row = 0; row < list->count(); ++row)
        listed.insert(list->ItemAt(row)->noti);
    for (const noti_info& info : ret.notis) {
        if (listed.contains(info.noti))
            continue;
        listed.insert(info.noti);
        // Inserting each row at position 0 puts the answer's last row on top: an answer A, B over
        // an old row X gives B, A, X.
        if (ret.arg.direction == 2)
            list->insertItem(0, new FeedInformListItem(info));
        else
            list->addItem(new FeedInformListItem(info));
    }
}

void NotifyWidget::_get_inform_feeds_finished_callback(const get_inform_feeds_Ret& ret)
{
    const int list = ret.arg.watch_list ? kWatchList : kFeedList;
    // The list and direction come from the echoed argument; clamping keeps the index inside
    // flights_.
    const int direction = qBound(0, ret.arg.direction, 2);
    Flight& flight = flights_[list][direction];
    // Cleared before anything else, even on an HTTP failure, so the next request can go out.
    flight.busy = false;
    if (ret.http_result == 0) {
        FeedInformList* rows = GetList(list);
        // An empty reload marks the list empty; an empty page of older or newer rows changes
        // nothing.
        if (ret.notis.isEmpty()) {
            if (direction == 0)
                rows->SetEmpty(true);
        } else {
            rows->SetEmpty(false);
            if (direction == 0) {
                rows->clear();
                // Row numbers of the old rows mean nothing now.
                visibleQueue_.clear();
                InsertRows(rows, ret);
                RequestInformNews();
            } else if (direction == 1) {
                InsertRows(rows, ret);
            } else {
                InsertRows(rows, ret);
                // Lays out and repaints at once, so the rows pushed down by the insertion at the
                // top are drawn in their new places.
                rows->doItemsLayout();
                rows->viewport()->repaint();
                RequestInformNews();
            }
            // Each non-empty answer is followed, one second later, by a relayout, a repaint and
            // the visible-row timer of whichever list is shown.
            QTimer::singleShot(1000, this, &NotifyWidget::OnRepaintViewPort);
        }
    }
    // Replayed even after a failed answer. Direction 0 reloads the list; the only other direction
    // that can be owed is 2, which asks again for newer rows.
    if (flight.owed) {
        flight.owed = false;
        if (direction == 0)
            UpdateCurrent(list);
        else
            UpdateRecent(list);
    }
}

void NotifyWidget::_get_news_finished_callback(const get_news_Ret& ret)
{
    // A failed answer leaves every count unchanged and emits nothing.
    if (ret.http_result != 0)
        return;
    // Each count changes only if its bit is set; for example, an answer to mask 16 touches only
    // noteNewsCount_, but the signal is still emitted.
    if (ret.newsgroup & 4) {
        feedNewsCount_ = ret.informfeed;
        tabButtonFeed_->repaint();
    }
    if (ret.newsgroup & 8) {
        watchNewsCount_ = ret.informwatch;
        tabButtonWatch_->repaint();
    }
    if (ret.newsgroup & 16)
        noteNewsCount_ = ret.note;
    emit sig_updateNews();
}

void NotifyWidget::_put_inform_feed_reset_finished_callback(const put_inform_feed_reset_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // Unread only once the server has it so.
    for (FeedInformList* list : {watchInformList_, feedInformList_}) {
        // The reset argument names no list, so both lists are searched.
        if (FeedInformListItem* item = list->FindItemByNoti(ret.arg.noti)) {
            item->status = 0;
            list->viewport()->repaint();
        }
    }
    RequestInformNews();
}

void NotifyWidget::_delete_inform_feeds_finished_callback(const delete_inform_feeds_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // Three forms are handled. A single noti with read 0 reloads the list. noti 0 with read 1
    // removes the rows with status 2. noti 0 with read 0 clears the list. Other combinations
    // change nothing.
    const int list = ret.arg.watch_list ? kWatchList : kFeedList;
    FeedInformList* rows = GetList(list);
    if (ret.arg.noti != 0 && ret.arg.read == 0) {
        UpdateCurrent(list);
    } else if (ret.arg.noti == 0 && ret.arg.read == 1) {
        // Walks backwards so that removing a row does not shift rows still to be visited.
        for (int row = rows->count() - 1; row >= 0; --row) {
            if (rows->ItemAt(row)->status == 2)
                rows->RemoveItem(rows->ItemAt(row));
        }
        // For example, 25 rows with 10 of them read leave 15, below the page size, so the first
        // page is fetched again.
        if (rows->count() < kPageSize)
            FetchPage(list, 0, 0);
    } else if (ret.arg.noti == 0 && ret.arg.read == 0) {
        rows->clear();
        rows->SetEmpty(true);
        RequestInformNews();
    }
}

// ---- events

void NotifyWidget::OnEventNotify(const get_events_Ret::Event* e)
{
    // Sets inEvent_ for this call only and restores it on every exit path; FetchPage uses it with
    // the batch serial to decide what is owed.
    const QScopedValueRollback<bool> inEvent(inEvent_, true);
    using R = get_events_Ret;
    // Read only by the feed types below.
    const auto feedOf = [e] { return static_cast<const R::Event_Feed*>(e); };
    switch (e->type) {
    case R::et_feed_feed:
    case R::et_feed_tagfeed:
    case R::et_feed_tagreply:
        // A new post or tag in a list asks for the newer rows of the list that the event's watch
        // flag names.
        UpdateRecent(feedOf()->watch ? kWatchList : kFeedList);
        break;
    case R::et_feed_reply:
        // A watched reply extends the watch list; any other reply reloads the feed list only when
        // inform is non-zero, and otherwise does nothing.
        if (feedOf()->watch)
            UpdateRecent(kWatchList);
        else if (feedOf()->inform != 0)
            UpdateCurrent(kFeedList);
        break;
    case R::et_feed_like:
    case R::et_feed_likereply:
        if (feedOf()->inform != 0)
            UpdateCurrent(kFeedList);
        break;
    case R::et_feed_removefeed:
    case R::et_feed_removereply:
    case R::et_feed_removelike:
    case R::et_feed_removelikereply:
    case R::et_feed_changefeed:
    case R::et_feed_changereply:
    case R::et_inform_readfeed:
        // Removals, edits and reads can touch rows anywhere, so both lists are reloaded.
        UpdateCurrent(kFeedList);
        UpdateCurrent(kWatchList);
        break;
    case R::et_feed_watch:
        // A set watch flag asks for the newer watch rows; a clear one reloads the whole watch
        // list.
        if (feedOf()->watch)
            UpdateRecent(kWatchList);
        else
            UpdateCurrent(kWatchList);
        break;
    case R::et_feedgroup_join:
    case R::et_feedgroup_autojoin:
    case R::et_feedgroup_detach:
    case R::et_feedgroup_admin:
    case R::et_feedgroup_config:
        UpdateRecent(kFeedList);
        break;
    case R::et_inform_removefeed: {
        const auto* inform = static_cast<const R::Event_Inform*>(e);
        // Mirrors the server's deletion in the local rows instead of asking for a page.
        DeleteNoti(inform->noti, inform->watch, inform->read);
        break;
    }
    case R::et_note_note:
    case R::et_note_read:
    case R::et_note_removenote:
    case R::et_note_removenoteall:
        // Note events only refresh the note count (mask 16).
        RequestNews();
        break;
    default:
        break;
    }
}

void NotifyWidget::DeleteNoti(quint64 noti, bool watch, int read)
{
    const int list = watch ? kWatchList : kFeedList;
    FeedInformList* rows = GetList(list);
    if (noti != 0) {
        if (FeedInformListItem* item = rows->FindItemByNoti(noti)) {
            const int status = item->status;
            rows->RemoveItem(item);
            // Removing a row with status 2 ends here; any other single removal goes on to the
            // refill check.
            if (status == 2)
                return;
        }
    } else if (read == 1) {
        // Removes the rows with status 1 or 2 and returns without refilling.
        for (int row = rows->count() - 1; row >= 0; --row) {
            const int status = rows->ItemAt(row)->status;
            if (status == 1 || status == 2)
                rows->RemoveItem(rows->ItemAt(row));
        }
        return;
    } else {
        rows->clear();
    }
    // For example, 20 rows less one removed unread row leave 19, so the list is reloaded; after a
    // clear, the count is 0 and a reload always follows.
    if (rows->count() < kPageSize)
        UpdateCurrent(list);
}

void NotifyWidget::OnFeedRead(qulonglong feedIndex)
{
    for (FeedInformList* list : {watchInformList_, feedInformList_}) {
        for (int row = 0; row < list->count(); ++row) {
            FeedInformListItem* item = list->ItemAt(row);
            // Only rows of this feed with status 0 or 1 become 2, locally; the server is not told
            // here.
            if (item->feed == feedIndex && (item->status == 0 || item->status == 1))
                item->status = 2;
        }
        list->viewport()->repaint();
    }
    RequestInformNews();
}

void NotifyWidget::OnGroupRead(qulonglong)
{
    // The group id is ignored; the feed list is reloaded half a second later.
    QTimer::singleShot(500, this, &NotifyWidget::OnFeedRefreshAll);
}

void NotifyWidget::OnFeedRefreshAll()
{
    UpdateCurrent(kFeedList);
}

void NotifyWidget::OnFeedWatchStateChange(qulonglong)
{
    UpdateCurrent(kFeedList);
    UpdateCurrent(kWatchList);
}

void NotifyWidget::OnRepaintViewPort()
{
    if (FeedInformList* list = VisibleList()) {
        list->doItemsLayout();
        list->viewport()->repaint();
        // Only the visible list is relaid out; the whole panel is repainted as well, so the tab
        // badges are redrawn.
        list->StartVisibleRowTimer();
    }
    repaint();
}

void NotifyWidget::OnLanguageChanged()
{
    tabButtonFeed_->setText(tr("General Notify"));
    tabButtonWatch_->setText(tr("Watch feed"));
    setWindowTitle(tr("NotifyCaption"));
}

// ---- user actions

void NotifyWidget::OnInformListItemClicked(QListWidgetItem* item)
{
    if (clickBusy_ || !item)
        return;
    // clickBusy_ is set while this click is handled, so another click arriving in that time is
    // dropped.
    BusyGuard guard(&clickBusy_);
    clickBusy_ = true;
    auto* row = static_cast<FeedInformListItem*>(item);
    WriteLog(2, "NotifyWidget::OnInformListItemClicked", "[groupname:%ls, content:%ls, feedcnt:%d, watchcnt:%d]",
             qUtf16Printable(row->groupname), qUtf16Printable(row->content), feedInformList_->count(),
             watchInformList_->count());
    // Only items of the list now shown are handled.
    FeedInformList* list = VisibleList();
    if (!list || item->listWidget() != list)
        return;
    // The cursor is mapped into viewport coordinates to hit-test the delegate's rectangles: the
    // close button first, then the profile picture, and otherwise the row opens.
    const QPoint cursor = list->viewport()->mapFromGlobal(QCursor::pos());
    FeedInformListItemDelegate* delegate = list->Delegate();
    if (delegate->CloseButtonRect(list->visualItemRect(item)).contains(cursor)) {
        DeleteRow(list, row);
        return;
    }
    if (delegate->ProfileRect(list->model()->index(list->row(item), 0)).contains(cursor)) {
        OrgSession::GetInstance()->ShowUserProfile(this, row->team, row->user, 0);
        return;
    }
    // The row is shown as read (status 2) before opening; the server is not told here.
    row->status = 2;
    OpenRow(list, row);
}

void NotifyWidget::OpenRow(FeedInformList* list, FeedInformListItem* item)
{
    PushHost* host = PushNotifier::GetHost();
    // Qualified to read noti_info's type field rather than QListWidgetItem's type().
    const int type = item->noti_info::type;
    if (host) {
        // Type 0 opens the feed, types 1 to 5 and 11 open the feed at the reply and types 6 to 10
        // open the group feed; other types open nothing. The analytics event is sent even without
        // a host.
        if (type == 0)
            host->ShowFeedDetail(item->feed, 0, false);
        else if ((type >= 1 && type <= 5) || type == 11)
            host->ShowFeedDetail(item->feed, item->reply, false);
        else if (type >= 6 && type <= 10)
            host->ShowGroupFeed(item->team, item->feedgroup);
    }
    OrgSession::GetInstance()->SendAnalyticsEvent(
        QStringLiteral("01_Notifications"), QStringLiteral("0102_Notifications_Click"),
        list == watchInformList_ ? QStringLiteral("010202_Watchfeed") : QStringLiteral("010201_General"));
}

void NotifyWidget::DeleteRow(FeedInformList* list, FeedInformListItem* item)
{
    // Only asks the server; the row leaves the list when the answer's reload arrives.
    delete_inform_feeds_Arg arg;
    arg.watch_list = list == watchInformList_;
    arg.noti = item->noti;
    arg.read = 0;
    ApiCallTo(api_.get(), &Holvikapi::delete_inform_feeds, arg, this,
              &NotifyWidget::_delete_inform_feeds_finished_callback);
}

void NotifyWidget::OnInformListMenuChangeUnread(FeedInformListItem* informItem)
{
    // Needs a visible list; the row turns unread only in the reset's answer.
    if (!VisibleList() || !informItem)
        return;
    put_inform_feed_reset_Arg arg;
    arg.noti = informItem->noti;
    ApiCallTo(api_.get(), &Holvikapi::put_inform_feed_reset, arg, this,
              &NotifyWidget::_put_inform_feed_reset_finished_callback);
}

void NotifyWidget::ConfirmDelete(int read)
{
    FeedInformList* list = VisibleList();
    if (!list)
        return;
    const bool watch = list == watchInformList_;
    QString text;
    if (read == 1)
        text = watch ? tr("Do you want to delete the read item in watch list?")
                     : tr("Do you want to delete the read item in feed list?");
    else
        text = watch ? tr("Do you want to delete all item in watch list?")
                     : tr("Do you want to delete all item in feed list?");
    // Set while the modal box is open, so the deactivation it causes does not hide the panel in
    // event().
    confirmOpen_ = true;
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Delete Notification Item"), text, QMessageBox::Yes | QMessageBox::No);
    confirmOpen_ = false;
    // No and Cancel stop here; any other answer sends the deletion.
    if (answer == QMessageBox::No || answer == QMessageBox::Cancel)
        return;
    delete_inform_feeds_Arg arg;
    arg.watch_list = watch;
    arg.noti = 0;
    arg.read = read;
    ApiCallTo(api_.get(), &Holvikapi::delete_inform_feeds, arg, this,
              &NotifyWidget::_delete_inform_feeds_finished_callback);
}

void NotifyWidget::OnInformListMenuDeleteRead()
{
    ConfirmDelete(1);
}

void NotifyWidget::OnInformListMenuDeleteAll()
{
    ConfirmDelete(0);
}

void NotifyWidget::OnInformListScrollVisibleUser(QModelIndex firstIndex, QModelIndex lastIndex)
{
    auto* list = qobject_cast<FeedInformList*>(sender());
    VisibleRows rows;
    // Without a list as sender, the visible list is assumed. An invalid first index becomes -1 and
    // the range is skipped; an invalid last index becomes -1 and the range runs to the end.
    rows.list = list ? ListOf(list) : (watchInformList_->isVisible() ? kWatchList : kFeedList);
    rows.first = firstIndex.isValid() ? firstIndex.row() : -1;
    rows.last = lastIndex.isValid() ? lastIndex.row() : -1;
    visibleQueue_.append(rows);
    ProcessVisibleRows();
}

void NotifyWidget::ProcessVisibleRows()
{
    // A nested call only queues its range; the loop already running drains it.
    if (visibleBusy_)
        return;
    BusyGuard guard(&visibleBusy_);
    visibleBusy_ = true;
    while (!visibleQueue_.isEmpty()) {
        FeedInformList* list = VisibleList();
        // With no list visible, it stops and leaves the remaining ranges queued.
        if (!list)
            return;
        const VisibleRows rows = visibleQueue_.takeFirst();
        // Ranges of a list that is no longer shown are dropped.
        if (rows.first < 0 || GetList(rows.list) != list)
            continue;
        // For example, first 3 with last -1 over 10 rows covers rows 3 to 9, and last 40 is cut to
        // 9.
        const int last = rows.last < 0 ? list->count() - 1 : qMin(rows.last, list->count() - 1);
        for (int row = rows.first; row <= last; ++row) {
            FeedInformListItem* item = list->ItemAt(row);
            if (item && !item->isHidden())
                PixPool::GetInstance()->RequestProfileThumb(api_.get(), item->team, item->user, 80, list->viewport());
        }
    }
}

void NotifyWidget::OnInformListScrollEnd()
{
    // Stops a scroll-end signal that arrives while this one is handled from asking for older rows
    // again.
    if (scrollEndBusy_)
        return;
    BusyGuard guard(&scrollEndBusy_);
    scrollEndBusy_ = true;
    if (watchInformList_->isVisible())
        UpdatePast(kWatchList);
    else if (feedInformList_->isVisible())
        UpdatePast(kFeedList);
}

void NotifyWidget::OnTabButtonWatch()
{
    ChangeView(1);
}

void NotifyWidget::OnTabButtonFeed()
{
    ChangeView(2);
}

// ---- window

void NotifyWidget::showEvent(QShowEvent* event)
{
    if (firstShow_) {
        firstShow_ = false;
        // The first show always opens the feed tab; later shows reopen the visible tab, which
        // refreshes it if stale.
        ChangeView(2);
    } else if (feedInformList_->isVisible()) {
        ChangeView(2);
    } else if (watchInformList_->isVisible()) {
        ChangeView(1);
    }
    QWidget::showEvent(event);
}

void NotifyWidget::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        QWidget::closeEvent(event);
        return;
    }
    // Ignored and hidden, so the panel and its rows stay alive for the next show.
    event->ignore();
    hide();
}

bool NotifyWidget::event(QEvent* event)
{
    // Clicking outside hides the panel, except while the confirmation box is open.
    if (event->type() == QEvent::WindowDeactivate && !confirmOpen_)
        hide();
    return QWidget::event(event);
}

bool NotifyWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QPushButton*>(watched);
    // Only the two tab buttons are handled: hovering sets the panel's cursor, and a Paint event is
    // taken over completely.
    if (!button || (button != tabButtonFeed_ && button != tabButtonWatch_))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setCursor(Qt::PointingHandCursor);
        break;
    case QEvent::Leave:
        setCursor(Qt::ArrowCursor);
        break;
    case QEvent::Paint:
        PaintTabButton(button);
        // Returning true skips QPushButton's own painting.
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void NotifyWidget::PaintTabButton(QPushButton* button)
{
    const bool watch = button == tabButtonWatch_;
    const int count = watch ? watchNewsCount_ : feedNewsCount_;
    const bool selected = (watch ? watchInformList_ : feedInformList_)->isVisible();
    QPainter painter(button);
    const QRect r = button->rect();
    painter.fillRect(r, KitStyle::White());
    QRect textRect = r;
    // With a count, the text area loses 30 px on the right, leaving room for the badge drawn 3 px
    // after the text's bounds.
    if (count > 0)
        textRect.setRight(textRect.right() - 30);
    const QRect bounds = CommonUtil::DrawText(&painter, textRect, Qt::AlignCenter, button->text(), 10, true,
                                              selected ? KitStyle::Brand() : KitStyle::NearBlack(), false, true);
    CommonUtil::DrawCountBadge(&painter, 7, QPoint(bounds.right() + 3, bounds.top() + 1), count, 9);
    // The selected tab gets a 2 px brand-coloured underline; the other tab gets a 1 px line.
    if (selected)
        painter.setPen(QPen(KitStyle::Brand(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter.setPen(QPen(KitStyle::Line(), 1));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void NotifyWidget::SetCountsForTest(int informwatch, int informfeed, int note)
{
    // Sets the counts without a server call and announces them the same way as a get_news answer.
    watchNewsCount_ = informwatch;
    feedNewsCount_ = informfeed;
    noteNewsCount_ = note;
    emit sig_updateNews();
}
