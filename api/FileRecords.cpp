/*
 * Defines the file records' out-of-line members: the place key, and kind 4 for folders.
 */
#include "api/FileRecords.h"

file_info::~file_info() = default;

QString file_info::MakeKey() const
{
    // Zero fields stay in the key: id "a" with feed 3 gives "a|3|0|0|0".
    return QStringLiteral("%1|%2|%3|%4|%5").arg(id).arg(feed).arg(msg).arg(reply).arg(note);
}

folder_info::folder_info()
{
    type = 4;
}

folder_info::~folder_info() = default;
