// The list after a resize. Another width measures every row anew, which for a long list of long
// texts takes far longer than one frame. The rows that fit a short budget are measured at once;
// when rows are left, the rows the viewport is going to show are measured, the list is laid out
// with the other rows' sizes from the earlier width, and the rest is measured a slice per turn of
// the event loop, the rows on screen first. Each layout keeps the list's place: at the bottom
// when it was there, else the top row where it stood.

#include "chat/MsgListView.h"

#include "chat/MsgListItemDelegate.h"
#include "rooms/MsgListModel.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QScrollBar>

namespace {

qint64 layoutBudgetNs = 40 * 1000 * 1000;
// Rows always measured at once, whatever the budget: a short list never lays out in slices.
const int kRowsAtOnce = 100;
const qint64 kSliceNs = 8 * 1000 * 1000;

}  // namespace

void MsgListView::SetLayoutBudgetForTest(int ms)
{
    layoutBudgetNs = qint64(ms >= 0 ? ms : 40) * 1000 * 1000;
}

void MsgListView::resizeEvent(QResizeEvent* e)
{
    QListView::resizeEvent(e);
    if (state() == ExpandingState) {
        // Inside a layout whose scroll bar came or went: measured and laid out again in slices
        // once it has finished.
        StartSlicedRelayout();
    } else if (e->size().width() != e->oldSize().width() && model_->rowCount() > 0) {
        RelayoutForWidth();
    } else {
        doItemsLayout();
    }
    if (atBottom_)
        scrollToBottom();
    StartUpdateTimer();
}

MsgListView::Anchor MsgListView::CaptureAnchor() const
{
    Anchor anchor;
    anchor.bottom = atBottom_;
    const QModelIndex top = indexAt(QPoint(1, 1));
    if (top.isValid()) {
        anchor.index = top;
        anchor.top = visualRect(top).top();
    }
    return anchor;
}

void MsgListView::RestoreAnchor(const Anchor& anchor)
{
    if (anchor.bottom) {
        scrollToBottom();
        return;
    }
    if (!anchor.index.isValid())
        return;
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + visualRect(anchor.index).top() - anchor.top);
}

void MsgListView::LayOutKeeping(const Anchor& anchor)
{
    doItemsLayout();
    RestoreAnchor(anchor);
}

void MsgListView::MeasureAround(const Anchor& anchor)
{
    // Downwards from the top row, or upwards from the last one for a list at its bottom, until
    // the measured rows fill the viewport.
    const int rows = model_->rowCount();
    const bool upwards = anchor.bottom || !anchor.index.isValid();
    const int step = upwards ? -1 : 1;
    int covered = upwards ? 0 : anchor.top;
    for (int row = upwards ? rows - 1 : anchor.index.row(); row >= 0 && row < rows && covered <= viewport()->height();
         row += step) {
        const QModelIndex index = model_->index(row, 0);
        delegate_->MeasureRow(index);
        covered += qMax(0, sizeHintForIndex(index).height());
    }
}

bool MsgListView::MeasureRows(qint64 budgetNs, int atLeast)
{
    QElapsedTimer clock;
    clock.start();
    const int rows = model_->rowCount();
    int measured = 0;
    for (int checked = 0; checked < rows; ++checked) {
        if (relayoutRow_ >= rows)
            relayoutRow_ = 0;
        const QModelIndex index = model_->index(relayoutRow_, 0);
        if (!delegate_->IsMeasured(index)) {
            if (measured >= atLeast && clock.nsecsElapsed() >= budgetNs)
                return false;
            delegate_->MeasureRow(index);
            ++measured;
        }
        ++relayoutRow_;
    }
    return true;
}

void MsgListView::RelayoutForWidth()
{
    relayoutTimer_.stop();
    relayoutRow_ = 0;
    const Anchor anchor = CaptureAnchor();
    delegate_->SetInterimSizes(true);
    if (MeasureRows(layoutBudgetNs, kRowsAtOnce)) {
        delegate_->SetInterimSizes(false);
        LayOutKeeping(anchor);
        return;
    }
    MeasureAround(anchor);
    LayOutKeeping(anchor);
    relayoutTimer_.start(0, this);
}

void MsgListView::StartSlicedRelayout()
{
    relayoutRow_ = 0;
    delegate_->SetInterimSizes(true);
    relayoutTimer_.start(0, this);
}

void MsgListView::ContinueRelayout()
{
    // Rows the user scrolled to since the last pass come first.
    bool shownChanged = false;
    const QModelIndex first = indexAt(QPoint(1, 1));
    if (first.isValid()) {
        const QModelIndex last = indexAt(QPoint(1, viewport()->rect().bottom() - 1));
        const int lastRow = last.isValid() ? last.row() : model_->rowCount() - 1;
        for (int row = first.row(); row <= lastRow; ++row) {
            const QModelIndex index = model_->index(row, 0);
            if (!delegate_->IsMeasured(index)) {
                delegate_->MeasureRow(index);
                shownChanged = true;
            }
        }
    }
    const bool done = MeasureRows(kSliceNs, 1);
    if (done) {
        relayoutTimer_.stop();
        delegate_->SetInterimSizes(false);
    }
    if (done || shownChanged)
        LayOutKeeping(CaptureAnchor());
}
