// The team routes of the authentication server (and the mention look-ups of the edge server): the
// user's teams, a team's whole organisation in the nested ("v1") or the flat ("v3") layout, its
// changes since a time, user counts, the choice lists and the mention candidates.

#include "localservice/OrgData.h"
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMap>

#include <mutex>

using namespace RouteHelpers;

namespace {

QJsonObject DepartmentJson(const QJsonObject& department)
{
    QJsonObject json;
    for (const char* key : {"index", "name", "parent"})
        json.insert(QLatin1String(key), department.value(QLatin1String(key)));
    return json;
}

QJsonObject TeamHead(const QJsonObject& team, quint64 time)
{
    return QJsonObject{{QStringLiteral("index"), team.value(QStringLiteral("index"))},
                       {QStringLiteral("name"), team.value(QStringLiteral("name"))},
                       {QStringLiteral("time"), static_cast<double>(time)}};
}

// The nested layout: a department with its users and its sub-departments.
QJsonObject Nest(const QJsonObject& department, const QMultiMap<quint64, QJsonObject>& children,
                 const QMultiMap<quint64, QJsonObject>& members)
{
    const quint64 id = Id(department.value(QStringLiteral("index")));
    QJsonObject json = DepartmentJson(department);
    QJsonArray users;
    for (const QJsonObject& user : members.values(id))
        users.append(user);
    QJsonArray subs;
    for (const QJsonObject& child : children.values(id))
        subs.append(Nest(child, children, members));
    json.insert(QStringLiteral("users"), users);
    json.insert(QStringLiteral("department"), subs);
    return json;
}

// The whole team (departments and members), without its "time".
QJsonObject TeamSnapshot(const ServiceState& state, const QJsonObject& teamObject, quint64 team, bool nested)
{
    QJsonObject json = TeamHead(teamObject, 0);
    json.remove(QStringLiteral("time"));
    QVector<QJsonObject> departments;
    for (const QJsonValue& entry : state.Array(QStringLiteral("departments"))) {
        const QJsonObject department = entry.toObject();
        if (Id(department.value(QStringLiteral("team"))) == team && !department.value(QStringLiteral("is_delete")).toBool())
            departments.append(department);
    }
    QVector<QPair<quint64, QJsonObject>> users;  // department -> user
    for (const QJsonValue& entry : state.Array(QStringLiteral("users"))) {
        const QJsonObject user = entry.toObject();
        const QJsonObject membership = OrgData::Membership(user, team);
        if (OrgData::IsMember(membership))
            users.append({Id(membership.value(QStringLiteral("department"))), OrgData::MemberJson(state, user, membership, false)});
    }
    if (!nested) {
        QJsonArray departmentArray;
        for (const QJsonObject& department : departments)
            departmentArray.append(DepartmentJson(department));
        QJsonArray userArray;
        for (const auto& user : users)
            userArray.append(user.second);
        json.insert(QStringLiteral("department"), departmentArray);
        json.insert(QStringLiteral("users"), userArray);
        return json;
    }
    QMultiMap<quint64, QJsonObject> children;  // values() gives the latest insert first: insert backwards
    QMap<quint64, bool> known;
    for (const QJsonObject& department : departments)
        known.insert(Id(department.value(QStringLiteral("index"))), true);
    for (int i = departments.size() - 1; i >= 0; --i) {
        const quint64 parent = Id(departments.at(i).value(QStringLiteral("parent")));
        children.insert(known.contains(parent) ? parent : 0, departments.at(i));
    }
    QMultiMap<quint64, QJsonObject> members;
    for (int i = users.size() - 1; i >= 0; --i)
        members.insert(known.contains(users.at(i).first) ? users.at(i).first : 0, users.at(i).second);
    QJsonArray rootUsers;
    for (const QJsonObject& user : members.values(0))
        rootUsers.append(user);
    QJsonArray roots;
    for (const QJsonObject& department : children.values(0))
        roots.append(Nest(department, children, members));
    json.insert(QStringLiteral("users"), rootUsers);
    json.insert(QStringLiteral("department"), roots);
    return json;
}

// The last snapshot written, kept while the data set stays the same: a big company's snapshot takes
// the service about a second to build, and every sign-in asks for it.
struct SnapshotCache
{
    std::mutex mutex;
    quint64 generation = 0;
    quint64 team = 0;
    bool nested = false;
    QByteArray text;  // compact JSON without "time"
};

Response TeamAll(const Request& request, ServiceState& state, quint64)
{
    static SnapshotCache cache;
    const bool nested = request.captures.at(0) == QLatin1String("1");
    const quint64 team = request.captures.at(1).toULongLong();
    const QJsonObject teamObject = OrgData::Team(state, team);
    if (teamObject.isEmpty())
        return Response::Error(404, "not_found");
    const quint64 generation = state.Generation();
    QByteArray text;
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.generation == generation && cache.team == team && cache.nested == nested)
            text = cache.text;
    }
    if (text.isEmpty()) {
        text = QJsonDocument(TeamSnapshot(state, teamObject, team, nested)).toJson(QJsonDocument::Compact);
        std::lock_guard<std::mutex> lock(cache.mutex);
        cache.generation = generation;
        cache.team = team;
        cache.nested = nested;
        cache.text = text;
    }
    // The stamp is the request's own; member order does not matter in a JSON object.
    Response response;
    response.body = "{\"time\":" + QByteArray::number(OrgData::Tick(state)) + ',' + text.mid(1);
    return response;
}

