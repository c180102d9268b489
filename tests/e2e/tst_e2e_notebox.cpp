// A note with a file end to end, with two programs: the local service and two of the program's
// test builds run as processes under the display with the tray host. Aiko signs in through the
// login dialog of the first program, Mina through the login dialog of the second. Mina picks Aiko in
// her colleague tree, chooses "Send a note", types a title and a body, attaches a file (the driver
// answers the file dialog) and sends. Aiko's program pops the note popup; she opens the note box
// with the top bar's note button, finds the note as the top Inbox row, unread, and opens it (the
// service records the note's GET): the viewer shows title, body and the file's name. Mina opens the
// note from her Sent box: it reads "1 read". She turns to her Inbox and leaves it open; Aiko presses
// Reply and sends an answer, which the service records with the note as parent, and the answer
// comes to the top of Mina's open Inbox, unread. Last Aiko deletes the note from her viewer: the
// service records the deletion and the note leaves her Inbox. Screenshots note-composed.png,
// note-popup.png, note-box.png, note-viewer.png, note-sent-read.png, note-reply.png and
// note-deleted.png go to build/e2e-shots/.

#include "e2e/E2eAccounts.h"
#include "e2e/E2eWorld.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtGui/QImage>
#include <QtGui/QTextDocumentFragment>
#include <QtTest/QtTest>

namespace {
constexpr quint64 kNoteBoxAiko = 103;
const QString kNoteBoxTitle = QStringLiteral("Launch review");
const QString kNoteBoxBody = QStringLiteral("Can we go through the launch list on Friday?");
const QString kNoteBoxFile = QStringLiteral("launch-list.txt");
}  // namespace

