// The list itself: construction, what the owner calls, pictures, keys, copying, scrolling. Mouse
// handling: MsgListViewMouse.cpp; actions on messages: MsgListViewActions.cpp; layout after a
// width change: MsgListViewLayout.cpp.

#include "chat/MsgListView.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/StorageRecords.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "chat/LongMsgView.h"
#include "chat/MessageActions.h"
#include "chat/MsgListItemDelegate.h"
#include "image/PixPool.h"
#include "rooms/MsgListModel.h"
#include "widgets/KitStyle.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

namespace {

// Delay of the one-shot pass that asks for pictures after scrolling or inserts. It is not const so
// that SetUpdateIntervalForTest can change it for every view in the process.
int updateIntervalMs = 500;
// The largest number of thumbnails held in pixmapCache_. Past it, the oldest inserted is dropped.
const int kMaxCachedPixmaps = 30;
const int kThumbnailSize = 500;
const int kProfileSize = 80;
// kKeyStep is in scroll bar units per key press. kNearTop is the offset under which the top signal
// fires. kLastShownRows is how far back LastShownMessage looks.
const int kKeyStep = 100;
const int kNearTop = 100;
const int kLastShownRows = 20;

// The characters [from, to) of a message document as the user reads them: an emoji picture gives
// back its character, a paragraph end a line break.
QString DocumentText(const QTextDocument* document, int from, int to)
{
    QString text;
    // Positions are absolute in the document. The walk stops at the first block that starts at or
    // after `to`.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.position() >= to)
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString piece = fragment.text();
            const bool picture = fragment.charFormat().isImageFormat();
            for (int i = 0; i < piece.size(); ++i) {
                const int position = fragment.position() + i;
                if (position < from || position >= to)
                    continue;
                // Image characters are stored as U+FFFC, so that character is replaced by the
                // image format's name. Other characters are copied as they are.
                if (picture && piece.at(i) == QChar::ObjectReplacementCharacter)
                    text += fragment.charFormat().toImageFormat().name();
                else
                    text += piece.at(i);
            }
        }
        // `end` is the position of the block's paragraph separator. For a block at 0 with length 6
        // it is 5, so the range [0, 6) adds a line break and [0, 5) does not. The last block never
        // adds one.
        const int end = block.position() + block.length() - 1;
        if (block.next().isValid() && end >= from && end < to)
            text += QLatin1Char('\n');
    }
    return text;
}

}  // namespace

void MsgListView::SetUpdateIntervalForTest(int ms)
{
    // A non-positive value resets the delay to 500 ms.
    updateIntervalMs = ms > 0 ? ms : 500;
}

MsgListView::MsgListView(QWidget* parent)
    : QListView(parent),
      model_(new MsgListModel(this)),
      delegate_(nullptr),
      api_(new Holvikapi(this)),
      actions_(new MessageActions(this))
{
    setObjectName(QStringLiteral("MsgListView"));
    setModel(model_);
    delegate_ = new MsgListItemDelegate(this);
    setItemDelegate(delegate_);

    const struct
    {
        QKeySequence key;
        void (MsgListView::*slot)();
    } keys[] = {{QKeySequence(Qt::Key_PageUp), &MsgListView::OnPageUp},
                {QKeySequence(Qt::Key_Up), &MsgListView::OnPageUp},
                {QKeySequence(Qt::Key_PageDown), &MsgListView::OnPageDown},
                {QKeySequence(Qt::Key_Down), &MsgListView::OnPageDown},
                {QKeySequence(Qt::Key_Home), &MsgListView::OnHome},
                {QKeySequence(Qt::Key_End), &MsgListView::OnEnd}};
    for (const auto& key : keys) {
        auto* action = new QAction(this);
        action->setShortcut(key.key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, key.slot);
        addAction(action);
    }

    const QPixmap none(QStringLiteral(":/Holvik/image/img_none.png"));
    // If the resource fails to load, emptyPixmap_ stays null.
    if (!none.isNull())
        emptyPixmap_ = none.scaledToWidth(DpiUtil::Scale(80), Qt::FastTransformation);
    // Queued, so the scroll happens from the event loop after the current work is done, not inside
    // the emit.
    connect(this, &MsgListView::sig_ScrollToLast, this, &MsgListView::ScrollToBottom, Qt::QueuedConnection);
    CommonUtil::SetScrollBarStyle(this);

    // WatchModel must follow setModel. SetModel repeats it after disconnecting the old model.
    WatchModel();
    BuildContextMenu();
}

