#pragma once

// The parts of a file row that the storage lists paint alike, from the model's roles and the
// sections of the header above the list: the selection fill, the picture square of column 0, the
// name with the keyword highlighted, and the grey texts of the date and size columns.

#include <QtCore/QModelIndex>
#include <QtCore/QRect>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyle>

class QPainter;
class StorageListViewBase;
struct file_info;

namespace StorageRowPainter {

// Selected and focused, selected, focused: the three row fills; nothing otherwise.
void PaintBackground(QPainter* painter, const QRect& rect, QStyle::State state);
// The picture square of `side`, `margin` right of the column's left, centred vertically.
QRect PictureSquare(const QRect& column, int margin, int side);
// An expired file's placeholder stretched into the square; an image or video's thumbnail (or the
// all-view picture) centre-cropped on the grey well, with the play mark for an owned video; any
// other file's icon centred.
void PaintPicture(QPainter* painter, const QRect& square, const file_info& file, const QModelIndex& index,
                  const StorageListViewBase* view);
// The name (or "name - id" in debug mode) from the square's right + 15 to the column's right - 5.
void PaintName(QPainter* painter, const QRect& column, const QRect& square, const QString& name,
               const QString& keyword, bool centred);
// A grey text of a column, narrowed by `left` and `right`.
void PaintSubText(QPainter* painter, const QRect& column, int left, int right, const QString& text, int alignment);
// The name shown for a file: "%0 - %1" with the id while the debug flag is set.
QString DisplayName(const file_info& file);
// The picture of an icon at its first available size; null without one.
QPixmap FirstPixmap(const QVariant& decoration);

}  // namespace StorageRowPainter
