#include "org/TeamPool.h"

#include "api/OrgJson.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/EditionConfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <utility>
#include <vector>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A load of at least this many users has just freed a large reply document.
const int kLargeLoad = 10000;

// One team's users, departments and presence codes, by their own index.
struct TeamData
{
    QHash<quint64, QVector<user_info>> users;
    QHash<quint64, department_info> departments;
    QHash<quint64, int> userStates;
    OrgJson::SharedTexts sharedTexts;  // a prepared load's own, merged into the store's on arrival
    // Every entry of `users` in arrival (serial) order, while `ordered`: a prepared load orders
    // them on its worker, and a new user comes last (the next serial), so that the GUI thread does
    // not walk and sort 50,000 entries when a big team's tree is built. Set again on demand after
    // a change that moves entries (a second organisation of a user, a merge under a load).
    QVector<const user_info*> bySerial;
    bool ordered = false;

    void Order()
    {
        // Sorted by serial as pairs, so that no comparison reaches into an entry (50,000 entries
        // spread over the heap made the sort wait on memory).
        std::vector<std::pair<quint64, const user_info*>> pairs;
        pairs.reserve(size_t(users.size()));
        for (const QVector<user_info>& entries : qAsConst(users)) {
            for (const user_info& entry : entries)
                pairs.emplace_back(entry.serial, &entry);
        }
        std::sort(pairs.begin(), pairs.end(),
                  [](const std::pair<quint64, const user_info*>& a, const std::pair<quint64, const user_info*>& b) {
                      return a.first < b.first;
                  });
        bySerial.clear();
        bySerial.reserve(int(pairs.size()));
        for (const auto& entry : pairs)
            bySerial.append(entry.second);
        ordered = true;
    }
};

// What a window stored for a team while its full load was being prepared: applied again after the
// load, so that it stays newer than the load's snapshot.
struct LateChange
{
    enum Kind { kUser, kDepartment, kState } kind = kUser;
    user_info user;
    department_info department;
    quint64 index = 0;
    int state = 0;
};

// The organisation itself: process-wide, created on first use.
struct Store
{
    QMap<quint64, team_info> teams;
    QHash<quint64, TeamData> data;
    // Teams with a load being prepared (how many), and what was stored for them meanwhile.
    QHash<quint64, int> pendingLoads;
    QHash<quint64, QVector<LateChange>> lateChanges;
    quint64 generation = 0;  // counts Clear calls: a load prepared before one is dropped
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

