// The note composer against the local service over a real socket: team and recipients, the
// checks before a send, the post and its refusals, attachments and their transfers, the
// reservation, formatting, notes made from other notes, and closing.

#include "tests/note/NoteFixture.h"
#include "support/WatchedFolder.h"
#include "tests/support/StillPicker.h"

#include "api/ApiReply.h"
#include "app/CommonUtilFolders.h"
#include "base/Log.h"
#include "events/EdgeLimits.h"
#include "note/NoteBoxStore.h"
#include "note/NoteDraft.h"
#include "org/JoinOtherDlg.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DateTimePickWidget.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"
#include "widgets/TagPicker.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "platform/DesktopShell.h"
#include "storage/MyCloudDlg.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtTest/QtTest>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace NoteFixture;

namespace {
// The time the test clock reports. The reservation tests set it and install FixedNow through
// SetClockForTest, and cleanup removes that clock again.
QDateTime g_now;
QDateTime FixedNow()
{
    return g_now;
}

// Note ids in the recorded JSON may be numbers. Going through QVariant lets them be compared as
// quint64.
quint64 IdOf(const QJsonValue& value)
{
    return value.toVariant().toULongLong();
}

// Note 904 from Aiko (103) to Mina and Jonas, with two files: f-0904 is Aiko's and f-0905 is
// Mina's own. Type 2 gives an HTML body and any other type a plain one.
note_info ReferenceNote(int type = 2)
{
    note_info note;
    note.note = 904;
    note.team = 1;
    note.user = 103;
    note.title = QStringLiteral("Launch checklist");
    note.type = type;
    note.content = type == 2 ? QStringLiteral("<p>please check the <span style=\"color:#ff0000;\">red items</span></p>")
                             : QStringLiteral("please check the red items");
    note_to_info mina;
    mina.user = 101;
    note_to_info jonas;
    jonas.user = 102;
    note.to = {mina, jonas};
    note.created = 1765601000;
    file_info aikos;
    aikos.id = QStringLiteral("f-0904");
    aikos.owner = 103;
    aikos.type = 1;
    aikos.name = QStringLiteral("launch-plan.txt");
    aikos.size = 21;
    file_info minas;
    minas.id = QStringLiteral("f-0905");
    minas.owner = 101;
    minas.type = 1;
    minas.name = QStringLiteral("budget-notes.txt");
    minas.size = 13;
    note.files = {aikos, minas};
    return note;
}
}  // namespace

class TestNewNote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addButtonWithoutTeam();
    void teamChangeAsks_data();
    void teamChangeAsks();
    void recipientsSkipMe();
    void recipientLine_data();
    void recipientLine();
    void chooserRebuildsRecipients();

    void checks_data();
    void checks();
    void clickWhilePostingSendsNothing();
    void post();
    void richBodyGoesAsType2();
    void refusals_data();
    void refusals();
    void stoppedRecipientLeftOut();

    void attachmentsTransferInOrder();
    void uploadRefusalThenRest();
    void listHeightAndCounts();
    void captureWithoutPreviewIsListed();
    void dropsKeepRegularFiles();
    void cancelledUploadStops();
    void filesRefusedWhileSending_data();
    void filesRefusedWhileSending();
    void customerFolderNeedsOrdinaryAccount_data();
    void customerFolderNeedsOrdinaryAccount();

    void reservationTime();
    void reservationCancelled();
    void reservationPassed();

    void sizesAndBold();
    void shortcutsToggle();

    void titles_data();
    void titles();
    void replyQuotesAndLocks();
    void referenceFilesByMode_data();
    void referenceFilesByMode();
    void referenceMarkupIsCleaned();
    void referenceMentionsTakeTheirNames();

    void closeAsksAfterTyping();
    void untouchedClosesAtOnce();
    void forceCloseClosesChooserFirst();
    void closingFreesPopups();
    void escapeHidesMentionPopupFirst();
    void forwardedBodyTooDeepToCleanOpensNothing();

private:
    NewNoteWidget* Make(quint64 team, const QVector<quint64>& users, int mode = 0, const note_info* note = nullptr);
    void Fill(NewNoteWidget* w, const QString& title, const QString& body);
    void ClickSend(NewNoteWidget* w);
    QVector<LocalService::RecordedRequest> NotePosts() const;
    int BoxPageRequests() const;
    bool Editable(NewNoteWidget* w) const;

    // The local service, shared by all test functions and reset in init. Each composer talks to it
    // over a real socket.
    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    // Holds the local files the tests attach, drop or upload.
    QTemporaryDir files_;
    Session session_;
    Pictures pictures_;
    Host host_;
    // The note box the host hands to the composers. It is made anew in each init and is told when
    // a note is sent.
    std::unique_ptr<NoteBoxDlg> box_;
    std::unique_ptr<Boxes> boxes_;
    // Guarded pointers: a composer that closed itself after a successful send is already null, and
    // deleting null in cleanup is harmless.
    QList<QPointer<NewNoteWidget>> made_;
};

// Runs once per run. Each test function then starts from init.
void TestNewNote::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    QVERIFY(files_.isValid());
    session_.me = kMe;
    session_.myTeams = {1, 2};
    NoteHost::Set(&host_);
}

void TestNewNote::init()
{
    // The sample data is set again for every test function, and Mina is signed in.
    QVERIFY(ResetService(service_));
    SignIn(service_, kMe);
    InstallEdition(1);
    StoreSampleOrganisation();
    // The box fetches its first page when it is made. init waits for that page and for the store
    // to go idle before clearing the request log, so that page is never counted by a test.
    box_ = std::make_unique<NoteBoxDlg>();
    host_.box = box_.get();
    // The box's first page is in before a test counts what reaches the service.
    QTRY_COMPARE_WITH_TIMEOUT(BoxPageRequests(), 1, 30000 * TimeFactor());
    QTRY_VERIFY_WITH_TIMEOUT(!box_->GetStore()->IsBusy(), 30000 * TimeFactor());
    QVERIFY(WaitForRequestsBack());
    service_.ClearRequests();
    host_.calls.clear();
    boxes_ = std::make_unique<Boxes>();
    // -1 stands for a recipient limit not yet known. The 413 rows of refusals set a real one.
    EdgeLimits::note_max_usercount = -1;
    if (!UserConfig::GetInstance())
        CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
    // With picture preview off, a captured picture goes straight into the file list;
    // captureWithoutPreviewIsListed relies on that.
    UserConfig::GetInstance()->SetPreViewChattImage(false);
}

void TestNewNote::cleanup()
{
    // The hooks go first, so no later test inherits a fake clock, file chooser or recipient
    // chooser.
    CommonUtil::SetClockForTest(nullptr);
    FileChooser::SetHookForTest(nullptr);
    NewNoteWidget::SetChooserHookForTest(nullptr);
    service_.ClearScripts();
    // Answers still held are let go, so no request stays open into the next test.
    service_.ReleaseHeld();
    for (const QPointer<NewNoteWidget>& w : made_)
        delete w.data();
    made_.clear();
    boxes_.reset();
    // A page the box asked for (told of a sent note) reaches the service before the next test
    // clears its request log: landing after it, it would be counted there.
    if (box_)
        QTRY_VERIFY_WITH_TIMEOUT(!box_->GetStore()->IsBusy(), 30000 * TimeFactor());
    box_.reset();
}

