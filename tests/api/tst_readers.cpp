/*
 * Tests the JSON readers for organisations, users, message extras and storage folders. Team-all
 * bodies go through two paths: OrgJson::ParseTeamAll over a parsed QJsonDocument, and
 * TeamAllStream::Read straight over the bytes. The Describe helpers flatten every record field
 * into text, so the two results can be compared whole. TeamAllStream::Read must also return false,
 * leaving users and departments empty, on each body it refuses. ReadUser wraps one user object in
 * the shape each of four readers expects, which shows where the readers' defaults differ.
 * ret.arg.version picks the layout before any reading: version 1 reads the nested layout.
 */
#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "api/HolvikapiUserJson.h"
#include "api/MessageRecords.h"
#include "api/OrgJson.h"
#include "api/TeamAllStream.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

namespace {

// The fixtures are fixed text, so a parse error means the test itself is broken. qFatal stops the
// run, so no test can pass against an empty object.
QJsonObject Parse(const char* json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("fixture: %s", qPrintable(error.errorString()));
    return document.object();
}

// Nested layout: users at the root, departments three levels deep, junk elements at every level.
const char kNested[] = R"({
  "index": 9007199254740993, "name": "Team T", "time": 1234,
  "users": [
    {"index": 1, "name": "Root", "email": "nobody", "department_index": 55},
    3, "x", {}
  ],
  "department": [
    {"index": 10, "name": "D1", "parent": 0,
     "users": [{"index": 2, "name": "U2", "email": "u2@example.com", "is_active": true,
                "profile_image": "p2", "department_index": 99}],
     "department": [
       {"index": 11, "name": "D2", "parent": 10, "users": [3, "x", {}],
        "department": [
          {"index": 12, "name": "D3", "parent": 11,
           "users": [{"index": 3, "name": "Deep", "is_primary": false, "is_active": false,
                      "profile_image": "hidden"}]}
        ]}
     ]},
    {"index": 20, "name": "E1", "parent": 0, "users": [{"index": "4", "name": "U4"}]},
    3, "x", {}
  ]
})";

// Flat layout, users listed before the departments in the document.
const char kFlat[] = R"({
  "users": [
    {"index": 1, "name": "A", "department_index": 12, "email": "a@b"},
    {"index": 2, "name": "B", "department_index": 777},
    {"index": 3, "name": "C", "department_index": 0, "pc_status": "on", "mobile_status": "off"},
    3, "x", {}
  ],
  "department": [
    {"index": 10, "name": "D1", "parent": 0},
    {"index": 12, "name": "D3", "parent": 10},
    3, "x", {}
  ],
  "index": "5", "name": "Team V", "time": "9007199254740993"
})";

get_team_all_Ret Read(const char* json, int version)
{
    get_team_all_Ret ret;
    // The version has to be set before parsing. flatOrganisation reads kFlat once as 2 and once as
    // 1 and gets different department placement.
    ret.arg.version = version;
    OrgJson::ParseTeamAll(ret, Parse(json));
    return ret;
}

// One user object read by the named user reader ("get_user" reads it as an approved team of an
// account), in team 7.
user_info ReadUser(const QString& reader, QJsonObject user)
{
    // departmentRemoval expects this team, 7, as department.team. The team comes from here, not
    // from the department object.
    const quint64 team = 7;
    if (reader == QLatin1String("get_user")) {
        // The user's name is the account's; the element's "name" is the team's.
        const QJsonObject account{{QStringLiteral("index"), 42}, {QStringLiteral("name"), user.take(QStringLiteral("name"))}};
        user.insert(QStringLiteral("index"), int(team));
        user.insert(QStringLiteral("status"), QStringLiteral("approval"));
        QJsonObject body = account;
        body.insert(QStringLiteral("teams"), QJsonArray{user});
        get_user_Ret ret;
        UserJson::ParseUser(ret, body);
        // The account itself is users[0], since accountActiveByDefault shows that a bare account
        // yields one user. The approved team entry is therefore users[1]. value() returns a
        // default user_info if that entry is missing, so a miss shows up as failed compares, not a
        // crash.
        return ret.users.value(1);
    }
    if (reader == QLatin1String("get_user_team")) {
        get_user_team_Ret ret;
        ret.arg.team = team;
        // get_user_team reads the bare user object. Its team comes only from arg.team.
        UserJson::ParseUserTeam(ret, user);
        return ret.user;
    }
    if (reader == QLatin1String("get_team_change")) {
        get_team_change_Ret ret;
        ret.arg.team = team;
        // get_team_change expects its users inside a "users" array, so the element is wrapped in
        // one.
        UserJson::ParseTeamChange(ret, QJsonObject{{QStringLiteral("users"), QJsonArray{user}}});
        return ret.users.value(0);
    }
    // Any other reader name, "get_team_all" included, falls through to ParseTeamAll. The user sits
    // at the root of a team whose index is 7 in both ret and the body.
    get_team_all_Ret ret;
    ret.index = team;
    QJsonObject body{{QStringLiteral("index"), int(team)}, {QStringLiteral("users"), QJsonArray{user}}};
    OrgJson::ParseTeamAll(ret, body);
    return ret.users.value(0);
}

