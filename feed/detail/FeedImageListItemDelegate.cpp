/*
 * Sizes and paints FeedImageList rows. RowItem finds a row's item through the parent list.
 * sizeHint makes each row as wide as the viewport and as tall as its picture plus a margin. paint
 * draws the picture centred.
 */
#include "feed/detail/FeedImageListItemDelegate.h"

#include "app/DpiUtil.h"
#include "feed/detail/FeedImageListItem.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

namespace {

const FeedImageListItem* RowItem(const QObject* parent, const QModelIndex& index)
{
    const auto* list = qobject_cast<const QListWidget*>(parent);
    if (!list || !index.isValid())
        return nullptr;
    // Treats every row of the parent list as a FeedImageListItem.
    return static_cast<const FeedImageListItem*>(list->item(index.row()));
}

}  // namespace

QSize FeedImageListItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const FeedImageListItem* item = RowItem(parent(), index);
    if (!item)
        return QSize(-1, -1);
    const auto* list = static_cast<const QListWidget*>(parent());
    // Only the height is DPI-scaled; the width follows the viewport.
    return QSize(list->viewport()->width(), DpiUtil::Scale(item->Pixmap().height() + 10));
}

void FeedImageListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const FeedImageListItem* item = RowItem(parent(), index);
    if (!item)
        return;
    const QRect inner = option.rect.adjusted(10, 10, -10, -10);
    const QPixmap& pixmap = item->Pixmap();
    // In a 300-px row starting at x 0, the inner area spans 10..289 (280 wide), so a 100-px
    // picture starts at 10 + 140 - 50 = 100.
    painter->drawPixmap(inner.left() + inner.width() / 2 - pixmap.width() / 2, inner.top(), pixmap);
}
