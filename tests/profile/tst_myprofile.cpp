// The top bar's own-profile widget and the top bar's services of the signed-in user, against the
// local service: loading the own profile list and rights, the status chooser and its one PUT per
// choice, failures and their box, the administrator check, the reset at log-out, and painting.

#include "tests/profile/RightsFlags.h"
#include "tests/support/ServiceFixture.h"

#include "api/RecordMetaTypes.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "main/HeadProfileHost.h"
#include "main/HeadWidget.h"
#include "profile/MyProfileHost.h"
#include "org/TeamPool.h"
#include "profile/MyProfileWidget.h"
#include "profile/UserExtra.h"
#include "resources/HolvikResources.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

#include <memory>

namespace {

// Matches the index in Account's reply, so SignIn and the loaded profile refer to the same user.
const quint64 kMe = 42;
const QString kName = QStringLiteral("Dana Hale");
const QString kAdminUrl = QStringLiteral("https://admin.vrel.example");
const QString kUserPath = QStringLiteral("/v1/user");
// Status changes go out as a PUT to this path; the status lists themselves come from
// /v3/team/<n>/userstatus.
const QString kStatusPath = QStringLiteral("/v3/user/teams/userstatus");

// Account 42 as the service holds it: three teams, one of them still waiting for approval, and
// the status chosen in team 7, which every accepted PUT changes.
class Account
{
public:
    QString Status() const
    {
        // Both accessors lock because the service's handlers call Json and Put while the test
        // reads Status; the mutex keeps them from racing if they run on different threads.
        QMutexLocker lock(&mutex_);
        return status_;
    }
    void SetStatus(const QString& status)
    {
        QMutexLocker lock(&mutex_);
        status_ = status;
    }

    QJsonObject Json() const
    {
        // The placeholder STATUS is replaced with the current status on every call. After Put
        // stores "Away", the next account reply reports 'Away' for team 7; teams 8 and 9 carry no
        // user status.
        return QJsonDocument::fromJson(J(R"({'index':42,'name':'Dana Hale','email':'dana@vrel.example',
            'account':'dana','extra':{'vrel':{'user_type':0,'auth_type':1}},
            'teams':[{'index':7,'name':'Seven','status':'approval','role':['super_admin'],'user_status':'STATUS'},
                     {'index':8,'name':'Eight','status':'wait','role':['admin']},
                     {'index':9,'name':'Nine','status':'approval','role':['member','Admin']}]})")
                                         .replace("STATUS", Status().toUtf8()))
            .object();
    }

    // The service's answer to a PUT of statuses: team 7 knows 3 "Away" and 4 "Busy".
    Response Put(const QJsonArray& statuses)
    {
        // Each element overwrites the status in turn, so with several elements the last one wins,
        // and any index other than 3 or 4 stores an empty name. The stored entry always names team
        // 7, whatever team the request gave. For example, [{'team_index':7,'user_status_index':0}]
        // sets the status to "" and echoes it back.
        QJsonArray stored;
        for (const QJsonValue& element : statuses) {
            const QJsonObject status = element.toObject();
            const int index = status.value(QStringLiteral("user_status_index")).toInt();
            const QString name = index == 3 ? QStringLiteral("Away") : index == 4 ? QStringLiteral("Busy") : QString();
            SetStatus(name);
            stored.append(QJsonObject{{QStringLiteral("team_index"), 7},
                                      {QStringLiteral("user_status_index"), index},
                                      {QStringLiteral("user_status"), name},
                                      {QStringLiteral("memo"), QString()}});
        }
        return Response::Json(stored);
    }

private:
    mutable QMutex mutex_;
    QString status_ = QStringLiteral("Busy");
};

// A bare team record named after its index: Team(5) is named "Team 5".
team_info Team(quint64 index)
{
    team_info team;
    team.index = index;
    team.name = QStringLiteral("Team %1").arg(index);
    return team;
}

