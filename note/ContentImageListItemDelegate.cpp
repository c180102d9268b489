/*
 * Draws each row of a ContentImageListWidget from the record in its ContentImageListItem. An owner
 * of all ones gets the placeholder picture; any other row gets the thumbnail the pixmap pool
 * already holds, shrunk to fit, centred, and marked with a play icon for type 3. Nothing is
 * fetched here, so a row whose thumbnail is not cached shows only the cell colour until a later
 * repaint. Rows of other lists and items of other classes get neither paint nor size.
 */
#include "note/ContentImageListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "note/ContentImageListItem.h"
#include "note/ContentImageListWidget.h"
#include "note/NoteStyle.h"

#include <QtGui/QPainter>

ContentImageListItemDelegate::ContentImageListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , nonePixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_none.png")))
{
}

ContentImageListItemDelegate::~ContentImageListItemDelegate() = default;

ContentImageListItem* ContentImageListItemDelegate::RowOf(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    auto* list = qobject_cast<const ContentImageListWidget*>(option.widget);
    // RowOf is static, so it finds the list through the option's widget; the dynamic_cast below
    // gives null for items of any other class.
    if (!list || !index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    return dynamic_cast<ContentImageListItem*>(list->item(index.row()));
}

void ContentImageListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const ContentImageListItem* row = RowOf(option, index);
    if (!row)
        return;
    const QRect cell = option.rect;
    painter->fillRect(cell, NoteStyle::ImageCellColor());
    const file_info& info = row->info_;
    QPixmap picture;
    // An owner of all ones skips the thumbnail lookup entirely.
    if (info.owner == quint64(-1)) {
        picture = nonePixmap_;
    } else {
        // An empty key or a thumbnail not yet in the pool leaves the picture null, so only the
        // cell colour shows.
        const QString key = PixPool::MakeThumbUrl(info.thumbnail.host, info.thumbnail.path, NoteStyle::kThumbRequestSide);
        if (!key.isEmpty() && PixPool::HasThumb(key))
            picture = PixPool::GetThumbPixmap(key, false);
    }
    if (picture.isNull())
        return;
    // Pictures are only ever shrunk: a 200×100 picture in an 80×80 cell becomes 80×40, and a 50×50
    // one stays 50×50.
    if (picture.width() > cell.width() || picture.height() > cell.height())
        picture = picture.scaled(cell.width(), cell.height(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QRect target(0, 0, picture.width(), picture.height());
    target.moveCenter(cell.center());
    painter->drawPixmap(target, picture);
    // The play mark is drawn over the picture's rectangle, not the whole cell.
    if (info.type == 3)
        CommonUtil::DrawVideoPlayIcon(painter, target, -1, -1);
}

QSize ContentImageListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* list = qobject_cast<const ContentImageListWidget*>(option.widget);
    if (!list || !RowOf(option, index))
        return QSize(-1, -1);
    // Every row is a square with the list's DPI-scaled side.
    const int side = DpiUtil::Scale(list->itemSize_);
    return QSize(side, side);
}