void MsgListView::WatchModel()
{
    // A text selection whose row went is no selection.
    auto dropLostSelection = [this]() {
        // The persistent index turns invalid once its row is removed or the model is reset.
        if (!textSelIndex_.isValid())
            ClearTextSelection();
    };
    connect(model_, &QAbstractItemModel::rowsRemoved, this, dropLostSelection);
    connect(model_, &QAbstractItemModel::modelReset, this, dropLostSelection);
    // Rows that come while the list rests (a short list does not scroll; the service's row takes
    // the place of the sender's upload row) have their pictures asked for at the next pass too.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { StartUpdateTimer(); });
}

void MsgListView::SetModel(MsgListModel* model)
{
    if (!model || model == model_)
        return;
    // Only a model this view parented is deleted. A model owned elsewhere is left alone, and the
    // delete comes last, once the view has switched away from it.
    MsgListModel* own = model_->parent() == this ? model_ : nullptr;
    disconnect(model_, nullptr, this, nullptr);
    ClearTextSelection();
    model_ = model;
    setModel(model_);
    WatchModel();
    delete own;
}

MsgListView::~MsgListView()
{
    // This closes every long-message window, since each was connected to sig_close in
    // OpenLongMsgView.
    emit sig_close();
    delete menu_;
}

bool MsgListView::InChatWindow() const
{
    return actions_->InChatWindow();
}

const msg_info* MsgListView::MessageAt(const QModelIndex& index) const
{
    return model_->GetMessage(index);
}

void MsgListView::ClearTextSelection()
{
    textSelIndex_ = QPersistentModelIndex();
    textSelStart_ = -1;
    textSelEnd_ = -1;
}

// ---- For the owner ----

void MsgListView::ClearMessages()
{
    model_->Clear();
}

quint64 MsgListView::FirstMessageId(bool withMemberEvents) const
{
    return model_->FirstMessageId(withMemberEvents);
}

quint64 MsgListView::LastMessageId(bool withMemberEvents) const
{
    return model_->LastMessageId(withMemberEvents);
}

const msg_info* MsgListView::LastShownMessage() const
{
    const int count = model_->rowCount();
    // Scans backwards over at most the last 20 rows and returns the newest message of type 1, 2 or
    // 5, or null. With 50 rows it checks rows 49 down to 30.
    for (int row = count - 1; row >= 0 && row >= count - kLastShownRows; --row) {
        const msg_info* msg = MessageAt(model_->index(row, 0));
        if (msg && (msg->type == 1 || msg->type == 2 || msg->type == 5))
            return msg;
    }
    return nullptr;
}

void MsgListView::StartUpdateTimer()
{
    // The timer starts only when none is pending, so many scrolls within one interval give a
    // single pass.
    if (updateTimerId_ == 0)
        updateTimerId_ = startTimer(updateIntervalMs, Qt::CoarseTimer);
}

void MsgListView::SetHighlightText(const QString& text)
{
    delegate_->SetHighlightText(text);
}

void MsgListView::SetBottomSpace(int space)
{
    if (space == bottomSpace_)
        return;
    bottomSpace_ = space;
    // The last row is measured again with it.
    scheduleDelayedItemsLayout();
}

// ---- Thumbnails ----

void MsgListView::CachePixmap(const QString& key, const QPixmap& pixmap)
{
    pixmapCache_.insert(key, pixmap);
    pixmapOrder_.append(key);
    // Eviction follows insertion order: the 31st insert removes the first key inserted.
    if (pixmapCache_.size() > kMaxCachedPixmaps)
        pixmapCache_.remove(pixmapOrder_.takeFirst());
}

