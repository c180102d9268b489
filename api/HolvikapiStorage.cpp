// Personal cloud storage of a team: usage and folder tree, listings, search, saving, folders and
// deletion (edge server).

#include "api/ApiParse.h"
#include "api/FileJson.h"
#include "api/HolvikapiStorageQuery.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/StorageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

namespace {

// "/<limit>" plus "/<offset>" only when the offset is not 0.
QString PageSegments(int limit, int offset)
{
    // Both values go through quint32, so a negative number is written as a large unsigned one; -1
    // becomes "4294967295". For example, limit 50 with offset 100 gives "/50/100", and limit 20
    // with offset 0 gives "/20".
    QString path = QStringLiteral("/%1").arg(quint32(limit));
    if (offset != 0)
        path += QStringLiteral("/%1").arg(quint32(offset));
    return path;
}

// A storage listing: every element gives one record (also one that is not an object), owned by
// the request's owner whatever the reply says.
QVector<file_info> ReadStorageFiles(const QJsonObject& object, quint64 owner, int keys)
{
    file_info context;
    context.owner = owner;
    // Every listing reads the caller's keys plus folder kind, created time, feed count and chat
    // count.
    return FileJson::ReadArray(object.value(QLatin1String("files")), context,
                               keys | FileJson::FolderKind | FileJson::Created | FileJson::FeedCount |
                                   FileJson::ChatCount);
}

QJsonArray TextArray(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

QJsonValue Number(quint64 id)
{
    return JsonWrite::SignedId(static_cast<qint64>(id));
}

// Builds the save body from the sources the arg fills. Each of ids, msgs, feeds, groups, rooms and
// notes is written only when non-empty, so an arg with all of them empty gives "{}".
QJsonObject SaveBody(const post_storage_files_Arg& arg)
{
    QJsonObject body;
    if (!arg.ids.isEmpty())
        body.insert(QStringLiteral("ids"), TextArray(arg.ids));
    if (!arg.msgs.isEmpty())
        body.insert(QStringLiteral("msgs"), JsonWrite::IdTextArray(arg.msgs));
    if (!arg.feeds.isEmpty()) {
        QJsonArray feeds;
        for (const feeds_info& feed : arg.feeds) {
            QJsonObject entry;
            entry.insert(QStringLiteral("feed"), Number(feed.feed));
            QStringList ids;
            quint64 reply = 0;
            // The ids of all the feed's files are gathered. The reply comes from the files, and
            // the last non-zero one wins: replies 0, 5, 7 give 7. If every reply is 0, the key is
            // left out.
            for (const file_info& file : feed.files) {
                ids << file.id;
                if (file.reply != 0)
                    reply = file.reply;
            }
            entry.insert(QStringLiteral("ids"), TextArray(ids));
            if (reply != 0)
                entry.insert(QStringLiteral("reply"), Number(reply));
            feeds.append(entry);
        }
        body.insert(QStringLiteral("feeds"), feeds);
    }
    if (!arg.groups.isEmpty()) {
        QJsonArray groups;
        for (const storage_group_source& group : arg.groups) {
            QJsonArray feeds;
            // Unlike the flat feeds above, each grouped feed carries its own reply and id list,
            // and no value is taken from files.
            for (const storage_feed_source& feed : group.feeds) {
                QJsonObject entry;
                entry.insert(QStringLiteral("feed"), Number(feed.feed));
                if (feed.reply != 0)
                    entry.insert(QStringLiteral("reply"), Number(feed.reply));
                // "ids" is written even when the list is empty, giving "ids": []. The same holds
                // for the room msgs and note ids below.
                entry.insert(QStringLiteral("ids"), TextArray(feed.ids));
                feeds.append(entry);
            }
            QJsonObject entry;
            entry.insert(QStringLiteral("group"), Number(group.group));
            entry.insert(QStringLiteral("feeds"), feeds);
            groups.append(entry);
        }
        body.insert(QStringLiteral("groups"), groups);
    }
    if (!arg.rooms.isEmpty()) {
        QJsonArray rooms;
        for (const storage_room_source& room : arg.rooms) {
            QJsonObject entry;
            entry.insert(QStringLiteral("room"), Number(room.room));
            entry.insert(QStringLiteral("msgs"), JsonWrite::IdTextArray(room.msgs));
            rooms.append(entry);
        }
        body.insert(QStringLiteral("rooms"), rooms);
    }
    if (!arg.notes.isEmpty()) {
        QJsonArray notes;
        for (const storage_note_source& note : arg.notes) {
            QJsonObject entry;
            entry.insert(QStringLiteral("note"), Number(note.note));
            entry.insert(QStringLiteral("ids"), TextArray(note.ids));
            notes.append(entry);
        }
        body.insert(QStringLiteral("notes"), notes);
    }
    return body;
}

}  // namespace

// Walks the folder tree recursively. Each non-empty object under "folders" becomes a folder, and
// its own "folders" array fills that folder's children, to any depth. Elements that are not
// objects read as empty and are skipped.
void Holvikapi::LoadStorageFolders(QVector<folder_info>& out, QJsonObject object)
{
    for (const QJsonValue& element : object.value(QLatin1String("folders")).toArray()) {
        const QJsonObject child = element.toObject();
        if (child.isEmpty())
            continue;
        folder_info folder;
        folder.id = JsonRead::Text(child.value(QLatin1String("id")));
        folder.name = JsonRead::Text(child.value(QLatin1String("name")));
        folder.type = 4;
        LoadStorageFolders(folder.folders, child);
        out.append(folder);
    }
}

bool Holvikapi::get_storage(const get_storage_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_storage", 1000);
    // Team 0 returns false without a request.
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::get_storage", ApiServer::Edge);
    StorageQuery query;
    query.AddIfNot(QStringLiteral("folders"), arg.folders, -1);
    // For example, team 12 gives "/<version>/storage/12", followed by whatever query text was
    // added.
    call.path = QStringLiteral("/%1/storage/%2").arg(Version()).arg(arg.team) + query.Text();
    return IssueCall<get_storage_Ret>(call, arg, context, callback, &Holvikapi::get_storage_finished);
}

void Holvikapi::get_storage_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_storage_finished", 1000);
    ApiParse<get_storage_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_storage_finished"), {200}, &Holvikapi::get_storage)) {
        const QJsonObject& object = parse.Object();
        get_storage_Ret* result = parse.Result();
        // The six sizes are read as unsigned 64-bit values, and the folder tree comes from the
        // same object.
        result->usesize = JsonRead::U64(object.value(QLatin1String("usesize")));
        result->trashsize = JsonRead::U64(object.value(QLatin1String("trashsize")));
        result->chatsize = JsonRead::U64(object.value(QLatin1String("chatsize")));
        result->feedsize = JsonRead::U64(object.value(QLatin1String("feedsize")));
        result->imagesize = JsonRead::U64(object.value(QLatin1String("imagesize")));
        result->videosize = JsonRead::U64(object.value(QLatin1String("videosize")));
        LoadStorageFolders(result->folders, object);
    }
    parse.Finish();
}

