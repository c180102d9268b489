// Message calls of the edge server (the sending queue is in HolvikapiMessageQueue.cpp).

#include "api/ApiParse.h"
#include "api/FileJson.h"
#include "api/JsonRead.h"
#include "api/MessageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>

#include <algorithm>

namespace {

// Builds one msg_info from an element of the "msgs" array. Team and room come from the request's
// arg, not from the JSON, so every message of a page carries the room that was asked for. The
// extras are read by ParseMessageExtras.
msg_info ReadMessage(const QJsonObject& object, const get_messages_Arg& arg)
{
    msg_info message;
    message.team = arg.team;
    message.room = arg.room;
    message.msg = JsonRead::U64(object.value(QLatin1String("msg")));
    message.user = JsonRead::U64(object.value(QLatin1String("user")));
    message.type = JsonRead::Int(object.value(QLatin1String("type")));
    // Only values of 6 and above are remapped, so 7 becomes 1 while a negative type is kept as it
    // is.
    if (message.type >= 6)
        message.type = 1;  // kinds this version does not know are shown as text
    message.len = JsonRead::U32(object.value(QLatin1String("len")));
    message.content = JsonRead::Text(object.value(QLatin1String("content")));
    // Needs both content and len, so it has to follow both reads.
    message.cut = JsonRead::IsCut(message.content, message.len);
    message.tagfeeds = JsonRead::Text(object.value(QLatin1String("tagfeeds")));
    message.created = JsonRead::U64(object.value(QLatin1String("created")));
    message.users = JsonRead::U64Array(object.value(QLatin1String("users")));
    const QJsonObject file = object.value(QLatin1String("file")).toObject();
    // A missing or non-object "file" leaves message.file untouched. Otherwise msg and room are set
    // first, and FileJson::Read then fills the rest from the JSON.
    if (!file.isEmpty()) {
        message.file.msg = message.msg;
        message.file.room = arg.room;
        FileJson::Read(file, message.file, FileJson::Owner);
    }
    Holvikapi::ParseMessageExtras(object, message.extras);
    return message;
}

}  // namespace

// ---- one message, a page, counts

bool Holvikapi::get_message(const get_message_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_message", 1000);
    ApiCall call("Holvikapi::get_message", ApiServer::Edge);
    // Example: room 5 and msg 9 give "/<version>/message/5/9" after the base URL of the edge
    // server.
    call.path = QStringLiteral("/%1/message/%2/%3").arg(Version()).arg(arg.room).arg(arg.msg);
    // Returns false when nothing was sent. A result object is built and tracked only when both a
    // context and a callback are given.
    return IssueCall<get_message_Ret>(call, arg, context, callback, &Holvikapi::get_message_finished);
}

// The body is kept as raw UTF-8 text rather than read as JSON fields.
void Holvikapi::get_message_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_message_finished", 1000);
    ApiParse<get_message_Ret> parse(api, reply, apiReply);
    // Only a 200 answer fills the body. The issuing method is passed to Check along with the
    // accepted codes.
    if (parse.Check(QStringLiteral("Holvikapi::get_message_finished"), {200}, &Holvikapi::get_message))
        parse.Result()->body = QString::fromUtf8(parse.Body());
    // Finish runs whether or not Check passed, so the caller hears about failures too.
    parse.Finish();
}

