// The session's notes store without any window: the local service's note events come through the
// event thread and the router into the store, which hands each on at once, in order and with its
// fields, while a session runs, and hands on nothing outside one.

#include "tests/support/EventThreadStopper.h"
#include "tests/support/ServiceFixture.h"

#include "events/EventRouter.h"
#include "events/ResponseEventThread.h"
#include "note/NoteEventStore.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

namespace {

// What the windows observing the store saw, one line per event.
struct NoteObserver
{
    // Connects all four of the store's note signals, each tagged with its own word, so a test can
    // tell which signal fired and in what order.
    explicit NoteObserver(NoteEventStore* store)
    {
        Watch(store, &NoteEventStore::sig_NewNote, QStringLiteral("new"));
        Watch(store, &NoteEventStore::sig_ReadNote, QStringLiteral("read"));
        Watch(store, &NoteEventStore::sig_RemoveNote, QStringLiteral("remove"));
        Watch(store, &NoteEventStore::sig_RemoveNoteAll, QStringLiteral("remove all"));
    }

    template <class Signal>
    void Watch(NoteEventStore* store, Signal signal, const QString& kind)
    {
        // The connection's receiver is context, so it is dropped when the observer is destroyed.
        // Example: kind "new" with note 901, team 1, user 103, type 2 records "new 901 team 1 user
        // 103 type 2"; events without a type are expected to show "type 0".
        QObject::connect(store, signal, &context, [this, kind](const get_events_Ret::Event_Note* e) {
            seen << QStringLiteral("%1 %2 team %3 user %4 type %5")
                        .arg(kind).arg(e->note).arg(e->team).arg(e->user).arg(e->note_type);
        });
    }

    QObject context;
    QStringList seen;
};

}  // namespace

class TestNoteEventStore : public QObject
{
    Q_OBJECT

    LocalService service_;
    ServiceState::Token token_;
    // One store serves every test; each test calls Start and cleanup calls Stop, so every test
    // begins outside a session.
    NoteEventStore store_;
    EventThread thread_;

    // Single-quoted JSON goes through J, and the event is queued for the signed-in token, so the
    // next answer to the thread's poll carries it.
    void Queue(const char* json)
    {
        service_.State().PushEvent(token_.accessToken, QJsonDocument::fromJson(J(json)).object());
    }

