/*
 * Lists, deletes and resets inform feed notifications. Each request method builds an ApiCall for
 * the Edge server on a versioned path and passes it to IssueCall with its matching _finished
 * handler. Each handler wraps the reply in ApiParse and calls Check with the status codes it
 * accepts and the method that issued the call. It reads JSON only when Check returns true and ends
 * with Finish. ReadNoti turns one element of the notis array into the noti_info that
 * get_inform_feeds_finished collects.
 */
#include "api/ApiParse.h"
#include "api/JsonRead.h"
#include "api/NotiRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

#include <algorithm>

namespace
{
// Takes each field from the key of the same name in the element. cut is computed only after
// content and len are read, because IsCut needs both.
noti_info ReadNoti(const QJsonObject& object)
{
    noti_info noti;
    noti.team = JsonRead::U64(object.value(QLatin1String("team")));
    noti.feedgroup = JsonRead::U64(object.value(QLatin1String("feedgroup")));
    noti.groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
    noti.noti = JsonRead::U64(object.value(QLatin1String("noti")));
    // Unknown types stay listed with -1.
    noti.type = NotiTypeFromText(JsonRead::Text(object.value(QLatin1String("type"))));
    noti.status = JsonRead::Int(object.value(QLatin1String("status")));
    noti.user = JsonRead::U64(object.value(QLatin1String("user")));
    noti.len = JsonRead::Int(object.value(QLatin1String("len")));
    noti.content = JsonRead::Text(object.value(QLatin1String("content")));
    noti.cut = JsonRead::IsCut(noti.content, noti.len);
    noti.joincount = JsonRead::Int(object.value(QLatin1String("joincount")));
    noti.push = JsonRead::EqualsOne(object.value(QLatin1String("push")));
    noti.feed = JsonRead::U64(object.value(QLatin1String("feed")));
    noti.feeduser = JsonRead::U64(object.value(QLatin1String("feeduser")));
    noti.reply = JsonRead::U64(object.value(QLatin1String("reply")));
    noti.parent = JsonRead::U64(object.value(QLatin1String("parent")));
    noti.replyuser = JsonRead::U64(object.value(QLatin1String("replyuser")));
    noti.created = JsonRead::U64(object.value(QLatin1String("created")));
    return noti;
}
}  // namespace

bool Holvikapi::get_inform_feeds(const get_inform_feeds_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_inform_feeds", 1000);
    ApiCall call("Holvikapi::get_inform_feeds", ApiServer::Edge);
    // After the version come the watch_list flag as 1 or 0, then limit, direction and base. For
    // example, watch_list true, limit 20, direction 2 and base 500 give /inform/feeds/1/20/2/500.
    call.path = QStringLiteral("/%1/inform/feeds/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.watch_list ? 1 : 0)
                    .arg(arg.limit)
                    .arg(arg.direction)
                    .arg(arg.base);
    return IssueCall<get_inform_feeds_Ret>(call, arg, context, callback, &Holvikapi::get_inform_feeds_finished);
}

void Holvikapi::get_inform_feeds_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_inform_feeds_finished", 1000);
    ApiParse<get_inform_feeds_Ret> parse(api, reply, apiReply);
    get_inform_feeds_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_inform_feeds_finished"), {200}, &Holvikapi::get_inform_feeds)) {
        const QJsonArray list = parse.Object().value(QLatin1String("notis")).toArray();
        // Reserves one slot per array element. Every element becomes a noti_info, since toObject
        // on a non-object value yields an empty object that ReadNoti still reads.
        result->notis.reserve(list.size());
        for (const QJsonValue& value : list)
            result->notis.append(ReadNoti(value.toObject()));
        // Newer than the anchor: the service lists them newest first, the caller appends in order.
        if (result->arg.direction == 2) {
            // Sorts ascending by noti id, so 9, 7, 5 as received becomes 5, 7, 9. Any other
            // direction keeps the order of the reply.
            std::sort(result->notis.begin(), result->notis.end(),
                      [](const noti_info& a, const noti_info& b) { return a.noti < b.noti; });
        }
    }
    parse.Finish();
}

bool Holvikapi::delete_inform_feeds(const delete_inform_feeds_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_inform_feeds", 1000);
    ApiCall call("Holvikapi::delete_inform_feeds", ApiServer::Edge);
    call.verb = "DELETE";
    // The notification id is the last path segment, placed after the watch_list flag written as 1
    // or 0.
    call.path = QStringLiteral("/%1/inform/feeds/%2/%3").arg(Version()).arg(arg.watch_list ? 1 : 0).arg(arg.noti);
    // A read of -1 adds no query. Any other value is appended, so 0 gives ?read=0.
    if (arg.read != -1)
        call.path += QStringLiteral("?read=%1").arg(arg.read);
    return IssueCall<delete_inform_feeds_Ret>(call, arg, context, callback,
                                              &Holvikapi::delete_inform_feeds_finished);
}

void Holvikapi::delete_inform_feeds_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_inform_feeds_finished", 1000);
    ApiParse<delete_inform_feeds_Ret> parse(api, reply, apiReply);
    // Success is a 204 and the result record gets no fields, so only the status is checked.
    parse.Check(QStringLiteral("Holvikapi::delete_inform_feeds_finished"), {204}, &Holvikapi::delete_inform_feeds);
    parse.Finish();
}

bool Holvikapi::put_inform_feed_reset(const put_inform_feed_reset_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_inform_feed_reset", 1000);
    ApiCall call("Holvikapi::put_inform_feed_reset", ApiServer::Edge);
    call.verb = "PUT";
    // Only the notification id goes into the path, and no body is set for this PUT.
    call.path = QStringLiteral("/%1/inform/feed/reset/%2").arg(Version()).arg(arg.noti);
    return IssueCall<put_inform_feed_reset_Ret>(call, arg, context, callback,
                                                &Holvikapi::put_inform_feed_reset_finished);
}

void Holvikapi::put_inform_feed_reset_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_inform_feed_reset_finished", 1000);
    ApiParse<put_inform_feed_reset_Ret> parse(api, reply, apiReply);
    parse.Check(QStringLiteral("Holvikapi::put_inform_feed_reset_finished"), {204},
                &Holvikapi::put_inform_feed_reset);
    parse.Finish();
}
