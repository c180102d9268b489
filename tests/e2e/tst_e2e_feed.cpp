// The news feed end to end: the local service and the program's test build run as processes under
// the display with the tray host. Mina signs in through the login dialog; the feed tab's news feed
// lists the sample's posts newest first, with their pictures, the cut post, the push mark and the
// footer. Scrolling to the end brings the older page; a like click reaches the service. Then the
// feed tab's pages: a group opened from the group list (card, posts, footer), its favourite star,
// "My post" with her own posts, and a like that raises the count on the open page. Screenshots of
// the news feed before and after paging and of each page go to build/e2e-shots/, the main window
// with the first page as main-window.png.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kList = QStringLiteral("feedList_");
}  // namespace

class TestE2eFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newsFeedListsPagesAndLikes();
    void groupPageStarMyPostAndLike();
    void cleanupTestCase();

private:
    QJsonObject ListOf(const QString& list)
    {
        return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), list}});
    }
    QJsonArray Rows(const QString& list = kList) { return ListOf(list).value(QStringLiteral("rows")).toArray(); }
    QString Numbers(const QString& list)
    {
        QStringList numbers;
        for (const QJsonValue& row : Rows(list)) {
            const QJsonObject o = row.toObject();
            const QString feed = o.value(QStringLiteral("feed")).toString();
            numbers << (feed == QLatin1String("0") ? QStringLiteral("k%1").arg(o.value(QStringLiteral("kind")).toInt()) : feed);
        }
        return numbers.join(QLatin1Char(' '));
    }
    int Likes(const QString& list, const QString& feed)
    {
        for (const QJsonValue& row : Rows(list)) {
            if (row.toObject().value(QStringLiteral("feed")).toString() == feed)
                return row.toObject().value(QStringLiteral("likes")).toInt();
        }
        return -1;
    }
    QJsonObject Row(const QString& feed)
    {
        for (const QJsonValue& row : Rows()) {
            if (row.toObject().value(QStringLiteral("feed")).toString() == feed)
                return row.toObject();
        }
        return QJsonObject();
    }
    bool Action(const QString& part, const QString& feed = QString(), const QString& list = kList)
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), list},
                   {QStringLiteral("part"), part}, {QStringLiteral("feed"), feed}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    void Shot(const QString& name, const QString& list = kList)
    {
        const QString file = world_.Shots() + QLatin1Char('/') + name;
        QVERIFY(world_.Program().Grab(list, file));
        const QImage image(file);
        QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 300, qPrintable(file));
    }

    E2eWorld world_;
};

void TestE2eFeed::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eFeed::newsFeedListsPagesAndLikes()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/feeds/10/0/0?filecount=20&filetype=media"); }, 20000));

    // The first page: newest first, then the footer.
    QVERIFY(E2eWaitFor([&] { return Rows().size() == 11; }));
    QJsonArray rows = Rows();
    QStringList numbers;
    for (const QJsonValue& row : rows)
        numbers << row.toObject().value(QStringLiteral("feed")).toString();
    QCOMPARE(numbers.join(QLatin1Char(' ')), QStringLiteral("827 826 825 824 823 822 821 820 819 818 0"));
    QCOMPARE(rows.last().toObject().value(QStringLiteral("kind")).toInt(), 2);
    QVERIFY(Row(QStringLiteral("827")).value(QStringLiteral("push")).toBool());
    QVERIFY(Row(QStringLiteral("827")).value(QStringLiteral("text")).toString().startsWith(QStringLiteral("Aiko Tanaka will guide")));
    QVERIFY(Row(QStringLiteral("826")).value(QStringLiteral("media")).toBool());
    QVERIFY(Row(QStringLiteral("823")).value(QStringLiteral("cut")).toBool());
    // The pictures of the visible rows come from the file server.
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("/feed/new-office.png"); }, 20000));
    QThread::msleep(500);
    Shot(QStringLiteral("feed-news.png"));
    // The whole main window with the first page: the picture the README shows
    // (tools/update-screenshots.sh copies it to docs/).
    QVERIFY(driver.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/main-window.png")));

    // Scrolling to the end brings the older page.
    QVERIFY(Action(QStringLiteral("end")));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/feeds/10/1/818?filecount=20&filetype=media"); }, 20000));
    QVERIFY(E2eWaitFor([&] { return Rows().size() == 21; }));
    QThread::msleep(500);
    Shot(QStringLiteral("feed-news-paged.png"));

    // A like click reaches the service.
    QVERIFY(Action(QStringLiteral("like"), QStringLiteral("826")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/feed/like/826"); }, 20000));
    QVERIFY(driver.WaitForRequestsBack());
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeed::groupPageStarMyPostAndLike()
{
    E2eProgram& driver = world_.Program();
    const QString groupList = QStringLiteral("groupPage_/feedList_");
    const QString ownList = QStringLiteral("personalPage_/feedList_");
    Shot(QStringLiteral("feed-tab-news.png"));

    // A group from the group list: its card, its posts, the footer; its record is read too.
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickItem")}, {QStringLiteral("name"), QStringLiteral("groupList_")},
                            {QStringLiteral("text"), QStringLiteral("Announcements")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/feeds/10/0/0?group=701&filecount=20&filetype=media"); },
        20000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" GET /v3/feedgroup/701 "); }, 20000));
    QVERIFY(E2eWaitFor([&] { return Rows(groupList).size() == 12; }));
    QCOMPARE(Numbers(groupList), QStringLiteral("k5 827 826 825 824 823 822 821 820 819 818 k2"));
    // "Announcements" is one of her favourites.
    QVERIFY(ListOf(groupList).value(QStringLiteral("groupStar")).toBool());
    QThread::msleep(500);
    Shot(QStringLiteral("feed-tab-group.png"), groupList);

    // The favourite star taken off: the service takes it and the record read again says so.
    QVERIFY(Action(QStringLiteral("favorite"), QString(), groupList));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains(" PUT /v3/feedgroup/701 "); }, 20000));
    QVERIFY(E2eWaitFor([&] { return !ListOf(groupList).value(QStringLiteral("groupStar")).toBool(); }));

    // "My post": her own posts under her card.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("name"), QStringLiteral("myPageButton_")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/feeds/10/0/0?user=101&filecount=20&filetype=media"); }, 20000));
    QVERIFY(E2eWaitFor([&] { return Rows(ownList).size() == 6; }));
    QCOMPARE(Numbers(ownList), QStringLiteral("k4 823 813 804 801 k2"));
    QThread::msleep(500);
    Shot(QStringLiteral("feed-tab-mypost.png"), ownList);

    // A like on the open page raises its count there.
    const int likes = Likes(ownList, QStringLiteral("813"));
    QVERIFY(likes >= 0);
    QVERIFY(Action(QStringLiteral("like"), QStringLiteral("813"), ownList));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/feed/like/813"); }, 20000));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("GET /v3/feeds/1/2/812?filecount=20&filetype=media"); }, 20000));
    QVERIFY(E2eWaitFor([&] { return Likes(ownList, QStringLiteral("813")) == likes + 1; }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeed::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eFeed)
#include "tst_e2e_feed.moc"
