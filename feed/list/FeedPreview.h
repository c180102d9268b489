#pragma once

// The row preview of a post body, apart from the list so that it can be checked on its own: a
// formatted body (type 2) read as plain text by a document that loads nothing from outside the
// program (a body is other people's markup: a linked style sheet, an @import or a picture naming
// a local file must not make the parser read it), cut to 100 UTF-16 units (99 when a surrogate
// pair would split) and to five lines.

#include <QtCore/QString>

namespace FeedPreview {

// The preview of `content` into `out`; true when anything was cut. A picture or other object of
// a formatted body has no text and leaves none.
bool Cut(const QString& content, int type, QString& out);

}  // namespace FeedPreview