// Every field of the records, so that the two organisation readers can be held side by side.
QString Describe(const department_info& d)
{
    // The seven department fields are joined with '/'. The two-string arg() fills %3 and %4 in one
    // call.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
        .arg(d.index).arg(d.team).arg(d.team_name, d.name).arg(d.parent).arg(d.is_delete).arg(d.serial);
}

QString Describe(const user_info& u)
{
    // The order is fixed: every user_info field, with the department written through its own
    // Describe and extra as compact JSON. A single field set differently by the two readers makes
    // the strings differ.
    QStringList fields{QString::number(u.index), u.email, u.account, u.name, u.birthday, u.profile_image,
                       u.message, u.mobile, QString::number(u.is_primary), QString::number(u.is_delete),
                       QString::number(u.organization_index), QString::number(u.team), u.team_name, u.status,
                       u.pc_status, u.mobile_status, QString::number(u.is_bot), u.role.join(QLatin1Char(',')),
                       QString::number(u.is_profile), u.phone, u.position, u.job_title, u.user_status, u.memo,
                       QString::number(u.is_active), Describe(u.department), QString::number(u.serial),
                       QString::fromUtf8(QJsonDocument(u.extra).toJson(QJsonDocument::Compact))};
    return fields.join(QLatin1Char('|'));
}

QStringList Describe(const get_team_all_Ret& ret)
{
    // The first line is "index name time". Departments follow, then users, each in stored order,
    // so an ordering difference also fails the QStringList compare.
    QStringList lines{QStringLiteral("%1 %2 %3").arg(ret.index).arg(ret.name).arg(ret.time)};
    for (const department_info& department : ret.departments)
        lines << Describe(department);
    for (const user_info& user : ret.users)
        lines << Describe(user);
    return lines;
}

}  // namespace

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    void nestedOrganisation();
    void streamReadsAsDocument_data();
    void streamReadsAsDocument();
    void streamLeavesToDocument_data();
    void streamLeavesToDocument();
    void streamSharesRepeatingTexts();
    void flatOrganisation();
    void userKeys_data();
    void userKeys();
    void extras_data();
    void extras();
    void extrasKeepThirtyButtons_data();
    void extrasKeepThirtyButtons();
    void extrasBottom();
    void folderTree();
    void readerDefaults_data();
    void readerDefaults();
    void accountActiveByDefault();
    void departmentRemoval_data();
    void departmentRemoval();
};

void TestReaders::nestedOrganisation()
{
    const get_team_all_Ret ret = Read(kNested, 1);
    // The team index is 2^53 + 1, which checks that the value is read without loss.
    QCOMPARE(ret.index, 9007199254740993ULL);
    QCOMPARE(ret.name, QStringLiteral("Team T"));
    QCOMPARE(ret.time, quint64(1234));

    // Parent before child, siblings in order; junk skipped.
    QCOMPARE(ret.departments.size(), 4);
    // Departments come out depth-first: D1 (10), its child D2 (11), D2's child D3 (12), then D1's
    // sibling E1 (20). The number, text and empty-object elements add nothing.
    const quint64 order[] = {10, 11, 12, 20};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(ret.departments[i].index, order[i]);
        QCOMPARE(ret.departments[i].team, 9007199254740993ULL);
        QCOMPARE(ret.departments[i].team_name, QStringLiteral("Team T"));
    }
    QCOMPARE(ret.departments[2].parent, quint64(11));

    QCOMPARE(ret.users.size(), 4);
    const user_info& root = ret.users[0];
    QCOMPARE(root.index, quint64(1));
    // A user at the root of the nested layout belongs to the team itself. The department index is
    // 0 and the department name is the team's name.
    QCOMPARE(root.department.index, quint64(0));  // its own "department_index" 55 does not count
    QCOMPARE(root.department.name, QStringLiteral("Team T"));
    // The email "nobody" reads as empty. In this reader, is_primary defaults to true and is_active
    // to false when absent.
    QCOMPARE(root.email, QString());
    QCOMPARE(root.is_primary, true);
    QCOMPARE(root.is_active, false);
    QCOMPARE(root.team, 9007199254740993ULL);
    QCOMPARE(root.team_name, QStringLiteral("Team T"));

    const user_info& inD1 = ret.users[1];
    QCOMPARE(inD1.department.index, quint64(10));  // the enclosing department, not 99
    QCOMPARE(inD1.department.name, QStringLiteral("D1"));
    QCOMPARE(inD1.email, QStringLiteral("u2@example.com"));
    QCOMPARE(inD1.profile_image, QStringLiteral("p2"));

    const user_info& deep = ret.users[2];
    QCOMPARE(deep.name, QStringLiteral("Deep"));
    QCOMPARE(deep.department.index, quint64(12));
    // D3 is found three levels down. Each user takes the innermost department that lists it, never
    // its own department_index.
    QCOMPARE(deep.department.name, QStringLiteral("D3"));
    QCOMPARE(deep.is_primary, false);
    QCOMPARE(deep.profile_image, QString());  // inactive: no picture

    QCOMPARE(ret.users[3].index, quint64(4));  // a number sent as text
    QCOMPARE(ret.users[3].department.name, QStringLiteral("E1"));
}

