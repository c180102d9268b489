/*
 * Fetches a feed's summary, its markup, a team's feed search hits, the feeds for a tag and the
 * news counters, each through a request method paired with a _finished handler. Request methods
 * build a versioned path for the Edge server and hand it to IssueCall. Handlers parse through
 * ApiParse, fill the result record only when Check accepts a 200, and end with Finish. Feed
 * records take cut from JsonRead::IsCut over the received content and len. Unlike the other
 * handlers, get_feed_markup_finished reads the raw reply body rather than a JSON object.
 */
#include "api/ApiParse.h"
#include "api/FeedCallRecords.h"
#include "api/JsonRead.h"
#include "api/UserRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

bool Holvikapi::get_feed_summary(const get_feed_summary_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_summary", 1000);
    ApiCall call("Holvikapi::get_feed_summary", ApiServer::Edge);
    // mode is sent as 1 or 0 in the segment after the feed id.
    call.path = QStringLiteral("/%1/feed/summary/%2/%3").arg(Version()).arg(arg.feed).arg(arg.mode ? 1 : 0);
    return IssueCall<get_feed_summary_Ret>(call, arg, context, callback, &Holvikapi::get_feed_summary_finished);
}

void Holvikapi::get_feed_summary_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_summary_finished", 1000);
    ApiParse<get_feed_summary_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_summary_finished"), {200}, &Holvikapi::get_feed_summary)) {
        // Each field comes from the key of the same name in the reply object, read only after
        // Check has passed.
        const QJsonObject& object = parse.Object();
        get_feed_summary_Ret* result = parse.Result();
        result->user = JsonRead::U64(object.value(QLatin1String("user")));
        result->type = JsonRead::Int(object.value(QLatin1String("type")));
        result->push = JsonRead::EqualsOne(object.value(QLatin1String("push")));
        result->len = JsonRead::U32(object.value(QLatin1String("len")));
        result->content = JsonRead::Text(object.value(QLatin1String("content")));
        // cut is derived only after both content and len have been read.
        result->cut = JsonRead::IsCut(result->content, result->len);
        result->watch = JsonRead::EqualsOne(object.value(QLatin1String("watch")));
        result->feedgroup = JsonRead::U64(object.value(QLatin1String("feedgroup")));
        result->groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
        result->team = JsonRead::U64(object.value(QLatin1String("team")));
        result->created = JsonRead::U64(object.value(QLatin1String("created")));
    }
    parse.Finish();
}

bool Holvikapi::get_feed_markup(const get_feed_markup_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_markup", 1000);
    ApiCall call("Holvikapi::get_feed_markup", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feed/markup/%2").arg(Version()).arg(arg.feed);
    return IssueCall<get_feed_markup_Ret>(call, arg, context, callback, &Holvikapi::get_feed_markup_finished);
}

void Holvikapi::get_feed_markup_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_markup_finished", 1000);
    ApiParse<get_feed_markup_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_markup_finished"), {200}, &Holvikapi::get_feed_markup)) {
        get_feed_markup_Ret* result = parse.Result();
        // The reply body is kept as UTF-8 text and is not parsed as JSON.
        result->body = QString::fromUtf8(parse.Body());
        // An empty body, even after an accepted 200, overrides http_result with -1, so that reply
        // is not reported with its 200 code.
        if (result->body.isEmpty())
            result->http_result = -1;
    }
    parse.Finish();
}

bool Holvikapi::get_feed_search(const get_feed_search_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feed_search", 1000);
    ApiCall call("Holvikapi::get_feed_search", ApiServer::Edge);
    // The template ends in a slash, so the percent-encoded query becomes the last path segment.
    // toPercentEncoding also encodes '/', '?' and '&', so text such as a/b?c stays one segment and
    // cannot alter the path or the query string. An empty query leaves the path ending in the
    // slash.
    call.path = QStringLiteral("/%1/feed/search/%2/%3/%4/")
                    .arg(Version())
                    .arg(arg.team)
                    .arg(arg.limit)
                    .arg(arg.base) +
                QString::fromLatin1(QUrl::toPercentEncoding(arg.query));
    QStringList query;
    // group and user are optional filters, where 0 means none. Group 3 and user 8 add
    // ?group=3&user=8; user 8 alone adds ?user=8; neither adds no '?' at all.
    if (arg.group != 0)
        query << QStringLiteral("group=%1").arg(arg.group);
    if (arg.user != 0)
        query << QStringLiteral("user=%1").arg(arg.user);
    if (!query.isEmpty())
        call.path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return IssueCall<get_feed_search_Ret>(call, arg, context, callback, &Holvikapi::get_feed_search_finished);
}

