// The text of a message row: every link lies inside the text shown and leads to an address that
// stands in the sender's text (never to text the row made: "#3" for "#{3}", the "..." of a cut
// message), and reads as that address; the tag ranges lie inside the text and outside every
// link; building takes time linear in the text.

#include "FuzzSupport.h"
#include "support/DocumentText.h"

#include "chat/MsgRowDocument.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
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
        for (int at = range.start + 1; at <= range.end && at <= length; ++at) {
            QTextCursor cursor(&document);
            cursor.setPosition(at);
            FUZZ_CHECK(cursor.charFormat().anchorHref().isEmpty(), text);
        }
    }
    const QString sent = Fuzz::AsDocumentText(text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each run of characters with one address, and its text.
        QString href;
        QString shown;
        for (QTextBlock::iterator it = block.begin();; ++it) {
            const QString next = it.atEnd() ? QString() : it.fragment().charFormat().anchorHref();
            if (next != href) {
                FUZZ_CHECK(shown == href, text + QStringLiteral(" -> ") + shown + QStringLiteral(" opens ") + href);
                shown.clear();
                href = next;
            }
            if (it.atEnd())
                break;
            if (href.isEmpty())
                continue;
            FUZZ_CHECK(sent.contains(href), text + QStringLiteral(" -> ") + href);
            shown += it.fragment().text();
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
