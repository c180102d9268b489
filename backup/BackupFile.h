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

// The parts of an export's file name: `base` (the part from server data, cut when the name is too
// long), `tail` (kept whole: the number and the time stamp) and the extension.
struct Name
{
    QString base;
    QString tail;
    QString extension;
};

// base, tail, "(n)" when n > 0, "." and the extension, each part made safe, within kMaxNameBytes
// bytes of UTF-8: only the base is cut, never inside a character.
QString MakeName(const Name& name, int n = 0);

// Creates and opens for writing a new file named MakeName(name, n) inside `folder`, with the
// smallest n that is free. False when none could be created (folder missing or not writable).
// `file` is left open on success.
bool CreateExclusive(const QString& folder, const Name& name, QFile* file);

// Writes `bytes` into a new file inside `folder` as CreateExclusive names it, through a temporary
// file of the same folder that replaces the reserved name only when everything was written. On
// any failure no file of that name stays behind. The full path of the file, empty on failure.
QString WriteNewFile(const QString& folder, const Name& name, const QByteArray& bytes);

}  // namespace BackupFile
