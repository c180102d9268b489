// The exports of chat rooms, posts and notes against the local service: the requests they send and
// their pacing, the files they leave (read back with libxml2 and a strict UTF-8 decoder), their
// names, their failures and the window's life.

#include "backup/BackupFeedDlg.h"
#include "backup/BackupFile.h"
#include "backup/BackupNoteDlg.h"
#include "backup/BackupRoomDlg.h"
#include "org/OrgSession.h"
#include "tests/backup/BackupFixture.h"
#include "tests/backup/ExportReaders.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/SignedInSession.h"
#include "tests/support/WatchedFolder.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>

#include <ctime>

using namespace BackupFixture;

// Qt Test runs each private slot below as a test function, in declaration order. Each slot ending
// in "_data" supplies rows, and the slot of the same name without the suffix runs once per row.
// The members hold the state the tests share: the local service, the signed-in session, the
// recorded shell calls and the folder for the current test.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first test and cleanupTestCase once after the
    // last. It calls init before each test function and cleanup after each one, once per data row
    // where there are rows.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // File-name tests call BackupFile directly, with no dialog and no service request involved.
    void fileNamesStayInsideTheFolder_data();
    void fileNamesStayInsideTheFolder();
    void fileNamesAreCreatedExclusively();

    // Room tests serve message pages through ServeRooms and check the request targets, the pauses
    // between them and the text file that is written.
    void roomWritesEveryPagePaced();
    void twoRoomsGoIntoATimeStampedSubfolder();
    void oneRoomShowsItsFile();
    void emptyRoomEndsTheExport();
    void closingDuringAPauseKeepsTheLines();
    void roomNamesFromServerDataStayOneComponent();
    void sampleRoomFromTheService();

    // Post tests script the post, its markup and its cut replies on the Edge role, then read the
    // HTML file back with libxml2.
    void plainPostIsOneRequest();
    void formattedPostWithCutReplies();
    void formattedPostKeepsItsFormatting();
    void formattedPostOpensNoLocalFile_data();
    void formattedPostOpensNoLocalFile();
    void postFailuresLeaveNoFile_data();
    void postFailuresLeaveNoFile();
    void removedFolderIsReported();
    void escapeWhileThePostIsHeldWritesNothing();
    void windowNeverShownSendsNothing();

    // Note tests go through ExportNote, which scripts one note and returns the parsed export.
    void noteRecipients_data();
    void noteRecipients();
    void noteDateLine_data();
    void noteDateLine();
    void noteNameAndSecondExport();
    void noteFailuresLeaveNoFile_data();
    void noteFailuresLeaveNoFile();
    void postAndNoteNamesFromServerData();

private:
    // Showing the dialog is what starts an export: windowNeverShownSendsNothing expects no request
    // from dialogs that are only constructed. With WA_DeleteOnClose set, closing the window
    // deletes the dialog, so tests that close it follow it with a QPointer instead of deleting it
    // themselves.
    template <class Dialog>
    Dialog* Show(Dialog* dialog)
    {
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }
    // Spins the event loop until IsFinished holds, for at most 20000 ms, and returns false on
    // timeout. The export's replies and writes therefore happen on this thread while the loop
    // spins.
    static bool Finished(const BackupBaseDlg* dialog)
    {
        return LocalService::SpinUntil([dialog] { return dialog->IsFinished(); }, 20000);
    }
    // The GET requests recorded for the Edge role whose path matches the regular expression, in
    // the order the service recorded them. Each record carries a receivedMs time, which the pacing
    // checks subtract.
    QVector<LocalService::RecordedRequest> Edge(const QString& pathRegex) const
    {
        return service_.RequestsMatching(Role::Edge, "GET", pathRegex);
    }
    // Turns each recorded target into text through Latin-1, in recorded order. The targets include
    // any query, such as "?all=1", so comparisons must list it.
    QStringList Targets(const QString& pathRegex) const
    {
        QStringList targets;
        for (const auto& request : Edge(pathRegex))
            targets << QString::fromLatin1(request.target);
        return targets;
    }
    void ScriptPost(const QJsonObject& post);
    QJsonObject PlainPost() const;
    QJsonObject FormattedPost() const;
    // Note 5512 from `sender` to `recipients` users (1000 on), written at kStamp.
    QJsonObject Note(quint64 sender, int recipients) const;
    // Returns a default Html, with parsed false, when the export times out or reports an error.
    // Callers that check parsed therefore fail in either case.
    ExportReaders::Html ExportNote(const QJsonObject& note);

    // Restarted for each test by init through ResetService, so the scripts and recorded requests
    // of one test do not reach the next.
    LocalService service_;
    QTranslator english_;
    // OrgSession receives only the raw pointer. cleanupTestCase clears that provider while this
    // object still exists.
    std::unique_ptr<SignedInSession> session_;
    // Filled by the Shell installed in initTestCase, with entries such as "OpenUrl:<url>" and
    // "ShowItem:<path>". init empties it.
    QStringList shellCalls_;
    // A new temporary folder for each test. Replacing it in init removes the previous folder
    // together with its files.
    std::unique_ptr<QTemporaryDir> folder_;
};

// A failed QVERIFY here stops the whole run, since no test can work without English texts, the
// service and the session.
void TestBackup::initTestCase()
{
    QVERIFY(InstallEnglish(english_));
    QVERIFY(StartService(service_));
    session_.reset(new SignedInSession(kMe, {kTeam}));
    // The session object stays owned by session_. Only its address is handed to OrgSession.
    OrgSession::GetInstance()->SetProvider(session_.get());
    // Routes desktop-shell requests into shellCalls_, so the "Open folder" button can be checked
    // without opening anything on the machine.
    DesktopShell::InstallForTest(new Shell(&shellCalls_));
    // Every export reads this fixed clock, so file names, the time-stamped subfolder and the "(1)"
    // suffix of a second export in the same second are all predictable from kStampText.
    BackupBaseDlg::SetClockForTest([] { return QDateTime::fromSecsSinceEpoch(qint64(kStamp)); });
}

void TestBackup::init()
{
    // Clears the scripts and requests left by the previous test before anything new is scripted.
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    // Restores the default organisation. Tests that need a hostile team name, such as "../x", call
    // StoreOrganisation again after this.
    StoreOrganisation();
    // Zero pauses keep most tests fast. Tests that check pacing set their own values after init.
    BackupBaseDlg::SetPausesForTest(0, 0);
    shellCalls_.clear();
    // QTemporaryDir removes its folder when destroyed, so reset also disposes of the previous
    // test's files.
    folder_.reset(new QTemporaryDir);
    QVERIFY(folder_->isValid());
}

// Removes backup dialogs that a test left open, so a running export cannot write or send during
// the next test. QApplication::topLevelWidgets returns a list by value, so deleting windows does
// not disturb the loop.
void TestBackup::cleanup()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only backup dialogs are removed; other top-level widgets are left alone.
        if (qobject_cast<BackupBaseDlg*>(window))
            delete window;
    }
}

// Undoes initTestCase's hooks. The provider is cleared first, so OrgSession holds no pointer to
// the session once the test object is destroyed.
void TestBackup::cleanupTestCase()
{
    OrgSession::GetInstance()->SetProvider(nullptr);
    DesktopShell::InstallForTest(nullptr);
    BackupBaseDlg::SetClockForTest({});
    // Hands -1 to both pauses. What that value means is decided inside BackupBaseDlg.
    BackupBaseDlg::SetPausesForTest(-1, -1);
    service_.Stop();
}

// ---- names ----

