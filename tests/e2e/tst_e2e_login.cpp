// Signing in end to end: the local service and the program's test build (Holvik_e2e, the real
// program plus the driver of E2eDriver.cpp) run as processes under the display with the tray host.
// The test types the sample account into the real login dialog, presses Login, and reads what the
// windows show; it saves login.png, main.png and colleagues.png in build/e2e-shots/.
//
// The program's service hosts are build settings on fixed loopback ports, so the service runs on
// them: every end-to-end test holds the CTest resource lock "holvik_fixed_ports".

#include "e2e/E2eProgram.h"
#include "e2e/E2eService.h"
#include "support/FixedPortLock.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QString kLoginId = QStringLiteral("mina.park@vrel.example");
const QString kPassword = QStringLiteral("mina-pass");

QString BinaryDir()
{
    return qEnvironmentVariable("HOLVIK_TEST_BINARY_DIR");
}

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
    E2eService service_;
    std::unique_ptr<E2eProgram> program_;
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
    QVERIFY2(service_.Start(BinaryDir(), state), service_.Output().constData());

    program_.reset(new E2eProgram(home_.filePath(QStringLiteral("user")), state + QStringLiteral("/holvik-edition.ini")));
    QVERIFY(program_->Start(BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")));
}

void TestE2eLogin::signInShowsMainWindowAndColleagues()
{
    E2eProgram& driver = *program_;
    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("LoginDlg")), 20000);
    QCOMPARE(driver.Find(QStringLiteral("LoginDlg")).value("title").toString(), QStringLiteral("Holvik Login"));
    QVERIFY(driver.Visible(QStringLiteral("passwordEdit_")));
    QVERIFY(!driver.Visible(QStringLiteral("MainWindow")));
    QVERIFY(driver.Grab(QStringLiteral("LoginDlg"), shots_ + QStringLiteral("/login.png")));

    driver.Type(QStringLiteral("emailEdit_"), kLoginId);
    driver.Type(QStringLiteral("passwordEdit_"), kPassword);
    QCOMPARE(driver.Find(QStringLiteral("emailEdit_")).value("text").toString(), kLoginId);
    QVERIFY(driver.Click(QStringLiteral("loginButton_")));

    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("MainWindow")), 20000);
    QVERIFY(!driver.Visible(QStringLiteral("LoginDlg")));
    QCOMPARE(driver.Find(QStringLiteral("MainWindow")).value("title").toString(), QStringLiteral("Holvik"));
    QTRY_VERIFY_WITH_TIMEOUT(driver.Tree(QStringLiteral("depTree_"), 1).size() >= 2, 20000);
    const QStringList teams = driver.Tree(QStringLiteral("depTree_"), 1);
    QVERIFY2(teams.contains(QStringLiteral("Vrel Works")), qPrintable(teams.join(QLatin1Char('\n'))));
    QVERIFY(teams.contains(QStringLiteral("Vrel Partners")));
    // Colleagues under their departments in both teams.
    const QStringList rows = driver.Tree(QStringLiteral("depTree_"), 4);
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
    QVERIFY(driver.Send({{"cmd", "msgboxes"}}).value("boxes").toArray().isEmpty());

    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), shots_ + QStringLiteral("/main.png")));
    driver.Send({{"cmd", "expandAll"}, {"name", "depTree_"}});
    QVERIFY(driver.Grab(QStringLiteral("ChangeViewWidget"), shots_ + QStringLiteral("/colleagues.png")));
    for (const char* name : {"login.png", "main.png", "colleagues.png"}) {
        const QImage shot(shots_ + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(!shot.isNull() && shot.width() > 100 && shot.height() > 100, name);
    }
}

void TestE2eLogin::cleanupTestCase()
{
    program_.reset();
    service_.Stop();
    portLock_.reset();
}

QTEST_GUILESS_MAIN(TestE2eLogin)
#include "tst_e2e_login.moc"
