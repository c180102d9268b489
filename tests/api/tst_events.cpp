// The event long poll on a thread of its own against the local service, the typed event records
// it produces, and the presence calls.

#include "tests/support/ServiceFixture.h"

#include "api/EventRecords.h"
#include "api/TokenRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkReply>

#include <atomic>
#include <functional>

using R = get_events_Ret;

namespace {

// The 39 event type texts in the order of their type numbers: everyTypeInTableOrder expects the
// event parsed from entry i to carry type i + 1 and checks the count of 39, so reordering,
// inserting or removing an entry breaks that test.
const char* const kAllTypes[] = {
    "chat.message",         "chat.read",          "chat.detach",         "chat.join",
    "chat.room",            "chat.retrieve",      "feed.feed",           "feed.reply",
    "feed.like",            "feed.likereply",     "feed.tagfeed",        "feed.tagreply",
    "feed.removefeed",      "feed.removereply",   "feed.removelike",     "feed.removelikereply",
    "feed.changefeed",      "feed.changereply",   "feed.watch",          "feedgroup.join",
    "feedgroup.autojoin",   "feedgroup.detach",   "feedgroup.admin",     "feedgroup.config",
    "feedgroup.newfeed",    "inform.readfeed",    "inform.removefeed",   "user.password",
    "user.multilogin",      "user.approval",      "user.exit",           "user.block",
    "user.drop",            "user.changepush",    "note.note",           "note.read",
    "note.removenote",      "note.removenoteall", "etc.transfer"};

// Names an event's category by trying each record subclass with dynamic_cast in turn and returning
// the first that matches; "base" comes back when none match. The tests compare the result with the
// text before the first dot of the type, for example "feedgroup" for "feedgroup.join".
QString KindOf(const R::Event* event)
{
    if (dynamic_cast<const R::Event_Chat*>(event))
        return QStringLiteral("chat");
    if (dynamic_cast<const R::Event_Feed*>(event))
        return QStringLiteral("feed");
    if (dynamic_cast<const R::Event_FeedGroup*>(event))
        return QStringLiteral("feedgroup");
    if (dynamic_cast<const R::Event_Inform*>(event))
        return QStringLiteral("inform");
    if (dynamic_cast<const R::Event_User*>(event))
        return QStringLiteral("user");
    if (dynamic_cast<const R::Event_Note*>(event))
        return QStringLiteral("note");
    if (dynamic_cast<const R::Event_Etc*>(event))
        return QStringLiteral("etc");
    return QStringLiteral("base");
}

// Text that is not a JSON object yields an empty QJsonObject rather than an error, so a malformed
// literal in a test shows up as a missing or default field, not a failure here.
QJsonObject Parse(const QByteArray& json)
{
    return QJsonDocument::fromJson(json).object();
}

// One get_events on a thread of its own, with a library object made on that thread.
struct Poll
{
    // Return value of get_events; it stays false if the worker thread never ran the call.
    bool ok = false;
    // Copied from ret.http_result after the call; -1 means the call never finished.
    int code = -1;
    // Network replies still parented to the thread's object after get_events returns; the tests
    // expect 0, so every reply must be deleted before the call returns, including after timeout or
    // reset.
    int repliesLeft = -1;
    // Measures only the get_events call, not thread start-up or teardown.
    qint64 elapsedMs = 0;
    R ret;
};

// Builds the Holvikapi inside the thread so it lives on that thread, and publishes its address
// through an atomic so whileWaiting can act on it from the test thread. whileWaiting runs only
// after that address is set, while get_events may still be blocked. The lambda captures by
// reference, so poll and arg must outlive the thread; the wait below ensures that.
void RunPoll(const get_events_Arg& arg, Poll& poll, const std::function<void(Holvikapi*)>& whileWaiting = {})
{
    std::atomic<Holvikapi*> api{nullptr};
    std::atomic<bool> done{false};
    QThread* thread = QThread::create([&] {
        Holvikapi own;
        api = &own;
        QElapsedTimer timer;
        timer.start();
        poll.ok = own.get_events(arg, poll.ret);
        poll.elapsedMs = timer.elapsed();
        poll.code = poll.ret.http_result;
        // Counted while own still exists; the children go away when own is destroyed at the end of
        // the lambda.
        poll.repliesLeft = own.findChildren<QNetworkReply*>().size();
        // Set only after every Poll field is written, so a true value read after the wait means
        // the fields are complete.
        done = true;
        // Cleared before own is destroyed, so the published address is never left pointing at a
        // dead object.
        api = nullptr;
    });
    thread->start();
    if (whileWaiting) {
        // Timeouts here and below are multiplied by TimeFactor() so slower builds get
        // proportionally longer limits.
        QVERIFY(QTest::qWaitFor([&] { return api.load() != nullptr; }, 5000 * TimeFactor()));
        whileWaiting(api.load());
    }
    // QThread::create does not delete its thread, so it is deleted by hand, and only once the wait
    // has returned.
    QVERIFY(thread->wait(60000 * TimeFactor()));
    delete thread;
    QVERIFY(done);
}

}  // namespace

