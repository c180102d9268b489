/*
 * Runs the note list view: the constructor puts a NoteListModel and NoteListItemDelegate over a
 * store, connects the four delete actions to their slots, and connects the model's insert signals
 * to the scroll keeper. Most public calls pass straight through to the store, whose changes reach
 * the view through the model. OnRowsAboutToBeInserted and OnRowsInserted share keepingScroll_ and
 * keptScrollValue_ and must run as a pair around each insert at the top. Mouse handlers hit-test
 * the delegate's photo and name rectangles, and scrolls and resizes arm one timer whose firing
 * reports the visible rows, the top and the end.
 */
#include "note/NoteListWidget.h"

#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "events/NotifyWidget.h"
#include "note/NoteBoxStore.h"
#include "note/NoteHost.h"
#include "note/NoteListItemDelegate.h"
#include "note/NoteListModel.h"
#include "note/NoteStyle.h"
#include "widgets/MsgBox.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolTip>

#include <memory>

NoteListWidget::NoteListWidget(QWidget* parent, NoteBoxStore* store)
    : QTreeView(parent)
    , store_(store ? store : new NoteBoxStore(this))
{
    model_ = new NoteListModel(store_, this);
    setModel(model_);
    delegate_ = new NoteListItemDelegate(this);
    setItemDelegate(delegate_);
    CommonUtil::SetScrollBarStyle(this);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAttribute(Qt::WA_MouseTracking);
    setMouseTracking(true);

    deleteAllAction_ = new QAction(tr("Delete all notes"), this);
    deleteReadAction_ = new QAction(tr("Delete only read notes"), this);
    deleteReserveAction_ = new QAction(tr("Delete only booking notes"), this);
    deleteCurrentAction_ = new QAction(tr("Delete current note"), this);
    connect(deleteAllAction_, &QAction::triggered, this, &NoteListWidget::OnDeleteAllNotes);
    connect(deleteReadAction_, &QAction::triggered, this, &NoteListWidget::OnDeleteReadNotes);
    connect(deleteReserveAction_, &QAction::triggered, this, &NoteListWidget::OnDeleteReserveNotes);
    connect(deleteCurrentAction_, &QAction::triggered, this, &NoteListWidget::OnDeleteNote);

    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, &NoteListWidget::OnRowsAboutToBeInserted);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &NoteListWidget::OnRowsInserted);
    // After a successful deletion the notification panel is asked to refresh. Nothing happens when
    // there is no host or panel.
    connect(store_, &NoteBoxStore::sig_deleted, this, [] {
        if (NoteHost* host = NoteHost::Get()) {
            if (NotifyWidget* panel = host->GetNotifyWidget())
                panel->RequestNews();
        }
    });
    // The box opens after the library's callback has returned.
    connect(store_, &NoteBoxStore::sig_deleteFailed, this, [this] {
        // Because the timer's context is this, the call is dropped if the widget is destroyed
        // before the timer fires.
        QTimer::singleShot(0, this, [this] { MsgBox::Information(this, tr("error"), tr("unknown error.")); });
    });
}

NoteListWidget::~NoteListWidget() = default;

void NoteListWidget::SetupHeader(QHeaderView* view)
{
    // A null header keeps the view's current one; the sizing below applies either way.
    if (view)
        setHeader(view);
    QHeaderView* h = header();
    // Only the title column stretches. Turning off last-section stretch keeps the date column at
    // its fixed scaled width.
    h->setStretchLastSection(false);
    h->resizeSection(NoteListModel::PersonColumn, DpiUtil::Scale(NoteStyle::kNotePersonColumn));
    h->setSectionResizeMode(NoteListModel::PersonColumn, QHeaderView::Fixed);
    h->setSectionResizeMode(NoteListModel::TitleColumn, QHeaderView::Stretch);
    h->resizeSection(NoteListModel::FilesColumn, DpiUtil::Scale(NoteStyle::kNoteFilesColumn));
    h->setSectionResizeMode(NoteListModel::FilesColumn, QHeaderView::Fixed);
    h->resizeSection(NoteListModel::DateColumn, DpiUtil::Scale(NoteStyle::kNoteDateColumn));
    h->setSectionResizeMode(NoteListModel::DateColumn, QHeaderView::Fixed);
}

void NoteListWidget::SetBoxType(int boxType)
{
    model_->SetBoxType(boxType);
}

int NoteListWidget::BoxType() const
{
    return store_->BoxType();
}

void NoteListWidget::AppendNotes(const QVector<notes_info>& notes)
{
    store_->AppendNotes(notes);
}

void NoteListWidget::PrependNotes(const QVector<notes_info>& notes)
{
    store_->PrependNotes(notes);
}

