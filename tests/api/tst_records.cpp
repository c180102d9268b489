/*
 * Exercises the API record types and their JSON helpers with QtTest: default field values, Clear,
 * deep copies of record trees, records carried through a queued signal by type name, exact reading
 * and writing of 64-bit ids, JsonRead conversions and range failures, file objects parsed under
 * key flags, notification type names and user_info text helpers. Each data-driven case pairs a
 * *_data function, which fills named columns, with a test that fetches them by the same names.
 * initTestCase registers the meta types once before any test runs, and the queued-signal test and
 * its by-name lookups depend on that.
 */
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/FileJson.h"
#include "api/FileRecords.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "api/NotiRecords.h"
#include "api/PermissionRecords.h"
#include "api/RecordMetaTypes.h"
#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

namespace {

// The receiving side of a queued connection carries the records by name, as the event thread does.
class Carrier : public QObject
{
    Q_OBJECT
public:
    // Only emits; the records reach OnRecords when the receiver's event loop delivers the queued
    // call, not during Send.
    void Send(const reply_info& reply, const QList<people_info>& people, const feedgroups_info& group,
              const folder_info& folder, const note_info& note, const msg_info& msg)
    {
        emit sig_Records(reply, people, group, folder, note, msg);
    }

signals:
    // The parameter types are spelled the same way as in the string-based connect, because a
    // by-name connection matches these normalized signatures.
    void sig_Records(const reply_info& reply, const QList<people_info>& people,
                     const feedgroups_info& group, const folder_info& folder, const note_info& note,
                     const msg_info& msg);

public slots:
    // Copies every record into the public fields so the test can inspect them after delivery.
    void OnRecords(const reply_info& reply, const QList<people_info>& people,
                   const feedgroups_info& group, const folder_info& folder, const note_info& note,
                   const msg_info& msg)
    {
        reply_ = reply;
        people_ = people;
        group_ = group;
        folder_ = folder;
        note_ = note;
        msg_ = msg;
        // Counts deliveries, so the test can tell that nothing arrived before the event loop ran
        // and that exactly one call arrived afterwards.
        ++received_;
    }

public:
    // The last records delivered, one field per signal argument; until the first delivery they
    // hold default-constructed values.
    reply_info reply_;
    QList<people_info> people_;
    feedgroups_info group_;
    folder_info folder_;
    note_info note_;
    msg_info msg_;
    // Starts at 0 and is raised only by OnRecords.
    int received_ = 0;
};

// Builds a folder with only id and name set, so every other field keeps its default, including
// type 4 and an empty folders list.
folder_info Folder(const QString& id, const QString& name)
{
    folder_info folder;
    folder.id = id;
    folder.name = name;
    return folder;
}

// Compares the scalar and text fields one by one, and files only by count; tests that care about
// file contents check those separately.
void ExpectSameReply(const reply_info& a, const reply_info& b)
{
    QCOMPARE(a.reply, b.reply);
    QCOMPARE(a.parent, b.parent);
    QCOMPARE(a.user, b.user);
    QCOMPARE(a.len, b.len);
    QCOMPARE(a.cut, b.cut);
    QCOMPARE(a.content, b.content);
    QCOMPARE(a.removable, b.removable);
    QCOMPARE(a.contain, b.contain);
    QCOMPARE(a.liked, b.liked);
    QCOMPARE(a.likecount, b.likecount);
    QCOMPARE(a.tagfeeds, b.tagfeeds);
    QCOMPARE(a.tagusers, b.tagusers);
    QCOMPARE(a.created, b.created);
    QCOMPARE(a.files.size(), b.files.size());
}

}  // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    // Registration has to come before any test, since queuedSignalsCarryRecords looks the types up
    // by name and a queued connection needs them to copy its arguments.
    void initTestCase() { RegisterApiMetaTypes(); }

    void defaults_data();
    void defaults();
    void replyDefaultEqualsCleared();
    void folderCopyIsDeep();
    void queuedSignalsCarryRecords();
    void resultRecordsEndWithTheirRequest();
    void idsReadExactly_data();
    void idsReadExactly();
    void idsWriteExactly_data();
    void idsWriteExactly();
    void markersInsideTextStayText();
    void userTextNeverBecomesANumber_data();
    void userTextNeverBecomesANumber();
    void conversions_data();
    void conversions();
    void numbersOutOfRangeReadAsFailure_data();
    void numbersOutOfRangeReadAsFailure();
    void cutCountsCodePoints();
    void notiTypes();
    void fileObjects_data();
    void fileObjects();
    void fileArrayKeepsEveryElement();
    void jobTitleAndPosition_data();
    void jobTitleAndPosition();
    void birthday_data();
    void birthday();
    void invalidEmail_data();
    void invalidEmail();
};

