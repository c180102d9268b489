#pragma once

// What the two hit-row delegates share: the selection, the author's picture, the highlighted
// text, the team badge and the separator line, and the list item under a style option.

#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QPixmap>

class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPainter;
class QRect;
class QSize;
class QStyleOptionViewItem;
class QWidget;
struct search_row_layout;

namespace SearchRowPaint {

// The list the option names and its item at the index's row; null when either is missing or the
// option's rectangle is invalid.
QListWidget* ListOf(const QStyleOptionViewItem& option);
QListWidgetItem* ItemAt(const QStyleOptionViewItem& option, const QModelIndex& index);
// (viewport width, row height), 20 x 20 for an invalid rectangle, -1 x -1 without a list or item.
QSize RowSize(const QStyleOptionViewItem& option, const QModelIndex& index);
// The font of the list at a point size scaled by the text-scale percent.
QFont ListFont(const QWidget* list, int pointSize, bool bold);
// The team badge under the time: base rectangle from left to right at top, height tall.
void LayOutBadge(search_row_layout& layout, const QWidget* list, quint64 team, int left, int right, int top,
                 int tall);
// The time's area and its one-line rectangle, then the team badge under it, from the text's left
// (plus 5) to 10 before the right edge, as tall as the text.
void LayOutTimeAndBadge(search_row_layout& layout, const QWidget* list, const QRect& timeArea, int pointSize,
                        bool bold, quint64 created, quint64 team, int rowRight);

void PaintSelection(QPainter* painter, const QRect& row, bool selected);
// The cached profile thumbnail of the key, else `fallback`.
QPixmap Picture(const QString& key, const QPixmap& fallback);
void PaintText(QPainter* painter, const QWidget* list, const QRect& rect, const QString& content,
               const QString& keyword);
void PaintBadge(QPainter* painter, const QWidget* list, const search_row_layout& layout, const QPixmap& skin);
void PaintBottomLine(QPainter* painter, const QRect& row);

}  // namespace SearchRowPaint