quint64 NoteListWidget::FirstNoteId() const
{
    return store_->FirstNoteId();
}

quint64 NoteListWidget::LastNoteId() const
{
    return store_->LastNoteId();
}

int NoteListWidget::topLevelItemCount() const
{
    // The row count comes from the store rather than the model, so both must stay in step.
    return store_->Rows().size();
}

const NoteListItem* NoteListWidget::topLevelItem(int row) const
{
    return model_->ItemAt(row);
}

const NoteListItem* NoteListWidget::currentItem() const
{
    // Returns null when the view has no current index.
    return currentIndex().isValid() ? model_->ItemAt(currentIndex().row()) : nullptr;
}

// Rows that come in above the top keep the rows the user reads in place (all rows are equally
// high); at the very top the new rows come into view.
void NoteListWidget::OnRowsAboutToBeInserted(const QModelIndex& parent, int first, int)
{
    // Only inserts at row 0 of a non-empty list are bracketed. The flag test keeps a nested insert
    // from overwriting the value already saved.
    if (parent.isValid() || first != 0 || model_->rowCount() == 0 || keepingScroll_)
        return;
    keepingScroll_ = true;
    keptScrollValue_ = verticalScrollBar()->value();
}

void NoteListWidget::OnRowsInserted(const QModelIndex& parent, int first, int last)
{
    // Inserts elsewhere, and inserts that were not bracketed above, leave the scroll bar alone.
    if (parent.isValid() || first != 0 || !keepingScroll_)
        return;
    keepingScroll_ = false;
    // A list that was already at the top stays at the top, so the new rows come into view.
    if (keptScrollValue_ == 0)
        return;
    // The layout and the scroll bar's range are brought up to date first. Otherwise setValue would
    // be clamped to the old maximum.
    executeDelayedItemsLayout();
    updateGeometries();
    // The scroll bar counts pixels in the box and rows when the list scrolls row by row.
    const int step = verticalScrollMode() == QAbstractItemView::ScrollPerPixel ? DpiUtil::Scale(NoteStyle::kNoteRowHeight) : 1;
    // Example: value 120 in pixel mode with a scaled row height of 40 and three new rows gives 120
    // + 3 × 40 = 240. In per-item mode a value of 5 becomes 8.
    verticalScrollBar()->setValue(keptScrollValue_ + (last - first + 1) * step);
}

void NoteListWidget::OnEventNewNote(const get_events_Ret::Event_Note*)
{
}

void NoteListWidget::OnEventReadNote(const get_events_Ret::Event_Note* e)
{
    if (!e)
        return;
    // The reader and the local user index go to the store, which decides whether the row changes.
    // The viewport is then repainted.
    store_->MarkRead(e->note, e->user, NoteHost::MyUserIndex());
    viewport()->update();
}

void NoteListWidget::OnEventRemoveNote(const get_events_Ret::Event_Note* e)
{
    if (!e)
        return;
    store_->RemoveNote(e->note);
    viewport()->update();
}

bool NoteListWidget::Confirm(const QString& question)
{
    // The modal question runs its own event loop, during which the widget can be deleted. The
    // guard makes the answer count as a refusal in that case.
    const QPointer<NoteListWidget> alive(this);
    const QMessageBox::StandardButton answer =
        MsgBox::Question(this, tr("Delete Note"), question, QMessageBox::Yes | QMessageBox::No);
    // Yes and any other button except No and Cancel count as consent.
    return alive && answer != QMessageBox::No && answer != QMessageBox::Cancel;
}

void NoteListWidget::OnDeleteNote()
{
    const NoteListItem* item = currentItem();
    if (!item)
        return;
    // The id is copied before the question because the row behind item may go away while the modal
    // box is open.
    const quint64 note = item->info_.note;
    if (Confirm(tr("Are you sure you want to delete a note?")))
        store_->DeleteNote(note);
}

void NoteListWidget::OnDeleteAllNotes()
{
    const int box = BoxType();
    if (Confirm(tr("Are you sure you want to delete all notes?")))
        store_->DeleteBatch(box == 0 ? 1 : box == 1 ? 2 : 0);
}

void NoteListWidget::OnDeleteReadNotes()
{
    if (Confirm(tr("Are you sure you want to delete all the notes you read?")))
        store_->DeleteBatch(5);
}

void NoteListWidget::OnDeleteReserveNotes()
{
    if (Confirm(tr("Are you sure you want to delete the reservation note? If you delete it, your reservation will be "
                   "cancelled.")))
        store_->DeleteBatch(4);
}

