/*
 * Issues and parses the Edge-server REST calls for feed replies: listing, counting, fetching one,
 * fetching a summary, creating, editing and deleting. Create and edit send the same body, built by
 * ReplyBody, to different paths with different verbs. The read handlers fill their result only
 * after Check accepts 200, and read the reply text before deriving its cut flag. Edit and delete
 * read no fields and accept only 204 through ParseNoFields.
 */
#include "api/ApiParse.h"
#include "api/FeedCallRecords.h"
#include "api/FeedJson.h"
#include "api/FileJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/ParseNoFields.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

namespace
{
// Every key always goes out: empty tag lists as [], no attachment as "".
QByteArray ReplyBody(const QString& content, const QVector<qint64>& tagusers, const QVector<qint64>& tagfeeds,
                     const QStringList& ids)
{
    QJsonObject body;
    body.insert(QStringLiteral("content"), content);
    body.insert(QStringLiteral("tagusers"), JsonWrite::SignedIdArray(tagusers));
    body.insert(QStringLiteral("tagfeeds"), JsonWrite::SignedIdArray(tagfeeds));
    // Only the first id is sent; later entries in ids are dropped. An empty list gives an empty
    // string under "id".
    body.insert(QStringLiteral("id"), ids.isEmpty() ? QString() : ids.first());
    return JsonWrite::Serialize(body);
}
}  // namespace

bool Holvikapi::get_feed_replies(const get_feed_replies_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replies", 1000);
    ApiCall call("Holvikapi::get_feed_replies", ApiServer::Edge);
    // For example, feed 9, limit 20, direction 1 and base 0 give "/V/feed/replies/9/20/1/0", where
    // V is Version().
    call.path = QStringLiteral("/%1/feed/replies/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.feed)
                    .arg(arg.limit)
                    .arg(arg.direction)
                    .arg(arg.base);
    return IssueCall<get_feed_replies_Ret>(call, arg, context, callback, &Holvikapi::get_feed_replies_finished);
}

void Holvikapi::get_feed_replies_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replies_finished", 1000);
    ApiParse<get_feed_replies_Ret> parse(api, reply, apiReply);
    get_feed_replies_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_replies_finished"), {200}, &Holvikapi::get_feed_replies)) {
        const QJsonArray replies = parse.Object().value(QLatin1String("replies")).toArray();
        // Reserves the full count up front, since every array element becomes exactly one
        // reply_info.
        result->replies.reserve(replies.size());
        for (const QJsonValue& element : replies) {
            reply_info item;
            // Each element is filled by FeedJson::ReadListedReply into a fresh reply_info; an
            // element that is not an object becomes an empty object.
            FeedJson::ReadListedReply(element.toObject(), item);
            result->replies.append(item);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_feed_replies_count(const get_feed_replies_count_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replies_count", 1000);
    // A zero feed returns false without issuing a request.
    if (arg.feed == 0)
        return false;
    ApiCall call("Holvikapi::get_feed_replies_count", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feed/replies/count/%2").arg(Version()).arg(arg.feed);
    // The base segment is added only when nonzero, but parent is always sent, even as 0. Feed 7,
    // base 0, parent 0 give ".../count/7?parent=0"; base 3 with parent 5 gives
    // ".../count/7/3?parent=5".
    if (arg.base != 0)
        call.path += QStringLiteral("/%1").arg(arg.base);
    call.path += QStringLiteral("?parent=%1").arg(arg.parent);
    return IssueCall<get_feed_replies_count_Ret>(call, arg, context, callback,
                                                 &Holvikapi::get_feed_replies_count_finished);
}

void Holvikapi::get_feed_replies_count_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replies_count_finished", 1000);
    ApiParse<get_feed_replies_count_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_replies_count_finished"), {200},
                    &Holvikapi::get_feed_replies_count))
        parse.Result()->cnt = JsonRead::Int(parse.Object().value(QLatin1String("cnt")));
    parse.Finish();
}

bool Holvikapi::get_feed_reply(const get_feed_reply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_reply", 1000);
    ApiCall call("Holvikapi::get_feed_reply", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feed/reply/%2").arg(Version()).arg(arg.reply);
    // The all flag is sent as "?all=1" only when set; otherwise no query is added.
    if (arg.all)
        call.path += QStringLiteral("?all=1");
    return IssueCall<get_feed_reply_Ret>(call, arg, context, callback, &Holvikapi::get_feed_reply_finished);
}

void Holvikapi::get_feed_reply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_reply_finished", 1000);
    ApiParse<get_feed_reply_Ret> parse(api, reply, apiReply);
    get_feed_reply_Ret* r = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_reply_finished"), {200}, &Holvikapi::get_feed_reply)) {
        using namespace JsonRead;
        const QJsonObject& o = parse.Object();
        r->user = U64(o.value(QLatin1String("user")));
        r->parent = U64(o.value(QLatin1String("parent")));
        // len is read unsigned and then stored as int, as are likecount and filecount below.
        r->len = int(U32(o.value(QLatin1String("len"))));
        r->content = Text(o.value(QLatin1String("content")));
        // Must come after content is read, because IsCut compares the text just read with the
        // server's len.
        r->cut = IsCut(r->content, r->len);
        r->removable = NonZero(o.value(QLatin1String("removable")));
        // removable and liked use NonZero, while the summary handler reads joined with EqualsOne.
        r->liked = NonZero(o.value(QLatin1String("liked")));
        r->likecount = int(U32(o.value(QLatin1String("likecount"))));
        r->filecount = int(U32(o.value(QLatin1String("filecount"))));
        r->tagfeeds = Text(o.value(QLatin1String("tagfeeds")));
        r->tagusers = Text(o.value(QLatin1String("tagusers")));
        r->created = U64(o.value(QLatin1String("created")));
        // The file context carries the feed and reply ids from the request, because the answer
        // body does not repeat them.
        file_info context;
        context.feed = r->arg.feed;
        context.reply = r->arg.reply;
        r->files = FileJson::ReadArray(o.value(QLatin1String("files")), context, FileJson::kCommon);
    }
    parse.Finish();
}