// The path holds room, limit, direction and base in that order. Example: room 5, limit 50,
// direction 2, base 100 give "/<version>/messages/5/50/2/100".
bool Holvikapi::get_messages(const get_messages_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_messages", 1000);
    ApiCall call("Holvikapi::get_messages", ApiServer::Edge);
    call.path = QStringLiteral("/%1/messages/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.room)
                    .arg(arg.limit)
                    .arg(arg.direction)
                    .arg(arg.base);
    // -1 means the parameter is left out, while 0 is still sent, as "?all=0".
    if (arg.all != -1)
        call.path += QStringLiteral("?all=%1").arg(arg.all);
    return IssueCall<get_messages_Ret>(call, arg, context, callback, &Holvikapi::get_messages_finished);
}

void Holvikapi::get_messages_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_messages_finished", 1000);
    ApiParse<get_messages_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_messages_finished"), {200}, &Holvikapi::get_messages)) {
        get_messages_Ret* result = parse.Result();
        // Each message is read with result->arg, the copy kept in the result, which supplies team
        // and room. A missing "msgs" gives an empty array and no messages.
        for (const QJsonValue& element : parse.Object().value(QLatin1String("msgs")).toArray())
            result->msgs.append(ReadMessage(element.toObject(), result->arg));
        // For direction 2 the page is sorted ascending by message id, so ids 30, 10, 20 become 10,
        // 20, 30. Other directions keep the server's order. std::sort is not stable, so equal ids
        // have no fixed order.
        if (result->arg.direction == 2) {
            std::sort(result->msgs.begin(), result->msgs.end(),
                      [](const msg_info& a, const msg_info& b) { return a.msg < b.msg; });
        }
    }
    parse.Finish();
}

bool Holvikapi::get_messages_count(const get_messages_count_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_messages_count", 1000);
    ApiCall call("Holvikapi::get_messages_count", ApiServer::Edge);
    // Example: room 5 and msg 9 give "/<version>/messages/count/5/9".
    call.path = QStringLiteral("/%1/messages/count/%2/%3").arg(Version()).arg(arg.room).arg(arg.msg);
    return IssueCall<get_messages_count_Ret>(call, arg, context, callback, &Holvikapi::get_messages_count_finished);
}

void Holvikapi::get_messages_count_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_messages_count_finished", 1000);
    ApiParse<get_messages_count_Ret> parse(api, reply, apiReply);
    // cnt is set only on a 200 answer and otherwise keeps its default.
    if (parse.Check(QStringLiteral("Holvikapi::get_messages_count_finished"), {200}, &Holvikapi::get_messages_count))
        parse.Result()->cnt = JsonRead::U32(parse.Object().value(QLatin1String("cnt")));
    parse.Finish();
}

bool Holvikapi::get_messages_status(const get_messages_status_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_messages_status", 1000);
    ApiCall call("Holvikapi::get_messages_status", ApiServer::Edge);
    // The bool mode travels as a path segment, "1" or "0".
    call.path = QStringLiteral("/%1/messages/status/%2/%3")
                    .arg(Version())
                    .arg(arg.room)
                    .arg(arg.mode ? QLatin1String("1") : QLatin1String("0"));
    return IssueCall<get_messages_status_Ret>(call, arg, context, callback,
                                              &Holvikapi::get_messages_status_finished);
}

void Holvikapi::get_messages_status_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_messages_status_finished", 1000);
    ApiParse<get_messages_status_Ret> parse(api, reply, apiReply);
    // 204 counts as success as well. An answer without a "counts" array leaves counts empty.
    if (parse.Check(QStringLiteral("Holvikapi::get_messages_status_finished"), {200, 204},
                    &Holvikapi::get_messages_status)) {
        // Each element becomes one msg_count_info, appended in the server's order.
        for (const QJsonValue& element : parse.Object().value(QLatin1String("counts")).toArray()) {
            const QJsonObject object = element.toObject();
            msg_count_info count;
            count.cnt = JsonRead::U32(object.value(QLatin1String("cnt")));
            count.msgstart = JsonRead::U64(object.value(QLatin1String("msgstart")));
            count.msgend = JsonRead::U64(object.value(QLatin1String("msgend")));
            parse.Result()->counts.append(count);
        }
    }
    parse.Finish();
}

// ---- deleting, bots, search

bool Holvikapi::delete_message(const delete_message_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_message", 1000);
    // A zero room or msg is refused before anything is sent. The call returns false and the
    // callback is never called.
    if (arg.room == 0 || arg.msg == 0)
        return false;
    ApiCall call("Holvikapi::delete_message", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/message/%2/%3").arg(Version()).arg(arg.room).arg(arg.msg);
    // -1 adds no segment. Example: kind 2 gives "/<version>/message/5/9/2".
    if (arg.kind != -1)
        call.path += QStringLiteral("/%1").arg(arg.kind);
    return IssueCall<delete_message_Ret>(call, arg, context, callback, &Holvikapi::delete_message_finished);
}

void Holvikapi::delete_message_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_message_finished", 1000);
    ApiParse<delete_message_Ret> parse(api, reply, apiReply);
    // Both 200 and 204 are accepted, and nothing is read from the body. The result of Check is not
    // needed because Finish reports either way.
    parse.Check(QStringLiteral("Holvikapi::delete_message_finished"), {200, 204}, &Holvikapi::delete_message);
    parse.Finish();
}

