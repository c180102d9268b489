#pragma once

// Readers of the user and organisation replies (beside OrgJson's readers of get_team_all), apart
// from the network so that tests and benchmarks can feed them documents directly.

#include "api/JsonRead.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace UserJson
{
inline QJsonValue Key(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}

inline QString Text(const QJsonObject& object, const char* key)
{
    return JsonRead::Text(Key(object, key));
}

// The keys that a user's record in one team has in every user reply: "message", "mobile",
// "phone", "position", "job_title", "user_status", "memo", "is_active" (missing: active) with the
// picture of an active user, "organization_index", "is_delete" and "is_primary".
void ReadMemberFields(const QJsonObject& object, user_info& user);
// "index", "name" (a number gives its digits) and "parent" of a department nested in a user.
department_info ReadUserDepartment(const QJsonObject& object, quint64 team);
// The texts that put_user and put_user_team answer with.
template <class Ret>
void ReadProfileReply(Ret& ret, const QJsonObject& object)
{
    ret.profile_image = Text(object, "profile_image");
    ret.message = Text(object, "message");
    ret.mobile = Text(object, "mobile");
    ret.phone = Text(object, "phone");
}

// get_user: entry 0 (the account), then one entry per approved team, in reply order.
HOLVIKAPI_EXPORT void ParseUser(get_user_Ret& ret, const QJsonObject& body);
// get_user_team: the user's record in ret.arg.team.
HOLVIKAPI_EXPORT void ParseUserTeam(get_user_team_Ret& ret, const QJsonObject& object);
// get_team_change: every element of "department" and "users" yields a record, all in
// ret.arg.team; a user without "is_active" is active here.
HOLVIKAPI_EXPORT void ParseTeamChange(get_team_change_Ret& ret, const QJsonObject& body);
// get_teams: the approved teams of a top-level array, in order.
HOLVIKAPI_EXPORT void ParseTeams(get_teams_Ret& ret, const QJsonArray& array);
// get_user_bookmark: the folders of the favourites document (a top-level array), in order.
HOLVIKAPI_EXPORT QVector<bookmark_folder_info> ParseBookmarks(const QJsonArray& array);
}  // namespace UserJson
