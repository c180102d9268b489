#pragma once

// Measuring and shortening text for painting, and small string functions.

#include <QtCore/QCryptographicHash>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

class QFont;
class QPaintDevice;

namespace CommonUtil {

// Measured on `device` when one is given (the widget that paints the text), else on the screen.
QString ElideTextWithFont(const QFont& font, const QString& text, Qt::TextElideMode mode, int width,
                          QPaintDevice* device = nullptr);
QString ElideText(int pointSize, bool bold, const QString& text, Qt::TextElideMode mode, int width);
QRect TextBoundingRectWithFont(const QFont& font, const QRect& rect, int flags, const QString& text);
QRect TextBoundingRect(int pointSize, bool bold, const QRect& rect, int flags, const QString& text);
// The height of `text` laid out on one line in `font` on `device`: taller than the font's own height
// when some characters come from a fallback font with a larger ascent or descent (CJK, emoji).
int TextLineHeight(const QFont& font, const QString& text, QPaintDevice* device = nullptr);
// The parts joined with " > ", shortened from the middle until they fit `width`.
QString ElidePathText(int pointSize, bool bold, QStringList parts, int width);

QString FirstLines(const QString& text, int count);
bool ContainsHangul(const QString& text);
bool ContainsAnyOf(const QString& text, const QStringList& words);
bool IsEmailFormat(const QString& text);
void SplitIds(const QString& text, const QString& separator, QVector<quint64>& ids);
void JoinIds(const QVector<quint64>& ids, const QString& separator, QString& text);
QString HashToHex(const QString& text, QCryptographicHash::Algorithm algorithm);
QString NewGuidString();

}  // namespace CommonUtil
