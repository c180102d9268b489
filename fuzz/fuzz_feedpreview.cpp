// The row preview of a post body, for a plain body (type 1) and for the same text read as a
// formatted one (type 2): the preview is plain text (no paragraph, line or frame marks, no
// object characters), at most 100 UTF-16 units and five lines, the start of the body's text; it
// is cut exactly when that text is longer; a whole surrogate pair is kept or left out, never half
// of it; and a preview is its own preview, uncut.

#include "FuzzSupport.h"

#include "feed/list/FeedPreview.h"
#include "widgets/ContentsDocument.h"

#include <QtCore/QStringList>

namespace {

int LineCount(const QString& text)
{
    return text.count(QLatin1Char('\n')) + 1;
}

// The body's whole text as the preview reads it.
QString WholeText(const QString& content, int type)
{
    if (type != 2)
        return content;
    ContentsDocument document;
    document.setHtml(content);
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void Check(const QString& content, int type)
{
    QString out;
    const bool cut = FeedPreview::Cut(content, type, out);
    const QString whole = WholeText(content, type);
    const QString detail = QStringLiteral("type %1: ").arg(type) + content + QStringLiteral(" -> ") + out;
    FUZZ_CHECK(out.size() <= 100, detail);
    FUZZ_CHECK(LineCount(out) <= 5, detail);
    FUZZ_CHECK(whole.startsWith(out), detail);
    FUZZ_CHECK(cut == (out != whole), detail);
    FUZZ_CHECK(cut == (whole.size() > 100 || LineCount(whole) > 5), detail);
    // At most the unit before the 100th goes with a pair the cut would split.
    if (whole.size() > 100 && LineCount(whole.left(100)) <= 5)
        FUZZ_CHECK(out.size() >= 99, detail);
    if (whole.isValidUtf16())
        FUZZ_CHECK(out.isValidUtf16(), detail);
    if (type == 2) {
        for (const QChar c : out) {
            const char16_t unit = c.unicode();
            FUZZ_CHECK(unit != QChar::ObjectReplacementCharacter && unit != QChar::ParagraphSeparator &&
                           unit != QChar::LineSeparator && unit != 0xfdd0 && unit != 0xfdd1,
                       detail);
        }
    }
    QString again;
    FUZZ_CHECK(!FeedPreview::Cut(out, 1, again) && again == out, detail + QStringLiteral(" -> ") + again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(true);
    const QString text = Fuzz::Text(data, size);
    Check(text, 1);
    Check(text, 2);
    return 0;
}
