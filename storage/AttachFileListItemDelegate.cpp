/*
 * Paints each list row by cutting it along the header's section rects: a picture square and the
 * highlighted name in the name column, a round icon in the share column when the file is shared,
 * and grey text for date and size. sizeHint fixes the row height, or a square tile in icon mode.
 * Both methods give up unless the item's widget is an AttachFileListView.
 */
#include "storage/AttachFileListItemDelegate.h"

#include "api/FileRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "storage/AttachFileListHeaderView.h"
#include "storage/AttachFileListView.h"
#include "storage/AttachFileModel.h"
#include "storage/StorageRowPainter.h"
#include "storage/StorageStyle.h"

#include <QtGui/QPainter>

// The margin and the two picture sides are scaled for the screen once here and reused by every
// paint.
AttachFileListItemDelegate::AttachFileListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , margin_(DpiUtil::Scale(StorageStyle::kMargin))
    , thumbSize_(DpiUtil::Scale(StorageStyle::kThumbSide))
    , shareIconSize_(DpiUtil::Scale(StorageStyle::kShareIconSide))
{
}

QSize AttachFileListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const AttachFileListView*>(option.widget);
    if (!view || !index.isValid())
        return QSize(-1, -1);
    // Icon mode gives a square tile of kTileSide on both axes; list mode keeps the style's width
    // but forces kRowHeight, matching the grid the view sets.
    if (view->viewMode() == QListView::IconMode)
        return QSize(DpiUtil::Scale(StorageStyle::kTileSide), DpiUtil::Scale(StorageStyle::kTileSide));
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), DpiUtil::Scale(StorageStyle::kRowHeight));
}

void AttachFileListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const auto* view = qobject_cast<const AttachFileListView*>(option.widget);
    if (!view || !index.isValid() || !view->GetHeaderView())
        return;
    const file_info file = index.data(AttachFileModel::FileRole).value<file_info>();
    // A row whose file has no id draws nothing, not even its background.
    if (file.id.isEmpty())
        return;
    const AttachFileListHeaderView* header = view->GetHeaderView();
    painter->save();
    StorageRowPainter::PaintBackground(painter, option.rect, option.state);

    // Section 0 is the name column; the picture square sits inside it and the name is drawn beside
    // that square.
    const QRect nameColumn = header->SectionRect(option.rect, 0);
    const QRect square = StorageRowPainter::PictureSquare(nameColumn, margin_, thumbSize_);
    StorageRowPainter::PaintPicture(painter, square, file, index, view);
    StorageRowPainter::PaintName(painter, nameColumn, square, file.name, view->GetKeyword(), false);

    if (index.data(AttachFileModel::SharedRole).toBool()) {
        const QRect shareColumn = header->SectionRect(option.rect, 1);
        const QPixmap share = StorageRowPainter::FirstPixmap(index.sibling(index.row(), 1).data(Qt::DecorationRole));
        if (!share.isNull())
            CommonUtil::DrawCircularPixmap(painter, StorageRowPainter::PictureSquare(shareColumn, margin_, shareIconSize_),
                                           share);
    }
    StorageRowPainter::PaintSubText(painter, header->SectionRect(option.rect, 2), 10, 10,
                                    index.sibling(index.row(), 2).data(Qt::DisplayRole).toString(), Qt::AlignLeft);
    StorageRowPainter::PaintSubText(painter, header->SectionRect(option.rect, 3), 5, 35,
                                    index.sibling(index.row(), 3).data(Qt::DisplayRole).toString(), Qt::AlignRight);
    painter->restore();
}