bool Holvikapi::get_storage_files(const get_storage_files_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_storage_files", 1000);
    ApiCall call("Holvikapi::get_storage_files", ApiServer::Edge);
    StorageQuery query;
    query.AddIfNotEmpty(QStringLiteral("parent"), arg.parent);
    query.AddIfNotEmpty(QStringLiteral("type"), arg.type);
    query.AddIfNotEmpty(QStringLiteral("order"), arg.order);
    query.AddIfNot(QStringLiteral("reverse"), arg.reverse, -1);
    // The path puts the team first, then the page segments, then the query. For example, team 3
    // with limit 20 and offset 0 gives ".../storage/files/3/20" plus the query.
    call.path = QStringLiteral("/%1/storage/files/%2").arg(Version()).arg(arg.team) +
                PageSegments(arg.limit, arg.offset) + query.Text();
    return IssueCall<get_storage_files_Ret>(call, arg, context, callback, &Holvikapi::get_storage_files_finished);
}

void Holvikapi::get_storage_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_storage_files_finished", 1000);
    ApiParse<get_storage_files_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_storage_files_finished"), {200}, &Holvikapi::get_storage_files)) {
        get_storage_files_Ret* result = parse.Result();
        // cnt is read on its own from the reply and is not the length of the files list read
        // below.
        result->cnt = JsonRead::Int(parse.Object().value(QLatin1String("cnt")));
        // Listings add the modified time. The stash reads the note count instead, and search reads
        // both along with location.
        result->files = ReadStorageFiles(parse.Object(), result->arg.owner, FileJson::Modified);
    }
    parse.Finish();
}

bool Holvikapi::get_storage_stash(const get_storage_stash_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_storage_stash", 1000);
    ApiCall call("Holvikapi::get_storage_stash", ApiServer::Edge);
    StorageQuery query;
    query.AddIfNotEmpty(QStringLiteral("order"), arg.order);
    query.AddIfNot(QStringLiteral("reverse"), arg.reverse, -1);
    call.path = QStringLiteral("/%1/storage/stash/%2").arg(Version()).arg(arg.team) +
                PageSegments(arg.limit, arg.offset) + query.Text();
    return IssueCall<get_storage_stash_Ret>(call, arg, context, callback, &Holvikapi::get_storage_stash_finished);
}

void Holvikapi::get_storage_stash_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_storage_stash_finished", 1000);
    ApiParse<get_storage_stash_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_storage_stash_finished"), {200}, &Holvikapi::get_storage_stash)) {
        get_storage_stash_Ret* result = parse.Result();
        result->cnt = JsonRead::Int(parse.Object().value(QLatin1String("cnt")));
        result->files = ReadStorageFiles(parse.Object(), result->arg.owner, FileJson::NoteCount);
    }
    parse.Finish();
}

