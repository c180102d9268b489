// Server discovery (the dispatcher) and the base settings of the edge and event servers.

#include "api/ApiParse.h"
#include "api/JsonRead.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace {

const QString kFormContentType = QStringLiteral("application/x-www-form-urlencoded");

// A number or a string goes to JsonRead::U64. Anything else, including a missing key, null or an
// object, gives 0.
quint64 ToId(const QJsonValue& value)
{
    return value.isDouble() || value.isString() ? JsonRead::U64(value) : 0;
}

// Only a JSON number is read. A missing key or a number sent as a string, such as "150", gives the
// fallback.
int ToInt(const QJsonValue& value, int fallback)
{
    return value.isDouble() ? JsonRead::Int(value) : fallback;
}

// Fills one of the group's four server slots, chosen by server_type. An entry with any other type
// is dropped, and a later entry of the same type overwrites the earlier one.
void ReadServer(const QJsonObject& entry, server_group_info& group)
{
    const QString type = entry.value(QLatin1String("server_type")).toString();
    server_info* target = nullptr;
    if (type == QLatin1String("auth"))
        target = &group.auth;
    else if (type == QLatin1String("edge"))
        target = &group.edge;
    else if (type == QLatin1String("event"))
        target = &group.event;
    else if (type == QLatin1String("file"))
        target = &group.file;
    if (!target)
        return;
    QString url = entry.value(QLatin1String("server_url")).toString();
    // Scheme prefixes in any letter case.
    if (url.contains(QLatin1String("https://"), Qt::CaseInsensitive)) {
        target->scheme = 2;
        // Every occurrence is removed, not only the leading one.
        url.remove(QStringLiteral("https://"), Qt::CaseInsensitive);
    } else {
        target->scheme = 1;
        url.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    }
    target->host = url;
    target->version = entry.value(QLatin1String("server_version")).toString();
    target->type = type;
}

}  // namespace

bool Holvikapi::get_server(const get_server_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_server", 1000);
    // Without a dispatcher host this returns false before IssueCall, so no request goes out.
    if (ServerOf(ApiServer::Dispatcher).host.isEmpty())
        return false;
    ApiCall call("Holvikapi::get_server", ApiServer::Dispatcher);
    call.path = QStringLiteral("/%1/server").arg(Version());
    // The email is optional. It is percent-encoded so that '+' and '@' survive; "a+b@c" becomes
    // "a%2Bb%40c".
    if (!arg.email.isEmpty())
        call.path += QStringLiteral("?email=") + QString::fromLatin1(QUrl::toPercentEncoding(arg.email));
    call.contentType = kFormContentType;
    // The dispatcher call neither needs nor sends a token.
    call.needsToken = false;
    call.sendsToken = false;
    return IssueCall<get_server_Ret>(call, arg, context, callback, &Holvikapi::get_server_finished);
}

void Holvikapi::get_server_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_server_finished", 1000);
    ApiParse<get_server_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_server_finished"), {200}, &Holvikapi::get_server)) {
        get_server_Ret* ret = parse.Result();
        const QJsonArray groups = parse.Document().array();  // not an array: no groups
        for (const QJsonValue& value : groups) {
            // Each element becomes one group, even one that is not an object: it reads as an empty
            // object and leaves a group with id 0 and empty texts.
            const QJsonObject object = value.toObject();
            server_group_info group;
            group.group_idx = ToId(object.value(QLatin1String("group_idx")));
            // The service name is fixed here and not taken from the reply.
            group.service_name = QStringLiteral("Holvik");
            // The email comes from the request, so every group carries the email that was asked
            // with, or an empty one if none was given.
            group.email = ret->arg.email;
            group.check_start_date = object.value(QLatin1String("check_start_date")).toString();
            group.check_end_date = object.value(QLatin1String("check_end_date")).toString();
            group.check_message = object.value(QLatin1String("check_message")).toString();
            const QJsonArray servers = object.value(QLatin1String("servers")).toArray();
            // Servers are read in order, so the last entry of a given type wins.
            for (const QJsonValue& server : servers)
                ReadServer(server.toObject(), group);
            ret->groups.append(group);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_edge_base(const get_edge_base_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_edge_base", 1000);
    ApiCall call("Holvikapi::get_edge_base", ApiServer::Edge);
    call.sendsToken = false;
    return IssueCall<get_edge_base_Ret>(call, arg, context, callback, &Holvikapi::get_edge_base_finished);
}

void Holvikapi::get_edge_base_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_edge_base_finished", 1000);
    ApiParse<get_edge_base_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_edge_base_finished"), {200}, &Holvikapi::get_edge_base)) {
        get_edge_base_Ret* ret = parse.Result();
        const QJsonObject& object = parse.Object();
        ret->version = object.value(QLatin1String("version")).toString();
        ret->room_name_usercount = ToInt(object.value(QLatin1String("room_name_usercount")), 0);
        // Defaults are used when a key is missing or not a number: 0 for the name count, 200 for
        // the room maximum, and -1 for the note and feed-group maximums.
        ret->room_max_usercount = ToInt(object.value(QLatin1String("room_max_usercount")), 200);
        ret->note_max_usercount = ToInt(object.value(QLatin1String("note_max_usercount")), -1);
        ret->feed_group_max_usercount = ToInt(object.value(QLatin1String("feed_group_max_usercount")), -1);
    }
    parse.Finish();
}

bool Holvikapi::get_event_base(const get_event_base_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_event_base", 1000);
    ApiCall call("Holvikapi::get_event_base", ApiServer::Event);
    call.sendsToken = false;
    return IssueCall<get_event_base_Ret>(call, arg, context, callback, &Holvikapi::get_event_base_finished);
}

void Holvikapi::get_event_base_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_event_base_finished", 1000);
    ApiParse<get_event_base_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_event_base_finished"), {200}, &Holvikapi::get_event_base)) {
        get_event_base_Ret* ret = parse.Result();
        const QJsonObject& object = parse.Object();
        ret->version = object.value(QLatin1String("version")).toString();
        ret->lp_idle_time = ToInt(object.value(QLatin1String("lp_idle_time")), 0);
        ret->lp_wait_timeout = ToInt(object.value(QLatin1String("lp_wait_timeout")), 0);
        // The wait timeout goes on with 10 added, so 30 becomes 40. A timeout of 0 stays 0 instead
        // of becoming 10.
        SetEventTimings(ret->lp_idle_time, ret->lp_wait_timeout != 0 ? ret->lp_wait_timeout + 10 : 0);
    }
    parse.Finish();
}
