/*
 * A people list that reports a click only when it lands on a row's picture and shows a hand
 * pointer over pictures. Both tests use the delegate's PictureRect.
 */
#include "feed/detail/FeedPeopleList.h"

#include "app/CommonUtilStyle.h"
#include "feed/detail/FeedPeopleListItemDelegate.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

FeedPeopleList::FeedPeopleList(QWidget* parent) : ScrollListWidget(parent), delegate_(new FeedPeopleListItemDelegate(this))
{
    setItemDelegate(delegate_);
    // Mouse tracking delivers move events with no button held, so the cursor follows hovering.
    setMouseTracking(true);
    connect(this, &QListWidget::itemClicked, this, &FeedPeopleList::OnItemClicked);
    CommonUtil::SetScrollBarStyle(this);
}

void FeedPeopleList::OnItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const QModelIndex index = indexFromItem(item);
    // itemClicked carries no position, so the current cursor position is mapped into viewport
    // coordinates, where PictureRect lies.
    if (delegate_->PictureRect(index).contains(viewport()->mapFromGlobal(QCursor::pos())))
        emit sig_UserIconClicked(index);
}

void FeedPeopleList::mouseMoveEvent(QMouseEvent* event)
{
    QListWidgetItem* item = itemAt(event->pos());
    // Over empty space the cursor is left as it was.
    if (!item)
        return;
    const bool onPicture = delegate_->PictureRect(indexFromItem(item)).contains(event->pos());
    setCursor(onPicture ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FeedPeopleList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Laying out again makes the list ask sizeHint again, so rows take the new viewport width.
    doItemsLayout();
}
