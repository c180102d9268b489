/*
 * Measures and elides text in the application font at a given size, or in a caller's font, and
 * shortens " > "-joined paths by replacing and dropping middle parts. The remaining functions are
 * small string helpers for cutting lines, word tests, id lists, hashes and GUIDs. Each size-based
 * function builds its font through SizedFont, so measurement and elision use the same font.
 */
#include "app/CommonUtilText.h"

#include "app/FontHelper.h"
#include "app/TextPatterns.h"

#include <QtCore/QRegExp>
#include <QtCore/QUuid>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextLayout>

#include <cmath>

namespace CommonUtil {

namespace {

const QString kPathSeparator = QStringLiteral(" > ");

// The application font at `pointSize`, scaled by the user's text size.
QFont SizedFont(int pointSize, bool bold)
{
    return FontHelper().SetPointSize(pointSize, true).SetBold(bold).Font();
}

int JoinedWidth(int pointSize, bool bold, const QStringList& parts, int width)
{
    // The box is only a starting rectangle: with no wrap flag the text stays on one line, and the
    // returned width is its full joined width.
    const QRect box(0, 0, width, pointSize);
    return TextBoundingRect(pointSize, bold, box, Qt::AlignLeft | Qt::AlignVCenter,
                            parts.join(kPathSeparator)).width();
}

}  // namespace

QString ElideTextWithFont(const QFont& font, const QString& text, Qt::TextElideMode mode, int width, QPaintDevice* device)
{
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return metrics.elidedText(text, mode, width);
}

QString ElideText(int pointSize, bool bold, const QString& text, Qt::TextElideMode mode, int width)
{
    return ElideTextWithFont(SizedFont(pointSize, bold), text, mode, width);
}

QRect TextBoundingRectWithFont(const QFont& font, const QRect& rect, int flags, const QString& text)
{
    return QFontMetrics(font).boundingRect(rect, flags, text);
}

QRect TextBoundingRect(int pointSize, bool bold, const QRect& rect, int flags, const QString& text)
{
    return TextBoundingRectWithFont(SizedFont(pointSize, bold), rect, flags, text);
}

int TextLineHeight(const QFont& font, const QString& text, QPaintDevice* device)
{
    const int own = device ? QFontMetrics(font, device).height() : QFontMetrics(font).height();
    if (text.isEmpty())
        return own;
    // Laying the text out picks the fallback fonts its characters need, whose height the plain
    // font metrics do not include.
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return qMax(own, int(std::ceil(line.height())));
}

QString ElidePathText(int pointSize, bool bold, QStringList parts, int width)
{
    if (parts.isEmpty())
        return QString();
    if (parts.size() == 1)
        return ElideText(pointSize, bold, parts.first(), Qt::ElideRight, width);
    // The whole path is returned when it fits. Otherwise each round below replaces the
    // second-to-last part with "..." and drops it if the result is still too wide. [A,B,C,D] tries
    // [A,B,...,D], then [A,...,D], then [first four letters of A + "...", D], and finally D alone,
    // elided on the right; the last part always stays.
    if (width >= JoinedWidth(pointSize, bold, parts, width))
        return parts.join(kPathSeparator);

    while (parts.size() >= 2) {
        const int beforeLast = parts.size() - 2;
        if (parts.size() > 2)
            parts[beforeLast] = QStringLiteral("...");
        else
            parts[0] = parts[0].left(4) + QStringLiteral("...");
        if (width > JoinedWidth(pointSize, bold, parts, width))
            return parts.join(kPathSeparator);
        parts.removeAt(beforeLast);
    }
    return ElideText(pointSize, bold, parts.first(), Qt::ElideRight, width);
}

QString FirstLines(const QString& text, int count)
{
    int position = -1;
    // Finds the count-th newline; with fewer newlines, or a count of 0 or less, the text comes
    // back whole.
    for (int i = 0; i < count; ++i) {
        position = text.indexOf(QLatin1Char('\n'), position + 1);
        if (position < 0)
            break;
    }
    if (position < 0)
        return text;
    QString result = text.left(position);
    // "a\nb\nc" with count 2 gives "a\nb..."; "a\nb\n" gives "a\nb", since nothing follows the
    // cut.
    if (position + 1 < text.size())
        result += QStringLiteral("...");
    return result;
}

bool ContainsHangul(const QString& text)
{
    return QRegExp(REGEXP_HANGUL, Qt::CaseSensitive).indexIn(text) >= 0;
}

bool ContainsAnyOf(const QString& text, const QStringList& words)
{
    for (const QString& word : words) {
        // Case-sensitive; an empty list gives false.
        if (text.indexOf(word) >= 0)
            return true;
    }
    return false;
}

bool IsEmailFormat(const QString& text)
{
    // Only checks that both characters occur somewhere, in any order.
    return text.contains(QLatin1Char('@')) && text.contains(QLatin1Char('.'));
}

void SplitIds(const QString& text, const QString& separator, QVector<quint64>& ids)
{
    // Empty pieces are skipped, so "1,,2" gives 1 and 2; a piece that is not a decimal number
    // appends 0. The ids are appended to whatever `ids` already holds.
    const QStringList parts = text.split(separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
    for (const QString& part : parts)
        ids.append(part.toULongLong(nullptr, 10));
}

void JoinIds(const QVector<quint64>& ids, const QString& separator, QString& text)
{
    for (quint64 id : ids) {
        // Appends to `text`; if it is not empty on entry, a separator comes before the first id
        // too.
        if (!text.isEmpty())
            text += separator;
        text += QString::number(id);
    }
}

QString HashToHex(const QString& text, QCryptographicHash::Algorithm algorithm)
{
    // An empty text gives an empty string, not the hash of no bytes; any other text gives the
    // lowercase hex of its UTF-8 bytes.
    if (text.isEmpty())
        return QString();
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex());
}

QString NewGuidString()
{
    // Braced form, as QUuid::toString produces it.
    return QUuid::createUuid().toString();
}

}  // namespace CommonUtil
