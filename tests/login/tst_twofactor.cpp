// The two-factor panel: opened over the login dialog by a password sign-in that asks for a
// one-time code, its countdown, the code request and its failures, the resend and the way back,
// against the local service.

#include "api/Holvikapi.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "login/LoginDlg.h"
#include "login/TwoFactorAuthWidget.h"
#include "resources/HolvikResources.h"
#include "tests/login/LoginFixture.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/MsgBox.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTranslator>
#include <QtWidgets/QLabel>

#include <algorithm>

using namespace LoginFixture;
// Lets Response serve as a QTest data column and be read back with QFETCH in confirmFailures.
Q_DECLARE_METATYPE(LocalService::Response)

namespace {

// The local service asks this account for a code with no script. confirmSignsInAgainstService
// relies on that, and its hint shows o***@vrel.example.
const QString kOtpUser = QStringLiteral("otp.user@vrel.example");
const QString kOtpPassword = QStringLiteral("otp-pass");
// Asked for a code only where a case scripts CodeRequired. resendFailure relies on its password
// signing in without a code otherwise.
const QString kMina = QStringLiteral("mina.park@vrel.example");
const QString kPlease = QStringLiteral("Please enter the verification code.");
// The same text appears after the service answers otp_expired and after a confirm on a code whose
// countdown has ended.
const QString kExpired = QStringLiteral(
    "The verification code has expired.\nPress the [Resend] button to receive the verification code again.");

// expires is the countdown's start in seconds, so 299 shows 04:59. An empty otp_to with expires 0
// gives the panel with a hidden expiry button, as in withoutExpiryTheCodeNeverExpires.
Response CodeRequired(const QString& otpTo, int expires)
{
    return Response::Error(400, "otp_required",
                           {{QStringLiteral("error_description"),
                             QJsonObject{{QStringLiteral("otp_to"), otpTo}, {QStringLiteral("expires"), expires}}}});
}

// An answer used a single time. Later matching requests go to the next script, so two Once scripts
// answer the first and second sign-in in turn.
Answer Once(const Response& response)
{
    Answer answer(response);
    answer.times = 1;
    return answer;
}

// Shaped like a successful token answer but with an empty access token. The panel shows "An error
// occurred." for it.
Response TokensWithoutAccess()
{
    return Response::Json(QJsonObject{{QStringLiteral("access_token"), QString()},
                                      {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                      {QStringLiteral("refresh_token"), QString()},
                                      {QStringLiteral("expires_in"), 3600}});
}

// Every timer tick the watched widget gets, and the widths the panel is given.
class Watch : public QObject
{
public:
    // Returns false for every event, so the watched widgets still get all of them. The distinct
    // timer ids among the ticks show how many timers ran.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ticks.append(static_cast<QTimerEvent*>(event)->timerId());
        else if (event->type() == QEvent::Resize && watched->objectName() == QLatin1String("TwoFactorAuthWidget"))
            widths.append(static_cast<QResizeEvent*>(event)->size().width());
        else if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TwoFactorAuthWidget")) {
            // Read at the Show event, before any countdown tick can change the button's text.
            shownTime = watched->findChild<QPushButton*>(QStringLiteral("expireButton_"))->text();
            ++shown;
        }
        return false;
    }

    QVector<int> ticks;
    QVector<int> widths;
    QString shownTime;  // the expiry button's text when the panel appeared
    int shown = 0;      // how often it appeared
};

}  // namespace

class TestTwoFactor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void codeRequiredOpensPanel();
    void remainingTime_data();
    void remainingTime();
    void showingAgainStartsNoSecondTimer();
    void withoutExpiryTheCodeNeverExpires();
    void confirmSignsInAgainstService();
    void confirmFailures_data();
    void confirmFailures();
    void requestNotIssued();
    void resendOnlyAfterExpiry();
    void resendRestartsCountdown();
    void resendFailure();
    void backAndCloseButtons();
    void painting();
    void koreanCatalogue();

