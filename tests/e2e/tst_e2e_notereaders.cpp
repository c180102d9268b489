// Who read a note, end to end: the local service and the program's test build run as processes
// under the display with the tray host. Mina signs in through the login dialog; Liam, signed in
// through the library in this process, reads her note "All hands" (twelve recipients, Aiko read it
// already). Mina opens the note from her Sent box: it reads "2 read". A click on it opens the
// people window "People who read": its Read tab lists Aiko and Liam with their read times, its
// "Not read" tab the ten others without. A screenshot of the window goes to
// build/e2e-shots/note-readers.png.

#include "e2e/E2eAccounts.h"
#include "e2e/E2eSecondAccount.h"

#include "api/NoteRecords.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
constexpr quint64 kAllHands = 957;
const QString kAllHandsTitle = QStringLiteral("All hands");
}  // namespace

class TestE2eNoteReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readersOfASentNote();
    void cleanupTestCase();

private:
    // The rows of a people list of the open people window.
    static QJsonArray PeopleRows(E2eProgram& program, const QString& list)
    {
        return program
            .Send({{QStringLiteral("cmd"), QStringLiteral("peopleRows")},
                   {QStringLiteral("name"), QStringLiteral("FeedPeopleDetailView/") + list}})
            .value(QStringLiteral("rows"))
            .toArray();
    }

    E2eWorld world_;
};

void TestE2eNoteReaders::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestE2eNoteReaders::readersOfASentNote()
{
    E2eProgram& mina = world_.Program();
    QVERIFY(mina.SignIn(kMina, QStringLiteral("mina-pass")));

    // Liam reads the note.
    QVERIFY(SignInThroughLibrary(world_, kLiam, QStringLiteral("liam-pass")));
    get_note_Arg read;
    read.note = kAllHands;
    QCOMPARE(CallOnce<get_note_Ret>(&Holvikapi::get_note, read).http_result, 0);

    // Mina's Sent box holds the note; she opens it.
    QVERIFY(E2eWaitFor([&] { return mina.Find(QStringLiteral("noteButton_")).value(QStringLiteral("visible")).toBool(); }, 20000));
    QVERIFY(mina.Click(QStringLiteral("noteButton_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("NoteBoxDlg")); }));
    QVERIFY(mina.Click(QStringLiteral("sentButton_")));
    int row = -1;
    QVERIFY2(E2eWaitFor([&] {
                 for (int at = 0; at < 20 && row < 0; ++at) {
                     const QJsonObject answer = mina.Send({{QStringLiteral("cmd"), QStringLiteral("row")},
                                                           {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                                                           {QStringLiteral("row"), at},
                                                           {QStringLiteral("column"), 1}});
                     if (answer.value(QStringLiteral("roles")).toObject().value(QStringLiteral("note")).toVariant().toULongLong() ==
                         kAllHands)
                         row = at;
                 }
                 return row >= 0;
             }, 20000),
             "the note is in Mina's Sent box");
    QVERIFY(mina.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")},
                       {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                       {QStringLiteral("row"), row},
                       {QStringLiteral("column"), 1},
                       {QStringLiteral("double"), true}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY2(E2eWaitFor([&] {
                 return mina.Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")).toString() == kAllHandsTitle &&
                        mina.Find(QStringLiteral("NoteWidget/readWidget_")).value(QStringLiteral("text")).toString() ==
                            QStringLiteral("2 read");
             }),
             qPrintable(mina.Find(QStringLiteral("NoteWidget/readWidget_")).value(QStringLiteral("text")).toString()));

    // "2 read" opens who read it.
    QVERIFY(mina.Click(QStringLiteral("NoteWidget/readWidget_")));
    QVERIFY(E2eWaitFor([&] { return mina.Visible(QStringLiteral("FeedPeopleDetailView")); }));
    QCOMPARE(mina.Find(QStringLiteral("FeedPeopleDetailView")).value(QStringLiteral("title")).toString(),
             QStringLiteral("People who read"));
    QCOMPARE(mina.Find(QStringLiteral("FeedPeopleDetailView/button1_")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Read (2)"));
    QCOMPARE(mina.Find(QStringLiteral("FeedPeopleDetailView/button2_")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Not read (10)"));
    const QJsonArray readers = PeopleRows(mina, QStringLiteral("peopleList1_"));
    QCOMPARE(readers.size(), 2);
    QStringList names;
    for (const QJsonValue& reader : readers) {
        names << reader.toObject().value(QStringLiteral("name")).toString();
        QVERIFY2(!reader.toObject().value(QStringLiteral("time")).toString().isEmpty(), "a reader shows the read time");
    }
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Aiko Tanaka"), QStringLiteral("Liam O'Connor")}));
    QVERIFY(mina.Find(QStringLiteral("FeedPeopleDetailView/peopleList1_")).value(QStringLiteral("visible")).toBool());
    const QString shot = world_.Shots() + QStringLiteral("/note-readers.png");
    QVERIFY(mina.Grab(QStringLiteral("FeedPeopleDetailView"), shot));
    const QImage image(shot);
    QVERIFY2(!image.isNull() && image.width() >= 300 && image.height() >= 300, qPrintable(shot));

    // The "Not read" tab: the ten others, without times.
    QVERIFY(mina.Click(QStringLiteral("FeedPeopleDetailView/button2_")));
    QVERIFY(E2eWaitFor([&] {
        return mina.Find(QStringLiteral("FeedPeopleDetailView/peopleList2_")).value(QStringLiteral("visible")).toBool();
    }));
    const QJsonArray unread = PeopleRows(mina, QStringLiteral("peopleList2_"));
    QCOMPARE(unread.size(), 10);
    for (const QJsonValue& person : unread) {
        const QString user = person.toObject().value(QStringLiteral("user")).toString();
        QVERIFY2(user != QLatin1String("103") && user != QLatin1String("104"), qPrintable(user));
        QVERIFY(person.toObject().value(QStringLiteral("time")).toString().isEmpty());
    }
}

void TestE2eNoteReaders::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eNoteReaders)
#include "tst_e2e_notereaders.moc"
