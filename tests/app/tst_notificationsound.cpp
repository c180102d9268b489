// The notification sound on a machine without a sound server: the log says so once, nothing reaches
// the terminal however many messages arrive, and a server that starts later is heard.

#include "app/NotificationSound.h"
#include "base/Log.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QLocalServer>
#include <QtTest/QtTest>

namespace {

// Text of each Qt message caught while CollectMessage is installed. oneLogLineWithoutServer clears
// it before each use.
QStringList g_messages;

// Swallows each message so none reaches the terminal, and keeps its text so the test can show what
// slipped through. The type and the context are ignored.
void CollectMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_messages.append(text);
}

}  // namespace

class TestNotificationSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void serverProbe_data();
    void serverProbe();
    void oneLogLineWithoutServer();
    void serverStartedLaterIsHeard();

private:
    // Set as XDG_RUNTIME_DIR for the whole run. The probe then finds its default socket at
    // <runtime>/pulse/native inside this folder, not in the real session.
    QTemporaryDir runtime_;
};

// The pulse subfolder must exist before a QLocalServer can listen at pulse/native. PULSE_SERVER is
// cleared so that only the runtime folder is probed unless a data row sets it.
void TestNotificationSound::initTestCase()
{
    QVERIFY(runtime_.isValid());
    QVERIFY(QDir().mkpath(runtime_.path() + QStringLiteral("/pulse")));
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    qunsetenv("PULSE_SERVER");
}

// Each test starts as the program does: nobody has asked for the sound server yet.
void TestNotificationSound::init()
{
    ForgetSoundServerForTest();
}

// Drops a PULSE_SERVER set by a data row, so the next row or test probes only the runtime folder.
void TestNotificationSound::cleanup()
{
    qunsetenv("PULSE_SERVER");
}

// For example, the "named socket, nobody there" row sets PULSE_SERVER to unix:<socket> with no
// listener and expects false. The "over the network" row expects true although nothing listens
// locally.
void TestNotificationSound::serverProbe_data()
{
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("pulseServer");  // "%1" stands for the socket
    QTest::addColumn<bool>("answers");
    QTest::newRow("no server") << false << QString() << false;
    QTest::newRow("runtime folder") << true << QString() << true;
    QTest::newRow("named socket") << true << "unix:%1" << true;
    QTest::newRow("named path") << true << "%1" << true;
    QTest::newRow("named socket, nobody there") << false << "unix:%1" << false;
    QTest::newRow("over the network") << false << "tcp:sound.example" << true;
}

void TestNotificationSound::serverProbe()
{
    QFETCH(bool, listening);
    QFETCH(QString, pulseServer);
    QFETCH(bool, answers);
    const QString socket = runtime_.path() + QStringLiteral("/pulse/native");
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a socket file left by an earlier row. Without this, listen on the same path can
    // fail.
    QLocalServer::removeServer(socket);
    if (listening)
        QVERIFY(server.listen(socket));
    if (!pulseServer.isEmpty())
        qputenv("PULSE_SERVER", pulseServer.arg(socket).toLocal8Bit());
    QCOMPARE(SoundServerAnswers(), answers);
}

void TestNotificationSound::oneLogLineWithoutServer()
{
    // Precondition: init made the program forget the server, and no server is listening here, so
    // the probe must answer no.
    QVERIFY(!SoundServerAnswers());
    SetTraceLevel(1);
    QFile log(GetLogFilePath());
    // Only log text appended from this offset on is counted, so lines written by earlier tests do
    // not count.
    const qint64 start = log.exists() ? log.size() : 0;
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(CollectMessage);
    for (int i = 0; i < 20; ++i) {
        PlayNotificationSound(i % 4);
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(start);
    const QByteArray text = log.readAll();
    QCOMPARE(text.count("no sound server answers"), 1);
}

// The first play finds no server. After the server starts, the next two plays must log that a
// server answers exactly once. So a failed probe is retried later, but success is logged only
// once.
void TestNotificationSound::serverStartedLaterIsHeard()
{
    SetTraceLevel(1);
    QFile log(GetLogFilePath());
    const qint64 start = log.exists() ? log.size() : 0;
    PlayNotificationSound(0);
    // The sound server starts after the first notification (the desktop session was slower).
    const QString socket = runtime_.path() + QStringLiteral("/pulse/native");
    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socket);
    QVERIFY(server.listen(socket));
    PlayNotificationSound(0);
    PlayNotificationSound(0);
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.seek(start);
    const QByteArray text = log.readAll();
    QCOMPARE(text.count("a sound server answers"), 1);
}

QTEST_GUILESS_MAIN(TestNotificationSound)
#include "tst_notificationsound.moc"
