// Shared-file listings, relays, cloud storage, uploads, downloads and thumbnails.
//
// State: the data set's "files" (shared files; "room", "msg", "feed", "feedgroup", "reply" tell
// where they were shared; the bytes are "content_base64", or "content_path" for an upload that
// went to disk), "storage" (cloud entries: {"id", "user", "team", "type" ("folder", "normal",
// ...), "name", "parent" (a folder id, "" at the top), "size", "created", "modified", "stash"
// (true for the upload area), "origin"}). Relays are in RoutesRelay.cpp.
// A shared file with "expired": true can no longer be saved to the cloud or downloaded (406); a "storage_limit"
// (bytes per user and team) refuses saves beyond it ("size_limit_exceeded"); uploads are refused
// with 413 "size_limit_exceeded" (nothing stored) above the data set's "upload_limit" (bytes per
// file), the team's "file_limit", or when the team's uploads would pass its "storage_capacity"
// (see UploadRefused).
// "shared_samples" ({"room" or "feedgroup", "count", "prefix"}) become that many shared files the
// first time a listing needs them (see ExpandSharedSamples). Listings and searches honour order
// ("name", "created"), reverse, own (the caller's files) and type ("media", "normal"). Saves may name the files of a note the
// caller sent or received ("notes": [{"note", "ids"}]).
// Uploads (multipart) are stored on disk under the service's folder and listed in "files" and,
// with ?stash=1, in the stash.

#include "localservice/OrgData.h"
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QSize>
#include <QtCore/QVector>

#include <algorithm>

using namespace RouteHelpers;

