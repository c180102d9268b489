#pragma once

// Readers of a team's whole organisation (the reply of get_team_all) into flat lists of
// departments and users. Layout 1 ("v1") nests users and sub-departments in their departments;
// any other version sends two flat lists. The department table maps department ids to names for
// the length of one parse.

#include "api/TeamRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QSet>

namespace OrgJson
{
typedef QMap<quint64, QString> DepartmentTable;

// One copy of each text that many users share (status words, job titles, positions, department
// and team names), kept while a reply is read: a big company would otherwise hold tens of
// thousands of equal strings. One thread at a time.
class HOLVIKAPI_EXPORT SharedTexts
{
public:
    // Replaces `text` by the kept copy of an equal text, or keeps it as that copy.
    void Share(QString& text);
    // The user's texts that repeat across users.
    void ShareUser(user_info& user);
    void Clear() { texts_.clear(); }

private:
    QSet<QString> texts_;
};

HOLVIKAPI_EXPORT department_info ParseDepartment(const QJsonObject& object);
// Reads the user keys and clears an e-mail without "@"; the team and the department name are the
// callers' to set.
HOLVIKAPI_EXPORT user_info ParseUser(const QJsonObject& object);
// Appends the departments of `array` (in layout 1 also their users and sub-departments, parent
// before child) to ret.departments.
HOLVIKAPI_EXPORT void ParseDepartmentTree(get_team_all_Ret& ret, const QJsonArray& array, DepartmentTable& table,
                                          SharedTexts* shared = nullptr);
// Appends the users of `array` to ret.users, each with its team and its department's name; with
// `shared`, the users' repeating texts are shared as each user is read.
HOLVIKAPI_EXPORT void ParseUsers(get_team_all_Ret& ret, const QJsonArray& array, DepartmentTable& table,
                                 SharedTexts* shared = nullptr);
// The whole reply body: "index", "name", "time", then departments and users in the order of the
// layout that ret.arg.version names.
HOLVIKAPI_EXPORT void ParseTeamAll(get_team_all_Ret& ret, const QJsonObject& body);
}  // namespace OrgJson
