// Room calls of the message family (edge server).

#include "api/ApiParse.h"
#include "api/FileJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/MessageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QUrl>

// Maps 0, 1 and 2 to "active", "inactive" and "all". Any other value gives an empty string, which
// get_rooms and get_message_search take as "no filter".
QString Holvikapi::RoomSelectionText(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("active");
    case 1:
        return QStringLiteral("inactive");
    case 2:
        return QStringLiteral("all");
    default:
        return QString();
    }
}

// Fills every field except out.room. Callers set the room id first, because the file record copies
// out.room.
void Holvikapi::ReadRoom(const QJsonObject& object, room_info& out)
{
    out.team = JsonRead::U64(object.value(QLatin1String("team")));
    out.roomtype = JsonRead::Int(object.value(QLatin1String("roomtype")));
    out.state = JsonRead::Int(object.value(QLatin1String("state")));
    // alert becomes 1 only when EqualsOne holds; any other value, or none, gives 0.
    out.alert = JsonRead::EqualsOne(object.value(QLatin1String("alert"))) ? 1 : 0;
    out.name = JsonRead::Text(object.value(QLatin1String("name")));
    out.msgtype = JsonRead::Int(object.value(QLatin1String("msgtype")));
    out.msg = JsonRead::U64(object.value(QLatin1String("msg")));
    out.user = JsonRead::U64(object.value(QLatin1String("user")));
    out.len = JsonRead::Int(object.value(QLatin1String("len")));
    out.content = JsonRead::Text(object.value(QLatin1String("content")));
    // Computed after content and len are both read.
    out.cut = JsonRead::IsCut(out.content, out.len);
    out.newcount = JsonRead::Int(object.value(QLatin1String("newcount")));
    out.newmsg = JsonRead::U64(object.value(QLatin1String("newmsg")));
    out.users = JsonRead::U64Array(object.value(QLatin1String("users")));
    out.created = JsonRead::U64(object.value(QLatin1String("created")));
    const QJsonObject file = object.value(QLatin1String("file")).toObject();
    // A missing or empty "file" object leaves out.file untouched.
    if (!file.isEmpty()) {
        out.file.msg = out.msg;
        out.file.room = out.room;
        FileJson::Read(file, out.file, FileJson::Owner);
    }
}

bool Holvikapi::get_rooms(const get_rooms_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_rooms", 1000);
    ApiCall call("Holvikapi::get_rooms", ApiServer::Edge);
    // Example: team 0 with type 5 gives "/<version>/rooms". Team 7 with type 1 gives
    // "/<version>/rooms/7?type=inactive".
    call.path = QStringLiteral("/%1/rooms").arg(Version());
    if (arg.team != 0)
        call.path += QStringLiteral("/%1").arg(arg.team);
    const QString type = RoomSelectionText(arg.type);
    if (!type.isEmpty())
        call.path += QStringLiteral("?type=") + type;
    return IssueCall<get_rooms_Ret>(call, arg, context, callback, &Holvikapi::get_rooms_finished);
}

void Holvikapi::get_rooms_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_rooms_finished", 1000);
    ApiParse<get_rooms_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_rooms_finished"), {200}, &Holvikapi::get_rooms)) {
        for (const QJsonValue& element : parse.Object().value(QLatin1String("rooms")).toArray()) {
            const QJsonObject object = element.toObject();
            room_info room;
            // Read before ReadRoom so that the file record picks up this room's id.
            room.room = JsonRead::U64(object.value(QLatin1String("room")));
            ReadRoom(object, room);
            parse.Result()->rooms.append(room);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_room(const get_room_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_room", 1000);
    if (arg.room == 0)
        return false;
    ApiCall call("Holvikapi::get_room", ApiServer::Edge);
    call.path = QStringLiteral("/%1/room/%2").arg(Version()).arg(arg.room);
    return IssueCall<get_room_Ret>(call, arg, context, callback, &Holvikapi::get_room_finished);
}

void Holvikapi::get_room_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_room_finished", 1000);
    ApiParse<get_room_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_room_finished"), {200}, &Holvikapi::get_room)) {
        get_room_Ret* result = parse.Result();
        // Set before ReadRoom, so the file record gets this id as well.
        result->room.room = result->arg.room;  // the requested room, whatever the reply names
        ReadRoom(parse.Object(), result->room);
    }
    parse.Finish();
}

namespace {

// {"users": ["7", "9"]}: ids as strings of digits, in the caller's order.
QJsonObject UsersBody(const QVector<quint64>& users)
{
    return QJsonObject{{QStringLiteral("users"), JsonWrite::IdTextArray(users)}};
}

}  // namespace

