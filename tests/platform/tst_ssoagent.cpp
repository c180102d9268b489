// The single-sign-on agent's binding over the session bus, against a fake agent service that runs
// on a thread of its own with its own bus connection: the result codes of Connect and GetLoginId,
// the agent's signals reaching the handlers on the GUI thread, and signals of anybody else ignored.
// Needs a session bus (the test command runs the tests under dbus-run-session).

#include "platform/CKZSSOIntegration.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>
#include <QtCore/QProcess>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QUuid>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtTest/QtTest>

namespace {

const QString kPath = QStringLiteral("/com/vrel/test/EnterpriseSSOAgent");
const QString kInterface = QStringLiteral("com.vrel.test.EnterpriseSSOAgent");

// What the test tells the fake agent, read on the agent's thread.
struct AgentState
{
    QMutex mutex;
    QString loginId;
    bool failInitialize = false;
    int initializeCalls = 0;
};

}  // namespace

// The fake agent: Initialize answers a 16-bit value (or an error), GetLoginId the test's id.
class FakeAgentObject : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.vrel.test.EnterpriseSSOAgent")

public:
    explicit FakeAgentObject(AgentState* state) : state_(state) {}

public slots:
    short Initialize()
    {
        QMutexLocker lock(&state_->mutex);
        ++state_->initializeCalls;
        if (state_->failInitialize)
            sendErrorReply(QStringLiteral("com.vrel.test.Error.Busy"), QStringLiteral("busy"));
        return 1;
    }
    QString GetLoginId()
    {
        QMutexLocker lock(&state_->mutex);
        return state_->loginId;
    }

private:
    AgentState* state_;
};

namespace {

// Owns the agent's name on a connection of its own; the agent object lives on this thread.
class AgentThread : public QThread
{
public:
    AgentThread(const QString& service, bool exportObject, AgentState* state)
        : service_(service), exportObject_(exportObject), state_(state),
          connectionName_(QStringLiteral("agent-") + service)
    {
    }
    ~AgentThread() override
    {
        quit();
        wait();
    }

    bool StartAndWait()
    {
        start();
        ready_.acquire();
        return registered_;
    }
    // A signal of the agent, sent by the name's owner.
    bool Emit(const QDBusMessage& signal) const { return QDBusConnection(connectionName_).send(signal); }

protected:
    void run() override
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
        FakeAgentObject agent(state_);
        registered_ = bus.isConnected() &&
                      (!exportObject_ || bus.registerObject(kPath, &agent, QDBusConnection::ExportAllSlots)) &&
                      bus.registerService(service_);
        ready_.release();
        exec();
        bus.unregisterService(service_);
        bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(connectionName_);
    }

private:
    QString service_;
    bool exportObject_;
    AgentState* state_;
    QString connectionName_;
    QSemaphore ready_;
    bool registered_ = false;
};

QString UniqueService()
{
    return QStringLiteral("com.vrel.test.Agent") + QUuid::createUuid().toString(QUuid::Id128);
}

QDBusMessage Signal(const char* name, const QVariantList& arguments = {})
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QLatin1String(name));
    signal.setArguments(arguments);
    return signal;
}

}  // namespace

class TestSsoAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void connectResults_data();
    void connectResults();
    void notInstalledThenInstalled();
    void loginId();
    void signalsOfTheAgent();

private:
    AgentState state_;
};

void TestSsoAgent::initTestCase()
{
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus");
}

// Each test meets an agent that knows no login id and initialises.
void TestSsoAgent::init()
{
    QMutexLocker lock(&state_.mutex);
    state_.loginId.clear();
    state_.failInitialize = false;
}

void TestSsoAgent::connectResults_data()
{
    QTest::addColumn<bool>("agentRuns");
    QTest::addColumn<bool>("exportObject");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<bool>("failInitialize");
    QTest::addColumn<int>("result");

    QTest::newRow("agent") << true << true << kInterface << false << 0;
    QTest::newRow("no owner, no activation") << false << true << kInterface << false << 258;
    QTest::newRow("no object at the path") << true << false << kInterface << false << 260;
    QTest::newRow("other interface") << true << true << QStringLiteral("com.vrel.test.Other") << false << 260;
    QTest::newRow("Initialize fails") << true << true << kInterface << true << 257;
}