void TestReaders::streamReadsAsDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("version");
    QTest::newRow("nested") << QByteArray(kNested) << 1;
    QTest::newRow("flat") << QByteArray(kFlat) << 2;
    // The same body is read under the other layout too. The stream reader must still match
    // whatever the document reader makes of it.
    QTest::newRow("flat body as nested") << QByteArray(kFlat) << 1;
    QTest::newRow("nested body as flat") << QByteArray(kNested) << 3;
    // Keys in any order: the department's own keys after its users and sub-departments, the team's
    // name after everything, and values of the wrong kind.
    QTest::newRow("keys late") << QByteArray(R"({"department": [{"users": [{"name": "Late", "index": 7}],
        "department": [{"index": 31, "users": [{"index": 8}], "name": "Sub"}], "index": 30, "name": "Top",
        "parent": [1]}], "users": [{"index": 1, "is_active": "yes", "is_primary": 0}], "time": 12.5,
        "extra": {"users": [{"index": 99}]}, "name": "Named last", "index": -3})") << 1;
    // Escapes, surrogate pairs, text beyond Latin-1, numbers in every form, unknown nested values.
    QTest::newRow("texts and numbers") << QByteArray(u8R"( {"index": 1e2, "name": "T\u00e9am \"q\" \\ \/ \b\f\n\r\t",
        "time": 18446744073709551615, "users": [{"index": 2.6, "name": "\ud83d\ude00 名前 ü",
        "\u006demo": "\u0000x", "organization_index": -1, "job_title": null, "position": true,
        "other": {"a": [1, {"b": [true, false, null]}], "c": "\""}}]} )") << 1;
    QTest::newRow("empty lists") << QByteArray(R"({"index": 4, "name": "N", "users": [], "department": []})") << 1;
    QTest::newRow("no lists") << QByteArray(R"({"index": 4})") << 2;
    // Whole numbers at and beyond the 64-bit edges, negative zero, and repeating texts written
    // plainly, with escapes and beyond ASCII.
    QTest::newRow("number edges, repeating texts") << QByteArray(u8R"({"index": 9223372036854775807,
        "time": -9223372036854775808, "users": [
        {"index": 9223372036854775808, "organization_index": -9223372036854775809, "status": "approval",
         "pc_status": "on_line", "position": "Chef", "job_title": "Réviseur", "birthday": "x\"y"},
        {"index": 18446744073709551616, "organization_index": -0, "status": "appro\u0076al",
         "pc_status": "on_line", "position": "Chef", "job_title": "Réviseur", "mobile_status": 5},
        {"index": 0, "status": "approval", "pc_status": "", "position": "Chef ", "user_status": "\u00e9"}]})")
        << 3;
}

void TestReaders::streamReadsAsDocument()
{
    QFETCH(QByteArray, body);
    QFETCH(int, version);
    get_team_all_Ret fromDocument;
    fromDocument.arg.version = version;
    OrgJson::ParseTeamAll(fromDocument, QJsonDocument::fromJson(body).object());
    get_team_all_Ret fromText;
    fromText.arg.version = version;
    // Read must accept every one of these bodies. The whole flattened result, order included, must
    // equal the document reader's.
    QVERIFY(TeamAllStream::Read(body, fromText));
    QCOMPARE(Describe(fromText), Describe(fromDocument));
}