void TestBackup::fileNamesStayInsideTheFolder_data()
{
    // Each row is a raw name part that goes into CreateExclusive unchanged.
    QTest::addColumn<QString>("base");
    QTest::newRow("parent folder") << QStringLiteral("../x");
    QTest::newRow("dot dot alone") << QStringLiteral("..");
    QTest::newRow("reserved characters") << QStringLiteral("a\\b/c:d*e?f\"g<h>i|j");
    // QChar(0) is appended separately so that the string really holds a NUL character in the
    // middle.
    QTest::newRow("control characters") << QStringLiteral("a\nb\tc") + QChar(0) + QStringLiteral("d");
    // 300 one-byte characters already exceed the 255-byte limit before the suffix and extension
    // are added.
    QTest::newRow("300 characters") << QString(300, QLatin1Char('n'));
    // 300 characters of three UTF-8 bytes each make 900 bytes, so the cut must land on a character
    // boundary.
    QTest::newRow("300 three-byte characters") << QString(300, QChar(0xD55C));
    // Each character outside the Basic Multilingual Plane is a surrogate pair in QString, so 120
    // repeats give 240 QChars and 480 UTF-8 bytes. A cut that splits a pair would leave half a
    // character.
    QTest::newRow("surrogate pairs at the cut") << QStringLiteral("\U0001F600").repeated(120);
}

// Whatever the server names things, the file is one component directly inside the chosen folder,
// at most 255 bytes, its extension and "(n)" kept; the name lists back from the folder.
void TestBackup::fileNamesStayInsideTheFolder()
{
    QFETCH(QString, base);
    // Two passes with the same parts: the first creates the plain name and the second finds it
    // taken and adds "(1)".
    for (int n = 0; n < 2; ++n) {
        QFile file;
        // The parts are the outside name, a suffix that is kept whole, and the extension without
        // its dot.
        QVERIFY(BackupFile::CreateExclusive(folder_->path(), {base, QStringLiteral("_#812_%1").arg(kStampText), QStringLiteral("txt")},
                                            &file));
        file.close();
        const QFileInfo info(file.fileName());
        // Comparing absolute paths catches a ".." or a separator that would move the file out of
        // the folder or into a subfolder.
        QCOMPARE(info.absolutePath(), QDir(folder_->path()).absolutePath());
        // The limit counts UTF-8 bytes, not QChars. For the three-byte row, 85 characters make 255
        // bytes.
        QVERIFY2(info.fileName().toUtf8().size() <= 255, qPrintable(info.fileName()));
        // The number and the time stamp stay whole; only the name from outside is cut.
        QVERIFY(info.fileName().endsWith(QStringLiteral("_#812_%1%2").arg(kStampText, n == 0 ? QStringLiteral(".txt")
                                                                                          : QStringLiteral("(1).txt"))));
        QVERIFY(!info.fileName().contains(QLatin1Char('/')));
        // A character below 0x20 (the newline, the tab or the NUL of the control-character row)
        // must not survive into the name.
        for (const QChar c : info.fileName())
            QVERIFY(c.unicode() >= 0x20);
    }
    // Both passes left a file, so neither creation replaced the other.
    QCOMPARE(FilesIn(folder_->path()).size(), 2);
}

// A name that exists is never written over: the next "(n)" is made, and the first file keeps its bytes.
void TestBackup::fileNamesAreCreatedExclusively()
{
    // The test writes the first file itself, with bytes the export must not touch.
    QFile first(QDir(folder_->path()).filePath(QStringLiteral("x.html")));
    QVERIFY(first.open(QIODevice::WriteOnly));
    first.write("mine");
    first.close();
    // An empty middle part gives "x" plus the extension. The return value is the path actually
    // written.
    const QString written = BackupFile::WriteNewFile(folder_->path(), {QStringLiteral("x"), QString(), QStringLiteral("html")}, "new");
    QCOMPARE(QFileInfo(written).fileName(), QStringLiteral("x(1).html"));
    QCOMPARE(ExportReaders::ReadBytes(first.fileName()), QByteArray("mine"));
    QCOMPARE(ExportReaders::ReadBytes(written), QByteArray("new"));
    // A folder that does not exist gives an empty path rather than a file somewhere else.
    QVERIFY(BackupFile::WriteNewFile(folder_->path() + QStringLiteral("/missing"), {QStringLiteral("x"), QString(), QStringLiteral("html")},
                                     "new").isEmpty());
    // No temporary file stays behind.
    QCOMPARE(FilesIn(folder_->path()), QStringList({QStringLiteral("x(1).html"), QStringLiteral("x.html")}));
}

// ---- rooms ----

