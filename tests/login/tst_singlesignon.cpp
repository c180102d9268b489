// Single sign-on in the login dialog, with a fake agent behind the agent's interface and the local
// service: the automatic sign-in at the first show, the agent's id through discovery, the access
// check and the single-sign-on grant, the absent agent and absent login, the agent's events and
// the lock screen.

#include "app/GlobalConfig.h"
#include "login/LoginDlg.h"
#include "resources/HolvikResources.h"
#include "tests/login/CountingSsoAgent.h"
#include "tests/login/FakeSsoAgent.h"
#include "tests/login/LoginFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtCore/QUuid>

using namespace LoginFixture;

namespace {

const QString kJonas = QStringLiteral("jonas.berg@vrel.example");
const QString kNotInstalled =
    QStringLiteral("The integrated login agent is not installed. Please try again after installation.");
const QString kNoLogin = QStringLiteral("There is no integrated login. Please log in and try again.");

}  // namespace

class TestSingleSignOn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void agentNotInstalled();
    void noIntegratedLogin_data();
    void noIntegratedLogin();
    void signsInWithAgentId();
    void refusedAccessCheckAsksNoToken();
    void logoffAfterSingleSignOn();
    void logoffAfterPasswordLogin();
    void agentEvents();
    void lockScreen_data();
    void lockScreen();

private:
    // A dialog of edition type 4 with the given agent, shown for the first time.
    LoginDlg* ShowDialog(CKZSSOIntegration* agent);
    bool WaitForStart(QSignalSpy& started);
    // The timer that asks the agent once a second.
    QTimer* CheckTimer() const;

    LocalService service_;
    Host host_;
    QVector<msgbox_call> boxes_;
    LoginDlg* dialog_ = nullptr;
};

void TestSingleSignOn::initTestCase()
{
    HolvikInitResources();
    QVERIFY(StartService(service_));
    GlobalConfig::CreateInstance(nullptr);
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        return QMessageBox::Ok;
    });
}

void TestSingleSignOn::init()
{
    QVERIFY(ResetService(service_));
    GlobalConfig::GetInstance()->clear();
    boxes_.clear();
    host_.signedIn = false;
    host_.userId = kJonas;
    EditionConfig* edition = InstallServiceEdition(service_, 4);
    // A name nobody owns on this bus, whatever else runs on it.
    edition->ssoAgentService_ = QStringLiteral("com.vrel.test.Absent") + QUuid::createUuid().toString(QUuid::Id128);
}

void TestSingleSignOn::cleanup()
{
    delete dialog_;
    dialog_ = nullptr;
}

void TestSingleSignOn::cleanupTestCase()
{
    MsgBox::SetHookForTest({});
}

LoginDlg* TestSingleSignOn::ShowDialog(CKZSSOIntegration* agent)
{
    LoginDlg::ResetFirstShowForTest();
    dialog_ = new LoginDlg(nullptr);
    dialog_->SetHost(&host_);
    if (agent)
        dialog_->SetSsoAgentForTest(agent);
    dialog_->show();
    return dialog_;
}

bool TestSingleSignOn::WaitForStart(QSignalSpy& started)
{
    return QTest::qWaitFor([&started] { return !started.isEmpty(); }, 15000);
}

QTimer* TestSingleSignOn::CheckTimer() const
{
    return dialog_->findChild<QTimer*>(QStringLiteral("ssoCheckTimer_"));
}

void TestSingleSignOn::agentNotInstalled()
{
    // The real agent binding, with nobody owning the agent's name.
    auto* agent = new CountingSsoAgent;
    LoginDlg* dialog = ShowDialog(agent);
    // The first show's automatic single sign-on finds no agent and says nothing.
    QTRY_COMPARE(agent->connects, 1);
    QVERIFY(boxes_.isEmpty());
    auto* button = Child<QPushButton>(dialog, "ssoLoginButton_");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(BoxTexts(boxes_), QStringList{kNotInstalled});
    QVERIFY(button->isEnabled());
    QVERIFY(NothingReached(service_, Role::Dispatcher, 100));
}

void TestSingleSignOn::noIntegratedLogin_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("empty id (262)") << true;
    QTest::newRow("not connected (261)") << false;
}

