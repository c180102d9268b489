/*
 * The list owns its painting delegate and passes mode changes to it. It lays out its rows again on
 * every resize, so their size hints follow the new width.
 */
#include "feed/compose/AtTagListWidget.h"

#include "app/CommonUtilStyle.h"
#include "feed/compose/AtTagListItemDelegate.h"

AtTagListWidget::AtTagListWidget(QWidget* parent) : ScrollListWidget(parent), delegate_(new AtTagListItemDelegate(this))
{
    setItemDelegate(delegate_);
    CommonUtil::SetScrollBarStyle(this);
}

void AtTagListWidget::SetDelegateMode(int mode)
{
    delegate_->mode_ = mode;
    viewport()->update();
}

void AtTagListWidget::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    doItemsLayout();
}
