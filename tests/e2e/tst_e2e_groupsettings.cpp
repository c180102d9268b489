// The feed-group settings end to end: the local service and the program's test build run as
// processes under the display with the tray host. Mina signs in through the login dialog, opens
// the page of "Announcements" from the group list and its settings from the page's card; every tab
// of the settings window is shown and saved as a screenshot (build/e2e-shots/group-settings-<tab>.png).
// On the name and cover tab she picks a 3000 x 2000 picture (the driver answers the chooser),
// renames the group "All hands" and sends it: the service takes the name and a Base64 JPEG, and
// Jonas, through the library, reads the new name and the new cover and finds the settings event
// among his events.

#include "e2e/E2eSecondAccount.h"

#include "api/EventRecords.h"
#include "api/FeedGroupRecords.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kDialog = QStringLiteral("FGConfigDlg");
const char* const kTabs[] = {"alarmButton_", "quitButton_", "nameCoverButton_", "autoJoinButton_",
                             "permissionButton_", "managerButton_", "banishButton_"};
}  // namespace

class TestE2eGroupSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tabsAndRenameWithANewCover();
    void cleanupTestCase();

private:
    bool Click(const QString& name)
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("name"), name}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    void Shot(const QString& file)
    {
        const QString path = world_.Shots() + QLatin1Char('/') + file;
        QVERIFY(world_.Program().Grab(kDialog, path));
        const QImage image(path);
        QVERIFY2(!image.isNull() && image.width() >= 600 && image.height() >= 400, qPrintable(path));
    }

    E2eWorld world_;
};

void TestE2eGroupSettings::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eGroupSettings::tabsAndRenameWithANewCover()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    const QString groupList = QStringLiteral("groupPage_/feedList_");
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickItem")}, {QStringLiteral("name"), QStringLiteral("groupList_")},
                            {QStringLiteral("text"), QStringLiteral("Announcements")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" GET /v3/feedgroup/701 "); }, 20000));
    // The settings button of the page's card; the window opens once the record is read again.
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), groupList},
                            {QStringLiteral("part"), QStringLiteral("config")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(kDialog); }));

    // Every tab of an administrator, each saved as a screenshot.
    for (const char* tab : kTabs) {
        const QString name = QLatin1String(tab);
        QVERIFY2(driver.Visible(name), tab);
        QVERIFY(Click(name));
        QThread::msleep(700);
        Shot(QStringLiteral("group-settings-%1.png").arg(name.chopped(QStringLiteral("Button_").size())));
    }

    // Name and cover: a picture through the chooser, a new name, Change.
    const QString picture = world_.Path(QStringLiteral("cover.png"));
    QImage cover(3000, 2000, QImage::Format_RGB32);
    cover.fill(QColor(40, 120, 200));
    QVERIFY(cover.save(picture));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{picture}}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(Click(QStringLiteral("nameCoverButton_")));
    // The change-photo mark: the lower right corner of the 80-pixel cover centred in the row, all
    // sizes scaled as the screen's factor (read off the dialog's width, 700 unscaled) scales them.
    const double factor = QImage(world_.Shots() + QStringLiteral("/group-settings-alarm.png")).width() / 700.0;
    const auto scaled = [factor](int value) { return int(value * factor + 0.001); };
    const int width = scaled(700);
    const int side = scaled(80);
    const int coverLeft = (width - 1) / 2 - side / 2;
    const int markSide = scaled(30);
    const QJsonArray mark{coverLeft + side - 2 - markSide / 2, side - 2 - markSide / 2};
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("drag")}, {QStringLiteral("name"), QStringLiteral("imageWidget_")},
                         {QStringLiteral("from"), mark}, {QStringLiteral("to"), mark}, {QStringLiteral("button"), QStringLiteral("left")}})
                .value(QStringLiteral("ok"))
                .toBool());
    // The old name taken away key by key.
    const auto key = [&](const QString& which) {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("nameEdit_")},
                            {QStringLiteral("key"), which}})
            .value(QStringLiteral("ok"))
            .toBool();
    };
    QVERIFY(key(QStringLiteral("End")));
    for (int i = 0; i < int(QStringLiteral("Announcements").size()); ++i)
        QVERIFY(key(QStringLiteral("Backspace")));
    QCOMPARE(driver.Find(QStringLiteral("nameEdit_")).value(QStringLiteral("text")).toString(), QString());
    driver.Type(QStringLiteral("nameEdit_"), QStringLiteral("All hands"));
    QThread::msleep(500);
    Shot(QStringLiteral("group-settings-nameCover-changed.png"));
    // Jonas's session, through the library, is there before the change.
    QVERIFY(SignInThroughLibrary(world_, kJonas, QStringLiteral("jonas-pass")));
    QVERIFY(Click(QStringLiteral("FGConfigChangeNamePage/applyButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" PUT /v3/feedgroup/base/701 "); },
                                           20000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(kDialog); }));
    QVERIFY(driver.WaitForRequestsBack());
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // Jonas, through the library: the new name, a cover the service took as JPEG, the event.
    get_feedgroup_base_Arg base;
    base.feedgroup = 701;
    const get_feedgroup_base_Ret read = CallOnce<get_feedgroup_base_Ret>(&Holvikapi::get_feedgroup_base, base);
    QCOMPARE(read.http_result, 0);
    QCOMPARE(read.groupname, QStringLiteral("All hands"));
    QVERIFY2(read.thumbnail.path.startsWith(QStringLiteral("/feedgroup/cover/701/")), qPrintable(read.thumbnail.path));
    Holvikapi api;
    get_events_Ret events;
    QVERIFY(api.get_events(get_events_Arg(), events));
    bool configured = false;
    for (const get_events_Ret::Event* event : qAsConst(events.events))
        configured = configured || event->type == get_events_Ret::et_feedgroup_config;
    QVERIFY(configured);
}

void TestE2eGroupSettings::cleanupTestCase()
{
    world_.Stop();
}

QTEST_MAIN(TestE2eGroupSettings)
#include "tst_e2e_groupsettings.moc"
