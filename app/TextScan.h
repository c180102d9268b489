#pragma once

// Linear-time readers of the body markers and of the tag-strip template of TextPatterns.h. Each
// finds exactly what a QRegExp search with the pattern finds, but a QRegExp search starts its
// repeat again at every candidate position, so a body full of "@{1," or "<" without the closing
// character takes time that grows with the square of its length. Text from other people is
// always matched through these.

#include <QtCore/QString>
#include <QtCore/QVector>

namespace TextScan {

// Position of the first REGEXP_MENTION match at or after `from` (its length in `length`), or -1.
int FindMention(const QString& text, int from, int& length);
// Position of the first REGEXP_TAG match at or after `from` (its length in `length`), or -1.
int FindPostTag(const QString& text, int from, int& length);

// One marker of a body as the readers replace it.
struct Marker
{
    int position = 0;  // of the marker in the text
    int length = 0;
    bool mention = false;  // "@{<id>,<name>}"; otherwise a post tag "#{<id>}"
    quint64 id = 0;
    QString shown;  // the name without any "@{", or "#" and the digits
};

enum MarkerKinds { Mentions = 0x1, PostTags = 0x2 };

// The markers that a reading of the body replaces, in text order. Within each line (a match never
// spans a line break, as in a text document) the search starts at the line's start; of the next
// mention and the next tag the one that ends first is taken (the tag when both end at the same
// place), and the search goes on after it.
QVector<Marker> ReadMarkers(const QString& text, int kinds);

// True for the characters that a plain-text document turns into a paragraph break.
bool IsLineBreak(QChar c);

// `html` with every match of REGEXP_HTML_TAG_EXCEPT removed, the template's "%0" being
// `keptTags` (an alternation of tag names in QRegExp syntax) and the match case-insensitive: the
// same text as QString::replace with that QRegExp and an empty replacement gives.
QString RemoveTagsExcept(const QString& html, const QString& keptTags);

}  // namespace TextScan