// Creates a top-level composer and records it in made_ for cleanup. The team is set before the
// recipients, and the reference note with its mode comes last.
NewNoteWidget* TestNewNote::Make(quint64 team, const QVector<quint64>& users, int mode, const note_info* note)
{
    auto* w = new NewNoteWidget(nullptr);
    made_ << w;
    w->SetTeam(team);
    w->AddRecipients(users);
    w->SetNote(note, mode);
    w->show();
    return w;
}

// Sets the title and the body as plain text. Formatting is added separately by the tests that need
// it.
void TestNewNote::Fill(NewNoteWidget* w, const QString& title, const QString& body)
{
    w->GetForm().titleEdit_->setPlainText(title);
    w->GetForm().inputEdit_->setPlainText(body);
}

void TestNewNote::ClickSend(NewNoteWidget* w)
{
    QTest::mouseClick(w->GetForm().sendButton_, Qt::LeftButton);
}

// Matches note posts for any team. The last path part is 1 for a plain body and 2 for a rich one,
// as richBodyGoesAsType2 shows.
QVector<LocalService::RecordedRequest> TestNewNote::NotePosts() const
{
    return service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/note/[0-9]+/[12]"));
}

// Counts the page requests of the note box. The box makes one when it starts and one after being
// told of a sent note.
int TestNewNote::BoxPageRequests() const
{
    return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/notes/20/.*")).size();
}

// The form is back to editable: not sending, the button reads Send again, and both the title and
// the body accept input.
bool TestNewNote::Editable(NewNoteWidget* w) const
{
    return !w->IsSending() && w->GetForm().sendButton_->text() == QLatin1String("Send") &&
           w->GetForm().titleEdit_->isEnabled() && w->GetForm().inputEdit_->isEnabled();
}

// ---- team and recipients

void TestNewNote::addButtonWithoutTeam()
{
    NewNoteWidget* w = Make(0, {});
    // Without a team, the combo's first row is the placeholder text and the selected team is 0.
    QCOMPARE(w->GetForm().teamCombo_->itemText(0), QStringLiteral("Select a team."));
    QCOMPARE(w->GetSelectedTeam(), quint64(0));
    QTest::mouseClick(w->GetForm().addUserButton_, Qt::LeftButton);
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/There is no selected team. Please try again.")});
}

void TestNewNote::teamChangeAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no restores the row") << false;
    QTest::newRow("yes empties what hangs on the team") << true;
}

void TestNewNote::teamChangeAsks()
{
    QFETCH(bool, yes);
    NewNoteWidget* w = Make(1, {102});
    // One local file and the reference note's two cloud files make three rows.
    const QString local = files_.filePath(QStringLiteral("a.txt"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("a");
    file.close();
    w->GetForm().fileListWidget_->AddLocalFiles({local});
    note_info reference = ReferenceNote();
    w->AddCloudFiles(reference.files);
    QCOMPARE(w->GetForm().fileListWidget_->count(), 3);
    QSkinComboBox* combo = w->GetForm().teamCombo_;
    const int before = combo->currentIndex();
    const int team2 = combo->findText(QStringLiteral("Vrel Partners"));
    // The recorder gives the queued answer to the question asked when the combo row changes.
    boxes_->answers << (yes ? QMessageBox::Yes : QMessageBox::No);
    combo->setCurrentIndex(team2);
    QCOMPARE(boxes_->calls.size(), 1);
    QCOMPARE(boxes_->calls.first().text,
             QStringLiteral("Changing the team removes the applied tags and the attached cloud files. Do you want to continue?"));
    QCOMPARE(boxes_->calls.first().yes_text, QStringLiteral("Yes"));
    // On No the combo goes back to its earlier row, and the recipient, the files and the body's
    // team stay as they were.
    if (!yes) {
        QCOMPARE(combo->currentIndex(), before);
        QCOMPARE(w->recipients_().size(), 1);
        QCOMPARE(w->GetForm().fileListWidget_->count(), 3);
        QCOMPARE(w->GetForm().inputEdit_->teamIndex_, quint64(1));
        return;
    }
    // On Yes the recipients are emptied and both cloud files leave the list; only the local file
    // stays. The body's team index follows the new team, 2.
    QCOMPARE(combo->currentIndex(), team2);
    QVERIFY(w->recipients_().isEmpty());
    QCOMPARE(w->GetForm().fileListWidget_->count(), 1);
    QCOMPARE(w->GetForm().fileListWidget_->GetLocalFileCount(), 1);
    QCOMPARE(w->GetForm().inputEdit_->teamIndex_, quint64(2));
}

void TestNewNote::recipientsSkipMe()
{
    // My own id is dropped from the recipients, while the duplicate 102 is kept twice.
    NewNoteWidget* w = Make(1, {kMe, 102, 102});
    QCOMPARE(w->recipients_().size(), 2);
    QCOMPARE(w->recipients_().at(0).user, quint64(102));
    QCOMPARE(w->recipients_().at(1).user, quint64(102));
}

void TestNewNote::recipientLine_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("dots");
    QTest::newRow("50 names, no dots") << 50 << false;
    QTest::newRow("60 names end with dots after 50") << 60 << true;
}

void TestNewNote::recipientLine()
{
    QFETCH(int, count);
    QFETCH(bool, dots);
    QVector<quint64> users;
    for (int i = 0; i < count; ++i) {
        // People 2000 and up are added to team 1 so that every recipient resolves to a name P0, P1
        // and so on.
        user_info user = User(1, 2000 + i, QStringLiteral("P%1").arg(i), 11);
        TeamPool::InsertUser(user);
        users << user.index;
    }
    NewNoteWidget* w = Make(1, users);
    const QString names = w->recipientNames_();
    QCOMPARE(names.endsWith(QStringLiteral("...")), dots);
    // Both rows have 49 separators: 50 names are shown in full, and 60 names are cut after the
    // fiftieth and end with dots.
    QCOMPARE(names.count(QStringLiteral(", ")), 49);
    QVERIFY(names.startsWith(QStringLiteral("P0, P1, ")));
    QCOMPARE(w->GetForm().userCountLabel_->text(), QStringLiteral("%1 users").arg(count));
    // The names do not fit the line: the count shows.
    QVERIFY(!w->GetForm().userCountLabel_->isHidden());
    QVERIFY(w->GetForm().recipientsEdit_->text() != names);
    // The tooltip's line-broken separators are checked as a fixed count.
    QCOMPARE(w->GetForm().recipientsEdit_->toolTip().count(QStringLiteral(",\n")), 4);
}

void TestNewNote::chooserRebuildsRecipients()
{
    NewNoteWidget* w = Make(1, {102});
    // The hook stands in for running the chooser, and its return value is taken as the dialog's
    // answer. With this answer the one recipient is left as it was.
    NewNoteWidget::SetChooserHookForTest([](JoinOtherDlg&) { return 4194304; });
    QTest::mouseClick(w->GetForm().addUserButton_, Qt::LeftButton);
    QCOMPARE(w->recipients_().size(), 1);
    QString title;
    // This time the dialog is shown and events are processed before answering, so the recipients
    // are rebuilt from what the dialog holds.
    NewNoteWidget::SetChooserHookForTest([&](JoinOtherDlg& dialog) {
        title = dialog.windowTitle();
        dialog.show();
        QCoreApplication::processEvents();
        return 1024;
    });
    QTest::mouseClick(w->GetForm().addUserButton_, Qt::LeftButton);
    // OK with what the dialog holds: the checked recipient.
    QCOMPARE(w->recipients_().size(), 1);
    QCOMPARE(w->recipients_().first().user, quint64(102));
    QCOMPARE(w->recipients_().first().name, QStringLiteral("Jonas Berg"));
    QVERIFY(title.startsWith(QStringLiteral("Recipients")));
}

// ---- checks and the post

void TestNewNote::checks_data()
{
    QTest::addColumn<quint64>("team");
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no team") << quint64(0) << QVector<quint64>{102} << QStringLiteral("T") << QStringLiteral("B")
                             << QStringLiteral("Notice/There is no selected team. Please try again.");
    QTest::newRow("no recipient") << quint64(1) << QVector<quint64>{} << QStringLiteral("T") << QStringLiteral("B")
                                  << QStringLiteral("Notice/Please enter a recipient.");
    // A title of spaces only counts as no title.
    QTest::newRow("blank title") << quint64(1) << QVector<quint64>{102} << QStringLiteral("   ") << QStringLiteral("B")
                                 << QStringLiteral("Notice/Please enter a subject.");
    QTest::newRow("empty body without files") << quint64(1) << QVector<quint64>{102} << QStringLiteral("T")
                                              << QString() << QStringLiteral("Notice/Please input contents.");
}

// Each row fails exactly one check. The notice appears, nothing reaches the Edge or File roles,
// and the form stays editable.
void TestNewNote::checks()
{
    QFETCH(quint64, team);
    QFETCH(QVector<quint64>, users);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, shown);
    NewNoteWidget* w = Make(team, users);
    Fill(w, title, body);
    ClickSend(w);
    QCOMPARE(boxes_->Texts(), QStringList{shown});
    QVERIFY(NothingReached(service_, Role::Edge));
    QVERIFY(NothingReached(service_, Role::File, 0));
    QVERIFY(Editable(w));
}

