// The preferences end to end: the local service and the program's test build run as processes
// under the display with the tray host. Signed in through the login dialog as mina.park, she opens
// Settings with F4 (a picture of each of its five tabs goes to build/e2e-shots/), turns to
// "Notifications" and unticks "View" of the chat notification. Liam, through the library in this
// process, posts a message into room 504, which they share: Mina's popup shows "There is new
// message." and not the text. She signs out and in again: the box is still unticked, as it was
// saved. She ticks it; Liam's next message pops up with its text. Pictures of both popups go to
// build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kRoom = 504;
const QString kHidden = QStringLiteral("There is a new message.");
const QString kChatView = QStringLiteral("MCPageNotice/showChattingCheck_");
const char* const kTabShots[] = {"prefs-general.png", "prefs-notifications.png", "prefs-groups.png", "prefs-messages.png",
                                 "prefs-file.png"};

}  // namespace

class TestE2ePreferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void chatPopupFollowsTheViewSetting();
    void cleanupTestCase();

private:
    // Opens Settings with its shortcut on the main window; true once the dialog shows.
    bool OpenSettings();
    // Shows tab `index` of the open Settings; true once its page is the visible one.
    bool ShowTab(int index, const QString& pageName);
    // Posts `text` into the room as Liam; the message id, 0 on failure.
    static quint64 PostAsLiam(const QString& text);
    // The painted texts of the message popups of the room now showing (`wholeOnly`: those that
    // have finished sliding in).
    QList<QStringList> RoomPopups(bool wholeOnly);
    // Waits for a room popup that paints `wanted`; saves its picture as `shot`.
    bool WaitForPopup(const QString& wanted, const QString& shot, QStringList& texts);
    QJsonObject ChatView() { return world_.Program().Find(kChatView); }
    // A click on the square of the chat popup's "View".
    bool ClickChatView()
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("name"), kChatView}, {QStringLiteral("x"), 8}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    E2eWorld world_;
};

void TestE2ePreferences::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

bool TestE2ePreferences::OpenSettings()
{
    E2eProgram& driver = world_.Program();
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("activate")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")}});
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("HeadWidget")},
                 {QStringLiteral("key"), QStringLiteral("F4")}});
    return E2eWaitFor([&] { return driver.Visible(QStringLiteral("MainConfigDlg")); }, 10000);
}

bool TestE2ePreferences::ShowTab(int index, const QString& pageName)
{
    E2eProgram& driver = world_.Program();
    if (!driver.Click(QStringLiteral("MainConfigDlg/selButton%1_").arg(index)))
        return false;
    return E2eWaitFor([&] { return driver.Visible(QStringLiteral("MainConfigDlg/") + pageName); }, 5000);
}

quint64 TestE2ePreferences::PostAsLiam(const QString& text)
{
    post_message_Arg message;
    message.room = kRoom;
    message.type = 1;
    message.content = text;
    const post_message_Ret ret = CallOnce<post_message_Ret>(&Holvikapi::post_message, message);
    return ret.http_result == 0 ? ret.msg : 0;
}

QList<QStringList> TestE2ePreferences::RoomPopups(bool wholeOnly)
{
    QList<QStringList> found;
    const QJsonArray popups =
        world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("popups")}}).value(QStringLiteral("popups")).toArray();
    for (const QJsonValue& value : popups) {
        const QJsonObject popup = value.toObject();
        if (popup.value(QStringLiteral("room")).toString() != QString::number(kRoom))
            continue;
        // It slides in from the screen's edge: whole once it has its full size.
        if (wholeOnly && (popup.value(QStringLiteral("width")).toInt() < 300 || popup.value(QStringLiteral("height")).toInt() < 60))
            continue;
        QStringList texts;
        for (const QJsonValue& text : popup.value(QStringLiteral("texts")).toArray())
            texts << text.toString();
        found << texts;
    }
    return found;
}

