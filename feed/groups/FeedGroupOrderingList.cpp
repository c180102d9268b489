/*
 * Makes a QListWidget whose rows move only within itself. dropEvent replaces the view's own move
 * with MoveSelectedTo, which takes the selected items out and inserts the same objects at the drop
 * row. Each FeedGroupOrderingListItem therefore carries its record unchanged, and FeedGroupIds
 * reads the new order straight from the rows.
 */
#include "feed/groups/FeedGroupOrderingList.h"

#include "app/CommonUtilStyle.h"
#include "feed/groups/FeedGroupOrderingListItem.h"
#include "feed/groups/FeedGroupOrderingListItemDelegate.h"
#include "feed/groups/FeedGroupStyle.h"
#include "feed/groups/TestStyle.h"

#include <QtGui/QDropEvent>

#include <algorithm>

FeedGroupOrderingList::FeedGroupOrderingList(QWidget* parent) : QListWidget(parent)
{
    // The delegate is parented to the list and sizes and paints every row.
    setItemDelegate(new FeedGroupOrderingListItemDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);
    setDefaultDropAction(Qt::TargetMoveAction);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setAlternatingRowColors(true);
    const QString sheet = KitStyle::Sheet(FeedGroupStyle::OrderingListSheetColor());
    // Both row colours are the same, so the alternating rows show no stripes.
    setStyleSheet(QStringLiteral("alternate-background-color: %1; background-color: %1;").arg(sheet));
    // A proxy of the application's style: wrapping the list's own style object would hand its
    // ownership (the application's style) to this proxy.
    auto* style = new TestStyle;
    // setStyle does not take ownership, so the parent deletes the proxy along with the list.
    style->setParent(this);
    setStyle(style);
    CommonUtil::SetScrollBarStyle(this);
    setMouseTracking(true);
}

void FeedGroupOrderingList::AddFeedGroup(const feedgroups_info& info)
{
    addItem(new FeedGroupOrderingListItem(info));
}

QVector<quint64> FeedGroupOrderingList::FeedGroupIds() const
{
    QVector<quint64> ids;
    for (int row = 0; row < count(); ++row) {
        // Rows not of the ordering item class are skipped and give no id.
        if (const auto* item = dynamic_cast<const FeedGroupOrderingListItem*>(this->item(row)))
            ids.append(item->Info().feedgroup);
    }
    return ids;
}

void FeedGroupOrderingList::dropEvent(QDropEvent* event)
{
    // With nothing selected the drop is ignored, and the view does nothing.
    if (!MoveSelectedTo(event->pos())) {
        event->ignore();
        return;
    }
    // The rows moved here: the drag's source must not remove anything.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
}

bool FeedGroupOrderingList::MoveSelectedTo(const QPoint& position)
{
    QList<QListWidgetItem*> moving = selectedItems();
    if (moving.isEmpty())
        return false;
    // Sorted by current row, so the moved rows keep their relative order.
    std::sort(moving.begin(), moving.end(),
              [this](QListWidgetItem* a, QListWidgetItem* b) { return row(a) < row(b); });
    // Above a row's middle the rows go before it, below after it; below the last row at the end.
    const QModelIndex target = indexAt(position);
    int at = count();
    if (target.isValid()) {
        const QRect rect = visualRect(target);
        // Example: with rows 40 px high, row 3 spans y 120–159 and its middle is 139. A drop at y
        // 130 gives at 3; a drop at y 150 gives at 4.
        at = position.y() <= (rect.top() + rect.bottom()) / 2 ? target.row() : target.row() + 1;
    }
    for (QListWidgetItem* item : qAsConst(moving)) {
        // Each taken row above the target moves the target up by one. Example: moving rows 0 and 1
        // of A B C D E to at 4 leaves at 2, giving C D A B E.
        if (row(item) < at)
            --at;
        takeItem(row(item));
    }
    for (QListWidgetItem* item : qAsConst(moving))
        insertItem(at++, item);
    // The moved rows are marked selected again, so they keep the selected drag handle.
    for (QListWidgetItem* item : qAsConst(moving))
        item->setSelected(true);
    return true;
}
