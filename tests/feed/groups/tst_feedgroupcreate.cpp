// The feed-group creation dialog against the local service: the name counter and its limit,
// blank names, the preselected team and the own entry, the question on a team change, the
// request's body (trimmed name, people, a reduced cover, the invitation right by edition), the
// success road and the table of refusals, and a dialog closed while its request is out.

#include "tests/feed/tab/FeedTabFixture.h"
#include "support/MsgBoxRecorder.h"

#include "app/EditionConfig.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "org/JoinList.h"
#include "widgets/QSkinComboBox.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace FeedTabFixture;

namespace {

// Member ids beyond the fixture's own. The tests expect the service to accept kAiko and to refuse
// kUnknown: someRefusedAsksBeforeSendingTheRest and allRefused invite kUnknown and expect the
// refusal questions and notices.
constexpr quint64 kAiko = 103;
constexpr quint64 kUnknown = 7777;

// Team 1 ("Alpha") with Me (101), Ann, Bob and Aiko Tanaka (a colleague the service knows).
void StoreColleagues(int teams)
{
    // StoreTeams lays down the given number of teams, and SetTeamAll then fills kTeam's members.
    // The list also has kUnknown as "Nobody", whom the refusal tests invite. teamChangeAsksFirst
    // passes 2 so that there is a second team to switch to.
    StoreTeams(teams);
    TeamPool::SetTeamAll(kTeam, QStringLiteral("Alpha"), 1,
                         {User(kMe, QStringLiteral("Me")), User(kAnn, QStringLiteral("Ann")),
                          User(kBob, QStringLiteral("Bob")), User(kAiko, QStringLiteral("Aiko Tanaka")),
                          User(kUnknown, QStringLiteral("Nobody"))},
                         {});
}

// Gives the dialog the own name "Me", the same name that StoreColleagues gives the kMe entry.
class NameHost : public RecordingHost
{
public:
    QString GetMyName() const override { return QStringLiteral("Me"); }
};

}  // namespace

