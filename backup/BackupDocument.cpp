/*
 * Turns message and note bodies into rich text and HTML for exports that load nothing from
 * outside. Bodies enter through InsertContents: HTML loses its pictures (keeping their alt text)
 * and script-like blocks before the document parses it, while plain text gets its web addresses
 * turned into links. KeepSafeContent then walks every fragment and removes images, background
 * picture addresses and unsafe links; ExportHtml runs it once more before writing UTF-8 HTML with
 * a content security policy in the head.
 */
#include "backup/BackupDocument.h"

#include "api/FileRecords.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "widgets/PastedHtml.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtGui/QTextFrame>
#include <QtGui/QTextTable>

namespace BackupDocument {

namespace {

// Forbids every outside load and allows only inline styles, so a browser opening the export
// fetches nothing even if an address remains in the markup.
const char kPolicy[] =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\" />";

bool IsWebAddress(const QString& href)
{
    return href.startsWith(QLatin1String("www."), Qt::CaseInsensitive);
}

// The safe target of a link, empty when the link must go.
QString SafeHref(const QString& href)
{
    if (IsWebAddress(href))
        return QStringLiteral("http://") + href;
    const QString scheme = QUrl(href).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return href;
    return QString();
}

// Clears the background picture of every block, frame, table and cell: its address would be
// written into the file.
void DropBackgroundPictures(QTextFrame* frame)
{
    QTextFrameFormat format = frame->frameFormat();
    if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        frame->setFrameFormat(format);
    }
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                QTextTableCell cell = table->cellAt(row, column);
                QTextCharFormat cellFormat = cell.format();
                if (cellFormat.hasProperty(QTextFormat::BackgroundImageUrl)) {
                    cellFormat.clearProperty(QTextFormat::BackgroundImageUrl);
                    cell.setFormat(cellFormat);
                }
            }
        }
    }
    // Recursion reaches frames and tables nested to any depth.
    for (QTextFrame* child : frame->childFrames())
        DropBackgroundPictures(child);
}

void DropBackgroundPictures(QTextDocument* document)
{
    DropBackgroundPictures(document->rootFrame());
    // Block formats belong to blocks, not frames, so a second pass over every block clears them
    // through a cursor.
    QTextCursor cursor(document);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(QTextFormat::BackgroundImageUrl))
            continue;
        format.clearProperty(QTextFormat::BackgroundImageUrl);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
}

}  // namespace

QString Separator(const QString& caption)
{
    // Separator of "Replies" gives a newline, 20 hyphens, "Replies", 20 hyphens and a newline.
    const QString hyphens(20, QLatin1Char('-'));
    return QStringLiteral("\n%1%2%3\n").arg(hyphens, caption, hyphens);
}

void HighlightMentions(QTextDocument* document, const QVector<quint64>& ids)
{
    QVector<TagRange> ranges;
    // ParseMarkupInDocument fills the ranges with document positions; kind 2 gets the mention
    // format with false, every other kind with true.
    CommonUtil::ParseMarkupInDocument(document, ids, ranges);
    QTextCursor cursor(document);
    for (const TagRange& range : ranges) {
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(CommonUtil::MentionCharFormat(range.kind != 2));
    }
}

QString DescribeFile(const file_info& file, const QString& deletedText)
{
    // An owner of all ones gives the name followed by deletedText and no size.
    if (file.owner == kAllOnesId)
        return QStringLiteral("%1%2").arg(file.name, deletedText);
    return QStringLiteral("%1 (%2)").arg(file.name, CommonUtil::FormatFileSize(qint64(file.size)));
}

