// A post with a picture end to end: the local service and the program's test build run as
// processes under the display with the tray host. Mina signs in through the login dialog, opens
// the composer with the feed tab's write button, chooses "Announcements", types a text, attaches a
// PNG (the driver answers the file dialog) and posts. The service records one upload and the post
// carrying the upload's id; the group page shows the new post first; Aiko, signed in through the
// library in this process, receives "feed.feed" on her poll and reads the post with its picture.
// Screenshots: build/e2e-shots/compose.png (before posting) and compose-posted.png.

#include "e2e/E2eSecondAccount.h"

#include "api/EventRecords.h"
#include "api/FeedCallRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <atomic>

class TestE2eCompose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void postWithPictureReachesColleague();
    void cleanupTestCase();

private:
    QJsonArray GroupRows()
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), QStringLiteral("groupPage_/feedList_")}})
            .value(QStringLiteral("rows"))
            .toArray();
    }

    E2eWorld world_;
};

void TestE2eCompose::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eCompose::postWithPictureReachesColleague()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(SignInThroughLibrary(world_, kAiko, QStringLiteral("aiko-pass")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/feeds/10/0/0"); }, 20000));

    // The write button of the news page opens the composer; the group is chosen in its combo.
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("writeButton_")); }, 20000));
    QVERIFY(driver.Click(QStringLiteral("writeButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("AddNewFeedDlg")); }));
    for (int step = 0; step < 8; ++step) {
        if (driver.Find(QStringLiteral("teamCombo_")).value(QStringLiteral("text")).toString() == QStringLiteral("Announcements"))
            break;
        driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("teamCombo_")},
                     {QStringLiteral("key"), QStringLiteral("Down")}});
    }
    QCOMPARE(driver.Find(QStringLiteral("teamCombo_")).value(QStringLiteral("text")).toString(), QStringLiteral("Announcements"));

    driver.Type(QStringLiteral("inputEdit_"), QStringLiteral("The new office opens on Monday."));
    const QString picture = world_.Path(QStringLiteral("office.png"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0, 168, 255));
    QVERIFY(image.save(picture, "PNG"));
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{picture}}});
    QVERIFY(driver.Click(QStringLiteral("imageButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("imageList_")); }));
    QThread::msleep(300);
    const QString shot = world_.Shots() + QStringLiteral("/compose.png");
    QVERIFY(driver.Grab(QStringLiteral("AddNewFeedDlg"), shot));
    QVERIFY2(!QImage(shot).isNull(), qPrintable(shot));

    QVERIFY(driver.Click(QStringLiteral("writetButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/files/premium/1?stash=1"); },
                                           10000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/feed/701/1 -> 200"); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("AddNewFeedDlg")); }, 10000));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // Aiko's poll brings the post; she reads it with its picture.
    const quint64 feedId = PollForEvent([](const get_events_Ret::Event& event) -> quint64 {
        return event.type == get_events_Ret::et_feed_feed ? static_cast<const get_events_Ret::Event_Feed&>(event).feed : 0;
    });
    QVERIFY2(feedId != 0, "the post's event reached Aiko");
    get_feed_Arg arg;
    arg.feed = feedId;
    const get_feed_Ret post = CallOnce<get_feed_Ret>(&Holvikapi::get_feed, arg);
    QCOMPARE(post.http_result, 0);
    QCOMPARE(post.feed.content, QStringLiteral("The new office opens on Monday."));
    QCOMPARE(post.feed.user, quint64(101));
    QCOMPARE(post.feed.feedgroup, quint64(701));
    QCOMPARE(post.feed.files.size(), 1);
    QCOMPARE(post.feed.files.first().name, QStringLiteral("office.png"));
    QVERIFY(post.feed.files.first().id.startsWith(QStringLiteral("u-")));

    // Mina's group page shows it first.
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickItem")}, {QStringLiteral("name"), QStringLiteral("groupList_")},
                            {QStringLiteral("text"), QStringLiteral("Announcements")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor(
        [&] {
            const QJsonArray rows = GroupRows();
            for (const QJsonValue& row : rows) {
                const QJsonObject object = row.toObject();
                if (object.value(QStringLiteral("kind")).toInt() == 1)
                    return object.value(QStringLiteral("feed")).toString() == QString::number(feedId);
            }
            return false;
        },
        20000));
    QThread::msleep(500);
    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/compose-posted.png")));
}

void TestE2eCompose::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eCompose)
#include "tst_e2e_compose.moc"
