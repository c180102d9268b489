#include "app/CommonUtilEmoji.h"

#include "app/CommonUtilDeps.h"
#include "app/CommonUtilMarkup.h"
#include "app/ResourceTextDocument.h"
#include "image/PixPool.h"

#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>

namespace {

QPixmap EmojiPicture(uint code, int width, int height)
{
    return PixPool::GetInstance()->GetEmojiPixmap(code, QSize(width, height));
}

QTextCharFormat ColorFormat(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color, Qt::SolidPattern));
    return format;
}

}  // namespace

namespace CommonUtil {

bool ReplaceEmojiWithImages(QTextDocument* document, int width, int height)
{
    if (!document)
        return false;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(0);
    bool replaced = false;
    for (int i = 0; !cursor.atEnd(); ++i) {
        // The last position is after the final block's end; nothing can be selected past it.
        if (i + 1 > document->characterCount() - 1)
            break;
        cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
        if (cursor.hasComplexSelection()) {
            cursor.setPosition(i + 1);
            continue;
        }
        const QString selected = cursor.selectedText();
        if (selected.size() == 1) {
            const QChar unit = selected.at(0);
            if (unit.isSurrogate())
                continue;  // first half of a pair: the next step takes both units
            const QPixmap picture = EmojiPicture(unit.unicode(), width, height);
            if (!picture.isNull()) {
                cursor.removeSelectedText();
                cursor.insertImage(picture.toImage(), selected);
                replaced = true;
            }
            cursor.setPosition(i + 1);
        } else if (selected.size() == 2 && selected.at(0).isHighSurrogate() &&
                   selected.at(1).isLowSurrogate()) {
            const uint code = QChar::surrogateToUcs4(selected.at(0), selected.at(1));
            const QPixmap picture = EmojiPicture(code, width, height);
            if (!picture.isNull()) {
                cursor.removeSelectedText();
                cursor.insertImage(picture.toImage(), selected);
                replaced = true;
                cursor.setPosition(i);  // the picture takes one position where the pair took two
            } else {
                cursor.setPosition(i + 1);
            }
        } else {
            cursor.setPosition(i + 1);
        }
    }
    cursor.endEditBlock();
    return replaced;
}

bool ContainsEmoji(const QString& text)
{
    for (const QChar unit : text) {
        if (unit.isSurrogate())
            return true;
        if (!EmojiPicture(unit.unicode(), 18, 18).isNull())
            return true;
    }
    return false;
}

bool EmojiTextSize(const QFont& font, const QString& text, int width, int height, QSize& size)
{
    ResourceTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setTextWidth(-1);
    QTextCursor cursor(&document);
    cursor.insertText(text);
    const bool replaced = ReplaceEmojiWithImages(&document, width, height);
    size = document.size().toSize();
    return replaced;
}

bool DrawEmojiText(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                   const QString& text, int width, int height, QSize& size, bool noClip)
{
    if (!painter)
        return false;
    painter->save();
    ResourceTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    cursor.setCharFormat(ColorFormat(color));
    if (noClip) {
        document.setTextWidth(-1);
    } else {
        painter->setClipRect(rect, Qt::ReplaceClip);
        document.setTextWidth(rect.width());
    }
    cursor.insertText(text);
    painter->translate(rect.topLeft());
    const bool replaced = ReplaceEmojiWithImages(&document, width, height);
    document.drawContents(painter);
    painter->restore();
    size = document.size().toSize();
    return replaced;
}

void DrawEmojiTextLine(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                       const QString& text, int width, int height)
{
    if (!painter)
        return;
    painter->save();
    ResourceTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setTextWidth(rect.width());
    QTextCursor cursor(&document);
    cursor.setCharFormat(ColorFormat(color));
    QTextBlockFormat line = document.begin().blockFormat();
    line.setLineHeight(rect.height(), QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(line);
    cursor.insertText(text);
    ReplaceEmojiWithImages(&document, width, height);
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->translate(rect.topLeft());
    document.drawContents(painter);
    painter->restore();
}

QRect DrawHighlightedText(QPainter* painter, const QRect& rect, const QString& text,
                          const QString& keyword, const QFont& font, const QColor& textColor,
                          const QColor& highlightColor, int emojiSize, bool centerHorizontally)
{
    if (!painter || rect.right() < rect.left() || rect.bottom() < rect.top() || text.isEmpty())
        return QRect();
    const QString shown = CommonUtilDeps::ElideText(font, text, Qt::ElideRight,
                                                    rect.width() - CommonUtilDeps::Scale(5));
    ResourceTextDocument document;
    document.setIndentWidth(0);
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setTextWidth(rect.width());
    QTextCursor cursor(&document);
    cursor.insertText(shown);
    ReplaceEmojiWithImages(&document, emojiSize, emojiSize);
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(ColorFormat(textColor));

    if (!keyword.isEmpty() && text.contains(keyword, Qt::CaseInsensitive)) {
        QTextCharFormat highlight;
        highlight.setFontWeight(QFont::Bold);
        highlight.setBackground(QBrush(highlightColor, Qt::SolidPattern));
        HighlightWords(&document, highlight, QStringList(keyword));
    }

    int x = rect.left();
    const int y = (rect.top() + rect.bottom()) / 2 - static_cast<int>(document.size().height()) / 2;
    if (centerHorizontally) {
        if (shown == text)
            document.adjustSize();
        x = (rect.left() + rect.right()) / 2 - static_cast<int>(document.size().width()) / 2;
    }

    painter->save();
    const QRect target(QPoint(x, y), document.size().toSize());
    painter->setClipRect(target, Qt::ReplaceClip);
    painter->translate(target.topLeft());
    document.drawContents(painter);
    painter->setFont(font);
    const QRect bounding = painter->boundingRect(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
    return bounding;
}

}  // namespace CommonUtil
