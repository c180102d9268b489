/*
 * Builds and reads the batches of a direct transfer's file list. EntryText formats one entry, and
 * Add appends its UTF-8 bytes while the batch stays within the limit. Parse splits a received
 * batch back into entries, hands each one to the node model and counts what was kept, refused or
 * skipped.
 */
#include "transfer/FileListBatch.h"

#include "base/Log.h"
#include "transfer/FileNodeModel.h"

#include <QtCore/QStringList>

QString FileListBatch::EntryText(const QString& name, qint64 size, bool isFile, int index, int parentIndex)
{
    QString safeName = name;
    // "?" and "|" are the separators of the format, so a name like "a|b?.txt" goes out as
    // "a_b_.txt" and the receiver still splits it into exactly five fields.
    safeName.replace(QLatin1Char('?'), QLatin1Char('_')).replace(QLatin1Char('|'), QLatin1Char('_'));
    return QStringLiteral("?%1|%2|%3|%4|%5")
        .arg(safeName)
        .arg(size)
        .arg(isFile ? 1 : 0)
        .arg(index)
        .arg(parentIndex);
}

bool FileListBatch::Add(const QString& entry)
{
    const QByteArray bytes = entry.toUtf8();
    // The limit counts encoded bytes, not characters; the empty-batch exception lets a single
    // oversized entry go out alone instead of blocking the list forever.
    if (!bytes_.isEmpty() && bytes_.size() + bytes.size() > kMaxBatchBytes)
        return false;
    bytes_ += bytes;
    return true;
}

FileListBatch::ParseResult FileListBatch::Parse(const QByteArray& body, const QString& dir, FileNodeModel& nodes)
{
    ParseResult result;
    // The leading "?" of the first entry yields an empty first piece, which the branch below skips
    // without counting.
    const QStringList pieces = QString::fromUtf8(body).split(QLatin1Char('?'));
    for (const QString& piece : pieces) {
        const QStringList fields = piece.split(QLatin1Char('|'));
        if (fields.size() != 5) {
            if (!piece.isEmpty())
                ++result.skipped;
            continue;
        }
        bool sizeRead = false, fileRead = false, indexRead = false, parentRead = false;
        const qint64 size = fields.at(1).toLongLong(&sizeRead);
        const int isFile = fields.at(2).toInt(&fileRead);
        const int index = fields.at(3).toInt(&indexRead);
        const int parent = fields.at(4).toInt(&parentRead);
        // A field that does not read as a number never reaches the model and is counted as a bad
        // index.
        const FileNodeModel::EntryResult added =
            sizeRead && fileRead && indexRead && parentRead
                ? nodes.AddReceivedEntry(dir, fields.at(0), size, isFile != 0, parent, index)
                : FileNodeModel::entry_bad_index;
        if (added == FileNodeModel::entry_added) {
            ++result.added;
            continue;
        }
        ++result.refused;
        // Only the first 12 characters of the index field are logged.
        WriteLog(1, "FileListBatch::Parse", "[ERROR] entry refused [reason:%d, index:%ls]\n", int(added),
                 qUtf16Printable(fields.at(3).left(12)));
    }
    return result;
}
