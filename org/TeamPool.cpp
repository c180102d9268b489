#include "org/TeamPool.h"

#include "api/OrgJson.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/EditionConfig.h"

#include <QtCore/QSet>

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A load of at least this many users has just freed a large reply document.
const int kLargeLoad = 10000;

// The organisation itself: process-wide, created on first use.
struct Store
{
    QMap<quint64, team_info> teams;
    QMap<QString, QVector<user_info>> users;
    QMap<QString, department_info> departments;
    QMap<QString, int> userStates;
    int userSerial = 0;
    int departmentSerial = 0;
    user_info fallbackUser;
    // One copy of the texts that most users share (status words, job titles, department and team
    // names): a large organisation would otherwise hold tens of thousands of equal strings.
    OrgJson::SharedTexts sharedTexts;

    Store() { SetFallbackNames(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")); }

    void SetFallbackNames(const QString& user, const QString& department, const QString& team)
    {
        fallbackUser = user_info();
        fallbackUser.name = user;
        fallbackUser.department.name = department;
        fallbackUser.team_name = team;
    }
};

Store& S()
{
    static Store store;
    return store;
}

TeamPool* g_instance = nullptr;

const QString kApproval = QStringLiteral("approval");

QString TeamPrefix(quint64 team)
{
    return QString::number(team) + QLatin1Char('|');
}

// Runs `visit` on every value filed under a key of the team: one range of the map.
template <class Map, class Visit>
void ForEachOfTeam(Map& map, quint64 team, Visit visit)
{
    const QString prefix = TeamPrefix(team);
    for (auto it = map.lowerBound(prefix); it != map.end() && it.key().startsWith(prefix); ++it)
        visit(it.value());
}

}  // namespace

TeamPool::TeamPool()
    : QObject(nullptr)
{
}

TeamPool::~TeamPool() = default;

TeamPool* TeamPool::GetInstance()
{
    if (!g_instance)
        g_instance = new TeamPool;
    return g_instance;
}

void TeamPool::ReleaseInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

void TeamPool::Clear()
{
    Store& s = S();
    s.SetFallbackNames(QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "));
    s.teams.clear();
    s.users.clear();
    s.departments.clear();
    s.userStates.clear();
    s.sharedTexts.Clear();
    s.userSerial = 0;
    s.departmentSerial = 0;
}

void TeamPool::InitUnknownNames()
{
    S().SetFallbackNames(tr("unknown_user"), tr("unknown_department"), tr("unknown_team"));
}

QString TeamPool::MakeKey(quint64 team, quint64 index)
{
    return TeamPrefix(team) + QString::number(index);
}

team_info* TeamPool::GetTeam(quint64 team)
{
    auto it = S().teams.find(team);
    return it == S().teams.end() ? nullptr : &it.value();
}

QString TeamPool::GetTeamName(quint64 team)
{
    const team_info* found = GetTeam(team);
    return found ? found->name : S().fallbackUser.team_name;
}

int TeamPool::GetTeamCount()
{
    return S().teams.size();
}

bool TeamPool::HasTeams()
{
    return !S().teams.isEmpty();
}

void TeamPool::GetTeamList(QList<team_info>& teams)
{
    for (const team_info& team : qAsConst(S().teams))
        teams.append(team);
    const int type = EditionConfig::GetInstance()->editionType_;
    if (type == 3 || type == 4)
        std::stable_sort(teams.begin(), teams.end(),
                         [](const team_info& a, const team_info& b) { return a.index < b.index; });
    else
        std::stable_sort(teams.begin(), teams.end(),
                         [](const team_info& a, const team_info& b) { return a.name < b.name; });
}

bool TeamPool::IsAllTeamsLoaded()
{
    for (const team_info& team : qAsConst(S().teams)) {
        if (team.state != 1)
            return false;
    }
    return true;
}

bool TeamPool::LoadCachedTeam(quint64)
{
    return false;
}

void TeamPool::InsertTeam(const team_info& team)
{
    S().teams.insert(team.index, team);
}

void TeamPool::RemoveTeam(quint64 team)
{
    S().teams.remove(team);
}

void TeamPool::FindNewTeams(const QVector<team_info>& listed, QVector<quint64>& result)
{
    for (const team_info& team : listed) {
        if (!S().teams.contains(team.index))
            result.append(team.index);
    }
}

void TeamPool::FindRemovedTeams(const QVector<team_info>& listed, QVector<quint64>& result)
{
    QSet<quint64> indexes;
    for (const team_info& team : listed)
        indexes.insert(team.index);
    for (auto it = S().teams.cbegin(); it != S().teams.cend(); ++it) {
        if (!indexes.contains(it.key()))
            result.append(it.key());
    }
}

void TeamPool::SetTeamAll(quint64 team, const QString& name, quint64 time, const QVector<user_info>& users,
                          const QVector<department_info>& departments)
{
    team_info* stored = GetTeam(team);
    if (!stored)
        return;
    stored->name = name;
    stored->sync_time = time;
    for (user_info user : users)
        InsertUser(user);
    for (department_info department : departments)
        InsertDepartment(department);
#if defined(__GLIBC__)
    // The reply's document (several times the size of its body) was freed just before this call,
    // in thousands of small pieces that the allocator keeps; hand whole free pages back.
    if (users.size() >= kLargeLoad)
        malloc_trim(0);
#endif
}

team_info TeamPool::GetUserStatusTeam(const QVector<user_info>& myUsers, QString& userStatus, QString& memo)
{
    if (S().teams.isEmpty())
        return team_info();
    team_info picked;
    // The map runs in index order whatever the edition.
    for (const team_info& team : qAsConst(S().teams)) {
        if (!team.userstatus.isEmpty()) {
            picked = team;
            break;
        }
    }
    for (const user_info& user : myUsers) {
        if (user.team == picked.index) {
            userStatus = user.user_status;
            memo = user.memo;
            break;
        }
    }
    return picked;
}

user_info* TeamPool::GetUser(quint64 team, quint64 user, quint64 organization)
{
    auto it = S().users.find(MakeKey(team, user));
    if (it == S().users.end() || it->isEmpty())
        return nullptr;
    QVector<user_info>& entries = it.value();
    if (organization == 0) {
        if (entries.size() == 1)
            return &entries[0];
        for (user_info& entry : entries) {
            if (entry.is_primary)
                return &entry;
        }
    }
    for (user_info& entry : entries) {
        if (entry.organization_index == organization)
            return &entry;
    }
    return nullptr;
}

user_info* TeamPool::GetUnknownUser()
{
    return &S().fallbackUser;
}

QString TeamPool::GetUserName(quint64 team, quint64 user)
{
    const user_info* found = GetUser(team, user);
    return found ? found->name : S().fallbackUser.name;
}

QString TeamPool::GetUserDepartmentName(quint64 team, quint64 user)
{
    const user_info* found = GetUser(team, user);
    return found ? found->department.name : S().fallbackUser.department.name;
}

QString TeamPool::GetUserMobileStatus(quint64 team, quint64 user)
{
    const user_info* found = GetUser(team, user);
    return found ? found->mobile_status : QString();
}

void TeamPool::GetTeamUserList(quint64 team, QList<user_info>& users)
{
    const int first = users.size();
    ForEachOfTeam(S().users, team, [&](const QVector<user_info>& entries) {
        for (const user_info& entry : entries)
            users.append(entry);
    });
    std::sort(users.begin() + first, users.end(),
              [](const user_info& a, const user_info& b) { return a.serial < b.serial; });
}

void TeamPool::InsertUser(user_info& user)
{
    if (user.index == 0)
        return;
    user.ClearInvalidEmail();
    Store& s = S();
    s.sharedTexts.ShareUser(user);
    const QString key = MakeKey(user.team, user.index);
    auto it = s.users.find(key);
    if (it == s.users.end()) {
        user.serial = quint64(++s.userSerial);
        s.users.insert(key, QVector<user_info>{user});
        return;
    }
    for (user_info& entry : it.value()) {
        if (entry.organization_index == user.organization_index) {
            user.serial = entry.serial;
            if (user.account.isEmpty())
                user.account = entry.account;
            entry = user;
            return;
        }
    }
    user.serial = quint64(++s.userSerial);
    it->append(user);
}

bool TeamPool::IsUserNameLess(quint64 team, quint64 a, quint64 b)
{
    const user_info* first = GetUser(team, a);
    const user_info* second = GetUser(team, b);
    if (first && second)
        return first->name < second->name;
    if (first || second)
        return first != nullptr;
    return a < b;
}

department_info* TeamPool::GetDepartment(quint64 team, quint64 department)
{
    auto it = S().departments.find(MakeKey(team, department));
    return it == S().departments.end() ? nullptr : &it.value();
}

void TeamPool::GetDepartmentList(quint64 team, QList<department_info>& departments)
{
    const int first = departments.size();
    ForEachOfTeam(S().departments, team, [&](const department_info& department) { departments.append(department); });
    std::sort(departments.begin() + first, departments.end(),
              [](const department_info& a, const department_info& b) { return a.serial < b.serial; });
}

QStringList TeamPool::GetDepartmentPath(quint64 team, quint64 department)
{
    QStringList path;
    const department_info* current = GetDepartment(team, department);
    QSet<quint64> visited;
    while (current && !visited.contains(current->index)) {
        visited.insert(current->index);
        path.prepend(current->name);
        current = current->parent != 0 ? GetDepartment(team, current->parent) : nullptr;
    }
    return path;
}

void TeamPool::InsertDepartment(department_info& department)
{
    if (department.index == 0)
        return;
    Store& s = S();
    const QString key = MakeKey(department.team, department.index);
    auto it = s.departments.find(key);
    department.serial = it != s.departments.end() ? it->serial : quint64(++s.departmentSerial);
    s.departments.insert(key, department);
}

int TeamPool::GetUserState(quint64 team, quint64 user)
{
    const user_info* found = GetUser(team, user);
    if (!found || found->status != kApproval)
        return 0;
    return S().userStates.value(MakeKey(team, user), 3);
}

void TeamPool::SetUserState(quint64 team, quint64 user, const QString& pcStatus, const QString& mobileStatus)
{
    int state = 2;
    if (pcStatus == QLatin1String("on_line"))
        state = 1;
    else if (!mobileStatus.isEmpty() && mobileStatus != QLatin1String("installed"))
        state = 3;
    S().userStates.insert(MakeKey(team, user), state);
}

void TeamPool::SetUserStates(quint64 team, const QMap<quint64, QString>& pcStatus,
                             const QMap<quint64, QString>& mobileStatus)
{
    if (pcStatus.size() != mobileStatus.size() || !S().teams.contains(team))
        return;
    for (auto it = pcStatus.cbegin(); it != pcStatus.cend(); ++it)
        SetUserState(team, it.key(), it.value(), mobileStatus.value(it.key()));
}

void TeamPool::NotifyUserStatesChanged()
{
    emit GetInstance()->sig_UserStatesChanged();
}
