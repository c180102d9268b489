// Room actions of the chat window end to end: the local service and the program's test build run as
// processes under the display with the tray host, signed in through the login dialog.
// - The bot answer bar: sofia.rossi opens her one-to-one room with the helper bot from the
//   conversations list; the window asks the service once for the bot's greeting, shows the answer
//   panel of the bot's newest message in place of the text input and its scroll buttons over the
//   bottom of the list, with the message whole above them; a click on the panel's first row sends
//   the button's answer with the button's id as response id.
// - The side menu: mina.park opens a group room, the options button opens the side menu, and its
//   notification switch turns the room's notifications off at the service; the button closes it.
// Screenshots of the panel, of the window with the scroll buttons and of the menu go to
// build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QString kSofia = QStringLiteral("sofia.rossi@vrel.example");
const quint64 kBotRoom = 530;
const quint64 kRoadmapRoom = 520;
const QString kSofiaUser = QStringLiteral("106");

}  // namespace

class TestE2eRoomActions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void botAnswerBar();
    void sideMenuNotifications();
    void cleanup();

private:
    E2eProgram& Driver() { return world_->Program(); }
    QJsonObject Chat(quint64 room)
    {
        return Driver().Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(room)}});
    }
    // Signs in and opens `room` with a double click on its row of the conversations list; true once
    // its chat window shows rows.
    bool OpenRoom(const QString& loginId, const QString& password, quint64 room)
    {
        E2eProgram& driver = Driver();
        if (!driver.SignIn(loginId, password) || !E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }) ||
            !driver.Click(QStringLiteral("roomButton_")))
            return false;
        const QJsonObject open{{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                               {QStringLiteral("room"), QString::number(room)}};
        // The row is there once the list has loaded.
        return E2eWaitFor([&] { return driver.Send(open).value(QStringLiteral("ok")).toBool(); }) &&
               E2eWaitFor([&] { return !Chat(room).value(QStringLiteral("rows")).toArray().isEmpty(); });
    }
    int ServiceLines(const QByteArray& request)
    {
        int count = 0;
        for (const QByteArray& line : world_->Service().Lines())
            count += line.contains(request) ? 1 : 0;
        return count;
    }
    bool SaveShot(const QString& widget, const QString& file, int minWidth, int minHeight)
    {
        const QString shot = world_->Shots() + QLatin1Char('/') + file;
        const QImage image = Driver().Grab(widget, shot) ? QImage(shot) : QImage();
        qInfo("%s: %dx%d", qPrintable(shot), image.width(), image.height());
        return !image.isNull() && image.width() >= minWidth && image.height() >= minHeight;
    }

    std::unique_ptr<E2eWorld> world_;
};