bool Holvikapi::get_feed_reply_summary(const get_feed_reply_summary_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_reply_summary", 1000);
    ApiCall call("Holvikapi::get_feed_reply_summary", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feed/reply/summary/%2/%3").arg(Version()).arg(arg.feed).arg(arg.reply);
    return IssueCall<get_feed_reply_summary_Ret>(call, arg, context, callback,
                                                 &Holvikapi::get_feed_reply_summary_finished);
}

void Holvikapi::get_feed_reply_summary_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_reply_summary_finished", 1000);
    ApiParse<get_feed_reply_summary_Ret> parse(api, reply, apiReply);
    get_feed_reply_summary_Ret* r = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_reply_summary_finished"), {200},
                    &Holvikapi::get_feed_reply_summary)) {
        using namespace JsonRead;
        const QJsonObject& o = parse.Object();
        r->user = U64(o.value(QLatin1String("user")));
        // Stored without the int cast that get_feed_reply_finished applies to the same field.
        r->len = U32(o.value(QLatin1String("len")));
        r->content = Text(o.value(QLatin1String("content")));
        // As in get_feed_reply_finished, content must be read before cut is derived.
        r->cut = IsCut(r->content, r->len);
        r->joined = EqualsOne(o.value(QLatin1String("joined")));
        r->parent = U64(o.value(QLatin1String("parent")));
        r->replyuser = U64(o.value(QLatin1String("replyuser")));
        r->feeduser = U64(o.value(QLatin1String("feeduser")));
        r->feedgroup = U64(o.value(QLatin1String("feedgroup")));
        r->groupname = Text(o.value(QLatin1String("groupname")));
        r->team = U64(o.value(QLatin1String("team")));
        r->created = U64(o.value(QLatin1String("created")));
    }
    parse.Finish();
}

bool Holvikapi::post_feed_reply(const post_feed_reply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feed_reply", 1000);
    ApiCall call("Holvikapi::post_feed_reply", ApiServer::Edge);
    call.verb = "POST";
    // The POST declares a JSON content type; the PUT below sends the same body without setting
    // one.
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/feed/reply/%2").arg(Version()).arg(arg.feed);
    // A nonzero parent goes out as a query parameter, leaving the body identical to the PUT's.
    if (arg.parent != 0)
        call.path += QStringLiteral("?parent=%1").arg(arg.parent);
    call.body = ReplyBody(arg.content, arg.tagusers, arg.tagfeeds, arg.ids);
    return IssueCall<post_feed_reply_Ret>(call, arg, context, callback, &Holvikapi::post_feed_reply_finished);
}

void Holvikapi::post_feed_reply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feed_reply_finished", 1000);
    ApiParse<post_feed_reply_Ret> parse(api, reply, apiReply);
    post_feed_reply_Ret* r = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::post_feed_reply_finished"), {200}, &Holvikapi::post_feed_reply)) {
        // On 200, both the new reply id and its parent are read from the answer.
        r->reply = JsonRead::U64(parse.Object().value(QLatin1String("reply")));
        r->parent = JsonRead::U64(parse.Object().value(QLatin1String("parent")));
    }
    parse.Finish();
}

bool Holvikapi::put_feed_reply(const put_feed_reply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feed_reply", 1000);
    ApiCall call("Holvikapi::put_feed_reply", ApiServer::Edge);
    call.verb = "PUT";
    // Editing targets the reply by its own id on the same path that GET and DELETE use.
    call.path = QStringLiteral("/%1/feed/reply/%2").arg(Version()).arg(arg.reply);
    call.body = ReplyBody(arg.content, arg.tagusers, arg.tagfeeds, arg.ids);
    return IssueCall<put_feed_reply_Ret>(call, arg, context, callback, &Holvikapi::put_feed_reply_finished);
}

void Holvikapi::put_feed_reply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feed_reply_finished", 1000);
    // Accepted only on 204; nothing is read from the answer.
    ParseNoFields<put_feed_reply_Ret>(api, reply, apiReply, "Holvikapi::put_feed_reply_finished", {204}, &Holvikapi::put_feed_reply);
}

bool Holvikapi::delete_feed_reply(const delete_feed_reply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_reply", 1000);
    ApiCall call("Holvikapi::delete_feed_reply", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/feed/reply/%2").arg(Version()).arg(arg.reply);
    return IssueCall<delete_feed_reply_Ret>(call, arg, context, callback, &Holvikapi::delete_feed_reply_finished);
}

void Holvikapi::delete_feed_reply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_reply_finished", 1000);
    // Accepted only on 204, like the edit.
    ParseNoFields<delete_feed_reply_Ret>(api, reply, apiReply, "Holvikapi::delete_feed_reply_finished", {204}, &Holvikapi::delete_feed_reply);
}