void NoteListWidget::ShowContextMenu(const QPoint& globalPos)
{
    // The menu is owned locally and freed when exec returns.
    const auto menu = std::make_unique<QMenu>();
    // Deleting the current note is offered only when exactly one row is selected.
    if (selectionModel()->selectedRows().size() == 1)
        menu->addAction(deleteCurrentAction_);
    // Inbox (0) adds read and all; Sent (1) adds reservation and all. Any other box gets only the
    // single-note entry, when it applies.
    if (BoxType() == 0) {
        menu->addAction(deleteReadAction_);
        menu->addAction(deleteAllAction_);
    } else if (BoxType() == 1) {
        menu->addAction(deleteReserveAction_);
        menu->addAction(deleteAllAction_);
    }
    CommonUtil::SetMenuStyle(menu.get());
    menu->exec(globalPos);
}

void NoteListWidget::OpenProfileAt(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    bool elided = false;
    // A click in any column is tested against the person column's photo and name rectangles.
    const QModelIndex person = index.siblingAtColumn(NoteListModel::PersonColumn);
    if (!(delegate_->PhotoRect(this, person).contains(pos) || delegate_->NameRect(this, person, elided).contains(pos)) ||
        !delegate_->IsProfileClickable(this, person))
        return;
    const NoteListItem* item = model_->ItemAt(index.row());
    NoteHost* host = NoteHost::Get();
    if (!item || !host)
        return;
    // In the Sent box, a note with exactly one recipient opens that recipient. Every other case
    // opens the sender.
    const quint64 user = BoxType() == 1 && item->info_.to.size() == 1 ? item->info_.to.first().user : item->info_.user;
    host->ShowUserProfile(this, item->info_.team, user);
}

void NoteListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler runs first so selection and current index are updated before the menu or
    // profile uses them.
    QTreeView::mouseReleaseEvent(event);
    const QPoint pos = event->pos();
    const QPointer<NoteListWidget> alive(this);
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPos());
        // exec runs a nested event loop that can delete the widget. The profile test after it is
        // made only if the widget still exists.
        if (!alive)
            return;
    }
    // Reached for every button, including the right one after its menu has closed.
    OpenProfileAt(pos);
}

void NoteListWidget::mouseMoveEvent(QMouseEvent* event)
{
    QTreeView::mouseMoveEvent(event);
    const QPoint pos = event->pos();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) {
        QToolTip::hideText();
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    bool elided = false;
    // The photo wins over the name. A clickable photo gets the hand cursor and its row is
    // repainted.
    if (delegate_->PhotoRect(this, index).contains(pos) && delegate_->IsProfileClickable(this, index)) {
        QToolTip::hideText();
        viewport()->setCursor(Qt::PointingHandCursor);
        viewport()->update(visualRect(index));
        return;
    }
    if (delegate_->NameRect(this, index, elided).contains(pos)) {
        // A clickable name shows the hand. Otherwise, only a name cut short shows the recipients
        // tooltip.
        if (delegate_->IsProfileClickable(this, index)) {
            viewport()->setCursor(Qt::PointingHandCursor);
            viewport()->update(visualRect(index));
        } else if (elided) {
            // The names as written: the tooltip helper shows its text as plain text.
            CommonUtil::ShowToolTip(event->globalPos(), index.data(NoteListModel::ToolTipTextRole).toString());
        }
        return;
    }
    QToolTip::hideText();
    viewport()->setCursor(Qt::ArrowCursor);
    // Outside both hot spots the cursor is reset and the whole viewport is repainted.
    viewport()->update();
}

void NoteListWidget::StartScrollTimer()
{
    // A running timer is not restarted, so the report comes a fixed time after the first scroll or
    // resize of a burst, not after the last.
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(NoteStyle::kScrollStopMs);
}

void NoteListWidget::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    StartScrollTimer();
}

void NoteListWidget::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    StartScrollTimer();
}

void NoteListWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == scrollTimerId_) {
        // Killing the timer here makes each arming fire only once.
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        const int bottom = viewport()->height() - 1;
        // The probes sit one pixel in from the top and two pixels above the bottom edge. Either
        // index is invalid when no row lies under it.
        emit sig_scrollStop(indexAt(QPoint(1, 1)), indexAt(QPoint(1, bottom - 1)));
        const QScrollBar* bar = verticalScrollBar();
        if (bar->value() == bar->minimum())
            emit sig_scrollTop();
        // A zero maximum means all rows fit and no end is reported. Example: with a slack of 20, a
        // maximum of 1000 and a value of 985 leave 15 < 20, so the end is signalled.
        if (bar->maximum() != 0 && bar->maximum() - bar->value() < NoteStyle::kScrollEndSlack)
            emit sig_scrollEnd();
    }
    // Every timer event, including other timers, still reaches the base class.
    QTreeView::timerEvent(event);
}
