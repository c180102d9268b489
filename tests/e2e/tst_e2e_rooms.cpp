// The conversations list end to end: the local service and the program's test build run as
// processes under the display with the tray host. Signed in as the sample account through the
// login dialog, the conversations page lists the account's rooms in order with the unread sum on
// the top bar's badge; a second account, through the library in this process, posts into one of
// them, and within seconds that room is first, its count one higher and the badge shows the new
// sum. Screenshots before and after go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eRooms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roomListFollowsAPostOfAnotherAccount();
    void cleanupTestCase();

private:
    // The rows of the conversations list: "room:newcount" in list order.
    QStringList Rows();
    int Badge() { return world_.Program().Find(QStringLiteral("roomButton_")).value(QStringLiteral("badge")).toInt(); }
    // Waits (polling the driver) until the condition holds.
    // Liam, through the library in this process, posts into the room; the new message's index.
    quint64 PostAsLiam(quint64 room, const QString& text);

    E2eWorld world_;
};

void TestE2eRooms::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QStringList TestE2eRooms::Rows()
{
    QStringList rows;
    const QJsonArray array = world_.Program()
                                 .Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                 .value(QStringLiteral("rows"))
                                 .toArray();
    for (const QJsonValue& row : array) {
        const QJsonObject room = row.toObject();
        rows << QStringLiteral("%1:%2").arg(room.value(QStringLiteral("room")).toString()).arg(room.value(QStringLiteral("newcount")).toInt());
    }
    return rows;
}

quint64 TestE2eRooms::PostAsLiam(quint64 room, const QString& text)
{
    if (!SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")))
        return 0;
    post_message_Arg message;
    message.room = room;
    message.type = 1;
    message.content = text;
    const post_message_Ret sent = CallOnce<post_message_Ret>(&Holvikapi::post_message, message);
    return sent.http_result == 0 ? sent.msg : 0;
}

void TestE2eRooms::roomListFollowsAPostOfAnotherAccount()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    // The conversations button of the top bar shows the conversations page, which loads the rooms.
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomList_")); }));
    // Unread rooms newest first, then read ones; the left room last (listed, without height).
    const QStringList before{QStringLiteral("506:1"), QStringLiteral("502:2"), QStringLiteral("507:3"),
                             QStringLiteral("503:0"), QStringLiteral("504:0"), QStringLiteral("505:0"),
                             QStringLiteral("520:0"), QStringLiteral("521:0")};
    QVERIFY2(E2eWaitFor([&] { return Rows() == before; }), qPrintable(Rows().join(QLatin1Char(' '))));
    QVERIFY(E2eWaitFor([&] { return Badge() == 6; }));
    QVERIFY(driver.Grab(QStringLiteral("roomList_"), world_.Shots() + QStringLiteral("/rooms-before.png")));

    // Liam posts into the group room of four; the service queues the event for mina's session,
    // which her event thread's poll takes.
    QElapsedTimer posted;
    posted.start();
    const quint64 msg = PostAsLiam(504, QStringLiteral("The review moves to Friday."));
    QVERIFY(msg != 0);
    const QStringList after{QStringLiteral("504:1"), QStringLiteral("506:1"), QStringLiteral("502:2"),
                            QStringLiteral("507:3"), QStringLiteral("503:0"), QStringLiteral("505:0"),
                            QStringLiteral("520:0"), QStringLiteral("521:0")};
    QVERIFY2(E2eWaitFor([&] { return Rows() == after && Badge() == 7; }, 10000),
             qPrintable(Rows().join(QLatin1Char(' ')) + QStringLiteral(" badge %1").arg(Badge())));
    qInfo("room first with its count one higher %lld ms after the post was sent", posted.elapsed());
    const QJsonObject first = driver.Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                  .value(QStringLiteral("rows"))
                                  .toArray()
                                  .first()
                                  .toObject();
    QCOMPARE(first.value(QStringLiteral("user")).toString(), QStringLiteral("104"));
    QCOMPARE(first.value(QStringLiteral("content")).toString(), QStringLiteral("The review moves to Friday."));
    // The program asked for that room once the event came.
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/room/504"); }, 5000));
    QVERIFY(driver.Grab(QStringLiteral("roomList_"), world_.Shots() + QStringLiteral("/rooms-after.png")));
    for (const char* name : {"rooms-before.png", "rooms-after.png"}) {
        const QImage shot(world_.Shots() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(!shot.isNull() && shot.width() >= 250 && shot.height() >= 300, name);
    }
}

void TestE2eRooms::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eRooms)
#include "tst_e2e_rooms.moc"
