#pragma once

// Feed groups at size for a generated organisation (OrgGenerator), for the benchmarks and for
// trying the program's group list and member pages on a big company: `teams` teams (team 1 is the
// organisation's own; the others are added, with the signed-in user a member of each) of `groups`
// groups each, every group with that user and a few colleagues; the user's first `favourites`
// groups starred; and one group of team 1 with `members` members, the organisation's users first,
// then unknown ids (people the organisation data does not list).

#include <QtCore/QJsonObject>

namespace FeedGroupGenerator
{
// Group ids start here; the big group is the last one.
constexpr quint64 kFirstGroup = 500001;
// Members of the big group beyond the organisation's users have ids from here on.
constexpr quint64 kFirstUnknownUser = 900000001;

// Adds the teams, groups and favourites to `data` (made by OrgGenerator::Make); `me` is the
// account's user. Returns the big group's id.
quint64 Add(QJsonObject& data, quint64 me, int teams, int groups, int members, int favourites);
}  // namespace FeedGroupGenerator
