// Files shared in rooms, feed groups and posts: listings and name searches on the edge server.

#include "api/ApiParse.h"
#include "api/FileJson.h"
#include "api/HolvikapiStorageQuery.h"
#include "api/JsonRead.h"
#include "api/StorageRecords.h"
#include "base/Log.h"

namespace {

// The searches need a team, a page size and at least two characters (blanks count, no trimming).
bool SearchArgsValid(quint64 team, int limit, const QString& query)
{
    // A zero team or zero limit fails, and so does a query under two QString units. "a" fails and
    // "a " passes. One character outside the BMP counts as two units, so it passes alone. When
    // this fails, the callers return false before any request is built, and the callback is never
    // called.
    return team != 0 && limit != 0 && query.size() >= 2;
}

// The value -1 means "not sent" for reverse and own, and an empty string means "not sent" for type
// and order. Zero and one are sent as they are. Keys appear in the query in this call order, after
// any key the caller added earlier. Example: type "img", order "", reverse 1, own -1 gives
// "type=img&reverse=1".
void AddListOptions(StorageQuery& query, const QString& type, const QString& order, int reverse, int own)
{
    query.AddIfNotEmpty(QStringLiteral("type"), type);
    query.AddIfNotEmpty(QStringLiteral("order"), order);
    query.AddIfNot(QStringLiteral("reverse"), reverse, -1);
    query.AddIfNot(QStringLiteral("own"), own, -1);
}

// Used by the listings that return a count beside the files. The context carries the ids the
// request already fixed, so each file_info gets them. The keys value chooses which fields FileJson
// reads for each entry. A missing "cnt" or "files" is left to JsonRead and FileJson to handle.
template <class Ret>
void ReadFileList(Ret* result, const QJsonObject& object, const file_info& context, int keys)
{
    result->cnt = JsonRead::Int(object.value(QLatin1String("cnt")));
    result->files = FileJson::ReadArray(object.value(QLatin1String("files")), context, keys);
}

}  // namespace

// Unlike the searches, there is no argument check here: a zero room or limit still goes out in the
// path.
bool Holvikapi::get_room_files(const get_room_files_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_room_files", 1000);
    ApiCall call("Holvikapi::get_room_files", ApiServer::Edge);
    StorageQuery query;
    AddListOptions(query, arg.type, arg.order, arg.reverse, arg.own);
    // A msg of zero leaves the filter out.
    if (arg.msg != 0)
        query.AddUnsigned(QStringLiteral("msg"), arg.msg);
    // Example: room 5, limit 20, offset 0, type "img" and everything else unset gives
    // ".../room/files/5/20/0?type=img". With no options, nothing follows the offset.
    call.path = QStringLiteral("/%1/room/files/%2/%3/%4").arg(Version()).arg(arg.room).arg(arg.limit).arg(arg.offset) +
                query.Text();
    return IssueCall<get_room_files_Ret>(call, arg, context, callback, &Holvikapi::get_room_files_finished);
}

void Holvikapi::get_room_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_room_files_finished", 1000);
    ApiParse<get_room_files_Ret> parse(api, reply, apiReply);
    // Files are read only when Check accepts a 200. Finish runs on both paths.
    if (parse.Check(QStringLiteral("Holvikapi::get_room_files_finished"), {200}, &Holvikapi::get_room_files)) {
        // One room was asked for, so the room comes from the request. For that reason
        // FileJson::Room is not among the keys here, unlike in the search.
        file_info context;
        context.room = parse.Result()->arg.room;
        ReadFileList(parse.Result(), parse.Object(), context, FileJson::kCommon | FileJson::Msg | FileJson::User);
    }
    parse.Finish();
}

bool Holvikapi::get_room_files_search(const get_room_files_search_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_room_files_search", 1000);
    if (!SearchArgsValid(arg.team, arg.limit, arg.query))
        return false;
    ApiCall call("Holvikapi::get_room_files_search", ApiServer::Edge);
    StorageQuery query;
    // When room is kAllOnesId, no room key is sent. The search then covers the team, and each
    // result carries its own room (FileJson::Room below).
    if (arg.room != kAllOnesId)
        query.AddUnsigned(QStringLiteral("room"), arg.room);
    AddListOptions(query, arg.type, arg.order, arg.reverse, arg.own);
    if (arg.msg != 0)
        query.AddUnsigned(QStringLiteral("msg"), arg.msg);
    // The query text is encoded as one path segment, after the offset and its slash. Example: "a/b
    // c" becomes "a%2Fb%20c" and cannot add a path level. The key order is room, type, order,
    // reverse, own, msg.
    call.path = QStringLiteral("/%1/room/files/search/%2/%3/%4/").arg(Version()).arg(arg.team).arg(arg.limit).arg(arg.offset) +
                StorageQuery::Segment(arg.query) + query.Text();
    return IssueCall<get_room_files_search_Ret>(call, arg, context, callback,
                                                &Holvikapi::get_room_files_search_finished);
}

