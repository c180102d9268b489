// Screen capture end to end: the local service and the program's test build run as processes under
// the display with the tray host. Signed in through the login dialog as mina.park, she opens the
// group room 504 and presses the chat window's capture button: the overlay covers the screen; a
// drag of 300 x 200 opens the drawing preview with that picture; the rectangle tool draws a box
// on it; Send closes the preview and the chat window uploads the picture and posts it as a file
// message. liam.oconnor, a member of the room, finds the message through the library and
// downloads the picture: 300 x 200 with the red box. Screenshots of the overlay, the preview with
// the drawing and the chat window go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QtTest>

namespace {

const quint64 kMinaUser = 101;
const quint64 kTeam = 1;
const quint64 kRoom = 504;

QJsonArray Pair(int a, int b)
{
    return QJsonArray{a, b};
}

// Pixels of the picture that are plainly red.
int RedPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor colour(image.pixel(x, y));
            count += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

class TestE2eCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = world_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void captureDrawAndSend();

    void cleanupTestCase() { world_.Stop(); }

private:
    QJsonObject Tool(int tool)
    {
        return world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("tool")}, {QStringLiteral("name"), QStringLiteral("PreViewDlg")},
                                      {QStringLiteral("tool"), tool}});
    }

    E2eWorld world_;
};

void TestE2eCapture::captureDrawAndSend()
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
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("found"))
            .toBool();
    }));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("captureButton_")); }));

    // The overlay over the whole screen of the display, the screen frozen under a veil.
    QVERIFY(driver.Click(QStringLiteral("captureButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("ScreenCaptureWidget")); }));
    const QJsonObject overlay = driver.Find(QStringLiteral("ScreenCaptureWidget"));
    QVERIFY2(overlay.value(QStringLiteral("width")).toInt() >= 800 && overlay.value(QStringLiteral("height")).toInt() >= 600,
             qPrintable(QString::number(overlay.value(QStringLiteral("width")).toInt())));
    const QString overlayShot = world_.Shots() + QStringLiteral("/capture-overlay.png");
    QVERIFY(driver.Grab(QStringLiteral("ScreenCaptureWidget"), overlayShot));
    // What the screen shows (drawn straight into the window's pixels on the server) is what the
    // overlay paints.
    const QImage painted = QImage(overlayShot).convertToFormat(QImage::Format_RGB32);
    QImage screen;
    const bool same = E2eWaitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        return screen.size() == painted.size() && screen == painted;
    });
    const QString screenShot = world_.Shots() + QStringLiteral("/capture-overlay-screen.png");
    screen.save(screenShot, "PNG");
    QVERIFY2(same, qPrintable(screenShot));

    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("drag")}, {QStringLiteral("name"), QStringLiteral("ScreenCaptureWidget")},
                         {QStringLiteral("from"), Pair(200, 150)}, {QStringLiteral("to"), Pair(500, 350)},
                         {QStringLiteral("button"), QStringLiteral("left")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("ScreenCaptureWidget")); }));

    // The preview of the 300 x 200 picture; the rectangle tool draws a box inside it.
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("PreViewDlg")); }));
    QJsonObject canvas = Tool(4);
    QVERIFY(canvas.value(QStringLiteral("ok")).toBool());
    QCOMPARE(canvas.value(QStringLiteral("picture")).toArray(), Pair(300, 200));
    const QJsonArray view = canvas.value(QStringLiteral("view")).toArray();
    const int left = (view.at(0).toInt() - 300) / 2;
    const int top = (view.at(1).toInt() - 200) / 2;
    QVERIFY2(left >= 0 && top >= 0, "the picture is shown at its own size");
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("drag")}, {QStringLiteral("name"), QStringLiteral("graphicsView_")},
                         {QStringLiteral("from"), Pair(left + 40, top + 40)}, {QStringLiteral("to"), Pair(left + 260, top + 160)},
                         {QStringLiteral("button"), QStringLiteral("left")}})
                .value(QStringLiteral("ok"))
                .toBool());
    canvas = Tool(4);
    QCOMPARE(canvas.value(QStringLiteral("shapes")).toInt(), 1);
    const QString previewShot = world_.Shots() + QStringLiteral("/capture-preview-drawing.png");
    QVERIFY(driver.Grab(QStringLiteral("graphicsView_"), previewShot));
    const QImage preview(previewShot);
    QVERIFY2(!preview.isNull() && RedPixels(preview, preview.rect()) >= 400, qPrintable(previewShot));

    // Enter presses Send, the dialog's default button (the chat window has a send button too).
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("name"), QStringLiteral("PreViewDlg")},
                         {QStringLiteral("key"), QStringLiteral("Return")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("PreViewDlg")); }));

    // The chat window uploads the picture into the team's stash and posts it as a file message.
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/files/1"); }, 15000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/504/2"); },
                                           15000));

    // Liam reads the room through the library and downloads the picture.
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));
    msg_info sent;
    QVERIFY(E2eWaitFor([&] {
        const get_messages_Ret stored = NewestMessages(kRoom, 5);
        for (const msg_info& msg : stored.msgs) {
            if (msg.user == kMinaUser && msg.type == 2 && msg.msg > sent.msg)
                sent = msg;
        }
        return sent.msg != 0;
    }, 15000));
    QVERIFY2(sent.file.name.endsWith(QLatin1String(".png")), qPrintable(sent.file.name));
    get_file_Arg download;
    download.team = kTeam;
    download.id = sent.file.id.isEmpty() ? sent.content : sent.file.id;
    download.msg = sent.msg;
    download.info = sent.file;
    download.path = world_.Path(QStringLiteral("liam-download.png"));
    Holvikapi api(nullptr);
    QCOMPARE(CallOnce<get_file_Ret>(api, &Holvikapi::get_file, download, nullptr).http_result, 0);
    const QImage received(download.path);
    QCOMPARE(received.size(), QSize(300, 200));
    QVERIFY2(RedPixels(received, received.rect()) >= 400, qPrintable(download.path));

    // Mina's upload row has given way to the service's file row.
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject chat = driver.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}});
        bool uploading = false;
        bool file = false;
        for (const QJsonValue& row : chat.value(QStringLiteral("rows")).toArray()) {
            const int kind = row.toObject().value(QStringLiteral("kind")).toInt();
            uploading = uploading || kind == -4 || kind == -5 || kind == -8;
            file = file || (kind == 2 && row.toObject().value(QStringLiteral("msg")).toString() == QString::number(sent.msg));
        }
        return file && !uploading;
    }));
    QThread::msleep(500);
    const QString chatShot = world_.Shots() + QStringLiteral("/capture-chat-window.png");
    QVERIFY(driver.Grab(QStringLiteral("msgListView_"), chatShot));
    for (const QString& shot : {overlayShot, chatShot}) {
        const QImage image(shot);
        QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 200, qPrintable(shot));
    }
}

QTEST_MAIN(TestE2eCapture)
#include "tst_e2e_capture.moc"