void TestSsoAgent::connectResults()
{
    QFETCH(bool, agentRuns);
    QFETCH(bool, exportObject);
    QFETCH(QString, interface);
    QFETCH(bool, failInitialize);
    QFETCH(int, result);
    const QString service = UniqueService();
    state_.failInitialize = failInitialize;
    AgentThread agent(service, exportObject, &state_);
    if (agentRuns)
        QVERIFY(agent.StartAndWait());
    CKZSSOIntegration integration(service, kPath, interface);
    QCOMPARE(integration.Connect(), result);
    QCOMPARE(integration.connected_, result == 0);
    QString id = QStringLiteral("untouched");
    QCOMPARE(integration.GetLoginId(id), result == 0 ? 262 : 261);
    QCOMPARE(id, QStringLiteral("untouched"));
}

void TestSsoAgent::notInstalledThenInstalled()
{
    const QString service = UniqueService();
    CKZSSOIntegration integration(service, kPath, kInterface);
    QCOMPARE(integration.Connect(), 258);
    QVERIFY(!integration.connected_);
    // A failed Connect leaves nothing behind: the next one starts again.
    AgentThread agent(service, true, &state_);
    QVERIFY(agent.StartAndWait());
    const int calls = state_.initializeCalls;
    QCOMPARE(integration.Connect(), 0);
    QVERIFY(integration.connected_);
    QCOMPARE(state_.initializeCalls, calls + 1);
}

void TestSsoAgent::loginId()
{
    const QString service = UniqueService();
    AgentThread agent(service, true, &state_);
    QVERIFY(agent.StartAndWait());
    CKZSSOIntegration integration(service, kPath, kInterface);
    QString id;
    QCOMPARE(integration.GetLoginId(id), 261);
    QCOMPARE(integration.Connect(), 0);
    {
        QMutexLocker lock(&state_.mutex);
        state_.loginId.clear();
    }
    QCOMPARE(integration.GetLoginId(id), 262);
    QVERIFY(id.isEmpty());
    {
        QMutexLocker lock(&state_.mutex);
        state_.loginId = QStringLiteral("jonas.berg@vrel.example");
    }
    QCOMPARE(integration.GetLoginId(id), 0);
    QCOMPARE(id, QStringLiteral("jonas.berg@vrel.example"));
    // The agent leaves: no id any more.
    agent.quit();
    agent.wait();
    QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service).value());
    id.clear();
    QCOMPARE(integration.GetLoginId(id), 262);
    QVERIFY(id.isEmpty());
}

void TestSsoAgent::signalsOfTheAgent()
{
    const QString service = UniqueService();
    AgentThread agent(service, true, &state_);
    QVERIFY(agent.StartAndWait());
    CKZSSOIntegration integration(service, kPath, kInterface);
    int logoffs = 0;
    QStringList errors;
    QList<QThread*> threads;
    integration.SetLogoffHandler([&] {
        ++logoffs;
        threads << QThread::currentThread();
    });
    integration.SetErrorHandler([&](const QString& text, qint32 number) {
        errors << QStringLiteral("%1 %2").arg(text).arg(number);
        threads << QThread::currentThread();
    });
    QCOMPARE(integration.Connect(), 0);

    // Somebody who does not own the name sends the agent's signals: nothing happens.
    const QString intruderName = QStringLiteral("intruder");
    QDBusConnection intruder = QDBusConnection::connectToBus(QDBusConnection::SessionBus, intruderName);
    QVERIFY(intruder.isConnected());
    QVERIFY(intruder.send(Signal("Logoff")));
    QVERIFY(intruder.send(Signal("Error", {QStringLiteral("forged"), 1})));
    // A call's answer comes after the bus has passed on what the connection sent before it.
    QVERIFY(intruder.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).isValid());
    // ... and so does another process.
    QCOMPARE(QProcess::execute(QStringLiteral("dbus-send"),
                               {QStringLiteral("--session"), QStringLiteral("--type=signal"), kPath,
                                kInterface + QStringLiteral(".Logoff")}),
             0);
    // Event 1 and events the binding does not know change nothing either.
    QVERIFY(agent.Emit(Signal("Event1", {QStringLiteral("status")})));
    QVERIFY(agent.Emit(Signal("Event4", {QStringLiteral("other")})));

    // The agent's own signals come after all those: the first heard is its log-off, and only it.
    QVERIFY(agent.Emit(Signal("Logoff")));
    QTRY_VERIFY(logoffs > 0);
    QCOMPARE(logoffs, 1);
    QVERIFY(errors.isEmpty());
    QVERIFY(agent.Emit(Signal("Error", {QStringLiteral("lost"), 7})));
    QTRY_COMPARE(errors, QStringList{QStringLiteral("lost 7")});
    QCOMPARE(logoffs, 1);
    for (QThread* thread : threads)
        QCOMPARE(thread, QCoreApplication::instance()->thread());
    QDBusConnection::disconnectFromBus(intruderName);
}

QTEST_GUILESS_MAIN(TestSsoAgent)
#include "tst_ssoagent.moc"