private:
    // Signs in by password through the dialog until the panel is there.
    TwoFactorAuthWidget* OpenPanel(const QString& id, const QString& password);
    // keyClicks appends to what is there, so the field is cleared first.
    void TypeCode(TwoFactorAuthWidget* panel, const QString& code);

    LocalService service_;
    Host host_;
    QVector<msgbox_call> boxes_;
    // Runs inside the message box hook while the box is being shown. A case can record the panel's
    // state at that very moment.
    std::function<void(const msgbox_call&)> onBox_;
    LoginDlg* dialog_ = nullptr;
};

void TestTwoFactor::initTestCase()
{
    HolvikInitResources();
    SetTraceSwitch(3);
    LoadTraceSettings();
    QVERIFY(StartService(service_));
    GlobalConfig::CreateInstance(nullptr);
    // The hook answers Ok at once, so no modal box ever blocks a case.
    MsgBox::SetHookForTest([this](const msgbox_call& call) {
        boxes_.append(call);
        if (onBox_)
            onBox_(call);
        return QMessageBox::Ok;
    });
}

void TestTwoFactor::init()
{
    QVERIFY(ResetService(service_));
    GlobalConfig::GetInstance()->clear();
    boxes_.clear();
    onBox_ = nullptr;
    // Each case starts with tick 0. Cases that need fast ticks set their own, in milliseconds.
    TwoFactorAuthWidget::SetTickForTest(0);
    InstallServiceEdition(service_, 4);
    LoginDlg::ResetFirstShowForTest();
    dialog_ = new LoginDlg(nullptr);
    dialog_->SetHost(&host_);
    // The dialog gets a null agent, so only the password sign-ins below reach the service.
    dialog_->SetSsoAgentForTest(nullptr);
    dialog_->show();
}

void TestTwoFactor::cleanup()
{
    delete dialog_;
    dialog_ = nullptr;
}

void TestTwoFactor::cleanupTestCase()
{
    MsgBox::SetHookForTest({});
    TwoFactorAuthWidget::SetTickForTest(0);
}

// Returns null when no panel appears within 15 seconds or when the panel vanished while sliding.
// Each caller checks the result with QVERIFY.
TwoFactorAuthWidget* TestTwoFactor::OpenPanel(const QString& id, const QString& password)
{
    TypeAndPressLogin(dialog_, id, password);
    QTest::qWaitFor([this] { return Child<TwoFactorAuthWidget>(dialog_, "TwoFactorAuthWidget") != nullptr; }, 15000);
    // The panel slides in from the left edge: until it covers the dialog a button may still be
    // squeezed to nothing (a click on it lands nowhere), so it is used once it is in place.
    const QPointer<TwoFactorAuthWidget> panel = Child<TwoFactorAuthWidget>(dialog_, "TwoFactorAuthWidget");
    // The QPointer also ends the wait if the panel is deleted while it slides in.
    QTest::qWaitFor([&] { return !panel || panel->geometry() == dialog_->rect(); }, 15000);
    return panel;
}

void TestTwoFactor::TypeCode(TwoFactorAuthWidget* panel, const QString& code)
{
    auto* edit = Child<QLineEdit>(panel, "codeEdit_");
    edit->clear();
    QTest::keyClicks(edit, code);
}

