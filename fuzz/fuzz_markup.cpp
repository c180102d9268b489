// Body markup: ParseMarkup and the mention and tag parsers give ranges that lie inside the text
// they return, the document parser gives the same text and ranges for the same body and one undo
// step gives the body back, and reading takes time linear in the body's length.

#include "FuzzSupport.h"
#include "support/DocumentText.h"

#include "app/CommonUtilMarkup.h"

#include <QtGui/QTextDocument>

#include <algorithm>

namespace {

const QVector<quint64> kIds{1, 5, 12};

// Each range covers exactly its text inside `out` (an empty name covers nothing at its start).
void CheckRanges(const QString& body, const QString& out, const QVector<TagRange>& ranges, int endAfter)
{
    for (const TagRange& range : ranges) {
        FUZZ_CHECK(range.kind >= 1 && range.kind <= 3, body);
        FUZZ_CHECK(range.start >= 0 && range.start <= out.size(), body);
        FUZZ_CHECK(range.end == range.start + range.text.size() - 1 + endAfter, body);
        FUZZ_CHECK(out.midRef(range.start, range.text.size()) == range.text, body);
        FUZZ_CHECK(range.kind != 3 || range.text.startsWith(QLatin1Char('#')), body);
    }
}

void CheckStringParsers(const QString& body)
{
    QString out;
    QVector<TagRange> ranges;
    const bool found = CommonUtil::ParseMarkup(body, kIds, out, ranges);
    FUZZ_CHECK(found == !ranges.isEmpty(), body);
    FUZZ_CHECK(found || out == body, body);
    CheckRanges(body, out, ranges, 0);

    QString tagsOnly;
    QVector<TagRange> tagRanges;
    CommonUtil::ParseMarkup(body, kIds, tagsOnly, tagRanges, false);
    CheckRanges(body, tagsOnly, tagRanges, 0);
    for (const TagRange& range : tagRanges)
        FUZZ_CHECK(range.kind == 3, body);

    QString mentionsOut;
    QVector<TagRange> mentionRanges;
    if (CommonUtil::ParseMentionMarkup(body, kIds, mentionsOut, mentionRanges))
        CheckRanges(body, mentionsOut, mentionRanges, 0);
    else
        FUZZ_CHECK(mentionsOut.isEmpty() && mentionRanges.isEmpty(), body);
}

void CheckDocumentAgrees(const QString& input)
{
    const QString body = Fuzz::AsDocumentText(input);
    QString out;
    QVector<TagRange> fromString;
    CommonUtil::ParseMarkup(body, kIds, out, fromString);

    QTextDocument document;
    document.setPlainText(body);
    const QString before = DocumentText(document);
    FUZZ_CHECK(before == body, body);
    QVector<TagRange> fromDocument;
    CommonUtil::ParseMarkupInDocument(&document, kIds, fromDocument);
    const QString after = DocumentText(document);
    FUZZ_CHECK(after == out, body + QStringLiteral(" -> ") + after + QStringLiteral(" / ") + out);
    CheckRanges(body, after, fromDocument, 1);

    std::stable_sort(fromString.begin(), fromString.end(),
                     [](const TagRange& a, const TagRange& b) { return a.start < b.start; });
    FUZZ_CHECK(fromString.size() == fromDocument.size(), body);
    for (int i = 0; i < fromString.size(); ++i) {
        const TagRange& s = fromString[i];
        const TagRange& d = fromDocument[i];
        FUZZ_CHECK(s.kind == d.kind && s.start == d.start && s.end + 1 == d.end && s.text == d.text &&
                       s.id == d.id,
                   body);
    }
    if (!fromDocument.isEmpty()) {
        document.undo();
        FUZZ_CHECK(DocumentText(document) == body, body);
    }
}

void CheckTime(const QString& unit)
{
    const QString body = Fuzz::Repeated(unit, 8192);
    Fuzz::CheckLinearTimeOf("ParseMarkup", body.size(), [&] {
        QString out;
        QVector<TagRange> ranges;
        return Fuzz::CpuMicrosecondsOf([&] { CommonUtil::ParseMarkup(body, kIds, out, ranges); });
    });

    // Shorter for the document, whose set-up alone costs more than the reading. Each marker is
    // an edit of the document, which costs more than reading a character.
    const QString documentBody = Fuzz::AsDocumentText(body.left(4096));
    Fuzz::CheckLinearTimeOf(
        "ParseMarkupInDocument", documentBody.size(),
        [&] {
            QTextDocument document;
            document.setPlainText(documentBody);
            QVector<TagRange> ranges;
            return Fuzz::CpuMicrosecondsOf([&] { CommonUtil::ParseMarkupInDocument(&document, kIds, ranges); });
        },
        200000, 20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(true);
    const QString body = Fuzz::Text(data, size);
    CheckStringParsers(body);
    CheckDocumentAgrees(body);
    CheckTime(body);
    return 0;
}
