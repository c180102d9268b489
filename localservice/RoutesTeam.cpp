// The team routes of the authentication server (and the mention look-ups of the edge server): the
// user's teams, a team's whole organisation in the nested ("v1") or the flat ("v3") layout, its
// changes since a time, user counts, the choice lists and the mention candidates.

#include "localservice/OrgData.h"
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QHash>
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

QByteArray Compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Appends `items` to `text` as the members of a JSON array.
void AppendJoined(QByteArray& text, const QVector<const QByteArray*>& items)
{
    text += '[';
    for (int i = 0; i < items.size(); ++i) {
        if (i != 0)
            text += ',';
        text += *items.at(i);
    }
    text += ']';
}

// What the last snapshot read from each entry of the data set's "users" and "departments", by
// position, kept while the entry stays the same object: a big company's snapshot is rebuilt from
// the entries that changed only (a sign-in changes one user's presence), without reading the others
// again.
struct MemberTexts
{
    struct Entry
    {
        QJsonObject object;
        bool included = false;  // an approved member, or a department that is not deleted
        quint64 index = 0;
        quint64 parent = 0;  // a member's department, a department's parent
        QByteArray text;
    };
    quint64 team = 0;
    QVector<Entry> users;
    QVector<Entry> departments;
    // The last text made of them: made again only when an entry or the team's head changed (a
    // change elsewhere in the data set, such as a message, leaves it as it is).
    QByteArray text;
    bool nested = false;
    QJsonObject teamObject;
};

struct Member
{
    quint64 department = 0;
    const QByteArray* text = nullptr;
};

// The nested layout: a department with its users and its sub-departments.
void AppendNested(QByteArray& text, int department, const QVector<const MemberTexts::Entry*>& departments,
                  const QHash<quint64, QVector<int>>& children, const QHash<quint64, QVector<const QByteArray*>>& members)
{
    const MemberTexts::Entry& entry = *departments.at(department);
    text += entry.text.left(entry.text.size() - 1);  // without the closing brace
    text += ",\"users\":";
    AppendJoined(text, members.value(entry.index));
    text += ",\"department\":[";
    const QVector<int> subs = children.value(entry.index);
    for (int i = 0; i < subs.size(); ++i) {
        if (i != 0)
            text += ',';
        AppendNested(text, subs.at(i), departments, children, members);
    }
    text += "]}";
}

// Brings `entries` up to `array`: an entry whose object is still the same one is kept as it is.
// True when an entry was read again or the count changed.
template <class Entry, class Read>
bool Refresh(QVector<Entry>& entries, const QJsonArray& array, Read read)
{
    bool changed = entries.size() != array.size();
    entries.resize(array.size());
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        Entry& entry = entries[i];
        if (entry.object == object && !entry.object.isEmpty())
            continue;
        entry = Entry();
        entry.object = object;
        read(object, entry);
        changed = true;
    }
    return changed;
}

// The whole team (departments and members) as compact JSON, without its "time".
QByteArray TeamSnapshot(const ServiceState& state, const QJsonObject& teamObject, quint64 team, bool nested,
                        MemberTexts& cache)
{
    if (cache.team != team)
        cache = MemberTexts();
    cache.team = team;
    bool changed = cache.text.isEmpty() || cache.nested != nested || cache.teamObject != teamObject;
    changed |= Refresh(cache.departments, state.Array(QStringLiteral("departments")),
            [team](const QJsonObject& department, MemberTexts::Entry& entry) {
                entry.included = Id(department.value(QStringLiteral("team"))) == team &&
                                 !department.value(QStringLiteral("is_delete")).toBool();
                if (!entry.included)
                    return;
                entry.index = Id(department.value(QStringLiteral("index")));
                entry.parent = Id(department.value(QStringLiteral("parent")));
                entry.text = Compact(DepartmentJson(department));
            });
    changed |= Refresh(cache.users, state.Array(QStringLiteral("users")),
            [&state, team](const QJsonObject& user, MemberTexts::Entry& entry) {
                const QJsonObject membership = OrgData::Membership(user, team);
                entry.included = OrgData::IsMember(membership);
                if (!entry.included)
                    return;
                entry.parent = Id(membership.value(QStringLiteral("department")));
                entry.text = Compact(OrgData::MemberJson(state, user, membership, false));
            });
    if (!changed)
        return cache.text;
    QVector<const MemberTexts::Entry*> departments;
    for (const MemberTexts::Entry& entry : qAsConst(cache.departments)) {
        if (entry.included)
            departments.append(&entry);
    }
    QVector<Member> users;
    users.reserve(cache.users.size());
    int textBytes = 0;
    for (const MemberTexts::Entry& entry : qAsConst(cache.users)) {
        if (entry.included) {
            users.append({entry.parent, &entry.text});
            textBytes += entry.text.size() + 1;
        }
    }

    QByteArray text = Compact(QJsonObject{{QStringLiteral("index"), teamObject.value(QStringLiteral("index"))},
                                          {QStringLiteral("name"), teamObject.value(QStringLiteral("name"))}});
    text.chop(1);
    text.reserve(64 * 1024 + textBytes + departments.size() * 64);
    if (!nested) {
        QVector<const QByteArray*> departmentItems;
        departmentItems.reserve(departments.size());
        for (const MemberTexts::Entry* department : qAsConst(departments))
            departmentItems.append(&department->text);
        QVector<const QByteArray*> userItems;
        userItems.reserve(users.size());
        for (const Member& user : users)
            userItems.append(user.text);
        text += ",\"department\":";
        AppendJoined(text, departmentItems);
        text += ",\"users\":";
        AppendJoined(text, userItems);
        text += '}';
    } else {
        QHash<quint64, int> known;
        for (int i = 0; i < departments.size(); ++i)
            known.insert(departments.at(i)->index, i);
        QHash<quint64, QVector<int>> children;
        for (int i = 0; i < departments.size(); ++i) {
            const quint64 parent = departments.at(i)->parent;
            children[known.contains(parent) ? parent : 0].append(i);
        }
        QHash<quint64, QVector<const QByteArray*>> members;
        for (const Member& user : users)
            members[known.contains(user.department) ? user.department : 0].append(user.text);
        text += ",\"users\":";
        AppendJoined(text, members.value(0));
        text += ",\"department\":[";
        const QVector<int> roots = children.value(0);
        for (int i = 0; i < roots.size(); ++i) {
            if (i != 0)
                text += ',';
            AppendNested(text, roots.at(i), departments, children, members);
        }
        text += "]}";
    }
    cache.text = text;
    cache.nested = nested;
    cache.teamObject = teamObject;
    return text;
}