bool MsgListView::HasPixmap(const QString& key) const
{
    return pixmapCache_.contains(key);
}

QPixmap MsgListView::GetPixmap(const file_info& file) const
{
    // These records always show the empty picture and never get a placeholder.
    if (file.owner == kAllOnesId || file.id == QLatin1String("AA"))
        return emptyPixmap_;
    const auto cached = pixmapCache_.constFind(file.id);
    if (cached != pixmapCache_.constEnd())
        return cached.value();
    if (file.thumbnail.width != 0 && file.thumbnail.height != 0) {
        // Placeholders are keyed by width and height packed into one number, so all records of one
        // size share one grey pixmap. For 320×240 the key is (320 << 32) | 240.
        const quint64 key = (quint64(quint32(file.thumbnail.width)) << 32) | quint32(file.thumbnail.height);
        QPixmap& loading = loadingPixmaps_[key];
        if (loading.isNull()) {
            loading = QPixmap(file.thumbnail.width, file.thumbnail.height);
            loading.fill(KitStyle::Grey192());
        }
        return loading;
    }
    return emptyPixmap_;
}

QSize MsgListView::GetPixmapSize(const file_info& file) const
{
    if (file.owner == kAllOnesId || file.id == QLatin1String("AA"))
        return emptyPixmap_.size();
    const auto cached = pixmapCache_.constFind(file.id);
    if (cached != pixmapCache_.constEnd())
        return cached.value().size();
    if (file.thumbnail.width != 0 && file.thumbnail.height != 0)
        return QSize(file.thumbnail.width, file.thumbnail.height);
    return emptyPixmap_.size();
}

void MsgListView::timerEvent(QTimerEvent* e)
{
    if (updateTimerId_ != 0 && e->timerId() == updateTimerId_) {
        // The timer is one-shot: it is killed here and started again by scrolls and inserts.
        killTimer(updateTimerId_);
        updateTimerId_ = 0;
        const QModelIndex first = indexAt(QPoint(1, 1));
        // When the list is shorter than the viewport, `last` is invalid, and LoadVisiblePictures
        // then runs to the model's last row.
        const QModelIndex last = indexAt(QPoint(1, viewport()->rect().bottom() - 1));
        LoadVisiblePictures(first, last);
        // Emitted on every pass that ends within kNearTop pixels of the top.
        if (verticalOffset() <= kNearTop)
            emit sig_VerticalScrollTop();
    } else if (e->timerId() == relayoutTimer_.timerId()) {
        ContinueRelayout();
    }
    // The base class still receives every timer event, including these.
    QListView::timerEvent(e);
}

void MsgListView::LoadVisiblePictures(const QModelIndex& first, const QModelIndex& last)
{
    if (!first.isValid())
        return;
    // The library drops a request without an answer only when it has none left: nothing of
    // that kind is on its way then.
    if (api_->GetRequestCount() == 0)
        thumbsInFlight_.clear();
    // Each pass covers the visible rows, or all rows from the first visible one when no row is at
    // the bottom.
    const int lastRow = last.isValid() ? last.row() : model_->rowCount() - 1;
    PixPool* pool = PixPool::GetInstance();
    for (int row = first.row(); row <= lastRow; ++row) {
        const msg_info* msg = MessageAt(model_->index(row, 0));
        if (!msg)
            continue;
        // Each user's profile picture is asked for once per view, because requestedUsers_ only
        // grows here.
        if (!requestedUsers_.contains(msg->user)) {
            requestedUsers_.append(msg->user);
            pool->RequestProfileThumb(api_, msg->team, msg->user, kProfileSize, viewport());
        }
        // Thumbnails are requested only for type-2 messages whose file type is 2 or 3.
        if (msg->type == 2 && (msg->file.type == 2 || msg->file.type == 3))
            RequestThumbnail(*msg);
    }
}

