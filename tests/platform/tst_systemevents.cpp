// The system events of logind over D-Bus, against a stand-in logind on a private bus: sleep and
// resume with the delay inhibitor held until the receivers have returned, shutdown, the login
// session's lock and unlock, the screen saver when there is no session, signals of an impostor
// ignored, and no source at all without a system bus.

#include "platform/LogindEventSource.h"
#include "platform/SystemEventSource.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusUnixFileDescriptor>
#include <QtTest/QtTest>

#include <poll.h>
#include <unistd.h>

namespace {

// The manager's object path: the fake is registered here, and the manager signals in the tests are
// sent from it.
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
// Both session lookups answer this path, so the source must report it as its SessionPath and hear
// Lock and Unlock sent from it.
const QString kSessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");

// True once every copy of the inhibitor's other end is closed.
bool Released(int keptEnd)
{
    // A zero timeout makes poll return at once. Nothing is ever written into the pipe, so a
    // readable end whose read gives 0 bytes means end of file: no write end is open anywhere. End
    // of file repeats, so later checks of the same end stay true.
    pollfd fd{keptEnd, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0)
        return false;
    char byte = 0;
    return read(keptEnd, &byte, 1) == 0;
}

}  // namespace

// logind's manager as far as the program uses it.
class FakeLogind : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // Closes the read ends kept by Inhibit. They live until the fake is deleted in cleanup, so
    // Released can be asked about any of them during the whole test.
    ~FakeLogind() override
    {
        for (const int fd : qAsConst(keptEnds))
            close(fd);
    }

    // Set to false to make both session lookups answer with an error.
    bool hasSession = true;
    // Each method call in arrival order with its arguments, for example
    // "Inhibit:sleep:shutdown,delay" or "GetSession:31".
    QStringList calls;
    // One read end per Inhibit call, in call order. The first belongs to the inhibitor taken when
    // the source starts.
    QVector<int> keptEnds;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode)
    {
        Q_UNUSED(who);
        Q_UNUSED(why);
        calls << QStringLiteral("Inhibit:%1,%2").arg(what, mode);
        int ends[2];
        // If no pipe can be made, the reply carries an invalid descriptor and nothing is kept.
        if (pipe(ends) != 0)
            return QDBusUnixFileDescriptor();
        keptEnds << ends[0];
        const QDBusUnixFileDescriptor given(ends[1]);
        close(ends[1]);
        return given;
    }
    QDBusObjectPath GetSessionByPID(uint pid)
    {
        calls << QStringLiteral("GetSessionByPID:%1").arg(pid);
        return SessionOrError();
    }
    QDBusObjectPath GetSession(const QString& id)
    {
        calls << QStringLiteral("GetSession:%1").arg(id);
        return SessionOrError();
    }

private:
    // With no session, sendErrorReply makes QtDBus send the error in place of the reply, so the
    // path returned here is then not sent.
    QDBusObjectPath SessionOrError()
    {
        if (!hasSession)
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"), QStringLiteral("none"));
        return QDBusObjectPath(kSessionPath);
    }
};

class TestSystemEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void noSystemBusNoSource();
    void sleepHoldsTheInhibitorUntilReceiversReturn();
    void shutdown();
    void sessionLockAndUnlock_data();
    void sessionLockAndUnlock();
    void screenSaverWithoutSession();
    void impostorIgnored();

private:
    void Signal(QDBusConnection& from, const QString& path, const QString& interface, const char* name,
                const QVariantList& arguments = {});
    // A source on the private bus once it holds its inhibitor and knows how the lock is told.
    LogindEventSource* MakeSource();

    // A private dbus-daemon started once for all tests. Its address is read from the first line it
    // prints.
    QProcess daemon_;
    QString address_;
    std::unique_ptr<FakeLogind> logind_;
    std::unique_ptr<LogindEventSource> source_;
    // Raised by init. The helpers and cleanup rebuild the names "logindN" and "clientN" from it,
    // so each test works on connections of its own.
    int connections_ = 0;
};

// The system bus address points at a path that does not exist, which is why noSystemBusNoSource
// gets no instance. QTRY_VERIFY runs the event loop until the daemon has printed its address.
void TestSystemEvents::initTestCase()
{
    // No system bus in this process: the source stays absent.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/holvik-test-bus");
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(daemon_.waitForStarted());
    QTRY_VERIFY(daemon_.canReadLine());
    address_ = QString::fromLatin1(daemon_.readLine().trimmed());
    QVERIFY(!address_.isEmpty());
}

