// The text patterns: the linear readers of TextScan find exactly what a QRegExp search with the
// pattern finds, and they and the patterns matched with QRegExp directly (links, document-store
// messages) take time linear in the length of the text.

#include "FuzzSupport.h"

#include "app/TextPatterns.h"
#include "app/TextScan.h"

#include <QtCore/QRegExp>

namespace {

const QString kKeptTags = QStringLiteral("a|b|br|font|h[1-6]|p|s|span|strike|strong|style|table|tbody|"
                                         "td|tfoot|th|thead|tr|u|div");

typedef int (*Finder)(const QString& text, int from, int& length);

// Every match, in order, as the readers walk them (each search starts after the last match).
QVector<QPair<int, int>> AllMatches(const QString& text, Finder find)
{
    QVector<QPair<int, int>> out;
    int length = 0;
    for (int at = find(text, 0, length); at >= 0; at = find(text, at + length, length))
        out.append({at, length});
    return out;
}

QVector<QPair<int, int>> AllRegExpMatches(const QString& text, const QString& pattern)
{
    QVector<QPair<int, int>> out;
    QRegExp rx(pattern);
    for (int at = rx.indexIn(text); at >= 0; at = rx.indexIn(text, at + rx.matchedLength()))
        out.append({at, rx.matchedLength()});
    return out;
}

void CompareWithRegExp(const QString& text)
{
    FUZZ_CHECK(AllMatches(text, &TextScan::FindMention) == AllRegExpMatches(text, REGEXP_MENTION), text);
    FUZZ_CHECK(AllMatches(text, &TextScan::FindPostTag) == AllRegExpMatches(text, REGEXP_TAG), text);
    QString stripped = text;
    stripped.replace(QRegExp(QString(REGEXP_HTML_TAG_EXCEPT).replace(QLatin1String("%0"), kKeptTags),
                             Qt::CaseInsensitive),
                     QString());
    FUZZ_CHECK(TextScan::RemoveTagsExcept(text, kKeptTags) == stripped, text);

    QRegExp mention(REGEXP_MENTION);
    QRegExp tag(REGEXP_TAG);
    for (const TextScan::Marker& marker : TextScan::ReadMarkers(text, TextScan::Mentions | TextScan::PostTags)) {
        const QString piece = text.mid(marker.position, marker.length);
        FUZZ_CHECK((marker.mention ? mention : tag).exactMatch(piece), piece);
    }
}

// Markers lie in the text in order, apart, each within one line.
void CheckMarkers(const QString& text, const QVector<TextScan::Marker>& markers)
{
    int end = 0;
    for (const TextScan::Marker& marker : markers) {
        FUZZ_CHECK(marker.position >= end && marker.length > 0, text);
        end = marker.position + marker.length;
        FUZZ_CHECK(end <= text.size(), text);
        for (int i = marker.position; i < end; ++i)
            FUZZ_CHECK(!TextScan::IsLineBreak(text.at(i)), text);
    }
}

// The readers over the input repeated to a long text.
void CheckTime(const QString& unit)
{
    const QString text = Fuzz::Repeated(unit, 8192);
    int mentions = 0;
    int tags = 0;
    QString stripped;
    QVector<TextScan::Marker> markers;
    Fuzz::CheckLinearTimeOf("text patterns", text.size(), [&] {
        return Fuzz::CpuMicrosecondsOf([&] {
            mentions = AllMatches(text, &TextScan::FindMention).size();
            tags = AllMatches(text, &TextScan::FindPostTag).size();
            stripped = TextScan::RemoveTagsExcept(text, kKeptTags);
            markers = TextScan::ReadMarkers(text, TextScan::Mentions | TextScan::PostTags);
            // The patterns that are matched with QRegExp directly.
            QRegExp url(REGEXP_URL);
            for (int at = url.indexIn(text); at >= 0; at = url.indexIn(text, at + url.matchedLength())) {
            }
            QRegExp(REGEXP_VORN_FILE_LINK, Qt::CaseInsensitive).exactMatch(text);
        });
    });
    FUZZ_CHECK(mentions <= text.size() / 6 && tags <= text.size() / 4, text);
    FUZZ_CHECK(stripped.size() <= text.size(), text);
    CheckMarkers(text, markers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = Fuzz::Text(data, size);
    // A QRegExp search takes time that grows with the square of the length: compared on short
    // texts only.
    if (text.size() <= 512)
        CompareWithRegExp(text);
    CheckTime(text);
    return 0;
}