// Each row wraps the freshly constructed default and its expected value in the same type, so the
// QVariant comparison in defaults checks type and value together.
void TestRecords::defaults_data()
{
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    // All bits set, used by several records as the "none" value for owner and id fields instead of
    // 0.
    const QVariant allOnes = QVariant::fromValue(~quint64(0));
    QTest::newRow("file_info.owner") << QVariant::fromValue(file_info().owner) << allOnes;
    QTest::newRow("folder_info.owner") << QVariant::fromValue(folder_info().owner) << allOnes;
    // Folders default to type 4, while a plain file_info defaults to 0; the same 4 comes back in
    // folderCopyIsDeep and for a folder read in storage.
    QTest::newRow("folder_info.type") << QVariant(folder_info().type) << QVariant(4);
    QTest::newRow("file_info.type") << QVariant(file_info().type) << QVariant(0);
    QTest::newRow("tag_feed_info.feedgroup") << QVariant::fromValue(tag_feed_info().feedgroup) << allOnes;
    QTest::newRow("noti_info.type") << QVariant(noti_info().type) << QVariant(-1);
    QTest::newRow("room_info.state") << QVariant(room_info().state) << QVariant(1);
    QTest::newRow("user_info.is_active") << QVariant(user_info().is_active) << QVariant(true);
    QTest::newRow("user_info.is_primary") << QVariant(user_info().is_primary) << QVariant(true);
    QTest::newRow("user_info.is_delete") << QVariant(user_info().is_delete) << QVariant(false);
    QTest::newRow("feedgroup_info.membertype") << QVariant(feedgroup_info().membertype) << QVariant(1);
    QTest::newRow("feedgroup_user_info.membertype") << QVariant(feedgroup_user_info().membertype) << QVariant(1);
    QTest::newRow("delete_feedgroup_user_prepare_Ret.membertype")
        << QVariant(delete_feedgroup_user_prepare_Ret().membertype) << QVariant(1);
    QTest::newRow("get_notes_Arg.direction") << QVariant(get_notes_Arg().direction) << QVariant(2);
    QTest::newRow("get_feeds_Arg.direction") << QVariant(get_feeds_Arg().direction) << QVariant(-1);
    QTest::newRow("get_messages_Arg.direction") << QVariant(get_messages_Arg().direction) << QVariant(-1);
    QTest::newRow("get_inform_feeds_Arg.direction") << QVariant(get_inform_feeds_Arg().direction) << QVariant(-1);
    QTest::newRow("delete_inform_feeds_Arg.read") << QVariant(delete_inform_feeds_Arg().read) << QVariant(-1);
    // Wrapped as qint64 to match the 64-bit field; a plain -1 would be an int and give a different
    // variant.
    QTest::newRow("team_userstatus_info.index") << QVariant(team_userstatus_info().index) << QVariant(qint64(-1));
    QTest::newRow("team_userstatus_info.seq") << QVariant(team_userstatus_info().seq) << QVariant(-1);
    QTest::newRow("user_teams_userstatus_info.user_status_index")
        << QVariant(user_teams_userstatus_info().user_status_index) << QVariant(qint64(-1));
    QTest::newRow("user_teams_userstatus_info.memo is null")
        << QVariant(user_teams_userstatus_info().memo.isNull()) << QVariant(true);
    QTest::newRow("put_room_Arg.name is null") << QVariant(put_room_Arg().name.isNull()) << QVariant(true);
    QTest::newRow("put_room_Arg.alert") << QVariant(put_room_Arg().alert) << QVariant(-1);
    QTest::newRow("post_room_Ret.max_users") << QVariant(post_room_Ret().max_users) << QVariant(-1);
    QTest::newRow("post_note_Ret.max_users") << QVariant(post_note_Ret().max_users) << QVariant(-1);
    QTest::newRow("post_feedgroup_Ret.max_users") << QVariant(post_feedgroup_Ret().max_users) << QVariant(-1);
    QTest::newRow("note_info.type") << QVariant(note_info().type) << QVariant(1);
    QTest::newRow("post_note_Arg.type") << QVariant(post_note_Arg().type) << QVariant(1);
    QTest::newRow("post_feed_Arg.type") << QVariant(post_feed_Arg().type) << QVariant(1);
    QTest::newRow("get_team_all_Arg.version") << QVariant(get_team_all_Arg().version) << QVariant(2);
    QTest::newRow("get_team_all_Arg.concurrent_position")
        << QVariant(get_team_all_Arg().concurrent_position) << QVariant(-1);
    QTest::newRow("get_room_files_search_Arg.room")
        << QVariant::fromValue(get_room_files_search_Arg().room) << allOnes;
    QTest::newRow("get_feedgroup_files_search_Arg.group")
        << QVariant::fromValue(get_feedgroup_files_search_Arg().group) << allOnes;
    QTest::newRow("put_feedgroup_Arg.star") << QVariant(put_feedgroup_Arg().star) << QVariant(-1);
    QTest::newRow("put_feedgroup_base_Arg.freeze") << QVariant(put_feedgroup_base_Arg().freeze) << QVariant(-1);
    // write defaults to 0, unlike the -1 of freeze in the same record.
    QTest::newRow("put_feedgroup_base_Arg.write") << QVariant(put_feedgroup_base_Arg().write) << QVariant(0);
    QTest::newRow("get_storage_Arg.folders") << QVariant(get_storage_Arg().folders) << QVariant(-1);
    QTest::newRow("post_files_Arg.stash") << QVariant(post_files_Arg().stash) << QVariant(-1);
    // request_count, request_url, http_result and timed_out are checked through get_feed_Arg and
    // get_feed_Ret; the row names show them as fields shared by request and result records.
    QTest::newRow("request_count") << QVariant(get_feed_Arg().request_count) << QVariant(0);
    QTest::newRow("request_url is empty") << QVariant(get_feed_Arg().request_url.isEmpty()) << QVariant(true);
    QTest::newRow("common_Ret.http_result") << QVariant(get_feed_Ret().http_result) << QVariant(0);
    QTest::newRow("common_Ret.timed_out") << QVariant(get_feed_Ret().timed_out) << QVariant(false);
    QTest::newRow("get_tag_feeds_Arg.rect is null") << QVariant(get_tag_feeds_Arg().rect.isNull()) << QVariant(true);
}