class TestEvents : public QObject
{
    Q_OBJECT

    LocalService service_;

private slots:
    // A Holvikapi is built and dropped right after SetTraceSwitch(2) and before the service
    // starts; nothing else is done with it, so only its construction matters here.
    void initTestCase()
    {
        SetTraceSwitch(2);
        Holvikapi loadsTheTraceSwitch;
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }
    // Runs before each test: service state is reset, the service's own long poll hold is set to
    // 10000 ms, and the event wait override is set back to 0, so the 400 set by
    // pollHeldPastTheWaitTimesOut does not leak into later tests.
    void init()
    {
        QVERIFY(ResetService(service_));
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
        Holvikapi::SetEventWaitForTest(0);
    }
    void cleanupTestCase() { service_.Stop(); }

    // The rows pin the type text rules: matching ignores case, empty parts are skipped
    // ("chat..message" parses), exactly two parts are required, an unknown category drops the
    // event, and an unknown action keeps the event in its category's record with type 0. An empty
    // logLine means the log must not mention "event type" at all.
    void typeTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("eventType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("capitals") << "Chat.Message" << 1 << 1 << "chat" << "";
        QTest::newRow("three parts") << "chat.message.x" << 0 << 0 << "" << "json event type error (type:chat.message.x)";
        QTest::newRow("category alone") << "chat" << 0 << 0 << "" << "json event type error (type:chat)";
        QTest::newRow("empty part dropped") << "chat..message" << 1 << 1 << "chat" << "";
        QTest::newRow("no type") << "" << 0 << 0 << "" << "json event type error (type:)";
        QTest::newRow("unknown category") << "weather.rain" << 0 << 0 << ""
                                          << "json event type unknown (type:weather.rain)";
        QTest::newRow("unknown action") << "feed.zzz" << 1 << 0 << "feed" << "event type unknown (feed.zzz)";
        QTest::newRow("feedgroup.join") << "feedgroup.join" << 1 << 20 << "feedgroup" << "";
        QTest::newRow("inform") << "INFORM.removefeed" << 1 << 27 << "inform" << "";
        QTest::newRow("user") << "user.Drop" << 1 << 33 << "user" << "";
        QTest::newRow("note") << "note.removenoteall" << 1 << 38 << "note" << "";
        QTest::newRow("etc") << "etc.transfer" << 1 << 39 << "etc" << "";
    }
    void typeTexts()
    {
        QFETCH(QString, type);
        QFETCH(int, count);
        QFETCH(int, eventType);
        QFETCH(QString, kind);
        QFETCH(QString, logLine);
        // Created before parsing so it captures only the lines this row produces.
        LogTail log;
        R ret;
        // A one-element array holding an object with only "type", so any field a record needs is
        // absent.
        R::ParseEvents(QJsonArray{QJsonObject{{"type", type}}}, ret.events);
        QCOMPARE(ret.events.size(), count);
        // Type and kind are checked only when the event was kept; dropped rows just check the
        // count and the log.
        if (count) {
            QCOMPARE(int(ret.events[0]->type), eventType);
            QCOMPARE(KindOf(ret.events[0]), kind);
        }
        const QByteArray text = log.Text();
        if (logLine.isEmpty())
            QVERIFY2(!text.contains("event type"), text.constData());
        else
            QVERIFY2(text.contains(logLine.toUtf8()), text.constData());
    }

