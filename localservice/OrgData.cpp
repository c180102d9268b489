/*
 * Reads and changes the organisation records kept in ServiceState. Team and Department look
 * records up by numeric index, while Membership and IsMember pick and judge one entry of a user's
 * "teams" array. MemberJson merges a user with one of its memberships into a reply object.
 * ChangeMembership is the write path: it takes a stamp from Tick first, then edits the matching
 * membership inside ServiceState::UpdateUser and marks it "changed" with that stamp.
 */
#include "localservice/OrgData.h"

#include "localservice/RouteHelpers.h"

#include <QtCore/QDateTime>

#include <algorithm>

using RouteHelpers::Id;

namespace OrgData
{
quint64 Tick(ServiceState& state)
{
    return state.NextOrgStamp();
}

QJsonObject Team(const ServiceState& state, quint64 team)
{
    // Indexes are kept as JSON numbers, which are doubles, so the key is converted before the
    // lookup.
    return state.Find(QStringLiteral("teams"), QJsonValue(static_cast<double>(team)));
}

QJsonObject Department(const ServiceState& state, quint64 department)
{
    return state.Find(QStringLiteral("departments"), QJsonValue(static_cast<double>(department)));
}

QJsonObject Membership(const QJsonObject& user, quint64 team)
{
    // The first entry whose team matches wins; a user without a "teams" key reads as an empty
    // array and gets an empty object.
    for (const QJsonValue& entry : user.value(QStringLiteral("teams")).toArray()) {
        if (Id(entry.toObject().value(QStringLiteral("team"))) == team)
            return entry.toObject();
    }
    return QJsonObject();
}

bool IsMember(const QJsonObject& membership)
{
    // Both conditions must hold, so a pending membership and an approved one flagged as deleted
    // both count as not a member; a missing "is_delete" reads as false.
    return membership.value(QStringLiteral("status")).toString() == QLatin1String("approval") &&
           !membership.value(QStringLiteral("is_delete")).toBool();
}

QJsonObject MemberJson(const ServiceState& state, const QJsonObject& user, const QJsonObject& membership,
                       bool withDepartment)
{
    QJsonObject json;
    // A key the user lacks yields an undefined value, which QJsonObject::insert treats as a
    // removal, so the key is just left out of the reply.
    for (const char* key : {"index", "email", "account", "name", "birthday", "profile_image", "message", "mobile",
                            "phone", "is_active", "is_bot", "pc_status", "mobile_status", "extra"})
        json.insert(QLatin1String(key), user.value(QLatin1String(key)));
    // A team profile overrides the account's texts.
    for (const char* key : {"status", "role", "position", "job_title", "user_status", "memo", "organization_index",
                            "is_primary", "is_profile", "message", "mobile", "phone", "profile_image"}) {
        // Only keys present in the membership replace account values; a membership without "phone"
        // keeps the account's phone.
        if (membership.contains(QLatin1String(key)))
            json.insert(QLatin1String(key), membership.value(QLatin1String(key)));
    }
    const quint64 departmentId = Id(membership.value(QStringLiteral("department")));
    // Stored as a double to match how indexes are kept elsewhere in the data.
    json.insert(QStringLiteral("department_index"), static_cast<double>(departmentId));
    if (withDepartment) {
        // Change replies report removal as the inverse of IsMember, so a pending membership also
        // shows as deleted.
        json.insert(QStringLiteral("is_delete"), !IsMember(membership));
        const QJsonObject department = Department(state, departmentId);
        // When no department record is found for the index, the nested object is left out rather
        // than sent empty.
        if (!department.isEmpty()) {
            json.insert(QStringLiteral("department"),
                        QJsonObject{{QStringLiteral("index"), department.value(QStringLiteral("index"))},
                                    {QStringLiteral("name"), department.value(QStringLiteral("name"))},
                                    {QStringLiteral("parent"), department.value(QStringLiteral("parent"))},
                                    {QStringLiteral("is_delete"), department.value(QStringLiteral("is_delete"))}});
        }
    }
    return json;
}

bool ChangeMembership(ServiceState& state, quint64 user, quint64 team,
                      const std::function<void(QJsonObject& user, QJsonObject& membership)>& change)
{
    // The stamp is drawn before the search, so a call for a user without that membership still
    // uses one up.
    const quint64 stamp = Tick(state);
    bool found = false;
    state.UpdateUser(user, [&](QJsonObject& object) {
        QJsonArray teams = object.value(QStringLiteral("teams")).toArray();
        for (int t = 0; t < teams.size(); ++t) {
            // QJsonArray holds values, so the membership is copied out, changed, put back with
            // replace, and the array is reinserted into the user; skipping either write-back would
            // lose the change.
            QJsonObject membership = teams.at(t).toObject();
            if (Id(membership.value(QStringLiteral("team"))) != team)
                continue;
            change(object, membership);
            // The stamp is stored as a decimal string: a stamp of 42 is written as "42".
            membership.insert(QStringLiteral("changed"), QString::number(stamp));
            teams.replace(t, membership);
            object.insert(QStringLiteral("teams"), teams);
            found = true;
            // Only the first matching membership is changed.
            break;
        }
        return found;
    });
    return found;
}
}  // namespace OrgData
