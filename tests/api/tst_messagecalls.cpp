// Message calls (messages, the sending queue, extras and rooms) against the local service over
// loopback HTTPS: request shapes byte for byte, reply mapping, the sending queue's order and
// failures, and the service's own answers from its sample data.

#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

#include <functional>

using Role = LocalService::Role;
using Answer = LocalService::ScriptedAnswer;
using Response = LocalService::Response;

Q_DECLARE_METATYPE(LocalService::Response::Mode)

namespace {

// Copies of the result records that reach a callback, and what the test wants done inside it.
template <class Ret>
struct Outcome
{
    QVector<Ret> records;
    std::function<void(const Ret&)> inside;

    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<Outcome*>(context);
        const Ret& ret = *static_cast<Ret*>(result);
        self->records.append(ret);
        if (self->inside)
            self->inside(ret);
    }
    int Count() const { return records.size(); }
    const Ret& Last() const { return records.last(); }
};

// JSON written with single quotes, for readability.
QByteArray J(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

server_info Server(const LocalService& service, Role role)
{
    server_info info;
    info.host = service.Host(role);
    info.scheme = 2;
    return info;
}

post_message_Arg Message(quint64 room, const QString& content, quint64 localTime = 0)
{
    post_message_Arg arg;
    arg.room = room;
    arg.content = content;
    arg.local_time = localTime;
    return arg;
}

using PostOutcome = Outcome<post_message_Ret>;

}  // namespace

class TestMessageCalls : public QObject
{
    Q_OBJECT

private:
    LocalService service_;

    QVector<LocalService::RecordedRequest> Edge() const { return service_.Requests(Role::Edge); }

    // Signs in as a user of the sample organisation (103 belongs to rooms 501 and 502).
    void SignIn(quint64 user)
    {
        const ServiceState::Token token = service_.State().IssueToken(user);
        Holvikapi::SetTokenType(token.tokenType);
        Holvikapi::SetAccessToken(token.accessToken);
    }

    void HoldPosts(const QByteArray& answer, int times)
    {
        Answer hold(Response::Text(answer, 200, "application/json"));
        hold.mode = Response::Hold;
        hold.times = times;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v1/message/.*"), hold);
    }