bool Holvikapi::post_room(const post_room_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_room", 1000);
    // Refused without a session, without users or with team 0, and then the callback never runs.
    if (!SessionExist() || arg.users.isEmpty() || arg.team == 0)
        return false;
    ApiCall call("Holvikapi::post_room", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/room/%2").arg(Version()).arg(arg.team);
    QJsonObject body = UsersBody(arg.users);
    // An empty name is not sent at all.
    if (!arg.name.isEmpty())
        body.insert(QStringLiteral("name"), arg.name);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<post_room_Ret>(call, arg, context, callback, &Holvikapi::post_room_finished);
}

void Holvikapi::post_room_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_room_finished", 1000);
    ApiParse<post_room_Ret> parse(api, reply, apiReply);
    // Taken before Check so that both the success branch and the failure branch can fill it.
    post_room_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::post_room_finished"), {200}, &Holvikapi::post_room)) {
        result->room = JsonRead::U64(parse.Object().value(QLatin1String("room")));
    } else if (!parse.Reissued()) {
        ReadUserLimits(parse.Object(), result->http_result, result->max_users, result->invalid_users);
    }
    parse.Finish();
}

bool Holvikapi::post_room_join(const post_room_join_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_room_join", 1000);
    // Only the session and a non-empty user list are checked; room 0 is not refused here.
    if (!SessionExist() || arg.users.isEmpty())
        return false;
    ApiCall call("Holvikapi::post_room_join", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/room/join/%2").arg(Version()).arg(arg.room);
    call.body = JsonWrite::Serialize(UsersBody(arg.users));
    return IssueCall<post_room_join_Ret>(call, arg, context, callback, &Holvikapi::post_room_join_finished);
}

void Holvikapi::post_room_join_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_room_join_finished", 1000);
    ApiParse<post_room_join_Ret> parse(api, reply, apiReply);
    post_room_join_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::post_room_join_finished"), {200}, &Holvikapi::post_room_join)) {
        result->room = JsonRead::U64(parse.Object().value(QLatin1String("room")));
    } else if (!parse.Reissued()) {
        ReadUserLimits(parse.Object(), result->http_result, result->max_users, result->invalid_users);
    }
    parse.Finish();
}

bool Holvikapi::put_room(const put_room_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_room", 1000);
    // Refused without a session or with room 0.
    if (!SessionExist() || arg.room == 0)
        return false;
    ApiCall call("Holvikapi::put_room", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/room/%2").arg(Version()).arg(arg.room);
    QJsonObject body;
    // A null name is left out, but an empty non-null name is sent as "".
    if (!arg.name.isNull())
        body.insert(QStringLiteral("name"), arg.name);
    // -1 leaves alert out; any other value, 0 included, is sent.
    if (arg.alert != -1)
        body.insert(QStringLiteral("alert"), arg.alert);
    // When neither field is given, the PUT goes out with no body.
    if (!body.isEmpty())
        call.body = JsonWrite::Serialize(body);
    return IssueCall<put_room_Ret>(call, arg, context, callback, &Holvikapi::put_room_finished);
}

void Holvikapi::put_room_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_room_finished", 1000);
    ApiParse<put_room_Ret> parse(api, reply, apiReply);
    // Only 204 counts as success.
    parse.Check(QStringLiteral("Holvikapi::put_room_finished"), {204}, &Holvikapi::put_room);
    parse.Finish();
}

bool Holvikapi::delete_room(const delete_room_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_room", 1000);
    ApiCall call("Holvikapi::delete_room", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/room/%2").arg(Version()).arg(arg.room);
    // Encoded once and used by both forms below, so spaces and slashes in the name cannot split
    // the path.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(arg.name));
    // use_query sends the name and the flag as query parameters; otherwise they are sent as path
    // segments.
    if (arg.use_query) {
        QStringList query;
        if (!name.isEmpty())
            query << QStringLiteral("name=") + name;
        // A zero flag is left out.
        if (arg.delete_flag != 0)
            query << QStringLiteral("delete=%1").arg(arg.delete_flag);
        if (!query.isEmpty())
            call.path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    } else {
        // An empty name leaves its segment out: "//" would be a different path. So do "." and
        // "..": the URL layer would read them (even encoded) as dot segments and call another path.
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            call.path += QLatin1Char('/') + name;
        // Example: room 5, name "a b" and flag 1 give "/<version>/room/5/a%20b/1". With an empty
        // name the same flag gives "/<version>/room/5/1".
        if (arg.delete_flag != 0)
            call.path += QStringLiteral("/%1").arg(arg.delete_flag);
    }
    return IssueCall<delete_room_Ret>(call, arg, context, callback, &Holvikapi::delete_room_finished);
}

void Holvikapi::delete_room_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_room_finished", 1000);
    ApiParse<delete_room_Ret> parse(api, reply, apiReply);
    // Only 204 counts as success; nothing is read from the body.
    parse.Check(QStringLiteral("Holvikapi::delete_room_finished"), {204}, &Holvikapi::delete_room);
    parse.Finish();
}
