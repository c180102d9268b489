// The post composer against the local service over a real socket: the checks before posting,
// the post and its body, uploads in order with their ids, the storage limits, cancelling a
// running upload, upload and post failures, modify mode, the group choice, closing, the
// attachments (drops, captures) and the upload row's painting.

#include "tests/feed/detail/ReplyFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/RequestsBack.h"
#include "support/StillPicker.h"

#include "api/TeamRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "chat/ImageAttachList.h"
#include "chat/ImageAttachListItem.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/compose/AttachFilesTransferWidget.h"
#include "feed/compose/ComposerStyle.h"
#include "feed/compose/FeedPostSender.h"
#include "image/EmojiPickWidget.h"
#include "image/PreViewDlg.h"
#include "widgets/ColorPickWidget.h"
#include "org/TeamComboBox.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"
#include "widgets/TagPicker.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtGui/QDropEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QProgressBar>

#include <atomic>

using namespace ReplyFixture;

// Drives the post composer dialog end to end: each test builds one through Make, scripts the local
// service's answers, types and clicks Post, then reads back the requests the service recorded, the
// boxes the recorder caught and the calls the host logged. Shared state lives in the test object:
// the service, the host, the group list Make picks from, a temporary folder, the box recorder and
// a guarded pointer to the live composer, which goes null once the dialog deletes itself on close.
// init rebuilds the per-test state and cleanup force-closes any composer left open, so each test
// starts signed in with no scripts. The last tests check the upload row's bar and its fill
// arithmetic on their own, and the metatype declaration lets StandardButton values serve as data
// columns.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {
// Feed group id of the first listed group, "Announcements"; it appears as the first number of post
// paths such as /v3/feed/701/1 and as the argument of sig_PostFeed.
constexpr quint64 kAnnouncements = 701;

// Records what the composer asks of the feed tab besides the analytics events.
class ComposerHost : public ReplyHost
{
public:
    // Both overrides log a plain string, with the team number appended for the web page, so tests
    // can look the calls up by name through host_.Calls.
    void ReloadFeedGroupList() override { calls << QStringLiteral("ReloadFeedGroupList"); }
    void OpenWebMyPage(quint64 team) override { calls << QStringLiteral("OpenWebMyPage:%1").arg(team); }
};

// Index of the second team added in init; the third listed group belongs to it, so picking that
// group moves the composer to another team.
constexpr quint64 kOtherTeam = 2;
// One mebibyte, 1048576 bytes, for the file sizes and storage figures of the limit tests.
constexpr qint64 kMiB = 1024 * 1024;

// Groups are writable unless told otherwise; init uses the flag to make the second listed group
// read-only.
feedgroups_info Group(quint64 team, quint64 feedgroup, const QString& name, bool writable = true)
{
    feedgroups_info group;
    group.team = team;
    group.feedgroup = feedgroup;
    group.groupname = name;
    group.writable = writable;
    return group;
}

// A 1000-byte cloud file owned by the signed-in user; tests give each one a distinct id so it can
// be found in a post's ids list.
file_info CloudFile(const QString& id, const QString& name = QStringLiteral("plan.pdf"))
{
    file_info file;
    file.id = id;
    file.name = name;
    file.size = 1000;
    file.type = ImageAttachListItem::kFile;
    file.owner = kMe;
    return file;
}

// Expected full-storage notice of the row whose usage is already over the quota; it differs from
// VariantB only in the run of spaces between its two sentences, 64 here and 68 there, so each row
// is matched to its exact text.
QString VariantA()
{
    return QStringLiteral("Notice/Your storage is full: the files could not be uploaded.") + QString(64, QLatin1Char(' ')) +
           QStringLiteral("\nPlease free up some storage and upload the file again.");
}

// Notice expected when a new file would cross the remaining free space; see VariantA for how the
// two texts differ.
QString VariantB()
{
    return QStringLiteral("Notice/Your storage is full: the files could not be uploaded.") + QString(68, QLatin1Char(' ')) +
           QStringLiteral("\nPlease free up some storage and upload the file again.");
}
}  // namespace

namespace {

// Draws one text unclipped, left-aligned 5 pixels in, in the push label's colour on the panel's fill.
class TextProbe : public QWidget
{
public:
    // Keeps its own copies of the font and text; the probe draws nothing else, so every pixel that
    // is not the fill is the text's ink.
    TextProbe(QWidget* parent, const QFont& font, const QString& text) : QWidget(parent), font_(font), text_(text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ComposerStyle::PanelFill());
        painter.setFont(font_);
        painter.setPen(ComposerStyle::PushLabelText());
        // TextDontClip lets the text run past the widget's edge, so its full width is drawn;
        // pushLabelShowsWhole compares only the span between the first and last inked columns, so
        // the 5-pixel indent does not matter.
        painter.drawText(rect().adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, text_);
    }

private:
    QFont font_;
    QString text_;
};

}  // namespace

// Qt Test class whose private slots run as test functions, each wrapped by init and cleanup; the
// rows of each *_data slot feed the slot of the same name through QFETCH.
class TestPostComposer : public QObject
{
    Q_OBJECT

private:
    // `selected` is a 1-based position in groups_, with 0 meaning no group: Make(2) selects
    // groups_[1], feedgroup 760, the read-only "Design reviews", while Make(0) passes feedgroup 0.
    // WA_DeleteOnClose makes the dialog delete itself when it closes, which nulls composer_ and
    // lets tests wait on that.
    AddNewFeedDlg* Make(int selected = 1, bool modify = false)
    {
        auto* composer = new AddNewFeedDlg(nullptr);
        composer->setAttribute(Qt::WA_DeleteOnClose);
        composer->SetHost(&host_);
        composer->SetModifyMode(modify);
        composer->SetFeedGroups(groups_, selected == 0 ? 0 : groups_.at(selected - 1).feedgroup);
        composer_ = composer;
        return composer;
    }