void TestE2eRoomActions::init()
{
    world_.reset(new E2eWorld);
    const QString error = world_->Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eRoomActions::cleanup()
{
    world_->Stop();
    world_.reset();
}

void TestE2eRoomActions::botAnswerBar()
{
    E2eProgram& driver = Driver();
    QVERIFY(OpenRoom(kSofia, QStringLiteral("sofia-pass"), kBotRoom));
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/bot/init/530/112"); }, 10000));
    // The bot's newest message carries answer buttons: the panel stands in place of the input.
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("bottomButtonsWidget_")); }));
    QVERIFY(!driver.Visible(QStringLiteral("inputWidget_")));
    QVERIFY(driver.Visible(QStringLiteral("btnList_")));
    QVERIFY(SaveShot(QStringLiteral("bottomButtonsWidget_"), QStringLiteral("roomactions-bot-answer-bar.png"), 400, 400));
    // The scroll buttons lie over the bottom of the list; the bot's message shows whole above them.
    QJsonObject shown;
    QVERIFY2(E2eWaitFor([&] {
                 shown = Chat(kBotRoom);
                 return shown.contains(QStringLiteral("buttonsTop")) &&
                        shown.value(QStringLiteral("lastBubbleBottom")).toInt() < shown.value(QStringLiteral("buttonsTop")).toInt();
             }),
             qPrintable(QStringLiteral("bubble ends at %1, the buttons start at %2")
                            .arg(shown.value(QStringLiteral("lastBubbleBottom")).toInt(-1))
                            .arg(shown.value(QStringLiteral("buttonsTop")).toInt(-1))));
    QVERIFY(SaveShot(QStringLiteral("ChattingDlg"), QStringLiteral("roomactions-bot-scroll-buttons.png"), 400, 400));

    const QJsonObject clicked = driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")},
                                             {QStringLiteral("name"), QStringLiteral("btnList_")},
                                             {QStringLiteral("row"), 0}});
    QVERIFY(clicked.value(QStringLiteral("ok")).toBool());
    QCOMPARE(clicked.value(QStringLiteral("text")).toString(), QStringLiteral("Room A (6 seats)"));
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/530/1"); }, 10000));
    // Her answer ("[name] [time] text") is the window's newest row, and the text input is back.
    QVERIFY2(E2eWaitFor([&] {
                 const QJsonArray rows = Chat(kBotRoom).value(QStringLiteral("rows")).toArray();
                 const QJsonObject last = rows.isEmpty() ? QJsonObject() : rows.last().toObject();
                 return last.value(QStringLiteral("kind")).toInt() == 1 && last.value(QStringLiteral("user")).toString() == kSofiaUser &&
                        last.value(QStringLiteral("text")).toString().endsWith(QStringLiteral("] Room A")) &&
                        last.value(QStringLiteral("msg")).toString().toULongLong() < 1000000000000ULL;
             }),
             QJsonDocument(Chat(kBotRoom).value(QStringLiteral("rows")).toArray()).toJson(QJsonDocument::Compact).right(600).constData());
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("inputWidget_")); }));
    QVERIFY(!driver.Visible(QStringLiteral("bottomButtonsWidget_")));

    // What the service stored: the response text with the button's id as response id.
    QVERIFY(SignInThroughLibrary(*world_, kSofia, QStringLiteral("sofia-pass")));
    const get_messages_Ret stored = NewestMessages(kBotRoom, 5);
    QCOMPARE(stored.http_result, 0);
    const msg_info* answer = nullptr;
    for (const msg_info& msg : stored.msgs) {
        if (msg.user == kSofiaUser.toULongLong() && (!answer || msg.msg > answer->msg))
            answer = &msg;
    }
    QVERIFY(answer);
    QCOMPARE(answer->content, QStringLiteral("Room A"));
    const QJsonObject extras = QJsonDocument::fromJson(answer->extras.json.toUtf8()).object();
    QCOMPARE(extras, (QJsonObject{{QStringLiteral("2"), QJsonObject{{QStringLiteral("type"), QStringLiteral("user")},
                                                                    {QStringLiteral("response_id"), QStringLiteral("room-a")}}}}));
    // One greeting request for the window, however often it refreshed.
    QCOMPARE(ServiceLines("POST /v3/message/bot/init/"), 1);
}

void TestE2eRoomActions::sideMenuNotifications()
{
    E2eProgram& driver = Driver();
    QVERIFY(OpenRoom(kMina, QStringLiteral("mina-pass"), kRoadmapRoom));
    QVERIFY(Chat(kRoadmapRoom).value(QStringLiteral("title")).toString().startsWith(QStringLiteral("Roadmap")));
    QVERIFY(!driver.Find(QStringLiteral("RoomMenuWidget")).value(QStringLiteral("found")).toBool());
    QVERIFY(driver.Click(QStringLiteral("optionButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("RoomMenuWidget")); }));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("alertButton_")); }));
    QVERIFY(SaveShot(QStringLiteral("RoomMenuWidget"), QStringLiteral("roomactions-side-menu.png"), 150, 300));

    QCOMPARE(ServiceLines("PUT /v3/room/520"), 0);
    QVERIFY(driver.Click(QStringLiteral("alertButton_")));
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("PUT /v3/room/520"); }, 10000));
    QVERIFY(SignInThroughLibrary(*world_, kMina, QStringLiteral("mina-pass")));
    get_room_Arg roomArg;
    roomArg.room = kRoadmapRoom;
    const get_room_Ret room = CallOnce<get_room_Ret>(&Holvikapi::get_room, roomArg);
    QCOMPARE(room.http_result, 0);
    QCOMPARE(room.room.alert, 0);
    QCOMPARE(ServiceLines("PUT /v3/room/520"), 1);
    QVERIFY(SaveShot(QStringLiteral("RoomMenuWidget"), QStringLiteral("roomactions-side-menu-off.png"), 150, 300));

    // The options button a second time closes the menu.
    QVERIFY(driver.Click(QStringLiteral("optionButton_")));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("RoomMenuWidget")); }));
}

QTEST_GUILESS_MAIN(TestE2eRoomActions)
#include "tst_e2e_roomactions.moc"
