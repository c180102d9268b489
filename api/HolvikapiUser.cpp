// The signed-in user's account and profile, its record in one team, leaving a team and the
// alternative user, all on the authentication server.

#include "api/ApiParse.h"
#include "api/HolvikapiUserJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/UserRecords.h"
#include "base/Log.h"

using UserJson::Key;
using UserJson::Text;

namespace {


// The picture keys shared by the account and the team profile: "delete_image" removes the
// picture, an empty name leaves it as it is.
void AddPicture(QJsonObject& body, const QString& name, const QString& base64)
{
    // Returning before any insert keeps both picture keys out of the body, and base64 is ignored
    // even when it is non-empty, so callers that want no picture change pass an empty name.
    if (name.isEmpty())
        return;
    // The sentinel sends only profile_image_base64 as an empty string and no profile_image_name
    // key; any base64 given alongside the sentinel is dropped.
    if (name == QLatin1String("delete_image")) {
        body.insert(QStringLiteral("profile_image_base64"), QString(QLatin1String("")));
        return;
    }
    // Any other name sends both keys together, as given; base64 is not checked here, so a name
    // with an empty base64 is sent as it is.
    body.insert(QStringLiteral("profile_image_name"), name);
    body.insert(QStringLiteral("profile_image_base64"), base64);
}

// Entry 0 of get_user: the account as a whole. The top level spells its flag "is_activate".
user_info ReadAccount(const QJsonObject& object)
{
    // Starts from a default user_info, so team, team_name, status, role and the other membership
    // fields keep their constructed values in entry 0.
    user_info user;
    user.index = JsonRead::U64(Key(object, "index"));
    user.email = Text(object, "email");
    // Runs right after email is set, so every later reader of user.email sees the value left by
    // this check.
    user.ClearInvalidEmail();
    user.account = Text(object, "account");
    user.name = Text(object, "name");
    user.birthday = Text(object, "birthday");
    user.message = Text(object, "message");
    user.phone = Text(object, "phone");
    user.mobile = Text(object, "mobile");
    // A missing flag counts as active (default true); only an active account takes its picture,
    // and an inactive one keeps profile_image as constructed.
    user.is_active = JsonRead::Bool(Key(object, "is_activate"), true);
    if (user.is_active)
        user.profile_image = Text(object, "profile_image");
    // Kept as raw JSON for later use; a missing or non-object "extra" becomes an empty
    // QJsonObject.
    user.extra = Key(object, "extra").toObject();
    return user;
}

// One element of get_user's "teams"; false for a team in which the user is not approved.
bool ReadMembership(const QJsonObject& object, const user_info& account, user_info& user)
{
    // Reset first, so on a false return only index, name, team, team_name and status are filled,
    // whatever user held before.
    user = user_info();
    // Index and name come from the account, so every membership entry carries the account's user
    // id and name, not values from the team element.
    user.index = account.index;
    user.name = account.name;
    user.team = JsonRead::U64(Key(object, "index"));
    user.team_name = Text(object, "name");
    user.status = Text(object, "status");
    // Exact text comparison: any other status, including one absent from an element that is not an
    // object, rejects the team before role and the member fields are read.
    if (user.status != QLatin1String("approval"))
        return false;
    user.role = JsonRead::TextArray(Key(object, "role"));
    user.is_profile = JsonRead::Bool(Key(object, "is_profile"), false);
    // The team element supplies message, phone, picture and the other member fields, so a team
    // profile can differ from the account's; here the flag is spelled "is_active", not
    // "is_activate".
    UserJson::ReadMemberFields(object, user);
    // Email and birthday are taken from the account, not from the team element, and the email
    // check runs again on the copied value.
    user.email = account.email;
    user.ClearInvalidEmail();
    // The element's own account replaces the account's, also when it is missing.
    user.account = Text(object, "account");
    user.birthday = account.birthday;
    // A missing or non-object department leaves user.department as constructed.
    const QJsonObject department = Key(object, "department").toObject();
    if (!department.isEmpty()) {
        // The team comes from this element's own index, so each membership's department is tied to
        // its team. team_name is added afterwards because ReadUserDepartment does not read it.
        user.department = UserJson::ReadUserDepartment(department, user.team);
        user.department.team_name = Text(department, "team_name");
    }
    return true;
}

}  // namespace

