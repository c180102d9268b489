/*
 * Builds the post-tag picker's list, whose rows its own delegate paints, with the shared scroll
 * bar style.
 */
#include "feed/compose/ShapTagListWidget.h"

#include "app/CommonUtilStyle.h"
#include "feed/compose/ShapTagListItemDelegate.h"

ShapTagListWidget::ShapTagListWidget(QWidget* parent) : QListWidget(parent), delegate_(new ShapTagListItemDelegate(this))
{
    setItemDelegate(delegate_);
    CommonUtil::SetScrollBarStyle(this);
}
