// The relay of a direct file transfer: open, look up and close a relay connection (edge server).

#include "api/ApiParse.h"
#include "api/HolvikapiStorageQuery.h"
#include "api/JsonRead.h"
#include "api/StorageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

bool Holvikapi::post_relay(const post_relay_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_relay", 1000);
    // A zero team or user returns false at once, with no request and no callback.
    if (arg.team == 0 || arg.user == 0)
        return false;
    ApiCall call("Holvikapi::post_relay", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = QStringLiteral("application/x-www-form-urlencoded");
    // Both ids travel in the path. Nothing here sets a body, even though the call is a form POST.
    call.path = QStringLiteral("/%1/relay/%2/%3").arg(Version()).arg(arg.team).arg(arg.user);
    return IssueCall<post_relay_Ret>(call, arg, context, callback, &Holvikapi::post_relay_finished);
}

void Holvikapi::post_relay_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_relay_finished", 1000);
    ApiParse<post_relay_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::post_relay_finished"), {200}, &Holvikapi::post_relay)) {
        const QJsonObject& object = parse.Object();
        post_relay_Ret* result = parse.Result();
        // The key, host and both addresses are read only after a 200 passes Check.
        result->relaykey = JsonRead::Text(object.value(QLatin1String("relaykey")));
        result->relayhost = JsonRead::Text(object.value(QLatin1String("relayhost")));
        result->remoteip = JsonRead::Text(object.value(QLatin1String("remoteip")));
        result->clientip = JsonRead::Text(object.value(QLatin1String("clientip")));
        // When "others" is missing or not an array, toArray() gives an empty array and the list
        // stays empty. Each element adds one peer in reply order. An element that is not an object
        // becomes an empty object before its fields are read.
        for (const QJsonValue& element : object.value(QLatin1String("others")).toArray()) {
            const QJsonObject other = element.toObject();
            relay_peer_info peer;
            peer.remoteip = JsonRead::Text(other.value(QLatin1String("remoteip")));
            peer.clientip = JsonRead::Text(other.value(QLatin1String("clientip")));
            result->others.append(peer);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_relay_user(const get_relay_user_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_relay_user", 1000);
    ApiCall call("Holvikapi::get_relay_user", ApiServer::Edge);
    // The key comes from a peer: it stays one path segment.
    call.path = QStringLiteral("/%1/relay/user/").arg(Version()) + StorageQuery::Segment(arg.relaykey);
    return IssueCall<get_relay_user_Ret>(call, arg, context, callback, &Holvikapi::get_relay_user_finished);
}

void Holvikapi::get_relay_user_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_relay_user_finished", 1000);
    ApiParse<get_relay_user_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_relay_user_finished"), {200}, &Holvikapi::get_relay_user)) {
        const QJsonObject& object = parse.Object();
        get_relay_user_Ret* result = parse.Result();
        result->team = JsonRead::U64(object.value(QLatin1String("team")));
        result->user = JsonRead::U64(object.value(QLatin1String("user")));
        result->remoteip = JsonRead::Text(object.value(QLatin1String("remoteip")));
        result->clientip = JsonRead::Text(object.value(QLatin1String("clientip")));
        result->relayhost = JsonRead::Text(object.value(QLatin1String("relayhost")));
    }
    parse.Finish();
}

bool Holvikapi::delete_relay(const delete_relay_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_relay", 1000);
    ApiCall call("Holvikapi::delete_relay", ApiServer::Edge);
    call.verb = "DELETE";
    // The key is encoded as one segment, as in the lookup, so a "/" in it cannot reach another
    // path.
    call.path = QStringLiteral("/%1/relay/").arg(Version()) + StorageQuery::Segment(arg.relaykey);
    return IssueCall<delete_relay_Ret>(call, arg, context, callback, &Holvikapi::delete_relay_finished);
}

void Holvikapi::delete_relay_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_relay_finished", 1000);
    ApiParse<delete_relay_Ret> parse(api, reply, apiReply);
    // Only 204 is accepted, and no body is read. The result carries nothing beyond the outcome
    // Check records.
    parse.Check(QStringLiteral("Holvikapi::delete_relay_finished"), {204}, &Holvikapi::delete_relay);
    parse.Finish();
}
