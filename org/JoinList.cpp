/*
 * Lists the chosen entries through a JoinListItemDelegate, which also gives each entry's
 * close-mark rectangle. Mouse moves switch the cursor to a pointing hand over that mark. A click
 * is reported through sig_XRectClicked only when it lands on the mark, and other clicks do nothing
 * here.
 */
#include "org/JoinList.h"

#include "app/CommonUtilStyle.h"
#include "org/JoinListItem.h"
#include "org/JoinListItemDelegate.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

JoinList::JoinList(QWidget* parent)
    : QListWidget(parent)
{
    // The delegate is parented to the list, so it lives as long as the list.
    setItemDelegate(new JoinListItemDelegate(this));
    // Mouse tracking makes mouseMoveEvent arrive without a button held, which the cursor change
    // over the close mark needs.
    setAttribute(Qt::WA_MouseTracking);
    connect(this, &QListWidget::itemClicked, this, &JoinList::OnItemClicked);
    CommonUtil::SetScrollBarStyle(this);
}

JoinListItem* JoinList::EntryAt(int row) const
{
    // The cast relies on every item of this list being a JoinListItem.
    return static_cast<JoinListItem*>(item(row));
}

JoinListItem* JoinList::FindItem(quint64 id) const
{
    for (int row = 0; row < count(); ++row) {
        if (EntryAt(row)->info_.id == id)
            return EntryAt(row);
    }
    return nullptr;
}

QModelIndex JoinList::IndexOfId(quint64 id) const
{
    JoinListItem* entry = FindItem(id);
    return entry ? indexFromItem(entry) : QModelIndex();
}

JoinListItem* JoinList::FindItemByTreeItem(QTreeWidgetItem* row) const
{
    if (!row)
        return nullptr;
    for (int i = 0; i < count(); ++i) {
        if (EntryAt(i)->info_.treeItems.contains(row))
            return EntryAt(i);
    }
    return nullptr;
}

QModelIndex JoinList::IndexOfTreeItem(QTreeWidgetItem* row) const
{
    JoinListItem* entry = FindItemByTreeItem(row);
    return entry ? indexFromItem(entry) : QModelIndex();
}

void JoinList::GetFirstTreeItems(QList<QTreeWidgetItem*>& rows) const
{
    for (int i = 0; i < count(); ++i) {
        const QList<QTreeWidgetItem*>& treeItems = EntryAt(i)->info_.treeItems;
        // Entries with no tree rows, or with a null first row, add nothing.
        if (!treeItems.isEmpty() && treeItems.first())
            rows.append(treeItems.first());
    }
}

void JoinList::GetIds(QVector<quint64>& ids) const
{
    for (int i = 0; i < count(); ++i)
        ids.append(EntryAt(i)->info_.id);
}

bool JoinList::RemoveItem(QListWidgetItem* item)
{
    if (!item)
        return false;
    // row() is -1 for an item of another list, and removeRow then returns false.
    return model()->removeRow(row(item));
}

void JoinList::OnItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // itemClicked carries no point, so the click position is taken from the current cursor
    // position.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return;
    auto* delegate = qobject_cast<JoinListItemDelegate*>(itemDelegate());
    if (delegate && delegate->GetCloseRect(index).contains(point))
        emit sig_XRectClicked(static_cast<JoinListItem*>(item));
}

void JoinList::mouseMoveEvent(QMouseEvent* event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->pos());
    // Outside every entry, the arrow cursor is restored.
    if (!index.isValid()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // The hovered entry is repainted on each move.
    update(index);
    if (!itemAt(event->pos()))
        return;
    auto* delegate = qobject_cast<JoinListItemDelegate*>(itemDelegate());
    const bool onClose = delegate && delegate->GetCloseRect(index).contains(event->pos());
    setCursor(onClose ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