void TestBackup::roomWritesEveryPagePaced()
{
    // The second value is the pause that the page requests checked at the loop below must keep,
    // here 1000 ms.
    BackupBaseDlg::SetPausesForTest(0, 1000);
    ServeRooms(service_, {{812, SampleMessages(250)}});
    // With a single room, the file goes directly into the chosen folder;
    // twoRoomsGoIntoATimeStampedSubfolder shows the case of several rooms.
    auto* dialog = Show(new BackupRoomDlg({Room(812, QStringLiteral("Project"), {102, 103})}, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    QCOMPARE(dialog->GetRoomsDone(), quint64(1));
    QCOMPARE(dialog->GetRoomsTotal(), quint64(1));
    QCOMPARE(dialog->GetStatusText(), QStringLiteral("Backup completed. [1/1]"));
    // The bar reaches its maximum when the export is done, whatever that maximum is.
    QCOMPARE(ProgressBar(dialog)->value(), ProgressBar(dialog)->maximum());

    // One count request, then pages of 100 at offsets 0, 100 and 200, then a request at offset 250
    // after the last of the 250 messages. That makes four page requests for 250 messages.
    QCOMPARE(Targets(QStringLiteral("/v3/messages/.*")),
             QStringList({QStringLiteral("/v3/messages/count/812/0"), QStringLiteral("/v3/messages/812/100/2/0?all=1"),
                          QStringLiteral("/v3/messages/812/100/2/100?all=1"),
                          QStringLiteral("/v3/messages/812/100/2/200?all=1"),
                          QStringLiteral("/v3/messages/812/100/2/250?all=1")}));
    // The pattern skips the count request, whose path has "count/" before the room number, so only
    // page requests are timed.
    const auto pages = Edge(QStringLiteral("/v3/messages/812/.*"));
    // Each page must arrive at least 1000 ms after the one before it. A failure prints the
    // measured gap.
    for (int i = 1; i < pages.size(); ++i)
        QVERIFY2(pages.at(i).receivedMs - pages.at(i - 1).receivedMs >= 1000,
                 qPrintable(QString::number(pages.at(i).receivedMs - pages.at(i - 1).receivedMs)));

    // The name is built as "[Conversations] ", the team, "_", the room name, "_#", the room
    // number, "_" and the stamp, then ".txt".
    const QString name = QStringLiteral("[Conversations] Sales_Project_#812_%1.txt").arg(kStampText);
    QCOMPARE(FilesIn(folder_->path()), QStringList{name});
    QStringList lines;
    // Starting at true makes the check below prove that ReadTextLines actually set the flag.
    bool bom = true;
    QVERIFY(ExportReaders::ReadTextLines(QDir(folder_->path()).filePath(name), &lines, &bom));
    QVERIFY(!bom);
    // Three header lines (room number, members and a blank line) and then exactly one line per
    // message, 253 in all.
    QCOMPARE(lines.size(), 3 + 250);
    QCOMPARE(lines.at(0), QStringLiteral("Room number : #812"));
    // The signed-in user is listed first, then the room's members 102 and 103 in the order the
    // Room was built with.
    QCOMPARE(lines.at(1), QStringLiteral("Chat members : Mina Park, Sales Lead, Kim"));
    QCOMPARE(lines.at(2), QString());
    QCOMPARE(lines.at(3), QStringLiteral("[Sales Lead] [2024-03-05 PM 2:07] hello"));
    QCOMPARE(lines.at(4), QStringLiteral("[Kim] [2024-03-05 PM 2:07] cut short..."));
    QCOMPARE(lines.at(5), QStringLiteral("[Kim] [2024-03-05 PM 2:07] type seven"));
    QCOMPARE(lines.at(6), QStringLiteral("[A] [2024-03-05 PM 2:07] File (r.pdf) (1.50KB)"));
    // The invitation line names 500 invitees and counts the remaining one as "1 others", so the
    // sample carries 501 invitees.
    QStringList invited;
    for (int i = 0; i < 500; ++i)
        invited << QStringLiteral("U%1Mr / Ms").arg(1000 + i);
    QCOMPARE(lines.at(7), QStringLiteral("Sales LeadMr / Ms has invited %1 and 1 others.").arg(invited.join(QStringLiteral(", "))));
    QCOMPARE(lines.at(8), QStringLiteral("KimMr / Ms left."));
    QCOMPARE(lines.at(9), QStringLiteral("[Sales Lead] [2024-03-05 PM 2:07] This message has been deleted."));
    QCOMPARE(lines.at(10), QStringLiteral("[Sales Lead] [2024-03-05 PM 2:07] #9 next"));
    // The last line is message 250, so no message was dropped or repeated across the page
    // boundaries.
    QCOMPARE(lines.last(), QStringLiteral("[Sales Lead] [2024-03-05 PM 2:07] Message 250"));
}

void TestBackup::twoRoomsGoIntoATimeStampedSubfolder()
{
    // Two rooms with 3 and 2 messages. Their files are checked by name only.
    ServeRooms(service_, {{812, SampleMessages(3)}, {813, SampleMessages(2)}});
    // Room 813 has an empty name, and the expected file name uses its one member's name in place
    // of the room name.
    auto* dialog = Show(new BackupRoomDlg({Room(812, QStringLiteral("Project"), {102}), Room(813, QString(), {103})},
                                          folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    QCOMPARE(dialog->GetRoomsDone(), quint64(2));
    // With more than one room, the files go into a subfolder named by the time stamp, and nothing
    // is put beside it in the chosen folder.
    const QString subfolder = QDir(folder_->path()).filePath(kStampText);
    QCOMPARE(FilesIn(folder_->path()), QStringList());
    QCOMPARE(FilesIn(subfolder),
             QStringList({QStringLiteral("[Conversations] Sales_Kim_#813_%1.txt").arg(kStampText),
                          QStringLiteral("[Conversations] Sales_Project_#812_%1.txt").arg(kStampText)}));
    // Clicking "Open folder" closes the dialog, which WA_DeleteOnClose then deletes. The QPointer
    // turns null instead of dangling.
    QPointer<BackupRoomDlg> guard(dialog);
    QTest::mouseClick(Part<QSkinButton>(dialog, "openButton_"), Qt::LeftButton);
    // For several rooms the button opens the subfolder as a file URL, not a single file.
    QCOMPARE(shellCalls_, QStringList{QStringLiteral("OpenUrl:") + QUrl::fromLocalFile(subfolder).toString()});
    QTRY_VERIFY(!guard);
}

void TestBackup::oneRoomShowsItsFile()
{
    // A room whose member list is empty.
    ServeRooms(service_, {{812, SampleMessages(3)}});
    auto* dialog = Show(new BackupRoomDlg({Room(812, QStringLiteral("Project"), {})}, folder_->path()));
    QVERIFY(Finished(dialog));
    const QString path = QDir(folder_->path()).filePath(QStringLiteral("[Conversations] Sales_Project_#812_%1.txt").arg(kStampText));
    QStringList lines;
    QVERIFY(ExportReaders::ReadTextLines(path, &lines));
    // With no other member the participants are the signed-in user alone, with no separator after.
    QCOMPARE(lines.at(1), QStringLiteral("Chat members : Mina Park"));
    QTest::mouseClick(Part<QSkinButton>(dialog, "openButton_"), Qt::LeftButton);
    // For one room the button asks the shell to show that file rather than to open the folder.
    QCOMPARE(shellCalls_, QStringList{QStringLiteral("ShowItem:") + path});
}

// The second of three rooms has no messages: the first file is complete, the second exists and is
// empty, the third room is never asked for.
void TestBackup::emptyRoomEndsTheExport()
{
    // Room 813 is served with no messages at all.
    ServeRooms(service_, {{812, SampleMessages(3)}, {813, {}}, {814, SampleMessages(3)}});
    auto* dialog = Show(new BackupRoomDlg(
        {Room(812, QStringLiteral("One"), {102}), Room(813, QStringLiteral("Two"), {102}), Room(814, QStringLiteral("Three"), {102})},
        folder_->path()));
    QVERIFY(Finished(dialog));
    // The empty room stops the whole export and reports this error instead of moving on to the
    // third room.
    QCOMPARE(dialog->GetErrorMessage(), QStringLiteral("No conversation history."));
    // Two rooms count as done, the empty one included. The status line shows the same "[2/3]".
    QCOMPARE(dialog->GetRoomsDone(), quint64(2));
    QCOMPARE(dialog->GetRoomsTotal(), quint64(3));
    QCOMPARE(dialog->GetStatusText(), QStringLiteral("No conversation history. [2/3]"));
    // Three rooms were requested, so the files go into the time-stamped subfolder even though only
    // two are written.
    const QString subfolder = QDir(folder_->path()).filePath(kStampText);
    const QStringList files = FilesIn(subfolder);
    QCOMPARE(files.size(), 2);
    QStringList lines;
    QVERIFY(ExportReaders::ReadTextLines(QDir(subfolder).filePath(QStringLiteral("[Conversations] Sales_One_#812_%1.txt").arg(kStampText)), &lines));
    QCOMPARE(lines.size(), 3 + 3);
    // The empty room's file exists with zero bytes: it was created before the lack of messages was
    // known.
    QCOMPARE(QFileInfo(QDir(subfolder).filePath(QStringLiteral("[Conversations] Sales_Two_#813_%1.txt").arg(kStampText))).size(), 0);
    // Lets late requests arrive before checking that none were sent.
    QVERIFY(WaitForRequestsBack());
    // The optional "count/" group makes the pattern match both the count request and any page
    // request for room 814.
    QVERIFY(Edge(QStringLiteral("/v3/messages/(count/)?814.*")).isEmpty());
}

void TestBackup::closingDuringAPauseKeepsTheLines()
{
    // A pause that outlasts the test: the close certainly comes inside it.
    BackupBaseDlg::SetPausesForTest(0, 3600 * 1000);
    ServeRooms(service_, {{812, SampleMessages(250)}});
    QPointer<BackupRoomDlg> dialog = Show(new BackupRoomDlg({Room(812, QStringLiteral("Project"), {102})}, folder_->path()));
    // Two Edge requests: the count and the first page.
    QVERIFY(service_.WaitForRequests(Role::Edge, 2, 10000));
    QCOMPARE(dialog->GetStatusText(), QStringLiteral("Backup is in progress. [1/1]"));
    const QString path = dialog->GetFilePath();
    QStringList lines;
    // Polls until the first page of 100 messages is on disk below the three header lines.
    QTRY_VERIFY(ExportReaders::ReadTextLines(path, &lines) && lines.size() == 3 + 100);
    // Closing deletes the dialog because of WA_DeleteOnClose. The QPointer then turns null.
    dialog->close();
    QTRY_VERIFY(!dialog);
    // The close asked for nothing more, and its pause went with the window.
    QVERIFY(WaitForRequestsBack());
    // Only the first page was requested: the pending pause did not fire after the window was gone.
    QCOMPARE(Edge(QStringLiteral("/v3/messages/812/.*")).size(), 1);
    QVERIFY(ExportReaders::ReadTextLines(path, &lines));
    // The lines written before the close are still in the file, with nothing added or removed.
    QCOMPARE(lines.size(), 3 + 100);
}

// Names from the server cannot leave the folder or grow past 255 bytes; a "%3" stays as typed.
void TestBackup::roomNamesFromServerDataStayOneComponent()
{
    // A team name with a parent reference. It becomes ".._x" in the file name, since "/" is
    // replaced.
    StoreOrganisation(QStringLiteral("../x"));
    ServeRooms(service_, {{812, SampleMessages(1)}});
    // The room name carries a "/", a literal "%3", a control character and 300 letters, so the
    // name must be both cleaned and cut.
    const QString roomName = QStringLiteral("a/b%3") + QChar(1) + QString(300, QLatin1Char('n'));
    auto* dialog = Show(new BackupRoomDlg({Room(812, roomName, {102})}, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    const QStringList files = FilesIn(folder_->path());
    QCOMPARE(files.size(), 1);
    QVERIFY(files.first().toUtf8().size() <= 255);
    // Both "/" and the control character came out as "_", and "%3" is still there, so the name was
    // not put through a placeholder substitution after the room name went in.
    QVERIFY2(files.first().startsWith(QStringLiteral("[Conversations] .._x_a_b%3_nnn")), qPrintable(files.first()));
    // The cut removes letters from the room name only. The number, stamp and extension stay whole.
    QVERIFY(files.first().endsWith(QStringLiteral("n_#812_%1.txt").arg(kStampText)));
    // Only one entry exists in the folder, with no directory made from the "/" in the team or room
    // name.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

// The sample room "Release crew" (510) as the service keeps it, exported by one of its members: 31
// messages, the invitation naming the invited member and the departure line.
void TestBackup::sampleRoomFromTheService()
{
    // Exports as user 106, a member of the sample room.
    SignIn(service_, 106);
    QVector<user_info> users;
    // Users 105 to 109, all in department 11 of team 1, named "S" followed by their number.
    for (quint64 user = 105; user <= 109; ++user)
        users << User(1, user, QStringLiteral("S%1").arg(user), 11);
    StoreTeam(1, QStringLiteral("Vrel Works"), {Department(1, 11, QStringLiteral("Engineering"), 0)}, users);
    // The last argument places the room in team 1, whose name appears in the file name. Nothing is
    // scripted for room 510, so its messages come from the service's own sample data.
    auto* dialog = Show(new BackupRoomDlg({Room(510, QStringLiteral("Release crew"), {105, 107, 108, 109}, 1)}, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    QStringList lines;
    QVERIFY(ExportReaders::ReadTextLines(dialog->GetFilePath(), &lines));
    QCOMPARE(QFileInfo(dialog->GetFilePath()).fileName(),
             QStringLiteral("[Conversations] Vrel Works_Release crew_#510_%1.txt").arg(kStampText));
    QCOMPARE(lines.at(0), QStringLiteral("Room number : #510"));
    QCOMPARE(lines.size(), 3 + 31);
    // With one invitee the line takes the short form "invited X.", not the "has invited ... and N
    // others." form.
    QVERIFY(lines.contains(QStringLiteral("S106Mr / Ms invited S109Mr / Ms.")));
    QVERIFY(lines.contains(QStringLiteral("S109Mr / Ms left.")));
    QCOMPARE(Targets(QStringLiteral("/v3/messages/.*")).first(), QStringLiteral("/v3/messages/count/510/0"));
}

// ---- posts ----

QJsonObject TestBackup::PlainPost() const
{
    // Type 1 is a post whose content alone is exported: plainPostIsOneRequest expects no markup or
    // reply request for it. The content mixes a web link, a file URL, a "@{103,...}" mention and
    // tag-like text that must stay text.
    return QJsonObject{{QStringLiteral("type"), 1},
                       {QStringLiteral("user"), 102},
                       {QStringLiteral("team"), qint64(kTeam)},
                       {QStringLiteral("feedgroup"), 70},
                       {QStringLiteral("groupname"), QStringLiteral("Group A")},
                       {QStringLiteral("created"), qint64(kStamp)},
                       {QStringLiteral("content"), QStringLiteral("see https://example.com/a and file:///etc/passwd, @{103,Kim} <b>x</b>")},
                       {QStringLiteral("tagusers"), QStringLiteral("103")},
                       {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("p1")},
                                                                       {QStringLiteral("name"), QStringLiteral("plan.pdf")},
                                                                       {QStringLiteral("size"), 2048},
                                                                       {QStringLiteral("owner"), 102}}}},
                       {QStringLiteral("replies"), QJsonArray()}};
}

// A reply whose parent equals its own number stands alone; otherwise it answers that parent. The
// default len is the content's length, while a larger len marks the reply as cut (501, 503 and 505
// in FormattedPost), and those are the replies the export fetches in full.
QJsonObject Reply(quint64 reply, quint64 parent, quint64 user, const QString& content, int len = -1)
{
    return QJsonObject{{QStringLiteral("reply"), qint64(reply)},
                       {QStringLiteral("parent"), qint64(parent)},
                       {QStringLiteral("user"), qint64(user)},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("len"), len < 0 ? content.size() : len},
                       {QStringLiteral("created"), qint64(kStamp)}};
}

// Export order 501 (1), 502 (2), 503 and 504 answering 502 (2-1, 2-2), 505 (3), 506 by a removed
// author (4), 507 with a removed file (5); the server lists them the other way round. 501, 503
// and 505 are cut.
QJsonObject TestBackup::FormattedPost() const
{
    // Type 2 makes the export also fetch /v3/feed/markup/77 and the full text of each cut reply.
    QJsonObject post = PlainPost();
    post.insert(QStringLiteral("type"), 2);
    post.insert(QStringLiteral("content"), QStringLiteral("short"));
    // Of the two files, the one without an owner is expected as "(Deleted file)" and the one with
    // owner 104 is expected not to appear at all.
    QJsonObject withFile = Reply(507, 507, 104, QStringLiteral("see attached"));
    withFile.insert(QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("r1")},
                                                                    {QStringLiteral("name"), QStringLiteral("gone.txt")},
                                                                    {QStringLiteral("size"), 10}},
                                                        QJsonObject{{QStringLiteral("id"), QStringLiteral("r2")},
                                                                    {QStringLiteral("name"), QStringLiteral("second.txt")},
                                                                    {QStringLiteral("size"), 10},
                                                                    {QStringLiteral("owner"), 104}}});
    // The server's order is the reverse of the export order. The export sorts them back, answers
    // placed under their parent.
    QJsonArray replies{withFile,
                       Reply(506, 506, 0, QStringLiteral("removed")),
                       Reply(505, 505, 103, QStringLiteral("three"), 40),
                       Reply(504, 502, 102, QStringLiteral("answer two")),
                       Reply(503, 502, 103, QStringLiteral("answer one"), 40),
                       Reply(502, 502, 102, QStringLiteral("second www.example.org")),
                       Reply(501, 501, 103, QStringLiteral("first"), 40)};
    post.insert(QStringLiteral("replies"), replies);
    return post;
}

void TestBackup::ScriptPost(const QJsonObject& post)
{
    // Every post test serves post 77 on this path. The request goes out without a query.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/77"), Response::Json(post));
}

void TestBackup::plainPostIsOneRequest()
{
    // Only the post itself is scripted.
    ScriptPost(PlainPost());
    auto* dialog = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    // One request in all: a plain post needs no markup and has no replies.
    QCOMPARE(Targets(QStringLiteral(".*")), QStringList{QStringLiteral("/v3/feed/77")});
    QCOMPARE(ProgressBar(dialog)->minimum(), 0);
    // The range is 0 to 1, one step for the single request.
    QCOMPARE(ProgressBar(dialog)->maximum(), 1);
    QCOMPARE(ProgressBar(dialog)->value(), 1);
    const QString name = QStringLiteral("[Feed] Sales_Group A_#77_%1.html").arg(kStampText);
    QCOMPARE(FilesIn(folder_->path()), QStringList{name});
    const ExportReaders::Html html = ExportReaders::ReadHtml(ExportReaders::ReadBytes(QDir(folder_->path()).filePath(name)));
    QVERIFY(html.parsed);
    // The mention becomes the bare name, while "<b>x</b>" stays visible as text, as the check for
    // no "b" element below confirms.
    QVERIFY2(html.paragraphs.contains(QStringLiteral("see https://example.com/a and file:///etc/passwd, Kim <b>x</b>")),
             qPrintable(html.text));
    QStringList hrefs;
    for (const auto& link : html.Named(QStringLiteral("a")))
        hrefs << link.attributes.value(QStringLiteral("href"));
    // Only the https address became a link. The file URL stays plain text.
    QCOMPARE(hrefs, QStringList{QStringLiteral("https://example.com/a")});
    // 2048 bytes shown as 2048 / 1024 = 2.00 with two decimals and the unit "KB".
    QVERIFY(html.paragraphs.contains(QStringLiteral("plan.pdf (2.00KB)")));
    QVERIFY(html.Named(QStringLiteral("b")).isEmpty());

    // A second export in the same second gets "(1)".
    ScriptPost(PlainPost());
    // The clock still reads kStamp, so this second export gets the same name and takes "(1)".
    auto* second = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(second));
    // The expected list is in name order, the "(1)" name sorting first because "(" comes before
    // ".".
    QCOMPARE(FilesIn(folder_->path()), QStringList({QStringLiteral("[Feed] Sales_Group A_#77_%1(1).html").arg(kStampText), name}));
    QTest::mouseClick(Part<QSkinButton>(second, "openButton_"), Qt::LeftButton);
    QCOMPARE(shellCalls_.last(), QStringLiteral("ShowItem:") + second->GetFilePath());
}

// The post's own formatting reaches the file (lists, italics, alignment, a table), still without a
// picture or background address of its markup.
void TestBackup::formattedPostKeepsItsFormatting()
{
    ScriptPost(FormattedPost());
    // The markup mixes allowed formatting with outside addresses in a style, a table background, a
    // cell style and an @import. The check on the raw bytes below expects all of those addresses
    // to be gone.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/markup/77"),
                    Response::Text(QByteArrayLiteral(
                        "<ul><li>first point</li><li>second point</li></ul>"
                        "<p align=\"center\"><i>centred words</i></p>"
                        "<p style=\"text-align:right; background-image:url(https://evil.example/p.png)\">to the right</p>"
                        "<table background=\"https://evil.example/t.png\"><tr>"
                        "<td style=\"background-image:url(https://evil.example/c.png)\">cell</td></tr></table>"
                        "<style>@import url(https://evil.example/s.css);</style>"),
                                   200, "text/html"));
    // Serves full text for the three cut replies; their content is not checked in this test.
    for (const quint64 reply : {501, 503, 505})
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/%1").arg(reply),
                        Response::Json(QJsonObject{{QStringLiteral("content"), QStringLiteral("full")},
                                                   {QStringLiteral("len"), 4},
                                                   {QStringLiteral("user"), 103}}));
    BackupBaseDlg::SetPausesForTest(0, 0);
    auto* dialog = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    const QByteArray bytes = ExportReaders::ReadBytes(dialog->GetFilePath());
    const ExportReaders::Html html = ExportReaders::ReadHtml(bytes);
    QVERIFY(html.parsed);
    // Checks the raw bytes, so an address left in a comment or an attribute the parser drops would
    // still fail the test.
    QVERIFY(!bytes.contains("evil.example"));
    QCOMPARE(html.Named(QStringLiteral("ul")).size(), 1);
    QStringList items;
    for (const auto& item : html.Named(QStringLiteral("li")))
        items << item.text;
    QCOMPARE(items, QStringList({QStringLiteral("first point"), QStringLiteral("second point")}));
    bool italic = false;
    // The italics arrive as a span styled "font-style:italic", not as an "i" element.
    for (const auto& span : html.Named(QStringLiteral("span")))
        italic = italic || (span.text == QStringLiteral("centred words") &&
                            span.attributes.value(QStringLiteral("style")).contains(QStringLiteral("font-style:italic")));
    QVERIFY(italic);
    QStringList aligned;
    // Collects "align:text" for each paragraph that has an align attribute, so both the value and
    // the paragraph it sits on are checked.
    for (const auto& paragraph : html.Named(QStringLiteral("p"))) {
        if (paragraph.attributes.contains(QStringLiteral("align")))
            aligned << paragraph.attributes.value(QStringLiteral("align")) + QLatin1Char(':') + paragraph.text;
    }
    QVERIFY2(aligned.contains(QStringLiteral("center:centred words")), qPrintable(aligned.join(QLatin1Char('|'))));
    QVERIFY2(aligned.contains(QStringLiteral("right:to the right")), qPrintable(aligned.join(QLatin1Char('|'))));
    // The table survives with its single cell, only its background removed.
    QCOMPARE(html.Named(QStringLiteral("td")).size(), 1);
}

