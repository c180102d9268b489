// Rounds of one service shared by several test functions: a new round ends the connections and the
// waiting requests of the last one, a request of an earlier round changes nothing and is kept as a
// leftover, and the fixture's reset names the test that left it.

#include "tests/support/ServiceFixture.h"

#include "api/UserRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QtTest>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kBookmarkPath = QStringLiteral("/v[13]/user/bookmark");

// The stored favourites of the signed-in account, as the service hands them out.
QStringList StoredPaths()
{
    const get_user_bookmark_Ret ret = CallOnce<get_user_bookmark_Ret>(&Holvikapi::get_user_bookmark, get_user_bookmark_Arg());
    QStringList paths;
    for (const bookmark_folder_info& folder : ret.folders)
        paths << folder.path;
    return paths;
}

put_user_bookmark_Arg LeftoverFolders()
{
    put_user_bookmark_Arg arg;
    bookmark_folder_info folder;
    folder.path = QStringLiteral("/left over/");
    arg.folders.append(folder);
    return arg;
}

// Set in the child runs (see fixtureNamesTheTestThatLeftARequest): its functions run only there.
const char kChildVariable[] = "HOLVIK_ROUNDS_CHILD";

bool InChild()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

// What a child run printed and how it ended.
struct ChildRun
{
    int exitCode = -1;
    QString output;
};

ChildRun RunChild(const QStringList& functions)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOLVIK_TEST_CLASS"), QStringLiteral("tst_servicerounds"));
    // Its report is the one of the reset, not of a search for leftovers.
    environment.remove(QStringLiteral("HOLVIK_TEST_LEFTOVER_SWEEP_MS"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), functions);
    ChildRun run;
    if (!child.waitForFinished(120000 * TimeFactor()))
        return run;
    run.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    run.output = QString::fromUtf8(child.readAll());
    return run;
}

put_user_bookmark_Ret g_leftoverAnswer;
bool g_leftoverAnswered = false;

}  // namespace

class TestServiceRounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(StartService(service_));
    }

    void init()
    {
        if (InChild()) {
            QVERIFY(ResetService(service_));
            SignIn(service_);
        }
    }

    void cleanup()
    {
        Holvikapi::SetTestHeader(QByteArray(), QByteArray());
    }

    // A connection opened in an earlier round is ended by the next; the service answers on a new one.
    void oldConnectionEnds()
    {
        if (InChild())
            QSKIP("the parent's test");
        LocalService plain;
        LocalService::Options options;
        options.tls = false;
        QVERIFY(plain.Start(options));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, plain.Port(Role::Web));
        QVERIFY(socket.waitForConnected(5000 * TimeFactor()));
        socket.write("GET /no-such-page HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QTRY_VERIFY(socket.bytesAvailable() > 0 || !socket.waitForReadyRead(100));
        QVERIFY(socket.readAll().startsWith("HTTP/1.1 404"));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);

        plain.NewRound(LocalService::ReserveRound(), 5000);
        QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QTcpSocket fresh;
        fresh.connectToHost(QHostAddress::LocalHost, plain.Port(Role::Web));
        QVERIFY(fresh.waitForConnected(5000 * TimeFactor()));
        fresh.write("GET /no-such-page HTTP/1.1\r\nHost: localhost\r\n\r\n");
        QTRY_VERIFY(fresh.bytesAvailable() > 0 || !fresh.waitForReadyRead(100));
        QVERIFY(fresh.readAll().startsWith("HTTP/1.1 404"));
        QVERIFY(plain.TakeLeftovers().isEmpty());
    }

    // What clients wrote before the round ends is read in it, also when the service gets to it
    // late (connections still in the listener's queue, requests not yet read): handled and
    // recorded as that round's requests by the time the new round begins, never leftovers.
    void requestsWrittenBeforeTheRoundEndsAreItsOwn()
    {
        if (InChild())
            QSKIP("the parent's test");
        LocalService plain;
        LocalService::Options options;
        options.tls = false;
        QVERIFY(plain.Start(options));
        const quint64 first = LocalService::ReserveRound();
        plain.NewRound(first, 5000);
        const QByteArray request = "GET /no-such-page HTTP/1.1\r\nHost: localhost\r\n" + LocalService::RoundHeader()
                                   + ": " + QByteArray::number(first) + "\r\n\r\n";
        constexpr int kClients = 40;
        std::vector<int> clients;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(plain.Port(Role::Web));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < kClients; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            QVERIFY(fd >= 0);
            clients.push_back(fd);
            QCOMPARE(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
            QCOMPARE(::write(fd, request.constData(), size_t(request.size())), ssize_t(request.size()));
        }
        plain.NewRound(LocalService::ReserveRound(), 10000 * TimeFactor());
        const int handled = plain.RequestCount(Role::Web);
        const QVector<LocalService::Leftover> leftovers = plain.TakeLeftovers();
        for (int fd : clients)
            ::close(fd);
        QVERIFY2(leftovers.isEmpty(), qPrintable(QString::number(leftovers.size())));
        QCOMPARE(handled, kClients);
    }

    // A request made in an earlier round reaches no route, no record and no state: it is answered
    // 503 and kept as a leftover of its round.
    void requestOfAnEarlierRoundChangesNothing()
    {
        if (InChild())
            QSKIP("the parent's test");
        SignIn(service_);
        const quint64 first = LocalService::ReserveRound();
        Holvikapi::SetTestHeader(LocalService::RoundHeader(), QByteArray::number(first));
        service_.NewRound(first, 5000);
        const QStringList before = StoredPaths();
        service_.ClearRequests();

        // Made in the first round; the library sends it only once the event loop runs again.
        Results<put_user_bookmark_Ret> results;
        Holvikapi api;
        QVERIFY(results.Issue(api, &Holvikapi::put_user_bookmark, LeftoverFolders()));
        const quint64 second = LocalService::ReserveRound();
        Holvikapi::SetTestHeader(LocalService::RoundHeader(), QByteArray::number(second));
        service_.NewRound(second, 5000);
        QTRY_COMPARE(results.records.size(), 1);
        QCOMPARE(results.records.first().http_result, 503);

        QVERIFY(service_.Requests().isEmpty());
        const QVector<LocalService::Leftover> leftovers = service_.TakeLeftovers();
        QCOMPARE(leftovers.size(), 1);
        QCOMPARE(leftovers.first().method, QByteArray("PUT"));
        QVERIFY(QRegularExpression(QRegularExpression::anchoredPattern(kBookmarkPath))
                    .match(QString::fromLatin1(leftovers.first().target)).hasMatch());
        QCOMPARE(leftovers.first().round, first);
        QCOMPARE(leftovers.first().arrivalRound, second);
        QVERIFY(!leftovers.first().stillHandled);
        QCOMPARE(StoredPaths(), before);
    }

    // A connection that a new round spared because its request was still being handled carries
    // the next test's request: that request is judged by the round it names, everywhere (it may be
    // held, and it is nobody's leftover).
    void requestOfTheNewRoundOnASparedConnection()
    {
        if (InChild())
            QSKIP("the parent's test");
        LocalService plain;
        LocalService::Options options;
        options.tls = false;
        QVERIFY(plain.Start(options));
        const quint64 first = LocalService::ReserveRound();
        plain.NewRound(first, 5000);
        // Busy until the test lets it go, whatever a new round says.
        auto finish = std::make_shared<std::promise<void>>();
        std::shared_future<void> finished = finish->get_future().share();
        plain.Script(Role::Web, "GET", QStringLiteral("/busy"), [finished](const LocalService::Request&, ServiceState&) {
            finished.wait_for(std::chrono::seconds(60));
            return Response::Text("done");
        });
        LocalService::ScriptedAnswer held = Response::Text("held");
        held.mode = Response::Hold;
        plain.Script(Role::Web, "GET", QStringLiteral("/held"), held);

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, plain.Port(Role::Web));
        QVERIFY(socket.waitForConnected(5000 * TimeFactor()));
        const auto get = [&socket](const char* path, quint64 round) {
            socket.write(QByteArray("GET ") + path + " HTTP/1.1\r\nHost: localhost\r\n" + LocalService::RoundHeader()
                         + ": " + QByteArray::number(round) + "\r\n\r\n");
        };
        get("/busy", first);
        QVERIFY(plain.WaitForRequests(Role::Web, 1, 10000 * TimeFactor()));
        // The handler cannot end before the test lets it: the connection is spared, and the
        // round's short wait reports the request as still handled.
        const quint64 second = LocalService::ReserveRound();
        plain.NewRound(second, 100);
        const QVector<LocalService::Leftover> still = plain.TakeLeftovers();
        QCOMPARE(still.size(), 1);
        QVERIFY(still.first().stillHandled);
        finish->set_value();
        QByteArray answer;
        QTRY_VERIFY((answer += socket.readAll()).endsWith("done"));
        QVERIFY(answer.startsWith("HTTP/1.1 200"));
        QCOMPARE(socket.state(), QAbstractSocket::ConnectedState);

        get("/held", second);
        QTRY_COMPARE(plain.HeldCount(), 1);
        QCOMPARE(socket.bytesAvailable(), 0);
        plain.ReleaseHeld();
        answer.clear();
        QTRY_VERIFY((answer += socket.readAll()).endsWith("held"));
        QVERIFY(answer.startsWith("HTTP/1.1 200"));
        QVERIFY(plain.TakeLeftovers().isEmpty());
        QCOMPARE(plain.RequestsMatching(Role::Web, "GET", QStringLiteral("/held")).size(), 1);
    }

    // What waits in the service (a held answer, a long poll, a delayed answer) ends with its round
    // at once; a handler that is still busy when the round's time is up is reported.
    void waitingRequestsEndWithTheirRound_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("reported");
        QTest::newRow("held answer") << "held" << false;
        QTest::newRow("delayed answer") << "delayed" << false;
        QTest::newRow("long poll") << "poll" << false;
        QTest::newRow("busy handler") << "busy" << true;
    }
    void waitingRequestsEndWithTheirRound()
    {
        if (InChild())
            QSKIP("the parent's test");
        QFETCH(QString, what);
        QFETCH(bool, reported);
        const ServiceState::Token token = SignIn(service_);
        service_.NewRound(LocalService::ReserveRound(), 5000);
        service_.ClearScripts();
        service_.ClearRequests();
        Answer answer = Response::Json(QJsonObject());
        if (what == QLatin1String("held"))
            answer.mode = Response::Hold;
        if (what == QLatin1String("delayed"))
            answer.delayMs = 60000;
        if (what == QLatin1String("busy")) {
            service_.Script(Role::Edge, "GET", QStringLiteral("/busy"), [](const LocalService::Request&, ServiceState&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                return Response::Json(QJsonObject());
            });
        } else if (what != QLatin1String("poll")) {
            service_.Script(Role::Edge, "GET", QStringLiteral("/busy"), answer);
        }
        const bool poll = what == QLatin1String("poll");
        const Role role = poll ? Role::Event : Role::Edge;
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(service_.BaseUrl(role) + (poll ? QStringLiteral("/v3/events?wait=60") : QStringLiteral("/busy"))));
        QSslConfiguration ssl = request.sslConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromData(service_.CaCertificatePem()));
        request.setSslConfiguration(ssl);
        request.setRawHeader("Authorization", token.tokenType.toUtf8() + ' ' + token.accessToken.toUtf8());
        QNetworkReply* reply = manager.get(request);
        QVERIFY(service_.WaitForRequests(role, 1, 10000 * TimeFactor()));
        QTest::qWait(50);  // the request is in its handler

        QElapsedTimer elapsed;
        elapsed.start();
        service_.NewRound(LocalService::ReserveRound(), 500);
        QVERIFY2(elapsed.elapsed() < 1500, qPrintable(QString::number(elapsed.elapsed())));
        const QVector<LocalService::Leftover> leftovers = service_.TakeLeftovers();
        QCOMPARE(leftovers.size(), reported ? 1 : 0);
        if (reported) {
            QVERIFY(leftovers.first().stillHandled);
            QCOMPARE(leftovers.first().target, QByteArray("/busy"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000 * TimeFactor());
        delete reply;
        // The busy handler's thread ends before the next test's round.
        QTRY_VERIFY_WITH_TIMEOUT((service_.NewRound(LocalService::ReserveRound(), 0), service_.TakeLeftovers().isEmpty()),
                                 5000 * TimeFactor());
    }

    // The fixture names the test whose request arrived late: the test running when the report is
    // made fails, or, after the last test, the program.
    void fixtureNamesTheTestThatLeftARequest_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("failed");
        QTest::newRow("reported by the next reset")
            << QStringList{QStringLiteral("childLeaves"), QStringLiteral("childSeesNothingOfIt"), QStringLiteral("childLast")}
            << QStringLiteral("FAIL!  : TestServiceRounds::childLast() ");
        QTest::newRow("reported after the last test")
            << QStringList{QStringLiteral("childLeaves"), QStringLiteral("childSeesNothingOfIt")}
            << QStringLiteral("Finished testing of TestServiceRounds *********\nFAIL!  : ");
    }
    void fixtureNamesTheTestThatLeftARequest()
    {
        if (InChild())
            QSKIP("the parent's test");
        QFETCH(QStringList, functions);
        QFETCH(QString, failed);
        const ChildRun run = RunChild(functions);
        QVERIFY2(run.exitCode == 1, qPrintable(run.output));
        const QString text = QStringLiteral(
            "a request of TestServiceRounds::childLeaves reached the service after its test had ended, during "
            "TestServiceRounds::childSeesNothingOfIt: auth PUT /v3/user/bookmark");
        QVERIFY2(run.output.contains(failed + text), qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("PASS   : TestServiceRounds::childSeesNothingOfIt()")),
                 qPrintable(run.output));
    }

    // The child runs: a test that ends with a request not yet sent, and the next one.
    void childLeaves()
    {
        if (!InChild())
            QSKIP("run in a child process");
        g_leftoverAnswered = false;
        static Holvikapi api;
        QVERIFY(api.put_user_bookmark(LeftoverFolders(), &g_leftoverAnswered, [](void*, common_Ret* result) {
            g_leftoverAnswer = *static_cast<put_user_bookmark_Ret*>(result);
            g_leftoverAnswered = true;
        }));
    }
    void childSeesNothingOfIt()
    {
        if (!InChild())
            QSKIP("run in a child process");
        QTRY_VERIFY(g_leftoverAnswered);
        QCOMPARE(g_leftoverAnswer.http_result, 503);
        QVERIFY(!StoredPaths().contains(QStringLiteral("/left over/")));
        QCOMPARE(service_.RequestsMatching(Role::Auth, "PUT", kBookmarkPath).size(), 0);
    }
    void childLast()
    {
        if (!InChild())
            QSKIP("run in a child process");
    }

private:
    LocalService service_;
};

QTEST_GUILESS_MAIN(TestServiceRounds)
#include "tst_servicerounds.moc"
