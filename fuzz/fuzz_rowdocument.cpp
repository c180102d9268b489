// The text of a message row: every link lies inside the text shown and leads to an address that
// stands in the sender's text (never to text the row made: "#3" for "#{3}", the "..." of a cut
// message); the tag ranges lie inside the text; building takes time linear in the text.

#include "FuzzSupport.h"
#include "support/DocumentText.h"

#include "chat/MsgRowDocument.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

namespace {

void Check(const QString& text, bool cut)
{
    QTextDocument document;
    QVector<TagRange> ranges;
    MsgRowDocument::Build(&document, text, cut, 18, ranges);
    const int length = document.characterCount() - 1;
    for (const TagRange& range : qAsConst(ranges)) {
        FUZZ_CHECK(range.start >= 0 && range.start < range.end && range.end <= length, text);
        FUZZ_CHECK(range.kind == 3, text);
    }
    const QString sent = Fuzz::AsDocumentText(text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty())
                continue;
            FUZZ_CHECK(sent.contains(href), text + QStringLiteral(" -> ") + href);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(true);
    // What the first document of the process sets up (fonts, the emoji pictures) is not measured.
    static const bool warm = [] {
        Check(QStringLiteral("http://a/#{1} \U0001F600\r\nb"), true);
        return true;
    }();
    Q_UNUSED(warm);
    const QString text = Fuzz::Text(data, size);
    // Each tag and link is an edit of the document, which costs more than reading a character.
    Fuzz::CheckLinearTimeOf(
        "MsgRowDocument::Build", text.size(),
        [&] {
            return Fuzz::CpuMicrosecondsOf([&] {
                Check(text, false);
                Check(text, true);
            });
        },
        300000, 40);
    return 0;
}