// The markup of a post names files of this computer, as a style sheet, an imported one or a
// picture, by file address, by path and relative to the current folder (the one a document
// without an address of its own reads relative names from): the export opens none of them.
// %1 is the watched folder, which is the current folder during the export.
void TestBackup::formattedPostOpensNoLocalFile_data()
{
    // Each row is markup that names a local file. "%1" is replaced by the watched folder's path in
    // the test itself.
    QTest::addColumn<QString>("markup");
    const QString link = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">");
    const QString import = QStringLiteral("<style>@import url(%1);</style>");
    const QString picture = QStringLiteral("<img src=\"%1\" alt=\"logo\">");
    const QString background = QStringLiteral("<table background=\"%1\"><tr><td style=\"background-image:url(%1)\">"
                                              "cell</td></tr></table>");
    // Three ways of addressing the same folder: a file URL, a plain path and a relative name with
    // no folder at all.
    const struct
    {
        const char* where;
        QString address;
    } addresses[] = {{"file address", QStringLiteral("file://%1/")},
                     {"path", QStringLiteral("%1/")},
                     {"relative", QString()}};
    for (const auto& at : addresses) {
        const QString base = at.address;
        // QString::arg puts the base, which still contains "%1", into the template's own "%1".
        // Inserted text is not scanned again, so the result keeps a literal "%1" for the later
        // replace.
        QTest::addRow("style sheet, %s", at.where) << link.arg(base + QStringLiteral("s.css"));
        QTest::addRow("import, %s", at.where) << import.arg(base + QStringLiteral("t.css"));
        QTest::addRow("picture, %s", at.where) << picture.arg(base + QStringLiteral("i.png"));
        // The background template uses "%1" twice, and arg fills both with the same address.
        QTest::addRow("background, %s", at.where) << background.arg(base + QStringLiteral("i.png"));
    }
    // One row that combines a relative style sheet, an import by file URL and a picture by path.
    QTest::newRow("all at once") << link.arg(QStringLiteral("s.css")) + import.arg(QStringLiteral("file://%1/t.css")) +
                                        picture.arg(QStringLiteral("%1/i.png"));
}

