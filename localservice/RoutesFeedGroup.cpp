/*
 * Serves the feed-group endpoints of the local service: listing, creating and changing groups and
 * their members, starred and frozen lists, notification lists with their unread counters, and
 * read-only views of the posts in a user's groups. Every route passes through UserRoute, which
 * adds the version prefix and the signed-in check. MemberRoute then loads the group named by the
 * first capture and refuses non-members, and AdminRoute also refuses members who are not
 * administrators. Handlers get a copy of the group, so a change lasts only once Store, Append or
 * Remove writes it back, usually followed by a FanOutGroup event. Stars, covers and notifications
 * live under their own data keys and are written there directly.
 */
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>

#include <algorithm>

// Feed groups, their settings and members, the users' favourite groups, the notification lists and
// the light views of posts (summary, markup, search, tag candidates, new-item counters).
// Data: "feedgroups" ({"feedgroup", "team", "name", "users", "owner"}; optional "admins", "settings",
// "autojoin", "autojoined" (members brought in by it), "freeze", "options" per user, "thumbnail"),
// "feedgroup_covers" ({"<path>": Base64 JPEG}, the uploaded covers the file listener serves),
// "feedgroup_stars" ({"<user>": [groups]}), "feedgroup_limits" ({"max_usercount", "cover_bytes"}) and "inform_feeds" ({"noti", "owner", "watch", ...}).

using namespace RouteHelpers;

