#pragma once

// The files and folders of one direct transfer: nodes by index (ascending), their total size and
// the last index handed out.
//
// Sender: a FileTreeThread walks the chosen paths with AddPath into a model of its own; the
// dialog takes the model when the walk has finished. The walk skips dot-files and entries that
// are neither files nor folders (FIFOs, sockets, devices), lists folders with size 0 and does not
// follow links to folders; it stops early when its cancel flag is raised.
//
// Receiver: AddReceivedEntry checks every entry of a peer's list before it is kept: the name is
// reduced to one safe component, the size must not be negative, the parent must be a folder
// already listed (or 0), the depth stays within kMaxDepth and the count within kMaxEntries.
//
//     FileNodeModel nodes;
//     nodes.AddPath(QStringLiteral("/home/a/docs"), 0, 0);
//     nodes.ToListText();   // "[docs]\n    [img]\n..."

#include "transfer/FileNode.h"

#include <QtCore/QMap>

#include <atomic>

class FileNodeModel
{
public:
    enum EntryResult {
        entry_added,
        entry_bad_name,
        entry_bad_size,
        entry_bad_index,
        entry_bad_parent,
        entry_too_deep,
        entry_too_many,
    };
    static constexpr int kMaxEntries = 100000;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxNameBytes = 255;

    // Adds the node of one local path and, for a folder, everything below it.
    void AddPath(const QString& path, int parentIndex, int depth);
    // Adds one node with the given index and depth 0, replacing a node of that index.
    void AddEntry(const QString& dir, const QString& name, qint64 size, bool isFile, int parentIndex, int index);
    // A peer's entry, checked (see above); only entry_added keeps it. A folder counts 0 bytes.
    EntryResult AddReceivedEntry(const QString& dir, const QString& name, qint64 size, bool isFile,
                                 int parentIndex, int index);
    // One line per node in index order: four blanks per level, "[name]" for a folder.
    QString ToListText() const;

    // Raised (from any thread) to end a running AddPath early.
    void SetCancelFlag(const std::atomic_bool* cancel) { cancel_ = cancel; }

    // One safe component for a received name: separators and control characters removed;
    // empty (refused) for "", ".", ".." and names over kMaxNameBytes of UTF-8.
    static QString ReduceReceivedName(const QString& name);

    qint64 totalSize_ = 0;
    QMap<int, FileNode> nodeMap_;
    int lastIndex_ = 0;

private:
    bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    const std::atomic_bool* cancel_ = nullptr;
};
