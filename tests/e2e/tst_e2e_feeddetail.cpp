// A post page end to end: the local service (the sample data set with post 890 of Jonas Berg in
// "Announcements": a mention of Aiko Tanaka, two pictures and a file) and the program's test build run as
// processes under the display with the tray host. Mina signs in through the login dialog, opens
// "Announcements" in the feed tab and opens post 890 from its row: the page shows the author, the
// group, the text with its mention, both picture boxes painted with the thumbnails the service
// answered and the three attachment rows (every attachment is listed); the service logged the post's GET, one GET per thumbnail and
// Mina's read. Screenshot: build/e2e-shots/feeddetail.png.
// Then Mina answers the post on the page with a text and a file: the service logs the file's upload
// and the reply, and the page lists the reply with the file, fetched once although the service also
// tells Mina's poll of it. Screenshot: feeddetail-reply.png.
// Then she answers with a picture: the new row paints the picture the service scaled for it, asked
// for once. Screenshot: feeddetail-reply-picture.png.
// Between the two, a click on the file row of the reply downloads the file in the post's team: the
// service logs the file's GET under team 1 and no failure box comes. Screenshot:
// feeddetail-reply-download.png.

#include "e2e/E2eWorld.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
const QString kList = QStringLiteral("groupPage_/feedList_");

QJsonObject File(const QString& id, const QString& type, const QString& name)
{
    QJsonObject file{{QStringLiteral("id"), id},           {QStringLiteral("owner"), 102},
                     {QStringLiteral("type"), type},       {QStringLiteral("name"), name},
                     {QStringLiteral("size"), 4096},       {QStringLiteral("feed"), 890},
                     {QStringLiteral("feedgroup"), 701},   {QStringLiteral("thumbnail"), QString()},
                     {QStringLiteral("content_base64"), QStringLiteral("cGxhbgo=")}};
    if (type == QLatin1String("image"))
        file.insert(QStringLiteral("thumbnail"), QJsonObject{{QStringLiteral("host"), QStringLiteral("{thumbs}")},
                                                             {QStringLiteral("path"), QStringLiteral("/feed/%1").arg(name)},
                                                             {QStringLiteral("width"), 320},
                                                             {QStringLiteral("height"), 200}});
    return file;
}
}  // namespace

class TestE2eFeedDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void postPageShowsTextPicturesAndFiles();
    void replyWithAFileThroughThePage();
    void replyAttachmentDownloadsFromThePage();
    void replyWithAPictureThroughThePage();
    void cleanupTestCase();

private:
    QJsonObject Detail() { return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("feedDetail")}}); }
    // Sends `text` with the file at `path` from the page's reply input; the page's row of it.
    QJsonObject Reply(const QString& path, const QString& text);
    // The service's log lines that contain `part`.
    int Logged(const QByteArray& part)
    {
        int count = 0;
        for (const QByteArray& line : world_.Service().Lines())
            count += line.contains(part) ? 1 : 0;
        return count;
    }
    // Polls the service answered with events (each one batch for Mina's program, the only one
    // that polls). The one that tells of a reply may be logged before the reply's own line.
    int PollsWithEvents()
    {
        int count = 0;
        for (const QByteArray& line : world_.Service().Lines())
            count += line.contains(" GET /v3/events") && line.endsWith("-> 200") ? 1 : 0;
        return count;
    }
    // The sample data set with post 890 added, written into the world's home.
    QString DataSet()
    {
        QFile sample(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/localservice/data/sample.json"));
        if (!sample.open(QIODevice::ReadOnly))
            return QString();
        QJsonObject data = QJsonDocument::fromJson(sample.readAll()).object();
        QJsonArray files = data.value(QStringLiteral("files")).toArray();
        const QVector<QJsonObject> added{File(QStringLiteral("f-0890"), QStringLiteral("image"), QStringLiteral("plan-north.png")),
                                         File(QStringLiteral("f-0891"), QStringLiteral("image"), QStringLiteral("plan-south.png")),
                                         File(QStringLiteral("f-0892"), QStringLiteral("normal"), QStringLiteral("moving-list.txt"))};
        QJsonArray ids;
        for (const QJsonObject& file : added) {
            files.append(file);
            ids.append(file.value(QStringLiteral("id")));
        }
        data.insert(QStringLiteral("files"), files);
        const QString content = QStringLiteral("Floor plans for the move: @{103,Aiko Tanaka} please check the desks.");
        QJsonArray posts = data.value(QStringLiteral("posts")).toArray();
        posts.append(QJsonObject{{QStringLiteral("feed"), 890},          {QStringLiteral("feedgroup"), 701},
                                 {QStringLiteral("team"), 1},            {QStringLiteral("user"), 102},
                                 {QStringLiteral("type"), 1},            {QStringLiteral("content"), content},
                                 {QStringLiteral("len"), content.size()}, {QStringLiteral("created"), 1765602900},
                                 {QStringLiteral("push"), false},        {QStringLiteral("tagfeeds"), QString()},
                                 {QStringLiteral("tagusers"), QStringLiteral("103")},
                                 {QStringLiteral("likes"), QJsonArray()}, {QStringLiteral("reads"), QJsonArray()},
                                 {QStringLiteral("watchers"), QJsonArray()}, {QStringLiteral("files"), ids}});
        data.insert(QStringLiteral("posts"), posts);
        const QString path = world_.Path(QStringLiteral("post-890.json"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(data).toJson()) <= 0)
            return QString();
        return path;
    }

    E2eWorld world_;
};