void TestSingleSignOn::noIntegratedLogin()
{
    QFETCH(bool, connected);
    auto* agent = new FakeSsoAgent;
    LoginDlg* dialog = ShowDialog(agent);
    QTRY_COMPARE(agent->connects, 1);
    QVERIFY(!Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    if (!connected)
        agent->connected_ = false;  // gone before the first question
    QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 10000 * TimeFactor());
    QCOMPARE(BoxTexts(boxes_), QStringList{kNoLogin});
    QCOMPARE(agent->asks, connected ? 1 : 0);
    QVERIFY(Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    // The check stopped: no tick is left to ask again or to open a second message.
    QVERIFY(CheckTimer());
    QVERIFY(!CheckTimer()->isActive());
    QCOMPARE(agent->asks, connected ? 1 : 0);
    QCOMPARE(boxes_.size(), 1);
    QVERIFY(NothingReached(service_, Role::Dispatcher, 0));
}

void TestSingleSignOn::signsInWithAgentId()
{
    auto* agent = new FakeSsoAgent;
    agent->id = kJonas;
    LoginDlg* dialog = ShowDialog(agent);
    QSignalSpy session(dialog, &LoginDlg::sig_StartSession);
    QSignalSpy cleared(dialog, &LoginDlg::sig_ClearCommand);
    QSignalSpy requested(dialog, &LoginDlg::sig_SignInRequested);
    // The first show connects the agent and starts asking it once a second.
    QTRY_COMPARE(agent->connects, 1);
    QVERIFY(!Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    QVERIFY(WaitForStart(session));
    // The sign-in was announced, as the login button's is: the session's pictures and the image
    // plugins are readied during its answers.
    QCOMPARE(requested.size(), 1);
    QCOMPARE(session.first().at(0).toString(), kJonas);
    QCOMPARE(session.first().at(1).toBool(), false);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(Child<QLineEdit>(dialog, "emailEdit_")->text(), kJonas);
    QCOMPARE(GlobalConfig::GetInstance()->LoginId(), kJonas);
    QVERIFY(boxes_.isEmpty());

    QCOMPARE(Targets(service_, Role::Dispatcher),
             QStringList{QStringLiteral("GET /v3/server?email=jonas.berg%40vrel.example")});
    QCOMPARE(Targets(service_, Role::Auth),
             (QStringList{QStringLiteral("GET /oauth2/access/permission?addr=127.0.0.1"),
                          QStringLiteral("POST /oauth2/sso?")}));
    const QUrlQuery form = Form(service_.Requests(Role::Auth).last());
    QCOMPARE(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), kJonas);
    QCOMPARE(form.queryItemValue(QStringLiteral("client_id")), EditionConfig::GetInstance()->GetClientId());
    QCOMPARE(form.queryItemValue(QStringLiteral("client_secret")), EditionConfig::GetInstance()->GetClientSecret());
    QVERIFY(!form.hasQueryItem(QStringLiteral("password")));
    QVERIFY(!Holvikapi::GetRefreshToken().isEmpty());
    // Nothing of the tokens is stored for an automatic login.
    QVERIFY(GlobalConfig::GetInstance()->AutoLoginToken().isEmpty());
}

void TestSingleSignOn::refusedAccessCheckAsksNoToken()
{
    service_.Script(Role::Auth, "GET", QStringLiteral("/oauth2/access/permission"),
                    Answer(Response::Error(403, "access_denied")));
    auto* agent = new FakeSsoAgent;
    agent->id = kJonas;
    ShowDialog(agent);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 5000);
    QCOMPARE(boxes_.first().title, QStringLiteral("Connection failure"));
    QVERIFY(WaitForRequestsBack());
    QVERIFY(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/sso")).isEmpty());
    QVERIFY(Child<QPushButton>(dialog_, "loginButton_")->isEnabled());
}

void TestSingleSignOn::logoffAfterSingleSignOn()
{
    auto* agent = new FakeSsoAgent;
    agent->id = kJonas;
    LoginDlg* dialog = ShowDialog(agent);
    QSignalSpy session(dialog, &LoginDlg::sig_StartSession);
    QSignalSpy logOut(dialog, &LoginDlg::sig_ScheduleLogOut);
    QVERIFY(WaitForStart(session));
    agent->FireLogoff();
    QCOMPARE(logOut.size(), 1);
    QCOMPARE(logOut.first().first().toInt(), 8);
    QVERIFY(boxes_.isEmpty());
    // The owner ends the session: the next log-off means nothing.
    dialog->SetSsoLoggedIn(false);
    agent->FireLogoff();
    QCOMPARE(logOut.size(), 1);
}

void TestSingleSignOn::logoffAfterPasswordLogin()
{
    auto* agent = new FakeSsoAgent;  // connected, but nobody signed in to it
    LoginDlg* dialog = ShowDialog(agent);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 10000 * TimeFactor());
    QSignalSpy session(dialog, &LoginDlg::sig_StartSession);
    QSignalSpy logOut(dialog, &LoginDlg::sig_ScheduleLogOut);
    TypeAndPressLogin(dialog, QStringLiteral("mina.park@vrel.example"), QStringLiteral("mina-pass"));
    QVERIFY(WaitForStart(session));
    QCOMPARE(Form(service_.Requests(Role::Auth).last()).queryItemValue(QStringLiteral("grant_type")),
             QStringLiteral("password"));
    agent->FireLogoff();
    QVERIFY(logOut.isEmpty());
    QCOMPARE(boxes_.size(), 1);
}

