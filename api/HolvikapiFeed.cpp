/*
 * Issues the post calls to the edge server and reads their answers. Each request method builds an
 * ApiCall with verb, path and optional JSON body and passes it with the argument to IssueCall,
 * naming its _finished handler. The handler wraps the reply in ApiParse, checks the status against
 * the accepted codes, fills the result from the JSON and calls Finish. get_feed differs: a large
 * answer is parsed through ReadJsonAside, and a 400 for a request with a keyword is sent again
 * without it.
 */
#include "api/ApiParse.h"
#include "api/FeedCallRecords.h"
#include "api/FeedJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/ParseNoFields.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

#include <algorithm>
#include <memory>

namespace
{
// The body of a new or edited post; an empty list is left out, never sent as [].
QJsonObject PostBody(const QString& content, const QVector<qint64>& tagusers, const QVector<qint64>& tagfeeds,
                     const QStringList& ids)
{
    QJsonObject body;
    body.insert(QStringLiteral("content"), content);
    if (!tagusers.isEmpty())
        body.insert(QStringLiteral("tagusers"), JsonWrite::SignedIdArray(tagusers));
    if (!tagfeeds.isEmpty())
        body.insert(QStringLiteral("tagfeeds"), JsonWrite::SignedIdArray(tagfeeds));
    if (!ids.isEmpty())
        body.insert(QStringLiteral("ids"), QJsonArray::fromStringList(ids));
    return body;
}

// The first parameter opens the query with '?', later ones with '&': team 5 then user 7 give
// "?team=5&user=7".
void AddQuery(QString& query, const char* name, const QString& value)
{
    query += query.isEmpty() ? QLatin1Char('?') : QLatin1Char('&');
    query += QLatin1String(name) + QLatin1Char('=') + FeedJson::Encode(value);
}

// A post's answer at least this big (a post with many replies, readers or likers) is read on a
// worker thread, so that the GUI thread keeps answering while it is read.
constexpr qint64 kFeedAsideBytes = 16 * 1024;

// The post, its replies, likers and readers; `ret.arg` tells the post's id.
void ReadFeedAnswer(const QJsonObject& o, get_feed_Ret& ret)
{
    // The post's id comes from the request; ReadReply is also given the group and post id so each
    // reply carries them.
    ret.feed.feed = ret.arg.feed;
    FeedJson::ReadPost(o, ret.feed, true);
    const QJsonArray replies = o.value(QLatin1String("replies")).toArray();
    ret.replies.reserve(replies.size());
    for (const QJsonValue& element : replies) {
        reply_info item;
        FeedJson::ReadReply(element.toObject(), item, ret.feed.feedgroup, ret.arg.feed);
        ret.replies.append(item);
    }
    ret.likes = FeedJson::ReadPeople(o.value(QLatin1String("likes")));
    ret.reads = FeedJson::ReadPeople(o.value(QLatin1String("reads")));
}
}  // namespace

// Zero ids and an empty file type are left out of the query. Example: limit 20, direction 1, feed
// 900 and team 5 give "/<version>/feeds/20/1/900?team=5"; a direction outside 0..2 is still sent
// but leaves the log text unset.
bool Holvikapi::get_feeds(const get_feeds_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feeds", 1000);
    ApiCall call("Holvikapi::get_feeds", ApiServer::Edge);
    QString query;
    if (arg.team != 0)
        AddQuery(query, "team", QString::number(arg.team));
    if (arg.group != 0)
        AddQuery(query, "group", QString::number(arg.group));
    if (arg.user != 0)
        AddQuery(query, "user", QString::number(arg.user));
    if (arg.filecount != 0)
        AddQuery(query, "filecount", QString::number(arg.filecount));
    if (!arg.filetype.isEmpty())
        AddQuery(query, "filetype", arg.filetype);
    call.path = QStringLiteral("/%1/feeds/%2/%3/%4").arg(Version()).arg(arg.limit).arg(arg.direction).arg(arg.feed) +
                query;
    static const char* const kDirections[] = {"current request", "past request", "recent request"};
    if (arg.direction >= 0 && arg.direction <= 2)
        call.logText = kDirections[arg.direction];
    return IssueCall<get_feeds_Ret>(call, arg, context, callback, &Holvikapi::get_feeds_finished);
}

