#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/OrgJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

namespace {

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
    ret.arg.version = version;
    OrgJson::ParseTeamAll(ret, Parse(json));
    return ret;
}

}  // namespace

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    void nestedOrganisation();
    void flatOrganisation();
    void userKeys_data();
    void userKeys();
    void extras_data();
    void extras();
    void extrasKeepThirtyButtons_data();
    void extrasKeepThirtyButtons();
    void extrasBottom();
    void folderTree();
};

void TestReaders::nestedOrganisation()
{
    const get_team_all_Ret ret = Read(kNested, 1);
    QCOMPARE(ret.index, 9007199254740993ULL);
    QCOMPARE(ret.name, QStringLiteral("Team T"));
    QCOMPARE(ret.time, quint64(1234));

    // Parent before child, siblings in order; junk skipped.
    QCOMPARE(ret.departments.size(), 4);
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
    QCOMPARE(root.department.index, quint64(0));  // its own "department_index" 55 does not count
    QCOMPARE(root.department.name, QStringLiteral("Team T"));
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
    QCOMPARE(deep.department.name, QStringLiteral("D3"));
    QCOMPARE(deep.is_primary, false);
    QCOMPARE(deep.profile_image, QString());  // inactive: no picture

    QCOMPARE(ret.users[3].index, quint64(4));  // a number sent as text
    QCOMPARE(ret.users[3].department.name, QStringLiteral("E1"));
}

void TestReaders::flatOrganisation()
{
    const get_team_all_Ret ret = Read(kFlat, 2);
    QCOMPARE(ret.index, quint64(5));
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
    QCOMPARE(nested.users[0].department.name, QStringLiteral("Team V"));
}

void TestReaders::userKeys_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<QString>("picture");
    QTest::newRow("nobody") << QByteArray(R"({"email":"nobody"})") << QString() << false << true << QString();
    QTest::newRow("at anywhere") << QByteArray(R"({"email":"@x"})") << QStringLiteral("@x") << false << true << QString();
    QTest::newRow("active with picture") << QByteArray(R"({"is_active":true,"profile_image":"p"})")
                                         << QString() << true << true << QStringLiteral("p");
    QTest::newRow("inactive with picture") << QByteArray(R"({"is_active":false,"profile_image":"p","is_primary":false})")
                                           << QString() << false << false << QString();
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

    const QByteArray v1 = R"({"version":1,"type":"answer","msg_buttons":[{"type":"text","text":"one"}]})";
    const QByteArray v2 = R"({"version":2,"type":"bot","message_buttons":[{"type":"url","button_text":"two","url":"http://u"}]})";
    QTest::newRow("none") << QByteArray("{}") << 0 << QString() << QStringList() << false;
    QTest::newRow("empty object") << QByteArray(R"({"extras":{}})") << 0 << QString() << QStringList() << false;
    QTest::newRow("array v2 then v1") << QByteArray("{\"extras\":[" + v2 + "," + v1 + "]}") << 2
                                      << QStringLiteral("bot") << QStringList{QStringLiteral("two")} << false;
    QTest::newRow("array v1 then v2") << QByteArray("{\"extras\":[" + v1 + "," + v2 + "]}") << 2
                                      << QStringLiteral("bot")
                                      << QStringList{QStringLiteral("one"), QStringLiteral("two")} << false;
    QTest::newRow("array two v1") << QByteArray("{\"extras\":[" + v1 + R"(,{"version":1,"type":"answer","msg_buttons":[{"type":"text","text":"again"}]}]})")
                                  << 1 << QStringLiteral("answer") << QStringList{QStringLiteral("one")} << false;
    QTest::newRow("object 2 wins over 1") << QByteArray("{\"extras\":{\"1\":" + v1 + ",\"2\":" + v2 + "}}") << 2
                                          << QStringLiteral("bot") << QStringList{QStringLiteral("two")} << true;
    QTest::newRow("object 1") << QByteArray("{\"extras\":{\"1\":" + v1 + "}}") << 1 << QStringLiteral("answer")
                              << QStringList{QStringLiteral("one")} << true;
    QTest::newRow("2 not an object") << QByteArray(R"({"extras":{"2":"x"}})") << 2 << QString() << QStringList() << true;
    QTest::newRow("v1 not an answer") << QByteArray(R"({"extras":{"1":{"type":"other","msg_buttons":[{"type":"text","text":"a"}]}}})")
                                      << 1 << QStringLiteral("other") << QStringList() << true;
    QTest::newRow("v1 button kinds") << QByteArray(R"({"extras":{"1":{"type":"answer","msg_buttons":[
            {"type":"link","text":"a"},{"type":"text","text":""},{"type":"url","text":"b","url":"u"}]}}})")
                                     << 1 << QStringLiteral("answer") << QStringList{QStringLiteral("b")} << true;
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
    const QJsonObject message{{QStringLiteral("extras"), QJsonObject{{QString::number(layout), body}}}};
    extra_info out;
    Holvikapi::ParseMessageExtras(message, out);
    const QVector<extra_button_info>& read = list == QLatin1String("scroll_buttons") ? out.scroll_buttons
                                             : list == QLatin1String("input_buttons") ? out.input_buttons
                                                                                     : out.msg_buttons;
    QCOMPARE(read.size(), 30);
    QCOMPARE(read.first().button_text, QStringLiteral("0"));
    QCOMPARE(read.last().button_text, QStringLiteral("29"));
    QCOMPARE(read.last().version, layout);
    QCOMPARE(read.last().response_text, QStringLiteral("29"));
}

void TestReaders::extrasBottom()
{
    extra_info calendar;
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
    Holvikapi::ParseMessageExtraV2(Parse(R"({"type":"user","bottom":{"type":"text"}})"), notBot);
    QCOMPARE(notBot.version, 2);
    QVERIFY(!notBot.text_input);
}

void TestReaders::folderTree()
{
    QVector<folder_info> folders;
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
    Holvikapi::LoadStorageFolders(deep, Parse(R"({"folders":[5, {"id":"a","folders":[{"id":"b","folders":[{"id":"c"}, {}]}]}]})"));
    QCOMPARE(deep.size(), 1);
    QCOMPARE(deep[0].folders[0].folders.size(), 1);
    QCOMPARE(deep[0].folders[0].folders[0].id, QStringLiteral("c"));
    QCOMPARE(deep[0].folders[0].folders[0].name, QString());

    QVector<folder_info> none;
    Holvikapi::LoadStorageFolders(none, Parse(R"({"folders":"x"})"));
    QVERIFY(none.isEmpty());
}

QTEST_GUILESS_MAIN(TestReaders)
#include "tst_readers.moc"
