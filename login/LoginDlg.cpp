/*
 * Implements the frameless login window, which is kept as a single shared instance through
 * GetInstance and FindInstance. The constructor calls BuildForm to lay out four stacked panels:
 * the top bar, the logo and input column, the auto-login row, and the link row. It then loads the
 * scaled pixmaps and styles every control. Edition 4 shows the SSO link and creates the SSO agent
 * and its timer; other editions get the auto-login check box instead. Two pieces of state decide
 * which inputs can be edited or seen: lockMode_, and GlobalConfig's auto-login flag together with
 * its token. ApplyInputState, SetLockMode, ResetAfterLogout and ForgetAutomaticLogin keep these in
 * line. One event filter on most children paints the fields and links, updates the Caps Lock hint
 * and blocks Hangul composition in the password field. Most menu actions only emit signals for the
 * code that owns the dialog.
 */
#include "login/LoginDlg.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilSystem.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/WaitCursor.h"
#include "base/Log.h"
#include "login/LoginFieldPaint.h"
#include "login/LoginHost.h"
#include "login/TwoFactorAuthWidget.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "platform/CKZSSOIntegration.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"

#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

LoginHost::~LoginHost() = default;

namespace {

// The one dialog that GetInstance hands out; the destructor sets it back to null.
LoginDlg* g_loginDlg = nullptr;

// The code below branches on this value: 0 gets the Notices and Support menu entries and its own
// title, 4 gets SSO, and 1, 2 and 4 hide the password link.
int EditionType()
{
    return EditionConfig::GetInstance()->editionType_;
}

// Builds a resource path, for example "btn_white.png" becomes ":/Holvik/image/btn_white.png".
QString ImagePath(const char* name)
{
    return QStringLiteral(":/Holvik/image/") + QLatin1String(name);
}

// Puts the edition's resource folder in between, so with folder F the logo is read from
// ":/Holvik/image/F/img_logo.png".
QString EditionImagePath(const char* name)
{
    return QStringLiteral(":/Holvik/image/%1/%2")
        .arg(EditionConfig::GetInstance()->GetResourceFolder(), QLatin1String(name));
}

// A fixed-size widget of the form (96-dpi sizes; ScaleWidgetTree scales them).
template <class Widget>
Widget* FormWidget(QWidget* parent, const char* name, int width, int height)
{
    // A width or height of 0 or less leaves that dimension free. For example, ("widget1_", 0, 40)
    // fixes only the height at 40.
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    if (width > 0)
        widget->setFixedWidth(width);
    if (height > 0)
        widget->setFixedHeight(height);
    return widget;
}

QVBoxLayout* PanelLayout(QWidget* panel, int spacing, const QMargins& margins)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setSpacing(spacing);
    layout->setContentsMargins(margins);
    return layout;
}

}  // namespace

// Creates the dialog on first call with no parent. Later calls return the same object until its
// destructor clears g_loginDlg, after which a new one is made.
LoginDlg* LoginDlg::GetInstance()
{
    if (!g_loginDlg) {
        g_loginDlg = new LoginDlg(nullptr);
        g_loginDlg->setAttribute(Qt::WA_DeleteOnClose);
    }
    return g_loginDlg;
}

// Unlike GetInstance, this never creates the dialog; it returns null before the first GetInstance
// and after the dialog is destroyed.
LoginDlg* LoginDlg::FindInstance()
{
    return g_loginDlg;
}