void TestNewNote::clickWhilePostingSendsNothing()
{
    // A held answer keeps the post open until ReleaseHeld, so the composer stays in its sending
    // state.
    LocalService::ScriptedAnswer held = Response::Json(QJsonObject{{QStringLiteral("note"), 77}});
    held.mode = Response::Hold;
    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/note/1/1"), held);
    QPointer<NewNoteWidget> w = Make(1, {102});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("Body"));
    ClickSend(w);
    QVERIFY(QTest::qWaitFor([this] { return service_.HeldCount() == 1; }, 10000));
    // Clicks made while the post is open must add no second post and show no message.
    ClickSend(w);
    ClickSend(w);
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held post
    QCOMPARE(NotePosts().size(), 1);
    QVERIFY(boxes_->calls.isEmpty());
    service_.ReleaseHeld();
    // Once the held post gets its answer, the composer closes and is deleted by itself.
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
}

void TestNewNote::post()
{
    // Trace level 1 makes the post callback log. LogTail collects those lines so the single
    // callback line can be checked.
    SetTraceLevel(1);
    LogTail log;
    service_.Script(Role::Edge, "POST", QStringLiteral("/v3/note/1/1"), Response::Json(QJsonObject{{QStringLiteral("note"), 77}}));
    QPointer<NewNoteWidget> w = Make(1, {102, 103});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("Body text"));
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    const auto posts = NotePosts();
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().Path(), QByteArray("/v3/note/1/1"));
    QVERIFY(posts.first().Query().isEmpty());
    const QJsonObject body = BodyOf(posts.first());
    QCOMPARE(body.value(QStringLiteral("title")).toString(), QStringLiteral("Hello"));
    QCOMPARE(body.value(QStringLiteral("content")).toString(), QStringLiteral("Body text"));
    // With no reservation made, the body has no sendtime key.
    QVERIFY(!body.contains(QStringLiteral("sendtime")));
    const QJsonArray to = body.value(QStringLiteral("to")).toArray();
    QCOMPARE(to.size(), 2);
    QCOMPARE(IdOf(to.at(0).toObject().value(QStringLiteral("user"))), quint64(102));
    QCOMPARE(to.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Jonas Berg"));
    QCOMPARE(IdOf(to.at(1).toObject().value(QStringLiteral("user"))), quint64(103));
    // The note box asks for the notes newer than its top row.
    QTRY_COMPARE(BoxPageRequests(), 1);
    QVERIFY(boxes_->calls.isEmpty());
    QStringList logged;
    for (const QByteArray& line : log.Text().split('\n')) {
        if (line.contains("NewNoteWidget::_post_note_finished_callback"))
            logged << QString::fromUtf8(line.trimmed());
    }
    QCOMPARE(logged.size(), 1);
    // The callback logs once, and that one line must end in 0 but not in 10.
    QVERIFY2(logged.first().endsWith(QLatin1Char('0')) && !logged.first().endsWith(QStringLiteral("10")), qPrintable(logged.first()));
    SetTraceLevel(0);
}

void TestNewNote::richBodyGoesAsType2()
{
    QPointer<NewNoteWidget> w = Make(1, {102});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("plain and bold"));
    QTextCursor cursor = w->GetForm().inputEdit_->textCursor();
    // Positions 10 to 14 select the word "bold". One bold run makes the body rich, so the post
    // goes to path type 2.
    cursor.setPosition(10);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QCOMPARE(NotePosts().size(), 1);
    QCOMPARE(NotePosts().first().Path(), QByteArray("/v3/note/1/2"));
    // The note box was told: it asks for newer notes.
    QTRY_COMPARE(BoxPageRequests(), 1);
}

void TestNewNote::refusals_data()
{
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("error");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    const QVector<quint64> jonas{102};
    QTest::newRow("all recipients stopped") << QVector<quint64>{113} << 0 << QByteArray() << -1
                                            << QStringLiteral("Notice/The note cannot be sent: the recipient is a suspended or deleted user.");
    QTest::newRow("403 alone") << jonas << 403 << QByteArray("forbidden") << -1
                               << QStringLiteral("Notice/You do not have permission.");
    QTest::newRow("413 before the limit is known") << jonas << 413 << QByteArray("max_usercount") << -1
                                                   << QStringLiteral("Notice/Too many recipients.");
    QTest::newRow("413 with a limit") << jonas << 413 << QByteArray("max_usercount") << 30
                                      << QStringLiteral("Notice/The maximum number of recipients is 30.");
    QTest::newRow("500") << jonas << 500 << QByteArray("server_error") << -1
                         << QStringLiteral("Error/Posting failed. Please try again.");
}

