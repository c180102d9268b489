/*
 * Lays text out in QTextDocument objects and swaps each character that has an emoji picture for an
 * inline image. ReplaceEmojiWithImages does the swap. BuildDocument inserts the text, applies the
 * colour and line height, then calls it. LayOut keeps the finished documents in a cache shared by
 * the measuring and painting functions. DrawHighlightedText builds a fresh document on each call
 * because it elides and highlights first. Pictures come from the current EmojiPictureSource; when
 * none is set, no character is replaced.
 */
#include "app/CommonUtilEmoji.h"

#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EmojiPictureSource.h"
#include "app/ResourceTextDocument.h"

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QVector>
#include <QtGui/QPainter>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextOption>

#include <memory>

namespace {

// With no picture source set, every lookup gives a null pixmap, so no character counts as an
// emoji.
QPixmap EmojiPicture(uint code, int width, int height)
{
    EmojiPictureSource* source = EmojiPictureSource::Current();
    return source ? source->GetEmojiPixmap(code, QSize(width, height)) : QPixmap();
}

QTextCharFormat ColorFormat(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color, Qt::SolidPattern));
    return format;
}

enum class LayoutKind { Unwrapped, Wrapped, Line };

struct LaidOutText
{
    std::unique_ptr<QTextDocument> document;
    bool replaced = false;
    QSize size;
};

std::unique_ptr<QTextDocument> BuildDocument(LayoutKind kind, const QFont& font, const QColor& color,
                                             const QString& text, const QSize& area, int width,
                                             int height, bool& replaced)
{
    auto document = std::make_unique<ResourceTextDocument>();
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    // A text width of -1 turns wrapping off, so the unwrapped kind takes the text's natural width;
    // the other kinds wrap at the area's width.
    document->setTextWidth(kind == LayoutKind::Unwrapped ? -1 : area.width());
    QTextCursor cursor(document.get());
    // The format is set on the cursor before the insertion so the inserted text takes this colour;
    // an invalid colour leaves the document's default.
    if (color.isValid())
        cursor.setCharFormat(ColorFormat(color));
    if (kind == LayoutKind::Line) {
        QTextBlockFormat line = document->begin().blockFormat();
        // A fixed line height equal to the area's height gives the single line the full height of
        // the area.
        line.setLineHeight(area.height(), QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(line);
    }
    // Inserted as plain text: markup in a name or message is shown as typed.
    cursor.insertText(text);
    replaced = CommonUtil::ReplaceEmojiWithImages(document.get(), width, height);
    return document;
}

// Laid-out documents of recent texts. List rows paint the same names and previews on every
// scroll step and hover, and building a document costs several times more than drawing it.
const LaidOutText& LayOut(LayoutKind kind, const QFont& font, const QColor& color, const QString& text,
                          const QSize& area, int width, int height)
{
    static QCache<QString, LaidOutText> cache(500);
    // Every input that changes the result is part of the key, the screen scale and the picture
    // source's generation included. A scale change or a new picture set therefore misses the cache
    // and rebuilds. An invalid colour is keyed as 0.
    const QString key = QString::number(int(kind)) + QLatin1Char('|') + font.key() + QLatin1Char('|') +
                        QString::number(color.isValid() ? color.rgba() : 0u) + QLatin1Char('|') +
                        QString::number(area.width()) + QLatin1Char('x') + QString::number(area.height()) +
                        QLatin1Char('|') + QString::number(width) + QLatin1Char('x') +
                        QString::number(height) + QLatin1Char('|') +
                        QString::number(static_cast<double>(DpiUtil::ScaleFactor())) +
                        QLatin1Char('|') + QString::number(EmojiPictureSource::Generation()) + QLatin1Char('|') +
                        text;
    if (LaidOutText* found = cache.object(key))
        return *found;
    auto* laidOut = new LaidOutText;
    laidOut->document = BuildDocument(kind, font, color, text, area, width, height, laidOut->replaced);
    laidOut->size = laidOut->document->size().toSize();
    // QCache takes ownership of the new entry; with the default cost of 1, it holds at most 500
    // documents.
    cache.insert(key, laidOut);
    return *laidOut;
}

}  // namespace

namespace CommonUtil {

bool ReplaceEmojiWithImages(QTextDocument* document, int width, int height)
{
    if (!document)
        return false;
    // One reading of the text (its positions are the document's): a unit that is no surrogate
    // is one character, a surrogate takes the unit after it along (a broken pair is passed over
    // whole). Each code point's picture is asked for once.
    struct Hit
    {
        int position;
        int length;
        QPixmap picture;
    };
    const QString text = document->toPlainText();
    // Null pictures are cached as well, so a character without a picture is asked for only once
    // per text.
    QHash<uint, QPixmap> pictures;
    auto pictureOf = [&pictures, width, height](uint code) {
        auto found = pictures.find(code);
        if (found == pictures.end())
            found = pictures.insert(code, EmojiPicture(code, width, height));
        return found.value();
    };
    QVector<Hit> hits;
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar unit = text.at(i);
        if (!unit.isSurrogate()) {
            const QPixmap picture = pictureOf(unit.unicode());
            if (!picture.isNull())
                hits.append({i, 1, picture});
            ++i;
        } else if (i + 1 >= n) {
            ++i;
        } else {
            const QChar next = text.at(i + 1);
            if (unit.isHighSurrogate() && next.isLowSurrogate()) {
                const QPixmap picture = pictureOf(QChar::surrogateToUcs4(unit, next));
                if (!picture.isNull())
                    hits.append({i, 2, picture});
            }
            i += 2;
        }
    }
    if (hits.isEmpty())
        return false;
    // Back to front, so that the positions of the earlier characters stay where they were.
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // For example, hits at 3 (length 2) and 7 (length 1) are handled 7 first, so position 3 still
    // points at the pair.
    for (int k = hits.size() - 1; k >= 0; --k) {
        cursor.setPosition(hits[k].position);
        cursor.setPosition(hits[k].position + hits[k].length, QTextCursor::KeepAnchor);
        const QString selected = cursor.selectedText();
        // Removing the selection and inserting the image in its place turns each hit into one
        // object character, and the removed text becomes the image's name.
        cursor.removeSelectedText();
        cursor.insertImage(hits[k].picture.toImage(), selected);
    }
    cursor.endEditBlock();
    return true;
}