// The last snapshot written, kept while the data set stays the same, and the member texts it was
// made of.
struct SnapshotCache
{
    std::mutex mutex;
    quint64 generation = 0;
    quint64 team = 0;
    bool nested = false;
    QByteArray text;  // compact JSON without "time"
    MemberTexts members;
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
        // One build at a time: the member texts are shared by all builds.
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.generation != generation || cache.team != team || cache.nested != nested) {
            cache.text = TeamSnapshot(state, teamObject, team, nested, cache.members);
            cache.generation = generation;
            cache.team = team;
            cache.nested = nested;
        }
        text = cache.text;
    }
    // The stamp is the request's own; member order does not matter in a JSON object.
    Response response;
    const QByteArray head = "{\"time\":" + QByteArray::number(OrgData::Tick(state)) + ',';
    response.body.reserve(head.size() + text.size());
    response.body += head;
    response.body.append(text.constData() + 1, text.size() - 1);
    return response;
}

// What get_team_change reads from each entry of "users" and "departments" (whether it belongs to
// the team, and when it changed there), by position, kept while the entry stays the same object:
// a big company's changes are found without reading every user again.
struct ChangeStamps
{
    struct Entry
    {
        QJsonObject object;
        bool inTeam = false;
        quint64 changed = 0;
        QString status;  // a member's
    };
    std::mutex mutex;
    quint64 team = 0;
    QVector<Entry> users;
    QVector<Entry> departments;

    // Brings the stamps up to the data set for the team; with `mutex` held.
    void Refresh(quint64 forTeam, const QJsonArray& departmentArray, const QJsonArray& userArray)
    {
        if (team != forTeam) {
            users.clear();
            departments.clear();
            team = forTeam;
        }
        ::Refresh(departments, departmentArray, [forTeam](const QJsonObject& department, Entry& entry) {
            entry.inTeam = Id(department.value(QStringLiteral("team"))) == forTeam;
            entry.changed = Id(department.value(QStringLiteral("changed")));
        });
        ::Refresh(users, userArray, [forTeam](const QJsonObject& user, Entry& entry) {
            const QJsonObject membership = OrgData::Membership(user, forTeam);
            entry.inTeam = !membership.isEmpty();
            entry.changed = Id(membership.value(QStringLiteral("changed")));
            entry.status = membership.value(QStringLiteral("status")).toString();
        });
    }
};

ChangeStamps& Stamps()
{
    static ChangeStamps stamps;
    return stamps;
}

Response TeamChange(const Request& request, ServiceState& state, quint64)
{
    ChangeStamps& stamps = Stamps();
    const quint64 team = request.captures.at(0).toULongLong();
    const quint64 since = request.Query(QStringLiteral("time")).toULongLong();
    const QJsonObject teamObject = OrgData::Team(state, team);
    if (teamObject.isEmpty())
        return Response::Error(404, "not_found");
    if (since == 0)
        return Response::Error(400, "invalid_time");
    QJsonObject json = TeamHead(teamObject, OrgData::Tick(state));
    const QJsonArray departmentArray = state.Array(QStringLiteral("departments"));
    const QJsonArray userArray = state.Array(QStringLiteral("users"));
    QVector<int> changedDepartments;
    QVector<int> changedUsers;
    {
        std::lock_guard<std::mutex> lock(stamps.mutex);
        stamps.Refresh(team, departmentArray, userArray);
        for (int i = 0; i < stamps.departments.size(); ++i) {
            if (stamps.departments.at(i).inTeam && stamps.departments.at(i).changed > since)
                changedDepartments.append(i);
        }
        for (int i = 0; i < stamps.users.size(); ++i) {
            if (stamps.users.at(i).inTeam && stamps.users.at(i).changed > since)
                changedUsers.append(i);
        }
    }
    QJsonArray departments;
    for (const int i : qAsConst(changedDepartments)) {
        const QJsonObject department = departmentArray.at(i).toObject();
        QJsonObject item = DepartmentJson(department);
        item.insert(QStringLiteral("is_delete"), department.value(QStringLiteral("is_delete")).toBool());
        departments.append(item);
    }
    QJsonArray users;
    for (const int i : qAsConst(changedUsers)) {
        const QJsonObject user = userArray.at(i).toObject();
        users.append(OrgData::MemberJson(state, user, OrgData::Membership(user, team), true));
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
    {
        ChangeStamps& stamps = Stamps();
        std::lock_guard<std::mutex> lock(stamps.mutex);
        stamps.Refresh(team, state.Array(QStringLiteral("departments")), state.Array(QStringLiteral("users")));
        for (const ChangeStamps::Entry& entry : qAsConst(stamps.users)) {
            if (entry.inTeam)
                ++counts[entry.status];
        }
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
