#include "app/CommonUtilMarkup.h"

#include "app/GlobalConfig.h"
#include "app/ItemColors.h"
#include "app/TextPatterns.h"
#include "app/TextScan.h"

#include <QtCore/QPair>
#include <QtCore/QRegExp>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

#include <algorithm>

namespace {

int MentionKind(const QVector<quint64>& ids, quint64 id)
{
    return ids.contains(id) ? 1 : 2;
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

TagRange RangeOf(const TextScan::Marker& marker, const QVector<quint64>& ids)
{
    TagRange range;
    range.kind = marker.mention ? MentionKind(ids, marker.id) : 3;
    range.text = marker.shown;
    range.id = marker.id;
    return range;
}

// Copies text to out with every marker replaced by its shown text and appends one range per
// marker (inclusive end).
void ReplaceMarkers(const QString& text, const QVector<TextScan::Marker>& markers,
                    const QVector<quint64>& ids, QString& out, QVector<TagRange>& ranges)
{
    int last = 0;
    for (const TextScan::Marker& marker : markers) {
        out += text.midRef(last, marker.position - last);
        TagRange range = RangeOf(marker, ids);
        range.start = out.size();
        range.end = range.start + range.text.size() - 1;
        out += range.text;
        ranges.append(range);
        last = marker.position + marker.length;
    }
    if (last < text.size())
        out += text.midRef(last);
}

// Each block is read on its own (a marker never spans two paragraphs); the markers of a block
// are replaced front to back, so that the search always goes on after the inserted text.
void ParseDocument(QTextDocument* document, int kinds, const QVector<quint64>& ids,
                   QVector<TagRange>& ranges)
{
    if (!document)
        return;
    QTextCursor edit(document);
    edit.beginEditBlock();
    QTextBlock block = document->begin();
    while (block.isValid()) {
        // Taken first: a name with a line break in it would split this block.
        const QTextBlock next = block.next();
        const QVector<TextScan::Marker> markers = TextScan::ReadMarkers(block.text(), kinds);
        int at = block.position();
        int last = 0;
        for (const TextScan::Marker& marker : markers) {
            at += marker.position - last;
            QTextCursor hit(document);
            hit.setPosition(at);
            hit.setPosition(at + marker.length, QTextCursor::KeepAnchor);
            ReplaceSelection(hit, marker.shown);
            TagRange range = RangeOf(marker, ids);
            // Without a mention list every mention counts as active here (the string readers differ).
            if (marker.mention && ids.isEmpty())
                range.kind = 1;
            range.start = hit.position();
            range.end = hit.anchor();
            ranges.append(range);
            at = range.end;
            last = marker.position + marker.length;
        }
        block = next;
    }
    edit.endEditBlock();
}

}  // namespace

namespace CommonUtil {

bool ParseMentionMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                        QVector<TagRange>& ranges)
{
    const QVector<TextScan::Marker> markers = TextScan::ReadMarkers(text, TextScan::Mentions);
    if (markers.isEmpty())
        return false;
    ReplaceMarkers(text, markers, ids, out, ranges);
    return true;
}

bool ParseTagMarkup(const QString& text, QString& out, QVector<TagRange>& ranges)
{
    const QVector<TextScan::Marker> markers = TextScan::ReadMarkers(text, TextScan::PostTags);
    if (markers.isEmpty())
        return false;
    // Ranges found by an earlier pass lie in `text`: the two braces dropped from each tag at or
    // before a range's start move it two places to the front.
    QVector<int> tagPositions;
    tagPositions.reserve(markers.size());
    for (const TextScan::Marker& marker : markers)
        tagPositions.append(marker.position);
    for (TagRange& earlier : ranges) {
        const auto after = std::upper_bound(tagPositions.cbegin(), tagPositions.cend(), earlier.start);
        const int shift = 2 * static_cast<int>(after - tagPositions.cbegin());
        earlier.start -= shift;
        earlier.end -= shift;
    }
    ReplaceMarkers(text, markers, QVector<quint64>(), out, ranges);
    return true;
}

bool ParseMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                 QVector<TagRange>& ranges, bool withMentions)
{
    const int kinds = withMentions ? TextScan::Mentions | TextScan::PostTags : TextScan::PostTags;
    const QVector<TextScan::Marker> markers = TextScan::ReadMarkers(text, kinds);
    if (markers.isEmpty()) {
        out = text;
        return false;
    }
    // One reading of the whole text, so that a tag inside a mention's name stays part of the
    // name; the ranges of mentions come first, then those of tags.
    QString replaced;
    QVector<TagRange> found;
    ReplaceMarkers(text, markers, ids, replaced, found);
    for (const TagRange& range : qAsConst(found)) {
        if (range.kind != 3)
            ranges.append(range);
    }
    for (const TagRange& range : qAsConst(found)) {
        if (range.kind == 3)
            ranges.append(range);
    }
    out = replaced;
    return true;
}

void ParseMarkupInDocument(QTextDocument* document, const QVector<quint64>& ids,
                           QVector<TagRange>& ranges)
{
    ranges.clear();
    ParseDocument(document, TextScan::Mentions | TextScan::PostTags, ids, ranges);
}

void ParseTagsInDocument(QTextDocument* document, QVector<TagRange>& ranges)
{
    ParseDocument(document, TextScan::PostTags, QVector<quint64>(), ranges);
}

QVector<QPair<int, int>> FindUrls(const QString& text)
{
    QRegExp pattern(REGEXP_URL);
    QVector<QPair<int, int>> found;
    for (int at = pattern.indexIn(text); at >= 0;) {
        const int length = qMax(pattern.matchedLength(), 1);
        found.append({at, length});
        at = pattern.indexIn(text, at + length);
    }
    return found;
}

QTextCharFormat LinkCharFormat(const QString& href)
{
    // What the HTML reader gives an "a" element with an address.
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setFontUnderline(true);
    format.setForeground(QGuiApplication::palette().link());
    return format;
}

void LinkifyUrls(QTextDocument* document)
{
    if (!document)
        return;
    QTextCursor edit(document);
    edit.beginEditBlock();
    // Each block's text is matched once (a search of the document per address would copy the
    // block again for every address in it), and its links are made back to front, so that the
    // positions found stay valid.
    QTextBlock block = document->begin();
    while (block.isValid()) {
        const QTextBlock next = block.next();
        QString text = block.text();
        text.replace(QChar::Nbsp, QLatin1Char(' '));  // as a document search reads it
        const QVector<QPair<int, int>> found = FindUrls(text);
        for (int i = found.size() - 1; i >= 0; --i) {
            QTextCursor hit(document);
            hit.setPosition(block.position() + found[i].first);
            hit.setPosition(block.position() + found[i].first + found[i].second, QTextCursor::KeepAnchor);
            // Escaped in both places, so that the link leads exactly where its text says and no
            // markup inside the address is ever interpreted.
            const QString escaped = hit.selectedText().toHtmlEscaped();
            hit.insertHtml(QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped));
        }
        block = next;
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
    format.setForeground(QBrush(active ? ItemColors::Brand() : ItemColors::Grey150()));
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