void MsgListView::RequestThumbnail(const msg_info& msg)
{
    const QString url = PixPool::GetThumbUrl(msg.file.thumbnail.host, msg.file.thumbnail.path, 0, kThumbnailSize);
    // Skipped when there is no URL, when the picture is already cached, or when a request for it
    // is already out.
    if (url.isEmpty() || HasPixmap(msg.file.id) || thumbsInFlight_.contains(msg.file.id))
        return;
    // A thumbnail PixPool already holds is copied into this view's cache without a network call.
    if (PixPool::HasThumb(url)) {
        const QPixmap stored = PixPool::GetThumbPixmap(url, false);
        if (!stored.isNull()) {
            CachePixmap(msg.file.id, stored);
            viewport()->update();
        }
        return;
    }
    get_thumb_file_Arg arg;
    arg.request_url = url;
    arg.info = msg.file;
    arg.info.msg = msg.msg;
    arg.widget = viewport();
    // The file id is marked in flight only when ApiCallTo accepted the call. Its URL is kept for
    // storing the answer.
    if (ApiCallTo(api_, &Holvikapi::get_thumb_file, arg, this, &MsgListView::OnThumbFile))
        thumbsInFlight_.insert(msg.file.id, url);

}

void MsgListView::OnThumbFile(const get_thumb_file_Ret& ret)
{
    // `take` clears the entry even on failure, so the next pass can ask again.
    const QString url = thumbsInFlight_.take(ret.arg.info.id);
    if (ret.http_result != 0)
        return;  // asked again at the next pass while the row is on screen
    QPixmap picture;
    if (!picture.loadFromData(ret.data))
        return;
    // The old size must be read before caching, because afterwards GetPixmapSize returns the new
    // picture's size.
    const QSize before = MsgListItemDelegate::ThumbnailSize(GetPixmapSize(ret.arg.info));
    // The answer's request URL is used when the entry is gone, for example after
    // LoadVisiblePictures cleared the map.
    PixPool::StorePixmap(url.isEmpty() ? ret.arg.request_url : url, picture, true, false);
    CachePixmap(ret.arg.info.id, picture);
    // The stand-in had the record's size: a picture of another shape makes its row another height.
    if (MsgListItemDelegate::ThumbnailSize(picture.size()) != before)
        scheduleDelayedItemsLayout();
    viewport()->update();
}

// ---- Keys, copying, selection ----

void MsgListView::keyPressEvent(QKeyEvent* e)
{
    // Only exactly Ctrl+C and Ctrl+A are handled. Every other key is ignored and goes to the
    // parent, and the scrolling keys come through the actions set up in the constructor.
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_C) {
        OnCopyText2Clipboard();
        return;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_A) {
        OnSelectAllItem();
        return;
    }
    e->ignore();
}

void MsgListView::OnSelectAllItem()
{
    // The text selection is dropped too, so a following copy takes the rows.
    selectionModel()->clear();
    ClearTextSelection();
    selectAll();
}

void MsgListView::OnCopyText2Clipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A text selection wins over selected rows. Its ends can be in either order, so they are
    // sorted first.
    if (textSelIndex_.isValid()) {
        const QTextDocument* document = delegate_->GetMessageDocument(textSelIndex_);
        if (document) {
            const int from = qMin(textSelStart_, textSelEnd_);
            const int to = qMax(textSelStart_, textSelEnd_);
            clipboard->setText(DocumentText(document, from, to), QClipboard::Clipboard);
        }
        return;
    }
    const QModelIndexList rows = selectedIndexes();
    if (rows.isEmpty())
        return;
    QString text;
    for (const QModelIndex& index : rows)
        text += index.data(Qt::DisplayRole).toString() + QLatin1Char('\n');
    clipboard->setText(text, QClipboard::Clipboard);
}

// ---- Scrolling and painting ----

void MsgListView::OnPageUp()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - kKeyStep);
}

void MsgListView::OnPageDown()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + kKeyStep);
}

void MsgListView::OnHome()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(0);
}