namespace {

// A one-pixel PNG: what every thumbnail and profile picture of the service looks like.
const char kPixelPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

// "image/png" or "image/jpeg" for a stored picture small enough to be its own thumbnail; else empty.
QByteArray UploadThumbnailType(const QString& path)
{
    // On a path that does not exist, QFile::size() is 0, so a missing file passes the size test
    // and then fails to open. Files over 4 MiB are refused before opening, so a large picture
    // never serves as its own thumbnail and the callers answer something else.
    QFile file(path);
    if (file.size() > 4 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Only eight bytes are read: enough for the full PNG signature or the three-byte JPEG start
    // marker. Any other content, GIF or WebP included, yields an empty type.
    const QByteArray head = file.read(8);
    if (head == QByteArray("\x89PNG\r\n\x1a\n", 8))
        return "image/png";
    if (head.startsWith("\xff\xd8\xff"))
        return "image/jpeg";
    return QByteArray();
}

// Width and height from a PNG's header; 1 x 1 for anything else (a JPEG's size is not read).
QSize PngSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize(1, 1);
    // The 24 bytes are laid out as follows: the signature (8), the IHDR length (4) and type (4),
    // then width and height as big-endian 32-bit words at offsets 16 and 20. A shorter file, or
    // one without "IHDR" at offset 12, gives 1 x 1.
    const QByteArray head = file.read(24);
    if (head.size() < 24 || head.mid(12, 4) != "IHDR")
        return QSize(1, 1);
    // Assembles a big-endian word from four unsigned bytes; for example, bytes 00 00 01 2C give
    // 300. A result that is not positive is replaced by 1 x 1 below.
    const auto word = [&head](int at) {
        return int((uchar(head.at(at)) << 24) | (uchar(head.at(at + 1)) << 16) | (uchar(head.at(at + 2)) << 8) |
                   uchar(head.at(at + 3)));
    };
    const QSize size(word(16), word(20));
    return size.isValid() && size.width() > 0 && size.height() > 0 ? size : QSize(1, 1);
}

// The listed objects of one page: `limit` after the first `offset`.
QJsonArray Page(const QJsonArray& all, qint64 limit, qint64 offset)
{
    // A limit of 0 or less means no limit, and an offset at or past the end gives an empty page.
    // Example: 10 files with limit 3 and offset 8 give files 8 and 9 only.
    QJsonArray page;
    for (qint64 i = offset; i < all.size() && (limit <= 0 || page.size() < limit); ++i)
        page.append(all.at(int(i)));
    return page;
}

// A shared file as the listings give it (without its bytes).
QJsonObject Listed(QJsonObject file)
{
    // Works on a copy, since the parameter is taken by value, so the stored file keeps its bytes.
    // Listings therefore never include file content, the upload's disk path or the sample marker.
    file.remove(QStringLiteral("content_base64"));
    file.remove(QStringLiteral("content_path"));
    file.remove(QStringLiteral("sample"));
    return file;
}

QJsonObject ListReply(const QJsonArray& matching, qint64 limit, qint64 offset)
{
    QJsonArray files;
    for (const QJsonValue& file : Page(matching, limit, offset))
        files.append(Listed(file.toObject()));
    // "cnt" counts every match before paging, which lets a client page through results: 25 matches
    // with limit 10 and offset 20 give cnt 25 and five files.
    return QJsonObject{{QStringLiteral("cnt"), matching.size()}, {QStringLiteral("files"), files}};
}

// Filters the whole "files" array with a predicate, keeping the stored order; each call walks
// every shared file.
QJsonArray SharedFiles(ServiceState& state, const std::function<bool(const QJsonObject&)>& keep)
{
    QJsonArray found;
    for (const QJsonValue& value : state.Array(QStringLiteral("files"))) {
        if (keep(value.toObject()))
            found.append(value);
    }
    return found;
}

// The files of the messages before `msg` (reverse), nearest first, or after it, nearest first.
QJsonArray AroundMessage(const QJsonArray& files, quint64 msg, bool reverse)
{
    // Files whose "msg" id is 0 or missing are dropped. Because the comparison is strict, so are
    // the files on message `msg` itself. Example: for msg 50 with files on messages 40, 60 and 45,
    // reverse gives 45 then 40, and forward gives 60.
    QVector<QJsonObject> side;
    for (const QJsonValue& value : files) {
        const quint64 id = Id(value.toObject().value(QStringLiteral("msg")));
        // Generated samples have no messages to step through.
        if (value.toObject().contains(QStringLiteral("sample")))
            continue;
        if (id != 0 && (reverse ? id < msg : id > msg))
            side.append(value.toObject());
    }
    // std::sort is not stable, so files that share one message id may come out in any order.
    std::sort(side.begin(), side.end(), [reverse](const QJsonObject& a, const QJsonObject& b) {
        const quint64 x = Id(a.value(QStringLiteral("msg")));
        const quint64 y = Id(b.value(QStringLiteral("msg")));
        return reverse ? x > y : x < y;
    });
    QJsonArray out;
    for (const QJsonObject& file : side)
        out.append(file);
    return out;
}

bool NameMatches(const QJsonObject& file, const QString& query)
{
    return file.value(QStringLiteral("name")).toString().contains(query, Qt::CaseInsensitive);
}

// Collects the ids of the objects that belong to `team`, such as a team's rooms. The search routes
// use these ids to keep results inside that team.
QSet<quint64> Ids(const QJsonArray& objects, const QString& idKey, const QString& teamKey, quint64 team)
{
    QSet<quint64> ids;
    for (const QJsonValue& value : objects) {
        if (Id(value.toObject().value(teamKey)) == team)
            ids.insert(Id(value.toObject().value(idKey)));
    }
    return ids;
}

// ---- shared-file samples

// Every kind of file, thumbnails on the file host (a few without), every seventh file without an
// owner, one "AA" id, every fifth feed-group file on a reply, one name "<b>x</b>", owners and dates
// that sort differently.
void ExpandSharedSamples(ServiceState& state, const QString& fileHost)
{
    // Runs at most once per data set. The check before Update skips all work once "shared_samples"
    // is gone, and the key is removed inside the same Update that adds the files.
    if (!state.Data().contains(QStringLiteral("shared_samples")))
        return;
    state.Update([&](QJsonObject& data) {
        QJsonArray files = data.value(QStringLiteral("files")).toArray();
        static const QStringList kinds{QStringLiteral("normal"), QStringLiteral("image"), QStringLiteral("video")};
        static const QVector<qint64> owners{101, 104, 105, 108};
        for (const QJsonValue& value : data.value(QStringLiteral("shared_samples")).toArray()) {
            const QJsonObject sample = value.toObject();
            const QString prefix = sample.value(QStringLiteral("prefix")).toString();
            const qint64 room = sample.value(QStringLiteral("room")).toVariant().toLongLong();
            const qint64 group = sample.value(QStringLiteral("feedgroup")).toVariant().toLongLong();
            for (int i = 0; i < sample.value(QStringLiteral("count")).toInt(); ++i) {
                const QString kind = kinds.at(i % 3);
                // Name example: prefix "Doc" with i 7 has kind image (7 % 3 = 1) and gives "Doc
                // 007.png".
                QString name = QStringLiteral("%1 %2.%3")
                                   .arg(prefix)
                                   .arg(i, 3, 10, QLatin1Char('0'))
                                   .arg(kind == QLatin1String("normal") ? QStringLiteral("txt")
                                        : kind == QLatin1String("video") ? QStringLiteral("mp4")
                                                                         : QStringLiteral("png"));
                if (i == 4)
                    name = QStringLiteral("<b>x</b>");
                // Every sample with a count above 5 adds a file with id "AA", so two such samples
                // both add one. Sizes are (i * 7919) % 3000000 + 1, never 0. Created times are
                // spread so that sorting by time differs from sorting by i: i 6 adds 222 hours,
                // while i 7 adds only 9 (259 mod 250), plus i seconds.
                QJsonObject file{{QStringLiteral("id"), i == 5 ? QStringLiteral("AA") : QStringLiteral("%1-%2").arg(prefix).arg(i)},
                                 {QStringLiteral("type"), kind},
                                 {QStringLiteral("name"), name},
                                 {QStringLiteral("size"), (i * 7919) % 3000000 + 1},
                                 {QStringLiteral("created"), 1765000000 + qint64((i * 37) % 250) * 3600 + i},
                                 {QStringLiteral("content_base64"), QStringLiteral("c2FtcGxlCg==")}};
                // Files with i % 7 == 3 (3, 10, 17, ...) get no owner; the others cycle through
                // the four owner ids by i % 4.
                if (i % 7 != 3)
                    file.insert(QStringLiteral("owner"), owners.at(i % owners.size()));
                // A sample with a non-zero room gives room files on message ids 90000 + i, each
                // marked as a sample; AroundMessage skips these and Listed strips the marker.
                // Otherwise the files go to the feed group, two per feed (9000 + i / 2), and i % 5
                // == 1 adds a reply id.
                if (room != 0) {
                    file.insert(QStringLiteral("room"), room);
                    file.insert(QStringLiteral("msg"), 90000 + i);
                    file.insert(QStringLiteral("sample"), true);
                } else {
                    file.insert(QStringLiteral("feedgroup"), group);
                    file.insert(QStringLiteral("feed"), 9000 + i / 2);
                    if (i % 5 == 1)
                        file.insert(QStringLiteral("reply"), 19000 + i);
                }
                // Only image and video files get a thumbnail, and not those with i % 11 == 10 (10,
                // 21, 32, ...). The host is whatever the caller passed, which every route here
                // takes from the file listener.
                if (kind != QLatin1String("normal") && i % 11 != 10)
                    file.insert(QStringLiteral("thumbnail"),
                                QJsonObject{{QStringLiteral("host"), fileHost},
                                            {QStringLiteral("path"), QStringLiteral("/thumb/%1/%2.png").arg(prefix).arg(i)},
                                            {QStringLiteral("width"), 300},
                                            {QStringLiteral("height"), 200}});
                files.append(file);
            }
        }
        data.insert(QStringLiteral("files"), files);
        data.remove(QStringLiteral("shared_samples"));
    });
}

// The listing as the request asks it: type ("media", "normal"), own (the caller's files), order
// ("name", "created"; else as stored) and reverse; each file with where it was shared.
QJsonArray Arranged(ServiceState& state, const Request& request, quint64 user, QJsonArray found)
{
    // A type value other than "media" or "normal" filters nothing. "normal" keeps every kind that
    // is neither image nor video, not only kind "normal".
    const QString type = request.Query(QStringLiteral("type"));
    const bool own = request.Query(QStringLiteral("own")) == QLatin1String("1");
    QVector<QJsonObject> kept;
    for (const QJsonValue& value : found) {
        QJsonObject file = value.toObject();
        const QString kind = file.value(QStringLiteral("type")).toString();
        const bool media = kind == QLatin1String("image") || kind == QLatin1String("video");
        if ((type == QLatin1String("media") && !media) || (type == QLatin1String("normal") && media))
            continue;
        // With own=1, only files whose "owner" is the caller stay.
        if (own && Id(file.value(QStringLiteral("owner"))) != user)
            continue;
        // The group name is added to the local copy only. Inserting an undefined QJsonValue
        // removes the key, so for an unknown group no "groupname" appears.
        const quint64 group = Id(file.value(QStringLiteral("feedgroup")));
        if (group != 0) {
            const QJsonObject info = state.Find(QStringLiteral("feedgroups"), QJsonValue(qint64(group)),
                                                QStringLiteral("feedgroup"));
            file.insert(QStringLiteral("groupname"), info.value(QStringLiteral("name")));
        }
        kept.append(file);
    }
    const QString order = request.Query(QStringLiteral("order"));
    if (order == QLatin1String("name") || order == QLatin1String("created")) {
        // stable_sort keeps the stored order among equal keys. Names compare case-sensitively in
        // QString order, so "Zed" sorts before "apple", unlike in Ordered.
        std::stable_sort(kept.begin(), kept.end(), [&order](const QJsonObject& a, const QJsonObject& b) {
            if (order == QLatin1String("name"))
                return a.value(order).toString() < b.value(order).toString();
            // "created" is compared as a 64-bit integer; a missing value counts as 0 and sorts
            // first.
            return a.value(order).toVariant().toLongLong() < b.value(order).toVariant().toLongLong();
        });
    }
    // Reverse is applied after sorting. Without an order it simply flips the stored order; with
    // one it gives descending order, with ties flipped as well.
    if (request.Query(QStringLiteral("reverse")) == QLatin1String("1"))
        std::reverse(kept.begin(), kept.end());
    QJsonArray out;
    for (const QJsonObject& file : kept)
        out.append(file);
    return out;
}

// ---- cloud storage

// "storage_samples" of the data set ({"user", "team", "stash", "count", "prefix"}) become that many
// entries the first time a listing needs them: every kind of file with thumbnails on the file host,
// a folder, an empty id, a thumbnail path with a blank and non-ASCII letters, sizes and dates
// that sort differently, some used by posts, chats and notes.
void ExpandSamples(ServiceState& state, const QString& fileHost)
{
    // Uses the same once-only pattern as ExpandSharedSamples, for "storage_samples".
    if (!state.Data().contains(QStringLiteral("storage_samples")))
        return;
    state.Update([&](QJsonObject& data) {
        QJsonArray storage = data.value(QStringLiteral("storage")).toArray();
        static const QStringList kinds{QStringLiteral("normal"), QStringLiteral("image"), QStringLiteral("video")};
        for (const QJsonValue& value : data.value(QStringLiteral("storage_samples")).toArray()) {
            const QJsonObject sample = value.toObject();
            const QString prefix = sample.value(QStringLiteral("prefix")).toString();
            const bool stash = sample.value(QStringLiteral("stash")).toBool();
            for (int i = 0; i < sample.value(QStringLiteral("count")).toInt(); ++i) {
                // Entry 0 is always a folder, and the others rotate through normal, image and
                // video by i % 3. The extension follows the kind, and the folder is neither normal
                // nor video, so its name ends in ".png".
                const QString kind = i == 0 ? QStringLiteral("folder") : kinds.at(i % 3);
                const QString name = QStringLiteral("%1 %2.%3")
                                         .arg(prefix)
                                         .arg(i, 3, 10, QLatin1Char('0'))
                                         .arg(kind == QLatin1String("normal") ? QStringLiteral("txt")
                                                                              : kind == QLatin1String("video")
                                                                                    ? QStringLiteral("mp4")
                                                                                    : QStringLiteral("png"));
                // Folders have size 0; files have (i * 7919) % 50000 + 1, so i 3 gives 23757 + 1 =
                // 23758. feedcount is 1 when i % 4 == 0, chatcount is 2 when i % 5 == 0, and
                // notecount is always 0.
                QJsonObject entry{{QStringLiteral("id"), i == 1 ? QString() : QStringLiteral("%1-%2").arg(prefix).arg(i)},
                                  {QStringLiteral("user"), sample.value(QStringLiteral("user"))},
                                  {QStringLiteral("team"), sample.value(QStringLiteral("team"))},
                                  {QStringLiteral("type"), kind},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("parent"), QString()},
                                  {QStringLiteral("size"), kind == QLatin1String("folder") ? 0 : (i * 7919) % 50000 + 1},
                                  {QStringLiteral("created"), 1765000000 + ((i * 37) % 200) * 3600},
                                  {QStringLiteral("modified"), 1765000000},
                                  {QStringLiteral("stash"), stash},
                                  {QStringLiteral("feedcount"), i % 4 == 0 ? 1 : 0},
                                  {QStringLiteral("chatcount"), i % 5 == 0 ? 2 : 0},
                                  {QStringLiteral("notecount"), 0}};
                if (kind == QLatin1String("image") || kind == QLatin1String("video")) {
                    // Entry 2 is always an image (2 % 3 = 2 gives video only for i 2? no:
                    // kinds.at(2) is video), and it is the only entry given the special path; all
                    // other pictures and videos use "/thumb/<prefix>/<i>.png".
                    const QString path = i == 2 ? QStringLiteral("/thumb/%1/a b %2 \u00fc.png").arg(prefix).arg(i)
                                                : QStringLiteral("/thumb/%1/%2.png").arg(prefix).arg(i);
                    entry.insert(QStringLiteral("thumbnail"),
                                 QJsonObject{{QStringLiteral("host"), fileHost}, {QStringLiteral("path"), path},
                                             {QStringLiteral("width"), 300}, {QStringLiteral("height"), 200}});
                }
                storage.append(entry);
            }
        }
        data.insert(QStringLiteral("storage"), storage);
        data.remove(QStringLiteral("storage_samples"));
    });
}

