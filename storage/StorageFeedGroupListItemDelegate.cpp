/*
 * Sizes and paints the rows of the storage feed-group list. Each row's record comes from the
 * list's own item, and its cover and star pixmaps come from the list; the shared source-row
 * painter lays out the cover and the name.
 */
#include "storage/StorageFeedGroupListItemDelegate.h"

#include "image/PixPool.h"
#include "storage/StorageFeedGroupListWidget.h"
#include "storage/StorageFeedGroupListWidgetItem.h"
#include "storage/StorageSourceRowPainter.h"
#include "storage/StorageStyle.h"

#include <QtGui/QPainter>

QSize StorageFeedGroupListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Without a view widget or a valid index it returns QSize(-1, -1), Qt's invalid size;
    // otherwise every row gets the shared source-row size.
    if (!option.widget || !index.isValid())
        return QSize(-1, -1);
    return StorageSourceRowPainter::RowSize(option);
}

void StorageFeedGroupListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    const auto* list = qobject_cast<const StorageFeedGroupListWidget*>(option.widget);
    // The record lives in the list item rather than in the model data, so it is fetched through
    // the list; any other widget gets nothing painted.
    const auto* item = list ? static_cast<const StorageFeedGroupListWidgetItem*>(list->item(index.row())) : nullptr;
    if (!item || !index.isValid())
        return;
    const feedgroups_info info = item->GetFeedGroupKey();
    const QPixmap cover = list->CoverOf(info);
    const QPixmap star = list->StarPixmap();
    painter->save();
    // A starred group narrows the text area by the star's width plus 5, e.g. a star 12 pixels wide
    // reserves 17, so the name does not run under the star.
    const QRect text = StorageSourceRowPainter::PaintRow(painter, option, cover, info.star ? star.width() + 5 : 0);
    StorageSourceRowPainter::PaintName(painter, option, text, info.groupname, StorageStyle::SourceText());
    if (info.star && !star.isNull()) {
        const QRect r = option.rect;
        // The star sits 10 pixels inside the row's right edge, centred on the row's vertical
        // middle.
        painter->drawPixmap(r.right() - 10 - star.width(), (r.top() + r.bottom()) / 2 - star.height() / 2, star);
    }
    painter->restore();
}
