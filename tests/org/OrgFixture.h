#pragma once

// What the organisation tests share: records built in one line, a small organisation stored in
// TeamPool, and recording doubles for the session and the picture pool that the tree reaches
// through interfaces.

#include "api/TeamRecords.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "org/OrgSession.h"
#include "org/OrgSessionProvider.h"
#include "org/ProfilePictureSource.h"
#include "org/TeamPool.h"
#include "resources/HolvikResources.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPair>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtCore/QVector>

Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace OrgFixture {

// Registers the compiled-in resources and installs the English catalogue.
inline bool InstallEnglish(QTranslator& translator)
{
    HolvikInitResources();
    return translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")) && QCoreApplication::installTranslator(&translator);
}

inline user_info User(quint64 team, quint64 index, const QString& name, quint64 department,
                      const QString& status = QStringLiteral("approval"))
{
    user_info user;
    user.team = team;
    user.index = index;
    user.name = name;
    user.status = status;
    user.department.index = department;
    user.message = QStringLiteral("msg %1").arg(index);
    return user;
}

inline department_info Department(quint64 team, quint64 index, const QString& name, quint64 parent,
                                  bool deleted = false)
{
    department_info department;
    department.team = team;
    department.index = index;
    department.name = name;
    department.parent = parent;
    department.is_delete = deleted;
    return department;
}

inline void StoreTeam(quint64 index, const QString& name, const QVector<department_info>& departments,
                      const QVector<user_info>& users)
{
    team_info team;
    team.index = index;
    team.name = name;
    team.state = 1;
    TeamPool::InsertTeam(team);
    TeamPool::SetTeamAll(index, name, 1, users, departments);
}

// Team 1 "Alpha": "Child" (12) arrives before its parent "Parent" (11); "Lost" (13) has a missing
// parent and "UnderLost" (14) hangs below it; 16 and 17 are each other's parents; "Gone" (15) is
// deleted. Users: Root at the team, First, Second, Third in Parent, Me (8) in Child, plus users
// who must not show: unapproved, deleted, in UnderLost and in the cycle.
// Team 2 "Beta": "Desk" (21) with Fourth and Fifth.
inline void StoreSample()
{
    TeamPool::Clear();
    StoreTeam(1, QStringLiteral("Alpha"),
              {Department(1, 12, QStringLiteral("Child"), 11), Department(1, 11, QStringLiteral("Parent"), 0),
               Department(1, 13, QStringLiteral("Lost"), 99), Department(1, 14, QStringLiteral("UnderLost"), 13),
               Department(1, 15, QStringLiteral("Gone"), 0, true), Department(1, 16, QStringLiteral("CycleA"), 17),
               Department(1, 17, QStringLiteral("CycleB"), 16)},
              {User(1, 7, QStringLiteral("Root"), 0), User(1, 1, QStringLiteral("First"), 11),
               User(1, 2, QStringLiteral("Second"), 11), User(1, 4, QStringLiteral("Waiting"), 11, QStringLiteral("wait")),
               User(1, 3, QStringLiteral("Third"), 11), User(1, 8, QStringLiteral("Me"), 12),
               User(1, 9, QStringLiteral("Hidden"), 14), User(1, 10, QStringLiteral("Circling"), 16)});
    user_info deleted = User(1, 5, QStringLiteral("Deleted"), 11);
    deleted.is_delete = true;
    TeamPool::InsertUser(deleted);
    StoreTeam(2, QStringLiteral("Beta"), {Department(2, 21, QStringLiteral("Desk"), 0)},
              {User(2, 31, QStringLiteral("Fourth"), 21), User(2, 32, QStringLiteral("Fifth"), 21)});
}

inline QList<team_info> Teams()
{
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    return teams;
}

inline DepartmentTreeItem* Row(QTreeWidgetItem* item)
{
    return static_cast<DepartmentTreeItem*>(item);
}

// The rows below `item` as "Name(child,child(...))", depth first, in display order (rows the
// tree makes on demand are made).
inline QString Outline(QTreeWidgetItem* item)
{
    if (auto* tree = qobject_cast<DepartmentTree*>(item->treeWidget()))
        tree->MakeChildRows(item);
    QStringList children;
    for (int i = 0; i < item->childCount(); ++i)
        children << Outline(item->child(i));
    const QString name = Row(item)->info_.name;
    return children.isEmpty() ? name : QStringLiteral("%1(%2)").arg(name, children.join(QLatin1Char(',')));
}

inline QStringList TopLevel(const DepartmentTree& tree)
{
    QStringList outline;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        outline << Outline(tree.topLevelItem(i));
    return outline;
}

// The top bar as the organisation windows see it; the pages it would open are recorded.
class Session : public OrgSessionProvider
{
public:
    quint64 GetMyUserIndex() const override { return me; }
    QVector<quint64> GetMyTeamIndexes() const override { return myTeams; }
    void ShowUserProfile(QWidget*, quint64 team, quint64 user, quint64 organization) override
    {
        calls << QStringLiteral("ShowUserProfile:%1,%2,%3").arg(team).arg(user).arg(organization);
    }
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override
    {
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        calls << QStringLiteral("ShowNewNote:%1,%2").arg(team).arg(ids.join(QLatin1Char('|')));
    }
    void ShowPersonalFeed(quint64 team, quint64 user) override
    {
        calls << QStringLiteral("ShowPersonalFeed:%1,%2").arg(team).arg(user);
    }
    void ShowTeamFeed(quint64 team) override { calls << QStringLiteral("ShowTeamFeed:%1").arg(team); }

    quint64 me = 0;
    QVector<quint64> myTeams;
    QStringList calls;
};

class Pictures : public ProfilePictureSource
{
public:
    QPixmap GetProfileThumb(quint64, quint64, int) override { return QPixmap(); }
    void RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget) override
    {
        requests.append(qMakePair(team, user));
        sizes.append(size);
        widgets.append(widget);
        apis.append(api);
    }

    QVector<QPair<quint64, quint64>> requests;
    QVector<int> sizes;
    QVector<QWidget*> widgets;
    QVector<Holvikapi*> apis;
};

// What an organisation test sets up first: the English catalogue, settings in `settings`, the row
// pointer as a signal argument, and the doubles in place of the top bar and the picture pool.
inline bool SetUpOrgTest(QTranslator& english, const QTemporaryDir& settings, Session& session, Pictures& pictures)
{
    if (!InstallEnglish(english) || !settings.isValid())
        return false;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    qRegisterMetaType<QTreeWidgetItem*>();
    OrgSession::GetInstance()->SetProvider(&session);
    ProfilePictureSource::Install(&pictures);
    return true;
}

}  // namespace OrgFixture
