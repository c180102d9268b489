// The news feed end to end: the local service and the program's test build run as processes under
// the display with the tray host. Mina signs in through the login dialog; the feed tab's news feed
// lists the sample's posts newest first, with their pictures, the cut post, the push mark and the
// footer. Scrolling to the end brings the older page; a like click reaches the service.
// Screenshots of the news feed before and after paging go to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kMina = QStringLiteral("mina.park@vrel.example");
const QString kList = QStringLiteral("feedList_");
}  // namespace

class TestE2eFeed : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newsFeedListsPagesAndLikes();
    void cleanupTestCase();

private:
    QJsonArray Rows()
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), kList}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    QJsonObject Row(const QString& feed)
    {
        for (const QJsonValue& row : Rows()) {
            if (row.toObject().value(QStringLiteral("feed")).toString() == feed)
                return row.toObject();
        }
        return QJsonObject();
    }
    bool Action(const QString& part, const QString& feed = QString())
    {
        return world_.Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), kList},
                   {QStringLiteral("part"), part}, {QStringLiteral("feed"), feed}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    void Shot(const QString& name)
    {
        const QString file = world_.Shots() + QLatin1Char('/') + name;
        QVERIFY(world_.Program().Grab(kList, file));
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
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeed::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eFeed)
#include "tst_e2e_feed.moc"