// The entries of one user in one team, in stored order and including stash entries; each route
// filters the stash itself.
QJsonArray StorageOf(ServiceState& state, quint64 user, quint64 team)
{
    QJsonArray found;
    for (const QJsonValue& value : state.Array(QStringLiteral("storage"))) {
        const QJsonObject entry = value.toObject();
        if (Id(entry.value(QStringLiteral("user"))) == user && Id(entry.value(QStringLiteral("team"))) == team)
            found.append(entry);
    }
    return found;
}

// The shared files a save to the cloud names: by file id ("ids", "feeds"), and by chat message,
// as a room with message ids (the query's "room" with "msgs", or each of "rooms").
QStringList SaveSourceIds(ServiceState& state, const Request& request)
{
    // Gathers ids from "ids", from each "feeds" entry's "ids", and from every feed of each
    // "groups" entry. A non-string id becomes an empty string.
    const QJsonObject body = request.JsonBody();
    QStringList ids;
    for (const QJsonValue& id : body.value(QStringLiteral("ids")).toArray())
        ids << id.toString();
    for (const QJsonValue& feed : body.value(QStringLiteral("feeds")).toArray()) {
        for (const QJsonValue& id : feed.toObject().value(QStringLiteral("ids")).toArray())
            ids << id.toString();
    }
    for (const QJsonValue& group : body.value(QStringLiteral("groups")).toArray()) {
        for (const QJsonValue& feed : group.toObject().value(QStringLiteral("feeds")).toArray()) {
            for (const QJsonValue& id : feed.toObject().value(QStringLiteral("ids")).toArray())
                ids << id.toString();
        }
    }
    // A body "msgs" is joined with the query's "room" into one more room entry, so both forms pass
    // through the same loop below.
    QJsonArray rooms = body.value(QStringLiteral("rooms")).toArray();
    if (body.contains(QStringLiteral("msgs")))
        rooms.append(QJsonObject{{QStringLiteral("room"), request.Query(QStringLiteral("room")).toLongLong()},
                                 {QStringLiteral("msgs"), body.value(QStringLiteral("msgs"))}});
    const QJsonArray messages = state.Array(QStringLiteral("messages"));
    for (const QJsonValue& room : rooms) {
        const quint64 roomId = Id(room.toObject().value(QStringLiteral("room")));
        for (const QJsonValue& msg : room.toObject().value(QStringLiteral("msgs")).toArray()) {
            // For each requested message, both the "messages" array (through a message's "file")
            // and the shared files that name that room and message are scanned in full.
            for (const QJsonValue& value : messages) {
                const QJsonObject message = value.toObject();
                if (Id(message.value(QStringLiteral("room"))) == roomId &&
                    Id(message.value(QStringLiteral("msg"))) == Id(msg) && message.contains(QStringLiteral("file")))
                    ids << message.value(QStringLiteral("file")).toString();
            }
            // Shared files that name their room and message themselves.
            for (const QJsonValue& value : state.Array(QStringLiteral("files"))) {
                const QJsonObject file = value.toObject();
                if (Id(file.value(QStringLiteral("room"))) == roomId && Id(file.value(QStringLiteral("msg"))) == Id(msg))
                    ids << file.value(QStringLiteral("id")).toString();
            }
        }
    }
    // Keeps the first occurrence of each id, so a file named both by id and by message is saved
    // once, in its first position.
    ids.removeDuplicates();
    return ids;
}

