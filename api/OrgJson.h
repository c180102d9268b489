#pragma once

// Readers of a team's whole organisation (the reply of get_team_all) into flat lists of
// departments and users. Layout 1 ("v1") nests users and sub-departments in their departments;
// any other version sends two flat lists. The department table maps department ids to names for
// the length of one parse.

#include "api/JsonRead.h"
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
    // Keeps the other's texts too (equal texts stay this one's copies).
    void Merge(const SharedTexts& other) { texts_.unite(other.texts_); }

private:
    QSet<QString> texts_;
};

// The keys the readers take from a department and from a user, and their names.
enum DepartmentKey { kDepartmentIndex, kDepartmentName, kDepartmentParent, kDepartmentKeyCount };
enum UserKey {
    kUserIndex, kUserName, kUserEmail, kUserAccount, kUserMessage, kUserStatus, kUserPhone, kUserMobile,
    kUserPosition, kUserJobTitle, kUserUserStatus, kUserMemo, kUserIsActive, kUserProfileImage,
    kUserOrganizationIndex, kUserIsPrimary, kUserPcStatus, kUserMobileStatus, kUserDepartmentIndex, kUserKeyCount
};
HOLVIKAPI_EXPORT const char* DepartmentKeyName(int key);
HOLVIKAPI_EXPORT const char* UserKeyName(int key);

// A value as a reader of the bare text sees it: a string, or any other value as the document
// would hold it (an array or object as an empty one of its kind).
struct ScalarValue
{
    QJsonValue other = QJsonValue(QJsonValue::Undefined);
    QString text;
    bool isText = false;
};

// The conversions of JsonRead, for both kinds of value.
inline QString Text(const QJsonValue& value) { return JsonRead::Text(value); }
inline quint64 U64(const QJsonValue& value) { return JsonRead::U64(value); }
inline bool Bool(const QJsonValue& value, bool missing) { return JsonRead::Bool(value, missing); }
inline QString Text(const ScalarValue& value) { return value.isText ? value.text : QString(); }
inline quint64 U64(const ScalarValue& value) { return JsonRead::U64(value.isText ? QJsonValue(value.text) : value.other); }
inline bool Bool(const ScalarValue& value, bool missing) { return value.isText ? missing : JsonRead::Bool(value.other, missing); }

// The department and the user from any source of values: `value(key)` gives the value of one of
// the keys above (undefined when absent). ParseDepartment and ParseUser read an object with them.
template <class Value>
department_info ReadDepartment(const Value& value)
{
    department_info department;
    department.index = U64(value(kDepartmentIndex));
    department.name = Text(value(kDepartmentName));
    department.parent = U64(value(kDepartmentParent));
    return department;
}

template <class Value>
user_info ReadUser(const Value& value)
{
    user_info user;
    user.index = U64(value(kUserIndex));
    user.name = Text(value(kUserName));
    user.email = Text(value(kUserEmail));
    user.account = Text(value(kUserAccount));
    user.message = Text(value(kUserMessage));
    user.status = Text(value(kUserStatus));
    user.phone = Text(value(kUserPhone));
    user.mobile = Text(value(kUserMobile));
    user.position = Text(value(kUserPosition));
    user.job_title = Text(value(kUserJobTitle));
    user.user_status = Text(value(kUserUserStatus));
    user.memo = Text(value(kUserMemo));
    user.is_active = Bool(value(kUserIsActive), false);
    if (user.is_active)
        user.profile_image = Text(value(kUserProfileImage));
    user.organization_index = U64(value(kUserOrganizationIndex));
    user.is_primary = Bool(value(kUserIsPrimary), true);
    user.pc_status = Text(value(kUserPcStatus));
    user.mobile_status = Text(value(kUserMobileStatus));
    user.department.index = U64(value(kUserDepartmentIndex));
    user.ClearInvalidEmail();
    return user;
}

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
