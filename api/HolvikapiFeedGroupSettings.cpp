/*
 * Reads and changes feed group settings and automatic join rules, sets admins, lists and removes
 * members, and prepares member removal. Each call has one request method and one _finished
 * handler. Some request methods reject their arguments up front by returning false before any
 * ApiCall exists. Otherwise they build a versioned Edge path, set the verb, and add a serialized
 * JSON body where needed before passing everything to IssueCall. Handlers check the accepted
 * status codes through ApiParse, copy reply fields into the result record only on success, and end
 * with Finish. InsertSwitch and InsertNonZero let put_feedgroup_base send only the settings the
 * caller chose to change.
 */
#include "api/ApiParse.h"
#include "api/FeedGroupRecords.h"
#include "api/FileJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

namespace
{
// Switches sent as 1 or 0; -1 leaves them out.
void InsertSwitch(QJsonObject& body, const char* key, int value)
{
    // Any value other than -1 and 1 is sent as 0, so 2 becomes 0.
    if (value != -1)
        body.insert(QLatin1String(key), value == 1 ? 1 : 0);
}

// Leaves the key out when the value is 0, so for these keys 0 means unchanged and can never itself
// be sent.
void InsertNonZero(QJsonObject& body, const char* key, int value)
{
    if (value != 0)
        body.insert(QLatin1String(key), value);
}
}  // namespace

bool Holvikapi::get_feedgroup_base(const get_feedgroup_base_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_base", 1000);
    ApiCall call("Holvikapi::get_feedgroup_base", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroup/base/%2").arg(Version()).arg(arg.feedgroup);
    return IssueCall<get_feedgroup_base_Ret>(call, arg, context, callback, &Holvikapi::get_feedgroup_base_finished);
}

void Holvikapi::get_feedgroup_base_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_base_finished", 1000);
    ApiParse<get_feedgroup_base_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_base_finished"), {200},
                    &Holvikapi::get_feedgroup_base)) {
        // Each field comes from the key of the same name. thumbnail is built by
        // FileJson::Thumbnail from its nested value.
        const QJsonObject& object = parse.Object();
        get_feedgroup_base_Ret* result = parse.Result();
        result->groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
        result->watchfeed = JsonRead::EqualsOne(object.value(QLatin1String("watchfeed")));
        // Rights are values here, not switches.
        result->write = JsonRead::Int(object.value(QLatin1String("write")));
        result->remove = JsonRead::Int(object.value(QLatin1String("remove")));
        result->replywrite = JsonRead::Int(object.value(QLatin1String("replywrite")));
        result->replyremove = JsonRead::Int(object.value(QLatin1String("replyremove")));
        result->alerttype = JsonRead::Int(object.value(QLatin1String("alerttype")));
        result->invite = JsonRead::Int(object.value(QLatin1String("invite")));
        result->alertfeed = JsonRead::EqualsOne(object.value(QLatin1String("alertfeed")));
        result->alertreply = JsonRead::EqualsOne(object.value(QLatin1String("alertreply")));
        result->freeze = JsonRead::EqualsOne(object.value(QLatin1String("freeze")));
        result->thumbnail = FileJson::Thumbnail(object.value(QLatin1String("thumbnail")));
    }
    parse.Finish();
}

bool Holvikapi::put_feedgroup_base(const put_feedgroup_base_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_base", 1000);
    // The body gains only keys whose argument differs from its unchanged marker: empty for name
    // and coverimage, -1 for switches and 0 for the rest. If nothing differs, the PUT carries an
    // empty object.
    QJsonObject body;
    if (!arg.name.isEmpty())
        body.insert(QStringLiteral("name"), arg.name);
    InsertSwitch(body, "watchfeed", arg.watchfeed);
    InsertNonZero(body, "alerttype", arg.alerttype);
    InsertSwitch(body, "alertfeed", arg.alertfeed);
    InsertSwitch(body, "alertreply", arg.alertreply);
    InsertNonZero(body, "write", arg.write);
    InsertNonZero(body, "remove", arg.remove);
    InsertNonZero(body, "replywrite", arg.replywrite);
    InsertNonZero(body, "invite", arg.invite);
    InsertNonZero(body, "replyremove", arg.replyremove);
    // An empty coverimage leaves the key out. The text delete_image is sent as an empty string,
    // and any other text is sent as given.
    if (!arg.coverimage.isEmpty()) {
        body.insert(QStringLiteral("coverimage"),
                    arg.coverimage == QLatin1String("delete_image") ? QString(QLatin1String("")) : arg.coverimage);
    }
    InsertSwitch(body, "freeze", arg.freeze);
    ApiCall call("Holvikapi::put_feedgroup_base", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/feedgroup/base/%2").arg(Version()).arg(arg.feedgroup);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_feedgroup_base_Ret>(call, arg, context, callback, &Holvikapi::put_feedgroup_base_finished);
}

void Holvikapi::put_feedgroup_base_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_base_finished", 1000);
    ApiParse<put_feedgroup_base_Ret> parse(api, reply, apiReply);
    // 200, 201 and 204 all count as success, and no reply fields are read.
    parse.Check(QStringLiteral("Holvikapi::put_feedgroup_base_finished"), {200, 201, 204},
                &Holvikapi::put_feedgroup_base);
    parse.Finish();
}

