// The main road of a post page end to end: the local service and two programs (the test build),
// each with a home of its own, run as processes under the display with the tray host. Mina
// composes in "Announcements": "@Ai" shows Aiko Tanaka in the mention picker (the service asked
// for the group's candidates), Enter makes the mention; "#80" shows post 801 in the post-tag
// picker, chosen the same way; a PNG attached; posted. The stored post carries the mention, the
// tag and the upload. Aiko's program opens the group, then the post: its text with the mention and
// the tag, the picture box painted with the service's thumbnail. Mina opens her post: the header
// counts one reader, and a click on it lists Aiko Tanaka.
// Screenshots: build/e2e-shots/feedroad-compose.png, feedroad-detail.png, feedroad-readers.png.

#include "e2e/E2eSecondAccount.h"

#include "api/FeedCallRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kMention = QStringLiteral("AtTagWidget/tagList_");
const QString kPostTag = QStringLiteral("ShapTagWidget/tagList_");
}  // namespace

class TestE2eFeedRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mentionTagPictureReadAndReaders();
    void cleanupTestCase();

private:
    static QJsonArray TagRows(E2eProgram& program, const QString& picker)
    {
        const QJsonObject answer =
            program.Send({{QStringLiteral("cmd"), QStringLiteral("tagRows")}, {QStringLiteral("name"), picker}});
        return answer.value(QStringLiteral("visible")).toBool() ? answer.value(QStringLiteral("rows")).toArray() : QJsonArray();
    }
    static QString FirstTagRow(E2eProgram& program, const QString& picker, const char* field)
    {
        const QJsonArray rows = TagRows(program, picker);
        return rows.isEmpty() ? QString() : rows.first().toObject().value(QLatin1String(field)).toString();
    }
    static void Key(E2eProgram& program, const QString& name, const QString& key)
    {
        program.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), name}, {QStringLiteral("key"), key}});
    }
    // Types into the composer's text; once the service was asked (`asked`) and the picker's first
    // row shows `value`, Down moves into the picker and Enter takes that row; true once it closed.
    bool PickFirst(E2eProgram& program, const QString& typed, const QByteArray& asked, const QString& picker,
                   const char* field, const QString& value)
    {
        program.Type(QStringLiteral("inputEdit_"), typed);
        if (!world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(asked); }, 20000) ||
            !E2eWaitFor([&] { return FirstTagRow(program, picker, field) == value; }))
            return false;
        Key(program, QStringLiteral("inputEdit_"), QStringLiteral("Down"));
        Key(program, picker, QStringLiteral("Return"));
        return E2eWaitFor([&] { return TagRows(program, picker).isEmpty(); });
    }
    static QJsonObject Detail(E2eProgram& program)
    {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("feedDetail")}});
    }
    static QJsonArray GroupRows(E2eProgram& program)
    {
        return program
            .Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), QStringLiteral("groupPage_/feedList_")}})
            .value(QStringLiteral("rows"))
            .toArray();
    }
    // Shows "Announcements" and opens the post from its row; true once its page has loaded.
    static bool OpenPost(E2eProgram& program, quint64 feed)
    {
        const QString id = QString::number(feed);
        return E2eWaitFor([&] {
                   return program
                       .Send({{QStringLiteral("cmd"), QStringLiteral("clickItem")}, {QStringLiteral("name"), QStringLiteral("groupList_")},
                              {QStringLiteral("text"), QStringLiteral("Announcements")}})
                       .value(QStringLiteral("ok"))
                       .toBool();
               })
               && E2eWaitFor([&] {
                      for (const QJsonValue& row : GroupRows(program)) {
                          if (row.toObject().value(QStringLiteral("feed")).toString() == id)
                              return true;
                      }
                      return false;
                  })
               && program
                      .Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), QStringLiteral("groupPage_/feedList_")},
                             {QStringLiteral("part"), QStringLiteral("open")}, {QStringLiteral("feed"), id}})
                      .value(QStringLiteral("ok"))
                      .toBool()
               && E2eWaitFor([&] {
                      const QJsonObject detail = Detail(program);
                      return detail.value(QStringLiteral("feed")).toString() == id && detail.value(QStringLiteral("loaded")).toBool();
                  });
    }

    E2eWorld world_;
    E2eProgram* second_ = nullptr;
};

void TestE2eFeedRoad::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    second_ = world_.StartSecondProgram();
    QVERIFY(second_);
}