void Holvikapi::get_feed_search_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feed_search_finished", 1000);
    ApiParse<get_feed_search_Ret> parse(api, reply, apiReply);
    // result is fetched before the loop because every hit copies the team from the argument stored
    // in it.
    get_feed_search_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_feed_search_finished"), {200}, &Holvikapi::get_feed_search)) {
        const QJsonArray list = parse.Object().value(QLatin1String("feeds")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject object = value.toObject();
            feed_search_info hit;
            hit.team = result->arg.team;  // hits do not repeat the team asked for
            hit.feedgroup = JsonRead::U64(object.value(QLatin1String("feedgroup")));
            hit.groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
            hit.feed = JsonRead::U64(object.value(QLatin1String("feed")));
            hit.user = JsonRead::U64(object.value(QLatin1String("user")));
            hit.len = JsonRead::U32(object.value(QLatin1String("len")));
            hit.content = JsonRead::Text(object.value(QLatin1String("content")));
            hit.cut = JsonRead::IsCut(hit.content, hit.len);
            hit.created = JsonRead::U64(object.value(QLatin1String("created")));
            result->feeds.append(hit);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_tag_feeds(const get_tag_feeds_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_tag_feeds", 1000);
    ApiCall call("Holvikapi::get_tag_feeds", ApiServer::Edge);
    // The path segments after the version are team, limit, base and feed, in that order.
    call.path = QStringLiteral("/%1/tag/feeds/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.team)
                    .arg(arg.limit)
                    .arg(arg.base)
                    .arg(arg.feed);
    return IssueCall<get_tag_feeds_Ret>(call, arg, context, callback, &Holvikapi::get_tag_feeds_finished);
}

void Holvikapi::get_tag_feeds_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_tag_feeds_finished", 1000);
    ApiParse<get_tag_feeds_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_tag_feeds_finished"), {200}, &Holvikapi::get_tag_feeds)) {
        const QJsonArray list = parse.Object().value(QLatin1String("feeds")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject object = value.toObject();
            tag_feed_info hit;
            // A missing group reads as 0, like every id of a reply.
            hit.feedgroup = JsonRead::U64(object.value(QLatin1String("feedgroup")));
            hit.groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
            hit.feed = JsonRead::U64(object.value(QLatin1String("feed")));
            hit.user = JsonRead::U64(object.value(QLatin1String("user")));
            hit.len = JsonRead::Int(object.value(QLatin1String("len")));
            hit.content = JsonRead::Text(object.value(QLatin1String("content")));
            hit.cut = JsonRead::IsCut(hit.content, hit.len);
            // Each hit is appended to the result in the order of the reply array.
            parse.Result()->feeds.append(hit);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_news(const get_news_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_news", 1000);
    ApiCall call("Holvikapi::get_news", ApiServer::Edge);
    // kinds is cast to quint32, so the path segment carries its unsigned decimal value.
    call.path = QStringLiteral("/%1/news/%2").arg(Version()).arg(quint32(arg.kinds));
    return IssueCall<get_news_Ret>(call, arg, context, callback, &Holvikapi::get_news_finished);
}

void Holvikapi::get_news_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_news_finished", 1000);
    ApiParse<get_news_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_news_finished"), {200}, &Holvikapi::get_news)) {
        const QJsonObject& object = parse.Object();
        get_news_Ret* result = parse.Result();
        // Counters come as numbers or as strings of digits.
        result->newsgroup = int(JsonRead::U32(object.value(QLatin1String("newsgroup"))));
        result->chat = int(JsonRead::U32(object.value(QLatin1String("chat"))));
        result->informfeed = int(JsonRead::U32(object.value(QLatin1String("informfeed"))));
        result->informwatch = int(JsonRead::U32(object.value(QLatin1String("informwatch"))));
        result->note = int(JsonRead::U32(object.value(QLatin1String("note"))));
    }
    parse.Finish();
}
