#pragma once

// What the conversations tests share: room records built in one line, the sample organisation of
// the local service in TeamPool, a recording holder of the list (badges, announcements, lock), a
// test edition and the signed-in user's settings.

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "chat/RoomListEntry.h"
#include "chat/RoomListHost.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/RoomServiceData.h"

#include <QtCore/QStringList>

namespace RoomsFixture {

using namespace OrgFixture;

using RoomServiceData::kMe;

inline RoomListEntry Room(quint64 room, quint64 team, int roomtype, const QVector<quint64>& users, int newcount = 0,
                          quint64 created = 1000, const QString& name = QString(), int state = 1)
{
    RoomListEntry entry;
    entry.room = room;
    entry.team = team;
    entry.roomtype = roomtype;
    entry.users = users;
    entry.newcount = newcount;
    entry.created = created;
    entry.name = name;
    entry.state = state;
    entry.msgtype = 1;
    entry.content = QStringLiteral("hello %1").arg(room);
    return entry;
}

// The people of the local service's sample data set, as TeamPool holds them after sign-in.
inline void StoreSampleOrganisation()
{
    TeamPool::Clear();
    TeamPool::InitUnknownNames();
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)},
              {User(1, 101, QStringLiteral("Mina Park"), 11), User(1, 102, QStringLiteral("Jonas Berg"), 11),
               User(1, 103, QStringLiteral("Aiko Tanaka"), 11), User(1, 104, QStringLiteral("Liam O'Connor"), 11),
               User(1, 105, QStringLiteral("Wei Chen"), 11), User(1, 106, QStringLiteral("Sofia Rossi"), 11),
               User(1, 107, QStringLiteral("Kim Seo-yeon"), 11), User(1, 108, QStringLiteral("Omar Haddad"), 11),
               User(1, 109, QStringLiteral("Emma Lind"), 11), User(1, 112, QStringLiteral("Helper Bot"), 11)});
    StoreTeam(2, QStringLiteral("Vrel Partners"), {Department(2, 21, QStringLiteral("Desk"), 0)},
              {User(2, 101, QStringLiteral("Mina Park"), 21), User(2, 107, QStringLiteral("Kim Seo-yeon"), 21),
               User(2, 110, QStringLiteral("Lukas Novak"), 21), User(2, 111, QStringLiteral("Ana Souza"), 21)});
}

// A test edition of that type, installed.
inline EditionConfig* InstallEdition(int type = 4)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    EditionConfig::InstallForTest(edition);
    return edition;
}

inline void SetShowExitRoom(bool on)
{
    if (!UserConfig::GetInstance())
        CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
    UserConfig::GetInstance()->SetShowExitRoom(on);
}

// The colleagues and conversations window as the list sees it.
class Host : public RoomListHost
{
public:
    void SetConversationsCount(int count) override { counts << count; }
    void SetConversationsBadge(int count) override { badges << count; }
    void NotifyNewMessage(const RoomListEntry& entry) override { notified << entry.room; }
    bool IsAppLocked() const override { return locked; }
    bool SelectBackupFolder(QWidget*, QString* folder) override
    {
        ++backupFolderAsks;
        *folder = backupFolder;
        return !backupFolder.isEmpty();
    }

    QList<int> counts;
    QList<int> badges;
    QList<quint64> notified;
    bool locked = false;
    QString backupFolder;  // empty: the user chose no folder
    int backupFolderAsks = 0;
};

}  // namespace RoomsFixture