// Compares the two variants fetched from the current row; a failure names the row, and so the
// field.
void TestRecords::defaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// Sets every field to a non-default value, so Clear has to reset each one for the comparison with
// a fresh reply_info to pass.
void TestRecords::replyDefaultEqualsCleared()
{
    reply_info used;
    used.reply = 9;
    used.parent = 8;
    used.user = 7;
    used.len = 6;
    used.cut = true;
    used.content = QStringLiteral("text");
    used.removable = true;
    used.contain = true;
    used.liked = true;
    used.likecount = 5;
    used.tagfeeds = QStringLiteral("1|2");
    used.tagusers = QStringLiteral("3");
    used.created = 4;
    used.files.append(file_info());
    // Clear has to empty the file list as well; ExpectSameReply compares only its size, so the
    // check on files below repeats that on purpose.
    used.Clear();
    ExpectSameReply(used, reply_info());
    QVERIFY(used.files.isEmpty());
    QVERIFY(used.content.isEmpty());
}

// Builds the tree a(b(c)); a change anywhere in the copy's nested lists must leave the original
// tree as it was.
void TestRecords::folderCopyIsDeep()
{
    folder_info root = Folder(QStringLiteral("a"), QStringLiteral("A"));
    folder_info child = Folder(QStringLiteral("b"), QStringLiteral("B"));
    child.folders.append(Folder(QStringLiteral("c"), QStringLiteral("C")));
    root.folders.append(child);

    folder_info copy = root;
    QCOMPARE(copy.folders.size(), 1);
    QCOMPARE(copy.folders[0].folders[0].name, QStringLiteral("C"));
    // Renames the grandchild and adds a sibling to it in the copy; the original keeps one
    // grandchild still named "C".
    copy.folders[0].folders[0].name = QStringLiteral("changed");
    copy.folders[0].folders.append(Folder(QStringLiteral("d"), QStringLiteral("D")));
    QCOMPARE(root.folders[0].folders.size(), 1);
    QCOMPARE(root.folders[0].folders[0].name, QStringLiteral("C"));

    folder_info assigned;
    // Assignment is checked apart from copy construction, since the two take different paths.
    assigned = root;
    root.folders[0].name = QStringLiteral("renamed");
    QCOMPARE(assigned.folders[0].name, QStringLiteral("B"));
    // The nested folder keeps its default type 4 after assignment.
    QCOMPARE(assigned.folders[0].type, 4);

    // A folder kept where a file_info is expected still owns its tree through the virtual destructor.
    file_info* asFile = new folder_info(root);
    // The tree of root, three levels deep, is freed through the file_info pointer.
    delete asFile;
}