// Each test opens a fresh dialog through Open against the shared local service. Message boxes are
// caught by a MsgBoxRecorder, which gives "Title/Text" strings and takes queued answers.
class TestFeedGroupCreate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The translator and the local service are set up once for the whole class, and the
        // service is stopped only in cleanupTestCase.
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-group-create@vrel.example"));
    }

    void init()
    {
        // Each test starts from a reset service, a signed-in session, one team, edition 4 and the
        // right to create groups. Tests that change any of these do so after this point.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreColleagues(1);
        // With edition 4 the request carries no "invite" field, which createsTheGroup checks
        // against edition 3.
        EditionConfig::GetInstance()->editionType_ = 4;
        host_.calls.clear();
        host_.canCreateGroups = true;
    }

    // dialog_ is a QPointer, so it is null if the dialog already deleted itself, and deleting a
    // null pointer does nothing.
    void cleanup() { delete dialog_.data(); }
    void cleanupTestCase() { service_.Stop(); }

    void counterAndLimit()
    {
        Open();
        QCOMPARE(dialog_->CounterLabel()->text(), QStringLiteral("0/60"));
        dialog_->NameEdit()->setFocus();
        // There are 61 keystrokes against a 60-character limit: the edit keeps 60 and the counter
        // reads "60/60" rather than "61/60".
        QTest::keyClicks(dialog_->NameEdit(), QString(61, QLatin1Char('a')));
        QCOMPARE(dialog_->NameEdit()->text().size(), 60);
        QCOMPARE(dialog_->CounterLabel()->text(), QStringLiteral("60/60"));
    }

    void blankNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << QStringLiteral("   ");
        // A name made only of U+FFFC characters and a space counts as blank, just as plain spaces
        // do.
        QTest::newRow("object replacement") << (QString(QChar(0xFFFC)) + QLatin1Char(' ') + QChar(0xFFFC));
    }
    void blankNamesAreRefused()
    {
        QFETCH(QString, name);
        Open();
        dialog_->NameEdit()->setText(name);
        MsgBoxRecorder boxes;
        // The recorded requests are cleared just before the click, so Posts counts only what this
        // click sends.
        service_.ClearRequests();
        dialog_->OnMakeButtonClicked();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Please enter a group feed name.")});
        // The test waits for any request still out, so that the count of zero POSTs is not read
        // too early.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Posts(), 0);
    }

    void noRightSendsNothing()
    {
        // The right is withdrawn before Open, so the refusal comes from the click and not from
        // opening the dialog.
        host_.canCreateGroups = false;
        Open();
        dialog_->NameEdit()->setText(QStringLiteral("Dev"));
        MsgBoxRecorder boxes;
        service_.ClearRequests();
        dialog_->OnMakeButtonClicked();
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/You do not have permission.")});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Posts(), 0);
    }

    void oneTeamIsPreselectedWithTheOwnEntry()
    {
        Open();
        // Index 0 is the no-team entry (Open(0, {}) below lands on it), so the only team sits at
        // index 1. The join list holds the own id even though no users were given.
        QCOMPARE(dialog_->TeamCombo()->currentIndex(), 1);
        QCOMPARE(dialog_->GetJoinList(), QVector<quint64>{kMe});
    }

    void teamChangeAsksFirst()
    {
        StoreColleagues(2);
        Open(0, {});
        QCOMPARE(dialog_->TeamCombo()->currentIndex(), 0);
        QVERIFY(dialog_->GetJoinList().isEmpty());
        MsgBoxRecorder boxes;
        // Choosing a team with an empty list asks nothing.
        dialog_->TeamCombo()->setCurrentIndex(1);
        QCOMPARE(dialog_->GetJoinList(), QVector<quint64>{kMe});
        QVERIFY(boxes.calls.isEmpty());
        // No keeps the team and the list.
        boxes.answers << QMessageBox::No;
        dialog_->TeamCombo()->setCurrentIndex(2);
        QCOMPARE(boxes.calls.size(), 1);
        // After No the combo goes back to index 1 instead of staying on 2.
        QCOMPARE(dialog_->TeamCombo()->currentIndex(), 1);
        QCOMPARE(dialog_->GetJoinList(), QVector<quint64>{kMe});
        // Yes lists only the own entry for the new team.
        boxes.answers << QMessageBox::Yes;
        dialog_->TeamCombo()->setCurrentIndex(2);
        QCOMPARE(dialog_->TeamCombo()->currentIndex(), 2);
        QCOMPARE(dialog_->GetJoinList(), QVector<quint64>{kMe});
        QCOMPARE(boxes.calls.size(), 2);
    }

    void createsTheGroup_data()
    {
        QTest::addColumn<int>("edition");
        QTest::addColumn<bool>("cover");
        QTest::newRow("plain") << 4 << false;
        QTest::newRow("edition 3 with a cover") << 3 << true;
    }
    void createsTheGroup()
    {
        QFETCH(int, edition);
        QFETCH(bool, cover);
        EditionConfig::GetInstance()->editionType_ = edition;
        // kAiko is given twice, yet the body's "users" is ["101", "103"]: the own entry comes
        // first and the duplicate is sent once.
        Open(kTeam, {kAiko, kAiko});
        QTemporaryDir folder;
        if (cover) {
            // A 3000x2000 picture is sent as a base64 JPEG 1024 pixels wide. 2000 * 1024 / 3000 is
            // about 682.7, hence the bound of 683 on the height.
            QImage picture(3000, 2000, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(folder.filePath(QStringLiteral("cover.png"))));
            dialog_->SetCoverPath(folder.filePath(QStringLiteral("cover.png")));
        }
        // The surrounding spaces are trimmed, so the body's name is "Dev".
        dialog_->NameEdit()->setText(QStringLiteral("  Dev  "));
        QSignalSpy reload(dialog_.data(), &FeedGroupNameDlg::sig_ReloadFeedGroupList);
        QSignalSpy finished(dialog_.data(), &QDialog::finished);
        MsgBoxRecorder boxes;
        service_.ClearRequests();
        dialog_->OnMakeButtonClicked();
        // The request is asynchronous, so right after the click the dialog is busy and nothing is
        // answered yet.
        QVERIFY(dialog_->IsBusy());
        QTRY_COMPARE_WITH_TIMEOUT(reload.count(), 1, 10000);
        // The path carries the team id, which is 1 here.
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/feedgroup/1"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(posts.first().body).object();
        QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("Dev"));
        QCOMPARE(body.value(QStringLiteral("users")).toArray(), (QJsonArray{QStringLiteral("101"), QStringLiteral("103")}));
        QCOMPARE(body.contains(QStringLiteral("invite")), edition == 3);
        if (edition == 3)
            QCOMPARE(body.value(QStringLiteral("invite")).toInt(), 2);
        QCOMPARE(body.contains(QStringLiteral("coverimage")), cover);
        if (cover) {
            const QImage sent = QImage::fromData(
                QByteArray::fromBase64(body.value(QStringLiteral("coverimage")).toString().toLatin1()), "JPEG");
            QCOMPARE(sent.width(), 1024);
            QVERIFY(sent.height() <= 683);
        }
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/The group feed has been created.")});
        // The reload signal carries the team and the id the service gave the new group, so neither
        // argument is zero.
        QCOMPARE(reload.first().at(0).toULongLong(), quint64(1));
        QVERIFY(reload.first().at(1).toULongLong() != 0);
        QCOMPARE(finished.count(), 1);
        // The dialog finishes with the result code 1024, which the test compares as given.
        QCOMPARE(finished.first().at(0).toInt(), 1024);
        QCOMPARE(host_.Calls(QStringLiteral("SendAnalyticsEvent")),
                 QStringList{QStringLiteral("SendAnalyticsEvent:02_Groupfeed,0205_Groupfeed_Create,020501_Groupfeed")});
    }

    void refusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("box");
        // Each row gives the service's HTTP status, its error code, extra JSON fields and the
        // expected box. "413 with a limit" puts max_usercount's 50 into the text, and "size limit"
        // shows that a 400 with size_limit_exceeded gives the Upload box instead of the 400 name
        // notice.
        QTest::newRow("400") << 400 << QByteArray("invalid_name") << QJsonObject()
                             << "Notice/Only texts are allowed in name of group feed.";
        QTest::newRow("409") << 409 << QByteArray("name_exists") << QJsonObject() << "Notice/Same name already exists.\nPlease retry.";
        QTest::newRow("403") << 403 << QByteArray("forbidden") << QJsonObject() << "Notice/You do not have permission.";
        QTest::newRow("413 with a limit") << 413 << QByteArray("max_usercount")
                                          << QJsonObject{{QStringLiteral("max_usercount"), 50}}
                                          << "Notice/You cannot invite more than 50 people.";
        QTest::newRow("413 without") << 413 << QByteArray("too_many") << QJsonObject() << "Notice/Too many group members.";
        QTest::newRow("size limit") << 400 << QByteArray("size_limit_exceeded") << QJsonObject()
                                    << "Upload/Your storage is full: you cannot upload files.";
        QTest::newRow("500") << 500 << QByteArray("internal") << QJsonObject() << "Error/Unknown error has occurred.";
    }
    void refusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, box);
        // The pattern matches the POST for any version and team, so the scripted error answers the
        // dialog's request.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/[0-9]+"),
                        Answer(Response::Error(status, error, extra)));
        Open();
        dialog_->NameEdit()->setText(QStringLiteral("Dev"));
        QSignalSpy reload(dialog_.data(), &FeedGroupNameDlg::sig_ReloadFeedGroupList);
        MsgBoxRecorder boxes;
        dialog_->OnMakeButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
        // After a refusal the dialog is idle, still open and keeps the typed name, and no reload
        // is signalled.
        QVERIFY(!dialog_->IsBusy());
        QVERIFY(dialog_->isVisible());
        QCOMPARE(dialog_->NameEdit()->text(), QStringLiteral("Dev"));
        QCOMPARE(reload.count(), 0);
    }

    void someRefusedAsksBeforeSendingTheRest_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void someRefusedAsksBeforeSendingTheRest()
    {
        QFETCH(bool, yes);
        // Besides kUnknown the list also holds the own entry, so only part of it is refused and
        // the dialog asks before going on.
        Open(kTeam, {kUnknown});
        dialog_->NameEdit()->setText(QStringLiteral("Dev"));
        MsgBoxRecorder boxes;
        boxes.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        service_.ClearRequests();
        dialog_->OnMakeButtonClicked();
        // With Yes a second box follows the resent request, and with No the question is the only
        // box.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), yes ? 2 : 1, 10000);
        QCOMPARE(boxes.Texts().first(),
                 QStringLiteral("Notice/Some people cannot be invited. Do you want to go on without them?"));
        // With Yes there are two POSTs, the refused one and a resend. The resend's users are only
        // "101".
        QTRY_COMPARE_WITH_TIMEOUT(Posts(), yes ? 2 : 1, 10000);
        if (yes) {
            const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/feedgroup/1"));
            QCOMPARE(QJsonDocument::fromJson(posts.last().body).object().value(QStringLiteral("users")).toArray(),
                     QJsonArray{QStringLiteral("101")});
            // After success the dialog may already be deleted, so a null pointer also passes.
            QTRY_VERIFY(!dialog_ || !dialog_->isVisible());
        } else {
            QVERIFY(!dialog_->IsBusy());
            // The list in the dialog keeps the refused colleague.
            QCOMPARE(dialog_->GetJoinList(), (QVector<quint64>{kMe, kUnknown}));
        }
    }

    void allRefused()
    {
        Open(kTeam, {kUnknown});
        // Without the own entry only the refused one is sent.
        dialog_->OnJoinItemRemoveClicked(dialog_->Members()->EntryAt(0));
        dialog_->NameEdit()->setText(QStringLiteral("Dev"));
        MsgBoxRecorder boxes;
        dialog_->OnMakeButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/This user cannot be invited.")}, 10000);
    }

    void closedWhileHeldShowsNothingAndReloads()
    {
        // The held answer with times = 1 keeps the first POST unanswered until ReleaseHeld.
        Answer held(Response::Json(QJsonObject{{QStringLiteral("feedgroup"), 999}}));
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/[0-9]+"), held);
        Open();
        dialog_->NameEdit()->setText(QStringLiteral("Dev"));
        QSignalSpy reload(dialog_.data(), &FeedGroupNameDlg::sig_ReloadFeedGroupList);
        MsgBoxRecorder boxes;
        dialog_->OnMakeButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // Rejecting while the request is out signals one reload at once, with team 0.
        dialog_->reject();
        QCOMPARE(reload.count(), 1);
        QCOMPARE(reload.first().at(0).toULongLong(), quint64(0));
        service_.ReleaseHeld();
        // The late answer then shows no box and sends no second reload.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(boxes.calls.isEmpty());
        QCOMPARE(reload.count(), 1);
    }

private:
    void Open(quint64 team = kTeam, const QVector<quint64>& users = {})
    {
        // The host is set before the team and the list, and the list is given for the same team.
        // The wait for exposure lets key clicks and visibility checks act on a shown window.
        dialog_ = new FeedGroupNameDlg;
        dialog_->SetHost(&host_);
        dialog_->SetDefaultTeam(team);
        dialog_->SetDefaultJoinList(team, users);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
    }

    // Counts POSTs to the group-creation path of any version and team, since the recorded requests
    // were last cleared.
    int Posts() const { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/[0-9]+"), QString(), "POST"); }

    QTranslator english_;
    LocalService service_;
    NameHost host_;
    QPointer<FeedGroupNameDlg> dialog_;
};

QTEST_MAIN(TestFeedGroupCreate)
#include "tst_feedgroupcreate.moc"