    void NoteLate(quint64 team, const LateChange& change)
    {
        if (pendingLoads.contains(team))
            lateChanges[team].append(change);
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

int StateCode(const QString& pcStatus, const QString& mobileStatus)
{
    if (pcStatus == QLatin1String("on_line"))
        return 1;
    if (!mobileStatus.isEmpty() && mobileStatus != QLatin1String("installed"))
        return 3;
    return 2;
}

// Stores one entry in the team's data: a known entry keeps its serial (and its account when the
// new one has none), a new one takes the next serial.
void StoreUser(TeamData& data, user_info& user, int& serial)
{
    auto it = data.users.find(user.index);
    if (it == data.users.end()) {
        user.serial = quint64(++serial);
        // The hash keeps its entries where they are: the order only grows by the newest.
        it = data.users.insert(user.index, QVector<user_info>{user});
        if (data.ordered)
            data.bySerial.append(&it->first());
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
    user.serial = quint64(++serial);
    it->append(user);
    // The user's entries may have moved.
    data.ordered = false;
}

void StoreDepartment(TeamData& data, department_info& department, int& serial)
{
    auto it = data.departments.find(department.index);
    department.serial = it != data.departments.end() ? it->serial : quint64(++serial);
    data.departments.insert(department.index, department);
}

// Puts what the store held of a team before its prepared load into that load, as storing the
// load over it would have: the load's entries win and keep the older serials.
void MergeOlder(TeamData& loaded, const TeamData& older)
{
    if (!older.users.isEmpty())
        loaded.ordered = false;
    for (auto it = older.users.cbegin(); it != older.users.cend(); ++it) {
        auto found = loaded.users.find(it.key());
        if (found == loaded.users.end()) {
            loaded.users.insert(it.key(), it.value());
            continue;
        }
        // The older entries first, each replaced by the load's entry of its organization.
        QVector<user_info> merged = it.value();
        QVector<user_info> added;
        for (user_info& entry : found.value()) {
            bool matched = false;
            for (user_info& kept : merged) {
                if (kept.organization_index != entry.organization_index)
                    continue;
                entry.serial = kept.serial;
                if (entry.account.isEmpty())
                    entry.account = kept.account;
                kept = entry;
                matched = true;
                break;
            }
            if (!matched)
                added.append(entry);
        }
        found.value() = merged + added;
    }
    for (auto it = older.departments.cbegin(); it != older.departments.cend(); ++it) {
        auto found = loaded.departments.find(it.key());
        if (found == loaded.departments.end())
            loaded.departments.insert(it.key(), it.value());
        else
            found->serial = it->serial;
    }
    for (auto it = older.userStates.cbegin(); it != older.userStates.cend(); ++it) {
        if (!loaded.userStates.contains(it.key()))
            loaded.userStates.insert(it.key(), it.value());
    }
}

// A team's full load made into its stored form, on a worker: serials from the given ones on.
std::shared_ptr<TeamData> PrepareTeamData(const QVector<user_info>& users, const QVector<department_info>& departments,
                                          int userSerial, int departmentSerial)
{
    auto data = std::make_shared<TeamData>();
    data->users.reserve(users.size());
    data->departments.reserve(departments.size());
    data->userStates.reserve(users.size());
    for (user_info user : users) {
        if (user.index == 0)
            continue;
        user.ClearInvalidEmail();
        data->sharedTexts.ShareUser(user);
        StoreUser(*data, user, userSerial);
    }
    for (department_info department : departments) {
        if (department.index != 0)
            StoreDepartment(*data, department, departmentSerial);
    }
    for (const user_info& user : users)
        data->userStates.insert(user.index, StateCode(user.pc_status, user.mobile_status));
    data->Order();
    return data;
}

// The member counts are kept beside the store (they are no part of a team load).
QHash<quint64, int>& MemberCounts()
{
    static QHash<quint64, int> counts;
    return counts;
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
    s.data.clear();
    s.pendingLoads.clear();
    s.lateChanges.clear();
    ++s.generation;
    s.sharedTexts.Clear();
    s.userSerial = 0;
    s.departmentSerial = 0;
    MemberCounts().clear();
}

int TeamPool::GetTeamMemberCount(quint64 team)
{
    return MemberCounts().value(team, 0);
}

void TeamPool::SetTeamMemberCount(quint64 team, int count)
{
    MemberCounts()[team] = count;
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

void TeamPool::SetTeamAllLater(const get_team_all_Ret& ret, QObject* context, const std::function<void()>& stored)
{
    Store& s = S();
    if (!GetTeam(ret.index))
        return;
    // Serials are handed out now, in the order of the load, as storing it at once would.
    const int userSerial = s.userSerial;
    const int departmentSerial = s.departmentSerial;
    s.userSerial += ret.users.size();
    s.departmentSerial += ret.departments.size();
    ++s.pendingLoads[ret.index];
    const quint64 generation = s.generation;
    const QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([ret, guard, stored, userSerial, departmentSerial, generation] {
        std::shared_ptr<TeamData> data = PrepareTeamData(ret.users, ret.departments, userSerial, departmentSerial);
#if defined(__GLIBC__)
        // The reply's reading left many small free blocks: hand whole free pages back.
        if (ret.users.size() >= kLargeLoad)
            malloc_trim(0);
#endif
        // Back on the GUI thread, through the application object that outlives every window. The
        // load's records stay with this worker and are freed here.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [index = ret.index, name = ret.name, time = ret.time,
                                                                 data, guard, stored, generation] {
            Store& s = S();
            if (s.generation != generation)
                return;  // cleared meanwhile: the load belongs to another session
            const int pending = s.pendingLoads.value(index) - 1;
            QVector<LateChange> late;
            if (pending <= 0) {
                s.pendingLoads.remove(index);
                late = s.lateChanges.take(index);
            } else {
                s.pendingLoads.insert(index, pending);
            }
            team_info* team = GetTeam(index);
            if (!team)
                return;
            team->name = name;
            team->sync_time = time;
            // What the store held of the team goes under the load; what came meanwhile over it.
            TeamData& current = s.data[index];
            MergeOlder(*data, current);
            s.sharedTexts.Merge(data->sharedTexts);
            data->sharedTexts.Clear();
            current = std::move(*data);
            for (LateChange& change : late) {
                if (change.kind == LateChange::kUser)
                    InsertUser(change.user);
                else if (change.kind == LateChange::kDepartment)
                    InsertDepartment(change.department);
                else
                    current.userStates.insert(change.index, change.state);
            }
            if (guard && stored)
                stored();
        }, Qt::QueuedConnection);
    });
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
    auto teamData = S().data.find(team);
    if (teamData == S().data.end())
        return nullptr;
    auto it = teamData->users.find(user);
    if (it == teamData->users.end() || it->isEmpty())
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
    QVector<const user_info*> entries;
    GetTeamUserEntries(team, entries);
    users.reserve(users.size() + entries.size());
    for (const user_info* entry : qAsConst(entries))
        users.append(*entry);
}

void TeamPool::GetTeamUserEntries(quint64 team, QVector<const user_info*>& users)
{
    const auto teamData = S().data.find(team);
    if (teamData == S().data.end())
        return;
    if (!teamData->ordered)
        teamData->Order();
    users += teamData->bySerial;
}

const user_info* TeamPool::FindUserEntry(quint64 team, quint64 user, quint64 organization)
{
    const auto teamData = S().data.constFind(team);
    if (teamData == S().data.cend())
        return nullptr;
    const auto it = teamData->users.constFind(user);
    if (it == teamData->users.cend())
        return nullptr;
    for (const user_info& entry : it.value()) {
        if (entry.organization_index == organization)
            return &entry;
    }
    return nullptr;
}

void TeamPool::InsertUser(user_info& user)
{
    if (user.index == 0)
        return;
    user.ClearInvalidEmail();
    Store& s = S();
    s.sharedTexts.ShareUser(user);
    StoreUser(s.data[user.team], user, s.userSerial);
    LateChange change;
    change.user = user;
    s.NoteLate(user.team, change);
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
    auto teamData = S().data.find(team);
    if (teamData == S().data.end())
        return nullptr;
    auto it = teamData->departments.find(department);
    return it == teamData->departments.end() ? nullptr : &it.value();
}

void TeamPool::GetDepartmentList(quint64 team, QList<department_info>& departments)
{
    QVector<const department_info*> entries;
    GetDepartmentEntries(team, entries);
    departments.reserve(departments.size() + entries.size());
    for (const department_info* entry : qAsConst(entries))
        departments.append(*entry);
}

void TeamPool::GetDepartmentEntries(quint64 team, QVector<const department_info*>& departments)
{
    const auto teamData = S().data.constFind(team);
    if (teamData == S().data.cend())
        return;
    // Sorted as pairs, so that no comparison reaches into an entry.
    std::vector<std::pair<quint64, const department_info*>> pairs;
    pairs.reserve(size_t(teamData->departments.size()));
    for (const department_info& department : teamData->departments)
        pairs.emplace_back(department.serial, &department);
    std::sort(pairs.begin(), pairs.end(),
              [](const std::pair<quint64, const department_info*>& a,
                 const std::pair<quint64, const department_info*>& b) { return a.first < b.first; });
    departments.reserve(departments.size() + int(pairs.size()));
    for (const auto& entry : pairs)
        departments.append(entry.second);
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
    StoreDepartment(s.data[department.team], department, s.departmentSerial);
    LateChange change;
    change.kind = LateChange::kDepartment;
    change.department = department;
    s.NoteLate(department.team, change);
}

int TeamPool::GetUserState(quint64 team, quint64 user)
{
    const user_info* found = GetUser(team, user);
    if (!found || found->status != kApproval)
        return 0;
    const auto teamData = S().data.constFind(team);
    return teamData == S().data.cend() ? 3 : teamData->userStates.value(user, 3);
}

void TeamPool::SetUserState(quint64 team, quint64 user, const QString& pcStatus, const QString& mobileStatus)
{
    Store& s = S();
    LateChange change;
    change.kind = LateChange::kState;
    change.index = user;
    change.state = StateCode(pcStatus, mobileStatus);
    s.data[team].userStates.insert(user, change.state);
    s.NoteLate(team, change);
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
