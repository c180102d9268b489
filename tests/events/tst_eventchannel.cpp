// The event channel against the local service: the long-poll thread's counting of failures, its
// pauses and notices, the token timer, the pass order of a batch and the router's deliveries to
// receivers looked up when each delivery runs, the stop in every state, and the alert store.
// Receivers here record into one timeline; pauses are recorded by the waiter
// seam and last a few milliseconds, except in the one test that keeps real times.

#include "tests/support/EventThreadStopper.h"
#include "tests/support/ServiceFixture.h"
#include "support/TimeFactor.h"

#include "api/CustomEventNotify.h"
#include "api/EventRecords.h"
#include "base/Log.h"
#include "events/AlertStore.h"
#include "events/ChatWindowEventReceiver.h"
#include "events/EventRouter.h"
#include "events/EventStop.h"
#include "events/FeedEventReceiver.h"
#include "events/NoteEventReceiver.h"
#include "events/NotifyEventReceiver.h"
#include "events/ResponseEventThread.h"
#include "events/RoomEventReceiver.h"
#include "events/SessionEventReceiver.h"
#include "events/TransferEventReceiver.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtCore/QTimer>
#include <QtTest/QtTest>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

using R = get_events_Ret;

namespace {

// Length in milliseconds the pause waiter returns for each pause unless a test sets lastingMs
// negative, so a three-second failure pause lasts only a few milliseconds and a run of ten
// failures stays quick.
constexpr int kShortPauseMs = 5;

// What the receivers heard, in order (GUI thread).
QStringList g_heard;

// Appends with no lock; every caller shown runs on the GUI thread: the receiver slots, the notice
// catcher and test lambdas called from those slots.
void Record(const QString& call)
{
    g_heard.append(call);
}

// Returns a copy, so a QTRY comparison sees a snapshot even while later deliveries keep appending.
QStringList Heard()
{
    return g_heard;
}

// The pauses the thread asked for, in seconds (worker thread), and what a test wants done then.
struct Pauses
{
    // Guards seconds and inside: the waiter appends from the worker thread while the test reads
    // them through Taken and Count on the GUI thread.
    QMutex mutex;
    QList<int> seconds;
    // Called with the pause's length and its 1-based place among this test's pauses: the first
    // pause gets index 1, the fifth gets 5.
    std::function<void(int seconds, int index)> inside;
    // A negative value makes the waiter return the requested length in full, so a 3-second pause
    // lasts 3000 ms; any other value is returned as it stands.
    int lastingMs = kShortPauseMs;

    // Replaces the thread's pause waiter with one that captures this, so cleanup must remove it
    // before Pauses goes away. init calls it after clearing the fields.
    void Install()
    {
        ResponseEventThread::SetPauseWaiterForTest([this](int s) {
            // The action is copied under the lock and called after the lock is released, so an
            // action that changes the token or takes time never blocks Taken or Count on the GUI
            // thread.
            std::function<void(int, int)> action;
            int index = 0;
            {
                QMutexLocker lock(&mutex);
                seconds.append(s);
                index = seconds.size();
                action = inside;
            }
            if (action)
                action(s, index);
            // Worked example: a 3-second pause returns 5 with the default lastingMs, and 3000 when
            // lastingMs is -1.
            return lastingMs < 0 ? s * 1000 : lastingMs;
        });
    }
    // Returns a copy taken under the lock, in the order the thread asked for the pauses.
    QList<int> Taken()
    {
        QMutexLocker lock(&mutex);
        return seconds;
    }
    int Count()
    {
        QMutexLocker lock(&mutex);
        return seconds.size();
    }
};

// A chat window for one room; every record carries that room, so a test can tell which window
// FindChatWindowReceiver handed out.
class Window : public ChatWindowEventReceiver
{
public:
    explicit Window(quint64 room) : room_(room) {}
    // Records the message and the user as the router passed them; the detach and join rows expect
    // 0,0 here.
    void OnEventUpdateRecentMsgs(qulonglong msg, qulonglong user) override
    {
        Record(QStringLiteral("Window:%1:OnEventUpdateRecentMsgs:%2,%3").arg(room_).arg(msg).arg(user));
    }
    void OnEventUpdateReadCount() override { Record(QStringLiteral("Window:%1:OnEventUpdateReadCount").arg(room_)); }
    void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) override
    {
        Record(QStringLiteral("Window:%1:OnEventRetrieveMsg:%2,%3,%4").arg(room_).arg(team).arg(room).arg(msg));
    }

private:
    quint64 room_;
};

