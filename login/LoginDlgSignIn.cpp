// The sign-in flows of the login dialog: first show, input checks, server discovery, the access
// check, the four ways to a token, the result codes and the hand-over of the signed-in user.

#include "api/PermissionRecords.h"
#include "api/ServerRecords.h"
#include "api/TokenRecords.h"
#include "app/BusyGuard.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "app/ApiCallLater.h"
#include "login/LoginDlg.h"
#include "login/LoginHost.h"
#include "login/TwoFactorAuthWidget.h"
#include "platform/CKZSSOIntegration.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QLineEdit>

namespace {

// Cleared at the first show of the process; only that show may log in by itself.
bool g_firstShow = true;

}  // namespace

void LoginDlg::ResetFirstShowForTest()
{
    g_firstShow = true;
}

void LoginDlg::showEvent(QShowEvent* event)
{
    // Only the first show of the process reads the stored settings and may start a sign-in by
    // itself. The flag is file-wide, so a dialog shown again after a log-out takes the plain path
    // below.
    if (g_firstShow) {
        g_firstShow = false;
        GlobalConfig* config = GlobalConfig::GetInstance();
        autoCheckBox_->setChecked(config->AutoLogin());
        emailEdit_->setText(config->LoginId());
        // The password field, the account button and the menu start hidden. RequestToken later
        // tells a password login from an automatic one by whether the password field is visible.
        passwordEdit_->hide();
        accountButton_->hide();
        menuBtn_->hide();
        UpdateLockText();
        UpdateCapsLockText();
        // The dispatcher must be set before any sign-in below sends get_server.
        Holvikapi::SetDispatcherInfo(api_version_v3, EditionConfig::GetInstance()->GetDispatcherHost());
        // Edition type 4 always tries single sign-on first and never the stored automatic login.
        // The 10 ms delay lets the show finish before the agent is contacted.
        if (EditionConfig::GetInstance()->editionType_ == 4) {
            QTimer::singleShot(10, this, &LoginDlg::InitKZSSO);
        } else if (autoCheckBox_->isChecked()) {
            WriteLog(2, "LoginDlg::showEvent", "automatic login");
            QTimer::singleShot(10, this, &LoginDlg::OnLoginButtonClicked);
            // The automatic login returns here, before the input state, the focus, the move into
            // the screen and the base show handling run.
            return;
        }
    }
    ApplyInputState();
    SetInitialFocus();
    CommonUtil::MoveIntoScreen(this);
    QDialog::showEvent(event);
}

void LoginDlg::ShowInformation(const QString& text)
{
    MsgBox::Information(this, EditionConfig::GetProductName(), text, QMessageBox::Ok);
}

void LoginDlg::FailLogin(const QString& text)
{
    // The message comes first, so the inputs stay disabled while the box is open.
    ShowInformation(text);
    SetBusy(false);
    ApplyInputState();
}