void TestTwoFactor::codeRequiredOpensPanel()
{
    // Every password sign-in is answered with a request for a code, lasting 299 seconds.
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), CodeRequired(QStringLiteral("a***@x.com"), 299));
    Watch watch;
    // Installed on the application before the panel exists, so its first Show and Resize events
    // are caught.
    qApp->installEventFilter(&watch);
    TwoFactorAuthWidget* panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), dialog_);
    auto* button = Child<QPushButton>(panel, "expireButton_");
    QCOMPARE(watch.shownTime, QStringLiteral("Expiration time 04:59"));
    QVERIFY(button->isVisible());
    QCOMPARE(Child<QLabel>(panel, "infoLabel_")->text(),
             QStringLiteral("A verification code has been sent to a***@x.com.\n") + kPlease);
    QCOMPARE(Child<QLabel>(panel, "titleLabel_")->text(), QStringLiteral("2-step verification"));
    QVERIFY(boxes_.isEmpty());
    // The panel slides in from the dialog's left edge until it covers the dialog.
    QTRY_COMPARE(panel->geometry(), dialog_->rect());
    qApp->removeEventFilter(&watch);
    QVERIFY(!watch.widths.isEmpty());
    QVERIFY2(*std::min_element(watch.widths.begin(), watch.widths.end()) < dialog_->width() / 4,
             "the panel grew from a narrow strip");
    QCOMPARE(watch.widths.last(), dialog_->width());
    // The countdown runs: one second less a tick (a busy machine may have let more than one pass
    // while the panel slid in).
    QTRY_VERIFY_WITH_TIMEOUT(button->text() != watch.shownTime, 10000 * TimeFactor());
    bool counting = false;
    // Any value from 298 down to 240 is accepted. That allows up to a minute of ticks to pass on a
    // slow machine.
    for (int remaining = 298; remaining >= 240 && !counting; --remaining)
        counting = button->text() == QStringLiteral("Expiration time ") + TwoFactorAuthWidget::FormatRemainingTime(remaining);
    QVERIFY2(counting, qPrintable(button->text()));

    // While the panel is there the login button does nothing.
    QVERIFY(!Child<QPushButton>(dialog_, "loginButton_")->isEnabled());
    // Calls the slot directly, past the disabled button. One dispatcher request and one token
    // POST, both from the first sign-in, must remain.
    QMetaObject::invokeMethod(dialog_, "OnLoginButtonClicked");
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestCount(Role::Dispatcher), 1);
    QCOMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token")).size(), 1);
}

void TestTwoFactor::remainingTime_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("299") << 299 << QStringLiteral("Expiration time 04:59");
    // Minutes are not capped at 59: 3600 seconds gives 60:00 and 6000 gives 100:00.
    QTest::newRow("3600") << 3600 << QStringLiteral("Expiration time 60:00");
    QTest::newRow("59") << 59 << QStringLiteral("Expiration time 00:59");
    QTest::newRow("6000") << 6000 << QStringLiteral("Expiration time 100:00");
}

void TestTwoFactor::remainingTime()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    // A panel on its own, with no dialog. SetInfo fills the expiry button's text at once.
    TwoFactorAuthWidget panel;
    panel.SetInfo(kMina, QStringLiteral("pw"), QStringLiteral("a***@x.com"), seconds);
    QCOMPARE(Child<QPushButton>(&panel, "expireButton_")->text(), text);
}

void TestTwoFactor::showingAgainStartsNoSecondTimer()
{
    // A 50 ms tick lets several ticks pass quickly.
    TwoFactorAuthWidget::SetTickForTest(50);
    TwoFactorAuthWidget panel;
    panel.SetInfo(kMina, QStringLiteral("pw"), QStringLiteral("a***@x.com"), 299);
    Watch watch;
    panel.installEventFilter(&watch);
    panel.show();
    panel.hide();
    panel.show();
    QTRY_VERIFY(watch.ticks.size() >= 3);
    // A single timer id among all ticks shows that the second show started no second timer.
    QCOMPARE(QSet<int>(watch.ticks.begin(), watch.ticks.end()).size(), 1);
    // One tick a tick: the count went down as often as the timer fired.
    QCOMPARE(Child<QPushButton>(&panel, "expireButton_")->text(),
             QStringLiteral("Expiration time ") + TwoFactorAuthWidget::FormatRemainingTime(299 - watch.ticks.size()));
}