void TestSystemEvents::cleanupTestCase()
{
    daemon_.terminate();
    daemon_.waitForFinished(3000);
}

void TestSystemEvents::init()
{
    // Without XDG_SESSION_ID the source looks up its session by process id. Only one data row of
    // sessionLockAndUnlock sets the variable again.
    qunsetenv("XDG_SESSION_ID");
    const QString name = QStringLiteral("logind%1").arg(++connections_);
    QDBusConnection fake = QDBusConnection::connectToBus(address_, name);
    QVERIFY(fake.isConnected());
    logind_.reset(new FakeLogind);
    QVERIFY(fake.registerObject(kManagerPath, logind_.get(), QDBusConnection::ExportAllSlots));
    QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.login1")));
}

// The source is destroyed while the fake logind still exists. The fake, with its kept read ends,
// is deleted last, after both connections are gone. ScreenSaver is registered only by
// screenSaverWithoutSession, so here it may not be owned.
void TestSystemEvents::cleanup()
{
    source_.reset();
    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    fake.unregisterService(QStringLiteral("org.freedesktop.login1"));
    fake.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    fake.unregisterObject(kManagerPath);
    QDBusConnection::disconnectFromBus(fake.name());
    QDBusConnection::disconnectFromBus(QStringLiteral("client%1").arg(connections_));
    logind_.reset();
}

void TestSystemEvents::Signal(QDBusConnection& from, const QString& path, const QString& interface, const char* name,
                              const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(path, interface, QLatin1String(name));
    message.setArguments(arguments);
    QVERIFY(from.send(message));
}

// The one client connection is passed for both constructor parameters. After 5000 ms without an
// inhibitor, or without either a session path or the screen saver, the method returns nullptr and
// the caller's QVERIFY fails.
LogindEventSource* TestSystemEvents::MakeSource()
{
    const QDBusConnection client =
        QDBusConnection::connectToBus(address_, QStringLiteral("client%1").arg(connections_));
    source_.reset(new LogindEventSource(client, client));
    if (!QTest::qWaitFor([this] {
            return source_->HoldsInhibitor() && (!source_->SessionPath().isEmpty() || source_->UsesScreenSaver());
        }, 5000))
        return nullptr;
    return source_.get();
}

void TestSystemEvents::noSystemBusNoSource()
{
    // The system bus address set in initTestCase cannot be reached, so no instance exists.
    QCOMPARE(SystemEventSource::GetInstance(), static_cast<SystemEventSource*>(nullptr));
}

