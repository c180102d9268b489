// The 2-step verification end to end: the program's test build and the local service as processes
// under the display. The sample account that carries a one-time code signs in through the real
// login dialog: the code panel slides in, counts down, takes the code, and the main window comes
// up. The session bus has no single-sign-on agent, so the first show's automatic single sign-on
// does nothing. Saves twofactor.png in build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eTwoFactor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInWithCode();
    void cleanupTestCase();

private:
    E2eWorld world_;
};

void TestE2eTwoFactor::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eTwoFactor::signInWithCode()
{
    E2eProgram& driver = world_.Program();
    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("LoginDlg")), 20000);
    QTest::qWait(300);  // past the automatic single sign-on of the first show
    QVERIFY(driver.Find(QStringLiteral("loginButton_")).value("enabled").toBool());
    driver.Type(QStringLiteral("emailEdit_"), QStringLiteral("otp.user@vrel.example"));
    driver.Type(QStringLiteral("passwordEdit_"), QStringLiteral("otp-pass"));
    QVERIFY(driver.Click(QStringLiteral("loginButton_")));

    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("TwoFactorAuthWidget")), 20000);
    QCOMPARE(driver.Find(QStringLiteral("infoLabel_")).value("text").toString(),
             QStringLiteral("A verification code has been sent to o***@vrel.example.\nPlease enter the verification code."));
    QTRY_COMPARE_WITH_TIMEOUT(driver.Find(QStringLiteral("expireButton_")).value("text").toString(),
                              QStringLiteral("Expiration time 02:59"), 5000);
    QVERIFY(!driver.Find(QStringLiteral("loginButton_")).value("enabled").toBool());
    driver.Type(QStringLiteral("codeEdit_"), QStringLiteral("123456"));
    QVERIFY(driver.Grab(QStringLiteral("TwoFactorAuthWidget"), world_.Shots() + QStringLiteral("/twofactor.png")));
    QVERIFY(driver.Click(QStringLiteral("confirmButton_")));

    QTRY_VERIFY_WITH_TIMEOUT(driver.Visible(QStringLiteral("MainWindow")), 20000);
    QVERIFY(!driver.Visible(QStringLiteral("LoginDlg")));
    QVERIFY(!driver.Find(QStringLiteral("TwoFactorAuthWidget")).value("found").toBool());
    QVERIFY(driver.Send({{"cmd", "msgboxes"}}).value("boxes").toArray().isEmpty());
    const QImage shot(world_.Shots() + QStringLiteral("/twofactor.png"));
    QVERIFY(!shot.isNull() && shot.width() > 100 && shot.height() > 100);
}

void TestE2eTwoFactor::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eTwoFactor)
#include "tst_e2e_twofactor.moc"