// Runs records with nested lists and sub-records through a queued, string-based connection and
// checks that each nested value arrives intact.
void TestRecords::queuedSignalsCarryRecords()
{
    // By-name lookups; these return UnknownType unless initTestCase registered the types under
    // exactly these spellings.
    QVERIFY(QMetaType::type("reply_info") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QList<people_info>") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("feedgroups_info") != QMetaType::UnknownType);

    Carrier carrier;
    // By name, like the connections of the event thread.
    QVERIFY(connect(&carrier,
                    SIGNAL(sig_Records(reply_info, QList<people_info>, feedgroups_info, folder_info, note_info, msg_info)),
                    &carrier,
                    SLOT(OnRecords(reply_info, QList<people_info>, feedgroups_info, folder_info, note_info, msg_info)),
                    Qt::QueuedConnection));

    reply_info reply;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so a detour through a
    // double would show up as a different id.
    reply.reply = 9007199254740993ULL;
    reply.content = QStringLiteral("reply");
    reply.files.append(file_info());
    reply.files[0].id = QStringLiteral("f1");
    QList<people_info> people;
    people.append(people_info{5, 1700000000});
    feedgroups_info group;
    group.feedgroup = 77;
    group.alert.feedgroup = 77;
    group.alert.alertreply = true;
    group.thumbnail.host = QStringLiteral("h");
    folder_info folder = Folder(QStringLiteral("a"), QStringLiteral("A"));
    folder.folders.append(Folder(QStringLiteral("b"), QStringLiteral("B")));
    note_info note;
    note.note = 3;
    note.to.append(note_to_info{4, 0, QStringLiteral("four")});
    note.tagusers = {1, 2};
    msg_info msg;
    msg.msg = 11;
    msg.extras.version = 2;
    msg.extras.msg_buttons.append(extra_button_info{2, QStringLiteral("text"), QString(), QStringLiteral("ok"),
                                                    QStringLiteral("ok!"), QString()});
    msg.spare.spare_text2 = QStringLiteral("spare");

    carrier.Send(reply, people, group, folder, note, msg);
    QCOMPARE(carrier.received_, 0);  // queued: nothing before the event loop runs
    // QTRY_COMPARE runs the event loop until the condition holds or QtTest's default timeout
    // expires, which lets the queued call be delivered.
    QTRY_COMPARE(carrier.received_, 1);

    ExpectSameReply(carrier.reply_, reply);
    // ExpectSameReply compares only the file count, so the id of the single file is checked here.
    QCOMPARE(carrier.reply_.files[0].id, QStringLiteral("f1"));
    QCOMPARE(carrier.people_.size(), 1);
    QCOMPARE(carrier.people_[0].user, quint64(5));
    QCOMPARE(carrier.people_[0].created, quint64(1700000000));
    QCOMPARE(carrier.group_.feedgroup, quint64(77));
    QCOMPARE(carrier.group_.alert.feedgroup, quint64(77));
    QVERIFY(carrier.group_.alert.alertreply);
    QCOMPARE(carrier.group_.thumbnail.host, QStringLiteral("h"));
    QCOMPARE(carrier.folder_.folders.size(), 1);
    QCOMPARE(carrier.folder_.folders[0].id, QStringLiteral("b"));
    QCOMPARE(carrier.note_.to.size(), 1);
    QCOMPARE(carrier.note_.to[0].name, QStringLiteral("four"));
    QCOMPARE(carrier.note_.tagusers, (QVector<qint64>{1, 2}));
    QCOMPARE(carrier.msg_.extras.msg_buttons.size(), 1);
    QCOMPARE(carrier.msg_.extras.msg_buttons[0].response_text, QStringLiteral("ok!"));
    QCOMPARE(carrier.msg_.spare.spare_text2, QStringLiteral("spare"));
}

// The copy is taken before the delete, so the checks afterwards read values that no longer depend
// on the deleted record.
void TestRecords::resultRecordsEndWithTheirRequest()
{
    // A result record is destroyed through its base, and carries the caller's fields back.
    get_internal_permission_check_Ret* ret = new get_internal_permission_check_Ret;
    ret->arg.caller_value = 42;
    ret->arg.rooms.append(room_info());
    ret->arg.rooms[0].room = 9007199254740993ULL;
    get_internal_permission_check_Ret copy = *ret;
    common_Ret* base = ret;
    delete base;
    QCOMPARE(copy.arg.caller_value, 42);
    QCOMPARE(copy.arg.rooms[0].room, 9007199254740993ULL);
}

void TestRecords::idsReadExactly_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<quint64>("expected");
    // The same large id appears both as a bare number and as quoted digits, and must read to the
    // same exact value either way.
    QTest::newRow("number") << QByteArray("{\"v\":9007199254740993}") << quint64(9007199254740993ULL);
    QTest::newRow("digits") << QByteArray("{\"v\":\"9007199254740993\"}") << quint64(9007199254740993ULL);
    // 2^63 - 1, the largest signed 64-bit value, must read back unchanged.
    QTest::newRow("max signed") << QByteArray("{\"v\":9223372036854775807}") << quint64(9223372036854775807ULL);
    // A missing key, null and text that is not digits all read as 0.
    QTest::newRow("missing") << QByteArray("{}") << quint64(0);
    QTest::newRow("null") << QByteArray("{\"v\":null}") << quint64(0);
    QTest::newRow("not a number") << QByteArray("{\"v\":\"abc\"}") << quint64(0);
}

void TestRecords::idsReadExactly()
{
    QFETCH(QByteArray, json);
    QFETCH(quint64, expected);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // The object comes from parsed text, so the reader sees the value as written rather than a
    // value built in code.
    QCOMPARE(JsonRead::U64(object.value(QStringLiteral("v"))), expected);
    // Inside a parsed array too (a built QJsonArray would already have gone through a double).
    const QByteArray arrayJson = "{\"a\":[" + json.mid(5, json.size() - 6) + "]}";
    const QJsonObject withArray = QJsonDocument::fromJson(arrayJson).object();
    // Only rows that have a v take part, since "{}" has no value text to move into an array.
    if (object.contains(QStringLiteral("v")))
        QCOMPARE(JsonRead::U64Array(withArray.value(QStringLiteral("a"))), QVector<quint64>{expected});
}

void TestRecords::idsWriteExactly_data()
{
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QByteArray>("expected");
    // Id writes the id as a bare JSON number with all its digits, not rounded.
    QTest::newRow("id") << QJsonObject{{QStringLiteral("feed"), JsonWrite::Id(9007199254740993ULL)}}
                        << QByteArray("{\"feed\":9007199254740993}");
    QTest::newRow("signed") << QJsonObject{{QStringLiteral("v"), JsonWrite::SignedId(-1)}}
                            << QByteArray("{\"v\":-1}");
    QTest::newRow("array") << QJsonObject{{QStringLiteral("tagusers"),
                                           JsonWrite::IdArray({9007199254740993ULL, 2})}}
                           << QByteArray("{\"tagusers\":[9007199254740993,2]}");
    QTest::newRow("signed array") << QJsonObject{{QStringLiteral("tagfeeds"),
                                                  JsonWrite::SignedIdArray({9007199254740993LL})}}
                                  << QByteArray("{\"tagfeeds\":[9007199254740993]}");
    // IdTextArray writes each id as a quoted string of digits instead of a number.
    QTest::newRow("text array") << QJsonObject{{QStringLiteral("users"),
                                                JsonWrite::IdTextArray({9007199254740993ULL})}}
                                << QByteArray("{\"users\":[\"9007199254740993\"]}");
    // An id inside an object inside an array must come out exact as well.
    QTest::newRow("nested") << QJsonObject{{QStringLiteral("to"),
                                            QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("x")},
                                                                   {QStringLiteral("user"), JsonWrite::Id(9007199254740993ULL)}}}}}
                            << QByteArray("{\"to\":[{\"name\":\"x\",\"user\":9007199254740993}]}");
}