void Holvikapi::get_room_files_search_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_room_files_search_finished", 1000);
    ApiParse<get_room_files_search_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_room_files_search_finished"), {200},
                    &Holvikapi::get_room_files_search))
        ReadFileList(parse.Result(), parse.Object(), file_info(),
                     FileJson::kCommon | FileJson::Msg | FileJson::User | FileJson::Room);
    parse.Finish();
}

bool Holvikapi::get_feedgroup_files(const get_feedgroup_files_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_files", 1000);
    ApiCall call("Holvikapi::get_feedgroup_files", ApiServer::Edge);
    StorageQuery query;
    AddListOptions(query, arg.type, arg.order, arg.reverse, arg.own);
    // Here "replies" follows the shared options and is sent unless it is -1.
    query.AddIfNot(QStringLiteral("replies"), arg.replies, -1);
    call.path = QStringLiteral("/%1/feedgroup/files/%2/%3/%4").arg(Version()).arg(arg.feedgroup).arg(arg.limit).arg(arg.offset) +
                query.Text();
    return IssueCall<get_feedgroup_files_Ret>(call, arg, context, callback, &Holvikapi::get_feedgroup_files_finished);
}

void Holvikapi::get_feedgroup_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_files_finished", 1000);
    ApiParse<get_feedgroup_files_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_files_finished"), {200},
                    &Holvikapi::get_feedgroup_files)) {
        file_info context;
        // One feed group was asked for, so each file gets that group from the request. The search
        // variant instead reads FeedGroup, GroupName and Parent from the reply.
        context.feedgroup = parse.Result()->arg.feedgroup;
        ReadFileList(parse.Result(), parse.Object(), context,
                     FileJson::kCommon | FileJson::Msg | FileJson::Feed | FileJson::Reply | FileJson::User);
    }
    parse.Finish();
}

bool Holvikapi::get_feedgroup_files_search(const get_feedgroup_files_search_Arg& arg, void* context,
                                           ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_files_search", 1000);
    if (!SearchArgsValid(arg.team, arg.limit, arg.query))
        return false;
    ApiCall call("Holvikapi::get_feedgroup_files_search", ApiServer::Edge);
    StorageQuery query;
    // When group is kAllOnesId, no group key is sent and the search spans the team.
    if (arg.group != kAllOnesId)
        query.AddUnsigned(QStringLiteral("group"), arg.group);
    AddListOptions(query, arg.type, arg.order, arg.reverse, arg.own);
    call.path = QStringLiteral("/%1/feedgroup/files/search/%2/%3/%4/").arg(Version()).arg(arg.team).arg(arg.limit).arg(arg.offset) +
                StorageQuery::Segment(arg.query) + query.Text();
    return IssueCall<get_feedgroup_files_search_Ret>(call, arg, context, callback,
                                                     &Holvikapi::get_feedgroup_files_search_finished);
}

void Holvikapi::get_feedgroup_files_search_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_files_search_finished", 1000);
    ApiParse<get_feedgroup_files_search_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_files_search_finished"), {200},
                    &Holvikapi::get_feedgroup_files_search))
        ReadFileList(parse.Result(), parse.Object(), file_info(),
                     FileJson::kCommon | FileJson::Msg | FileJson::Feed | FileJson::Reply | FileJson::User |
                         FileJson::FeedGroup | FileJson::GroupName | FileJson::Parent);
    parse.Finish();
}

bool Holvikapi::get_feed_files(const get_feed_files_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_files", 1000);
    ApiCall call("Holvikapi::get_feed_files", ApiServer::Edge);
    // This listing takes no type, order or flag options: only the feed, limit and offset in the
    // path.
    call.path = QStringLiteral("/%1/feed/files/%2/%3/%4").arg(Version()).arg(arg.feed).arg(arg.limit).arg(arg.offset);
    return IssueCall<get_feed_files_Ret>(call, arg, context, callback, &Holvikapi::get_feed_files_finished);
}

void Holvikapi::get_feed_files_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_files_finished", 1000);
    ApiParse<get_feed_files_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_files_finished"), {200}, &Holvikapi::get_feed_files)) {
        file_info context;
        // Both the feed and its group come from the request. Only kCommon is read from each entry.
        context.feed = parse.Result()->arg.feed;
        context.feedgroup = parse.Result()->arg.feedgroup;
        // Unlike the other listings, "cnt" is not read, so the count in the result keeps the value
        // it had before this parse.
        parse.Result()->files = FileJson::ReadArray(parse.Object().value(QLatin1String("files")), context,
                                                    FileJson::kCommon);
    }
    parse.Finish();
}