void TestBackup::formattedPostOpensNoLocalFile()
{
    QFETCH(QString, markup);
    // WatchedFolder records the files opened inside it, read back through takeOpened.
    WatchedFolder watched;
    QVERIFY(watched.isValid());
    const QString previous = QDir::currentPath();
    // Makes relative names in the markup resolve into the watched folder during the export.
    QVERIFY(QDir::setCurrent(watched.path()));
    // The guard restores the previous current folder on every exit, including the early return of
    // a failed QVERIFY.
    const auto restore = qScopeGuard([&previous] { QDir::setCurrent(previous); });
    QJsonObject post = PlainPost();
    post.insert(QStringLiteral("type"), 2);
    ScriptPost(post);
    // replace rather than arg, so any other "%" sequence in the markup is left as it is.
    const QString body = QStringLiteral("<p>before</p>") + QString(markup).replace(QLatin1String("%1"), watched.path()) +
                         QStringLiteral("<p><b>after</b></p>");
    // Serves the markup with a text/html type, as for a real formatted post.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/markup/77"), Response::Text(body.toUtf8(), 200, "text/html"));
    auto* dialog = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    // No file in the watched folder was opened while the post was exported.
    QCOMPARE(watched.takeOpened(), QStringList());
    const QByteArray bytes = ExportReaders::ReadBytes(dialog->GetFilePath());
    const ExportReaders::Html html = ExportReaders::ReadHtml(bytes);
    QVERIFY(html.parsed);
    // The text before the local reference still reaches the export.
    QVERIFY2(html.text.contains(QStringLiteral("before")), qPrintable(html.text));
    // Neither the names nor what the files say reach the export.
    QVERIFY2(!bytes.contains(QFile::encodeName(watched.path())), bytes.constData());
    // Each file name is checked on the raw bytes, not only on the parsed text.
    for (const char* name : {"s.css", "t.css", "i.png"})
        QVERIFY2(!bytes.contains(name), name);
    // Two more strings that must be absent from the bytes, along with the path and the file names;
    // by the comment above, they stand for what the files say.
    QVERIFY(!bytes.contains("40px"));
    QVERIFY(!bytes.contains("#ff0000"));
}