// The top bar's own host, counting what the profile widget asks of it.
class CountingHost : public MyProfileHost
{
public:
    // Every override forwards to a HeadProfileHost on the top bar; ShowProfileEdit and
    // CheckNewNotices also bump a counter on the way.
    QWidget* TopBar() override { return top_.TopBar(); }
    void ShowProfileEdit() override
    {
        ++edits;
        top_.ShowProfileEdit();
    }
    void UpdateCustomerButtonBar() override { top_.UpdateCustomerButtonBar(); }
    void CheckNewNotices() override
    {
        ++noticeChecks;
        top_.CheckNewNotices();
    }
    void AnnounceProfiles(const QVector<user_info>& profiles) override { top_.AnnounceProfiles(profiles); }

    int edits = 0;
    int noticeChecks = 0;

private:
    // Built from the HeadWidget singleton when the test object is constructed, so the singleton
    // exists before initTestCase runs.
    HeadProfileHost top_{HeadWidget::GetInstance()};
};

}  // namespace

class TestMyProfile : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Held through shared_ptr because the handler lambdas copy it. init replaces it in each test,
    // and a copy keeps the previous account alive for any handler still scripted.
    std::shared_ptr<Account> account_;
    // Filled by the MsgBox hook installed in initTestCase, one entry per box the code under test
    // raises.
    QList<msgbox_call> boxes_;
    CountingHost host_;

    static HeadWidget* Head() { return HeadWidget::GetInstance(); }
    static MyProfileWidget* Widget() { return Head()->findChild<MyProfileWidget*>(QStringLiteral("profileWidget_")); }
    static QComboBox* Combo() { return Widget()->findChild<QComboBox*>(QStringLiteral("statusCombo_")); }
    static QSkinButton* NameButton() { return Widget()->findChild<QSkinButton*>(QStringLiteral("nameButton_")); }
    static QPushButton* Photo() { return Widget()->findChild<QPushButton*>(QStringLiteral("profileThumbnail_")); }

    // Installs a fresh edition on every call; administratorAndReset passes an empty admin URL to
    // see how the administrator check depends on it.
    static void UseEdition(int type, bool userStatus, bool shared, const QString& adminUrl = kAdminUrl)
    {
        auto* edition = new EditionConfig;
        edition->editionType_ = type;
        edition->userStatusEnabled_ = userStatus;
        edition->sharedUserStatus_ = shared;
        edition->adminUrl_ = adminUrl;
        EditionConfig::InstallForTest(edition);
    }

    // Teams 5 (no statuses), 7 (Away, Busy) and 9 (one status) in the store, and account 42 in
    // team 7; the service lists the statuses and answers the account.
    void ServeTeams()
    {
        for (const quint64 team : {5, 7, 9})
            TeamPool::InsertTeam(Team(team));
        // The user's record in team 7 starts at "Busy", the account's initial status, so the
        // stored and served statuses agree before any change.
        user_info inSeven;
        inSeven.team = 7;
        inSeven.index = kMe;
        inSeven.name = kName;
        inSeven.user_status = QStringLiteral("Busy");
        TeamPool::InsertUser(inSeven);
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/team/5/userstatus"), Answer(Response::Empty(204)));
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/team/7/userstatus"),
                        Answer(Response::Json(QJsonDocument::fromJson(J(R"([{'index':3,'name':'Away','seq':1},
                                                                             {'index':4,'name':'Busy','seq':2}])")).array())));
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/team/9/userstatus"),
                        Answer(Response::Json(QJsonDocument::fromJson(J("[{'index':5,'name':'Nine','seq':1}]")).array())));
    }

    void ServeAccount()
    {
        // A local copy is captured so the lambda does not refer to the test object's member, which
        // init later reassigns.
        const std::shared_ptr<Account> account = account_;
        service_.Script(Role::Auth, "GET", kUserPath,
                        [account](const LocalService::Request&, ServiceState&) { return Response::Json(account->Json()); });
    }

    void ServeStatusChanges()
    {
        const std::shared_ptr<Account> account = account_;
        service_.Script(Role::Auth, "PUT", kStatusPath, [account](const LocalService::Request& request, ServiceState&) {
            return account->Put(request.JsonArrayBody());
        });
    }

    // Counts the requests the service saw. Callers pass patterns such as /v3/team/\\d+/userstatus
    // to count every team's list at once.
    int Sent(const QByteArray& method, const QString& path) const
    {
        return service_.RequestsMatching(Role::Auth, method, path).size();
    }

    // Loads the own profile and waits for its announcement (and every status list).
    void Load(int statusLists = 3)
    {
        // The spy is attached before the request, so an answer that comes back quickly is still
        // counted.
        QSignalSpy announced(Head(), &HeadWidget::sig_ProfileChanged);
        Head()->RequestMyProfile();
        // wait only sees a new emission, so the count check accepts an announcement that arrived
        // before waiting began.
        QVERIFY(announced.wait(10000) || announced.count() == 1);
        // With statusLists of 0, as administratorAndReset and the painting tests pass, the
        // condition holds at once.
        QVERIFY(LocalService::SpinUntil([&] { return Sent("GET", QStringLiteral("/v3/team/\\d+/userstatus")) >= statusLists; }, 10000));
        QVERIFY(WaitForRequestsBack());
    }

    void Choose(const QString& status)
    {
        // findText gives -1 for an unknown text, which stops the test here.
        const int index = Combo()->findText(status);
        QVERIFY(index >= 0);
        // The combo gets focus and is stepped with arrow keys, one item per press, until the
        // wanted index is reached. From "Busy" at 2 to "Away" at 1 that is a single Up press.
        Combo()->setFocus();
        while (Combo()->currentIndex() != index)
            QTest::keyClick(Combo(), Combo()->currentIndex() > index ? Qt::Key_Up : Qt::Key_Down);
    }

    static QStringList Items()
    {
        QStringList items;
        for (int i = 0; i < Combo()->count(); ++i)
            items << Combo()->itemText(i);
        return items;
    }

    static QString StoredStatus(quint64 team)
    {
        // Returns "(none)" when the user has no profile in that team, so a missing team is told
        // apart from an empty status.
        for (const user_info& profile : Head()->GetMyProfiles()) {
            if (profile.team == team)
                return profile.user_status;
        }
        return QStringLiteral("(none)");
    }

private slots:
    void initTestCase()
    {
        HolvikInitResources();
        RegisterApiMetaTypes();
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        // The hook records each box and answers Ok at once, so no modal dialog blocks the run.
        MsgBox::SetHookForTest([this](const msgbox_call& call) {
            boxes_.append(call);
            return QMessageBox::Ok;
        });
        UseEdition(4, true, true);
        // The host is attached before the top bar is first shown.
        Widget()->SetHost(&host_);
        Head()->resize(1200, 400);
        Head()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Head()));
    }

    void init()
    {
        // Each test starts from a reset service, user 42 signed in, an empty pool, a fresh account
        // whose status is "Busy", no recorded boxes and edition 4, since tests install other
        // editions.
        QVERIFY(ResetService(service_));
        SignIn(service_, kMe);
        TeamPool::Clear();
        account_ = std::make_shared<Account>();
        boxes_.clear();
        UseEdition(4, true, true);
    }

    void cleanup()
    {
        // The session is ended first so the widget drops the user. Held answers are then released
        // and the test waits until none remain, so a late answer cannot reach the next test, and
        // pending events are delivered.
        Head()->EndSession();
        service_.ClearScripts();
        service_.ReleaseHeld();
        QTRY_COMPARE(service_.HeldCount(), 0);
        QCoreApplication::processEvents();
    }

    void cleanupTestCase()
    {
        // The widget is detached from host_ before the singleton is deleted, and the box hook is
        // removed before the service stops.
        Widget()->SetHost(nullptr);
        delete HeadWidget::GetInstance();
        MsgBox::SetHookForTest({});
        service_.Stop();
    }

    // ---- loading

    void loadingKeepsTheApprovedTeams()
    {
        // Before any load there is no user and no name, but the rights record already exists with
        // all six rights denied.
        QCOMPARE(Head()->GetMyUserIndex(), quint64(0));
        QCOMPARE(Head()->GetMyName(), QString());
        QVERIFY(Head()->GetMyUserExtra());
        QCOMPARE(RightsFlags(Head()->GetMyUserExtra()), QStringLiteral("000000"));
        ServeAccount();
        QSignalSpy announced(Head(), &HeadWidget::sig_ProfileChanged);
        // Earlier tests may have triggered notice checks, so the count is compared against this
        // baseline.
        const int noticeChecks = host_.noticeChecks;
        Head()->RequestMyProfile();
        QVERIFY(announced.wait(10000));
        QCOMPARE(Sent("GET", kUserPath), 1);
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", kUserPath).first().target,
                 QByteArray("/v1/user?concurrent_position=1"));

        // The account, then the approved teams in reply order; the waiting team 8 is left out.
        const QVector<user_info> profiles = Head()->GetMyProfiles();
        QCOMPARE(profiles.size(), 3);
        // The account itself comes first with team 0, which is why GetMyTeamIndexes starts with 0.
        QCOMPARE(profiles[0].team, quint64(0));
        QCOMPARE(profiles[1].team, quint64(7));
        QCOMPARE(profiles[2].team, quint64(9));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().first().value<QVector<user_info>>().size(), 3);
        QCOMPARE(Head()->GetMyUserIndex(), kMe);
        QCOMPARE(Head()->GetMyName(), kName);
        QCOMPARE(Head()->GetMyTeamIndexes(), (QVector<quint64>{0, 7, 9}));
        // The account record is stored in TeamPool under team 0.
        const user_info* account = TeamPool::GetUser(0, kMe, 0);
        QVERIFY(account);
        QCOMPARE(account->name, kName);
        QCOMPARE(account->email, QStringLiteral("dana@vrel.example"));
        QCOMPARE(NameButton()->text(), kName);
        // The rights of the account's "vrel" object, and the checks that follow a load.
        QCOMPARE(RightsFlags(Head()->GetMyUserExtra()), QStringLiteral("100110"));
        QCOMPARE(host_.noticeChecks, noticeChecks + 1);

        // A refusal or an empty answer keeps the list and announces nothing.
        for (const Response& failure : {Response::Error(500, "server_error"), Response::Empty(204),
                                        Response::Json(QJsonObject())}) {
            service_.ClearScripts();
            service_.Script(Role::Auth, "GET", kUserPath, Answer(failure));
            const int before = Sent("GET", kUserPath);
            Head()->RequestMyProfile();
            // Waiting for the one extra request and then for its answer makes sure the failure was
            // handled before the checks.
            QVERIFY(LocalService::SpinUntil([&] { return Sent("GET", kUserPath) == before + 1; }, 10000));
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(announced.count(), 1);
            QCOMPARE(Head()->GetMyProfiles().size(), 3);
            QCOMPARE(Head()->GetMyUserIndex(), kMe);
        }

        // A team the user left: its first entry goes.
        Head()->RemoveTeamProfile(7);
        QCOMPARE(Head()->GetMyTeamIndexes(), (QVector<quint64>{0, 9}));
        // Team 3 was never listed, so removing it leaves the indexes unchanged.
        Head()->RemoveTeamProfile(3);
        QCOMPARE(Head()->GetMyTeamIndexes(), (QVector<quint64>{0, 9}));
    }

    // ---- status

    void statusRequests_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("userStatus");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("lists");
        QTest::addColumn<bool>("shown");
        // Columns are type, statuses enabled, shared status, expected list requests and combo
        // shown. Type 4 loads all three lists but keeps the combo hidden, type 3 shows it only
        // with both flags, and with statuses off no list is requested.
        QTest::newRow("type 4: loaded, never shown") << 4 << true << true << 3 << false;
        QTest::newRow("type 3, both flags") << 3 << true << true << 3 << true;
        QTest::newRow("type 3, statuses per team") << 3 << true << false << 3 << false;
        QTest::newRow("type 3, no statuses") << 3 << false << true << 0 << false;
    }

    void statusRequests()
    {
        QFETCH(int, type);
        QFETCH(bool, userStatus);
        QFETCH(bool, shared);
        QFETCH(int, lists);
        QFETCH(bool, shown);
        UseEdition(type, userStatus, shared);
        ServeTeams();
        TeamPool::InsertTeam(Team(0));  // no team of its own: never asked for
        ServeAccount();
        // A widget of its own: the top bar's combo keeps its state from one sign-in to the next.
        MyProfileWidget widget;
        // Shown so that isVisible below reflects the widget's own choice rather than a hidden
        // parent.
        widget.resize(400, 65);
        widget.show();
        widget.RequestProfile();
        QVERIFY(LocalService::SpinUntil([&] { return Sent("GET", kUserPath) == 1; }, 10000));
        // QTRY because the profiles arrive asynchronously after the GET was sent.
        QTRY_COMPARE(widget.GetProfiles().size(), 3);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Sent("GET", QStringLiteral("/v3/team/\\d+/userstatus")), lists);
        QCOMPARE(Sent("GET", QStringLiteral("/v3/team/0/userstatus")), 0);
        QCOMPARE(widget.findChild<QComboBox*>(QStringLiteral("statusCombo_"))->isVisible(), shown);
        QCOMPARE(Sent("PUT", kStatusPath), 0);
    }

    void statusChoices()
    {
        UseEdition(3, true, true);
        ServeTeams();
        ServeAccount();
        ServeStatusChanges();
        Load();
        // The statuses of team 7, the lowest one that has any, after "No status".
        QVERIFY(Combo()->isVisible());
        QCOMPARE(Items(), (QStringList{QStringLiteral("No status"), QStringLiteral("Away"), QStringLiteral("Busy")}));
        QCOMPARE(Combo()->currentText(), QStringLiteral("Busy"));
        // Item data holds the status index: 0 for "No status" and 3 for "Away", the value the PUT
        // carries.
        QCOMPARE(Combo()->itemData(0).toLongLong(), 0);
        QCOMPARE(Combo()->itemData(1).toLongLong(), 3);
        // Filling the combo (once per answer) changed nothing at the service.
        QCOMPARE(Sent("PUT", kStatusPath), 0);

        // Choosing "Away" sends one PUT with team 7 and index 3. The account then stores "Away",
        // and the reload that follows is the second user GET.
        Choose(QStringLiteral("Away"));
        QVERIFY(LocalService::SpinUntil([&] { return Sent("PUT", kStatusPath) == 1; }, 10000));
        const auto put = service_.RequestsMatching(Role::Auth, "PUT", kStatusPath).first();
        QCOMPARE(QJsonDocument::fromJson(put.body), QJsonDocument::fromJson(J("[{'team_index':7,'user_status_index':3}]")));
        // Taken at once, then stored for the team and loaded again.
        QCOMPARE(StoredStatus(7), QStringLiteral("Away"));
        QVERIFY(LocalService::SpinUntil([&] { return Sent("GET", kUserPath) == 2; }, 10000));
        QTRY_COMPARE(TeamPool::GetUser(7, kMe, 0)->user_status, QStringLiteral("Away"));
        // Six lists: three from the first load and three from the reload after the change.
        QTRY_COMPARE(Sent("GET", QStringLiteral("/v3/team/\\d+/userstatus")), 6);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Combo()->currentText(), QStringLiteral("Away"));
        QCOMPARE(Sent("PUT", kStatusPath), 1);
        // No override cursor is left once the change and the reload are done.
        QVERIFY(!QApplication::overrideCursor());

        // Choosing "No status" sends index 0, which Account::Put stores as an empty status, and a
        // third user GET follows.
        Choose(QStringLiteral("No status"));
        QVERIFY(LocalService::SpinUntil([&] { return Sent("PUT", kStatusPath) == 2; }, 10000));
        QCOMPARE(QJsonDocument::fromJson(service_.RequestsMatching(Role::Auth, "PUT", kStatusPath).last().body),
                 QJsonDocument::fromJson(J("[{'team_index':7,'user_status_index':0}]")));
        QTRY_COMPARE(account_->Status(), QString());
        QVERIFY(LocalService::SpinUntil([&] { return Sent("GET", kUserPath) == 3; }, 10000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Combo()->currentText(), QStringLiteral("No status"));
        QCOMPARE(Sent("PUT", kStatusPath), 2);
        QVERIFY(boxes_.isEmpty());
    }

    void statusMatchingNoneShowsNoStatus()
    {
        UseEdition(3, true, true);
        // The account reports a status that no item in team 7's list matches.
        account_->SetStatus(QStringLiteral("On leave"));
        ServeTeams();
        ServeAccount();
        Load();
        // An unmatched status falls back to item 0 and, as the zero PUT count shows, sends no
        // change.
        QCOMPARE(Combo()->currentIndex(), 0);
        QCOMPARE(Combo()->currentText(), QStringLiteral("No status"));
        QCOMPARE(Sent("PUT", kStatusPath), 0);
    }

    void statusFailures_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("answered 500") << false;
        QTest::newRow("refused without a token") << true;
    }

    void statusFailures()
    {
        QFETCH(bool, refused);
        UseEdition(3, true, true);
        ServeTeams();
        ServeAccount();
        // Every PUT in this test is answered with a 500.
        service_.Script(Role::Auth, "PUT", kStatusPath, Answer(Response::Error(500, "server_error")));
        Load();
        QCOMPARE(Combo()->currentText(), QStringLiteral("Busy"));
        // With the access token cleared, no PUT reaches the service, yet the same box appears.
        if (refused)
            Holvikapi::SetAccessToken(QString());

        Choose(QStringLiteral("Away"));
        QTRY_COMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_.first().title, QStringLiteral("Error"));
        QCOMPARE(boxes_.first().text, QStringLiteral("Unknown error has occurred."));
        QCOMPARE(boxes_.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(Sent("PUT", kStatusPath), refused ? 0 : 1);
        // The server holds the earlier status: so do the list and the combo.
        QCOMPARE(StoredStatus(7), QStringLiteral("Busy"));
        QCOMPARE(Combo()->currentText(), QStringLiteral("Busy"));
        QVERIFY(!QApplication::overrideCursor());
        // A failed change triggers no reload: the user list was fetched only once.
        QCOMPARE(Sent("GET", kUserPath), 1);
        QCOMPARE(TeamPool::GetUser(7, kMe, 0)->user_status, QStringLiteral("Busy"));
    }

    // ---- administrator, reset

    void administratorAndReset()
    {
        ServeAccount();
        // Load(0) waits only for the profile, not for any status list.
        Load(0);
        MyProfileWidget* widget = Widget();
        QVERIFY(widget->IsTeamAdmin(7));    // "super_admin"
        QVERIFY(!widget->IsTeamAdmin(9));   // "Admin" is no role; team 7's roles do not count here
        QVERIFY(!widget->IsTeamAdmin(8));   // not approved: not listed
        QVERIFY(!widget->IsTeamAdmin(0));
        QVERIFY(Head()->IsTeamAdmin(7));
        QVERIFY(!Head()->IsTeamAdmin(0));
        // With an empty admin URL the top bar reports no administrator rights even for team 7; the
        // next line restores the URL.
        UseEdition(4, true, true, QString());
        QVERIFY(!Head()->IsTeamAdmin(7));
        UseEdition(4, true, true);

        // Ending the session clears the user, the list, the name button, every administrator
        // answer and all six rights.
        Head()->EndSession();
        QCOMPARE(Head()->GetMyUserIndex(), quint64(0));
        QVERIFY(Head()->GetMyProfiles().isEmpty());
        QCOMPARE(NameButton()->text(), QString());
        for (const quint64 team : {0, 7, 9})
            QVERIFY(!Head()->IsTeamAdmin(team));
        QCOMPARE(RightsFlags(Head()->GetMyUserExtra()), QStringLiteral("000000"));
    }

    void heldAnswerAfterResetChangesNothing()
    {
        Answer held = Response::Json(account_->Json());
        // Hold keeps the answer at the service until ReleaseHeld, so the session can end while the
        // request is still open.
        held.mode = Response::Hold;
        service_.Script(Role::Auth, "GET", kUserPath, held);
        QSignalSpy announced(Head(), &HeadWidget::sig_ProfileChanged);
        Head()->RequestMyProfile();
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 10000));
        Head()->EndSession();
        // The answer released after EndSession changes nothing: nothing is announced, and the
        // rights stay denied.
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(announced.count(), 0);
        QCOMPARE(Head()->GetMyUserIndex(), quint64(0));
        QCOMPARE(RightsFlags(Head()->GetMyUserExtra()), QStringLiteral("000000"));
    }

    void resetDuringStatusChangeLeavesNoCursor()
    {
        UseEdition(3, true, true);
        ServeTeams();
        ServeAccount();
        Answer held = Response::Error(500, "server_error");
        held.mode = Response::Hold;
        // The failing PUT is held, so the change stays pending with the busy cursor set.
        service_.Script(Role::Auth, "PUT", kStatusPath, held);
        Load();
        Choose(QStringLiteral("Away"));
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 10000));
        QVERIFY(QApplication::overrideCursor());
        // Ending the session removes the cursor at once; the failure released afterwards raises no
        // box and sets no new cursor.
        Head()->EndSession();
        QVERIFY(!QApplication::overrideCursor());
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QVERIFY(boxes_.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // ---- painting and clicks

    void nameButtonFitsTheName()
    {
        ServeAccount();
        Load(0);
        // The expected size is the bounding rectangle of the name in an 11 point bold font. QTRY
        // waits for the button to be resized to it, and its maximum width must match as well.
        const QFont font = FontHelper().SetPointSize(11, true).SetBold(true).Font();
        const QRect measured = QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, kName);
        QTRY_COMPARE(NameButton()->width(), measured.width());
        QCOMPARE(NameButton()->height(), measured.height());
        QCOMPARE(NameButton()->maximumWidth(), measured.width());
        QCOMPARE(NameButton()->font().bold(), true);
    }

    void defaultPhotoInACircle()
    {
        ServeAccount();
        Load(0);
        QPushButton* photo = Photo();
        // Both images start filled with magenta, so pixels the button leaves unpainted compare
        // equal. The expected image draws the profile picture with the same circle helper over the
        // whole button rectangle.
        const QColor key(255, 0, 255);
        QImage painted(photo->size(), QImage::Format_ARGB32);
        painted.fill(key);
        photo->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected(photo->size(), QImage::Format_ARGB32);
        expected.fill(key);
        {
            QPainter painter(&expected);
            CommonUtil::DrawCircularPixmap(&painter, photo->rect(),
                                           CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_profile.png")));
        }
        QCOMPARE(painted, expected);
        QCOMPARE(painted.pixelColor(0, 0), key);  // outside the circle
        // The centre must be painted, so an image the button leaves empty cannot pass.
        QVERIFY(painted.pixelColor(photo->width() / 2, photo->height() / 2) != key);
    }

    void photoAndNameOpenTheEditor()
    {
        ServeAccount();
        Load(0);
        const int before = host_.edits;
        // The photo and the name button each open the profile editor through the host, one edit
        // per click.
        QTest::mouseClick(Photo(), Qt::LeftButton);
        QCOMPARE(host_.edits, before + 1);
        QTest::mouseClick(NameButton(), Qt::LeftButton);
        QCOMPARE(host_.edits, before + 2);
    }
};

// QTEST_MAIN creates the application object the widgets need before the test object, and with it
// the HeadWidget-backed host, is constructed.
QTEST_MAIN(TestMyProfile)
#include "tst_myprofile.moc"