void Holvikapi::get_feeds_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feeds_finished", 1000);
    ApiParse<get_feeds_Ret> parse(api, reply, apiReply);
    get_feeds_Ret* result = parse.Result();
    // Each entry of "feeds" becomes one post, in answer order; a missing array yields an empty
    // list.
    if (parse.Check(QStringLiteral("Holvikapi::get_feeds_finished"), {200}, &Holvikapi::get_feeds)) {
        const QJsonArray feeds = parse.Object().value(QLatin1String("feeds")).toArray();
        result->feeds.reserve(feeds.size());
        for (const QJsonValue& element : feeds) {
            feeds_info post;
            FeedJson::ReadPost(element.toObject(), post, false);
            result->feeds.append(post);
        }
        // Only direction 2 answers are reordered, ascending by post id: ids 9, 3, 7 become 3, 7,
        // 9.
        if (result->arg.direction == 2) {
            std::sort(result->feeds.begin(), result->feeds.end(),
                      [](const feeds_info& a, const feeds_info& b) { return a.feed < b.feed; });
        }
    }
    parse.Finish();
}

bool Holvikapi::get_feed(const get_feed_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed", 1000);
    ApiCall call("Holvikapi::get_feed", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feed/%2").arg(Version()).arg(arg.feed);
    // A keyword of spaces only adds no segment; otherwise the trimmed, encoded keyword becomes the
    // last path segment.
    const QString keyword = arg.keyword.trimmed();
    if (!keyword.isEmpty())
        call.path += QLatin1Char('/') + FeedJson::Encode(keyword);
    return IssueCall<get_feed_Ret>(call, arg, context, callback, &Holvikapi::get_feed_finished);
}

void Holvikapi::get_feed_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_finished", 1000);
    auto* self = static_cast<Holvikapi*>(api);
    // The answer is read into a separate shared record rather than the pending result; both
    // lambdas hold the shared pointer, keeping it alive until the second one has moved its fields
    // over.
    auto read = std::make_shared<get_feed_Ret>();
    // ReadFeedAnswer needs the request's arg, so it is copied from the pending result first.
    read->arg = static_cast<get_feed_Ret*>(apiReply->result_)->arg;
    const bool aside = ReadJsonAside(
        self, reply, apiReply, kFeedAsideBytes, [read](const QJsonObject& o) { ReadFeedAnswer(o, *read); },
        [self, reply, apiReply, read](const QJsonObject& error) {
            ExecTimeGuard late("Holvikapi::get_feed_finished", 1000);
            ApiParse<get_feed_Ret> parse(self, reply, apiReply, error);
            // The check and Finish run here, after the aside read, with the error object that read
            // produced.
            if (parse.Check(QStringLiteral("Holvikapi::get_feed_finished"), {200}, &Holvikapi::get_feed)) {
                get_feed_Ret* result = parse.Result();
                result->feed = std::move(read->feed);
                result->replies = std::move(read->replies);
                result->likes = std::move(read->likes);
                result->reads = std::move(read->reads);
            }
            parse.Finish();
        });
    // When ReadJsonAside took the reply, the second lambda does the check and Finish, so nothing
    // more is done here.
    if (aside)
        return;
    ApiParse<get_feed_Ret> parse(api, reply, apiReply);
    get_feed_Ret* result = parse.Result();
    // A normal-size answer is read directly into the pending result.
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_finished"), {200}, &Holvikapi::get_feed)) {
        ReadFeedAnswer(parse.Object(), *result);
    } else if (!parse.Reissued() && result->http_result == 400 && !result->arg.keyword.isEmpty()) {
        // The service refuses some keywords: show the post without marks instead.
        get_feed_Arg plain = result->arg;
        plain.keyword.clear();
        plain.request_count = 0;
        // On success this returns without Finish, so the caller's callback, with the same context,
        // is answered by the new request alone.
        if (parse.Api()->get_feed(plain, apiReply->context_, apiReply->callback_))
            return;
        // Not issued (the session ended meanwhile): the caller still hears of the 400.
        WriteLog(1, "Holvikapi::get_feed_finished", "request without keyword refused");
    }
    parse.Finish();
}

