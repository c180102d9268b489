/*
 * Makes a row's short preview: a formatted body is read as plain text with its object characters
 * removed, then cut to 100 UTF-16 units and five lines, and the result says whether anything was
 * cut.
 */
#include "feed/list/FeedPreview.h"

#include "widgets/ContentsDocument.h"

#include <QtCore/QStringList>

namespace FeedPreview {

bool Cut(const QString& content, int type, QString& out)
{
    out = content;
    if (type == 2) {
        ContentsDocument document;
        document.setUndoRedoEnabled(false);
        document.setHtml(content);
        out = document.toPlainText();
        out.remove(QChar::ObjectReplacementCharacter);
    }
    bool cut = false;
    const int kMaxUnits = 100;
    if (out.size() > kMaxUnits) {
        cut = true;
        // When the unit at index 100 is a surrogate, the cut falls at 99, so a pair spanning
        // 99–100 is never split.
        out.truncate(out.at(kMaxUnits).isSurrogate() ? kMaxUnits - 1 : kMaxUnits);
    }
    const int kMaxLines = 5;
    const QStringList lines = out.split(QLatin1Char('\n'));
    if (lines.size() > kMaxLines) {
        cut = true;
        out = lines.mid(0, kMaxLines).join(QLatin1Char('\n'));
    }
    return cut;
}

}  // namespace FeedPreview