void TestNewNote::refusals()
{
    QFETCH(QVector<quint64>, users);
    QFETCH(int, status);
    QFETCH(QByteArray, error);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    // The 413 message depends on this: with -1 a general text is shown, and with 30 the limit
    // itself is shown.
    EdgeLimits::note_max_usercount = limit;
    // The row with status 0 scripts nothing. The local service answers from its own sample data,
    // in which Noel (113) is stopped.
    if (status != 0)
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/note/1/1"), Response::Error(status, error));
    NewNoteWidget* w = Make(1, users);
    Fill(w, QStringLiteral("Hello"), QStringLiteral("Body"));
    ClickSend(w);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{shown}, 10000);
    QVERIFY(Editable(w));
    // Every row makes exactly one post. Because it fails, the box is not told and asks for no new
    // page.
    QCOMPARE(NotePosts().size(), 1);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(BoxPageRequests(), 0);
}

void TestNewNote::stoppedRecipientLeftOut()
{
    QPointer<NewNoteWidget> w = Make(1, {102, 113});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("Body"));
    // The first post, to 102 and 113, is refused. The question that follows is answered Yes, and a
    // second post goes to 102 alone.
    boxes_->answers << QMessageBox::Yes;
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Suspended or deleted users will not receive the note. "
                                                         "Send it to the other recipients?")});
    QCOMPARE(boxes_->calls.first().yes_text, QStringLiteral("Yes"));
    const auto posts = NotePosts();
    QCOMPARE(posts.size(), 2);
    QCOMPARE(BodyOf(posts.at(0)).value(QStringLiteral("to")).toArray().size(), 2);
    const QJsonArray to = BodyOf(posts.at(1)).value(QStringLiteral("to")).toArray();
    QCOMPARE(to.size(), 1);
    QCOMPARE(IdOf(to.first().toObject().value(QStringLiteral("user"))), quint64(102));
}

// ---- attachments

void TestNewNote::attachmentsTransferInOrder()
{
    // Forward mode brings both reference files. The chooser hook adds one local file, making three
    // rows.
    const note_info reference = ReferenceNote();
    QPointer<NewNoteWidget> w = Make(1, {102}, 3, &reference);
    const QString local = files_.filePath(QStringLiteral("a.txt"));
    QFile file(local);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("attached text\n");
    file.close();
    // Answers the file dialog in the user's place with the one local file and accepts it.
    FileChooser::SetHookForTest([&](QFileDialog&, QStringList& chosen) {
        chosen = QStringList{local};
        return true;
    });
    QTest::mouseClick(w->GetForm().fileButton_, Qt::LeftButton);
    QCOMPARE(w->GetForm().fileListWidget_->count(), 3);
    w->GetForm().titleEdit_->setPlainText(QStringLiteral("Fwd: files"));
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QVERIFY(boxes_->calls.isEmpty());
    // Aiko's file is copied into storage under note 904 with stash=1. Mina's own file needs no
    // copy.
    const auto copies = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/storage/files/1"));
    QCOMPARE(copies.size(), 1);
    QCOMPARE(copies.first().Query(), QByteArray("stash=1"));
    const QJsonArray notes = BodyOf(copies.first()).value(QStringLiteral("notes")).toArray();
    QCOMPARE(notes.size(), 1);
    QCOMPARE(IdOf(notes.first().toObject().value(QStringLiteral("note"))), quint64(904));
    QCOMPARE(notes.first().toObject().value(QStringLiteral("ids")).toArray(), QJsonArray{QStringLiteral("f-0904")});
    const auto uploads = service_.RequestsMatching(Role::File, "POST", QStringLiteral("/v3/files/premium/1"));
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().Query(), QByteArray("stash=1"));
    QVERIFY(uploads.first().body.contains("name=\"files[]\""));
    // The copy is received no later than the upload.
    QVERIFY(copies.first().receivedMs <= uploads.first().receivedMs);
    const auto posts = NotePosts();
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts.first().Query(), QByteArray("parent=904"));
    // The post keeps list order: the new id of the copied file, Mina's f-0905 unchanged, then the
    // upload's u- id.
    const QJsonArray ids = BodyOf(posts.first()).value(QStringLiteral("files")).toArray();
    QCOMPARE(ids.size(), 3);
    QVERIFY(ids.at(0).toString() != QLatin1String("f-0904"));
    QCOMPARE(ids.at(1).toString(), QStringLiteral("f-0905"));
    QVERIFY(ids.at(2).toString().startsWith(QLatin1String("u-")));
}

void TestNewNote::uploadRefusalThenRest()
{
    // An upload limit of 1 in the service state makes the first upload refused as storage full. No
    // post follows.
    service_.State().Update([](QJsonObject& data) { data.insert(QStringLiteral("upload_limit"), 1); });
    NewNoteWidget* w = Make(1, {102});
    QStringList locals;
    for (const char* name : {"one.txt", "two.txt"}) {
        QFile file(files_.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(name);
        locals << file.fileName();
    }
    w->GetForm().fileListWidget_->AddLocalFiles(locals);
    Fill(w, QStringLiteral("Hello"), QString());
    ClickSend(w);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{QStringLiteral("Upload/Your storage is full: you cannot upload files.")},
                              10000);
    QVERIFY(Editable(w));
    QCOMPARE(service_.RequestsMatching(Role::File, "POST", QStringLiteral("/v3/files/premium/1")).size(), 1);
    QVERIFY(NotePosts().isEmpty());
    // A body made only of files carries one line.
    QCOMPARE(w->GetForm().inputEdit_->toPlainText(), QStringLiteral("[Files]"));

    // The first file goes through now; the second fails on the way; the third send uploads it alone.
    service_.State().Update([](QJsonObject& data) { data.remove(QStringLiteral("upload_limit")); });
    int uploads = 0;
    // Scripted answers count uploads across the second and third sends. Upload 1 gets s-1, upload
    // 2 fails with 500, and upload 3 gets s-3.
    service_.Script(Role::File, "POST", QStringLiteral("/v3/files/premium/1"),
                    [&uploads](const LocalService::Request&, ServiceState&) {
                        ++uploads;
                        if (uploads == 2)
                            return Response::Error(500, "server_error");
                        const QJsonObject file{{QStringLiteral("id"), QStringLiteral("s-%1").arg(uploads)},
                                               {QStringLiteral("name"), QStringLiteral("f.txt")}};
                        return Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{file}}});
                    });
    boxes_->calls.clear();
    ClickSend(w);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{QStringLiteral("Upload/File upload failed. Please try again.")},
                              10000);
    QVERIFY(Editable(w));
    // The composer deletes itself after the successful send, so it is watched through a guarded
    // pointer.
    QPointer<NewNoteWidget> alive(w);
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    // The third send uploads only two.txt, the file that failed. s-1 from the second send is kept,
    // so the post lists s-1 and s-3.
    QCOMPARE(uploads, 3);
    const QJsonArray ids = BodyOf(NotePosts().first()).value(QStringLiteral("files")).toArray();
    QCOMPARE(ids, (QJsonArray{QStringLiteral("s-1"), QStringLiteral("s-3")}));
}

