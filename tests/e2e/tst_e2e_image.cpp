// A room's pictures end to end: the local service and the program's test build run as processes
// under the display with the tray host. Signed in through the login dialog as the sample account
// liam.oconnor, he opens the group room 504 and clicks a picture: the chat image viewer shows it
// with the room's caption; "next" shows the following picture of the room; "Save to pc", with the
// folder choice answered by the driver, downloads it through the download window, which reads
// "Complete", and the file on disk is the service's file byte for byte. Screenshots of the viewer
// and the download window go to build/e2e-shots/.

#include "e2e/E2eWorld.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {

const quint64 kRoom = 504;
// Two pictures of the room, one after the other.
const quint64 kClicked = 8611;
const QString kClickedName = QStringLiteral("coffee-corner.png");
const QString kNextName = QStringLiteral("launch-cake.png");
const QString kNextId = QStringLiteral("f-50412");

}  // namespace

class TestE2eImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString error = world_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void browseAndSaveARoomPicture();

    void cleanupTestCase() { world_.Stop(); }

private:
    // The title of the visible window of that class; empty when none.
    QString WindowTitle(const QString& className)
    {
        const QJsonArray windows =
            world_.Program().Send({{QStringLiteral("cmd"), QStringLiteral("windows")}}).value(QStringLiteral("windows")).toArray();
        for (const QJsonValue& value : windows) {
            const QJsonObject window = value.toObject();
            if (window.value(QStringLiteral("class")).toString() == className)
                return window.value(QStringLiteral("title")).toString();
        }
        return QString();
    }

    // The viewer paints a picture (not the loading one) in its middle: grabbed, its centre has
    // the picture's colour.
    bool PictureShown(const QString& shot)
    {
        if (!world_.Program().Grab(QStringLiteral("nextButton_"), shot))
            return false;
        const QImage image(shot);
        return !image.isNull() && QColor(image.pixel(image.width() / 2, image.height() / 2)).hsvSaturation() > 60;
    }

    static QByteArray SampleBytes(const QString& id)
    {
        QFile sample(qEnvironmentVariable("HOLVIK_TEST_SOURCE_DIR") + QStringLiteral("/localservice/data/sample.json"));
        if (!sample.open(QIODevice::ReadOnly))
            return QByteArray();
        for (const QJsonValue& value : QJsonDocument::fromJson(sample.readAll()).object().value(QStringLiteral("files")).toArray()) {
            if (value.toObject().value(QStringLiteral("id")).toString() == id)
                return QByteArray::fromBase64(value.toObject().value(QStringLiteral("content_base64")).toString().toLatin1());
        }
        return QByteArray();
    }

    E2eWorld world_;
};

void TestE2eImage::browseAndSaveARoomPicture()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kLiam, QStringLiteral("liam-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    QVERIFY(E2eWaitFor([&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                            {QStringLiteral("room"), QString::number(kRoom)}})
            .value(QStringLiteral("ok"))
            .toBool();
    }));
    const auto clickPicture = [&] {
        return driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickMsg")}, {QStringLiteral("room"), QString::number(kRoom)},
                            {QStringLiteral("msg"), QString::number(kClicked)}})
            .value(QStringLiteral("ok"))
            .toBool();
    };
    QVERIFY(E2eWaitFor(clickPicture));

    // The viewer asks the room's pictures around the clicked one, then shows it.
    QVERIFY2(E2eWaitFor([&] { return WindowTitle(QStringLiteral("ChatImageViewer")).endsWith(QStringLiteral(" - ") + kClickedName); }),
             qPrintable(WindowTitle(QStringLiteral("ChatImageViewer"))));
    const QString title = WindowTitle(QStringLiteral("ChatImageViewer"));
    QVERIFY2(title.startsWith(QStringLiteral("View image ( ")) && title.contains(QStringLiteral(" ) [ Fit to screen ] - ")),
             qPrintable(title));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("/room/files/504/5/0?type=media&reverse=0"); }, 10000));
    const QString viewerShot = world_.Shots() + QStringLiteral("/image-chat-viewer.png");
    QVERIFY(E2eWaitFor([&] { return driver.Find(QStringLiteral("nextButton_")).value(QStringLiteral("enabled")).toBool(); }));
    // Paging waits for the shown picture's download.
    QVERIFY(E2eWaitFor([&] { return PictureShown(viewerShot); }));

    // Next: the following picture of the room.
    QVERIFY(driver.Click(QStringLiteral("nextButton_")));
    QVERIFY2(E2eWaitFor([&] { return WindowTitle(QStringLiteral("ChatImageViewer")).endsWith(QStringLiteral(" - ") + kNextName); }),
             qPrintable(WindowTitle(QStringLiteral("ChatImageViewer"))));
    QVERIFY(world_.Service().WaitForOutput(
        [](const QByteArray& line) { return line.contains("/file/1/f-50412"); }, 10000));
    QVERIFY(E2eWaitFor([&] { return PictureShown(viewerShot); }));

    // Save to pc: the driver answers the folder choice; the download window fetches the file.
    const QString folder = world_.Path(QStringLiteral("downloads"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFolder")}, {QStringLiteral("folder"), folder}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Click(QStringLiteral("downButton_")));
    QVERIFY2(E2eWaitFor([&] {
                 return driver.Find(QStringLiteral("cancelButton_")).value(QStringLiteral("text")).toString() == QStringLiteral("Complete");
             }),
             qPrintable(driver.Find(QStringLiteral("cancelButton_")).value(QStringLiteral("text")).toString()));
    const QString downloadShot = world_.Shots() + QStringLiteral("/image-download-dialog.png");
    QVERIFY(driver.Grab(QStringLiteral("cancelButton_"), downloadShot));
    QFile saved(folder + QLatin1Char('/') + kNextName);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray expected = SampleBytes(kNextId);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(saved.readAll(), expected);

    for (const QString& shot : {viewerShot, downloadShot}) {
        const QImage image(shot);
        QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 150, qPrintable(shot));
    }
}

QTEST_MAIN(TestE2eImage)
#include "tst_e2e_image.moc"
