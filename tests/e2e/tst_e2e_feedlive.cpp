// The feed's live road end to end: the local service and two programs (the test build) run as
// processes under the display with the tray host. Mina (A) and Jonas (B), both in "Announcements",
// sign in through their login dialogs and show their news feeds. Acting as Mina through the library
// the test posts in the group and replies to the post: with no user action both news feeds list the
// post on top and B's row counts the reply. B likes the post by a click: the service takes it and
// B's row shows the like; A's row follows through the like event. Screenshots of both news feeds
// after each step go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/FeedCallRecords.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kList = QStringLiteral("feedList_");
}  // namespace

class TestE2eFeedLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void postReplyAndLikeReachTheOtherProgram();
    void cleanupTestCase();

private:
    static QJsonArray Rows(E2eProgram& program)
    {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), kList}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    static QJsonObject Row(E2eProgram& program, quint64 feed)
    {
        for (const QJsonValue& row : Rows(program)) {
            if (row.toObject().value(QStringLiteral("feed")).toString() == QString::number(feed))
                return row.toObject();
        }
        return QJsonObject();
    }
    static quint64 First(E2eProgram& program)
    {
        return Rows(program).first().toObject().value(QStringLiteral("feed")).toString().toULongLong();
    }
    void Shots(const QString& step)
    {
        for (E2eProgram* program : {&world_.Program(), second_.get()}) {
            const QString file = world_.Shots() + QStringLiteral("/feed-live-%1-%2.png")
                                                      .arg(program == second_.get() ? QStringLiteral("b") : QStringLiteral("a"), step);
            QVERIFY(program->Grab(kList, file));
            const QImage image(file);
            QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 300, qPrintable(file));
        }
    }

    E2eWorld world_;
    std::unique_ptr<E2eProgram> second_;
};

void TestE2eFeedLive::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    second_.reset(new E2eProgram(world_.Path(QStringLiteral("jonas")), world_.StateDir() + QStringLiteral("/holvik-edition.ini")));
    QVERIFY(second_->Start(E2eWorld::BinaryDir() + QStringLiteral("/tests/e2e/Holvik_e2e")));
}

void TestE2eFeedLive::postReplyAndLikeReachTheOtherProgram()
{
    E2eProgram& a = world_.Program();
    E2eProgram& b = *second_;
    QVERIFY(a.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(b.SignIn(kJonas, QStringLiteral("jonas-pass")));
    QVERIFY(E2eWaitFor([&] { return Rows(a).size() == 11 && Rows(b).size() >= 2; }));
    const quint64 newest = First(b);
    QThread::msleep(500);
    Shots(QStringLiteral("0-start"));

    // 1. Mina posts in the group, through the library.
    QVERIFY(SignInThroughLibrary(world_, kMina, QStringLiteral("mina-pass")));
    post_feed_Arg post;
    post.team = 1;
    post.feedgroup = 701;
    post.content = QStringLiteral("Lunch together at noon?");
    const post_feed_Ret posted = CallOnce<post_feed_Ret>(&Holvikapi::post_feed, post);
    QCOMPARE(posted.http_result, 0);
    const quint64 feed = posted.feed;
    // 2. Both news feeds list it on top, with no user action; B asked for the newer posts.
    const QByteArray newer = "GET /v3/feeds/10/2/" + QByteArray::number(newest);
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(newer); }, 20000));
    QVERIFY(E2eWaitFor([&] { return First(b) == feed && First(a) == feed; }));
    QCOMPARE(Row(b, feed).value(QStringLiteral("replies")).toInt(), 0);
    QThread::msleep(500);
    Shots(QStringLiteral("1-posted"));

    post_feed_reply_Arg reply;
    reply.feed = feed;
    reply.content = QStringLiteral("Count me in");
    QCOMPARE(CallOnce<post_feed_reply_Ret>(&Holvikapi::post_feed_reply, reply).http_result, 0);
    QVERIFY(E2eWaitFor([&] { return Row(b, feed).value(QStringLiteral("replies")).toInt() == 1; }));
    QVERIFY(a.WaitForRequestsBack() && b.WaitForRequestsBack());
    Shots(QStringLiteral("2-replied"));

    // 3. B likes the post by a click.
    QCOMPARE(Row(a, feed).value(QStringLiteral("likes")).toInt(), 0);
    QVERIFY(b.Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), kList},
                    {QStringLiteral("part"), QStringLiteral("like")}, {QStringLiteral("feed"), QString::number(feed)}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QByteArray liked = "POST /v3/feed/like/" + QByteArray::number(feed);
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(liked); }, 20000));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = Row(b, feed);
        return row.value(QStringLiteral("likes")).toInt() == 1 && row.value(QStringLiteral("liked")).toBool();
    }));
    // 4. A's row follows through the like event.
    QVERIFY(E2eWaitFor([&] { return Row(a, feed).value(QStringLiteral("likes")).toInt() == 1; }));
    QVERIFY(!Row(a, feed).value(QStringLiteral("liked")).toBool());
    QThread::msleep(500);
    Shots(QStringLiteral("3-liked"));
    for (E2eProgram* program : {&a, &b})
        QVERIFY(program->Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeedLive::cleanupTestCase()
{
    second_.reset();
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eFeedLive)
#include "tst_e2e_feedlive.moc"