bool Holvikapi::get_feedgroup_autojoin(const get_feedgroup_autojoin_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_autojoin", 1000);
    // A feedgroup of 0 returns false without building or issuing a call.
    if (arg.feedgroup == 0)
        return false;
    ApiCall call("Holvikapi::get_feedgroup_autojoin", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroup/autojoin/%2").arg(Version()).arg(arg.feedgroup);
    return IssueCall<get_feedgroup_autojoin_Ret>(call, arg, context, callback,
                                                 &Holvikapi::get_feedgroup_autojoin_finished);
}

void Holvikapi::get_feedgroup_autojoin_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_autojoin_finished", 1000);
    ApiParse<get_feedgroup_autojoin_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_autojoin_finished"), {200},
                    &Holvikapi::get_feedgroup_autojoin)) {
        const QJsonObject& object = parse.Object();
        get_feedgroup_autojoin_Ret* result = parse.Result();
        // auto_join and join_all are read as integers, and the three id lists are read with
        // U64Array.
        result->auto_join = JsonRead::Int(object.value(QLatin1String("auto_join")));
        result->join_all = JsonRead::Int(object.value(QLatin1String("join_all")));
        result->department = JsonRead::U64Array(object.value(QLatin1String("department")));
        result->job_title = JsonRead::U64Array(object.value(QLatin1String("job_title")));
        result->job_position = JsonRead::U64Array(object.value(QLatin1String("job_position")));
    }
    parse.Finish();
}

bool Holvikapi::put_feedgroup_autojoin(const put_feedgroup_autojoin_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_autojoin", 1000);
    if (arg.feedgroup == 0)
        return false;
    QJsonObject body;
    // The branches are checked in order and only one applies. Type 0 or 1 sends only type.
    // Otherwise a non-empty department sends only department and leaves out any job lists.
    // Otherwise, if either job list has entries, both are sent, one possibly as an empty array.
    // With type 2, department [4] and job_title [7], the body holds just department. If every list
    // is empty and type is neither 0 nor 1, the body is empty and carries no type.
    if (arg.type == 0 || arg.type == 1) {
        // Off or everybody: the lists do not matter then.
        body.insert(QStringLiteral("type"), arg.type);
    } else if (!arg.department.isEmpty()) {
        body.insert(QStringLiteral("department"), JsonWrite::IdTextArray(arg.department));
    } else if (!arg.job_title.isEmpty() || !arg.job_position.isEmpty()) {
        body.insert(QStringLiteral("job_title"), JsonWrite::IdTextArray(arg.job_title));
        body.insert(QStringLiteral("job_position"), JsonWrite::IdTextArray(arg.job_position));
    }
    ApiCall call("Holvikapi::put_feedgroup_autojoin", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/feedgroup/autojoin/%2").arg(Version()).arg(arg.feedgroup);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_feedgroup_autojoin_Ret>(call, arg, context, callback,
                                                 &Holvikapi::put_feedgroup_autojoin_finished);
}

void Holvikapi::put_feedgroup_autojoin_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_autojoin_finished", 1000);
    ApiParse<put_feedgroup_autojoin_Ret> parse(api, reply, apiReply);
    // Success is a 204. Only when Check fails, the call was not reissued and the status is 413
    // does GetErrorMaxUserCount fill max_users from the reply object.
    if (!parse.Check(QStringLiteral("Holvikapi::put_feedgroup_autojoin_finished"), {204},
                     &Holvikapi::put_feedgroup_autojoin) &&
        !parse.Reissued() && parse.Result()->http_result == 413)
        GetErrorMaxUserCount(parse.Object(), parse.Result()->max_users);
    parse.Finish();
}

bool Holvikapi::put_feedgroup_admins(const put_feedgroup_admins_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_admins", 1000);
    // An empty users list returns false, and no request is made.
    if (arg.users.isEmpty())
        return false;
    QJsonObject body;
    // The admin ids go in as the users array, converted by JsonWrite::IdTextArray.
    body.insert(QStringLiteral("users"), JsonWrite::IdTextArray(arg.users));
    ApiCall call("Holvikapi::put_feedgroup_admins", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/feedgroup/admins/%2").arg(Version()).arg(arg.feedgroup);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_feedgroup_admins_Ret>(call, arg, context, callback,
                                               &Holvikapi::put_feedgroup_admins_finished);
}