void TestReaders::streamLeavesToDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    // Each row is a body on which Read must return false. An object with an "error" key is refused
    // even though it also carries a users list.
    QTest::newRow("error answer") << QByteArray(R"({"error": "forbidden", "users": []})");
    QTest::newRow("not an object") << QByteArray(R"([{"index": 1}])");
    QTest::newRow("not json") << QByteArray(R"({"index": 1, "users": [})");
    QTest::newRow("trailing comma") << QByteArray(R"({"index": 1, "users": [{"index": 2},]})");
    QTest::newRow("garbage after") << QByteArray(R"({"index": 1} x)");
    // Duplicate keys are refused, including a duplicate whose second spelling is escaped.
    QTest::newRow("user key twice") << QByteArray(R"({"users": [{"index": 2, "name": "a", "name": "b"}]})");
    QTest::newRow("user key twice, once escaped") << QByteArray(R"({"users": [{"name": "a", "na\u006de": "b"}]})");
    QTest::newRow("team key twice") << QByteArray(R"({"index": 1, "index": 2})");
    // Inside a department, "users" coming after its sub-departments is refused. The "keys late"
    // row shows that the department's own index and name may still come last.
    QTest::newRow("users after sub-departments") << QByteArray(
        R"({"department": [{"index": 1, "department": [{"index": 2, "users": [{"index": 5}]}],
            "users": [{"index": 6}]}]})");
    // 0xC3 starts a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. The raw newline
    // in the next row is an unescaped control character inside a string.
    QTest::newRow("broken utf-8") << QByteArray("{\"name\": \"a\xC3\x28\"}");
    QTest::newRow("control character") << QByteArray("{\"name\": \"a\nb\"}");
    QTest::newRow("number from a dot") << QByteArray(R"({"index": .5})");
    QByteArray deep = QByteArray(R"({"users": )");
    // Six hundred levels of nested arrays under "users". Read must refuse this depth.
    for (int i = 0; i < 600; ++i)
        deep += '[';
    for (int i = 0; i < 600; ++i)
        deep += ']';
    QTest::newRow("deep nesting") << deep + '}';
}

void TestReaders::streamLeavesToDocument()
{
    QFETCH(QByteArray, body);
    get_team_all_Ret ret;
    ret.arg.version = 1;
    QVERIFY(!TeamAllStream::Read(body, ret));
    // A refusal must leave nothing half-read in ret.
    QVERIFY(ret.users.isEmpty());
    QVERIFY(ret.departments.isEmpty());
}

// A text that many users share is held once, however often the body repeats it.
void TestReaders::streamSharesRepeatingTexts()
{
    // Three users repeat the same texts. Comparing constData() pointers checks that the strings
    // share one buffer, not just equal values.
    QByteArray body = R"({"index": 1, "name": "T", "users": [)";
    for (int i = 0; i < 3; ++i) {
        // The first element has no leading comma, so the array stays valid JSON.
        body += QByteArray(i == 0 ? "" : ",") + R"({"index": )" + QByteArray::number(i + 1) +
                R"(, "name": "same", "status": "approval", "pc_status": "on_line", "job_title": "Ing\u00e9nieur",
                "position": "Staff", "mobile_status": "installed", "user_status": "Away"})";
    }
    body += "]}";
    get_team_all_Ret ret;
    ret.arg.version = 3;
    QVERIFY(TeamAllStream::Read(body, ret));
    QCOMPARE(ret.users.size(), 3);
    for (int i = 1; i < 3; ++i) {
        const user_info& first = ret.users.at(0);
        const user_info& user = ret.users.at(i);
        QCOMPARE(user.job_title, QStringLiteral("Ingénieur"));
        // team_name comes from the team "T", not from the users, and must be shared as well.
        QCOMPARE(user.status.constData(), first.status.constData());
        QCOMPARE(user.pc_status.constData(), first.pc_status.constData());
        QCOMPARE(user.job_title.constData(), first.job_title.constData());
        QCOMPARE(user.position.constData(), first.position.constData());
        QCOMPARE(user.mobile_status.constData(), first.mobile_status.constData());
        QCOMPARE(user.user_status.constData(), first.user_status.constData());
        QCOMPARE(user.team_name.constData(), first.team_name.constData());
        // Names are compared by value only; each user keeps its own.
        QCOMPARE(user.name, first.name);  // a name is the user's own
    }
}

