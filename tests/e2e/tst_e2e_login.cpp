// Signing in end to end: the local service and the program's test build (Holvik_e2e, the real
// program plus the driver of E2eDriver.cpp) run as processes under the display with the tray host.
// The test types the sample account into the real login dialog, presses Login, and reads what the
// windows show; it saves login.png, main.png and colleagues.png in build/e2e-shots/.
//
// The program's service hosts are build settings on fixed loopback ports, so the service runs on
// them: every end-to-end test holds the CTest resource lock "holvik_fixed_ports".

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const QString kLoginId = QStringLiteral("mina.park@vrel.example");
const QString kPassword = QStringLiteral("mina-pass");

}  // namespace

class TestE2eLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInShowsMainWindowAndColleagues();
    void cleanupTestCase();

private:
    E2eWorld world_;
    QString shots_;
};

void TestE2eLogin::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    shots_ = world_.Shots();
}

void TestE2eLogin::signInShowsMainWindowAndColleagues()
{
    E2eProgram& driver = world_.Program();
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
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eLogin)
#include "tst_e2e_login.moc"
