// The reply window against the local service: a cut reply fetched whole (and a failed fetch), the
// blank notice, the change sent with its mentions, tags and file id, the answers by status, and
// closing: a picker first, the discard question, a save that finishes while the question is open,
// the owner's forced close.

#include "DetailFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/TimeFactor.h"

#include "feed/compose/FeedTagPickers.h"
#include "feed/detail/DetailReplyInput.h"
#include "feed/detail/ReplyModificationDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/TagPicker.h"

#include <QtCore/QJsonDocument>

using namespace DetailFixture;

class TestReplyEdit : public QObject
{
    Q_OBJECT

private:
    // Reply builds reply 5001 by kMe. A cut reply gets a len 100 past its text: "the whole" (9
    // characters) cut gives len 109 with cut set, which the window treats as needing the whole
    // text fetched.
    static reply_info Reply(const QString& content, bool cut = false, const QString& tagusers = QString())
    {
        reply_info reply;
        reply.reply = 5001;
        reply.parent = 5001;
        reply.user = kMe;
        reply.content = content;
        reply.len = content.size() + (cut ? 100 : 0);
        reply.cut = cut;
        reply.tagusers = tagusers;
        return reply;
    }

    // The window is opened for team 1, kGroup and post 77. WA_DeleteOnClose makes closing destroy
    // it, so the returned QPointer turns null once the window has really closed; the saving and
    // closing rows wait on exactly that.
    QPointer<ReplyModificationDlg> Open(const reply_info& reply)
    {
        auto* dialog = new ReplyModificationDlg(1, kGroup, QStringLiteral("Announcements"), 77, reply);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    }

    // Counts every PUT for reply 5001 that the service has recorded since init reset it.
    int Puts() { return service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v3/feed/reply/5001")).size(); }

    QJsonObject PutBody()
    {
        // Only the last PUT is parsed, so a row that saves once reads its own body. With no PUT
        // the result is an empty object and the value checks fail instead of touching an empty
        // list.
        const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v3/feed/reply/5001"));
        return puts.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(puts.last().body).object();
    }

private slots:
    // Runs once for the whole class; cleanupTestCase undoes it by clearing the TagPicker factory
    // and stopping the service.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("reply-edit@vrel.example"));
        RegisterFeedTagPickers();
    }

    void init()
    {
        // Each row starts from a reset service holding post 77 and reply 5001, whose stored
        // content "the whole text of it" has 20 characters, matching its len of 20.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(1);
        AddPost(service_, 77, 1, QStringLiteral("post"));
        service_.State().Append(QStringLiteral("replies"),
                                QJsonObject{{QStringLiteral("reply"), 5001},
                                            {QStringLiteral("feed"), 77},
                                            {QStringLiteral("parent"), 5001},
                                            {QStringLiteral("user"), qint64(kMe)},
                                            {QStringLiteral("content"), QStringLiteral("the whole text of it")},
                                            {QStringLiteral("len"), 20},
                                            {QStringLiteral("created"), 1765602200},
                                            {QStringLiteral("files"), QJsonArray()}});
    }

