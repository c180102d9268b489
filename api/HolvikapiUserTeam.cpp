// The teams of the signed-in user, one team's whole organisation, its changes since a time and its
// user counts, all on the authentication server.

#include "api/ApiHandoff.h"
#include "api/ApiParse.h"
#include "api/HolvikapiUserJson.h"
#include "api/JsonRead.h"
#include "api/OrgJson.h"
#include "api/TeamAllBody.h"
#include "api/TeamAllStream.h"
#include "api/TeamRecords.h"
#include "base/Log.h"

#include <QtCore/QThreadPool>
#include <QtNetwork/QNetworkReply>

#include <limits>
#include <memory>

using UserJson::Key;
using UserJson::Text;

namespace {

// A successful organisation reply at least this big is read on a worker thread, so that the GUI
// thread keeps answering while a big company's organisation is read.
constexpr qint64 kReadAsideBytes = 256 * 1024;
// Up to this size the body is received into one buffer by the network thread.
constexpr qint64 kWholeBodyBytes = qint64(256) << 20;


// Gives the query fragment for the optional concurrent position. -1 means none and yields empty
// text. Otherwise position 3 with '?' gives "?concurrent_position=3", and with '&' gives
// "&concurrent_position=3" for a path that already has a query.
QString ConcurrentPosition(int position, QChar separator)
{
    if (position == -1)
        return QString();
    return separator + QStringLiteral("concurrent_position=%1").arg(position);
}

// A user of a change reply: unlike a full load, a user without "is_active" is active, and the
// removal flags and the nested department are read.
user_info ReadChangedUser(const QJsonObject& object, quint64 team)
{
    user_info user;
    user.index = JsonRead::U64(Key(object, "index"));
    user.name = Text(object, "name");
    user.email = Text(object, "email");
    user.account = Text(object, "account");
    user.status = Text(object, "status");
    user.ClearInvalidEmail();
    UserJson::ReadMemberFields(object, user);
    const QJsonObject department = Key(object, "department").toObject();
    // The department is read only when the reply carries a non-empty object. Otherwise the user's
    // department stays as constructed, and its is_delete falls back to false when absent or not a
    // boolean.
    if (!department.isEmpty()) {
        user.department = UserJson::ReadUserDepartment(department, team);
        user.department.is_delete = JsonRead::Bool(Key(department, "is_delete"), false);
    }
    user.team = team;
    return user;
}

}  // namespace

namespace UserJson {

void ParseTeamChange(get_team_change_Ret& ret, const QJsonObject& body)
{
    // The header fields are read from the body. The team id put into every department and user is
    // copied from the request argument, not read from the reply.
    ret.index = JsonRead::U64(Key(body, "index"));
    ret.name = Text(body, "name");
    ret.time = JsonRead::U64(Key(body, "time"));
    const quint64 team = ret.arg.team;
    const QJsonArray departments = Key(body, "department").toArray();
    ret.departments.reserve(departments.size());
    for (const QJsonValue& element : departments) {
        const QJsonObject object = element.toObject();
        department_info department;
        department.index = JsonRead::U64(Key(object, "index"));
        department.name = Text(object, "name");
        department.parent = JsonRead::U64(Key(object, "parent"));
        department.is_delete = JsonRead::Bool(Key(object, "is_delete"), false);
        department.team = team;
        ret.departments.append(department);
    }
    // Users are read one by one through ReadChangedUser; a missing or non-array "users" key gives
    // an empty list.
    const QJsonArray users = Key(body, "users").toArray();
    ret.users.reserve(users.size());
    for (const QJsonValue& element : users)
        ret.users.append(ReadChangedUser(element.toObject(), team));
}

void ParseTeams(get_teams_Ret& ret, const QJsonArray& array)
{
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        team_info team;
        team.index = JsonRead::U64(Key(object, "index"));
        team.name = Text(object, "name");
        team.status = Text(object, "status");
        // Only teams whose status is exactly "approval" are kept; an element with any other status
        // is skipped before its remaining fields are read, so ret.teams can be shorter than the
        // array.
        if (team.status != QLatin1String("approval"))
            continue;
        team.invite_user = Text(object, "invite_user");
        team.direct_url = Text(object, "direct_url");
        team.direct_width = JsonRead::Int(Key(object, "direct_width"));
        team.direct_height = JsonRead::Int(Key(object, "direct_height"));
        team.storage_capacity = JsonRead::U64(Key(object, "storage_capacity"));
        team.file_limit = JsonRead::U64(Key(object, "file_limit"));
        ret.teams.append(team);
    }
}

}  // namespace UserJson