LoginDlg::LoginDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // BuildForm must run first, because every step below styles or filters the widgets it creates.
    BuildForm();
    logoPixmap_ = CommonUtil::LoadScaledPixmap(EditionImagePath("img_logo.png"));
    backgroundPixmap_ = CommonUtil::LoadScaledPixmap(EditionImagePath("bg_login.png"));
    profilePixmap_ = CommonUtil::LoadScaledPixmap(ImagePath("img_profile.png"));

    // Filtering the two fields sends their paint and input-method events to HandleFieldEvent.
    for (QLineEdit* field : {emailEdit_, passwordEdit_}) {
        field->setTextMargins(8, 0, 8, 0);
        field->installEventFilter(this);
        CommonUtil::SetWidgetFont(field, 11, false, true);
        CommonUtil::SetWidgetColors(field, KitStyle::White(), KitStyle::Brand());
    }
    SetPlaceholders();

    inputInfoText_->installEventFilter(this);
    CommonUtil::SetWidgetFont(inputInfoText_, 8, false, true);
    CommonUtil::SetWidgetColors(inputInfoText_, KitStyle::White(), Qt::transparent);
    appLockText_->installEventFilter(this);
    CommonUtil::SetWidgetFont(appLockText_, 9, true, true);
    CommonUtil::SetWidgetColors(appLockText_, KitStyle::White(), Qt::transparent);

    for (QSkinButton* button : {loginButton_, accountButton_}) {
        button->installEventFilter(this);
        button->SetTextVisible(true);
        button->SetTextColor(KitStyle::BrandBright());
        button->SetSkinPixmap(CommonUtil::LoadScaledPixmap(ImagePath("btn_white.png")), false);
        CommonUtil::SetWidgetFont(button, 11, true, true);
    }

    passwordLinkButton_->installEventFilter(this);
    CommonUtil::SetWidgetFont(passwordLinkButton_, 10, false, true);

    // In this edition the SSO button looks like a bold, underlined text link: it has an empty skin
    // and the same colour when hovered.
    if (EditionType() == 4) {
        ssoLoginButton_->installEventFilter(this);
        ssoLoginButton_->SetTextVisible(true);
        ssoLoginButton_->setText(tr("SSO Login"));
        ssoLoginButton_->SetTextColor(KitStyle::BrandWash());
        ssoLoginButton_->SetHoverTextColor(KitStyle::BrandWash());
        ssoLoginButton_->SetSkinPixmap(QPixmap(), false);
        CommonUtil::SetWidgetFont(ssoLoginButton_, 10, true, true);
    } else {
        ssoLoginButton_->hide();
    }

    homepageLinkButton_->installEventFilter(this);
    CommonUtil::SetWidgetFont(homepageLinkButton_, 10, false, true);
    homepageLinkButton_->setVisible(!EditionConfig::GetInstance()->GetHomepageUrl().isEmpty());

    closeButton_->installEventFilter(this);
    closeButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(ImagePath("btn_login_close.png")), false);
    menuBtn_->installEventFilter(this);
    menuBtn_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(ImagePath("btn_login_menu.png")), false);

    // Edition 4 has no auto-login choice; it creates the SSO agent and a timer wired to
    // OnKZSSOCheckTimer, which nothing in this file starts.
    if (EditionType() == 4) {
        autoCheckBox_->hide();
        EditionConfig* edition = EditionConfig::GetInstance();
        ssoAgent_ = new CKZSSOIntegration(edition->GetSsoAgentService(), edition->GetSsoAgentPath(),
                                          edition->GetSsoAgentInterface(), this);
        ssoCheckTimer_ = new QTimer(this);
        ssoCheckTimer_->setObjectName(QStringLiteral("ssoCheckTimer_"));  // found by the tests
        connect(ssoCheckTimer_, &QTimer::timeout, this, &LoginDlg::OnKZSSOCheckTimer);
    } else {
        autoCheckBox_->installEventFilter(this);
        autoCheckBox_->SetTextColor(KitStyle::White());
        autoCheckBox_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(ImagePath("btn_login_check.png")));
        autoCheckBox_->setChecked(false);
        CommonUtil::SetWidgetFont(autoCheckBox_, 10, false, true);
        connect(autoCheckBox_, &QAbstractButton::clicked, this, &LoginDlg::OnAutoCheckClicked);
    }

    // The window has no frame, so mousePressEvent and mouseMoveEvent below handle dragging it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    const int type = EditionType();
    if (type == 1 || type == 2 || type == 4)
        passwordLinkButton_->hide();
    SetWindowTitleText();
    ConnectSignals();
    // The application object above this folder announces language changes; a plain application
    // (a test) has no such signal.
    if (QCoreApplication::instance()
        && QCoreApplication::instance()->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(QCoreApplication::instance(), SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    // This must stay last, so that every fixed size set above is scaled together.
    DpiUtil::ScaleWidgetTree(this);
}

// Removes the g_loginDlg pointer only when it is this object, so a second dialog being destroyed
// cannot clear the pointer to the shared one.
LoginDlg::~LoginDlg()
{
    // The panel goes with the children: its end must not reach a half-destroyed dialog.
    if (twoFactorWidget_)
        twoFactorWidget_->disconnect(this);
    if (g_loginDlg == this)
        g_loginDlg = nullptr;
}

// Lays out a 320x480 (96-dpi) form. logoWidget_ is an empty placeholder whose geometry paintEvent
// uses to place the logo or the profile picture.
void LoginDlg::BuildForm()
{
    setObjectName(QStringLiteral("LoginDlg"));
    setFixedSize(320, 480);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widget1_ = FormWidget<QWidget>(this, "widget1_", 0, 40);
    widget1_->setAutoFillBackground(false);
    auto* row1 = new QHBoxLayout(widget1_);
    row1->setSpacing(6);
    row1->setContentsMargins(10, 10, 10, 10);
    // The expanding spacer pushes the menu and close buttons to the right end of the top bar.
    row1->addItem(new QSpacerItem(271, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));
    menuBtn_ = FormWidget<QSkinButton>(widget1_, "menuBtn_", 56, 20);
    closeButton_ = FormWidget<QSkinButton>(widget1_, "closeButton_", 20, 20);
    row1->addWidget(menuBtn_);
    row1->addWidget(closeButton_);

    widget2_ = FormWidget<QWidget>(this, "widget2_", 0, 0);
    QVBoxLayout* column2 = PanelLayout(widget2_, 5, QMargins(30, 15, 30, 10));
    logoWidget_ = FormWidget<QWidget>(widget2_, "logoWidget_", 260, 116);
    appLockText_ = FormWidget<QLabel>(widget2_, "appLockText_", 0, 20);
    emailEdit_ = FormWidget<QLineEdit>(widget2_, "emailEdit_", 260, 40);
    passwordEdit_ = FormWidget<QLineEdit>(widget2_, "passwordEdit_", 260, 40);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    inputInfoText_ = FormWidget<QLabel>(widget2_, "inputInfoText_", 0, 10);
    loginButton_ = FormWidget<QSkinButton>(widget2_, "loginButton_", 260, 40);
    accountButton_ = FormWidget<QSkinButton>(widget2_, "accountButton_", 260, 40);
    for (QLabel* label : {appLockText_, inputInfoText_})
        label->setAlignment(Qt::AlignCenter);
    for (QLineEdit* field : {emailEdit_, passwordEdit_}) {
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
    }
    column2->addWidget(logoWidget_);
    column2->addWidget(appLockText_);
    column2->addWidget(emailEdit_);
    column2->addWidget(passwordEdit_);
    column2->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column2->addWidget(inputInfoText_);
    column2->addWidget(loginButton_);
    column2->addWidget(accountButton_);

    widget3_ = FormWidget<QWidget>(this, "widget3_", 0, 0);
    QVBoxLayout* column3 = PanelLayout(widget3_, 6, QMargins(30, 0, 30, 0));
    column3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* checkRow = new QHBoxLayout;
    checkRow->setSpacing(6);
    autoCheckBox_ = FormWidget<QSkinCheckButton>(widget3_, "autoCheckBox_", 0, 0);
    passwordLinkButton_ = FormWidget<QSkinButton>(widget3_, "passwordLinkButton_", 0, 0);
    checkRow->addWidget(autoCheckBox_);
    checkRow->addWidget(passwordLinkButton_);
    column3->addLayout(checkRow);

    // The wide side margins (80) narrow the SSO and homepage links to a centred column, and the
    // expanding spacer between them pushes the homepage link to the bottom.
    widget4_ = FormWidget<QWidget>(this, "widget4_", 0, 0);
    QVBoxLayout* column4 = PanelLayout(widget4_, 6, QMargins(80, 0, 80, 10));
    ssoLoginButton_ = FormWidget<QSkinButton>(widget4_, "ssoLoginButton_", 0, 0);
    QFont ssoFont = ssoLoginButton_->font();
    ssoFont.setBold(true);
    ssoFont.setUnderline(true);
    ssoLoginButton_->setFont(ssoFont);
    ssoLoginButton_->setCursor(Qt::PointingHandCursor);
    homepageLinkButton_ = FormWidget<QSkinButton>(widget4_, "homepageLinkButton_", 0, 0);
    column4->addWidget(ssoLoginButton_);
    column4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column4->addWidget(homepageLinkButton_);

    verticalLayout->addWidget(widget1_);
    verticalLayout->addWidget(widget2_);
    verticalLayout->addWidget(widget3_);
    verticalLayout->addWidget(widget4_);

    // With no default or auto-default button, Enter in a field does not press a dialog button; the
    // returnPressed connections in ConnectSignals handle it instead.
    for (QPushButton* button : {menuBtn_, closeButton_, loginButton_, accountButton_,
                                passwordLinkButton_, ssoLoginButton_, homepageLinkButton_}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    setTabOrder(emailEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, loginButton_);
    setTabOrder(loginButton_, accountButton_);
    setTabOrder(accountButton_, menuBtn_);
    setTabOrder(menuBtn_, closeButton_);
    // Texts are set here and set again by OnLanguageChanged, so the two share RetranslateForm.
    RetranslateForm();
}

void LoginDlg::RetranslateForm()
{
    loginButton_->setText(tr("Login"));
    accountButton_->setText(tr("Another account"));
    autoCheckBox_->setText(tr("Automatically Login"));
    passwordLinkButton_->setText(tr("Reissue password"));
    ssoLoginButton_->setText(tr("SSO Login"));
    homepageLinkButton_->setText(QStringLiteral("%1 %2").arg(EditionConfig::GetProductName(), tr("Home page")));
}

void LoginDlg::SetWindowTitleText()
{
    if (EditionType() == 0)
        setWindowTitle(tr("Holvik Login"));
    else
        setWindowTitle(QStringLiteral("%1 Login").arg(EditionConfig::GetProductName()));
}

// Enter in either field and a click on the login button all lead to the same OnLoginButtonClicked.
void LoginDlg::ConnectSignals()
{
    connect(emailEdit_, &QLineEdit::returnPressed, this, &LoginDlg::OnLoginButtonClicked);
    connect(passwordEdit_, &QLineEdit::returnPressed, this, &LoginDlg::OnLoginButtonClicked);
    connect(loginButton_, &QAbstractButton::clicked, this, &LoginDlg::OnLoginButtonClicked);
    connect(accountButton_, &QAbstractButton::clicked, this, &LoginDlg::OnAccountButtonClicked);
    connect(passwordLinkButton_, &QAbstractButton::clicked, this, &LoginDlg::OnPasswordLinkButtonClicked);
    // The SSO click is connected only in edition 4; in other editions the button is hidden.
    if (EditionType() == 4)
        connect(ssoLoginButton_, &QAbstractButton::clicked, this, &LoginDlg::OnSSOLoginButtonClicked);
    connect(homepageLinkButton_, &QAbstractButton::clicked, this, &LoginDlg::OnHomepageLinkButtonClicked);
    connect(closeButton_, &QAbstractButton::clicked, this, &LoginDlg::OnCloseButtonClicked);
    connect(menuBtn_, &QAbstractButton::clicked, this, &LoginDlg::OnMenuButtonClicked);
}

void LoginDlg::OnAutoCheckClicked()
{
    // The privacy notice appears only when the box is being ticked, never when it is cleared.
    if (!autoCheckBox_->isChecked())
        return;
    MsgBox::InformationWithIcon(this, tr("Auto Login Instructions"),
                                tr("For your privacy, please use only your personal PC, not a public PC."),
                                QMessageBox::Ok, QMessageBox::NoButton, QPixmap());
}

void LoginDlg::SetBusy(bool busy)
{
    // Disables every action while a sign-in runs; passing false enables them again.
    for (QWidget* widget : {static_cast<QWidget*>(closeButton_), static_cast<QWidget*>(passwordEdit_),
                            static_cast<QWidget*>(loginButton_), static_cast<QWidget*>(accountButton_),
                            static_cast<QWidget*>(passwordLinkButton_),
                            static_cast<QWidget*>(homepageLinkButton_), static_cast<QWidget*>(menuBtn_)})
        widget->setDisabled(busy);
    if (EditionType() == 4)
        ssoLoginButton_->setDisabled(busy);
    // In lock mode the email and check box stay disabled even after SetBusy(false), because the
    // account is fixed while the application is locked.
    emailEdit_->setDisabled(busy || lockMode_);
    autoCheckBox_->setDisabled(busy || lockMode_);
    // The first pages after the sign-in show the wait cursor: it is made while the answers are awaited.
    if (busy)
        QTimer::singleShot(0, this, &WaitCursor::Prepare);
}

// stored is true only when the auto-login flag is on and the token is not empty. With lock mode
// the password is asked for and the check box is locked only if stored is true. Without lock mode,
// stored hides the password and offers "Another account". Otherwise the plain email-and-password
// form is shown.
void LoginDlg::ApplyInputState()
{
    GlobalConfig* config = GlobalConfig::GetInstance();
    const bool stored = config->AutoLogin() && !config->AutoLoginToken().isEmpty();
    autoCheckBox_->setChecked(stored);
    if (lockMode_) {
        autoCheckBox_->setDisabled(stored);
        emailEdit_->setDisabled(true);
        loginButton_->setText(tr("Unlock"));
        menuBtn_->show();
        passwordEdit_->show();
        accountButton_->hide();
    } else if (stored) {
        autoCheckBox_->setDisabled(true);
        emailEdit_->setDisabled(true);
        passwordEdit_->hide();
        accountButton_->show();
    } else {
        passwordEdit_->show();
        accountButton_->hide();
    }
}

void LoginDlg::SetInitialFocus()
{
    // Focus goes to the email field only when it can be edited and is empty; otherwise it goes to
    // the password field.
    if (emailEdit_->isEnabled() && emailEdit_->text().isEmpty())
        emailEdit_->setFocus(Qt::OtherFocusReason);
    else
        passwordEdit_->setFocus(Qt::OtherFocusReason);
}

void LoginDlg::UpdateLockText()
{
    // An empty text clears the label, so the hint disappears outside lock mode.
    appLockText_->setText(lockMode_ ? tr("The application is locked") : QString());
}

void LoginDlg::UpdateCapsLockText()
{
    inputInfoText_->setText(CommonUtil::IsCapsLockOn() ? tr("<Caps Lock> is ON") : QString());
}

void LoginDlg::SetPlaceholders()
{
    // Values other than 0, 1 and 2 leave the placeholders as they were.
    switch (EditionConfig::GetInstance()->loginIdKind_) {
    case 0:
        emailEdit_->setPlaceholderText(tr("login email"));
        passwordEdit_->setPlaceholderText(tr("Password"));
        break;
    case 1:
        emailEdit_->setPlaceholderText(tr("Employee ID"));
        passwordEdit_->setPlaceholderText(tr("Groupware Password"));
        break;
    case 2:
        emailEdit_->setPlaceholderText(tr("ID"));
        passwordEdit_->setPlaceholderText(tr("Password"));
        break;
    default:
        break;
    }
}

// Unlocking works out the layout again from the stored auto-login setting, the same test
// ApplyInputState uses, but it leaves the check state alone. Locking always disables the check
// box.
void LoginDlg::SetLockMode(bool lock)
{
    lockMode_ = lock;
    if (lock) {
        autoCheckBox_->setDisabled(true);
        emailEdit_->setDisabled(true);
        passwordEdit_->show();
        accountButton_->hide();
        loginButton_->setText(tr("Unlock"));
        menuBtn_->show();
    } else {
        GlobalConfig* config = GlobalConfig::GetInstance();
        const bool stored = config->AutoLogin() && !config->AutoLoginToken().isEmpty();
        autoCheckBox_->setDisabled(stored);
        emailEdit_->setDisabled(stored);
        passwordEdit_->setVisible(!stored);
        accountButton_->setVisible(stored);
        loginButton_->setText(tr("Login"));
        menuBtn_->hide();
    }
    UpdateLockText();
    UpdateCapsLockText();
    update();
}

// Only the AutoLogin flag decides here; the token is not checked. When the flag is off,
// ForgetAutomaticLogin also wipes the stored token.
void LoginDlg::ResetAfterLogout()
{
    lockMode_ = false;
    loginButton_->setText(tr("Login"));
    menuBtn_->hide();
    GlobalConfig* config = GlobalConfig::GetInstance();
    if (config->AutoLogin()) {
        autoCheckBox_->setChecked(true);
        autoCheckBox_->setDisabled(true);
        emailEdit_->setDisabled(true);
        passwordEdit_->hide();
        accountButton_->show();
    } else {
        ForgetAutomaticLogin();
    }
    UpdateLockText();
    SetInitialFocus();
    update();
}

// Resets both the form and the saved settings: the typed password, the token and the flag are all
// cleared, so the next start asks for the password again.
void LoginDlg::ForgetAutomaticLogin()
{
    autoCheckBox_->setChecked(false);
    autoCheckBox_->setEnabled(true);
    emailEdit_->setEnabled(true);
    passwordEdit_->clear();
    passwordEdit_->show();
    accountButton_->hide();
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetAutoLoginToken(QString());
    config->SetAutoLogin(false);
}

void LoginDlg::OnAccountButtonClicked()
{
    // In lock mode, choosing another account also asks the owner to log out, with argument 2,
    // before the form is reset.
    if (lockMode_)
        emit sig_ScheduleLogOut(2);
    loginButton_->setText(tr("Login"));
    ForgetAutomaticLogin();
}

void LoginDlg::OnRefreshLogo()
{
    update();
}

void LoginDlg::OnCloseButtonClicked()
{
    // The close button hides the window and does not quit the program; the Quit menu entry handles
    // quitting.
    hide();
}

void LoginDlg::paintEvent(QPaintEvent*)
{
    // The moment the user first sees the program, for start-up measurements.
    static bool firstPaint = true;
    // The function-level static makes this log line appear once per process, even if the dialog is
    // created again.
    if (firstPaint) {
        firstPaint = false;
        WriteLog(2, "LoginDlg::paintEvent", "first paint");
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a background image the dialog is filled with the brand colour.
    if (!backgroundPixmap_.isNull())
        painter.drawPixmap(rect(), backgroundPixmap_);
    else
        painter.fillRect(rect(), KitStyle::Brand());
    // The profile picture replaces the logo only when the application is locked and the host
    // reports a signed-in user.
    if (lockMode_ && host_ && host_->IsSignedIn()) {
        PaintLockPicture(painter);
        return;
    }
    if (logoPixmap_.isNull())
        return;
    // logoWidget_ is a child of widget2_, so its geometry is moved by widget2_'s position into
    // dialog coordinates.
    const QRect logoArea = logoWidget_->geometry().translated(widget2_->pos());
    // The size is divided by the device pixel ratio to give logical pixels. For example, a 520x232
    // pixmap at ratio 2 is drawn as 260x116, centred on the logo area.
    const QSize size = logoPixmap_.size() / logoPixmap_.devicePixelRatio();
    QRect target(QPoint(0, 0), size);
    target.moveCenter(logoArea.center());
    painter.drawPixmap(target, logoPixmap_);
}

void LoginDlg::PaintLockPicture(QPainter& painter)
{
    const QRect logoArea = logoWidget_->geometry().translated(widget2_->pos());
    // The circle uses the shorter side: a 260x116 area gives a 116x116 square centred in it.
    const int side = qMin(logoArea.width(), logoArea.height());
    QRect square(0, 0, side, side);
    square.moveCenter(logoArea.center());
    OrgSession* session = OrgSession::GetInstance();
    const quint64 myUser = session->GetMyUserIndex();
    QPixmap picture;
    if (ProfilePictureSource* source = ProfilePictureSource::Get()) {
        picture = source->GetProfileThumb(0, myUser, 300);
        const QVector<quint64> teams = session->GetMyTeamIndexes();
        // When no thumbnail is cached yet, one is requested for the user's first team. The default
        // profile image is drawn in the meantime.
        if (picture.isNull() && !teams.isEmpty())
            source->RequestProfileThumb(&thumbApi_, teams.first(), myUser, 300, logoWidget_);
    }
    if (picture.isNull())
        picture = profilePixmap_;
    CommonUtil::DrawCircularPixmap(&painter, square, picture);
}

bool LoginDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Any key press in a filtered child, or the window becoming active, updates the Caps Lock
    // hint, which is how it follows the key's state.
    if (event->type() == QEvent::KeyPress) {
        UpdateCapsLockText();
    } else if (event->type() == QEvent::WindowActivate) {
        UpdateLockText();
        UpdateCapsLockText();
    }
    // Field events go only to HandleFieldEvent, so the link-painting branch below never sees them.
    if (watched == emailEdit_ || watched == passwordEdit_)
        return HandleFieldEvent(static_cast<QLineEdit*>(watched), event);
    // The link buttons draw only their text: consuming the paint event skips the skin button's own
    // painting.
    if (event->type() == QEvent::Paint) {
        if (watched == passwordLinkButton_) {
            PaintLinkText(passwordLinkButton_, Qt::AlignRight | Qt::AlignVCenter);
            return true;
        }
        if (watched == homepageLinkButton_) {
            PaintLinkText(homepageLinkButton_, Qt::AlignCenter);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool LoginDlg::HandleFieldEvent(QLineEdit* field, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The field paints itself first, then the bottom line and the disabled veil go over it.
        static_cast<QObject*>(field)->event(event);
        PaintField(field);
        return true;
    }
    if (event->type() == QEvent::InputMethod && field == passwordEdit_) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        if (CommonUtil::ContainsHangul(input->preeditString())) {
            // Losing the focus ends the composition: no Korean character reaches the password.
            field->clearFocus();
            field->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // Returning false lets every other field event reach the field as usual.
    return false;
}

void LoginDlg::PaintField(QLineEdit* field)
{
    QPainter painter(field);
    LoginFieldPaint::PaintOverlay(painter, field);
}

void LoginDlg::PaintLinkText(QSkinButton* button, Qt::Alignment alignment)
{
    QPainter painter(button);
    painter.setFont(button->font());
    painter.setPen(KitStyle::White());
    painter.drawText(button->rect(), int(alignment), button->text());
}

void LoginDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        // The offset is kept from the frame's top-left. For example, pressing at (500,300) with
        // the frame at (400,200) gives an offset of (100,100), and moving the mouse to (520,310)
        // moves the window to (420,210).
        dragOffset_ = event->globalPos() - frameGeometry().topLeft();
        event->accept();
    }
}

void LoginDlg::mouseMoveEvent(QMouseEvent* event)
{
    // Moves only while the left button is held and a drag started in this dialog.
    if ((event->buttons() & Qt::LeftButton) && dragging_) {
        move(event->globalPos() - dragOffset_);
        event->accept();
    }
}

void LoginDlg::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

void LoginDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the close event keeps the window alive; because the close is refused, the
    // WA_DeleteOnClose set in GetInstance never deletes it this way.
    hide();
    event->ignore();
}

void LoginDlg::reject()
{
    // Esc hides the dialog instead of ending it with a Rejected result.
    hide();
}

void LoginDlg::OnMenuButtonClicked()
{
    // A new menu is made on each click and deleted when it closes. Notices and Support appear only
    // in edition 0, and Homepage only when a URL is configured.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("loginMenu_"));
    if (EditionType() == 0) {
        menu->addAction(tr("Notices"), this, &LoginDlg::sig_NoticeAction);
        menu->addAction(tr("Customer Support"), this, &LoginDlg::sig_SupportAction);
        menu->addSeparator();
    }
    if (!EditionConfig::GetInstance()->GetHomepageUrl().isEmpty())
        menu->addAction(tr("Homepage"), this, &LoginDlg::sig_HomePageAction);
    menu->addAction(tr("Version"), this, &LoginDlg::sig_VersionAction);
    menu->addSeparator();
    QAction* logOut = menu->addAction(tr("Log out"), this, &LoginDlg::sig_LogOutAction);
    // Logging out is offered only while the application is locked.
    logOut->setEnabled(lockMode_);
    menu->addAction(tr("Quit"), this, &LoginDlg::OnQuitAction);
    CommonUtil::SetMenuStyle(menu);
    // The menu opens 5 scaled pixels below the bottom-left corner of the menu button.
    menu->popup(menuBtn_->mapToGlobal(menuBtn_->rect().bottomLeft()) + QPoint(0, DpiUtil::Scale(5)));
}

void LoginDlg::OnQuitAction()
{
    // The whole dialog is disabled before the signal is emitted, so no further input reaches it
    // while the program quits.
    setEnabled(false);
    emit sig_QuitAction();
}

void LoginDlg::OnPasswordLinkButtonClicked()
{
    // Opens the page at the edition's web base URL followed by "/signin/password".
    QDesktopServices::openUrl(QUrl(EditionConfig::GetInstance()->GetWebBaseUrl() + QStringLiteral("/signin/password")));
}

void LoginDlg::OnHomepageLinkButtonClicked()
{
    QDesktopServices::openUrl(QUrl(EditionConfig::GetInstance()->GetHomepageUrl()));
}

void LoginDlg::OnLanguageChanged()
{
    RetranslateForm();
    // The email field is filled again from the saved login ID, so anything typed but not yet used
    // is replaced.
    emailEdit_->setText(GlobalConfig::GetInstance()->LoginId());
    SetPlaceholders();
    SetWindowTitleText();
}
