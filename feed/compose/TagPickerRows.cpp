/*
 * Helpers that the picker delegates call to size a row and paint its background, its separator and
 * the hint text. A row is as wide as the list's viewport, and its height is scaled for DPI.
 */
#include "feed/compose/TagPickerRows.h"

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "feed/compose/ComposerStyle.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

namespace TagPickerRows {

QSize SizeHint(const QListWidget* list, const QModelIndex& index, int rowHeight)
{
    if (!list || !index.isValid())
        return QSize(-1, -1);
    return QSize(list->viewport()->width(), DpiUtil::Scale(rowHeight));
}

void PaintBase(QPainter* painter, const QListWidget* list, const QModelIndex& index, const QRect& row, const QColor& line)
{
    // Only the current row of a list that has focus gets the focus fill; when the list has no
    // focus, every row gets the same fill.
    const bool focused = list->hasFocus() && list->currentRow() == index.row();
    painter->fillRect(row, focused ? ComposerStyle::PickerFocusRow() : ComposerStyle::PickerRow());
    // With 3 rows, rows 0 and 1 get a line along their bottom edge and row 2 gets none.
    if (index.row() < list->count() - 1) {
        painter->setPen(line);
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
}

void PaintHint(QPainter* painter, const QRect& row, const QString& text)
{
    if (!text.isEmpty())
        CommonUtil::DrawText(painter, row.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text,
                             ComposerStyle::kPickerTextPointSize, false, ComposerStyle::PickerHint());
}

}  // namespace TagPickerRows
