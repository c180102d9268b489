// The organisation store: keys, storing users and departments, lookups with their fallbacks,
// presence codes, team lists and department paths.

#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "org/TeamPool.h"
#include "tests/org/OrgFixture.h"

#include <QtCore/QThreadPool>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>

using namespace OrgFixture;

namespace {

// Wraps the fixture's User with its last argument fixed at 0, then sets organization_index. The
// same team and index can then be stored once per organisation, which storingUsers and
// getUserChoosesTheEntry rely on. The organisation defaults to 0.
user_info Member(quint64 team, quint64 index, const QString& name, quint64 organization = 0)
{
    user_info user = User(team, index, name, 0);
    user.organization_index = organization;
    return user;
}

// Only index and name are set; every other field keeps its default. For example, state stays at
// its default until loadStates sets it to 1.
team_info Team(quint64 index, const QString& name)
{
    team_info team;
    team.index = index;
    team.name = name;
    return team;
}

// Keeps the list's order, so each comparison against a QStringList checks both which entries were
// listed and their order.
QStringList Names(const QList<user_info>& users)
{
    QStringList names;
    for (const user_info& user : users)
        names << user.name;
    return names;
}

}  // namespace

class TestTeamPool : public QObject
{
    Q_OBJECT

private slots:
    // The translator is a member, so whatever InstallEnglish loads into it stays installed for
    // every test function of the run.
    void initTestCase()
    {
        QVERIFY(InstallEnglish(translator_));
    }

    // TeamPool is used only through static calls, so its contents are shared by all test
    // functions. Clearing before each one keeps a test's entries, serials and fallback names from
    // reaching the next.
    void init() { TeamPool::Clear(); }

    // After each test a default EditionConfig is installed again, so the edition type set in
    // teamOrder does not reach the tests after it.
    void cleanup() { EditionConfig::InstallForTest(new EditionConfig); }

    // A key is the team, a '|' and the index, both in decimal without padding; the largest quint64
    // gives 20 digits on each side. The user row (12|3) and the department row (12|7) are built
    // alike, so a key does not tell what kind of entry it names.
    void keys_data()
    {
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("index");
        QTest::addColumn<QString>("key");
        QTest::newRow("zero") << quint64(0) << quint64(0) << QStringLiteral("0|0");
        QTest::newRow("largest, all 20 digits") << std::numeric_limits<quint64>::max() << std::numeric_limits<quint64>::max()
                                                << QStringLiteral("18446744073709551615|18446744073709551615");
        QTest::newRow("team 1, user 23") << quint64(1) << quint64(23) << QStringLiteral("1|23");
        QTest::newRow("team 12, user 3") << quint64(12) << quint64(3) << QStringLiteral("12|3");
        QTest::newRow("team 12, department 7") << quint64(12) << quint64(7) << QStringLiteral("12|7");
    }

