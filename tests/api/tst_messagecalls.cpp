// Message calls (messages, the sending queue, extras and rooms) against the local service over
// loopback HTTPS: request shapes byte for byte, reply mapping, the sending queue's order and
// failures, and the service's own answers from its sample data.

#include "tests/support/TimeFactor.h"
#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"
#include "tests/support/RefusedUsers.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QScopeGuard>

namespace {

// Builds the argument for one queued message: room, text and a local time that defaults to 0, with
// every other field left at its default. The queue tests give each message a distinct local time
// so that each callback record can be matched to its message through arg.local_time.
post_message_Arg Message(quint64 room, const QString& content, quint64 localTime = 0)
{
    post_message_Arg arg;
    arg.room = room;
    arg.content = content;
    arg.local_time = localTime;
    return arg;
}

using Posted = Results<post_message_Ret>;

}  // namespace

// Every function runs against one LocalService that initTestCase starts once; init resets it to
// the sample data and signs in as 103. Each function builds its own Holvikapi, issues calls, and
// then checks both the reply it mapped and the raw requests the service recorded for the Edge
// role.
class TestMessageCalls : public QObject
{
    Q_OBJECT

private:
    // Started once and stopped only in cleanupTestCase. Scripts, held answers and recorded
    // requests live here, and the tests read them back after each call.
    LocalService service_;

    // Returns the recorded Edge requests by value, so every call fetches them again and sees
    // requests that arrived since the previous call.
    QVector<LocalService::RecordedRequest> Edge() const { return service_.Requests(Role::Edge); }

    // Queues the messages m1, m2 and m3 with the local times 1, 2 and 3.
    static void PostThree(Holvikapi& api, Posted& outcome)
    {
        // Room 501 with the texts m1, m2 and m3 and the local times 1, 2 and 3, all sharing one
        // outcome and callback, so records fill up in callback order. A failing QVERIFY here
        // returns only from this helper; QTest still marks the function as failed.
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &Posted::Callback));
    }

    // Scripts every Edge POST under /v1/message/ to be held for the next `times` requests.
    // queueSendsOneAfterAnother shows what comes after: its first message gets the scripted id 1,
    // and the later ones get the service's own ids.
    void HoldPosts(const QByteArray& answer, int times)
    {
        Answer hold(Response::Text(answer, 200, "application/json"));
        // Hold keeps the request open with no answer until ReleaseHeld is called, or until the
        // client gives up on it.
        hold.mode = Response::Hold;
        hold.times = times;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v1/message/.*"), hold);
    }

    // Releases held answers once `count` requests are held (recorded is not yet held).
    void ReleaseWhenHeld(int count)
    {
        // Waits up to 5000 ms times TimeFactor() for the service to report `count` held requests.
        // If this check fails, the helper returns before releasing anything.
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() >= count; }, 5000 * TimeFactor()));
        // Lets every held request get its scripted answer at once.
        service_.ReleaseHeld();
    }

