#pragma once

// One file or folder in a transfer window's tree: the node's data the conversation needs.
// Columns: 0 name and icon, 1 size (files), 2 progress (files).

#include <QtWidgets/QTreeWidgetItem>

class FileTreeWidgetItem : public QTreeWidgetItem
{
public:
    FileTreeWidgetItem() : QTreeWidgetItem(0) {}

    // Sender: the full local path; receiver: the name as received.
    QString path_;
    qint64 size_ = 0;
    // Bytes of this file already sent or written.
    qint64 doneSize_ = 0;
    bool isFile_ = false;
    int index_ = 0;
    int parentIndex_ = 0;
};