void TestReaders::flatOrganisation()
{
    const get_team_all_Ret ret = Read(kFlat, 2);
    QCOMPARE(ret.index, quint64(5));
    // The time is sent as text and is beyond 2^53, yet it still reads exactly.
    QCOMPARE(ret.time, 9007199254740993ULL);
    QCOMPARE(ret.departments.size(), 2);
    QCOMPARE(ret.departments[1].index, quint64(12));
    QCOMPARE(ret.departments[1].parent, quint64(10));
    QCOMPARE(ret.departments[1].team_name, QStringLiteral("Team V"));

    QCOMPARE(ret.users.size(), 3);
    // The department stands after the users in the document and still gives its name.
    QCOMPARE(ret.users[0].department.index, quint64(12));
    QCOMPARE(ret.users[0].department.name, QStringLiteral("D3"));
    QCOMPARE(ret.users[0].email, QStringLiteral("a@b"));
    // Unknown department: the id stays, the name is empty.
    QCOMPARE(ret.users[1].department.index, quint64(777));
    QCOMPARE(ret.users[1].department.name, QString());
    // A root user of the flat layout has no department name.
    QCOMPARE(ret.users[2].department.index, quint64(0));
    QCOMPARE(ret.users[2].department.name, QString());
    QCOMPARE(ret.users[2].pc_status, QStringLiteral("on"));
    QCOMPARE(ret.users[2].mobile_status, QStringLiteral("off"));
    QCOMPARE(ret.users[2].team, quint64(5));

    // The same body read as the nested layout puts every user at the root.
    const get_team_all_Ret nested = Read(kFlat, 1);
    QCOMPARE(nested.users.size(), 3);
    QCOMPARE(nested.users[0].department.index, quint64(0));
    // When read as the nested layout, a root user's department takes the team's name. The flat
    // layout leaves that name empty (users[2] above).
    QCOMPARE(nested.users[0].department.name, QStringLiteral("Team V"));
}

void TestReaders::userKeys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("picture");
    // Rows for OrgJson::ParseUser. Only the email "nobody" is blanked; "@x" is kept. A picture is
    // kept only when is_active is the boolean true.
    QTest::newRow("nobody") << QByteArray(R"({"email":"nobody"})") << QString() << false << true << QString();
    QTest::newRow("at anywhere") << QByteArray(R"({"email":"@x"})") << QStringLiteral("@x") << false << true << QString();
    QTest::newRow("active with picture") << QByteArray(R"({"is_active":true,"profile_image":"p"})")
                                         << QString() << true << true << QStringLiteral("p");
    QTest::newRow("inactive with picture") << QByteArray(R"({"is_active":false,"profile_image":"p","is_primary":false})")
                                           << QString() << false << false << QString();
    // Flags count only as JSON booleans. is_active 1 stays false, so the picture is dropped, and
    // is_primary 0 leaves the default true.
    QTest::newRow("flags as numbers") << QByteArray(R"({"is_active":1,"is_primary":0,"profile_image":"p"})")
                                      << QString() << false << true << QString();
}

void TestReaders::userKeys()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, email);
    QFETCH(bool, active);
    QFETCH(bool, primary);
    QFETCH(QString, picture);
    const user_info user = OrgJson::ParseUser(QJsonDocument::fromJson(json).object());
    QCOMPARE(user.email, email);
    QCOMPARE(user.is_active, active);
    QCOMPARE(user.is_primary, primary);
    QCOMPARE(user.profile_image, picture);
}

