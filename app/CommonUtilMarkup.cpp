#include "app/CommonUtilMarkup.h"

#include "app/GlobalConfig.h"
#include "app/TextPatterns.h"

#include <QtCore/QRegExp>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

#include <functional>

namespace {

const QColor activeMentionColor(0, 168, 255);
const QColor inactiveMentionColor(150, 150, 150);

int MentionKind(const QVector<quint64>& ids, quint64 id)
{
    return ids.contains(id) ? 1 : 2;
}

// "#{123}" -> "123"
QString TagDigits(const QString& match)
{
    return match.mid(2, match.size() - 3);
}

// Replaces the cursor's selection by plain text and leaves the new text selected backwards
// (position at its start, anchor at its end).
void ReplaceSelection(QTextCursor& cursor, const QString& shown)
{
    cursor.removeSelectedText();
    const int start = cursor.position();
    cursor.insertText(shown);
    const int end = cursor.position();
    cursor.setPosition(end);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
}

// One replacement step of the document parsers. False when the loop has to stop.
bool ReplaceNextMarkup(QTextDocument* document, QTextCursor& search, const QRegExp& mention,
                       const QRegExp& tag, bool withMentions, const QVector<quint64>& ids,
                       QVector<TagRange>& ranges)
{
    QTextCursor mentionHit = withMentions ? document->find(mention, search) : QTextCursor();
    QTextCursor tagHit = document->find(tag, search);
    if (mentionHit.isNull() && tagHit.isNull())
        return false;

    const bool takeTag = !tagHit.isNull() &&
                         (mentionHit.isNull() || tagHit.selectionEnd() <= mentionHit.selectionEnd());
    QTextCursor hit = takeTag ? tagHit : mentionHit;
    const QString selected = hit.selectedText();
    TagRange range;
    if (takeTag) {
        const QString digits = TagDigits(selected);
        range.kind = 3;
        range.id = digits.toULongLong();
        range.text = QLatin1Char('#') + digits;
    } else {
        const QString body = selected.mid(2, selected.size() - 3);
        const int comma = body.indexOf(QLatin1Char(','));
        if (comma < 0)
            return false;
        range.id = body.left(comma).toULongLong();
        range.text = body.mid(comma + 1);
        // Without a mention list every mention counts as active (the string reader differs).
        range.kind = ids.isEmpty() ? 1 : MentionKind(ids, range.id);
    }
    ReplaceSelection(hit, range.text);
    range.start = hit.position();
    range.end = hit.anchor();
    ranges.append(range);

    search = hit;
    search.setPosition(range.end);
    return true;
}

void ParseDocument(QTextDocument* document, bool withMentions, const QVector<quint64>& ids,
                   QVector<TagRange>& ranges)
{
    if (!document)
        return;
    const QRegExp mention(REGEXP_MENTION);
    const QRegExp tag(REGEXP_TAG);
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextCursor search(document);
    while (ReplaceNextMarkup(document, search, mention, tag, withMentions, ids, ranges)) {
    }
    edit.endEditBlock();
}

// Copies text to out, handing every match of the pattern to `replace`, which appends the
// match's replacement. False (and out untouched) when nothing matches.
bool ReplaceMatches(const QString& text, const QString& patternText, QString& out,
                    const std::function<void(const QString& match)>& replace)
{
    QRegExp pattern(patternText);
    int pos = pattern.indexIn(text, 0);
    if (pos < 0)
        return false;
    int last = 0;
    while (pos >= 0) {
        const int length = pattern.matchedLength();
        out += text.midRef(last, pos - last);
        replace(text.mid(pos, length));
        last = pos + length;
        pos = pattern.indexIn(text, length == 0 ? last + 1 : last);
    }
    if (last < text.size())
        out += text.midRef(last);
    return true;
}

}  // namespace

namespace CommonUtil {

bool ParseMentionMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                        QVector<TagRange>& ranges)
{
    return ReplaceMatches(text, REGEXP_MENTION, out, [&](const QString& match) {
        const QString body = match.mid(2, match.size() - 3);
        const int comma = body.indexOf(QLatin1Char(','));
        TagRange range;
        range.id = body.left(comma).toULongLong();
        range.text = body.mid(comma + 1);
        range.kind = MentionKind(ids, range.id);
        range.start = out.size();
        out += range.text;
        range.end = range.start + range.text.size() - 1;
        ranges.append(range);
    });
}

bool ParseTagMarkup(const QString& text, QString& out, QVector<TagRange>& ranges)
{
    return ReplaceMatches(text, REGEXP_TAG, out, [&](const QString& match) {
        const QString digits = TagDigits(match);
        const QString shown = QLatin1Char('#') + digits;
        const int o = out.size();
        // Ranges found by an earlier pass lie behind this tag in the input: the braces dropped
        // here move them two places to the front.
        for (TagRange& earlier : ranges) {
            if (earlier.start >= o) {
                earlier.start -= 2;
                earlier.end -= 2;
            }
        }
        out += shown;
        TagRange range;
        range.kind = 3;
        range.start = o;
        range.end = o + shown.size() - 1;
        range.text = shown;
        range.id = digits.toULongLong();
        ranges.append(range);
    });
}

