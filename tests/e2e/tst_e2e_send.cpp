// Two accounts chatting end to end: the local service and the program's test build run as
// processes under the display with the tray host. Signed in through the login dialog as the sample
// account mina.park, a double click on the group room she shares with liam.oconnor opens its chat
// window; she types a message and presses Send. The service records the request, and the window's
// pending row gives way to the service's own row. Liam, through the library in this process,
// answers; with no user action the answer arrives through the event channel in the open chat
// window and as the room's last message in the conversations list. Screenshots of both go to
// build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <functional>

namespace {

const quint64 kRoom = 504;
const QString kMinaUser = QStringLiteral("101");
const QString kLiamUser = QStringLiteral("104");

}  // namespace

class TestE2eSend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sentMessageAndLiveAnswer();
    void answerInTheActiveWindowIsReadWithoutPopup();
    void answerWhileTheOtherProgramHasTheFocus();
    void cleanupTestCase();

private:
    QJsonArray ChatRows()
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    QJsonObject ListRow()
    {
        const QJsonArray rows = world_.Program()
                                    .Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("room")).toString() == QString::number(kRoom))
                return row.toObject();
        }
        return QJsonObject();
    }
    // The chat rows whose text contains `text`, as "kind:msg:user".
    QStringList RowsWith(const QString& text)
    {
        QStringList found;
        for (const QJsonValue& value : ChatRows()) {
            const QJsonObject row = value.toObject();
            if (row.value(QStringLiteral("text")).toString().contains(text))
                found << QStringLiteral("%1:%2:%3")
                             .arg(row.value(QStringLiteral("kind")).toInt())
                             .arg(row.value(QStringLiteral("msg")).toString(), row.value(QStringLiteral("user")).toString());
        }
        return found;
    }

    // Mina's reports of the room as read so far; the service's output is read by the event loop.
    int ReadReports()
    {
        QCoreApplication::processEvents();
        return world_.Service().Output().count("GET /v3/messages/status/504/1");
    }
    bool PopupShown()
    {
        for (const QJsonValue& window :
             world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("windows")}}).value(QStringLiteral("windows")).toArray()) {
            if (window.toObject().value(QStringLiteral("class")).toString() == QLatin1String("MsgNotifyDlg"))
                return true;
        }
        return false;
    }

    E2eWorld world_;
};

void TestE2eSend::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eSend::sentMessageAndLiveAnswer()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] { return !ListRow().isEmpty(); }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                         {QStringLiteral("room"), QString::number(kRoom)}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return !ChatRows().isEmpty(); }));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/messages/status/504"); }, 10000));

    // Mina types and sends.
    const QString sent = QStringLiteral("Friday works for me.");
    const auto inputText = [&] { return driver.Find(QStringLiteral("inputText_")).value(QStringLiteral("text")).toString(); };
    QCOMPARE(inputText(), QString());
    driver.Type(QStringLiteral("inputText_"), sent);
    QCOMPARE(inputText(), sent);
    QVERIFY(driver.Click(QStringLiteral("sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/504/1"); }, 10000));
    // Exactly one row of hers remains: the service's (kind 1 with a server id), no pending row.
    QVERIFY2(E2eWaitFor([&] {
                 const QStringList rows = RowsWith(sent);
                 return rows.size() == 1 && rows.first().startsWith(QStringLiteral("1:")) &&
                        rows.first().endsWith(QLatin1Char(':') + kMinaUser);
             }),
             qPrintable(RowsWith(sent).join(QLatin1Char(' '))));
    const quint64 sentId = RowsWith(sent).first().section(QLatin1Char(':'), 1, 1).toULongLong();
    QVERIFY(sentId > 0 && sentId < 1000000000000ULL);  // not the local key (a time in ms)
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("name"), QStringLiteral("inputText_")}})
                .value(QStringLiteral("found"))
                .toBool());

    // Liam answers through the library; the event channel brings it to Mina's window and list.
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));
    post_message_Arg answer;
    answer.room = kRoom;
    answer.type = 1;
    answer.content = QStringLiteral("Great, Friday it is.");
    QElapsedTimer posted;
    posted.start();
    const post_message_Ret ret = CallOnce<post_message_Ret>(&Holvikapi::post_message, answer);
    QCOMPARE(ret.http_result, 0);
    QVERIFY2(E2eWaitFor([&] { return RowsWith(answer.content) == QStringList{QStringLiteral("1:%1:%2").arg(ret.msg).arg(kLiamUser)}; },
                     10000),
             qPrintable(RowsWith(answer.content).join(QLatin1Char(' '))));
    qInfo("the answer was in the open chat window %lld ms after it was posted", posted.elapsed());
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = ListRow();
        return row.value(QStringLiteral("content")).toString() == answer.content &&
               row.value(QStringLiteral("user")).toString() == kLiamUser;
    }, 10000));
    // The answer stands below her message.
    QStringList order;
    for (const QJsonValue& value : ChatRows())
        order << value.toObject().value(QStringLiteral("msg")).toString();
    QVERIFY(order.indexOf(QString::number(sentId)) < order.indexOf(QString::number(ret.msg)));

    const QString chatShot = world_.Shots() + QStringLiteral("/send-chat-window.png");
    const QString listShot = world_.Shots() + QStringLiteral("/send-room-list.png");
    QVERIFY(driver.Grab(QStringLiteral("msgListView_"), chatShot));
    QVERIFY(driver.Grab(QStringLiteral("roomList_"), listShot));
    for (const QString& shot : {chatShot, listShot}) {
        const QImage image(shot);
        QVERIFY2(!image.isNull() && image.width() >= 250 && image.height() >= 300, qPrintable(shot));
    }
}