bool Holvikapi::get_teams(const get_teams_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_teams", 1000);
    ApiCall call("Holvikapi::get_teams", ApiServer::Auth);
    call.path = QStringLiteral("/v1/teams");
    call.contentType = JsonContentType();
    return IssueCall<get_teams_Ret>(call, arg, context, callback, &Holvikapi::get_teams_finished);
}

void Holvikapi::get_teams_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_teams_finished", 1000);
    ApiParse<get_teams_Ret> parse(api, reply, apiReply);
    // Check takes the accepted statuses, here only 200, and the issuing method. The top-level
    // array is parsed only when Check passes, and Finish runs in either case.
    if (parse.Check(QStringLiteral("Holvikapi::get_teams_finished"), {200}, &Holvikapi::get_teams))
        UserJson::ParseTeams(*parse.Result(), parse.Document().array());
    parse.Finish();
}

bool Holvikapi::get_team_all(const get_team_all_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_team_all", 1000);
    // A team id of 0 is refused before any request is built, and the caller sees false.
    if (arg.team == 0)
        return false;
    // For team 7, version 1 gives "/v1/team/7/all" and any other version gives "/v3/team/7/all";
    // concurrent position 2 appends "?concurrent_position=2".
    ApiCall call("Holvikapi::get_team_all", ApiServer::Auth);
    // The layout follows the record's version, not the library's prefix.
    call.path = QStringLiteral("/%1/team/%2/all").arg(arg.version == 1 ? QStringLiteral("v1") : QStringLiteral("v3")).arg(arg.team) +
                ConcurrentPosition(arg.concurrent_position, QLatin1Char('?'));
    call.contentType = JsonContentType();
    // Bodies up to kWholeBodyBytes, 268435456 bytes, go into one buffer, which ReadTeamAllAside
    // reads in place through TeamAllBody::WholeBuffer.
    call.wholeBodyBuffer = kWholeBodyBytes;
    ApiReply* tracked = nullptr;
    // IssueCall reports the tracked ApiReply through its last argument; a failed issue returns
    // false before any body taker is made. The taker made below is not kept here; ReadTeamAllAside
    // finds it again with TeamAllBody::Of on the reply.
    if (!IssueCall<get_team_all_Ret>(call, arg, context, callback, &Holvikapi::get_team_all_finished, &tracked))
        return false;
    // A big company's body is taken as it arrives, for the reader on the worker.
    if (tracked)
        new TeamAllBody(tracked->reply_, kReadAsideBytes);
    return true;
}

bool Holvikapi::ReadTeamAllAside(Holvikapi* api, QNetworkReply* reply, ApiReply* apiReply)
{
    TeamAllBody* taker = TeamAllBody::Of(reply);
    const bool taken = taker && taker->HasTaken();
    // Returning false sends the reply to the ordinary parse in get_team_all_finished: a closed
    // reply, a network error, a status other than 200, or an untaken body under kReadAsideBytes. A
    // 100 KiB body that nothing took is parsed inline, while a 300 KiB one goes to the worker.
    if (!reply->isOpen() || reply->error() != QNetworkReply::NoError ||
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 ||
        (!taken && reply->bytesAvailable() < kReadAsideBytes))
        return false;
    // Nothing is copied here: the whole buffer is read in place, pieces are joined on the worker.
    QSharedPointer<char> whole = taken ? QSharedPointer<char>() : TeamAllBody::WholeBuffer(reply);
    // The whole-buffer size is clamped to int's maximum, the largest size a QByteArray can wrap;
    // without a whole buffer it stays 0.
    const int wholeSize = whole ? int(qMin<qint64>(reply->bytesAvailable(), std::numeric_limits<int>::max())) : 0;
    // The body reaches the worker in one of three ways: pieces the taker collected, the shared
    // whole buffer, or, failing both, one readAll copy.
    QByteArrayList pieces;
    if (taken)
        pieces = taker->Take();
    else if (!whole)
        pieces.append(reply->readAll());
    // Set before the worker starts and cleared in the posted step just before FinishLater, so it
    // stays true for as long as the worker holds the reply.
    apiReply->finishesLater_ = true;
    // The worker parses into its own result, which holds a copy of the request argument.
    // apiReply's result is filled only afterwards, in the posted step, and only when Check passes.
    auto read = std::make_shared<get_team_all_Ret>();
    read->arg = static_cast<get_team_all_Ret*>(apiReply->result_)->arg;
    const ApiHandoff handoff(apiReply);
    QThreadPool::globalInstance()->start([api, reply, apiReply, read, handoff, pieces = std::move(pieces), whole,
                                          wholeSize]() mutable {
        // fromRawData wraps the whole buffer without copying it.
        QByteArray body =
            whole ? QByteArray::fromRawData(whole.data(), wholeSize) : TeamAllBody::Join(std::move(pieces));
        QJsonObject error;  // the reply's object when it names an error; otherwise nothing is kept
        // TeamAllStream::Read is tried first. When it fails, the body is parsed as one JSON
        // document. An object with an "error" key is kept for ApiParse instead of being read as an
        // organisation.
        if (!TeamAllStream::Read(body, *read)) {
            const QJsonObject object = QJsonDocument::fromJson(body).object();
            body.clear();
            if (object.contains(QLatin1String("error")))
                error = object;
            else
                OrgJson::ParseTeamAll(*read, object);
        }  // the document goes here, on the worker
        // Clearing body before whole.reset() drops the last view of the raw data before the buffer
        // it points into is released.
        body.clear();
        whole.reset();
        // The posted closure captures read and error by value, so the parsed data outlives the
        // worker. The fields are moved into the real result only when Check accepts the reply.
        handoff.Post([api, reply, apiReply, read, error] {
            apiReply->finishesLater_ = false;
            api->FinishLater(reply, [&] {
                ExecTimeGuard guard("Holvikapi::get_team_all_finished", 1000);
                ApiParse<get_team_all_Ret> parse(api, reply, apiReply, error);
                if (parse.Check(QStringLiteral("Holvikapi::get_team_all_finished"), {200, 204}, &Holvikapi::get_team_all)) {
                    get_team_all_Ret* ret = parse.Result();
                    ret->index = read->index;
                    ret->name = read->name;
                    ret->time = read->time;
                    ret->departments = std::move(read->departments);
                    ret->users = std::move(read->users);
                }
                parse.Finish();
            });
        });
    });
    return true;
}