// The files named by the "notes" sources ({"note", "ids"}): only files that the note carries, of
// notes the caller sent or received. False when a note is not one of those.
bool NoteSourceIds(ServiceState& state, const Request& request, quint64 me, QStringList& ids)
{
    // A note that is unknown, or that the caller neither sent nor received, fails the whole save,
    // even after earlier notes have added ids. Ids that a note does not carry are skipped without
    // error.
    for (const QJsonValue& value : request.JsonBody().value(QStringLiteral("notes")).toArray()) {
        const QJsonObject source = value.toObject();
        const QJsonObject note = state.Find(QStringLiteral("notes"), source.value(QStringLiteral("note")).toVariant().toLongLong(),
                                            QStringLiteral("note"));
        const bool visible = !note.isEmpty() && (Id(note.value(QStringLiteral("sender"))) == me ||
                                                 Contains(note.value(QStringLiteral("recipients")), me));
        if (!visible)
            return false;
        const QJsonArray carried = note.value(QStringLiteral("files")).toArray();
        for (const QJsonValue& id : source.value(QStringLiteral("ids")).toArray()) {
            // QJsonArray::contains compares JSON values, so a numeric id in the request does not
            // match a string id in the note.
            if (carried.contains(id))
                ids << id.toString();
        }
    }
    return true;
}

// Builds the nested folder tree by recursing from `parent`; top-level folders have an empty
// parent. Each level rescans all entries, so n folders cost about n squared comparisons.
QJsonArray FolderTree(const QJsonArray& entries, const QString& parent)
{
    QJsonArray folders;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("type")).toString() != QLatin1String("folder") ||
            entry.value(QStringLiteral("parent")).toString() != parent)
            continue;
        const QString id = entry.value(QStringLiteral("id")).toString();
        folders.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), entry.value(QStringLiteral("name"))},
                                   {QStringLiteral("folders"), FolderTree(entries, id)}});
    }
    return folders;
}

// Drops the owner, team and stash flag, which the route already fixes through its path, caller and
// query.
QJsonObject StorageFile(const QJsonObject& entry)
{
    QJsonObject file = entry;
    file.remove(QStringLiteral("user"));
    file.remove(QStringLiteral("team"));
    file.remove(QStringLiteral("stash"));
    return file;
}

// The entries in the order the query asks: "order" name, created or size (ties by id), "reverse"
// 1 for descending; the stored order otherwise.
QJsonArray Ordered(const QJsonArray& entries, const Request& request)
{
    // Unlike Arranged, names compare case-insensitively, and ties break on id (case-sensitive), so
    // the result does not depend on stored order. Example: names "b", "A", "a" with ids 3, 2, 1
    // give a(1), A(2), b(3). Reverse flips the comparator, not the sorted list.
    const QString order = request.Query(QStringLiteral("order"));
    if (order != QLatin1String("name") && order != QLatin1String("created") && order != QLatin1String("size"))
        return entries;
    const bool reverse = request.Query(QStringLiteral("reverse")) == QLatin1String("1");
    QVector<QJsonObject> sorted;
    for (const QJsonValue& value : entries)
        sorted.append(value.toObject());
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        const QJsonValue x = a.value(order);
        const QJsonValue y = b.value(order);
        const int byKey = order == QLatin1String("name")
                              ? QString::compare(x.toString(), y.toString(), Qt::CaseInsensitive)
                              : (x.toDouble() < y.toDouble() ? -1 : x.toDouble() > y.toDouble() ? 1 : 0);
        const int cmp = byKey != 0 ? byKey : QString::compare(a.value(QStringLiteral("id")).toString(),
                                                              b.value(QStringLiteral("id")).toString());
        return reverse ? cmp > 0 : cmp < 0;
    });
    QJsonArray out;
    for (const QJsonObject& entry : sorted)
        out.append(entry);
    return out;
}