bool ParseMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                 QVector<TagRange>& ranges, bool withMentions)
{
    QString middle;
    bool mentions = false;
    if (withMentions)
        mentions = ParseMentionMarkup(text, ids, middle, ranges);
    if (!mentions)
        middle = text;
    const bool tags = ParseTagMarkup(middle, out, ranges);
    if (!tags)
        out = middle;
    return mentions || tags;
}

void ParseMarkupInDocument(QTextDocument* document, const QVector<quint64>& ids,
                           QVector<TagRange>& ranges)
{
    ranges.clear();
    ParseDocument(document, true, ids, ranges);
}

void ParseTagsInDocument(QTextDocument* document, QVector<TagRange>& ranges)
{
    ParseDocument(document, false, QVector<quint64>(), ranges);
}

void LinkifyUrls(QTextDocument* document)
{
    if (!document)
        return;
    const QRegExp pattern(REGEXP_URL);
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextCursor search(document);
    for (;;) {
        QTextCursor hit = document->find(pattern, search);
        if (hit.isNull())
            break;
        const QString matched = hit.selectedText();
        // Escaped in both places, so that the link leads exactly where its text says and no
        // markup inside the address is ever interpreted.
        const QString escaped = matched.toHtmlEscaped();
        hit.insertHtml(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
        const int end = hit.position();
        hit.setPosition(end - matched.size(), QTextCursor::KeepAnchor);
        search = hit;
        search.setPosition(end);
    }
    edit.endEditBlock();
}

bool HrefAtPoint(QTextDocument* document, const QPoint& point, QString& href)
{
    if (!document || !document->documentLayout())
        return false;
    const int position = document->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0)
        return false;
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    if (!cursor.hasSelection())
        return false;
    // The first link of the word under the point, as the document stores it (already unescaped).
    QTextCursor walk(document);
    for (int i = cursor.selectionStart(); i < cursor.selectionEnd(); ++i) {
        walk.setPosition(i + 1);
        const QTextCharFormat format = walk.charFormat();
        if (format.isAnchor() && !format.anchorHref().isEmpty()) {
            href = format.anchorHref();
            return true;
        }
    }
    return false;
}

QRect DocumentCursorRect(QTextDocument* document, const QTextCursor& cursor)
{
    if (!document || !document->documentLayout())
        return QRect();
    const QTextBlock block = cursor.block();
    if (!block.isValid() || !block.layout())
        return QRect();
    const int inBlock = cursor.position() - block.position();
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    if (!line.isValid())
        return QRect();
    const QRectF blockRect = document->documentLayout()->blockBoundingRect(block);
    const int cursorWidth = document->documentLayout()->property("cursorWidth").toInt();
    const qreal margin = document->documentMargin();
    const int x = static_cast<int>(line.cursorToX(inBlock) + blockRect.x() + margin);
    const int y = static_cast<int>(line.y() + blockRect.y() + margin);
    return QRect(x, y, cursorWidth, static_cast<int>(line.height()));
}

void TextRangeRects(QTextDocument* document, int from, int to, QVector<QRect>& rects)
{
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(from);
    if (cursor.atEnd())
        return;
    QRect current = DocumentCursorRect(document, cursor);
    const int last = document->characterCount() - 1;
    for (int i = from + 1; i <= last; ++i) {
        cursor.setPosition(i - 1);
        cursor.setPosition(i, QTextCursor::KeepAnchor);
        const QFontMetrics metrics(cursor.charFormat().font());
        const QRect character = metrics.boundingRect(cursor.selectedText());
        cursor.setPosition(i);
        const QRect next = DocumentCursorRect(document, cursor);
        if (next.top() == current.top()) {
            current.setRight(next.left() - 1);
        } else {
            // The previous line ends here: let its rectangle cover its last character.
            current.setRight(current.right() + character.width() + next.width());
            rects.append(current);
            current = next;
        }
        if (i == to) {
            rects.append(current);
            return;
        }
    }
}

QRect DocumentNaturalRect(QTextDocument* document)
{
    if (!document)
        return QRect();
    qreal width = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i)
            width = qMax(width, layout->lineAt(i).naturalTextRect().width());
    }
    return QRectF(0, 0, width, document->size().height()).toRect();
}

bool AnyRectContains(const QVector<QRect>& rects, const QPoint& point)
{
    for (const QRect& rect : rects) {
        if (rect.contains(point))
            return true;
    }
    return false;
}

QTextCharFormat MentionCharFormat(bool active)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setForeground(QBrush(active ? activeMentionColor : inactiveMentionColor));
    return format;
}

void HighlightWords(QTextDocument* document, const QTextCharFormat& format, const QStringList& words)
{
    if (!document)
        return;
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        QTextCursor hit = document->find(word);
        while (!hit.isNull()) {
            hit.setCharFormat(format);
            hit = document->find(word, hit);
        }
    }
}

void SetDocumentLineHeight(QTextDocument* document, double height, int heightType)
{
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(height, heightType);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

void ScaleDocumentFont(QTextDocument* document)
{
    if (!document)
        return;
    GlobalConfig* config = GlobalConfig::GetInstance();
    int percent = config ? config->TextScale() : 100;
    if (percent <= 0)
        percent = 100;  // a stored value that is no number would make every font 0 points
    const float factor = static_cast<float>(percent) / 100.0f;
    QFont font = document->defaultFont();
    font.setPointSize(static_cast<int>(static_cast<float>(font.pointSize()) * factor));
    document->setDefaultFont(font);
}

}  // namespace CommonUtil