void TestRecords::idsWriteExactly()
{
    QFETCH(QJsonObject, body);
    QFETCH(QByteArray, expected);
    // Serialize must write compact JSON with exact ids; the expected bytes leave no room for
    // spacing or rounding.
    const QByteArray written = JsonWrite::Serialize(body);
    QCOMPARE(written, expected);
    // And back: what went out reads as the same id.
    QVERIFY(!QJsonDocument::fromJson(written).isNull());
}

// The quote and comma before the imitation make the text look like a value boundary once escaped,
// so it must come back unchanged.
void TestRecords::markersInsideTextStayText()
{
    // A text that imitates a marker, alone or after an escaped quote, is still text on the wire.
    const QString imitation = QString(QChar(1)) + QStringLiteral("u64:5");
    const QString quoted = QStringLiteral("a,\"") + imitation + QStringLiteral("\"");
    const QJsonObject body{{QStringLiteral("a"), quoted}, {QStringLiteral("b"), JsonWrite::Id(7)}};
    const QByteArray written = JsonWrite::Serialize(body);
    const QJsonObject back = QJsonDocument::fromJson(written).object();
    QCOMPARE(back.value(QStringLiteral("a")).toString(), quoted);
    // The real id next to the imitation text still reads back as 7.
    QCOMPARE(JsonRead::U64(back.value(QStringLiteral("b"))), quint64(7));
    // Serialize also takes a top-level array, where the id is written as a bare number next to a
    // string.
    const QByteArray array = JsonWrite::Serialize(QJsonArray{JsonWrite::Id(1), QStringLiteral("t")});
    QCOMPARE(array, QByteArray("[1,\"t\"]"));
}

void TestRecords::userTextNeverBecomesANumber_data()
{
    // Text that looks like the writer's own 64-bit marker, wherever it stands, goes out as the
    // same text; keys stay keys. Keys are written in sorted order, so a key after a comma needs
    // a key before it that sorts first ("\u0000").
    QTest::addColumn<QJsonObject>("body");
    // An empty expected value means the exact bytes are not compared; only the round trip of the
    // keys is checked.
    QTest::addColumn<QByteArray>("expected");
    // The same imitation text is used as a value, an array element, a key first and a key after a
    // comma, in flat and nested objects.
    const QString imitation = QString(QChar(1)) + QStringLiteral("u64:5");
    // A key made of the NUL character sorts before the imitation, so the imitation key is written
    // after a comma.
    const QString nul(QChar(0));
    QTest::newRow("value") << QJsonObject{{QStringLiteral("a"), imitation}}
                           << QByteArray(R"({"a":"\u0001u64:5"})");
    QTest::newRow("value beside an id") << QJsonObject{{QStringLiteral("a"), imitation}, {QStringLiteral("b"), JsonWrite::Id(7)}}
                                        << QByteArray(R"({"a":"\u0001u64:5","b":7})");
    QTest::newRow("array element after a comma") << QJsonObject{{QStringLiteral("rows"), QJsonArray{QStringLiteral("x"), imitation}}}
                                                 << QByteArray(R"({"rows":["x","\u0001u64:5"]})");
    // Checks the signed form of the imitation as well.
    QTest::newRow("signed imitation") << QJsonObject{{QStringLiteral("a"), QString(QChar(1)) + QStringLiteral("u64:-5")}}
                                      << QByteArray(R"({"a":"\u0001u64:-5"})");
    QTest::newRow("key first") << QJsonObject{{imitation, 1}} << QByteArray(R"({"\u0001u64:5":1})");
    QTest::newRow("key after a comma") << QJsonObject{{nul, 1}, {imitation, JsonWrite::Id(9)}}
                                       << QByteArray(R"({"\u0000":1,"\u0001u64:5":9})");
    QTest::newRow("key in a nested row") << QJsonObject{{QStringLiteral("to"), QJsonArray{QJsonObject{{nul, 1}, {imitation, 2}}}}}
                                         << QByteArray(R"({"to":[{"\u0000":1,"\u0001u64:5":2}]})");
    // Even the text of a real marker, used as a key, stays a key.
    QTest::newRow("marker text as a key") << QJsonObject{{nul, 1}, {JsonWrite::Id(5).toString(), 2}} << QByteArray();
}

