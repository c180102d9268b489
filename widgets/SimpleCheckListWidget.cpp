/*
 * A QListWidget of SimpleCheckListWidgetItem rows painted by SimpleCheckListItemDelegate. It
 * handles left-button releases itself: it asks the delegate whether the point lies on a row's
 * check mark and, if so, toggles that item's check state.
 */
#include "widgets/SimpleCheckListWidget.h"

#include "app/CommonUtilStyle.h"
#include "widgets/SimpleCheckListItemDelegate.h"
#include "widgets/SimpleCheckListWidgetItem.h"

#include <QtGui/QMouseEvent>

SimpleCheckListWidget::SimpleCheckListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new SimpleCheckListItemDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommonUtil::SetScrollBarStyle(this);
}

void SimpleCheckListWidget::AddItem(const QString& text, quint64 id, bool checked)
{
    auto* item = new SimpleCheckListWidgetItem(text, id);
    // Only checked rows get a state set; the others keep the item's default.
    if (checked)
        item->setCheckState(Qt::Checked);
    insertItem(count(), item);
}

void SimpleCheckListWidget::GetCheckedIds(QVector<quint64>& ids) const
{
    for (int row = 0; row < count(); ++row) {
        const auto* entry = dynamic_cast<const SimpleCheckListWidgetItem*>(item(row));
        if (entry && entry->checkState() == Qt::Checked)
            ids.append(entry->id_);
    }
}

int SimpleCheckListWidget::GetCheckedCount() const
{
    QVector<quint64> ids;
    // Counts by collecting the ids, so rows of other item types are not counted.
    GetCheckedIds(ids);
    return ids.size();
}

bool SimpleCheckListWidget::IsOnCheckMark(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    const auto* delegate = qobject_cast<const SimpleCheckListItemDelegate*>(itemDelegate());
    if (!index.isValid() || !delegate)
        return false;
    return delegate->CheckMarkRect(index).contains(point);
}

void SimpleCheckListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons, and releases off the mark, get the view's normal handling.
    if (event->button() != Qt::LeftButton || !IsOnCheckMark(event->pos())) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    auto* entry = dynamic_cast<SimpleCheckListWidgetItem*>(itemAt(event->pos()));
    if (!entry)
        return;
    entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    // A release on the mark is consumed here: the view's own release handling does not run, and
    // the signal follows the immediate repaint.
    viewport()->repaint();
    emit sig_checkChanged();
}