void TestReaders::extras_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("msgButtons");
    QTest::addColumn<bool>("hasJson");

    // v1 buttons carry "text"; v2 buttons carry "button_text" and a url or response_text.
    const QByteArray v1 = R"({"version":1,"type":"answer","msg_buttons":[{"type":"text","text":"one"}]})";
    const QByteArray v2 = R"({"version":2,"type":"bot","message_buttons":[{"type":"url","button_text":"two","url":"http://u"}]})";
    QTest::newRow("none") << QByteArray("{}") << 0 << QString() << QStringList() << false;
    QTest::newRow("empty object") << QByteArray(R"({"extras":{}})") << 0 << QString() << QStringList() << false;
    // In array form, an element is read only if its version is above the one read so far, and its
    // buttons are appended. v2 then v1 gives only "two", v1 then v2 gives "one","two", and two v1
    // elements keep only the first.
    QTest::newRow("array v2 then v1") << QByteArray("{\"extras\":[" + v2 + "," + v1 + "]}") << 2
                                      << QStringLiteral("bot") << QStringList{QStringLiteral("two")} << false;
    QTest::newRow("array v1 then v2") << QByteArray("{\"extras\":[" + v1 + "," + v2 + "]}") << 2
                                      << QStringLiteral("bot")
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two")} << false;
    QTest::newRow("array two v1") << QByteArray("{\"extras\":[" + v1 + R"(,{"version":1,"type":"answer","msg_buttons":[{"type":"text","text":"again"}]}]})")
                                  << 1 << QStringLiteral("answer") << QStringList{QStringLiteral("one")} << false;
    // In object form, key "2" wins over "1", and json keeps the whole extras object. The array
    // rows leave json empty.
    QTest::newRow("object 2 wins over 1") << QByteArray("{\"extras\":{\"1\":" + v1 + ",\"2\":" + v2 + "}}") << 2
                                          << QStringLiteral("bot") << QStringList{QStringLiteral("two")} << true;
    QTest::newRow("object 1") << QByteArray("{\"extras\":{\"1\":" + v1 + "}}") << 1 << QStringLiteral("answer")
                              << QStringList{QStringLiteral("one")} << true;
    // Version 2 is recorded even though its value is not an object, but nothing else is read.
    QTest::newRow("2 not an object") << QByteArray(R"({"extras":{"2":"x"}})") << 2 << QString() << QStringList() << true;
    // A v1 object whose type is not "answer" keeps its type but yields no buttons.
    QTest::newRow("v1 not an answer") << QByteArray(R"({"extras":{"1":{"type":"other","msg_buttons":[{"type":"text","text":"a"}]}}})")
                                      << 1 << QStringLiteral("other") << QStringList() << true;
    // Here a "link" button and a text button with empty text are dropped, so only the url button
    // "b" remains.
    QTest::newRow("v1 button kinds") << QByteArray(R"({"extras":{"1":{"type":"answer","msg_buttons":[
            {"type":"link","text":"a"},{"type":"text","text":""},{"type":"url","text":"b","url":"u"}]}}})")
                                     << 1 << QStringLiteral("answer") << QStringList{QStringLiteral("b")} << true;
    // In v2, "link" is dropped, and so are text buttons with empty button_text or no
    // response_text. Only "d" survives.
    QTest::newRow("v2 link dropped") << QByteArray(R"({"extras":{"2":{"type":"bot","message_buttons":[
            {"type":"link","button_text":"a","response_text":"r"},
            {"type":"text","button_text":"","response_text":"r"},
            {"type":"text","button_text":"c"},
            {"type":"text","button_text":"d","response_text":"r"}]}}})")
                                     << 2 << QStringLiteral("bot") << QStringList{QStringLiteral("d")} << true;
}

void TestReaders::extras()
{
    QFETCH(QByteArray, message);
    QFETCH(int, version);
    QFETCH(QString, type);
    QFETCH(QStringList, msgButtons);
    QFETCH(bool, hasJson);
    extra_info out;
    Holvikapi::ParseMessageExtras(QJsonDocument::fromJson(message).object(), out);
    QCOMPARE(out.version, version);
    QCOMPARE(out.type, type);
    QStringList labels;
    for (const extra_button_info& button : out.msg_buttons)
        labels << button.button_text;
    QCOMPARE(labels, msgButtons);
    QCOMPARE(!out.json.isEmpty(), hasJson);
    // When kept, json is the extras object as indented text. The test reparses it to compare, and
    // the newline shows it is not compact.
    if (hasJson) {
        // The whole "extras" object, as indented text.
        const QJsonObject extras = QJsonDocument::fromJson(message).object().value(QStringLiteral("extras")).toObject();
        QCOMPARE(QJsonDocument::fromJson(out.json.toUtf8()).object(), extras);
        QVERIFY(out.json.contains(QLatin1Char('\n')));
    }
}

void TestReaders::extrasKeepThirtyButtons_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("list");
    QTest::newRow("v1 msg_buttons") << 1 << QStringLiteral("msg_buttons");
    QTest::newRow("v1 input_buttons") << 1 << QStringLiteral("input_buttons");
    QTest::newRow("v2 scroll_buttons") << 2 << QStringLiteral("scroll_buttons");
    QTest::newRow("v2 message_buttons") << 2 << QStringLiteral("message_buttons");
}