QJsonObject StorageList(const QJsonArray& matching, const Request& request, bool withCount)
{
    // Capture 1 is the limit, where 0 lists everything. The offset is the optional capture 2 and
    // reads as 0 when absent. "cnt" counts all matches before paging, and is added only when asked
    // for.
    const qint64 limit = Capture(request, 1);
    const qint64 offset = request.captures.value(2).toLongLong();
    QJsonArray files;
    for (const QJsonValue& entry : Page(Ordered(matching, request), limit, offset))
        files.append(StorageFile(entry.toObject()));
    QJsonObject reply{{QStringLiteral("files"), files}};
    if (withCount)
        reply.insert(QStringLiteral("cnt"), matching.size());
    return reply;
}

QJsonObject NewStorageEntry(ServiceState& state, quint64 user, quint64 team, const QString& type,
                            const QString& name, const QString& parent)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Each call uses one NextId() for "s-<n>". The upload route later replaces the id and size,
    // and the save route replaces the size. Times are in seconds since the epoch.
    return QJsonObject{{QStringLiteral("id"), QStringLiteral("s-%1").arg(state.NextId())},
                       {QStringLiteral("user"), qint64(user)},
                       {QStringLiteral("team"), qint64(team)},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("parent"), parent},
                       {QStringLiteral("size"), 0},
                       {QStringLiteral("created"), now},
                       {QStringLiteral("modified"), now}};
}

// ---- uploads

struct Part
{
    // Read from the part's filename="..." header, percent-decoded and then taken as UTF-8.
    QString fileName;
    QByteArray contentType;
    // -1 means no usable first part was found; every caller tests it before using the part.
    qint64 offset = -1;  // of the content in the body
    qint64 length = 0;
};

// The first part of a multipart body.
Part FirstPart(const QByteArray& body, const QByteArray& contentType)
{
    Part part;
    // The boundary runs from after "boundary=" to the end of the header value, trimmed; a quoted
    // value loses its first and last character.
    const int at = contentType.indexOf("boundary=");
    if (at < 0)
        return part;
    QByteArray boundary = contentType.mid(at + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray open = "--" + boundary + "\r\n";
    // The body must open with the delimiter line itself; any bytes before the first boundary mean
    // no part is found.
    if (!body.startsWith(open))
        return part;
    const int headersEnd = body.indexOf("\r\n\r\n", open.size());
    if (headersEnd < 0)
        return part;
    // Header lines are split on LF and trimmed, which drops the CR. "content-type:" is matched
    // case-insensitively, but filename=" only as written.
    for (const QByteArray& line : body.mid(open.size(), headersEnd - open.size()).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.toLower().startsWith("content-type:"))
            part.contentType = trimmed.mid(13).trimmed();
        const int name = trimmed.indexOf("filename=\"");
        if (name >= 0) {
            const QByteArray quoted = trimmed.mid(name + 10);
            // The name ends at the next quote and is percent-decoded, so "a%20b.txt" becomes "a
            // b.txt".
            part.fileName = QString::fromUtf8(QByteArray::fromPercentEncoding(quoted.left(quoted.indexOf('"'))));
        }
    }
    // The content runs from just after the blank line to the CRLF before the next delimiter, and
    // that CRLF is not part of it. Example: a blank line found at 100 gives offset 104.
    const QByteArray close = "\r\n--" + boundary;
    const int end = body.indexOf(close, headersEnd + 4);
    if (end < 0)
        return part;
    part.offset = headersEnd + 4;
    part.length = end - part.offset;
    return part;
}

// Only the part's own Content-Type decides the kind; the file name's extension is not consulted,
// and a part without a type is "normal".
QString KindOf(const QByteArray& contentType)
{
    if (contentType.startsWith("image/"))
        return QStringLiteral("image");
    if (contentType.startsWith("video/"))
        return QStringLiteral("video");
    return QStringLiteral("normal");
}

// The first part of a body that arrived in a file (`head` is its beginning): its end is found in
// the last bytes of the file, after the head.
Part FirstSpooledPart(const Request& request, QFile& body)
{
    // The file holds the body from bodyFileOffset on, so body position p is at file position p -
    // bodyFileOffset. The tail is at most 4096 bytes and never longer than what lies beyond the
    // head, so head and tail cannot overlap.
    const qint64 tailSize = qMin<qint64>(4096, request.bodySize - request.body.size());
    if (tailSize <= 0 || !body.seek(request.bodySize - request.bodyFileOffset - tailSize))
        return Part();
    // The probe is the head plus the last bytes: the part's headers are found in the head and its
    // closing delimiter in the tail.
    const QByteArray probe = request.body + body.read(tailSize);
    Part part = FirstPart(probe, request.Header("Content-Type"));
    if (part.offset < 0)
        return part;
    const qint64 end = part.offset + part.length;
    // A delimiter found inside the head would give a length that only describes the probe, not the
    // spooled body.
    if (end < request.body.size())
        return Part();  // the head's own bytes: not where a spooled body ends
    // Maps the probe end back onto the whole body. Example: head 1000, tail 4096 (probe 5096),
    // delimiter at probe index 5050, bodySize 10000000: the end is 10000000 - 46 = 9999954, and
    // with offset 180 the length is 9999774.
    part.length = request.bodySize - (probe.size() - end) - part.offset;
    return part;
}

// Copies `length` bytes from `offset` of `from` into `to`.
bool CopyRange(QFile& from, qint64 offset, qint64 length, QFile& to)
{
    // `to` is opened here and `from` must already be open. The copy moves at most 4 MiB per read,
    // and an early end of file or a short write fails the copy.
    if (!to.open(QIODevice::WriteOnly))
        return false;
    if (!from.seek(offset))
        return false;
    QByteArray buffer;
    while (length > 0) {
        buffer = from.read(qMin<qint64>(length, 4 * 1024 * 1024));
        if (buffer.isEmpty() || to.write(buffer) != buffer.size())
            return false;
        length -= buffer.size();
    }
    return true;
}

// An upload of `size` bytes to `team` is beyond a limit: the data set's "upload_limit" or the
// team's "file_limit" per file, or the team's "storage_capacity" with the files uploaded to it so
// far (0 or missing: no limit).
bool UploadRefused(const ServiceState& state, quint64 team, qint64 size)
{
    // Both per-file limits are checked first, and each is off when 0 or missing. The capacity
    // check adds `size` to the sizes of every "files" entry carrying this team. Example: capacity
    // 1000 with 600 already used refuses 401 (1001) but allows 400 (exactly 1000).
    const QJsonObject limits = OrgData::Team(state, team);
    for (const qint64 limit : {state.Data().value(QStringLiteral("upload_limit")).toVariant().toLongLong(),
                               limits.value(QStringLiteral("file_limit")).toVariant().toLongLong()}) {
        if (limit > 0 && size > limit)
            return true;
    }
    const qint64 capacity = limits.value(QStringLiteral("storage_capacity")).toVariant().toLongLong();
    if (capacity <= 0)
        return false;
    qint64 used = size;
    for (const QJsonValue& value : state.Array(QStringLiteral("files"))) {
        const QJsonObject file = value.toObject();
        if (Id(file.value(QStringLiteral("team"))) == team)
            used += file.value(QStringLiteral("size")).toVariant().toLongLong();
    }
    return used > capacity;
}

