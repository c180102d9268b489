#pragma once

// The window in which the user signs in, and the same window in lock mode: the lock screen that the
// user unlocks with the password. One dialog for the whole process (GetInstance); a close only
// hides it.
//
// Sign-in: the dispatcher is asked for the user's servers (its answer contributes only maintenance
// messages), the edition's hosts are set, a connection to the authentication host is tried, edition
// type 4 asks whether this address may use the service, then a token is obtained by password, by
// the stored refresh token (automatic login), through the single-sign-on agent or, on the lock
// screen, by validation. A password sign-in that asks for a one-time code opens the two-factor
// panel over the dialog. The owner of the session (LoginHost) answers the dialog's questions; the
// dialog hands a signed-in user over with sig_StartSession and an unlock with sig_EndAppLock.
//
// Single sign-on (edition type 4): the agent (CKZSSOIntegration) reports only the login id of the
// user signed in to it; the dialog discovers that user's servers, runs the access check and asks
// post_token_sso for the tokens. On the lock screen the agent's id is compared with the signed-in
// one instead. The agent's log-off ends a session that single sign-on began.
//
// Every result of the library is handled after the library's callback has returned (ApiCallLater),
// so the message boxes never run inside the library's dispatch. Neither a password nor a token is
// written to the log.

#include "api/Holvikapi.h"

#include <QtCore/QPoint>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class CKZSSOIntegration;
class LoginHost;
class QLabel;
class QLineEdit;
class QSkinButton;
class QSkinCheckButton;
class QTimer;
class TwoFactorAuthWidget;
struct get_access_permission_Ret;
struct get_server_Ret;
struct post_token_password_Ret;
struct post_token_refresh_Ret;
struct post_token_sso_Ret;
struct post_token_validation_Ret;

class LoginDlg : public QDialog
{
    Q_OBJECT

public:
    // The one dialog, created on first use without a parent.
    static LoginDlg* GetInstance();
    // The existing dialog or null.
    static LoginDlg* FindInstance();

    explicit LoginDlg(QWidget* parent = nullptr);
    ~LoginDlg() override;

    // Not owned; the dialog asks it for connection checks and the session's state.
    void SetHost(LoginHost* host) { host_ = host; }

    void SetLockMode(bool lock);
    bool IsLockMode() const { return lockMode_; }
    void ResetAfterLogout();
    // Set by a sign-in through single sign-on; the owner clears it at every log-out.
    void SetSsoLoggedIn(bool on) { ssoLoggedIn_ = on; }

    void SetBusy(bool busy);
    void ApplyInputState();
    void SetInitialFocus();
    void UpdateLockText();
    void UpdateCapsLockText();
    void SetPlaceholders();

    // Test seam: the next show is the first one of the process again.
    static void ResetFirstShowForTest();
    // Test seam (edition type 4): replaces the agent; the dialog takes it as a child.
    void SetSsoAgentForTest(CKZSSOIntegration* agent);

signals:
    void KZSSOLogoff();
    void KZSSOError();
    // Hand-overs to the owner of the session (direct calls in effect: connect them directly).
    void sig_StartSession(const QString& userId, bool startLocked);
    // A sign-in was sent (the login button, the automatic sign-in or single sign-on): what only a
    // session needs can be readied during its answers.
    void sig_SignInRequested();
    void sig_EndAppLock();
    void sig_ScheduleLogOut(int reason);
    // A login by password or single sign-on drops a command that a later start left waiting.
    void sig_ClearCommand();
    // The lock screen's menu.
    void sig_NoticeAction();
    void sig_SupportAction();
    void sig_HomePageAction();
    void sig_VersionAction();
    void sig_LogOutAction();
    void sig_QuitAction();

public slots:
    void InitKZSSO();
    void OnKZSSOCheckTimer();
    void onKZSSOLogoff();
    void onKZSSOError();
    void OnRefreshLogo();
    void OnCloseButtonClicked();
    void OnMenuButtonClicked();
    void OnLoginButtonClicked();
    void OnAccountButtonClicked();
    void OnPasswordLinkButtonClicked();
    void OnSSOLoginButtonClicked();
    void OnHomepageLinkButtonClicked();
    void OnQuitAction();
    void OnAfterLogin(QString username, QString password, QString refresh_token, bool isTokenLogin);
    void OnLanguageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    void RetranslateForm();
    void SetWindowTitleText();
    void ConnectSignals();
    void PaintField(QLineEdit* field);
    void PaintLinkText(QSkinButton* button, Qt::Alignment alignment);
    void PaintLockPicture(QPainter& painter);
    bool HandleFieldEvent(QLineEdit* field, QEvent* event);
    void OnAutoCheckClicked();
    // Back to the password entry, with the stored automatic login forgotten.
    void ForgetAutomaticLogin();
    // A message of the sign-in flows: information box, product name as title, Ok.
    void ShowInformation(const QString& text);
    // Message, inputs enabled again, input state re-applied.
    void FailLogin(const QString& text);

    // Asks the dispatcher for the servers of `id`: the first step of every sign-in.
    void RequestServers(const QString& id, bool ssoLogin);
    void RequestAccessPermission(const QString& userId, bool ssoLogin);
    void RequestToken(const QString& userId);
    void RequestSsoToken(const QString& userId);
    void ShowLoginError(int code);
    void ShowTwoFactorInput(const QString& username, const QString& password, const QString& otpTo,
                            int expires);

    void OnServerReply(const get_server_Ret& ret);
    void OnAccessPermissionReply(const get_access_permission_Ret& ret);
    void OnValidationReply(const post_token_validation_Ret& ret);
    void OnPasswordReply(const post_token_password_Ret& ret);
    void OnRefreshReply(const post_token_refresh_Ret& ret);
    void OnSsoReply(const post_token_sso_Ret& ret);
    // The agent's id on the lock screen: the same user ends the lock.
    void UnlockWithAgentId(const QString& agentId);

    // The form.
    QWidget* widget1_ = nullptr;
    QSkinButton* menuBtn_ = nullptr;
    QSkinButton* closeButton_ = nullptr;
    QWidget* widget2_ = nullptr;
    QWidget* logoWidget_ = nullptr;
    QLabel* appLockText_ = nullptr;
    QLineEdit* emailEdit_ = nullptr;
    QLineEdit* passwordEdit_ = nullptr;
    QLabel* inputInfoText_ = nullptr;
    QSkinButton* loginButton_ = nullptr;
    QSkinButton* accountButton_ = nullptr;
    QWidget* widget3_ = nullptr;
    QSkinCheckButton* autoCheckBox_ = nullptr;
    QSkinButton* passwordLinkButton_ = nullptr;
    QWidget* widget4_ = nullptr;
    QSkinButton* ssoLoginButton_ = nullptr;
    QSkinButton* homepageLinkButton_ = nullptr;

    bool lockMode_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
    QPixmap logoPixmap_;
    QPixmap backgroundPixmap_;
    QPixmap profilePixmap_;
    TwoFactorAuthWidget* twoFactorWidget_ = nullptr;
    // Single sign-on, edition type 4 only (else null): the 1 s check of the agent's signed-in id,
    // and the agent.
    QTimer* ssoCheckTimer_ = nullptr;
    CKZSSOIntegration* ssoAgent_ = nullptr;
    bool ssoLoggedIn_ = false;
    Holvikapi api_;
    Holvikapi thumbApi_;
    LoginHost* host_ = nullptr;
};