void TestTwoFactor::withoutExpiryTheCodeNeverExpires()
{
    // A 20 ms tick lets the first tick pass almost at once.
    TwoFactorAuthWidget::SetTickForTest(20);
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), CodeRequired(QString(), 0));
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp"), Response::Error(400, "otp_mismatch"));
    Watch watch;
    qApp->installEventFilter(&watch);
    TwoFactorAuthWidget* panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    qApp->removeEventFilter(&watch);
    QVERIFY(panel);
    auto* button = Child<QPushButton>(panel, "expireButton_");
    QVERIFY(button->isHidden());
    QCOMPARE(watch.shown, 1);
    // Empty because the button had no text when the panel appeared, since no expiry was given.
    QVERIFY(watch.shownTime.isEmpty());
    QCOMPARE(Child<QLabel>(panel, "infoLabel_")->text(), kPlease);
    // The countdown's first tick ends it (the hidden button's text says so): still no resend, and
    // the code still goes out.
    QTRY_COMPARE(button->text(), QStringLiteral("Resend"));
    QVERIFY(button->isHidden());
    TypeCode(panel, QStringLiteral("111111"));
    // Return in the code field confirms just as the confirm button does.
    QTest::keyClick(Child<QLineEdit>(panel, "codeEdit_"), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(boxes_), QStringList{QStringLiteral("The verification code is incorrect.")}, 10000);
    QCOMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp")).size(), 1);
    // The resend slot called while the button is hidden sends no second password sign-in.
    QMetaObject::invokeMethod(panel, "OnExpireButtonClicked");
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token")).size(), 1);
}

void TestTwoFactor::confirmSignsInAgainstService()
{
    QSignalSpy started(dialog_, &LoginDlg::sig_StartSession);
    const LogTail log;
    QPointer<TwoFactorAuthWidget> panel = OpenPanel(kOtpUser, kOtpPassword);
    QVERIFY(panel);
    QCOMPARE(Child<QLabel>(panel, "infoLabel_")->text(),
             QStringLiteral("A verification code has been sent to o***@vrel.example.\n") + kPlease);

    // A code of spaces is no code.
    auto* edit = Child<QLineEdit>(panel, "codeEdit_");
    // Spaces alone are trimmed to nothing. The result is the hint message and an emptied field,
    // with no request.
    TypeCode(panel, QStringLiteral("   "));
    QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
    QCOMPARE(BoxTexts(boxes_), QStringList{kPlease});
    QVERIFY(edit->text().isEmpty());

    TypeCode(panel, QStringLiteral("  123456 "));
    QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
    // The code is trimmed to its six digits, and the field stays disabled while the request runs.
    QCOMPARE(edit->text(), QStringLiteral("123456"));
    QVERIFY(!edit->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 15000);
    QCOMPARE(started.first().at(0).toString(), kOtpUser);
    QCOMPARE(started.first().at(1).toBool(), false);
    // The panel deletes itself after a successful code.
    QTRY_VERIFY(!panel);
    // The only box is the one from the code of spaces.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(GlobalConfig::GetInstance()->LoginId(), kOtpUser);
    QVERIFY(!Holvikapi::GetRefreshToken().isEmpty());

    const QVector<LocalService::RecordedRequest> posts =
        service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp"));
    QCOMPARE(posts.size(), 1);
    // The fields go in the form body, so the target keeps an empty query after the question mark.
    QCOMPARE(posts.first().target, QByteArray("/oauth2/token/otp?"));
    QCOMPARE(posts.first().Header("content-type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8"));
    const QUrlQuery form = Form(posts.first());
    QCOMPARE(form.queryItemValue(QStringLiteral("client_id")), EditionConfig::GetInstance()->GetClientId());
    QCOMPARE(form.queryItemValue(QStringLiteral("client_secret")), EditionConfig::GetInstance()->GetClientSecret());
    QCOMPARE(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), kOtpUser);
    QCOMPARE(form.queryItemValue(QStringLiteral("password")), kOtpPassword);
    QCOMPARE(form.queryItemValue(QStringLiteral("otp")), QStringLiteral("123456"));
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("otp"));
    // The panel is gone: the dialog's inputs are back, and neither the password nor the code was
    // written to the log.
    QVERIFY(Child<QPushButton>(dialog_, "loginButton_")->isEnabled());
    QVERIFY(!log.Text().contains("otp-pass"));
    QVERIFY(!log.Text().contains("123456"));
}

