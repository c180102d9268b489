// The organisation-sync edition end to end, in part: the local service runs with its directory
// role (HTTPS with the test CA) and its telephony server; the program's test build gets the
// edition's hooks from the driver before Mina signs in through the login dialog. The hooks read
// the whole directory over TLS (the service records the SOAP request), link to the telephony
// server and send Mina's own number (her directory row's extension, 1234) and then the ALL
// request frame. The telephony server then pushes Jonas's extension busy ("1235_1"): his colleague
// rows repaint with the busy call icon (fewer green pixels in the tree). Mina opens the quick chat
// as a user does (quick chat switched on, Caps Lock pressed twice on the display, seen by the
// keyboard hook) and searches Jonas: his row reads his directory absence and who stands in,
// "Leave->Lee". Last she opens her room with Kim Seo-yeon, who is on a trip in the directory: the
// chat window adds the absence notice under the messages and its title strip shows the trip as
// Kim's status. Screenshots of the colleague tree before and after, of the quick chat and of the
// chat window go to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

// Pixels of the tree that are plainly green: the call icons that can be clicked and the presence
// marks.
int GreenPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            count += pixel.green() > 120 && pixel.green() > pixel.red() + 50 && pixel.green() > pixel.blue() + 50 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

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
    const int greenBefore = GreenPixels(QImage(shot));
    QVERIFY2(greenBefore > 0, qPrintable(shot));

    // Jonas's line busy, pushed by the telephony server through the service's web role.
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--cacert"), world_.StateDir() + QStringLiteral("/ca.pem"),
                                        QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data-binary"),
                                        QStringLiteral("1235_1"),
                                        QStringLiteral("https://") + service.Host("web") + QStringLiteral("/telephony/push")});
    QVERIFY(curl.waitForFinished(20000));
    QCOMPARE(curl.readAllStandardOutput(), QByteArray(R"({"links":1})"));
    const QString busyShot = world_.Shots() + QStringLiteral("/orgsync-colleagues-busy.png");
    QVERIFY(E2eWaitFor([&] { return driver.Grab(QStringLiteral("depTree_"), busyShot) && GreenPixels(QImage(busyShot)) < greenBefore; }));

    // The quick chat: two Caps Lock presses 120 ms apart, read by the program's keyboard hook.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("keyHook")}, {QStringLiteral("folder"), E2eWorld::BinaryDir()}})
                .value(QStringLiteral("loaded"))
                .toBool());
    const auto quickChatShown = [&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("quickChatRows")}}).value(QStringLiteral("shown")).toBool();
    };
    QVERIFY(!quickChatShown());
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120"),
                                QStringLiteral("Caps_Lock"), QStringLiteral("Caps_Lock")}),
             0);
    QVERIFY(E2eWaitFor(quickChatShown));
    driver.Type(QStringLiteral("QuickChatWidget/inputEdit_"), QStringLiteral("Jonas"));
    QJsonArray rows;
    QVERIFY(E2eWaitFor([&] {
        rows = driver.Send({{QStringLiteral("cmd"), QStringLiteral("quickChatRows")}}).value(QStringLiteral("rows")).toArray();
        return !rows.isEmpty();
    }));
    for (const QJsonValue& row : rows) {
        QCOMPARE(row[QStringLiteral("name")].toString(), QStringLiteral("Jonas Berg"));
        QCOMPARE(row[QStringLiteral("status")].toString(), QStringLiteral("Leave->Lee"));
        QVERIFY2(row[QStringLiteral("phone")].toString().contains(QStringLiteral(" 1235)")),
                 qPrintable(row[QStringLiteral("phone")].toString()));
    }
    QThread::msleep(300);
    QVERIFY(driver.Grab(QStringLiteral("QuickChatWidget"), world_.Shots() + QStringLiteral("/orgsync-quickchat.png")));

    // Her room with Kim Seo-yeon (team 2), whose directory row says "R&D trip".
    const QString kimRoom = QStringLiteral("506");
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    const QJsonObject open{{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                           {QStringLiteral("room"), kimRoom}};
    QVERIFY(E2eWaitFor([&] { return driver.Send(open).value(QStringLiteral("ok")).toBool(); }));
    const auto chat = [&] { return driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), kimRoom}}); };
    QVERIFY(E2eWaitFor([&] { return !chat().value(QStringLiteral("rows")).toArray().isEmpty(); }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("activate")}, {QStringLiteral("name"), QStringLiteral("msgListView_")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QJsonObject shown;
    QVERIFY2(E2eWaitFor([&] {
                 shown = chat();
                 const QJsonArray rows = shown.value(QStringLiteral("rows")).toArray();
                 const QJsonObject last = rows.isEmpty() ? QJsonObject() : rows.last().toObject();
                 const QString text = last.value(QStringLiteral("text")).toString();
                 return last.value(QStringLiteral("kind")).toInt() == -2 &&
                        text.contains(QStringLiteral("Kim Seo-yeon")) &&
                        text.contains(QStringLiteral(" is away: R&D trip."));
             }),
             QJsonDocument(shown.value(QStringLiteral("rows")).toArray()).toJson(QJsonDocument::Compact).right(600).constData());
    const QStringList strip = shown.value(QStringLiteral("strip")).toVariant().toStringList();
    QVERIFY2(!strip.filter(QStringLiteral("R&D trip")).isEmpty(), qPrintable(strip.join(QLatin1Char('|'))));
    QThread::msleep(300);
    QVERIFY(driver.Grab(QStringLiteral("ChattingDlg"), world_.Shots() + QStringLiteral("/orgsync-chat-absence.png")));
}

QTEST_MAIN(TestE2eOrgSync)
#include "tst_e2e_orgsync.moc"
