// The request frame against a misbehaving service on loopback: dispatch that nests (a network
// reset from a callback, and a Clear, a second reset or the object's destruction from one of its
// callbacks; resets from the callbacks of several calls while others are held, failing or read on
// a worker), Clear and destruction that leave no callback behind and never hold this thread,
// no read on a closed reply, the refusal of a null callback, numbers out of range, and the typed
// call helper.

#include "api/ApiCallTo.h"
#include "api/ApiReply.h"
#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "api/MessageRecords.h"
#include "api/ServerRecords.h"
#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "api/TokenRecords.h"
#include "localservice/RawService.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(std::function<bool(Holvikapi&)>)

namespace {

// Copies of the result records that reached the callback, and what to do on each.
template <class Ret>
struct Reports
{
    QVector<Ret> list;
    std::function<void(const Ret&)> onReport;

    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<Reports*>(context);
        self->list.append(*static_cast<Ret*>(result));
        if (self->onReport)
            self->onReport(Ret(self->list.last()));  // a copy: nested reports grow the list
    }
    QVector<int> Codes() const
    {
        QVector<int> codes;
        for (const Ret& ret : list)
            codes << ret.http_result;
        return codes;
    }
};

using EdgeReports = Reports<get_edge_base_Ret>;

// Counts the progress reports of a transfer.
struct ProgressCount
{
    int reports = 0;
    bool cancelWhenBytes = false;

    static void Callback(void* context, QString, qint64 done, qint64, bool& cancel)
    {
        auto* self = static_cast<ProgressCount*>(context);
        ++self->reports;
        cancel = self->cancelWhenBytes && done > 0;
    }
};

// Every message Qt prints while it lives.
class MessageTrap
{
public:
    MessageTrap()
    {
        messages_.clear();
        previous_ = qInstallMessageHandler(&MessageTrap::Handler);
    }
    ~MessageTrap() { qInstallMessageHandler(previous_); }
    static QStringList Messages() { return messages_; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        messages_ << text;
        if (previous_)
            previous_(type, context, text);
    }
    static QStringList messages_;
    static QtMessageHandler previous_;
};
QStringList MessageTrap::messages_;
QtMessageHandler MessageTrap::previous_ = nullptr;

// How long an action held this thread: the call itself, and the longest round of event
// processing (deferred deletions included) during `afterMs` after it. Rounds are timed rather
// than the gaps between them, so that a busy machine does not count as a block.
struct Stall
{
    double call = 0;   // ms
    double after = 0;  // ms
};

double Ms(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

Stall Measure(const std::function<void()>& action, int afterMs = 300)
{
    Stall stall;
    QElapsedTimer clock;
    clock.start();
    action();
    stall.call = Ms(clock);
    clock.restart();
    while (clock.elapsed() < afterMs) {
        QElapsedTimer round;
        round.start();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stall.after = qMax(stall.after, Ms(round));
        QThread::msleep(2);
    }
    return stall;
}

// The answers of one call, whatever its records, and what its callback does on each.
struct CallAnswers
{
    QVector<int> codes;
    std::function<void()> onAnswer;

    static void Callback(void* context, common_Ret* result)
    {
        auto* self = static_cast<CallAnswers*>(context);
        self->codes << result->http_result;
        if (self->onAnswer)
            self->onAnswer();
    }
};

// Keeps the worker threads that read big answers busy while it lives (until Open): an answer
// handed to a worker stays "being read" for as long as the test needs.
class WorkerGate
{
public:
    WorkerGate() : pool_(QThreadPool::globalInstance()), maxThreads_(pool_->maxThreadCount())
    {
        pool_->setMaxThreadCount(1);
        pool_->start([this] { gate_.acquire(); });
    }
    ~WorkerGate()
    {
        Open();
        pool_->setMaxThreadCount(maxThreads_);
    }
    void Open()
    {
        if (!open_)
            gate_.release();
        open_ = true;
    }

private:
    QThreadPool* pool_;
    int maxThreads_;
    QSemaphore gate_;
    bool open_ = false;
    Q_DISABLE_COPY(WorkerGate)
};

// An organisation answer big enough to be read on a worker (over 256 KiB).
QByteArray BigTeamAll()
{
    QByteArray users;
    for (int i = 1; i <= 8000; ++i) {
        users += (i > 1 ? "," : "") + QStringLiteral(R"({"index":%1,"name":"User %1","email":"u%1@x.example"})")
                                          .arg(i)
                                          .toUtf8();
    }
    return R"({"index":5,"name":"Five","time":77,"users":[)" + users + "]}";
}

// A window-like receiver of the typed call helper.
class Receiver : public QObject
{
public:
    static int answers;  // answers that reached any receiver
    QVector<int> codes;
    QVector<int> requestCounts;

    void OnEdgeBase(const get_edge_base_Ret& ret)
    {
        ++answers;
        codes << ret.http_result;
        requestCounts << ret.arg.request_count;
    }
    void OnMessage(const post_message_Ret& ret)
    {
        ++answers;
        codes << ret.http_result;
    }
};
int Receiver::answers = 0;

}  // namespace

