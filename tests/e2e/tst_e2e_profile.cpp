// The own profile end to end: after signing in through the login dialog as the README's sample
// account, the top bar's own-profile widget shows that account's name from the sample data, and the
// top bar knows the account's user index. The main window's screenshot goes to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {


// The sample data set's user of that e-mail address.
QJsonObject SampleUser(const QString& email)
{
    QFile sample(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/localservice/data/sample.json"));
    if (!sample.open(QIODevice::ReadOnly))
        return QJsonObject();
    for (const QJsonValue& user : QJsonDocument::fromJson(sample.readAll()).object().value(QStringLiteral("users")).toArray()) {
        if (user.toObject().value(QStringLiteral("email")).toString() == email)
            return user.toObject();
    }
    return QJsonObject();
}

}  // namespace

class TestE2eProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void topBarShowsTheSignedInUser();
    void cleanupTestCase();

private:
    E2eWorld world_;
};

void TestE2eProfile::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eProfile::topBarShowsTheSignedInUser()
{
    const QJsonObject mina = SampleUser(kMina);
    const QString name = mina.value(QStringLiteral("name")).toString();
    const QString index = QString::number(mina.value(QStringLiteral("index")).toVariant().toULongLong());
    QVERIFY(!name.isEmpty() && index != QLatin1String("0"));

    E2eProgram& driver = world_.Program();
    const QJsonObject before = driver.Send({{"cmd", "me"}});
    QVERIFY(!before.value(QStringLiteral("found")).toBool() || before.value(QStringLiteral("user")).toString() == QLatin1String("0"));
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));

    QTRY_COMPARE_WITH_TIMEOUT(driver.Find(QStringLiteral("nameButton_")).value(QStringLiteral("text")).toString(), name, 20000);
    QVERIFY(driver.Visible(QStringLiteral("nameButton_")));
    QVERIFY(driver.Visible(QStringLiteral("profileThumbnail_")));
    // The shipped edition chooses no status in the top bar.
    QVERIFY(!driver.Visible(QStringLiteral("statusCombo_")));
    const QJsonObject me = driver.Send({{"cmd", "me"}});
    QVERIFY(me.value(QStringLiteral("found")).toBool());
    QCOMPARE(me.value(QStringLiteral("user")).toString(), index);
    QCOMPARE(me.value(QStringLiteral("name")).toString(), name);
    QVERIFY(driver.Send({{"cmd", "msgboxes"}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    const QString shot = world_.Shots() + QStringLiteral("/own-profile.png");
    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), shot));
    const QImage image(shot);
    QVERIFY(!image.isNull() && image.width() > 100 && image.height() > 60);
}

void TestE2eProfile::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eProfile)
#include "tst_e2e_profile.moc"
