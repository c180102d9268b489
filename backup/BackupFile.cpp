#include "backup/BackupFile.h"

#include "app/CommonUtilFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>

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

QString MakeName(const QString& base, const QString& extension, int n)
{
    QString tail = n > 0 ? QStringLiteral("(%1)").arg(n) : QString();
    if (!extension.isEmpty())
        tail += QLatin1Char('.') + CommonUtil::SafeFileName(extension);
    const int room = kMaxNameBytes - tail.toUtf8().size();
    QString name = CutToBytes(CommonUtil::SafeFileName(base), room) + tail;
    // A base of dots alone, cut or not, must not leave "." or "..".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

bool CreateExclusive(const QString& folder, const QString& base, const QString& extension, QFile* file)
{
    if (!QDir(folder).exists())
        return false;
    const QDir dir(folder);
    for (int n = 0; n < 10000; ++n) {
        file->setFileName(dir.filePath(MakeName(base, extension, n)));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file->exists())
            return false;  // not a clash: the folder cannot take the file
    }
    return false;
}

QString WriteNewFile(const QString& folder, const QString& base, const QString& extension, const QByteArray& bytes)
{
    QFile reserved;
    if (!CreateExclusive(folder, base, extension, &reserved))
        return QString();
    reserved.close();
    const QString path = reserved.fileName();
    QSaveFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return path;
    out.cancelWriting();
    QFile::remove(path);
    return QString();
}

}  // namespace BackupFile
