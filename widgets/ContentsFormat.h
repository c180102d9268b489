#pragma once

// The character formats of a composer's formatting tools, and how a tool applies one to a body
// editor: to the selection, or to the word under the caret when nothing is selected, and to what
// is typed next; tag fragments around it keep their own format.

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QTextCharFormat>

class ContentsEdit;

namespace ContentsFormat {

void Merge(ContentsEdit* editor, const QTextCharFormat& format);

QTextCharFormat Bold(bool on);
QTextCharFormat Underline(bool on);
QTextCharFormat StrikeOut(bool on);
QTextCharFormat Foreground(const QColor& colour);
// The size combo's text as a point size; false when it is no size above 0.
bool PointSize(const QString& text, QTextCharFormat* format);

}  // namespace ContentsFormat