void TestE2eFeedRoad::mentionTagPictureReadAndReaders()
{
    E2eProgram& mina = world_.Program();
    E2eProgram& aiko = *second_;
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(aiko.SignIn(kAiko, QStringLiteral("aiko-pass")));

    // 1. Mina composes in "Announcements".
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("writeButton_")); }));
    QVERIFY(mina.Click(QStringLiteral("writeButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("AddNewFeedDlg")); }));
    for (int step = 0; step < 8; ++step) {
        if (mina.Find(QStringLiteral("teamCombo_")).value(QStringLiteral("text")).toString() == QStringLiteral("Announcements"))
            break;
        Key(mina, QStringLiteral("teamCombo_"), QStringLiteral("Down"));
    }
    QCOMPARE(mina.Find(QStringLiteral("teamCombo_")).value(QStringLiteral("text")).toString(), QStringLiteral("Announcements"));

    QVERIFY(PickFirst(mina, QStringLiteral("Moving day: @Ai"), "GET /v3/tag/users/701/20/0/Ai ", kMention, "text",
                      QStringLiteral("Aiko Tanaka")));
    QVERIFY(mina.Find(QStringLiteral("inputEdit_")).value(QStringLiteral("text")).toString().contains(QStringLiteral("Aiko Tanaka")));
    QVERIFY(PickFirst(mina, QStringLiteral(" see #80"), "GET /v3/tag/feeds/1/20/0/80 ", kPostTag, "id", QStringLiteral("801")));

    const QString picture = world_.Path(QStringLiteral("movers.png"));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(0, 168, 255));
    QVERIFY(image.save(picture, "PNG"));
    mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{picture}}});
    QVERIFY(mina.Click(QStringLiteral("imageButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("imageList_")); }));
    QThread::msleep(300);
    const QString composeShot = world_.Shots() + QStringLiteral("/feedroad-compose.png");
    QVERIFY(mina.Grab(QStringLiteral("AddNewFeedDlg"), composeShot));
    QVERIFY2(!QImage(composeShot).isNull(), qPrintable(composeShot));

    QVERIFY(mina.Click(QStringLiteral("writetButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/files/premium/1"); }, 10000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/feed/701/1 -> 200"); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !mina.Visible(QStringLiteral("AddNewFeedDlg")); }, 10000));

    // 2. The stored post carries the mention, the tag and the upload (read through the library as Aiko).
    QVERIFY(SignInThroughLibrary(world_, kAiko, QStringLiteral("aiko-pass")));
    get_feeds_Arg page;
    page.limit = 1;
    page.direction = 0;
    page.group = 701;
    const get_feeds_Ret newest = CallOnce<get_feeds_Ret>(&Holvikapi::get_feeds, page);
    QCOMPARE(newest.http_result, 0);
    QVERIFY(!newest.feeds.isEmpty());
    const quint64 feed = newest.feeds.first().feed;
    QVERIFY(feed > 809);
    get_feed_Arg arg;
    arg.feed = feed;
    const get_feed_Ret post = CallOnce<get_feed_Ret>(&Holvikapi::get_feed, arg);
    QCOMPARE(post.http_result, 0);
    QCOMPARE(post.feed.user, quint64(101));
    QCOMPARE(post.feed.tagusers, QStringLiteral("103"));
    QCOMPARE(post.feed.tagfeeds, QStringLiteral("801"));
    QCOMPARE(post.feed.files.size(), 1);
    QVERIFY(post.feed.files.first().id.startsWith(QStringLiteral("u-")));

    // 3. Aiko's program opens the group, then the post: text, mention, tag and the painted picture.
    QVERIFY(OpenPost(aiko, feed));
    QVERIFY(E2eWaitFor([&] {
        const QJsonArray boxes = Detail(aiko).value(QStringLiteral("boxes")).toArray();
        return boxes.size() == 1 && boxes.first().toObject().value(QStringLiteral("painted")).toBool();
    }));
    QThread::msleep(500);
    const QJsonObject shown = Detail(aiko);
    const QString text = shown.value(QStringLiteral("text")).toString();
    QVERIFY2(text.startsWith(QStringLiteral("Moving day: ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Aiko Tanaka")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("#801")), qPrintable(text));
    // The box is painted with the picture the service answered for the upload's thumbnail (not the
    // black placeholder of a failed one).
    const QByteArray thumbAsked = "GET /r";
    const QByteArray thumbPath = "/thumb/upload/" + post.feed.files.first().id.toLatin1() + ".png -> 200";
    QVERIFY(world_.Service().WaitForOutput(
        [&](const QByteArray& line) { return line.contains(thumbAsked) && line.contains(thumbPath); }, 10000));
    const QJsonObject box = Detail(aiko).value(QStringLiteral("boxes")).toArray().first().toObject();
    QCOMPARE(box.value(QStringLiteral("colour")).toString(), box.value(QStringLiteral("held")).toString());
    QVERIFY2(box.value(QStringLiteral("colour")).toString() != QStringLiteral("#000000"), QJsonDocument(box).toJson().constData());
    QVERIFY(aiko.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/feedroad-detail.png")));
    const QByteArray read = "GET /v3/feed/" + QByteArray::number(feed) + " -> 200";
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(read); }, 10000));

    // 4. Mina opens her post: one reader; a click on the count lists Aiko.
    QVERIFY(OpenPost(mina, feed));
    QVERIFY(E2eWaitFor([&] { return Detail(mina).value(QStringLiteral("read")).toString() == QStringLiteral("1 people read"); }));
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("feedDetailAction")}, {QStringLiteral("part"), QStringLiteral("readers")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return Detail(mina).value(QStringLiteral("readersOpen")).toBool(); }));
    QCOMPARE(Detail(mina).value(QStringLiteral("readers")).toArray(), (QJsonArray{QStringLiteral("Aiko Tanaka")}));
    QThread::msleep(700);
    QVERIFY(mina.Grab(QStringLiteral("FeedPeopleDetailView"), world_.Shots() + QStringLiteral("/feedroad-readers.png")));
    for (E2eProgram* program : {&mina, &aiko})
        QVERIFY(program->Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeedRoad::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eFeedRoad)
#include "tst_e2e_feedroad.moc"
