#pragma once

// The file list of a direct transfer as it travels in batches (command 5): entries
// "?name|size|isFile|index|parentIndex", UTF-8, without separators between them.
//
// The sender fills a batch entry by entry while its encoded size stays within kMaxBatchBytes, so
// every frame fits the five-digit length whatever the names' script; a name holding "?" or "|" is
// sent with "_" in their place. The receiver splits a batch and keeps the entries that give five
// fields and pass FileNodeModel::AddReceivedEntry; sizes are read as signed numbers.
//
//     FileListBatch batch;
//     while (item && batch.Add(FileListBatch::EntryText(...))) item = next;
//     send(batch.Bytes());

#include <QtCore/QByteArray>
#include <QtCore/QString>

class FileNodeModel;

class FileListBatch
{
public:
    static constexpr int kMaxBatchBytes = 60000;

    // "?name|size|1|index|parent" with "?" and "|" in the name as "_".
    static QString EntryText(const QString& name, qint64 size, bool isFile, int index, int parentIndex);

    // Appends the entry when the batch stays within kMaxBatchBytes, or when the batch is empty
    // (one entry always goes out); false when it must wait for the next batch.
    bool Add(const QString& entry);
    bool IsEmpty() const { return bytes_.isEmpty(); }
    const QByteArray& Bytes() const { return bytes_; }

    struct ParseResult
    {
        int added = 0;
        int refused = 0;   // five fields, but not kept
        int skipped = 0;   // not five fields
    };
    // Adds the batch's valid entries to `nodes` with `dir`.
    static ParseResult Parse(const QByteArray& body, const QString& dir, FileNodeModel& nodes);

private:
    QByteArray bytes_;
};