#define NOTEBOX_SHOT(program, window, name)                  \
    do {                                                     \
        const QString problem = Shot(program, window, name); \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));    \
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
    // The names of the files listed under the viewer's body (each row's tooltip is its file's name).
    static QStringList FileRowNames(E2eProgram& program)
    {
        QStringList names;
        for (int row = 0; row < 5; ++row) {
            const QJsonObject answer = program.Send({{QStringLiteral("cmd"), QStringLiteral("row")},
                                                     {QStringLiteral("name"), QStringLiteral("NoteWidget/fileListWidget_")},
                                                     {QStringLiteral("row"), row}});
            if (!answer.value(QStringLiteral("ok")).toBool())
                break;
            // The row's tooltip is the name made rich text from plain text: read it back as shown.
            const QString tip = answer.value(QStringLiteral("roles")).toObject().value(QStringLiteral("toolTip")).toString();
            names << QTextDocumentFragment::fromHtml(tip).toPlainText();
        }
        return names;
    }
    // The service's note and event request lines from the one holding `from` on: what a reply
    // that did not come got to.
    QString RequestsFrom(const QByteArray& from)
    {
        QStringList lines;
        for (const QByteArray& line : world_.Service().Lines()) {
            if (line.contains(from))
                lines.clear();
            if (line.contains("/v3/note") || line.contains("/v3/events"))
                lines << QString::fromUtf8(line);
        }
        return lines.join(QLatin1Char('\n'));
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
    QVERIFY(mina->SignIn(kMina, QStringLiteral("mina-pass")));
    QVERIFY(E2eWaitFor([&] { return driver.Find(QStringLiteral("noteButton_")).value(QStringLiteral("visible")).toBool(); }, 20000));

    // Mina writes Aiko a note from her colleague tree's "Send a note" and attaches a file.
    QVERIFY(E2eWaitFor([&] { return mina->Tree(QStringLiteral("depTree_"), 1).size() >= 2; }, 20000));
    mina->Send({{QStringLiteral("cmd"), QStringLiteral("expandAll")}, {QStringLiteral("name"), QStringLiteral("depTree_")}});
    QString aikoRow;
    for (const QString& row : mina->Tree(QStringLiteral("depTree_"), 5)) {
        if (row.startsWith(QStringLiteral("Vrel Works/")) && row.endsWith(QStringLiteral("/Aiko Tanaka")))
            aikoRow = row;
    }
    QVERIFY2(!aikoRow.isEmpty(), "Aiko is in Mina's colleague tree");
    QVERIFY(mina->Send({{QStringLiteral("cmd"), QStringLiteral("selectRow")}, {QStringLiteral("name"), QStringLiteral("depTree_")},
                        {QStringLiteral("path"), aikoRow}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(mina->Trigger(QStringLiteral("noteAction_")));
    QVERIFY(E2eWaitFor([&] { return mina->Visible(QStringLiteral("NewNoteWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return mina->Find(QStringLiteral("NewNoteWidget/recipientsEdit_")).value(QStringLiteral("text")).toString() ==
               QStringLiteral("Aiko Tanaka");
    }));
    mina->Type(QStringLiteral("NewNoteWidget/titleEdit_"), kNoteBoxTitle);
    mina->Type(QStringLiteral("NewNoteWidget/inputEdit_"), kNoteBoxBody);
    const QString attached = world_.Path(kNoteBoxFile);
    QFile file(attached);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("Launch list\n1. Freeze\n2. Review\n3. Ship\n") > 0);
    file.close();
    QVERIFY(mina->Send({{QStringLiteral("cmd"), QStringLiteral("chooseFiles")}, {QStringLiteral("files"), QJsonArray{attached}}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(mina->Click(QStringLiteral("NewNoteWidget/fileButton_")));
    QVERIFY(E2eWaitFor([&] { return mina->Find(QStringLiteral("NewNoteWidget/fileButton_")).value(QStringLiteral("badge")).toInt() == 1 ||
                                    mina->Visible(QStringLiteral("NewNoteWidget/fileListWidget_")); }));
    NOTEBOX_SHOT(*mina, QStringLiteral("NewNoteWidget"), QStringLiteral("note-composed.png"));
    QVERIFY(mina->Click(QStringLiteral("NewNoteWidget/sendButton_")));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/files/premium/1"); }, 10000));
    QVERIFY(world_.Service().WaitForOutput([](const QByteArray& line) { return line.contains("POST /v3/note/1/1"); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !mina->Visible(QStringLiteral("NewNoteWidget")); }, 10000));
    QVERIFY(mina->Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // Aiko's program pops the popup of the note.
    // It slides in from the screen's edge: wait for its full size.
    QJsonObject popup;
    QVERIFY2(E2eWaitFor([&] {
                 popup = driver.Find(QStringLiteral("NoteNotifyDlg"));
                 return popup.value(QStringLiteral("visible")).toBool() && popup.value(QStringLiteral("height")).toInt() >= 60 &&
                        popup.value(QStringLiteral("width")).toInt() >= 300;
             }, 30000),
             "the note popup shows");
    NOTEBOX_SHOT(driver, QStringLiteral("NoteNotifyDlg"), QStringLiteral("note-popup.png"));

    // Mina's program: her note box, the Sent box, the note on top with its file.
    QVERIFY(mina->Click(QStringLiteral("noteButton_")));
    QVERIFY(E2eWaitFor([&] { return mina->Visible(QStringLiteral("NoteBoxDlg")); }));
    QVERIFY(mina->Click(QStringLiteral("sentButton_")));
    QVERIFY2(E2eWaitFor([&] { return TopRow(*mina).value(QStringLiteral("text")).toString() == kNoteBoxTitle; }, 20000),
             qPrintable(TopRow(*mina).value(QStringLiteral("text")).toString()));
    const QJsonObject sentRoles = TopRow(*mina).value(QStringLiteral("roles")).toObject();
    const quint64 note = sentRoles.value(QStringLiteral("note")).toVariant().toULongLong();
    QVERIFY(note != 0);
    QCOMPARE(sentRoles.value(QStringLiteral("fileCount")).toInt(), 1);

    // The note box from the top bar's note button: the note is the top Inbox row.
    QVERIFY(driver.Click(QStringLiteral("noteButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NoteBoxDlg")); }));
    QJsonObject top;
    QVERIFY2(E2eWaitFor([&] {
                 top = TopRow(driver);
                 return top.value(QStringLiteral("text")).toString() == kNoteBoxTitle;
             }, 20000),
             qPrintable(top.value(QStringLiteral("text")).toString()));
    const QJsonObject inboxRoles = top.value(QStringLiteral("roles")).toObject();
    QCOMPARE(inboxRoles.value(QStringLiteral("note")).toVariant().toULongLong(), note);
    QVERIFY(inboxRoles.value(QStringLiteral("unread")).toBool());
    QCOMPARE(inboxRoles.value(QStringLiteral("fileCount")).toInt(), 1);
    NOTEBOX_SHOT(driver, QStringLiteral("NoteBoxDlg"), QStringLiteral("note-box.png"));

    // Opening it asks the service for the note and shows title and body.
    QVERIFY(OpenTopRow(driver));
    const QByteArray asked = QStringLiteral("GET /v3/note/%1").arg(note).toUtf8();
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(asked); }, 10000));
    QVERIFY(E2eWaitFor([&] {
        return driver.Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")).toString() == kNoteBoxTitle &&
               driver.Find(QStringLiteral("NoteWidget/contentsBrowser_")).value(QStringLiteral("text")).toString().contains(kNoteBoxBody);
    }));
    // The file's row under the body names it.
    QVERIFY2(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NoteWidget/fileListWidget_")) &&
                                     FileRowNames(driver).contains(kNoteBoxFile); }),
             qPrintable(FileRowNames(driver).join(QLatin1Char(','))));
    NOTEBOX_SHOT(driver, QStringLiteral("NoteWidget"), QStringLiteral("note-viewer.png"));

    // Mina opens the note from her Sent box: Aiko has read it.
    QVERIFY(OpenTopRow(*mina));
    QVERIFY2(E2eWaitFor([&] {
                 return mina->Find(QStringLiteral("NoteWidget/title_")).value(QStringLiteral("text")).toString() == kNoteBoxTitle &&
                        mina->Find(QStringLiteral("readWidget_")).value(QStringLiteral("text")).toString() == QStringLiteral("1 read");
             }),
             qPrintable(mina->Find(QStringLiteral("readWidget_")).value(QStringLiteral("text")).toString()));
    NOTEBOX_SHOT(*mina, QStringLiteral("NoteWidget"), QStringLiteral("note-sent-read.png"));

    // She turns to her Inbox and leaves the box open.
    QVERIFY(mina->Click(QStringLiteral("inboxButton_")));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = TopRow(*mina);
        return row.value(QStringLiteral("ok")).toBool() && row.value(QStringLiteral("text")).toString() != kNoteBoxTitle;
    }));
    const QString inboxTop = TopRow(*mina).value(QStringLiteral("text")).toString();

    // Reply: the composer holds "Re: <title>" and Mina; the answer goes out with the note as parent.
    QVERIFY(driver.Click(QStringLiteral("NoteWidget/replyButton_")));
    QVERIFY(E2eWaitFor([&] { return driver.Visible(QStringLiteral("NewNoteWidget")); }));
    QVERIFY(E2eWaitFor([&] {
        return driver.Find(QStringLiteral("titleEdit_")).value(QStringLiteral("text")).toString() == QStringLiteral("Re: ") + kNoteBoxTitle &&
               driver.Find(QStringLiteral("recipientsEdit_")).value(QStringLiteral("text")).toString() == QStringLiteral("Mina Park");
    }));
    driver.Type(QStringLiteral("inputEdit_"), QStringLiteral("Friday works for me."));
    NOTEBOX_SHOT(driver, QStringLiteral("NewNoteWidget"), QStringLiteral("note-reply.png"));
    QVERIFY(driver.Click(QStringLiteral("sendButton_")));
    const QByteArray replied = QStringLiteral("POST /v3/note/1/1?parent=%1").arg(note).toUtf8();
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(replied); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("NewNoteWidget")); }, 10000));
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray().isEmpty());

    // The reply comes to the top of Mina's open Inbox, unread, with the rows below kept.
    QJsonObject reply;
    QVERIFY2(E2eWaitFor([&] {
                 reply = TopRow(*mina);
                 return reply.value(QStringLiteral("text")).toString() == QStringLiteral("Re: ") + kNoteBoxTitle;
             }, 20000),
             qPrintable(reply.value(QStringLiteral("text")).toString() + QLatin1Char('\n') + RequestsFrom(replied)));
    const QJsonObject roles = reply.value(QStringLiteral("roles")).toObject();
    QCOMPARE(roles.value(QStringLiteral("sender")).toDouble(), double(kNoteBoxAiko));
    QVERIFY(roles.value(QStringLiteral("unread")).toBool());
    QCOMPARE(mina->Send({{QStringLiteral("cmd"), QStringLiteral("row")},
                         {QStringLiteral("name"), QStringLiteral("noteListWidget_")},
                         {QStringLiteral("row"), 1},
                         {QStringLiteral("column"), 1}})
                 .value(QStringLiteral("text"))
                 .toString(),
             inboxTop);

    // Aiko deletes the note from her viewer, answering the question with Yes: the service records the
    // deletion, the viewer closes and the note leaves her open Inbox.
    QVERIFY(driver.Send({{QStringLiteral("cmd"), QStringLiteral("boxAnswer")}, {QStringLiteral("button"), QStringLiteral("yes")}})
                .value(QStringLiteral("ok"))
                .toBool());
    QVERIFY(driver.Click(QStringLiteral("NoteWidget/deleteButton_")));
    const QByteArray deleted = QStringLiteral("DELETE /v3/note/%1 ").arg(note).toUtf8();
    QVERIFY(world_.Service().WaitForOutput([&](const QByteArray& line) { return line.contains(deleted); }, 10000));
    QVERIFY(E2eWaitFor([&] { return !driver.Visible(QStringLiteral("NoteWidget")); }, 10000));
    QVERIFY(E2eWaitFor([&] {
        const QJsonObject row = TopRow(driver);
        return row.value(QStringLiteral("ok")).toBool() &&
               row.value(QStringLiteral("roles")).toObject().value(QStringLiteral("note")).toVariant().toULongLong() != note;
    }));
    const QJsonArray boxes = driver.Send({{QStringLiteral("cmd"), QStringLiteral("msgboxes")}}).value(QStringLiteral("boxes")).toArray();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).toObject().value(QStringLiteral("text")).toString(), QStringLiteral("Delete this note?"));
    NOTEBOX_SHOT(driver, QStringLiteral("NoteBoxDlg"), QStringLiteral("note-deleted.png"));
}

void TestE2eNoteBox::cleanupTestCase()
{
    world_.Stop();
}

QTEST_GUILESS_MAIN(TestE2eNoteBox)
#include "tst_e2e_notebox.moc"