namespace
{
// Any version prefix reaches these routes.
const QString kVersion = QStringLiteral("/v[0-9]+");

// Copies `ids` in order, dropping every entry equal to `id`, duplicates included; for example
// [3,5,3] without 3 gives [5].
QJsonArray Without(const QJsonArray& ids, quint64 id)
{
    QJsonArray out;
    for (const QJsonValue& value : ids) {
        if (Id(value) != id)
            out.append(value);
    }
    return out;
}

// Once a group has an "admins" key, that array is the whole answer, even when it is empty. Only a
// group that never had the key falls back to its owner as the single administrator.
QJsonArray Admins(const QJsonObject& group)
{
    if (group.contains(QLatin1String("admins")))
        return group.value(QLatin1String("admins")).toArray();
    return QJsonArray{group.value(QLatin1String("owner"))};
}

// Starts from the defaults and lets each stored key override its default, so {"write": 1} stored
// gives write 1 with all other defaults kept. Stored keys with no default are passed through as
// well.
QJsonObject Settings(const QJsonObject& group)
{
    QJsonObject settings{{"watchfeed", 1}, {"alerttype", 1}, {"alertfeed", 1}, {"alertreply", 1},
                         {"write", 2},     {"remove", 1},    {"replywrite", 2}, {"replyremove", 1},
                         {"invite", 2}};
    const QJsonObject stored = group.value(QLatin1String("settings")).toObject();
    for (auto it = stored.begin(); it != stored.end(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

// Yields an empty array when the user has starred nothing or the "feedgroup_stars" key is absent.
QJsonArray Stars(ServiceState& state, quint64 user)
{
    return state.Value(QStringLiteral("feedgroup_stars")).toObject().value(QString::number(user)).toArray();
}

// The group when the user belongs to it, else an empty object with `error` set.
QJsonObject MemberGroup(ServiceState& state, quint64 feedgroup, quint64 user, Response& error)
{
    // A missing group answers 404 before membership is looked at, so a non-member gets 403 only
    // for a group that exists.
    const QJsonObject group = state.Find(QStringLiteral("feedgroups"), double(feedgroup), QStringLiteral("feedgroup"));
    if (group.isEmpty())
        error = Response::Error(404, "not_found");
    else if (!Contains(group.value(QLatin1String("users")).toArray(), user))
        error = Response::Error(403, "not_member");
    else
        return group;
    return QJsonObject();
}

// Overwrites the "feedgroups" entry whose "feedgroup" equals this group's id. Route handlers
// change only their own copy, so nothing they change is kept until this runs.
void Store(ServiceState& state, const QJsonObject& group)
{
    state.Replace(QStringLiteral("feedgroups"), group.value(QLatin1String("feedgroup")), group,
                  QStringLiteral("feedgroup"));
}

// The listed form of a group, as the user sees it.
QJsonObject Listed(ServiceState& state, const QJsonObject& group, quint64 user)
{
    // The group-wide settings give the fallbacks for the per-user options read on the next line.
    const QJsonObject settings = Settings(group);
    // Per-user options are keyed by the user id as a decimal string, and they override the group
    // defaults for watchfeed, alertfeed and alertreply only.
    const QJsonObject own = group.value(QLatin1String("options")).toObject().value(QString::number(user)).toObject();
    const quint64 id = Id(group.value(QLatin1String("feedgroup")));
    // `admin` feeds "writable": administrators can always write, and other members only when the
    // group's "write" setting is 2.
    const bool admin = Contains(Admins(group), user);
    // "newfeed" reads the user's counter from the group's "newfeeds" object and falls back to 0
    // when there is none.
    QJsonObject out{{"team", group.value(QLatin1String("team"))},
                    {"feedgroup", group.value(QLatin1String("feedgroup"))},
                    {"groupname", group.value(QLatin1String("name"))},
                    {"watchfeed", own.value(QLatin1String("watchfeed")).toInt(settings.value("watchfeed").toInt())},
                    {"writable", admin || settings.value(QLatin1String("write")).toInt() == 2 ? 1 : 0},
                    {"alerttype", settings.value(QLatin1String("alerttype"))},
                    {"alertfeed", own.value(QLatin1String("alertfeed")).toInt(settings.value("alertfeed").toInt())},
                    {"alertreply", own.value(QLatin1String("alertreply")).toInt(settings.value("alertreply").toInt())},
                    {"star", Contains(Stars(state, user), id) ? 1 : 0},
                    {"freeze", group.value(QLatin1String("freeze")).toInt()},
                    {"newfeed", group.value(QLatin1String("newfeeds")).toObject().value(QString::number(user)).toInt()}};
    if (group.contains(QLatin1String("thumbnail")))
        out.insert(QStringLiteral("thumbnail"), group.value(QLatin1String("thumbnail")));
    return out;
}

// Collects the "index" field of every entry under "users"; RefuseUsers and the autojoin route test
// ids and counts against this list.
QJsonArray KnownUsers(ServiceState& state)
{
    QJsonArray ids;
    for (const QJsonValue& user : state.Array(QStringLiteral("users")))
        ids.append(user.toObject().value(QLatin1String("index")));
    return ids;
}

// A missing "max_usercount" or one that is not an integer gives the limit of 50.
int MaxUsers(ServiceState& state)
{
    const QJsonObject limits = state.Value(QStringLiteral("feedgroup_limits")).toObject();
    return limits.value(QLatin1String("max_usercount")).toInt(50);
}

// 403 invalid_users or 413 max_usercount when `users` cannot join a group of `members`.
bool RefuseUsers(ServiceState& state, const QJsonArray& users, int members, Response& error)
{
    // Unknown ids are checked before the size, so a request with both problems gets 403
    // invalid_users.
    const QJsonArray known = KnownUsers(state);
    QList<quint64> invalid;
    for (const QJsonValue& user : users) {
        if (!Contains(known, Id(user)))
            invalid.append(Id(user));
    }
    if (!invalid.isEmpty()) {
        error = InvalidUsers(invalid);
        return true;
    }
    const int max = MaxUsers(state);
    // The new users are counted as sent, on top of the current `members`: with 49 members, 2 new
    // users and a limit of 50, 51 > 50 is refused with 413.
    if (members + users.size() > max) {
        error = TooManyUsers(max);
        return true;
    }
    return false;
}

// A cover sent as Base64 JPEG text: the picture is kept under "feedgroup_covers" by a path of its
// own, and the group's thumbnail names that path on the file listener ("file_host"), which serves
// the picture there. False with `error` set when the text is no JPEG (400 "invalid_image") or the
// picture is larger than the data set's "feedgroup_limits" "cover_bytes" (400 "size_limit_exceeded").
bool StoreCover(ServiceState& state, QJsonObject& group, const QString& base64, Response& error)
{
    // The text is decoded into raw bytes first, so the JPEG test and the size limit apply to the
    // picture itself and not to its longer Base64 form.
    const QByteArray picture = QByteArray::fromBase64(base64.toLatin1());
    // Only the first two bytes are tested, the JPEG start marker; the rest of the picture is not
    // checked.
    if (!picture.startsWith("\xFF\xD8")) {
        error = Response::Error(400, "invalid_image");
        return false;
    }
    const int limit = state.Value(QStringLiteral("feedgroup_limits")).toObject().value(QLatin1String("cover_bytes")).toInt();
    // A limit of 0 or a missing "cover_bytes" means any size is accepted.
    if (limit > 0 && picture.size() > limit) {
        error = Response::Error(400, "size_limit_exceeded");
        return false;
    }
    // A path per upload: a picture cached under an earlier cover's address is never shown again.
    const QString path = QStringLiteral("/feedgroup/cover/%1/%2-%3.jpg")
                             .arg(Id(group.value(QLatin1String("feedgroup"))))
                             .arg(state.NextId())
                             .arg(picture.size());
    // The picture is written into the shared data at once, while the group only changes in memory
    // here. The caller still has to Store or Append the group for the thumbnail to show.
    state.Update([&](QJsonObject& data) {
        QJsonObject covers = data.value(QLatin1String("feedgroup_covers")).toObject();
        covers.insert(path, QString::fromLatin1(picture.toBase64()));
        data.insert(QStringLiteral("feedgroup_covers"), covers);
    });
    // The thumbnail pairs the configured "file_host" with the new path, for example path
    // "/feedgroup/cover/7/120-5321.jpg" for group 7, next id 120 and 5321 bytes.
    group.insert(QStringLiteral("thumbnail"),
                 QJsonObject{{"host", state.Value(QStringLiteral("file_host"))}, {"path", path}});
    group.insert(QStringLiteral("coverimage_bytes"), picture.size());
    return true;
}

// A membership or settings change of a group, told to each of `users` ("feedgroup.<action>").
void FanOutGroup(ServiceState& state, const char* action, const QJsonObject& group, const QList<quint64>& users)
{
    // The event name is "feedgroup." plus the action, for example "feedgroup.join", and the
    // payload holds only the team and the group id.
    FanOut(state, QStringLiteral("feedgroup.") + QLatin1String(action), users, 0,
           QJsonObject{{"team", group.value(QLatin1String("team"))}, {"feedgroup", group.value(QLatin1String("feedgroup"))}});
}

// Routes for a signed-in user; `handler` gets the user.
void UserRoute(LocalService& service, const QByteArray& method, const QString& path, SignedInHandler handler)
{
    // The path is appended to the version pattern, so "/feedgroups" is reached as
    // "/v1/feedgroups", "/v2/feedgroups" and so on.
    service.Route(Role::Edge, method, kVersion + path, SignedIn(std::move(handler)));
}

// Routes on one group (the first capture) that only its members reach; `handler` gets the group
// and the user.
using GroupHandler = std::function<Response(const Request&, ServiceState&, QJsonObject&, quint64)>;

void MemberRoute(LocalService& service, const QByteArray& method, const QString& path, GroupHandler handler)
{
    // The group id comes from the first capture of the path pattern, so every member route must
    // place the group id in its first capture group.
    UserRoute(service, method, path, [handler](const Request& request, ServiceState& state, quint64 user) {
        Response error;
        // `group` is a fresh copy that the handler may change freely; only Store or Remove in the
        // handler makes the change last.
        QJsonObject group = MemberGroup(state, request.captures.at(0).toULongLong(), user, error);
        return group.isEmpty() ? error : handler(request, state, group, user);
    });
}

// Routes on one group that only its administrators reach (403 not_admin for other members).
void AdminRoute(LocalService& service, const QByteArray& method, const QString& path, GroupHandler handler)
{
    // Membership is checked first, so a non-member gets 404 or 403 not_member before any
    // administrator check.
    MemberRoute(service, method, path, [handler](const Request& request, ServiceState& state, QJsonObject& group,
                                                 quint64 user) {
        if (!Contains(Admins(group), user))
            return Response::Error(403, "not_admin");
        return handler(request, state, group, user);
    });
}

// Registers listing, reading, creating, changing and joining of groups, plus the starred and
// frozen lists.
void RegisterGroupRoutes(LocalService& service)
{
    // The optional capture is a team id; when it is absent it parses as 0, and 0 lists the user's
    // groups of every team.
    UserRoute(service, "GET", QStringLiteral("/feedgroups(?:/([0-9]+))?"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const quint64 team = request.captures.value(0).toULongLong();
                  QJsonArray list;
                  for (const QJsonValue& value : state.Array(QStringLiteral("feedgroups"))) {
                      const QJsonObject group = value.toObject();
                      if (Contains(group.value(QLatin1String("users")).toArray(), user) &&
                          (team == 0 || Id(group.value(QLatin1String("team"))) == team))
                          list.append(Listed(state, group, user));
                  }
                  return Response::Json(QJsonObject{{"feedgroups", list}});
              });
    // Reports the group's own write flag instead of "writable", so "write" is 1 only when the
    // setting is 2, whatever the caller's role.
    MemberRoute(service, "GET", QStringLiteral("/feedgroup/([0-9]+)"),
                [](const Request& request, ServiceState& state, QJsonObject& group, quint64 user) {
                    QJsonObject out = Listed(state, group, user);
                    const QJsonObject settings = Settings(group);
                    out.remove(QStringLiteral("writable"));
                    out.insert(QStringLiteral("write"), settings.value(QLatin1String("write")).toInt() == 2 ? 1 : 0);
                    // Each of these rights is reported as 1 when its setting is 2 and 0 otherwise;
                    // "invite" is passed on as stored.
                    for (const char* key : {"remove", "replywrite", "replyremove"})
                        out.insert(QLatin1String(key), settings.value(QLatin1String(key)).toInt() == 2 ? 1 : 0);
                    out.insert(QStringLiteral("invite"), settings.value(QLatin1String("invite")));
                    out.insert(QStringLiteral("membertype"), Contains(Admins(group), user) ? 2 : 1);
                    out.insert(QStringLiteral("usercount"), group.value(QLatin1String("users")).toArray().size());
                    return Response::Json(out);
                });
    // The capture here is the team id, not a group id, which is why this is a plain user route and
    // not a member route.
    UserRoute(service, "POST", QStringLiteral("/feedgroup/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  // Users listed in "feedgroup_refused_creators" lack the right to create groups.
                  if (Contains(state.Array(QStringLiteral("feedgroup_refused_creators")), user))
                      return Response::Error(403, "no_permission");
                  // A missing or non-string "name" also reads as empty and is refused with 400.
                  const QJsonObject body = request.JsonBody();
                  if (body.value(QLatin1String("name")).toString().isEmpty())
                      return Response::Error(400, "invalid_name");
                  // The creator is taken out of the invitation list, so they are neither counted
                  // twice by RefuseUsers nor listed twice among the members.
                  const QJsonArray invited = Without(body.value(QLatin1String("users")).toArray(), user);
                  const quint64 team = request.captures.at(0).toULongLong();
                  // Names must be unique within one team; the comparison is an exact match of the
                  // JSON values, so letter case counts.
                  for (const QJsonValue& value : state.Array(QStringLiteral("feedgroups"))) {
                      const QJsonObject other = value.toObject();
                      if (Id(other.value(QLatin1String("team"))) == team &&
                          other.value(QLatin1String("name")) == body.value(QLatin1String("name")))
                          return Response::Error(409, "name_exists");
                  }
                  Response error;
                  // The 1 counts the creator, so a limit of 50 lets at most 49 others be invited.
                  if (RefuseUsers(state, invited, 1, error))
                      return error;
                  // The creator comes first in "users", followed by the invited ids stored as
                  // numbers.
                  QJsonArray users{double(user)};
                  for (const QJsonValue& id : invited)
                      users.append(double(Id(id)));
                  // The new group id comes from the shared id counter, the same one that also
                  // numbers cover paths.
                  const quint64 id = state.NextId();
                  QJsonObject group{{"feedgroup", double(id)},
                                    {"team", double(request.captures.at(0).toULongLong())},
                                    {"name", body.value(QLatin1String("name"))},
                                    {"users", users},
                                    {"owner", double(user)}};
                  // Only "invite" is taken from the body as a setting; all other rights keep their
                  // defaults until the base settings are changed.
                  if (body.contains(QLatin1String("invite")))
                      group.insert(QStringLiteral("settings"), QJsonObject{{"invite", body.value("invite")}});
                  const QString cover = body.value(QLatin1String("coverimage")).toString();
                  Response refused;
                  // The cover is stored last among the checks, after the name and user checks have
                  // passed, so a refused request stores no picture.
                  if (!cover.isEmpty() && !StoreCover(state, group, cover, refused))
                      return refused;
                  // The group is appended only after every check has passed; the join event goes
                  // to the invited users and not to the creator.
                  state.Append(QStringLiteral("feedgroups"), group);
                  FanOutGroup(state, "join", group, Users(invited));
                  return Response::Json(QJsonObject{{"feedgroup", double(id)}});
              });
    // Any member may change their star, the group's freeze flag and their own alert options here;
    // keys missing from the body stay unchanged.
    MemberRoute(service, "PUT", QStringLiteral("/feedgroup/([0-9]+)"),
                [](const Request& request, ServiceState& state, QJsonObject& group, quint64 user) {
                    const QJsonObject body = request.JsonBody();
                    if (body.contains(QLatin1String("star"))) {
                        const quint64 id = Id(group.value(QLatin1String("feedgroup")));
                        // Stars live under "feedgroup_stars" apart from the group, so they are
                        // written straight into the data instead of through Store.
                        state.Update([&](QJsonObject& data) {
                            QJsonObject stars = data.value(QLatin1String("feedgroup_stars")).toObject();
                            // Removing the id first means star 1 never adds it twice, and any
                            // other star value leaves it removed.
                            QJsonArray mine = Without(stars.value(QString::number(user)).toArray(), id);
                            if (body.value(QLatin1String("star")).toInt() == 1)
                                mine.append(double(id));
                            stars.insert(QString::number(user), mine);
                            data.insert(QStringLiteral("feedgroup_stars"), stars);
                });
              }
              // "freeze" is a field of the group itself and applies to every member, although any
              // member may set it.
              if (body.contains(QLatin1String("freeze")))
                  group.insert(QStringLiteral("freeze"), body.value(QLatin1String("freeze")).toInt());
              // Only watchfeed, alertfeed and alertreply are copied into the caller's options;
              // other keys in the body are ignored here.
              QJsonObject options = group.value(QLatin1String("options")).toObject();
              QJsonObject own = options.value(QString::number(user)).toObject();
              for (const char* key : {"watchfeed", "alertfeed", "alertreply"}) {
                  if (body.contains(QLatin1String(key)))
                      own.insert(QLatin1String(key), body.value(QLatin1String(key)).toInt());
              }
              options.insert(QString::number(user), own);
              group.insert(QStringLiteral("options"), options);
              // The group is stored even when the body held only "star", which rewrites the
              // unchanged group.
              Store(state, group);
              return Response::Empty(204);
                });
    // Adds users to the group; the body's "users" names them and ids that are already members are
    // skipped.
    MemberRoute(service, "POST", QStringLiteral("/feedgroup/join/([0-9]+)"),
                [](const Request& request, ServiceState& state, QJsonObject& group, quint64 user) {
                    // Invitation right 2: administrators only.
                    if (Settings(group).value(QLatin1String("invite")).toInt() == 2 && !Contains(Admins(group), user))
                        return Response::Error(403, "no_permission");
                    // The limit check below counts the current members plus the users actually
                    // added.
                    QJsonArray members = group.value(QLatin1String("users")).toArray();
                    QJsonArray added;
                    for (const QJsonValue& id : request.JsonBody().value(QLatin1String("users")).toArray()) {
                        if (!Contains(members, Id(id)))
                            added.append(double(Id(id)));
                    }
                    Response error;
                    if (RefuseUsers(state, added, members.size(), error))
                        return error;
                    for (const QJsonValue& id : added)
                        members.append(id);
                    group.insert(QStringLiteral("users"), members);
                    Store(state, group);
                    FanOutGroup(state, "join", group, Users(added));
                    // Answers 201 with an empty object and sends a join event only to the newly
                    // added users.
                    return Response::Json(QJsonObject(), 201);
                });
    // The optional trailing capture is accepted in the path but not used; the stored list is
    // returned as kept.
    UserRoute(service, "GET", QStringLiteral("/feedgroups/star(?:/([0-9]+))?"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  return Response::Json(QJsonObject{{"feedgroups", Stars(state, user)}});
              });
    // Replaces the caller's whole starred list with the body's array, without checking that the
    // ids name groups or groups the caller belongs to.
    UserRoute(service, "PUT", QStringLiteral("/feedgroups/star"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const QJsonValue list = request.JsonBody().value(QLatin1String("feedgroups"));
                  // A missing or non-array "feedgroups" is refused before anything is written.
                  if (!list.isArray())
                      return Response::Error(400, "invalid_feedgroups");
                  state.Update([&](QJsonObject& data) {
                      QJsonObject stars = data.value(QLatin1String("feedgroup_stars")).toObject();
                      stars.insert(QString::number(user), list);
                      data.insert(QStringLiteral("feedgroup_stars"), stars);
              });
              return Response::Empty(204);
              });
    // Returns the ids of the caller's groups whose freeze flag is exactly 1; the optional capture
    // is not used.
    UserRoute(service, "GET", QStringLiteral("/feedgroups/freeze(?:/([0-9]+))?"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  QJsonArray list;
                  for (const QJsonValue& value : state.Array(QStringLiteral("feedgroups"))) {
                      const QJsonObject group = value.toObject();
                      if (group.value(QLatin1String("freeze")).toInt() == 1 &&
                          Contains(group.value(QLatin1String("users")).toArray(), user))
                          list.append(group.value(QLatin1String("feedgroup")));
                  }
                  return Response::Json(QJsonObject{{"feedgroups", list}});
              });
}

// Registers the routes for base settings, automatic joining, administrators and members, and for
// leaving or removing members.
void RegisterSettingsRoutes(LocalService& service)
{
    // Answers with the merged settings plus the name, the freeze flag as an integer and the
    // thumbnail when one is set.
    MemberRoute(service, "GET", QStringLiteral("/feedgroup/base/([0-9]+)"),
                [](const Request&, ServiceState&, QJsonObject& group, quint64) {
                          QJsonObject out = Settings(group);
                          out.insert(QStringLiteral("groupname"), group.value(QLatin1String("name")));
                          out.insert(QStringLiteral("freeze"), group.value(QLatin1String("freeze")).toInt());
                          if (group.contains(QLatin1String("thumbnail")))
                              out.insert(QStringLiteral("thumbnail"), group.value(QLatin1String("thumbnail")));
                          return Response::Json(out);
                });
    // Every key of the body is applied, and keys other than name, freeze and coverimage become
    // group settings without any check.
    AdminRoute(service, "PUT", QStringLiteral("/feedgroup/base/([0-9]+)"),
               [](const Request& request, ServiceState& state, QJsonObject& group, quint64) {
                          const QJsonObject body = request.JsonBody();
                          // A new name may not be another group's of the same team.
                          if (body.contains(QLatin1String("name"))) {
                              // The group's own entry is skipped, so keeping the current name is
                              // not a conflict.
                              for (const QJsonValue& value : state.Array(QStringLiteral("feedgroups"))) {
                                  const QJsonObject other = value.toObject();
                                  if (other.value(QLatin1String("feedgroup")) != group.value(QLatin1String("feedgroup")) &&
                                      other.value(QLatin1String("team")) == group.value(QLatin1String("team")) &&
                                      other.value(QLatin1String("name")) == body.value(QLatin1String("name")))
                                      return Response::Error(409, "name_exists");
                              }
                          }
                          // Starts from the stored overrides and not from the defaults, so
                          // defaults are never written into the group.
                          QJsonObject settings = group.value(QLatin1String("settings")).toObject();
                          // QJsonObject iterates its keys in sorted order, so a refused cover
                          // returns before "freeze" or "name" are applied, and the group copy is
                          // never stored.
                          for (auto it = body.begin(); it != body.end(); ++it) {
                              if (it.key() == QLatin1String("name"))
                                  group.insert(QStringLiteral("name"), it.value());
                              else if (it.key() == QLatin1String("freeze"))
                                  group.insert(QStringLiteral("freeze"), it.value());
                              else if (it.key() == QLatin1String("coverimage") && it.value().toString().isEmpty())
                                  group.remove(QStringLiteral("thumbnail"));
                              else if (it.key() == QLatin1String("coverimage")) {
                                  Response refused;
                                  if (!StoreCover(state, group, it.value().toString(), refused))
                                      return refused;
                              }
                              else
                                  settings.insert(it.key(), it.value());
                          }
                          group.insert(QStringLiteral("settings"), settings);
                          Store(state, group);
                          // Every member, the caller included, receives a "feedgroup.config"
                          // event.
                          FanOutGroup(state, "config", group, Users(group.value(QLatin1String("users"))));
                          return Response::Empty(204);
                });
    // Missing fields get their defaults: automatic joining off, not for everyone, and empty
    // department, job title and position lists.
    MemberRoute(service, "GET", QStringLiteral("/feedgroup/autojoin/([0-9]+)"),
                [](const Request&, ServiceState&, QJsonObject& group, quint64) {
                          QJsonObject out{{"auto_join", 0}, {"join_all", 0}, {"department", QJsonArray()},
                                          {"job_title", QJsonArray()}, {"job_position", QJsonArray()}};
                          const QJsonObject stored = group.value(QLatin1String("autojoin")).toObject();
                          for (auto it = stored.begin(); it != stored.end(); ++it)
                              out.insert(it.key(), it.value());
                          return Response::Json(out);
                });
    AdminRoute(service, "PUT", QStringLiteral("/feedgroup/autojoin/([0-9]+)"),
               [](const Request& request, ServiceState& state, QJsonObject& group, quint64) {
                          const QJsonObject body = request.JsonBody();
                          // A missing or non-integer "type" reads as -1. auto_join is 0 only for
                          // type 0, and join_all is 1 only for type 1, so type -1 or 2 gives
                          // auto_join 1 and join_all 0.
                          const int type = body.value(QLatin1String("type")).toInt(-1);
                          QJsonObject autojoin{{"auto_join", type == 0 ? 0 : 1}, {"join_all", type == 1 ? 1 : 0}};
                          // Joining everyone is refused with 413 when the known users alone
                          // already exceed the member limit.
                          if (type == 1) {
                              const int max = MaxUsers(state);
                              if (KnownUsers(state).size() > max)
                                  return TooManyUsers(max);
                          }
                          // Each list is replaced by the body's array, and a missing list becomes
                          // empty. This only stores the rule and adds no members.
                          for (const char* key : {"department", "job_title", "job_position"})
                              autojoin.insert(QLatin1String(key), body.value(QLatin1String(key)).toArray());
                          group.insert(QStringLiteral("autojoin"), autojoin);
                          Store(state, group);
                          return Response::Empty(204);
                });
    // Replaces the whole administrator list; an id that is not a member aborts with 400 before
    // anything is stored.
    AdminRoute(service, "PUT", QStringLiteral("/feedgroup/admins/([0-9]+)"),
               [](const Request& request, ServiceState& state, QJsonObject& group, quint64) {
                          QJsonArray admins;
                          for (const QJsonValue& id : request.JsonBody().value(QLatin1String("users")).toArray()) {
                              if (!Contains(group.value(QLatin1String("users")).toArray(), Id(id)))
                                  return Response::Error(400, "not_member");
                              admins.append(double(Id(id)));
                          }
                          // An empty or missing "users" stores an empty list, and from then on
                          // Admins gives no one, not even the owner.
                          group.insert(QStringLiteral("admins"), admins);
                          Store(state, group);
                          FanOutGroup(state, "admin", group, Users(group.value(QLatin1String("users"))));
                          return Response::Empty(204);
                });
    // The optional second capture is accepted but not used; every member is listed in stored
    // order.
    MemberRoute(service, "GET", QStringLiteral("/feedgroup/users/([0-9]+)(?:/(-?[0-9]+))?"),
                [](const Request&, ServiceState&, QJsonObject& group, quint64) {
                          const QJsonArray admins = Admins(group);
                          // "autojoined": the members the automatic invitation brought in.
                          const QJsonArray autojoined = group.value(QLatin1String("autojoined")).toArray();
                          QJsonArray users;
                          for (const QJsonValue& id : group.value(QLatin1String("users")).toArray()) {
                              users.append(QJsonObject{{"user", id},
                                                       {"membertype", Contains(admins, Id(id)) ? 2 : 1},
                                                       {"autojoin", Contains(autojoined, Id(id)) ? 1 : 0}});
                          }
                          return Response::Json(QJsonObject{{"users", users}});
                });
    // Only reports what leaving would mean and changes nothing. For example, with admins [5],
    // users [5,6] and caller 5 it answers membertype 2, needadmin 1 and removegroup 0.
    MemberRoute(service, "DELETE", QStringLiteral("/feedgroup/user/prepare/([0-9]+)"),
                [](const Request&, ServiceState&, QJsonObject& group, quint64 user) {
                          const QJsonArray admins = Admins(group);
                          const bool admin = Contains(admins, user);
                          const int members = group.value(QLatin1String("users")).toArray().size();
                          const bool needAdmin = admin && admins.size() == 1 && members > 1;
                          return Response::Json(QJsonObject{{"membertype", admin ? 2 : 1},
                                                            {"needadmin", needAdmin ? 1 : 0},
                                                            {"removegroup", members == 1 ? 1 : 0}});
                });
    // The second capture holds the removed ids as "/3/4" or nothing; splitting it with empty parts
    // skipped gives ["3","4"] or an empty list.
    MemberRoute(service, "DELETE", QStringLiteral("/feedgroup/user/([0-9]+)((?:/[0-9]+)*)"),
                [](const Request& request, ServiceState& state, QJsonObject& group, quint64 user) {
                          const QStringList ids = request.captures.value(1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
                          QJsonArray members = group.value(QLatin1String("users")).toArray();
                          QJsonArray admins = Admins(group);
                          QList<quint64> leaving;
                          // With no ids the caller leaves the group and no administrator right is
                          // needed.
                          if (ids.isEmpty())
                              leaving.append(user);
                          for (const QString& id : ids)
                              leaving.append(id.toULongLong());
                          if (ids.isEmpty()) {
                              members = Without(members, user);
                              admins = Without(admins, user);
                          } else {
                              // Removing other members needs the caller to be an administrator,
                              // and an id may name the caller too.
                              if (!Contains(admins, user))
                                  return Response::Error(403, "not_admin");
                              for (const QString& id : ids) {
                                  members = Without(members, id.toULongLong());
                                  admins = Without(admins, id.toULongLong());
                              }
                          }
                          // When no members remain, the group is removed outright and the detach
                          // event still reaches those who left.
                          if (members.isEmpty()) {
                              state.Remove(QStringLiteral("feedgroups"), group.value(QLatin1String("feedgroup")),
                                           QStringLiteral("feedgroup"));
                              FanOutGroup(state, "detach", group, leaving);
                              return Response::Empty(204);
                          }
                          group.insert(QStringLiteral("users"), members);
                          // "admins" is always written back, so a group that used the owner as
                          // implicit administrator now stores that list explicitly.
                          group.insert(QStringLiteral("admins"), admins);
                          Store(state, group);
                          FanOutGroup(state, "detach", group, leaving);
                          return Response::Empty(204);
                });
}

// A notification without "watch" belongs to the feed list, and one with "watch" true to the watch
// list; the routes' first capture "1" picks the watch list.
bool WatchList(const QJsonObject& noti)
{
    return noti.value(QLatin1String("watch")).toBool();
}

void RegisterInformRoutes(LocalService& service)
{
    // Newest first; direction 1 older than the anchor, 2 newer than it (still newest first).
    UserRoute(service, "GET", QStringLiteral("/inform/feeds/([01])/(-?[0-9]+)/(-?[0-9]+)/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  // Captures: list choice, limit, direction and anchor id. Any direction other
                  // than 1 or 2 applies no anchor filter.
                  const bool watch = request.captures.at(0) == QLatin1String("1");
                  const int limit = request.captures.at(1).toInt();
                  const int direction = request.captures.at(2).toInt();
                  const quint64 anchor = request.captures.at(3).toULongLong();
                  QVector<QJsonObject> list;
                  for (const QJsonValue& value : state.Array(QStringLiteral("inform_feeds"))) {
                      const QJsonObject noti = value.toObject();
                      const quint64 id = Id(noti.value(QLatin1String("noti")));
                      if (Id(noti.value(QLatin1String("owner"))) != user || WatchList(noti) != watch)
                          continue;
                      if ((direction == 1 && id >= anchor) || (direction == 2 && id <= anchor))
                          continue;
                      list.append(noti);
                  }
                  // Sorts by notification id, newest first, whatever the stored order.
                  std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
                      return Id(a.value(QLatin1String("noti"))) > Id(b.value(QLatin1String("noti")));
              });
              // Direction 2 keeps the last `limit` entries, those nearest above the anchor. For
              // ids 10 to 1, anchor 5 and limit 2, direction 2 gives 7,6 and direction 1 gives
              // 4,3. A limit of 0 or below keeps all.
              if (limit > 0 && list.size() > limit)
                  list = direction == 2 ? list.mid(list.size() - limit) : list.mid(0, limit);
              QJsonArray notis;
              for (QJsonObject noti : list) {
                  // "owner" and "watch" are internal to the store and are stripped from each copy
                  // before sending.
                  noti.remove(QStringLiteral("owner"));
                  noti.remove(QStringLiteral("watch"));
                  notis.append(noti);
              }
              return Response::Json(QJsonObject{{"notis", notis}});
              });
    UserRoute(service, "DELETE", QStringLiteral("/inform/feeds/([01])/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const bool watch = request.captures.at(0) == QLatin1String("1");
                  const quint64 noti = request.captures.at(1).toULongLong();
                  // The "read" query only matters when the id is 0.
                  const bool readOnly = request.Query(QStringLiteral("read")) == QLatin1String("1");
                  QJsonArray kept;
                  for (const QJsonValue& value : state.Array(QStringLiteral("inform_feeds"))) {
                      const QJsonObject item = value.toObject();
                      const bool mine = Id(item.value(QLatin1String("owner"))) == user && WatchList(item) == watch;
                      // A non-zero id deletes just that notification of the chosen list. Id 0
                      // deletes the whole list, or with read=1 only the entries whose status is
                      // not 0.
                      const bool chosen = noti ? Id(item.value(QLatin1String("noti"))) == noti
                                               : !readOnly || item.value(QLatin1String("status")).toInt() != 0;
                      if (!(mine && chosen))
                          kept.append(item);
                  }
                  // The whole array is rewritten, and 204 is answered even when nothing matched.
                  state.SetArray(QStringLiteral("inform_feeds"), kept);
                  return Response::Empty(204);
              });
    UserRoute(service, "PUT", QStringLiteral("/inform/feed/reset/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  QJsonObject noti = state.Find(QStringLiteral("inform_feeds"),
                                                double(request.captures.at(0).toULongLong()), QStringLiteral("noti"));
                  // A notification of another user answers 404 just like one that does not exist.
                  if (noti.isEmpty() || Id(noti.value(QLatin1String("owner"))) != user)
                      return Response::Error(404, "not_found");
                  // Status 0 is what the /news counters count, so resetting makes the notification
                  // count again.
                  noti.insert(QStringLiteral("status"), 0);
                  state.Replace(QStringLiteral("inform_feeds"), noti.value(QLatin1String("noti")), noti,
                                QStringLiteral("noti"));
                  return Response::Empty(204);
              });
}

// Posts that the user can see: those of the groups they belong to.
QVector<QJsonObject> VisiblePosts(ServiceState& state, quint64 user)
{
    QVector<QJsonObject> posts;
    // Each post's group is looked up by its "feedgroup"; a post whose group is gone has no users
    // and is left out.
    for (const QJsonValue& value : state.Array(QStringLiteral("posts"))) {
        const QJsonObject post = value.toObject();
        const QJsonObject group = state.Find(QStringLiteral("feedgroups"), post.value(QLatin1String("feedgroup")),
                                             QStringLiteral("feedgroup"));
        if (Contains(group.value(QLatin1String("users")).toArray(), user)) {
            QJsonObject out = post;
            // The group name is added to each visible copy, so later views can report it without a
            // second lookup.
            out.insert(QStringLiteral("groupname"), group.value(QLatin1String("name")));
            posts.append(out);
        }
    }
    return posts;
}

// Copies the listed keys from the post; a key the post lacks gives an undefined value, which
// QJsonObject::insert leaves out.
QJsonObject PostHit(const QJsonObject& post, const QStringList& keys)
{
    QJsonObject hit;
    for (const QString& key : keys)
        hit.insert(key, post.value(key));
    return hit;
}

void RegisterPostViewRoutes(LocalService& service)
{
    // The first capture picks the form, the second is the post id, and a trailing "/0" or "/1" is
    // accepted but not used.
    UserRoute(service, "GET", QStringLiteral("/feed/(summary|markup)/([0-9]+)(?:/[01])?"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const quint64 feed = request.captures.at(1).toULongLong();
                  for (const QJsonObject& post : VisiblePosts(state, user)) {
                      if (Id(post.value(QLatin1String("feed"))) != feed)
                          continue;
                      // Markup answers the raw content as UTF-8 text, without any of the summary
                      // fields.
                      if (request.captures.at(0) == QLatin1String("markup"))
                          return Response::Text(post.value(QLatin1String("content")).toString().toUtf8());
                      QJsonObject out = PostHit(post, {"user", "type", "len", "content", "feedgroup", "groupname",
                                                       "team", "created"});
                      // "push" becomes 1 or 0, and "watch" is 1 when the caller is among the
                      // post's watchers.
                      out.insert(QStringLiteral("push"), post.value(QLatin1String("push")).toBool() ? 1 : 0);
                      out.insert(QStringLiteral("watch"),
                                 Contains(post.value(QLatin1String("watchers")).toArray(), user) ? 1 : 0);
                      return Response::Json(out);
                  }
                  // A post that does not exist and one in a group the caller is not in get the
                  // same 404.
                  return Response::Error(404, "not_found");
              });
    // Newest first, older than the last hit shown.
    UserRoute(service, "GET", QStringLiteral("/feed/search/([0-9]+)/([0-9]+)/([0-9]+)/([^/]*)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const quint64 team = request.captures.at(0).toULongLong();
                  const int limit = request.captures.at(1).toInt();
                  const quint64 last = request.captures.at(2).toULongLong();
                  const QString text = request.captures.at(3);
                  const quint64 group = request.Query(QStringLiteral("group")).toULongLong();
                  const quint64 author = request.Query(QStringLiteral("user")).toULongLong();
                  QVector<QJsonObject> posts = VisiblePosts(state, user);
                  // Sorting by post id, newest first, lets `last` work as a cursor: a last of 0
                  // starts at the newest post, otherwise only older ids count.
                  std::sort(posts.begin(), posts.end(), [](const QJsonObject& a, const QJsonObject& b) {
                      return Id(a.value(QLatin1String("feed"))) > Id(b.value(QLatin1String("feed")));
              });
              QJsonArray hits;
              for (const QJsonObject& post : posts) {
                  // The text is matched case-insensitively inside the content, and an empty text
                  // matches every post.
                  if (Id(post.value(QLatin1String("team"))) != team ||
                      (last && Id(post.value(QLatin1String("feed"))) >= last) ||
                      (group && Id(post.value(QLatin1String("feedgroup"))) != group) ||
                      (author && Id(post.value(QLatin1String("user"))) != author) ||
                      !post.value(QLatin1String("content")).toString().contains(text, Qt::CaseInsensitive))
                      continue;
                  // The limit is checked only after a post has matched, so the loop stops at the
                  // first match beyond the limit; a limit of 0 means no cap.
                  if (limit > 0 && hits.size() >= limit)
                      break;
                  hits.append(PostHit(post, {"feedgroup", "groupname", "feed", "user", "len", "content", "created"}));
              }
              return Response::Json(QJsonObject{{"feeds", hits}});
              });
    // Candidates whose id begins with the digits typed.
    UserRoute(service, "GET", QStringLiteral("/tag/feeds/([0-9]+)/([0-9]+)/([0-9]+)/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  const quint64 team = request.captures.at(0).toULongLong();
                  const int limit = request.captures.at(1).toInt();
                  const int offset = request.captures.at(2).toInt();
                  const QString digits = request.captures.at(3);
                  QJsonArray hits;
                  int skipped = 0;
                  for (const QJsonObject& post : VisiblePosts(state, user)) {
                      // Prefix match on the decimal post id, so "12" matches 12, 120 and 1234.
                      if (Id(post.value(QLatin1String("team"))) != team ||
                          !QString::number(Id(post.value(QLatin1String("feed")))).startsWith(digits))
                          continue;
                      // Only matching posts count toward the offset: offset 2 and limit 3 skip the
                      // first two matches and return the next three.
                      if (skipped++ < offset)
                          continue;
                      if (limit > 0 && hits.size() >= limit)
                          break;
                      hits.append(PostHit(post, {"feedgroup", "groupname", "feed", "user", "len", "content"}));
                  }
                  return Response::Json(QJsonObject{{"feeds", hits}});
              });
    UserRoute(service, "GET", QStringLiteral("/news/([0-9]+)"),
              [](const Request& request, ServiceState& state, quint64 user) {
                  int feed = 0;
                  int watch = 0;
                  // Counts the caller's notifications whose status is 0, split between the watch
                  // list and the feed list.
                  for (const QJsonValue& value : state.Array(QStringLiteral("inform_feeds"))) {
                      const QJsonObject noti = value.toObject();
                      if (Id(noti.value(QLatin1String("owner"))) == user &&
                          noti.value(QLatin1String("status")).toInt() == 0)
                          ++(WatchList(noti) ? watch : feed);
                  }
                  // "newsgroup" names the counts asked for: 4 general, 8 watch, 16 notes.
                  return Response::Json(QJsonObject{{"newsgroup", request.captures.at(0).toInt()}, {"chat", 0}, {"informfeed", feed},
                                                    {"informwatch", watch}, {"note", 0}});
              });
}
}  // namespace

// The only function visible outside this file; it registers the group, settings, notification and
// post-view routes on `service`.
void RegisterFeedGroupRoutes(LocalService& service)
{
    RegisterGroupRoutes(service);
    RegisterSettingsRoutes(service);
    RegisterInformRoutes(service);
    RegisterPostViewRoutes(service);
}
