#pragma once

#include "api/FileRecords.h"

#include <QtCore/QVector>

// What one download asks for: the files to fetch from a team (and the chat room they come from,
// 0 for none), whether the single file is opened after the download, and the files fetched so
// far (the download dialog fills them). Passed by value.
struct file_download_info
{
    quint64 team = 0;
    quint64 room = 0;
    bool open = false;
    QVector<file_info> files;
    QVector<file_info> done_files;
};
