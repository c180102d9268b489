#pragma once

// Where the mention and post-tag pickers open, for a caret rectangle in their parent's
// coordinates: above the caret when it lies in the lower half of the parent (the popup's bottom
// edge 3 pixels above the caret, but its top never above the parent's top + 10), else 3 pixels
// below it; left-aligned with the caret. `fits` is false for an invalid caret (nothing moves).

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

namespace TagPopupPlacement {

inline QPoint Position(const QRect& parent, const QRect& caret, const QSize& size, bool* fits)
{
    *fits = caret.right() >= caret.left() && caret.bottom() >= caret.top();
    if (!*fits)
        return QPoint();
    const int middle = (parent.top() + parent.bottom()) / 2;
    int top = caret.bottom() + 1 + 3;
    if (caret.bottom() > middle) {
        top = caret.top() - 3 - size.height();
        if (top < parent.top())
            top = parent.top() + 10;
    }
    return QPoint(caret.left(), top);
}

// The popup's height for `rows` rows of `rowHeight` (unscaled), five rows at most, plus 4; the
// current height when there is no row.
inline int FittedHeight(int rows, int rowHeight, int current)
{
    if (rows <= 0)
        return current;
    return qMin(rows * rowHeight, 5 * rowHeight) + 4;
}

}  // namespace TagPopupPlacement