Response TeamChange(const Request& request, ServiceState& state, quint64)
{
    const quint64 team = request.captures.at(0).toULongLong();
    const quint64 since = request.Query(QStringLiteral("time")).toULongLong();
    const QJsonObject teamObject = OrgData::Team(state, team);
    if (teamObject.isEmpty())
        return Response::Error(404, "not_found");
    if (since == 0)
        return Response::Error(400, "invalid_time");
    QJsonObject json = TeamHead(teamObject, OrgData::Tick(state));
    QJsonArray departments;
    for (const QJsonValue& entry : state.Array(QStringLiteral("departments"))) {
        const QJsonObject department = entry.toObject();
        if (Id(department.value(QStringLiteral("team"))) == team && Id(department.value(QStringLiteral("changed"))) > since) {
            QJsonObject item = DepartmentJson(department);
            item.insert(QStringLiteral("is_delete"), department.value(QStringLiteral("is_delete")).toBool());
            departments.append(item);
        }
    }
    QJsonArray users;
    for (const QJsonValue& entry : state.Array(QStringLiteral("users"))) {
        const QJsonObject user = entry.toObject();
        const QJsonObject membership = OrgData::Membership(user, team);
        if (!membership.isEmpty() && Id(membership.value(QStringLiteral("changed"))) > since)
            users.append(OrgData::MemberJson(state, user, membership, true));
    }
    json.insert(QStringLiteral("department"), departments);
    json.insert(QStringLiteral("users"), users);
    return Response::Json(json);
}

Response Teams(const Request& request, ServiceState& state, quint64 id)
{
    QJsonArray teams;
    for (const QJsonValue& entry : state.User(id).value(QStringLiteral("teams")).toArray()) {
        const QJsonObject membership = entry.toObject();
        QJsonObject team = OrgData::Team(state, Id(membership.value(QStringLiteral("team"))));
        for (const char* key : {"userstatus", "jobtitles", "positions"})
            team.remove(QLatin1String(key));
        team.insert(QStringLiteral("status"), membership.value(QStringLiteral("status")));
        // A link page of the sample data lies on the web role, whose port is known only now.
        const QString link = team.value(QStringLiteral("direct_url")).toString();
        if (link.startsWith(QLatin1Char('/')))
            team.insert(QStringLiteral("direct_url"), request.service->BaseUrl(LocalService::Role::Web) + link);
        teams.append(team);
    }
    return Response::Json(teams);
}

