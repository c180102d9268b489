/*
 * Installs the row delegate and turns clicks and pointer moves into hits on a row's picture, by
 * testing the pointer against the delegate's ProfileRect in viewport coordinates.
 */
#include "feed/groups/FeedGroupUserList.h"

#include "app/CommonUtilStyle.h"
#include "feed/groups/FeedGroupUserListItemDelegate.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

FeedGroupUserList::FeedGroupUserList(QWidget* parent)
    : ScrollListWidget(parent), delegate_(new FeedGroupUserListItemDelegate(this))
{
    setItemDelegate(delegate_);
    connect(this, &QListWidget::itemClicked, this, &FeedGroupUserList::OnItemClicked);
    CommonUtil::SetScrollBarStyle(this);
}

void FeedGroupUserList::clear()
{
    QListWidget::clear();
}

void FeedGroupUserList::OnItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // The itemClicked signal carries no position, so the current pointer is mapped into the
    // viewport, the space ProfileRect works in.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex index = indexFromItem(item);
    if (delegate_->ProfileRect(index).contains(pointer))
        emit sig_UserIconClicked(index);
}

void FeedGroupUserList::mouseMoveEvent(QMouseEvent* event)
{
    QListWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    const bool onPicture = delegate_->ProfileRect(indexFromItem(item)).contains(event->pos());
    setCursor(onPicture ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