namespace UserJson {

// Fields not named here keep whatever the caller set, so identity fields can be filled before this
// call. For an inactive user, profile_image is left untouched rather than cleared.
void ReadMemberFields(const QJsonObject& object, user_info& user)
{
    user.message = Text(object, "message");
    user.mobile = Text(object, "mobile");
    user.phone = Text(object, "phone");
    user.position = Text(object, "position");
    user.job_title = Text(object, "job_title");
    user.user_status = Text(object, "user_status");
    user.memo = Text(object, "memo");
    user.is_active = JsonRead::Bool(Key(object, "is_active"), true);
    if (user.is_active)
        user.profile_image = Text(object, "profile_image");
    user.organization_index = JsonRead::U64(Key(object, "organization_index"));
    user.is_delete = JsonRead::Bool(Key(object, "is_delete"), false);
    // Missing keys default differently: is_delete to false, is_primary to true.
    user.is_primary = JsonRead::Bool(Key(object, "is_primary"), true);
}

// The team is not read from the object; the caller passes it, so a department takes its team from
// the surrounding reply.
department_info ReadUserDepartment(const QJsonObject& object, quint64 team)
{
    department_info department;
    department.team = team;
    department.index = JsonRead::U64(Key(object, "index"));
    department.name = JsonRead::VariantText(Key(object, "name"));
    department.parent = JsonRead::U64(Key(object, "parent"));
    return department;
}

// The account is appended unconditionally. A missing or non-array "teams" gives an empty loop, and
// non-object elements become empty objects, which ReadMembership rejects. Example: teams [{index
// 5, status approval}, {index 7, status pending}] gives two entries, the account and team 5.
void ParseUser(get_user_Ret& ret, const QJsonObject& body)
{
    const user_info account = ReadAccount(body);
    ret.users.append(account);
    for (const QJsonValue& element : Key(body, "teams").toArray()) {
        user_info user;
        if (ReadMembership(element.toObject(), account, user))
            ret.users.append(user);
    }
}

// Writes into ret.user in place, so any field not read here keeps the value ret.user already held.
void ParseUserTeam(get_user_team_Ret& ret, const QJsonObject& object)
{
    user_info& user = ret.user;
    user.index = JsonRead::U64(Key(object, "index"));
    user.email = Text(object, "email");
    user.ClearInvalidEmail();
    user.account = Text(object, "account");
    user.name = Text(object, "name");
    user.birthday = Text(object, "birthday");
    user.status = Text(object, "status");
    user.pc_status = Text(object, "pc_status");
    user.mobile_status = Text(object, "mobile_status");
    user.is_bot = JsonRead::Bool(Key(object, "is_bot"), false);
    // Runs after the identity keys; it touches none of them, so the order only matters for fields
    // both would set.
    ReadMemberFields(object, user);
    user.extra = Key(object, "extra").toObject();
    const QJsonObject department = Key(object, "department").toObject();
    if (!department.isEmpty()) {
        // The department's team comes from the request's arg.team, not from the reply.
        user.department = ReadUserDepartment(department, ret.arg.team);
        // A number here: the JSON value true does not count.
        user.department.is_delete = JsonRead::Int(Key(department, "is_delete")) != 0;
    }
}

}  // namespace UserJson

bool Holvikapi::get_user(const get_user_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_user", 1000);
    ApiCall call("Holvikapi::get_user", ApiServer::Auth);
    call.path = QStringLiteral("/v1/user");
    // -1 leaves the query out; any other value, including 0, is appended. Example: 3 gives
    // /v1/user?concurrent_position=3.
    if (arg.concurrent_position != -1)
        call.path += QStringLiteral("?concurrent_position=%1").arg(arg.concurrent_position);
    call.contentType = JsonContentType();
    return IssueCall<get_user_Ret>(call, arg, context, callback, &Holvikapi::get_user_finished);
}

void Holvikapi::get_user_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_user_finished", 1000);
    ApiParse<get_user_Ret> parse(api, reply, apiReply);
    // The body is read only when Check passes with 200 or 204; Finish below runs on every path.
    if (parse.Check(QStringLiteral("Holvikapi::get_user_finished"), {200, 204}, &Holvikapi::get_user)) {
        // Without the account (204, or a body that is no account object) there is nothing to
        // list: no entry for an account 0 that does not exist.
        if (parse.Object().isEmpty() || JsonRead::U64(parse.Object().value(QLatin1String("index"))) == 0)
            parse.Result()->http_result = -1;
        else
            UserJson::ParseUser(*parse.Result(), parse.Object());
    }
    // Reached whether or not Check passed, so the result is always handed on.
    parse.Finish();
}

// Birthday, message, mobile and phone are always inserted, so an empty argument is sent as empty
// text rather than left out; only the picture keys can be absent.
bool Holvikapi::put_user(const put_user_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user", 1000);
    QJsonObject body;
    AddPicture(body, arg.profile_image_name, arg.profile_image_base64);
    body.insert(QStringLiteral("birthday"), arg.birthday);
    body.insert(QStringLiteral("message"), arg.message);
    body.insert(QStringLiteral("mobile"), arg.mobile);
    body.insert(QStringLiteral("phone"), arg.phone);
    ApiCall call("Holvikapi::put_user", ApiServer::Auth);
    call.verb = "PUT";
    call.path = QStringLiteral("/v1/user");
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_user_Ret>(call, arg, context, callback, &Holvikapi::put_user_finished);
}

