/*
 * Builds partial character formats (weight, underline, strike-out, colour, point size) and merges
 * one into a ContentsEdit's selection, or into the word under the caret when nothing is selected.
 * The same format is also merged into the format used for further typing. Afterwards the editor is
 * asked to refresh its tag formats around the changed range and takes the focus back. Each builder
 * sets only its own property, so merging one leaves every other property of the text as it was.
 */
#include "widgets/ContentsFormat.h"

#include "widgets/ContentsEdit.h"

#include <QtGui/QTextCursor>

namespace ContentsFormat {

void Merge(ContentsEdit* editor, const QTextCharFormat& format)
{
    QTextCursor cursor = editor->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    editor->mergeCurrentCharFormat(format);
    const int low = qMin(cursor.anchor(), cursor.position());
    const int high = qMax(cursor.anchor(), cursor.position());
    // The range is widened by ten characters on each side and clamped at 0 below: a selection from
    // 3 to 8 refreshes 0 to 18.
    editor->RefreshTagFormats(qMax(0, low - 10), high + 10);
    editor->setFocus(Qt::OtherFocusReason);
}

QTextCharFormat Bold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    return format;
}

QTextCharFormat Underline(bool on)
{
    QTextCharFormat format;
    format.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    return format;
}

QTextCharFormat StrikeOut(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    return format;
}

QTextCharFormat Foreground(const QColor& colour)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    return format;
}

bool PointSize(const QString& text, QTextCharFormat* format)
{
    const qreal size = text.toDouble();
    if (!(size > 0))
        return false;
    format->setFontPointSize(size);
    return true;
}

}  // namespace ContentsFormat
