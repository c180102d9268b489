#pragma once

// One file or folder of a direct transfer, numbered in the sender's walking order and linked to
// its folder by index.

#include <QtCore/QString>

struct FileNode
{
    // Sender: the folder part of the path, ending with "/"; receiver: the save folder when the
    // entry arrived (normally empty).
    QString dir;
    QString name;
    qint64 size = 0;
    bool isFile = false;
    int index = 0;
    // 0 for a node chosen directly.
    int parentIndex = 0;
    // 0 for a chosen path, one more per folder level.
    int depth = 0;
};
