// The chat-room export end to end: the local service and the program's test build run as processes
// under the display with the tray host. mina.park signs in through the login dialog, selects the
// sample room "Lunch club" (507) in the conversations list and backs it up from the list's menu;
// the top bar's folder choice is answered by the driver's chooser. The test waits for
// "Backup completed. [1/1]", saves a screenshot of the finished window to build/e2e-shots/ and
// reads the file back as strict UTF-8.

#include "e2e/E2eWorld.h"

#include <QtCore/QJsonArray>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextCodec>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <memory>

namespace {

const quint64 kLunchRoom = 507;

}  // namespace

class TestE2eBackup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roomBackupFromTheListMenu();
    void cleanup();

private:
    E2eProgram& Driver() { return world_->Program(); }
    // The row of `room` in the conversations list; -1 while it is not listed.
    int RoomRow(quint64 room)
    {
        const QJsonArray rows = Driver()
                                    .Send({{QStringLiteral("cmd"), QStringLiteral("rooms")}, {QStringLiteral("name"), QStringLiteral("roomList_")}})
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i).toObject().value(QStringLiteral("room")).toString().toULongLong() == room)
                return i;
        }
        return -1;
    }

    std::unique_ptr<E2eWorld> world_;
};

void TestE2eBackup::init()
{
    world_.reset(new E2eWorld);
    const QString error = world_->Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eBackup::cleanup()
{
    world_->Stop();
    world_.reset();
}

void TestE2eBackup::roomBackupFromTheListMenu()
{
    E2eProgram& driver = Driver();
    const QString folder = world_->Path(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    // The export entries are those of an edition that offers them.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("edition")}, {QStringLiteral("backup"), true}})
                .value(QStringLiteral("backup"))
                .toBool());
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("roomButton_")); }));
    QVERIFY(driver.Click(QStringLiteral("roomButton_")));
    int row = -1;
    QVERIFY(E2eWaitFor([&] { return (row = RoomRow(kLunchRoom)) >= 0; }));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")}, {QStringLiteral("name"), QStringLiteral("roomList_")},
                         {QStringLiteral("row"), row}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFolder")}, {QStringLiteral("folder"), folder}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Trigger(QStringLiteral("backupAction_")));

    QVERIFY2(E2eWaitFor([&] {
                 return driver.Find(QStringLiteral("infoWidget_")).value(QStringLiteral("text")).toString() ==
                        QStringLiteral("Backup completed. [1/1]");
             }, 30000),
             qPrintable(driver.Find(QStringLiteral("infoWidget_")).value(QStringLiteral("text")).toString()));
    QCOMPARE(driver.Find(QStringLiteral("BackupRoomDlg")).value(QStringLiteral("title")).toString(),
             QStringLiteral("Back up chat rooms"));
    const QString shot = world_->Shots() + QStringLiteral("/backup-room-finished.png");
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("grab")}, {QStringLiteral("name"), QStringLiteral("BackupRoomDlg")},
                         {QStringLiteral("file"), shot}})
                .value(QStringLiteral("ok"))
                .toBool());
    const QImage image(shot);
    QVERIFY(image.width() >= 400 && image.height() >= 150);

    // The file: one, directly in the folder, strict UTF-8, the header and one line per message.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[Conversations\\] Vrel Works_Lunch club_#507_\\d{4}(-\\d\\d){5}\\.txt$"))
                 .match(files.first())
                 .hasMatch(),
             qPrintable(files.first()));
    QFile file(QDir(folder).filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    QCOMPARE(state.invalidChars, 0);
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.at(0), QStringLiteral("Room number : #507"));
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("Chat members : Mina Park")), qPrintable(lines.at(1)));
    QCOMPARE(lines.at(1).count(QStringLiteral(", ")), 3);
    QCOMPARE(lines.at(2), QString());
    QCOMPARE(lines.size(), 3 + 3);
    const QRegularExpression line(QStringLiteral("^\\[[^\\]]+\\] \\[\\d{4}-\\d\\d-\\d\\d (AM|PM) \\d{1,2}:\\d\\d\\] .+"));
    for (int i = 3; i < lines.size(); ++i)
        QVERIFY2(line.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    QVERIFY(lines.at(3).endsWith(QStringLiteral("] Pizza or ramen today?")));
    QVERIFY(lines.at(5).endsWith(QStringLiteral("] Ramen, 12:30 in the lobby.")));
}

QTEST_GUILESS_MAIN(TestE2eBackup)
#include "tst_e2e_backup.moc"