void Holvikapi::put_user_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_finished", 1000);
    ApiParse<put_user_Ret> parse(api, reply, apiReply);
    // Only 200 is accepted here, unlike get_user, which also takes 204.
    if (parse.Check(QStringLiteral("Holvikapi::put_user_finished"), {200}, &Holvikapi::put_user)) {
        UserJson::ReadProfileReply(*parse.Result(), parse.Object());
        // ReadProfileReply reads only picture, message, mobile and phone, so the birthday echoed
        // by the reply is read here.
        parse.Result()->birthday = Text(parse.Object(), "birthday");
    }
    parse.Finish();
}

bool Holvikapi::get_user_team(const get_user_team_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_user_team", 1000);
    ApiCall call("Holvikapi::get_user_team", ApiServer::Auth);
    // Example: user 12, team 3 gives /v1/user/12/team/3; a non-zero suffix 9 makes it
    // /v1/user/12/team/3/9.
    call.path = QStringLiteral("/v1/user/%1/team/%2").arg(arg.user).arg(arg.team);
    if (arg.suffix != 0)
        call.path += QStringLiteral("/%1").arg(arg.suffix);
    call.contentType = JsonContentType();
    return IssueCall<get_user_team_Ret>(call, arg, context, callback, &Holvikapi::get_user_team_finished);
}

void Holvikapi::get_user_team_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_user_team_finished", 1000);
    ApiParse<get_user_team_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_user_team_finished"), {200, 204}, &Holvikapi::get_user_team))
        UserJson::ParseUserTeam(*parse.Result(), parse.Object());
    parse.Finish();
}

// Like put_user but without birthday; the user is not in the path, only the team and an optional
// suffix.
bool Holvikapi::put_user_team(const put_user_team_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_user_team", 1000);
    QJsonObject body;
    AddPicture(body, arg.profile_image_name, arg.profile_image_base64);
    body.insert(QStringLiteral("message"), arg.message);
    body.insert(QStringLiteral("mobile"), arg.mobile);
    body.insert(QStringLiteral("phone"), arg.phone);
    ApiCall call("Holvikapi::put_user_team", ApiServer::Auth);
    call.verb = "PUT";
    // Example: team 3 with suffix 0 gives /v1/user/team/3; suffix 2 gives /v1/user/team/3/2.
    call.path = QStringLiteral("/v1/user/team/%1").arg(arg.team);
    if (arg.suffix != 0)
        call.path += QStringLiteral("/%1").arg(arg.suffix);
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_user_team_Ret>(call, arg, context, callback, &Holvikapi::put_user_team_finished);
}

void Holvikapi::put_user_team_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_user_team_finished", 1000);
    ApiParse<put_user_team_Ret> parse(api, reply, apiReply);
    // Only 200 passes; the same reader as put_user fills the result, without the birthday step.
    if (parse.Check(QStringLiteral("Holvikapi::put_user_team_finished"), {200}, &Holvikapi::put_user_team))
        UserJson::ReadProfileReply(*parse.Result(), parse.Object());
    parse.Finish();
}

bool Holvikapi::delete_user_team(const delete_user_team_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_user_team", 1000);
    // Team 0 returns false before any call is built, so no request is issued for it.
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::delete_user_team", ApiServer::Auth);
    call.verb = "DELETE";
    call.path = QStringLiteral("/v1/user/team/%1").arg(arg.team);
    call.contentType = JsonContentType();
    return IssueCall<delete_user_team_Ret>(call, arg, context, callback, &Holvikapi::delete_user_team_finished);
}

void Holvikapi::delete_user_team_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_user_team_finished", 1000);
    ApiParse<delete_user_team_Ret> parse(api, reply, apiReply);
    // The outcome of Check is not used: the result carries no fields from the body, and Finish
    // runs either way.
    parse.Check(QStringLiteral("Holvikapi::delete_user_team_finished"), {200}, &Holvikapi::delete_user_team);
    parse.Finish();
}

bool Holvikapi::get_internal_user_alternative(const get_internal_user_alternative_Arg& arg, void* context,
                                              ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_internal_user_alternative", 1000);
    ApiCall call("Holvikapi::get_internal_user_alternative", ApiServer::Auth);
    // Example: kind 2 and user 40 give /internal/user/alternative/2/40.
    call.path = QStringLiteral("/internal/user/alternative/%1/%2").arg(arg.kind).arg(arg.user);
    call.contentType = JsonContentType();
    return IssueCall<get_internal_user_alternative_Ret>(call, arg, context, callback,
                                                        &Holvikapi::get_internal_user_alternative_finished);
}

void Holvikapi::get_internal_user_alternative_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_internal_user_alternative_finished", 1000);
    ApiParse<get_internal_user_alternative_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_internal_user_alternative_finished"), {200, 204},
                    &Holvikapi::get_internal_user_alternative))
        parse.Result()->user_index = JsonRead::U64(Key(parse.Object(), "user_index"));
    parse.Finish();
}