bool ContainsEmoji(const QString& text)
{
    for (const QChar unit : text) {
        if (unit.isSurrogate())
            return true;
        // Asks for each unit's picture at 18 x 18 and returns at the first one found; empty text
        // gives false.
        if (!EmojiPicture(unit.unicode(), 18, 18).isNull())
            return true;
    }
    return false;
}

bool EmojiTextSize(const QFont& font, const QString& text, int width, int height, QSize& size)
{
    // The text is measured unwrapped, so size is its natural one-line size; the return value tells
    // whether any picture was put in.
    const LaidOutText& laidOut = LayOut(LayoutKind::Unwrapped, font, QColor(), text, QSize(), width, height);
    size = laidOut.size;
    return laidOut.replaced;
}

bool DrawEmojiText(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                   const QString& text, int width, int height, QSize& size, bool noClip)
{
    if (!painter)
        return false;
    const LaidOutText& laidOut = LayOut(noClip ? LayoutKind::Unwrapped : LayoutKind::Wrapped, font, color,
                                         text, rect.size(), width, height);
    // save and restore give the caller back its own clip and translation.
    painter->save();
    // Without noClip, the text wraps at the rectangle's width and is cut to it. With noClip, it
    // stays on one unwrapped line and may paint past the rectangle.
    if (!noClip)
        painter->setClipRect(rect, Qt::ReplaceClip);
    painter->translate(rect.topLeft());
    laidOut.document->drawContents(painter);
    painter->restore();
    size = laidOut.size;
    return laidOut.replaced;
}

void DrawEmojiTextLine(QPainter* painter, const QRect& rect, const QFont& font, const QColor& color,
                       const QString& text, int width, int height)
{
    if (!painter)
        return;
    const LaidOutText& laidOut =
        LayOut(LayoutKind::Line, font, color, text, rect.size(), width, height);
    painter->save();
    painter->setClipRect(rect, Qt::ReplaceClip);
    painter->translate(rect.topLeft());
    laidOut.document->drawContents(painter);
    painter->restore();
}

QRect DrawHighlightedText(QPainter* painter, const QRect& rect, const QString& text,
                          const QString& keyword, const QFont& font, const QColor& textColor,
                          const QColor& highlightColor, int emojiSize, bool centerHorizontally)
{
    if (!painter || rect.right() < rect.left() || rect.bottom() < rect.top() || text.isEmpty())
        return QRect();
    // The text is elided to the rectangle's width less 5 scaled pixels.
    const QString shown = CommonUtil::ElideTextWithFont(font, text, Qt::ElideRight,
                                                    rect.width() - DpiUtil::Scale(5));
    ResourceTextDocument document;
    document.setIndentWidth(0);
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setTextWidth(rect.width());
    // One line: a bold keyword can make the elided text wider than the rectangle, whose end is then
    // cut off instead of wrapping onto a second line.
    QTextOption oneLine = document.defaultTextOption();
    oneLine.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(oneLine);
    QTextCursor cursor(&document);
    cursor.insertText(shown);
    ReplaceEmojiWithImages(&document, emojiSize, emojiSize);
    // The colour is applied over the whole document after the emoji swap; the keyword's bold
    // weight and background are laid on top of it next.
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(ColorFormat(textColor));

    // The test runs on the full text rather than the elided one, ignoring case.
    if (!keyword.isEmpty() && text.contains(keyword, Qt::CaseInsensitive)) {
        QTextCharFormat highlight;
        highlight.setFontWeight(QFont::Bold);
        highlight.setBackground(QBrush(highlightColor, Qt::SolidPattern));
        HighlightWords(&document, highlight, QStringList(keyword));
    }

    int x = rect.left();
    // Centres vertically: rect top 10, bottom 29 and document height 14 give y = 39 / 2 - 7 = 12.
    const int y = (rect.top() + rect.bottom()) / 2 - static_cast<int>(document.size().height()) / 2;
    if (centerHorizontally) {
        // Only unelided text is shrunk to its content width. Elided text keeps the rectangle's
        // width, so centring it puts x about at the left edge.
        if (shown == text)
            document.adjustSize();
        x = (rect.left() + rect.right()) / 2 - static_cast<int>(document.size().width()) / 2;
    }

    painter->save();
    const QRect target(QPoint(x, y), document.size().toSize());
    // The clip is the intersection, so nothing paints outside the document's box or the rectangle.
    painter->setClipRect(target & rect, Qt::ReplaceClip);
    painter->translate(target.topLeft());
    document.drawContents(painter);
    painter->setFont(font);
    // The returned box is measured from the elided plain text, left-aligned and vertically centred
    // in rect with the plain font, not from the document drawn above.
    const QRect bounding = painter->boundingRect(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
    return bounding;
}

}  // namespace CommonUtil
