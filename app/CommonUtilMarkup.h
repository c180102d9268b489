#pragma once

// Mention and hash-tag markup in bodies ("@{id,name}", "#{id}"), web links, and the document
// geometry that viewers need to find and paint those pieces.

#include "app/TagRange.h"

#include <QtCore/QPair>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace CommonUtil {

// Every parser reads the same markers (TextScan::ReadMarkers): none spans a line break, and where
// a tag lies inside a mention's name the tag is read and the mention's opening stays text, so
// every range lies inside the text shown and the string and document parsers agree.
// String parsers: a range's end is the index of its last character. `ids` are the people whose
// mentions count as active (kind 1). ParseMarkup lists the mention ranges before the tag ranges.
bool ParseMentionMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                        QVector<TagRange>& ranges);
bool ParseTagMarkup(const QString& text, QString& out, QVector<TagRange>& ranges);
bool ParseMarkup(const QString& text, const QVector<quint64>& ids, QString& out,
                 QVector<TagRange>& ranges, bool withMentions = true);

// Document parsers: a range's end is the position after it; each run is one undo step.
void ParseMarkupInDocument(QTextDocument* document, const QVector<quint64>& ids,
                           QVector<TagRange>& ranges);
void ParseTagsInDocument(QTextDocument* document, QVector<TagRange>& ranges);
// Web addresses become links whose target is exactly the text shown.
void LinkifyUrls(QTextDocument* document);
// The web addresses of a text: start and length of each, in order.
QVector<QPair<int, int>> FindUrls(const QString& text);
// The character format of a link to `href`, as the HTML reader makes it.
QTextCharFormat LinkCharFormat(const QString& href);

bool HrefAtPoint(QTextDocument* document, const QPoint& point, QString& href);
QRect DocumentCursorRect(QTextDocument* document, const QTextCursor& cursor);
// Appends one rectangle per visual line of the characters [from, to).
void TextRangeRects(QTextDocument* document, int from, int to, QVector<QRect>& rects);
QRect DocumentNaturalRect(QTextDocument* document);
bool AnyRectContains(const QVector<QRect>& rects, const QPoint& point);

QTextCharFormat MentionCharFormat(bool active);
void HighlightWords(QTextDocument* document, const QTextCharFormat& format, const QStringList& words);
void SetDocumentLineHeight(QTextDocument* document, double height, int heightType);
void ScaleDocumentFont(QTextDocument* document);

}  // namespace CommonUtil