class TestApiRobustness : public QObject
{
    Q_OBJECT

private:
    LocalService service_;
    RawService raw_;
    QTemporaryDir dir_;

    void Script(Role role, const QByteArray& method, const QString& path, Response::Mode mode, int times = -1)
    {
        Answer answer(Response::Json(QJsonObject()));
        answer.mode = mode;
        answer.times = times;
        service_.Script(role, method, path, answer);
    }
    // Every server is the local service's, or the edge server is the raw listener.
    void UseServers(bool rawEdge)
    {
        server_info edge = ServerOf(service_, Role::Edge, "edge");
        if (rawEdge) {
            edge.host = raw_.Host();
            edge.scheme = 1;
        }
        Holvikapi::SetServerInfo(ServerOf(service_, Role::Auth, "auth"), edge, ServerOf(service_, Role::Event, "event"),
                                 ServerOf(service_, Role::File, "file"));
    }
    get_file_Arg Download(const QString& id)
    {
        get_file_Arg arg;
        arg.team = 1;
        arg.id = id;
        arg.path = dir_.filePath(id + QStringLiteral(".bin"));
        return arg;
    }
    static post_message_Arg Message(quint64 room)
    {
        post_message_Arg arg;
        arg.room = room;
        arg.content = QStringLiteral("hello");
        return arg;
    }

    template <class Arg>
    static bool UploadWithoutCallback(Holvikapi& api,
                                      bool (Holvikapi::*method)(const Arg&, void*, ApiProgressCallback, void*, ApiCallback),
                                      const QString& path)
    {
        Arg arg;
        arg.team = 1;
        arg.path = path;
        int context = 0;
        return (api.*method)(arg, nullptr, nullptr, &context, nullptr);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        QVERIFY(raw_.Start(RawService::Mode::EndlessHeader));
    }

    void init()
    {
        ResetService(service_);
        UseServers(false);
        SignIn(service_);
        ApiReply::SetTimeoutsForTest(0, 0);
        Receiver::answers = 0;
    }

    void cleanup()
    {
        service_.ReleaseHeld();
        ApiReply::SetTimeoutsForTest(0, 0);
        // A relay goes when its request has come back and its callback has run (or when its
        // queued call or reply is deleted later).
        QVERIFY(WaitForRequestsBack());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(ApiCallRelay::LiveCount(), 0);
    }

    void cleanupTestCase()
    {
        raw_.Stop();
        service_.Stop();
    }

    // ---- dispatch that nests