void TestBackup::formattedPostWithCutReplies()
{
    // The first value is the pause between reply requests, checked at 500 ms below.
    BackupBaseDlg::SetPausesForTest(500, 0);
    ScriptPost(FormattedPost());
    // The markup holds a remote picture, a javascript link, an https link, a file link, a mention,
    // a script and an iframe.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/markup/77"),
                    Response::Text(QByteArrayLiteral(
                        "<p>Hello <b>team</b> <img src=\"https://evil.example/x.png\" alt=\"logo\"> "
                        "<a href=\"javascript:alert(1)\">click</a> <a href=\"https://ok.example/\">ok</a> "
                        "<a href=\"file:///etc/passwd\">local</a> @{103,Kim}<script>alert(2)</script>"
                        "<iframe src=\"https://evil.example/\"></iframe></p>"),
                                   200, "text/html"));
    // Full text for each cut reply. The "<b>x</b>" in it must come out as visible text.
    for (const quint64 reply : {501, 503, 505}) {
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/%1").arg(reply),
                        Response::Json(QJsonObject{{QStringLiteral("content"), QStringLiteral("full %1 <b>x</b>").arg(reply)},
                                                   {QStringLiteral("len"), 14},
                                                   {QStringLiteral("user"), 103}}));
    }
    auto* dialog = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QString());
    // The post, then its markup, then only the three cut replies in export order, each with
    // "?all=1". The uncut replies need no request.
    QCOMPARE(Targets(QStringLiteral(".*")),
             QStringList({QStringLiteral("/v3/feed/77"), QStringLiteral("/v3/feed/markup/77"),
                          QStringLiteral("/v3/feed/reply/501?all=1"), QStringLiteral("/v3/feed/reply/503?all=1"),
                          QStringLiteral("/v3/feed/reply/505?all=1")}));
    const auto replies = Edge(QStringLiteral("/v3/feed/reply/.*"));
    // The reply requests keep at least 500 ms between each other.
    for (int i = 1; i < replies.size(); ++i)
        QVERIFY(replies.at(i).receivedMs - replies.at(i - 1).receivedMs >= 500);
    // Five steps: the post, the markup and three cut replies (1 + 1 + 3).
    QCOMPARE(ProgressBar(dialog)->maximum(), 5);
    QCOMPARE(ProgressBar(dialog)->value(), 5);

    const QByteArray bytes = ExportReaders::ReadBytes(dialog->GetFilePath());
    const ExportReaders::Html html = ExportReaders::ReadHtml(bytes);
    QVERIFY(html.parsed);
    // A span counts only when its whole text equals the given text and its style carries
    // "font-weight:600".
    const auto hasBold = [&html](const QString& text) {
        for (const auto& span : html.Named(QStringLiteral("span"))) {
            if (span.text == text && span.attributes.value(QStringLiteral("style")).contains(QStringLiteral("font-weight:600")))
                return true;
        }
        return false;
    };
    QVERIFY(hasBold(QStringLiteral("Post number : #77")));
    QVERIFY(hasBold(QStringLiteral("Post author : Sales Lead")));
    // The time is kStamp shown in UTC, which main makes the local zone.
    QVERIFY(hasBold(QStringLiteral("Post date : 2024-03-05 14:07:09")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("--------------------Contents--------------------")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("--------------------Comment--------------------")));
    QStringList labels;
    // "Name : " lines and "deleted" lines give the label before the first ".". For example, "2-1.
    // Name : ..." gives "2-1".
    for (const QString& line : html.paragraphs) {
        if (line.contains(QStringLiteral(". Name : ")) || line.contains(QStringLiteral("comment has been deleted")))
            labels << line.section(QLatin1Char('.'), 0, 0);
    }
    // Answers take their parent's number with "-1", "-2"; the removed author's reply keeps its
    // place as 4.
    QCOMPARE(labels, QStringList({"1", "2", "2-1", "2-2", "3", "4", "5"}));
    QVERIFY(html.paragraphs.contains(QStringLiteral("1. Name : Kim 2024-03-05 14:07:09")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("1. Contents : full 501 <b>x</b>")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("2-1. Contents : full 503 <b>x</b>")));
    // An uncut reply keeps the content the post itself carried.
    QVERIFY(html.paragraphs.contains(QStringLiteral("2-2. Contents : answer two")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("4. This comment has been deleted.")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("5. Attach : gone.txt (Deleted file)")));
    // The owned file on reply 507 is not listed.
    QVERIFY(!html.text.contains(QStringLiteral("second.txt")));
    // The markup: text kept, dangerous parts gone.
    QVERIFY2(html.text.contains(QStringLiteral("Hello team logo click ok local Kim")), qPrintable(html.text));
    bool kim = false;
    for (const auto& span : html.Named(QStringLiteral("span"))) {
        const QString style = span.attributes.value(QStringLiteral("style"));
        // A mention is a span styled with a colour and bold weight, not a link.
        kim = kim || (span.text == QStringLiteral("Kim") && style.contains(QStringLiteral("color:#00a8ff")) &&
                      style.contains(QStringLiteral("font-weight:600")));
    }
    QVERIFY(kim);
    QVERIFY(html.Named(QStringLiteral("script")).isEmpty());
    QVERIFY(html.Named(QStringLiteral("iframe")).isEmpty());
    QVERIFY(html.Named(QStringLiteral("img")).isEmpty());
    QStringList hrefs;
    // Checks every element: no "src" attribute, no attribute starting with "on", and links only to
    // http, https or mailto.
    for (const auto& element : html.elements) {
        QVERIFY2(!element.attributes.contains(QStringLiteral("src")), qPrintable(element.name));
        for (auto it = element.attributes.cbegin(); it != element.attributes.cend(); ++it)
            QVERIFY2(!it.key().startsWith(QStringLiteral("on")), qPrintable(it.key()));
        if (element.attributes.contains(QStringLiteral("href"))) {
            const QString href = element.attributes.value(QStringLiteral("href"));
            hrefs << href;
            QVERIFY2(href.startsWith(QStringLiteral("http:")) || href.startsWith(QStringLiteral("https:")) ||
                         href.startsWith(QStringLiteral("mailto:")),
                     qPrintable(href));
        }
    }
    QCOMPARE(hrefs, QStringList({QStringLiteral("https://ok.example/"), QStringLiteral("http://www.example.org")}));
    bool policy = false;
    // The export carries a policy that blocks every source apart from inline styles.
    for (const auto& meta : html.Named(QStringLiteral("meta"))) {
        policy = policy || (meta.attributes.value(QStringLiteral("http-equiv")) == QStringLiteral("Content-Security-Policy") &&
                            meta.attributes.value(QStringLiteral("content")) ==
                                QStringLiteral("default-src 'none'; style-src 'unsafe-inline'"));
    }
    QVERIFY(policy);
}

