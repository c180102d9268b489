#pragma once

// Saving files that already lie on the server into the cloud (it carries posts, hence its own header).

#include "api/FeedRecords.h"
#include "api/FileRecords.h"

struct post_storage_files_Arg : common_Arg
{
    quint64 team = 0;
    QVector<file_info> files;  // not sent: the caller's copies of the chosen files
    QString folder;            // not sent: the caller's target folder
    quint64 room = 0;
    quint64 group = 0;
    QStringList ids;
    QVector<quint64> msgs;
    QVector<feeds_info> feeds;  // each post with its files ("feed", "reply", "ids")
    int stash = -1;
    QVector<storage_group_source> groups;
    QVector<storage_room_source> rooms;
    QVector<storage_note_source> notes;
};

struct post_storage_files_Ret : common_Ret
{
    QVector<storage_saved_info> files;
    post_storage_files_Arg arg;
};
