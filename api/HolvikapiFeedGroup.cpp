/*
 * Issues the feed group calls to the edge server: listing groups, reading one group, creating a
 * group, changing its settings, adding users, and reading or setting the starred and frozen lists.
 * Each request method builds an ApiCall and passes it to IssueCall with its _finished handler,
 * which checks the status through ApiParse, reads the JSON into the result and calls Finish.
 * ReadGroupCommon fills the fields the list and detail answers share. When creating a group or
 * adding users fails, the user-limit details are read through ReadUserLimits.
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
// "/<id>" when the id is set, else nothing: the lists take an optional last segment.
QString OptionalSegment(quint64 id)
{
    // Example: 42 gives "/42" and 0 gives an empty string, so a zero id drops the segment.
    return id ? QStringLiteral("/%1").arg(id) : QString();
}

// The part of a group that the list and the detail reply share, apart from the rights.
void ReadGroupCommon(const QJsonObject& object, feedgroups_info& group)
{
    // Flags go through EqualsOne and counts through Int; the ids and the rights are set by the
    // callers, because the two answers name and source them differently.
    group.groupname = JsonRead::Text(object.value(QLatin1String("groupname")));
    group.watchfeed = JsonRead::EqualsOne(object.value(QLatin1String("watchfeed")));
    group.alert.alerttype = JsonRead::Int(object.value(QLatin1String("alerttype")));
    group.alert.alertfeed = JsonRead::EqualsOne(object.value(QLatin1String("alertfeed")));
    group.alert.alertreply = JsonRead::EqualsOne(object.value(QLatin1String("alertreply")));
    group.star = JsonRead::EqualsOne(object.value(QLatin1String("star")));
    group.freeze = JsonRead::EqualsOne(object.value(QLatin1String("freeze")));
    group.newfeed = JsonRead::Int(object.value(QLatin1String("newfeed")));
    group.thumbnail = FileJson::Thumbnail(object.value(QLatin1String("thumbnail")));
}
}  // namespace

// arg.team 0 requests "/<version>/feedgroups", 7 requests "/<version>/feedgroups/7".
bool Holvikapi::get_feedgroups(const get_feedgroups_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups", 1000);
    ApiCall call("Holvikapi::get_feedgroups", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroups").arg(Version()) + OptionalSegment(arg.team);
    return IssueCall<get_feedgroups_Ret>(call, arg, context, callback, &Holvikapi::get_feedgroups_finished);
}

void Holvikapi::get_feedgroups_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups_finished", 1000);
    ApiParse<get_feedgroups_Ret> parse(api, reply, apiReply);
    // Only 200 counts as success; any other code adds no groups.
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroups_finished"), {200}, &Holvikapi::get_feedgroups)) {
        // A missing "feedgroups" array yields no entries; each entry carries its own team and
        // group id.
        const QJsonArray list = parse.Object().value(QLatin1String("feedgroups")).toArray();
        for (const QJsonValue& value : list) {
            const QJsonObject object = value.toObject();
            feedgroups_info group;
            group.team = JsonRead::U64(object.value(QLatin1String("team")));
            group.feedgroup = JsonRead::U64(object.value(QLatin1String("feedgroup")));
            ReadGroupCommon(object, group);
            group.writable = JsonRead::EqualsOne(object.value(QLatin1String("writable")));
            // The alert settings are tied to the same group id as the group they were read with.
            group.alert.feedgroup = group.feedgroup;
            parse.Result()->feedgroups.append(group);
        }
    }
    parse.Finish();
}

// Reads one group's detail, including the member type, invite setting, rights and user count.
bool Holvikapi::get_feedgroup(const get_feedgroup_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup", 1000);
    // Group 0 is refused before any request, returning false.
    if (arg.feedgroup == 0)
        return false;
    ApiCall call("Holvikapi::get_feedgroup", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroup/%2").arg(Version()).arg(arg.feedgroup);
    return IssueCall<get_feedgroup_Ret>(call, arg, context, callback, &Holvikapi::get_feedgroup_finished);
}

void Holvikapi::get_feedgroup_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroup_finished", 1000);
    ApiParse<get_feedgroup_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroup_finished"), {200}, &Holvikapi::get_feedgroup)) {
        const QJsonObject& object = parse.Object();
        feedgroup_info& group = parse.Result()->group;
        group.team = JsonRead::U64(object.value(QLatin1String("team")));
        // The id comes from the request rather than the answer.
        group.feedgroup = parse.Result()->arg.feedgroup;
        ReadGroupCommon(object, group);
        // membertype, invite and the rights below are read only from the detail answer.
        group.membertype = JsonRead::Int(object.value(QLatin1String("membertype")));
        group.invite = JsonRead::Int(object.value(QLatin1String("invite")));
        // The detail reply names the right "write", not "writable".
        group.writable = JsonRead::EqualsOne(object.value(QLatin1String("write")));
        group.remove = JsonRead::EqualsOne(object.value(QLatin1String("remove")));
        group.replywrite = JsonRead::EqualsOne(object.value(QLatin1String("replywrite")));
        group.replyremove = JsonRead::EqualsOne(object.value(QLatin1String("replyremove")));
        group.usercount = JsonRead::U32(object.value(QLatin1String("usercount")));
    }
    parse.Finish();
}

bool Holvikapi::post_feedgroup(const post_feedgroup_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feedgroup", 1000);
    // The name is always sent; users, cover image and invite only when set, so a request with only
    // a name sends just {"name":...}.
    QJsonObject body;
    body.insert(QStringLiteral("name"), arg.name);
    if (!arg.users.isEmpty())
        body.insert(QStringLiteral("users"), JsonWrite::IdTextArray(arg.users));
    if (!arg.coverimage.isEmpty())
        body.insert(QStringLiteral("coverimage"), arg.coverimage);
    if (arg.invite != 0)
        body.insert(QStringLiteral("invite"), arg.invite);
    ApiCall call("Holvikapi::post_feedgroup", ApiServer::Edge);
    call.verb = "POST";
    // The team id is the last path segment: team 7 gives "/<version>/feedgroup/7".
    call.path = QStringLiteral("/%1/feedgroup/%2").arg(Version()).arg(arg.team);
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<post_feedgroup_Ret>(call, arg, context, callback, &Holvikapi::post_feedgroup_finished);
}

void Holvikapi::post_feedgroup_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feedgroup_finished", 1000);
    ApiParse<post_feedgroup_Ret> parse(api, reply, apiReply);
    // result is taken before Check so the failure branch can still fill it.
    post_feedgroup_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::post_feedgroup_finished"), {200}, &Holvikapi::post_feedgroup)) {
        result->feedgroup = JsonRead::U64(parse.Object().value(QLatin1String("feedgroup")));
    } else if (!parse.Reissued()) {
        ReadUserLimits(parse.Object(), result->http_result, result->max_users, result->invalid_users);
    }
    parse.Finish();
}

bool Holvikapi::put_feedgroup(const put_feedgroup_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup", 1000);
    QJsonObject body;
    // -1 marks a setting to leave unchanged; only the others are sent. Example: watchfeed 1, star
    // 0, rest -1 give {"watchfeed":1,"star":0}.
    const QPair<const char*, int> options[] = {{"watchfeed", arg.watchfeed},
                                               {"alertfeed", arg.alertfeed},
                                               {"alertreply", arg.alertreply},
                                               {"star", arg.star},
                                               {"freeze", arg.freeze}};
    for (const auto& option : options) {
        if (option.second != -1)
            body.insert(QLatin1String(option.first), option.second);
    }
    // Nothing is sent, and false is returned, when no group is named or every setting is -1.
    if (arg.feedgroup == 0 || body.isEmpty())
        return false;
    ApiCall call("Holvikapi::put_feedgroup", ApiServer::Edge);
    call.verb = "PUT";
    // The group id goes in the path and the settings in the body.
    call.path = QStringLiteral("/%1/feedgroup/%2").arg(Version()).arg(arg.feedgroup);
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_feedgroup_Ret>(call, arg, context, callback, &Holvikapi::put_feedgroup_finished);
}

void Holvikapi::put_feedgroup_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroup_finished", 1000);
    ApiParse<put_feedgroup_Ret> parse(api, reply, apiReply);
    // Only 204 counts as success.
    parse.Check(QStringLiteral("Holvikapi::put_feedgroup_finished"), {204}, &Holvikapi::put_feedgroup);
    parse.Finish();
}

bool Holvikapi::post_feedgroup_join(const post_feedgroup_join_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_feedgroup_join", 1000);
    // An empty user list is refused before any request.
    if (arg.users.isEmpty())
        return false;
    QJsonObject body;
    body.insert(QStringLiteral("users"), JsonWrite::IdTextArray(arg.users));
    ApiCall call("Holvikapi::post_feedgroup_join", ApiServer::Edge);
    call.verb = "POST";
    // The users go in the body, the group id in the path.
    call.path = QStringLiteral("/%1/feedgroup/join/%2").arg(Version()).arg(arg.feedgroup);
    call.contentType = JsonContentType();
    call.body = JsonWrite::Serialize(body);
    return IssueCall<post_feedgroup_join_Ret>(call, arg, context, callback,
                                              &Holvikapi::post_feedgroup_join_finished);
}

void Holvikapi::post_feedgroup_join_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_feedgroup_join_finished", 1000);
    ApiParse<post_feedgroup_join_Ret> parse(api, reply, apiReply);
    post_feedgroup_join_Ret* result = parse.Result();
    // Success here is 201; on a failure not reissued the same user-limit details as for a new
    // group are read.
    if (!parse.Check(QStringLiteral("Holvikapi::post_feedgroup_join_finished"), {201},
                     &Holvikapi::post_feedgroup_join) &&
        !parse.Reissued()) {
        ReadUserLimits(parse.Object(), result->http_result, result->max_users, result->invalid_users);
    }
    parse.Finish();
}

// Reads the starred group ids, optionally for one team.
bool Holvikapi::get_feedgroups_star(const get_feedgroups_star_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups_star", 1000);
    ApiCall call("Holvikapi::get_feedgroups_star", ApiServer::Edge);
    call.path = QStringLiteral("/%1/feedgroups/star").arg(Version()) + OptionalSegment(arg.team);
    return IssueCall<get_feedgroups_star_Ret>(call, arg, context, callback,
                                              &Holvikapi::get_feedgroups_star_finished);
}

void Holvikapi::get_feedgroups_star_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups_star_finished", 1000);
    ApiParse<get_feedgroups_star_Ret> parse(api, reply, apiReply);
    // The answer holds only group ids, read as one unsigned 64-bit list.
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroups_star_finished"), {200},
                    &Holvikapi::get_feedgroups_star))
        parse.Result()->feedgroups = JsonRead::U64Array(parse.Object().value(QLatin1String("feedgroups")));
    parse.Finish();
}

// Sends the starred list as "feedgroups" in a PUT body.
bool Holvikapi::put_feedgroups_star(const put_feedgroups_star_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroups_star", 1000);
    QJsonObject body;
    // The full list in arg.feedgroups is sent with no emptiness check.
    body.insert(QStringLiteral("feedgroups"), JsonWrite::IdArray(arg.feedgroups));
    ApiCall call("Holvikapi::put_feedgroups_star", ApiServer::Edge);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/feedgroups/star").arg(Version());
    call.body = JsonWrite::Serialize(body);
    return IssueCall<put_feedgroups_star_Ret>(call, arg, context, callback,
                                              &Holvikapi::put_feedgroups_star_finished);
}

void Holvikapi::put_feedgroups_star_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_feedgroups_star_finished", 1000);
    ApiParse<put_feedgroups_star_Ret> parse(api, reply, apiReply);
    // Only 204 counts as success; no fields are read.
    parse.Check(QStringLiteral("Holvikapi::put_feedgroups_star_finished"), {204}, &Holvikapi::put_feedgroups_star);
    parse.Finish();
}

bool Holvikapi::get_feedgroups_freeze(const get_feedgroups_freeze_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups_freeze", 1000);
    ApiCall call("Holvikapi::get_feedgroups_freeze", ApiServer::Edge);
    // Same optional team segment as the starred list: team 0 drops it.
    call.path = QStringLiteral("/%1/feedgroups/freeze").arg(Version()) + OptionalSegment(arg.team);
    return IssueCall<get_feedgroups_freeze_Ret>(call, arg, context, callback,
                                                &Holvikapi::get_feedgroups_freeze_finished);
}

void Holvikapi::get_feedgroups_freeze_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_feedgroups_freeze_finished", 1000);
    ApiParse<get_feedgroups_freeze_Ret> parse(api, reply, apiReply);
    // Only the frozen groups' ids are read from the answer.
    if (parse.Check(QStringLiteral("Holvikapi::get_feedgroups_freeze_finished"), {200},
                    &Holvikapi::get_feedgroups_freeze))
        parse.Result()->feedgroups = JsonRead::U64Array(parse.Object().value(QLatin1String("feedgroups")));
    parse.Finish();
}