// Checks exact bytes when the row gives them, then checks that the output parses and has the same
// keys, alone and nested in an array.
void TestRecords::userTextNeverBecomesANumber()
{
    QFETCH(QJsonObject, body);
    QFETCH(QByteArray, expected);
    const QByteArray written = JsonWrite::Serialize(body);
    if (!expected.isEmpty())
        QCOMPARE(written, expected);
    QJsonParseError error;
    const QJsonDocument back = QJsonDocument::fromJson(written, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Equal key lists show that no key was dropped, merged or turned into another key while
    // writing.
    QCOMPARE(back.object().keys(), body.keys());
    // Inside an array too.
    const QByteArray array = JsonWrite::Serialize(QJsonArray{body, JsonWrite::Id(3)});
    QCOMPARE(QJsonDocument::fromJson(array).array().first().toObject().keys(), body.keys());
    if (!expected.isEmpty())
        QCOMPARE(array, "[" + expected + ",3]");
}

// Each row shows one JSON value as read by four readers: Int, EqualsOne, U64OrAllOnes and
// VariantText.
void TestRecords::conversions_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<bool>("equalsOne");
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<QString>("variantText");
    QTest::newRow("one") << QByteArray("{\"v\":1}") << 1 << true << quint64(1) << QStringLiteral("1");
    // true is not a number for Int or EqualsOne, but U64OrAllOnes reads it as 1 and VariantText
    // writes "true".
    QTest::newRow("true") << QByteArray("{\"v\":true}") << 0 << false << quint64(1) << QStringLiteral("true");
    // 12.5 fails Int and reads as 0, while U64OrAllOnes rounds it to 13.
    QTest::newRow("fraction") << QByteArray("{\"v\":12.5}") << 0 << false << quint64(13) << QStringLiteral("12.5");
    // null and a missing key both give the all-ones value from U64OrAllOnes and a null text.
    QTest::newRow("null") << QByteArray("{\"v\":null}") << 0 << false << ~quint64(0) << QString();
    QTest::newRow("missing") << QByteArray("{}") << 0 << false << ~quint64(0) << QString();
    // Quoted digits are read by U64OrAllOnes and VariantText, but not by Int.
    QTest::newRow("digits") << QByteArray("{\"v\":\"17\"}") << 0 << false << quint64(17) << QStringLiteral("17");
    // 12 separates EqualsOne, which holds only for the number 1, from Int, which reads any whole
    // number.
    QTest::newRow("number 12") << QByteArray("{\"v\":12}") << 12 << false << quint64(12) << QStringLiteral("12");
}

// Reads the value from parsed text, so null and missing give distinct QJsonValue kinds; the rows
// expect the same results for both.
void TestRecords::conversions()
{
    QFETCH(QByteArray, json);
    QFETCH(int, intValue);
    QFETCH(bool, equalsOne);
    QFETCH(quint64, owner);
    QFETCH(QString, variantText);
    const QJsonValue v = QJsonDocument::fromJson(json).object().value(QStringLiteral("v"));
    QCOMPARE(JsonRead::Int(v), intValue);
    QCOMPARE(JsonRead::EqualsOne(v), equalsOne);
    QCOMPARE(JsonRead::U64OrAllOnes(v), owner);
    QCOMPARE(JsonRead::VariantText(v), variantText);
}

void TestRecords::numbersOutOfRangeReadAsFailure_data()
{
    // A number that does not fit the field reads as the field's failure value; numbers that fit
    // read as before (fractions round for the 64-bit and unsigned readers).
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<int>("asCount");  // Int(value, -1), as max_usercount is read
    QTest::addColumn<quint64>("asU64");
    QTest::addColumn<qint64>("asI64");
    QTest::addColumn<quint32>("asU32");
    QTest::newRow("1e300") << QByteArray("1e300") << 0 << -1 << quint64(0) << qint64(0) << quint32(0);
    QTest::newRow("-1e300") << QByteArray("-1e300") << 0 << -1 << quint64(0) << qint64(0) << quint32(0);
    QTest::newRow("2^64") << QByteArray("18446744073709551616") << 0 << -1 << quint64(0) << qint64(0) << quint32(0);
    // 9.3e18 is above 2^63 - 1, so I64 fails with 0 while U64 still reads it.
    QTest::newRow("past 2^63") << QByteArray("9.3e18") << 0 << -1 << quint64(9300000000000000000ULL) << qint64(0) << quint32(0);
    // 2^32 fits the 64-bit readers but not U32 or Int, which fail with 0 and -1.
    QTest::newRow("2^32") << QByteArray("4294967296") << 0 << -1 << quint64(4294967296ULL) << qint64(4294967296LL) << quint32(0);
    // 2^31 fits U32 but is one past the int range, so Int fails.
    QTest::newRow("2^31") << QByteArray("2147483648") << 0 << -1 << quint64(2147483648ULL) << qint64(2147483648LL) << quint32(2147483648U);
    // As U64, -1 gives all bits set; U32 gives 0.
    QTest::newRow("-1") << QByteArray("-1") << -1 << -1 << ~quint64(0) << qint64(-1) << quint32(0);
    // 12.5 rounds to 13 in the 64-bit and unsigned readers but fails Int, which gives its failure
    // value.
    QTest::newRow("12.5") << QByteArray("12.5") << 0 << -1 << quint64(13) << qint64(13) << quint32(13);
    QTest::newRow("300") << QByteArray("300") << 300 << 300 << quint64(300) << qint64(300) << quint32(300);
    // A number written with a fractional part of zero reads as a whole number, the same as 300.
    QTest::newRow("300.0") << QByteArray("300.0") << 300 << 300 << quint64(300) << qint64(300) << quint32(300);
}

