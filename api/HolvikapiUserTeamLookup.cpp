// A team's job titles, positions and user-status choices, and the candidates of an "@" mention.

#include "api/ApiParse.h"
#include "api/HolvikapiUserJson.h"
#include "api/JsonRead.h"
#include "api/TeamRecords.h"
#include "base/Log.h"

#include <QtCore/QUrl>

using UserJson::Key;
using UserJson::Text;

namespace {


// Job titles and positions: every element, also one that is not an object, gives a record.
template <class Info>
QVector<Info> ReadChoices(const QJsonArray& array)
{
    // Any Info with index, name and seq fields works here. The vector is reserved to the array
    // size because every element yields exactly one record.
    QVector<Info> list;
    list.reserve(array.size());
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        Info info;
        info.index = JsonRead::U64(Key(object, "index"));
        info.name = Text(object, "name");
        info.seq = JsonRead::Int(Key(object, "seq"));
        list.append(info);
    }
    return list;
}

QVector<tag_user_info> ReadCandidates(const QJsonObject& body, bool readJoined)
{
    // Candidates come from the body's "users" array; a missing or non-array key gives an empty
    // list.
    QVector<tag_user_info> users;
    for (const QJsonValue& element : Key(body, "users").toArray()) {
        const QJsonObject object = element.toObject();
        tag_user_info user;
        user.user = JsonRead::U64(Key(object, "user"));
        user.name = Text(object, "name");
        // joined is read only when asked: get_tag_users asks and get_tag_team_users does not, so
        // there joined keeps the record's default. It is true only for the whole number 1, not for
        // true or "1".
        if (readJoined)
            user.joined = JsonRead::EqualsOne(Key(object, "joined"));
        users.append(user);
    }
    return users;
}

// "/<version>/tag/<scope>/<id>/<limit>/<offset>/<keyword>": the typed keyword is one encoded
// segment, so "#", "?" or "/" in it can neither cut the path nor add a query.
QString MentionPath(const char* scope, quint64 id, int limit, quint64 offset, const QString& keyword,
                    const QString& version)
{
    // Version "v1", scope "users", id 5, limit 20, offset 0 and keyword "a/b" give
    // "/v1/tag/users/5/20/0/a%2Fb". The two-argument arg fills %1 and %2 at once, and the next
    // calls fill %3 to %5. The limit is cast to unsigned, so -1 becomes 4294967295.
    return QStringLiteral("/%1/tag/%2/%3/%4/%5/")
               .arg(version, QLatin1String(scope))
               .arg(id)
               .arg(static_cast<quint32>(limit))
               .arg(offset) +
           QString::fromLatin1(QUrl::toPercentEncoding(keyword));
}

}  // namespace

bool Holvikapi::get_team_jobtitle(const get_team_jobtitle_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_team_jobtitle", 1000);
    // A team id of 0 is refused without a request, and the caller sees false.
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::get_team_jobtitle", ApiServer::Auth);
    call.path = QStringLiteral("/v1/team/%1/jobtitle").arg(arg.team);
    call.contentType = JsonContentType();
    return IssueCall<get_team_jobtitle_Ret>(call, arg, context, callback, &Holvikapi::get_team_jobtitle_finished);
}

void Holvikapi::get_team_jobtitle_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_team_jobtitle_finished", 1000);
    ApiParse<get_team_jobtitle_Ret> parse(api, reply, apiReply);
    // Both 200 and 204 are accepted. The reply's top-level array is read, and a body that is not
    // an array, such as an empty 204 reply, gives an empty list.
    if (parse.Check(QStringLiteral("Holvikapi::get_team_jobtitle_finished"), {200, 204},
                    &Holvikapi::get_team_jobtitle))
        parse.Result()->jobtitles = ReadChoices<jobtitle_info>(parse.Document().array());
    parse.Finish();
}

bool Holvikapi::get_team_position(const get_team_position_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_team_position", 1000);
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::get_team_position", ApiServer::Auth);
    call.path = QStringLiteral("/v1/team/%1/position").arg(arg.team);
    call.contentType = JsonContentType();
    return IssueCall<get_team_position_Ret>(call, arg, context, callback, &Holvikapi::get_team_position_finished);
}

void Holvikapi::get_team_position_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_team_position_finished", 1000);
    ApiParse<get_team_position_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_team_position_finished"), {200, 204},
                    &Holvikapi::get_team_position))
        parse.Result()->positions = ReadChoices<position_info>(parse.Document().array());
    parse.Finish();
}

bool Holvikapi::get_team_userstatus(const get_team_userstatus_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_team_userstatus", 1000);
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::get_team_userstatus", ApiServer::Auth);
    // Unlike the job-title and position paths, the prefix here comes from Version().
    call.path = QStringLiteral("/%1/team/%2/userstatus").arg(Version()).arg(arg.team);
    call.contentType = JsonContentType();
    return IssueCall<get_team_userstatus_Ret>(call, arg, context, callback,
                                              &Holvikapi::get_team_userstatus_finished);
}

void Holvikapi::get_team_userstatus_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_team_userstatus_finished", 1000);
    ApiParse<get_team_userstatus_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_team_userstatus_finished"), {200, 204},
                    &Holvikapi::get_team_userstatus)) {
        // Every array element, object or not, appends one status to the result.
        for (const QJsonValue& element : parse.Document().array()) {
            const QJsonObject object = element.toObject();
            team_userstatus_info status;
            status.index = JsonRead::I64(Key(object, "index"));  // 0 when missing, never the -1 of "none"
            status.name = Text(object, "name");
            status.seq = JsonRead::Int(Key(object, "seq"));
            parse.Result()->userstatus.append(status);
        }
    }
    parse.Finish();
}

bool Holvikapi::get_tag_users(const get_tag_users_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_tag_users", 1000);
    // Mention candidates go to the Edge server, not Auth. No argument is checked here, and the
    // typed query is passed as is, since MentionPath encodes it.
    ApiCall call("Holvikapi::get_tag_users", ApiServer::Edge);
    call.path = MentionPath("users", arg.feedgroup, arg.limit, arg.base, arg.query, Version());
    return IssueCall<get_tag_users_Ret>(call, arg, context, callback, &Holvikapi::get_tag_users_finished);
}

void Holvikapi::get_tag_users_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_tag_users_finished", 1000);
    ApiParse<get_tag_users_Ret> parse(api, reply, apiReply);
    // Only 200 is accepted, and here each candidate's joined flag is read.
    if (parse.Check(QStringLiteral("Holvikapi::get_tag_users_finished"), {200}, &Holvikapi::get_tag_users))
        parse.Result()->users = ReadCandidates(parse.Object(), true);
    parse.Finish();
}

bool Holvikapi::get_tag_team_users(const get_tag_team_users_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_tag_team_users", 1000);
    ApiCall call("Holvikapi::get_tag_team_users", ApiServer::Edge);
    // The slash inside the scope "team/users" stays literal, giving "/v1/tag/team/users/7/...",
    // while only the keyword is percent-encoded.
    call.path = MentionPath("team/users", arg.team, arg.limit, arg.base, arg.query, Version());
    return IssueCall<get_tag_team_users_Ret>(call, arg, context, callback,
                                             &Holvikapi::get_tag_team_users_finished);
}

void Holvikapi::get_tag_team_users_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_tag_team_users_finished", 1000);
    ApiParse<get_tag_team_users_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_tag_team_users_finished"), {200},
                    &Holvikapi::get_tag_team_users))
        parse.Result()->users = ReadCandidates(parse.Object(), false);
    parse.Finish();
}