    // The router hands the note events to the store; the thread's first poll waits at the service.
    void StartThread()
    {
        EventRouter::Receivers receivers;
        // The router asks this function for the note receiver, which here is always the shared
        // store.
        receivers.notes = [this]() -> NoteEventReceiver* { return &store_; };
        EventRouter::GetInstance()->SetReceivers(receivers);
        thread_.reset(new ResponseEventThread);
        thread_->start();
        // Events are queued only after this, so they are answered through a poll that the service
        // is already holding, not through one started later.
        QVERIFY(QTest::qWaitFor([&] { return service_.RequestCount(Role::Event) >= 1; }, 10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        // The thread's pauses come from this waiter, which answers 5 whatever it is given, so
        // tests do not wait through real pauses.
        ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        // The service holds each event poll for up to 10000 ms before answering, so a queued event
        // is answered on a poll that is already open.
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
        token_ = SignIn(service_);
    }

    void cleanup()
    {
        // The thread goes first so that nothing is delivered while the receivers are cleared, and
        // the router keeps no pointer to the store afterwards.
        thread_.reset();
        EventRouter::GetInstance()->SetReceivers(EventRouter::Receivers());
        store_.Stop();
        service_.ReleaseHeld();
    }

    void cleanupTestCase()
    {
        // Restores the default waiter so the shortened pause does not outlive this test case.
        ResponseEventThread::SetPauseWaiterForTest({});
        service_.Stop();
    }

    void eachKind_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("seen");
        // The store's Kind index whose count must become 1; every other kind must stay at 0.
        QTest::addColumn<int>("kind");
        QTest::newRow("new") << "note.note" << "new 901 team 1 user 103 type 2" << int(NoteEventStore::kNew);
        QTest::newRow("read") << "note.read" << "read 901 team 1 user 103 type 2" << int(NoteEventStore::kRead);
        QTest::newRow("remove") << "note.removenote" << "remove 901 team 1 user 103 type 2"
                                << int(NoteEventStore::kRemove);
        QTest::newRow("remove all") << "note.removenoteall" << "remove all 901 team 1 user 103 type 2"
                                    << int(NoteEventStore::kRemoveAll);
    }

    void eachKind()
    {
        QFETCH(QString, type);
        QFETCH(QString, seen);
        QFETCH(int, kind);
        // Built before Start so the observer is connected before anything can be handed on.
        NoteObserver observer(&store_);
        store_.Start();
        StartThread();
        const QByteArray json =
            QStringLiteral("{'type':'%1','note':{'note':901,'team':1,'user':103,'type':2}}").arg(type).toUtf8();
        Queue(json.constData());
        QTRY_COMPARE_WITH_TIMEOUT(observer.seen, QStringList{seen}, 10000);
        // For the "read" row, only kRead counts 1, and kNew, kRemove and kRemoveAll stay at 0.
        for (int other = 0; other < NoteEventStore::kKinds; ++other)
            QCOMPARE(store_.Count(NoteEventStore::Kind(other)), other == kind ? 1 : 0);
    }

    void aBatchIsHandedOnInOrder()
    {
        NoteObserver observer(&store_);
        store_.Start();
        StartThread();
        Queue("{'type':'note.note','note':{'note':905,'team':1,'user':103}}");
        Queue("{'type':'note.read','note':{'note':902,'team':1,'user':101}}");
        Queue("{'type':'note.note','note':{'note':906,'team':2,'user':110}}");
        Queue("{'type':'note.removenote','note':{'note':905,'team':1,'user':101}}");
        QTRY_COMPARE_WITH_TIMEOUT(observer.seen.size(), 4, 10000);
        QCOMPARE(observer.seen, (QStringList{QStringLiteral("new 905 team 1 user 103 type 0"),
                                             QStringLiteral("read 902 team 1 user 101 type 0"),
                                             QStringLiteral("new 906 team 2 user 110 type 0"),
                                             QStringLiteral("remove 905 team 1 user 101 type 0")}));
        // Two of the four events are note.note (905 and 906), so kNew counts 2 while the order
        // stays as queued.
        QCOMPARE(store_.Count(NoteEventStore::kNew), 2);
    }

    void nothingOutsideASession()
    {
        NoteObserver observer(&store_);
        store_.Start();
        StartThread();
        Queue("{'type':'note.note','note':{'note':905,'team':1,'user':103}}");
        QTRY_COMPARE_WITH_TIMEOUT(observer.seen.size(), 1, 10000);

        // The session ended: events still delivered reach no observer.
        store_.Stop();
        // Counting polls first lets the wait below prove that the thread got an answer, the one
        // carrying 906, and polled again.
        const int polls = service_.RequestCount(Role::Event);
        Queue("{'type':'note.note','note':{'note':906,'team':1,'user':103}}");
        // The 10000 ms limit is scaled by TimeFactor for slower runs.
        QVERIFY(QTest::qWaitFor([&] { return service_.RequestCount(Role::Event) >= polls + 1; }, 10000 * TimeFactor()));
        // The thread hands an answer's events over before it polls again: what it posted for 906
        // is delivered here.
        QCoreApplication::sendPostedEvents();
        // Any signal the store emitted for 906 would have been recorded by now, so a size of 1
        // means it emitted nothing.
        QCoreApplication::processEvents();
        QCOMPARE(observer.seen.size(), 1);
        QVERIFY(!store_.IsStarted());

        // The next session counts afresh and hears its events.
        store_.Start();
        // Start clears the counts: 905 from the earlier session is not counted.
        QCOMPARE(store_.Count(NoteEventStore::kNew), 0);
        Queue("{'type':'note.note','note':{'note':907,'team':1,'user':103}}");
        QTRY_COMPARE_WITH_TIMEOUT(observer.seen.size(), 2, 10000);
        QCOMPARE(observer.seen.last(), QStringLiteral("new 907 team 1 user 103 type 0"));
        QCOMPARE(store_.Count(NoteEventStore::kNew), 1);
    }
};

QTEST_MAIN(TestNoteEventStore)
#include "tst_noteeventstore.moc"
