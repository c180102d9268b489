// A note with a file end to end: the local service and the program's test build run as processes
// under the display with the tray host. Mina signs in through the login dialog, picks Aiko in the
// colleague tree and chooses "Send a note"; in the composer she types a title and a body, attaches
// a file (the driver answers the file dialog) and sends. The service records the upload and the
// post; Aiko, signed in through the library in this process, receives the note's event on her
// poll and reads the note's title, body and file. A screenshot of the composer goes to
// build/e2e-shots/note-composer.png.

#include "e2e/E2eSecondAccount.h"

#include "api/EventRecords.h"
#include "api/NoteRecords.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QThread>
#include <QtGui/QImage>
#include <QtTest/QtTest>

#include <atomic>

class TestE2eNote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void noteWithFileReachesColleague();
    void cleanupTestCase();

private:
    E2eWorld world_;
};

void TestE2eNote::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eNote::noteWithFileReachesColleague()
{
    E2eProgram& driver = world_.Program();
    QVERIFY(driver.SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(SignInThroughLibrary(world_, kAiko, QStringLiteral("aiko-pass")));

    // Aiko's row in the colleague tree, then the tree's "Send a note".
    QTRY_VERIFY_WITH_TIMEOUT(driver.Tree(QStringLiteral("depTree_"), 1).size() >= 2, 20000);
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
    QString aiko;
    for (const QString& row : driver.Tree(QStringLiteral("depTree_"), 5)) {
        if (row.startsWith(QStringLiteral("Vrel Works/")) && row.endsWith(QStringLiteral("/Aiko Tanaka")))
            aiko = row;
    }
    QVERIFY2(!aiko.isEmpty(), "Aiko is in the tree");
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("selectRow")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                         {QStringLiteral("path"), aiko}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Trigger(QStringLiteral("noteAction_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NewNoteWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return driver.Find(QStringLiteral("recipientsEdit_")).value(QStringLiteral("text")).toString() == QStringLiteral("Aiko Tanaka");
    }));

    // She writes and attaches a file.
    driver.Type(QStringLiteral("titleEdit_"), QStringLiteral("Launch plan"));
    driver.Type(QStringLiteral("inputEdit_"), QStringLiteral("The plan is attached."));
    const QString attached = world_.Path(QStringLiteral("plan.txt"));
    QFile file(attached);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1. Freeze\n2. Test\n3. Ship\n");
    file.close();
    driver.Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{attached}}});
    QVERIFY(driver.Click(QStringLiteral("fileButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Find(QStringLiteral("fileButton_")).value(QStringLiteral("badge")).toInt() == 1 ||
                                    driver.Visible(QStringLiteral("fileListWidget_")); }));
    const QString shot = world_.Shots() + QStringLiteral("/note-composer.png");
    QVERIFY(driver.Grab(QStringLiteral("NewNoteWidget"), shot));
    const QImage image(shot);
    QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 300, qPrintable(shot));

    QVERIFY(driver.Click(QStringLiteral("sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/files/premium/1"); }, 10000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/note/1/1"); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("NewNoteWidget")); }, 10000));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // Aiko's poll brings the note; she reads it.
    const quint64 noteId = PollForEvent([](const get_events_Ret::Event& event) -> quint64 {
        return event.type == get_events_Ret::et_note_note ? static_cast<const get_events_Ret::Event_Note&>(event).note : 0;
    });
    QVERIFY2(noteId != 0, "the note event reached Aiko");
    get_note_Arg arg;
    arg.note = noteId;
    const get_note_Ret note = CallOnce<get_note_Ret>(&Holvikapi::get_note, arg);
    QCOMPARE(note.http_result, 0);
    QCOMPARE(note.note.title, QStringLiteral("Launch plan"));
    QCOMPARE(note.note.content, QStringLiteral("The plan is attached."));
    QCOMPARE(note.note.user, quint64(101));
    QCOMPARE(note.note.files.size(), 1);
    QCOMPARE(note.note.files.first().name, QStringLiteral("plan.txt"));
    QVERIFY(note.note.files.first().id.startsWith(QStringLiteral("u-")));
}

void TestE2eNote::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eNote)
#include "tst_e2e_note.moc"
