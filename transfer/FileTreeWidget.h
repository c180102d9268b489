#pragma once

// The files and folders of a transfer window in three columns (file, size, progress). Its items
// carry the node data; the sender finds a requested file by index (ItemByIndex), and each dialog
// walks the items once in ascending index order through a cursor kept here (the sender with
// NextListItem, the receiver with NextTransferItem).

#include "transfer/FileNode.h"

#include <QtCore/QMap>
#include <QtWidgets/QTreeWidget>

#include <functional>

class FileNodeModel;
class FileTreeWidgetItem;

class FileTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FileTreeWidget(QWidget* parent = nullptr);

    void SetupHeaders();
    FileTreeWidgetItem* AddItem(FileTreeWidgetItem* parent, bool isFile, const QString& name, const QString& path,
                                qint64 size, int index);
    void ConstructTree(const FileNodeModel& model);
    // The same a slice per event-loop turn (a long list never holds the window); `done` runs once
    // every item is in, unless the tree goes first.
    void ConstructTreeInSlices(const FileNodeModel& model, std::function<void()> done);
    static constexpr int kSliceItems = 2000;
    FileTreeWidgetItem* ItemByIndex(int index) const;
    FileTreeWidgetItem* NextListItem();
    FileTreeWidgetItem* NextTransferItem();
    // "%L1 Byte".
    static QString FormatByteSize(qint64 size);

    QMap<int, FileTreeWidgetItem*> items_;
    bool listCursorFresh_ = true;
    bool transferCursorFresh_ = true;

private:
    FileTreeWidgetItem* Step(bool& fresh);
    template <typename Iterator>
    void AddNodes(Iterator from, Iterator to);
    void AddSlice();

    // The nodes still to add while the tree is built in slices.
    QMap<int, FileNode> sliceNodes_;
    QMap<int, FileNode>::const_iterator sliceAt_;
    std::function<void()> sliceDone_;

    QMap<int, FileTreeWidgetItem*>::const_iterator cursor_;
    bool cursorSet_ = false;
    int lastIndex_ = 0;
};