bool Holvikapi::post_feed(const post_feed_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feed", 1000);
    // A post needs a group and non-blank content; otherwise nothing is sent and false is returned.
    if (arg.feedgroup == 0 || arg.content.trimmed().isEmpty())
        return false;
    ApiCall call("Holvikapi::post_feed", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/feed/%2/%3").arg(Version()).arg(arg.feedgroup).arg(arg.type);
    QJsonObject body = PostBody(arg.content, arg.tagusers, arg.tagfeeds, arg.ids);
    // push is always sent, as 1 or 0.
    body.insert(QStringLiteral("push"), arg.push ? 1 : 0);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<post_feed_Ret>(call, arg, context, callback, &Holvikapi::post_feed_finished);
}

void Holvikapi::post_feed_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feed_finished", 1000);
    ApiParse<post_feed_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::post_feed_finished"), {200}, &Holvikapi::post_feed))
        parse.Result()->feed = JsonRead::U64(parse.Object().value(QLatin1String("feed")));
    parse.Finish();
}

bool Holvikapi::put_feed(const put_feed_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feed", 1000);
    // Editing needs a post id and non-blank content, and sends the same body as a new post without
    // push.
    if (arg.feed == 0 || arg.content.trimmed().isEmpty())
        return false;
    ApiCall call("Holvikapi::put_feed", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/feed/%2/%3").arg(Version()).arg(arg.feed).arg(arg.type);
    call.body = JsonWrite::Serialize(PostBody(arg.content, arg.tagusers, arg.tagfeeds, arg.ids));
    return IssueCall<put_feed_Ret>(call, arg, context, callback, &Holvikapi::put_feed_finished);
}

void Holvikapi::put_feed_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feed_finished", 1000);
    // Only 204 counts as success; no fields are read.
    ParseNoFields<put_feed_Ret>(api, reply, apiReply, "Holvikapi::put_feed_finished", {204}, &Holvikapi::put_feed);
}

bool Holvikapi::delete_feed(const delete_feed_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feed", 1000);
    ApiCall call("Holvikapi::delete_feed", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/feed/%2").arg(Version()).arg(arg.feed);
    return IssueCall<delete_feed_Ret>(call, arg, context, callback, &Holvikapi::delete_feed_finished);
}

void Holvikapi::delete_feed_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feed_finished", 1000);
    // Only 204 counts as success.
    ParseNoFields<delete_feed_Ret>(api, reply, apiReply, "Holvikapi::delete_feed_finished", {204}, &Holvikapi::delete_feed);
}

bool Holvikapi::put_feed_watch(const put_feed_watch_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feed_watch", 1000);
    ApiCall call("Holvikapi::put_feed_watch", ApiServer::Edge);
    call.verb = "PUT";
    // The watch flag travels as the last path segment, 1 or 0: "/<version>/feed/watch/900/1".
    call.path = QStringLiteral("/%1/feed/watch/%2/%3").arg(Version()).arg(arg.feed).arg(arg.watch ? 1 : 0);
    return IssueCall<put_feed_watch_Ret>(call, arg, context, callback, &Holvikapi::put_feed_watch_finished);
}

void Holvikapi::put_feed_watch_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feed_watch_finished", 1000);
    ParseNoFields<put_feed_watch_Ret>(api, reply, apiReply, "Holvikapi::put_feed_watch_finished", {204}, &Holvikapi::put_feed_watch);
}
