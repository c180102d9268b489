/*
 * Paints the parts of a storage row. It fills the background by selection and focus, finds a
 * square picture area vertically centred in a column, and draws the picture. The picture is a
 * small placeholder for expired files, a cropped thumbnail (or the all-view picture while none
 * exists) for images and videos, and the decoration icon for other files. It also draws the name
 * with its keyword highlighted, secondary text, and a name that carries the id in debug mode.
 * Nothing is kept between calls; pictures come from the view and the model's column-0 decoration.
 */
#include "storage/StorageRowPainter.h"

#include "api/FileRecords.h"
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/GlobalConfig.h"
#include "storage/StorageListViewBase.h"
#include "storage/StorageStyle.h"

#include <QtGui/QIcon>
#include <QtGui/QPainter>

namespace StorageRowPainter {

void PaintBackground(QPainter* painter, const QRect& rect, QStyle::State state)
{
    const bool selected = state & QStyle::State_Selected;
    const bool focused = state & QStyle::State_HasFocus;
    // Selected with focus wins over either alone; with neither, nothing is filled.
    if (selected && focused)
        painter->fillRect(rect, StorageStyle::RowSelectedFocus());
    else if (selected)
        painter->fillRect(rect, StorageStyle::RowSelected());
    else if (focused)
        painter->fillRect(rect, StorageStyle::RowFocus());
}

QRect PictureSquare(const QRect& column, int margin, int side)
{
    // The square sits side / 2 above the column's middle. For a column from 0 to 59 and a side of
    // 40, the middle is 29 and the top is 9.
    return QRect(column.left() + margin, (column.top() + column.bottom()) / 2 - side / 2, side, side);
}

QPixmap FirstPixmap(const QVariant& decoration)
{
    const QIcon icon = decoration.value<QIcon>();
    if (icon.isNull())
        return QPixmap();
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    // The first listed size of the normal, off state is used; an icon with no listed sizes gives a
    // null pixmap.
    return sizes.isEmpty() ? QPixmap() : icon.pixmap(sizes.first(), QIcon::Normal, QIcon::Off);
}

void PaintPicture(QPainter* painter, const QRect& square, const file_info& file, const QModelIndex& index,
                  const StorageListViewBase* view)
{
    const bool media = file.type == 2 || file.type == 3;
    // A file counts as expired if its owner is all ones or its id equals "AA".
    const bool expired = file.owner == kAllOnesId || file.id == QLatin1String("AA");
    // The decoration is read from column 0, the column whose decoration the model refreshes when
    // thumbnails arrive.
    const QVariant decoration = index.sibling(index.row(), 0).data(Qt::DecorationRole);
    // Saving and restoring the painter keeps the render hints local to this picture.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (expired) {
        painter->drawPixmap(square, media ? view->ImageNoneSmallPixmap() : view->FileNoneSmallPixmap());
    } else if (media) {
        QPixmap picture = FirstPixmap(decoration);
        if (picture.isNull())
            picture = view->AllViewPixmap();
        painter->fillRect(square, StorageStyle::PictureWell());
        // Cropping goes through the view's cache, so each picture is cropped once per square size.
        const QPixmap cropped = view->Cropped(picture, square.size());
        if (!cropped.isNull())
            painter->drawPixmap(square, cropped);
        if (file.type == 3)
            CommonUtil::DrawVideoPlayIcon(painter, square, square.width() / 2, square.height() / 2);
    } else {
        decoration.value<QIcon>().paint(painter, square, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter->restore();
}

void PaintName(QPainter* painter, const QRect& column, const QRect& square, const QString& name,
               const QString& keyword, bool centred)
{
    // The text starts 15 px right of the square, with 5 px kept clear at the top, bottom and right
    // of the column.
    QRect area = column.adjusted(0, 5, -5, -5);
    area.setLeft(square.right() + 15);
    // Names are plain text: the helper lays them out as text, never as markup.
    CommonUtil::DrawHighlightedText(painter, area, name, keyword, painter->font(), StorageStyle::NameText(),
                                    StorageStyle::Highlight(), StorageStyle::kEmojiSize, centred);
}

void PaintSubText(QPainter* painter, const QRect& column, int left, int right, const QString& text, int alignment)
{
    // The text is inset by left and right and always vertically centred.
    CommonUtil::DrawTextWithFont(painter, column.adjusted(left, 0, -right, 0), alignment | Qt::AlignVCenter, text,
                                 painter->font(), StorageStyle::SubText(), true);
}

QString DisplayName(const file_info& file)
{
    const GlobalConfig* config = GlobalConfig::GetInstance();
    // Without a config instance the plain name is shown.
    if (config && config->IsDebugMode())
        return QStringLiteral("%1 - %2").arg(file.name, file.id);
    return file.name;
}

}  // namespace StorageRowPainter
