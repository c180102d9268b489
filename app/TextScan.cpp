#include "app/TextScan.h"

#include <QtCore/QRegExp>

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// First "<open>{<digits>" at or after `from` in [from, end) whose digits are followed by
// `separator`: its position, with the index of the separator in `after`; -1 when none.
int FindOpening(const QChar* s, int from, int end, char open, char separator, int& after)
{
    int p = from;
    while (p + 1 < end) {
        if (s[p].unicode() != static_cast<ushort>(open) || s[p + 1].unicode() != '{') {
            ++p;
            continue;
        }
        int i = p + 2;
        while (i < end && IsDigit(s[i]))
            ++i;
        if (i > p + 2 && i < end && s[i].unicode() == static_cast<ushort>(separator)) {
            after = i;
            return p;
        }
        // Nothing between p and i can open a marker: "{" and digits only.
        p = i;
    }
    return -1;
}

// "@\{[0-9]+,([^\}]+)\}" within [from, end). The name runs to the first "}", so when no "}"
// follows an opening, no later opening can end either: the search stops there instead of
// trying each further position, which is what keeps it linear.
int FindMentionIn(const QChar* s, int from, int end, int& length)
{
    int p = from;
    for (;;) {
        int comma = 0;
        p = FindOpening(s, p, end, '@', ',', comma);
        if (p < 0)
            return -1;
        int close = comma + 1;
        while (close < end && s[close].unicode() != '}')
            ++close;
        if (close >= end)
            return -1;
        if (close > comma + 1) {
            length = close + 1 - p;
            return p;
        }
        p = close;  // empty name
    }
}

// "#\{[0-9]+\}" within [from, end).
int FindPostTagIn(const QChar* s, int from, int end, int& length)
{
    int close = 0;
    const int p = FindOpening(s, from, end, '#', '}', close);
    if (p >= 0)
        length = close + 1 - p;
    return p;
}

TextScan::Marker MentionMarker(const QString& text, int position, int length)
{
    TextScan::Marker marker;
    marker.position = position;
    marker.length = length;
    marker.mention = true;
    const int comma = text.indexOf(QLatin1Char(','), position);
    marker.id = text.midRef(position + 2, comma - position - 2).toULongLong();
    marker.shown = text.mid(comma + 1, position + length - 1 - comma - 1);
    marker.shown.remove(QStringLiteral("@{"));
    return marker;
}

TextScan::Marker PostTagMarker(const QString& text, int position, int length)
{
    TextScan::Marker marker;
    marker.position = position;
    marker.length = length;
    const QStringRef digits = text.midRef(position + 2, length - 3);
    marker.id = digits.toULongLong();
    marker.shown = QLatin1Char('#') + digits;
    return marker;
}

// The markers of one line [begin, end).
void ReadLine(const QString& text, int begin, int end, int kinds, QVector<TextScan::Marker>& out)
{
    const QChar* s = text.constData();
    // Each search result stays valid until the reading passes its start: whether a match starts
    // at a position does not depend on where the search began.
    const int unknown = -2;
    int mention = (kinds & TextScan::Mentions) ? unknown : -1;
    int tag = (kinds & TextScan::PostTags) ? unknown : -1;
    int mentionLength = 0;
    int tagLength = 0;
    int at = begin;
    for (;;) {
        if (mention != -1 && mention < at)
            mention = FindMentionIn(s, at, end, mentionLength);
        if (tag != -1 && tag < at)
            tag = FindPostTagIn(s, at, end, tagLength);
        if (mention < 0 && tag < 0)
            return;
        const bool takeTag = tag >= 0 && (mention < 0 || tag + tagLength <= mention + mentionLength);
        if (takeTag) {
            out.append(PostTagMarker(text, tag, tagLength));
            at = tag + tagLength;
        } else {
            // A name made only of openings ("@{5,@{}") shows nothing: it stays text.
            const TextScan::Marker marker = MentionMarker(text, mention, mentionLength);
            if (!marker.shown.isEmpty())
                out.append(marker);
            at = mention + mentionLength;
        }
    }
}

}  // namespace

namespace TextScan {

int FindMention(const QString& text, int from, int& length)
{
    return FindMentionIn(text.constData(), qMax(from, 0), text.size(), length);
}

int FindPostTag(const QString& text, int from, int& length)
{
    return FindPostTagIn(text.constData(), qMax(from, 0), text.size(), length);
}

bool IsLineBreak(QChar c)
{
    const ushort u = c.unicode();
    return u == '\n' || u == '\r' || u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1;
}

QVector<Marker> ReadMarkers(const QString& text, int kinds)
{
    QVector<Marker> out;
    const int size = text.size();
    int begin = 0;
    while (begin <= size) {
        int end = begin;
        while (end < size && !IsLineBreak(text.at(end)))
            ++end;
        ReadLine(text, begin, end, kinds, out);
        begin = end + 1;
    }
    return out;
}

QString RemoveTagsExcept(const QString& html, const QString& keptTags)
{
    // The template's look-ahead, anchored where the tag name would start.
    QRegExp kept(QStringLiteral("^\\s*\\/?(") + keptTags + QStringLiteral(")\\b"), Qt::CaseInsensitive);
    QString out;
    int copied = 0;
    int close = -2;  // the first ">" after the "<" looked at; kept while it lies ahead
    int open = html.indexOf(QLatin1Char('<'));
    while (open >= 0) {
        if (close != -1 && close <= open)
            close = html.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;  // no ">" ahead: no later "<" can end a tag either
        const bool removed =
            close > open + 1 && kept.indexIn(html, open + 1, QRegExp::CaretAtOffset) != open + 1;
        if (removed) {
            out += html.midRef(copied, open - copied);
            copied = close + 1;
        }
        open = html.indexOf(QLatin1Char('<'), removed ? copied : open + 1);
    }
    if (copied == 0)
        return html;
    out += html.midRef(copied);
    return out;
}

}  // namespace TextScan