void Holvikapi::get_team_all_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_team_all_finished", 1000);
    // A true return means the worker now owns the rest of this reply, so nothing more is done
    // here. Otherwise the reply is parsed inline as one JSON object.
    if (ReadTeamAllAside(static_cast<Holvikapi*>(api), reply, apiReply))
        return;
    ApiParse<get_team_all_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_team_all_finished"), {200, 204}, &Holvikapi::get_team_all))
        OrgJson::ParseTeamAll(*parse.Result(), parse.Object());
    parse.Finish();
}

bool Holvikapi::get_team_change(const get_team_change_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_team_change", 1000);
    // Both team and time must be non-zero, or false is returned with no request. Team 7, time 1700
    // and position 3 give "/v1/team/7/change?time=1700&concurrent_position=3".
    if (arg.team == 0 || arg.time == 0)
        return false;
    ApiCall call("Holvikapi::get_team_change", ApiServer::Auth);
    call.path = QStringLiteral("/v1/team/%1/change?time=%2").arg(arg.team).arg(arg.time) +
                ConcurrentPosition(arg.concurrent_position, QLatin1Char('&'));
    call.contentType = JsonContentType();
    return IssueCall<get_team_change_Ret>(call, arg, context, callback, &Holvikapi::get_team_change_finished);
}

void Holvikapi::get_team_change_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_team_change_finished", 1000);
    ApiParse<get_team_change_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_team_change_finished"), {200, 204}, &Holvikapi::get_team_change))
        UserJson::ParseTeamChange(*parse.Result(), parse.Object());
    parse.Finish();
}

bool Holvikapi::get_status_usercount(const get_status_usercount_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_status_usercount", 1000);
    if (arg.team == 0)
        return false;
    ApiCall call("Holvikapi::get_status_usercount", ApiServer::Auth);
    // The prefix comes from Version(), unlike the fixed "v1" of the other team paths, and no
    // content type is set on this call.
    call.path = QStringLiteral("/%1/status/usercount?team=%2").arg(Version()).arg(arg.team);
    return IssueCall<get_status_usercount_Ret>(call, arg, context, callback,
                                               &Holvikapi::get_status_usercount_finished);
}

void Holvikapi::get_status_usercount_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_status_usercount_finished", 1000);
    ApiParse<get_status_usercount_Ret> parse(api, reply, apiReply);
    // Only 200 is accepted. Each count is read from the top-level object and is 0 when missing or
    // not a whole 32-bit number; team_index is 0 when missing.
    if (parse.Check(QStringLiteral("Holvikapi::get_status_usercount_finished"), {200},
                    &Holvikapi::get_status_usercount)) {
        get_status_usercount_Ret* ret = parse.Result();
        const QJsonObject& object = parse.Object();
        ret->team_index = JsonRead::U64(Key(object, "team_index"));
        ret->approval = JsonRead::Int(Key(object, "approval"));
        ret->block = JsonRead::Int(Key(object, "block"));
        ret->wait = JsonRead::Int(Key(object, "wait"));
        ret->exit = JsonRead::Int(Key(object, "exit"));
    }
    parse.Finish();
}