// Mina clicks into her chat window of the room (a real click on the display), which makes it the
// active window: Liam's next message is read there at once (the window reports it read and the
// room is not unread in the list) and pops nothing up.
void TestE2eSend::answerInTheActiveWindowIsReadWithoutPopup()
{
    E2eProgram& driver = world_.Program();
    const auto chat = [&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}});
    };
    const auto active = [&] { return chat().value(QStringLiteral("active")).toBool(); };
    qInfo("before the click the chat window is %s; the active window: \"%s\"; a popup %s", active() ? "active" : "not active",
          qPrintable(chat().value(QStringLiteral("activeWindow")).toString()), PopupShown() ? "shows" : "does not show");
    const QJsonArray place = chat().value(QStringLiteral("geometry")).toArray();
    QCOMPARE(place.size(), 4);
    // On the title strip, away from the picture and the buttons.
    const int x = place.at(0).toInt() + place.at(2).toInt() / 2;
    const int y = place.at(1).toInt() + 30;
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                                           QStringLiteral("click"), QStringLiteral("1")}),
             0);
    QVERIFY2(E2eWaitFor(active, 10000), qPrintable(chat().value(QStringLiteral("activeWindow")).toString()));
    QVERIFY(!PopupShown());
    const int reportsBefore = ReadReports();

    post_message_Arg answer;
    answer.room = kRoom;
    answer.type = 1;
    answer.content = QStringLiteral("See you at ten.");
    const post_message_Ret ret = CallOnce<post_message_Ret>(&Holvikapi::post_message, answer);
    QCOMPARE(ret.http_result, 0);
    QVERIFY(E2eWaitFor([&] { return RowsWith(answer.content).size() == 1; }, 10000));
    QVERIFY2(E2eWaitFor([&] { return ReadReports() > reportsBefore; }, 10000),
             qPrintable(QStringLiteral("active %1").arg(active())));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = ListRow();
        return row.value(QStringLiteral("content")).toString() == answer.content && row.value(QStringLiteral("newcount")).toInt() == 0;
    }, 10000));
    QVERIFY(active());
    // A popup would show with the message, a turn of the event loop later (after any request it
    // needs): the message is in, so by the time those are back it would be there.
    QVERIFY(driver.WaitForRequestsBack());
    QVERIFY(!PopupShown());
}

// Liam's own program runs beside Mina's on the same display, as two people try it on one machine.
// Without a window manager nothing marks which window has the focus; a click into Liam's chat
// window takes it from Mina's, whose window then is not the active one although it looks the same.
// Liam's message from there pops up for Mina and leaves the room unread, as for any window that is
// not the active one.
void TestE2eSend::answerWhileTheOtherProgramHasTheFocus()
{
    E2eProgram& mina = world_.Program();
    E2eProgram liam(world_.Path(QStringLiteral("liam")), world_.StateDir() + QStringLiteral("/holvik-edition.ini"));
    QVERIFY(liam.Start(E2eWorld::BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")));
    QVERIFY(liam.SignIn(kLiam, QStringLiteral("liam-pass")));
    QVERIFY(E2eWaitFor([&] { return liam.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(liam.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] {
        return liam.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                          {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    const auto chatOf = [&](E2eProgram& program) {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}});
    };
    QVERIFY(E2eWaitFor([&] { return chatOf(liam).value(QStringLiteral("found")).toBool(); }));
    const QJsonArray place = chatOf(liam).value(QStringLiteral("geometry")).toArray();
    QCOMPARE(place.size(), 4);
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("mousemove"), QString::number(place.at(0).toInt() + place.at(2).toInt() / 2),
                                QString::number(place.at(1).toInt() + 30), QStringLiteral("click"), QStringLiteral("1")}),
             0);
    QVERIFY(E2eWaitFor([&] { return chatOf(liam).value(QStringLiteral("active")).toBool(); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !chatOf(mina).value(QStringLiteral("active")).toBool(); }, 10000));

    const QString text = QStringLiteral("Bring the slides, please.");
    liam.Type(QStringLiteral("inputText_"), text);
    QVERIFY(liam.Click(QStringLiteral("sendButton_")));
    QVERIFY(E2eWaitFor([&] { return RowsWith(text).size() == 1; }, 10000));
    QVERIFY(E2eWaitFor([&] { return PopupShown(); }, 10000));
    QVERIFY(E2eWaitFor([&] { return ListRow().value(QStringLiteral("newcount")).toInt() > 0; }, 10000));
    const QString quit = liam.Quit(E2eWorld::QuitTimeoutMs());
    QVERIFY2(quit.isEmpty(), qPrintable(quit));
}

void TestE2eSend::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eSend)
#include "tst_e2e_send.moc"