    // Parses every entry of kAllTypes in one array and checks type number i + 1 and the category
    // at position i, so one run covers the whole numbering.
    void everyTypeInTableOrder()
    {
        QJsonArray array;
        for (const char* type : kAllTypes)
            array.append(QJsonObject{{"type", QString::fromLatin1(type)}});
        R ret;
        R::ParseEvents(array, ret.events);
        QCOMPARE(ret.events.size(), 39);
        for (int i = 0; i < ret.events.size(); ++i) {
            QCOMPARE(int(ret.events[i]->type), i + 1);
            QCOMPARE(KindOf(ret.events[i]), QString::fromLatin1(kAllTypes[i]).section('.', 0, 0));
        }
    }

    // Every event gets a payload under its category key with long strings and an array, so each
    // record subclass owns heap data. The result is deleted through a common_Ret pointer, so the
    // events are destroyed through the base type.
    void deletingTheResultFreesEveryKind()
    {
        // Under AddressSanitizer a field left behind by the deletion is reported as a leak.
        QJsonArray array;
        for (const char* type : kAllTypes) {
            const QString category = QString::fromLatin1(type).section('.', 0, 0);
            array.append(QJsonObject{{"type", QString::fromLatin1(type)},
                                     {category, Parse(R"({"name":"a long room name that is not shared",
                                                          "relaykey":"relay-key-0123456789abcdef",
                                                          "users":[1,2,3,4,5,6,7,8,9]})")}});
        }
        common_Ret* result = new R;
        R::ParseEvents(array, static_cast<R*>(result)->events);
        QCOMPARE(static_cast<R*>(result)->events.size(), 39);
        delete result;
    }

    // Only the number 1, the text "1" and true become true; 2, false, other text and null all read
    // as false.
    void flagConversions_data()
    {
        QTest::addColumn<QByteArray>("alert");
        QTest::addColumn<bool>("expected");
        QTest::newRow("number 1") << QByteArray("1") << true;
        QTest::newRow("text 1") << QByteArray("\"1\"") << true;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("number 2") << QByteArray("2") << false;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("text") << QByteArray("\"yes\"") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void flagConversions()
    {
        QFETCH(QByteArray, alert);
        QFETCH(bool, expected);
        R ret;
        // The raw alert text is spliced into the JSON, so each row tests one literal form.
        R::ParseEvents(QJsonArray{Parse(R"({"type":"chat.room","chat":{"alert":)" + alert + "}}")}, ret.events);
        QCOMPARE(ret.events.size(), 1);
        QCOMPARE(static_cast<R::Event_Chat*>(ret.events[0])->alert, expected);
    }

    // Ids must stay exact beyond 2^53: 9007199254740993 is 2^53 + 1, which a double would round to
    // 9007199254740992. The largest quint64 is accepted as text; non-numeric text, booleans and
    // objects give 0.
    void idConversions_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("number") << QByteArray("501") << quint64(501);
        QTest::newRow("beyond double precision") << QByteArray("9007199254740993") << quint64(9007199254740993ULL);
        QTest::newRow("largest, as text") << QByteArray("\"18446744073709551615\"") << quint64(18446744073709551615ULL);
        QTest::newRow("text") << QByteArray("\"9007199254740993\"") << quint64(9007199254740993ULL);
        QTest::newRow("not a number") << QByteArray("\"r501\"") << quint64(0);
        QTest::newRow("true") << QByteArray("true") << quint64(0);
        QTest::newRow("object") << QByteArray("{}") << quint64(0);
    }
    void idConversions()
    {
        QFETCH(QByteArray, id);
        QFETCH(quint64, expected);
        R ret;
        R::ParseEvents(QJsonArray{Parse(R"({"type":"chat.message","chat":{"room":)" + id + "}}")}, ret.events);
        QCOMPARE(ret.events.size(), 1);
        QCOMPARE(static_cast<R::Event_Chat*>(ret.events[0])->room, expected);
    }

    // Nine events are pushed but eight are expected, because weather.rain is dropped; from that
    // point the list indexes are one lower than the push order. The payloads mix numbers and texts
    // ("1", "3", "103") to show both convert. The unknown feed.zzz action still fills every feed
    // field while its type stays et_nothing.
    void pollDeliversTypedRecords()
    {
        const ServiceState::Token token = SignIn(service_);
        const char* events[] = {
            R"({"type":"chat.message","chat":{"team":"1","room":501,"msg":"9007199254740993","user":102,"alert":1,"name":"Ops"}})",
            R"({"type":"feed.zzz","feed":{"team":1,"feedgroup":7,"feed":70,"watch":"1","push":true,"reply":71,"parent":72,"inform":"3","user":103}})",
            R"({"type":"weather.rain","weather":{}})",
            R"({"type":"feedgroup.newfeed","feedgroup":{"team":2,"feedgroup":8,"newfeed":5}})",
            R"({"type":"inform.readfeed","inform":{"feedgroup":8,"feed":80,"noti":81,"read":1,"watch":0}})",
            R"({"type":"user.multilogin","user":{"user":101,"team":1,"users":[102,"103",-1]}})",
            R"({"type":"user.drop"})",
            R"({"type":"note.note","note":{"note":300,"team":1,"user":104,"type":2}})",
            R"({"type":"etc.transfer","etc":{"relaykey":"k-1"}})"};
        for (const char* event : events)
            service_.State().PushEvent(token.accessToken, Parse(event));

        get_events_Arg arg;
        // With state set, the poll also records presence; the last check reads key 101 of the
        // service's presence object as 1.
        arg.state = true;
        Poll poll;
        RunPoll(arg, poll);
        QVERIFY(poll.ok);
        QCOMPARE(poll.code, 0);
        QCOMPARE(poll.repliesLeft, 0);
        const auto& list = poll.ret.events;
        QCOMPARE(list.size(), 8);

        auto* chat = dynamic_cast<R::Event_Chat*>(list[0]);
        QVERIFY(chat);
        QCOMPARE(chat->type, R::et_chat_message);
        QCOMPARE(chat->team, quint64(1));
        QCOMPARE(chat->room, quint64(501));
        QCOMPARE(chat->msg, quint64(9007199254740993ULL));
        QCOMPARE(chat->user, quint64(102));
        QVERIFY(chat->alert);
        QCOMPARE(chat->name, QStringLiteral("Ops"));

        auto* feed = dynamic_cast<R::Event_Feed*>(list[1]);
        QVERIFY(feed);
        QCOMPARE(feed->type, R::et_nothing);
        QCOMPARE(feed->feedgroup, quint64(7));
        QCOMPARE(feed->feed, quint64(70));
        QVERIFY(feed->watch);
        QVERIFY(feed->push);
        QCOMPARE(feed->reply, quint64(71));
        QCOMPARE(feed->parent, quint64(72));
        QCOMPARE(feed->inform, 3);
        QCOMPARE(feed->user, quint64(103));

        auto* group = dynamic_cast<R::Event_FeedGroup*>(list[2]);
        QVERIFY(group);
        QCOMPARE(group->type, R::et_feedgroup_newfeed);
        QCOMPARE(group->team, quint64(2));
        QCOMPARE(group->newfeed, 5);

        auto* inform = dynamic_cast<R::Event_Inform*>(list[3]);
        QVERIFY(inform);
        QCOMPARE(inform->noti, quint64(81));
        QCOMPARE(inform->read, 1);
        QVERIFY(!inform->watch);

        auto* user = dynamic_cast<R::Event_User*>(list[4]);
        QVERIFY(user);
        QCOMPARE(user->type, R::et_user_multilogin);
        // The -1 entry still yields a third element; only the first two values are checked.
        QCOMPARE(user->users.size(), 3);
        QCOMPARE(user->users[0], quint64(102));
        QCOMPARE(user->users[1], quint64(103));

        // user.drop has no payload, so its record keeps zero and an empty list.
        auto* drop = dynamic_cast<R::Event_User*>(list[5]);
        QVERIFY(drop);
        QCOMPARE(drop->type, R::et_user_drop);
        QCOMPARE(drop->user, quint64(0));
        QVERIFY(drop->users.isEmpty());

        auto* note = dynamic_cast<R::Event_Note*>(list[6]);
        QVERIFY(note);
        QCOMPARE(note->note, quint64(300));
        // The payload's own "type" field becomes note_type, separate from the event type.
        QCOMPARE(note->note_type, quint64(2));

        auto* etc = dynamic_cast<R::Event_Etc*>(list[7]);
        QVERIFY(etc);
        QCOMPARE(etc->relaykey, QStringLiteral("k-1"));

        // The last event request shows the call's form: a GET carrying a lowercase "bearer "
        // prefix with the access token, and the library's user agent.
        const auto request = service_.Requests(Role::Event).last();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.Header("Authorization"), "bearer " + token.accessToken.toUtf8());
        QCOMPARE(request.Header("User-Agent"), Holvikapi::GetUserAgent().toUtf8());
        QCOMPARE(service_.State().Value("presence").toObject().value("101").toInt(), 1);
    }

    // With no sign-in there is no token: get_events fails with code 4 and the event role receives
    // no request at all.
    void withoutTokenNothingIsSent()
    {
        Poll poll;
        RunPoll(get_events_Arg(), poll);
        QVERIFY(!poll.ok);
        QCOMPARE(poll.code, 4);
        QCOMPARE(service_.RequestCount(Role::Event), 0);
    }

    // An empty ip drops the ip parameter, state is sent as 1 or 0, and the address is
    // percent-encoded, for example ':' becomes %3A and '%' becomes %25.
    void query_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("state");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("address and present") << "10.0.0.5" << true << QByteArray("/v3/events?ip=10.0.0.5&state=1");
        QTest::newRow("no address") << "" << false << QByteArray("/v3/events?state=0");
        QTest::newRow("address encoded") << "fe80::1%eth0" << false
                                         << QByteArray("/v3/events?ip=fe80%3A%3A1%25eth0&state=0");
    }
    void query()
    {
        QFETCH(QString, ip);
        QFETCH(bool, state);
        QFETCH(QByteArray, target);
        SignIn(service_);
        // A scripted immediate 204 keeps the poll from being held, so only the query string
        // matters.
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"), Response::Empty(204));
        get_events_Arg arg;
        arg.ip = ip;
        arg.state = state;
        Poll poll;
        RunPoll(arg, poll);
        QVERIFY(poll.ok);
        QCOMPARE(service_.Requests(Role::Event).last().target, target);
    }