// One object that plays every receiver role. Each slot records its own name through Hear, except
// OnEventNotify, which records the event's numeric type and never calls inside.
class Receivers : public SessionEventReceiver,
                  public RoomEventReceiver,
                  public FeedEventReceiver,
                  public NoteEventReceiver,
                  public NotifyEventReceiver,
                  public TransferEventReceiver
{
public:
    // What a test wants done at the end of a slot (GUI thread), given the slot's name.
    std::function<void(const QString& slot, const R::Event* e)> inside;
    // The windows FindChatWindowReceiver answers from, keyed by room. init clears them, and each
    // chat test adds the rooms it needs.
    std::map<quint64, std::unique_ptr<Window>> windows;

    void OnEventRefresh() override { Hear(QStringLiteral("Session:OnEventRefresh"), nullptr); }
    void OnToken() override { Hear(QStringLiteral("Session:OnToken"), nullptr); }
    void OnEventUser(const R::Event* e) override { Hear(QStringLiteral("Session:OnEventUser"), e); }
    void OnEventUserPush(const R::Event* e) override { Hear(QStringLiteral("Session:OnEventUserPush"), e); }

    void OnEventUpdateRoomMsg(const R::Event_Chat* e) override { Hear(QStringLiteral("Rooms:OnEventUpdateRoomMsg"), e); }
    void OnEventUpdateReadCount(const R::Event_Chat* e) override { Hear(QStringLiteral("Rooms:OnEventUpdateReadCount"), e); }
    void OnEventUpdateRoomState(const R::Event_Chat* e) override { Hear(QStringLiteral("Rooms:OnEventUpdateRoomState"), e); }
    // Returns null for a room with no entry; in that case the chatPass row for room 503 expects
    // only the Rooms line.
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override
    {
        const auto it = windows.find(room);
        return it == windows.end() ? nullptr : it->second.get();
    }

    void OnEventNewFeed(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventNewFeed"), e); }
    void OnEventFeedAtTag(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventFeedAtTag"), e); }
    void OnEventDeleteFeed(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventDeleteFeed"), e); }
    void OnEventModifyFeed(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventModifyFeed"), e); }
    void OnEventNewReply(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventNewReply"), e); }
    void OnEventFeedReplyTag(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventFeedReplyTag"), e); }
    void OnEventDeleteReply(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventDeleteReply"), e); }
    void OnEventModifyReply(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventModifyReply"), e); }
    void OnEventWatchChange(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventWatchChange"), e); }
    void OnEventNewLike(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventNewLike"), e); }
    void OnEventCancelLike(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventCancelLike"), e); }
    void OnEventNewLikeReply(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventNewLikeReply"), e); }
    void OnEventCancelLikeReply(const R::Event_Feed* e) override { Hear(QStringLiteral("Feed:OnEventCancelLikeReply"), e); }
    void OnEventFeedGroupConfigChange(const R::Event_FeedGroup* e) override
    {
        Hear(QStringLiteral("Feed:OnEventFeedGroupConfigChange"), e);
    }
    void OnEventFeedGroupNewFeed(const R::Event_FeedGroup* e) override { Hear(QStringLiteral("Feed:OnEventFeedGroupNewFeed"), e); }

    void OnEventNewNote(const R::Event_Note* e) override { Hear(QStringLiteral("Notes:OnEventNewNote"), e); }
    void OnEventReadNote(const R::Event_Note* e) override { Hear(QStringLiteral("Notes:OnEventReadNote"), e); }
    void OnEventRemoveNote(const R::Event_Note* e) override { Hear(QStringLiteral("Notes:OnEventRemoveNote"), e); }
    void OnEventRemoveNoteAll(const R::Event_Note* e) override { Hear(QStringLiteral("Notes:OnEventRemoveNoteAll"), e); }

    void OnEventInfoP2P(const R::Event_Etc* e) override { Hear(QStringLiteral("Transfer:OnEventInfoP2P"), e); }

    // Records only the numeric type of the event; the passOrder rows compare against these
    // numbers.
    void OnEventNotify(const R::Event* e) override { Record(QStringLiteral("Panel:OnEventNotify:%1").arg(int(e->type))); }

private:
    // For a chat event the room is appended, as in "Rooms:OnEventUpdateRoomMsg:501". A null event,
    // as from OnEventRefresh or OnToken, makes dynamic_cast give null, so only the slot's name is
    // recorded. The inside hook runs after the record, so a hook sees its own slot already in the
    // timeline.
    void Hear(const QString& slot, const R::Event* e)
    {
        const auto* chat = dynamic_cast<const R::Event_Chat*>(e);
        Record(chat ? QStringLiteral("%1:%2").arg(slot).arg(chat->room) : slot);
        if (inside)
            inside(slot, e);
    }
};

// Takes the CustomEventNotify events that the router posts.
class NoticeCatcher : public QObject
{
public:
    bool event(QEvent* e) override
    {
        // Any other event goes to QObject::event, so the object still handles its ordinary events.
        if (e->type() != CustomEventNotify::EventType)
            return QObject::event(e);
        // The code carried by the posted event becomes "Notice:<code>", and returning true marks
        // the event as handled.
        Record(QStringLiteral("Notice:%1").arg(static_cast<CustomEventNotify*>(e)->code));
        return true;
    }
};

// Parses the test's JSON text, after J, into an object. If the text fails to parse, Qt gives a
// null document, whose object is empty.
QJsonObject Event(const char* json)
{
    return QJsonDocument::fromJson(J(json)).object();
}

// Repeated(3, 10) yields ten 3s, which is the pause list expected after ten failures. A count of
// zero or less yields an empty list.
QList<int> Repeated(int value, int times)
{
    QList<int> list;
    for (int i = 0; i < times; ++i)
        list.append(value);
    return list;
}

// Keeps the calls that begin with prefix, in the order they were heard.
QStringList Matching(const QStringList& calls, const QString& prefix)
{
    QStringList found;
    for (const QString& call : calls) {
        if (call.startsWith(prefix))
            found.append(call);
    }
    return found;
}

// The status passes through unchanged; only a 401 gets the "invalid_token" body, and any other
// status gets "server_error".
Response Failure(int status)
{
    return Response::Error(status, status == 401 ? "invalid_token" : "server_error");
}

}  // namespace

class TestEventChannel : public QObject
{
    Q_OBJECT

    LocalService service_;
    // One receiver object shared by every test. init resets its hook and windows, so nothing
    // carries over from the test before.
    Receivers receivers_;
    NoticeCatcher notices_;
    Pauses pauses_;
    // Read by the lookup lambdas each time a delivery runs, not when the receivers are installed,
    // so a test can flip them while the thread is running.
    bool panelPresent_ = true;
    bool roomsPresent_ = true;
    // Set by SignIn in init, or again within a test. Queued events are pushed under its access
    // token.
    ServiceState::Token token_;
    // The tokens of the tests before this one (see Polls).
    QSet<QString> earlierTokens_;
    // The log since the test began.
    LogTail testLog_;

    // Receivers are looked up when each delivery runs; these switches decide what is there.
    void InstallReceivers()
    {
        // Each entry is a function that the router calls when it delivers, so a receiver that is
        // absent at one delivery can be present at the next. The rooms and panel entries return
        // null while their switches are off.
        EventRouter::Receivers receivers;
        receivers.notices = [this] { return &notices_; };
        receivers.session = [this] { return static_cast<SessionEventReceiver*>(&receivers_); };
        receivers.rooms = [this] { return roomsPresent_ ? static_cast<RoomEventReceiver*>(&receivers_) : nullptr; };
        receivers.feed = [this] { return static_cast<FeedEventReceiver*>(&receivers_); };
        receivers.notes = [this] { return static_cast<NoteEventReceiver*>(&receivers_); };
        receivers.panel = [this] { return panelPresent_ ? static_cast<NotifyEventReceiver*>(&receivers_) : nullptr; };
        receivers.transfer = [this] { return static_cast<TransferEventReceiver*>(&receivers_); };
        // A fixed local address, so nothing depends on the host's network setup.
        receivers.localAddress = [] { return QStringLiteral("10.1.2.3"); };
        EventRouter::GetInstance()->SetReceivers(receivers);
    }

    using Thread = EventThread;

    Thread Start()
    {
        // The thread is wrapped in the test's Thread handle right away; tests pass its get() to
        // Stop.
        Thread thread(new ResponseEventThread);
        thread->start();
        return thread;
    }

    // Stops the thread once every poll it has sent has reached the service: one dropped while its
    // connection is still being opened may go out after all, after the test.
    bool Stop(ResponseEventThread* thread, int waitMs = 5000)
    {
        // With no access token no poll is sent, so there is nothing to wait for. Otherwise it
        // waits until the service has received as many of this test's polls as the log says were
        // sent. A timeout only warns, and the stop still goes ahead.
        if (!Holvikapi::GetAccessToken().isEmpty() &&
            !QTest::qWaitFor([&] { return Polls() >= PollsSent(); }, 10000 * TimeFactor()))
            qWarning("polls still on their way: %d sent, %d at the service", PollsSent(), Polls());
        // Ends the thread's event loop, then waits up to waitMs for the thread to finish; the
        // return value reports whether it finished in time.
        thread->exit(0);
        return thread->wait(waitMs);
    }
    // The polls that the test's threads have sent (while a token was set), by their log.
    int PollsSent() const
    {
        // Counts the log lines written since init that show a poll going out while suspend was
        // clear. Stop compares this number with Polls.
        int count = 0;
        for (const QByteArray& line : testLog_.Text().split('\n'))
            count += line.contains("ResponseEventThread::Loop : EVENT CALL") && line.contains("suspend:0]") ? 1 : 0;
        return count;
    }

    // Each event is pushed for the current token, so the next poll of this session returns it.
    void Queue(const std::initializer_list<const char*>& events)
    {
        for (const char* event : events)
            service_.State().PushEvent(token_.accessToken, Event(event));
    }

    // The answer to the next `times` polls (-1: every one), after those scripted before.
    void ScriptPolls(const Response& response, int times = -1)
    {
        // Answers stack in the order they are scripted. Example: failuresCountToEleven scripts
        // failures-1 answers of 500, then one of the row's status, then holds, so with 11 failures
        // the eleventh poll gets the row's status.
        Answer answer = response;
        answer.times = times;
        service_.Script(Role::Event, "GET", QStringLiteral("/v3/events"), answer);
    }
    // Every later poll waits until the test ends.
    void HoldPolls()
    {
        // A held 204 has no answer until cleanup releases it. A test that sees HeldCount reach one
        // knows the thread has stopped failing and is waiting.
        Response hold = Response::Empty(204);
        hold.mode = Response::Hold;
        ScriptPolls(hold);
    }

    // The requests this test's session made of the event server. A poll the last test's thread
    // was sending as it stopped can reach a busy service after the reset: it bears an earlier token.
    int Polls() const
    {
        // The token is the part of the header after its first space. A request whose token belongs
        // to an earlier test is left out; any other request counts, including one with no space in
        // the header, where indexOf gives -1 and the whole header is used.
        int count = 0;
        for (const LocalService::RecordedRequest& request : service_.Requests(Role::Event)) {
            const QByteArray authorization = request.Header("Authorization");
            const QString token = QString::fromUtf8(authorization.mid(authorization.indexOf(' ') + 1));
            count += earlierTokens_.contains(token) ? 0 : 1;
        }
        return count;
    }
    // Waits until the thread's polls have reached the service `count` times.
    bool Polled(int count, int timeoutMs = 10000)
    {
        // The timeout is used as given; callers that want the slow-machine factor multiply by
        // TimeFactor themselves.
        return QTest::qWaitFor([&] { return Polls() >= count; }, timeoutMs);
    }

private slots:
    void initTestCase()
    {
        // The trace switch and settings are set before the Holvikapi object is made and before the
        // service starts.
        SetTraceSwitch(2);
        LoadTraceSettings();
        Holvikapi loadsTheTraceSwitch;
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        // Before the reset, which forgets them.
        for (const ServiceState::Token& earlier : service_.State().Tokens())
            earlierTokens_.insert(earlier.accessToken);
        // The reset runs after the earlier tokens are saved. Otherwise Polls could no longer tell
        // a late poll from the last test's thread apart from one of this test.
        QVERIFY(ResetService(service_));
        testLog_ = LogTail();
        // Answers held for the last test end asynchronously.
        QTRY_COMPARE(service_.HeldCount(), 0);
        // Set after the reset for every test; stopDuringAHeldPoll and the hold checks rely on a
        // poll with no events staying open.
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
        Holvikapi::SetEventWaitForTest(0);
        Holvikapi::SetSuspend(false);
        // Signs in before the waiter and receivers are installed, so the new token is in place
        // before any thread starts.
        token_ = SignIn(service_);
        pauses_.seconds.clear();
        pauses_.inside = nullptr;
        pauses_.lastingMs = kShortPauseMs;
        pauses_.Install();
        receivers_.inside = nullptr;
        receivers_.windows.clear();
        roomsPresent_ = true;
        panelPresent_ = true;
        InstallReceivers();
        // Cleared last, so nothing recorded while the test was being set up is counted.
        g_heard.clear();
    }

    void cleanup()
    {
        // Removes the waiter that captures pauses_. ReleaseHeld then ends the held answers, and
        // the next init waits until HeldCount reaches zero.
        ResponseEventThread::SetPauseWaiterForTest({});
        service_.ClearScripts();
        service_.ReleaseHeld();
    }

    void cleanupTestCase() { service_.Stop(); }

    // ---- failures

    void failuresCountToEleven_data()
    {
        // Each row gives the number of failed polls before the hold and the status of the last
        // one.
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("status");
        QTest::newRow("ten 500s post nothing") << 10 << 500;
        QTest::newRow("the eleventh 500 logs out") << 11 << 500;
        QTest::newRow("an eleventh 401 logs out, no token refresh") << 11 << 401;
    }
    // Ten failures leave the thread polling, with ten 3-second pauses and no notice. An eleventh
    // failure ends the thread with Notice:1 and no eleventh pause. When that failure is a 401, the
    // thread does not ask for a token.
    void failuresCountToEleven()
    {
        QFETCH(int, failures);
        QFETCH(int, status);
        LogTail log;
        ScriptPolls(Failure(500), failures - 1);
        ScriptPolls(Failure(status), 1);
        HoldPolls();

        auto thread = Start();
        QVERIFY(Polled(failures));
        if (failures == 10) {
            // The eleventh poll is held, which shows the thread kept going after ten failures.
            QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 10000 * TimeFactor()));
            QVERIFY(Matching(Heard(), QStringLiteral("Notice")).isEmpty());
            QCOMPARE(pauses_.Taken(), Repeated(3, 10));
            QVERIFY(Stop(thread.get()));
            return;
        }
        // With eleven failures the thread ends by itself, so it is waited on rather than stopped.
        QVERIFY(thread->wait(10000));
        QTRY_COMPARE(Heard(), QStringList{QStringLiteral("Notice:1")});
        const QByteArray text = log.Text();
        QCOMPARE(text.count("EVENT RETURN ERROR!!!"), 11);
        QVERIFY(text.contains("[error result:" + QByteArray::number(status) + ", error count:11, exit:0, suspend:0]"));
        QVERIFY(text.contains("postEvent nt_event_logout [errorCount:11]"));
        // Unlike a single 401 (see unauthorizedAsksForAToken), the 401 that makes the count reach
        // eleven logs no unauthorized message and gives no OnToken.
        QVERIFY(!text.contains("Respons_Unauthorized"));
        QVERIFY2(text.contains("out [exit:0, suspend:0]"), "the thread ends with its stop flag clear");
        QCOMPARE(pauses_.Taken(), Repeated(3, 10));
        QCOMPARE(Polls(), 11);
    }

    void codesFourAndSevenNeitherCountNorReset()
    {
        LogTail log;
        // Trace: failures 1–5 take 3-second pauses. At pause 5 the token is cleared, so the next
        // turn sends nothing and pauses for the idle time (pause 6), during which the token comes
        // back. The closed connection then takes four requests and another idle pause (7). After
        // that, six more 500s bring the count to eleven, with pauses 8–12 of 3 seconds each.
        ScriptPolls(Failure(500), 5);
        Response closed = Response::Empty(200);
        closed.mode = Response::Close;
        ScriptPolls(closed, 4);  // the client tries a closed request three more times
        ScriptPolls(Failure(500));
        // After the fifth failure's pause the token goes (code 4, no request); the pause that
        // follows brings it back.
        const QString token = token_.accessToken;
        pauses_.inside = [token](int, int index) {
            if (index == 5)
                Holvikapi::SetAccessToken(QString());
            if (index == 6)
                Holvikapi::SetAccessToken(token);
        };
        auto thread = Start();
        QVERIFY(thread->wait(15000));
        QTRY_COMPARE(Heard(), QStringList{QStringLiteral("Notice:1")});
        const QByteArray text = log.Text();
        QCOMPARE(text.count("EVENT RETURN ERROR!!!"), 11);
        QVERIFY(text.contains("[error result:500, error count:11,"));
        // 5 failures, the closed connection (tried four times), 6 failures: code 4 sent nothing.
        QCOMPARE(Polls(), 15);
        // Neither the turn with no token nor the closed connection adds to the count or resets it:
        // 5 + 6 failures still reach eleven.
        const int idle = Holvikapi::GetEventIdleTime();
        QCOMPARE(pauses_.Taken(), (QList<int>{3, 3, 3, 3, 3, idle, idle, 3, 3, 3, 3, 3}));
    }

    void successResetsAndRefreshesFirst()
    {
        LogTail log;
        // Ten 503s, one success carrying a chat event, then ten more 503s. If the success did not
        // reset the count, the second run would reach twenty; the log must show it stopping at
        // ten.
        ScriptPolls(Failure(503), 10);
        ScriptPolls(Response::Json(QJsonObject{{QStringLiteral("events"),
                                                QJsonArray{Event("{'type':'chat.message','chat':{'room':501,'msg':9,'user':102}}")}}}),
                    1);
        ScriptPolls(Failure(503), 10);
        HoldPolls();
        // What the log and the pauses say when each receiver runs.
        QStringList seen;
        // Records, for each slot, how many pauses had been taken and how many successes had been
        // logged when the slot ran. This shows that the refresh comes after the tenth pause,
        // before the success is logged, and that the chat event comes after the eleventh pause.
        receivers_.inside = [&](const QString& slot, const R::Event*) {
            seen << slot + QStringLiteral(" pauses:%1 ok:%2").arg(pauses_.Count()).arg(log.Text().count("EVENT RETURN OK"));
        };
        auto thread = Start();
        // Twenty-two is 10 + 1 + 10 answered polls plus the held one.
        QVERIFY(Polled(22, 15000 * TimeFactor()));
        QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 10000 * TimeFactor()));
        QVERIFY(Matching(Heard(), QStringLiteral("Notice")).isEmpty());
        QCOMPARE(seen, (QStringList{QStringLiteral("Session:OnEventRefresh pauses:10 ok:0"),
                                    QStringLiteral("Rooms:OnEventUpdateRoomMsg pauses:11 ok:1")}));
        // The pause after the success with an event is 3 seconds, not the idle time.
        QCOMPARE(pauses_.Taken().mid(10, 1), QList<int>{3});
        QVERIFY(log.Text().contains("EVENT RETURN OK [count:1]"));
        QVERIFY(log.Text().contains("[error result:503, error count:10,"));
        QVERIFY(!log.Text().contains("error count:11"));
        QVERIFY(Stop(thread.get()));
    }

    // A single 401 under eleven asks the session for a token once, then the thread pauses for 3
    // seconds and polls again into the hold.
    void unauthorizedAsksForAToken()
    {
        LogTail log;
        ScriptPolls(Failure(401), 1);
        HoldPolls();
        auto thread = Start();
        QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 10000 * TimeFactor()));
        QCOMPARE(Heard(), QStringList{QStringLiteral("Session:OnToken")});
        QVERIFY(log.Text().contains("[ERROR] Respons_Unauthorized"));
        QCOMPARE(pauses_.Taken(), QList<int>{3});
        QVERIFY(Stop(thread.get()));
    }

    // A success with no events takes the idle pause and reaches no receiver.
    void emptySuccessSleepsTheIdleTime()
    {
        ScriptPolls(Response::Empty(204), 1);
        HoldPolls();
        auto thread = Start();
        QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 10000 * TimeFactor()));
        QCOMPARE(pauses_.Taken(), QList<int>{Holvikapi::GetEventIdleTime()});
        QVERIFY(Heard().isEmpty());
        QVERIFY(Stop(thread.get()));
    }

    // With no token the thread only pauses for the idle time: it sends no poll and logs no error.
    // The posted events are processed before the last check, so a stray notice would show up in
    // the timeline.
    void noTokenPausesAndCountsNothing()
    {
        LogTail log;
        Holvikapi::SetAccessToken(QString());
        auto thread = Start();
        QVERIFY(QTest::qWaitFor([&] { return pauses_.Count() >= 20; }, 10000 * TimeFactor()));
        QVERIFY(Stop(thread.get()));
        const QList<int> taken = pauses_.Taken();
        QCOMPARE(taken, Repeated(Holvikapi::GetEventIdleTime(), taken.size()));
        QCOMPARE(Polls(), 0);
        QVERIFY(!log.Text().contains("EVENT RETURN ERROR"));
        QCoreApplication::processEvents();
        QVERIFY(Heard().isEmpty());
    }

    void stopBeforeTheFirstPoll()
    {
        LogTail log;
        // exit is called before start, and the loop still sees the stop: its start line shows
        // exit:1 and it leaves at once, with no poll sent.
        ResponseEventThread thread;
        thread.exit(0);
        thread.start();
        QVERIFY(thread.wait(5000));
        const QList<QByteArray> lines = log.Text().split('\n');
        QStringList loop;
        for (const QByteArray& line : lines) {
            if (line.contains("ResponseEventThread::Loop"))
                loop << QString::fromUtf8(line.mid(line.indexOf("ResponseEventThread::Loop")));
        }
        QCOMPARE(loop.size(), 2);
        QVERIFY(loop[0].contains(QStringLiteral("start [exit:1, suspend:0]")));
        QVERIFY(loop[1].contains(QStringLiteral("out [exit:1, suspend:0]")));
        QVERIFY(NothingReached(service_, Role::Event));
        QVERIFY(Heard().isEmpty());
    }

    // One test keeps real times: the three-second pause of a failure, cut short by the stop.
    void realPausesAreCutShortByTheStop()
    {
        // Real lengths: the waiter returns 3000 for the 3-second pause, so only the stop can end
        // it early.
        pauses_.lastingMs = -1;
        ScriptPolls(Failure(500));
        auto thread = Start();
        QVERIFY(Polled(1));
        // The pause begins once the failure is back, after this clock started.
        QElapsedTimer sincePoll;
        sincePoll.start();
        QTRY_COMPARE(pauses_.Taken(), QList<int>{3});
        // A single poll after a second shows the pause is really being waited out and is not
        // skipped.
        QTest::qWait(1000);  // wait-ok: a lower bound: the 3000 ms pause began after sincePoll started
        QCOMPARE(Polls(), 1);  // still pausing after a second
        QVERIFY(Stop(thread.get()));
        // A stop that waited the pause out would return 3000 ms after sincePoll started at the
        // earliest; one that cuts it short returns at once.
        const qint64 stoppedAt = sincePoll.elapsed();
        QVERIFY2(stoppedAt < 3000, qPrintable(QString::number(stoppedAt)));  // wait-ok: the code's pause, not a speed goal
        QCOMPARE(Polls(), 1);
    }

    // ---- token timer

    void tokenTimerIntervals_data()
    {
        // Each row checks the pure TokenTimerSeconds mapping and then the timer the thread
        // actually arms for the same lifetime. A lifetime of zero or less gives no timer, reported
        // as 0.
        QTest::addColumn<int>("lifetime");
        QTest::addColumn<int>("seconds");
        QTest::newRow("0: no timer") << 0 << 0;
        QTest::newRow("-5: no timer") << -5 << 0;
        QTest::newRow("20: at least a second") << 20 << 1;
        QTest::newRow("31") << 31 << 1;
        QTest::newRow("3600") << 3600 << 3570;
    }
    void tokenTimerIntervals()
    {
        QFETCH(int, lifetime);
        QFETCH(int, seconds);
        QCOMPARE(ResponseEventThread::TokenTimerSeconds(lifetime), seconds);
        LogTail log;
        Holvikapi::SetExpiresIn(lifetime);
        auto thread = Start();
        // Armed while the first poll waits.
        QVERIFY(QTest::qWaitFor([&] { return log.Text().contains("ResponseEventThread::OnStartTokenTimer"); }, 10000 * TimeFactor()));
        // After the stop, the armed timer reads as 0.
        QTRY_COMPARE(thread->GetTokenTimerSeconds(), seconds);
        QVERIFY(Stop(thread.get()));
        QCOMPARE(thread->GetTokenTimerSeconds(), 0);
    }

    void tokenTimerFiresOnceAndReArmingReplacesIt()
    {
        // Arms 3570 first. The re-arm with a lifetime of 31 replaces it with a 1-second timer,
        // which must fire exactly once, giving one OnToken and leaving 0.
        Holvikapi::SetExpiresIn(3600);
        auto thread = Start();
        QTRY_COMPARE(thread->GetTokenTimerSeconds(), 3570);
        Holvikapi::SetExpiresIn(31);
        emit thread->sig_StartTokenTimer();
        QTRY_COMPARE(thread->GetTokenTimerSeconds(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(Heard(), QStringList{QStringLiteral("Session:OnToken")}, 5000 * TimeFactor());
        QCOMPARE(thread->GetTokenTimerSeconds(), 0);
        // A timer of the thread, due well after a second firing of the token timer would be: a
        // token of that firing is heard here before the thread goes on to this one.
        std::atomic<bool> later{false};
        // The flag is atomic because the lambda runs in the context object's thread and may write
        // it while the test reads it.
        QTimer::singleShot(1500, thread.get(), [&later] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(Heard(), QStringList{QStringLiteral("Session:OnToken")});
        QVERIFY(Stop(thread.get()));
    }

    // ---- passes

    void passOrder_data()
    {
        // The events are queued in the given order, and heard is the full expected timeline for
        // that order. A row whose timeline has a Notice expects the thread to end by itself.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("[35, 1]: chat first")
            << QStringList{QStringLiteral("{'type':'note.note','note':{'note':300}}"),
                           QStringLiteral("{'type':'chat.message','chat':{'room':501,'msg':7,'user':102}}")}
            << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomMsg:501"), QStringLiteral("Notes:OnEventNewNote"),
                           QStringLiteral("Panel:OnEventNotify:35")};
        QTest::newRow("[29, 7, 35]: the feed event, not the note, code 4")
            << QStringList{QStringLiteral("{'type':'user.multilogin','user':{}}"),
                           QStringLiteral("{'type':'feed.feed','feed':{'feed':70}}"),
                           QStringLiteral("{'type':'note.note','note':{'note':300}}")}
            << QStringList{QStringLiteral("Feed:OnEventNewFeed"), QStringLiteral("Panel:OnEventNotify:7"),
                           QStringLiteral("Notice:4")};
        QTest::newRow("[33, 30]: only code 5")
            << QStringList{QStringLiteral("{'type':'user.drop','user':{}}"), QStringLiteral("{'type':'user.approval','user':{}}")}
            << QStringList{QStringLiteral("Notice:5")};
        QTest::newRow("[28]: code 3") << QStringList{QStringLiteral("{'type':'user.password','user':{}}")}
                                      << QStringList{QStringLiteral("Notice:3")};
        QTest::newRow("10: a like of a reply")
            << QStringList{QStringLiteral("{'type':'feed.likereply','feed':{'feed':70}}")}
            << QStringList{QStringLiteral("Feed:OnEventNewLikeReply"), QStringLiteral("Panel:OnEventNotify:10")};
        QTest::newRow("25: the feed tab only")
            << QStringList{QStringLiteral("{'type':'feedgroup.newfeed','feedgroup':{'feedgroup':8}}")}
            << QStringList{QStringLiteral("Feed:OnEventFeedGroupNewFeed")};
        QTest::newRow("20: config change and the panel")
            << QStringList{QStringLiteral("{'type':'feedgroup.join','feedgroup':{'feedgroup':8}}")}
            << QStringList{QStringLiteral("Feed:OnEventFeedGroupConfigChange"), QStringLiteral("Panel:OnEventNotify:20")};
        QTest::newRow("inform, user, transfer")
            << QStringList{QStringLiteral("{'type':'etc.transfer','etc':{'relaykey':'k'}}"),
                           QStringLiteral("{'type':'user.changepush','user':{}}"),
                           QStringLiteral("{'type':'inform.removefeed','inform':{}}"),
                           QStringLiteral("{'type':'user.exit','user':{}}")}
            << QStringList{QStringLiteral("Panel:OnEventNotify:27"), QStringLiteral("Session:OnEventUserPush"),
                           QStringLiteral("Session:OnEventUser"), QStringLiteral("Transfer:OnEventInfoP2P")};
        QTest::newRow("0: nobody") << QStringList{QStringLiteral("{'type':'feed.zzz','feed':{}}")} << QStringList{};
    }
    void passOrder()
    {
        QFETCH(QStringList, events);
        QFETCH(QStringList, heard);
        LogTail log;
        for (const QString& event : events)
            service_.State().PushEvent(token_.accessToken, Event(event.toUtf8().constData()));
        const int before = ResponseEventThread::GetEventCount();
        auto thread = Start();
        // A user event that ends the session stops the thread, so the test waits for it to finish.
        // Otherwise it waits for a second poll, by which time the first batch has been handed
        // over.
        const bool stops = std::any_of(heard.cbegin(), heard.cend(), [](const QString& h) { return h.startsWith(QStringLiteral("Notice")); });
        if (stops)
            QVERIFY2(QTest::qWaitFor([&] { return thread->isFinished(); }, 10000),
                     "a user event that ends the session ends the thread");
        else
            QVERIFY(QTest::qWaitFor([&] { return Polls() >= 2; }, 10000 * TimeFactor()));
        QTRY_COMPARE(Heard(), heard);
        QVERIFY(Stop(thread.get()));
        // The event count grows by one for each event in the batch, including types that reach
        // nobody.
        QCOMPARE(ResponseEventThread::GetEventCount(), before + events.size());
        // The first event of the batch gets number before + 1. The like-of-a-reply row checks that
        // its log line names et_unknown even though it is delivered.
        if (events.first().contains(QStringLiteral("likereply")))
            QVERIFY(log.Text().contains("[EVENT:" + QByteArray::number(before + 1) + "] et_unknown"));
    }

    void eventCountGoesOnAcrossSessions()
    {
        LogTail log;
        const int before = ResponseEventThread::GetEventCount();
        // The event count is not reset between sessions: the second session's event is numbered
        // before + 2.
        for (int session = 1; session <= 2; ++session) {
            // Each session signs in anew: a poll the stopped session was sending can still reach
            // the service after the stop, and it must not take the next session's event.
            if (session > 1)
                token_ = SignIn(service_);
            Queue({"{'type':'feed.watch','feed':{'feed':1}}"});
            auto thread = Start();
            QTRY_COMPARE_WITH_TIMEOUT(Matching(Heard(), QStringLiteral("Feed:")).size(), session, 15000);
            QVERIFY(Stop(thread.get()));
        }
        const QByteArray text = log.Text();
        QVERIFY(text.contains("[EVENT:" + QByteArray::number(before + 1) + "] et_feed_watch"));
        QVERIFY(text.contains("[EVENT:" + QByteArray::number(before + 2) + "] et_feed_watch"));
    }

    void typesOutsideTheTableReachNobody()
    {
        // What the library never produces, handed to the router as an event thread would.
        auto batch = std::make_shared<R>();
        // A type value the table does not cover, built by hand and delivered on a worker thread
        // with a fresh stop, must reach no receiver.
        auto* outside = new R::Event;
        outside->type = static_cast<R::EventType>(40);
        batch->events.append(outside);
        auto stop = std::make_shared<EventStop>();
        QThread* worker = QThread::create([&] { EventRouter::GetInstance()->DeliverEvent(stop, batch, outside); });
        worker->start();
        QVERIFY(QTest::qWaitFor([&] { return worker->isFinished(); }, 5000 * TimeFactor()));
        delete worker;
        QVERIFY(Heard().isEmpty());
    }

    // ---- chat pass

    void chatPass_data()
    {
        // Windows exist for rooms 501 and 502. Each row shows the room list's slot first and then,
        // where one applies, the window of the event's room.
        QTest::addColumn<QString>("event");
        QTest::addColumn<QStringList>("heard");
        const QString rooms = QStringLiteral("Rooms:");
        QTest::newRow("1 message") << QStringLiteral("{'type':'chat.message','chat':{'team':1,'room':501,'msg':9,'user':102}}")
                                   << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomMsg:501"),
                                                  QStringLiteral("Window:501:OnEventUpdateRecentMsgs:9,102")};
        QTest::newRow("2 read") << QStringLiteral("{'type':'chat.read','chat':{'team':1,'room':501,'user':102}}")
                                << QStringList{QStringLiteral("Rooms:OnEventUpdateReadCount:501"),
                                               QStringLiteral("Window:501:OnEventUpdateReadCount")};
        QTest::newRow("3 detach") << QStringLiteral("{'type':'chat.detach','chat':{'team':1,'room':501,'msg':9,'user':102}}")
                                  << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomState:501"),
                                                 QStringLiteral("Window:501:OnEventUpdateRecentMsgs:0,0")};
        QTest::newRow("4 join") << QStringLiteral("{'type':'chat.join','chat':{'team':1,'room':501,'msg':9,'user':102}}")
                                << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomState:501"),
                                               QStringLiteral("Window:501:OnEventUpdateRecentMsgs:0,0")};
        // A chat.room event reaches no window even though room 501 has one.
        QTest::newRow("5 room: no window") << QStringLiteral("{'type':'chat.room','chat':{'team':1,'room':501}}")
                                           << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomState:501")};
        QTest::newRow("6 retrieve") << QStringLiteral("{'type':'chat.retrieve','chat':{'team':1,'room':501,'msg':9,'user':102}}")
                                    << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomState:501"),
                                                   QStringLiteral("Window:501:OnEventRetrieveMsg:1,501,9")};
        QTest::newRow("a room without a window") << QStringLiteral("{'type':'chat.message','chat':{'room':503,'msg':9,'user':102}}")
                                                 << QStringList{QStringLiteral("Rooms:OnEventUpdateRoomMsg:503")};
    }
    void chatPass()
    {
        QFETCH(QString, event);
        QFETCH(QStringList, heard);
        // The windows are added before the thread starts, so the first delivery finds them.
        receivers_.windows[501] = std::make_unique<Window>(501);
        receivers_.windows[502] = std::make_unique<Window>(502);
        service_.State().PushEvent(token_.accessToken, Event(event.toUtf8().constData()));
        auto thread = Start();
        QTRY_COMPARE(Heard(), heard);
        QVERIFY(Stop(thread.get()));
    }

    void noRoomListNoChat()
    {
        // With no room list, the chat event reaches neither the list nor window 501, while the
        // feed event in the same batch is still delivered.
        roomsPresent_ = false;
        receivers_.windows[501] = std::make_unique<Window>(501);
        Queue({"{'type':'chat.message','chat':{'room':501,'msg':9,'user':102}}", "{'type':'feed.watch','feed':{}}"});
        auto thread = Start();
        QTRY_COMPARE(Heard(),
                     (QStringList{QStringLiteral("Feed:OnEventWatchChange"), QStringLiteral("Panel:OnEventNotify:19")}));
        QVERIFY(Stop(thread.get()));
    }

    void receiversMadeLaterHearEvents()
    {
        // The first batch is delivered while the panel and room list are absent. Polled(2) shows
        // that the delivery has had its turn and was dropped, not put off.
        panelPresent_ = false;
        roomsPresent_ = false;
        Queue({"{'type':'inform.readfeed','inform':{}}"});
        auto thread = Start();
        QVERIFY(Polled(2));
        QVERIFY(Heard().isEmpty());
        panelPresent_ = true;
        roomsPresent_ = true;
        // Two polls or one: the order does not matter here.
        Queue({"{'type':'inform.readfeed','inform':{}}", "{'type':'chat.room','chat':{'room':502}}"});
        QTRY_VERIFY(Heard().size() >= 2);
        QStringList heard = Heard();
        // Sorted because the two events can come back in one poll or in two, in either order.
        heard.sort();
        QCOMPARE(heard.join(QLatin1String(", ")),
                 QStringLiteral("Panel:OnEventNotify:26, Rooms:OnEventUpdateRoomState:502"));
        QVERIFY(Stop(thread.get()));
    }

    // ---- the stop

    void stopDuringAHeldPoll()
    {
        // With no script, the first poll is held open by the service, and the stop must end it
        // within a second.
        auto thread = Start();
        QVERIFY(Polled(1));  // the thread waits for the held poll's answer
        QElapsedTimer timer;
        timer.start();
        QVERIFY(Stop(thread.get()));
        QVERIFY2(timer.elapsed() < 1000 * TimeFactor(), qPrintable(QString::number(timer.elapsed())));
        // After the stop, nothing is left held and no event remains queued for the token.
        QTRY_COMPARE(service_.HeldCount() + service_.State().PendingEvents(token_.accessToken), 0);
    }

    void stopWithADeliveryPending()
    {
        Queue({"{'type':'chat.message','chat':{'room':501,'msg':9,'user':102}}"});
        LogTail log;
        auto thread = Start();
        // The GUI thread does not serve the delivery: once the batch is in, the thread hands its
        // event here and waits for it.
        QElapsedTimer clock;
        clock.start();
        // The loop sleeps instead of using qWait, so the GUI event loop does not run and the
        // posted delivery stays unserved while the thread is stopped.
        while (!log.Text().contains("ResponseEventThread::PushEvent") && clock.elapsed() < 10000 * TimeFactor())
            QThread::msleep(5);
        QVERIFY(log.Text().contains("ResponseEventThread::PushEvent"));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(Stop(thread.get()));
        QVERIFY2(timer.elapsed() < 1000 * TimeFactor(), qPrintable(QString::number(timer.elapsed())));
        // The queued delivery (posted before the thread ended), run now, delivers nothing of a
        // stopped thread.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The delivery posted before the stop runs here and reaches no receiver.
        QVERIFY(Heard().isEmpty());
    }

    void stopFromInsideADeliveredSlot()
    {
        receivers_.windows[501] = std::make_unique<Window>(501);
        // The feed event follows the chat event in the same batch; because the stop happens inside
        // the chat slot, the feed event is never heard.
        Queue({"{'type':'chat.message','chat':{'room':501,'msg':9,'user':102}}", "{'type':'feed.feed','feed':{}}"});
        ResponseEventThread* running = nullptr;
        bool waited = false;
        receivers_.inside = [&](const QString& slot, const R::Event* e) {
            if (slot != QStringLiteral("Rooms:OnEventUpdateRoomMsg"))
                return;
            // Stop runs on the GUI thread inside a delivered slot; the thread must finish while
            // that slot is still running.
            waited = Stop(running);
            // The record is still the batch's: the thread has gone, the batch has not.
            const auto* chat = static_cast<const R::Event_Chat*>(e);
            Record(QStringLiteral("after the stop:%1,%2,%3").arg(chat->room).arg(chat->msg).arg(chat->user));
        };
        auto thread = Start();
        running = thread.get();
        QTRY_VERIFY(waited);
        QVERIFY(thread->isFinished());
        // Whatever the ended thread handed here was posted before it ended.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(Heard(),
                 (QStringList{QStringLiteral("Rooms:OnEventUpdateRoomMsg:501"), QStringLiteral("after the stop:501,9,102")}));
    }

    // ---- the alert store

    void alertStore()
    {
        // Reset is called first so state from another test does not leak in. Rooms are on by
        // default and are switched one at a time.
        AlertStore* store = AlertStore::GetInstance();
        store->Reset();
        QVERIFY(store->IsRoomAlertOn(501));
        store->SetRoomAlert(501, false);
        QVERIFY(!store->IsRoomAlertOn(501));
        QVERIFY(store->IsRoomAlertOn(502));

        const quint64 low = 5;
        // high is low plus 2^32, so the two keys share their low 32 bits; finding two different
        // entries shows the store keeps all 64 bits of the key.
        const quint64 high = 5 + (quint64(1) << 32);
        QCOMPARE(store->FindFeedGroupAlert(low), nullptr);
        store->SetFeedGroupAlert(low, FeedGroupAlert{low, 2, true, false});
        store->SetFeedGroupAlert(high, FeedGroupAlert{high, 1, false, true});
        QVERIFY(store->FindFeedGroupAlert(low) && store->FindFeedGroupAlert(high));
        QCOMPARE(store->FindFeedGroupAlert(low)->feedgroup, low);
        QCOMPARE(store->FindFeedGroupAlert(low)->alerttype, 2);
        QVERIFY(store->FindFeedGroupAlert(low)->alertfeed && !store->FindFeedGroupAlert(low)->alertreply);
        QCOMPARE(store->FindFeedGroupAlert(high)->feedgroup, high);
        QVERIFY(store->FindFeedGroupAlert(high)->alertreply);

        // Reset restores noteAlert_ to -1, turns room alerts back on and removes the feed group
        // entries.
        store->noteAlert_ = 1;
        store->Reset();
        QCOMPARE(store->noteAlert_, -1);
        QVERIFY(store->IsRoomAlertOn(501));
        QCOMPARE(store->FindFeedGroupAlert(low), nullptr);
    }
};

// QTEST_MAIN creates the application, so the GUI-thread event loop that the QTRY macros and posted
// deliveries depend on is available.
QTEST_MAIN(TestEventChannel)
#include "tst_eventchannel.moc"
