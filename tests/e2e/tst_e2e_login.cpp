// Signing in end to end: the local service and the program's test build (Holvik_e2e, the real
// program plus the driver of E2eDriver.cpp) run as processes under the display with the tray host.
// The test types the sample account into the real login dialog, presses Login, and reads what the
// windows show; it saves login.png, main.png and colleagues.png in build/e2e-shots/.
//
// The program's service hosts are build settings on fixed loopback ports, so the service runs on
// them: every end-to-end test holds the CTest resource lock "holvik_fixed_ports".

#include "support/FixedPortLock.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtNetwork/QLocalSocket>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QString kLoginId = QStringLiteral("mina.park@vrel.example");
const QString kPassword = QStringLiteral("mina-pass");

QString BinaryDir()
{
    return qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR");
}

// One JSON request per line to the driver inside the program.
class Driver
{
public:
    bool Connect(const QString& path, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            socket_.connectToServer(path);
            if (socket_.waitForConnected(500))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    QJsonObject Send(const QJsonObject& request)
    {
        socket_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        socket_.flush();
        QElapsedTimer timer;
        timer.start();
        while (!socket_.canReadLine() && timer.elapsed() < 10000)
            socket_.waitForReadyRead(100);
        return QJsonDocument::fromJson(socket_.readLine()).object();
    }

    QJsonObject Find(const QString& name) { return Send({{"cmd", "find"}, {"name", name}}); }
    bool Visible(const QString& name) { return Find(name).value("visible").toBool(); }
    QStringList Tree(const QString& name, int depth)
    {
        QStringList rows;
        const QJsonArray array = Send({{"cmd", "tree"}, {"name", name}, {"depth", depth}}).value("rows").toArray();
        for (const QJsonValue& row : array)
            rows.append(row.toString());
        return rows;
    }
    bool Grab(const QString& name, const QString& file)
    {
        return Send({{"cmd", "grab"}, {"name", name}, {"file", file}}).value("ok").toBool();
    }

private:
    QLocalSocket socket_;
};

}  // namespace

class TestE2eLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInShowsMainWindowAndColleagues();
    void cleanupTestCase();

private:
    std::unique_ptr<FixedPortLock> portLock_;
    QTemporaryDir home_;
    QProcess service_;
    QProcess program_;
    QString shots_;
};

void TestE2eLogin::initTestCase()
{
    QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
    QVERIFY(home_.isValid());
    portLock_.reset(new FixedPortLock);
    QVERIFY2(portLock_->IsLocked(), qPrintable(FixedPortLock::Path()));
    shots_ = BinaryDir() + QStringLiteral("/e2e-shots");
    QVERIFY(QDir().mkpath(shots_));

    const QString state = home_.filePath(QStringLiteral("service"));
    QVERIFY(QDir().mkpath(state));
    service_.setProcessChannelMode(QProcess::MergedChannels);
    service_.start(BinaryDir() + QStringLiteral("/localservice/holvik-localservice"),
                   {QStringLiteral("--state-dir"), state});
    QVERIFY(service_.waitForStarted());
    QByteArray output;
    QVERIFY(QTest::qWaitFor(
        [&] {
            output += service_.readAll();
            return output.contains("listening\n") || service_.state() == QProcess::NotRunning;
        },
        15000));
    QVERIFY2(output.contains("listening\n"), output.constData());

    // One user's world: home, settings, caches and runtime folder of its own.
    const QString home = home_.path();
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOLVIK_EDITION_SETTINGS"), state + QStringLiteral("/holvik-edition.ini"));
    env.insert(QStringLiteral("HOLVIK_E2E_SOCKET"), home + QStringLiteral("/run/e2e-driver"));
    program_.setProcessEnvironment(env);
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e"), QStringList());
    QVERIFY(program_.waitForStarted());
}

void TestE2eLogin::signInShowsMainWindowAndColleagues()
{
    Driver driver;
    QVERIFY(driver.Connect(home_.path() + QStringLiteral("/run/e2e-driver"), 20000));
    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("LoginDlg")), 20000);
    QCOMPARE(driver.Find(QStringLiteral("LoginDlg")).value("title").toString(), QStringLiteral("Holvik Login"));
    QVERIFY(driver.Visible(QStringLiteral("passwordEdit_")));
    QVERIFY(!driver.Visible(QStringLiteral("MainWindow")));
    QVERIFY(driver.Grab(QStringLiteral("LoginDlg"), shots_ + QStringLiteral("/login.png")));

    driver.Send({{"cmd", "type"}, {"name", "emailEdit_"}, {"text", kLoginId}});
    driver.Send({{"cmd", "type"}, {"name", "passwordEdit_"}, {"text", kPassword}});
    QCOMPARE(driver.Find(QStringLiteral("emailEdit_")).value("text").toString(), kLoginId);
    QVERIFY(driver.Send({{"cmd", "click"}, {"name", "loginButton_"}}).value("ok").toBool());

    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("MainWindow")), 20000);
    QVERIFY(!driver.Visible(QStringLiteral("LoginDlg")));
    QCOMPARE(driver.Find(QStringLiteral("MainWindow")).value("title").toString(), QStringLiteral("Holvik"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.Tree(QStringLiteral("departmentTree_"), 1).size() >= 2, 20000);
    const QStringList teams = driver.Tree(QStringLiteral("departmentTree_"), 1);
    QVERIFY2(teams.contains(QStringLiteral("Vrel Works")), qPrintable(teams.join(QLatin1Char('\n'))));
    QVERIFY(teams.contains(QStringLiteral("Vrel Partners")));
    // Colleagues under their departments in both teams.
    const QStringList rows = driver.Tree(QStringLiteral("departmentTree_"), 4);
    const auto hasColleague = [&rows](const QString& team, const QString& name) {
        for (const QString& row : rows) {
            if (row.startsWith(team + QLatin1Char('/')) && row.endsWith(QLatin1Char('/') + name))
                return true;
        }
        return false;
    };
    QVERIFY2(hasColleague(QStringLiteral("Vrel Works"), QStringLiteral("Jonas Berg")), qPrintable(rows.join(QLatin1Char('\n'))));
    QVERIFY(hasColleague(QStringLiteral("Vrel Partners"), QStringLiteral("Lukas Novak")));
    QVERIFY(driver.Visible(QStringLiteral("ChangeViewWidget")));
    QTRY_VERIFY(driver.Send({{"cmd", "msgboxes"}}).value("boxes").toArray().isEmpty());

    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), shots_ + QStringLiteral("/main.png")));
    QVERIFY(driver.Grab(QStringLiteral("ChangeViewWidget"), shots_ + QStringLiteral("/colleagues.png")));
    for (const char* name : {"login.png", "main.png", "colleagues.png"}) {
        const QImage shot(shots_ + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(!shot.isNull() && shot.width() > 100 && shot.height() > 100, name);
    }
}

void TestE2eLogin::cleanupTestCase()
{
    for (QProcess* process : {&program_, &service_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    portLock_.reset();
}

QTEST_GUILESS_MAIN(TestE2eLogin)
#include "tst_e2e_login.moc"