private slots:
    void initTestCase()
    {
        // On failure the service's own error text becomes the failure message, and the whole test
        // case stops because nothing else can run.
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        // This is a static setting, so every Holvikapi made later in any function finds the
        // dispatcher at the local service's host for the v1 API.
        Holvikapi::SetDispatcherInfo(api_version_v1, service_.Host(Role::Dispatcher));
    }

    void init()
    {
        // Each function starts from the sample data, as user 103 (a member of rooms 501 and 502).
        QVERIFY(ResetService(service_));
        // init signs in again before every function, so the functions that clear the token or sign
        // in as another user do not need to restore the session.
        SignIn(service_, 103);
    }

    // Runs after the last function, so the service stays up for all of them.
    void cleanupTestCase() { service_.Stop(); }

    // ---- the call pattern

    void notIssuedWithoutToken()
    {
        // The token is static, so this clears it for the instance built on the next line as well;
        // init restores it for the following function.
        Holvikapi::SetAccessToken(QString());
        Holvikapi api;
        get_room_Arg arg;
        arg.room = 502;
        // SendRefused expects the call to be turned down when it is issued, and the plain call and
        // the queued message are each checked.
        QVERIFY(SendRefused(api, &Holvikapi::get_room, arg));
        QVERIFY(SendRefused(api, &Holvikapi::post_message, Message(502, QStringLiteral("x"))));
        // NothingReached checks that no request arrived at the Edge role after the two refusals.
        QVERIFY(NothingReached(service_, Role::Edge, 200));
        // A refused call must not leave a request counted as outstanding on the instance.
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void argumentTests()
    {
        Holvikapi api;
        // Each refusal below leaves out one required field. Here the room stays at its default.
        QVERIFY(SendRefused(api, &Holvikapi::get_room, get_room_Arg()));
        delete_message_Arg noRoom;
        noRoom.msg = 5;
        // Has a message id but no room.
        QVERIFY(SendRefused(api, &Holvikapi::delete_message, noRoom));
        post_room_Arg noUsers;
        noUsers.team = 1;
        // post_room needs both a team and a non-empty user list, so one row leaves out each.
        QVERIFY(SendRefused(api, &Holvikapi::post_room, noUsers));
        post_room_Arg noTeam;
        noTeam.users = {7};
        QVERIFY(SendRefused(api, &Holvikapi::post_room, noTeam));
        QVERIFY(SendRefused(api, &Holvikapi::post_room_join, post_room_join_Arg()));
        QVERIFY(SendRefused(api, &Holvikapi::put_room, put_room_Arg()));
        // A message whose end nobody could hear of is refused and not queued.
        Posted none;
        // A null context and a null callback are each enough to have post_message return false.
        QVERIFY(!api.post_message(Message(502, QStringLiteral("x")), nullptr, &Posted::Callback));
        QVERIFY(!api.post_message(Message(502, QStringLiteral("x")), &none, nullptr));
        // Neither refusal reached the service, so nothing was queued and sent later.
        QVERIFY(NothingReached(service_, Role::Edge, 200));
    }

    void getRoomFromService()
    {
        Holvikapi api;
        get_room_Arg arg;
        arg.room = 502;
        // The sample room 502 as seen by user 103, read through the unscripted service.
        const get_room_Ret ret = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, arg);
        QCOMPARE(ret.http_result, 0);
        // One attempt, no re-issue, and the URL handed back in arg names the Edge host.
        QCOMPARE(ret.arg.request_count, 1);
        QCOMPARE(ret.arg.request_url, QStringLiteral("https://%1/v1/room/502").arg(service_.Host(Role::Edge)));
        QCOMPARE(Edge().size(), 1);
        QCOMPARE(Edge()[0].method, QByteArray("GET"));
        QCOMPARE(Edge()[0].target, QByteArray("/v1/room/502"));
        // A GET sends no body.
        QVERIFY(Edge()[0].body.isEmpty());

        const room_info& room = ret.room;
        QCOMPARE(room.room, quint64(502));
        QCOMPARE(room.team, quint64(1));
        QCOMPARE(room.roomtype, 1);
        QCOMPARE(room.alert, 1);
        // The reply leaves out the signed-in user 103 and lists only the other members.
        QCOMPARE(room.users, QVector<quint64>({101}));  // the other members
        // The last message carries the shared file.
        QCOMPARE(room.msg, quint64(9006));
        QCOMPARE(room.msgtype, 2);
        QCOMPARE(room.file.id, QStringLiteral("f-0001"));
        QCOMPARE(room.file.name, QStringLiteral("release-plan.txt"));
        QCOMPARE(room.file.owner, quint64(103));
        QCOMPARE(room.file.msg, quint64(9006));
        QCOMPARE(room.file.room, quint64(502));
        // The last message's content is not reported as cut.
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
        get_room_Arg arg;
        arg.room = 12;
        const get_room_Ret ret = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, arg);
        const room_info& room = ret.room;
        // Taken from the request, not from the 'room':99 in the body.
        QCOMPARE(room.room, quint64(12));
        QCOMPARE(room.team, quint64(5));
        QCOMPARE(room.state, 0);
        // A len of 120 against the three characters of 'abc' marks the content as cut.
        QVERIFY(room.cut);
        // Exact to the last digit, so the id was not read as a double, which would round it to
        // 2^53.
        QCOMPARE(room.newmsg, quint64(9007199254740993ULL));
        // '4' is read as 4 and null as 0, and the null entry is kept in place, not dropped.
        QCOMPARE(room.users, QVector<quint64>({3, 4, 0}));
        // A file object with no owner gets kAllOnesId, while its msg stays 0.
        QCOMPARE(room.file.owner, kAllOnesId);
        QCOMPARE(room.file.msg, quint64(0));
    }

    // ---- messages

    void getMessagesShapeAndOrder_data()
    {
        // direction goes into the path as given. Only the newer rows (2) come back sorted by id;
        // the older rows (1) keep the order the service sent.
        QTest::addColumn<int>("direction");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QVector<quint64>>("order");
        // Both targets carry limit 20, the direction, base 100 and all=1 as a query. team 3
        // appears nowhere in them.
        QTest::newRow("newer: sorted") << 2 << QByteArray("/v1/messages/12/20/2/100?all=1")
                                       << QVector<quint64>{10, 20, 30};
        QTest::newRow("older: as sent") << 1 << QByteArray("/v1/messages/12/20/1/100?all=1")
                                        << QVector<quint64>{30, 10, 20};
    }

    void getMessagesShapeAndOrder()
    {
        // The same scripted body, with ids in the order 30, 10, 20, serves both rows.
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
        get_messages_Arg arg;
        arg.room = 12;
        arg.limit = 20;
        arg.direction = direction;
        arg.base = 100;
        arg.all = 1;
        arg.team = 3;
        // CallOnce issues the call and returns the one reply it delivered.
        const get_messages_Ret ret = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, arg);
        QCOMPARE(Edge().size(), 1);
        // The only difference between the rows' requests is the direction segment.
        QCOMPARE(Edge()[0].target, target);

        const QVector<msg_info>& msgs = ret.msgs;
        QVector<quint64> ids;
        for (const msg_info& msg : msgs) {
            ids << msg.msg;
            // Neither team nor room is in the message objects, so each message takes them from the
            // request argument (3 and 12).
            QCOMPARE(msg.team, quint64(3));
            QCOMPARE(msg.room, quint64(12));
            if (msg.msg == 30)
                QVERIFY(msg.cut);
            if (msg.msg == 10)
                QVERIFY(!msg.cut);
            if (msg.msg == 20) {
                // The unknown type 9 is mapped to 1.
                QCOMPARE(msg.type, 1);
                QCOMPARE(msg.users, QVector<quint64>({4, 5}));
                // The file of message 20 has no owner, so it gets kAllOnesId. 'image' maps to type
                // 2 and the string size '7' to 7. The file's msg and room come from its message
                // and the request.
                QCOMPARE(msg.file.owner, kAllOnesId);
                QCOMPARE(msg.file.type, 2);
                QCOMPARE(msg.file.size, quint64(7));
                QCOMPARE(msg.file.msg, quint64(20));
                QCOMPARE(msg.file.room, quint64(12));
            }
        }
        // Rows: newer gives 10, 20, 30 sorted; older gives 30, 10, 20 as sent.
        QCOMPARE(ids, order);
    }

    void requestTargets_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        const QByteArray json("application/json");
        // Rows that leave out body or contentType expect an empty request body, and an empty
        // Content-Type header value from Header().
        auto row = [](const char* name, const ServiceCall& call, const char* method, const char* target,
                      const QByteArray& body = QByteArray(), const QByteArray& contentType = QByteArray()) {
            QTest::newRow(name) << call << QByteArray(method) << QByteArray(target) << body << contentType;
        };

        // direction 0 and the default base give /0/0 at the end. With `all` unset, no query is
        // added.
        get_messages_Arg messages;
        messages.room = 501;
        messages.limit = 20;
        messages.direction = 0;
        row("messages newest, no all", Call<get_messages_Ret>(&Holvikapi::get_messages, messages), "GET",
            "/v1/messages/501/20/0/0");
        get_message_Arg message;
        message.room = 501;
        message.msg = 9001;
        row("one message", Call<get_message_Ret>(&Holvikapi::get_message, message), "GET", "/v1/message/501/9001");
        get_messages_count_Arg count;
        count.room = 501;
        count.msg = 9001;
        row("count", Call<get_messages_count_Ret>(&Holvikapi::get_messages_count, count), "GET",
            "/v1/messages/count/501/9001");
        get_messages_status_Arg status;
        status.room = 501;
        // The bool mode becomes 1 or 0 as the last segment.
        status.mode = true;
        row("status read", Call<get_messages_status_Ret>(&Holvikapi::get_messages_status, status), "GET",
            "/v1/messages/status/501/1");
        status.mode = false;
        row("status unread", Call<get_messages_status_Ret>(&Holvikapi::get_messages_status, status), "GET",
            "/v1/messages/status/501/0");
        delete_message_Arg remove;
        remove.room = 501;
        remove.msg = 9002;
        // A negative kind adds no segment; kind 1 is appended as /1.
        remove.kind = -1;
        row("delete, no mode", Call<delete_message_Ret>(&Holvikapi::delete_message, remove), "DELETE",
            "/v1/message/501/9002");
        remove.kind = 1;
        row("delete, mode 1", Call<delete_message_Ret>(&Holvikapi::delete_message, remove), "DELETE",
            "/v1/message/501/9002/1");
        post_message_bot_init_Arg bot;
        bot.room = 501;
        bot.user = 112;
        // The bot init POST carries no body but is still sent with the JSON content type.
        row("bot init", Call<post_message_bot_init_Ret>(&Holvikapi::post_message_bot_init, bot), "POST",
            "/v1/message/bot/init/501/112", QByteArray(), json);
        get_message_search_Arg search;
        search.team = 1;
        search.limit = 20;
        // Space, slash, '?' and '&' are percent-encoded, so the keyword stays one path segment and
        // cannot start a query. Dots are left as they are. The base defaults to 0, and the room
        // moves to the query.
        search.query = QStringLiteral("a b/..?&");
        search.room = 5;
        row("search, keyword encoded", Call<get_message_search_Ret>(&Holvikapi::get_message_search, search), "GET",
            "/v1/message/search/1/20/0/a%20b%2F..%3F%26?room=5");
        // Each UTF-8 byte of a non-ASCII keyword is percent-encoded on its own.
        search.query = QString::fromUtf8("\xED\x95\x9C");
        search.base = 9;
        search.type = 0;
        search.user = 7;
        // type 0 becomes type=active. The filters come in the order type, room, user.
        row("search, all filters", Call<get_message_search_Ret>(&Holvikapi::get_message_search, search), "GET",
            "/v1/message/search/1/20/9/%ED%95%9C?type=active&room=5&user=7");
        get_rooms_Arg rooms;
        // Without a team the path has no team segment and no type query.
        row("rooms", Call<get_rooms_Ret>(&Holvikapi::get_rooms, rooms), "GET", "/v1/rooms");
        rooms.team = 5;
        rooms.type = 2;
        // type 2 adds ?type=all after the team segment.
        row("rooms of team 5, all", Call<get_rooms_Ret>(&Holvikapi::get_rooms, rooms), "GET", "/v1/rooms/5?type=all");
        post_room_Arg create;
        create.team = 1;
        create.users = {7, 9};
        // The message is not put in the body; only the user ids are sent, as strings.
        create.message = QStringLiteral("not sent");
        row("new room", Call<post_room_Ret>(&Holvikapi::post_room, create), "POST", "/v1/room/1",
            J("{'users':['7','9']}"), json);
        // The big id goes out as its exact decimal string. When a name is set, it comes before
        // users in the body.
        create.users = {9007199254740993ULL, 7};
        create.name = QStringLiteral("Plan");
        row("new named room, big id", Call<post_room_Ret>(&Holvikapi::post_room, create), "POST", "/v1/room/1",
            J("{'name':'Plan','users':['9007199254740993','7']}"), json);
        post_room_join_Arg join;
        join.room = 501;
        join.users = {107};
        // ctx_users is not sent; only users is.
        join.ctx_users = {1, 2};
        row("join", Call<post_room_join_Ret>(&Holvikapi::post_room_join, join), "POST", "/v1/room/join/501",
            J("{'users':['107']}"), json);
        put_room_Arg put;
        put.room = 501;
        // With nothing set, the PUT has no body. None of the PUT rows expect a Content-Type
        // header.
        row("put, nothing", Call<put_room_Ret>(&Holvikapi::put_room, put), "PUT", "/v1/room/501");
        // The name is set but empty, and it is still sent, unlike the unset name in the row above.
        put.name = QLatin1String("");
        row("put, empty name", Call<put_room_Ret>(&Holvikapi::put_room, put), "PUT", "/v1/room/501", J("{'name':''}"));
        put.name = QStringLiteral("Eng");
        // An alert of 0 is sent, and the keys come in the order alert, name.
        put.alert = 0;
        row("put, name and alert", Call<put_room_Ret>(&Holvikapi::put_room, put), "PUT", "/v1/room/501",
            J("{'alert':0,'name':'Eng'}"));
        delete_room_Arg leave;
        leave.room = 12;
        // Path form: the encoded name and then the delete flag.
        leave.name = QStringLiteral("a b");
        leave.delete_flag = 1;
        row("delete room, path", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE", "/v1/room/12/a%20b/1");
        // use_query moves the name and the flag into the query as name and delete.
        leave.use_query = true;
        row("delete room, query", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE",
            "/v1/room/12?name=a%20b&delete=1");
        // Without a name the path keeps only the flag, as /12/1.
        leave.name.clear();
        leave.use_query = false;
        row("delete room, path, no name", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE",
            "/v1/room/12/1");
        // A flag of 0 with no name leaves no query at all.
        leave.delete_flag = 0;
        leave.use_query = true;
        row("delete room, query, nothing", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE",
            "/v1/room/12");
        // Slash, '?' and '=' are encoded, so the name cannot add path segments or a query.
        leave.name = QStringLiteral("../x?delete=1");
        leave.use_query = false;
        row("delete room, name cannot change the path", Call<delete_room_Ret>(&Holvikapi::delete_room, leave),
            "DELETE", "/v1/room/12/..%2Fx%3Fdelete%3D1");
        // A name that is a dot segment is left out rather than let the URL layer climb the path.
        leave.name = QStringLiteral("..");
        row("delete room, name \"..\"", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE",
            "/v1/room/12");
        // "." is dropped like "..", while the flag 1 is still appended.
        leave.name = QStringLiteral(".");
        leave.delete_flag = 1;
        row("delete room, name \".\"", Call<delete_room_Ret>(&Holvikapi::delete_room, leave), "DELETE",
            "/v1/room/12/1");
    }

    void requestTargets()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        // Issues the row's call once on a fresh instance and waits for its reply.
        call.Once();
        QCOMPARE(Edge().size(), 1);
        const LocalService::RecordedRequest request = Edge()[0];
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.Header("Content-Type"), contentType);
        // Every row must carry the lowercase "bearer " scheme from the signed-in session.
        QVERIFY(request.Header("Authorization").startsWith("bearer "));
    }

    // ---- the sending queue

    void queueSendsOneAfterAnother()
    {
        Holvikapi api;
        Posted outcome;
        // The inside hook runs in each callback, so this records how many POSTs the service had
        // seen at that moment.
        QVector<int> seenBySevice;  // POSTs the service had when each callback ran
        outcome.inside = [&](const post_message_Ret&) { seenBySevice << service_.RequestCount(Role::Edge); };
        // The first POST is held, while the second and third are answered by the service itself.
        HoldPosts(J("{'msg':1}"), 1);  // the first waits until released

        // The file message has type 2, and its request target gets a /2 segment that the plain
        // first one lacks.
        post_message_Arg file = Message(501, QStringLiteral("f-0001"), 2);
        file.type = 2;
        post_message_Arg tagged = Message(501, QStringLiteral("see this"), 3);
        // 2^53+1 as a tag id, to check that the queue sends it exactly.
        tagged.tagfeeds = {9007199254740993ULL};
        QVERIFY(api.post_message(Message(501, QStringLiteral("first"), 1), &outcome, &Posted::Callback));
        QVERIFY(api.post_message(file, &outcome, &Posted::Callback));
        QVERIFY(api.post_message(tagged, &outcome, &Posted::Callback));
        // The first message has reached the service and is held.
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
        // Only the held first is on its way: one sent beside it would be too, until answered.
        QVERIFY(WaitForRequestsBack([] { return 1; }));
        // The two later messages wait until the first is answered, even though the first is held.
        QCOMPARE(service_.RequestCount(Role::Edge), 1);  // the others wait for the first's answer
        ReleaseWhenHeld(1);

        QTRY_COMPARE(outcome.Count(), 3);
        // Each callback ran when the service had seen exactly as many POSTs as had been answered
        // (1, then 2, then 3), so no message was sent before the previous one's callback.
        QCOMPARE(seenBySevice, QVector<int>({1, 2, 3}));
        const auto requests = Edge();
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].target, QByteArray("/v1/message/501"));
        // tagfeeds is always sent, as [] when empty. Tag ids go out as JSON numbers, not as
        // strings like the room user ids.
        QCOMPARE(requests[0].body, J("{'content':'first','tagfeeds':[]}"));
        QCOMPARE(requests[0].Header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(requests[1].target, QByteArray("/v1/message/501/2"));
        QCOMPARE(requests[2].body, J("{'content':'see this','tagfeeds':[9007199254740993]}"));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(outcome.records[i].http_result, 0);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
            // The context passed to post_message comes back in each reply's arg.
            QCOMPARE(outcome.records[i].arg.context, static_cast<void*>(&outcome));
        }
        QCOMPARE(outcome.records[0].msg, quint64(1));  // the scripted answer
        // Past the sample ids, since the service numbers new messages itself.
        QVERIFY(outcome.records[1].msg > 9007);        // the service's own ids
        QVERIFY(outcome.records[2].msg > outcome.records[1].msg);
    }

    void postFromCallback_data()
    {
        // With 1, nothing is waiting behind the message being answered when its callback posts.
        // With 2, one message is still queued.
        QTest::addColumn<int>("queued");  // messages posted before the first answer
        QTest::newRow("queue empty in the callback") << 1;
        QTest::newRow("others waiting") << 2;
    }

    void postFromCallback()
    {
        // A message posted from a callback is sent exactly once and in its turn.
        QFETCH(int, queued);
        Holvikapi api;
        Posted outcome;
        bool posted = false;
        // Posts only from the first callback; the flag stops the new message's own callback from
        // posting again.
        outcome.inside = [&](const post_message_Ret&) {
            if (!posted) {
                posted = true;
                QVERIFY(api.post_message(Message(501, QStringLiteral("from callback"), 99), &outcome,
                                         &Posted::Callback));
            }
        };
        for (int i = 0; i < queued; ++i)
            QVERIFY(api.post_message(Message(501, QStringLiteral("m%1").arg(i), i), &outcome, &Posted::Callback));
        QTRY_COMPARE(outcome.Count(), queued + 1);
        QVERIFY(WaitForRequestsBack());  // a message sent twice would be back by then
        QCOMPARE(outcome.Count(), queued + 1);
        const auto requests = Edge();
        QCOMPARE(requests.size(), queued + 1);
        // It was sent last, behind any message already waiting when it was posted.
        QCOMPARE(requests.last().body, J("{'content':'from callback','tagfeeds':[]}"));
        QCOMPARE(outcome.records.last().arg.local_time, quint64(99));
        for (const post_message_Ret& ret : outcome.records)
            QCOMPARE(ret.http_result, 0);
    }

    void queueFailsTogetherOnTimeouts()
    {
        // Shortens the client's wait so held requests time out within the test.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        // Holds two POSTs, so the first message's re-issue times out as well.
        HoldPosts(J("{'msg':1}"), 2);  // the first attempt and its re-issue are never answered
        Holvikapi api;
        Posted outcome;
        PostThree(api, outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.Count(), 3, 5 * HeldAnswerTimeoutMs());
        // m2 and m3 were never sent: once the head fails, the whole queue fails.
        QCOMPARE(service_.RequestCount(Role::Edge), 2);  // the first message and its one re-issue
        for (int i = 0; i < 3; ++i) {
            // Every message gets 11, the same result the held row of failures expects, and none
            // gets an id.
            QCOMPARE(outcome.records[i].http_result, 11);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
            QCOMPARE(outcome.records[i].msg, quint64(0));
        }
        QVERIFY(outcome.records[0].timed_out);  // the failed head keeps what happened to it
        // Its two attempts are counted in arg.
        QCOMPARE(outcome.records[0].arg.request_count, 2);
        QVERIFY(!outcome.records[1].timed_out);
        QCOMPARE(outcome.records[1].arg.content, QStringLiteral("m2"));

        // The queue is empty: a fourth message goes out at once.
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
        // No earlier message is left waiting, so it is the third request the service sees.
        QVERIFY(api.post_message(Message(501, QStringLiteral("m4"), 4), &outcome, &Posted::Callback));
        QVERIFY(service_.WaitForRequests(Role::Edge, 3, 5000 * TimeFactor()));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
        QCOMPARE(outcome.Last().arg.local_time, quint64(4));
    }

    void clearInFailureCallbackSilencesTheQueue()
    {
        // Clear() drops queued messages without a callback, also when it is called from the
        // failure callback of the message in flight.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        HoldPosts(J("{'msg':1}"), 2);
        Holvikapi api;
        Posted outcome;
        // Clear runs in the first message's failure callback.
        outcome.inside = [&](const post_message_Ret&) { api.Clear(); };
        PostThree(api, outcome);
        // The first message is held twice, its re-issue included, and then reports 11.
        QTRY_COMPARE_WITH_TIMEOUT(outcome.Count(), 1, 5 * HeldAnswerTimeoutMs());
        QVERIFY(WaitForRequestsBack());  // a queued message sent after the Clear would be back by then
        QCOMPARE(outcome.Count(), 1);
        QCOMPARE(outcome.records[0].http_result, 11);
        QCOMPARE(outcome.records[0].arg.local_time, quint64(1));
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
    }

    // The callback numbering below follows local times: records[1] is m2 and records[2] is m3.
    void queueHeadThatCannotStart()
    {
        // The token is cleared while the first message is in flight: the next head cannot be
        // issued, so it and the one behind it fail through their callbacks instead of waiting.
        HoldPosts(J("{'msg':1}"), 1);
        Holvikapi api;
        Posted outcome;
        PostThree(api, outcome);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
        // Kept to restore the session for the last post in this function.
        const QString token = Holvikapi::GetAccessToken();
        Holvikapi::SetAccessToken(QString());
        ReleaseWhenHeld(1);
        QTRY_COMPARE(outcome.Count(), 3);
        QCOMPARE(outcome.records[0].http_result, 0);
        // m2 and m3 report 401, the same result as the invalid-token row in failures, without
        // being sent, as the request count of 1 shows.
        QCOMPARE(outcome.records[1].http_result, 401);
        QCOMPARE(outcome.records[2].http_result, 401);
        QCOMPARE(outcome.records[2].arg.local_time, quint64(3));
        QCOMPARE(service_.RequestCount(Role::Edge), 1);

        Holvikapi::SetAccessToken(token);
        QVERIFY(api.post_message(Message(501, QStringLiteral("again"), 4), &outcome, &Posted::Callback));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
    }

    void networkResetFailsTheQueue()
    {
        HoldPosts(J("{'msg':1}"), 1);
        Holvikapi api;
        Posted outcome;
        PostThree(api, outcome);
        // Only m1 is in flight; m2 and m3 are queued.
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 5000 * TimeFactor()));
        // Called while m1 is still held.
        api.OnNetworkReset();
        // Checked without QTRY, so all three callbacks have run before OnNetworkReset returns.
        QCOMPARE(outcome.Count(), 3);
        for (int i = 0; i < 3; ++i) {
            // The in-flight message and the queued ones all get 20.
            QCOMPARE(outcome.records[i].http_result, 20);
            QCOMPARE(outcome.records[i].arg.local_time, quint64(i + 1));
        }
        // The reset leaves the queue usable, and the hold was only for one request, so the service
        // answers this message itself.
        QVERIFY(api.post_message(Message(501, QStringLiteral("after"), 4), &outcome, &Posted::Callback));
        QTRY_COMPARE(outcome.Count(), 4);
        QCOMPARE(outcome.Last().http_result, 0);
    }

    void refusedReissueReportsTheFailure()
    {
        // The first attempt times out and the token is gone by then: the re-issue is refused and
        // the callback gets the attempt that failed, for a plain call and for the queue.
        ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        // No `times` is set, and every method under /v1/ is held: both attempts of each request
        // stay unanswered.
        Answer hold(Response::Json(QJsonObject()));
        hold.mode = Response::Hold;
        service_.Script(Role::Edge, "*", QStringLiteral("/v1/.*"), hold);
        Holvikapi api;
        Results<get_rooms_Ret> rooms;
        Posted posted;
        QVERIFY(api.get_rooms(get_rooms_Arg(), &rooms, &Results<get_rooms_Ret>::Callback));
        QVERIFY(api.post_message(Message(501, QStringLiteral("a"), 1), &posted, &Posted::Callback));
        QVERIFY(api.post_message(Message(501, QStringLiteral("b"), 2), &posted, &Posted::Callback));
        // get_rooms and message a are in flight. Message b waits behind a.
        QVERIFY(service_.WaitForRequests(Role::Edge, 2, 5000 * TimeFactor()));
        // The token is cleared after both have been sent, so only their re-issues are affected.
        Holvikapi::SetAccessToken(QString());
        QTRY_COMPARE_WITH_TIMEOUT(rooms.Count() + posted.Count(), 3, 5 * HeldAnswerTimeoutMs());
        QCOMPARE(rooms.Last().http_result, 11);
        QVERIFY(rooms.Last().timed_out);
        // A request_count of 1: the refused re-issue was never counted as an attempt.
        QCOMPARE(rooms.Last().arg.request_count, 1);
        QCOMPARE(posted.records[0].http_result, 11);
        QCOMPARE(posted.records[0].arg.local_time, quint64(1));
        // b fails with a's result without ever being sent.
        QCOMPARE(posted.records[1].http_result, 11);
        QCOMPARE(posted.records[1].arg.local_time, quint64(2));
        QCOMPARE(service_.RequestCount(Role::Edge), 2);
        // No request is left outstanding once every callback has run.
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void destroyedInsideCallback()
    {
        HoldPosts(J("{'msg':1}"), 1);
        // Owned through a raw pointer so that the first callback can delete it.
        auto* api = new Holvikapi;
        Posted outcome;
        outcome.inside = [&](const post_message_Ret&) {
            delete api;
            api = nullptr;
        };
        // Deletes the instance if a check returns early; once the callback has nulled the pointer,
        // the delete does nothing.
        const auto dropApi = qScopeGuard([&api] { delete api; });  // a failed check leaves none behind
        for (quint64 i = 1; i <= 3; ++i)
            QVERIFY(api->post_message(Message(501, QStringLiteral("m"), i), &outcome, &Posted::Callback));
        // Releasing the one held POST delivers m1's answer, and its callback deletes the instance.
        ReleaseWhenHeld(1);
        QTRY_VERIFY_WITH_TIMEOUT(api == nullptr, 20000 * TimeFactor());  // generous: CI machines can be loaded
        QVERIFY(WaitForRequestsBack());  // a queued message sent after all would be back by then
        QCOMPARE(outcome.Count(), 1);  // nobody hears of the rest once the owner is gone
        // m2 and m3 never reached the service.
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
    }

    // ---- extras

    void extrasSent_data()
    {
        // The layout version picks the extras shape: version 2 is an object keyed by "2", and
        // version 1 is an array whose entries carry "version". Non-empty json text is sent as
        // given, whatever the other fields say.
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QByteArray>("body");
        // response_id carries the id R only for the 'user' type.
        QTest::newRow("layout 2 answer") << 2 << "user" << QString()
                                         << J("{'content':'ok','extras':{'2':{'response_id':'R','type':'user'}},"
                                              "'tagfeeds':[]}");
        QTest::newRow("layout 1 answer") << 1 << "user" << QString()
                                         << J("{'content':'ok','extras':[{'response_id':'R','type':'user',"
                                              "'version':1}],'tagfeeds':[]}");
        QTest::newRow("no response id for other kinds") << 2 << "bot" << QString()
                                                        << J("{'content':'ok','extras':{'2':{'type':'bot'}},"
                                                             "'tagfeeds':[]}");
        // An empty type sends no extras key.
        QTest::newRow("no type: nothing") << 2 << "" << QString() << J("{'content':'ok','tagfeeds':[]}");
        QTest::newRow("text wins: array") << 2 << "user" << QString::fromUtf8(J("[{'version':1,'type':'answer'}]"))
                                          << J("{'content':'ok','extras':[{'type':'answer','version':1}],"
                                               "'tagfeeds':[]}");
        // Version 1 is set, but the object text is sent unchanged instead of an array.
        QTest::newRow("text wins: object") << 1 << "user" << QString::fromUtf8(J("{'2':{'type':'bot'}}"))
                                           << J("{'content':'ok','extras':{'2':{'type':'bot'}},'tagfeeds':[]}");
    }

    void extrasSent()
    {
        QFETCH(int, version);
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(QByteArray, body);
        post_message_Arg arg = Message(501, QStringLiteral("ok"));
        arg.extras.version = version;
        arg.extras.type = type;
        arg.extras.id = QStringLiteral("R");
        arg.extras.json = json;
        // Uses the CallOnce overload without an instance; only the body of the one request is
        // compared.
        QCOMPARE(CallOnce<post_message_Ret>(&Holvikapi::post_message, arg).http_result, 0);
        QCOMPARE(Edge()[0].body, body);
    }

    void extrasReadFromMixedArray()
    {
        // Stored by the service as sent, read back through the message list.
        Holvikapi api;
        post_message_Arg arg = Message(501, QStringLiteral("buttons"));
        // The array mixes a version 1 'answer' entry with a version 2 'bot' entry that has buttons
        // and a bottom calendar.
        arg.extras.json = QString::fromUtf8(
            J("[{'version':1,'type':'answer','msg_buttons':[{'type':'text','text':'Yes'}]},"
              "{'version':2,'type':'bot','message_buttons':[{'id':'n','type':'url','button_text':'Docs',"
              "'url':'https://docs.example/'}],'bottom':{'type':'calendar','id':'when','range':true}}]"));
        const post_message_Ret posted = CallOnce<post_message_Ret>(api, &Holvikapi::post_message, arg);
        QCOMPARE(posted.http_result, 0);

        get_messages_Arg list;
        list.room = 501;
        // direction 0 with a limit of 1 returns the newest message, which is the one just posted.
        list.limit = 1;
        list.direction = 0;
        const get_messages_Ret ret = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, list);
        QCOMPARE(ret.msgs.size(), 1);
        const msg_info& message = ret.msgs[0];
        QCOMPARE(message.msg, posted.msg);
        const extra_info& extras = message.extras;
        // The version and type are those of the version 2 entry, and the json text is not kept
        // once it is parsed.
        QCOMPARE(extras.version, 2);
        QCOMPARE(extras.type, QStringLiteral("bot"));
        QVERIFY(extras.json.isEmpty());
        // Buttons from both entries are merged in array order, and each keeps the version of its
        // own entry. The version 1 button's text becomes response_text.
        QCOMPARE(extras.msg_buttons.size(), 2);
        QCOMPARE(extras.msg_buttons[0].version, 1);
        QCOMPARE(extras.msg_buttons[0].response_text, QStringLiteral("Yes"));
        QCOMPARE(extras.msg_buttons[1].version, 2);
        QCOMPARE(extras.msg_buttons[1].url, QStringLiteral("https://docs.example/"));
        // The 'bottom' calendar sets calendar, range and the id 'when'.
        QVERIFY(extras.calendar);
        QVERIFY(extras.range);
        QCOMPARE(extras.id, QStringLiteral("when"));
    }

    // ---- rooms: limits reported by the service

    void refusedUsersReachTheResult_data()
    {
        post_room_Arg create;
        create.team = 1;
        create.users = {104};
        post_room_join_Arg join;
        join.room = 501;
        join.users = {104};
        // One row for creating a room and one for joining 501, both naming user 104. Limits pairs
        // each call with the result member that holds the room id.
        AddRefusedUsersRows(
            {{"create", Limits<post_room_Ret>(&Holvikapi::post_room, create, &post_room_Ret::room)},
             {"join", Limits<post_room_join_Ret>(&Holvikapi::post_room_join, join, &post_room_join_Ret::room)}});
    }

    // Runs the rows against the shared service.
    void refusedUsersReachTheResult() { CheckRefusedUsers(service_); }

    void roomLimitsFromTheService_data()
    {
        QTest::addColumn<LimitsCall>("call");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("maxUsers");
        QTest::addColumn<QVector<quint64>>("invalid");
        post_room_Arg create;
        create.team = 1;
        create.users = {4, 104, 8};
        // 104 exists in the sample data, so only the unknown 4 and 8 come back as invalid. -1 is
        // the maxUsers expected when no limit is reported.
        QTest::newRow("unknown users") << Limits<post_room_Ret>(&Holvikapi::post_room, create, &post_room_Ret::room)
                                       << 403 << -1 << QVector<quint64>{4, 8};
        post_room_join_Arg join;
        join.room = 501;
        join.users = {110};
        // 110 is refused with 403 and listed as invalid.
        QTest::newRow("join, other team")
            << Limits<post_room_join_Ret>(&Holvikapi::post_room_join, join, &post_room_join_Ret::room) << 403 << -1
            << QVector<quint64>{110};
        join.users = {101, 107, 108};
        // Adding these three users to room 501 goes over the limit of 7 set before the call; the
        // service answers 413 and reports that limit, with no invalid users.
        QTest::newRow("over the limit")
            << Limits<post_room_join_Ret>(&Holvikapi::post_room_join, join, &post_room_join_Ret::room) << 413 << 7
            << QVector<quint64>();
    }

    void roomLimitsFromTheService()
    {
        QFETCH(LimitsCall, call);
        QFETCH(int, result);
        QFETCH(int, maxUsers);
        QFETCH(QVector<quint64>, invalid);
        // Set in the service state before every row; only the 413 row expects this value back as
        // maxUsers.
        service_.State().SetValue(QStringLiteral("chat_limits"), QJsonObject{{QStringLiteral("max_usercount"), 7}});
        CompareUserLimits(call, result, maxUsers, invalid);
    }

    // ---- the service's own answers: what a chat window sees

    void chatWindowAgainstService()
    {
        Holvikapi api;
        // The room list: newest activity first, with new-message counts.
        get_rooms_Arg roomsArg;
        roomsArg.team = 1;
        roomsArg.type = 0;
        // type 0 for team 1 gives three rooms, ordered 502, 501, 531.
        const get_rooms_Ret rooms = CallOnce<get_rooms_Ret>(api, &Holvikapi::get_rooms, roomsArg);
        QCOMPARE(rooms.http_result, 0);
        QCOMPARE(rooms.rooms.size(), 3);
        QCOMPARE(rooms.rooms[0].room, quint64(502));
        QCOMPARE(rooms.rooms[2].room, quint64(531));
        const room_info engineering = rooms.rooms[1];
        QCOMPARE(engineering.room, quint64(501));
        QCOMPARE(engineering.name, QStringLiteral("Engineering"));
        QCOMPARE(engineering.newcount, 1);  // 103 has read up to 9002; 9003 is new
        QCOMPARE(engineering.newmsg, quint64(9003));
        QCOMPARE(engineering.msg, quint64(9003));
        QVERIFY(!engineering.cut);  // one emoji counted once

        // Post, then read the page: newest first, the new message on top with its unread members.
        const quint64 mine =
            CallOnce<post_message_Ret>(api, &Holvikapi::post_message, Message(501, QStringLiteral("Ship it"), 1)).msg;

        get_messages_Arg pageArg;
        pageArg.room = 501;
        pageArg.limit = 2;
        pageArg.direction = 0;
        get_messages_Ret page = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, pageArg);
        QCOMPARE(page.msgs.size(), 2);
        QCOMPARE(page.msgs[0].msg, mine);
        QCOMPARE(page.msgs[0].content, QStringLiteral("Ship it"));
        QCOMPARE(page.msgs[0].user, quint64(103));
        // The new message lists 102, 104, 105 and 106, and not its sender 103.
        QCOMPARE(page.msgs[0].users, QVector<quint64>({102, 104, 105, 106}));
        QCOMPARE(page.msgs[1].msg, quint64(9003));

        // Older than 9003, and newer than 9001 (ascending).
        pageArg.direction = 2;
        pageArg.base = 9001;
        pageArg.limit = 20;
        // After 9001 the ascending page holds 9002, 9003 and the new message.
        page = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, pageArg);
        QCOMPARE(page.msgs.size(), 3);
        QCOMPARE(page.msgs[0].msg, quint64(9002));
        QCOMPARE(page.msgs[2].msg, mine);

        // Counts after 9001, read ranges, one message in full.
        get_messages_count_Arg countArg;
        countArg.room = 501;
        countArg.msg = 9001;
        const get_messages_count_Ret count =
            CallOnce<get_messages_count_Ret>(api, &Holvikapi::get_messages_count, countArg);
        // The same three messages after 9001.
        QCOMPARE(count.cnt, quint64(3));

        get_messages_status_Arg statusArg;
        statusArg.room = 501;
        statusArg.mode = true;
        const get_messages_status_Ret status =
            CallOnce<get_messages_status_Ret>(api, &Holvikapi::get_messages_status, statusArg);
        QCOMPARE(status.http_result, 0);
        QVERIFY(!status.counts.isEmpty());
        // The last read range ends at the new message and counts 4.
        QCOMPARE(status.counts.last().msgend, mine);
        QCOMPARE(status.counts.last().cnt, uint(4));

        get_message_Arg wholeArg;
        wholeArg.room = 501;
        wholeArg.msg = mine;
        wholeArg.created = 77;
        const get_message_Ret whole = CallOnce<get_message_Ret>(api, &Holvikapi::get_message, wholeArg);
        QCOMPARE(whole.body, QStringLiteral("Ship it"));
        // created is not sent; it comes back unchanged in the reply's arg.
        QCOMPARE(whole.arg.created, quint64(77));

        // Search finds it; the bot greets with buttons; deleting leaves a mark.
        get_message_search_Arg searchArg;
        searchArg.team = 1;
        searchArg.limit = 20;
        // The lowercase keyword finds "Ship it". Each hit carries the room name and the team.
        searchArg.query = QStringLiteral("ship");
        const get_message_search_Ret search =
            CallOnce<get_message_search_Ret>(api, &Holvikapi::get_message_search, searchArg);
        QCOMPARE(search.msgs.size(), 1);
        QCOMPARE(search.msgs[0].msg, mine);
        QCOMPARE(search.msgs[0].name, QStringLiteral("Engineering"));
        QCOMPARE(search.msgs[0].team, quint64(1));

        post_message_bot_init_Arg botArg;
        botArg.room = 501;
        botArg.user = 112;
        const post_message_bot_init_Ret bot =
            CallOnce<post_message_bot_init_Ret>(api, &Holvikapi::post_message_bot_init, botArg);
        QCOMPARE(bot.http_result, 0);
        // base is still 9001 from the earlier page, and with direction 0 the newest message, the
        // bot's greeting, still comes back.
        pageArg.direction = 0;
        pageArg.limit = 1;
        page = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, pageArg);
        QCOMPARE(page.msgs[0].user, quint64(112));
        QCOMPARE(page.msgs[0].extras.version, 2);
        QCOMPARE(page.msgs[0].extras.msg_buttons.size(), 2);
        // The greeting is from user 112 and carries version 2 extras with two buttons and a text
        // input.
        QVERIFY(page.msgs[0].extras.text_input);

        delete_message_Arg deleteArg;
        deleteArg.room = 501;
        deleteArg.msg = mine;
        deleteArg.kind = 1;
        const delete_message_Ret deleted = CallOnce<delete_message_Ret>(api, &Holvikapi::delete_message, deleteArg);
        QCOMPARE(deleted.http_result, 0);
        // all=1 keeps deleted messages in the page. The new message now sits behind the bot
        // greeting, with type 5.
        pageArg.all = 1;
        pageArg.limit = 2;
        page = CallOnce<get_messages_Ret>(api, &Holvikapi::get_messages, pageArg);
        QCOMPARE(page.msgs[1].msg, mine);
        QCOMPARE(page.msgs[1].type, 5);
    }

    void roomsAgainstService()
    {
        Holvikapi api;
        // A new group room, renamed, joined, then left.
        post_room_Arg roomArg;
        roomArg.team = 1;
        roomArg.users = {104, 105};
        roomArg.name = QStringLiteral("Release & QA");
        // The file list is not sent; it is handed back in the reply's arg.
        roomArg.files = {QUrl(QStringLiteral("file:///tmp/a.txt"))};
        post_room_Ret created = CallOnce<post_room_Ret>(api, &Holvikapi::post_room, roomArg);
        QCOMPARE(created.http_result, 0);
        QCOMPARE(created.arg.files.size(), 1);  // handed back for the caller
        const quint64 room = created.room;
        QVERIFY(room != 0);

        put_room_Arg putArg;
        putArg.room = room;
        putArg.name = QStringLiteral("QA");
        putArg.alert = 0;
        const put_room_Ret renamed = CallOnce<put_room_Ret>(api, &Holvikapi::put_room, putArg);
        QCOMPARE(renamed.http_result, 0);

        post_room_join_Arg joinArg;
        joinArg.room = room;
        joinArg.users = {106};
        const post_room_join_Ret joined = CallOnce<post_room_join_Ret>(api, &Holvikapi::post_room_join, joinArg);
        // A join answers with the room it joined.
        QCOMPARE(joined.room, room);

        get_room_Arg readArg;
        readArg.room = room;
        get_room_Ret read = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, readArg);
        QCOMPARE(read.room.name, QStringLiteral("QA"));
        QCOMPARE(read.room.alert, 0);
        // A group room gets roomtype 2, while the one-to-one room 502 got 1.
        QCOMPARE(read.room.roomtype, 2);
        // 103's own view: the other members, including 106 who just joined.
        QCOMPARE(read.room.users, QVector<quint64>({104, 105, 106}));

        // A one-to-one request finds the existing room of the two.
        post_room_Arg direct;
        direct.team = 1;
        direct.users = {101};
        created = CallOnce<post_room_Ret>(api, &Holvikapi::post_room, direct);
        // Asking for a room with 101 only returns the existing room 502 instead of a new one.
        QCOMPARE(created.room, quint64(502));

        delete_room_Arg leaveArg;
        leaveArg.room = room;
        // The name sent with the leave later shows up as the content of the room's last message.
        leaveArg.name = QStringLiteral("Aiko Tanaka");
        const delete_room_Ret left = CallOnce<delete_room_Ret>(api, &Holvikapi::delete_room, leaveArg);
        QCOMPARE(left.http_result, 0);
        read = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, readArg);
        QCOMPARE(read.http_result, 0);  // no longer a member: the room as left
        QCOMPARE(read.room.state, 0);

        // From here on the calls run as 104, a remaining member.
        SignIn(service_, 104);
        read = CallOnce<get_room_Ret>(api, &Holvikapi::get_room, readArg);
        // 103 has left, and 104 sees only the others.
        QCOMPARE(read.room.users, QVector<quint64>({105, 106}));
        // The leave left a message of type 4 whose content is the name given with it.
        QCOMPARE(read.room.msgtype, 4);
        QCOMPARE(read.room.content, QStringLiteral("Aiko Tanaka"));
    }

    // ---- failures, once for the family

    void failures_data()
    {
        QTest::addColumn<LocalService::Response::Mode>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");
        // An HTTP error with a JSON body yields its status as the result, after one attempt.
        QTest::newRow("500 with an error name") << Response::Normal << 500 << J("{'error':'server_error'}") << 500 << 1;
        QTest::newRow("404") << Response::Normal << 404 << J("{'error':'not_found'}") << 404 << 1;
        QTest::newRow("invalid token") << Response::Normal << 401 << J("{'error':'invalid_token'}") << 401 << 1;
        // A body that fails to parse gives result 0 and no rooms.
        QTest::newRow("malformed JSON is an empty answer") << Response::Normal << 200 << QByteArray("{\"rooms\":[")
                                                           << 0 << 1;
        // A closed connection and a held answer are both tried twice before the failure is
        // reported, as 7 and as 11.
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
        // Only the held row waits for the time-out; the others must not run into it while a
        // loaded machine is still handling the closed connection and the resend.
        ApiReply::SetTimeoutsForTest(mode == Response::Hold ? HeldAnswerTimeoutMs() : 5000 * TimeFactor(), 0);
        Answer answer(Response::Text(body, status, "application/json"));
        answer.mode = mode;
        // Matches the default get_rooms target, /v1/rooms.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v1/rooms.*"), answer);
        // A fresh instance for each row, with the default argument.
        const get_rooms_Ret ret = CallOnce<get_rooms_Ret>(&Holvikapi::get_rooms, get_rooms_Arg());
        QCOMPARE(ret.http_result, result);
        // No row maps any rooms, the 200 row with a broken body included.
        QVERIFY(ret.rooms.isEmpty());
        QCOMPARE(ret.arg.request_count, requests);
        // Qt's network layer resends by itself on a closed connection, so only the library's
        // attempts are counted there.
        if (mode != Response::Close)
            QCOMPARE(service_.RequestCount(Role::Edge), requests);
    }
};

// No GUI is needed, but the event loop is: replies, queue steps and the QTRY checks all run
// through it.
QTEST_GUILESS_MAIN(TestMessageCalls)
#include "tst_messagecalls.moc"