void TestNewNote::cancelledUploadStops()
{
    // The service reads the body slowly, and after its first piece not at all until the test has
    // ended: the upload is still running when the progress reports the cancel flag that the
    // upload row carries, and the body never arrives whole (one written out whole before the
    // cancel could be read after the test, as a request of a later one). Not the upload hold:
    // that ends when the client goes, and the check below counts the upload still read.
    service_.SetUploadReading(64 * 1024, 600000);
    NewNoteWidget* w = Make(1, {102});
    QFile file(files_.filePath(QStringLiteral("big.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(512 * 1024, 'x'));
    file.close();
    w->GetForm().fileListWidget_->AddLocalFiles({file.fileName()});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("body"));
    ClickSend(w);
    auto* row = qobject_cast<AttachFilesTransferWidget*>(
        w->GetForm().fileListWidget_->itemWidget(w->GetForm().fileListWidget_->item(0)));
    QVERIFY(row);
    // The cancel flag is set on the upload row while its body is still being read.
    row->SetCancel(true);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{QStringLiteral("Upload/It has been canceled.")}, 10000);
    QVERIFY(Editable(w));
    QVERIFY(NotePosts().isEmpty());
    QVERIFY(w->isVisible());
    // The service has the upload, and will not handle it.
    QTRY_COMPARE_WITH_TIMEOUT(service_.UploadsReading(), 1, 10000 * TimeFactor());
    QVERIFY(service_.Requests(Role::File).isEmpty());
}

// A file dropped, or a picture captured, while the note's files go up or the note is on its way
// would be listed but never sent: it is refused with a word why, and the note goes as it was.
void TestNewNote::filesRefusedWhileSending_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("capture");
    QTest::newRow("drop while a file goes up") << true << false;
    QTest::newRow("capture while a file goes up") << true << true;
    QTest::newRow("drop while the note is posted") << false << false;
    QTest::newRow("capture while the note is posted") << false << true;
}

void TestNewNote::filesRefusedWhileSending()
{
    QFETCH(bool, withFile);
    QFETCH(bool, capture);
    // Drops are only taken when the edition allows drag and drop.
    InstallEdition(1)->dragAndDrop_ = true;
    // Depending on the row, the file upload or the note post is held, keeping the composer in the
    // middle of sending.
    LocalService::ScriptedAnswer held =
        withFile ? Response::Json(QJsonObject{{QStringLiteral("files"),
                                               QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("u-held")}}}}})
                 : Response::Json(QJsonObject{{QStringLiteral("note"), 77}});
    held.mode = Response::Hold;
    if (withFile)
        service_.Script(Role::File, "POST", QStringLiteral("/v3/files/premium/1"), held);
    else
        service_.Script(Role::Edge, "POST", QStringLiteral("/v3/note/1/1"), held);
    QPointer<NewNoteWidget> w = Make(1, {102});
    QFile first(files_.filePath(QStringLiteral("first.txt")));
    QVERIFY(first.open(QIODevice::WriteOnly));
    first.write("first\n");
    first.close();
    QFile late(files_.filePath(QStringLiteral("late.txt")));
    QVERIFY(late.open(QIODevice::WriteOnly));
    late.write("late\n");
    late.close();
    if (withFile)
        w->GetForm().fileListWidget_->AddLocalFiles({first.fileName()});
    Fill(w, QStringLiteral("Hello"), QStringLiteral("Body"));
    // The row count before sending: 1 with a file and 0 without. A refused late file must leave it
    // unchanged.
    const int listed = w->GetForm().fileListWidget_->count();
    ClickSend(w);
    QVERIFY(QTest::qWaitFor([this] { return service_.HeldCount() == 1; }, 10000));
    if (capture) {
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        w->OnAttatchImage(picture);
    } else {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(late.fileName())});
        // A drag enter is sent before the drop so the window sees a whole drag.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
    }
    QCOMPARE(w->GetForm().fileListWidget_->count(), listed);
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Files cannot be added while the note is being sent.")});
    service_.ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    const auto posts = NotePosts();
    QCOMPARE(posts.size(), 1);
    // Once released, the note goes with what it had: the first file when there was one, and
    // nothing when there was not.
    QCOMPARE(BodyOf(posts.first()).value(QStringLiteral("files")).toArray().size(), withFile ? 1 : 0);
}

void TestNewNote::customerFolderNeedsOrdinaryAccount_data()
{
    QTest::addColumn<bool>("ordinary");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("expected");
    const QString refused = QStringLiteral("Confirm/You do not have permission.");
    const QString missing = QStringLiteral("Confirm/Failed to open VORN folder.\nPlease check the path in preferences.");
    QTest::newRow("bot account, folder missing") << false << false << refused;
    QTest::newRow("bot account, folder there") << false << true << refused;
    QTest::newRow("ordinary, folder missing") << true << false << missing;
    QTest::newRow("ordinary, folder there") << true << true << QString();
}

void TestNewNote::customerFolderNeedsOrdinaryAccount()
{
    QFETCH(bool, ordinary);
    QFETCH(bool, folderExists);
    QFETCH(QString, expected);
    // Records what would have gone to the desktop's file manager.
    struct Shell : DesktopShell
    {
        bool OpenUrl(const QUrl& url) override
        {
            opened << url;
            return true;
        }
        void ShowItem(const QString&) override {}
        QList<QUrl> opened;
    };
    // Installed for the test so that opening the folder only records the URL.
    auto* shell = new Shell;
    DesktopShell::InstallForTest(shell);
    // Edition 3 has the folder button and no cloud file window.
    InstallEdition(3);
    host_.ordinary = ordinary;
    const QString folder = files_.filePath(folderExists ? QStringLiteral("vorn") : QStringLiteral("no-such-folder"));
    if (folderExists)
        QVERIFY(QDir().mkpath(folder));
    // The setting's trailing separator is not handed on.
    UserConfig::GetInstance()->SetVornPathTarget(folder + QLatin1Char('/'));
    NewNoteWidget* w = Make(1, {102});
    QTest::mouseClick(w->GetForm().cloudButton_, Qt::LeftButton);
    // The host and the shell are put back before the checks, because a failing QCOMPARE returns at
    // once and would leave them set for later tests.
    host_.ordinary = true;
    const QList<QUrl> opened = shell->opened;
    DesktopShell::InstallForTest(nullptr);
    QCOMPARE(boxes_->Texts(), expected.isEmpty() ? QStringList() : QStringList{expected});
    // The folder opens only for an ordinary account when it exists. A bot account is refused
    // whether or not the folder is there.
    QCOMPARE(opened, ordinary && folderExists ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>());
    // No cloud file window in this edition.
    QVERIFY(w->findChildren<MyCloudDlg*>().isEmpty());
}

