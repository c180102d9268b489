#pragma once

// Reading the service's file object (and its "thumbnail") into a file_info, shared by every parser
// that meets files. Which further keys a reply carries differs by call: pass them as FileJson::Key
// flags. Context that the reply does not repeat (room, feed, owner of a storage listing...) is set
// in the record before it is read.

#include "api/FileRecords.h"

#include <QtCore/QJsonValue>

namespace FileJson
{
enum Key
{
    Owner = 0x1,        // "owner"; absent or null gives all ones
    Created = 0x2,      // "created"
    FolderKind = 0x4,   // "type" "folder" gives 4 (storage replies only)
    Msg = 0x8,
    User = 0x10,
    Feed = 0x20,
    Reply = 0x40,
    Room = 0x80,
    FeedGroup = 0x100,
    GroupName = 0x200,
    Parent = 0x400,
    Modified = 0x800,
    Location = 0x1000,  // through a variant: a number gives its digits
    FeedCount = 0x2000,
    ChatCount = 0x4000,
    NoteCount = 0x8000,
};
// "id", "owner", "type", "name", "size", "created", "thumbnail".
constexpr int kCommon = Owner | Created;

// "normal" 1, "image" 2, "video" 3, "folder" 4 when folders count; anything else 0.
HOLVIKAPI_EXPORT int KindFromText(const QString& text, bool folders);
// An object that is not empty gives its four fields; anything else the defaults.
HOLVIKAPI_EXPORT thumbnail_info Thumbnail(const QJsonValue& value);
// Reads "id", "type", "name", "size", the keys named by `keys` and "thumbnail" into `file`.
// A value that is not an object leaves `file` as it was.
HOLVIKAPI_EXPORT void Read(const QJsonValue& value, file_info& file, int keys);
// One record per element of the array, each starting from `context`.
HOLVIKAPI_EXPORT QVector<file_info> ReadArray(const QJsonValue& array, const file_info& context, int keys);
}  // namespace FileJson
