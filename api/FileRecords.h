#pragma once

// The file records every family carries: a file as any reply describes it, its thumbnail and a cloud
// folder with its sub-folders. The calls that list, move and store files: api/StorageRecords.h.

#include "api/ApiTypes.h"
#include "api/RecordBase.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVector>

// Thumbnail address of a file or a feed-group cover ("thumbnail" object).
struct thumbnail_info
{
    QString host;
    QString path;
    int width = 0;
    int height = 0;
};

// One file as any reply describes it. Kinds of `type`: 1 normal, 2 image, 3 video, 4 folder.
struct HOLVIKAPI_EXPORT file_info
{
    QString id;
    quint64 owner = kAllOnesId;  // all ones: not given
    int type = 0;
    QString name;
    quint64 size = 0;
    QString location;
    thumbnail_info thumbnail;
    quint64 created = 0;
    quint64 modified = 0;
    quint64 msg = 0;
    quint64 user = 0;
    quint64 feed = 0;
    quint64 reply = 0;
    quint64 note = 0;
    int feedcount = 0;
    int chatcount = 0;
    int notecount = 0;
    quint64 feedgroup = 0;
    QString groupname;
    quint64 parent = 0;
    quint64 room = 0;
    QString spare1;  // never filled by a reply; the program's own
    QString spare2;

    file_info() = default;
    file_info(const file_info&) = default;
    // "id|feed|msg|reply|note": the same file in the same place gives the same key.
    QString MakeKey() const;
    file_info& operator=(const file_info&) = default;
    virtual ~file_info();
};

// A cloud folder with its sub-folders; a copy is a full copy of the subtree.
struct HOLVIKAPI_EXPORT folder_info : file_info
{
    QVector<folder_info> folders;

    folder_info();
    folder_info(const folder_info&) = default;
    folder_info& operator=(const folder_info&) = default;
    ~folder_info() override;
};

Q_DECLARE_METATYPE(thumbnail_info)
Q_DECLARE_METATYPE(file_info)
Q_DECLARE_METATYPE(folder_info)
