/*
 * Shows a frameless dialog filled by its one child list. A click on an enabled row emits the row
 * index and closes the dialog, and so does nothing else. Losing activation also closes it.
 * showEvent clears the selection and activates the window, so a later switch to another window
 * sends the deactivation that closes it.
 */
#include "widgets/PopupListWidget.h"

#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QListWidget>

PopupListWidget::PopupListWidget(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    listWidget_ = new QListWidget();
    listWidget_->setParent(this);
    listWidget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget_->setCursor(Qt::PointingHandCursor);
    connect(listWidget_, &QListWidget::itemClicked, this, &PopupListWidget::OnItemClicked);
}

void PopupListWidget::SetItemDisabled(int row, bool disabled)
{
    QListWidgetItem* item = listWidget_->item(row);
    if (!item)
        return;
    // Only the enabled flag changes, so the row stays in the list and OnItemClicked ignores clicks
    // on it; a row number with no item is ignored.
    item->setFlags(disabled ? item->flags() & ~Qt::ItemIsEnabled
                            : item->flags() | Qt::ItemIsEnabled);
}

void PopupListWidget::OnItemClicked(QListWidgetItem* item)
{
    if (!item || !(item->flags() & Qt::ItemIsEnabled))
        return;
    emit sig_itemClicked(listWidget_->row(item));
    close();
}

bool PopupListWidget::event(QEvent* event)
{
    // The list's item layout is redone each time the popup is activated.
    if (event->type() == QEvent::WindowActivate)
        listWidget_->doItemsLayout();
    else if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}

void PopupListWidget::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    listWidget_->setGeometry(rect());
}

void PopupListWidget::showEvent(QShowEvent* event)
{
    // A popup shown again starts without a chosen row.
    listWidget_->clearSelection();
    QDialog::showEvent(event);
    activateWindow();
}
