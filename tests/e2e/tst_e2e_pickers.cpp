// The emoji and emoticon pickers end to end: the local service and the program's test build run as
// processes under the display with the tray host, the program with the emoji set and the emoticon
// collections that the build lays beside it. Mina signs in through the login dialog, opens the
// group room she shares with Liam, opens the emoji picker from the chat window and clicks the
// first emoji of "People": its picture stands in the input, and Send posts a message whose text
// holds the character; Liam reads it through the library. The emoticon picker opens with both
// collections. Screenshots of both pickers and the chat window go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kRoom = 504;
const quint64 kMinaUser = 101;
const QString kGrinning = QString::fromUcs4(U"\U0001F600", 1);

}  // namespace

class TestE2ePickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emojiIntoTheRoom();
    void emoticonCollections();
    void cleanupTestCase();

private:
    QJsonArray ChatRows()
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    QJsonObject ClickRow(const QString& list, int row)
    {
        return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), list},
                                      {QStringLiteral("row"), row}});
    }
    void CheckShot(const QString& name, const QString& file, int minWidth, int minHeight)
    {
        const QString path = world_.Shots() + QLatin1Char('/') + file;
        QVERIFY(world_.Program().Grab(name, path));
        const QImage shot(path);
        QVERIFY2(!shot.isNull() && shot.width() >= minWidth && shot.height() >= minHeight, qPrintable(path));
    }

    E2eWorld world_;
};

void TestE2ePickers::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2ePickers::emojiIntoTheRoom()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                            {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] { return !ChatRows().isEmpty(); }));

    QVERIFY(driver.Click(QStringLiteral("emojiButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("EmojiPickWidget")); }));
    QVERIFY(driver.Visible(QStringLiteral("iconList1_")));
    // The list fills off the GUI thread; its first row is the first emoji of "People".
    QVERIFY(E2eWaitFor([&] { return ClickRow(QStringLiteral("iconList1_"), 0).value(QStringLiteral("ok")).toBool(); }));
    const auto images = [&] {
        return driver.Find(QStringLiteral("inputText_")).value(QStringLiteral("images")).toArray();
    };
    QVERIFY2(E2eWaitFor([&] { return images() == QJsonArray{kGrinning}; }, 5000),
             QJsonDocument(images()).toJson(QJsonDocument::Compact).constData());
    // The picker stays open for the next emoji.
    QVERIFY(driver.Visible(QStringLiteral("EmojiPickWidget")));
    CheckShot(QStringLiteral("EmojiPickWidget"), QStringLiteral("pickers-emoji.png"), 250, 250);
    CheckShot(QStringLiteral("msgListView_"), QStringLiteral("pickers-chat-window.png"), 250, 300);

    QVERIFY(driver.Click(QStringLiteral("sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/504/1"); }, 10000));

    // Liam reads the room through the library: Mina's newest message is the character.
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));
    const msg_info* sent = nullptr;
    get_messages_Ret stored;
    QVERIFY(E2eWaitFor([&] {
        stored = NewestMessages(kRoom, 5);
        sent = nullptr;
        for (const msg_info& msg : stored.msgs) {
            if (msg.user == kMinaUser && (!sent || msg.msg > sent->msg))
                sent = &msg;
        }
        return sent && sent->content == kGrinning;
    }, 10000));
}

void TestE2ePickers::emoticonCollections()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.Visible(QStringLiteral("emoticonButton_")));
    QVERIFY(driver.Click(QStringLiteral("emoticonButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("EmoticonPickWidget")); }));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("EmoticonPickWidget/tabButton2_")); }));
    QCOMPARE(driver.Find(QStringLiteral("EmoticonPickWidget/tabButton1_")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Faces"));
    QCOMPARE(driver.Find(QStringLiteral("EmoticonPickWidget/tabButton2_")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Signs"));
    QVERIFY(!driver.Find(QStringLiteral("EmoticonPickWidget/tabButton3_")).value(QStringLiteral("found")).toBool());
    // The first collection shows; its twelfth picture arrives.
    QVERIFY(E2eWaitFor([&] { return ClickRow(QStringLiteral("EmoticonPickWidget/iconList1_"), 11).value(QStringLiteral("ok")).toBool(); }));
    CheckShot(QStringLiteral("EmoticonPickWidget"), QStringLiteral("pickers-emoticons.png"), 400, 400);
    QVERIFY(driver.Click(QStringLiteral("EmoticonPickWidget/tabButton2_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("EmoticonPickWidget/iconList2_")); }));
    QVERIFY(E2eWaitFor([&] { return ClickRow(QStringLiteral("EmoticonPickWidget/iconList2_"), 11).value(QStringLiteral("ok")).toBool(); }));
    QVERIFY(!driver.Visible(QStringLiteral("EmoticonPickWidget/iconList1_")));
    CheckShot(QStringLiteral("EmoticonPickWidget"), QStringLiteral("pickers-emoticons-signs.png"), 400, 400);
}

void TestE2ePickers::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2ePickers)
#include "tst_e2e_pickers.moc"