void MsgListView::OnEnd()
{
    if (verticalScrollBar()->isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void MsgListView::ScrollToBottom()
{
    updateGeometry();
    viewport()->updateGeometry();
    scrollToBottom();
}

void MsgListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0) {
        // atBottom_ changes only while the list can scroll. Otherwise it keeps its last value.
        atBottom_ = bar->value() == bar->maximum();
        if (atBottom_)
            emit sig_ScrollEnd();
    }
    // Every scroll schedules a picture pass for the rows now visible.
    StartUpdateTimer();
}

void MsgListView::paintEvent(QPaintEvent* e)
{
    {
        // The painter is scoped so it ends before the base class paints on the same viewport.
        QPainter painter(viewport());
        painter.fillRect(e->rect(), KitStyle::White());
    }
    QListView::paintEvent(e);
}

void MsgListView::contextMenuEvent(QContextMenuEvent* e)
{
    QAbstractScrollArea::contextMenuEvent(e);
}

// ---- Long-message windows ----

LongMsgView* MsgListView::OpenLongMsgView(const QString& text, quint64 msgId, quint64 created)
{
    auto* window = new LongMsgView();
    // Closing deletes the window, and its destroyed signal removes it from the lists.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &MsgListView::sig_close, window, &QWidget::close);
    connect(window, &QObject::destroyed, this, &MsgListView::OnDestroyedLongMsgView);
    window->SetMessage(roomName_, text, msgId, created);
    window->show();
    // These lists are kept index-aligned: the guarded pointers are read safely, and the plain
    // pointers are matched in OnDestroyedLongMsgView.
    longMsgViews_.append(window);
    longMsgObjects_.append(window);
    return window;
}

LongMsgView* MsgListView::FindLongMsgView(quint64 msgId) const
{
    for (const QPointer<LongMsgView>& window : longMsgViews_) {
        // Windows opened for extras are skipped, so a lookup by id finds only message-text
        // windows.
        if (window && !extraViews_.contains(window) && window->MessageId() == msgId)
            return window;
    }
    return nullptr;
}

QList<LongMsgView*> MsgListView::LongMsgViews() const
{
    QList<LongMsgView*> windows;
    for (const QPointer<LongMsgView>& window : longMsgViews_) {
        if (window)
            windows.append(window);
    }
    return windows;
}

void MsgListView::OnDestroyedLongMsgView(QObject* obj)
{
    // Sent from ~QWidget, when the window is no LongMsgView any more: the guarded pointers of the
    // others are read, never that of the dying one (plain object addresses are compared).
    auto forget = [obj](QList<QPointer<LongMsgView>>& views, QList<QObject*>& objects) {
        // The loop walks backwards so removeAt does not shift entries not yet checked. Pointers
        // already nulled are purged as well.
        for (int i = views.size() - 1; i >= 0; --i) {
            if (objects.at(i) == obj || views.at(i).isNull()) {
                views.removeAt(i);
                objects.removeAt(i);
            }
        }
    };
    forget(longMsgViews_, longMsgObjects_);
    // Extras windows are in both lists, so both pairs are cleaned.
    forget(extraViews_, extraObjects_);
}

void MsgListView::OnShowExtra()
{
    const QModelIndexList rows = selectedIndexes();
    // This acts only when exactly one row is selected.
    if (rows.size() != 1)
        return;
    const msg_info* msg = MessageAt(rows.first());
    if (!msg)
        return;
    LongMsgView* window = OpenLongMsgView(msg->extras.json, msg->msg, msg->created);
    // Recording the window here keeps FindLongMsgView from returning it for the message's id.
    extraViews_.append(window);
    extraObjects_.append(window);
}

void MsgListView::OnFileSaveToPc()
{
    const QModelIndexList rows = selectedIndexes();
    // Saving acts only when exactly one row is selected.
    if (rows.size() == 1)
        SaveToPc(rows.first());
}

void MsgListView::OnFileSaveToCloud()
{
    const QModelIndexList rows = selectedIndexes();
    if (rows.size() == 1)
        SaveToCloud(rows.first());
}