Response Upload(const Request& request, ServiceState& state, quint64 user)
{
    QFile spooled(request.bodyFile);
    // An empty bodyFile means the whole body is in memory; a spooled body that cannot be opened
    // answers 507.
    if (!request.bodyFile.isEmpty() && !spooled.open(QIODevice::ReadOnly))
        return Response::Error(507, "insufficient_storage");
    // The choice of parser follows whether the file was actually opened.
    const Part part = spooled.isOpen() ? FirstSpooledPart(request, spooled)
                                       : FirstPart(request.body, request.Header("Content-Type"));
    // A part without a filename is rejected even when its content was found.
    if (part.offset < 0 || part.fileName.isEmpty())
        return Response::Error(400, "invalid_request");
    const quint64 team = Capture(request, 0);
    // Limits are checked against the content length before anything is written, so a refused
    // upload leaves no file behind.
    if (UploadRefused(state, team, part.length))
        return Response::Error(413, "size_limit_exceeded");
    // "u-<n>" is both the name on disk and the id in "files"; NextId is only used once the checks
    // have passed.
    const QString id = QStringLiteral("u-%1").arg(state.NextId());
    const QString folder = request.service->DataDir() + QStringLiteral("/uploads");
    QDir().mkpath(folder);
    QFile store(folder + QLatin1Char('/') + id);
    bool stored = false;
    // Three cases follow. An in-memory body is written out. Content that starts at the spooled
    // file's first byte is truncated and renamed, with no copy. Otherwise the range is copied out
    // of the spooled file.
    if (!spooled.isOpen()) {
        stored = store.open(QIODevice::WriteOnly) &&
                 store.write(request.body.constData() + part.offset, part.length) == part.length;
    } else if (part.offset == request.bodyFileOffset) {
        // The spooled content is the upload: cut its closing boundary off and move it in place.
        // (Replacing what an earlier state of the service left under the same name, as writing would.)
        spooled.close();
        // QFile::rename does not overwrite an existing file, so the target must go first.
        QFile::remove(store.fileName());
        // Truncating to the content length drops the closing delimiter after it; once renamed, the
        // spooled file exists only as the stored upload.
        stored = spooled.resize(part.length) && spooled.rename(store.fileName());
    } else {
        stored = CopyRange(spooled, part.offset - request.bodyFileOffset, part.length, store);
    }
    if (!stored)
        return Response::Error(507, "insufficient_storage");
    store.close();
    QJsonObject file{{QStringLiteral("id"), id},
                     {QStringLiteral("owner"), qint64(user)},
                     {QStringLiteral("type"), KindOf(part.contentType)},
                     {QStringLiteral("name"), part.fileName},
                     {QStringLiteral("size"), part.length},
                     {QStringLiteral("team"), qint64(team)},
                     {QStringLiteral("created"), QDateTime::currentSecsSinceEpoch()},
                     {QStringLiteral("content_path"), store.fileName()}};
    // Pictures and videos get a thumbnail on the file host: a small PNG or JPEG picture is its own
    // (AnswerUploadedThumbnail), anything else a picture of the scaler's.
    if (file.value(QStringLiteral("type")) != QLatin1String("normal")) {
        // Only a PNG or JPEG of at most 4 MiB is measured. A JPEG still comes out 1 x 1, since it
        // has no IHDR, and any other picture or video is recorded as 1 x 1.
        const QSize size = UploadThumbnailType(store.fileName()).isEmpty() ? QSize(1, 1) : PngSize(store.fileName());
        // The path is always "/thumb/upload/<id>.png", exactly what AnswerUploadedThumbnail
        // matches, whatever the real format.
        file.insert(QStringLiteral("thumbnail"),
                    QJsonObject{{QStringLiteral("host"), request.service->Host(Role::File)},
                                {QStringLiteral("path"), QStringLiteral("/thumb/upload/%1.png").arg(id)},
                                {QStringLiteral("width"), size.width()},
                                {QStringLiteral("height"), size.height()}});
    }
    state.Append(QStringLiteral("files"), file);
    // With ?stash=1 the upload also becomes a stash entry that reuses the upload id, so both lists
    // name the same file. The "s-<n>" id that NewStorageEntry drew is discarded.
    if (request.Query(QStringLiteral("stash")) == QLatin1String("1")) {
        QJsonObject entry = NewStorageEntry(state, user, team, file.value(QStringLiteral("type")).toString(),
                                            part.fileName, QString());
        entry.insert(QStringLiteral("id"), id);
        entry.insert(QStringLiteral("size"), part.length);
        entry.insert(QStringLiteral("stash"), true);
        state.Append(QStringLiteral("storage"), entry);
    }
    // Besides what Listed strips, the reply also hides owner and team.
    QJsonObject listed = Listed(file);
    listed.remove(QStringLiteral("owner"));
    listed.remove(QStringLiteral("team"));
    return Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{listed}}});
}

Response Download(const Request& request, ServiceState& state, quint64)
{
    // Capture 1 is the file id. A stored upload is answered from disk through response.file; any
    // other file is answered with its base64 bytes decoded.
    const QJsonObject file = state.Find(QStringLiteral("files"), request.captures.value(1), QStringLiteral("id"));
    if (file.isEmpty())
        return Response::Error(404, "not_found");
    // Expiry is checked before any content is touched, giving 406.
    if (file.value(QStringLiteral("expired")).toBool())
        return Response::Error(406, "file_expired");
    Response response;
    response.contentType = "application/octet-stream";
    const QString path = file.value(QStringLiteral("content_path")).toString();
    if (!path.isEmpty())
        response.file = path;
    else
        response.body = QByteArray::fromBase64(file.value(QStringLiteral("content_base64")).toString().toLatin1());
    return response;
}

}  // namespace

