// Sending files from the chat window end to end: the local service and two programs as processes
// under the display with the tray host. Mina Park (the first program) and Liam O'Connor (the
// second, his edition's save-to-cloud switch on before he signs in) both open the group room 504.
// Mina drops a text file on her chat window as a file manager would and then sends a picture
// through the file button (the driver answers the file dialog): the service records the storage
// query, both uploads into the team's stash and both file messages, and her upload rows give way
// to the service's rows, the picture's row filled with its thumbnail. Without a click, Liam's chat
// window shows both file rows, the picture with its thumbnail. Liam opens the shared files from the
// side menu: the chat tab lists both; he saves the text file to his cloud (the service records the
// save of that message of room 504 and the box says so). Mina's "Manage attached files" lists both
// uploads. Screenshots of both chat windows, Liam's shared files and Mina's manager go to
// build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/MessageRecords.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

const QString kChatFilesMina = QStringLiteral("mina.park@vrel.example");
const QString kChatFilesLiam = QStringLiteral("liam.oconnor@vrel.example");
const quint64 kChatFilesRoom = 504;
const QString kDroppedName = QStringLiteral("quarterly-plan.txt");
const QString kChosenName = QStringLiteral("site-photo.png");
// The picture's colour, looked for in the thumbnail Liam's window paints.
const QColor kPictureColour(230, 120, 20);

QJsonObject ChatOf(E2eProgram& program)
{
    return program.Send({{QStringLiteral("cmd"), QStringLiteral("chat")}, {QStringLiteral("room"), QString::number(kChatFilesRoom)}});
}

bool OpenChatFilesRoom(E2eProgram& program)
{
    if (!E2eWaitFor([&] { return program.Visible(QStringLiteral("roomButton_")); }) ||
        !program.Click(QStringLiteral("roomButton_")))
        return false;
    return E2eWaitFor([&] {
               return program
                   .Send({{QStringLiteral("cmd"), QStringLiteral("openRoom")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                          {QStringLiteral("room"), QString::number(kChatFilesRoom)}})
                   .value(QStringLiteral("ok"))
                   .toBool();
           }) &&
           E2eWaitFor([&] { return ChatOf(program).value(QStringLiteral("found")).toBool(); });
}

// The file rows (kind 2) of the room whose text names `name`: their message ids.
QStringList FileRowsNaming(E2eProgram& program, const QString& name)
{
    QStringList ids;
    for (const QJsonValue& row : ChatOf(program).value(QStringLiteral("rows")).toArray()) {
        const QJsonObject object = row.toObject();
        if (object.value(QStringLiteral("kind")).toInt() == 2 && object.value(QStringLiteral("text")).toString().contains(name))
            ids << object.value(QStringLiteral("msg")).toString();
    }
    return ids;
}

bool HasUploadRows(E2eProgram& program)
{
    for (const QJsonValue& row : ChatOf(program).value(QStringLiteral("rows")).toArray()) {
        const int kind = row.toObject().value(QStringLiteral("kind")).toInt();
        if (kind == -4 || kind == -5 || kind == -8)
            return true;
    }
    return false;
}

int LinesMatching(E2eService& service, const QByteArray& part)
{
    int count = 0;
    for (const QByteArray& line : service.Lines())
        count += line.contains(part) ? 1 : 0;
    return count;
}

int PixelsOfColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            count += qAbs(pixel.red() - colour.red()) < 12 && qAbs(pixel.green() - colour.green()) < 12 &&
                             qAbs(pixel.blue() - colour.blue()) < 12
                         ? 1
                         : 0;
        }
    }
    return count;
}

bool SavedShot(E2eWorld& world, E2eProgram& program, const QString& name, const QString& file, QImage* shot = nullptr)
{
    const QString path = world.Shots() + QLatin1Char('/') + file;
    if (!program.Grab(name, path))
        return false;
    const QImage image(path);
    if (shot)
        *shot = image;
    return !image.isNull() && image.width() >= 300 && image.height() >= 200;
}

QJsonArray ViewRows(E2eProgram& program, const QString& name)
{
    return program
        .Send({{QStringLiteral("cmd"), QStringLiteral("itemRows")}, {QStringLiteral("name"), name}, {QStringLiteral("count"), 10}})
        .value(QStringLiteral("rows"))
        .toArray();
}

QStringList RowTexts(const QJsonArray& rows)
{
    QStringList texts;
    for (const QJsonValue& row : rows)
        texts << row.toObject().value(QStringLiteral("text")).toString();
    return texts;
}

}  // namespace