    // A row that failed halfway leaves its window open, maybe with its save still on the way: it
    // must not ask the next row's questions.
    void cleanup()
    {
        // The hook goes first: a row that failed inside saveFinishedDuringTheQuestion would
        // otherwise leave a lambda pointing at that row's finished locals.
        MsgBox::SetHookForTest(nullptr);
        // Windows are deleted rather than closed, because closing an edited window asks the
        // discard question.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<ReplyModificationDlg*>(window))
                delete window;
        }
    }

    void cleanupTestCase()
    {
        // Clears the picker factory that RegisterFeedTagPickers set up in initTestCase.
        TagPicker::SetFactory(nullptr);
        service_.Stop();
    }

    // ---- The whole text ----

    void cutReplyOpensDisabledUntilFetched()
    {
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("the whole"), true));
        // The window is disabled as soon as it opens, before any answer can arrive, and waits for
        // the full text.
        QVERIFY(!dialog->isEnabled());
        QTRY_VERIFY(dialog->isEnabled());
        const auto gets = service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/5001"));
        QCOMPARE(gets.size(), 1);
        // The matcher selects by path alone, while the recorded target keeps the query: the fetch
        // asks with all=1.
        QCOMPARE(gets.first().target, QByteArray("/v3/feed/reply/5001?all=1"));
        // The fetched whole text replaces the 9-character cut text in the edit.
        QCOMPARE(dialog->GetReplyInput()->GetEdit()->toPlainText(), QStringLiteral("the whole text of it"));
        delete dialog;
    }

    void failedFetchEnablesTheWindowAgain()
    {
        // Every fetch of reply 5001 fails with 500 in this row.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/reply/5001"), Answer(Response::Error(500, "failed")));
        MsgBoxRecorder boxes;
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("the whole"), true));
        QVERIFY(!dialog->isEnabled());
        // Recorder texts read as title and text joined by a slash.
        QTRY_COMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error has occurred.")});
        QVERIFY(dialog->isEnabled());
        // After the failure the cut text stays in the edit for editing.
        QCOMPARE(dialog->GetReplyInput()->GetEdit()->toPlainText(), QStringLiteral("the whole"));
        delete dialog;
    }

    // ---- Saving ----

    void blankTextSendsNothing()
    {
        MsgBoxRecorder boxes;
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("text")));
        // Spaces alone count as blank text.
        dialog->GetReplyInput()->GetEdit()->setPlainText(QStringLiteral("   "));
        dialog->OnModifyButtonClicked();
        QTRY_COMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Please enter a comment.")});
        // Waiting for every request to come back first makes a zero PUT count meaningful rather
        // than early.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Puts(), 0);
        delete dialog;
    }

    void saveSendsTheChangeAndCloses()
    {
        MsgBoxRecorder boxes;
        // Two mentions of user 103 and one tag 55 in the text, with "103" as the stored tagged
        // users.
        QPointer<ReplyModificationDlg> dialog =
            Open(Reply(QStringLiteral("@{103,Aiko} hi @{103,Aiko} see #{55}"), false, QStringLiteral("103")));
        QSignalSpy changed(dialog.data(), &ReplyModificationDlg::sig_FeedReplyChanged);
        dialog->OnModifyButtonClicked();
        QTRY_COMPARE(changed.size(), 1);
        // The signal carries the reply id and a true flag.
        QCOMPARE(changed.first().at(0).toULongLong(), 5001ull);
        QCOMPARE(changed.first().at(1).toBool(), true);
        const QJsonObject body = PutBody();
        QCOMPARE(body.value(QStringLiteral("content")).toString(), QStringLiteral("@{103,Aiko} hi @{103,Aiko} see #{55}"));
        // tagusers holds one entry per mention in the text, so 103 appears twice.
        QCOMPARE(body.value(QStringLiteral("tagusers")).toArray(), (QJsonArray{103, 103}));
        QCOMPARE(body.value(QStringLiteral("tagfeeds")).toArray(), (QJsonArray{55}));
        // No file is attached, so the file id is sent as an empty string.
        QCOMPARE(body.value(QStringLiteral("id")).toString(), QString());
        // A successful save closes and deletes the window by itself.
        QTRY_VERIFY(!dialog);
        QVERIFY(boxes.calls.isEmpty());
    }

    void refusalsKeepTheWindow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        // Each refused status maps to its own box; the window stays open for all of them.
        QTest::newRow("403") << 403 << QStringLiteral("Error/You don't have permission.");
        QTest::newRow("413") << 413 << QStringLiteral("Notice/The contents are too long to send.");
        QTest::newRow("500") << 500 << QStringLiteral("Error/Posting failed. Please try again.");
    }
    void refusalsKeepTheWindow()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v3/feed/reply/5001"), Answer(Response::Error(status, "refused")));
        MsgBoxRecorder boxes;
        // Ok answers the refusal box; No answers the discard question asked later by close.
        boxes.answers << QMessageBox::Ok << QMessageBox::No;
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("text")));
        dialog->OnModifyButtonClicked();
        QTRY_COMPARE(boxes.Texts(), QStringList{box});
        QVERIFY(dialog);
        // The edit comes back only after the answer is handled, hence the wait.
        QTRY_VERIFY(dialog->GetReplyInput()->GetEdit()->isEnabled());
        // Closing still asks.
        dialog->close();
        // No to the discard question keeps the window.
        QVERIFY(dialog);
        QCOMPARE(boxes.Texts().last(), QStringLiteral("Notice/Do you want to cancel your comment?"));
        delete dialog;
    }

    // ---- Closing ----

    void escapeClosesThePickerFirst()
    {
        MsgBoxRecorder boxes;
        // Yes is queued for the discard question asked by the second close.
        boxes.answers << QMessageBox::Yes;
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("text")));
        ContentsEdit* edit = dialog->GetReplyInput()->GetEdit();
        // Without a team the mention picker opens its hint row.
        edit->teamIndex_ = 0;
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        // Typing " @k" at the end of the text brings up the mention picker.
        QTest::keyClicks(edit, QStringLiteral(" @k"));
        QTRY_VERIFY(edit->MentionPicker() && edit->MentionPicker()->isVisible());
        // The first close only hides the picker: no question is asked and the window survives.
        dialog->close();
        QVERIFY(dialog);
        QVERIFY(boxes.calls.isEmpty());
        QVERIFY(!edit->MentionPicker()->isVisible());
        dialog->close();
        // The second close asks, and the queued Yes lets the window delete itself.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Do you want to cancel your comment?")});
        QTRY_VERIFY(!dialog);
    }

    void saveFinishedDuringTheQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<int>("puts");
        // Each row gives the answer to the discard question, whether the owner force-closes during
        // it, and the expected number of PUTs.
        QTest::newRow("no: sent") << int(QMessageBox::No) << false << 1;
        QTest::newRow("yes: dropped") << int(QMessageBox::Yes) << false << 0;
        QTest::newRow("owner closes: dropped") << int(QMessageBox::Cancel) << true << 0;
    }
    void saveFinishedDuringTheQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, forced);
        QFETCH(int, puts);
        QPointer<ReplyModificationDlg> dialog = Open(Reply(QStringLiteral("text")));
        // The hook stands for the question box: it runs inside close, reports the uploads finished
        // while the question is open, optionally force-closes, then returns the row's answer as
        // the clicked button.
        MsgBox::SetHookForTest([&](const msgbox_call&) {
            // The input's uploads end while the question is open.
            dialog->OnFileUploadComplete();
            if (forced)
                dialog->CloseWithoutAsking();
            return QMessageBox::StandardButton(answer);
        });
        // close runs the hook synchronously, so by the next line the question has been answered.
        dialog->close();
        // Cleared before waiting, so no later box reaches a lambda holding this row's references.
        MsgBox::SetHookForTest(nullptr);
        // With No the save that finished during the question is sent once afterwards; with Yes or
        // a forced close nothing is sent.
        if (puts > 0) {
            QTRY_COMPARE(Puts(), puts);
        } else {
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(Puts(), 0);
        }
        // The window still exists only in the No row; otherwise the QPointer is already null.
        if (dialog)
            delete dialog;
    }

private:
    QTranslator english_;
    LocalService service_;
};

QTEST_MAIN(TestReplyEdit)
#include "tst_replyedit.moc"