    // Makes a file of exactly `bytes` bytes by seeking to the last byte and writing one character:
    // 16 gives a seek to 15 and a 16-byte file. Sizes such as 101 MiB are made without writing
    // their content, and 0 leaves an empty file. The path is returned even if the file could not
    // be opened.
    QString MakeFile(const QString& name, qint64 bytes = 16)
    {
        const QString path = dir_->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            if (bytes > 0) {
                file.seek(bytes - 1);
                file.write("x", 1);
            }
        }
        return path;
    }

    // Replaces the whole body text at once rather than typing keys.
    void Type(const QString& text) { composer_->GetForm().inputEdit_->setPlainText(text); }

    // The same button reads "Post" normally and "Cancel" while posting, so a second call during an
    // upload cancels it.
    void ClickPost() { QTest::mouseClick(composer_->GetForm().writetButton_, Qt::LeftButton); }

    // Posts reach the edge role as POST requests whose path holds two numbers, the group and a
    // second segment (1, or 2 in the formatted row); modify-mode PUTs are not counted here.
    QVector<LocalService::RecordedRequest> Posts() const
    {
        return service_.RequestsMatching(LocalService::Role::Edge, "POST", QStringLiteral("/v3/feed/[0-9]+/[0-9]+"));
    }

    // What a post that did not come got to: uploads and posts received, boxes shown.
    QString Progress() const
    {
        // Used as the failure message of QTRY_VERIFY2, so a missing post shows how far the
        // composer got.
        return QStringLiteral("%1 uploads, %2 posts, boxes: %3")
            .arg(Uploads().size())
            .arg(Posts().size())
            .arg(boxes_->Texts().join(QLatin1Char('|')));
    }

    // Uploads go to the file role, not the edge role; the recorded target carries a ?stash=1
    // query, as uploadsInOrder checks.
    QVector<LocalService::RecordedRequest> Uploads() const
    {
        return service_.RequestsMatching(LocalService::Role::File, "POST", QStringLiteral("/v3/files/premium/[0-9]+"));
    }

    int StorageRequests() const
    {
        return service_.RequestsMatching(LocalService::Role::Edge, "GET", QStringLiteral("/v3/storage/[0-9]+")).size();
    }

    // True only when the composer is out of posting state, every control that posting locks is
    // enabled again and the button reads "Post"; failure tests use it to check that the form was
    // unlocked after a refusal.
    bool Editable() const
    {
        const AddNewFeedDlg::Form& form = composer_->GetForm();
        return !composer_->IsPosting() && form.teamCombo_->isEnabled() && form.inputWidget_->isEnabled() &&
               form.imageButton_->isEnabled() && form.cloudButton_->isEnabled() && form.captureButton_->isEnabled() &&
               form.forcingPushButton_->isEnabled() && form.writetButton_->text() == QStringLiteral("Post");
    }

    // Writes the team's quota and per-file limit straight into the pool; limits_data uses 0 for
    // both to mean the limits are unknown, in which case no limit stops the post.
    void SetLimits(quint64 quota, quint64 fileLimit)
    {
        team_info* team = TeamPool::GetTeam(kTeam);
        QVERIFY(team);
        team->storage_capacity = quota;
        team->file_limit = fileLimit;
    }

    // Scripts the usage figure the storage question returns; that question goes out before each
    // post.
    void ScriptUsage(qint64 used)
    {
        service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/storage/1"),
                        Response::Json(QJsonObject{{QStringLiteral("usesize"), used}}));
    }

    // Uploads answered with made-up ids "u-1", "u-2", ...; the `hold`-th one is held.
    void ScriptUploads(int hold = 0)
    {
        // The counter sits behind a shared pointer so every copy of the handler counts the same
        // uploads, and it is atomic so counting holds whichever thread runs the handler. Counting
        // starts at 1, so the default hold of 0 never matches and nothing is held;
        // ScriptUploads(1) holds the first answer, "u-1", while later ones are answered at once.
        auto count = std::make_shared<std::atomic<int>>(0);
        service_.Script(LocalService::Role::File, "POST", QStringLiteral("/v3/files/premium/[0-9]+"),
                        [count, hold](const LocalService::Request&, ServiceState&) {
                            const int n = ++*count;
                            Response answer = Response::Json(QJsonObject{
                                {QStringLiteral("files"),
                                 QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("u-%1").arg(n)},
                                                        {QStringLiteral("name"), QStringLiteral("f")},
                                                        {QStringLiteral("size"), 16},
                                                        {QStringLiteral("type"), QStringLiteral("normal")}}}}});
                            if (n == hold)
                                answer.mode = Response::Hold;
                            return answer;
                        });
    }

    static QJsonObject Body(const LocalService::RecordedRequest& request)
    {
        // A body that is not a JSON object yields an empty object, so value() lookups on it return
        // undefined values rather than failing.
        return QJsonDocument::fromJson(request.body).object();
    }

