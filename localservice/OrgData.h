#pragma once

// The sample organisation as the user and team routes see it: users with a "teams" list of
// memberships ({"team", "status", "department", "role", ...}), departments with a "team", teams
// with their choice lists. Every change to a membership or a department carries a "changed" stamp
// from Tick(), and every organisation reply carries a later stamp as its "time", so a change query
// with the time of one reply returns exactly what changed after it.

#include "localservice/ServiceState.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace OrgData
{
// A strictly increasing stamp (milliseconds since the epoch, or one more than the last stamp).
quint64 Tick(ServiceState& state);

QJsonObject Team(const ServiceState& state, quint64 team);
QJsonObject Department(const ServiceState& state, quint64 department);
// The user's membership in a team; empty when there is none.
QJsonObject Membership(const QJsonObject& user, quint64 team);
bool IsMember(const QJsonObject& membership);  // approved and not removed

// One user of one team with the keys of an organisation reply; `withDepartment` adds the nested
// department object of a change reply (and "is_delete").
QJsonObject MemberJson(const ServiceState& state, const QJsonObject& user, const QJsonObject& membership,
                       bool withDepartment);
// Runs `change` on the user's membership (and the user) and stamps it; false when there is none.
bool ChangeMembership(ServiceState& state, quint64 user, quint64 team,
                      const std::function<void(QJsonObject& user, QJsonObject& membership)>& change);
}  // namespace OrgData