void TestReaders::extrasKeepThirtyButtons()
{
    QFETCH(int, layout);
    QFETCH(QString, list);
    QJsonArray buttons;
    // Thirty-five buttons per list, labelled "0" to "34". v1 writes only "text"; v2 writes both
    // button_text and response_text.
    for (int i = 0; i < 35; ++i) {
        const QString label = QString::number(i);
        buttons.append(layout == 1 ? QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                 {QStringLiteral("text"), label}}
                                   : QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                 {QStringLiteral("button_text"), label},
                                                 {QStringLiteral("response_text"), label}});
    }
    QJsonObject body{{QStringLiteral("type"), layout == 1 ? QStringLiteral("answer") : QStringLiteral("bot")},
                     {list, buttons}};
    // The body is wrapped under key "1" or "2" to match the layout, using the object form of
    // extras.
    const QJsonObject message{{QStringLiteral("extras"), QJsonObject{{QString::number(layout), body}}}};
    extra_info out;
    Holvikapi::ParseMessageExtras(message, out);
    // This picks the field of out that should hold this row's list.
    const QVector<extra_button_info>& read = list == QLatin1String("scroll_buttons") ? out.scroll_buttons
                                             : list == QLatin1String("input_buttons") ? out.input_buttons
                                                                                     : out.msg_buttons;
    // Every list is cut to its first 30 buttons, "0" to "29". Each button gets version 1 or 2 from
    // its layout. For v1 the response_text still reads "29", so it is filled from "text".
    QCOMPARE(read.size(), 30);
    QCOMPARE(read.first().button_text, QStringLiteral("0"));
    QCOMPARE(read.last().button_text, QStringLiteral("29"));
    QCOMPARE(read.last().version, layout);
    QCOMPARE(read.last().response_text, QStringLiteral("29"));
}

void TestReaders::extrasBottom()
{
    extra_info calendar;
    // ParseMessageExtraV2 is given the inner v2 object directly, not a message with "extras". The
    // "bottom" type picks which flag and id are set.
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"bot","bottom":{"type":"calendar","id":"c1"}})"), calendar);
    QVERIFY(calendar.calendar);
    QVERIFY(!calendar.range);
    QCOMPARE(calendar.id, QStringLiteral("c1"));

    extra_info range;
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"bot","bottom":{"type":"calendar","range":true}})"), range);
    QVERIFY(range.range);

    extra_info text;
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"bot","bottom":{"type":"text","id":"t1"}})"), text);
    QVERIFY(text.text_input);
    QVERIFY(!text.calendar);
    QCOMPARE(text.id, QStringLiteral("t1"));

    extra_info buttons;
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"bot","bottom":{"type":"button","buttons":[
        {"id":"b1","type":"url","button_text":"go","url":"http://x"}]}})"), buttons);
    QCOMPARE(buttons.input_buttons.size(), 1);
    QCOMPARE(buttons.input_buttons[0].id, QStringLiteral("b1"));
    QCOMPARE(buttons.input_buttons[0].url, QStringLiteral("http://x"));
    QCOMPARE(buttons.input_buttons[0].version, 2);

    extra_info notBot;
    // With a type other than "bot", the bottom is ignored, but the version is still set to 2.
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"user","bottom":{"type":"text"}})"), notBot);
    QCOMPARE(notBot.version, 2);
    QVERIFY(!notBot.text_input);
}

void TestReaders::folderTree()
{
    QVector<folder_info> folders;
    // The empty object is skipped. The folder kept at the top is expected with type 4 and owner
    // ~0, and its one child is read recursively.
    Holvikapi::LoadStorageFolders(folders, Parse(R"({"folders":[{}, {"id":"a","name":"A","folders":[{"id":"b","name":"B"}]}]})"));
    QCOMPARE(folders.size(), 1);
    QCOMPARE(folders[0].id, QStringLiteral("a"));
    QCOMPARE(folders[0].name, QStringLiteral("A"));
    QCOMPARE(folders[0].type, 4);
    QCOMPARE(folders[0].owner, ~quint64(0));
    QCOMPARE(folders[0].folders.size(), 1);
    QCOMPARE(folders[0].folders[0].id, QStringLiteral("b"));
    QVERIFY(folders[0].folders[0].folders.isEmpty());

    QVector<folder_info> deep;
    // A number element and an empty object are skipped at any depth. A third-level folder without
    // a name reads as empty.
    Holvikapi::LoadStorageFolders(deep, Parse(R"({"folders":[5, {"id":"a","folders":[{"id":"b","folders":[{"id":"c"}, {}]}]}]})"));
    QCOMPARE(deep.size(), 1);
    QCOMPARE(deep[0].folders[0].folders.size(), 1);
    QCOMPARE(deep[0].folders[0].folders[0].id, QStringLiteral("c"));
    QCOMPARE(deep[0].folders[0].folders[0].name, QString());

    QVector<folder_info> none;
    // A "folders" value that is not an array yields no folders.
    Holvikapi::LoadStorageFolders(none, Parse(R"({"folders":"x"})"));
    QVERIFY(none.isEmpty());
}