bool TestE2ePreferences::WaitForPopup(const QString& wanted, const QString& shot, QStringList& texts)
{
    const bool shown = E2eWaitFor([&] {
        for (const QStringList& popup : RoomPopups(true)) {
            if (popup.contains(wanted)) {
                texts = popup;
                return true;
            }
        }
        return false;
    }, 20000);
    if (!shown)
        return false;
    const QString file = world_.Shots() + QLatin1Char('/') + shot;
    const bool saved = world_.Program()
                           .Send({{QStringLiteral("cmd"), QStringLiteral("popups")}, {QStringLiteral("text"), wanted},
                                  {QStringLiteral("file"), file}})
                           .value(QStringLiteral("saved"))
                           .toBool();
    const QImage image(file);
    return saved && image.width() >= 300 && image.height() >= 60;
}

void TestE2ePreferences::chatPopupFollowsTheViewSetting()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));

    // Settings with F4: it opens on "General"; a picture of every tab.
    QVERIFY(OpenSettings());
    const QJsonObject dialog = driver.Find(QStringLiteral("MainConfigDlg"));
    QCOMPARE(dialog.value(QStringLiteral("title")).toString(), QStringLiteral("Settings"));
    QVERIFY(driver.Visible(QStringLiteral("MainConfigDlg/MCPageGeneral")));
    const QString pages[] = {QStringLiteral("MCPageGeneral"), QStringLiteral("MCPageNotice"), QStringLiteral("MCPageGroup"),
                             QStringLiteral("MCPageChat"), QStringLiteral("MCPageFile")};
    for (int tab = 0; tab < 5; ++tab) {
        QVERIFY2(ShowTab(tab, pages[tab]), qPrintable(pages[tab]));
        // The pages that ask the service (the alerts, the group list) get a moment for the answer.
        QTest::qWait(tab == 1 || tab == 2 ? 1500 : 300);
        const QString file = world_.Shots() + QLatin1Char('/') + QLatin1String(kTabShots[tab]);
        QVERIFY(driver.Grab(QStringLiteral("MainConfigDlg"), file));
        const QImage image(file);
        QVERIFY2(image.width() >= 560 && image.height() >= 450, qPrintable(file));
    }

    // "Notifications": the chat popup's "View" is on by default; she unticks it.
    QVERIFY(ShowTab(1, pages[1]));
    QCOMPARE(ChatView().value(QStringLiteral("checked")).toBool(), true);
    QVERIFY(ClickChatView());
    QVERIFY(E2eWaitFor([&] { return !ChatView().value(QStringLiteral("checked")).toBool(); }, 5000));

    // Liam's message pops up without its text.
    const QString first = QStringLiteral("otter-%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    QVERIFY(PostAsLiam(first) != 0);
    QStringList texts;
    QVERIFY2(WaitForPopup(kHidden, QStringLiteral("prefs-popup-hidden.png"), texts),
             qPrintable(QString::fromUtf8(QJsonDocument(driver.Send({{QStringLiteral("cmd"), QStringLiteral("popups")}})).toJson())));
    for (const QString& text : texts)
        QVERIFY2(!text.contains(first), qPrintable(texts.join(QLatin1Char('|'))));

    // Esc closes Settings; she signs out and in again: the box is still unticked.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("MainConfigDlg")},
                         {QStringLiteral("key"), QStringLiteral("Escape")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("MainConfigDlg")); }, 5000));
    QVERIFY(driver.Trigger(QStringLiteral("trayLogoutAction_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("LoginDlg")); }, 20000));
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(OpenSettings());
    QVERIFY(ShowTab(1, pages[1]));
    QCOMPARE(ChatView().value(QStringLiteral("checked")).toBool(), false);

    // She ticks it again: Liam's next message pops up with its text.
    QVERIFY(ClickChatView());
    QVERIFY(E2eWaitFor([&] { return ChatView().value(QStringLiteral("checked")).toBool(); }, 5000));
    const QString second = QStringLiteral("otter-%1").arg(QRandomGenerator::global()->bounded(100000, 999999));
    QVERIFY(PostAsLiam(second) != 0);
    QVERIFY2(WaitForPopup(second, QStringLiteral("prefs-popup-text.png"), texts),
             qPrintable(QString::fromUtf8(QJsonDocument(driver.Send({{QStringLiteral("cmd"), QStringLiteral("popups")}})).toJson())));
    QVERIFY(!texts.contains(kHidden));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2ePreferences::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2ePreferences)
#include "tst_e2e_preferences.moc"
