// The user routes of the authentication server (and the alert of the edge server): the account and
// its team profiles (saved, or removed so that the account's own texts apply again), the
// alternative user, alerts, presence and the chosen status per team. A change to the account or to
// a team profile stamps the memberships concerned, so that the team change query reports it. Everything is answered for the user of the bearer token. The favourites document is in
// RoutesBookmark.cpp.
//
// Optional data-set keys: "alternatives" {"<user>": <alternative user>}; "user_alerts" keeps what
// the route was given, by user id.

#include "localservice/OrgData.h"
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QStringList>

using namespace RouteHelpers;

namespace {

// The picture keys of a profile body: an empty "profile_image_base64" without a name removes it.
// A new picture is kept at an address of the file listener, as the sample's pictures are.
void ApplyPicture(const Request& request, const QJsonObject& body, QJsonObject& target)
{
    if (body.contains(QStringLiteral("profile_image_name")))
        target.insert(QStringLiteral("profile_image"),
                      request.service->BaseUrl(LocalService::Role::File) + QStringLiteral("/profile/") +
                          body.value(QStringLiteral("profile_image_name")).toString());
    else if (body.contains(QStringLiteral("profile_image_base64")))
        target.insert(QStringLiteral("profile_image"), QString());
}

// Every requested key appears in the result. A key missing from the object becomes an empty
// string, while a key holding null stays null, because only an undefined value is replaced.
QJsonObject Pick(const QJsonObject& object, const QStringList& keys)
{
    QJsonObject picked;
    for (const QString& key : keys)
        picked.insert(key, object.value(key).isUndefined() ? QJsonValue(QString()) : object.value(key));
    return picked;
}

// Everything comes from the caller's own user record, whose id comes from the token. Each
// membership is turned into a team entry through MemberJson, and then the membership's team id and
// the team's name are written over that entry's "index" and "name".
Response GetUser(const Request&, ServiceState& state, quint64 id)
{
    const QJsonObject user = state.User(id);
    QJsonObject json = Pick(user, {QStringLiteral("email"), QStringLiteral("account"), QStringLiteral("name"),
                                   QStringLiteral("birthday"), QStringLiteral("message"), QStringLiteral("phone"),
                                   QStringLiteral("mobile"), QStringLiteral("profile_image")});
    json.insert(QStringLiteral("index"), user.value(QStringLiteral("index")));
    // The stored key is "is_active" but the reply key is "is_activate". A missing or non-boolean
    // value counts as true.
    json.insert(QStringLiteral("is_activate"), user.value(QStringLiteral("is_active")).toBool(true));
    json.insert(QStringLiteral("extra"), user.value(QStringLiteral("extra")));
    QJsonArray teams;
    for (const QJsonValue& entry : user.value(QStringLiteral("teams")).toArray()) {
        const QJsonObject membership = entry.toObject();
        const quint64 team = Id(membership.value(QStringLiteral("team")));
        // The element is built first so that the inserts below overwrite MemberJson's own "index",
        // "name" and "is_delete" keys with the team's values.
        QJsonObject element = OrgData::MemberJson(state, user, membership, false);
        element.insert(QStringLiteral("index"), static_cast<double>(team));
        element.insert(QStringLiteral("name"), OrgData::Team(state, team).value(QStringLiteral("name")));
        element.insert(QStringLiteral("is_delete"), membership.value(QStringLiteral("is_delete")).toBool());
        // This runs only when the department is found. Otherwise the element keeps whatever
        // MemberJson put under "department", if anything.
        const QJsonObject department = OrgData::Department(state, Id(membership.value(QStringLiteral("department"))));
        if (!department.isEmpty())
            element.insert(QStringLiteral("department"),
                           QJsonObject{{QStringLiteral("index"), department.value(QStringLiteral("index"))},
                                       {QStringLiteral("name"), department.value(QStringLiteral("name"))},
                                       {QStringLiteral("parent"), department.value(QStringLiteral("parent"))},
                                       {QStringLiteral("team_name"), element.value(QStringLiteral("name"))}});
        teams.append(element);
    }
    json.insert(QStringLiteral("teams"), teams);
    return Response::Json(json);
}

// Only "birthday", "message", "mobile", "phone" and the picture keys are taken from the body. The
// loop does not stop at the first match, so every user entry carrying the id is edited and "kept"
// holds the last one.
Response PutUser(const Request& request, ServiceState& state, quint64 id)
{
    const QJsonObject body = request.JsonBody();
    QJsonObject kept;
    state.Update([&](QJsonObject& data) {
        QJsonArray users = data.value(QStringLiteral("users")).toArray();
        for (int i = 0; i < users.size(); ++i) {
            QJsonObject user = users.at(i).toObject();
            if (Id(user.value(QStringLiteral("index"))) != id)
                continue;
            // QJsonValue::toString gives an empty string for a non-string value, so sending a
            // number or null clears that field instead of being refused.
            for (const char* key : {"birthday", "message", "mobile", "phone"}) {
                if (body.contains(QLatin1String(key)))
                    user.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
            }
            ApplyPicture(request, body, user);
            users.replace(i, user);
            kept = user;
        }
        // The array is written back even when no user matched the id.
        data.insert(QStringLiteral("users"), users);
    });
    // Team entries without a profile of their own show the account's texts: they changed too.
    for (const QJsonValue& membership : kept.value(QStringLiteral("teams")).toArray())
        OrgData::ChangeMembership(state, id, Id(membership.toObject().value(QStringLiteral("team"))),
                                  [](QJsonObject&, QJsonObject&) {});
    // When the id matched no user, "kept" is empty, no membership is touched, and the reply holds
    // five empty strings rather than an error.
    return Response::Json(Pick(kept, {QStringLiteral("profile_image"), QStringLiteral("birthday"), QStringLiteral("message"),
                                      QStringLiteral("mobile"), QStringLiteral("phone")}));
}

// The user comes from the first capture, not from the token, so any user's team profile can be
// read. The optional trailing number in the path is matched but not captured.
Response GetUserTeam(const Request& request, ServiceState& state, quint64)
{
    const QJsonObject user = state.User(request.captures.at(0).toULongLong());
    const QJsonObject membership = OrgData::Membership(user, request.captures.at(1).toULongLong());
    if (membership.isEmpty())
        return Response::Empty(204);
    QJsonObject json = OrgData::MemberJson(state, user, membership, true);
    // This reply states the department's removal as a number.
    QJsonObject department = json.value(QStringLiteral("department")).toObject();
    if (!department.isEmpty()) {
        // A missing or false "is_delete" becomes 0 and true becomes 1.
        department.insert(QStringLiteral("is_delete"), department.value(QStringLiteral("is_delete")).toBool() ? 1 : 0);
        json.insert(QStringLiteral("department"), department);
    }
    return Response::Json(json);
}

// "is_profile" is set on every successful call, even when the body holds none of the known keys. A
// key left out of the body keeps its earlier team value.
Response PutUserTeam(const Request& request, ServiceState& state, quint64 id)
{
    const QJsonObject body = request.JsonBody();
    QJsonObject kept;
    const bool found = OrgData::ChangeMembership(
        state, id, request.captures.at(0).toULongLong(), [&](QJsonObject&, QJsonObject& membership) {
            for (const char* key : {"message", "mobile", "phone"}) {
                if (body.contains(QLatin1String(key)))
                    membership.insert(QLatin1String(key), body.value(QLatin1String(key)).toString());
            }
            ApplyPicture(request, body, membership);
            membership.insert(QStringLiteral("is_profile"), true);
            kept = membership;
        });
    if (!found)
        return Response::Error(404, "not_found");
    return Response::Json(Pick(kept, {QStringLiteral("profile_image"), QStringLiteral("message"),
                                      QStringLiteral("mobile"), QStringLiteral("phone")}));
}

// Removes the caller's own profile of the team: the account's message, phones and picture apply
// again; the membership stays.
Response DeleteUserTeam(const Request& request, ServiceState& state, quint64 id)
{
    // The edit removes only the four profile keys and can be repeated. A second call on the same
    // membership answers {} again, and 404 is returned only when ChangeMembership reports no
    // membership.
    const bool found = OrgData::ChangeMembership(state, id, request.captures.at(0).toULongLong(),
                                                 [](QJsonObject&, QJsonObject& membership) {
                                                     for (const char* key : {"message", "mobile", "phone", "profile_image"})
                                                         membership.remove(QLatin1String(key));
                                                     membership.insert(QStringLiteral("is_profile"), false);
                                                 });
    return found ? Response::Json(QJsonObject()) : Response::Error(404, "not_found");
}

// The first capture is not used. The second is looked up as a text key, so "alternatives" must be
// keyed by the decimal id.
Response GetAlternative(const Request& request, ServiceState& state, quint64)
{
    const QString user = request.captures.at(1);
    const QJsonValue alternative = state.Value(QStringLiteral("alternatives")).toObject().value(user);
    // Only a missing key gives 204. A stored null is present, so it is answered as {"user_index":
    // null}.
    if (alternative.isUndefined())
        return Response::Empty(204);
    return Response::Json(QJsonObject{{QStringLiteral("user_index"), alternative}});
}

// Ids that name no user, or a user who is not an approved member of the team, are left out without
// an error. Repeated ids collapse into one key.
Response GetPresence(const Request& request, ServiceState& state, quint64)
{
    const quint64 team = request.captures.at(0).toULongLong();
    QJsonObject pc;
    QJsonObject mobile;
    for (const QString& text : request.Query(QStringLiteral("users")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QJsonObject user = state.User(text.toULongLong());
        if (user.isEmpty() || !OrgData::IsMember(OrgData::Membership(user, team)))
            continue;
        // The reply is keyed by the id text as sent, not as parsed. Example: "users=007" looks up
        // user 7 but answers under "007".
        pc.insert(text, user.value(QStringLiteral("pc_status")));
        mobile.insert(text, user.value(QStringLiteral("mobile_status")));
    }
    return Response::Json(QJsonObject{{QStringLiteral("team_index"), static_cast<double>(team)},
                                      {QStringLiteral("time"), static_cast<double>(OrgData::Tick(state))},
                                      {QStringLiteral("users"), pc},
                                      {QStringLiteral("users_mobile"), mobile}});
}

// The "pc" query value is stored as given in "pc_status". The reply is the literal true whatever
// UpdateUser did.
Response PutPresence(const Request& request, ServiceState& state, quint64 id)
{
    const QString pc = request.Query(QStringLiteral("pc"));
    state.UpdateUser(id, [&pc](QJsonObject& user) {
        user.insert(QStringLiteral("pc_status"), pc);
        return true;
    });
    return JsonText("true");
}

// Each array entry is handled on its own. Entries for teams where the caller has no membership are
// skipped, so the reply lists only the teams actually changed, with values read back from the
// membership after the change.
Response PutTeamsUserStatus(const Request& request, ServiceState& state, quint64 id)
{
    QJsonArray stored;
    for (const QJsonValue& entry : request.JsonArrayBody()) {
        const QJsonObject status = entry.toObject();
        const quint64 team = Id(status.value(QStringLiteral("team_index")));
        QString name;
        for (const QJsonValue& choice : OrgData::Team(state, team).value(QStringLiteral("userstatus")).toArray()) {
            // The match uses QJsonValue equality, so 3 and 3.0 match but the string "3" does not
            // match the number 3. When no choice matches, the name stays empty. When several
            // match, the last one wins.
            if (choice.toObject().value(QStringLiteral("index")) == status.value(QStringLiteral("user_status_index")))
                name = choice.toObject().value(QStringLiteral("name")).toString();
        }
        QJsonObject kept;
        const bool found = OrgData::ChangeMembership(state, id, team, [&](QJsonObject&, QJsonObject& membership) {
            // Status and memo are applied only when their keys are present. An entry holding just
            // "memo" leaves the stored status as it was, and the reply still reports the stored
            // status.
            if (status.contains(QStringLiteral("user_status_index"))) {
                membership.insert(QStringLiteral("user_status_index"), status.value(QStringLiteral("user_status_index")));
                membership.insert(QStringLiteral("user_status"), name);
            }
            if (status.contains(QStringLiteral("memo")))
                membership.insert(QStringLiteral("memo"), status.value(QStringLiteral("memo")));
            kept = membership;
        });
        if (!found)
            continue;
        stored.append(QJsonObject{{QStringLiteral("team_index"), static_cast<double>(team)},
                                  {QStringLiteral("user_status_index"), kept.value(QStringLiteral("user_status_index"))},
                                  {QStringLiteral("user_status"), kept.value(QStringLiteral("user_status"))},
                                  {QStringLiteral("memo"), kept.value(QStringLiteral("memo"))}});
    }
    return Response::Json(stored);
}

}  // namespace

// The user's id reaches each handler through SignedIn. Several handlers ignore it and read the
// user or team from the path instead.
void RegisterUserRoutes(LocalService& service)
{
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/user"), SignedIn(GetUser));
    service.Route(Role::Auth, "PUT", QStringLiteral("/v1/user"), SignedIn(PutUser));
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/user/(\\d+)/team/(\\d+)(?:/\\d+)?"), SignedIn(GetUserTeam));
    service.Route(Role::Auth, "PUT", QStringLiteral("/v1/user/team/(\\d+)(?:/\\d+)?"), SignedIn(PutUserTeam));
    service.Route(Role::Auth, "DELETE", QStringLiteral("/v1/user/team/(\\d+)"), SignedIn(DeleteUserTeam));
    service.Route(Role::Auth, "GET", QStringLiteral("/internal/user/alternative/(\\d+)/(\\d+)"),
                  SignedIn(GetAlternative));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/user/alert"),
                  SignedIn([](const Request&, ServiceState& state, quint64 user) {
                      // GET answers {"note":1} until PUT has stored something for this user. A
                      // stored value that is not an object is answered as {}.
                      const QJsonValue alert = PerUser(state, "user_alerts", user);
                      return Response::Json(QJsonObject{
                          {QStringLiteral("alert"), alert.isUndefined() ? QJsonObject{{QStringLiteral("note"), 1}}
                                                                        : alert.toObject()}});
                  }));
    service.Route(Role::Edge, "PUT", kVersions + QStringLiteral("/user/alert"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      // Only the body's "alert" member is stored. It replaces the whole earlier
                      // value rather than merging with it.
                      SetPerUser(state, "user_alerts", user, request.JsonBody().value(QStringLiteral("alert")));
                      return Response::Empty(204);
                  }));
    service.Route(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/(\\d+)"), SignedIn(GetPresence));
    service.Route(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus"), SignedIn(PutPresence));
    service.Route(Role::Auth, "PUT", kVersions + QStringLiteral("/user/teams/userstatus"),
                  SignedIn(PutTeamsUserStatus));
}
