/*
 * Hit list that owns its delegate, copies the keyword into it, and leaves the current hit selected
 * on a Ctrl press or drag over that hit. On each resize it forces a new item layout, so the
 * delegates see the new row width and rebuild their cached layouts.
 */
#include "search/SearchRetList.h"

#include "app/CommonUtilStyle.h"
#include "search/SearchRetItemDelegate.h"

#include <QtGui/QMouseEvent>

SearchRetList::SearchRetList(SearchRetItemDelegate* delegate, QWidget* parent)
    : ScrollListWidget(parent)
    , delegate_(delegate)
{
    // Reparenting makes the list delete the delegate with itself.
    delegate_->setParent(this);
    setItemDelegate(delegate_);
    // With uniform sizes, Qt takes the size of one row for all rows; RowSize gives every row the
    // same height anyway.
    setUniformItemSizes(true);
    setAttribute(Qt::WA_MouseTracking);
    CommonUtil::SetScrollBarStyle(this);
}

void SearchRetList::SetKeyword(const QString& keyword)
{
    keyword_ = keyword;
    delegate_->keyword_ = keyword;
}

bool SearchRetList::KeepsCurrent(QMouseEvent* event) const
{
    // This holds only for Ctrl alone: Ctrl+Shift on the current hit goes to the base handler.
    return event->modifiers() == Qt::ControlModifier && currentItem() && itemAt(event->pos()) == currentItem();
}

void SearchRetList::mousePressEvent(QMouseEvent* event)
{
    if (KeepsCurrent(event)) {
        // Not passing the event on leaves the selection as it is, so the Ctrl-click cannot toggle
        // the current hit off.
        event->ignore();
        return;
    }
    ScrollListWidget::mousePressEvent(event);
}

void SearchRetList::mouseMoveEvent(QMouseEvent* event)
{
    if (KeepsCurrent(event)) {
        event->ignore();
        return;
    }
    ScrollListWidget::mouseMoveEvent(event);
}

void SearchRetList::resizeEvent(QResizeEvent* event)
{
    ScrollListWidget::resizeEvent(event);
    // This runs after the base resize, so the view asks for row sizes again at the new viewport
    // width. Painting then misses each item's cached layout and rebuilds it.
    doItemsLayout();
}