void Holvikapi::put_feedgroup_admins_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_admins_finished", 1000);
    ApiParse<put_feedgroup_admins_Ret> parse(api, reply, apiReply);
    parse.Check(QStringLiteral("Holvikapi::put_feedgroup_admins_finished"), {204}, &Holvikapi::put_feedgroup_admins);
    parse.Finish();
}

bool Holvikapi::get_feedgroup_users(const get_feedgroup_users_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_users", 1000);
    ApiCall call("Holvikapi::get_feedgroup_users", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroup/users/%2").arg(Version()).arg(arg.feedgroup);
    // filter adds a path segment and autojoin adds a query, each only when it is not -1. Feedgroup
    // 55, filter 2 and autojoin 1 give /feedgroup/users/55/2?autojoin=1 after the version.
    if (arg.filter != -1)
        call.path += QStringLiteral("/%1").arg(arg.filter);
    if (arg.autojoin != -1)
        call.path += QStringLiteral("?autojoin=%1").arg(arg.autojoin);
    return IssueCall<get_feedgroup_users_Ret>(call, arg, context, callback,
                                              &Holvikapi::get_feedgroup_users_finished);
}

void Holvikapi::get_feedgroup_users_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_users_finished", 1000);
    ApiParse<get_feedgroup_users_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_users_finished"), {200},
                    &Holvikapi::get_feedgroup_users)) {
        const QJsonArray users = parse.Object().value(QLatin1String("users")).toArray();
        for (const QJsonValue& value : users) {
            const QJsonObject object = value.toObject();
            // One feedgroup_user_info is appended per array element, in reply order.
            feedgroup_user_info user;
            user.user = JsonRead::U64(object.value(QLatin1String("user")));
            user.membertype = JsonRead::Int(object.value(QLatin1String("membertype")));
            user.autojoin = JsonRead::Int(object.value(QLatin1String("autojoin")));
            parse.Result()->users.append(user);
        }
    }
    parse.Finish();
}

bool Holvikapi::delete_feedgroup_user(const delete_feedgroup_user_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feedgroup_user", 1000);
    // The ids travel in the path: keep it to a length that servers take.
    if (arg.feedgroup == 0 || arg.users.size() > 1000)
        return false;
    ApiCall call("Holvikapi::delete_feedgroup_user", ApiServer::Edge);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/feedgroup/user/%2").arg(Version()).arg(arg.feedgroup);
    // Each id becomes its own path segment, so users 3 and 8 on feedgroup 55 give
    // /feedgroup/user/55/3/8. An empty list sends the path with no ids.
    for (quint64 user : arg.users)
        call.path += QLatin1Char('/') + QString::number(user);
    return IssueCall<delete_feedgroup_user_Ret>(call, arg, context, callback,
                                                &Holvikapi::delete_feedgroup_user_finished);
}

void Holvikapi::delete_feedgroup_user_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feedgroup_user_finished", 1000);
    ApiParse<delete_feedgroup_user_Ret> parse(api, reply, apiReply);
    // Success is a 204 with nothing to read, so only the status is checked.
    parse.Check(QStringLiteral("Holvikapi::delete_feedgroup_user_finished"), {204},
                &Holvikapi::delete_feedgroup_user);
    parse.Finish();
}

bool Holvikapi::delete_feedgroup_user_prepare(const delete_feedgroup_user_prepare_Arg& arg, void* context,
                                              ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_feedgroup_user_prepare", 1000);
    if (arg.feedgroup == 0)
        return false;
    ApiCall call("Holvikapi::delete_feedgroup_user_prepare", ApiServer::Edge);
    call.verb = "DELETE";
    // Sends a DELETE to the prepare path carrying only the feedgroup id, with no body.
    call.path = QStringLiteral("/%1/feedgroup/user/prepare/%2").arg(Version()).arg(arg.feedgroup);
    return IssueCall<delete_feedgroup_user_prepare_Ret>(call, arg, context, callback,
                                                        &Holvikapi::delete_feedgroup_user_prepare_finished);
}

void Holvikapi::delete_feedgroup_user_prepare_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_feedgroup_user_prepare_finished", 1000);
    ApiParse<delete_feedgroup_user_prepare_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::delete_feedgroup_user_prepare_finished"), {200},
                    &Holvikapi::delete_feedgroup_user_prepare)) {
        const QJsonObject& object = parse.Object();
        // membertype is read as an integer, while needadmin and removegroup are read with
        // EqualsOne.
        parse.Result()->membertype = JsonRead::Int(object.value(QLatin1String("membertype")));
        parse.Result()->needadmin = JsonRead::EqualsOne(object.value(QLatin1String("needadmin")));
        parse.Result()->removegroup = JsonRead::EqualsOne(object.value(QLatin1String("removegroup")));
    }
    parse.Finish();
}
