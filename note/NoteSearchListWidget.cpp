/*
 * Shows the hits of a note search as a list view over a NoteListModel, which is fed by the
 * widget's own NoteBoxStore and painted by NoteSearchListItemDelegate. Each page of hits goes
 * through AppendNotes, which also hands the word to the delegate so it can be picked out.
 * Scrolling and resizing start one timer; when it fires, the widget reports the rows in view and,
 * when the list is at its bottom, the end of the list.
 */
#include "note/NoteSearchListWidget.h"

#include "app/CommonUtilStyle.h"
#include "note/NoteBoxStore.h"
#include "note/NoteListItem.h"
#include "note/NoteListModel.h"
#include "note/NoteSearchListItemDelegate.h"
#include "note/NoteStyle.h"

#include <QtCore/QTimerEvent>
#include <QtWidgets/QScrollBar>

NoteSearchListWidget::NoteSearchListWidget(QWidget* parent)
    : QListView(parent)
    , store_(new NoteBoxStore(this))
{
    model_ = new NoteListModel(store_, this);
    setModel(model_);
    setItemDelegate(new NoteSearchListItemDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    CommonUtil::SetScrollBarStyle(this);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &NoteSearchListWidget::itemSelectionChanged);
}

NoteSearchListWidget::~NoteSearchListWidget() = default;

void NoteSearchListWidget::AppendNotes(int box, const QString& keyword, const QVector<notes_info>& notes)
{
    keyword_ = keyword;
    // The delegate reads the word from its own field when it paints, so the word is copied there
    // as well as kept here.
    static_cast<NoteSearchListItemDelegate*>(itemDelegate())->keyword_ = keyword;
    store_->SetBoxType(box);
    store_->AppendAllNotes(notes);
}

void NoteSearchListWidget::RemoveNote(quint64 note)
{
    store_->RemoveNote(note);
}

void NoteSearchListWidget::Clear()
{
    store_->Reset();
}

quint64 NoteSearchListWidget::LastNoteId() const
{
    return store_->LastNoteId();
}

quint64 NoteSearchListWidget::SelectedNoteId() const
{
    const QModelIndexList rows = selectionModel()->selectedIndexes();
    if (rows.size() != 1)
        return 0;
    // With single selection there is one index per row; the note id comes from the model's
    // NoteRole.
    return rows.first().data(NoteListModel::NoteRole).toULongLong();
}

int NoteSearchListWidget::BoxType() const
{
    return store_->BoxType();
}

int NoteSearchListWidget::count() const
{
    return store_->Rows().size();
}

void NoteSearchListWidget::StartScrollTimer()
{
    // Only one timer runs at a time, because more scrolling does not restart it, so during steady
    // scrolling a report comes once every kScrollStopMs.
    if (scrollTimerId_ == 0)
        scrollTimerId_ = startTimer(NoteStyle::kScrollStopMs);
}

void NoteSearchListWidget::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    StartScrollTimer();
}

void NoteSearchListWidget::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    StartScrollTimer();
}

void NoteSearchListWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == scrollTimerId_) {
        // startTimer repeats, so the timer is killed here and its id reset; the next scroll can
        // then start a new one.
        killTimer(scrollTimerId_);
        scrollTimerId_ = 0;
        // These are the rows at the top and bottom of the viewport's left edge. indexAt gives an
        // invalid index where no row lies, for example below the last row of a short list.
        emit sig_scrollStop(indexAt(QPoint(1, 1)), indexAt(QPoint(1, viewport()->height() - 2)));
        const QScrollBar* bar = verticalScrollBar();
        // A maximum of 0 means there is nothing to scroll, so a list short enough to fit never
        // reports its end.
        if (bar->maximum() != 0 && bar->value() == bar->maximum())
            emit sig_scrollEnd();
    }
    QListView::timerEvent(event);
}
