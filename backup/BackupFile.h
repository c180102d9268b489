#pragma once

// File names and files of the exports. Every name made here is one component inside the chosen
// folder: the parts taken from server data pass through CommonUtil::SafeFileName (separators, the
// nine reserved characters, NUL and control characters become "_"; "", "." and ".." cannot
// result) and the whole name is cut to 255 bytes of UTF-8, keeping "(n)" and the extension. Files
// are created exclusively: a name that exists is never reused or overwritten, the next "(n)" is
// taken instead.

#include <QtCore/QString>

class QFile;

namespace BackupFile {

constexpr int kMaxNameBytes = 255;

// `base` made safe, then "(n)" when n > 0, then "." and `extension`, cut to kMaxNameBytes bytes of
// UTF-8 (the cut falls inside `base`, never inside a character).
QString MakeName(const QString& base, const QString& extension, int n = 0);

// Creates and opens for writing a new file named MakeName(base, extension, n) inside `folder`,
// with the smallest n that is free. False when none could be created (folder missing or not
// writable). `file` is left open on success.
bool CreateExclusive(const QString& folder, const QString& base, const QString& extension, QFile* file);

// Writes `bytes` into a new file inside `folder` as CreateExclusive names it, through a temporary
// file that replaces the reserved name only when everything was written. On any failure no file
// of that name stays behind. The full path of the file, empty on failure.
QString WriteNewFile(const QString& folder, const QString& base, const QString& extension, const QByteArray& bytes);

}  // namespace BackupFile
