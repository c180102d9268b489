// The shared-files window end to end: the local service and the program's test build run as
// processes under the display with the tray host. Mina, through the library in this process,
// uploads a text file and a PNG into room 504 and posts them as file messages. Liam signs in
// through the login dialog, opens room 504 (both file rows), opens the shared files from the chat
// window's side menu: the chat tab on room 504 lists both names, the PNG with its thumbnail, and
// the service recorded the listing; "Manage attached files" opens the manager with his stash and
// the team's capacity. A second run, with the driver's edition switch, selects the text file and
// saves it to the cloud: the service records the save with the rooms body, the box says so, and
// Liam's cloud, read through the library, holds the file. Screenshots of the chat window, the
// shared-files window and the manager go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"
#include "api/StorageRecords.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

const quint64 kRoom = 504;
const QString kTextName = QStringLiteral("meeting-notes.txt");
const QString kPictureName = QStringLiteral("whiteboard-photo.png");

}  // namespace

class TestE2eStorage : public QObject
{
    Q_OBJECT

private slots:
    void sharedFilesOfARoom();
    void saveToTheCloud();
    void cleanup()
    {
        if (world_)
            world_->Stop();
        world_.reset();
    }

private:
    bool StartWorld()
    {
        world_.reset(new E2eWorld);
        const QString error = world_->Start();
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return error.isEmpty();
    }

    // Mina uploads both files and posts each as a file message of the room.
    bool PostFiles(QStringList* ids)
    {
        if (!SignInThroughLibrary(*world_, kMina, QStringLiteral("mina-pass")))
            return false;
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(20, 140, 220));
        const QString picturePath = world_->Path(kPictureName);
        const QString textPath = world_->Path(kTextName);
        QFile text(textPath);
        if (!picture.save(picturePath, "PNG") || !text.open(QIODevice::WriteOnly) ||
            text.write("Agenda: shared files\n") <= 0)
            return false;
        text.close();
        Holvikapi api;
        for (const QString& path : {textPath, picturePath}) {
            post_files_Arg upload;
            upload.team = 1;
            upload.path = path;
            Progress progress;
            const post_files_Ret uploaded = CallOnce<post_files_Ret>(api, &Holvikapi::post_files, upload, &progress);
            if (uploaded.http_result != 0 || uploaded.files.isEmpty())
                return false;
            post_message_Arg message;
            message.room = kRoom;
            message.type = 2;
            message.content = uploaded.files.first().id;
            if (CallOnce<post_message_Ret>(api, &Holvikapi::post_message, message).http_result != 0)
                return false;
            ids->append(uploaded.files.first().id);
        }
        return true;
    }

    bool OpenRoomAsLiam()
    {
        E2eProgram& driver = world_->Program();
        if (!driver.SignIn(kLiam, QStringLiteral("liam-pass")))
            return false;
        if (!E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }) ||
            !driver.Click(QStringLiteral("roomButton_")))
            return false;
        return E2eWaitFor([&] {
            return driver.Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                                {QStringLiteral("room"), QString::number(kRoom)}})
                .value(QStringLiteral("ok"))
                .toBool();
        });
    }

    bool OpenSharedFiles()
    {
        E2eProgram& driver = world_->Program();
        return E2eWaitFor([&] { return driver.Visible(QStringLiteral("optionButton_")); }) &&
               driver.Click(QStringLiteral("optionButton_")) &&
               E2eWaitFor([&] { return driver.Visible(QStringLiteral("RoomMenuWidget")); }) &&
               // The chat window's own file button has the same name: the menu's, by its path.
               driver.Click(QStringLiteral("RoomMenuWidget/fileButton_")) &&
               E2eWaitFor([&] { return driver.Visible(QStringLiteral("fileList_")); });
    }

    QJsonArray FileRows()
    {
        return world_->Program()
            .Send({{QStringLiteral("cmd"), QStringLiteral("itemRows")}, {QStringLiteral("name"), QStringLiteral("fileList_")},
                   {QStringLiteral("count"), 5}})
            .value(QStringLiteral("rows"))
            .toArray();
    }

    QString RowText(int row) { return FileRows().at(row).toObject().value(QStringLiteral("text")).toString(); }

    bool ChatShowsFiles()
    {
        const QJsonArray rows = world_->Program()
                                    .Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kRoom)}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        int found = 0;
        for (const QJsonValue& row : rows) {
            const QString text = row.toObject().value(QStringLiteral("text")).toString();
            found += text.contains(kTextName) || text.contains(kPictureName) ? 1 : 0;
        }
        return found >= 2;
    }

    bool Shot(const QString& name, const QString& file)
    {
        const QString path = world_->Shots() + QLatin1Char('/') + file;
        if (!world_->Program().Grab(name, path))
            return false;
        const QImage image(path);
        return !image.isNull() && image.width() >= 300 && image.height() >= 200;
    }

    std::unique_ptr<E2eWorld> world_;
};

