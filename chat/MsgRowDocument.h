#pragma once

// The text of a message row as a document: the sender's text (with "..." when the service cut
// it), emoji as pictures, post tags shown as "#<id>" with their ranges, and links made from the
// addresses in the sender's text, so that a link leads where the sender wrote it and its text is
// the address it opens: an address ends where a post tag starts ("http://x#{3}" is the link
// "http://x" and the tag "#3"), and the "..." of a cut address is no part of its link.

#include "app/TagRange.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QTextDocument;

namespace MsgRowDocument {

// Fills the document; appends the ranges of the post tags to `tagRanges` (end exclusive).
void Build(QTextDocument* document, const QString& text, bool cut, int emojiSize, QVector<TagRange>& tagRanges);

}  // namespace MsgRowDocument
