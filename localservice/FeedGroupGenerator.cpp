/*
 * Grows a generated organisation's JSON in place. Team 1 is copied into further teams that the
 * account's user joins, and each team gets a run of feed groups with consecutive ids. The first
 * few groups are starred for that user, and one last group of team 1 holds a chosen number of
 * members. Each array is read out of `data` as a copy, changed, and written back under its key at
 * the end.
 */
#include "localservice/FeedGroupGenerator.h"

#include <QtCore/QJsonArray>

namespace FeedGroupGenerator
{
namespace
{
// Colleagues put in each group besides the account's user.
constexpr int kColleaguesPerGroup = 4;

// The "index" of each user, in the users' order; the colleague picks below index into this list.
QJsonArray Ids(const QJsonArray& users)
{
    QJsonArray ids;
    for (const QJsonValue& user : users)
        ids.append(user.toObject().value(QLatin1String("index")));
    return ids;
}
}  // namespace

quint64 Add(QJsonObject& data, quint64 me, int teams, int groups, int members, int favourites)
{
    QJsonArray teamArray = data.value(QLatin1String("teams")).toArray();
    QJsonArray users = data.value(QLatin1String("users")).toArray();
    const QJsonArray known = Ids(users);
    const QJsonObject firstTeam = teamArray.isEmpty() ? QJsonObject() : teamArray.first().toObject();
    // The account's user joins the added teams as it belongs to the first.
    int mine = -1;
    // Stays -1 when `me` is not among the users; the teams are still added, but no membership is
    // written back.
    for (int i = 0; i < users.size() && mine < 0; ++i) {
        if (quint64(users.at(i).toObject().value(QLatin1String("index")).toDouble()) == me)
            mine = i;
    }
    QJsonObject meRecord = mine >= 0 ? users.at(mine).toObject() : QJsonObject();
    QJsonArray memberships = meRecord.value(QLatin1String("teams")).toArray();
    const QJsonObject firstMembership = memberships.isEmpty() ? QJsonObject() : memberships.first().toObject();
    // Starts at 2 because team 1 already exists, so a `teams` below 2 adds nothing. Every copy
    // keeps the other fields of the first team and of the first membership.
    for (int t = 2; t <= teams; ++t) {
        QJsonObject team = firstTeam;
        team.insert(QStringLiteral("index"), t);
        team.insert(QStringLiteral("name"), QStringLiteral("Team %1").arg(t));
        teamArray.append(team);
        QJsonObject membership = firstMembership;
        membership.insert(QStringLiteral("team"), t);
        membership.insert(QStringLiteral("is_primary"), false);
        memberships.append(membership);
    }
    if (mine >= 0) {
        meRecord.insert(QStringLiteral("teams"), memberships);
        users.replace(mine, meRecord);
    }

    QJsonArray groupArray = data.value(QLatin1String("feedgroups")).toArray();
    QJsonArray stars;
    // Ids run on across teams: group g of team t gets kFirstGroup + (t - 1) * groups + g.
    quint64 id = kFirstGroup;
    for (int t = 1; t <= teams; ++t) {
        for (int g = 0; g < groups; ++g, ++id) {
            QJsonArray groupUsers{double(me)};
            for (int c = 0; c < kColleaguesPerGroup && known.size() > 1; ++c) {
                // Picks skip known[0] and step by 7 modulo the rest. With 11 users and id 500001,
                // the picks are known[2], [9], [6] and [3]. A pick already in the group is
                // dropped, so a group may get fewer than four colleagues, and none with one user
                // or none.
                const QJsonValue colleague = known.at(1 + int((id + quint64(c) * 7) % quint64(known.size() - 1)));
                if (!groupUsers.contains(colleague))
                    groupUsers.append(colleague);
            }
            groupArray.append(QJsonObject{{QStringLiteral("feedgroup"), double(id)},
                                          {QStringLiteral("team"), t},
                                          {QStringLiteral("name"), QStringLiteral("Group %1-%2").arg(t).arg(g + 1)},
                                          {QStringLiteral("users"), groupUsers},
                                          {QStringLiteral("owner"), double(me)}});
            // Stars the first `favourites` groups made, in id order.
            if (stars.size() < favourites)
                stars.append(double(id));
        }
    }
    // The big group: the account's user, the organisation's users, then unknown ids.
    QJsonArray bigUsers{double(me)};
    for (int i = 0; i < known.size() && bigUsers.size() < members; ++i) {
        if (quint64(known.at(i).toDouble()) != me)
            bigUsers.append(known.at(i));
    }
    // Fills the group with made-up ids until it has `members` members. With `members` at 1 or
    // below, only the account's user is in it.
    for (quint64 unknown = kFirstUnknownUser; bigUsers.size() < members; ++unknown)
        bigUsers.append(double(unknown));
    // `id` is one past the last ordinary group: with 3 teams of 10 groups it is 500031.
    const quint64 big = id;
    groupArray.append(QJsonObject{{QStringLiteral("feedgroup"), double(big)},
                                  {QStringLiteral("team"), 1},
                                  {QStringLiteral("name"), QStringLiteral("Everybody (%1)").arg(members)},
                                  {QStringLiteral("users"), bigUsers},
                                  {QStringLiteral("owner"), double(me)}});

    QJsonObject starsByUser = data.value(QLatin1String("feedgroup_stars")).toObject();
    // Replaces any stars the user had before.
    starsByUser.insert(QString::number(me), stars);
    data.insert(QStringLiteral("teams"), teamArray);
    data.insert(QStringLiteral("users"), users);
    data.insert(QStringLiteral("feedgroups"), groupArray);
    data.insert(QStringLiteral("feedgroup_stars"), starsByUser);
    return big;
}
}  // namespace FeedGroupGenerator