void TestE2eStorage::sharedFilesOfARoom()
{
    QVERIFY(StartWorld());
    QStringList ids;
    QVERIFY(PostFiles(&ids));
    QVERIFY(OpenRoomAsLiam());
    QVERIFY(E2eWaitFor([&] { return ChatShowsFiles(); }));
    QVERIFY(Shot(QStringLiteral("msgListView_"), QStringLiteral("storage-chat-window.png")));

    QVERIFY(OpenSharedFiles());
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("/room/files/504/"); },
                                            10000));
    // Newest first: the picture, then the text file; the picture gets its thumbnail once the list
    // has stopped scrolling.
    QVERIFY2(E2eWaitFor([&] { return RowText(0) == kPictureName && RowText(1) == kTextName; }),
             qPrintable(QJsonDocument(FileRows()).toJson(QJsonDocument::Compact)));
    QVERIFY2(E2eWaitFor([&] { return FileRows().at(0).toObject().value(QStringLiteral("decorated")).toBool(); }),
             qPrintable(QJsonDocument(FileRows()).toJson(QJsonDocument::Compact)));
    QVERIFY(world_->Service().WaitForOutput([&](const QByteArray& line) { return line.contains("/thumb/upload/"); }, 10000));
    QVERIFY(Shot(QStringLiteral("fileList_"), QStringLiteral("storage-shared-files.png")));

    // The shipped edition's manager: Liam's stash and the team's capacity.
    E2eProgram& driver = world_->Program();
    QVERIFY(driver.Visible(QStringLiteral("manageAttachFileButton_")));
    QVERIFY(driver.Click(QStringLiteral("manageAttachFileButton_")));
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/storage/stash/1/100"); },
                                            10000));
    QVERIFY2(E2eWaitFor([&] {
                 return driver.Find(QStringLiteral("usageCapacityLabel_")).value(QStringLiteral("text")).toString().endsWith(
                     QStringLiteral(" / 10240.00MB"));
             }),
             qPrintable(driver.Find(QStringLiteral("usageCapacityLabel_")).value(QStringLiteral("text")).toString()));
    QVERIFY(Shot(QStringLiteral("usageCapacityLabel_"), QStringLiteral("storage-attached-files.png")));
}

void TestE2eStorage::saveToTheCloud()
{
    QVERIFY(StartWorld());
    QStringList ids;
    QVERIFY(PostFiles(&ids));
    E2eProgram& driver = world_->Program();
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("edition")}, {QStringLiteral("personalCloud"), true}})
                .value(QStringLiteral("personalCloud"))
                .toBool());
    QVERIFY(OpenRoomAsLiam());
    QVERIFY(OpenSharedFiles());
    QVERIFY(E2eWaitFor([&] { return RowText(1) == kTextName; }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), QStringLiteral("fileList_")},
                         {QStringLiteral("row"), 1}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("saveCloudBtn_")); }));
    QVERIFY(driver.Click(QStringLiteral("saveCloudBtn_")));
    QVERIFY(world_->Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/storage/files/1"); },
                                            10000));
    QVERIFY(E2eWaitFor([&] {
        for (const QJsonValue& box : driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray()) {
            if (box.toObject().value(QStringLiteral("text")).toString() == QStringLiteral("It was saved to My Cloud."))
                return true;
        }
        return false;
    }));

    // Liam's cloud holds the text file now.
    QVERIFY(SignInThroughLibrary(*world_, kLiam, QStringLiteral("liam-pass")));
    get_storage_files_Arg list;
    list.team = 1;
    list.limit = 100;
    const get_storage_files_Ret cloud = CallOnce<get_storage_files_Ret>(&Holvikapi::get_storage_files, list);
    QCOMPARE(cloud.http_result, 0);
    QStringList names;
    for (const file_info& file : cloud.files)
        names << file.name;
    QVERIFY2(names.contains(kTextName), qPrintable(names.join(QLatin1Char(','))));
}

QTEST_MAIN(TestE2eStorage)
#include "tst_e2e_storage.moc"