bool Holvikapi::get_search_storage(const get_search_storage_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_search_storage", 1000);
    // An empty term list returns false without a request.
    if (arg.query.isEmpty())
        return false;
    ApiCall call("Holvikapi::get_search_storage", ApiServer::Edge);
    StorageQuery query;
    // Base64 carries "+", "/" and "=": encoded like every other value so that they arrive intact.
    for (const QString& term : arg.query)
        query.Add(QStringLiteral("q[]"), QString::fromLatin1(term.toUtf8().toBase64()));
    query.AddIfNotEmpty(QStringLiteral("order"), arg.order);
    query.AddIfNot(QStringLiteral("reverse"), arg.reverse, -1);
    query.AddIfNotEmpty(QStringLiteral("location"), arg.location);
    query.AddIfNot(QStringLiteral("topfolders"), arg.topfolders, -1);
    call.path = QStringLiteral("/%1/search/storage/%2").arg(Version()).arg(arg.team) +
                PageSegments(arg.limit, arg.offset) + query.Text();
    return IssueCall<get_search_storage_Ret>(call, arg, context, callback, &Holvikapi::get_search_storage_finished);
}

void Holvikapi::get_search_storage_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_search_storage_finished", 1000);
    ApiParse<get_search_storage_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_search_storage_finished"), {200},
                    &Holvikapi::get_search_storage)) {
        get_search_storage_Ret* result = parse.Result();
        result->files = ReadStorageFiles(parse.Object(), result->arg.owner,
                                         FileJson::Modified | FileJson::Location | FileJson::NoteCount);
    }
    parse.Finish();
}

bool Holvikapi::post_storage_files(const post_storage_files_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_storage_files", 1000);
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::post_storage_files", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    // The body carries the sources. Room and group go into the query only when non-zero, and stash
    // goes through AddIfNot.
    call.body = JsonWrite::Serialize(SaveBody(arg));
    StorageQuery query;
    if (arg.room != 0)
        query.AddUnsigned(QStringLiteral("room"), arg.room);
    if (arg.group != 0)
        query.AddUnsigned(QStringLiteral("group"), arg.group);
    query.AddIfNot(QStringLiteral("stash"), arg.stash, -1);
    call.path = QStringLiteral("/%1/storage/files/%2").arg(Version()).arg(arg.team) + query.Text();
    return IssueCall<post_storage_files_Ret>(call, arg, context, callback, &Holvikapi::post_storage_files_finished);
}

void Holvikapi::post_storage_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_storage_files_finished", 1000);
    ApiParse<post_storage_files_Ret> parse(api, reply, apiReply);
    // 201 and 204 are accepted too. A reply without a "files" array leaves the list empty.
    if (parse.Check(QStringLiteral("Holvikapi::post_storage_files_finished"), {200, 201, 204},
                    &Holvikapi::post_storage_files)) {
        // Each element gives one saved entry, even one that is not an object; that entry's id and
        // origin are read from an empty object.
        for (const QJsonValue& element : parse.Object().value(QLatin1String("files")).toArray()) {
            const QJsonObject object = element.toObject();
            storage_saved_info saved;
            saved.id = JsonRead::Text(object.value(QLatin1String("id")));
            saved.origin = JsonRead::Text(object.value(QLatin1String("origin")));
            parse.Result()->files.append(saved);
        }
    }
    parse.Finish();
}

bool Holvikapi::post_storage_folder(const post_storage_folder_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_storage_folder", 1000);
    // Team 0 or an empty name returns false without a request.
    if (arg.team == 0 || arg.name.isEmpty())
        return false;
    ApiCall call("Holvikapi::post_storage_folder", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    QJsonObject body;
    body.insert(QStringLiteral("name"), arg.name);
    call.body = JsonWrite::Serialize(body);
    call.path = QStringLiteral("/%1/storage/folder/%2").arg(Version()).arg(arg.team);
    if (!arg.parent.isEmpty())
        call.path += QLatin1Char('/') + StorageQuery::Segment(arg.parent);
    return IssueCall<post_storage_folder_Ret>(call, arg, context, callback, &Holvikapi::post_storage_folder_finished);
}

void Holvikapi::post_storage_folder_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_storage_folder_finished", 1000);
    ApiParse<post_storage_folder_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::post_storage_folder_finished"), {200},
                    &Holvikapi::post_storage_folder))
        parse.Result()->id = JsonRead::Text(parse.Object().value(QLatin1String("id")));
    parse.Finish();
}

bool Holvikapi::delete_storage(const delete_storage_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_storage", 1000);
    // Team 0 or an empty id list returns false without a request.
    if (arg.team == 0 || arg.ids.isEmpty())
        return false;
    ApiCall call("Holvikapi::delete_storage", ApiServer::Edge);
    call.verb = "DELETE";
    StorageQuery query;
    for (const QString& id : arg.ids)
        query.Add(QStringLiteral("ids"), id);
    call.path = QStringLiteral("/%1/storage/%2").arg(Version()).arg(arg.team) + query.Text();
    return IssueCall<delete_storage_Ret>(call, arg, context, callback, &Holvikapi::delete_storage_finished);
}

void Holvikapi::delete_storage_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_storage_finished", 1000);
    ApiParse<delete_storage_Ret> parse(api, reply, apiReply);
    // Nothing is read from the body; only the status decides, with 200 or 204 accepted.
    parse.Check(QStringLiteral("Holvikapi::delete_storage_finished"), {200, 204}, &Holvikapi::delete_storage);
    parse.Finish();
}