class TestE2eChatFiles : public QObject
{
    Q_OBJECT

private slots:
    void dropChooseAndShare();
    void cleanupTestCase()
    {
        if (world_)
            world_->Stop();
        world_.reset();
    }

private:
    std::unique_ptr<E2eWorld> world_;
};

void TestE2eChatFiles::dropChooseAndShare()
{
    world_ = std::make_unique<E2eWorld>();
    const QString error = world_->Start({QStringLiteral("--log-bodies")});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    E2eProgram* second = world_->StartSecondProgram();
    QVERIFY(second);
    E2eProgram& mina = world_->Program();
    E2eProgram& liam = *second;
    E2eService& service = world_->Service();
    QVERIFY(liam.Send({{QStringLiteral("cmd"), QStringLiteral("edition")}, {QStringLiteral("personalCloud"), true}})
                .value(QStringLiteral("personalCloud"))
                .toBool());
    QVERIFY(mina.SignIn(kChatFilesMina, QStringLiteral("mina-pass")));
    QVERIFY(liam.SignIn(kChatFilesLiam, QStringLiteral("liam-pass")));
    QVERIFY(OpenChatFilesRoom(mina));
    QVERIFY(OpenChatFilesRoom(liam));

    const QString dropped = world_->Path(kDroppedName);
    QFile text(dropped);
    QVERIFY(text.open(QIODevice::WriteOnly));
    QVERIFY(text.write("Plan for the quarter: ship the file road.\n") > 0);
    text.close();
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(kPictureColour);
    const QString chosen = world_->Path(kChosenName);
    QVERIFY(picture.save(chosen, "PNG"));

    const int storageQueries = LinesMatching(service, "GET /v3/storage/1 ");
    // The drop: a file manager's copy of one local file onto the chat window.
    const QJsonObject drop = mina.Send({{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("name"), QStringLiteral("ChattingDlg")},
                                        {QStringLiteral("paths"), QJsonArray{dropped}}});
    QVERIFY2(drop.value(QStringLiteral("entered")).toBool() && drop.value(QStringLiteral("dropped")).toBool(),
             QJsonDocument(drop).toJson(QJsonDocument::Compact).constData());
    QVERIFY(service.WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/message/504/2"); }, 15000));
    QVERIFY(E2eWaitFor([&] { return FileRowsNaming(mina, kDroppedName).size() == 1 && !HasUploadRows(mina); }));

    // The file button: the dialog answered with the picture.
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{chosen}}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(mina.Click(QStringLiteral("ChattingDlg/fileButton_")));
    QVERIFY(E2eWaitFor([&] { return LinesMatching(service, "POST /v3/message/504/2") == 2; }));
    QVERIFY2(E2eWaitFor([&] { return FileRowsNaming(mina, kChosenName).size() == 1 && !HasUploadRows(mina); }),
             QJsonDocument(ChatOf(mina)).toJson(QJsonDocument::Compact).constData());
    // One row per file stays in Mina's window: each upload row became or gave way to the file's row.
    QCOMPARE(FileRowsNaming(mina, kDroppedName).size(), 1);
    QCOMPARE(LinesMatching(service, "GET /v3/storage/1 ") - storageQueries, 2);
    QCOMPARE(LinesMatching(service, "POST /v3/files/1?stash=1"), 2);
    // Each file message carries its upload's id: the service names the files as they were sent.
    QVERIFY(SignInThroughLibrary(*world_, kChatFilesMina, QStringLiteral("mina-pass")));
    const get_messages_Ret stored = NewestMessages(kChatFilesRoom, 10);
    QStringList sentNames;
    QString droppedMsg;
    for (const msg_info& msg : stored.msgs) {
        // The sample room holds an older file of Mina's too.
        if (msg.user == 101 && msg.type == 2 && (msg.file.name == kDroppedName || msg.file.name == kChosenName)) {
            sentNames << msg.file.name;
            if (msg.file.name == kDroppedName)
                droppedMsg = QString::number(msg.msg);
        }
    }
    sentNames.sort();
    QCOMPARE(sentNames, (QStringList{kDroppedName, kChosenName}));
    QCOMPARE(FileRowsNaming(mina, kDroppedName), QStringList{droppedMsg});
    // Her picture's row, the service's now, fills with the thumbnail it asks for.
    QImage minaChat;
    QVERIFY(E2eWaitFor([&] {
        return SavedShot(*world_, mina, QStringLiteral("msgListView_"), QStringLiteral("chatfiles-sender-chat.png"), &minaChat) &&
               PixelsOfColour(minaChat, kPictureColour) >= 2000;
    }));

    // Liam's open window receives both rows without a click, the picture with its thumbnail.
    QVERIFY2(E2eWaitFor([&] { return FileRowsNaming(liam, kDroppedName).size() == 1 && FileRowsNaming(liam, kChosenName).size() == 1; }),
             QJsonDocument(ChatOf(liam)).toJson(QJsonDocument::Compact).constData());
    QImage liamChat;
    QVERIFY(E2eWaitFor([&] {
        return SavedShot(*world_, liam, QStringLiteral("msgListView_"), QStringLiteral("chatfiles-receiver-chat.png"), &liamChat) &&
               PixelsOfColour(liamChat, kPictureColour) >= 2000;
    }));

    // Liam's shared files: the chat tab on room 504 lists both, newest first.
    QVERIFY(E2eWaitFor([&] { return liam.Visible(QStringLiteral("optionButton_")); }));
    QVERIFY(liam.Click(QStringLiteral("optionButton_")));
    QVERIFY(E2eWaitFor([&] { return liam.Visible(QStringLiteral("RoomMenuWidget")); }));
    QVERIFY(liam.Click(QStringLiteral("RoomMenuWidget/fileButton_")));
    QVERIFY(E2eWaitFor([&] { return liam.Visible(QStringLiteral("fileList_")); }));
    QVERIFY2(E2eWaitFor([&] { return RowTexts(ViewRows(liam, QStringLiteral("fileList_"))).mid(0, 2) == (QStringList{kChosenName, kDroppedName}); }),
             qPrintable(RowTexts(ViewRows(liam, QStringLiteral("fileList_"))).join(QLatin1Char(','))));
    QVERIFY(SavedShot(*world_, liam, QStringLiteral("fileList_"), QStringLiteral("chatfiles-receiver-shared-files.png")));

    // He saves the text file to his cloud: the service gets that message of room 504.
    QVERIFY(liam.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), QStringLiteral("fileList_")},
                       {QStringLiteral("row"), 1}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(E2eWaitFor([&] { return liam.Visible(QStringLiteral("saveCloudBtn_")); }));
    QVERIFY(liam.Click(QStringLiteral("saveCloudBtn_")));
    QJsonObject saved;
    QVERIFY(service.WaitForOutput(
        [&](const QByteArray& line) {
            const QByteArray prefix = "  body POST /v3/storage/files/1 ";
            if (!line.startsWith(prefix))
                return false;
            saved = QJsonDocument::fromJson(line.mid(prefix.size())).object();
            return true;
        },
        10000));
    const QJsonArray rooms = saved.value(QStringLiteral("rooms")).toArray();
    QCOMPARE(rooms.size(), 1);
    QCOMPARE(rooms.at(0).toObject().value(QStringLiteral("room")).toVariant().toULongLong(), kChatFilesRoom);
    const QJsonArray msgs = rooms.at(0).toObject().value(QStringLiteral("msgs")).toArray();
    QCOMPARE(msgs.size(), 1);
    QCOMPARE(msgs.at(0).toVariant().toString(), droppedMsg);
    QVERIFY(E2eWaitFor([&] {
        for (const QJsonValue& box : liam.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray()) {
            if (box.toObject().value(QStringLiteral("text")).toString() == QStringLiteral("It was saved to My Cloud."))
                return true;
        }
        return false;
    }));

    // Mina's manager of attached files lists both uploads.
    QVERIFY(mina.Click(QStringLiteral("optionButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("RoomMenuWidget")); }));
    QVERIFY(mina.Click(QStringLiteral("RoomMenuWidget/fileButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("manageAttachFileButton_")); }));
    QVERIFY(mina.Click(QStringLiteral("manageAttachFileButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("AttachFileView")); }));
    // Her sample stash holds 120 larger files before them by size: newest first, they lead.
    QVERIFY(service.WaitForOutput([](const QByteArray& line) { return line.contains("GET /v3/storage/stash/1/100"); }, 10000));
    QVERIFY(mina.Trigger(QStringLiteral("sortByDateAction_")));
    QVERIFY(service.WaitForOutput([](const QByteArray& line) { return line.contains("order=created&reverse=1"); }, 10000));
    QStringList managed;
    QVERIFY2(E2eWaitFor([&] {
                 managed = RowTexts(ViewRows(mina, QStringLiteral("AttachFileView/fileList_")));
                 return managed.mid(0, 2) == (QStringList{kChosenName, kDroppedName});
             }),
             qPrintable(managed.join(QLatin1Char(','))));
    QVERIFY(SavedShot(*world_, mina, QStringLiteral("AttachFileView"), QStringLiteral("chatfiles-sender-attached-files.png")));
}

QTEST_MAIN(TestE2eChatFiles)
#include "tst_e2e_chatfiles.moc"
