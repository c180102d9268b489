// The cleaning of pasted HTML: what it gives back holds no element, attribute or style outside
// the whitelist, nothing that loads (no "url(", "image", "@import", "expression" or backslash in a
// style, even with the letters spread by white space, comments or characters the writer leaves
// out, nor inside a comment), no script, only printable characters in styles; it cleans to
// itself (a fixed point), and so does one round of the two passes; and it takes time linear in
// the input.

#include "FuzzSupport.h"

#include "widgets/PastedHtml.h"

#include <QtCore/QRegularExpression>

namespace {

// Without letter case and white space, the comments kept.
QString Unspaced(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    return text.toLower().remove(space);
}

QString Folded(const QString& text)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression space(QStringLiteral("\\s"));
    QString folded = text.toLower();
    folded.remove(comment);
    folded.remove(space);
    return folded;
}

void CheckCleaned(const QString& input, const QString& cleaned)
{
    const QString folded = Folded(cleaned);
    FUZZ_CHECK(!folded.contains(QLatin1String("<script")), input + QStringLiteral(" -> ") + cleaned);
    // Every style attribute (inside a tag: text may hold the same letters) and sheet, as written.
    // (The writer quotes a value holding a double quote with single quotes.)
    static const QRegularExpression style(QStringLiteral("<[A-Za-z][^<>]*?\\sstyle=(?:\"([^\"]*)\"|'([^']*)')"));
    for (auto it = style.globalMatch(cleaned); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString value = match.captured(1) + match.captured(2);
        const QString css = Folded(value);
        const QString whole = Unspaced(value);
        for (const char* word : {"url(", "image", "@import", "expression", "\\"}) {
            FUZZ_CHECK(!css.contains(QLatin1String(word)), input + QStringLiteral(" -> ") + value);
            FUZZ_CHECK(!whole.contains(QLatin1String(word)), input + QStringLiteral(" -> ") + value);
        }
        for (const QChar c : value)
            FUZZ_CHECK(c.isPrint() || c == QLatin1Char(' '), input + QStringLiteral(" -> ") + value);
    }
    static const QRegularExpression sheet(QStringLiteral("<style[^>]*>(.*?)</style>"),
                                          QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::CaseInsensitiveOption);
    for (auto it = sheet.globalMatch(cleaned); it.hasNext();) {
        const QString raw = it.next().captured(1);
        FUZZ_CHECK(!raw.contains(QLatin1Char('<')), input + QStringLiteral(" -> ") + raw);
        const QString css = Folded(raw);
        const QString whole = Unspaced(raw);
        for (const char* word : {"url(", "image", "@import", "expression", "\\"}) {
            FUZZ_CHECK(!css.contains(QLatin1String(word)), input + QStringLiteral(" -> ") + css);
            FUZZ_CHECK(!whole.contains(QLatin1String(word)), input + QStringLiteral(" -> ") + raw);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    const QString input = Fuzz::Text(data, size);
    bool parsed = false;
    QString cleaned;
    // Every pass reads the whole text, a few passes at most.
    Fuzz::CheckLinearTimeOf(
        "CleanPastedHtml", input.size(),
        [&] { return Fuzz::CpuMicrosecondsOf([&] { cleaned = CleanPastedHtml(input, &parsed); }); }, 200000, 40);
    if (!parsed) {
        FUZZ_CHECK(cleaned.isEmpty(), input);
        return 0;
    }
    CheckCleaned(input, cleaned);
    bool again = false;
    FUZZ_CHECK(CleanPastedHtml(cleaned, &again) == cleaned && again, input + QStringLiteral(" -> ") + cleaned);
    // One round (both passes once) already reads back as itself, from the input and from the result.
    bool roundParsed = false;
    const QString round = CleanPastedHtmlStyles(StripPastedHtml(input), &roundParsed);
    if (roundParsed) {
        const QString second = CleanPastedHtmlStyles(StripPastedHtml(round));
        FUZZ_CHECK(second == round, input + QStringLiteral(" -> ") + round + QStringLiteral(" -> ") + second);
    }
    FUZZ_CHECK(CleanPastedHtmlStyles(StripPastedHtml(cleaned)) == cleaned, input + QStringLiteral(" -> ") + cleaned);
    return 0;
}
