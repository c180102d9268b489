#pragma once

// Regular-expression texts shared by every reader of body markup, links, file names and Hangul.
// Each use builds its own QRegExp (QRegExp::RegExp syntax, greedy, case-sensitive unless noted);
// no matcher state is shared. The values are read-only and built before main runs, so any thread
// may read them.

#include <QtCore/QRegExp>
#include <QtCore/QString>

// "@{<user id>,<display name>}" in post, reply and note bodies; group 1 is the name. Bodies are
// read with TextScan, which matches the same in linear time (a QRegExp search with this pattern
// takes time that grows with the square of the body's length).
inline const QString REGEXP_MENTION = QString::fromUtf8(R"re(@\{[0-9]+,([^\}]+)\})re");

// "#{<id>}" in post, reply and note bodies; read with TextScan like the mention.
inline const QString REGEXP_TAG = QString::fromUtf8(R"re(#\{[0-9]+\})re");

// A web, file or FTP link inside displayed text. "\xac00" is one UTF-16 unit in QRegExp syntax.
inline const QString REGEXP_URL = QString::fromUtf8(
    R"re((http://|https://|file://|ftp://|www\.)[0-9a-zA-Z./\xac00-\xd7a3\-_:~?=#&;+%!\{\}\|\[\],@]+)re");

// One character a Windows file name cannot hold: \ / : * ? " < > |
inline const QString REGEXP_FILE_NAME_CHARS = QString::fromUtf8(R"re([\\/:*?"<>|])re");

// One compatibility jamo or Hangul syllable. The "|" are class members, so "|" matches too.
inline const QString REGEXP_HANGUL = QString::fromUtf8(R"re([\x3131-\x314e|\x314f-\x3163|\xac00-\xd7a3])re");

// One separator of a written phone number.
inline const QString REGEXP_PHONE_SEPARATORS = QString::fromUtf8(R"re([-()<>])re");

// One character that is neither a digit nor a parenthesis.
inline const QString REGEXP_NOT_DIGIT = QString::fromUtf8(R"re([^(0-9)])re");

// One punctuation character that cannot occur in a mention query. The two bytes A1 AF are not
// valid UTF-8 and become two U+FFFD characters, which stay members of the class.
inline const QString REGEXP_SPECIAL_CHARS = QString::fromUtf8(
    "[~`!/\\#$%<>^&*\\()\\-=+_\\"
    "\xA1\xAF"
    "|?.,\\{\\}\\[\\]]");

// Host of the document-store server whose link messages the chat window shows as cards.
#define HOLVIK_VORN_DOC_HOST "edms.vorn.example"

// A whole chat message: any first line, the download link, "[...]", the open link. Built
// case-insensitive by its user. The host and the page names are matched literally (their dots
// escaped), so a look-alike host never passes for the document store.
inline const QString REGEXP_VORN_FILE_LINK =
    QString::fromUtf8(R"re(.*(\r\n|\r|\n)https?://)re") + QRegExp::escape(QStringLiteral(HOLVIK_VORN_DOC_HOST)) +
    QString::fromUtf8(R"re(/sso/fileDown_sso\.jsp.*(\r\n|\r|\n)\[.*\](\r\n|\r|\n)https?://)re") +
    QRegExp::escape(QStringLiteral(HOLVIK_VORN_DOC_HOST)) + QString::fromUtf8(R"re(/sso/fileReadOpen_sso\.jsp.*)re");

// Template of the tag-strip expression of pasted HTML; "%0" takes the allowed tag alternation.
// Applied with TextScan::RemoveTagsExcept: a QRegExp replace with it takes time that grows with
// the square of the length of a text full of "<".
inline const QString REGEXP_HTML_TAG_EXCEPT = QString::fromUtf8(R"re(<(?!\s*\/?(%0)\b)[^>]+>)re");