void TestNewNote::listHeightAndCounts()
{
    NewNoteWidget* w = Make(1, {102});
    QStringList locals;
    for (int i = 0; i < 30; ++i) {
        QFile file(files_.filePath(QStringLiteral("many-%1.txt").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        locals << file.fileName();
    }
    w->GetForm().fileListWidget_->AddLocalFiles(locals);
    // These are the signals the list sends to its owner to be shown and to fit its height.
    emit w->GetForm().fileListWidget_->sig_Show();
    emit w->GetForm().fileListWidget_->sig_NeedToAdjust();
    const note_info reference = ReferenceNote();
    w->AddCloudFiles(reference.files);
    // 30 local files and two cloud files need more than 210 pixels. The list is then fixed at 210,
    // shown, with its toggle checked.
    QVERIFY(w->GetForm().fileListWidget_->GetContentHeight() > 210);
    QCOMPARE(w->GetForm().fileListWidget_->maximumHeight(), 210);
    QCOMPARE(w->GetForm().fileListWidget_->minimumHeight(), 210);
    QVERIFY(w->GetForm().fileListWidgetToggleBtn_->isChecked());
    QVERIFY(!w->GetForm().fileListWidget_->isHidden());
}

void TestNewNote::captureWithoutPreviewIsListed()
{
    NewNoteWidget* w = Make(1, {102});
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    // The captured picture is written to the clip folder and listed as a file.
    w->OnAttatchImage(picture);
    QCOMPARE(w->GetForm().fileListWidget_->count(), 1);
    const auto* item = dynamic_cast<ImageAttachListItem*>(w->GetForm().fileListWidget_->item(0));
    QVERIFY(item);
    QVERIFY(item->pathOrName_.startsWith(CommonUtil::GetClipFolder()));
    QVERIFY(QFile::exists(item->pathOrName_));
    // The clip folder is outside the test's temporary folder, so the file is removed here.
    QFile::remove(item->pathOrName_);
}

void TestNewNote::dropsKeepRegularFiles()
{
    NewNoteWidget* w = Make(1, {102});
    QFile file(files_.filePath(QStringLiteral("dropped.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("d");
    file.close();
    QVERIFY(QDir(files_.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(QFile::link(file.fileName(), files_.filePath(QStringLiteral("link.txt"))));
    // Of a file, a folder and a link to the file, only the regular file is listed. The folder
    // brings a notice.
    w->AddDroppedUrls({QUrl::fromLocalFile(file.fileName()), QUrl::fromLocalFile(files_.filePath(QStringLiteral("folder"))),
                       QUrl::fromLocalFile(files_.filePath(QStringLiteral("link.txt")))});
    QCOMPARE(w->GetForm().fileListWidget_->count(), 1);
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Folders cannot be added.")});
    boxes_->calls.clear();
    // A link alone is left out without any message.
    w->AddDroppedUrls({QUrl::fromLocalFile(files_.filePath(QStringLiteral("link.txt")))});
    QCOMPARE(w->GetForm().fileListWidget_->count(), 1);
    QVERIFY(boxes_->calls.isEmpty());
}

// ---- reservation

void TestNewNote::reservationTime()
{
    // The fixed clock reads 9:30, and accepting the picker unchanged gives 10:30, one hour later.
    // The post then carries 10:30 local time in seconds since the epoch.
    g_now = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    CommonUtil::SetClockForTest(&FixedNow);
    QPointer<NewNoteWidget> w = Make(1, {102});
    Fill(w, QStringLiteral("Later"), QStringLiteral("Body"));
    QTest::mouseClick(w->GetForm().reserveButton_, Qt::LeftButton);
    DateTimePickWidget* picker = w->GetDateTimePicker();
    QVERIFY(picker);
    picker->OnAccepted();
    QCOMPARE(w->GetForm().reserveDateButton_->text(), QStringLiteral("2026-03-02 10:30 Reservation"));
    QVERIFY(!w->GetForm().reserveDateButton_->isHidden());
    QVERIFY(w->GetForm().reserveButton_->isHidden());
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    const QJsonObject body = BodyOf(NotePosts().first());
    QCOMPARE(IdOf(body.value(QStringLiteral("sendtime"))),
             quint64(QDateTime(QDate(2026, 3, 2), QTime(10, 30)).toSecsSinceEpoch()));
}

void TestNewNote::reservationCancelled()
{
    g_now = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    CommonUtil::SetClockForTest(&FixedNow);
    QPointer<NewNoteWidget> w = Make(1, {102});
    Fill(w, QStringLiteral("Now"), QStringLiteral("Body"));
    QTest::mouseClick(w->GetForm().reserveButton_, Qt::LeftButton);
    w->GetDateTimePicker()->OnAccepted();
    // Answers Yes to the question the cancel button asks. The picker is then gone, and the reserve
    // button is back.
    boxes_->answers << QMessageBox::Yes;
    QTest::mouseClick(w->GetForm().cancelReserveButton_, Qt::LeftButton);
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Note/Are you sure you want to cancel your reservation?")});
    QVERIFY(!w->GetDateTimePicker());
    QVERIFY(!w->GetForm().reserveButton_->isHidden());
    QVERIFY(w->GetForm().reserveDateButton_->isHidden());
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QVERIFY(!BodyOf(NotePosts().first()).contains(QStringLiteral("sendtime")));
}

void TestNewNote::reservationPassed()
{
    g_now = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    CommonUtil::SetClockForTest(&FixedNow);
    NewNoteWidget* w = Make(1, {102});
    Fill(w, QStringLiteral("Late"), QStringLiteral("Body"));
    QFile file(files_.filePath(QStringLiteral("late.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("l");
    file.close();
    w->GetForm().fileListWidget_->AddLocalFiles({file.fileName()});
    QTest::mouseClick(w->GetForm().reserveButton_, Qt::LeftButton);
    w->GetDateTimePicker()->OnAccepted();
    // The clock passes the reserved 10:30. The send is refused before any upload or post.
    g_now = QDateTime(QDate(2026, 3, 2), QTime(10, 31));
    const QString passed = QStringLiteral("Send note/Please set the reservation time to a time later than the current time.");
    ClickSend(w);
    QCOMPARE(boxes_->Texts(), QStringList{passed});
    // Closing, answering "No", then sending again: the picker is still there and still refuses.
    boxes_->answers << QMessageBox::No;
    w->close();
    // Closing was answered No, so the window stays with its picker. The next send is refused the
    // same way.
    QVERIFY(w->isVisible());
    QVERIFY(w->GetDateTimePicker());
    ClickSend(w);
    QCOMPARE(boxes_->Texts().last(), passed);
    QVERIFY(NothingReached(service_, Role::Edge));
    QVERIFY(NothingReached(service_, Role::File, 0));
}

// ---- formatting

void TestNewNote::sizesAndBold()
{
    NewNoteWidget* w = Make(1, {102});
    QSkinComboBox* sizes = w->GetForm().cbSize_;
    QStringList texts;
    for (int i = 0; i < sizes->count(); ++i)
        texts << sizes->itemText(i);
    QCOMPARE(texts, (QStringList{QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("14"),
                                 QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"),
                                 QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"), QStringLiteral("36"),
                                 QStringLiteral("48"), QStringLiteral("72")}));
    // The list offers no 12, and 10 is preselected.
    QCOMPARE(sizes->currentText(), QStringLiteral("10"));
    ContentsEdit* body = w->GetForm().inputEdit_;
    body->setPlainText(QStringLiteral("hello world"));
    QTextCursor cursor = body->textCursor();
    // With the cursor at 2 and nothing selected, Bold covers the word "hello" (probes 1 and 5) but
    // not "world" (probe 7). The typing format turns bold too.
    cursor.setPosition(2);
    body->setTextCursor(cursor);
    QTest::mouseClick(w->GetForm().btnBold_, Qt::LeftButton);
    QTextCursor probe(body->document());
    probe.setPosition(1);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(5);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(7);
    QVERIFY(probe.charFormat().fontWeight() != int(QFont::Bold));
    QCOMPARE(body->currentCharFormat().fontWeight(), int(QFont::Bold));
    // A size the list does not offer leaves the box without an entry; "14" applies.
    QTextCharFormat twelve;
    twelve.setFontPointSize(12);
    // A format whose size the list does not offer leaves the box with no row selected.
    w->CurrentCharFormatChanged(twelve);
    QCOMPARE(sizes->currentIndex(), -1);
    // 14 is applied at the cursor, and probe 3 inside "hello" reads it back.
    w->OnToolSize(QStringLiteral("14"));
    probe.setPosition(3);
    QCOMPARE(probe.charFormat().fontPointSize(), 14.0);
    // A size that is not a number is passed on, with no check after it.
    w->OnToolSize(QStringLiteral("x"));
}

void TestNewNote::shortcutsToggle()
{
    NewNoteWidget* w = Make(1, {102});
    // Key clicks reach the body only while its window is active.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, 5000));
    ContentsEdit* body = w->GetForm().inputEdit_;
    body->setFocus();
    body->setPlainText(QStringLiteral("word"));
    // Ctrl+B, Ctrl+U and Ctrl+T check the bold, underline and strike-out buttons. The character at
    // 2 then carries all three.
    QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(w->GetForm().btnBold_->isChecked());
    QTest::keyClick(body, Qt::Key_U, Qt::ControlModifier);
    QTRY_VERIFY(w->GetForm().btnUnderLine_->isChecked());
    QTest::keyClick(body, Qt::Key_T, Qt::ControlModifier);
    QTRY_VERIFY(w->GetForm().btnStrikeOut_->isChecked());
    QTextCursor probe(body->document());
    probe.setPosition(2);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(probe.charFormat().fontUnderline());
    QVERIFY(probe.charFormat().fontStrikeOut());
}

// ---- notes made from other notes

void TestNewNote::titles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("result");
    // A reply adds "Re: " unless the title already starts with exactly "Re: ", so "RE:" gets the
    // prefix. A forward adds "Fwd: ", and a resend keeps the title.
    QTest::newRow("reply keeps Re") << 2 << QStringLiteral("Re: Hello") << QStringLiteral("Re: Hello");
    QTest::newRow("reply to capitals") << 2 << QStringLiteral("RE: x") << QStringLiteral("Re: RE: x");
    QTest::newRow("forward a reply") << 3 << QStringLiteral("Re: x") << QStringLiteral("Fwd: Re: x");
    QTest::newRow("resend") << 1 << QStringLiteral("Hello") << QStringLiteral("Hello");
}

void TestNewNote::titles()
{
    QFETCH(int, mode);
    QFETCH(QString, title);
    QFETCH(QString, result);
    note_info reference = ReferenceNote();
    reference.title = title;
    NewNoteWidget* w = Make(1, {103}, mode, &reference);
    QCOMPARE(w->GetForm().titleEdit_->toPlainText(), result);
    // A note made from another note keeps its team locked.
    QVERIFY(!w->GetForm().teamCombo_->isEnabled());
}

void TestNewNote::replyQuotesAndLocks()
{
    // A plain reference is quoted under a separator with its sender, title and contents. The
    // cursor sits at 0, above the quote.
    const note_info reference = ReferenceNote(1);
    QPointer<NewNoteWidget> w = Make(1, {103}, 2, &reference);
    const QString text = w->GetForm().inputEdit_->toPlainText();
    QCOMPARE(text, QStringLiteral("\n\n--------------------\n\nSender: Aiko Tanaka\nTitle: Launch checklist\nContents:\n"
                                  "please check the red items"));
    QCOMPARE(w->GetForm().inputEdit_->textCursor().position(), 0);
    QVERIFY(!w->GetForm().teamCombo_->isEnabled());
    // A reply carries no files. The post names the reference as parent=904 with an empty files
    // array.
    QCOMPARE(w->GetForm().fileListWidget_->count(), 0);
    ClickSend(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QCOMPARE(NotePosts().first().Query(), QByteArray("parent=904"));
    QVERIFY(BodyOf(NotePosts().first()).value(QStringLiteral("files")).toArray().isEmpty());
}

void TestNewNote::referenceFilesByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("files");
    // Only the reply leaves the two reference files out, and the toggle is checked exactly when
    // files are listed.
    QTest::newRow("resend") << 1 << 2;
    QTest::newRow("reply") << 2 << 0;
    QTest::newRow("forward") << 3 << 2;
}

void TestNewNote::referenceFilesByMode()
{
    QFETCH(int, mode);
    QFETCH(int, files);
    const note_info reference = ReferenceNote();
    NewNoteWidget* w = Make(1, {102}, mode, &reference);
    QCOMPARE(w->GetForm().fileListWidget_->count(), files);
    QCOMPARE(w->GetForm().fileListWidgetToggleBtn_->isChecked(), files > 0);
}

void TestNewNote::referenceMarkupIsCleaned()
{
    note_info reference = ReferenceNote();
    // The reference body points a picture at a local file through a file URL.
    reference.content = QStringLiteral("<p>look <img src=\"file:///etc/hostname\"> here</p>");
    NewNoteWidget* w = Make(1, {103}, 1, &reference);
    const QTextDocument* document = w->GetForm().inputEdit_->document();
    const QVariant loaded = const_cast<QTextDocument*>(document)->resource(QTextDocument::ImageResource,
                                                                           QUrl(QStringLiteral("file:///etc/hostname")));
    // The document answers a refused picture with an empty one: nothing of the file was read.
    QVERIFY(loaded.userType() != QMetaType::QByteArray);
    const QImage image = loaded.value<QImage>();
    // The document holds no bytes for that URL, only a null image or a 1 by 1 transparent one.
    QVERIFY(image.isNull() || (image.size() == QSize(1, 1) && qAlpha(image.pixel(0, 0)) == 0));
    QVERIFY(w->GetForm().inputEdit_->toPlainText().contains(QStringLiteral("look")));
}

void TestNewNote::referenceMentionsTakeTheirNames()
{
    note_info reference = ReferenceNote(1);
    // Mentions are written as @{id,name}. 102 is in the pool and is shown as Jonas Berg instead of
    // the name written. 999 is unknown and is shown as plain text @Ghost.
    reference.content = QStringLiteral("@{102,Alice} and @{999,Ghost} see this");
    reference.tagusers = {102};
    NewNoteWidget* w = Make(1, {103}, 1, &reference);
    const QString shown = w->GetForm().inputEdit_->toPlainText();
    QVERIFY2(shown.contains(QStringLiteral("Jonas Berg")) && !shown.contains(QStringLiteral("Alice")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("@Ghost")), qPrintable(shown));
    bool html = false;
    QVector<TagRange> tags;
    const QString content = w->GetForm().inputEdit_->GetContents(html, tags);
    // Read back, the known mention carries the pool name. The unknown one is no longer a mention.
    QVERIFY2(content.contains(QStringLiteral("@{102,Jonas Berg}")), qPrintable(content));
    QVERIFY2(!content.contains(QStringLiteral("@{999")), qPrintable(content));
    // With the HTML flag the surrounding markup stays, and the written name is replaced by the
    // pool name.
    QCOMPARE(NoteDraft::ResolveMentions(QStringLiteral("<b>@{102,A&amp;B}</b>"), 1, true),
             QStringLiteral("<b>@{102,Jonas Berg}</b>"));
}

// ---- closing

void TestNewNote::closeAsksAfterTyping()
{
    QPointer<NewNoteWidget> w = Make(1, {});
    w->GetForm().titleEdit_->setPlainText(QStringLiteral("draft"));
    // A typed title makes closing ask. No keeps the window, and Yes closes and deletes it.
    boxes_->answers << QMessageBox::No;
    w->close();
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Are you sure you want to cancel this note?")});
    QVERIFY(w->isVisible());
    boxes_->answers << QMessageBox::Yes;
    w->close();
    QTRY_VERIFY(w.isNull());
}

void TestNewNote::untouchedClosesAtOnce()
{
    // With no recipients and nothing typed, closing asks nothing.
    QPointer<NewNoteWidget> w = Make(1, {});
    w->close();
    QTRY_VERIFY(w.isNull());
    QVERIFY(boxes_->calls.isEmpty());
}

void TestNewNote::forceCloseClosesChooserFirst()
{
    QPointer<NewNoteWidget> w = Make(1, {102});
    w->GetForm().titleEdit_->setPlainText(QStringLiteral("draft"));
    QPointer<JoinOtherDlg> chooser;
    // The hook runs the chooser modally while a timer calls forceClose. The chooser closes first,
    // then the window, with no question despite the typed title.
    NewNoteWidget::SetChooserHookForTest([&](JoinOtherDlg& dialog) {
        chooser = &dialog;
        QTimer::singleShot(50, w.data(), &NewNoteWidget::forceClose);
        return dialog.exec();
    });
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(w->GetForm().addUserButton_, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 10000);
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(chooser.isNull());
    QVERIFY(boxes_->calls.isEmpty());
}

void TestNewNote::closingFreesPopups()
{
    QPointer<NewNoteWidget> w = Make(1, {102});
    // The colour popup is a top-level window, so it is found among the application's top-level
    // widgets.
    w->OnToolColor();
    QPointer<ColorPickWidget> color;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<ColorPickWidget*>(top))
            color = popup;
    }
    QVERIFY(color);
    QTest::mouseClick(w->GetForm().reserveButton_, Qt::LeftButton);
    QPointer<DateTimePickWidget> picker = w->GetDateTimePicker();
    QVERIFY(picker);
    // forceClose also deletes the colour popup and the date picker.
    w->forceClose();
    QTRY_VERIFY(w.isNull());
    QVERIFY(color.isNull());
    QVERIFY(picker.isNull());
}

void TestNewNote::escapeHidesMentionPopupFirst()
{
    StillPicker* picker = nullptr;
    // Installs a factory that makes StillPicker mention popups and reports the one made through
    // picker.
    MakeMentionPickersStill(&picker);
    QPointer<NewNoteWidget> w = Make(1, {102});
    // The default factory goes back right after the composer is built, so later widgets get normal
    // pickers.
    TagPicker::SetFactory(TagPicker::Factory());
    QVERIFY(picker);
    QCOMPARE(w->GetForm().inputEdit_->MentionPicker(), picker);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, 5000));
    ContentsEdit* body = w->GetForm().inputEdit_;
    body->setFocus();
    body->setPlainText(QStringLiteral("hello @ji"));
    picker->show();
    QVERIFY(picker->isVisible());

    // The first Escape only hides the visible mention popup, counted by forgotten, and the window
    // stays open.
    QTest::keyClick(body, Qt::Key_Escape);
    QTRY_VERIFY(!picker->isVisible());
    QVERIFY(picker->forgotten >= 1);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(boxes_->calls.isEmpty());

    // With the popup gone, the next Escape is the window's: typed text makes it ask.
    boxes_->answers << QMessageBox::No;
    QTest::keyClick(body, Qt::Key_Escape);
    QTRY_COMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Are you sure you want to cancel this note?")});
    QVERIFY(w->isVisible());
}

// Forwarding a formatted note nested too deep for the cleaning quotes its text, and reading it
// opens none of the files its style sheet imports.
void TestNewNote::forwardedBodyTooDeepToCleanOpensNothing()
{
    WatchedFolder folder;
    QVERIFY(folder.isValid());
    note_info reference = ReferenceNote();
    // The style sheet imports a file in a watched folder, and the text sits under 400 nested
    // spans.
    reference.content = QStringLiteral("<style>@import url(%1);</style><p>Deep</p>").arg(folder.filePath(QStringLiteral("t.css"))) +
                        QStringLiteral("<span>").repeated(400) + QStringLiteral("end") + QStringLiteral("</span>").repeated(400);
    // Clears opens recorded earlier, so the later check sees only what forwarding itself opened.
    folder.takeOpened();
    NewNoteWidget* w = Make(1, {103}, 3, &reference);
    const QString text = w->GetForm().inputEdit_->toPlainText();
    QVERIFY2(text.contains(QStringLiteral("Deep")) && text.contains(QStringLiteral("end")), qPrintable(text));
    // The text is quoted, and no file was opened.
    QCOMPARE(folder.takeOpened(), QStringList());
}

QTEST_MAIN(TestNewNote)
#include "tst_newnote.moc"
