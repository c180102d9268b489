// The chat window end to end: the local service and the program's test build run as processes
// under the display with the tray host. Signed in through the login dialog as the sample account
// with the crew room, a double click on the room's row in the conversations list opens its chat
// window, which shows the room's messages (date rows, the user's own and other people's bubbles, a
// file card, the marker above the first unread message), the title and the member count, and
// reports the room as read once it is the active window. A screenshot goes to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <functional>

namespace {

const QString kWei = QStringLiteral("wei.chen@vrel.example");
const quint64 kCrewRoom = 510;

}  // namespace

class TestE2eChat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roomOpensFromTheConversationsList();
    void cleanupTestCase();

private:
    QJsonObject Chat()
    {
        return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("chat")},
                                      {QStringLiteral("room"), QString::number(kCrewRoom)}});
    }

    E2eWorld world_;
};

void TestE2eChat::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eChat::roomOpensFromTheConversationsList()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kWei, QStringLiteral("wei-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomList_")); }));
    QVERIFY(E2eWaitFor([&] {
        const QJsonArray rows = driver.Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("room")).toString() == QString::number(kCrewRoom))
                return true;
        }
        return false;
    }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                         {QStringLiteral("room"), QString::number(kCrewRoom)}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return Chat().value(QStringLiteral("found")).toBool(); }));
    // Twelve unread: the page before the first unread message, then the newer ones.
    QVERIFY(E2eWaitFor([&] { return Chat().value(QStringLiteral("rows")).toArray().size() >= 31; }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("activate")}, {QStringLiteral("name"), QStringLiteral("msgListView_")}})
                .value(QStringLiteral("ok"))
                .toBool());

    const QJsonObject chat = Chat();
    QCOMPARE(chat.value(QStringLiteral("title")).toString(), QStringLiteral("Release crew [Vrel Works]"));
    const QStringList strip = chat.value(QStringLiteral("strip")).toVariant().toStringList();
    QVERIFY2(strip.contains(QStringLiteral("Release crew")) && strip.contains(QStringLiteral("5 members")),
             qPrintable(strip.join(QLatin1Char('|'))));
    int dates = 0, own = 0, others = 0, files = 0, markers = 0;
    for (const QJsonValue& value : chat.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        const int kind = row.value(QStringLiteral("kind")).toInt();
        const bool mine = row.value(QStringLiteral("user")).toString() == QStringLiteral("105");
        dates += kind == -9 ? 1 : 0;
        markers += kind == -1 ? 1 : 0;
        files += kind == 2 ? 1 : 0;
        own += kind == 1 && mine ? 1 : 0;
        others += kind == 1 && !mine ? 1 : 0;
    }
    QVERIFY2(dates >= 4 && own >= 3 && others >= 10 && files == 2 && markers == 1,
             qPrintable(QStringLiteral("dates %1, own %2, others %3, files %4, markers %5")
                            .arg(dates).arg(own).arg(others).arg(files).arg(markers)));
    // The service recorded the read report of the active window.
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/messages/status/510/1"); }, 10000));

    const QString shot = world_.Shots() + QStringLiteral("/chat-window.png");
    QVERIFY(driver.Grab(QStringLiteral("msgListView_"), shot));
    const QImage image(shot);
    QVERIFY2(!image.isNull() && image.width() >= 400 && image.height() >= 440, qPrintable(shot));
}

void TestE2eChat::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eChat)
#include "tst_e2e_chat.moc"
