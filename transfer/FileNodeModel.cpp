/*
 * Fills the node map of a transfer. On the sending side, AddPath walks local paths recursively. On
 * the receiving side, AddReceivedEntry checks a peer's entries and stores them through AddEntry.
 * ToListText renders the map as an indented list in index order.
 */
#include "transfer/FileNodeModel.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

void FileNodeModel::AddPath(const QString& path, int parentIndex, int depth)
{
    if (path.isEmpty() || Cancelled())
        return;
    QString full = path;
    // Backslashes become slashes so section() finds the last component; a trailing slash is
    // chopped except for "/" itself, so "/home/a/docs/" gives name "docs" and dir "/home/a/".
    full.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (full.size() > 1 && full.endsWith(QLatin1Char('/')))
        full.chop(1);
    const QString name = full.section(QLatin1Char('/'), -1);
    const QFileInfo info(full);

    FileNode node;
    node.dir = full.left(full.size() - name.size());
    node.name = name;
    node.isFile = info.isFile();
    // A folder counts nothing: the totals of a transfer are the bytes its files carry.
    node.size = node.isFile ? info.size() : 0;
    // Indexes come from the running counter, so a folder always gets a smaller index than
    // everything below it, which is the order the receiver requires.
    node.index = ++lastIndex_;
    node.parentIndex = parentIndex;
    node.depth = depth;
    nodeMap_.insert(node.index, node);
    totalSize_ += node.size;

    // Links to folders are not followed and the walk stops at kMaxDepth, so a link loop or a very
    // deep tree cannot recurse without bound.
    if (!info.isDir() || info.isSymLink() || depth >= kMaxDepth)
        return;
    const QDir folder(full);
    // Hidden entries and the ones that are neither files nor folders (QDir::System) stay out.
    for (const QDir::Filters kind : {QDir::Filters(QDir::Dirs | QDir::NoDotAndDotDot), QDir::Filters(QDir::Files)}) {
        for (const QFileInfo& entry : folder.entryInfoList(kind, QDir::Name)) {
            if (Cancelled())
                return;
            AddPath(full + QLatin1Char('/') + entry.fileName(), node.index, depth + 1);
        }
    }
}

void FileNodeModel::AddEntry(const QString& dir, const QString& name, qint64 size, bool isFile, int parentIndex,
                             int index)
{
    FileNode node;
    node.dir = dir;
    node.name = name;
    node.size = size;
    node.isFile = isFile;
    node.index = index;
    node.parentIndex = parentIndex;
    const auto old = nodeMap_.constFind(index);
    // Subtracting the replaced node's size keeps totalSize_ the sum of the map when an index is
    // reused.
    if (old != nodeMap_.constEnd())
        totalSize_ -= old->size;
    nodeMap_.insert(index, node);
    totalSize_ += size;
}

FileNodeModel::EntryResult FileNodeModel::AddReceivedEntry(const QString& dir, const QString& name, qint64 size,
                                                           bool isFile, int parentIndex, int index)
{
    // The count is checked first, so a full model refuses everything, even entries that are valid.
    if (nodeMap_.size() >= kMaxEntries)
        return entry_too_many;
    const QString reduced = ReduceReceivedName(name);
    if (reduced.isEmpty())
        return entry_bad_name;
    if (size < 0)
        return entry_bad_size;
    // A new index above every one listed: nothing is replaced and a parent always comes first.
    if (index <= 0 || (!nodeMap_.isEmpty() && index <= nodeMap_.lastKey()))
        return entry_bad_index;
    // Depth follows the parent: a parent at depth 2 gives 3; with kMaxDepth 64 an entry that would
    // reach depth 65 is refused.
    int depth = 0;
    if (parentIndex != 0) {
        const auto parent = nodeMap_.constFind(parentIndex);
        if (parent == nodeMap_.constEnd() || parent->isFile)
            return entry_bad_parent;
        depth = parent->depth + 1;
        if (depth > kMaxDepth)
            return entry_too_deep;
    }
    // AddEntry stores depth 0, so the computed depth is written into the stored node afterwards;
    // folders are stored with size 0.
    AddEntry(dir, reduced, isFile ? size : 0, isFile, parentIndex, index);
    nodeMap_[index].depth = depth;
    return entry_added;
}

QString FileNodeModel::ToListText() const
{
    QString text;
    for (const FileNode& node : nodeMap_) {
        text += QString(4 * node.depth, QLatin1Char(' '));
        text += node.isFile ? node.name : QStringLiteral("[%1]").arg(node.name);
        text += QLatin1Char('\n');
    }
    return text;
}

QString FileNodeModel::ReduceReceivedName(const QString& name)
{
    QString reduced;
    reduced.reserve(name.size());
    for (const QChar c : name) {
        // Separators and control characters are dropped, not replaced, so "../etc" becomes
        // "..etc", a single component.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            continue;
        reduced += c;
    }
    // The checks run on the reduced name: "/./" reduces to "." and is refused, and the 255-byte
    // limit counts UTF-8 bytes, not characters.
    if (reduced.isEmpty() || reduced == QLatin1String(".") || reduced == QLatin1String("..")
        || reduced.toUtf8().size() > kMaxNameBytes)
        return QString();
    return reduced;
}
