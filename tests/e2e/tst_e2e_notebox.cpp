// A received note end to end, with two programs: the local service and two of the program's test
// builds run as processes under the display with the tray host. Aiko signs in through the login
// dialog of the first program; Mina, signed in through the library in this process, sends her a
// note, then signs in through the login dialog of the second program and opens her note box. Aiko's
// program pops the note popup; she opens the note box with the top bar's note button, finds the
// note as the top Inbox row and opens it (the service records the note's GET). Mina opens the note
// from her Sent box: it reads "1 read". She turns to her Inbox and leaves it open; Aiko presses
// Reply and sends an answer, which the service records with the note as parent, and the answer
// comes to the top of Mina's open Inbox, unread. Screenshots note-popup.png, note-box.png,
// note-viewer.png, note-sent-read.png and note-reply.png go to build/e2e-shots/.

#include "e2e/E2eSecondAccount.h"

#include "api/NoteRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>
#include <QtTest/QtTest>

namespace {
constexpr quint64 kAikoUser = 103;
const QString kTitle = QStringLiteral("Launch review");
const QString kBody = QStringLiteral("Can we go through the launch list on Friday?");
}  // namespace

#define SHOT(program, window, name)                         \
    do {                                                    \
        const QString problem = Shot(program, window, name); \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));   \
    } while (false)

class TestE2eNoteBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void receivedNoteReadAndAnswered();
    void cleanupTestCase();