void TestTwoFactor::confirmFailures_data()
{
    QTest::addColumn<Response>("answer");
    QTest::addColumn<QString>("text");
    // True where the answer marks the code as expired, so the next tick turns the expiry button
    // into Resend.
    QTest::addColumn<bool>("resendAfterTick");

    QTest::newRow("18 otp_expired") << Response::Error(400, "otp_expired") << kExpired << true;
    QTest::newRow("19 otp_mismatch") << Response::Error(400, "otp_mismatch")
                                     << QStringLiteral("The verification code is incorrect.") << false;
    QTest::newRow("0 without a token") << TokensWithoutAccess() << QStringLiteral("An error occurred.") << false;
    QTest::newRow("500") << Response::Error(500, "server_error") << QStringLiteral("An error occurred.") << false;
}

void TestTwoFactor::confirmFailures()
{
    QFETCH(Response, answer);
    QFETCH(QString, text);
    QFETCH(bool, resendAfterTick);
    // A 300 ms tick moves the countdown during the case but keeps it in the fourth minute for a
    // while.
    TwoFactorAuthWidget::SetTickForTest(300);
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), CodeRequired(QStringLiteral("a***@x.com"), 299));
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp"), answer);
    QSignalSpy started(dialog_, &LoginDlg::sig_StartSession);
    QPointer<TwoFactorAuthWidget> panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    TypeCode(panel, QStringLiteral("123456"));
    QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(boxes_), QStringList{text}, 10000);
    // The failure box is parented to the panel, not to the dialog.
    QCOMPARE(boxes_.first().parent, static_cast<QWidget*>(panel.data()));
    QCOMPARE(boxes_.first().title, QStringLiteral("Holvik"));
    QVERIFY(panel);
    QVERIFY(started.isEmpty());
    QCOMPARE(Child<QLineEdit>(panel, "codeEdit_")->text(), QStringLiteral("123456"));
    // After any failure every control of the panel is enabled again.
    for (const char* name : {"backButton_", "closeButton_", "codeEdit_", "confirmButton_", "expireButton_"})
        QVERIFY2(Child<QWidget>(panel, name)->isEnabled(), name);
    auto* button = Child<QPushButton>(panel, "expireButton_");
    if (resendAfterTick) {
        QTRY_COMPARE(button->text(), QStringLiteral("Resend"));
        // An expired code is not sent again.
        QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
        QCOMPARE(BoxTexts(boxes_).last(), kExpired);
        // Confirming again after the code expired shows the expired message without a second code
        // POST.
        QCOMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp")).size(), 1);
    } else {
        // A tick after the answer still counts down.
        Watch ticks;
        panel->installEventFilter(&ticks);
        QTRY_VERIFY(!ticks.ticks.isEmpty());
        panel->removeEventFilter(&ticks);
        // At 300 ms a tick, fewer than 59 ticks can have passed, so the minutes still read 04.
        QVERIFY(button->text().startsWith(QStringLiteral("Expiration time 04:")));
    }
}

void TestTwoFactor::requestNotIssued()
{
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), CodeRequired(QStringLiteral("a***@x.com"), 299));
    TwoFactorAuthWidget* panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    // Without an authentication server the library issues nothing.
    const server_info none = ServerAt(QString(), "auth", 0);
    Holvikapi::SetServerInfo(none, none, none, none);
    TypeCode(panel, QStringLiteral("123456"));
    QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
    QCOMPARE(BoxTexts(boxes_), QStringList{QStringLiteral("An error occurred while communicating with the server.")});
    for (const char* name : {"backButton_", "closeButton_", "codeEdit_", "confirmButton_", "expireButton_"})
        QVERIFY2(Child<QWidget>(panel, name)->isEnabled(), name);
    // Puts the service hosts back so WaitForRequestsBack and the later cases reach the local
    // service.
    UseServiceHosts(service_);
    QVERIFY(WaitForRequestsBack());
    QVERIFY(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp")).isEmpty());
}