    // Releases held answers once `count` requests are held (recorded is not yet held).
    void ReleaseWhenHeld(int count)
    {
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() >= count; }, 5000));
        service_.ReleaseHeld();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(service_.Start({}), qPrintable(service_.ErrorString()));
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        Holvikapi::SetServerInfo(Server(service_, Role::Auth), Server(service_, Role::Edge),
                                 Server(service_, Role::Event), Server(service_, Role::File));
        Holvikapi::SetDispatcherInfo(api_version_v1, service_.Host(Role::Dispatcher));
    }

    void init()
    {
        // Each function starts from the sample data.
        service_.ReleaseHeld();
        service_.Stop();
        QVERIFY2(service_.Start({}), qPrintable(service_.ErrorString()));
        QVERIFY(Holvikapi::SetExtraCaFile(service_.CaCertificatePath()));
        Holvikapi::SetServerInfo(Server(service_, Role::Auth), Server(service_, Role::Edge),
                                 Server(service_, Role::Event), Server(service_, Role::File));
        SignIn(103);
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void cleanup()
    {
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void cleanupTestCase() { service_.Stop(); }

    // ---- the call pattern

    void notIssuedWithoutToken()
    {
        Holvikapi::SetAccessToken(QString());
        Holvikapi api;
        Outcome<get_room_Ret> room;
        get_room_Arg arg;
        arg.room = 502;
        QVERIFY(!api.get_room(arg, &room, &Outcome<get_room_Ret>::Callback));
        PostOutcome posted;
        QVERIFY(!api.post_message(Message(502, QStringLiteral("x")), &posted, &PostOutcome::Callback));
        QTest::qWait(200);
        QCOMPARE(room.Count() + posted.Count(), 0);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void argumentTests()
    {
        Holvikapi api;
        Outcome<common_Ret> none;
        const ApiCallback callback = &Outcome<common_Ret>::Callback;
        QVERIFY(!api.get_room(get_room_Arg(), &none, callback));
        delete_message_Arg noRoom;
        noRoom.msg = 5;
        QVERIFY(!api.delete_message(noRoom, &none, callback));
        post_room_Arg noUsers;
        noUsers.team = 1;
        QVERIFY(!api.post_room(noUsers, &none, callback));
        post_room_Arg noTeam;
        noTeam.users = {7};
        QVERIFY(!api.post_room(noTeam, &none, callback));
        QVERIFY(!api.post_room_join(post_room_join_Arg(), &none, callback));
        QVERIFY(!api.put_room(put_room_Arg(), &none, callback));
        // A message whose end nobody could hear of is refused and not queued.
        QVERIFY(!api.post_message(Message(502, QStringLiteral("x")), nullptr, callback));
        QVERIFY(!api.post_message(Message(502, QStringLiteral("x")), &none, nullptr));
        QTest::qWait(200);
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
    }

    void getRoomFromService()
    {
        Holvikapi api;
        Outcome<get_room_Ret> outcome;
        get_room_Arg arg;
        arg.room = 502;
        QVERIFY(api.get_room(arg, &outcome, &Outcome<get_room_Ret>::Callback));
        QTRY_COMPARE(outcome.Count(), 1);
        const get_room_Ret& ret = outcome.Last();
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.arg.request_count, 1);
        QCOMPARE(ret.arg.request_url, QStringLiteral("https://%1/v1/room/502").arg(service_.Host(Role::Edge)));
        QCOMPARE(Edge().size(), 1);
        QCOMPARE(Edge()[0].method, QByteArray("GET"));
        QCOMPARE(Edge()[0].target, QByteArray("/v1/room/502"));
        QVERIFY(Edge()[0].body.isEmpty());

        const room_info& room = ret.room;
        QCOMPARE(room.room, quint64(502));
        QCOMPARE(room.team, quint64(1));
        QCOMPARE(room.roomtype, 1);
        QCOMPARE(room.alert, 1);
        QCOMPARE(room.users, QVector<quint64>({101, 103}));
        // The last message carries the shared file.
        QCOMPARE(room.msg, quint64(9006));
        QCOMPARE(room.msgtype, 2);
        QCOMPARE(room.file.id, QStringLiteral("f-0001"));
        QCOMPARE(room.file.name, QStringLiteral("release-plan.txt"));
        QCOMPARE(room.file.owner, quint64(103));
        QCOMPARE(room.file.msg, quint64(9006));
        QCOMPARE(room.file.room, quint64(502));
        QVERIFY(!room.cut);
    }

    void roomObjectMapping()
    {
        // The room id is the requested one; "state" missing gives 0; ids keep 64 bits.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v1/room/12"),
                        Answer(Response::Text(J("{'room':99,'team':'5','len':120,'content':'abc','newmsg':"
                                                "9007199254740993,'users':[3,'4',null],'file':{}}"),
                                              200, "application/json")));
        Holvikapi api;
        Outcome<get_room_Ret> outcome;
        get_room_Arg arg;
        arg.room = 12;
        QVERIFY(api.get_room(arg, &outcome, &Outcome<get_room_Ret>::Callback));
        QTRY_COMPARE(outcome.Count(), 1);
        const room_info& room = outcome.Last().room;
        QCOMPARE(room.room, quint64(12));
        QCOMPARE(room.team, quint64(5));
        QCOMPARE(room.state, 0);
        QVERIFY(room.cut);
        QCOMPARE(room.newmsg, quint64(9007199254740993ULL));
        QCOMPARE(room.users, QVector<quint64>({3, 4, 0}));
        QCOMPARE(room.file.owner, kAllOnesId);
        QCOMPARE(room.file.msg, quint64(0));
    }

    // ---- messages

    void getMessagesShapeAndOrder_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QVector<quint64>>("order");
        QTest::newRow("newer: sorted") << 2 << QByteArray("/v1/messages/12/20/2/100?all=1")
                                       << QVector<quint64>{10, 20, 30};
        QTest::newRow("older: as sent") << 1 << QByteArray("/v1/messages/12/20/1/100?all=1")
                                        << QVector<quint64>{30, 10, 20};
    }

    void getMessagesShapeAndOrder()
    {
        QFETCH(int, direction);
        QFETCH(QByteArray, target);
        QFETCH(QVector<quint64>, order);
        // 30: shortened by the service; 10: one character outside the basic plane, "len" 1;
        // 20: unknown kind 9 with a file without owner.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v1/messages/.*"),
                        Answer(Response::Text(QByteArray("{\"msgs\":[") +
                                                  J("{'msg':30,'user':7,'type':1,'len':500,'content':'short'},") +
                                                  "{\"msg\":10,\"type\":1,\"len\":1,\"content\":\"\xF0\x9F\x8E\x89\"}," +
                                                  J("{'msg':20,'type':9,'len':0,'content':'','users':[4,'5'],"
                                                    "'file':{'id':'f','type':'image','name':'a.png','size':'7'}}]}"),
                                              200, "application/json")));
        Holvikapi api;
        Outcome<get_messages_Ret> outcome;
        get_messages_Arg arg;
        arg.room = 12;
        arg.limit = 20;
        arg.direction = direction;
        arg.base = 100;
        arg.all = 1;
        arg.team = 3;
        QVERIFY(api.get_messages(arg, &outcome, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(outcome.Count(), 1);
        QCOMPARE(Edge().size(), 1);
        QCOMPARE(Edge()[0].target, target);

        const QVector<msg_info>& msgs = outcome.Last().msgs;
        QVector<quint64> ids;
        for (const msg_info& msg : msgs) {
            ids << msg.msg;
            QCOMPARE(msg.team, quint64(3));
            QCOMPARE(msg.room, quint64(12));
            if (msg.msg == 30)
                QVERIFY(msg.cut);
            if (msg.msg == 10)
                QVERIFY(!msg.cut);
            if (msg.msg == 20) {
                QCOMPARE(msg.type, 1);
                QCOMPARE(msg.users, QVector<quint64>({4, 5}));
                QCOMPARE(msg.file.owner, kAllOnesId);
                QCOMPARE(msg.file.type, 2);
                QCOMPARE(msg.file.size, quint64(7));
                QCOMPARE(msg.file.msg, quint64(20));
                QCOMPARE(msg.file.room, quint64(12));
            }
        }
        QCOMPARE(ids, order);
    }

    void requestTargets_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("messages newest, no all") << 0 << QByteArray("GET") << QByteArray("/v1/messages/501/20/0/0")
                                                 << QByteArray() << QByteArray();
        QTest::newRow("one message") << 1 << QByteArray("GET") << QByteArray("/v1/message/501/9001") << QByteArray()
                                     << QByteArray();
        QTest::newRow("count") << 2 << QByteArray("GET") << QByteArray("/v1/messages/count/501/9001") << QByteArray()
                               << QByteArray();
        QTest::newRow("status read") << 3 << QByteArray("GET") << QByteArray("/v1/messages/status/501/1")
                                     << QByteArray() << QByteArray();
        QTest::newRow("status unread") << 4 << QByteArray("GET") << QByteArray("/v1/messages/status/501/0")
                                       << QByteArray() << QByteArray();
        QTest::newRow("delete, no mode") << 5 << QByteArray("DELETE") << QByteArray("/v1/message/501/9002")
                                         << QByteArray() << QByteArray();
        QTest::newRow("delete, mode 1") << 6 << QByteArray("DELETE") << QByteArray("/v1/message/501/9002/1")
                                        << QByteArray() << QByteArray();
        QTest::newRow("bot init") << 7 << QByteArray("POST") << QByteArray("/v1/message/bot/init/501/112")
                                  << QByteArray() << QByteArray("application/json");
        QTest::newRow("search, keyword encoded") << 8 << QByteArray("GET")
                                                 << QByteArray("/v1/message/search/1/20/0/a%20b%2F..%3F%26?room=5")
                                                 << QByteArray() << QByteArray();
        QTest::newRow("search, all filters") << 9 << QByteArray("GET")
                                             << QByteArray("/v1/message/search/1/20/9/%ED%95%9C?type=active&room=5&user=7")
                                             << QByteArray() << QByteArray();
        QTest::newRow("rooms") << 10 << QByteArray("GET") << QByteArray("/v1/rooms") << QByteArray() << QByteArray();
        QTest::newRow("rooms of team 5, all") << 11 << QByteArray("GET") << QByteArray("/v1/rooms/5?type=all")
                                              << QByteArray() << QByteArray();
        QTest::newRow("new room") << 12 << QByteArray("POST") << QByteArray("/v1/room/1") << J("{'users':['7','9']}")
                                  << QByteArray("application/json");
        QTest::newRow("new named room, big id") << 13 << QByteArray("POST") << QByteArray("/v1/room/1")
                                                << J("{'name':'Plan','users':['9007199254740993','7']}")
                                                << QByteArray("application/json");
        QTest::newRow("join") << 14 << QByteArray("POST") << QByteArray("/v1/room/join/501") << J("{'users':['107']}")
                              << QByteArray("application/json");
        QTest::newRow("put, nothing") << 15 << QByteArray("PUT") << QByteArray("/v1/room/501") << QByteArray()
                                      << QByteArray();
        QTest::newRow("put, empty name") << 16 << QByteArray("PUT") << QByteArray("/v1/room/501") << J("{'name':''}")
                                         << QByteArray();
        QTest::newRow("put, name and alert") << 17 << QByteArray("PUT") << QByteArray("/v1/room/501")
                                             << J("{'alert':0,'name':'Eng'}") << QByteArray();
        QTest::newRow("delete room, path") << 18 << QByteArray("DELETE") << QByteArray("/v1/room/12/a%20b/1")
                                           << QByteArray() << QByteArray();
        QTest::newRow("delete room, query") << 19 << QByteArray("DELETE")
                                            << QByteArray("/v1/room/12?name=a%20b&delete=1") << QByteArray()
                                            << QByteArray();
        QTest::newRow("delete room, path, no name") << 20 << QByteArray("DELETE") << QByteArray("/v1/room/12/1")
                                                    << QByteArray() << QByteArray();
        QTest::newRow("delete room, query, nothing") << 21 << QByteArray("DELETE") << QByteArray("/v1/room/12")
                                                     << QByteArray() << QByteArray();
        QTest::newRow("delete room, name cannot change the path")
            << 22 << QByteArray("DELETE") << QByteArray("/v1/room/12/..%2Fx%3Fdelete%3D1") << QByteArray()
            << QByteArray();
    }

    void requestTargets()
    {
        QFETCH(int, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        Holvikapi api;
        Outcome<common_Ret> outcome;
        const ApiCallback cb = &Outcome<common_Ret>::Callback;
        bool issued = false;
        switch (call) {
        case 0: {
            get_messages_Arg arg;
            arg.room = 501;
            arg.limit = 20;
            arg.direction = 0;
            issued = api.get_messages(arg, &outcome, cb);
            break;
        }
        case 1: {
            get_message_Arg arg;
            arg.room = 501;
            arg.msg = 9001;
            issued = api.get_message(arg, &outcome, cb);
            break;
        }
        case 2: {
            get_messages_count_Arg arg;
            arg.room = 501;
            arg.msg = 9001;
            issued = api.get_messages_count(arg, &outcome, cb);
            break;
        }
        case 3:
        case 4: {
            get_messages_status_Arg arg;
            arg.room = 501;
            arg.mode = call == 3;
            issued = api.get_messages_status(arg, &outcome, cb);
            break;
        }
        case 5:
        case 6: {
            delete_message_Arg arg;
            arg.room = 501;
            arg.msg = 9002;
            arg.kind = call == 6 ? 1 : -1;
            issued = api.delete_message(arg, &outcome, cb);
            break;
        }
        case 7: {
            post_message_bot_init_Arg arg;
            arg.room = 501;
            arg.user = 112;
            issued = api.post_message_bot_init(arg, &outcome, cb);
            break;
        }
        case 8:
        case 9: {
            get_message_search_Arg arg;
            arg.team = 1;
            arg.limit = 20;
            arg.query = call == 8 ? QStringLiteral("a b/..?&") : QString::fromUtf8("\xED\x95\x9C");
            arg.room = 5;
            if (call == 9) {
                arg.base = 9;
                arg.type = 0;
                arg.user = 7;
            }
            issued = api.get_message_search(arg, &outcome, cb);
            break;
        }
        case 10:
        case 11: {
            get_rooms_Arg arg;
            if (call == 11) {
                arg.team = 5;
                arg.type = 2;
            }
            issued = api.get_rooms(arg, &outcome, cb);
            break;
        }
        case 12:
        case 13: {
            post_room_Arg arg;
            arg.team = 1;
            arg.users = call == 12 ? QVector<quint64>{7, 9} : QVector<quint64>{9007199254740993ULL, 7};
            if (call == 13)
                arg.name = QStringLiteral("Plan");
            arg.message = QStringLiteral("not sent");
            issued = api.post_room(arg, &outcome, cb);
            break;
        }
        case 14: {
            post_room_join_Arg arg;
            arg.room = 501;
            arg.users = {107};
            arg.ctx_users = {1, 2};
            issued = api.post_room_join(arg, &outcome, cb);
            break;
        }
        case 15:
        case 16:
        case 17: {
            put_room_Arg arg;
            arg.room = 501;
            if (call == 16)
                arg.name = QLatin1String("");
            if (call == 17) {
                arg.name = QStringLiteral("Eng");
                arg.alert = 0;
            }
            issued = api.put_room(arg, &outcome, cb);
            break;
        }
        default: {
            delete_room_Arg arg;
            arg.room = 12;
            arg.name = call == 18 || call == 19 ? QStringLiteral("a b") : QString();
            if (call == 22)
                arg.name = QStringLiteral("../x?delete=1");
            arg.delete_flag = call == 21 || call == 22 ? 0 : 1;
            arg.use_query = call == 19 || call == 21;
            issued = api.delete_room(arg, &outcome, cb);
            break;
        }
        }
        QVERIFY(issued);
        QTRY_COMPARE(outcome.Count(), 1);
        QCOMPARE(Edge().size(), 1);
        const LocalService::RecordedRequest request = Edge()[0];
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.Header("Content-Type"), contentType);
        QVERIFY(request.Header("Authorization").startsWith("bearer "));
    }

    // ---- the sending queue

    void queueSendsOneAfterAnother()
    {
        Holvikapi api;
        PostOutcome outcome;
        QVector<int> seenBySevice;  // POSTs the service had when each callback ran
        outcome.inside = [&](const post_message_Ret&) { seenBySevice << service_.RequestCount(Role::Edge); };
        HoldPosts(J("{'msg':1}"), 1);  // the first waits until released

        post_message_Arg file = Message(501, QStringLiteral("f-0001"), 2);
        file.type = 2;
        post_message_Arg tagged = Message(501, QStringLiteral("see this"), 3);
        tagged.tagfeeds = {9007199254740993ULL};
        QVERIFY(api.post_message(Message(501, QStringLiteral("first"), 1), &outcome, &PostOutcome::Callback));
        QVERIFY(api.post_message(file, &outcome, &PostOutcome::Callback));
        QVERIFY(api.post_message(tagged, &outcome, &PostOutcome::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        QTest::qWait(300);
        QCOMPARE(service_.RequestCount(Role::Edge), 1);  // the others wait for the first's answer
        ReleaseWhenHeld(1);

        QTRY_COMPARE(outcome.Count(), 3);
        QCOMPARE(seenBySevice, QVector<int>({1, 2, 3}));
        const auto requests = Edge();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].target, QByteArray("/v1/message/501"));
        QCOMPARE(requests[0].body, J("{'content':'first','tagfeeds':[]}"));
        QCOMPARE(requests[0].Header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[1].target, QByteArray("/v1/message/501/2"));
        QCOMPARE(requests[2].body, J("{'content':'see this','tagfeeds':[9007199254740993]}"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(outcome.records[i].http_result, 0);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
            QCOMPARE(outcome.records[i].arg.context, static_cast<void*>(&outcome));
        }
        QCOMPARE(outcome.records[0].msg, quint64(1));  // the scripted answer
        QVERIFY(outcome.records[1].msg > 9007);        // the service's own ids
        QVERIFY(outcome.records[2].msg > outcome.records[1].msg);
    }

    void postFromCallback_data()
    {
        QTest::addColumn<int>("queued");  // messages posted before the first answer
        QTest::newRow("queue empty in the callback") << 1;
        QTest::newRow("others waiting") << 2;
    }

    void postFromCallback()
    {
        // A message posted from a callback is sent exactly once and in its turn.
        QFETCH(int, queued);
        Holvikapi api;
        PostOutcome outcome;
        bool posted = false;
        outcome.inside = [&](const post_message_Ret&) {
            if (!posted) {
                posted = true;
                QVERIFY(api.post_message(Message(501, QStringLiteral("from callback"), 99), &outcome,
                                         &PostOutcome::Callback));
            }
        };
        for (int i = 0; i < queued; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &PostOutcome::Callback));
        QTRY_COMPARE(outcome.Count(), queued + 1);
        QTest::qWait(300);
        QCOMPARE(outcome.Count(), queued + 1);
        const auto requests = Edge();
        QCOMPARE(requests.size(), queued + 1);
        QCOMPARE(requests.last().body, J("{'content':'from callback','tagfeeds':[]}"));
        QCOMPARE(outcome.records.last().arg.local_time, quint64(99));
        for (const post_message_Ret& ret : outcome.records)
            QCOMPARE(ret.http_result, 0);
    }

    void queueFailsTogetherOnTimeouts()
    {
        ApiReply::SetTimeoutsForTest(300, 0);
        HoldPosts(J("{'msg':1}"), 2);  // the first attempt and its re-issue are never answered
        Holvikapi api;
        PostOutcome outcome;
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &PostOutcome::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.Count(), 3, 5000);
        QCOMPARE(service_.RequestCount(Role::Edge), 2);  // the first message and its one re-issue
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(outcome.records[i].http_result, 11);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
            QCOMPARE(outcome.records[i].msg, quint64(0));
        }
        QVERIFY(outcome.records[0].timed_out);  // the failed head keeps what happened to it
        QCOMPARE(outcome.records[0].arg.request_count, 2);
        QVERIFY(!outcome.records[1].timed_out);
        QCOMPARE(outcome.records[1].arg.content, QStringLiteral("m2"));

        // The queue is empty: a fourth message goes out at once.
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
        QVERIFY(api.post_message(Message(501, QStringLiteral("m4"), 4), &outcome, &PostOutcome::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 3, 5000));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
        QCOMPARE(outcome.Last().arg.local_time, quint64(4));
    }

    void clearInFailureCallbackSilencesTheQueue()
    {
        // Clear() drops queued messages without a callback, also when it is called from the
        // failure callback of the message in flight.
        ApiReply::SetTimeoutsForTest(300, 0);
        HoldPosts(J("{'msg':1}"), 2);
        Holvikapi api;
        PostOutcome outcome;
        outcome.inside = [&](const post_message_Ret&) { api.Clear(); };
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &PostOutcome::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.Count(), 1, 5000);
        QTest::qWait(300);
        QCOMPARE(outcome.Count(), 1);
        QCOMPARE(outcome.records[0].http_result, 11);
        QCOMPARE(outcome.records[0].arg.local_time, quint64(1));
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    void queueHeadThatCannotStart()
    {
        // The token is cleared while the first message is in flight: the next head cannot be
        // issued, so it and the one behind it fail through their callbacks instead of waiting.
        HoldPosts(J("{'msg':1}"), 1);
        Holvikapi api;
        PostOutcome outcome;
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &PostOutcome::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        const QString token = Holvikapi::GetAccessToken();
        Holvikapi::SetAccessToken(QString());
        ReleaseWhenHeld(1);
        QTRY_COMPARE(outcome.Count(), 3);
        QCOMPARE(outcome.records[0].http_result, 0);
        QCOMPARE(outcome.records[1].http_result, 401);
        QCOMPARE(outcome.records[2].http_result, 401);
        QCOMPARE(outcome.records[2].arg.local_time, quint64(3));
        QCOMPARE(service_.RequestCount(Role::Edge), 1);

        Holvikapi::SetAccessToken(token);
        QVERIFY(api.post_message(Message(501, QStringLiteral("again"), 4), &outcome, &PostOutcome::Callback));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
    }

    void networkResetFailsTheQueue()
    {
        HoldPosts(J("{'msg':1}"), 1);
        Holvikapi api;
        PostOutcome outcome;
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &PostOutcome::Callback));
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 5000));
        api.OnNetworkReset();
        QCOMPARE(outcome.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(outcome.records[i].http_result, 20);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
        }
        QVERIFY(api.post_message(Message(501, QStringLiteral("after"), 4), &outcome, &PostOutcome::Callback));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
    }

    void refusedReissueReportsTheFailure()
    {
        // The first attempt times out and the token is gone by then: the re-issue is refused and
        // the callback gets the attempt that failed, for a plain call and for the queue.
        ApiReply::SetTimeoutsForTest(300, 0);
        Answer hold(Response::Json(QJsonObject()));
        hold.mode = Response::Hold;
        service_.Script(Role::Edge, "*", QStringLiteral("/v1/.*"), hold);
        Holvikapi api;
        Outcome<get_rooms_Ret> rooms;
        PostOutcome posted;
        QVERIFY(api.get_rooms(get_rooms_Arg(), &rooms, &Outcome<get_rooms_Ret>::Callback));
        QVERIFY(api.post_message(Message(501, QStringLiteral("a"), 1), &posted, &PostOutcome::Callback));
        QVERIFY(api.post_message(Message(501, QStringLiteral("b"), 2), &posted, &PostOutcome::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 5000));
        Holvikapi::SetAccessToken(QString());
        QTRY_COMPARE_WITH_TIMEOUT(rooms.Count() + posted.Count(), 3, 5000);
        QCOMPARE(rooms.Last().http_result, 11);
        QVERIFY(rooms.Last().timed_out);
        QCOMPARE(rooms.Last().arg.request_count, 1);
        QCOMPARE(posted.records[0].http_result, 11);
        QCOMPARE(posted.records[0].arg.local_time, quint64(1));
        QCOMPARE(posted.records[1].http_result, 11);
        QCOMPARE(posted.records[1].arg.local_time, quint64(2));
        QCOMPARE(service_.RequestCount(Role::Edge), 2);
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void destroyedInsideCallback()
    {
        HoldPosts(J("{'msg':1}"), 1);
        auto* api = new Holvikapi;
        PostOutcome outcome;
        outcome.inside = [&](const post_message_Ret&) {
            delete api;
            api = nullptr;
        };
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api->post_message(Message(501, QStringLiteral("m"), i), &outcome, &PostOutcome::Callback));
        ReleaseWhenHeld(1);
        QTRY_VERIFY(api == nullptr);
        QTest::qWait(300);
        QCOMPARE(outcome.Count(), 1);  // nobody hears of the rest once the owner is gone
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
    }

    // ---- extras

    void extrasSent_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("layout 2 answer") << 2 << "user" << QString()
                                         << J("{'content':'ok','extras':{'2':{'response_id':'R','type':'user'}},"
                                              "'tagfeeds':[]}");
        QTest::newRow("layout 1 answer") << 1 << "user" << QString()
                                         << J("{'content':'ok','extras':[{'response_id':'R','type':'user',"
                                              "'version':1}],'tagfeeds':[]}");
        QTest::newRow("no response id for other kinds") << 2 << "bot" << QString()
                                                        << J("{'content':'ok','extras':{'2':{'type':'bot'}},"
                                                             "'tagfeeds':[]}");
        QTest::newRow("no type: nothing") << 2 << "" << QString() << J("{'content':'ok','tagfeeds':[]}");
        QTest::newRow("text wins: array") << 2 << "user" << QString::fromUtf8(J("[{'version':1,'type':'answer'}]"))
                                          << J("{'content':'ok','extras':[{'type':'answer','version':1}],"
                                               "'tagfeeds':[]}");
        QTest::newRow("text wins: object") << 1 << "user" << QString::fromUtf8(J("{'2':{'type':'bot'}}"))
                                           << J("{'content':'ok','extras':{'2':{'type':'bot'}},'tagfeeds':[]}");
    }

    void extrasSent()
    {
        QFETCH(int, version);
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(QByteArray, body);
        Holvikapi api;
        PostOutcome outcome;
        post_message_Arg arg = Message(501, QStringLiteral("ok"));
        arg.extras.version = version;
        arg.extras.type = type;
        arg.extras.id = QStringLiteral("R");
        arg.extras.json = json;
        QVERIFY(api.post_message(arg, &outcome, &PostOutcome::Callback));
        QTRY_COMPARE(outcome.Count(), 1);
        QCOMPARE(outcome.Last().http_result, 0);
        QCOMPARE(Edge()[0].body, body);
    }

    void extrasReadFromMixedArray()
    {
        // Stored by the service as sent, read back through the message list.
        Holvikapi api;
        PostOutcome posted;
        post_message_Arg arg = Message(501, QStringLiteral("buttons"));
        arg.extras.json = QString::fromUtf8(
            J("[{'version':1,'type':'answer','msg_buttons':[{'type':'text','text':'Yes'}]},"
              "{'version':2,'type':'bot','message_buttons':[{'id':'n','type':'url','button_text':'Docs',"
              "'url':'https://docs.example/'}],'bottom':{'type':'calendar','id':'when','range':true}}]"));
        QVERIFY(api.post_message(arg, &posted, &PostOutcome::Callback));
        QTRY_COMPARE(posted.Count(), 1);
        QCOMPARE(posted.Last().http_result, 0);

        Outcome<get_messages_Ret> outcome;
        get_messages_Arg list;
        list.room = 501;
        list.limit = 1;
        list.direction = 0;
        QVERIFY(api.get_messages(list, &outcome, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(outcome.Count(), 1);
        QCOMPARE(outcome.Last().msgs.size(), 1);
        const msg_info& message = outcome.Last().msgs[0];
        QCOMPARE(message.msg, posted.Last().msg);
        const extra_info& extras = message.extras;
        QCOMPARE(extras.version, 2);
        QCOMPARE(extras.type, QStringLiteral("bot"));
        QVERIFY(extras.json.isEmpty());
        QCOMPARE(extras.msg_buttons.size(), 2);
        QCOMPARE(extras.msg_buttons[0].version, 1);
        QCOMPARE(extras.msg_buttons[0].response_text, QStringLiteral("Yes"));
        QCOMPARE(extras.msg_buttons[1].version, 2);
        QCOMPARE(extras.msg_buttons[1].url, QStringLiteral("https://docs.example/"));
        QVERIFY(extras.calendar);
        QVERIFY(extras.range);
        QCOMPARE(extras.id, QStringLiteral("when"));
    }

    // ---- rooms: limits reported by the service

    void roomLimits_data()
    {
        QTest::addColumn<bool>("join");
        QTest::addColumn<QByteArray>("scripted");  // empty: the service's own answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QVector<quint64>>("users");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("maxUsers");
        QTest::addColumn<QVector<quint64>>("invalid");
        QTest::newRow("413 max_usercount") << false << J("{'error':'max_usercount','max_usercount':50}") << 413
                                           << QVector<quint64>{104} << 413 << 50 << QVector<quint64>();
        QTest::newRow("413 without a number") << false << J("{'error':'max_usercount','max_usercount':'x'}") << 413
                                              << QVector<quint64>{104} << 413 << -1 << QVector<quint64>();
        QTest::newRow("403 invalid_users") << false << J("{'error':'invalid_users','invalid_users':[4,8]}") << 403
                                           << QVector<quint64>{104} << 403 << -1 << QVector<quint64>{4, 8};
        QTest::newRow("403 other error") << true << J("{'error':'forbidden','invalid_users':[4]}") << 403
                                         << QVector<quint64>{104} << 403 << -1 << QVector<quint64>();
        QTest::newRow("service: unknown users") << false << QByteArray() << 0 << QVector<quint64>{4, 104, 8} << 403
                                                << -1 << QVector<quint64>{4, 8};
        QTest::newRow("service: join, other team") << true << QByteArray() << 0 << QVector<quint64>{110} << 403
                                                   << -1 << QVector<quint64>{110};
        QTest::newRow("service: over the limit") << true << QByteArray() << 0 << QVector<quint64>{101, 107, 108}
                                                 << 413 << 7 << QVector<quint64>();
    }

    void roomLimits()
    {
        QFETCH(bool, join);
        QFETCH(QByteArray, scripted);
        QFETCH(int, status);
        QFETCH(QVector<quint64>, users);
        QFETCH(int, result);
        QFETCH(int, maxUsers);
        QFETCH(QVector<quint64>, invalid);
        service_.State().SetValue(QStringLiteral("chat_limits"), QJsonObject{{QStringLiteral("max_usercount"), 7}});
        if (!scripted.isEmpty())
            service_.Script(Role::Edge, "POST", QStringLiteral("/v1/room/.*"),
                            Answer(Response::Text(scripted, status, "application/json")));
        Holvikapi api;
        int code = 0;
        int max = 0;
        QVector<quint64> refused;
        if (join) {
            Outcome<post_room_join_Ret> outcome;
            post_room_join_Arg arg;
            arg.room = 501;
            arg.users = users;
            QVERIFY(api.post_room_join(arg, &outcome, &Outcome<post_room_join_Ret>::Callback));
            QTRY_COMPARE(outcome.Count(), 1);
            code = outcome.Last().http_result;
            max = outcome.Last().max_users;
            refused = outcome.Last().invalid_users;
            QCOMPARE(outcome.Last().room, quint64(0));
        } else {
            Outcome<post_room_Ret> outcome;
            post_room_Arg arg;
            arg.team = 1;
            arg.users = users;
            QVERIFY(api.post_room(arg, &outcome, &Outcome<post_room_Ret>::Callback));
            QTRY_COMPARE(outcome.Count(), 1);
            code = outcome.Last().http_result;
            max = outcome.Last().max_users;
            refused = outcome.Last().invalid_users;
            QCOMPARE(outcome.Last().room, quint64(0));
        }
        QCOMPARE(code, result);
        QCOMPARE(max, maxUsers);
        QCOMPARE(refused, invalid);
    }

    // ---- the service's own answers: what a chat window sees

    void chatWindowAgainstService()
    {
        Holvikapi api;
        // The room list: newest activity first, with new-message counts.
        Outcome<get_rooms_Ret> rooms;
        get_rooms_Arg roomsArg;
        roomsArg.team = 1;
        roomsArg.type = 0;
        QVERIFY(api.get_rooms(roomsArg, &rooms, &Outcome<get_rooms_Ret>::Callback));
        QTRY_COMPARE(rooms.Count(), 1);
        QCOMPARE(rooms.Last().http_result, 0);
        QCOMPARE(rooms.Last().rooms.size(), 2);
        QCOMPARE(rooms.Last().rooms[0].room, quint64(502));
        const room_info engineering = rooms.Last().rooms[1];
        QCOMPARE(engineering.room, quint64(501));
        QCOMPARE(engineering.name, QStringLiteral("Engineering"));
        QCOMPARE(engineering.newcount, 1);  // 103 has read up to 9002; 9003 is new
        QCOMPARE(engineering.newmsg, quint64(9003));
        QCOMPARE(engineering.msg, quint64(9003));
        QVERIFY(!engineering.cut);  // one emoji counted once

        // Post, then read the page: newest first, the new message on top with its unread members.
        PostOutcome posted;
        QVERIFY(api.post_message(Message(501, QStringLiteral("Ship it"), 1), &posted, &PostOutcome::Callback));
        QTRY_COMPARE(posted.Count(), 1);
        const quint64 mine = posted.Last().msg;
        Outcome<get_messages_Ret> page;
        get_messages_Arg pageArg;
        pageArg.room = 501;
        pageArg.limit = 2;
        pageArg.direction = 0;
        QVERIFY(api.get_messages(pageArg, &page, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(page.Count(), 1);
        QCOMPARE(page.Last().msgs.size(), 2);
        QCOMPARE(page.Last().msgs[0].msg, mine);
        QCOMPARE(page.Last().msgs[0].content, QStringLiteral("Ship it"));
        QCOMPARE(page.Last().msgs[0].user, quint64(103));
        QCOMPARE(page.Last().msgs[0].users, QVector<quint64>({102, 104, 105, 106}));
        QCOMPARE(page.Last().msgs[1].msg, quint64(9003));

        // Older than 9003, and newer than 9001 (ascending).
        pageArg.direction = 2;
        pageArg.base = 9001;
        pageArg.limit = 20;
        QVERIFY(api.get_messages(pageArg, &page, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(page.Count(), 2);
        QCOMPARE(page.Last().msgs.size(), 3);
        QCOMPARE(page.Last().msgs[0].msg, quint64(9002));
        QCOMPARE(page.Last().msgs[2].msg, mine);

        // Counts after 9001, read ranges, one message in full.
        Outcome<get_messages_count_Ret> count;
        get_messages_count_Arg countArg;
        countArg.room = 501;
        countArg.msg = 9001;
        QVERIFY(api.get_messages_count(countArg, &count, &Outcome<get_messages_count_Ret>::Callback));
        QTRY_COMPARE(count.Count(), 1);
        QCOMPARE(count.Last().cnt, quint64(3));

        Outcome<get_messages_status_Ret> status;
        get_messages_status_Arg statusArg;
        statusArg.room = 501;
        statusArg.mode = true;
        QVERIFY(api.get_messages_status(statusArg, &status, &Outcome<get_messages_status_Ret>::Callback));
        QTRY_COMPARE(status.Count(), 1);
        QCOMPARE(status.Last().http_result, 0);
        QVERIFY(!status.Last().counts.isEmpty());
        QCOMPARE(status.Last().counts.last().msgend, mine);
        QCOMPARE(status.Last().counts.last().cnt, uint(4));

        Outcome<get_message_Ret> whole;
        get_message_Arg wholeArg;
        wholeArg.room = 501;
        wholeArg.msg = mine;
        wholeArg.created = 77;
        QVERIFY(api.get_message(wholeArg, &whole, &Outcome<get_message_Ret>::Callback));
        QTRY_COMPARE(whole.Count(), 1);
        QCOMPARE(QJsonDocument::fromJson(whole.Last().body.toUtf8()).object().value("content").toString(),
                 QStringLiteral("Ship it"));
        QCOMPARE(whole.Last().arg.created, quint64(77));

        // Search finds it; the bot greets with buttons; deleting leaves a mark.
        Outcome<get_message_search_Ret> search;
        get_message_search_Arg searchArg;
        searchArg.team = 1;
        searchArg.limit = 20;
        searchArg.query = QStringLiteral("ship");
        QVERIFY(api.get_message_search(searchArg, &search, &Outcome<get_message_search_Ret>::Callback));
        QTRY_COMPARE(search.Count(), 1);
        QCOMPARE(search.Last().msgs.size(), 1);
        QCOMPARE(search.Last().msgs[0].msg, mine);
        QCOMPARE(search.Last().msgs[0].name, QStringLiteral("Engineering"));
        QCOMPARE(search.Last().msgs[0].team, quint64(1));

        Outcome<post_message_bot_init_Ret> bot;
        post_message_bot_init_Arg botArg;
        botArg.room = 501;
        botArg.user = 112;
        QVERIFY(api.post_message_bot_init(botArg, &bot, &Outcome<post_message_bot_init_Ret>::Callback));
        QTRY_COMPARE(bot.Count(), 1);
        QCOMPARE(bot.Last().http_result, 0);
        pageArg.direction = 0;
        pageArg.limit = 1;
        QVERIFY(api.get_messages(pageArg, &page, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(page.Count(), 3);
        QCOMPARE(page.Last().msgs[0].user, quint64(112));
        QCOMPARE(page.Last().msgs[0].extras.version, 2);
        QCOMPARE(page.Last().msgs[0].extras.msg_buttons.size(), 2);
        QVERIFY(page.Last().msgs[0].extras.text_input);

        Outcome<delete_message_Ret> deleted;
        delete_message_Arg deleteArg;
        deleteArg.room = 501;
        deleteArg.msg = mine;
        deleteArg.kind = 1;
        QVERIFY(api.delete_message(deleteArg, &deleted, &Outcome<delete_message_Ret>::Callback));
        QTRY_COMPARE(deleted.Count(), 1);
        QCOMPARE(deleted.Last().http_result, 0);
        pageArg.all = 1;
        pageArg.limit = 2;
        QVERIFY(api.get_messages(pageArg, &page, &Outcome<get_messages_Ret>::Callback));
        QTRY_COMPARE(page.Count(), 4);
        QCOMPARE(page.Last().msgs[1].msg, mine);
        QCOMPARE(page.Last().msgs[1].type, 5);
    }

    void roomsAgainstService()
    {
        Holvikapi api;
        // A new group room, renamed, joined, then left.
        Outcome<post_room_Ret> created;
        post_room_Arg roomArg;
        roomArg.team = 1;
        roomArg.users = {104, 105};
        roomArg.name = QStringLiteral("Release & QA");
        roomArg.files = {QUrl(QStringLiteral("file:///tmp/a.txt"))};
        QVERIFY(api.post_room(roomArg, &created, &Outcome<post_room_Ret>::Callback));
        QTRY_COMPARE(created.Count(), 1);
        QCOMPARE(created.Last().http_result, 0);
        QCOMPARE(created.Last().arg.files.size(), 1);  // handed back for the caller
        const quint64 room = created.Last().room;
        QVERIFY(room != 0);

        Outcome<put_room_Ret> renamed;
        put_room_Arg putArg;
        putArg.room = room;
        putArg.name = QStringLiteral("QA");
        putArg.alert = 0;
        QVERIFY(api.put_room(putArg, &renamed, &Outcome<put_room_Ret>::Callback));
        QTRY_COMPARE(renamed.Count(), 1);
        QCOMPARE(renamed.Last().http_result, 0);

        Outcome<post_room_join_Ret> joined;
        post_room_join_Arg joinArg;
        joinArg.room = room;
        joinArg.users = {106};
        QVERIFY(api.post_room_join(joinArg, &joined, &Outcome<post_room_join_Ret>::Callback));
        QTRY_COMPARE(joined.Count(), 1);
        QCOMPARE(joined.Last().room, room);

        Outcome<get_room_Ret> read;
        get_room_Arg readArg;
        readArg.room = room;
        QVERIFY(api.get_room(readArg, &read, &Outcome<get_room_Ret>::Callback));
        QTRY_COMPARE(read.Count(), 1);
        QCOMPARE(read.Last().room.name, QStringLiteral("QA"));
        QCOMPARE(read.Last().room.alert, 0);
        QCOMPARE(read.Last().room.roomtype, 2);
        QCOMPARE(read.Last().room.users, QVector<quint64>({103, 104, 105, 106}));

        // A one-to-one request finds the existing room of the two.
        post_room_Arg direct;
        direct.team = 1;
        direct.users = {101};
        QVERIFY(api.post_room(direct, &created, &Outcome<post_room_Ret>::Callback));
        QTRY_COMPARE(created.Count(), 2);
        QCOMPARE(created.Last().room, quint64(502));

        Outcome<delete_room_Ret> left;
        delete_room_Arg leaveArg;
        leaveArg.room = room;
        leaveArg.name = QStringLiteral("Aiko Tanaka");
        QVERIFY(api.delete_room(leaveArg, &left, &Outcome<delete_room_Ret>::Callback));
        QTRY_COMPARE(left.Count(), 1);
        QCOMPARE(left.Last().http_result, 0);
        QVERIFY(api.get_room(readArg, &read, &Outcome<get_room_Ret>::Callback));
        QTRY_COMPARE(read.Count(), 2);
        QCOMPARE(read.Last().http_result, 403);  // no longer a member

        SignIn(104);
        QVERIFY(api.get_room(readArg, &read, &Outcome<get_room_Ret>::Callback));
        QTRY_COMPARE(read.Count(), 3);
        QCOMPARE(read.Last().room.users, QVector<quint64>({104, 105, 106}));
        QCOMPARE(read.Last().room.msgtype, 4);
        QCOMPARE(read.Last().room.content, QStringLiteral("Aiko Tanaka"));
    }

    // ---- failures, once for the family

    void failures_data()
    {
        QTest::addColumn<LocalService::Response::Mode>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");
        QTest::newRow("500 with an error name") << Response::Normal << 500 << J("{'error':'server_error'}") << 500 << 1;
        QTest::newRow("404") << Response::Normal << 404 << J("{'error':'not_found'}") << 404 << 1;
        QTest::newRow("invalid token") << Response::Normal << 401 << J("{'error':'invalid_token'}") << 401 << 1;
        QTest::newRow("malformed JSON is an empty answer") << Response::Normal << 200 << QByteArray("{\"rooms\":[")
                                                           << 0 << 1;
        QTest::newRow("closed twice") << Response::Close << 200 << QByteArray() << 7 << 2;
        QTest::newRow("time-out twice") << Response::Hold << 200 << QByteArray() << 11 << 2;
    }

    void failures()
    {
        QFETCH(LocalService::Response::Mode, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, result);
        QFETCH(int, requests);
        ApiReply::SetTimeoutsForTest(300, 0);
        Answer answer(Response::Text(body, status, "application/json"));
        answer.mode = mode;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v1/rooms.*"), answer);
        Holvikapi api;
        Outcome<get_rooms_Ret> outcome;
        QVERIFY(api.get_rooms(get_rooms_Arg(), &outcome, &Outcome<get_rooms_Ret>::Callback));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.Count(), 1, 5000);
        QCOMPARE(outcome.Last().http_result, result);
        QVERIFY(outcome.Last().rooms.isEmpty());
        QCOMPARE(outcome.Last().arg.request_count, requests);
        // Qt's network layer resends by itself on a closed connection, so only the library's
        // attempts are counted there.
        if (mode != Response::Close)
            QCOMPARE(service_.RequestCount(Role::Edge), requests);
    }
};

QTEST_GUILESS_MAIN(TestMessageCalls)
#include "tst_messagecalls.moc"