private:
    // The top row of the program's note list, untouched: title and roles.
    static QJsonObject TopRow(E2eProgram& program)
    {
        return program.Send({{QStringLiteral("cmd"), QStringLiteral("row")},
                             {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                             {QStringLiteral("row"), 0},
                             {QStringLiteral("column"), 1}});
    }
    // Opens the top row of the program's note list with a double click.
    static bool OpenTopRow(E2eProgram& program)
    {
        return program
            .Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")},
                   {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                   {QStringLiteral("row"), 0},
                   {QStringLiteral("column"), 1},
                   {QStringLiteral("double"), true}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    // Empty when the window's picture was saved; else what went wrong.
    QString Shot(E2eProgram& program, const QString& window, const QString& name);

    E2eWorld world_;
};

void TestE2eNoteBox::initTestCase()
{
    const QString error = world_.Start();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

QString TestE2eNoteBox::Shot(E2eProgram& program, const QString& window, const QString& name)
{
    const QString file = world_.Shots() + QLatin1Char('/') + name;
    const QJsonObject answer = program.Send(
        {{QStringLiteral("cmd"), QStringLiteral("grab")}, {QStringLiteral("name"), window}, {QStringLiteral("file"), file}});
    if (!answer.value(QStringLiteral("ok")).toBool())
        return QStringLiteral("%1 was not saved: %2").arg(name, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    const QImage image(file);
    if (image.isNull() || image.width() < 100 || image.height() < 60)
        return QStringLiteral("%1 is %2 x %3").arg(name).arg(image.width()).arg(image.height());
    return QString();
}

void TestE2eNoteBox::receivedNoteReadAndAnswered()
{
    E2eProgram& driver = world_.Program();
    E2eProgram* mina = world_.StartSecondProgram();
    QVERIFY(mina);
    QVERIFY(driver.SignIn(kAiko, QStringLiteral("aiko-pass")));
    QVERIFY(SignInThroughLibrary(world_, kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Find(QStringLiteral("noteButton_")).value(QStringLiteral("visible")).toBool(); }, 20000));

    // Mina sends Aiko a note.
    post_note_Arg post;
    post.team = 1;
    post.type = 1;
    post.note.title = kTitle;
    post.note.content = kBody;
    note_to_info aiko;
    aiko.user = kAikoUser;
    aiko.name = QStringLiteral("Aiko Tanaka");
    post.note.to = {aiko};
    const post_note_Ret sent = CallOnce<post_note_Ret>(&Holvikapi::post_note, post);
    QCOMPARE(sent.http_result, 0);
    const quint64 note = sent.note;
    QVERIFY(note != 0);

    // Aiko's program pops the popup of the note.
    // It slides in from the screen's edge: wait for its full size.
    QJsonObject popup;
    QVERIFY2(E2eWaitFor([&] {
                 popup = driver.Find(QStringLiteral("NoteNotifyDlg"));
                 return popup.value(QStringLiteral("visible")).toBool() && popup.value(QStringLiteral("height")).toInt() >= 60 &&
                        popup.value(QStringLiteral("width")).toInt() >= 300;
             }, 30000),
             "the note popup shows");
    SHOT(driver, QStringLiteral("NoteNotifyDlg"), QStringLiteral("note-popup.png"));

    // Mina's program: her note box, the Sent box, the note on top.
    QVERIFY(mina->SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return mina->Find(QStringLiteral("noteButton_")).value(QStringLiteral("visible")).toBool(); }, 20000));
    QVERIFY(mina->Click(QStringLiteral("noteButton_")));
    QVERIFY(E2eWaitFor([&] { return mina->Visible(QStringLiteral("NoteBoxDlg")); }));
    QVERIFY(mina->Click(QStringLiteral("sentButton_")));
    QVERIFY2(E2eWaitFor([&] { return TopRow(*mina).value(QStringLiteral("text")).toString() == kTitle; }, 20000),
             qPrintable(TopRow(*mina).value(QStringLiteral("text")).toString()));

    // The note box from the top bar's note button: the note is the top Inbox row.
    QVERIFY(driver.Click(QStringLiteral("noteButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NoteBoxDlg")); }));
    QJsonObject top;
    QVERIFY2(E2eWaitFor([&] {
                 top = driver.Send({{QStringLiteral("cmd"), QStringLiteral("clickRow")},
                                    {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                                    {QStringLiteral("row"), 0},
                                    {QStringLiteral("column"), 1}});
                 return top.value(QStringLiteral("text")).toString() == kTitle;
             }, 20000),
             qPrintable(top.value(QStringLiteral("text")).toString()));
    SHOT(driver, QStringLiteral("NoteBoxDlg"), QStringLiteral("note-box.png"));

    // Opening it asks the service for the note and shows title and body.
    QVERIFY(OpenTopRow(driver));
    const QByteArray asked = QStringLiteral("GET /v3/note/%1").arg(note).toUtf8();
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(asked); }, 10000));
    QVERIFY(E2eWaitFor([&] {
        return driver.Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")).toString() == kTitle &&
               driver.Find(QStringLiteral("NoteWidget/contentsBrowser_")).value(QStringLiteral("text")).toString().contains(kBody);
    }));
    SHOT(driver, QStringLiteral("NoteWidget"), QStringLiteral("note-viewer.png"));

    // Mina opens the note from her Sent box: Aiko has read it.
    QVERIFY(OpenTopRow(*mina));
    QVERIFY2(E2eWaitFor([&] {
                 return mina->Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")).toString() == kTitle &&
                        mina->Find(QStringLiteral("readWidget_")).value(QStringLiteral("text")).toString() == QStringLiteral("1 read");
             }),
             qPrintable(mina->Find(QStringLiteral("readWidget_")).value(QStringLiteral("text")).toString()));
    SHOT(*mina, QStringLiteral("NoteWidget"), QStringLiteral("note-sent-read.png"));

    // She turns to her Inbox and leaves the box open.
    QVERIFY(mina->Click(QStringLiteral("inboxButton_")));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = TopRow(*mina);
        return row.value(QStringLiteral("ok")).toBool() && row.value(QStringLiteral("text")).toString() != kTitle;
    }));
    const QString inboxTop = TopRow(*mina).value(QStringLiteral("text")).toString();

    // Reply: the composer holds "Re: <title>" and Mina; the answer goes out with the note as parent.
    QVERIFY(driver.Click(QStringLiteral("NoteWidget/replyButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NewNoteWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return driver.Find(QStringLiteral("titleEdit_")).value(QStringLiteral("text")).toString() == QStringLiteral("Re: ") + kTitle &&
               driver.Find(QStringLiteral("recipientsEdit_")).value(QStringLiteral("text")).toString() == QStringLiteral("Mina Park");
    }));
    driver.Type(QStringLiteral("inputEdit_"), QStringLiteral("Friday works for me."));
    SHOT(driver, QStringLiteral("NewNoteWidget"), QStringLiteral("note-reply.png"));
    QVERIFY(driver.Click(QStringLiteral("sendButton_")));
    const QByteArray replied = QStringLiteral("POST /v3/note/1/1?parent=%1").arg(note).toUtf8();
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(replied); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("NewNoteWidget")); }, 10000));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // The reply comes to the top of Mina's open Inbox, unread, with the rows below kept.
    QJsonObject reply;
    QVERIFY2(E2eWaitFor([&] {
                 reply = TopRow(*mina);
                 return reply.value(QStringLiteral("text")).toString() == QStringLiteral("Re: ") + kTitle;
             }, 20000),
             qPrintable(reply.value(QStringLiteral("text")).toString()));
    const QJsonObject roles = reply.value(QStringLiteral("roles")).toObject();
    QCOMPARE(roles.value(QStringLiteral("sender")).toDouble(), double(kAikoUser));
    QVERIFY(roles.value(QStringLiteral("unread")).toBool());
    QCOMPARE(mina->Send({{QStringLiteral("cmd"), QStringLiteral("row")},
                         {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                         {QStringLiteral("row"), 1},
                         {QStringLiteral("column"), 1}})
                 .value(QStringLiteral("text"))
                 .toString(),
             inboxTop);
}

void TestE2eNoteBox::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eNoteBox)
#include "tst_e2e_notebox.moc"
