// A message search first thing after signing in, end to end: the local service and the program's
// test build run as processes under the display with the tray host. Mina signs in through the login
// dialog and, before she has ever shown her conversations list, presses F3, picks "Messages",
// searches "release" and clicks a hit: the hit's room, which no window holds yet, is asked of the
// service, and the hit's conversation shows around it. "Goto Chat" then opens the chat window of
// that room, the list still unshown, and the service is asked for no new room. Screenshots of the
// search window and of the chat window go to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

class TestE2eSearchFirst : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hitShownBeforeTheConversationsList();
    void cleanupTestCase();

private:
    bool SearchWindowShown();
    // The service's log lines of requests that make a room ("POST /v3/room/<team>").
    QList<QByteArray> RoomsMade();

    E2eWorld world_;
};

void TestE2eSearchFirst::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

bool TestE2eSearchFirst::SearchWindowShown()
{
    const QJsonArray windows = world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("windows")}})
                                   .value(QStringLiteral("windows"))
                                   .toArray();
    for (const QJsonValue& window : windows) {
        if (window.toObject().value(QStringLiteral("name")).toString() == QStringLiteral("SearchWidget"))
            return true;
    }
    return false;
}

QList<QByteArray> TestE2eSearchFirst::RoomsMade()
{
    static const QRegularExpression made(QStringLiteral(" POST /v3/room/[0-9]+ "));
    QList<QByteArray> lines;
    for (const QByteArray& line : world_.Service().Lines()) {
        if (made.match(QString::fromUtf8(line)).hasMatch())
            lines << line;
    }
    return lines;
}

void TestE2eSearchFirst::hitShownBeforeTheConversationsList()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    // The search window's filter is made from the feed tab's group list.
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/feedgroups ->"); }, 20000));
    QVERIFY(driver.WaitForRequestsBack());
    QVERIFY(!driver.Visible(QStringLiteral("roomList_")));

    // F3 in the main window opens the search window; its "Messages" tab searches messages.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("activate")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")},
                         {QStringLiteral("key"), QStringLiteral("F3")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return SearchWindowShown(); }));
    QVERIFY(driver.Click(QStringLiteral("SearchWidget/msgButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("retMsgWidget_")); }));
    driver.Type(QStringLiteral("SearchWidget/searchEdit_"), QStringLiteral("release"));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("SearchWidget/searchEdit_")},
                         {QStringLiteral("key"), QStringLiteral("Return")}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QString list = QStringLiteral("retMsgWidget_/retList_");
    QJsonArray hits;
    QVERIFY(E2eWaitFor([&] {
        hits = driver.Send({{QStringLiteral("cmd"), QStringLiteral("searchHits")}, {QStringLiteral("name"), list}})
                   .value(QStringLiteral("rows"))
                   .toArray();
        return hits.size() >= 2;
    }));

    // A click on the second hit: its room is not held anywhere yet, so the service is asked for it.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), list}, {QStringLiteral("row"), 1}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QString room = hits.at(1).toObject().value(QStringLiteral("room")).toString();
    const QString msg = hits.at(1).toObject().value(QStringLiteral("msg")).toString();
    QVERIFY(world_.Service().WaitForOutput(
        [&](const QByteArray& line) { return line.contains("GET /v3/room/" + room.toUtf8() + " -> 200"); }, 10000));
    QJsonObject read;
    QVERIFY2(E2eWaitFor([&] {
                 read = driver.Send({{QStringLiteral("cmd"), QStringLiteral("readView")},
                                     {QStringLiteral("name"), QStringLiteral("retMsgWidget_/MsgReadView")}});
                 const int hitRow = read.value(QStringLiteral("hitRow")).toInt(-1);
                 return hitRow >= 0 && read.value(QStringLiteral("centred")).toBool() &&
                        read.value(QStringLiteral("rows")).toArray().at(hitRow).toObject().value(QStringLiteral("msg")).toString() == msg;
             }),
             QJsonDocument(read).toJson(QJsonDocument::Compact).left(600).constData());
    const QJsonObject hitRow = read.value(QStringLiteral("rows")).toArray().at(read.value(QStringLiteral("hitRow")).toInt()).toObject();
    QVERIFY2(hitRow.value(QStringLiteral("text")).toString().contains(QStringLiteral("release"), Qt::CaseInsensitive),
             qPrintable(hitRow.value(QStringLiteral("text")).toString()));
    QVERIFY(driver.Visible(QStringLiteral("retMsgWidget_/roomInfoWidget_")));
    QThread::msleep(300);
    const QString shot = world_.Shots() + QStringLiteral("/search-first-hit.png");
    QVERIFY(driver.Grab(QStringLiteral("SearchWidget"), shot));
    const QImage image(shot);
    QVERIFY2(!image.isNull() && image.width() >= 700 && image.height() >= 500, qPrintable(shot));

    // "Goto Chat": the search window closes and the chat window of the hit's own room opens.
    QVERIFY(driver.Click(QStringLiteral("retMsgWidget_/linkButton_")));
    QJsonObject chat;
    QVERIFY(E2eWaitFor([&] {
        chat = driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), room}});
        return chat.value(QStringLiteral("found")).toBool() && !chat.value(QStringLiteral("rows")).toArray().isEmpty();
    }));
    QVERIFY(E2eWaitFor([&] { return !SearchWindowShown(); }));
    QVERIFY(!driver.Visible(QStringLiteral("roomList_")));
    bool hitThere = false;
    for (const QJsonValue& row : chat.value(QStringLiteral("rows")).toArray())
        hitThere = hitThere || row.toObject().value(QStringLiteral("msg")).toString() == msg;
    QVERIFY2(hitThere, QJsonDocument(chat).toJson(QJsonDocument::Compact).left(600).constData());
    // Its messages were loaded; no room was asked for as a new one.
    QVERIFY(world_.Service().WaitForOutput(
        [&](const QByteArray& line) { return line.contains("GET /v3/messages/" + room.toUtf8() + "/"); }, 10000));
    QVERIFY2(RoomsMade().isEmpty(), RoomsMade().join('\n').constData());
    QThread::msleep(300);
    const QString chatShot = world_.Shots() + QStringLiteral("/search-first-goto-chat.png");
    QVERIFY(driver.Grab(QStringLiteral("ChattingDlg"), chatShot));
    QVERIFY2(!QImage(chatShot).isNull(), qPrintable(chatShot));
}

void TestE2eSearchFirst::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eSearchFirst)
#include "tst_e2e_searchfirst.moc"
