// The signed-in user's own settings (the note alert, bookmark folders, the chosen status per team)
// and the presence of colleagues.

#include "api/ApiParse.h"
#include "api/HolvikapiUserJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/TeamRecords.h"
#include "base/Log.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

using UserJson::Key;
using UserJson::Text;

namespace {


// user id -> presence text; a key that is not a number stands for 0.
QMap<quint64, QString> ReadPresence(const QJsonObject& object)
{
    // Example: {"12":"online","abc":"away"} gives {12:"online", 0:"away"}. QMap::insert
    // overwrites, so several unparsable keys, or one alongside "0", collapse into the single entry
    // at 0, and the later one in iteration order wins.
    QMap<quint64, QString> presence;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        bool ok = false;
        const quint64 user = it.key().toULongLong(&ok);
        presence.insert(ok ? user : 0, JsonRead::Text(it.value()));
    }
    return presence;
}

}  // namespace

bool Holvikapi::get_user_alert(const get_user_alert_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_user_alert", 1000);
    // Unlike the bookmark and presence calls, which go to the Auth server, the alert calls use the
    // Edge server and a versioned path.
    ApiCall call("Holvikapi::get_user_alert", ApiServer::Edge);
    call.path = QStringLiteral("/%1/user/alert").arg(Version());
    call.contentType = JsonContentType();
    return IssueCall<get_user_alert_Ret>(call, arg, context, callback, &Holvikapi::get_user_alert_finished);
}

void Holvikapi::get_user_alert_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_user_alert_finished", 1000);
    ApiParse<get_user_alert_Ret> parse(api, reply, apiReply);
    // Note is set only when the reply has a non-empty "alert" object; otherwise, as on 204, it
    // keeps the value the result was constructed with.
    if (parse.Check(QStringLiteral("Holvikapi::get_user_alert_finished"), {200, 204}, &Holvikapi::get_user_alert)) {
        const QJsonObject alert = Key(parse.Object(), "alert").toObject();
        if (!alert.isEmpty())
            parse.Result()->note = JsonRead::EqualsOne(Key(alert, "note"));
    }
    parse.Finish();
}

bool Holvikapi::put_user_alert(const put_user_alert_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user_alert", 1000);
    QJsonObject alert;
    alert.insert(QStringLiteral("note"), arg.note ? 1 : 0);  // a number, never a boolean
    QJsonObject body;
    // Nested under "alert", the same shape that get_user_alert_finished reads back.
    body.insert(QStringLiteral("alert"), alert);
    ApiCall call("Holvikapi::put_user_alert", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/user/alert").arg(Version());
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_user_alert_Ret>(call, arg, context, callback, &Holvikapi::put_user_alert_finished);
}

void Holvikapi::put_user_alert_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_alert_finished", 1000);
    ApiParse<put_user_alert_Ret> parse(api, reply, apiReply);
    // No data is read back; accepting 204 lets an empty reply count as success.
    parse.Check(QStringLiteral("Holvikapi::put_user_alert_finished"), {200, 204}, &Holvikapi::put_user_alert);
    parse.Finish();
}

bool Holvikapi::get_user_bookmark(const get_user_bookmark_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_user_bookmark", 1000);
    ApiCall call("Holvikapi::get_user_bookmark", ApiServer::Auth);
    call.path = QStringLiteral("/%1/user/bookmark").arg(Version());
    call.contentType = JsonContentType();
    return IssueCall<get_user_bookmark_Ret>(call, arg, context, callback, &Holvikapi::get_user_bookmark_finished);
}

void Holvikapi::get_user_bookmark_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_user_bookmark_finished", 1000);
    ApiParse<get_user_bookmark_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_user_bookmark_finished"), {200, 204},
                    &Holvikapi::get_user_bookmark)) {
        // Reads the top-level document as an array; if the document is not an array,
        // QJsonDocument::array gives an empty one and folders ends up empty.
        parse.Result()->folders = UserJson::ParseBookmarks(parse.Document().array());
    }
    parse.Finish();
}

bool Holvikapi::put_user_bookmark(const put_user_bookmark_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user_bookmark", 1000);
    // Folders are sent in the order of arg.folders, each with its users in order, and the whole
    // list replaces what the service holds.
    QJsonArray body;
    for (const bookmark_folder_info& folder : arg.folders) {
        QJsonObject object;
        object.insert(QStringLiteral("path"), folder.path);
        QJsonArray users;
        for (const bookmark_user_info& user : folder.users) {
            QJsonObject entry;
            entry.insert(QStringLiteral("team_idx"), JsonWrite::Id(user.team_idx));
            entry.insert(QStringLiteral("user_idx"), JsonWrite::Id(user.user_idx));
            entry.insert(QStringLiteral("memo"), user.memo);
            users.append(entry);
        }
        // The service takes an empty folder as null, not as an empty list.
        object.insert(QStringLiteral("users"), users.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(users));
        body.append(object);
    }
    ApiCall call("Holvikapi::put_user_bookmark", ApiServer::Auth);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/user/bookmark").arg(Version());
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_user_bookmark_Ret>(call, arg, context, callback, &Holvikapi::put_user_bookmark_finished);
}

