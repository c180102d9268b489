/*
 * Recording doubles and setup helpers shared by the profile window tests. Host and Session
 * override the main window and top bar calls the windows make, answer with fixed values and append
 * most calls to public lists that a test compares afterwards. PictureSession adds a settable
 * picture file, and Shell records the URLs it is asked to open. InstallEdition, InstallEnglish and
 * StoreTeamOne change process-wide state (the edition, the installed translator, the TeamPool
 * contents), so a test calls them during setup, before the windows read that state.
 */
#pragma once

// What the profile window tests share: the local service with a signed-in account, a recording
// main window (OrgHost) and top bar (OrgSessionProvider), a recording desktop, the English
// catalogue, editions built to measure and team 1 of the sample stored in TeamPool.

#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ServiceFixture.h"

#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "org/OrgHost.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/PendingMessage.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "resources/HolvikResources.h"

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTranslator>
#include <QtCore/QUrl>

namespace ProfileFixture {

// The main window as the profile windows see it.
class Host : public OrgHost
{
public:
    bool IsSignedIn() const override { return true; }
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        // Each event becomes one string with its parts joined by '/': category "profile", action
        // "open" and an empty label give "profile/open/".
        events << QStringList{category, action, label}.join(QLatin1Char('/'));
    }
    bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage&) override
    {
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        // One line per chat request, as team,room,users with the users joined by '|'. Team 1, room
        // 5 and users 101 and 104 give "1,5,101|104". The message is not recorded, and the call
        // always reports success.
        chats << QStringLiteral("%1,%2,%3").arg(team).arg(room).arg(ids.join(QLatin1Char('|')));
        return true;
    }
    ColleagueHitList* CreateHitList(QWidget*) override { return nullptr; }
    bool HasColleagueViews() const override { return views; }
    QString GetDepartmentPathText(quint64 team, quint64 department) const override
    {
        // Joins the department names TeamPool returns with " > "; an empty path gives an empty
        // string.
        return TeamPool::GetDepartmentPath(team, department).join(QStringLiteral(" > "));
    }
    quint64 FindDirectRoom(quint64 team, quint64 user) const override
    {
        // Looks the pair up under the key "team|user". An unlisted pair yields 0 from QMap::value,
        // so a test fills directRooms, for example "1|104" to 9, to make a direct room exist.
        return directRooms.value(QStringLiteral("%1|%2").arg(team).arg(user));
    }
    bool OpenChatRoom(quint64 room) override
    {
        opened << room;
        return true;
    }
    void SendAnalyticsScreen(const QString& screen) override { screens << screen; }

    bool views = true;
    QMap<QString, quint64> directRooms;
    QStringList events;
    QStringList chats;
    QStringList screens;
    QList<quint64> opened;
};

// The top bar as the profile windows see it.
class Session : public OrgSessionProvider
{
public:
    // The signed-in user defaults to 101, one of the members StoreTeamOne inserts, and 1 is the
    // only team reported.
    quint64 GetMyUserIndex() const override { return me; }
    QVector<quint64> GetMyTeamIndexes() const override { return {1}; }
    void ShowUserProfile(QWidget*, quint64, quint64, quint64) override {}
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override
    {
        // Only the first user is recorded. users.value(0) gives 0 for an empty list, so that call
        // is logged as "ShowNewNote:1,0" for team 1.
        calls << QStringLiteral("ShowNewNote:%1,%2").arg(team).arg(users.value(0));
    }
    void ShowPersonalFeed(quint64 team, quint64 user) override
    {
        calls << QStringLiteral("ShowPersonalFeed:%1,%2").arg(team).arg(user);
    }
    void ShowTeamFeed(quint64) override {}
    void ShowProfileEdit() override { calls << QStringLiteral("ShowProfileEdit"); }
    void RequestMyProfile() override { calls << QStringLiteral("RequestMyProfile"); }
    void AnnounceProfiles(const QVector<user_info>& users) override
    {
        ++announced;
        // Counts first, then runs the base class so its own announcing still takes place.
        OrgSessionProvider::AnnounceProfiles(users);
    }

    quint64 me = 101;
    QStringList calls;
    int announced = 0;
};

// The top bar that picks the picture file the change buttons ask for (none while empty).
class PictureSession : public Session
{
public:
    bool SelectImageFile(QWidget*, QString* path) override
    {
        // With no picture set, the path is left untouched and false reports that nothing was
        // picked.
        if (picture.isEmpty())
            return false;
        *path = picture;
        return true;
    }
    QString picture;
};

class Shell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        urls << url;
        return true;
    }
    void ShowItem(const QString&) override {}

    QList<QUrl> urls;
};

inline EditionConfig* InstallEdition(int type)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    // The edition is installed before the pointer is returned, so a test can still set further
    // fields on it.
    EditionConfig::InstallForTest(edition);
    return edition;
}

inline bool InstallEnglish(QTranslator& translator)
{
    HolvikInitResources();
    // Resources are initialised first because the catalogue is loaded from a resource path. If
    // loading fails, the && stops before the translator is installed and false comes back.
    return translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")) && QCoreApplication::installTranslator(&translator);
}

// Builds a member of team 1 with status "approval", placed by default in department 13, the lower
// of the two departments StoreTeamOne stores.
inline user_info Member(quint64 user, const QString& name, quint64 department = 13)
{
    user_info entry;
    entry.team = 1;
    entry.team_name = QStringLiteral("Vrel Works");
    entry.index = user;
    entry.name = name;
    entry.status = QStringLiteral("approval");
    entry.department.team = 1;
    entry.department.index = department;
    return entry;
}

// Team 1 with departments 10 > 13 and a few of its members, as the colleague tree stores them.
inline void StoreTeamOne()
{
    TeamPool::Clear();
    team_info team;
    team.index = 1;
    team.name = QStringLiteral("Vrel Works");
    TeamPool::InsertTeam(team);
    // Each tuple is index, name and parent; parent 0 makes department 10 the top, and 13 hangs
    // under 10.
    for (const auto& [index, name, parent] :
         {std::make_tuple(10, "Vrel Works HQ", 0), std::make_tuple(13, "Platform", 10)}) {
        department_info department;
        department.team = 1;
        department.index = index;
        department.name = QString::fromLatin1(name);
        department.parent = parent;
        TeamPool::InsertDepartment(department);
    }
    for (const auto& [index, name] : {std::make_pair(101, "Mina Park"), std::make_pair(104, "Liam O'Connor"),
                                      std::make_pair(105, "Wei Chen")}) {
        user_info user = Member(index, QString::fromLatin1(name));
        TeamPool::InsertUser(user);
    }
}

}  // namespace ProfileFixture