Response UserCount(const Request& request, ServiceState& state, quint64)
{
    const quint64 team = request.Query(QStringLiteral("team")).toULongLong();
    QMap<QString, int> counts;
    for (const QJsonValue& entry : state.Array(QStringLiteral("users"))) {
        const QJsonObject membership = OrgData::Membership(entry.toObject(), team);
        if (!membership.isEmpty())
            ++counts[membership.value(QStringLiteral("status")).toString()];
    }
    return Response::Json(QJsonObject{{QStringLiteral("team_index"), static_cast<double>(team)},
                                      {QStringLiteral("approval"), counts.value(QStringLiteral("approval"))},
                                      {QStringLiteral("block"), counts.value(QStringLiteral("block"))},
                                      {QStringLiteral("wait"), counts.value(QStringLiteral("wait"))},
                                      {QStringLiteral("exit"), counts.value(QStringLiteral("exit"))}});
}

// A team's list under `key` as a top-level array; 204 when the team has none.
LocalService::Handler ChoiceList(const char* key)
{
    return SignedIn([key](const Request& request, ServiceState& state, quint64) {
        const QJsonArray list = OrgData::Team(state, request.captures.at(0).toULongLong()).value(QLatin1String(key)).toArray();
        return list.isEmpty() ? Response::Empty(204) : Response::Json(list);
    });
}

// Approved members of the team whose name holds the keyword (any case), a page of them.
QJsonArray Candidates(ServiceState& state, quint64 team, const QString& keyword, int limit, int offset,
                      const QJsonArray* groupUsers)
{
    QJsonArray found;
    int skipped = 0;
    for (const QJsonValue& entry : state.Array(QStringLiteral("users"))) {
        const QJsonObject user = entry.toObject();
        const QString name = user.value(QStringLiteral("name")).toString();
        if (!OrgData::IsMember(OrgData::Membership(user, team)) || !name.contains(keyword, Qt::CaseInsensitive))
            continue;
        if (skipped++ < offset)
            continue;
        if (limit > 0 && found.size() >= limit)
            break;
        QJsonObject candidate{{QStringLiteral("user"), user.value(QStringLiteral("index"))}, {QStringLiteral("name"), name}};
        if (groupUsers)
            candidate.insert(QStringLiteral("joined"), groupUsers->contains(user.value(QStringLiteral("index"))) ? 1 : 0);
        found.append(candidate);
    }
    return found;
}

Response TagUsers(const Request& request, ServiceState& state, quint64)
{
    const QJsonObject group = state.Find(QStringLiteral("feedgroups"),
                                         QJsonValue(request.captures.at(0).toDouble()), QStringLiteral("feedgroup"));
    if (group.isEmpty())
        return Response::Error(404, "not_found");
    const QJsonArray members = group.value(QStringLiteral("users")).toArray();
    return Response::Json(QJsonObject{{QStringLiteral("users"),
                                       Candidates(state, Id(group.value(QStringLiteral("team"))), request.captures.at(3),
                                                  request.captures.at(1).toInt(), request.captures.at(2).toInt(), &members)}});
}

Response TagTeamUsers(const Request& request, ServiceState& state, quint64)
{
    return Response::Json(QJsonObject{{QStringLiteral("users"),
                                       Candidates(state, request.captures.at(0).toULongLong(), request.captures.at(3),
                                                  request.captures.at(1).toInt(), request.captures.at(2).toInt(), nullptr)}});
}

}  // namespace

void RegisterTeamRoutes(LocalService& service)
{
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/teams"), SignedIn(Teams));
    service.Route(Role::Auth, "GET", QStringLiteral("/v([13])/team/(\\d+)/all"), SignedIn(TeamAll));
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/team/(\\d+)/change"), SignedIn(TeamChange));
    service.Route(Role::Auth, "GET", kVersions + QStringLiteral("/status/usercount"), SignedIn(UserCount));
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/team/(\\d+)/jobtitle"), ChoiceList("jobtitles"));
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/team/(\\d+)/position"), ChoiceList("positions"));
    service.Route(Role::Auth, "GET", kVersions + QStringLiteral("/team/(\\d+)/userstatus"), ChoiceList("userstatus"));
    const QString page = QStringLiteral("/(\\d+)/(\\d+)/(\\d+)/([^/]*)");
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/tag/users") + page, SignedIn(TagUsers));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/tag/team/users") + page, SignedIn(TagTeamUsers));
}
