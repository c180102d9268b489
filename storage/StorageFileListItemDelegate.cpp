/*
 * Paints each file of the shared-files view, either as a tile in icon mode or as a row laid out by
 * the header's sections in list mode. The file record is read through StorageFileRoles::FileRole,
 * and the owner, date and size through sibling indexes of the same row. The view supplies the
 * header, the search keyword to highlight and the placeholder pixmaps, so the delegate draws only
 * inside a StorageFileListView. Pixel sizes are style constants scaled for DPI.
 */
#include "storage/StorageFileListItemDelegate.h"

#include "api/FileRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "storage/StorageFileListHeaderView.h"
#include "storage/StorageFileListView.h"
#include "storage/StorageFileRoles.h"
#include "storage/StorageRowPainter.h"
#include "storage/StorageStyle.h"

#include <QtGui/QIcon>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

StorageFileListItemDelegate::StorageFileListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , margin_(DpiUtil::Scale(StorageStyle::kMargin))
    , thumbSize_(DpiUtil::Scale(StorageStyle::kThumbSide))
    , profileSize_(DpiUtil::Scale(StorageStyle::kProfileSide))
{
}

QSize StorageFileListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* view = qobject_cast<const StorageFileListView*>(option.widget);
    if (!view || !index.isValid())
        return QSize(-1, -1);
    // Icon mode gives square tiles of kTileSide; list mode keeps the default width and fixes the
    // height at kRowHeight.
    if (view->viewMode() == QListView::IconMode)
        return QSize(DpiUtil::Scale(StorageStyle::kTileSide), DpiUtil::Scale(StorageStyle::kTileSide));
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), DpiUtil::Scale(StorageStyle::kRowHeight));
}

void StorageFileListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const auto* view = qobject_cast<const StorageFileListView*>(option.widget);
    if (!view || !index.isValid())
        return;
    // A row whose record has an empty id is left blank.
    if (index.data(StorageFileRoles::FileRole).value<file_info>().id.isEmpty())
        return;
    // The painter is saved and restored around both paths because PaintTile changes render hints
    // and the clip.
    painter->save();
    if (view->viewMode() == QListView::IconMode)
        PaintTile(painter, option, index);
    else if (view->GetHeaderView())
        PaintRow(painter, option, index);
    painter->restore();
}

