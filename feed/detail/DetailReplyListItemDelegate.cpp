/*
 * Sizes the reply list's rows and paints nothing, since each row is covered by its own widget.
 */
#include "feed/detail/DetailReplyListItemDelegate.h"

#include "app/DpiUtil.h"
#include "feed/detail/DetailReplyItem.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyList.h"
#include "feed/detail/DetailReplyStyle.h"

DetailReplyListItemDelegate::DetailReplyListItemDelegate(DetailReplyList* list)
    : QStyledItemDelegate(list), list_(list)
{
}

void DetailReplyListItemDelegate::paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const
{
}

QSize DetailReplyListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.widget || !index.isValid())
        return QSize(-1, -1);
    auto* item = static_cast<DetailReplyItem*>(list_->item(index.row()));
    // A row whose widget is not made yet counts the scaled base height, so FitHeight can add up
    // unbuilt rows.
    if (item && !item->widget_)
        return QSize(list_->viewport()->width(), DpiUtil::Scale(DetailReplyStyle::kRowBaseHeight));
    // An option rect with no area yields the small fixed kEmptyRowSize square.
    if (option.rect.right() < option.rect.left() || option.rect.bottom() < option.rect.top())
        return QSize(DetailReplyStyle::kEmptyRowSize, DetailReplyStyle::kEmptyRowSize);
    if (!item)
        return QSize(-1, -1);
    // A built row is as tall as its widget and as wide as the viewport.
    return QSize(list_->viewport()->width(), item->widget_->height());
}
