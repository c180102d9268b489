/*
 * Owns its model and delegate as children and extends QListView's mouse, key, paint, timer and
 * drag handling. A left press records its position, so a release near it on a one-to-one picture
 * opens the colleague's profile. Scrolling and resizing start a one-shot 500 ms timer, which
 * reports the first and last visible indexes when it fires; a timer id of 0 means none is running.
 * Drags are accepted only as copies of existing local files onto active rooms, and the files are
 * emitted sorted by URL.
 */
#include "chat/RoomListView.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "chat/RoomListItemDelegate.h"
#include "org/OrgSession.h"
#include "rooms/RoomListModel.h"
#include "widgets/KitStyle.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace {

const int kVisibleRowsDelayMs = 500;
// A press and release closer than this Manhattan distance count as a click.
const int kClickSlopPixels = 20;

// Every URL names a local regular file that exists.
bool AreLocalFiles(const QList<QUrl>& urls)
{
    // An empty URL list is refused, so an accepted drop always carries at least one file.
    if (urls.isEmpty())
        return false;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
            return false;
    }
    return true;
}

}  // namespace

RoomListView::RoomListView(QWidget* parent)
    : QListView(parent)
{
    // The model and delegate are parented to the view and are deleted with it.
    model_ = new RoomListModel(this);
    setModel(model_);
    delegate_ = new RoomListItemDelegate(this);
    setItemDelegate(delegate_);
    emptyPixmap_ = CommonUtil::LoadResourcePixmap(QStringLiteral(":/Holvik/image/icon_empty_chat.png"));
    // Mouse tracking lets mouseMoveEvent switch the cursor with no button held.
    setAttribute(Qt::WA_MouseTracking);
    CommonUtil::SetScrollBarStyle(this);
}

const RoomListEntry* RoomListView::EntryAt(const QModelIndex& index) const
{
    return model_->EntryAt(index);
}

bool RoomListView::IsOnPicture(const QModelIndex& index, const QPoint& point) const
{
    const RoomListEntry* entry = EntryAt(index);
    // Only rooms of type 1 with exactly one member have a picture that acts as a profile button.
    return entry && entry->roomtype == 1 && entry->users.size() == 1 && delegate_->UserIconRect(index).contains(point);
}

void RoomListView::StartVisibleTimer()
{
    // Events that arrive while the timer runs do not restart it, so the report comes 500 ms after
    // the first scroll or resize, not the last.
    if (visibleTimerId_ == 0)
        visibleTimerId_ = startTimer(kVisibleRowsDelayMs, Qt::CoarseTimer);
}

void RoomListView::CollectVisibleUsers(QMap<quint64, QSet<quint64>>& teamUsers)
{
    const int height = viewport()->height();
    // The walk starts at the row under the viewport's top and finds each next row by hit-testing
    // just below the current row's bottom.
    QModelIndex index = indexAt(QPoint(0, 0));
    while (index.isValid()) {
        const QRect rect = visualRect(index);
        if (rect.top() > height)
            break;
        const RoomListEntry* entry = EntryAt(index);
        if (!entry)
            break;
        // Left rooms (state 0) are skipped, and only single-member rooms of type 1 add a
        // colleague.
        if (entry->state != 0 && entry->roomtype == 1 && entry->users.size() == 1)
            teamUsers[entry->team].insert(entry->users.first());
        const QModelIndex next = indexAt(QPoint(0, rect.bottom() + 2));
        // If the next hit is the same or an earlier row, the walk stops rather than repeating.
        if (next.isValid() && next.row() <= index.row())
            break;
        index = next;
    }
}

void RoomListView::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressPos_ = event->pos();
}