    void keys()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, index);
        QFETCH(QString, key);
        QCOMPARE(TeamPool::MakeKey(team, index), key);
    }

    void storingUsers()
    {
        user_info first = Member(1, 7, QStringLiteral("First"));
        first.account = QStringLiteral("acc");
        first.email = QStringLiteral("first@x");
        TeamPool::InsertUser(first);
        // InsertUser writes the serial back into the object it is given. The first entry in an
        // empty store gets 1.
        QCOMPARE(first.serial, quint64(1));

        // The same user in the same organisation replaces the entry, keeps its serial and,
        // without an account of its own, the stored account.
        user_info again = Member(1, 7, QStringLiteral("Again"));
        TeamPool::InsertUser(again);
        QCOMPARE(again.serial, quint64(1));
        QCOMPARE(again.account, QStringLiteral("acc"));
        QList<user_info> list;
        TeamPool::GetTeamUserList(1, list);
        // One name, not two: the second insert replaced the entry for team 1, index 7,
        // organisation 0.
        QCOMPARE(Names(list), QStringList{QStringLiteral("Again")});

        user_info renamed = Member(1, 7, QStringLiteral("Renamed"));
        renamed.account = QStringLiteral("other");
        TeamPool::InsertUser(renamed);
        // An account of its own is kept and overrides the stored "acc".
        QCOMPARE(TeamPool::GetUser(1, 7)->account, QStringLiteral("other"));

        // Another organisation adds an entry with the next serial.
        user_info second = Member(1, 7, QStringLiteral("Second"), 5);
        second.is_primary = false;
        TeamPool::InsertUser(second);
        // Serial 2 right after the replacement, so a replacement takes no serial of its own.
        QCOMPARE(second.serial, quint64(2));
        list.clear();
        TeamPool::GetTeamUserList(1, list);
        // Renamed (serial 1) comes before Second (serial 2).
        QCOMPARE(Names(list), (QStringList{QStringLiteral("Renamed"), QStringLiteral("Second")}));

        user_info zero = Member(1, 0, QStringLiteral("Nobody"));
        TeamPool::InsertUser(zero);
        // Index 0 is not stored: the serial stays 0. Likewise, a department with index 0 is not
        // found afterwards.
        QCOMPARE(zero.serial, quint64(0));
        department_info noDepartment = Department(1, 0, QStringLiteral("None"), 0);
        TeamPool::InsertDepartment(noDepartment);
        QCOMPARE(TeamPool::GetDepartment(1, 0), nullptr);
    }

    // An email without '@' is cleared, both in the caller's object and in the stored entry. An
    // empty email stays empty.
    void emailWithoutAt_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no @") << QStringLiteral("plain") << QString();
        QTest::newRow("with @") << QStringLiteral("a@b") << QStringLiteral("a@b");
        QTest::newRow("empty") << QString() << QString();
    }

    void emailWithoutAt()
    {
        QFETCH(QString, email);
        QFETCH(QString, stored);
        user_info user = Member(3, 9, QStringLiteral("Mail"));
        user.email = email;
        TeamPool::InsertUser(user);
        QCOMPARE(user.email, stored);
        QCOMPARE(TeamPool::GetUser(3, 9)->email, stored);
    }

    // Each entry is named after its organisation, so the name found shows which entry GetUser
    // chose. Asked with 0, the primary entry wins, then the organisation-0 entry, else null. Asked
    // with a non-zero organisation, only that organisation matches: in the last row the primary
    // entry of organisation 4 is not used when 6 is asked.
    void getUserChoosesTheEntry_data()
    {
        QTest::addColumn<quint64>("firstOrganization");
        QTest::addColumn<bool>("firstPrimary");
        QTest::addColumn<quint64>("secondOrganization");
        QTest::addColumn<bool>("secondPrimary");
        QTest::addColumn<quint64>("asked");
        QTest::addColumn<QString>("found");  // empty: null
        QTest::newRow("primary wins") << quint64(4) << false << quint64(5) << true << quint64(0) << QStringLiteral("5");
        QTest::newRow("organisation 0 without primary") << quint64(4) << false << quint64(0) << false << quint64(0)
                                                        << QStringLiteral("0");
        QTest::newRow("both non-zero, none primary") << quint64(4) << false << quint64(5) << false << quint64(0)
                                                     << QString();
        QTest::newRow("asked organisation") << quint64(4) << true << quint64(5) << false << quint64(5)
                                            << QStringLiteral("5");
        QTest::newRow("unknown organisation") << quint64(4) << true << quint64(5) << false << quint64(6) << QString();
    }

    void getUserChoosesTheEntry()
    {
        QFETCH(quint64, firstOrganization);
        QFETCH(bool, firstPrimary);
        QFETCH(quint64, secondOrganization);
        QFETCH(bool, secondPrimary);
        QFETCH(quint64, asked);
        QFETCH(QString, found);
        user_info first = Member(2, 8, QString::number(firstOrganization), firstOrganization);
        first.is_primary = firstPrimary;
        user_info second = Member(2, 8, QString::number(secondOrganization), secondOrganization);
        second.is_primary = secondPrimary;
        TeamPool::InsertUser(first);
        TeamPool::InsertUser(second);
        const user_info* user = TeamPool::GetUser(2, 8, asked);
        // An empty expected name stands for a null result.
        QCOMPARE(user ? user->name : QString(), found);
        QCOMPARE(TeamPool::GetUser(2, 99), nullptr);
    }

    // The code is 1 when pc is exactly "on_line", whatever the mobile text. Otherwise it is 3 when
    // the mobile text is non-empty and not "installed", else 2. "online" is not "on_line", so it
    // gives 2.
    void presenceCodes_data()
    {
        QTest::addColumn<QString>("pc");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<int>("code");
        QTest::newRow("on line") << QStringLiteral("on_line") << QStringLiteral("busy") << 1;
        QTest::newRow("off line, no mobile") << QStringLiteral("off_line") << QString() << 2;
        QTest::newRow("off line, mobile installed") << QStringLiteral("off_line") << QStringLiteral("installed") << 2;
        QTest::newRow("off line, mobile other") << QStringLiteral("off_line") << QStringLiteral("busy") << 3;
        QTest::newRow("compared exactly") << QStringLiteral("online") << QString() << 2;
    }

    void presenceCodes()
    {
        QFETCH(QString, pc);
        QFETCH(QString, mobile);
        QFETCH(int, code);
        user_info user = Member(1, 5, QStringLiteral("P"));
        TeamPool::InsertUser(user);
        // A stored user whose state was never set reads as 3.
        QCOMPARE(TeamPool::GetUserState(1, 5), 3);  // approved, never stored
        TeamPool::SetUserState(1, 5, pc, mobile);
        QCOMPARE(TeamPool::GetUserState(1, 5), code);
    }

    void presenceOfMembersThatLeft()
    {
        user_info user = Member(1, 5, QStringLiteral("P"));
        TeamPool::InsertUser(user);
        TeamPool::SetUserState(1, 5, QStringLiteral("on_line"), QString());
        QCOMPARE(TeamPool::GetUserState(1, 5), 1);
        // GetUser returns a writable pointer to the stored entry, so this changes the store
        // itself. Status "exit" gives 0 even though the entry's presence code says on line.
        TeamPool::GetUser(1, 5)->status = QStringLiteral("exit");
        QCOMPARE(TeamPool::GetUserState(1, 5), 0);
        QCOMPARE(TeamPool::GetUserState(1, 6), 0);  // not stored
    }

    void presenceReplies()
    {
        TeamPool::InsertTeam(Team(1, QStringLiteral("T")));
        // Both users are in stored team 1, which SetUserStates needs before it applies anything.
        for (quint64 index : {5, 6}) {
            user_info user = Member(1, index, QStringLiteral("P"));
            TeamPool::InsertUser(user);
        }
        const QMap<quint64, QString> pc{{5, QStringLiteral("on_line")}, {6, QStringLiteral("off_line")}};
        // Unequal maps, or a team that is not stored, change nothing.
        TeamPool::SetUserStates(1, pc, QMap<quint64, QString>{{5, QString()}});
        TeamPool::SetUserStates(2, pc, QMap<quint64, QString>{{5, QString()}, {6, QString()}});
        QCOMPARE(TeamPool::GetUserState(1, 5), 3);
        QCOMPARE(TeamPool::GetUserState(1, 6), 3);
        // The sizes match although the keys differ (5 and 7 against 5 and 6), and the codes are
        // applied. Index 7 has no pc entry.
        TeamPool::SetUserStates(1, pc, QMap<quint64, QString>{{5, QString()}, {7, QStringLiteral("busy")}});
        QCOMPARE(TeamPool::GetUserState(1, 5), 1);
        QCOMPARE(TeamPool::GetUserState(1, 6), 2);  // its mobile text is missing: empty
    }

    void fallbackNames()
    {
        // Before InitUnknownNames, the lookups of a user, team or department that is not stored
        // fall back to a single space.
        QCOMPARE(TeamPool::GetUserName(1, 1), QStringLiteral(" "));
        QCOMPARE(TeamPool::GetTeamName(1), QStringLiteral(" "));
        QCOMPARE(TeamPool::GetUserDepartmentName(1, 1), QStringLiteral(" "));
        TeamPool::InitUnknownNames();
        QCOMPARE(TeamPool::GetUserName(1, 1), QStringLiteral("unknown"));
        QCOMPARE(TeamPool::GetTeamName(1), QStringLiteral("unknown"));
        QCOMPARE(TeamPool::GetUserDepartmentName(1, 1), QStringLiteral("unknown"));
        QCOMPARE(TeamPool::GetUnknownUser()->name, QStringLiteral("unknown"));
        // The mobile status of a user that is not stored stays empty, even after InitUnknownNames.
        QCOMPARE(TeamPool::GetUserMobileStatus(1, 1), QString());
        TeamPool::Clear();
        // Clear also resets the fallback names, so the single space returns.
        QCOMPARE(TeamPool::GetUserName(1, 1), QStringLiteral(" "));
    }

    void loadStates()
    {
        // An empty store counts as all loaded, though it has no teams.
        QVERIFY(TeamPool::IsAllTeamsLoaded());
        QVERIFY(!TeamPool::HasTeams());
        team_info team = Team(1, QStringLiteral("T"));
        TeamPool::InsertTeam(team);
        // A team inserted with its default state makes the store not loaded. It counts as loaded
        // once its state is set to 1 through the writable pointer.
        QVERIFY(!TeamPool::IsAllTeamsLoaded());
        TeamPool::GetTeam(1)->state = 1;
        QVERIFY(TeamPool::IsAllTeamsLoaded());
        QCOMPARE(TeamPool::GetTeamCount(), 1);
    }

    // Team a has index 2 and is inserted before team b with index 1. Types 1 and 2 list a first;
    // types 3 and 4 list b, the lower index, first.
    void teamOrder_data()
    {
        QTest::addColumn<int>("editionType");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("type 1") << 1 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("type 2") << 2 << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("type 3") << 3 << QStringList{QStringLiteral("b"), QStringLiteral("a")};
        QTest::newRow("type 4") << 4 << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    }

    void teamOrder()
    {
        QFETCH(int, editionType);
        QFETCH(QStringList, names);
        auto* edition = new EditionConfig;
        // The edition type is set straight on the object before it is installed, so GetTeamList
        // sees it.
        edition->editionType_ = editionType;
        EditionConfig::InstallForTest(edition);
        TeamPool::InsertTeam(Team(2, QStringLiteral("a")));
        TeamPool::InsertTeam(Team(1, QStringLiteral("b")));
        QList<team_info> teams;
        TeamPool::GetTeamList(teams);
        QStringList listed;
        for (const team_info& team : teams)
            listed << team.name;
        QCOMPARE(listed, names);
    }

    void teamChanges()
    {
        TeamPool::InsertTeam(Team(1, QStringLiteral("one")));
        TeamPool::InsertTeam(Team(3, QStringLiteral("three")));
        const QVector<team_info> listed{Team(4, QStringLiteral("four")), Team(3, QStringLiteral("three")),
                                        Team(2, QStringLiteral("two"))};
        QVector<quint64> added;
        TeamPool::FindNewTeams(listed, added);
        // Teams in the listed vector but not in the store, in the vector's order: 4, then 2. Team
        // 3 is already stored.
        QCOMPARE(added, (QVector<quint64>{4, 2}));
        QVector<quint64> removed;
        TeamPool::FindRemovedTeams(listed, removed);
        // Stored teams missing from the listed vector: only 1.
        QCOMPARE(removed, QVector<quint64>{1});

        // A load of a team that is not stored changes nothing; one of a stored team sets name
        // and time and stores users and departments.
        TeamPool::SetTeamAll(9, QStringLiteral("nine"), 5, {Member(9, 1, QStringLiteral("U"))}, {});
        // Team 9 was never inserted, so its users are not stored either.
        QCOMPARE(TeamPool::GetUser(9, 1), nullptr);
        TeamPool::SetTeamAll(1, QStringLiteral("uno"), 77, {Member(1, 1, QStringLiteral("U"))},
                             {Department(1, 10, QStringLiteral("D"), 0)});
        QCOMPARE(TeamPool::GetTeamName(1), QStringLiteral("uno"));
        QCOMPARE(TeamPool::GetTeam(1)->sync_time, quint64(77));
        // The first department stored in a cleared store gets serial 1.
        QCOMPARE(TeamPool::GetDepartment(1, 10)->serial, quint64(1));

        // Members outlive their team's record.
        TeamPool::RemoveTeam(1);
        QCOMPARE(TeamPool::GetTeam(1), nullptr);
        QVERIFY(TeamPool::GetUser(1, 1));
        QVERIFY(TeamPool::GetDepartment(1, 10));
    }

    // A full load stored through the worker ends as storing it at once would: entries, serial
    // order, accounts kept from older entries, presence codes; what windows stored meanwhile stays
    // over it.
    void loadMadeAside()
    {
        TeamPool::InsertTeam(Team(1, QStringLiteral("one")));
        user_info own = Member(1, 2, QStringLiteral("Own before"));
        own.account = QStringLiteral("own-account");
        TeamPool::InsertUser(own);
        // Index 3 gets a presence code before any entry for it is stored. The load's "off_line"
        // later replaces it.
        TeamPool::SetUserState(1, 3, QStringLiteral("on_line"), QString());

        get_team_all_Ret ret;
        ret.index = 1;
        ret.name = QStringLiteral("uno");
        ret.time = 77;
        user_info mailless = Member(1, 1, QStringLiteral("A"));
        mailless.email = QStringLiteral("no-at");
        ret.users = {mailless, Member(1, 2, QStringLiteral("B")), Member(1, 3, QStringLiteral("C")),
                     Member(1, 4, QStringLiteral("D")), Member(1, 0, QStringLiteral("Nobody"))};
        ret.users[2].pc_status = QStringLiteral("off_line");
        ret.users[3].pc_status = QStringLiteral("on_line");
        ret.departments = {Department(1, 10, QStringLiteral("D1"), 0), Department(1, 11, QStringLiteral("D2"), 10)};
        QObject context;
        int stored = 0;
        // The callback is tied to context and counts how often the worker's result was stored with
        // it.
        TeamPool::SetTeamAllLater(ret, &context, [&stored] { ++stored; });
        QCOMPARE(TeamPool::GetUser(1, 1), nullptr);  // not before the worker is done
        // Meanwhile a window stores a newer profile and a newer presence code.
        user_info newer = Member(1, 4, QStringLiteral("D newer"));
        TeamPool::InsertUser(newer);
        // The code is set for index 1 before the load has stored that user. Empty pc with the
        // mobile text "absent" reads as 3.
        TeamPool::SetUserState(1, 1, QString(), QStringLiteral("absent"));
        // QTRY_COMPARE runs the event loop until the callback has run or the timeout passes.
        QTRY_COMPARE(stored, 1);

        QCOMPARE(TeamPool::GetTeamName(1), QStringLiteral("uno"));
        QCOMPARE(TeamPool::GetTeam(1)->sync_time, quint64(77));
        QList<user_info> list;
        TeamPool::GetTeamUserList(1, list);
        // The older entry keeps its place in the order and its account.
        QCOMPARE(Names(list), (QStringList{QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C"),
                                           QStringLiteral("D newer")}));
        QCOMPARE(TeamPool::GetUser(1, 2)->account, QStringLiteral("own-account"));
        // The load's "no-at" email is cleared as InsertUser would clear it.
        QCOMPARE(TeamPool::GetUser(1, 1)->email, QString());
        QCOMPARE(TeamPool::GetUserState(1, 1), 3);  // the newer code
        QCOMPARE(TeamPool::GetUserState(1, 3), 2);  // the load's code over the older one
        // Index 4's profile was replaced meanwhile, yet the load's on_line code for it still
        // applies.
        QCOMPARE(TeamPool::GetUserState(1, 4), 1);
        QList<department_info> departments;
        TeamPool::GetDepartmentList(1, departments);
        QCOMPARE(departments.size(), 2);
        QCOMPARE(departments.at(1).name, QStringLiteral("D2"));
        // The path runs from the root: D1 is D2's parent (10).
        QCOMPARE(TeamPool::GetDepartmentPath(1, 11), (QStringList{QStringLiteral("D1"), QStringLiteral("D2")}));

        // A load still being made when the store is cleared (log-out) is dropped, and one whose
        // context is gone stores without calling back.
        TeamPool::SetTeamAllLater(ret, &context, [&stored] { ++stored; });
        // This load is still pending when Clear runs, so its result must not be stored.
        TeamPool::Clear();
        // The team is stored again so that a load of team 1 is applied. SetTeamAll ignores teams
        // that are not stored.
        TeamPool::InsertTeam(Team(1, QStringLiteral("one")));
        {
            QObject gone;
            // gone is destroyed at the end of this block, most likely before the worker finishes.
            TeamPool::SetTeamAllLater(ret, &gone, [&stored] { ++stored; });
        }
        // waitForDone waits for every worker. processEvents then delivers what they queued for
        // this thread.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // User 1 is stored again, so the load whose context is gone was still stored.
        QVERIFY(TeamPool::GetUser(1, 1));
        // Still 1: neither the cleared load nor the one whose context is gone called back.
        QCOMPARE(stored, 1);
        // "uno" comes from the load whose context is gone, since team 1 was inserted again as
        // "one".
        QCOMPARE(TeamPool::GetTeamName(1), QStringLiteral("uno"));
    }

    // A big load is put in arrival order on its worker; what is stored after it keeps that order
    // (a new user last, a replaced profile in its place, a second organisation by its serial), and
    // every listed entry is the stored one.
    void entriesInArrivalOrderAfterALoad_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QStringList>("names");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
        QTest::newRow("nothing after the load") << 0 << QStringList{a, b, c};
        QTest::newRow("a new user comes last") << 1 << QStringList{a, b, c, QStringLiteral("N")};
        QTest::newRow("a replaced profile keeps its place") << 2 << QStringList{a, QStringLiteral("B2"), c};
        QTest::newRow("a second organisation, then new users")
            << 3 << QStringList{a, b, c, QStringLiteral("N"), QStringLiteral("A in 5"), QStringLiteral("M")};
    }
    void entriesInArrivalOrderAfterALoad()
    {
        QFETCH(int, change);
        QFETCH(QStringList, names);
        TeamPool::InsertTeam(Team(1, QStringLiteral("one")));
        get_team_all_Ret ret;
        ret.index = 1;
        ret.name = QStringLiteral("one");
        ret.users = {Member(1, 1, QStringLiteral("A")), Member(1, 2, QStringLiteral("B")),
                     Member(1, 3, QStringLiteral("C"))};
        QObject context;
        int stored = 0;
        TeamPool::SetTeamAllLater(ret, &context, [&stored] { ++stored; });
        // Waits until the load is stored before any later insert, so each change lands after the
        // load's entries.
        QTRY_COMPARE(stored, 1);
        QVector<const user_info*> entries;
        // Entries are fetched again after each insert, so every listing between changes runs
        // through GetTeamUserEntries as well.
        const auto insert = [&entries](user_info user) {
            TeamPool::InsertUser(user);
            entries.clear();
            TeamPool::GetTeamUserEntries(1, entries);
        };
        if (change == 1 || change == 3)
            insert(Member(1, 9, QStringLiteral("N")));
        if (change == 2)
            insert(Member(1, 2, QStringLiteral("B2")));
        if (change == 3) {
            // A second organisation for index 1 does not join A's place. It follows N, by its
            // later serial.
            insert(Member(1, 1, QStringLiteral("A in 5"), 5));
            insert(Member(1, 8, QStringLiteral("M")));
        }
        entries.clear();
        TeamPool::GetTeamUserEntries(1, entries);
        QStringList listed;
        for (const user_info* entry : qAsConst(entries)) {
            listed << entry->name;
            // Each listed pointer is the one FindUserEntry returns for the same team, index and
            // organisation. The list points at stored entries, not at copies.
            QCOMPARE(entry, TeamPool::FindUserEntry(1, entry->index, entry->organization_index));
        }
        QCOMPARE(listed, names);
    }

    void listsKeepToTheirTeam()
    {
        // Team 1's keys ("1|...") lie beside those of teams 12 and 13 in the maps.
        for (quint64 team : {12, 1, 13}) {
            for (quint64 index : {3, 1, 2}) {
                user_info user = Member(team, index, QStringLiteral("%1-%2").arg(team).arg(index));
                TeamPool::InsertUser(user);
                department_info department = Department(team, index, QStringLiteral("%1-%2").arg(team).arg(index), 0);
                TeamPool::InsertDepartment(department);
            }
        }
        QList<user_info> users;
        TeamPool::GetTeamUserList(1, users);
        // Only team 1's users are listed, in insertion order 3, 1, 2, not in key order. The keys
        // "12|..." and "13|..." start with "1" too but are not matched.
        QCOMPARE(Names(users), (QStringList{QStringLiteral("1-3"), QStringLiteral("1-1"), QStringLiteral("1-2")}));
        QList<department_info> departments;
        TeamPool::GetDepartmentList(1, departments);
        QCOMPARE(departments.size(), 3);
        // Departments follow the same rule: insertion order, first 1-3, last 1-2.
        QCOMPARE(departments.at(0).name, QStringLiteral("1-3"));
        QCOMPARE(departments.at(2).name, QStringLiteral("1-2"));
    }

    void departmentPaths()
    {
        for (const department_info& d : {Department(1, 10, QStringLiteral("A"), 0), Department(1, 11, QStringLiteral("B"), 10),
                                         Department(1, 12, QStringLiteral("C"), 11), Department(1, 20, QStringLiteral("Lost"), 99),
                                         Department(1, 30, QStringLiteral("X"), 31), Department(1, 31, QStringLiteral("Y"), 30)}) {
            department_info copy = d;
            TeamPool::InsertDepartment(copy);
        }
        // The path runs from the root down: C's parent is B, and B's parent is A.
        QCOMPARE(TeamPool::GetDepartmentPath(1, 12), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
        // Parent 99 is not stored, so the path holds only the department itself.
        QCOMPARE(TeamPool::GetDepartmentPath(1, 20), QStringList{QStringLiteral("Lost")});
        // Departments 30 and 31 are each other's parent. The path from 30 ends after Y, X rather
        // than looping.
        QCOMPARE(TeamPool::GetDepartmentPath(1, 30), (QStringList{QStringLiteral("Y"), QStringLiteral("X")}));
        // An unknown team gives an empty path.
        QCOMPARE(TeamPool::GetDepartmentPath(2, 12), QStringList());
    }

    void nameOrder()
    {
        for (const user_info& u : {Member(1, 1, QStringLiteral("Bo")), Member(1, 2, QStringLiteral("Al"))}) {
            user_info copy = u;
            TeamPool::InsertUser(copy);
        }
        // Al (index 2) sorts before Bo (index 1) by name, not by index.
        QVERIFY(TeamPool::IsUserNameLess(1, 2, 1));
        QVERIFY(!TeamPool::IsUserNameLess(1, 1, 2));
        QVERIFY(TeamPool::IsUserNameLess(1, 1, 9));  // stored before not stored
        QVERIFY(!TeamPool::IsUserNameLess(1, 9, 1));
        QVERIFY(TeamPool::IsUserNameLess(1, 8, 9));  // neither stored: by index
    }

    void userStatusTeam()
    {
        QString status = QStringLiteral("unchanged");
        QString memo = QStringLiteral("unchanged");
        // An empty list gives team index 0 and leaves status and memo as they were.
        QCOMPARE(TeamPool::GetUserStatusTeam({}, status, memo).index, quint64(0));
        QCOMPARE(status, QStringLiteral("unchanged"));

        team_info plain = Team(1, QStringLiteral("plain"));
        team_info offering = Team(5, QStringLiteral("offering"));
        offering.userstatus.append(team_userstatus_info());
        TeamPool::InsertTeam(offering);
        TeamPool::InsertTeam(plain);
        user_info mine = Member(5, 1, QStringLiteral("Me"));
        mine.user_status = QStringLiteral("Away");
        mine.memo = QStringLiteral("back at 3");
        // Team 1 has no user statuses and team 5 has one, so team 5 is chosen, though its member
        // comes second in the list. That member's user_status and memo are copied out.
        QCOMPARE(TeamPool::GetUserStatusTeam({Member(1, 1, QStringLiteral("Me")), mine}, status, memo).index, quint64(5));
        QCOMPARE(status, QStringLiteral("Away"));
        QCOMPARE(memo, QStringLiteral("back at 3"));
    }

private:
    // Lives as long as the test object, so the translation stays installed.
    QTranslator translator_;
};

// A QCoreApplication without a GUI. Its event loop is what processEvents and QTRY_COMPARE run in
// loadMadeAside.
QTEST_GUILESS_MAIN(TestTeamPool)
#include "tst_teampool.moc"
