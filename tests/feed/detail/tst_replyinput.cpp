// The reply input: replying to a reply and unsent content, the one attachment (drops in natural
// order, links and folders, the replace question, pasted pictures with and without the preview,
// the cloud picker), and the whole road of a reply against the local service with its failures,
// the cancel question and a submission abandoned by moving the input.

#include "ReplyFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/RequestsBack.h"

#include "app/CommonUtilFolders.h"
#include "app/UserConfig.h"
#include "feed/detail/FeedFileList.h"
#include "feed/detail/FeedFileListItem.h"
#include "image/PreViewDlg.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDropEvent>

using namespace ReplyFixture;

// Each row gets a new temporary directory, a fresh ReplyHost and a new input in layout mode 2,
// shown, against a reset and signed-in service with picture preview off.
class TestReplyInput : public QObject
{
    Q_OBJECT

private:
    // Writes bytes of 'x' into the row's temporary directory. The path is returned even if opening
    // fails, so such a failure shows up later as a missing attachment.
    QString MakeFile(const QString& name, int bytes = 16)
    {
        const QString path = dir_->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(bytes, 'x'));
        return path;
    }

    // Every path becomes a file URL in one drop, in the order given; the input decides which to
    // keep.
    void Drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        QMimeData data;
        data.setUrls(urls);
        // A drop reaches the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(input_.get(), &enter);
        // QVERIFY here returns only from Drop; the calling test goes on and its own checks then
        // fail.
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(input_.get(), &event);
    }

    // Joins attached names with spaces: one file gives just its name, and an empty list gives an
    // empty string.
    QString Attached() const
    {
        QStringList names;
        for (const file_info& file : input_->GetFileList()->Files())
            names << file.name;
        return names.join(QLatin1Char(' '));
    }

    // Sets the context for feed 826 in group 701 with a text mentioning user 7 and tagging 42.
    // withFile attaches a local 200000-byte file, which has to be uploaded before posting.
    void PrepareRoad(bool withFile)
    {
        input_->SetTeam(kTeam);
        input_->SetFeedGroup(701, QStringLiteral("Announcements"));
        input_->SetFeed(826);
        input_->GetEdit()->SetPlainContents(QStringLiteral("@{7,Ann} see #{42}"), {7}, true);
        if (withFile)
            input_->AddLocalFiles({MakeFile(QStringLiteral("notes.txt"), 200000)});
    }

    // Lists each recorded request as method and target, in arrival order, e.g. "GET
    // /v3/storage/1".
    QStringList Targets() const
    {
        QStringList targets;
        for (const auto& request : service_.Requests())
            targets << QString::fromLatin1(request.method + ' ' + request.target);
        return targets;
    }

    // Both the edit and the register button must be enabled: a submission in progress disables
    // them together.
    bool Enabled() const
    {
        return input_->GetEdit()->isEnabled() && input_->GetRegistButton()->isEnabled();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("reply-input@vrel.example"));
        EditionConfig::GetInstance()->dragAndDrop_ = true;
        // QSignalSpy needs QModelIndex registered as a meta type to record signals that carry it.
        qRegisterMetaType<QModelIndex>();
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreOrganisation();
        // Preview is off by default, so a pasted picture is attached directly;
        // previewClosedAttachesNothing turns it on.
        UserConfig::GetInstance()->SetPreViewChattImage(false);
        dir_ = std::make_unique<QTemporaryDir>();
        // host_ is assigned in place, so the address handed to SetHost stays the member's own.
        host_ = ReplyHost();
        input_ = std::make_unique<DetailReplyInput>();
        input_->SetHost(&host_);
        input_->SetLayoutMode(2);
        input_->show();
    }

    void cleanup()
    {
        // The input goes before the temporary directory, so the files it holds still exist while
        // it is destroyed.
        input_.reset();
        dir_.reset();
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- unsent content ----

    void unsentContent()
    {
        QVERIFY(!input_->HasUnsentContent());
        reply_info sub = Reply(11, 10, kAnn);
        input_->SetTeam(kTeam);
        // Replying to sub reply 11 (parent 10, by kAnn) prefills a mention of its author.
        input_->SetParentReply(sub);
        QCOMPARE(input_->GetMentionName(), QStringLiteral("Ann"));
        // The prefilled mention alone does not count as unsent.
        QVERIFY(!input_->HasUnsentContent());
        input_->GetEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(input_->GetEdit(), QStringLiteral("y"));
        QVERIFY(input_->HasUnsentContent());
        input_->GetEdit()->clear();
        input_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        QVERIFY(input_->HasUnsentContent());
        // A hidden input reports nothing unsent, even with a file attached.
        input_->hide();
        QVERIFY(!input_->HasUnsentContent());
        // ResetInput keeps the parent.
        input_->ResetInput();
        // The parent kept is 10, the parent of reply 11, not 11 itself.
        QCOMPARE(input_->GetParentReply(), quint64(10));
    }

    void noMentionForUnapprovedOrUnknownAuthors()
    {
        input_->SetTeam(kTeam);
        // An author whose status is "invite" gets no mention.
        TeamPool::GetUser(kTeam, kBob)->status = QStringLiteral("invite");
        input_->SetParentReply(Reply(11, 10, kBob));
        QCOMPARE(input_->GetEdit()->toPlainText(), QString());
        // User 999 is unknown to the team, so there is no mention either, yet the parent is still
        // taken as 10.
        input_->SetParentReply(Reply(12, 10, 999));
        QCOMPARE(input_->GetEdit()->toPlainText(), QString());
        QCOMPARE(input_->GetParentReply(), quint64(10));
    }

    // ---- attachments ----

    void droppedFilesInNaturalOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("attached");
        // Only one file is kept: the first in natural order.
        QTest::newRow("three") << QStringList{QStringLiteral("b10.txt"), QStringLiteral("a.txt"), QStringLiteral("b2.txt")} << QStringLiteral("a.txt");
        // Digits compare as numbers, so b2 comes before b10 (2 < 10), where plain string order
        // would pick b10.
        QTest::newRow("digits as numbers") << QStringList{QStringLiteral("b10.txt"), QStringLiteral("b2.txt")} << QStringLiteral("b2.txt");
        // Case is ignored: plain byte order would put "B" before "a".
        QTest::newRow("case") << QStringList{QStringLiteral("B.txt"), QStringLiteral("a.txt")} << QStringLiteral("a.txt");
    }

    void droppedFilesInNaturalOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, attached);
        QStringList paths;
        for (const QString& name : names)
            paths << MakeFile(name);
        Drop(paths);
        QCOMPARE(Attached(), attached);
        // The dropped file waits for upload, and the list shows itself.
        QVERIFY(input_->GetFileList()->NextPendingUpload());
        QVERIFY(input_->GetFileList()->isVisible());
    }

    void linksLaunchersAndFolders()
    {
        MsgBoxRecorder boxes;
        const QString target = MakeFile(QStringLiteral("z.txt"));
        QVERIFY(QFile::link(target, dir_->filePath(QStringLiteral("a-link.txt"))));
        MakeFile(QStringLiteral("a0.desktop"));
        // The link and the .desktop launcher sort before b2.txt. Attaching b2.txt shows both were
        // skipped, and with no box.
        Drop({dir_->filePath(QStringLiteral("a-link.txt")), dir_->filePath(QStringLiteral("a0.desktop")), MakeFile(QStringLiteral("b2.txt"))});
        QCOMPARE(Attached(), QStringLiteral("b2.txt"));
        QVERIFY(boxes.calls.isEmpty());
        QDir(dir_->path()).mkdir(QStringLiteral("folder"));
        input_->GetFileList()->Clear();
        Drop({dir_->filePath(QStringLiteral("folder"))});
        // A folder is refused with a notice and leaves the cleared list empty.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Folders cannot be added.")});
        QCOMPARE(input_->GetFileList()->count(), 0);
    }

    void secondFileAsksToReplace()
    {
        MsgBoxRecorder boxes;
        input_->AddLocalFiles({MakeFile(QStringLiteral("first.txt"))});
        // No to the replace question keeps the first file.
        boxes.answers << QMessageBox::No;
        input_->AddLocalFiles({MakeFile(QStringLiteral("second.txt"))});
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Replace the file?")});
        QCOMPARE(Attached(), QStringLiteral("first.txt"));
        boxes.answers << QMessageBox::Yes;
        file_info cloud;
        cloud.id = QStringLiteral("f-cloud");
        cloud.name = QStringLiteral("cloud.pdf");
        QVector<file_info> files{cloud};
        // A cloud file already has an id, so it needs no upload and its id is reported at once.
        input_->OnCloudAttach(files);
        QCOMPARE(Attached(), QStringLiteral("cloud.pdf"));
        QCOMPARE(input_->GetFileIds(), QStringList{QStringLiteral("f-cloud")});
        QVERIFY(!input_->GetFileList()->NextPendingUpload());
        // Removing the row hides the list.
        input_->GetFileList()->RemoveRow(0);
        QVERIFY(!input_->GetFileList()->isVisible());
    }

    void pastedPictureWithoutPreview()
    {
        QPixmap picture(20, 10);
        picture.fill(Qt::red);
        // With preview off the pasted picture is saved as a PNG and attached directly.
        emit input_->GetEdit()->sig_AttachImage(picture);
        QCOMPARE(input_->GetFileList()->count(), 1);
        const QString path = input_->GetFileList()->Item(0)->GetLocalPath();
        // The path is the clip folder, then the application name, an underscore and groups of 8, 6
        // and 1 to 3 digits, then ".png"; both folder and name are escaped for the pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1/%2_[0-9]{8}_[0-9]{6}_[0-9]{1,3}\\.png$")
                                        .arg(QRegularExpression::escape(CommonUtil::GetClipFolder()),
                                             QRegularExpression::escape(EditionConfig::GetInstance()->GetApplicationName())))
                     .match(path)
                     .hasMatch(),
                 qPrintable(path));
        // Owner only: no group or other bits.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        // 0x7000 keeps the owner bits (ReadOwner 0x4000, WriteOwner 0x2000, ExeOwner 0x1000): read
        // and write only, no execute.
        QCOMPARE(QFile::permissions(path) & 0x7000, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The clip folder lies outside the temporary directory, so the file is removed here.
        QFile::remove(path);
    }

    void previewClosedAttachesNothing()
    {
        UserConfig::GetInstance()->SetPreViewChattImage(true);
        input_->SetTeam(kTeam);
        input_->SetFeedGroup(70, QStringLiteral("Design"));
        QPixmap picture(20, 10);
        picture.fill(Qt::blue);
        // With preview on, a capture opens the preview instead of attaching.
        input_->OnCaptureImage(picture);
        QPointer<PreViewDlg> preview = input_->GetPreViewDlg();
        QVERIFY(preview);
        // The title combines the group name set here with the team.
        QCOMPARE(preview->windowTitle(), QStringLiteral("Image transfer (Design [Alpha])"));
        QVERIFY(input_->IsToolWindowOpen());
        preview->close();
        // The preview is destroyed only after its close is processed, so the test waits for the
        // pointer to clear.
        QTRY_VERIFY(!preview);
        QCOMPARE(input_->GetFileList()->count(), 0);
        QVERIFY(!input_->IsToolWindowOpen());
    }

    void toolWindowsOpenOnceAndClose()
    {
        // Where the desktop cannot be grabbed (offscreen) the overlay tells so and closes.
        MsgBoxRecorder boxes;
        input_->SetTeam(kTeam);
        input_->OnCloudButtonClicked();
        QPointer<MyCloudDlg> cloud = input_->GetCloudDlg();
        QVERIFY(cloud);
        // The chooser asks for its list on opening: the test goes on once that request is in, so
        // that it cannot reach the service during the next test.
        QTRY_VERIFY(!Targets().filter(QStringLiteral("/storage/files/")).isEmpty());
        // A second click reuses the open chooser rather than opening another.
        input_->OnCloudButtonClicked();
        QCOMPARE(input_->GetCloudDlg(), cloud.data());
        input_->OnEmojiPick();
        QVERIFY(input_->GetEmojiPicker());
        // The emoji button toggles: a second press removes the picker.
        input_->OnEmojiPick();
        QTRY_VERIFY(!input_->GetEmojiPicker());
        input_->OnCaptureButtonClicked();
        // Either the capture overlay opened, or a box explained that it cannot.
        QVERIFY(input_->GetCaptureWidget() || !boxes.calls.isEmpty());
        input_->CloseToolWindows();
        // The chooser goes away later than CloseToolWindows returns, hence the wait.
        QTRY_VERIFY(!cloud);
        QVERIFY(!input_->GetCaptureWidget());
        QVERIFY(!input_->IsToolWindowOpen());
    }

    // ---- the road of one reply ----

    void roadOfOneReply_data()
    {
        QTest::addColumn<quint64>("parent");
        QTest::addColumn<QString>("query");
        // A reply to the post sends no query; a reply to reply 851 adds parent=851.
        QTest::newRow("to the post") << quint64(0) << QString();
        QTest::newRow("to a reply") << quint64(851) << QStringLiteral("?parent=851");
    }

    void roadOfOneReply()
    {
        QFETCH(quint64, parent);
        QFETCH(QString, query);
        // Reply(parent) is only set for the sub-reply row, before the context.
        if (parent)
            input_->SetParentReply(Reply(parent));
        PrepareRoad(true);
        // Hold the upload to look at the progress.
        Answer held(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{QJsonObject{
                                                                          {QStringLiteral("id"), QStringLiteral("f-new")},
                                                                          {QStringLiteral("name"), QStringLiteral("notes.txt")},
                                                                          {QStringLiteral("type"), 1}}}}}));
        // Hold keeps the upload unanswered until ReleaseHeld, and times 1 limits this to the first
        // upload.
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::File, "POST", QStringLiteral("/v[0-9]+/files/premium/1"), held);
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        QTest::mouseClick(input_->GetRegistButton(), Qt::LeftButton);
        // Submitting disables the input at once and counts as an open tool window.
        QVERIFY(!Enabled());
        QVERIFY(input_->IsToolWindowOpen());
        QTRY_COMPARE(service_.HeldCount(), 1);
        // The whole body is sent: its last report stops short of 100 % until the answer.
        FeedFileListItem* row = input_->GetFileList()->Item(0);
        QTRY_COMPARE(row->GetProgress(), 99);
        // No file id exists before the upload answers.
        QCOMPARE(input_->GetFileIds(), QStringList());
        service_.ReleaseHeld();
        QTRY_COMPARE(added.count(), 1);
        // Order of the road: the storage check, the upload with stash=1, then the reply post with
        // the row's query.
        QCOMPARE(Targets().join(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("GET /v3/storage/1"), QStringLiteral("POST /v3/files/premium/1?stash=1"),
                              QStringLiteral("POST /v3/feed/reply/826") + query})
                     .join(QLatin1Char('\n')));
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/826"));
        // The post carries the text's mention 7 and tag 42 and the id "f-new" from the upload
        // answer.
        QCOMPARE(QJsonDocument::fromJson(posts.first().body).object(),
                 (QJsonObject{{QStringLiteral("content"), QStringLiteral("@{7,Ann} see #{42}")},
                              {QStringLiteral("tagusers"), QJsonArray{7}},
                              {QStringLiteral("tagfeeds"), QJsonArray{42}},
                              {QStringLiteral("id"), QStringLiteral("f-new")}}));
        QVERIFY(added.first().at(0).toULongLong() > 0);
        QCOMPARE(added.first().at(1).toBool(), true);
        // After success the input is emptied and enabled again, and one analytics event is sent.
        QCOMPARE(input_->GetEdit()->toPlainText(), QString());
        QCOMPARE(input_->GetFileList()->count(), 0);
        QVERIFY(Enabled());
        QCOMPARE(host_.Calls(QStringLiteral("SendAnalyticsEvent")),
                 QStringList{QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0204_Comments_Send,020401_Comments{cd1=1}")});
    }

    void fileAloneAndNothingAtAll()
    {
        input_->SetTeam(kTeam);
        input_->SetFeed(826);
        QSignalSpy complete(input_.get(), &DetailReplyInput::sig_FileUploadComplete);
        // Nothing to send: the click only reports the uploads complete and makes no request.
        input_->OnRegistButtonClicked();
        QCOMPARE(complete.count(), 1);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.Requests().size(), 0);
        QVERIFY(Enabled());
        file_info cloud;
        cloud.id = QStringLiteral("f-0821");
        cloud.name = QStringLiteral("plan.pdf");
        QVector<file_info> files{cloud};
        input_->OnCloudAttach(files);
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        // Alt+S submits like the button.
        QTest::keyClick(input_->GetEdit(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(added.count(), 1);
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/826"));
        // With no text, the content becomes the translated "FileAttached" in brackets.
        QCOMPARE(QJsonDocument::fromJson(posts.first().body).object().value(QStringLiteral("content")).toString(),
                 QStringLiteral("[%1]").arg(QCoreApplication::translate("DetailReplyInput", "FileAttached")));
        // The cloud file is not uploaded again.
        QCOMPARE(service_.RequestsMatching(Role::File, "POST", QStringLiteral(".*")).size(), 0);
    }

    void failures_data()
    {
        // Role is carried as an int and cast back in failures.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QByteArray>("error");
        // A failed storage check stops the road before the upload.
        QTest::newRow("storage") << int(Role::Edge) << QStringLiteral("/v[0-9]+/storage/1") << 500 << QStringLiteral("Error/Unknown error occurred.") << QByteArray("refused");
        QTest::newRow("upload 413") << int(Role::File) << QStringLiteral("/v[0-9]+/files/premium/1") << 413
                                    << QStringLiteral("Upload/Your storage is full: you cannot upload files.") << QByteArray("refused");
        QTest::newRow("upload other") << int(Role::File) << QStringLiteral("/v[0-9]+/files/premium/1") << 500
                                      << QStringLiteral("Upload/File upload failed. Please try again.") << QByteArray("refused");
        QTest::newRow("post 403") << int(Role::Edge) << QStringLiteral("/v[0-9]+/feed/reply/826") << 403
                                  << QStringLiteral("Error/You don't have permission.") << QByteArray("refused");
        QTest::newRow("post 413") << int(Role::Edge) << QStringLiteral("/v[0-9]+/feed/reply/826") << 413
                                  << QStringLiteral("Notice/The contents are too long to send.") << QByteArray("refused");
        QTest::newRow("post 406") << int(Role::Edge) << QStringLiteral("/v[0-9]+/feed/reply/826") << 406
                                  << QStringLiteral("Notice/The original file has expired and cannot be loaded.") << QByteArray("refused");
        QTest::newRow("post other") << int(Role::Edge) << QStringLiteral("/v[0-9]+/feed/reply/826") << 500
                                    << QStringLiteral("Error/Posting failed. Please try again.") << QByteArray("refused");
        // The service's "size_limit_exceeded" answer (the library's code 9) reads like a 413.
        QTest::newRow("upload 9") << int(Role::File) << QStringLiteral("/v[0-9]+/files/premium/1") << 400
                                  << QStringLiteral("Upload/Your storage is full: you cannot upload files.")
                                  << QByteArray("size_limit_exceeded");
    }

    void failures()
    {
        QFETCH(int, role);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, box);
        QFETCH(QByteArray, error);
        MsgBoxRecorder boxes;
        PrepareRoad(true);
        // times 1 refuses only the first matching request. The same answer is scripted for GET and
        // POST because the storage check is a GET and the upload and post are POSTs.
        Answer refusal(Response::Error(status, error));
        refusal.times = 1;
        service_.Script(Role(role), "POST", path, refusal);
        service_.Script(Role(role), "GET", path, refusal);
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        input_->OnRegistButtonClicked();
        // Each failure shows exactly one box and stops there.
        QTRY_COMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.Texts(), QStringList{box});
        // The input comes back enabled, with its text and file kept for another try.
        QVERIFY(Enabled());
        QCOMPARE(added.count(), 0);
        QString text;
        QVector<TagRange> ranges;
        input_->GetContents(text, ranges);
        QCOMPARE(text, QStringLiteral("@{7,Ann} see #{42}"));
        QCOMPARE(input_->GetFileList()->count(), 1);
        // Only the "post 403" row; its refusal was used up, so this post succeeds. The file keeps
        // its uploaded id, so only storage and the post are sent.
        if (status == 403) {
            // Register again: storage again, no second upload.
            service_.ClearRequests();
            input_->OnRegistButtonClicked();
            QTRY_COMPARE(added.count(), 1);
            QCOMPARE(Targets(), (QStringList{QStringLiteral("GET /v3/storage/1"), QStringLiteral("POST /v3/feed/reply/826")}));
        }
    }

    void cancelQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no lets it go on") << false;
        QTest::newRow("yes stops it") << true;
    }

    void cancelQuestion()
    {
        QFETCH(bool, yes);
        MsgBoxRecorder boxes;
        // The answer is queued for the question asked when the row is removed.
        boxes.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        PrepareRoad(true);
        Answer held(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{QJsonObject{
                                                                          {QStringLiteral("id"), QStringLiteral("f-new")},
                                                                          {QStringLiteral("name"), QStringLiteral("notes.txt")}}}}}));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::File, "POST", QStringLiteral("/v[0-9]+/files/premium/1"), held);
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(service_.HeldCount(), 1);
        // The row shows the upload under way (it stops short of 100 % until the answer): at 0 % the
        // remove mark would take the row instead of resetting it.
        QTRY_VERIFY(input_->GetFileList()->Item(0)->GetProgress() > 0);
        // Removing a row during submission asks instead of removing; in both rows the row stays.
        input_->GetFileList()->RemoveRow(0);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Do you want to cancel your comment?")});
        QCOMPARE(input_->GetFileList()->count(), 1);
        service_.ReleaseHeld();
        // No lets the held upload finish and the reply go out.
        if (!yes) {
            QTRY_COMPARE(added.count(), 1);
            return;
        }
        // Yes stops the submission: the input is enabled, nothing is posted, the text is kept and
        // the row's progress is back at 0.
        QVERIFY(Enabled());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(added.count(), 0);
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/.*")).size(), 0);
        QVERIFY(input_->GetEdit()->toPlainText().contains(QStringLiteral("see")));
        QCOMPARE(input_->GetFileList()->Item(0)->GetProgress(), 0);
    }

    // A large file's upload shows 0 % for a while: "No" to the question keeps its row, and the
    // reply still goes out with it.
    void noKeepsARowStillAtZero()
    {
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::No;
        PrepareRoad(true);
        Answer held(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{QJsonObject{
                                                                          {QStringLiteral("id"), QStringLiteral("f-big")},
                                                                          {QStringLiteral("name"), QStringLiteral("notes.txt")}}}}}));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::File, "POST", QStringLiteral("/v[0-9]+/files/premium/1"), held);
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        QSignalSpy removed(input_->GetFileList(), &FeedFileList::sig_ItemRemoved);
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(service_.HeldCount(), 1);
        // Progress is forced to 0 to match a large upload that has not reported yet.
        input_->GetFileList()->Item(0)->SetProgress(0);
        input_->GetFileList()->RemoveRow(0);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Do you want to cancel your comment?")});
        QCOMPARE(input_->GetFileList()->count(), 1);
        // The row was neither removed nor reported removed.
        QCOMPARE(removed.count(), 0);
        service_.ReleaseHeld();
        QTRY_COMPARE(added.count(), 1);
        const auto posted = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/.*"));
        QCOMPARE(posted.size(), 1);
        // The reply goes out with the held file's id.
        QVERIFY(posted.first().body.contains("f-big"));
    }

    void movedInputDropsLateAnswers()
    {
        PrepareRoad(true);
        Answer held(Response::Json(QJsonObject{{QStringLiteral("files"), QJsonArray{QJsonObject{
                                                                          {QStringLiteral("id"), QStringLiteral("f-late")},
                                                                          {QStringLiteral("name"), QStringLiteral("notes.txt")}}}}}));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::File, "POST", QStringLiteral("/v[0-9]+/files/premium/1"), held);
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(service_.HeldCount(), 1);
        // The list moves its input to another row.
        input_->ResetInput();
        QVERIFY(Enabled());
        QVERIFY(!input_->IsSubmitting());
        input_->SetTeam(kTeam);
        input_->SetFeed(826);
        input_->AddLocalFiles({MakeFile(QStringLiteral("other.txt"))});
        QTest::keyClicks(input_->GetEdit(), QStringLiteral("draft"));
        // The late upload answer arrives after the new draft has been started.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        // The late file id is not applied to the new draft, and no reply is posted for the old
        // one.
        QCOMPARE(input_->GetFileIds(), QStringList());
        QCOMPARE(input_->GetEdit()->toPlainText(), QStringLiteral("draft"));
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/.*")).size(), 0);
    }

    void editingLayoutHandsOverAfterTheUploads()
    {
        // Layout 0 has no register button: the edit window does the sending.
        input_->SetLayoutMode(0);
        QVERIFY(input_->GetRegistButton()->isHidden());
        reply_info edited = Reply(851, 0, kMe, QStringLiteral("old text"));
        input_->SetTeam(kTeam);
        input_->SetEditReply(edited);
        input_->AddLocalFiles({MakeFile(QStringLiteral("new.txt"))});
        QSignalSpy complete(input_.get(), &DetailReplyInput::sig_FileUploadComplete);
        MsgBoxRecorder boxes;
        // Here the click only uploads; completion is signalled with one file id, and the input
        // stays disabled for the window to send.
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(input_->GetFileIds().size(), 1);
        QVERIFY(!Enabled());
        // No reply is posted from the input in this layout.
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/.*")).size(), 0);
    }

    void serverStaysTheAuthority()
    {
        // Mina is not in group 702: the service refuses her reply to its post.
        MsgBoxRecorder boxes;
        input_->SetTeam(kTeam);
        input_->SetFeed(802);
        QTest::keyClicks(input_->GetEdit(), QStringLiteral("hello"));
        // The service refuses the post with 403, which shows the permission box.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feed/reply/802"), Answer(Response::Error(403, "not_member")));
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/You don't have permission.")});
        // A disabled input stays disabled when it is shown again.
        input_->setEnabled(false);
        input_->hide();
        input_->show();
        QVERIFY(!input_->GetEdit()->isEnabled());
    }

    void twoAccounts()
    {
        // Jonas has his own session on the service; the program runs as Mina.
        const ServiceState::Token jonas = service_.State().IssueToken(102);
        const ServiceState::Token mina = SignIn(service_);
        DetailReplyList list;
        SetUpList(list, &host_);
        list.SetPostContext(kTeam, 701, QStringLiteral("Announcements"), 826);
        input_->SetTeam(kTeam);
        input_->SetFeed(826);
        QTest::keyClicks(input_->GetEdit(), QStringLiteral("from mina"));
        QSignalSpy added(input_.get(), &DetailReplyInput::sig_AddedReply);
        input_->OnRegistButtonClicked();
        QTRY_COMPARE(added.count(), 1);
        const quint64 minaReply = added.first().at(0).toULongLong();
        // Mina's reply reaches Jonas's poll.
        bool seen = false;
        // Polls the second account's events with a wait of 5000. The reply is seen if any event
        // names "feed.reply" and contains the new reply's id.
        for (const QJsonObject& event : service_.State().WaitForEvents(jonas.accessToken, 5000)) {
            const QByteArray text = QJsonDocument(event).toJson(QJsonDocument::Compact);
            seen = seen || (text.contains("feed.reply") && text.contains(QByteArray::number(minaReply)));
        }
        QVERIFY(seen);
        // The detail view fetches Mina's reply and hands it to the list.
        get_feed_reply_Arg fetch;
        fetch.reply = minaReply;
        Holvikapi api;
        // The reply is fetched once through the library, as the program account.
        const get_feed_reply_Ret mine = CallOnce<get_feed_reply_Ret>(api, &Holvikapi::get_feed_reply, fetch);
        QCOMPARE(mine.http_result, 0);
        reply_info top = Reply(minaReply, mine.parent, mine.user, mine.content);
        list.AddReply(top);
        // Reply 900 is a later top-level row.
        list.AddReply(Reply(900));
        // Jonas answers it through the library as himself.
        Holvikapi::SetAccessToken(jonas.accessToken);
        post_feed_reply_Arg answer;
        answer.feed = 826;
        answer.parent = minaReply;
        answer.content = QStringLiteral("from jonas");
        const post_feed_reply_Ret posted = CallOnce<post_feed_reply_Ret>(api, &Holvikapi::post_feed_reply, answer);
        QCOMPARE(posted.http_result, 0);
        Holvikapi::SetAccessToken(mina.accessToken);
        fetch.reply = posted.reply;
        const get_feed_reply_Ret his = CallOnce<get_feed_reply_Ret>(api, &Holvikapi::get_feed_reply, fetch);
        QCOMPARE(his.parent, minaReply);
        list.AddReply(Reply(posted.reply, his.parent, his.user, his.content));
        // The answer is placed straight after its parent, before 900, though it was added last.
        QCOMPARE(Rows(list), QStringLiteral("%1 %2 900").arg(minaReply).arg(posted.reply));
        QVERIFY(list.ReplyWidget(posted.reply)->IsSubReply());
    }

private:
    QTranslator english_;
    LocalService service_;
    ReplyHost host_;
    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so it is destroyed first, as in cleanup.
    std::unique_ptr<DetailReplyInput> input_;
};

QTEST_MAIN(TestReplyInput)
#include "tst_replyinput.moc"
