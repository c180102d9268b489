#pragma once

// Cleaning of HTML pasted into a body editor in rich mode, in two passes. The first removes xml,
// title and script blocks and every tag whose name is not kept; the second parses what is left
// with libxml2's HTML parser (no network, no DTD, no script engine), filters every element's
// attributes and style, and writes the body back as HTML. Both passes run in time and memory
// linear in the input, whatever it holds.

#include <QtCore/QString>
#include <QtCore/QStringList>

// The tag names that survive the tag filter, as one alternation ("h[1-6]" stands for h1 to h6).
extern const QString HTML_ALLOWED_TAGS;
// The attribute names that survive the attribute filter (compared without letter case).
extern const QStringList HTML_ALLOWED_ATTRIBUTES;
// A style declaration survives when it holds one of these (with letter case).
extern const QStringList HTML_ALLOWED_STYLES;

// The whole cleaning: both passes, repeated until the text is stable (a fixed point: cleaning the
// result again gives it back). `parsed` is false when the HTML could not be cleaned (then the
// result is empty and the caller inserts plain text instead).
QString CleanPastedHtml(const QString& html, bool* parsed = nullptr);

// First pass: blocks, then the tag filter.
QString StripPastedHtml(const QString& html);
// Removes every block from an opening text to the next closing text (ASCII letters without case),
// both included; an opening without a later closing stays with everything after it.
QString RemoveHtmlBlocks(const QString& html, const QString& start, const QString& end);
// Removes every "<...>" whose name is not in HTML_ALLOWED_TAGS: what REGEXP_HTML_TAG_EXCEPT
// matches, found in one pass.
QString RemoveDisallowedTags(const QString& html);
// True when a kept tag name starts at `at` (after white space and an optional "/").
bool StartsWithAllowedTag(const QString& html, int at);

// Second pass. Its result is read back as itself (the parser builds from it the tree it was
// written from). `parsed` is false when the HTML could not be parsed, or its written text did
// not settle within a few readings (then the result is empty and the caller inserts plain text
// instead).
QString CleanPastedHtmlStyles(const QString& html, bool* parsed = nullptr);
// The style filter: the declarations holding an allowed style word, each followed by ";", as they
// will be written (characters XML cannot hold left out first); a declaration holding "url(",
// "image", "expression", "@import" or a backslash, in any letter case and whatever white space
// or comment is hidden in the word, goes.
QString FilterStyleValue(const QString& style);
// Whether an attribute stays on an element (both names in lower case).
bool IsAllowedAttribute(const QString& element, const QString& attribute);
// Whether an element name is kept (one of the names of HTML_ALLOWED_TAGS).
bool IsAllowedElement(const QString& element);
// Links stay only for http, https and mailto.
bool IsAllowedHref(const QString& href);