QString PicturesToText(const QString& html)
{
    // Pictures are never loaded from an export: each one gives way to its alternative text.
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    // The value may be double or single quoted; only one of the two groups captures, so joining
    // them gives the value. An unquoted alt is not matched and the picture leaves nothing.
    static const QRegularExpression alt(QStringLiteral("\\balt\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString text;
    int from = 0;
    for (auto it = image.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between pictures is copied unchanged.
        text += html.midRef(from, match.capturedStart() - from);
        const QRegularExpressionMatch described = alt.match(match.captured());
        if (described.hasMatch()) {
            QString words = described.captured(1) + described.captured(2);
            // Angle brackets are escaped so that alt text cannot open a tag once it is back in the
            // HTML.
            text += words.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
        }
        from = match.capturedEnd();
    }
    // The rest after the last picture; with no picture this is the whole input.
    text += html.midRef(from);
    return text;
}

void InsertContents(QTextCursor* cursor, const QTextCharFormat& plain, bool isHtml, const QString& contents)
{
    // Set before either path, so text inserted here starts from the plain format.
    cursor->setCharFormat(plain);
    if (isHtml) {
        // The body keeps its own formatting (lists, emphasis, alignment, tables): it is read by a
        // document that loads nothing from outside, without its pictures and active parts, and
        // ExportHtml keeps only safe links and no picture or background address.
        cursor->insertHtml(StripActiveBlocks(PicturesToText(contents)));
        return;
    }
    // Plain text goes in as is; links are made afterwards over the whole document.
    cursor->insertText(contents, plain);
    LinkifyWebUrls(cursor->document());
}

QString StripActiveBlocks(const QString& html)
{
    QString text = html;
    // Each tag is removed in turn through RemoveHtmlBlocks, with "<script" as opening and
    // "</script>" as closing for the first one.
    for (const char* tag : {"script", "iframe", "object", "embed", "applet", "noscript", "frameset"})
        text = RemoveHtmlBlocks(text, QStringLiteral("<%1").arg(QLatin1String(tag)),
                                QStringLiteral("</%1>").arg(QLatin1String(tag)));
    return text;
}

void LinkifyWebUrls(QTextDocument* document)
{
    CommonUtil::LinkifyUrls(document);
    // Links just made go through the same checks as any other.
    KeepSafeContent(document);
}

void KeepSafeContent(QTextDocument* document)
{
    struct Change
    {
        int start;
        int length;
        QTextCharFormat format;
        bool remove;
    };
    QVector<Change> changes;
    // This pass only collects: changing formats while walking fragments would split and shift the
    // fragments being walked.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            // An image fragment is removed outright, not reformatted.
            if (format.isImageFormat()) {
                changes.append({fragment.position(), fragment.length(), format, true});
                continue;
            }
            if (format.hasProperty(QTextFormat::BackgroundImageUrl)) {
                format.clearProperty(QTextFormat::BackgroundImageUrl);
                changes.append({fragment.position(), fragment.length(), format, false});
            }
            // A fragment with neither the anchor flag nor an href needs no link check.
            if (!format.isAnchor() && format.anchorHref().isEmpty())
                continue;
            const QString href = format.anchorHref();
            const QString safe = SafeHref(href);
            // Already an anchor with a safe target: nothing to change. An href on a fragment not
            // flagged as anchor still goes on to be rewritten.
            if (safe == href && format.isAnchor())
                continue;
            // An unsafe link keeps its text but loses its anchor flag, target, name, link colour
            // and underline.
            if (safe.isEmpty()) {
                format.setAnchor(false);
                format.clearProperty(QTextFormat::AnchorHref);
                format.clearProperty(QTextFormat::AnchorName);
                format.clearForeground();
                format.setFontUnderline(false);
            } else {
                format.setAnchorHref(safe);
            }
            changes.append({fragment.position(), fragment.length(), format, false});
        }
    }
    QTextCursor cursor(document);
    // Block, frame and cell backgrounds are cleared before the collected fragment changes are
    // applied.
    DropBackgroundPictures(document);
    // Back to front, so that a removed image leaves the earlier positions as they were.
    for (int i = changes.size() - 1; i >= 0; --i) {
        const Change& change = changes.at(i);
        cursor.setPosition(change.start);
        cursor.setPosition(change.start + change.length, QTextCursor::KeepAnchor);
        if (change.remove)
            cursor.removeSelectedText();
        else
            cursor.setCharFormat(change.format);
    }
}

QByteArray ExportHtml(QTextDocument* document)
{
    KeepSafeContent(document);
    // The UTF-8 encoding named here matches toUtf8 below.
    QString html = document->toHtml(QByteArrayLiteral("utf-8"));
    // The policy goes straight after "<head>" (6 characters), ahead of anything else in the head;
    // without a head it leads the document.
    const int head = html.indexOf(QLatin1String("<head>"));
    if (head >= 0)
        html.insert(head + 6, QLatin1String(kPolicy));
    else
        html.prepend(QLatin1String(kPolicy));
    return html.toUtf8();
}

}  // namespace BackupDocument
