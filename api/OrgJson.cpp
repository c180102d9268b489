/*
 * Reads a team's whole organisation reply into the flat lists ret.departments and ret.users.
 * ParseTeamAll reads the team fields, then hands the department and user arrays to
 * ParseDepartmentTree and ParseUsers in an order set by the layout. Those two share one
 * DepartmentTable that maps department ids to names, and a SharedTexts pool that keeps one copy of
 * repeated user texts. In layout 1 each user takes the table's first entry as its department. For
 * that, each department's entry is inserted before its users are read and removed right after.
 */
#include "api/OrgJson.h"

#include "api/JsonRead.h"

namespace
{
bool NestedLayout(const get_team_all_Ret& ret)
{
    return ret.arg.version == 1;
}

QJsonValue OrgKey(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}
}  // namespace

namespace OrgJson
{
// Empty texts are skipped. Otherwise the first text seen becomes the kept copy, and later equal
// texts are assigned it, so they share its data.
void SharedTexts::Share(QString& text)
{
    if (text.isEmpty())
        return;
    const auto it = texts_.constFind(text);
    if (it == texts_.constEnd())
        texts_.insert(text);
    else
        text = *it;
}

// Only these nine fields are shared; names, e-mails and other texts that differ per user stay as
// read.
void SharedTexts::ShareUser(user_info& user)
{
    Share(user.team_name);
    Share(user.status);
    Share(user.pc_status);
    Share(user.mobile_status);
    Share(user.position);
    Share(user.job_title);
    Share(user.user_status);
    Share(user.department.name);
    Share(user.department.team_name);
}

// key must be below kDepartmentKeyCount: the array is indexed without a check, in DepartmentKey
// order.
const char* DepartmentKeyName(int key)
{
    static const char* const names[kDepartmentKeyCount] = {"index", "name", "parent"};
    return names[key];
}

// Names follow the UserKey order; key must be below kUserKeyCount.
const char* UserKeyName(int key)
{
    static const char* const names[kUserKeyCount] = {
        "index", "name", "email", "account", "message", "status", "phone", "mobile", "position", "job_title",
        "user_status", "memo", "is_active", "profile_image", "organization_index", "is_primary", "pc_status",
        "mobile_status", "department_index"};
    return names[key];
}

department_info ParseDepartment(const QJsonObject& object)
{
    return ReadDepartment([&object](int key) { return OrgKey(object, DepartmentKeyName(key)); });
}

user_info ParseUser(const QJsonObject& object)
{
    return ReadUser([&object](int key) { return OrgKey(object, UserKeyName(key)); });
}

void ParseDepartmentTree(get_team_all_Ret& ret, const QJsonArray& array, DepartmentTable& table, SharedTexts* shared)
{
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        if (object.isEmpty())
            continue;
        department_info department = ParseDepartment(object);
        // Every department takes the team index and name of the reply, not values of its own.
        department.team = ret.index;
        department.team_name = ret.name;
        // In the flat layout the entry stays, so users read later can find this department's name.
        table.insert(department.index, department.name);
        ret.departments.append(department);
        if (NestedLayout(ret)) {
            // While its own users are read the table holds exactly this department.
            ParseUsers(ret, OrgKey(object, "users").toArray(), table, shared);
            // Removed before recursing, so each sub-department's users see only their own entry:
            // for department 7 with child 9, the table holds {7} for 7's users, then {9} for 9's.
            table.remove(department.index);
            ParseDepartmentTree(ret, OrgKey(object, "department").toArray(), table, shared);
        }
    }
}

void ParseUsers(get_team_all_Ret& ret, const QJsonArray& array, DepartmentTable& table, SharedTexts* shared)
{
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        if (object.isEmpty())
            continue;
        user_info user = ParseUser(object);
        user.team = ret.index;
        user.team_name = ret.name;
        if (NestedLayout(ret)) {
            // The enclosing department wins over the user's own "department_index".
            user.department.index = table.isEmpty() ? 0 : table.firstKey();
            user.department.name = table.isEmpty() ? QString() : table.first();
        } else {
            // An id missing from the table gives an empty name.
            user.department.name = table.value(user.department.index);
        }
        // Without a pool, the texts are kept as read.
        if (shared)
            shared->ShareUser(user);
        ret.users.append(std::move(user));
    }
}

void ParseTeamAll(get_team_all_Ret& ret, const QJsonObject& body)
{
    ret.index = JsonRead::U64(OrgKey(body, "index"));
    ret.name = JsonRead::Text(OrgKey(body, "name"));
    ret.time = JsonRead::U64(OrgKey(body, "time"));
    // Both live for this parse only; the kept copies stay shared through the users' strings
    // afterwards.
    DepartmentTable table;
    SharedTexts shared;
    const QJsonArray departments = OrgKey(body, "department").toArray();
    const QJsonArray users = OrgKey(body, "users").toArray();
    if (NestedLayout(ret)) {
        // Users at the root belong to department 0, named after the team.
        table.insert(0, ret.name);
        ParseUsers(ret, users, table, &shared);
        // Removed so that 0, the smallest key, does not become firstKey for every nested
        // department's users.
        table.remove(0);
        ParseDepartmentTree(ret, departments, table, &shared);
    } else {
        // Departments first, wherever they stand in the document, so that every user finds its
        // department's name.
        ParseDepartmentTree(ret, departments, table, &shared);
        ParseUsers(ret, users, table, &shared);
    }
}
}  // namespace OrgJson