void LoginDlg::OnLoginButtonClicked()
{
    // The flag is static and shared by every call. A second click that arrives while this call's
    // message box runs its event loop returns at once.
    static bool pressing = false;
    if (pressing)
        return;
    BusyGuard guard(&pressing);
    pressing = true;
    // A request still in flight, or an open two-factor panel, means a sign-in is already under
    // way, so the click is ignored.
    if (api_.GetRequestCount() > 0 || twoFactorWidget_)
        return;

    const QString id = emailEdit_->text().trimmed();
    const QString password = passwordEdit_->text().trimmed();
    // The login id kind picks the wording: 1 for an employee id, 2 for a plain id, anything else
    // for an email. Only kind 0 is checked for email format.
    const int kind = EditionConfig::GetInstance()->loginIdKind_;
    if (id.isEmpty()) {
        if (kind == 1)
            ShowInformation(tr("please enter your employee id."));
        else if (kind == 2)
            ShowInformation(tr("please enter your id."));
        else
            ShowInformation(tr("please enter your email address."));
        emailEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (kind == 0 && !CommonUtil::IsEmailFormat(id)) {
        ShowInformation(tr("This email format is incorrect."));
        emailEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The password is required only when the stored setting has automatic login off, not when the
    // check box is ticked. An automatic login sends the stored refresh token instead.
    if (!GlobalConfig::GetInstance()->AutoLogin() && password.isEmpty()) {
        ShowInformation(tr("please enter your password."));
        passwordEdit_->setFocus(Qt::OtherFocusReason);
        return;
    }

    SetBusy(true);
    RequestServers(id, false);
}

void LoginDlg::RequestServers(const QString& id, bool ssoLogin)
{
    // Every road to a session passes here: what only a session needs is readied during the answers.
    emit sig_SignInRequested();
    get_server_Arg arg;
    arg.email = id;
    arg.sso_login = ssoLogin;
    // If ApiCallLater returns false, no request went out and no reply will come, so the failure is
    // reported here.
    if (!ApiCallLater(&api_, &Holvikapi::get_server, arg, this, &LoginDlg::OnServerReply))
        FailLogin(tr("Can not connect to server."));
}

void LoginDlg::OnServerReply(const get_server_Ret& ret)
{
    // Busy is cleared first, so every early return below leaves the dialog usable again.
    SetBusy(false);
    EditionConfig* edition = EditionConfig::GetInstance();
    // Each server entry uses the edition's own host, with scheme 2 and a type label.
    const auto server = [](const QString& host, const char* type) {
        server_info info;
        info.host = host;
        info.type = QLatin1String(type);
        info.scheme = 2;
        return info;
    };
    // The dispatcher's answer contributes only its maintenance messages: the servers are the
    // edition's own, whatever the answer was.
    Holvikapi::SetServerInfo(server(edition->GetAuthHost(), "auth"), server(edition->GetEdgeHost(), "edge"),
                             server(edition->GetEventHost(), "event"), server(edition->GetFileHost(), "file"));
    WriteLog(2, "LoginDlg::_get_server_finished_callback", "http_result %d, %d group(s)", ret.http_result,
             int(ret.groups.size()));

    // Without a host, this counts as a failed connection.
    if (!host_ || !host_->CheckConnection(Holvikapi::GetAuthHost())) {
        FailLogin(tr("Can not connect to server."));
        return;
    }
    // The first group that carries a maintenance message shows it and stops the sign-in. Groups
    // without a message are skipped.
    for (const server_group_info& group : ret.groups) {
        if (!group.check_message.isEmpty()) {
            MsgBox::InformationWithIcon(this, EditionConfig::GetProductName(), group.check_message,
                                        QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
            return;
        }
    }
    // Only edition type 4 runs the address check before a token is requested.
    if (EditionConfig::GetInstance()->editionType_ == 4)
        RequestAccessPermission(ret.arg.email, ret.arg.sso_login);
    else
        RequestToken(ret.arg.email);
}

void LoginDlg::RequestAccessPermission(const QString& userId, bool ssoLogin)
{
    get_access_permission_Arg arg;
    // Without a host, the address is sent empty.
    arg.addr = host_ ? host_->GetLocalIp() : QString();
    arg.user_id = userId;
    arg.sso_login = ssoLogin;
    if (!ApiCallLater(&api_, &Holvikapi::get_access_permission, arg, this, &LoginDlg::OnAccessPermissionReply))
        FailLogin(tr("Can not connect to server."));
}

void LoginDlg::OnAccessPermissionReply(const get_access_permission_Ret& ret)
{
    // Any non-zero result counts as a refusal from outside the company, whatever the code.
    if (ret.http_result != 0) {
        WriteLog(1, "LoginDlg::_get_access_permission_finished_callback", "[ERROR] refused (%d)", ret.http_result);
        MsgBox::Information(this, tr("Connection failure"),
                            tr("Holvik PC version can only be accessed within the company."), QMessageBox::Ok);
        SetBusy(false);
        ApplyInputState();
        return;
    }
    // Single sign-on needs the agent to be connected now. If it cannot connect, the flow falls
    // back to RequestToken, which uses the password field or the stored refresh token.
    if (ret.arg.sso_login && ssoAgent_) {
        if (!ssoAgent_->connected_)
            ssoAgent_->Connect();
        if (ssoAgent_->connected_) {
            RequestSsoToken(ret.arg.user_id);
            return;
        }
    }
    RequestToken(ret.arg.user_id);
}

void LoginDlg::RequestToken(const QString& userId)
{
    const QString password = passwordEdit_->text().trimmed();
    SetBusy(true);
    const int type = EditionConfig::GetInstance()->editionType_;
    EditionConfig* edition = EditionConfig::GetInstance();
    bool issued = false;
    // On the lock screen, edition types 0, 3 and 4 check the typed password by validation. Other
    // types fall through to the password or refresh request, as outside lock mode.
    if (lockMode_ && (type == 0 || type == 3 || type == 4)) {
        post_token_validation_Arg arg;
        arg.username = userId;
        arg.password = password;
        issued = ApiCallLater(&api_, &Holvikapi::post_token_validation, arg, this, &LoginDlg::OnValidationReply);
    } else if (passwordEdit_->isVisible()) {
        post_token_password_Arg arg;
        arg.username = userId;
        arg.password = password;
        arg.client_id = edition->GetClientId();
        arg.client_secret = edition->GetClientSecret();
        issued = ApiCallLater(&api_, &Holvikapi::post_token_password, arg, this, &LoginDlg::OnPasswordReply);
    } else {
        // Edition type 0 waits 750 ms before the refresh request, and the calling thread is
        // blocked during the wait.
        if (type == 0)
            QThread::msleep(750);
        post_token_refresh_Arg arg;
        arg.user_id = userId;
        arg.refresh_token = GlobalConfig::GetInstance()->AutoLoginToken();
        issued = ApiCallLater(&api_, &Holvikapi::post_token_refresh, arg, this, &LoginDlg::OnRefreshReply);
    }
    if (!issued)
        FailLogin(tr("Can not connect to server."));
}

void LoginDlg::OnPasswordReply(const post_token_password_Ret& ret)
{
    WriteLog(2, "LoginDlg::_post_token_password_finished_callback", "http_result %d", ret.http_result);
    // Success needs both a zero result and a non-empty access token. A zero result with an empty
    // token is handled as an error with code 0, which shows the unknown-error message.
    if (ret.http_result == 0 && !ret.access_token.isEmpty()) {
        OnAfterLogin(ret.arg.username, ret.arg.password, ret.refresh_token, false);
        SetBusy(false);
        SetInitialFocus();
        return;
    }
    // Result 17 asks for a one-time code. Busy stays set here; the panel's destroyed handler
    // clears it.
    if (ret.http_result == 17) {
        ShowTwoFactorInput(ret.arg.username, ret.arg.password, ret.otp_to, ret.expires);
        return;
    }
    ShowLoginError(ret.http_result);
    SetBusy(false);
    SetInitialFocus();
    // After any other failure the typed password is cleared, so the next attempt starts empty.
    passwordEdit_->clear();
}

void LoginDlg::OnRefreshReply(const post_token_refresh_Ret& ret)
{
    WriteLog(2, "LoginDlg::_post_token_refresh_finished_callback", "http_result %d", ret.http_result);
    if (ret.http_result == 0 && !ret.access_token.isEmpty()) {
        // The refresh reply carries no password, so the stored one is passed on. It is non-empty
        // only if an earlier login saved it.
        OnAfterLogin(ret.arg.user_id, GlobalConfig::GetInstance()->LoginPassword(), ret.refresh_token, true);
        SetBusy(false);
        SetInitialFocus();
        return;
    }
    ShowLoginError(ret.http_result);
    // A failed refresh unticks automatic login, so ApplyInputState can return to password entry.
    autoCheckBox_->setChecked(false);
    SetBusy(false);
    ApplyInputState();
    SetInitialFocus();
}

void LoginDlg::OnValidationReply(const post_token_validation_Ret& ret)
{
    // Validation yields no new refresh token, so the stored one is kept. It is passed as a token
    // login, so sig_ClearCommand is not emitted.
    if (ret.http_result == 0)
        OnAfterLogin(ret.arg.username, ret.arg.password, GlobalConfig::GetInstance()->AutoLoginToken(), true);
    else
        ShowLoginError(ret.http_result);
    SetBusy(false);
    SetInitialFocus();
}

void LoginDlg::ShowLoginError(int code)
{
    WriteLog(1, "LoginDlg::ShowLoginError", "[ERROR] code %d", code);
    EditionConfig* edition = EditionConfig::GetInstance();
    const QString product = EditionConfig::GetProductName();
    switch (code) {
    case 10: {
        // On the lock screen the stored token is kept, so a wrong unlock password does not cancel
        // the next automatic login. For example, code 10 with id kind 1 shows the employee-id
        // wording.
        if (!lockMode_)
            GlobalConfig::GetInstance()->SetAutoLoginToken(QString());
        const int kind = edition->loginIdKind_;
        if (kind == 1)
            ShowInformation(tr("the employee id or password is incorrect."));
        else if (kind == 2)
            ShowInformation(tr("the ID or password is incorrect."));
        else
            ShowInformation(tr("the email or password is incorrect."));
        break;
    }
    case 12:
        ShowInformation(tr("Invalid Client."));
        break;
    case 13: {
        const QMessageBox::StandardButton answer = MsgBox::Question(
            this, tr("Dormant account notice"),
            tr("Your account turned into dormant status to comply privacy policy. Would you like to activate "
               "you account?"),
            QMessageBox::Yes | QMessageBox::No);
        // The page opens only on Yes. The sign-in is not retried.
        if (answer == QMessageBox::Yes) {
            // Without a homepage the page lies on the service's web host.
            QString base = edition->GetHomepageUrl();
            if (base.isEmpty())
                base = edition->GetWebBaseUrl();
            QDesktopServices::openUrl(QUrl(base + QStringLiteral("/inactive")));
        }
        break;
    }
    case 14:
        ShowInformation(tr("This account does not have permission to use %1.\nPlease contact your administrator.")
                            .arg(product));
        break;
    case 15:
    case 16:
        // Codes 15 and 16 both lead to the reissue page once the box is closed with Ok.
        if (MsgBox::Information(this, product,
                                tr("Password reissue is required. Click 'OK' to go to the reissue page."),
                                QMessageBox::Ok) == QMessageBox::Ok)
            OnPasswordLinkButtonClicked();
        break;
    case 401:
        // Code 401 turns the stored automatic login off but keeps the stored token.
        GlobalConfig::GetInstance()->SetAutoLogin(false);
        ShowInformation(tr("Session is expired. Retry login."));
        break;
    default:
        ShowInformation(tr("You can not connect to the server with an unknown error."));
        break;
    }
}

void LoginDlg::ShowTwoFactorInput(const QString& username, const QString& password, const QString& otpTo,
                                  int expires)
{
    // Only one panel at a time. A second reply with result 17 is ignored while the first panel is
    // open.
    if (twoFactorWidget_)
        return;
    twoFactorWidget_ = new TwoFactorAuthWidget(this);
    twoFactorWidget_->SetInfo(username, password, otpTo, expires);
    // The panel deletes itself on close. The destroyed handler then clears the pointer, the busy
    // state and the focus, which reopens the login button (see the check at 283).
    twoFactorWidget_->setAttribute(Qt::WA_DeleteOnClose);
    // The panel's close button closes the whole dialog, not only the panel.
    connect(twoFactorWidget_, &TwoFactorAuthWidget::sig_closeButton, this, &QWidget::close);
    // A completed one-time code enters OnAfterLogin as a password login (not a token login).
    connect(twoFactorWidget_, &TwoFactorAuthWidget::sig_otpComplete, this, &LoginDlg::OnAfterLogin);
    connect(twoFactorWidget_, &QObject::destroyed, this, [this] {
        twoFactorWidget_ = nullptr;
        SetBusy(false);
        SetInitialFocus();
    });
    twoFactorWidget_->show();
    twoFactorWidget_->setMinimumSize(0, 0);
    // The panel grows from a zero-width strip at the left edge to the whole dialog in 200 ms. The
    // animation is the panel's child and deletes itself when it stops.
    auto* slide = new QPropertyAnimation(twoFactorWidget_, QByteArrayLiteral("geometry"), twoFactorWidget_);
    slide->setDuration(200);
    slide->setEasingCurve(QEasingCurve::Linear);
    slide->setStartValue(QRect(0, 0, 0, height()));
    slide->setEndValue(rect());
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void LoginDlg::OnAfterLogin(QString username, QString password, QString refresh_token, bool isTokenLogin)
{
    // Password, one-time-code and single-sign-on logins emit sig_ClearCommand. Refresh and
    // validation logins do not.
    if (!isTokenLogin)
        emit sig_ClearCommand();
    passwordEdit_->clear();
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetLoginId(username);
    // The password is stored only if the edition allows saving passwords; otherwise an empty
    // string is stored.
    config->SetLoginPassword(EditionConfig::GetInstance()->savePassword_ ? password : QString());
    // The check box, not the stored setting, decides whether the new refresh token is kept for the
    // next start.
    if (autoCheckBox_->isChecked()) {
        config->SetAutoLoginToken(refresh_token);
        config->SetAutoLogin(true);
    } else {
        config->SetAutoLoginToken(QString());
        config->SetAutoLogin(false);
    }
    if (lockMode_) {
        emit sig_EndAppLock();
        return;
    }
    // The session starts locked only for a token login with automatic login on. For example, a
    // refresh login with the box ticked passes true, while a password login always passes false.
    emit sig_StartSession(username, isTokenLogin && config->AutoLogin());
}

// Single sign-on (edition type 4). The agent's handlers only emit the dialog's signals.
void LoginDlg::SetSsoAgentForTest(CKZSSOIntegration* agent)
{
    // Any earlier agent is deleted, so the dialog owns at most one.
    delete ssoAgent_;
    ssoAgent_ = agent;
    if (agent)
        agent->setParent(this);
}

void LoginDlg::InitKZSSO()
{
    if (!ssoAgent_)
        return;
    // If the agent cannot connect, the first show ends silently, with no message and no sign-in.
    if (!ssoAgent_->connected_)
        ssoAgent_->Connect();
    if (!ssoAgent_->connected_)
        return;
    ssoAgent_->SetLogoffHandler([this] { emit KZSSOLogoff(); });
    ssoAgent_->SetErrorHandler([this](const QString&, qint32) { emit KZSSOError(); });
    // UniqueConnection keeps a repeated InitKZSSO from connecting these slots twice, so each
    // log-off or error is handled once.
    connect(this, &LoginDlg::KZSSOLogoff, this, &LoginDlg::onKZSSOLogoff, Qt::UniqueConnection);
    connect(this, &LoginDlg::KZSSOError, this, &LoginDlg::onKZSSOError, Qt::UniqueConnection);
    OnSSOLoginButtonClicked();
}

void LoginDlg::OnSSOLoginButtonClicked()
{
    if (ssoAgent_ && !ssoAgent_->connected_)
        ssoAgent_->Connect();
    if (!ssoAgent_ || !ssoAgent_->connected_) {
        ShowInformation(tr("The integrated login agent is not installed. Please try again after installation."));
        return;
    }
    SetBusy(true);
    // The sign-in itself starts when a tick finds the agent's signed-in id.
    ssoCheckTimer_->start(1000);
}

void LoginDlg::OnKZSSOCheckTimer()
{
    // Without an agent, polling ends the busy state only.
    if (!ssoAgent_) {
        SetBusy(false);
        return;
    }
    QString id;
    // If the agent is not connected, the result stays -1 and the id stays empty, which leads to
    // the "no integrated login" message below.
    int result = -1;
    if (ssoAgent_->connected_)
        result = ssoAgent_->GetLoginId(id);
    if (result == 0 && !id.isEmpty()) {
        ssoCheckTimer_->stop();
        // The lock screen compares ids and never requests a token.
        if (lockMode_) {
            UnlockWithAgentId(id);
            return;
        }
        // The agent's id is shown in the field and goes through the same discovery, with the
        // single-sign-on flag set.
        emailEdit_->setText(id);
        RequestServers(id, true);
        return;
    }
    // A failure that still named an id: ask again at the next tick.
    if (!id.isEmpty())
        return;
    // Stopped before the message, so that no tick opens a second one meanwhile.
    ssoCheckTimer_->stop();
    ShowInformation(tr("There is no integrated login. Please log in and try again."));
    SetBusy(false);
}

void LoginDlg::UnlockWithAgentId(const QString& agentId)
{
    // Without a host the signed-in id is empty. A found agent id is never empty, so the lock then
    // stays.
    const QString signedIn = host_ ? host_->GetUserId() : QString();
    if (agentId == signedIn)
        emit sig_EndAppLock();
    else
        ShowInformation(tr("The integrated login and Holvik account are different and cannot be unlocked. Please "
                           "log out of Holvik and log in again."));
    SetBusy(false);
}

void LoginDlg::RequestSsoToken(const QString& userId)
{
    EditionConfig* edition = EditionConfig::GetInstance();
    post_token_sso_Arg arg;
    arg.username = userId;
    arg.client_id = edition->GetClientId();
    arg.client_secret = edition->GetClientSecret();
    // Here a failure only shows the message; the busy state is left as it was.
    if (!ApiCallLater(&api_, &Holvikapi::post_token_sso, arg, this, &LoginDlg::OnSsoReply))
        ShowInformation(tr("Can not connect to server."));
}

void LoginDlg::OnSsoReply(const post_token_sso_Ret& ret)
{
    WriteLog(2, "LoginDlg::_post_token_sso_finished_callback", "http_result %d", ret.http_result);
    // A failed reply leaves ssoLoggedIn_ unchanged, so a later agent log-off still follows the
    // state of any earlier single-sign-on session.
    if (ret.http_result != 0 || ret.access_token.isEmpty()) {
        ShowLoginError(ret.http_result);
        return;
    }
    // This is set before the hand-over, so an agent log-off from now on schedules a log-out.
    ssoLoggedIn_ = true;
    OnAfterLogin(ret.arg.username, QString(), ret.refresh_token, false);
}

void LoginDlg::onKZSSOLogoff()
{
    // Log-out reason 8 is used only here, when an agent log-off ends a session begun by single
    // sign-on.
    if (ssoLoggedIn_)
        emit sig_ScheduleLogOut(8);
}

void LoginDlg::onKZSSOError()
{
    // Every agent error shows the same message, whatever text and code the agent reported.
    ShowInformation(tr("Can not connect to server."));
}
