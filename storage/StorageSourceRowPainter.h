#pragma once

// A row of the storage source lists: white (grey when selected), a round picture 20 pixels from
// the left, the name beside it (bold when selected).

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleOptionViewItem>

class QPainter;

namespace StorageSourceRowPainter {

QSize RowSize(const QStyleOptionViewItem& option);
// Fills the row and draws the picture; returns the text rectangle (right edge less `reserve`).
QRect PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QPixmap& picture, int reserve);
void PaintName(QPainter* painter, const QStyleOptionViewItem& option, const QRect& area, const QString& name,
               const QColor& colour);

}  // namespace StorageSourceRowPainter
