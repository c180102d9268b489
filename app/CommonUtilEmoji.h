#pragma once

// Text with the program's own emoji pictures in place of emoji characters: the replacement walk
// over a text document and the painting functions built on it. Text is always laid out as plain
// text, so markup in other people's names and messages is shown, never interpreted.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

class QPainter;
class QTextDocument;

namespace CommonUtil {

// Replaces every character that has an emoji picture by that picture (width x height), named by
// the character's own text. One undo step. True when anything was replaced.
bool ReplaceEmojiWithImages(QTextDocument* document, int width, int height);
// True for any character above the basic plane and any character with an emoji picture.
bool ContainsEmoji(const QString& text);
bool EmojiTextSize(const QFont& font, const QString& text, int width, int height, QSize& size);
bool DrawEmojiText(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                   const QString& text, int width, int height, QSize& size, bool noClip);
void DrawEmojiTextLine(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                       const QString& text, int width, int height);
QRect DrawHighlightedText(QPainter* painter, const QRect& rect, const QString& text,
                          const QString& keyword, const QFont& font, const QColor& textColor,
                          const QColor& highlightColor, int emojiSize, bool centerHorizontally);

}  // namespace CommonUtil
