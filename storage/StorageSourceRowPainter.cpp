/*
 * Paints one source-list row: RowSize gives the view's viewport width (or the option's own width
 * outside an item view) at a scaled fixed height. PaintRow fills the row, draws the circular
 * picture and returns the text area that PaintName then draws into.
 */
#include "storage/StorageSourceRowPainter.h"

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "storage/StorageStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>

namespace StorageSourceRowPainter {

QSize RowSize(const QStyleOptionViewItem& option)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return QSize(view ? view->viewport()->width() : option.rect.width(), DpiUtil::Scale(StorageStyle::kSourceRowHeight));
}

QRect PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QPixmap& picture, int reserve)
{
    const QRect r = option.rect;
    painter->fillRect(r, (option.state & QStyle::State_Selected) ? StorageStyle::SourceSelected() : KitStyle::White());
    const int side = DpiUtil::Scale(StorageStyle::kSourcePictureSide);
    // If the scaled side is 25 and the row spans top 0 to bottom 39, the square's top is 39 / 2 -
    // 12 = 19 - 12 = 7.
    const QRect square(r.left() + 20, (r.top() + r.bottom()) / 2 - side / 2, side, side);
    if (!picture.isNull())
        CommonUtil::DrawCircularPixmap(painter, square, picture);
    return r.adjusted(side + 30, 0, -10 - reserve, 0);
}

void PaintName(QPainter* painter, const QStyleOptionViewItem& option, const QRect& area, const QString& name,
               const QColor& colour)
{
    // Names are plain text.
    CommonUtil::DrawText(painter, area, Qt::AlignLeft | Qt::AlignVCenter, name, 9,
                         bool(option.state & QStyle::State_Selected), colour, true);
}

}  // namespace StorageSourceRowPainter