bool Holvikapi::post_message_bot_init(const post_message_bot_init_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_message_bot_init", 1000);
    ApiCall call("Holvikapi::post_message_bot_init", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    // Example: room 5 and user 7 give "/<version>/message/bot/init/5/7". No body is set.
    call.path = QStringLiteral("/%1/message/bot/init/%2/%3").arg(Version()).arg(arg.room).arg(arg.user);
    return IssueCall<post_message_bot_init_Ret>(call, arg, context, callback,
                                                &Holvikapi::post_message_bot_init_finished);
}

void Holvikapi::post_message_bot_init_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_message_bot_init_finished", 1000);
    ApiParse<post_message_bot_init_Ret> parse(api, reply, apiReply);
    parse.Check(QStringLiteral("Holvikapi::post_message_bot_init_finished"), {200, 204},
                &Holvikapi::post_message_bot_init);
    parse.Finish();
}

bool Holvikapi::get_message_search(const get_message_search_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_message_search", 1000);
    ApiCall call("Holvikapi::get_message_search", ApiServer::Edge);
    // The query is percent-encoded so that it stays one path segment. Example: "a/b c" becomes
    // "a%2Fb%20c".
    call.path = QStringLiteral("/%1/message/search/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.team)
                    .arg(arg.limit)
                    .arg(arg.base)
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(arg.query)));
    // The optional filters are joined with '&' in the order type, room, user. Example: type 2 and
    // room 5 with user 0 give "?type=all&room=5". A type that RoomSelectionText does not know
    // leaves its filter out.
    QStringList query;
    const QString type = RoomSelectionText(arg.type);
    if (!type.isEmpty())
        query << QStringLiteral("type=") + type;
    if (arg.room != 0)
        query << QStringLiteral("room=%1").arg(arg.room);
    if (arg.user != 0)
        query << QStringLiteral("user=%1").arg(arg.user);
    if (!query.isEmpty())
        call.path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return IssueCall<get_message_search_Ret>(call, arg, context, callback, &Holvikapi::get_message_search_finished);
}

void Holvikapi::get_message_search_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_message_search_finished", 1000);
    ApiParse<get_message_search_Ret> parse(api, reply, apiReply);
    // Only a 200 answer is read.
    if (parse.Check(QStringLiteral("Holvikapi::get_message_search_finished"), {200}, &Holvikapi::get_message_search)) {
        get_message_search_Ret* result = parse.Result();
        // Unlike ReadMessage, each hit takes its room from the JSON, because a search spans the
        // whole team; only the team comes from the arg.
        for (const QJsonValue& element : parse.Object().value(QLatin1String("msgs")).toArray()) {
            const QJsonObject object = element.toObject();
            msg_search_info hit;
            hit.team = result->arg.team;
            hit.room = JsonRead::U64(object.value(QLatin1String("room")));
            hit.type = JsonRead::Int(object.value(QLatin1String("type")));
            hit.state = JsonRead::Int(object.value(QLatin1String("state")));
            hit.name = JsonRead::Text(object.value(QLatin1String("name")));
            hit.msg = JsonRead::U64(object.value(QLatin1String("msg")));
            hit.user = JsonRead::U64(object.value(QLatin1String("user")));
            hit.len = JsonRead::U32(object.value(QLatin1String("len")));
            hit.content = JsonRead::Text(object.value(QLatin1String("content")));
            // Computed after both content and len are read.
            hit.cut = JsonRead::IsCut(hit.content, hit.len);
            hit.created = JsonRead::U64(object.value(QLatin1String("created")));
            result->msgs.append(hit);
        }
    }
    // Reports the result whether or not Check passed.
    parse.Finish();
}
