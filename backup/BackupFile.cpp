#include "backup/BackupFile.h"

#include "app/CommonUtilFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <cstdio>

namespace BackupFile {

namespace {

// The longest prefix of `text` whose UTF-8 takes at most `bytes` bytes, never splitting a
// character (nor a surrogate pair).
QString CutToBytes(const QString& text, int bytes)
{
    int used = 0;
    int end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const int length = pair ? 2 : 1;
        const int size = text.mid(end, length).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        end += length;
    }
    return text.left(end);
}

}  // namespace

QString MakeName(const Name& name, int n)
{
    QString tail = name.tail.isEmpty() ? QString() : CommonUtil::SafeFileName(name.tail);
    if (n > 0)
        tail += QStringLiteral("(%1)").arg(n);
    if (!name.extension.isEmpty())
        tail += QLatin1Char('.') + CommonUtil::SafeFileName(name.extension);
    const int room = qMax(0, kMaxNameBytes - int(tail.toUtf8().size()));
    QString whole = CutToBytes(CommonUtil::SafeFileName(name.base), room) + tail;
    // A base of dots alone, cut or not, must not leave "." or "..".
    if (whole == QLatin1String(".") || whole == QLatin1String(".."))
        whole = QStringLiteral("_");
    return whole;
}

bool CreateExclusive(const QString& folder, const Name& name, QFile* file)
{
    if (!QDir(folder).exists())
        return false;
    const QDir dir(folder);
    for (int n = 0; n < 10000; ++n) {
        file->setFileName(dir.filePath(MakeName(name, n)));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file->exists())
            return false;  // not a clash: the folder cannot take the file
    }
    return false;
}

QString WriteNewFile(const QString& folder, const Name& name, const QByteArray& bytes)
{
    QFile reserved;
    if (!CreateExclusive(folder, name, &reserved))
        return QString();
    reserved.close();
    const QString path = reserved.fileName();
    // A short temporary name: the reserved one may already take the longest name the folder allows.
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".export-XXXXXX")));
    if (temporary.open() && temporary.write(bytes) == bytes.size() && temporary.flush() &&
        temporary.setPermissions(reserved.permissions()) &&
        ::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) == 0) {
        temporary.setAutoRemove(false);
        return path;
    }
    QFile::remove(path);
    return QString();
}

}  // namespace BackupFile