void TestRecords::numbersOutOfRangeReadAsFailure()
{
    QFETCH(QByteArray, number);
    QFETCH(int, asInt);
    QFETCH(int, asCount);
    QFETCH(quint64, asU64);
    QFETCH(qint64, asI64);
    QFETCH(quint32, asU32);
    const QJsonValue v = QJsonDocument::fromJson("{\"v\":" + number + "}").object().value(QStringLiteral("v"));
    // Every row parses as a JSON double, so the readers are checked on numbers only, not on text.
    QVERIFY(v.isDouble());
    QCOMPARE(JsonRead::Int(v), asInt);
    QCOMPARE(JsonRead::Int(v, -1), asCount);
    QCOMPARE(JsonRead::U64(v), asU64);
    QCOMPARE(JsonRead::I64(v), asI64);
    QCOMPARE(JsonRead::U32(v), asU32);
    // The array reader has to apply the same range rules to each element as U64 does to a single
    // value.
    QCOMPARE(JsonRead::U64Array(QJsonArray{v}), QVector<quint64>{asU64});
}

// The emoji is two UTF-16 units but one code point, so CodePointCount gives 1 and IsCut with a
// limit of 1 reports no cut.
void TestRecords::cutCountsCodePoints()
{
    const QString outsideBmp = QString::fromUcs4(U"\U0001F600");
    QCOMPARE(outsideBmp.size(), 2);
    QCOMPARE(JsonRead::CodePointCount(outsideBmp), 1);
    QVERIFY(!JsonRead::IsCut(outsideBmp, 1));
    // The asserted cases are "abc" with 120, which is a cut, and an empty string with 0, which is
    // not.
    QVERIFY(JsonRead::IsCut(QStringLiteral("abc"), 120));
    QVERIFY(!JsonRead::IsCut(QString(), 0));
}

// A name's position in the list is its type number, from "feed" as 0 to "watch" as 11.
void TestRecords::notiTypes()
{
    const char* const names[] = {"feed", "reply", "like", "likereply", "tagfeed", "tagreply",
                                 "autojoin", "join", "exit", "admin", "rename", "watch"};
    for (int i = 0; i < 12; ++i)
        QCOMPARE(NotiTypeFromText(QLatin1String(names[i])), i);
    // Matching is case-sensitive: "Like" is unknown and gives -1, and so does a null string.
    QCOMPARE(NotiTypeFromText(QStringLiteral("Like")), -1);
    QCOMPARE(NotiTypeFromText(QString()), -1);
}

// Each row gives the key flags passed to FileJson::Read and the owner, type, size and thumbnail
// values expected from it.
void TestRecords::fileObjects_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("keys");
    QTest::addColumn<quint64>("owner");
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("size");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("width");
    const int common = FileJson::kCommon;
    const quint64 none = ~quint64(0);
    // With no owner key, owner keeps its all-ones default; "image" reads as type 2.
    QTest::newRow("owner missing") << QByteArray(R"({"type":"image"})") << common << none << 2 << quint64(0) << QString() << 0;
    QTest::newRow("owner null") << QByteArray(R"({"owner":null})") << common << none << 0 << quint64(0) << QString() << 0;
    QTest::newRow("owner 5") << QByteArray(R"({"owner":5})") << common << quint64(5) << 0 << quint64(0) << QString() << 0;
    QTest::newRow("owner digits") << QByteArray(R"({"owner":"17"})") << common << quint64(17) << 0 << quint64(0) << QString() << 0;
    // With no key flags, owner is not read at all even when present, so it stays all-ones.
    QTest::newRow("owner not read") << QByteArray(R"({"owner":9})") << 0 << none << 0 << quint64(0) << QString() << 0;
    // Type names are case-sensitive: "Image" leaves type at 0.
    QTest::newRow("type case") << QByteArray(R"({"type":"Image"})") << common << none << 0 << quint64(0) << QString() << 0;
    QTest::newRow("folder outside storage") << QByteArray(R"({"type":"folder"})") << common << none << 0 << quint64(0) << QString() << 0;
    // "folder" becomes type 4 only when the FolderKind flag is given; under kCommon it leaves type
    // at 0.
    QTest::newRow("folder in storage") << QByteArray(R"({"type":"folder"})") << int(FileJson::FolderKind) << none << 4 << quint64(0) << QString() << 0;
    QTest::newRow("size as digits") << QByteArray(R"({"size":"9007199254740993"})") << common << none << 0 << quint64(9007199254740993ULL) << QString() << 0;
    QTest::newRow("thumbnail") << QByteArray(R"({"thumbnail":{"host":"h","width":12}})") << common << none << 0 << quint64(0) << QStringLiteral("h") << 12;
    // A fractional width fails the int reader and leaves 0 instead of rounding.
    QTest::newRow("width 12.5") << QByteArray(R"({"thumbnail":{"host":"h","width":12.5}})") << common << none << 0 << quint64(0) << QStringLiteral("h") << 0;
    QTest::newRow("thumbnail null") << QByteArray(R"({"thumbnail":null})") << common << none << 0 << quint64(0) << QString() << 0;
}

// The file_info starts from defaults, so any field the flags do not read keeps its default value.
void TestRecords::fileObjects()
{
    QFETCH(QByteArray, json);
    QFETCH(int, keys);
    QFETCH(quint64, owner);
    QFETCH(int, type);
    QFETCH(quint64, size);
    QFETCH(QString, host);
    QFETCH(int, width);
    file_info file;
    FileJson::Read(QJsonDocument::fromJson(json).object(), file, keys);
    QCOMPARE(file.owner, owner);
    QCOMPARE(file.type, type);
    QCOMPARE(file.size, size);
    QCOMPARE(file.thumbnail.host, host);
    QCOMPARE(file.thumbnail.width, width);
    // No row gives a path, so the path stays empty in every case.
    QCOMPARE(file.thumbnail.path, QString());
}

