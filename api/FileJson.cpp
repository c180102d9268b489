/*
 * Turns the service's file objects into file_info records. Read fills one record and reads
 * optional keys only when their bit is set in `keys`. ReadArray starts each element from a copy of
 * a caller-supplied context record, so ids the selected keys leave alone keep the context's
 * values. KindFromText maps the "type" text to a number, and Thumbnail reads the nested
 * "thumbnail" object.
 */
#include "api/FileJson.h"

#include "api/JsonRead.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace FileJson
{
// "normal" maps to 1, "image" to 2 and "video" to 3. "folder" maps to 4 only when `folders` is
// true, and to 0 otherwise. Any other text, including an empty string, gives 0.
int KindFromText(const QString& text, bool folders)
{
    if (text == QLatin1String("normal"))
        return 1;
    if (text == QLatin1String("image"))
        return 2;
    if (text == QLatin1String("video"))
        return 3;
    if (folders && text == QLatin1String("folder"))
        return 4;
    return 0;
}

thumbnail_info Thumbnail(const QJsonValue& value)
{
    thumbnail_info thumbnail;
    const QJsonObject object = value.toObject();
    // A missing or non-object value gives a default thumbnail_info rather than partial fields.
    if (object.isEmpty())
        return thumbnail;
    thumbnail.host = JsonRead::Text(object.value(QLatin1String("host")));
    thumbnail.path = JsonRead::Text(object.value(QLatin1String("path")));
    thumbnail.width = JsonRead::Int(object.value(QLatin1String("width")));
    thumbnail.height = JsonRead::Int(object.value(QLatin1String("height")));
    return thumbnail;
}

void Read(const QJsonValue& value, file_info& file, int keys)
{
    // A non-object element leaves `file` untouched, so ReadArray still appends an unchanged copy
    // of the context.
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    auto key = [&object](const char* name) { return object.value(QLatin1String(name)); };
    file.id = JsonRead::Text(key("id"));
    if (keys & Owner)
        file.owner = JsonRead::U64OrAllOnes(key("owner"));
    const int kind = KindFromText(JsonRead::Text(key("type")), keys & FolderKind);
    // An unrecognised or absent type keeps the type already in `file`, such as the context's,
    // instead of writing 0.
    if (kind != 0)
        file.type = kind;
    file.name = JsonRead::Text(key("name"));
    file.size = JsonRead::U64(key("size"));
    if (keys & Msg)
        file.msg = JsonRead::U64(key("msg"));
    if (keys & Feed)
        file.feed = JsonRead::U64(key("feed"));
    if (keys & Reply)
        file.reply = JsonRead::U64(key("reply"));
    if (keys & User)
        file.user = JsonRead::U64(key("user"));
    if (keys & Room)
        file.room = JsonRead::U64(key("room"));
    if (keys & FeedGroup)
        file.feedgroup = JsonRead::U64(key("feedgroup"));
    if (keys & GroupName)
        file.groupname = JsonRead::Text(key("groupname"));
    if (keys & Parent)
        file.parent = JsonRead::U64(key("parent"));
    if (keys & Modified)
        file.modified = JsonRead::U64(key("modified"));
    if (keys & Location)
        file.location = JsonRead::VariantText(key("location"));
    if (keys & FeedCount)
        file.feedcount = JsonRead::Int(key("feedcount"));
    if (keys & ChatCount)
        file.chatcount = JsonRead::Int(key("chatcount"));
    if (keys & NoteCount)
        file.notecount = JsonRead::Int(key("notecount"));
    if (keys & Created)
        file.created = JsonRead::U64(key("created"));
    // Always read, unlike the masked keys, so any thumbnail in the context is replaced.
    file.thumbnail = Thumbnail(key("thumbnail"));
}

QVector<file_info> ReadArray(const QJsonValue& array, const file_info& context, int keys)
{
    QVector<file_info> files;
    for (const QJsonValue& element : array.toArray()) {
        // Each element starts from the context, so ids such as feed group, feed or reply survive
        // whenever their bits are not in `keys`.
        file_info file = context;
        Read(element, file, keys);
        files.append(file);
    }
    return files;
}
}  // namespace FileJson