void TestBackup::postFailuresLeaveNoFile_data()
{
    // The path to fail, the status to answer with (200 meaning an empty body) and the error the
    // dialog must show.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    const QString general = QStringLiteral("An error occurred while communicating with the server.");
    QTest::newRow("post 403") << "/v3/feed/77" << 403 << "You do not have permission.";
    QTest::newRow("post 404") << "/v3/feed/77" << 404 << "The post has been deleted.";
    QTest::newRow("post 500") << "/v3/feed/77" << 500 << general;
    QTest::newRow("markup 403") << "/v3/feed/markup/77" << 403 << "You do not have permission.";
    QTest::newRow("markup 404") << "/v3/feed/markup/77" << 404 << "The post has been deleted.";
    // An empty markup answer counts as a communication error, not as a deleted post.
    QTest::newRow("markup empty") << "/v3/feed/markup/77" << 200 << general;
    // A missing reply gives the general error, unlike a missing post or markup.
    QTest::newRow("last reply 404") << "/v3/feed/reply/505" << 404 << general;
}

void TestBackup::postFailuresLeaveNoFile()
{
    QFETCH(QString, failing);
    QFETCH(int, status);
    QFETCH(QString, expected);
    // The failing answer is scripted before the normal ones. For the failure to take effect on the
    // same path, the service must answer with the earlier script, as the expected errors show.
    if (status == 200)
        service_.Script(Role::Edge, "GET", failing, Response::Text(QByteArray(), 200, "text/html"));
    else
        service_.Script(Role::Edge, "GET", failing, Response::Error(status, "refused"));
    ScriptPost(FormattedPost());
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/markup/77"), Response::Text("<p>body</p>", 200, "text/html"));
    // The pattern covers every reply number, 505 included.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/[0-9]+"),
                    Response::Json(QJsonObject{{QStringLiteral("content"), QStringLiteral("full")}}));
    auto* dialog = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), expected);
    QCOMPARE(FilesIn(folder_->path()), QStringList());
    // After a failure, "Open folder" is enabled and the cancel button reads "Close".
    QVERIFY(Part<QSkinButton>(dialog, "openButton_")->isEnabled());
    QCOMPARE(Part<QSkinButton>(dialog, "cancelButton_")->text(), QStringLiteral("Close"));
    // "Open folder" after a failure opens the chosen folder.
    QTest::mouseClick(Part<QSkinButton>(dialog, "openButton_"), Qt::LeftButton);
    // With no file written, the button opens the chosen folder.
    QCOMPARE(shellCalls_, QStringList{QStringLiteral("OpenUrl:") + QUrl::fromLocalFile(folder_->path()).toString()});
}

void TestBackup::removedFolderIsReported()
{
    ScriptPost(PlainPost());
    // A folder of its own, so it can be removed without touching the test's temporary folder.
    const QString chosen = QDir(folder_->path()).filePath(QStringLiteral("chosen"));
    QVERIFY(QDir().mkpath(chosen));
    // The dialog is built while the folder exists. It is removed before Show, since the export
    // only starts on showing.
    auto* dialog = new BackupFeedDlg(77, chosen);
    QVERIFY(QDir(chosen).removeRecursively());
    Show(dialog);
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), QStringLiteral("Could not create file. Please check the download path."));
    // The export does not recreate the removed folder.
    QVERIFY(!QFileInfo::exists(chosen));
    QCOMPARE(FilesIn(folder_->path()), QStringList());
}

void TestBackup::escapeWhileThePostIsHeldWritesNothing()
{
    // A held answer is kept back by the service until ReleaseHeld.
    LocalService::ScriptedAnswer held = Response::Json(PlainPost());
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/77"), held);
    QPointer<BackupFeedDlg> dialog = Show(new BackupFeedDlg(77, folder_->path()));
    // Waits until the post request is held, so Escape comes while the answer is still outstanding.
    QVERIFY(LocalService::SpinUntil([this] { return service_.HeldCount() == 1; }, 10000));
    // Makes the dialog active so that the Escape key reaches it.
    QApplication::setActiveWindow(dialog.data());
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog);
    // Releases the answer after the dialog is gone, so it arrives with no window to write it.
    service_.ReleaseHeld();
    QTRY_COMPARE(service_.HeldCount(), 0);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(FilesIn(folder_->path()), QStringList());
    // Only the post request was sent; nothing followed its late answer.
    QCOMPARE(Edge(QStringLiteral(".*")).size(), 1);
}

void TestBackup::windowNeverShownSendsNothing()
{
    // Owned by unique_ptr because they are never shown and WA_DeleteOnClose is not set. They are
    // destroyed at the end of the test, before cleanup looks for windows.
    std::unique_ptr<BackupFeedDlg> post(new BackupFeedDlg(77, folder_->path()));
    std::unique_ptr<BackupRoomDlg> rooms(new BackupRoomDlg({Room(812, QStringLiteral("P"), {})}, folder_->path()));
    // Nothing reached the Edge role within 200 ms of construction.
    QVERIFY(NothingReached(service_, Role::Edge, 200));
    QVERIFY(!post->IsFinished());
    QVERIFY(!Part<QSkinButton>(post.get(), "openButton_")->isEnabled());
    QCOMPARE(Part<QSkinButton>(post.get(), "cancelButton_")->text(), QStringLiteral("Cancel"));
    QCOMPARE(Part<QSkinButton>(post.get(), "openButton_")->text(), QStringLiteral("Open folder"));
    QVERIFY(post->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(post->windowTitle(), QStringLiteral("Back up post"));
    QCOMPARE(rooms->windowTitle(), QStringLiteral("Back up chat rooms"));
    // Showing twice starts once.
    ServeRooms(service_, {{812, SampleMessages(1)}});
    // Hiding and showing again must not start a second export.
    rooms->show();
    rooms->hide();
    rooms->show();
    QVERIFY(Finished(rooms.get()));
    // A single count request across both shows.
    QCOMPARE(Edge(QStringLiteral("/v3/messages/count/.*")).size(), 1);
}

// ---- notes ----

QJsonObject TestBackup::Note(quint64 sender, int recipients) const
{
    // Recipients are users 1000 onwards, each with a readtime of 0.
    QJsonArray to;
    for (int i = 0; i < recipients; ++i)
        to.append(QJsonObject{{QStringLiteral("user"), 1000 + i}, {QStringLiteral("readtime"), 0}});
    // The note is written one hour before kStamp (3600 s), so a date shown from it reads 13:07:09
    // against 14:07:09 for kStamp.
    return QJsonObject{{QStringLiteral("team"), qint64(kTeam)},
                       {QStringLiteral("user"), qint64(sender)},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("type"), 1},
                       {QStringLiteral("title"), QStringLiteral("Weekly plan")},
                       {QStringLiteral("content"), QStringLiteral("read www.example.org, @{103,Kim} and @{102,Sales Lead}")},
                       {QStringLiteral("tagusers"), QStringLiteral("103")},
                       {QStringLiteral("created"), qint64(kStamp - 3600)},
                       {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("n1")},
                                                                       {QStringLiteral("name"), QStringLiteral("old.txt")},
                                                                       {QStringLiteral("size"), 5}}}}};
}

ExportReaders::Html TestBackup::ExportNote(const QJsonObject& note)
{
    // Every note test serves note 5512 on this path.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/5512"), Response::Json(note));
    auto* dialog = Show(new BackupNoteDlg(5512, folder_->path()));
    // A timeout or an error message gives the empty Html.
    if (!Finished(dialog) || !dialog->GetErrorMessage().isEmpty())
        return ExportReaders::Html();
    return ExportReaders::ReadHtml(ExportReaders::ReadBytes(dialog->GetFilePath()));
}

void TestBackup::noteRecipients_data()
{
    QTest::addColumn<int>("recipients");
    QTest::addColumn<QString>("tail");
    // At most 100 names are listed. The rest are counted: 101 gives "1 other people", 250 gives
    // 250 - 100 = 150.
    QTest::newRow("100") << 100 << QStringLiteral("U1099");
    QTest::newRow("101") << 101 << QStringLiteral("U1099 1 other people");
    QTest::newRow("250") << 250 << QStringLiteral("U1099 150 other people");
}