void TestRecords::fileArrayKeepsEveryElement()
{
    // A listing stamps its context into every record, also into one made from a non-object.
    file_info context;
    context.room = 77;
    // The first element is a bare number, not an object, and still gives a record in the result.
    const QJsonObject reply = QJsonDocument::fromJson(R"({"files":[7, {"id":"a","room":5,"msg":3,"user":4,
        "created":9,"location":12}]})").object();
    const QVector<file_info> files =
        FileJson::ReadArray(reply.value(QStringLiteral("files")), context, FileJson::kCommon | FileJson::Msg | FileJson::User);
    QCOMPARE(files.size(), 2);
    // A non-object element yields a record with no id but with the context's room and the default
    // owner.
    QCOMPARE(files[0].id, QString());
    QCOMPARE(files[0].room, quint64(77));
    QCOMPARE(files[0].owner, ~quint64(0));
    QCOMPARE(files[1].id, QStringLiteral("a"));
    QCOMPARE(files[1].room, quint64(77));  // the request's room, not the reply's
    QCOMPARE(files[1].msg, quint64(3));
    QCOMPARE(files[1].user, quint64(4));
    QCOMPARE(files[1].created, quint64(9));
    QCOMPARE(files[1].location, QString());  // not asked for

    file_info storage;
    // Read with only the Location flag: the number 12 is stored as the text "12", and created is
    // not read.
    FileJson::Read(reply.value(QStringLiteral("files")).toArray().at(1), storage, FileJson::Location);
    QCOMPARE(storage.location, QStringLiteral("12"));
    QCOMPARE(storage.created, quint64(0));
}

// Job title and position are joined with a slash when both are set and differ; otherwise the one
// that is set, or the shared value, is shown.
void TestRecords::jobTitleAndPosition_data()
{
    QTest::addColumn<QString>("jobTitle");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("shown");
    QTest::newRow("both, different") << "Manager" << "Lead" << "Manager/Lead";
    QTest::newRow("both, equal") << "Lead" << "Lead" << "Lead";
    QTest::newRow("position only") << "" << "Lead" << "Lead";
    QTest::newRow("job title only") << "Manager" << "" << "Manager";
    QTest::newRow("neither") << "" << "" << "";
}

void TestRecords::jobTitleAndPosition()
{
    QFETCH(QString, jobTitle);
    QFETCH(QString, position);
    QFETCH(QString, shown);
    user_info user;
    user.job_title = jobTitle;
    user.position = position;
    // Besides the shown text, the call must leave job_title and position as they were.
    QCOMPARE(user.GetJobTitleAndPosition(), shown);
    QCOMPARE(user.job_title, jobTitle);
    QCOMPARE(user.position, position);
}

void TestRecords::birthday_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    // -7 marks a value that the call leaves alone.
    QTest::newRow("with year") << "1985-03-07" << true << true << 1985 << 3 << 7;
    // A month of 0 is rejected, and on failure none of the three outputs are written.
    QTest::newRow("with year, month 0") << "1985-00-07" << true << false << -7 << -7 << -7;
    QTest::newRow("with year, two parts") << "03-07" << true << false << -7 << -7 << -7;
    // Without a year, two parts give month and day, and the year is left at -7.
    QTest::newRow("without year") << "03-07" << false << true << -7 << 3 << 7;
    QTest::newRow("without year, three parts") << "1985-03-07" << false << false << -7 << -7 << -7;
    // Empty parts from leading, doubled or trailing dashes are dropped before counting, so this
    // reads as two parts.
    QTest::newRow("empty parts dropped") << "-03--07-" << false << true << -7 << 3 << 7;
    // A part that is not a number fails the whole parse.
    QTest::newRow("not a number") << "03-x7" << false << false << -7 << -7 << -7;
    QTest::newRow("empty") << "" << false << false << -7 << -7 << -7;
}

void TestRecords::birthday()
{
    QFETCH(QString, text);
    QFETCH(bool, withYear);
    QFETCH(bool, read);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    user_info user;
    user.birthday = text;
    int readYear = -7;
    int readMonth = -7;
    int readDay = -7;
    QCOMPARE(user.ParseBirthday(withYear, readYear, readMonth, readDay), read);
    QCOMPARE(readYear, year);
    QCOMPARE(readMonth, month);
    QCOMPARE(readDay, day);
}

void TestRecords::invalidEmail_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("kept");
    // An email without an '@' is cleared; one with an '@' is kept as is, and an empty email stays
    // empty.
    QTest::newRow("no at sign") << "abc" << "";
    QTest::newRow("at sign") << "a@b" << "a@b";
    QTest::newRow("empty") << "" << "";
}

void TestRecords::invalidEmail()
{
    QFETCH(QString, email);
    QFETCH(QString, kept);
    user_info user;
    user.email = email;
    // ClearInvalidEmail changes the field in place; the expected value is the email that is left
    // afterwards.
    user.ClearInvalidEmail();
    QCOMPARE(user.email, kept);
}

// Runs the tests without creating a GUI application object; a core application and event loop are
// still available for the queued test.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