void TestTwoFactor::resendOnlyAfterExpiry()
{
    TwoFactorAuthWidget panel;
    panel.SetInfo(kMina, QStringLiteral("mina-pass"), QStringLiteral("a***@x.com"), 299);
    // Called before the countdown ended, the resend does nothing.
    panel.OnExpireButtonClicked();
    // A wait of 0 is enough because a sent request would also bring a message, and none came.
    QVERIFY(NothingReached(service_, Role::Auth, 0));  // a message would follow an answer
    QVERIFY(boxes_.isEmpty());
}

void TestTwoFactor::resendRestartsCountdown()
{
    // The first sign-in gets a 299-second code and the resend gets a 120-second code to
    // b***@x.com.
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Once(CodeRequired(QStringLiteral("a***@x.com"), 299)));
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Once(CodeRequired(QStringLiteral("b***@x.com"), 120)));
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp"), Response::Error(400, "otp_expired"));
    TwoFactorAuthWidget* panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    auto* button = Child<QPushButton>(panel, "expireButton_");
    Watch watch;
    QString shownWithNotice;
    int ticksBefore = -1;
    // Records the button's text and the tick count when the notice appears. This shows the new
    // countdown was set before the notice was shown.
    onBox_ = [&](const msgbox_call& call) {
        if (call.text == QLatin1String("Verification code sent.")) {
            shownWithNotice = button->text();
            ticksBefore = watch.ticks.size();
        }
    };
    // The service says the code has expired: the resend is there at once, while the countdown of
    // the old code is still running.
    TypeCode(panel, QStringLiteral("123456"));
    QTest::mouseClick(Child<QPushButton>(panel, "confirmButton_"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(boxes_), QStringList{kExpired}, 10000);
    // Installed only now, so every tick it sees belongs to the time around the resend.
    panel->installEventFilter(&watch);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(boxes_).size(), 2, 10000);
    QCOMPARE(BoxTexts(boxes_).last(), QStringLiteral("Verification code sent."));

    // The password sign-in went out again; the new code counts down from its own lifetime at once.
    const QVector<LocalService::RecordedRequest> posts =
        service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token"));
    QCOMPARE(posts.size(), 2);
    const QUrlQuery form = Form(posts.last());
    QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
    QCOMPARE(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), kMina);
    QCOMPARE(form.queryItemValue(QStringLiteral("password")), QStringLiteral("mina-pass"));
    QCOMPARE(shownWithNotice, QStringLiteral("Expiration time 02:00"));
    QCOMPARE(Child<QLabel>(panel, "infoLabel_")->text(),
             QStringLiteral("A verification code has been sent to b***@x.com.\n") + kPlease);
    // At least two ticks of the new countdown must pass after the notice.
    QTRY_VERIFY_WITH_TIMEOUT(watch.ticks.size() - ticksBefore >= 2, 10000 * TimeFactor());
    // One countdown runs: every tick since the new code carries the same timer.
    const QVector<int> after = watch.ticks.mid(ticksBefore);
    QVERIFY(after.size() >= 2);
    QCOMPARE(QSet<int>(after.begin(), after.end()).size(), 1);
    // Three ticks since the notice, for example, give 120 - 3 = 117 seconds, shown as 01:57.
    QCOMPARE(button->text(), QStringLiteral("Expiration time ") + TwoFactorAuthWidget::FormatRemainingTime(120 - after.size()));
}