    void emptyPollSucceedsWithoutEvents()
    {
        // The service's own poll holds briefly and answers 204 without a body.
        SignIn(service_);
        // Shortens the hold set in init from 10000 to 50 ms, so the empty answer comes quickly.
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 50);
        Poll poll;
        RunPoll(get_events_Arg(), poll);
        QVERIFY(poll.ok);
        QCOMPARE(poll.code, 0);
        QVERIFY(poll.ret.events.isEmpty());
        QCOMPARE(poll.repliesLeft, 0);
    }

    // whileWaiting waits until the service reports one held poll for this token and only then
    // pushes the event. A result well under the hold in elapsedMs shows that the event woke the
    // poll, not the hold expiring.
    void pollWakesWhenAnEventArrives()
    {
        const ServiceState::Token token = SignIn(service_);
        Poll poll;
        RunPoll(get_events_Arg(), poll, [&](Holvikapi*) {
            // The poll waits in the service (it holds 30 s) when the event comes.
            QTRY_COMPARE(service_.State().HeldPolls(token.accessToken), 1);
            service_.State().PushEvent(token.accessToken, Parse(R"({"type":"note.read","note":{"note":5}})"));
        });
        QVERIFY(poll.ok);
        QCOMPARE(poll.ret.events.size(), 1);
        QCOMPARE(poll.ret.events[0]->type, R::et_note_read);
        QVERIFY2(poll.elapsedMs < 5000 * TimeFactor(), QByteArray::number(poll.elapsedMs).constData());
    }

    void nextPollCarriesTheTokenRefreshedMeanwhile()
    {
        // The event thread keeps polling with its own object while the GUI thread refreshes the
        // session; the poll after the refresh is authorised with the new token.
        const ServiceState::Token old = SignIn(service_);
        // The first poll is held until the refresh has been answered; the second is the
        // service's own and finds the event pushed meanwhile.
        Answer firstAnswer = Response::Empty(204);
        // Hold keeps the first answer back until ReleaseHeld; times = 1 applies the scripted
        // answer once, so the second GET falls through to the service.
        firstAnswer.mode = Response::Hold;
        firstAnswer.times = 1;
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"), firstAnswer);
        R first;
        R second;
        bool secondOk = false;
        // Both polls run one after the other on the same object and thread; only the second
        // result's return value is kept.
        QThread* thread = QThread::create([&] {
            Holvikapi own;
            own.get_events(get_events_Arg(), first);
            secondOk = own.get_events(get_events_Arg(), second);
        });
        thread->start();
        // Waiting for the request and then for the held count makes the refresh happen while the
        // first poll is still outstanding.
        QVERIFY(service_.WaitForRequests(Role::Event, 1, 5000 * TimeFactor()));
        QTRY_COMPARE(service_.HeldCount(), 1);

        Holvikapi gui;
        post_token_refresh_Arg arg;
        // The refresh token and the access token are read through static calls; the second poll on
        // the other thread's object ends up sending the new token.
        arg.refresh_token = Holvikapi::GetRefreshToken();
        const post_token_refresh_Ret refresh =
            CallOnce<post_token_refresh_Ret>(gui, &Holvikapi::post_token_refresh, arg);
        QCOMPARE(refresh.http_result, 0);
        const QString fresh = Holvikapi::GetAccessToken();
        QVERIFY(fresh != old.accessToken);
        service_.State().PushEvent(fresh, Parse(R"({"type":"user.password","user":{"user":101}})"));
        // Still one request: the second poll cannot start until the first is released.
        QCOMPARE(service_.RequestCount(Role::Event), 1);  // the first poll still held
        service_.ReleaseHeld();

        QVERIFY(thread->wait(20000 * TimeFactor()));
        delete thread;
        QCOMPARE(first.http_result, 0);
        QVERIFY(first.events.isEmpty());
        QVERIFY(secondOk);
        QCOMPARE(second.events.size(), 1);
        QCOMPARE(second.events[0]->type, R::et_user_password);
        const auto polls = service_.Requests(Role::Event);
        QCOMPARE(polls.size(), 2);
        QCOMPARE(polls[0].Header("Authorization"), "bearer " + old.accessToken.toUtf8());
        QCOMPARE(polls[1].Header("Authorization"), "bearer " + fresh.toUtf8());
    }

    // The answer is held with no release and the wait override is 400 ms, so only the client-side
    // wait can end the call. The poll fails with code 11 and logs "api timeout error"; the 300 ms
    // lower bound leaves room for timer slack.
    void pollHeldPastTheWaitTimesOut()
    {
        SignIn(service_);
        Answer hold = Response::Empty(204);
        hold.mode = Response::Hold;
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"), hold);
        Holvikapi::SetEventWaitForTest(400);
        LogTail log;
        Poll poll;
        RunPoll(get_events_Arg(), poll);
        QVERIFY(!poll.ok);
        QCOMPARE(poll.code, 11);
        QVERIFY(poll.elapsedMs >= 300);
        QVERIFY(poll.elapsedMs < 5000 * TimeFactor());  // the hold is for good: only the wait ends it
        QCOMPARE(poll.repliesLeft, 0);
        QVERIFY(poll.ret.events.isEmpty());
        QVERIFY(log.Text().contains("api timeout error"));
        // The abandoned request's connection is closed, so the server is not left holding it.
        QTRY_COMPARE(service_.HeldCount(), 0);
    }

    // OnNetworkReset is queued onto the poll thread's object, so it runs only if get_events
    // processes events while it waits; the poll then ends with code 6 and leaves no reply behind.
    void networkResetEndsAWaitingPoll()
    {
        SignIn(service_);
        Answer hold = Response::Empty(204);
        hold.mode = Response::Hold;
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"), hold);
        Poll poll;
        RunPoll(get_events_Arg(), poll, [&](Holvikapi* api) {
            QTRY_COMPARE(service_.HeldCount(), 1);
            QMetaObject::invokeMethod(api, "OnNetworkReset", Qt::QueuedConnection);
        });
        QVERIFY(!poll.ok);
        QCOMPARE(poll.code, 6);
        QVERIFY(poll.elapsedMs < 5000 * TimeFactor());  // well before the poll's own 40 s wait
        QCOMPARE(poll.repliesLeft, 0);
    }

    // A 401 status and an invalid_token error in a 200 body both come back as 401, other statuses
    // come back as their own number, and 202 fails even though it is a 2xx. A non-JSON body or a
    // non-array "events" still succeeds, with no events.
    void pollFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("code");
        QTest::newRow("expired token") << 401 << QByteArray(R"({"error":"invalid_token"})") << false << 401;
        QTest::newRow("error name on 200") << 200 << QByteArray(R"({"error":"invalid_token"})") << false << 401;
        QTest::newRow("server error") << 503 << QByteArray() << false << 503;
        QTest::newRow("other success status") << 202 << QByteArray() << false << 202;
        QTest::newRow("body not json") << 200 << QByteArray("<html>") << true << 0;
        QTest::newRow("events not an array") << 200 << QByteArray(R"({"events":{"type":"chat.message"}})") << true << 0;
    }
    void pollFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(int, code);
        SignIn(service_);
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"),
                        Response::Text(body, status, "application/json"));
        Poll poll;
        RunPoll(get_events_Arg(), poll);
        QCOMPARE(poll.ok, ok);
        QCOMPARE(poll.code, code);
        QVERIFY(poll.ret.events.isEmpty());
        QCOMPARE(poll.repliesLeft, 0);
    }

    // state reads as 1 only from the number 1; 2, the text "1" and a missing field all give 0. 206
    // and 226 count as success, while 400 returns 400 with state 0 even though its body says 1.
    void putEvents_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("state");
        QTest::newRow("state 1") << 200 << QByteArray(R"({"state":1})") << 0 << 1;
        QTest::newRow("state 2 reads as 0") << 200 << QByteArray(R"({"state":2})") << 0 << 0;
        QTest::newRow("state as text") << 200 << QByteArray(R"({"state":"1"})") << 0 << 0;
        QTest::newRow("no state") << 200 << QByteArray("{}") << 0 << 0;
        QTest::newRow("206 accepted") << 206 << QByteArray(R"({"state":1})") << 0 << 1;
        QTest::newRow("226 accepted") << 226 << QByteArray() << 0 << 0;
        QTest::newRow("400 fails") << 400 << QByteArray(R"({"state":1})") << 400 << 0;
    }
    void putEvents()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(int, state);
        SignIn(service_);
        // With arg.state 1 the request goes to /v3/events/1 with an empty body, as the checks
        // below confirm.
        service_.Script(Role::Event, "PUT", QStringLiteral("/v3/events/1"),
                        Response::Text(body, status, "application/json"));
        Holvikapi api;
        put_events_Arg arg;
        arg.state = 1;
        arg.silent = true;
        const put_events_Ret ret = CallOnce<put_events_Ret>(api, &Holvikapi::put_events, arg);
        QCOMPARE(ret.http_result, code);
        QCOMPARE(ret.state, state);
        // The argument comes back in ret.arg, so silent survives the round trip.
        QVERIFY(ret.arg.silent);
        const auto request = service_.Requests(Role::Event).last();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.target, QByteArray("/v3/events/1"));
        QVERIFY(request.body.isEmpty());
    }

    // Only 204 counts as success for DELETE; a 200 is reported as code 200.
    void deleteEvents_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("204 succeeds") << 204 << 0;
        QTest::newRow("200 fails") << 200 << 200;
    }
    void deleteEvents()
    {
        QFETCH(int, status);
        QFETCH(int, code);
        SignIn(service_);
        service_.Script(Role::Event, "DELETE", QStringLiteral("/v3/events"),
                        status == 204 ? Response::Empty(204) : Response::Text("{}", status, "application/json"));
        Holvikapi api;
        delete_events_Arg arg;
        // An arbitrary value checked on return to show the argument is handed back unchanged.
        arg.caller_value = 42;
        const delete_events_Ret ret = CallOnce<delete_events_Ret>(api, &Holvikapi::delete_events, arg);
        QCOMPARE(ret.http_result, code);
        QCOMPARE(ret.arg.caller_value, 42);
        QCOMPARE(service_.Requests(Role::Event).last().method, QByteArray("DELETE"));
    }

    // Signs in with 104 so the presence key differs from the default used elsewhere. PUT sets that
    // key to 1 and DELETE removes it, after which both calls are refused without sending once the
    // access token is cleared.
    void presenceAgainstTheService()
    {
        SignIn(service_, 104);
        Holvikapi api;
        put_events_Arg arg;
        arg.state = 1;
        const put_events_Ret put = CallOnce<put_events_Ret>(api, &Holvikapi::put_events, arg);
        QCOMPARE(put.http_result, 0);
        QCOMPARE(put.state, 1);
        QCOMPARE(service_.State().Value("presence").toObject().value("104").toInt(), 1);

        const delete_events_Ret del = CallOnce<delete_events_Ret>(api, &Holvikapi::delete_events, delete_events_Arg());
        QCOMPARE(del.http_result, 0);
        QVERIFY(!service_.State().Value("presence").toObject().contains("104"));

        // Without a session neither call is sent.
        Holvikapi::SetAccessToken(QString());
        QVERIFY(SendRefused(api, &Holvikapi::put_events, arg));
        QVERIFY(SendRefused(api, &Holvikapi::delete_events, delete_events_Arg()));
    }
};

// A GUI-less Qt application supplies the event loop the helpers and queued calls use on the test
// thread.
QTEST_GUILESS_MAIN(TestEvents)
#include "tst_events.moc"