void TestSystemEvents::sleepHoldsTheInhibitorUntilReceiversReturn()
{
    LogindEventSource* source = MakeSource();
    QVERIFY(source);
    // The first call must be the delay inhibitor that covers both sleep and shutdown.
    QCOMPARE(logind_->calls.first(), QStringLiteral("Inhibit:sleep:shutdown,delay"));
    QCOMPARE(logind_->keptEnds.size(), 1);
    const int firstEnd = logind_->keptEnds.first();
    QStringList heard;
    connect(source, &SystemEventSource::sig_Suspend, this, [&] {
        // The machine waits for this receiver: the inhibitor is still held.
        heard << QStringLiteral("suspend held:%1").arg(int(!Released(firstEnd)));
    });
    connect(source, &SystemEventSource::sig_Resume, this, [&] { heard << QStringLiteral("resume"); });

    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    Signal(fake, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"), "PrepareForSleep", {true});
    QTRY_COMPARE(heard, QStringList{QStringLiteral("suspend held:1")});
    // Right after the suspend signal the source no longer reports an inhibitor. The pipe's end may
    // close later, hence QTRY on the next line.
    QVERIFY(!source->HoldsInhibitor());
    QTRY_VERIFY(Released(firstEnd));

    // With false the source emits the resume signal and takes a second delay inhibitor, which
    // makes a second pipe.
    Signal(fake, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"), "PrepareForSleep", {false});
    QTRY_COMPARE(heard.size(), 2);
    QCOMPARE(heard.last(), QStringLiteral("resume"));
    // A new inhibitor for the next sleep.
    QTRY_VERIFY(source->HoldsInhibitor());
    QCOMPARE(logind_->calls.count(QStringLiteral("Inhibit:sleep:shutdown,delay")), 2);
    // The newest kept end still has its writer open: the new inhibitor is held.
    QVERIFY(!Released(logind_->keptEnds.last()));
}

void TestSystemEvents::shutdown()
{
    LogindEventSource* source = MakeSource();
    QVERIFY(source);
    QSignalSpy shutdowns(source, &SystemEventSource::sig_Shutdown);
    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    Signal(fake, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"), "PrepareForShutdown", {true});
    QTRY_COMPARE(shutdowns.size(), 1);
    // The shutdown signal also gives up the one inhibitor, which covers shutdown too.
    QTRY_VERIFY(Released(logind_->keptEnds.first()));
}

void TestSystemEvents::sessionLockAndUnlock_data()
{
    QTest::addColumn<QString>("sessionId");
    QTest::addColumn<QString>("call");
    // With no session id set, the lookup is GetSessionByPID with this process's own id.
    QTest::newRow("by process") << QString() << QStringLiteral("GetSessionByPID:%1").arg(getpid());
    QTest::newRow("by XDG_SESSION_ID") << QStringLiteral("31") << QStringLiteral("GetSession:31");
}

void TestSystemEvents::sessionLockAndUnlock()
{
    QFETCH(QString, sessionId);
    QFETCH(QString, call);
    // Set only for the second row. init removes it again before the next test.
    if (!sessionId.isEmpty())
        qputenv("XDG_SESSION_ID", sessionId.toLatin1());
    LogindEventSource* source = MakeSource();
    QVERIFY(source);
    QVERIFY(logind_->calls.contains(call));
    QCOMPARE(source->SessionPath(), kSessionPath);
    QSignalSpy changes(source, &SystemEventSource::sig_SessionLockChanged);
    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    Signal(fake, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), "Lock");
    QTRY_COMPARE(changes.size(), 1);
    Signal(fake, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), "Unlock");
    QTRY_COMPARE(changes.size(), 2);
    // The spy's first argument is the lock state: Lock gives true, Unlock gives false.
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
}

void TestSystemEvents::screenSaverWithoutSession()
{
    // Both session lookups now fail, so the source has no session path and turns to the screen
    // saver service.
    logind_->hasSession = false;
    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    // The screen saver name is owned before the source is made.
    QVERIFY(fake.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    LogindEventSource* source = MakeSource();
    QVERIFY(source);
    QVERIFY(source->UsesScreenSaver());
    QVERIFY(source->SessionPath().isEmpty());
    QSignalSpy changes(source, &SystemEventSource::sig_SessionLockChanged);
    const QString saver = QStringLiteral("/org/freedesktop/ScreenSaver");
    // ActiveChanged carries the lock state as is: true, then false.
    Signal(fake, saver, QStringLiteral("org.freedesktop.ScreenSaver"), "ActiveChanged", {true});
    QTRY_COMPARE(changes.size(), 1);
    Signal(fake, saver, QStringLiteral("org.freedesktop.ScreenSaver"), "ActiveChanged", {false});
    QTRY_COMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0).at(0).toBool(), true);
    QCOMPARE(changes.at(1).at(0).toBool(), false);
}

void TestSystemEvents::impostorIgnored()
{
    LogindEventSource* source = MakeSource();
    QVERIFY(source);
    QSignalSpy suspends(source, &SystemEventSource::sig_Suspend);
    QSignalSpy locks(source, &SystemEventSource::sig_SessionLockChanged);
    QDBusConnection impostor = QDBusConnection::connectToBus(address_, QStringLiteral("impostor"));
    // Sent from a connection that does not own org.freedesktop.login1, on the same paths and
    // interfaces as the real owner.
    Signal(impostor, kManagerPath, QStringLiteral("org.freedesktop.login1.Manager"), "PrepareForSleep", {true});
    Signal(impostor, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), "Lock");
    // A call's answer comes after the bus has passed on what the connection sent before it.
    QVERIFY(impostor.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).isValid());
    // The real owner's signal afterwards still arrives, and is the only one.
    QDBusConnection fake(QStringLiteral("logind%1").arg(connections_));
    Signal(fake, kSessionPath, QStringLiteral("org.freedesktop.login1.Session"), "Unlock");
    QTRY_COMPARE(locks.size(), 1);
    QCOMPARE(locks.first().first().toBool(), false);  // the owner's unlock: the impostor's lock came first, unheard
    QCOMPARE(suspends.size(), 0);
    // The impostor's PrepareForSleep did not make the source give up its inhibitor.
    QVERIFY(source->HoldsInhibitor());
    QDBusConnection::disconnectFromBus(impostor.name());
}

// QTEST_GUILESS_MAIN provides the event loop that QTRY, QSignalSpy and the D-Bus replies need,
// without a GUI.
QTEST_GUILESS_MAIN(TestSystemEvents)
#include "tst_systemevents.moc"