// Serves the upload itself when the path is /thumb/upload/<id>.png, the file has a content_path,
// and it is a PNG or JPEG of at most 4 MiB. Otherwise it returns false and leaves *answer alone,
// so the caller falls back to its own picture. The type is sniffed, so a JPEG goes out as
// image/jpeg under a .png path.
bool AnswerUploadedThumbnail(ServiceState& state, const QString& thumbPath, Response* answer)
{
    static const QRegularExpression upload(QStringLiteral("^/thumb/upload/([^/]+)\\.png$"));
    const QRegularExpressionMatch match = upload.match(thumbPath);
    if (!match.hasMatch())
        return false;
    const QJsonObject file = state.Find(QStringLiteral("files"), match.captured(1), QStringLiteral("id"));
    const QString path = file.value(QStringLiteral("content_path")).toString();
    const QByteArray type = path.isEmpty() ? QByteArray() : UploadThumbnailType(path);
    if (type.isEmpty())
        return false;
    *answer = Response();
    answer->contentType = type;
    answer->file = path;
    return true;
}

void RegisterStorageRoutes(LocalService& service)
{
    // ---- shared files
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/room/files/([0-9]+)/(-?[0-9]+)/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      // Every shared-file listing except the feed listing expands the samples
                      // first, so they appear the first time any of those listings is asked for.
                      ExpandSharedSamples(state, request.service->Host(Role::File));
                      const quint64 room = Capture(request, 0);
                      QJsonArray found = SharedFiles(state, [room](const QJsonObject& file) {
                          return Id(file.value(QStringLiteral("room"))) == room;
                      });
                      // With ?msg the listing steps through the messages around that id instead.
                      // type=media is then the only filter, and own, order, reverse sorting and
                      // groupname do not apply.
                      if (request.HasQuery(QStringLiteral("msg"))) {
                          const bool media = request.Query(QStringLiteral("type")) == QLatin1String("media");
                          QJsonArray kept;
                          for (const QJsonValue& value : found) {
                              const QString type = value.toObject().value(QStringLiteral("type")).toString();
                              if (!media || type == QLatin1String("image") || type == QLatin1String("video"))
                                  kept.append(value);
                          }
                          found = AroundMessage(kept, request.Query(QStringLiteral("msg")).toULongLong(),
                                                request.Query(QStringLiteral("reverse")) == QLatin1String("1"));
                      } else {
                          found = Arranged(state, request, user, found);
                      }
                      // Capture 1 is the limit, which the pattern lets be negative, meaning no
                      // limit in Page; capture 2 is the offset.
                      return Response::Json(ListReply(found, Capture(request, 1), Capture(request, 2)));
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/room/files/search/([0-9]+)/(-?[0-9]+)/([0-9]+)/([^/]*)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSharedSamples(state, request.service->Host(Role::File));
                      // The search is limited to the team in capture 0 through its rooms; files in
                      // rooms that "rooms" does not list for that team never match.
                      const QSet<quint64> rooms = Ids(state.Array(QStringLiteral("rooms")), QStringLiteral("room"),
                                                      QStringLiteral("team"), Capture(request, 0));
                      const QString query = request.captures.value(3);
                      const QJsonArray found = SharedFiles(state, [&](const QJsonObject& file) {
                          return rooms.contains(Id(file.value(QStringLiteral("room")))) && NameMatches(file, query);
                      });
                      return Response::Json(ListReply(Arranged(state, request, user, found), Capture(request, 1), Capture(request, 2)));
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/feedgroup/files/([0-9]+)/(-?[0-9]+)/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSharedSamples(state, request.service->Host(Role::File));
                      const quint64 group = Capture(request, 0);
                      const QJsonArray found = SharedFiles(state, [group](const QJsonObject& file) {
                          return Id(file.value(QStringLiteral("feedgroup"))) == group;
                      });
                      return Response::Json(ListReply(Arranged(state, request, user, found), Capture(request, 1), Capture(request, 2)));
                  }));
    service.Route(Role::Edge, "GET",
                  kVersions + QStringLiteral("/feedgroup/files/search/([0-9]+)/(-?[0-9]+)/([0-9]+)/([^/]*)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSharedSamples(state, request.service->Host(Role::File));
                      // Same team limit as the room search, through the team's feed groups.
                      const QSet<quint64> groups = Ids(state.Array(QStringLiteral("feedgroups")),
                                                       QStringLiteral("feedgroup"), QStringLiteral("team"),
                                                       Capture(request, 0));
                      const QString query = request.captures.value(3);
                      const QJsonArray found = SharedFiles(state, [&](const QJsonObject& file) {
                          return groups.contains(Id(file.value(QStringLiteral("feedgroup")))) &&
                                 NameMatches(file, query);
                      });
                      return Response::Json(ListReply(Arranged(state, request, user, found), Capture(request, 1), Capture(request, 2)));
                  }));
    // The feed listing has no sample expansion, no filters or ordering, and drops "cnt" from the
    // reply.
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/feed/files/([0-9]+)/(-?[0-9]+)/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64) {
                      const quint64 feed = Capture(request, 0);
                      const QJsonArray found = SharedFiles(state, [feed](const QJsonObject& file) {
                          return Id(file.value(QStringLiteral("feed"))) == feed;
                      });
                      QJsonObject reply = ListReply(found, Capture(request, 1), Capture(request, 2));
                      reply.remove(QStringLiteral("cnt"));
                      return Response::Json(reply);
                  }));

    // ---- cloud storage
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/storage/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      // Usage sums the sizes of all the caller's entries in the team, stash
                      // entries included; the other sizes are always 0.
                      ExpandSamples(state, request.service->Host(Role::File));
                      const QJsonArray entries = StorageOf(state, user, Capture(request, 0));
                      qint64 used = 0;
                      for (const QJsonValue& entry : entries)
                          used += entry.toObject().value(QStringLiteral("size")).toVariant().toLongLong();
                      return Response::Json(QJsonObject{{QStringLiteral("usesize"), used},
                                                        {QStringLiteral("trashsize"), 0},
                                                        {QStringLiteral("chatsize"), 0},
                                                        {QStringLiteral("feedsize"), 0},
                                                        {QStringLiteral("imagesize"), 0},
                                                        {QStringLiteral("videosize"), 0},
                                                        {QStringLiteral("folders"), FolderTree(entries, QString())}});
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/storage/files/([0-9]+)/([0-9]+)(?:/([0-9]+))?"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSamples(state, request.service->Host(Role::File));
                      // Lists one folder level: entries with the given parent, or top-level
                      // entries when the query has none, with the stash excluded.
                      const QString parent = request.Query(QStringLiteral("parent"));
                      QJsonArray found;
                      for (const QJsonValue& value : StorageOf(state, user, Capture(request, 0))) {
                          const QJsonObject entry = value.toObject();
                          if (!entry.value(QStringLiteral("stash")).toBool() &&
                              entry.value(QStringLiteral("parent")).toString() == parent)
                              found.append(entry);
                      }
                      return Response::Json(StorageList(found, request, true));
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/storage/stash/([0-9]+)/([0-9]+)(?:/([0-9]+))?"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSamples(state, request.service->Host(Role::File));
                      QJsonArray found;
                      for (const QJsonValue& value : StorageOf(state, user, Capture(request, 0))) {
                          if (value.toObject().value(QStringLiteral("stash")).toBool())
                              found.append(value);
                      }
                      return Response::Json(StorageList(found, request, true));
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/search/storage/([0-9]+)/([0-9]+)(?:/([0-9]+))?"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      ExpandSamples(state, request.service->Host(Role::File));
                      QStringList terms;
                      // Each q[] value is base64 of a UTF-8 term, and an entry matches when its
                      // name contains any term. location=stash searches only the stash; any other
                      // value searches only the rest.
                      for (const auto& item : request.query) {
                          if (item.first == QLatin1String("q[]"))
                              terms << QString::fromUtf8(QByteArray::fromBase64(item.second.toLatin1()));
                      }
                      const bool stash = request.Query(QStringLiteral("location")) == QLatin1String("stash");
                      QJsonArray found;
                      for (const QJsonValue& value : StorageOf(state, user, Capture(request, 0))) {
                          const QJsonObject entry = value.toObject();
                          if (entry.value(QStringLiteral("stash")).toBool() != stash)
                              continue;
                          for (const QString& term : terms) {
                              if (NameMatches(entry, term)) {
                                  found.append(entry);
                                  break;
                              }
                          }
                      }
                      // Search results carry no "cnt".
                      return Response::Json(StorageList(found, request, false));
                  }));
    service.Route(Role::Edge, "POST", kVersions + QStringLiteral("/storage/files/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      const quint64 team = Capture(request, 0);
                      QStringList ids = SaveSourceIds(state, request);
                      if (!NoteSourceIds(state, request, user, ids))
                          return Response::Error(404, "not_found");
                      qint64 used = 0;
                      for (const QJsonValue& entry : StorageOf(state, user, team))
                          used += entry.toObject().value(QStringLiteral("size")).toVariant().toLongLong();
                      // Every source is checked first, so one expired file refuses the whole save
                      // with 406 before anything is stored. Unknown ids add 0 here.
                      for (const QString& origin : ids) {
                          const QJsonObject file = state.Find(QStringLiteral("files"), origin, QStringLiteral("id"));
                          if (file.value(QStringLiteral("expired")).toBool())
                              return Response::Error(406, "file_expired");
                          used += file.value(QStringLiteral("size")).toVariant().toLongLong();
                      }
                      // The caller's current total in the team plus all named files is compared
                      // with the data set's "storage_limit". Example: limit 1000, 700 used, files
                      // of 200 and 150 gives 1050 and 507.
                      const qint64 limit = state.Data().value(QStringLiteral("storage_limit")).toVariant().toLongLong();
                      if (limit > 0 && used > limit)
                          return Response::Error(507, "size_limit_exceeded");
                      QJsonArray saved;
                      // Each found source becomes a new top-level entry that keeps its origin id;
                      // saving the same file twice makes two entries.
                      for (const QString& origin : ids) {
                          const QJsonObject file = state.Find(QStringLiteral("files"), origin, QStringLiteral("id"));
                          if (file.isEmpty())
                              continue;
                          QJsonObject entry = NewStorageEntry(state, user, team,
                                                              file.value(QStringLiteral("type")).toString(),
                                                              file.value(QStringLiteral("name")).toString(), QString());
                          entry.insert(QStringLiteral("size"), file.value(QStringLiteral("size")));
                          entry.insert(QStringLiteral("origin"), origin);
                          state.Append(QStringLiteral("storage"), entry);
                          saved.append(QJsonObject{{QStringLiteral("id"), entry.value(QStringLiteral("id"))},
                                                   {QStringLiteral("origin"), origin}});
                      }
                      return Response::Json(QJsonObject{{QStringLiteral("files"), saved}});
                  }));
    service.Route(Role::Edge, "POST", kVersions + QStringLiteral("/storage/folder/([0-9]+)(?:/([^/]+))?"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      const QString name = request.JsonBody().value(QStringLiteral("name")).toString();
                      if (name.isEmpty())
                          return Response::Error(400, "invalid_request");
                      // The optional second capture becomes the parent; without it the folder is
                      // at the top level.
                      const QJsonObject entry = NewStorageEntry(state, user, Capture(request, 0),
                                                                QStringLiteral("folder"), name,
                                                                request.captures.value(1));
                      state.Append(QStringLiteral("storage"), entry);
                      return Response::Json(QJsonObject{{QStringLiteral("id"), entry.value(QStringLiteral("id"))}});
                  }));
    service.Route(Role::Edge, "DELETE", kVersions + QStringLiteral("/storage/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      // Every "ids" query value removes the entry with that id, so repeated ids=
                      // parameters delete several; the reply is 204 whatever was removed.
                      for (const auto& item : request.query) {
                          if (item.first == QLatin1String("ids"))
                              state.Remove(QStringLiteral("storage"), item.second, QStringLiteral("id"));
                      }
                      return Response::Empty(204);
                  }));

    // ---- file server: uploads, downloads, pictures
    service.Route(Role::File, "POST", kVersions + QStringLiteral("/files/([0-9]+)(?:/[^/]+)?"), SignedIn(Upload));
    // Premium uploads go through the same handler, with the team in capture 0 as well.
    service.Route(Role::File, "POST", kVersions + QStringLiteral("/files/premium/([0-9]+)(?:/[^/]+)?"),
                  SignedIn(Upload));
    service.Route(Role::File, "GET", kVersions + QStringLiteral("/file/([0-9]+)/([^/]+)"), SignedIn(Download));
    // Thumbnails and profile pictures are public addresses: no token needed.
    service.Route(Role::File, "GET", QStringLiteral("/(thumb|profile)/.+"), [](const Request& request, ServiceState& state) {
        Response uploaded;
        // An uploaded PNG or JPEG answers as itself; every other thumbnail or profile picture path
        // gets the one-pixel PNG.
        if (AnswerUploadedThumbnail(state, QString::fromLatin1(request.path), &uploaded))
            return uploaded;
        return Response::Text(QByteArray::fromBase64(kPixelPng), 200, "image/png");
    });
}