void TestReaders::readerDefaults_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("picture");
    const QByteArray bare = R"({"name":"U","profile_image":"p.png"})";
    const QByteArray inactive = R"({"name":"U","profile_image":"p.png","is_active":false,"is_primary":false})";
    const QByteArray active = R"({"name":"U","profile_image":"p.png","is_active":true})";
    // The three readers other than get_team_all treat a missing is_active as active, so the
    // picture stays. All four default is_primary to true.
    for (const char* reader : {"get_user", "get_user_team", "get_team_change"}) {
        QTest::addRow("%s, no is_active: active", reader) << reader << bare << true << true << "p.png";
        QTest::addRow("%s, inactive: no picture", reader) << reader << inactive << false << false << "";
    }
    // get_team_all treats a missing is_active as inactive, so the same bare user loses its
    // picture.
    QTest::newRow("get_team_all, no is_active: inactive") << "get_team_all" << bare << false << true << "";
    QTest::newRow("get_team_all, inactive: no picture") << "get_team_all" << inactive << false << false << "";
    QTest::newRow("get_team_all, active") << "get_team_all" << active << true << true << "p.png";
}

void TestReaders::readerDefaults()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, user);
    QFETCH(bool, active);
    QFETCH(bool, primary);
    QFETCH(QString, picture);
    // The row's reader name picks how ReadUser wraps the object, and the same field checks then
    // apply to all four readers.
    const user_info read = ReadUser(reader, QJsonDocument::fromJson(user).object());
    QCOMPARE(read.name, QStringLiteral("U"));
    QCOMPARE(read.is_active, active);
    QCOMPARE(read.is_primary, primary);
    QCOMPARE(read.profile_image, picture);
    QCOMPARE(read.is_delete, false);
    QCOMPARE(read.is_bot, false);
    QCOMPARE(read.is_profile, false);
}

void TestReaders::accountActiveByDefault()
{
    // The account entry of get_user spells its flag "is_activate".
    get_user_Ret ret;
    // The account entry ignores "is_active": this user stays active and keeps its picture.
    UserJson::ParseUser(ret, Parse(R"({"index":42,"name":"U","profile_image":"a.png","is_active":false})"));
    QCOMPARE(ret.users.size(), 1);
    QVERIFY(ret.users[0].is_active);
    QCOMPARE(ret.users[0].profile_image, QStringLiteral("a.png"));
    get_user_Ret inactive;
    // Only "is_activate": false makes the account inactive, and its picture is then dropped.
    UserJson::ParseUser(inactive, Parse(R"({"index":42,"profile_image":"a.png","is_activate":false})"));
    QVERIFY(!inactive.users[0].is_active);
    QCOMPARE(inactive.users[0].profile_image, QString());
}

void TestReaders::departmentRemoval_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("department");
    QTest::addColumn<bool>("removed");
    // get_user_team counts is_delete only as a number, with 1 meaning removed; true does not
    // count. get_team_change is the reverse: only the boolean true counts, and 1 does not.
    QTest::newRow("get_user_team, 1") << "get_user_team" << QByteArray(R"({"index":3,"is_delete":1})") << true;
    QTest::newRow("get_user_team, 0") << "get_user_team" << QByteArray(R"({"index":3,"is_delete":0})") << false;
    QTest::newRow("get_user_team, missing") << "get_user_team" << QByteArray(R"({"index":3})") << false;
    QTest::newRow("get_user_team, true is no number") << "get_user_team" << QByteArray(R"({"index":3,"is_delete":true})") << false;
    QTest::newRow("get_team_change, true") << "get_team_change" << QByteArray(R"({"index":3,"is_delete":true})") << true;
    QTest::newRow("get_team_change, missing") << "get_team_change" << QByteArray(R"({"index":3})") << false;
    QTest::newRow("get_team_change, 1 is no boolean") << "get_team_change" << QByteArray(R"({"index":3,"is_delete":1})") << false;
}

void TestReaders::departmentRemoval()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, department);
    QFETCH(bool, removed);
    // The department sits inside the user object, as both readers under test expect.
    const QJsonObject user{{QStringLiteral("name"), QStringLiteral("U")},
                           {QStringLiteral("department"), QJsonDocument::fromJson(department).object()}};
    const user_info read = ReadUser(reader, user);
    QCOMPARE(read.department.index, quint64(3));
    QCOMPARE(read.department.team, quint64(7));
    QCOMPARE(read.department.is_delete, removed);
}

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
