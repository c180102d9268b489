/*
 * Builds and parses the Edge-server REST calls that list, give and take back likes on feeds and on
 * feed replies. Each issuing method puts Version() and the argument ids into a path and hands the
 * call to IssueCall together with its matching _finished handler. Each handler passes the accepted
 * status codes and the issuing method to ApiParse or ParseNoFields. The two list handlers share
 * ReadLikeList. Giving a like succeeds only on 201, and taking it back only on 204.
 */
#include "api/ApiParse.h"
#include "api/FeedCallRecords.h"
#include "api/FeedJson.h"
#include "api/JsonRead.h"
#include "api/ParseNoFields.h"
#include "base/Log.h"

namespace
{
// Both like lists read the same answer.
template <class Ret>
void ReadLikeList(const QJsonObject& o, Ret* result)
{
    // The template parameter lets get_feed_likes_Ret and get_feed_replylikes_Ret share one reader,
    // so each needs fields named cnt, liked and users. liked goes through EqualsOne, while cnt is
    // a plain Int read.
    result->cnt = JsonRead::Int(o.value(QLatin1String("cnt")));
    result->liked = JsonRead::EqualsOne(o.value(QLatin1String("liked")));
    result->users = FeedJson::ReadPeople(o.value(QLatin1String("users")));
}
}  // namespace

bool Holvikapi::get_feed_likes(const get_feed_likes_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_likes", 1000);
    ApiCall call("Holvikapi::get_feed_likes", ApiServer::Edge);
    // Paging lives in the path, not the query. For example, feed 42, limit 20 and offset 40 give
    // "/V/feed/likes/42/20/40", where V is Version().
    call.path = QStringLiteral("/%1/feed/likes/%2/%3/%4").arg(Version()).arg(arg.feed).arg(arg.limit).arg(arg.offset);
    return IssueCall<get_feed_likes_Ret>(call, arg, context, callback, &Holvikapi::get_feed_likes_finished);
}

void Holvikapi::get_feed_likes_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_likes_finished", 1000);
    ApiParse<get_feed_likes_Ret> parse(api, reply, apiReply);
    // Only 200 counts as success; on any other outcome the result keeps its defaults. Finish runs
    // on both paths, so a new early return must not skip it.
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_likes_finished"), {200}, &Holvikapi::get_feed_likes))
        ReadLikeList(parse.Object(), parse.Result());
    // Reached whether or not Check accepted the reply.
    parse.Finish();
}

bool Holvikapi::get_feed_replylikes(const get_feed_replylikes_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replylikes", 1000);
    ApiCall call("Holvikapi::get_feed_replylikes", ApiServer::Edge);
    // Same shape as the feed list, but keyed by arg.reply under "/feed/reply/likes/".
    call.path =
        QStringLiteral("/%1/feed/reply/likes/%2/%3/%4").arg(Version()).arg(arg.reply).arg(arg.limit).arg(arg.offset);
    return IssueCall<get_feed_replylikes_Ret>(call, arg, context, callback, &Holvikapi::get_feed_replylikes_finished);
}

void Holvikapi::get_feed_replylikes_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_replylikes_finished", 1000);
    ApiParse<get_feed_replylikes_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_replylikes_finished"), {200},
                    &Holvikapi::get_feed_replylikes))
        ReadLikeList(parse.Object(), parse.Result());
    parse.Finish();
}

// Giving a like is a POST with an empty JSON-typed body; taking it back a bare DELETE.
bool Holvikapi::post_feed_like(const post_feed_like_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feed_like", 1000);
    ApiCall call("Holvikapi::post_feed_like", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/feed/like/%2").arg(Version()).arg(arg.feed);
    return IssueCall<post_feed_like_Ret>(call, arg, context, callback, &Holvikapi::post_feed_like_finished);
}

void Holvikapi::post_feed_like_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feed_like_finished", 1000);
    // No fields are read from a like answer, so ParseNoFields does the whole check-and-finish
    // step, with 201 as the only accepted status.
    ParseNoFields<post_feed_like_Ret>(api, reply, apiReply, "Holvikapi::post_feed_like_finished", {201},
                                      &Holvikapi::post_feed_like);
}

bool Holvikapi::delete_feed_like(const delete_feed_like_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_like", 1000);
    ApiCall call("Holvikapi::delete_feed_like", ApiServer::Edge);
    // Unlike the POST, no content type is set because no body goes out.
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/feed/like/%2").arg(Version()).arg(arg.feed);
    return IssueCall<delete_feed_like_Ret>(call, arg, context, callback, &Holvikapi::delete_feed_like_finished);
}

void Holvikapi::delete_feed_like_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_like_finished", 1000);
    // Taking a like back is accepted only on 204.
    ParseNoFields<delete_feed_like_Ret>(api, reply, apiReply, "Holvikapi::delete_feed_like_finished", {204},
                                        &Holvikapi::delete_feed_like);
}

bool Holvikapi::post_feed_likereply(const post_feed_likereply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feed_likereply", 1000);
    ApiCall call("Holvikapi::post_feed_likereply", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    // Same verb and content type as post_feed_like; only the "/reply/" segment and the use of
    // arg.reply differ.
    call.path = QStringLiteral("/%1/feed/reply/like/%2").arg(Version()).arg(arg.reply);
    return IssueCall<post_feed_likereply_Ret>(call, arg, context, callback, &Holvikapi::post_feed_likereply_finished);
}

void Holvikapi::post_feed_likereply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feed_likereply_finished", 1000);
    // Accepted only on 201, matching post_feed_like_finished.
    ParseNoFields<post_feed_likereply_Ret>(api, reply, apiReply, "Holvikapi::post_feed_likereply_finished", {201},
                                           &Holvikapi::post_feed_likereply);
}

bool Holvikapi::delete_feed_likereply(const delete_feed_likereply_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_likereply", 1000);
    ApiCall call("Holvikapi::delete_feed_likereply", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/feed/reply/like/%2").arg(Version()).arg(arg.reply);
    return IssueCall<delete_feed_likereply_Ret>(call, arg, context, callback,
                                                &Holvikapi::delete_feed_likereply_finished);
}

void Holvikapi::delete_feed_likereply_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_likereply_finished", 1000);
    // Accepted only on 204, matching delete_feed_like_finished.
    ParseNoFields<delete_feed_likereply_Ret>(api, reply, apiReply, "Holvikapi::delete_feed_likereply_finished",
                                             {204}, &Holvikapi::delete_feed_likereply);
}