void TestTwoFactor::resendFailure()
{
    TwoFactorAuthWidget::SetTickForTest(20);
    // A one-second code with a 20 ms tick expires after the first tick. The single answer leaves
    // the resend to the service's default.
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Once(CodeRequired(QStringLiteral("a***@x.com"), 1)));
    TwoFactorAuthWidget* panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    auto* button = Child<QPushButton>(panel, "expireButton_");
    QTRY_COMPARE(button->text(), QStringLiteral("Resend"));
    // The sample password now signs in without a code: for a resend that is a failure.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(BoxTexts(boxes_), QStringList{QStringLiteral("An error occurred.")}, 10000);
    // After the failed resend the button stays Resend and can be pressed again.
    QCOMPARE(button->text(), QStringLiteral("Resend"));
    QVERIFY(button->isEnabled());
}

void TestTwoFactor::backAndCloseButtons()
{
    service_.Script(Role::Auth, "POST", QStringLiteral("/oauth2/token"), CodeRequired(QStringLiteral("a***@x.com"), 299));
    QPointer<TwoFactorAuthWidget> panel = OpenPanel(kMina, QStringLiteral("mina-pass"));
    QVERIFY(panel);
    // Close hides the dialog but keeps the panel, so showing the dialog again brings it back.
    QTest::mouseClick(Child<QPushButton>(panel, "closeButton_"), Qt::LeftButton);
    QVERIFY(!dialog_->isVisible());
    QVERIFY(panel);
    dialog_->show();
    // Back deletes the panel and enables the dialog's inputs again.
    QTest::mouseClick(Child<QPushButton>(panel, "backButton_"), Qt::LeftButton);
    QTRY_VERIFY(!panel);
    QVERIFY(Child<QPushButton>(dialog_, "loginButton_")->isEnabled());
    QVERIFY(Child<QLineEdit>(dialog_, "emailEdit_")->isEnabled());
    QVERIFY(dialog_->isVisible());
    // A new login opens a new panel.
    QVERIFY(OpenPanel(kMina, QStringLiteral("mina-pass")));
}

void TestTwoFactor::painting()
{
    TwoFactorAuthWidget panel;
    panel.SetInfo(kMina, QStringLiteral("pw"), QStringLiteral("someone.with.a.long.address@example.com"), 299);
    panel.show();
    const QImage withDestination = panel.grab().toImage();
    // Drawn again without a destination and without an expiry, which must change the picture.
    panel.SetInfo(kMina, QStringLiteral("pw"), QString(), 0);
    const QImage without = panel.grab().toImage();
    // The panel is drawn at a fixed 320 by 480.
    QCOMPARE(withDestination.size(), QSize(320, 480));
    QVERIFY(withDestination != without);
    // The code field shows its hint while empty.
    auto* edit = Child<QLineEdit>(&panel, "codeEdit_");
    const QImage hint = edit->grab().toImage();
    edit->setText(QStringLiteral("1"));
    QVERIFY(edit->grab().toImage() != hint);
}

void TestTwoFactor::koreanCatalogue()
{
    QTranslator korean;
    QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
    // The catalogue is installed only around SetInfo. The texts set there stay Korean after it is
    // removed.
    QCoreApplication::installTranslator(&korean);
    TwoFactorAuthWidget panel;
    panel.SetInfo(kMina, QStringLiteral("pw"), QStringLiteral("a***@x.com"), 299);
    QCoreApplication::removeTranslator(&korean);
    QCOMPARE(Child<QLabel>(&panel, "infoLabel_")->text(),
             QStringLiteral("a***@x.com(으)로 인증번호를 보냈습니다.\n인증번호를 입력해 주세요."));
    QCOMPARE(Child<QPushButton>(&panel, "expireButton_")->text(), QStringLiteral("유효 시간 04:59"));
    QCOMPARE(Child<QPushButton>(&panel, "confirmButton_")->text(), QStringLiteral("확인"));
}

QTEST_MAIN(TestTwoFactor)
#include "tst_twofactor.moc"
