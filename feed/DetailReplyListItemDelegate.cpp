/*
 * Sizes the reply list's rows from the widgets they carry; paint is left empty, so the delegate
 * draws nothing itself.
 */
#include "feed/DetailReplyListItemDelegate.h"

#include "app/DpiUtil.h"
#include "feed/DetailReplyItem.h"
#include "feed/DetailReplyItemWidget.h"
#include "feed/DetailReplyList.h"
#include "feed/DetailReplyStyle.h"

DetailReplyListItemDelegate::DetailReplyListItemDelegate(DetailReplyList* list)
    : QStyledItemDelegate(list), list_(list)
{
}

void DetailReplyListItemDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
}

QSize DetailReplyListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a widget or a valid index, the result is (-1, -1), an invalid size.
    if (!option.widget || !index.isValid())
        return QSize(-1, -1);
    auto* item = static_cast<DetailReplyItem*>(list_->item(index.row()));
    // A row whose widget is not built yet still gets the viewport's width and the scaled base
    // height.
    if (item && !item->widget_)
        return QSize(list_->viewport()->width(), DpiUtil::Scale(DetailReplyStyle::kRowBaseHeight));
    // An inverted option rectangle gets the fixed empty-row size. Otherwise the row takes the
    // viewport's width and its widget's height.
    if (option.rect.right() < option.rect.left() || option.rect.bottom() < option.rect.top())
        return QSize(DetailReplyStyle::kEmptyRowSize, DetailReplyStyle::kEmptyRowSize);
    if (!item)
        return QSize(-1, -1);
    return QSize(list_->viewport()->width(), item->widget_->height());
}
