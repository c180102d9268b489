/*
 * A colleague list that installs UserListItemDelegate and uses its IconRect to tell presses and
 * hovers on a row's picture from those on the rest of the row, painting a white background under
 * the rows.
 */
#include "chat/UserListWidget.h"

#include "app/CommonUtilStyle.h"
#include "chat/UserListItemDelegate.h"
#include "widgets/KitStyle.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

UserListWidget::UserListWidget(QWidget* parent)
    : ScrollListWidget(parent)
{
    setItemDelegate(new UserListItemDelegate(this));
    clicked_ = connect(this, &QListWidget::itemClicked, this, &UserListWidget::OnItemClicked);
    CommonUtil::SetScrollBarStyle(this);
}

UserListWidget::~UserListWidget()
{
    disconnect(clicked_);
}

void UserListWidget::OnItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // itemClicked carries no position, so the cursor's current global position is mapped into the
    // viewport, the coordinates visualItemRect uses.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (UserListItemDelegate::IconRect(visualItemRect(item)).contains(at))
        emit sig_UserIconClicked(item);
}

void UserListWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // Over empty space below the rows the cursor is left as it was.
    if (!index.isValid())
        return;
    const QRect icon = UserListItemDelegate::IconRect(visualRect(index));
    setCursor(icon.contains(event->pos()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void UserListWidget::paintEvent(QPaintEvent* event)
{
    {
        // The painter is scoped so it ends before the base class paints the same viewport over the
        // white fill.
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), KitStyle::White());
    }
    ScrollListWidget::paintEvent(event);
}

void UserListWidget::resizeEvent(QResizeEvent* event)
{
    ScrollListWidget::resizeEvent(event);
    // Laying the items out again on each resize lets sizeHint, which takes its width from
    // option.rect, follow the new width.
    doItemsLayout();
}