void TestSingleSignOn::agentEvents()
{
    auto* agent = new FakeSsoAgent;
    LoginDlg* dialog = ShowDialog(agent);
    QTRY_COMPARE_WITH_TIMEOUT(boxes_.size(), 1, 10000 * TimeFactor());  // no integrated login
    boxes_.clear();
    QSignalSpy logOut(dialog, &LoginDlg::sig_ScheduleLogOut);
    agent->FireEvent1();
    QVERIFY(boxes_.isEmpty());
    agent->FireError();
    QCOMPARE(BoxTexts(boxes_), QStringList{QStringLiteral("Can not connect to server.")});
    QCOMPARE(boxes_.first().title, QStringLiteral("Holvik"));
    QVERIFY(logOut.isEmpty());
    QVERIFY(dialog->isVisible());
}

void TestSingleSignOn::lockScreen_data()
{
    QTest::addColumn<QString>("agentId");
    QTest::addColumn<bool>("unlocked");
    QTest::newRow("same id") << kJonas << true;
    QTest::newRow("differs in letter case") << QStringLiteral("Jonas.Berg@vrel.example") << false;
    QTest::newRow("other user") << QStringLiteral("mina.park@vrel.example") << false;
}

void TestSingleSignOn::lockScreen()
{
    QFETCH(QString, agentId);
    QFETCH(bool, unlocked);
    auto* agent = new FakeSsoAgent;
    agent->connectResult = 258;  // no automatic sign-in at the first show
    LoginDlg* dialog = ShowDialog(agent);
    QTRY_COMPARE(agent->connects, 1);  // the first show tried the agent
    host_.signedIn = true;
    dialog->SetLockMode(true);
    QSignalSpy endLock(dialog, &LoginDlg::sig_EndAppLock);
    agent->connectResult = 0;
    agent->id = agentId;
    QTest::mouseClick(Child<QPushButton>(dialog, "ssoLoginButton_"), Qt::LeftButton);
    // The tick that asked also compared the ids, and the check stopped there.
    QTRY_VERIFY_WITH_TIMEOUT(agent->asks == 1, 10000 * TimeFactor());
    QVERIFY(!CheckTimer()->isActive());
    QCOMPARE(endLock.size(), unlocked ? 1 : 0);
    if (unlocked)
        QVERIFY(boxes_.isEmpty());
    else
        QCOMPARE(BoxTexts(boxes_), QStringList{QStringLiteral("The integrated login and Holvik account are different and "
                                                        "cannot be unlocked. Please log out of Holvik and log in again.")});
    QVERIFY(Child<QPushButton>(dialog, "loginButton_")->isEnabled());
    QVERIFY(!Child<QLineEdit>(dialog, "emailEdit_")->isEnabled());
    QVERIFY(NothingReached(service_, Role::Dispatcher, 0));
    QVERIFY(NothingReached(service_, Role::Auth, 0));
}

QTEST_MAIN(TestSingleSignOn)
#include "tst_singlesignon.moc"
