// Searching end to end: the local service and the program's test build run as processes under the
// display with the tray host. Mina signs in through the login dialog; Liam, through the library in
// this process, posts a word of his own into a room they share. Mina's unified search window (its
// "Messages" tab) finds it with his name and the word picked out, the selected hit shows its
// conversation around it, "Goto Chat" opens the room's chat window, and the chat window's in-room
// search finds the same message. Screenshots go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kRoom = 504;

}  // namespace

class TestE2eSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageFoundEverywhere();
    void cleanupTestCase();

private:
    QJsonObject Hits(const QString& list);
    bool Windows(const QString& name);
    bool TypeAndSearch(const QString& edit, const QString& word);

    E2eWorld world_;
};

void TestE2eSearch::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QJsonObject TestE2eSearch::Hits(const QString& list)
{
    return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("searchHits")}, {QStringLiteral("name"), list}});
}

bool TestE2eSearch::Windows(const QString& name)
{
    const QJsonArray windows = world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                   .value(QStringLiteral("windows"))
                                   .toArray();
    for (const QJsonValue& window : windows) {
        if (window.toObject().value(QStringLiteral("name")).toString() == name)
            return true;
    }
    return false;
}

bool TestE2eSearch::TypeAndSearch(const QString& edit, const QString& word)
{
    E2eProgram& driver = world_.Program();
    return driver.Send({{QStringLiteral("cmd"), QStringLiteral("type")}, {QStringLiteral("name"), edit}, {QStringLiteral("text"), word}})
               .value(QStringLiteral("ok"))
               .toBool() &&
           driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), edit}, {QStringLiteral("key"), QStringLiteral("Return")}})
               .value(QStringLiteral("ok"))
               .toBool();
}

void TestE2eSearch::messageFoundEverywhere()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomList_")); }));

    // The feed tab's group list, which the search window's filter is made from, has come.
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/feedgroups ->"); }, 20000));
    QThread::msleep(500);

    // Liam posts a word nobody has used into the room of four they share.
    const QString word = QStringLiteral("kestrel-%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));
    post_message_Arg message;
    message.room = kRoom;
    message.type = 1;
    message.content = QStringLiteral("Spotted a %1 over the ridge").arg(word);
    const post_message_Ret sent = CallOnce<post_message_Ret>(&Holvikapi::post_message, message);
    QCOMPARE(sent.http_result, 0);

    // The top bar's search opens the window on "Groups"; its "Messages" tab searches messages.
    QVERIFY(driver.Click(QStringLiteral("HeadWidget/searchButton_")));
    QVERIFY(E2eWaitFor([&] { return Windows(QStringLiteral("SearchWidget")); }));
    QVERIFY(driver.Click(QStringLiteral("SearchWidget/msgButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("retMsgWidget_")); }));
    QVERIFY(TypeAndSearch(QStringLiteral("SearchWidget/searchEdit_"), word));
    QVERIFY2(world_.Service().WaitForOutput([&](const QByteArray& line) {
        return line.contains("GET /v3/message/search/1/20/0/" + word.toUtf8() + "?type=");
    }, 10000), qPrintable(driver.Find(QStringLiteral("SearchWidget/searchEdit_")).value(QStringLiteral("text")).toString() + QLatin1Char(' ') +
                          driver.Find(QStringLiteral("retMsgWidget_/teamCombo_")).value(QStringLiteral("text")).toString() + QLatin1Char(' ') +
                          QString::fromUtf8(world_.Service().Output()).split(QLatin1Char('\n')).filter(QStringLiteral("search")).join(QLatin1Char('|'))));
    const QString list = QStringLiteral("retMsgWidget_/retList_");
    QVERIFY2(E2eWaitFor([&] { return Hits(list).value(QStringLiteral("rows")).toArray().size() == 1; }),
             qPrintable(QString::fromUtf8(QJsonDocument(Hits(list)).toJson())));
    QJsonObject hit;
    QVERIFY(E2eWaitFor([&] {
        hit = Hits(list).value(QStringLiteral("rows")).toArray().first().toObject();
        return hit.value(QStringLiteral("highlighted")).toInt() > 0;
    }));
    QCOMPARE(hit.value(QStringLiteral("name")).toString(), QStringLiteral("Liam O'Connor"));
    QCOMPARE(hit.value(QStringLiteral("msg")).toString(), QString::number(sent.msg));
    QCOMPARE(hit.value(QStringLiteral("room")).toString(), QString::number(kRoom));

    // The hit is selected; half a second later its conversation shows around it.
    const QString view = QStringLiteral("retMsgWidget_/MsgReadView");
    QJsonObject read;
    QVERIFY(E2eWaitFor([&] {
        read = driver.Send({{QStringLiteral("cmd"), QStringLiteral("readView")}, {QStringLiteral("name"), view}});
        return read.value(QStringLiteral("hitRow")).toInt(-1) > 0 && read.value(QStringLiteral("centred")).toBool();
    }));
    const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
    QVERIFY(rows.size() > 3);
    QCOMPARE(rows.at(read.value(QStringLiteral("hitRow")).toInt()).toObject().value(QStringLiteral("text")).toString(),
             message.content);
    QVERIFY(driver.Grab(QStringLiteral("SearchWidget"), world_.Shots() + QStringLiteral("/search-window.png")));

    // "Goto Chat" opens the room and closes the search window.
    QVERIFY(driver.Click(QStringLiteral("retMsgWidget_/linkButton_")));
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("found"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] { return !Windows(QStringLiteral("SearchWidget")); }));

    // The chat window's own search finds the same message in the room.
    QVERIFY(driver.Click(QStringLiteral("ChattingDlg/searchButton_")));
    QVERIFY(E2eWaitFor([&] { return Windows(QStringLiteral("RoomSearchWidget")); }));
    QVERIFY(TypeAndSearch(QStringLiteral("RoomSearchWidget/searchEdit_"), word));
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) {
        return line.contains("GET /v3/message/search/1/20/0/" + word.toUtf8() + "?room=504");
    }, 10000));
    const QString roomList = QStringLiteral("RoomSearchWidget/retList_");
    QVERIFY(E2eWaitFor([&] {
        const QJsonArray found = Hits(roomList).value(QStringLiteral("rows")).toArray();
        return found.size() == 1 && found.first().toObject().value(QStringLiteral("msg")).toString() == QString::number(sent.msg) &&
               found.first().toObject().value(QStringLiteral("highlighted")).toInt() > 0;
    }));
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("readView")}, {QStringLiteral("name"), QStringLiteral("RoomSearchWidget/MsgReadView")}})
            .value(QStringLiteral("centred"))
            .toBool();
    }));
    QVERIFY(driver.Grab(QStringLiteral("RoomSearchWidget"), world_.Shots() + QStringLiteral("/search-room.png")));
    for (const char* name : {"search-window.png", "search-room.png"}) {
        const QImage shot(world_.Shots() + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(!shot.isNull() && shot.width() >= 700 && shot.height() >= 500, name);
    }
}

void TestE2eSearch::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eSearch)
#include "tst_e2e_search.moc"