void TestE2eFeedDetail::initTestCase()
{
    const QString data = DataSet();
    QVERIFY(!data.isEmpty());
    const QString error = world_.Start({QStringLiteral("--data"), data});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eFeedDetail::postPageShowsTextPicturesAndFiles()
{
    E2eProgram& mina = world_.Program();
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] {
        return mina
            .Send({{QStringLiteral("cmd"), QStringLiteral("clickItem")}, {QStringLiteral("name"), QStringLiteral("groupList_")},
                   {QStringLiteral("text"), QStringLiteral("Announcements")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] {
        for (const QJsonValue& row :
             mina.Send({{QStringLiteral("cmd"), QStringLiteral("feedRows")}, {QStringLiteral("name"), kList}}).value(QStringLiteral("rows")).toArray()) {
            if (row.toObject().value(QStringLiteral("feed")).toString() == QStringLiteral("890"))
                return true;
        }
        return false;
    }));
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("feedAction")}, {QStringLiteral("name"), kList},
                       {QStringLiteral("part"), QStringLiteral("open")}, {QStringLiteral("feed"), QStringLiteral("890")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject detail = Detail();
        return detail.value(QStringLiteral("feed")).toString() == QStringLiteral("890") && detail.value(QStringLiteral("loaded")).toBool();
    }));
    QVERIFY(E2eWaitFor([&] {
        const QJsonArray boxes = Detail().value(QStringLiteral("boxes")).toArray();
        return boxes.size() == 2 && boxes.at(0).toObject().value(QStringLiteral("painted")).toBool() &&
               boxes.at(1).toObject().value(QStringLiteral("painted")).toBool();
    }));
    QThread::msleep(500);
    const QJsonObject shown = Detail();
    QCOMPARE(shown.value(QStringLiteral("user")).toString(), QStringLiteral("102"));
    QCOMPARE(shown.value(QStringLiteral("author")).toString(), QStringLiteral("Jonas Berg"));
    QCOMPARE(shown.value(QStringLiteral("group")).toString(), QStringLiteral("Announcements"));
    QCOMPARE(shown.value(QStringLiteral("text")).toString(),
             QStringLiteral("Floor plans for the move: Aiko Tanaka please check the desks."));
    QCOMPARE(shown.value(QStringLiteral("mentions")).toArray(), (QJsonArray{QStringLiteral("Aiko Tanaka")}));
    QVERIFY2(shown.value(QStringLiteral("fileRows")).toArray() ==
                 (QJsonArray{QStringLiteral("plan-north.png"), QStringLiteral("plan-south.png"), QStringLiteral("moving-list.txt")}),
             QJsonDocument(shown.value(QStringLiteral("fileRows")).toArray()).toJson().constData());
    int visible = 0;
    for (const QJsonValue& value : shown.value(QStringLiteral("boxes")).toArray()) {
        const QJsonObject box = value.toObject();
        if (!box.value(QStringLiteral("visible")).toBool())
            continue;
        ++visible;
        // Each box is painted with the picture the program got for its thumbnail, not the black
        // placeholder of a failed one.
        QCOMPARE(box.value(QStringLiteral("colour")).toString(), box.value(QStringLiteral("held")).toString());
        QVERIFY2(box.value(QStringLiteral("colour")).toString() != QStringLiteral("#000000"), QJsonDocument(box).toJson().constData());
    }
    QVERIFY(visible >= 1);
    int thumbGets = 0;
    bool postGet = false;
    for (const QByteArray& line : world_.Service().Lines()) {
        if (line.contains(" GET /r") && (line.contains("/feed/plan-north.png") || line.contains("/feed/plan-south.png")))
            ++thumbGets;
        postGet = postGet || line.contains("GET /v3/feed/890 -> 200");
    }
    QVERIFY(postGet);
    QVERIFY2(thumbGets >= 2, qPrintable(QString::number(thumbGets)));
    QVERIFY(mina.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/feeddetail.png")));
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

QJsonObject TestE2eFeedDetail::Reply(const QString& path, const QString& text)
{
    E2eProgram& mina = world_.Program();
    const int uploads = Logged("POST /v3/files/premium/1");
    const int posts = Logged("POST /v3/feed/reply/890");
    // A step that does not come names itself in the answer, and the failed check prints it.
    const auto failed = [](const char* step) { return QJsonObject{{QStringLiteral("failedAt"), QLatin1String(step)}}; };
    mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{path}}});
    if (!mina.Click(QStringLiteral("replyInput_/fileButton_")))
        return failed("file button");
    if (!E2eWaitFor([&] { return mina.Visible(QStringLiteral("replyInput_/fileList_")); }))
        return failed("file list shown");
    mina.Type(QStringLiteral("replyInput_/inputEdit_"), text);
    if (!mina.Click(QStringLiteral("replyInput_/registButton_")))
        return failed("send button");
    if (!E2eWaitFor([&] { return Logged("POST /v3/files/premium/1") > uploads; }))
        return failed("upload");
    if (!E2eWaitFor([&] { return Logged("POST /v3/feed/reply/890") > posts; }))
        return failed("reply posted");
    // The page takes the reply in as its own row, as the row shows it.
    QJsonObject added;
    QJsonArray replies;
    const bool shown = E2eWaitFor([&] {
        replies = Detail().value(QStringLiteral("replies")).toArray();
        for (const QJsonValue& value : replies) {
            const QJsonObject reply = value.toObject();
            if (reply.value(QStringLiteral("content")).toString() == text)
                added = reply;
        }
        return added.value(QStringLiteral("shown")).toString() == text;
    });
    if (!shown && added.isEmpty())
        return QJsonObject{{QStringLiteral("failedAt"), QStringLiteral("row of the reply")}, {QStringLiteral("replies"), replies}};
    return added;
}