void StorageFileListItemDelegate::PaintTile(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const auto* view = static_cast<const StorageFileListView*>(option.widget);
    const file_info file = index.data(StorageFileRoles::FileRole).value<file_info>();
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    // Expired files are drawn with the view's placeholders instead of their own picture; types 2
    // and 3 take the image placeholder and any other type takes the file placeholder.
    const bool expired = file.owner == kAllOnesId || file.id == QLatin1String("AA");
    const bool media = file.type == 2 || file.type == 3;
    const QRect o = option.rect;
    const QRect r = o.adjusted(5, 5, -5, -5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (selected) {
        // The selection shadow extends 5 pixels below the inset tile, and its gradient covers only
        // the last 10 pixels.
        const QRect shadow = o.adjusted(5, 5, -5, 0);
        QPainterPath path;
        path.addRoundedRect(shadow, 5, 5);
        QLinearGradient gradient(0, shadow.bottom() - 10, 0, shadow.bottom());
        gradient.setColorAt(0, StorageStyle::TileShadowStart());
        gradient.setColorAt(1, StorageStyle::TileShadowEnd());
        painter->fillPath(path, gradient);
    }
    CommonUtil::DrawRoundedRect(painter, StorageStyle::TileBorder(), 1, 2, r,
                                selected ? StorageStyle::RowSelectedFocus() : KitStyle::White());
    // The picture takes the top 135 scaled pixels of the tile, and the name goes below it with 20
    // pixels inset on each side.
    const QRect nameArea(r.left() + 20, r.top() + DpiUtil::Scale(135), r.width() - 40,
                         r.height() - DpiUtil::Scale(135));
    CommonUtil::DrawHighlightedText(painter, nameArea, StorageRowPainter::DisplayName(file), view->GetSearchKeyword(),
                                    painter->font(), StorageStyle::NameText(), StorageStyle::Highlight(),
                                    StorageStyle::kEmojiSize, true);
    const QRect p(r.left(), r.top(), r.width(), DpiUtil::Scale(135));
    const QRect well = p.adjusted(1, 1, -1, 0);
    painter->save();
    QPainterPath clip;
    clip.addRoundedRect(p, 2, 2);
    // Clipping to the rounded picture area keeps the icon and play mark inside the tile's corners.
    painter->setClipPath(clip);
    painter->fillRect(well, StorageStyle::PictureWell());
    QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (expired)
        icon = QIcon(media ? view->ImageNonePixmap() : view->FileNonePixmap());
    // When the model gives no icon at all, the view's all-view picture is used.
    if (icon.isNull())
        icon = QIcon(view->AllViewPixmap());
    icon.paint(painter, well, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    // An expired video with an owner ("AA") keeps its play mark.
    if (file.type == 3 && file.owner != kAllOnesId)
        CommonUtil::DrawVideoPlayIcon(painter, well, -1, -1);
    painter->restore();
    // The border is chosen by state: selected and focused, selected only, focused only, or the
    // plain border. It is drawn last with no fill, so it lies over the picture.
    QColor border = StorageStyle::TileBorder();
    if (selected && focused)
        border = StorageStyle::TileBorderSelected();
    else if (selected)
        border = StorageStyle::TileBorderSelectedBlur();
    else if (focused)
        border = StorageStyle::TileBorderFocus();
    CommonUtil::DrawRoundedRect(painter, border, 1, 2, r, QColor());
}

void StorageFileListItemDelegate::PaintRow(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const auto* view = static_cast<const StorageFileListView*>(option.widget);
    const StorageFileListHeaderView* header = view->GetHeaderView();
    const file_info file = index.data(StorageFileRoles::FileRole).value<file_info>();
    StorageRowPainter::PaintBackground(painter, option.rect, option.state);
    // Column rectangles come from the header for this row: section 0 name, 1 owner, 2 date, 3
    // size.
    const QRect nameColumn = header->SectionRect(option.rect, 0);
    const QRect square = StorageRowPainter::PictureSquare(nameColumn, margin_, thumbSize_);
    StorageRowPainter::PaintPicture(painter, square, file, index, view);
    StorageRowPainter::PaintName(painter, nameColumn, square, StorageRowPainter::DisplayName(file),
                                 view->GetSearchKeyword(), false);

    const QRect ownerColumn = header->SectionRect(option.rect, 1);
    const QRect picture = StorageRowPainter::PictureSquare(ownerColumn, margin_, profileSize_);
    // The owner picture is the decoration of column 1, taken as its first pixmap and drawn in a
    // circle only when present.
    const QPixmap owner = StorageRowPainter::FirstPixmap(index.sibling(index.row(), 1).data(Qt::DecorationRole));
    if (!owner.isNull())
        CommonUtil::DrawCircularPixmap(painter, picture, owner);
    // An expired file's owner reads "-" instead of the model's owner name.
    const QString ownerName = file.owner == kAllOnesId ? QStringLiteral("-")
                                                       : index.sibling(index.row(), 1).data(Qt::DisplayRole).toString();
    QRect ownerText = ownerColumn;
    // The owner name starts 10 pixels right of the circular picture.
    ownerText.setLeft(picture.right() + 10);
    StorageRowPainter::PaintSubText(painter, ownerText, 0, 5, ownerName, Qt::AlignLeft);
    // The date is aligned left and the size right, so sizes line up on the right side of their
    // column.
    StorageRowPainter::PaintSubText(painter, header->SectionRect(option.rect, 2), 10, 10,
                                    index.sibling(index.row(), 2).data(Qt::DisplayRole).toString(), Qt::AlignLeft);
    StorageRowPainter::PaintSubText(painter, header->SectionRect(option.rect, 3), 5, 35,
                                    index.sibling(index.row(), 3).data(Qt::DisplayRole).toString(), Qt::AlignRight);
}
