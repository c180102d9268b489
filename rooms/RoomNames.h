#pragma once

// The names a room shows, made from its record and the organisation store: the room's own name,
// else its members' names (the signed-in user left out): the known ones sorted, then the unknown
// ones, "," between them, "..." after room_name_usercount names. Texts are in the translation
// context of the conversations list. GUI thread only.

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace RoomNames {

QString MakeRoomName(quint64 team, const QString& name, const QVector<quint64>& users);
// Every member's name but the signed-in user's, all sorted together, joined by "," without limit.
QString MakeMemberNames(quint64 team, const QVector<quint64>& users);
// The shown name of a room without a name and without members.
QString NoMemberName();

// The members' names but the signed-in user's: the known ones sorted by name, then the unknown
// ones in member order (`unknownFrom` gives where they start).
QStringList MemberNameList(quint64 team, const QVector<quint64>& users, int* unknownFrom);
// The names joined for display, cut after room_name_usercount names.
QString DisplayNameOf(const QStringList& names);
// The names all sorted together and joined without limit.
QString MemberNamesOf(QStringList names, int unknownFrom);

}  // namespace RoomNames