    void nestedDispatchReleasesOuterRepliesLater_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVector<int>>("codes");
        // The first request is answered, the two others held. Its callback announces a network
        // reset, whose aborts report the held ones; the first of those reports then acts while
        // the answered reply is still inside its finished signal further up the stack.
        QTest::newRow("Clear") << "Clear" << QVector<int>{0, 20};
        QTest::newRow("second reset") << "reset" << QVector<int>{0, 20, 20};
        QTest::newRow("destruction") << "delete" << QVector<int>{0, 20};
    }
    void nestedDispatchReleasesOuterRepliesLater()
    {
        QFETCH(QString, action);
        QFETCH(QVector<int>, codes);
        Script(Role::Edge, "GET", QStringLiteral("/"), Response::Normal, 1);
        Script(Role::Edge, "GET", QStringLiteral("/"), Response::Hold);
        QPointer<Holvikapi> api = new Holvikapi;
        EdgeReports reports;
        QPointer<QNetworkReply> outer;
        bool outerKept = false;
        // A failed check ends the test with the object gone: no late report reaches this frame.
        const auto dropApi = qScopeGuard([&api] { delete api.data(); });
        reports.onReport = [&](const get_edge_base_Ret& ret) {
            if (ret.http_result == 0) {
                for (QNetworkReply* reply : api->findChildren<QNetworkReply*>()) {
                    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
                        outer = reply;
                }
                api->OnNetworkReset();
            } else if (reports.list.size() == 2) {
                if (action == QLatin1String("Clear"))
                    api->Clear();
                else if (action == QLatin1String("reset"))
                    api->OnNetworkReset();
                else
                    delete api.data();
                outerKept = !outer.isNull();
            }
        };
        for (int i = 0; i < 3; ++i)
            QVERIFY(api->get_edge_base(get_edge_base_Arg(), &reports, EdgeReports::Callback));
        QTRY_COMPARE(reports.list.size(), codes.size());
        QVERIFY(outerKept);  // not freed under its own emission
        QTRY_VERIFY(outer.isNull());  // released once that emission returned
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(reports.Codes(), codes);
        QCOMPARE(api.isNull(), action == QLatin1String("delete"));
        if (api) {
            // The object goes on working.
            QCOMPARE(api->GetRequestCount(), 0);
            service_.ClearScripts();
            Script(Role::Edge, "GET", QStringLiteral("/"), Response::Normal);
            QVERIFY(api->get_edge_base(get_edge_base_Arg(), &reports, EdgeReports::Callback));
            QTRY_COMPARE(reports.list.size(), codes.size() + 1);
            QCOMPARE(reports.list.last().http_result, 0);
            delete api.data();
        }
    }

    // A reset asked for from the callbacks of several calls, the team list's among them, while
    // other calls are out: two held by the service, one whose connections the service closes
    // (retried once, then failed) and a big organisation whose answer is in and read on a worker.
    // With a login from the team list's callback, the idle manager is renewed before the others
    // are issued; the login's callback asks for the reset then.
    void resetsFromCallbacksAnswerEveryCallOnce_data()
    {
        QTest::addColumn<bool>("everyCallback");  // the callbacks of the aborted calls reset too
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("teamClosed");  // the service closes the team list's connections too
        QTest::newRow("team list's callback") << false << false << false;
        QTest::newRow("team list's callback, the team list closed on") << false << false << true;
        QTest::newRow("every callback") << true << false << false;
        QTest::newRow("login's callback, login from the team list's") << false << true << false;
        QTest::newRow("every callback, login from the team list's") << true << true << false;
    }
    void resetsFromCallbacksAnswerEveryCallOnce()
    {
        QFETCH(bool, everyCallback);
        QFETCH(bool, login);
        QFETCH(bool, teamClosed);
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/5/all"),
                        Answer(Response::Text(BigTeamAll(), 200, "application/json")));
        if (teamClosed)
            Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/all"), Response::Close);
        // On a host of its own, so that its closed connections touch no other call.
        Script(Role::Event, "GET", QStringLiteral("/"), Response::Close);
        Script(Role::Edge, "GET", QStringLiteral("/"), Response::Hold);
        auto api = std::make_unique<Holvikapi>();
        WorkerGate gate;
        CallAnswers big;     // the organisation read on a worker
        CallAnswers team;    // the team list
        CallAnswers closed;  // closed on: 7 after its retry, or 20 when a reset comes first
        CallAnswers held[2];
        CallAnswers refresh;  // the login
        QVector<CallAnswers*> calls{&big, &team, &closed, &held[0], &held[1]};
        if (login)
            calls << &refresh;
        auto teamAll = [&](quint64 index, CallAnswers* answers) {
            get_team_all_Arg arg;
            arg.team = index;
            arg.version = 1;
            return api->get_team_all(arg, answers, CallAnswers::Callback);
        };
        auto issueOthers = [&] {
            bool issued = api->get_event_base(get_event_base_Arg(), &closed, CallAnswers::Callback);
            for (CallAnswers& answers : held)
                issued = api->get_edge_base(get_edge_base_Arg(), &answers, CallAnswers::Callback) && issued;
            return issued;
        };
        auto reset = [&] { api->OnNetworkReset(); };
        if (everyCallback) {
            for (CallAnswers* answers : calls)
                answers->onAnswer = reset;
        }
        if (login) {
            team.onAnswer = [&] {
                post_token_refresh_Arg arg;
                arg.refresh_token = Holvikapi::GetRefreshToken();
                QVERIFY(api->post_token_refresh(arg, &refresh, CallAnswers::Callback));
                QVERIFY(issueOthers());
                if (everyCallback)
                    reset();
            };
            refresh.onAnswer = reset;
        } else {
            team.onAnswer = reset;
        }

        QVERIFY(teamAll(5, &big));
        // Its answer is in and handed to the worker, which waits at the gate.
        auto bigAnswerIn = [&] {
            const QList<QNetworkReply*> replies = api->findChildren<QNetworkReply*>();
            return replies.size() == 1 && replies.first()->isFinished();
        };
        QTRY_VERIFY(bigAnswerIn());
        QVERIFY(big.codes.isEmpty());
        if (!login) {
            QVERIFY(issueOthers());
            QTRY_COMPARE(service_.HeldCount(), 2);
        }
        QVERIFY(teamAll(1, &team));
        auto answered = [&](int from) {
            for (int i = from; i < calls.size(); ++i) {
                if (calls[i]->codes.isEmpty())
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(answered(1));
        gate.Open();
        QTRY_VERIFY(answered(0));
        QTRY_COMPARE(api->GetRequestCount(), 0);
        for (CallAnswers* answers : calls)
            QCOMPARE(answers->codes.size(), 1);
        QCOMPARE(big.codes.first(), 0);
        // When every callback resets, the failing call's may come first and abort the team list.
        QVERIFY2(team.codes.first() == (teamClosed ? 7 : 0) || (everyCallback && !login && team.codes.first() == 20),
                 qPrintable(QString::number(team.codes.first())));
        QVERIFY2(closed.codes.first() == 7 || closed.codes.first() == 20,
                 qPrintable(QString::number(closed.codes.first())));
        QCOMPARE(held[0].codes.first(), 20);
        QCOMPARE(held[1].codes.first(), 20);
    }

    // ---- nothing after Clear or destruction

    void noProgressAfterTheRequestIsDropped_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("Clear") << false;
        QTest::newRow("destruction") << true;
    }
    void noProgressAfterTheRequestIsDropped()
    {
        // abort() reports a last progress (0, 0): the caller dropped the request before it.
        QFETCH(bool, destroy);
        Script(Role::File, "GET", QStringLiteral("/v./file/.*"), Response::Hold);
        ProgressCount progress;
        Reports<get_file_Ret> reports;
        auto api = std::make_unique<Holvikapi>();  // goes before what its callbacks write to
        QVERIFY(api->get_file(Download(QStringLiteral("held")), &progress, ProgressCount::Callback, &reports,
                              Reports<get_file_Ret>::Callback));
        QVERIFY(service_.WaitForRequests(Role::File, 1, 5000 * TimeFactor()));
        const int before = progress.reports;
        if (destroy)
            api.reset();
        else
            api->Clear();
        QCOMPARE(progress.reports, before);
        service_.ReleaseHeld();
        // A download that the drop missed stays on its way until its callback has run.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(progress.reports, before);
        QVERIFY(reports.list.isEmpty());
    }

    // ---- never holding this thread

    void dropsNeverBlock_data()
    {
        QTest::addColumn<QString>("drop");
        // The edge server answers with a header line that never ends: Qt's HTTP thread stays
        // busy reading it, also after the reply was aborted.
        QTest::newRow("Clear") << "Clear";
        QTest::newRow("Clear beside an untracked request") << "Clear untracked";
        QTest::newRow("destruction") << "delete";
        QTest::newRow("network reset") << "reset";
        QTest::newRow("login after a time-out") << "login";
    }
    void dropsNeverBlock()
    {
        QFETCH(QString, drop);
        UseServers(true);
        EdgeReports reports;
        auto api = std::make_unique<Holvikapi>();  // goes before what its callbacks write to
        const int answering = raw_.AnswersStarted();
        if (drop == QLatin1String("login"))
            ApiReply::SetTimeoutsForTest(300, 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(api->get_edge_base(get_edge_base_Arg(), &reports, EdgeReports::Callback));
        if (drop == QLatin1String("Clear untracked"))
            QVERIFY(api->get_edge_base(get_edge_base_Arg(), nullptr, nullptr));
        // An endless header is streaming: Qt's HTTP thread is busy reading it.
        QTRY_VERIFY(raw_.AnswersStarted() > answering);
        Stall first;
        if (drop == QLatin1String("delete")) {
            first = Measure([&] { api.reset(); });
        } else if (drop == QLatin1String("reset")) {
            first = Measure([&] { api->OnNetworkReset(); });
            QCOMPARE(reports.Codes(), (QVector<int>{20, 20, 20}));
        } else if (drop == QLatin1String("login")) {
            // Each request timed out twice (the retry); the aborted streams still run.
            QTRY_COMPARE(reports.list.size(), 3);
            QCOMPARE(reports.Codes(), (QVector<int>{11, 11, 11}));
            post_token_password_Arg login;
            login.username = QStringLiteral("nobody@example.com");
            login.password = QStringLiteral("x");
            Reports<post_token_password_Ret> loginReports;
            first = Measure([&] {
                QVERIFY(api->post_token_password(login, &loginReports, Reports<post_token_password_Ret>::Callback));
            });
        } else {
            first = Measure([&] { api->Clear(); });
        }
        const Stall destruction = Measure([&] { api.reset(); });
        qInfo("%s: %.2f ms in the call, longest event round after it %.2f ms; destruction %.2f ms, then %.2f ms",
              qPrintable(drop), first.call, first.after, destruction.call, destruction.after);
        // Neither Clear nor the destruction may hold this thread on the network. Before the mend
        // both waited for Qt's HTTP thread, which an endless answer keeps busy: Qt's 5 s for each
        // manager. A call that does not wait takes a few milliseconds; the bound lies far from
        // both, times the build's factor (2 s in the slowest build, still well under those 5 s).
        const double maxBlockMs = 500.0 * TimeFactor();
        QVERIFY2(first.call <= maxBlockMs && first.after <= maxBlockMs, qPrintable(drop));
        QVERIFY2(destruction.call <= maxBlockMs && destruction.after <= maxBlockMs, qPrintable(drop));
        if (drop != QLatin1String("reset") && drop != QLatin1String("login"))
            QVERIFY(reports.list.isEmpty());
        // The streams end here, and with them the load of their busy threads.
        QVERIFY(raw_.Start(RawService::Mode::EndlessHeader));
    }

    // ---- no read on a closed reply

    void abortedRepliesAreNotRead_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("code");
        QTest::newRow("aborted") << "abort" << 6;
        QTest::newRow("network reset") << "reset" << 20;
        QTest::newRow("time-out") << "timeout" << 11;
        QTest::newRow("download aborted after bytes") << "download" << 20;
        QTest::newRow("download cancelled after bytes") << "cancel" << 6;
    }
    void abortedRepliesAreNotRead()
    {
        QFETCH(QString, end);
        QFETCH(int, code);
        MessageTrap trap;
        Holvikapi api;
        int reported = -1;
        if (end == QLatin1String("download") || end == QLatin1String("cancel")) {
            Answer slow(Response::Text(QByteArray(100000, 'x'), 200, "application/octet-stream"));
            slow.mode = Response::Trickle;
            slow.trickleChunk = 1000;
            slow.trickleIntervalMs = 20;
            service_.Script(Role::File, "GET", QStringLiteral("/v./file/.*"), slow);
            ProgressCount progress;
            progress.cancelWhenBytes = end == QLatin1String("cancel");
            Reports<get_file_Ret> reports;
            QVERIFY(api.get_file(Download(QStringLiteral("slow")), &progress, ProgressCount::Callback, &reports,
                                 Reports<get_file_Ret>::Callback));
            if (end == QLatin1String("download")) {
                QTRY_VERIFY(progress.reports > 1);
                api.OnNetworkReset();
            }
            QTRY_COMPARE(reports.list.size(), 1);
            reported = reports.list.first().http_result;
        } else {
            if (end == QLatin1String("timeout"))
                ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
            Script(Role::Edge, "GET", QStringLiteral("/"), Response::Hold);
            EdgeReports reports;
            QVERIFY(api.get_edge_base(get_edge_base_Arg(), &reports, EdgeReports::Callback));
            QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
            if (end == QLatin1String("abort"))
                api.findChildren<QNetworkReply*>().first()->abort();
            else if (end == QLatin1String("reset"))
                api.OnNetworkReset();
            QTRY_COMPARE_WITH_TIMEOUT(reports.list.size(), 1, 5 * HeldAnswerTimeoutMs());  // the time-out's two attempts
            reported = reports.list.first().http_result;
        }
        QCOMPARE(reported, code);
        for (const QString& message : MessageTrap::Messages())
            QVERIFY2(!message.contains(QLatin1String("device not open")), qPrintable(message));
    }

    // ---- null callbacks

    void nullCallbacks_data()
    {
        QTest::addColumn<std::function<bool(Holvikapi&)>>("issue");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("sent");
        const QString upload = dir_.filePath(QStringLiteral("upload.txt"));
        auto row = [](const char* name, int role, bool sent, std::function<bool(Holvikapi&)> issue) {
            QTest::newRow(name) << issue << role << sent;
        };
        // Calls that always keep their bookkeeping (transfers, queued messages) refuse a null
        // callback: nobody would hear how they ended.
        row("get_file", int(Role::File), false, [this](Holvikapi& api) {
            int context = 0;
            return api.get_file(Download(QStringLiteral("f-0001")), nullptr, nullptr, &context, nullptr);
        });
        row("post_files", int(Role::File), false, [upload](Holvikapi& api) {
            return UploadWithoutCallback<post_files_Arg>(api, &Holvikapi::post_files, upload);
        });
        row("post_files_premium", int(Role::File), false, [upload](Holvikapi& api) {
            return UploadWithoutCallback<post_files_premium_Arg>(api, &Holvikapi::post_files_premium, upload);
        });
        row("post_message", int(Role::Edge), false, [](Holvikapi& api) {
            int context = 0;
            return api.post_message(Message(501), &context, nullptr);
        });
        // Every other call is sent untracked without a callback (or without a context), and
        // never reported.
        row("post_feed_like", int(Role::Edge), true, [](Holvikapi& api) {
            post_feed_like_Arg arg;
            arg.feed = 801;
            return api.post_feed_like(arg, nullptr, nullptr);
        });
        row("get_edge_base without a context", int(Role::Edge), true, [](Holvikapi& api) {
            return api.get_edge_base(get_edge_base_Arg(), nullptr, EdgeReports::Callback);
        });
    }
    void nullCallbacks()
    {
        QFETCH(std::function<bool(Holvikapi&)>, issue);
        QFETCH(int, role);
        QFETCH(bool, sent);
        QFile upload(dir_.filePath(QStringLiteral("upload.txt")));
        QVERIFY(upload.open(QIODevice::WriteOnly));
        upload.write("contents");
        upload.close();
        Holvikapi api;
        QCOMPARE(issue(api), sent);
        QCOMPARE(api.GetRequestCount(), 0);
        if (sent)
            QVERIFY(service_.WaitForRequests(Role(role), 1, 5000 * TimeFactor()));
        // A refused call that went out after all is on its way until it comes back.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role(role)), sent ? 1 : 0);
        QVERIFY(!QFileInfo::exists(dir_.filePath(QStringLiteral("f-0001.bin"))));
    }

    // ---- numbers out of range

    void userLimitOutOfRangeReadsAsUnknown()
    {
        const QByteArray body = R"({"error":"max_usercount","max_usercount":1e300})";
        service_.Script(Role::Edge, "POST", QStringLiteral("/v./room/1"),
                        Answer(Response::Text(body, 413, "application/json")));
        Holvikapi api;
        Reports<post_room_Ret> reports;
        post_room_Arg arg;
        arg.team = 1;
        arg.users = {102};
        QVERIFY(api.post_room(arg, &reports, Reports<post_room_Ret>::Callback));
        QTRY_COMPARE(reports.list.size(), 1);
        QCOMPARE(reports.list.first().http_result, 413);
        QCOMPARE(reports.list.first().max_users, -1);
    }

    // ---- the typed call helper

    void typedCalls_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QVector<int>>("codes");    // what reached the receiver
        QTest::newRow("answered") << "answered" << QVector<int>{0};
        QTest::newRow("answered after a retry") << "retry" << QVector<int>{0};
        QTest::newRow("receiver deleted in flight") << "receiver gone" << QVector<int>();
        QTest::newRow("dropped by Clear") << "Clear" << QVector<int>();
        QTest::newRow("library object destroyed") << "api gone" << QVector<int>();
        QTest::newRow("not issued") << "refused" << QVector<int>();
        QTest::newRow("queued messages dropped by Clear") << "messages" << QVector<int>();
        QTest::newRow("queued messages, receiver deleted") << "messages, receiver gone" << QVector<int>();
    }
    void typedCalls()
    {
        QFETCH(QString, ending);
        QFETCH(QVector<int>, codes);
        QPointer<Receiver> receiver = new Receiver;
        QPointer<Holvikapi> api = new Holvikapi;
        const auto dropBoth = qScopeGuard([&] {
            delete api.data();
            delete receiver.data();
        });
        const bool messages = ending.startsWith(QLatin1String("messages"));
        if (ending == QLatin1String("retry")) {
            // Long enough for the retry's answer to come back in time in a slower build, and on a
            // loaded machine: the retry opens a connection of its own (the first holds the other),
            // and its handshake counts against the time-out.
            ApiReply::SetTimeoutsForTest(3 * HeldAnswerTimeoutMs(), 0);
            Script(Role::Edge, "GET", QStringLiteral("/"), Response::Hold, 1);
            Script(Role::Edge, "GET", QStringLiteral("/"), Response::Normal);
        } else if (ending == QLatin1String("answered")) {
            Script(Role::Edge, "GET", QStringLiteral("/"), Response::Normal);
        } else {
            Script(Role::Edge, messages ? "POST" : "GET", messages ? QStringLiteral("/v./message/.*") : QStringLiteral("/"),
                   Response::Hold);
        }
        if (ending == QLatin1String("refused"))
            Holvikapi::SetAccessToken(QString());

        bool issued = false;
        if (messages) {
            issued = ApiCallTo(api.data(), &Holvikapi::post_message, Message(501), receiver.data(), &Receiver::OnMessage);
            QVERIFY(ApiCallTo(api.data(), &Holvikapi::post_message, Message(501), receiver.data(), &Receiver::OnMessage));
        } else {
            issued = ApiCallTo(api.data(), &Holvikapi::get_edge_base, get_edge_base_Arg(), receiver.data(),
                               &Receiver::OnEdgeBase);
        }
        QCOMPARE(issued, ending != QLatin1String("refused"));
        if (issued && ending != QLatin1String("answered") && ending != QLatin1String("retry")) {
            QTRY_COMPARE(service_.HeldCount(), 1);
            QVERIFY(ApiCallRelay::LiveCount() > 0);
        }
        if (ending.endsWith(QLatin1String("receiver gone"))) {
            delete receiver.data();
            service_.ReleaseHeld();
        } else if (ending == QLatin1String("Clear") || ending == QLatin1String("messages")) {
            api->Clear();
        } else if (ending == QLatin1String("api gone")) {
            delete api.data();
        }
        if (!codes.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(receiver->codes, codes, 10 * HeldAnswerTimeoutMs());
        if (messages && ending.endsWith(QLatin1String("receiver gone"))) {
            QTRY_COMPARE(service_.RequestCount(Role::Edge), 2);  // the queue went on without it
            QTRY_COMPARE(service_.HeldCount(), 1);
            service_.ReleaseHeld();
        }
        // An answer that should have been dropped is on its way until its callback has run.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Receiver::answers, codes.size());
        if (ending == QLatin1String("retry"))
            QCOMPARE(receiver->requestCounts, QVector<int>{2});
        QTRY_COMPARE(ApiCallRelay::LiveCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestApiRobustness)
#include "tst_apirobustness.moc"