void Holvikapi::put_user_bookmark_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_bookmark_finished", 1000);
    ApiParse<put_user_bookmark_Ret> parse(api, reply, apiReply);
    parse.Check(QStringLiteral("Holvikapi::put_user_bookmark_finished"), {200, 204}, &Holvikapi::put_user_bookmark);
    parse.Finish();
}

bool Holvikapi::get_user_pcstatus_team(const get_user_pcstatus_team_Arg& arg, void* context,
                                       ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_user_pcstatus_team", 1000);
    // An empty list returns false before any request is built, so the query never carries an empty
    // users value.
    if (arg.users.isEmpty())
        return false;
    QStringList users;
    users.reserve(arg.users.size());
    for (quint64 user : arg.users)
        users.append(QString::number(user));
    ApiCall call("Holvikapi::get_user_pcstatus_team", ApiServer::Auth);
    // The comma-joined ids are percent-encoded, commas included. Example: team 4 and users [12,
    // 34] give /v1/user/pcstatus/team/4?users=12%2C34.
    call.path = QStringLiteral("/v1/user/pcstatus/team/%1?users=").arg(arg.team) +
                QString::fromLatin1(QUrl::toPercentEncoding(users.join(QLatin1Char(','))));
    call.contentType = JsonContentType();
    return IssueCall<get_user_pcstatus_team_Ret>(call, arg, context, callback,
                                                 &Holvikapi::get_user_pcstatus_team_finished);
}

void Holvikapi::get_user_pcstatus_team_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_user_pcstatus_team_finished", 1000);
    ApiParse<get_user_pcstatus_team_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_user_pcstatus_team_finished"), {200, 204},
                    &Holvikapi::get_user_pcstatus_team)) {
        get_user_pcstatus_team_Ret* ret = parse.Result();
        const QJsonObject& object = parse.Object();
        ret->team_index = JsonRead::U64(Key(object, "team_index"));
        ret->time = JsonRead::U64(Key(object, "time"));
        // Desktop and mobile presence are read into separate maps by the same reader; a missing or
        // non-object key gives an empty map.
        ret->users = ReadPresence(Key(object, "users").toObject());
        ret->users_mobile = ReadPresence(Key(object, "users_mobile").toObject());
    }
    parse.Finish();
}

bool Holvikapi::put_user_pcstatus(const put_user_pcstatus_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user_pcstatus", 1000);
    ApiCall call("Holvikapi::put_user_pcstatus", ApiServer::Auth);
    call.verb = "PUT";
    // The pc text is percent-encoded, so spaces or '&' in it cannot split the query.
    call.path = QStringLiteral("/v1/user/pcstatus?pc=") + QString::fromLatin1(QUrl::toPercentEncoding(arg.pc));
    call.contentType = JsonContentType();  // on an empty body, as the service expects
    return IssueCall<put_user_pcstatus_Ret>(call, arg, context, callback, &Holvikapi::put_user_pcstatus_finished);
}

void Holvikapi::put_user_pcstatus_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_pcstatus_finished", 1000);
    ApiParse<put_user_pcstatus_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::put_user_pcstatus_finished"), {200}, &Holvikapi::put_user_pcstatus))
        parse.Result()->success = parse.Body() == "true";
    parse.Finish();
}

bool Holvikapi::put_user_teams_userstatus(const put_user_teams_userstatus_Arg& arg, void* context,
                                          ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user_teams_userstatus", 1000);
    QJsonArray body;
    for (const user_teams_userstatus_info& status : arg.statuses) {
        // Entries with team 0 are skipped, so the sent array can be shorter than arg.statuses.
        if (status.team_index == 0)
            continue;
        QJsonObject object;
        object.insert(QStringLiteral("team_index"), JsonWrite::Id(status.team_index));
        // A negative index leaves the key out. Example: team 5, index -1 and a null memo send just
        // {"team_index":5}.
        if (status.user_status_index >= 0)
            object.insert(QStringLiteral("user_status_index"), JsonWrite::SignedId(status.user_status_index));
        // A memo never assigned is left out; an assigned empty one clears the memo.
        if (!status.memo.isNull())
            object.insert(QStringLiteral("memo"), status.memo);
        body.append(object);
    }
    ApiCall call("Holvikapi::put_user_teams_userstatus", ApiServer::Auth);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/user/teams/userstatus").arg(Version());
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_user_teams_userstatus_Ret>(call, arg, context, callback,
                                                    &Holvikapi::put_user_teams_userstatus_finished);
}

void Holvikapi::put_user_teams_userstatus_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_teams_userstatus_finished", 1000);
    ApiParse<put_user_teams_userstatus_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::put_user_teams_userstatus_finished"), {200, 204},
                    &Holvikapi::put_user_teams_userstatus)) {
        // The reply echoes statuses as a top-level array; entries whose team_index reads as 0 are
        // dropped, so the result lists only teams with an index.
        for (const QJsonValue& element : parse.Document().array()) {
            const QJsonObject object = element.toObject();
            user_teams_userstatus_info status;
            status.team_index = JsonRead::U64(Key(object, "team_index"));
            status.user_status_index = JsonRead::I64(Key(object, "user_status_index"));
            status.user_status = Text(object, "user_status");
            status.memo = Text(object, "memo");
            if (status.team_index != 0)
                parse.Result()->statuses.append(status);
        }
    }
    parse.Finish();
}
