#pragma once

// What the post and note exports do alike to the document they write: mentions and tags made
// readable and coloured, attachment lines, other people's markup cleaned before it enters the
// document, and the HTML that leaves it. The written file holds no script, no remote load and no
// link but http, https and mailto, and its head forbids anything else to a browser that opens it
// (a Content-Security-Policy of default-src 'none' with inline styles only).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVector>

class QTextCharFormat;
class QTextCursor;
class QTextDocument;
struct file_info;

namespace BackupDocument {

// The separator line "\n-----...%0-----...\n" (20 hyphens each side) with a caption.
QString Separator(const QString& caption);

// Replaces "@{id,name}" by the name and "#{id}" by "#id" and formats each range: bold in the brand
// colour for tags and for mentions of `ids` (of anyone when `ids` is empty), bold grey for others.
void HighlightMentions(QTextDocument* document, const QVector<quint64>& ids);

// "name (size)", or "name" followed by `deletedText` for a file whose owner is all ones.
QString DescribeFile(const file_info& file, const QString& deletedText);

// Every picture of other people's HTML replaced by its alternative text (none is ever loaded).
QString PicturesToText(const QString& html);

// Script, frame, object and embed blocks removed with what they hold.
QString StripActiveBlocks(const QString& html);

// The body of a post or note at the cursor: markup (`isHtml`) with its formatting (lists, emphasis,
// alignment, tables) but without pictures and active blocks, inserted as HTML into the export's
// document, which loads nothing from outside; else the text in `plain` with its web addresses made
// links.
void InsertContents(QTextCursor* cursor, const QTextCharFormat& plain, bool isHtml, const QString& contents);

// Web addresses of the document's text become links (http, https and "www." ones only).
void LinkifyWebUrls(QTextDocument* document);

// Drops every link whose target is not http, https or mailto (its text stays, unformatted), every
// image of the document and every background picture (of text, blocks, frames, tables and cells);
// a "www." target becomes "http://www.".
void KeepSafeContent(QTextDocument* document);

// The document's HTML in UTF-8 with the security policy in its head, after KeepSafeContent.
QByteArray ExportHtml(QTextDocument* document);

}  // namespace BackupDocument
