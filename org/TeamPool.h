#pragma once

// The organisation of the signed-in user held in memory: teams, their departments and users, and
// one presence code per user and team. Every window reads colleagues, names and presence from
// here; the main window fills it from the organisation loads and presence replies. The data is
// process-wide (it outlives ReleaseInstance) and is emptied only by Clear, at log-out.
//
// Users, departments and presence codes are filed per team under their own index, so per-team
// lists never look at other teams. Pointers returned by GetTeam, GetUser and GetDepartment point
// into the maps: use them at once. GUI thread only; a big team's full load is made into its stored
// form on a worker (SetTeamAllLater), and the GUI thread only puts it in.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>

struct department_info;
struct get_team_all_Ret;
struct team_info;
struct user_info;

class TeamPool : public QObject
{
    Q_OBJECT

public:
    static TeamPool* GetInstance();
    // Deletes the object; the stored organisation stays.
    static void ReleaseInstance();
    // Empties the store and sets the fallback names to " ".
    static void Clear();
    // Fallback names from the catalogue ("unknown" in English).
    static void InitUnknownNames();
    // "<team>|<index>", both in plain decimal.
    static QString MakeKey(quint64 team, quint64 index);

    // Teams.
    static team_info* GetTeam(quint64 team);
    static QString GetTeamName(quint64 team);
    static int GetTeamCount();
    // A team's member count as the feed tab's team page last read it (approved plus blocked
    // members); 0 for a team not read yet.
    static int GetTeamMemberCount(quint64 team);
    static void SetTeamMemberCount(quint64 team, int count);
    static bool HasTeams();
    // Every team; by index in edition types 3 and 4, otherwise by name.
    static void GetTeamList(QList<team_info>& teams);
    // True when every stored team is loaded and current (also with no team).
    static bool IsAllTeamsLoaded();
    static void InsertTeam(const team_info& team);
    // A team is always loaded from the server: false.
    static bool LoadCachedTeam(quint64 team);
    // Only the team record goes: its users, departments and presence codes stay.
    static void RemoveTeam(quint64 team);
    static void FindNewTeams(const QVector<team_info>& listed, QVector<quint64>& result);
    static void FindRemovedTeams(const QVector<team_info>& listed, QVector<quint64>& result);
    // A full or change load of a stored team: name and time, then users and departments.
    static void SetTeamAll(quint64 team, const QString& name, quint64 time, const QVector<user_info>& users,
                           const QVector<department_info>& departments);
    // SetTeamAll followed by the presence codes of every user of the load, with the stored form
    // made on a worker: the GUI thread only puts it in, then calls `stored` (unless `context` is
    // gone, or Clear ran or the team was removed meanwhile). What windows store for the team while
    // it is being made is kept over it.
    static void SetTeamAllLater(const get_team_all_Ret& ret, QObject* context, const std::function<void()>& stored);
    // The team whose status choices the profile editor offers, and the own status and memo there.
    static team_info GetUserStatusTeam(const QVector<user_info>& myUsers, QString& userStatus, QString& memo);

    // Users. With organization 0: the only entry, else the primary one, else the one of
    // organization 0.
    static user_info* GetUser(quint64 team, quint64 user, quint64 organization = 0);
    static user_info* GetUnknownUser();
    static QString GetUserName(quint64 team, quint64 user);
    static QString GetUserDepartmentName(quint64 team, quint64 user);
    static QString GetUserMobileStatus(quint64 team, quint64 user);
    // Every entry of the team (all organizations, deleted and unapproved included) by arrival.
    static void GetTeamUserList(quint64 team, QList<user_info>& users);
    // The same entries in the same order, as pointers into the store (no copies): use them at once.
    static void GetTeamUserEntries(quint64 team, QVector<const user_info*>& users);
    // The entry of exactly that organization, or null.
    static const user_info* FindUserEntry(quint64 team, quint64 user, quint64 organization);
    // Stores one entry; clears an e-mail without "@", and sets the serial (and a missing account)
    // in the caller's record.
    static void InsertUser(user_info& user);
    static bool IsUserNameLess(quint64 team, quint64 a, quint64 b);

    // Departments.
    static department_info* GetDepartment(quint64 team, quint64 department);
    static void GetDepartmentList(quint64 team, QList<department_info>& departments);
    // The same departments in the same (arrival) order, as the store's entries, without copies:
    // valid until the store changes.
    static void GetDepartmentEntries(quint64 team, QVector<const department_info*>& departments);
    // Names from the topmost stored ancestor down to the department; stops at a department met
    // before, so parents that form a cycle end.
    static QStringList GetDepartmentPath(quint64 team, quint64 department);
    static void InsertDepartment(department_info& department);

    // Presence: 1 on line, 2 mobile, 3 not installed; 0 for a user who is not an approved member.
    static int GetUserState(quint64 team, quint64 user);
    static void SetUserState(quint64 team, quint64 user, const QString& pcStatus, const QString& mobileStatus);
    // A presence reply of one team; ignored when the maps differ in size or the team is unknown.
    static void SetUserStates(quint64 team, const QMap<quint64, QString>& pcStatus,
                              const QMap<quint64, QString>& mobileStatus);
    // Tells the views (through sig_UserStatesChanged) that a window stored fresh presence codes.
    static void NotifyUserStatesChanged();

signals:
    // Presence codes were stored by a window; the main window repaints its presence views.
    void sig_UserStatesChanged();

private:
    TeamPool();
    ~TeamPool() override;
    Q_DISABLE_COPY(TeamPool)
};
