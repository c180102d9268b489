// The organisation-sync edition end to end, in part: the local service runs with its directory
// role (HTTPS with the test CA) and its telephony server; the program's test build gets the
// edition's hooks from the driver before Mina signs in through the login dialog. The hooks read
// the whole directory over TLS (the service records the SOAP request), link to the telephony
// server and send Mina's own number (her directory row's extension, 1234) and then the ALL
// request frame. A screenshot of the colleague tree goes to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eOrgSync : public QObject
{
    Q_OBJECT

private slots:
    void directoryAndTelephonyLink();
    void cleanupTestCase() { world_.Stop(); }

private:
    E2eWorld world_;
};

void TestE2eOrgSync::directoryAndTelephonyLink()
{
    const QString error = world_.Start({QStringLiteral("--telephony-port"), QStringLiteral("0")});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    E2eService& service = world_.Service();
    int telephonyPort = 0;
    for (const QByteArray& line : service.Lines()) {
        if (line.startsWith("telephony: 127.0.0.1:"))
            telephonyPort = line.mid(int(qstrlen("telephony: 127.0.0.1:"))).toInt();
    }
    QVERIFY(telephonyPort > 0);
    E2eProgram& driver = world_.Program();
    QVERIFY(driver
                .Send({{QStringLiteral("cmd"), QStringLiteral("orgSync")},
                       {QStringLiteral("organizationHost"), service.Host("directory")},
                       {QStringLiteral("telephonyHost"), QStringLiteral("127.0.0.1")},
                       {QStringLiteral("telephonyPort"), telephonyPort},
                       {QStringLiteral("callPageBase"), QStringLiteral("https://") + service.Host("web")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.SignIn(QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass")));

    // The whole directory over TLS, answered.
    QVERIFY(service.WaitForOutput([](const QByteArray& line) { return line.contains("directory POST /service/holvik.asmx -> 200"); },
                                  20000));
    // The telephony link: the own number, then "10", the length 5 and "<ALL>".
    QVERIFY(service.WaitForOutput([](const QByteArray& line) { return line.startsWith("telephony link 0: 1234"); }, 20000));
    QVERIFY(service.WaitForOutput(
        [](const QByteArray& line) {
            return line.startsWith("telephony link 0: ") && line.contains("10\\x00\\x00\\x00\\x05<ALL>");
        },
        20000));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("depTree_")); }));
    QVERIFY(E2eWaitFor([&] { return driver.Tree(QStringLiteral("depTree_"), 1).size() >= 2; }));
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
    QThread::msleep(500);
    const QString shot = world_.Shots() + QStringLiteral("/orgsync-colleagues.png");
    QVERIFY(driver.Grab(QStringLiteral("depTree_"), shot));
    QVERIFY(!QImage(shot).isNull());
}

QTEST_MAIN(TestE2eOrgSync)
#include "tst_e2e_orgsync.moc"
