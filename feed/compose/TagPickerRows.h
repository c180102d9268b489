#pragma once

// What the rows of the mention and post-tag pickers share: the size, the background (the current
// row of a focused list in the selection colour), the line under every row but the last, and the
// hint row's text.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QColor>

class QListWidget;
class QModelIndex;
class QPainter;
class QString;

namespace TagPickerRows {

// (viewport width, scaled `rowHeight`); (-1, -1) without a list or for an invalid index.
QSize SizeHint(const QListWidget* list, const QModelIndex& index, int rowHeight);
void PaintBase(QPainter* painter, const QListWidget* list, const QModelIndex& index, const QRect& row, const QColor& line);
// Black, 9 points, left-aligned 10 in and centred vertically; nothing for an empty text.
void PaintHint(QPainter* painter, const QRect& row, const QString& text);

}  // namespace TagPickerRows