private slots:
    void initTestCase()
    {
        // Runs once for the whole run: loads the translator, starts the local service and writes a
        // user config, then switches drag and drop on for the edition.
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("post-composer@vrel.example"));
        EditionConfig::GetInstance()->dragAndDrop_ = true;
    }

    void init()
    {
        // Clears the service's scripts and records, then signs in again as the default user.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreOrganisation();
        // A second team, kOtherTeam, named "Beta"; the third group in groups_ belongs to it.
        team_info other;
        other.index = kOtherTeam;
        other.name = QStringLiteral("Beta");
        other.state = 1;
        TeamPool::InsertTeam(other);
        // Edition flags and the preview preference go back to their defaults, since
        // capacityQuestionOpensTheCloudPage turns personalCloud_ on and captureWithoutPreview
        // turns the preview off.
        EditionConfig::GetInstance()->editionType_ = 0;
        EditionConfig::GetInstance()->personalCloud_ = false;
        UserConfig::GetInstance()->SetPreViewChattImage(true);
        // Three groups in combo order after the leading "Select group." entry: Announcements
        // (writable, kTeam), Design reviews (read-only, kTeam) and Beta news (kOtherTeam); Make's
        // `selected` and the combo indexes used in groupChange both count from this list starting
        // at 1.
        groups_ = {Group(kTeam, kAnnouncements, QStringLiteral("Announcements")),
                   Group(kTeam, 760, QStringLiteral("Design reviews"), false),
                   Group(kOtherTeam, 880, QStringLiteral("Beta news"))};
        host_.calls.clear();
        // A fresh recorder and temporary folder for each test; replacing the old folder removes
        // the files the previous test made.
        boxes_.reset(new MsgBoxRecorder);
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
    }

    void cleanup()
    {
        // Any composer still open is force-closed and waited on until it has deleted itself, so
        // the next test starts without one.
        if (composer_) {
            composer_->forceClose();
            QTRY_VERIFY(!composer_);
        }
        // Dropped here so boxes from one test never show up in the next.
        boxes_.reset();
    }

    // ---- the checks before posting

    void checks_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("attach");
        // Position passed to Make: 0 for no group, 2 for the read-only group.
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("box");
        QTest::newRow("new, empty, nothing attached") << false << QString() << false << 1
                                                     << QStringLiteral("Notice/Please input contents.");
        QTest::newRow("new, blanks, nothing attached") << false << QStringLiteral("   ") << false << 1
                                                      << QStringLiteral("Notice/Please input contents.");
        // An attachment stands in for text only in a new post: the modify row with one attachment
        // still asks for contents.
        QTest::newRow("new, empty, one attachment") << false << QString() << true << 1 << QString();
        QTest::newRow("modify, empty") << true << QString() << false << 1 << QStringLiteral("Notice/Please input contents.");
        QTest::newRow("modify, empty, one attachment") << true << QString() << true << 1
                                                      << QStringLiteral("Notice/Please input contents.");
        QTest::newRow("no group") << false << QStringLiteral("hello") << false << 0
                                  << QStringLiteral("Notice/Please select a group feed.");
        QTest::newRow("group not writable") << false << QStringLiteral("hello") << false << 2
                                            << QStringLiteral("Notice/You don't have permission to write in this group.\nSelect another group.");
        // Writability is checked only for new posts, so the edit in the read-only group passes.
        QTest::newRow("modify, group not writable") << true << QStringLiteral("hello") << false << 2 << QString();
        QTest::newRow("passes") << false << QStringLiteral("hello") << false << 1 << QString();
    }

    void checks()
    {
        QFETCH(bool, modify);
        QFETCH(QString, text);
        QFETCH(bool, attach);
        QFETCH(int, group);
        QFETCH(QString, box);
        // Storage answers held: only what the checks send is seen.
        Answer held = Response::Json(QJsonObject{{QStringLiteral("usesize"), 0}});
        held.mode = Response::Hold;
        // The path pattern catches a storage question for any team.
        service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/storage/[0-9]+"), held);
        AddNewFeedDlg* w = Make(group, modify);
        w->show();
        Type(text);
        if (attach)
            w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        ClickPost();
        // Passing the checks shows as exactly one edge request, the storage question, and no box;
        // failing rows show their box and send nothing.
        if (box.isEmpty()) {
            QVERIFY(service_.WaitForRequests(LocalService::Role::Edge, 1, 5000));
            const auto requests = service_.Requests(LocalService::Role::Edge);
            QCOMPARE(requests.size(), 1);
            QCOMPARE(requests.first().method, QByteArray("GET"));
            QCOMPARE(requests.first().target, QByteArray("/v3/storage/1"));
            QVERIFY(boxes_->Texts().isEmpty());
        } else {
            QCOMPARE(boxes_->Texts(), QStringList{box});
            // Waits for anything still in flight to arrive before asserting that no edge request
            // came.
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(service_.RequestCount(LocalService::Role::Edge), 0);
        }
        // Lets the held storage answer go before cleanup closes the composer.
        service_.ReleaseHeld();
    }

    // ---- the post

    void post_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("push");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // Bodies are compared byte for byte where given, so key order and the push flag as 0 or 1
        // are part of what is checked.
        QTest::newRow("plain") << QStringLiteral("hello") << false << false << QStringLiteral("/v3/feed/701/1")
                               << QByteArray(R"({"content":"hello","push":0})");
        QTest::newRow("forced notification") << QStringLiteral("hello") << true << false << QStringLiteral("/v3/feed/701/1")
                                             << QByteArray(R"({"content":"hello","push":1})");
        // Bold formatting changes the path's second segment from 1 to 2 and puts styled markup
        // into content, so only a font-weight mention is checked.
        QTest::newRow("formatted") << QStringLiteral("hello") << false << true << QStringLiteral("/v3/feed/701/2")
                                   << QByteArray();
        // This row's body is checked through its tagusers and tagfeeds arrays rather than its
        // bytes.
        QTest::newRow("mentions and a post tag")
            << QStringLiteral("@{7,Ann} and @{8,Bob} see #{42}") << false << false << QStringLiteral("/v3/feed/701/1")
            << QByteArray();
    }

    void post()
    {
        QFETCH(QString, text);
        QFETCH(bool, push);
        QFETCH(bool, bold);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        AddNewFeedDlg* w = Make();
        w->show();
        QSignalSpy posted(w, &AddNewFeedDlg::sig_PostFeed);
        // Texts with braces use the editor's marker syntax, which SetPlainContents turns into
        // tags; GetContents reads them back to confirm the three kinds before posting.
        if (text.contains(QLatin1Char('{'))) {
            // Ann is a listed mention (kind 1), Bob a mention of anyone else (kind 2), 42 a post tag (3).
            w->GetForm().inputEdit_->SetPlainContents(text, {7}, true);
            bool html = false;
            QVector<TagRange> tags;
            w->GetForm().inputEdit_->GetContents(html, tags);
            QStringList kinds;
            for (const TagRange& tag : tags)
                kinds << QStringLiteral("%1:%2").arg(tag.kind).arg(tag.id);
            QCOMPARE(kinds, (QStringList{QStringLiteral("1:7"), QStringLiteral("2:8"), QStringLiteral("3:42")}));
        } else {
            Type(text);
        }
        if (push) {
            // Turning compulsory notification on shows a notice at once; the recorded call is
            // cleared so the final check for no boxes covers only the post.
            w->GetForm().forcingPushButton_->click();
            QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Compulsory notification is on.")});
            boxes_->calls.clear();
        }
        if (bold) {
            // Everything is selected first so the bold button applies to the whole text.
            w->GetForm().inputEdit_->selectAll();
            w->GetForm().btnBold_->click();
        }
        ClickPost();
        // Timeouts throughout are multiplied by TimeFactor, so slower machines get longer waits.
        QTRY_COMPARE_WITH_TIMEOUT(Posts().size(), 1, 10000 * TimeFactor());
        const auto request = Posts().first();
        QCOMPARE(QString::fromLatin1(request.target), path);
        const QJsonObject sent = Body(request);
        if (!body.isEmpty()) {
            QCOMPARE(request.body, body);
        } else if (bold) {
            QVERIFY(sent.value(QStringLiteral("content")).toString().contains(QStringLiteral("font-weight")));
        } else {
            QCOMPARE(sent.value(QStringLiteral("tagusers")).toArray(), (QJsonArray{7, 8}));
            QCOMPARE(sent.value(QStringLiteral("tagfeeds")).toArray(), (QJsonArray{42}));
            QVERIFY(!sent.contains(QStringLiteral("ids")));
        }
        // The storage question went first.
        const auto edge = service_.Requests(LocalService::Role::Edge);
        // The storage question is the first edge request, ahead of the post.
        QCOMPARE(edge.first().target, QByteArray("/v3/storage/1"));
        QTRY_COMPARE(posted.size(), 1);
        // The post signal carries the group's id, 701 here.
        QCOMPARE(posted.first().first().toLongLong(), qlonglong(kAnnouncements));
        // Exactly one analytics event, with no attachment events since nothing was attached.
        QCOMPARE(host_.Calls(QStringLiteral("SendAnalytics")),
                 QStringList{QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0202_Post_Create,020201_All{cd1=1}")});
        // A successful post closes the composer, which then deletes itself.
        QTRY_VERIFY(!composer_);
        QVERIFY(boxes_->Texts().isEmpty());
    }

    void attachmentsWithBlankText()
    {
        ScriptUploads();
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("  "));
        w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        ClickPost();
        QTRY_VERIFY2_WITH_TIMEOUT(Posts().size() == 1, qPrintable(Progress()), 10000 * TimeFactor());
        // Blank text with an attachment passes the checks, and the sent content becomes the
        // "[Files]" placeholder.
        QCOMPARE(Body(Posts().first()).value(QStringLiteral("content")).toString(), QStringLiteral("[Files]"));
    }

    // ---- uploads

    void uploadsInOrder()
    {
        // The first upload's answer is held, so the composer can be inspected mid-post.
        ScriptUploads(1);
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("three files"));
        ImageAttachList* list = w->GetForm().imageList_;
        bool duplicate = false;
        list->AddLocalFile(MakeFile(QStringLiteral("a.txt")), duplicate);
        QVector<file_info> cloud{CloudFile(QStringLiteral("c-9"))};
        // Attached between the two local files so the order of ids shows where a cloud file lands.
        w->OnCloudAttach(cloud);
        list->AddLocalFile(MakeFile(QStringLiteral("b.txt")), duplicate);
        ClickPost();
        // A held answer means the first upload has reached the service.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000 * TimeFactor());
        // While the first upload waits for its answer: one upload, the form locked.
        QCOMPARE(Uploads().size(), 1);
        QVERIFY(w->IsPosting());
        const AddNewFeedDlg::Form& form = w->GetForm();
        QCOMPARE(form.writetButton_->text(), QStringLiteral("Cancel"));
        for (QWidget* widget : {static_cast<QWidget*>(form.teamCombo_), form.inputWidget_,
                                static_cast<QWidget*>(form.imageButton_), static_cast<QWidget*>(form.cloudButton_),
                                static_cast<QWidget*>(form.captureButton_), static_cast<QWidget*>(form.forcingPushButton_)})
            QVERIFY2(!widget->isEnabled(), qPrintable(widget->objectName()));
        // While its file uploads, the first row's item widget is the transfer row with the
        // progress bar.
        QVERIFY(qobject_cast<AttachFilesTransferWidget*>(list->itemWidget(list->item(0))));
        service_.ReleaseHeld();
        QTRY_VERIFY2_WITH_TIMEOUT(Posts().size() == 1, qPrintable(Progress()), 10000 * TimeFactor());
        // Only local files are uploaded: two uploads, for a.txt and b.txt, each a multipart form
        // with a field named files[].
        const auto uploads = Uploads();
        QCOMPARE(uploads.size(), 2);
        for (const auto& upload : uploads) {
            QCOMPARE(upload.target, QByteArray("/v3/files/premium/1?stash=1"));
            QVERIFY(upload.Header("Content-Type").startsWith("multipart/form-data"));
            QVERIFY(upload.body.contains("name=\"files[]\""));
        }
        QVERIFY(uploads.at(0).body.contains("filename=\"a.txt\""));
        QVERIFY(uploads.at(1).body.contains("filename=\"b.txt\""));
        // Ids keep attachment order: the uploaded a.txt as u-1, the cloud file's own id c-9, then
        // b.txt as u-2.
        QCOMPARE(Body(Posts().first()).value(QStringLiteral("ids")).toArray(),
                 (QJsonArray{QStringLiteral("u-1"), QStringLiteral("c-9"), QStringLiteral("u-2")}));
        QTRY_VERIFY(!composer_);
        // A post with attachments adds one event for local files and one for cloud files after the
        // create event.
        QCOMPARE(host_.Calls(QStringLiteral("SendAnalytics")),
                 (QStringList{QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0202_Post_Create,020201_All{cd1=1}"),
                              QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0202_Post_Create,020202_Attached_Local"),
                              QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0202_Post_Create,020202_Attached_Cloud")}));
    }

    // ---- storage limits

    void limits_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<qint64>("fileLimit");
        QTest::addColumn<QList<qint64>>("sizes");  // -1: a cloud file
        QTest::addColumn<QString>("box");
        // 11 MiB used against a 10 MiB quota refuses any local upload with VariantA; the next row
        // shows that cloud files alone still post, since they are not uploaded.
        QTest::newRow("used above the quota") << 11 * kMiB << 10 * kMiB << 0LL << QList<qint64>{16} << VariantA();
        QTest::newRow("used above the quota, only cloud files") << 11 * kMiB << 10 * kMiB << 0LL << QList<qint64>{-1}
                                                               << QString();
        // With no quota only the 100 MiB per-file limit applies: the 16-byte file fits, the 101
        // MiB one does not, and the box names the limit as 100.00MB.
        QTest::newRow("a file over the per-file limit")
            << 0LL << 0LL << 100 * kMiB << QList<qint64>{16, 101 * kMiB}
            << QStringLiteral("Notice/You can upload up to 100.00MB per file.");
        // 6 MiB used of 10 leaves 4 MiB free: the 3 MiB file fits, but adding the 2 MiB one makes
        // 5 MiB, over the free space, which gives VariantB.
        QTest::newRow("the second file crosses the free space")
            << 6 * kMiB << 10 * kMiB << 0LL << QList<qint64>{3 * kMiB, 2 * kMiB} << VariantB();
        // 3 MiB plus 1 MiB fills the 4 MiB of free space exactly and passes, so reaching the free
        // space is allowed; each file is also under the 100 MiB limit.
        QTest::newRow("within the limits") << 6 * kMiB << 10 * kMiB << 100 * kMiB << QList<qint64>{3 * kMiB, kMiB}
                                           << QString();
        // Quota and file limit both 0: 60 MiB used does not stop the post.
        QTest::newRow("limits unknown") << 60 * kMiB << 0LL << 0LL << QList<qint64>{3 * kMiB} << QString();
    }

    void limits()
    {
        QFETCH(qint64, used);
        QFETCH(qint64, quota);
        QFETCH(qint64, fileLimit);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, box);
        SetLimits(quint64(quota), quint64(fileLimit));
        ScriptUsage(used);
        ScriptUploads();
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("limits"));
        int n = 0;
        for (const qint64 size : sizes) {
            ++n;
            // A negative size attaches a cloud file named c-n, where n counts all entries from 1.
            if (size < 0) {
                QVector<file_info> cloud{CloudFile(QStringLiteral("c-%1").arg(n))};
                w->OnCloudAttach(cloud);
            } else {
                bool duplicate = false;
                w->GetForm().imageList_->AddLocalFile(MakeFile(QStringLiteral("f%1.bin").arg(n), size), duplicate);
            }
        }
        ClickPost();
        if (box.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(Posts().size(), 1, 20000 * TimeFactor());
            QVERIFY(boxes_->Texts().isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{box}, 5000 * TimeFactor());
            QVERIFY(WaitForRequestsBack());
            QVERIFY(Uploads().isEmpty());
            QVERIFY(Posts().isEmpty());
            QVERIFY(Editable());
        }
    }

    void capacityQuestionOpensTheCloudPage()
    {
        // With the personal cloud edition the full-storage case asks a question instead of only
        // noting it; the queued Yes answers it.
        EditionConfig::GetInstance()->personalCloud_ = true;
        SetLimits(10 * kMiB, 0);
        ScriptUsage(11 * kMiB);
        boxes_->answers << QMessageBox::Yes;
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("over"));
        w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->calls.size(), 1, 5000 * TimeFactor());
        QCOMPARE(boxes_->calls.first().title, QStringLiteral("Notice"));
        QVERIFY(boxes_->calls.first().text.endsWith(QStringLiteral("Open My Cloud?")));
        // Yes makes the host open the web page of the team, here team 1.
        QCOMPARE(host_.Calls(QStringLiteral("OpenWebMyPage")), QStringList{QStringLiteral("OpenWebMyPage:1")});
    }

    void storageFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        // Both statuses end in the same generic error; no post follows and the form unlocks.
        QTest::newRow("server error") << 500 << QStringLiteral("Error/Unknown error occurred.");
        QTest::newRow("forbidden") << 403 << QStringLiteral("Error/Unknown error occurred.");
    }

    void storageFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        service_.Script(LocalService::Role::Edge, "GET", QStringLiteral("/v3/storage/1"),
                        Response::Error(status, "server_error"));
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("hello"));
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{box}, 5000 * TimeFactor());
        QVERIFY(Posts().isEmpty());
        QVERIFY(Editable());
    }

    void symbolicLinkRefused()
    {
        ScriptUploads();
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("link"));
        const QString target = MakeFile(QStringLiteral("target.bin"), 32);
        const QString link = dir_->filePath(QStringLiteral("link.bin"));
        QVERIFY(QFile::link(target, link));
        // A drop leaves the link out; an entry that is one (a file dialog's) stops the post.
        QList<QUrl> urls{QUrl::fromLocalFile(link)};
        w->OnEditDropFile(urls);
        // The drop route skips the link silently: the only box recorded later is the one from
        // Post.
        QCOMPARE(w->GetForm().imageList_->count(), 0);
        bool duplicate = false;
        // Added directly, the link is listed and only the Post checks catch it; the box names just
        // the link's file name.
        w->GetForm().imageList_->AddLocalFile(link, duplicate);
        QCOMPARE(w->GetForm().imageList_->count(), 1);
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(),
                                  QStringList{QStringLiteral("Notice/A link to a file cannot be uploaded: link.bin")}, 5000 * TimeFactor());
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Uploads().isEmpty());
        QVERIFY(Posts().isEmpty());
        QVERIFY(Editable());
    }

    // ---- cancelling and failed uploads

    void cancelDuringTheSecondUpload_data()
    {
        QTest::addColumn<bool>("bodyHeld");
        // The second upload's body sent whole, its answer held.
        QTest::newRow("answer held") << false;
        // The second upload's body (48 MiB, more than the socket buffers take) held by the service
        // after its first piece: cancelled while it goes.
        QTest::newRow("body held") << true;
    }

    void cancelDuringTheSecondUpload()
    {
        QFETCH(bool, bodyHeld);
        // The answer-held row holds the second upload's answer; the body-held row holds no answer
        // and instead has the service stop reading bodies past 64 KiB.
        ScriptUploads(bodyHeld ? 0 : 2);
        if (bodyHeld)
            service_.HoldUploadsAfter(64 * 1024);  // the small first upload goes whole
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("three"));
        ImageAttachList* list = w->GetForm().imageList_;
        // b.txt is 48 << 20, 50331648 bytes or 48 MiB, in the body-held row and 16 bytes
        // otherwise; a.txt and c.txt stay at 16 bytes.
        list->AddLocalFiles({MakeFile(QStringLiteral("a.txt")), MakeFile(QStringLiteral("b.txt"), bodyHeld ? 48 << 20 : 16),
                             MakeFile(QStringLiteral("c.txt"))});
        ClickPost();
        // The body-held row waits until a.txt's upload is recorded and b.txt's is held mid-body.
        if (bodyHeld)
            QTRY_VERIFY_WITH_TIMEOUT(Uploads().size() == 1 && service_.UploadsHeld() == 1, 10000 * TimeFactor());
        else
            QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000 * TimeFactor());
        // An aborted body is never recorded.
        const int sent = bodyHeld ? 1 : 2;
        // In the answer-held row a.txt and b.txt were both recorded, so sent is 2; in the
        // body-held row only a.txt, so 1.
        QCOMPARE(Uploads().size(), sent);
        // Started just before the cancel click to bound how long the abort takes.
        QElapsedTimer clock;
        clock.start();
        ClickPost();  // "Cancel"
        // Aborted at once, not after the held answer or body (neither ends before the test
        // releases it). The bound stands for "not after a time-out", far above the abort's own
        // few milliseconds.
        QVERIFY(Editable());
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{QStringLiteral("Upload/It has been canceled.")}, 5000 * TimeFactor());
        // Measured after the box arrived, so the bound covers both the abort and the box.
        QVERIFY(clock.elapsed() < 1000 * TimeFactor());
        // The service holds nothing once the client has dropped the request.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 0, 5000 * TimeFactor());
        // A held body's end stays behind the rest of it in the socket buffers: the service sees
        // the client gone once it reads on.
        service_.ReleaseHeld();
        // Waits until the service has stopped reading any upload body.
        QTRY_COMPARE_WITH_TIMEOUT(service_.UploadsReading(), 0, 5000 * TimeFactor());
        // The second entry goes at once: nothing reports into its row any more.
        delete list->takeItem(1);
        // No further upload and no post arrived after the cancel.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Uploads().size(), sent);
        QVERIFY(Posts().isEmpty());

        // The next Post uploads every local file again.
        boxes_->calls.clear();
        // With b.txt's row gone the list holds a.txt, c.txt and now d.txt, and all three are
        // uploaded again: sent + 3 uploads (5, or 4 in the body-held row) and three ids in the
        // post.
        list->AddLocalFiles({MakeFile(QStringLiteral("d.txt"))});
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(Posts().size(), 1, 10000 * TimeFactor());
        QCOMPARE(Uploads().size(), sent + 3);
        QCOMPARE(Body(Posts().first()).value(QStringLiteral("ids")).toArray().size(), 3);
    }

    // The push toggle's label takes its room in the bar after the first paint: what the screen then
    // shows of the bar is what a fresh paint of it draws (no label left at its first place).
    void pushLabelOnScreenAsPainted()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        // grabWindow reads what the screen shows, so the window must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget* bar = w->GetForm().buttonWidget_;
        // The bar's rectangle in window coordinates, as grabWindow takes its area relative to the
        // window.
        const QRect area(bar->mapTo(w, QPoint(0, 0)), bar->size());
        const auto onScreen = [&] {
            return w->windowHandle()->screen()->grabWindow(w->winId(), area.x(), area.y(), area.width(), area.height()).toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Both pictures are converted to RGB32 so the comparison does not trip over differing
        // image formats.
        const auto painted = [&] { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // Once the bar has been laid out for the label (a turn after the first paint) and drawn.
        QTest::qWait(200);
        // Retried until the screen matches a fresh paint or the default QTRY timeout runs out.
        QTRY_COMPARE(onScreen(), painted());
    }

    // The push toggle's label shows whole: its ink in the bar spans the columns of the same text
    // drawn unclipped in the bar's font on a picture of the bar's kind.
    void pushLabelShowsWhole()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::qWait(200);
        const AddNewFeedDlg::Form& form = w->GetForm();
        QWidget* bar = form.buttonWidget_;
        // Geometries are relative to each widget's parent; the Post button's parent is checked to
        // be the bar so its columns index the bar's picture.
        const QRect toggle = form.forcingPushButton_->geometry();
        const QRect post = form.writetButton_->geometry();
        QCOMPARE(form.writetButton_->parentWidget(), bar);
        const QColor fill = ComposerStyle::PanelFill();
        // The first and last columns with anything but the panel's fill, within `columns`.
        const auto inkColumns = [&](const QImage& image, int from, int to) {
            int first = -1;
            int last = -1;
            for (int x = from; x <= to; ++x) {
                // Only rows within the toggle's height are searched, and a column counts as soon
                // as any of them differs from the fill.
                for (int y = toggle.top(); y <= toggle.bottom(); ++y) {
                    if (QColor(image.pixel(x, y)) != fill) {
                        if (first < 0)
                            first = x;
                        last = x;
                        break;
                    }
                }
            }
            return qMakePair(first, last);
        };
        const QImage shot = bar->grab().toImage();
        // Ink between the toggle's right edge and the Post button's left edge is the label as
        // shown.
        const QPair<int, int> shown = inkColumns(shot, toggle.right() + 1, post.left() - 1);
        // A first column past the toggle proves a label was found; no ink at all would leave -1
        // and fail here.
        QVERIFY(shown.first > toggle.right());

        // A widget of the same window: the same screen and resolution as the bar.
        TextProbe probe(bar, FontHelper(bar).SetPointSize(ComposerStyle::kPushLabelPoints, true).SetBold(false).Font(),
                        QStringLiteral("Compulsory notification"));
        probe.setGeometry(bar->rect());
        // The probe's ink is searched over the whole bar width; only its span is compared, not its
        // place.
        const QPair<int, int> whole = inkColumns(probe.grab().toImage(), 0, bar->width() - 1);
        QVERIFY(whole.first >= 0);
        // Equal spans mean the shown label lost no columns to clipping: ink from column 120 to 250
        // on screen needs a probe span of 130 as well.
        QCOMPARE(shown.second - shown.first, whole.second - whole.first);
        // The label also has to end at least half the label spacing before the Post button.
        QVERIFY(shown.second < post.left() - ComposerStyle::kPushLabelSpacing / 2);
    }

    void uploadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("box");
        // 413 on an upload means full storage; an OK answer with an empty files list counts as a
        // failed upload, like a 500.
        QTest::newRow("413") << 413 << QByteArray(R"({"error":"size_limit_exceeded"})")
                             << QStringLiteral("Upload/Your storage is full: you cannot upload files.");
        QTest::newRow("empty files") << 200 << QByteArray(R"({"files":[]})")
                                     << QStringLiteral("Upload/File upload failed. Please try again.");
        QTest::newRow("server error") << 500 << QByteArray(R"({"error":"server_error"})")
                                      << QStringLiteral("Upload/File upload failed. Please try again.");
    }

    void uploadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, box);
        Answer answer;
        answer.status = status;
        answer.body = body;
        // Every upload to team 1's path gets this answer.
        service_.Script(LocalService::Role::File, "POST", QStringLiteral("/v3/files/premium/1"), answer);
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("fails"));
        w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt")), MakeFile(QStringLiteral("b.txt"))});
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{box}, 10000 * TimeFactor());
        // Only the first of the two files was sent: the failure stops the rest.
        QCOMPARE(Uploads().size(), 1);
        QVERIFY(Posts().isEmpty());
        QVERIFY(Editable());
        // A failed upload leaves the composer open and unlocked.
        QVERIFY(w->isVisible());
    }

    void postFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("reload");
        // Only a 403 reloads the host's group list; all three statuses leave the composer open.
        QTest::newRow("403") << 403 << QStringLiteral("Notice/You don't have permission to write in this group.\nSelect another group.") << true;
        QTest::newRow("413") << 413 << QStringLiteral("Notice/The contents are too long to send.") << false;
        QTest::newRow("500") << 500 << QStringLiteral("Error/Posting failed. Please try again.") << false;
    }

    void postFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        QFETCH(bool, reload);
        service_.Script(LocalService::Role::Edge, "POST", QStringLiteral("/v3/feed/701/1"),
                        Response::Error(status, "refused"));
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("refused"));
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{box}, 5000 * TimeFactor());
        QCOMPARE(host_.Calls(QStringLiteral("ReloadFeedGroupList")).size(), reload ? 1 : 0);
        QVERIFY(w->isVisible());
    }

    // The service's own refusals: a group for administrators only, and a body too long.
    void serviceRefusals()
    {
        SignIn(service_, 103);  // Aiko: a member of "Design reviews", not an administrator
        groups_[1].writable = true;  // as a stale list would still say
        // Make(2) picks "Design reviews", which passes the writable check only because of the line
        // above, so the refusal has to come from the service.
        AddNewFeedDlg* w = Make(2);
        w->show();
        Type(QStringLiteral("not mine to post"));
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(),
                                  QStringList{QStringLiteral("Notice/You don't have permission to write in this group.\nSelect another group.")}, 5000 * TimeFactor());
        boxes_->calls.clear();
        // Closed by force, with no question, before signing in again as the default user.
        w->forceClose();
        QTRY_VERIFY(!composer_);

        SignIn(service_);
        w = Make();
        w->show();
        // A body of 65537 characters, which the service refuses as too long.
        Type(QString(65537, QLatin1Char('x')));
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(),
                                  QStringList{QStringLiteral("Notice/The contents are too long to send.")}, 5000 * TimeFactor());
    }

    // ---- modify mode

    void modifyMode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        // Status 0 stands for a 204 with no body, the successful edit.
        QTest::newRow("changed") << 0 << QString();
        QTest::newRow("403") << 403 << QStringLiteral("Notice/You don't have permission to write in this group.\nSelect another group.");
        QTest::newRow("413") << 413 << QStringLiteral("Notice/The contents are too long to send.");
        QTest::newRow("500") << 500 << QStringLiteral("Error/Editing failed. Please try again.");
    }

    void modifyMode()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        service_.Script(LocalService::Role::Edge, "PUT", QStringLiteral("/v3/feed/[0-9]+/[0-9]+"),
                        status == 0 ? Response::Empty(204) : Response::Error(status, "refused"));
        Feed post = Post(4701, QStringLiteral("old text"), kMe);
        post.feedgroup = kAnnouncements;
        // One kept cloud file, expected back in the PUT body's ids.
        post.files = {CloudFile(QStringLiteral("f-1"), QStringLiteral("kept.pdf"))};
        AddNewFeedDlg* w = Make(1, true);
        w->SetFeed(post);
        QSignalSpy changed(w, &AddNewFeedDlg::sig_PutFeed);
        w->show();
        // Modify mode retitles the window and hides the group combo and the push toggle; the
        // post's text and its server file are loaded into the form.
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit post"));
        QVERIFY(!w->GetForm().teamCombo_->isVisible());
        QVERIFY(!w->GetForm().forcingPushButton_->isVisible());
        QCOMPARE(w->GetForm().inputEdit_->toPlainText(), QStringLiteral("old text"));
        QCOMPARE(w->GetForm().imageList_->GetServerFileCount(), 1);
        Type(QStringLiteral("new text"));
        ClickPost();
        QTRY_VERIFY_WITH_TIMEOUT(!service_.RequestsMatching(LocalService::Role::Edge, "PUT", QStringLiteral(".*")).isEmpty(),
                                 5000 * TimeFactor());
        const auto put = service_.RequestsMatching(LocalService::Role::Edge, "PUT", QStringLiteral(".*")).first();
        // An edit goes to the post's own id, 4701, not the group id, and carries the content and
        // the kept file ids in that order.
        QCOMPARE(put.target, QByteArray("/v3/feed/4701/1"));
        QCOMPARE(put.body, QByteArray(R"({"content":"new text","ids":["f-1"]})"));
        if (status == 0) {
            QTRY_COMPARE(changed.size(), 1);
            // sig_PutFeed carries the edited post's id.
            QCOMPARE(changed.first().first().toULongLong(), qulonglong(4701));
            QTRY_VERIFY(!composer_);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(boxes_->Texts(), QStringList{box}, 5000 * TimeFactor());
            // As with new posts, only a 403 reloads the group list, and no change signal follows a
            // refusal.
            QCOMPARE(host_.Calls(QStringLiteral("ReloadFeedGroupList")).size(), status == 403 ? 1 : 0);
            QVERIFY(changed.isEmpty());
        }
    }

    // The opener gave no list: the post's own group is used.
    void modifyWithoutTheGroupListed()
    {
        service_.Script(LocalService::Role::Edge, "PUT", QStringLiteral("/v3/feed/[0-9]+/[0-9]+"), Response::Empty(204));
        Feed post = Post(4702, QStringLiteral("old"), kMe);
        post.feedgroup = kAnnouncements;
        // Built by hand, as Make always takes its group from groups_; the empty list and feedgroup
        // 0 leave the post alone to supply the group.
        auto* w = new AddNewFeedDlg(nullptr);
        w->setAttribute(Qt::WA_DeleteOnClose);
        composer_ = w;
        w->SetHost(&host_);
        w->SetModifyMode(true);
        w->SetFeedGroups({}, 0);
        w->SetFeed(post);
        QSignalSpy changed(w, &AddNewFeedDlg::sig_PutFeed);
        w->show();
        Type(QStringLiteral("new"));
        ClickPost();
        // The edit succeeds with no box, using the post's own feedgroup.
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 1, 5000 * TimeFactor());
        QVERIFY(boxes_->Texts().isEmpty());
    }

    // ---- the group choice

    void groupChange_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("cloudFiles");
        // Each row moves from the first group (index 1) to Beta news in the other team (index 3).
        // Without cloud files no question is asked; with one, No keeps index 1 and the cloud file,
        // Yes moves and drops it. The local file stays in every row.
        QTest::newRow("only local files: no question") << false << QMessageBox::No << 3 << 0;
        QTest::newRow("a cloud file, no") << true << QMessageBox::No << 1 << 1;
        QTest::newRow("a cloud file, yes") << true << QMessageBox::Yes << 3 << 0;
    }

    void groupChange()
    {
        QFETCH(bool, cloud);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, index);
        QFETCH(int, cloudFiles);
        AddNewFeedDlg* w = Make();
        w->show();
        w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        if (cloud) {
            QVector<file_info> files{CloudFile(QStringLiteral("c-1"))};
            w->OnCloudAttach(files);
        }
        boxes_->answers << answer;
        // Counts index changes, to show that putting the old index back does not re-enter the
        // handler.
        QSignalSpy changes(w->GetForm().teamCombo_, QOverload<int>::of(&QComboBox::currentIndexChanged));
        w->GetForm().teamCombo_->setCurrentIndex(3);
        // The question comes only when there is a cloud file to lose.
        QCOMPARE(boxes_->calls.size(), cloud ? 1 : 0);
        if (cloud)
            QCOMPARE(boxes_->Texts().first(),
                     QStringLiteral("Notice/Changing the team removes the applied tags and the attached cloud files. Do you want to continue?"));
        QCOMPARE(w->GetForm().teamCombo_->currentIndex(), index);
        QCOMPARE(w->GetForm().imageList_->GetServerFileCount(), cloudFiles);
        QCOMPARE(w->GetForm().imageList_->GetLocalFileCount(), 1);
        // The editor's team follows the combo: the other team after a move, the first team after a
        // revert.
        QCOMPARE(w->GetForm().inputEdit_->teamIndex_, index == 3 ? kOtherTeam : kTeam);
        // The revert did not come back into the slot: one change signal each way at most.
        QVERIFY(changes.size() <= 2);
        // Still one question at most: the revert asked nothing new.
        QCOMPARE(boxes_->calls.size(), cloud ? 1 : 0);

        // "Select group." once a group was accepted snaps back without a word.
        boxes_->calls.clear();
        // Index 0 is the "Select group." entry.
        w->GetForm().teamCombo_->setCurrentIndex(0);
        QCOMPARE(w->GetForm().teamCombo_->currentIndex(), index);
        QVERIFY(boxes_->calls.isEmpty());
    }

    void tagsBecomeText()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        // Ann becomes a mention tag within the first team.
        w->GetForm().inputEdit_->SetPlainContents(QStringLiteral("@{7,Ann} hi"), {7}, true);
        boxes_->answers << QMessageBox::Yes;
        // Moving to the other team asks first, and the queued Yes lets the move go ahead.
        w->GetForm().teamCombo_->setCurrentIndex(3);
        QCOMPARE(boxes_->calls.size(), 1);
        // RemoveTags(false) is expected to return false, while the name survives as plain text.
        QVERIFY(!w->GetForm().inputEdit_->RemoveTags(false));
        QVERIFY(w->GetForm().inputEdit_->toPlainText().contains(QStringLiteral("Ann")));
    }

    // ---- closing

    void closing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        // Nothing typed closes at once; blanks count as a draft and are asked about, though the
        // Post checks treat them as empty. Yes closes, No keeps the composer open.
        QTest::newRow("nothing typed") << QString() << QMessageBox::No << true << 0;
        QTest::newRow("blanks, no") << QStringLiteral(" ") << QMessageBox::No << false << 1;
        QTest::newRow("text, yes") << QStringLiteral("draft") << QMessageBox::Yes << true << 1;
    }

    void closing()
    {
        QFETCH(QString, text);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        AddNewFeedDlg* w = Make();
        w->show();
        Type(text);
        boxes_->answers << answer;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Escape in the body is what closes the composer, or asks before closing.
        QTest::keyClick(w->GetForm().inputEdit_, Qt::Key_Escape);
        QCOMPARE(boxes_->calls.size(), questions);
        if (questions)
            QCOMPARE(boxes_->Texts().first(), QStringLiteral("Cancel post/Cancel this post?"));
        if (closes)
            QTRY_VERIFY(!composer_);
        else
            QVERIFY(w->isVisible());
    }

    // Escape with the mention popup open closes only the popup; the next one asks.
    void escapeClosesThePopupFirst()
    {
        StillPicker* picker = nullptr;
        // `picker` is filled in once Make has built the composer, which the check after it
        // confirms.
        MakeMentionPickersStill(&picker);
        AddNewFeedDlg* w = Make();
        TagPicker::SetFactory(TagPicker::Factory());
        QVERIFY(picker);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        ContentsEdit* body = w->GetForm().inputEdit_;
        body->setFocus();
        body->setPlainText(QStringLiteral("hello @an"));
        picker->show();
        // The first Escape only hides the popup: no box, and the composer stays open.
        QTest::keyClick(body, Qt::Key_Escape);
        QTRY_VERIFY(!picker->isVisible());
        QVERIFY(boxes_->calls.isEmpty());
        QVERIFY(w->isVisible());
        boxes_->answers << QMessageBox::No;
        // The second Escape asks, and the queued No keeps the composer.
        QTest::keyClick(body, Qt::Key_Escape);
        QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Cancel post/Cancel this post?")});
        QVERIFY(w->isVisible());
    }

    void pickersCloseWithTheComposer()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        // Both pickers are opened so each exists to be watched through a guarded pointer.
        w->OnToolColor();
        w->OnEmojiPick();
        QPointer<ColorPickWidget> colour(w->GetColorPicker());
        QPointer<EmojiPickWidget> emoji(w->GetEmojiPicker());
        QVERIFY(colour && emoji);
        w->forceClose();
        QTRY_VERIFY(!composer_);
        // The pickers are deleted along with the composer.
        QTRY_VERIFY(!colour);
        QTRY_VERIFY(!emoji);
    }

    void forceCloseWithABoxOpen()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        // A modal box of the window, as an open question would be.
        auto* box = new MsgBox(w);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        // Waits until the box is the application's active modal widget.
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(box));
        QPointer<MsgBox> open(box);
        QElapsedTimer clock;
        clock.start();
        w->forceClose();
        // The box closes at once and the composer stays open. Checked right after the call: once
        // the test's thread has been held up for 100 ms, the box's deletion and the composer's
        // closing come in the same turn of the event loop.
        QVERIFY(open && !open->isVisible());
        QVERIFY(composer_ && composer_->isVisible());
        QTRY_VERIFY(!open);
        QTRY_VERIFY_WITH_TIMEOUT(!composer_, 2000 * TimeFactor());
        // The composer's closing waited behind the box, so at least 95 ms passed overall.
        QVERIFY(clock.elapsed() >= 95);
    }

    // ---- attachments

    void dropsInOrder()
    {
        AddNewFeedDlg* w = Make();
        w->show();
        const QString c = MakeFile(QStringLiteral("c.txt"));
        const QString a = MakeFile(QStringLiteral("a.txt"));
        const QString folder = dir_->filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        QMimeData data;
        // Order of the drop: c.txt, the folder, a.txt.
        data.setUrls({QUrl::fromLocalFile(c), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(a)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
        // The folder is refused with one notice while both files are still added.
        QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Folders cannot be added.")});
        QStringList names;
        for (const ImageAttachListItem* item : w->GetForm().imageList_->GetItems())
            names << item->GetFileName();
        // The list shows a.txt before c.txt, not the order they were dropped in.
        QCOMPARE(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("c.txt")}));
        // Adding files shows the attachment area.
        QVERIFY(w->GetForm().imageWidget_->isVisible());
        QCOMPARE(w->GetForm().imageList_->GetLocalFileCount(), 2);
    }

    void cloudWithoutGroup()
    {
        AddNewFeedDlg* w = Make(0);
        w->show();
        // Without a group the cloud button only notes it and opens no dialog.
        QTest::mouseClick(w->GetForm().cloudButton_, Qt::LeftButton);
        QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Please select a group feed.")});
        QVERIFY(!w->GetCloudDlg());
    }

    void captureThroughThePreview()
    {
        ScriptUploads();
        AddNewFeedDlg* w = Make();
        w->show();
        // The attachment area stays hidden until something is attached.
        QVERIFY(!w->GetForm().imageWidget_->isVisible());
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        // With the preview preference on, as init sets it, a capture opens the preview instead of
        // attaching at once.
        w->OnCaptureImage(picture);
        PreViewDlg* preview = w->GetPreViewDlg();
        QVERIFY(preview);
        // The preview's title names the selected group and its team, Alpha.
        QCOMPARE(preview->windowTitle(), QStringLiteral("Image transfer (Announcements [Alpha])"));
        // Sending from the preview attaches the picture as a PNG saved in the clip folder.
        emit preview->sig_send(picture);
        ImageAttachList* list = w->GetForm().imageList_;
        QCOMPARE(list->count(), 1);
        const QString path = list->GetItems().first()->pathOrName_;
        QVERIFY(path.startsWith(CommonUtil::GetClipFolder() + QLatin1Char('/')));
        QVERIFY(QFileInfo(path).fileName().startsWith(EditionConfig::GetInstance()->GetApplicationName() + QLatin1Char('_')));
        QVERIFY(path.endsWith(QStringLiteral(".png")));
        // The saved file has no group or other read or write bits: only its owner can read or
        // write it.
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                             QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(w->GetForm().imageWidget_->isVisible());
        // The attachment area grows to at most 210 pixels tall.
        QVERIFY(w->GetForm().imageWidget_->height() <= 210);
        Type(QStringLiteral("picture"));
        ClickPost();
        QTRY_COMPARE_WITH_TIMEOUT(Posts().size(), 1, 10000 * TimeFactor());
        QTRY_VERIFY(!composer_);
        // Once posted and closed, the composer removes the picture it saved.
        QVERIFY(!QFile::exists(path));
    }

    void captureWithoutPreview()
    {
        // With the preview off, the capture is attached directly.
        UserConfig::GetInstance()->SetPreViewChattImage(false);
        AddNewFeedDlg* w = Make();
        w->show();
        QPixmap picture(20, 20);
        picture.fill(Qt::blue);
        w->OnCaptureImage(picture);
        QVERIFY(!w->GetPreViewDlg());
        QCOMPARE(w->GetForm().imageList_->count(), 1);
        const QString path = w->GetForm().imageList_->GetItems().first()->pathOrName_;
        // Closing without posting removes the composer's own picture too.
        boxes_->answers << QMessageBox::Yes;
        w->close();
        QTRY_VERIFY(!composer_);
        QVERIFY(!QFile::exists(path));
    }

    void nothingAddedWhilePosting()
    {
        ScriptUploads(1);
        AddNewFeedDlg* w = Make();
        w->show();
        Type(QStringLiteral("busy"));
        w->GetForm().imageList_->AddLocalFiles({MakeFile(QStringLiteral("a.txt"))});
        ClickPost();
        // The first upload is held, so the composer stays in posting state for the attempts below.
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000 * TimeFactor());
        QPixmap picture(10, 10);
        picture.fill(Qt::green);
        w->AttachCapturedImage(picture);
        w->OnAttachImage(picture);
        QVector<file_info> cloud{CloudFile(QStringLiteral("c-1"))};
        w->OnCloudAttach(cloud);
        QList<QUrl> urls{QUrl::fromLocalFile(MakeFile(QStringLiteral("b.txt")))};
        w->OnEditDropFile(urls);
        // None of the four routes (captured image, attached image, cloud files, dropped file)
        // added anything while posting: one entry still.
        QCOMPARE(w->GetForm().imageList_->count(), 1);
        service_.ReleaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(Posts().size(), 1, 10000 * TimeFactor());
        // The post carries only a.txt's upload id.
        QCOMPARE(Body(Posts().first()).value(QStringLiteral("ids")).toArray(), QJsonArray{QStringLiteral("u-1")});
    }

    // A real upload moves the row's bar in thousandths only, and hides it at the end.
    void progressMovesInThousandths()
    {
        FeedPostSender sender;
        AttachFilesTransferWidget row;
        // The row is shown so that its bar's visibility can be checked at the end.
        row.SetType(1);
        row.show();
        int moves = 0;
        // Counts every value change of the bar; QProgressBar signals only when its value actually
        // changes.
        connect(row.transferProgress_, &QProgressBar::valueChanged, &row, [&] { ++moves; });
        QSignalSpy finished(&sender, &FeedPostSender::sig_UploadFinished);
        // The sender uploads a 24 MiB file and reports its progress into the row.
        QVERIFY(sender.Upload(kTeam, MakeFile(QStringLiteral("big.bin"), 24 * kMiB), &row));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000 * TimeFactor());
        // The finished signal's first argument is 0 for this successful upload.
        QCOMPARE(finished.first().first().toInt(), 0);
        // Values move in thousandths from 0 to 1000, 1001 distinct values, so there can be no more
        // than 1001 changes; at least one shows that progress was reported.
        QVERIFY2(moves > 0 && moves <= 1001, qPrintable(QString::number(moves)));
        QCOMPARE(row.transferProgress_->value(), 1000);
        // The bar is hidden once the upload ends.
        QVERIFY(!row.transferProgress_->isVisible());
    }

    // ---- the upload row

    void filledWidth_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("filled");
        // 33 of 100 on 200 pixels is 33 / 100 × 200 = 66.
        QTest::newRow("33 of 100 on 200") << 33LL << 100LL << 200 << 66;
        QTest::newRow("0") << 0LL << 100LL << 200 << 0;
        QTest::newRow("all") << 100LL << 100LL << 200 << 200;
        // 3 GiB is 3221225472 bytes, above the int range, so the fill is worked out on 64-bit
        // values: half of 6 GiB gives 100 of 200.
        QTest::newRow("3 GiB of 6 GiB") << 3 * 1024LL * kMiB << 6 * 1024LL * kMiB << 200 << 100;
        // A maximum of 0 or below fills nothing.
        QTest::newRow("maximum 0") << 5LL << 0LL << 200 << 0;
        QTest::newRow("maximum below 0") << 5LL << -1LL << 200 << 0;
    }

    void filledWidth()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, maximum);
        QFETCH(int, width);
        QFETCH(int, filled);
        QCOMPARE(AttachFilesTransferWidget::FilledWidth(value, maximum, width), filled);
    }

    void rowPaints_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("filled");
        QTest::newRow("33 of 100") << 33 << 100 << 66;
        QTest::newRow("0 of 100") << 0 << 100 << 0;
        // An empty range paints only the track.
        QTest::newRow("range 0") << 0 << 0 << 0;
        // 500 of 1000 is half: 100 of the 200 pixels.
        QTest::newRow("half of the list's range") << 500 << 1000 << 100;
    }

    void rowPaints()
    {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, filled);
        AttachFilesTransferWidget row;
        row.SetType(1);
        // A 210-pixel row gives a 200-pixel bar, which is waited on before painting.
        row.resize(210, 55);
        row.show();
        QTRY_COMPARE(row.transferProgress_->width(), 200);
        // Range and value are set on the bar itself, and the grabbed picture is read along pixel
        // row 1.
        row.transferProgress_->setRange(0, maximum);
        row.transferProgress_->setValue(value);
        const QImage image = row.transferProgress_->grab().toImage();
        // Each pixel of that row must be the fill colour or the track colour; the fill ones are
        // counted.
        const QColor fill(0, 168, 255);
        const QColor track(209, 209, 209);
        int counted = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, 1);
            if (pixel == fill)
                ++counted;
            else
                QCOMPARE(pixel, track);
        }
        QCOMPARE(counted, filled);
    }

    void rowTypes()
    {
        AttachFilesTransferWidget row;
        // A new row has type 0 and no cancel button.
        QCOMPARE(row.GetType(), 0);
        QVERIFY(!row.cancel_);
        row.resize(97, 55);
        // Type 2 on a 97-pixel row gives a 45-pixel bar ending 35 pixels before the row's right
        // edge, at column 61.
        row.SetType(2);
        row.show();
        QTRY_COMPARE(row.transferProgress_->width(), 45);
        QCOMPARE(row.width() - 1 - row.transferProgress_->geometry().right(), 35);
    }

private:
    // Lives as long as the test object, for SetUp to load.
    QTranslator english_;
    // One service for the whole run, reset in init.
    LocalService service_;
    // Passed to every composer as its host; its calls are cleared in init.
    ComposerHost host_;
    // Groups handed to each composer by Make; a test may change an entry before Make, as
    // serviceRefusals does.
    QVector<feedgroups_info> groups_;
    // Guarded pointer to the live composer, null once it has deleted itself.
    QPointer<AddNewFeedDlg> composer_;
    std::unique_ptr<MsgBoxRecorder> boxes_;
    // Replaced in init; its files go with it.
    std::unique_ptr<QTemporaryDir> dir_;
};


// Creates the application the widgets need and runs every private slot as a test.
QTEST_MAIN(TestPostComposer)
#include "tst_postcomposer.moc"
