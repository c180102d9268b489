#include "rooms/RoomNames.h"

#include "api/UserRecords.h"
#include "events/EdgeLimits.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace RoomNames {

QString NoMemberName()
{
    return QCoreApplication::translate("RoomListDlg", "no chatting member");
}

QStringList MemberNameList(quint64 team, const QVector<quint64>& users, int* unknownFrom)
{
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    QStringList known;
    int unknown = 0;
    for (const quint64 user : users) {
        if (user == me)
            continue;
        if (const user_info* found = TeamPool::GetUser(team, user, 0))
            known.append(found->name);
        else
            ++unknown;
    }
    std::sort(known.begin(), known.end());
    *unknownFrom = known.size();
    const QString unknownName = TeamPool::GetUnknownUser()->name;
    for (int i = 0; i < unknown; ++i)
        known.append(unknownName);
    return known;
}

QString DisplayNameOf(const QStringList& names)
{
    QString display;
    int count = 0;
    for (const QString& member : names) {
        if (count > 0)
            display += QLatin1Char(',');
        display += member;
        if (++count == EdgeLimits::room_name_usercount) {
            display += QStringLiteral("...");
            break;
        }
    }
    return display;
}

QString MemberNamesOf(QStringList names, int unknownFrom)
{
    // The unknown names join the sort.
    if (unknownFrom < names.size())
        std::sort(names.begin(), names.end());
    return names.join(QLatin1Char(','));
}

QString MakeRoomName(quint64 team, const QString& name, const QVector<quint64>& users)
{
    if (!name.isEmpty())
        return name;
    if (users.isEmpty())
        return NoMemberName();
    int unknownFrom = 0;
    return DisplayNameOf(MemberNameList(team, users, &unknownFrom));
}

QString MakeMemberNames(quint64 team, const QVector<quint64>& users)
{
    int unknownFrom = 0;
    return MemberNamesOf(MemberNameList(team, users, &unknownFrom), unknownFrom);
}

}  // namespace RoomNames