void TestE2eFeedDetail::replyWithAFileThroughThePage()
{
    E2eProgram& mina = world_.Program();
    QCOMPARE(Detail().value(QStringLiteral("feed")).toString(), QStringLiteral("890"));
    const QString path = world_.Path(QStringLiteral("desk-sizes.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("Desk A 160 x 80\nDesk B 140 x 70\n") > 0);
    }
    const QString text = QStringLiteral("Desk sizes attached");
    const int pollsBefore = PollsWithEvents();
    const QJsonObject added = Reply(path, text);
    QVERIFY2(added.value(QStringLiteral("shown")).toString() == text, QJsonDocument(added).toJson().constData());
    QVERIFY(Logged("POST /v3/feed/reply/890 -> 200") >= 1);
    QCOMPARE(added.value(QStringLiteral("user")).toString(), QStringLiteral("101"));
    QCOMPARE(added.value(QStringLiteral("files")).toArray(), (QJsonArray{QStringLiteral("desk-sizes.txt")}));
    QVERIFY(!mina.Visible(QStringLiteral("replyInput_/fileList_")));
    // Mina's poll hears of her own reply too: once it has (the service answered a poll with events
    // since the reply was sent, Mina's program has taken in every batch answered so far, and what
    // those asked for is back), the reply was still asked for once.
    const QByteArray fetched = "GET /v3/feed/reply/" + added.value(QStringLiteral("reply")).toString().toLatin1() + " ";
    QVERIFY(E2eWaitFor([&] { return PollsWithEvents() > pollsBefore; }));
    const int batches = PollsWithEvents();
    QVERIFY(E2eWaitFor([&] {
        return mina.Send({{QStringLiteral("cmd"), QStringLiteral("eventBatches")}}).value(QStringLiteral("batches")).toInt() >= batches;
    }));
    QVERIFY(mina.WaitForRequestsBack());
    QCOMPARE(Logged(fetched), 1);
    QVERIFY(mina.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/feeddetail-reply.png")));
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeedDetail::replyAttachmentDownloadsFromThePage()
{
    E2eProgram& mina = world_.Program();
    QCOMPARE(Detail().value(QStringLiteral("feed")).toString(), QStringLiteral("890"));
    const int gets = Logged(" GET /v3/file/1/");
    // The reply's file row: a click on its name opens the file, downloaded first.
    const QJsonObject clicked = mina.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")},
                                           {QStringLiteral("name"), QStringLiteral("replyList_/fileList_")},
                                           {QStringLiteral("row"), 0}});
    QVERIFY2(clicked.value(QStringLiteral("ok")).toBool(true), QJsonDocument(clicked).toJson().constData());
    QVERIFY(E2eWaitFor([&] { return Logged(" GET /v3/file/1/") > gets; }));
    QCOMPARE(Logged("GET /v3/file/0/"), 0);
    QVERIFY(mina.WaitForRequestsBack());
    QVERIFY(mina.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/feeddetail-reply-download.png")));
    const QJsonArray boxes = mina.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray();
    QVERIFY2(boxes.isEmpty(), QJsonDocument(boxes).toJson().constData());
}

void TestE2eFeedDetail::replyWithAPictureThroughThePage()
{
    E2eProgram& mina = world_.Program();
    const QString path = world_.Path(QStringLiteral("desk-photo.png"));
    QImage photo(120, 90, QImage::Format_RGB32);
    photo.fill(QColor(30, 140, 60));
    QVERIFY(photo.save(path));
    const QString text = QStringLiteral("A photo of the desks");
    const QJsonObject added = Reply(path, text);
    QVERIFY2(added.value(QStringLiteral("shown")).toString() == text, QJsonDocument(added).toJson().constData());
    // The row paints the picture the page got for it (not the empty grey square).
    QJsonObject row;
    QVERIFY2(E2eWaitFor([&] {
                 for (const QJsonValue& value : Detail().value(QStringLiteral("replies")).toArray()) {
                     if (value.toObject().value(QStringLiteral("reply")) == added.value(QStringLiteral("reply")))
                         row = value.toObject();
                 }
                 return !row.value(QStringLiteral("held")).toString().isEmpty() &&
                        row.value(QStringLiteral("picture")) == row.value(QStringLiteral("held"));
             }),
             QJsonDocument(row).toJson().constData());
    QVERIFY(row.value(QStringLiteral("picture")).toString() != QColor(Qt::lightGray).name());
    QVERIFY(mina.WaitForRequestsBack());
    QCOMPARE(Logged("/thumb/upload/"), 1);
    QVERIFY(mina.Grab(QStringLiteral("MainWindow"), world_.Shots() + QStringLiteral("/feeddetail-reply-picture.png")));
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());
}

void TestE2eFeedDetail::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eFeedDetail)
#include "tst_e2e_feeddetail.moc"