void TestBackup::noteRecipients()
{
    QFETCH(int, recipients);
    QFETCH(QString, tail);
    const ExportReaders::Html html = ExportNote(Note(102, recipients));
    QVERIFY(html.parsed);
    QStringList names;
    // Builds U1000 to U1098, 99 names, and the row's tail starts with the hundredth, U1099.
    for (int i = 0; i < 99; ++i)
        names << QStringLiteral("U%1").arg(1000 + i);
    names << tail;
    QVERIFY(html.paragraphs.contains(QStringLiteral("Recipients : ") + names.join(QStringLiteral(", "))));
    QVERIFY(html.paragraphs.contains(QStringLiteral("Number : #5512")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("Sender : Sales Lead")));
    // Both mentions become bare names in the paragraph.
    QVERIFY(html.paragraphs.contains(QStringLiteral("read www.example.org, Kim and Sales Lead")));
    QVERIFY(html.paragraphs.contains(QStringLiteral("old.txt (Deleted file)")));
    QString kimStyle;
    QString leadStyle;
    for (const auto& span : html.Named(QStringLiteral("span"))) {
        if (span.text == QStringLiteral("Kim"))
            kimStyle = span.attributes.value(QStringLiteral("style"));
        if (span.text == QStringLiteral("Sales Lead"))
            leadStyle = span.attributes.value(QStringLiteral("style"));
    }
    // User 103 is in tagusers and takes one colour. User 102 is mentioned but not tagged and takes
    // the grey one.
    QVERIFY2(kimStyle.contains(QStringLiteral("color:#00a8ff")), qPrintable(kimStyle));
    QVERIFY2(leadStyle.contains(QStringLiteral("color:#969696")), qPrintable(leadStyle));
    const auto links = html.Named(QStringLiteral("a"));
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first().attributes.value(QStringLiteral("href")), QStringLiteral("http://www.example.org,"));
}

void TestBackup::noteDateLine_data()
{
    QTest::addColumn<quint64>("sender");
    QTest::addColumn<int>("sendtime");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    // The sender is the signed-in user and sendtime is set, so the status becomes a suffix: 3
    // gives "(Cancel)".
    QTest::newRow("my cancelled reservation") << kMe << int(kStamp) << 3 << "Date : 2024-03-05 14:07:09(Cancel)";
    QTest::newRow("my reservation") << kMe << int(kStamp) << 1 << "Date : 2024-03-05 14:07:09(Reservation)";
    // An unknown status gives an empty pair of brackets.
    QTest::newRow("unknown state") << kMe << int(kStamp) << 9 << "Date : 2024-03-05 14:07:09()";
    // For another sender's note, the status adds no suffix.
    QTest::newRow("someone else's reservation") << quint64(102) << int(kStamp) << 3 << "Date : 2024-03-05 14:07:09";
    // With sendtime 0 the date comes from "created", one hour before kStamp, hence 13:07:09.
    QTest::newRow("not reserved") << kMe << 0 << 2 << "Date : 2024-03-05 13:07:09";
}

void TestBackup::noteDateLine()
{
    QFETCH(quint64, sender);
    QFETCH(int, sendtime);
    QFETCH(int, status);
    QFETCH(QString, line);
    QJsonObject note = Note(sender, 1);
    note.insert(QStringLiteral("sendtime"), sendtime);
    note.insert(QStringLiteral("status"), status);
    const ExportReaders::Html html = ExportNote(note);
    QVERIFY(html.parsed);
    QVERIFY2(html.paragraphs.contains(line), qPrintable(html.text));
}

void TestBackup::noteNameAndSecondExport()
{
    QJsonObject note = Note(kMe, 1);
    // "/", ":" and "?" each become "_", and "%3" stays as typed: "a/b:c?%3" gives "a_b_c_%3".
    note.insert(QStringLiteral("title"), QStringLiteral("a/b:c?%3"));
    // The second export in the same second gets "(1)". The list below is in name order.
    QVERIFY(ExportNote(note).parsed);
    QVERIFY(ExportNote(note).parsed);
    QCOMPARE(FilesIn(folder_->path()),
             QStringList({QStringLiteral("[Note] Sales_a_b_c_%3_#5512_%1(1).html").arg(kStampText),
                          QStringLiteral("[Note] Sales_a_b_c_%3_#5512_%1.html").arg(kStampText)}));
    // One note request for each export.
    QCOMPARE(Targets(QStringLiteral(".*")), QStringList({QStringLiteral("/v3/note/5512"), QStringLiteral("/v3/note/5512")}));
}

void TestBackup::noteFailuresLeaveNoFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");
    QTest::newRow("403") << 403 << "You do not have permission.";
    QTest::newRow("404") << 404 << "The post has been deleted.";
    QTest::newRow("500") << 500 << "An error occurred while communicating with the server.";
}

void TestBackup::noteFailuresLeaveNoFile()
{
    QFETCH(int, status);
    QFETCH(QString, expected);
    // Each status answers the only request a note export makes.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/note/5512"), Response::Error(status, "refused"));
    auto* dialog = Show(new BackupNoteDlg(5512, folder_->path()));
    QVERIFY(Finished(dialog));
    QCOMPARE(dialog->GetErrorMessage(), expected);
    // The bar stays at 0: no step completed.
    QCOMPARE(ProgressBar(dialog)->value(), 0);
    QCOMPARE(FilesIn(folder_->path()), QStringList());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Back up note"));
}

// A team "../x", a group "%3" and a title with a control character and 300 characters each give one
// file directly inside the chosen folder, at most 255 bytes, the "%3" as typed.
void TestBackup::postAndNoteNamesFromServerData()
{
    // Team "../x" becomes ".._x" in both names.
    StoreOrganisation(QStringLiteral("../x"));
    QJsonObject post = PlainPost();
    // A group named "%3" must stay literal in the file name.
    post.insert(QStringLiteral("groupname"), QStringLiteral("%3"));
    ScriptPost(post);
    auto* postExport = Show(new BackupFeedDlg(77, folder_->path()));
    QVERIFY(Finished(postExport));
    QCOMPARE(postExport->GetErrorMessage(), QString());
    QCOMPARE(FilesIn(folder_->path()), QStringList{QStringLiteral("[Feed] .._x_%3_#77_%1.html").arg(kStampText)});

    QJsonObject note = Note(kMe, 1);
    // A control character and 300 three-byte characters, 900 bytes, far over the limit.
    note.insert(QStringLiteral("title"), QStringLiteral("t") + QChar(1) + QString(300, QChar(0xD55C)));
    QVERIFY(ExportNote(note).parsed);
    const QStringList files = FilesIn(folder_->path());
    QCOMPARE(files.size(), 2);
    // The post's file begins "[Feed]" and sorts before "[Note]", so the note's file is last.
    const QString name = files.last();
    // The control character after "t" became "_".
    QVERIFY2(name.startsWith(QStringLiteral("[Note] .._x_t_") + QChar(0xD55C)), qPrintable(name));
    // The cut keeps whole characters right before the number, stamp and extension.
    QVERIFY(name.endsWith(QChar(0xD55C) + QStringLiteral("_#5512_%1.html").arg(kStampText)));
    QVERIFY(name.toUtf8().size() <= 255);
    // Three bytes per character leaves at most 2 bytes unused when cutting, so the name lands just
    // under 255, above 240.
    QVERIFY(name.toUtf8().size() > 240);
    // Hidden entries are counted too, so no temporary file stays beside the two exports.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 2);
}

int main(int argc, char** argv)
{
    // Local time is UTC, so the expected texts hold on every machine.
    qputenv("TZ", "UTC");
    tzset();
    QApplication app(argc, argv);
    // qExec runs every slot of the test object and returns the number of failed tests.
    TestBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup.moc"