void RoomListView::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    if (!EntryAt(index))
        return;
    viewport()->setCursor(IsOnPicture(index, event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void RoomListView::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const RoomListEntry* entry = EntryAt(index);
    if (!entry)
        return;
    if (event->button() == Qt::RightButton) {
        emit sig_RButtonClicked(event->globalPos(), index);
    } else if (event->button() == Qt::LeftButton) {
        // Example: a press at (30, 30) and a release at (40, 35) are 15 apart, below 20, so the
        // release counts as a click.
        if ((event->pos() - pressPos_).manhattanLength() < kClickSlopPixels && IsOnPicture(index, event->pos()))
            OrgSession::GetInstance()->ShowUserProfile(nullptr, entry->team, entry->users.first(), 0);
        // The press position is reset, so a later release without a new left press starts from (0,
        // 0).
        pressPos_ = QPoint(0, 0);
    }
    setFocus(Qt::OtherFocusReason);
}

void RoomListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (IsOnPicture(indexAt(event->pos()), event->pos())) {
        // Ignoring a double click on the picture keeps QListView from activating the row.
        event->ignore();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void RoomListView::keyPressEvent(QKeyEvent* event)
{
    // With left rooms hidden, End moves to the last active row instead of a hidden last row; the
    // event is then ignored so it also goes on to the parent.
    if (event->key() == Qt::Key_End && !IsLeftRoomShown() && model_->rowCount() > 0) {
        for (QModelIndex index = model_->index(model_->rowCount() - 1, 0); index.isValid();
             index = model_->index(index.row() - 1, 0)) {
            const RoomListEntry* entry = EntryAt(index);
            if (entry && entry->state != 0) {
                setCurrentIndex(index);
                break;
            }
        }
        event->ignore();
        return;
    }
    QListView::keyPressEvent(event);
}

void RoomListView::paintEvent(QPaintEvent* event)
{
    const QRect view(0, 0, width(), height());
    {
        // The painter lives in its own block, so it is gone before QListView::paintEvent opens its
        // own painter on the viewport.
        QPainter painter(viewport());
        painter.fillRect(view, KitStyle::White());
        if (model_->rowCount() == 0) {
            const int x = (view.left() + view.right()) / 2;
            const int y = (view.top() + view.bottom()) / 2;
            // The picture's top is two picture heights plus 15 above the centre; for example, a
            // 64-high picture and a centre of 200 put its top at 57.
            const QRect picture(x - emptyPixmap_.width() / 2, y - 2 * emptyPixmap_.height() - 15,
                                emptyPixmap_.width(), emptyPixmap_.height());
            painter.drawPixmap(picture.topLeft(), emptyPixmap_);
            const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
            const QRect first = CommonUtil::DrawText(
                &painter, QRect(QPoint(view.left() + 20, picture.bottom() + 15), QPoint(view.right() - 20, view.bottom())),
                flags, tr("There is no chatting room."), 9, false, KitStyle::DarkText(), false, true);
            // The second line starts 15 below the area the first line covered, so the wrapped
            // lines do not overlap.
            CommonUtil::DrawText(&painter,
                                 QRect(QPoint(view.left() + 20, first.bottom() + 15), QPoint(view.right() - 20, view.bottom())),
                                 flags, tr("Select a contact from the organization Begin your conversation by right-clicking."),
                                 9, false, KitStyle::FaintText());
            // An empty list skips QListView's painting entirely.
            return;
        }
    }
    QListView::paintEvent(event);
}

void RoomListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    StartVisibleTimer();
}

void RoomListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    StartVisibleTimer();
}

void RoomListView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == visibleTimerId_) {
        const QRect rect = viewport()->rect();
        // The top and bottom are hit-tested one pixel inside the viewport; either index is invalid
        // when no row lies there.
        const QModelIndex first = indexAt(QPoint(1, 1));
        const QModelIndex last = indexAt(QPoint(1, rect.bottom() - 1));
        // The timer is killed and cleared before the signal is emitted, so a slot that calls
        // StartVisibleTimer starts a fresh timer.
        killTimer(visibleTimerId_);
        visibleTimerId_ = 0;
        emit sig_ScrollVisibleUser(first, last);
    }
    QListView::timerEvent(event);
}

void RoomListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    QListView::dataChanged(topLeft, bottomRight, roles);
    // A sort moves rows of different heights (hidden left rooms): lay the rows out again.
    if (topLeft.row() == 0 && bottomRight.row() == model_->rowCount() - 1)
        scheduleDelayedItemsLayout();
}

const RoomListEntry* RoomListView::DropTarget(const QPoint& point) const
{
    const RoomListEntry* entry = EntryAt(indexAt(point));
    // Left rooms (state 0) never take a drop.
    return entry && entry->state != 0 ? entry : nullptr;
}

void RoomListView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only copy drags that carry URLs enter; the files and the room are checked in dragMoveEvent.
    if (event->proposedAction() == Qt::CopyAction && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void RoomListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->dropAction() != Qt::CopyAction)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!EntryAt(index))
        return;
    // The hovered row becomes current even where the drop is refused.
    setCurrentIndex(index);
    if (DropTarget(event->pos()) && AreLocalFiles(event->mimeData()->urls())) {
        event->acceptProposedAction();
    } else {
        // Accepting with IgnoreAction refuses the drop at this position while the drag goes on
        // over the list.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void RoomListView::dropEvent(QDropEvent* event)
{
    const RoomListEntry* target = event->dropAction() == Qt::CopyAction ? DropTarget(event->pos()) : nullptr;
    if (!target)
        return;
    QList<QUrl> urls = event->mimeData()->urls();
    if (!AreLocalFiles(urls))
        return;
    // The URLs are sorted with QUrl's ordering before they are handed on.
    std::sort(urls.begin(), urls.end());
    emit sig_DropFile(target->room, urls);
    event->acceptProposedAction();
}
