/*
 * A fixed 320 by 480 form that asks for a one-time verification code after a password login,
 * counts down the code's validity and can request a new code. SetInfo supplies the user, password,
 * destination and validity. The first show starts a one-second countdown that drives the expiry
 * text and turns the expire button into a resend button at zero. Confirm and resend each disable
 * the controls and post an API request through ApiCallLater, and the reply slots enable them
 * again; a successful code reply emits sig_otpComplete and closes the form. The info label, code
 * edit and expire button are painted through this widget's event filter.
 */
#include "login/TwoFactorAuthWidget.h"

#include "api/TokenRecords.h"
#include "app/ApiCallLater.h"
#include "app/CipherUtil.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "login/LoginFieldPaint.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QPointer>
#include <QtGui/QFontMetrics>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

const int kDefaultTickMs = 1000;
// The countdown tick. Each tick takes one second off remainSeconds_ whatever its length, so a test
// can run the countdown faster with SetTickForTest.
int g_tickMs = kDefaultTickMs;

QPixmap Skin(const char* name)
{
    return CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/") + QLatin1String(name));
}

// Each new widget belongs to its Qt parent, which is why the defaulted destructor deletes none of
// the members itself.
template <class Widget>
Widget* FormWidget(QWidget* parent, const char* name)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

TwoFactorAuthWidget::TwoFactorAuthWidget(QWidget* parent)
    : QWidget(parent)
{
    background_ = CommonUtil::LoadScaledPixmap(
        EditionConfig::GetInstance()->GetEditionImagePath(QStringLiteral("bg_login.png")));
    BuildForm();
    // The filter is installed after BuildForm because the three watched widgets only exist from
    // then on.
    for (QWidget* watched : {static_cast<QWidget*>(infoLabel_), static_cast<QWidget*>(codeEdit_),
                             static_cast<QWidget*>(expireButton_)})
        watched->installEventFilter(this);
    // Back closes this form. The close button only forwards sig_closeButton and leaves closing to
    // whoever listens.
    connect(backButton_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(closeButton_, &QAbstractButton::clicked, this, &TwoFactorAuthWidget::sig_closeButton);
    // Return in the code field confirms, the same as the confirm button.
    connect(codeEdit_, &QLineEdit::returnPressed, this, &TwoFactorAuthWidget::OnConfirmButtonClicked);
    connect(confirmButton_, &QAbstractButton::clicked, this, &TwoFactorAuthWidget::OnConfirmButtonClicked);
    connect(expireButton_, &QAbstractButton::clicked, this, &TwoFactorAuthWidget::OnExpireButtonClicked);
    DpiUtil::ScaleWidgetTree(this);
}

TwoFactorAuthWidget::~TwoFactorAuthWidget() = default;

void TwoFactorAuthWidget::SetTickForTest(int ms)
{
    // For example, 50 gives a tick every 50 ms; 0 or a negative value restores 1000.
    g_tickMs = ms > 0 ? ms : kDefaultTickMs;
}

void TwoFactorAuthWidget::BuildForm()
{
    setObjectName(QStringLiteral("TwoFactorAuthWidget"));
    setFixedSize(320, 480);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widget1_ = FormWidget<QWidget>(this, "widget1_");
    widget1_->setFixedHeight(40);
    auto* horizontalLayout = new QHBoxLayout(widget1_);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(10, 10, 10, 10);
    backButton_ = FormWidget<QSkinButton>(widget1_, "backButton_");
    backButton_->setFixedSize(20, 20);
    backButton_->SetSkinPixmap(Skin("btn_login_back.png"), false);
    titleLabel_ = FormWidget<QLabel>(widget1_, "titleLabel_");
    titleLabel_->setAlignment(Qt::AlignCenter);
    CommonUtil::SetWidgetFont(titleLabel_, 10, true, true);
    CommonUtil::SetWidgetColors(titleLabel_, KitStyle::White(), Qt::transparent);
    closeButton_ = FormWidget<QSkinButton>(widget1_, "closeButton_");
    closeButton_->setFixedSize(20, 20);
    closeButton_->SetSkinPixmap(Skin("btn_login_close.png"), false);
    horizontalLayout->addWidget(backButton_);
    horizontalLayout->addWidget(titleLabel_, 1);
    horizontalLayout->addWidget(closeButton_);

    widget2_ = FormWidget<QWidget>(this, "widget2_");
    auto* verticalLayout2 = new QVBoxLayout(widget2_);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(10);
    verticalLayout2->setContentsMargins(30, 10, 30, 10);
    infoLabel_ = FormWidget<QLabel>(widget2_, "infoLabel_");
    infoLabel_->setFixedHeight(70);
    infoLabel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    infoLabel_->setAlignment(Qt::AlignCenter);
    infoLabel_->setWordWrap(true);
    infoLabel_->setTextFormat(Qt::PlainText);
    CommonUtil::SetWidgetFont(infoLabel_, 10, false, true);
    CommonUtil::SetWidgetColors(infoLabel_, KitStyle::White(), Qt::transparent);
    codeEdit_ = FormWidget<QLineEdit>(widget2_, "codeEdit_");
    codeEdit_->setFixedSize(260, 40);
    codeEdit_->setFrame(false);
    codeEdit_->setAlignment(Qt::AlignCenter);
    codeEdit_->setClearButtonEnabled(false);
    codeEdit_->setTextMargins(8, 0, 8, 0);
    CommonUtil::SetWidgetFont(codeEdit_, 11, false, true);
    CommonUtil::SetWidgetColors(codeEdit_, KitStyle::White(), KitStyle::Brand());
    confirmButton_ = FormWidget<QSkinButton>(widget2_, "confirmButton_");
    confirmButton_->setFixedSize(260, 40);
    confirmButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    confirmButton_->SetSkinPixmap(Skin("btn_white.png"), false);
    confirmButton_->SetTextVisible(true);
    confirmButton_->SetTextColor(KitStyle::BrandBright());
    CommonUtil::SetWidgetFont(confirmButton_, 11, true, true);
    expireButton_ = FormWidget<QPushButton>(widget2_, "expireButton_");
    CommonUtil::SetWidgetFont(expireButton_, 10, false, true);
    verticalLayout2->addItem(new QSpacerItem(20, 85, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout2->addWidget(infoLabel_);
    verticalLayout2->addWidget(codeEdit_);
    verticalLayout2->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed));
    verticalLayout2->addWidget(confirmButton_);
    verticalLayout2->addWidget(expireButton_);
    verticalLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    verticalLayout->addWidget(widget1_);
    verticalLayout->addWidget(widget2_);
    // None of the buttons is a default or auto-default button; Return reaches the form through the
    // code field's returnPressed.
    for (QPushButton* button : {static_cast<QPushButton*>(backButton_), static_cast<QPushButton*>(closeButton_),
                                static_cast<QPushButton*>(confirmButton_), expireButton_}) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    RetranslateForm();
}

void TwoFactorAuthWidget::RetranslateForm()
{
    titleLabel_->setText(tr("2-step verification"));
    confirmButton_->setText(tr("Confirm"));
}

QString TwoFactorAuthWidget::FormatRemainingTime(int seconds)
{
    // Minutes and seconds, each padded to two digits: 125 gives 02:05, and 3600 gives 60:00
    // because minutes are not folded into hours.
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TwoFactorAuthWidget::SetInfo(const QString& username, const QString& password, const QString& otpTo,
                                  int expires)
{
    const QString please = tr("Please enter the verification code.");
    // With a destination the label holds two lines, the sent-to sentence and the prompt; without
    // one it holds only the prompt.
    infoLabel_->setText(otpTo.isEmpty()
                            ? please
                            : tr("A verification code has been sent to %1.").arg(otpTo) + QLatin1Char('\n') + please);
    userName_ = username;
    otpTo_ = otpTo;
    // The password is kept only after encryption with the built-in key and hex encoding;
    // DecryptedPassword reverses both steps when a request is built.
    passwordHex_ = CipherUtil::EncryptWithBuiltInKey(password.toUtf8(), 0).toHex();
    remainSeconds_ = expires;
    // Without a positive validity the expire button is hidden and emptied. That also keeps
    // CanResend false, so no resend is offered.
    if (expires > 0) {
        ShowExpireTime();
        expireButton_->show();
    } else {
        expireButton_->hide();
        expireButton_->setText(QString());
    }
}

void TwoFactorAuthWidget::ShowExpireTime()
{
    expireButton_->setText(
        QStringLiteral("%1 %2").arg(tr("Expiration time"), FormatRemainingTime(qMax(remainSeconds_, 0))));
}

bool TwoFactorAuthWidget::CanResend() const
{
    // isHidden is used rather than isVisible, so the answer holds even before the form is shown;
    // only SetInfo's hide makes the first part false.
    return !expireButton_->isHidden() && remainSeconds_ <= 0;
}

void TwoFactorAuthWidget::StartCountdown()
{
    // One countdown at a time: a new code replaces the running one.
    StopCountdown();
    timerId_ = startTimer(g_tickMs, Qt::CoarseTimer);
}

void TwoFactorAuthWidget::StopCountdown()
{
    if (timerId_ != 0)
        killTimer(timerId_);
    timerId_ = 0;
}

void TwoFactorAuthWidget::showEvent(QShowEvent* event)
{
    // Only the first show starts the countdown. Later shows after a hide keep the running one, and
    // a resend restarts it in OnResendReply.
    if (firstShow_) {
        firstShow_ = false;
        StartCountdown();
    }
    // Every show puts the focus in the code field.
    codeEdit_->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void TwoFactorAuthWidget::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_) {
        // With 3 seconds left, the ticks show 00:02, 00:01 and 00:00; the fourth tick finds 0,
        // stops the timer and shows Resend.
        if (remainSeconds_ > 0) {
            --remainSeconds_;
            ShowExpireTime();
        } else {
            StopCountdown();
            expireButton_->setText(tr("Resend"));
        }
    }
    QWidget::timerEvent(event);
}

void TwoFactorAuthWidget::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : {static_cast<QWidget*>(backButton_), static_cast<QWidget*>(closeButton_),
                             static_cast<QWidget*>(codeEdit_), static_cast<QWidget*>(confirmButton_),
                             static_cast<QWidget*>(expireButton_)})
        control->setEnabled(enabled);
}

QString TwoFactorAuthWidget::DecryptedPassword() const
{
    return QString::fromUtf8(CipherUtil::DecryptWithBuiltInKey(QByteArray::fromHex(passwordHex_), 0));
}

void TwoFactorAuthWidget::ShowMessage(const QString& text)
{
    MsgBox::Information(this, EditionConfig::GetProductName(), text, QMessageBox::Ok);
}

QString TwoFactorAuthWidget::ExpiredText() const
{
    return tr("The verification code has expired.\nPress the [%1] button to receive the verification code again.")
        .arg(tr("Resend"));
}

void TwoFactorAuthWidget::OnConfirmButtonClicked()
{
    // The trimmed text is written back, so the field shows exactly what is sent.
    codeEdit_->setText(codeEdit_->text().trimmed());
    // An expired code is reported even when a code was typed, and no request is made until a new
    // code has been requested.
    if (CanResend()) {
        ShowMessage(ExpiredText());
        return;
    }
    const QString code = codeEdit_->text();
    if (code.isEmpty()) {
        ShowMessage(tr("Please enter the verification code."));
        return;
    }
    // The controls stay disabled until a reply slot or AfterRequest enables them again, so a
    // second confirm or resend cannot be issued in the meantime.
    SetControlsEnabled(false);
    EditionConfig* edition = EditionConfig::GetInstance();
    post_token_otp_Arg arg;
    arg.client_id = edition->GetClientId();
    arg.client_secret = edition->GetClientSecret();
    arg.username = userName_;
    arg.password = DecryptedPassword();
    arg.otp = code;
    // OnOtpReply receives the reply; AfterRequest handles a request that could not be issued at
    // all.
    AfterRequest(ApiCallLater(&api_, &Holvikapi::post_token_otp, arg, this, &TwoFactorAuthWidget::OnOtpReply));
}

void TwoFactorAuthWidget::OnOtpReply(const post_token_otp_Ret& ret)
{
    WriteLog(2, "TwoFactorAuthWidget::OnOtpReply", "http_result %d", ret.http_result);
    SetControlsEnabled(true);
    // Success needs both an http_result of 0 and a non-empty access token.
    if (ret.http_result == 0 && !ret.access_token.isEmpty()) {
        // A receiver of sig_otpComplete may delete this form; the guarded pointer keeps close from
        // running on a deleted object.
        QPointer<TwoFactorAuthWidget> self(this);
        // The username and password are taken from ret.arg, not from this form's members.
        emit sig_otpComplete(ret.arg.username, ret.arg.password, ret.refresh_token, false);
        if (self)
            close();
        return;
    }
    // Result 18 is handled as an expired code. remainSeconds_ drops to 0, the next tick stops the
    // countdown and shows Resend, and CanResend is then true as long as the button is shown.
    if (ret.http_result == 18) {
        ShowMessage(ExpiredText());
        remainSeconds_ = 0;
    } else if (ret.http_result == 19) {
        ShowMessage(tr("The verification code is incorrect."));
    } else {
        ShowMessage(tr("An error occurred."));
    }
}

void TwoFactorAuthWidget::OnExpireButtonClicked()
{
    // Clicks during the countdown do nothing; only a shown button at zero requests a new code.
    if (!CanResend())
        return;
    SetControlsEnabled(false);
    EditionConfig* edition = EditionConfig::GetInstance();
    // A new code is requested by posting the user's password again; OnResendReply receives the
    // answer.
    post_token_password_Arg arg;
    arg.username = userName_;
    arg.password = DecryptedPassword();
    arg.client_id = edition->GetClientId();
    arg.client_secret = edition->GetClientSecret();
    AfterRequest(
        ApiCallLater(&api_, &Holvikapi::post_token_password, arg, this, &TwoFactorAuthWidget::OnResendReply));
}

void TwoFactorAuthWidget::AfterRequest(bool issued)
{
    // issued is ApiCallLater's result. False means no reply slot will run, so the controls are
    // enabled again here instead.
    if (issued)
        return;
    ShowMessage(tr("An error occurred while communicating with the server."));
    SetControlsEnabled(true);
}

void TwoFactorAuthWidget::OnResendReply(const post_token_password_Ret& ret)
{
    WriteLog(2, "TwoFactorAuthWidget::OnResendReply", "http_result %d", ret.http_result);
    SetControlsEnabled(true);
    // Only result 17 counts as a new code sent; any other result keeps the current code, text and
    // countdown.
    if (ret.http_result != 17) {
        ShowMessage(tr("An error occurred."));
        return;
    }
    // SetInfo re-encrypts the password and resets the validity, and StartCountdown replaces the
    // stopped timer. A reply without a positive validity hides the button, so no further resend is
    // offered.
    SetInfo(ret.arg.username, ret.arg.password, ret.otp_to, ret.expires);
    StartCountdown();
    ShowMessage(tr("Verification code sent."));
}

void TwoFactorAuthWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without a background image the form is filled with the brand colour.
    if (background_.isNull())
        painter.fillRect(rect(), KitStyle::Brand());
    else
        painter.drawPixmap(rect(), background_);
}

bool TwoFactorAuthWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // When PaintInfoLabel returns false, the label paints its own wrapped text.
    if (watched == infoLabel_ && type == QEvent::Paint)
        return PaintInfoLabel();
    if (watched == codeEdit_) {
        if (type == QEvent::InputMethod) {
            // The composing text is remembered for PaintCodeEdit; returning false lets the edit
            // still handle the input method event.
            preeditText_ = static_cast<QInputMethodEvent*>(event)->preeditString();
            return false;
        }
        if (type == QEvent::Paint) {
            // The edit paints itself first, and the cast to QObject reaches its event handler.
            // Returning true keeps the edit from painting a second time over the overlay.
            static_cast<QObject*>(codeEdit_)->event(event);
            PaintCodeEdit();
            return true;
        }
    }
    if (watched == expireButton_) {
        if (type == QEvent::Paint) {
            // The button's own look is replaced by centred white text only.
            QPainter painter(expireButton_);
            painter.setFont(expireButton_->font());
            painter.setPen(KitStyle::White());
            painter.drawText(expireButton_->rect(), Qt::AlignCenter, expireButton_->text());
            return true;
        }
        // The pointing-hand cursor is set on this form while the pointer is over the button and a
        // resend is possible.
        if (type == QEvent::Enter)
            setCursor(CanResend() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        else if (type == QEvent::Leave)
            setCursor(Qt::ArrowCursor);
    }
    return QWidget::eventFilter(watched, event);
}

bool TwoFactorAuthWidget::PaintInfoLabel()
{
    // Without a destination the label's single prompt line needs no bands.
    if (otpTo_.isEmpty())
        return false;
    const QRect area = infoLabel_->rect();
    const QFont font = infoLabel_->font();
    const QFontMetrics metrics(font);
    const QStringList pieces = tr("A verification code has been sent to %1.").arg(otpTo_).split(QLatin1Char(' '));
    // A first word as wide as the label cannot be laid out in bands: the label wraps it itself.
    if (metrics.horizontalAdvance(pieces.first()) >= area.width())
        return false;

    // The label is split into three equal bands. At a height of 70 each band step is 23, so the
    // tops are at 0, 23 and 46, each band 24 high.
    const int band = area.height() / 3;
    const QRect top = area.adjusted(0, 0, 0, -2 * band);
    const QRect middle = area.adjusted(0, band, 0, -band);
    const QRect bottom = area.adjusted(0, 2 * band, 0, 0);
    QPainter painter(infoLabel_);
    QString line;
    bool lineStarted = false;
    bool topDrawn = false;
    for (const QString& piece : pieces) {
        // Words fill the top band until the next one would overflow. That line is drawn once, and
        // every later word goes to the middle band without a further break.
        if (!topDrawn && !line.isEmpty() && metrics.horizontalAdvance(line + piece) > area.width()) {
            CommonUtil::DrawTextWithFont(&painter, top, Qt::AlignCenter, line, font, KitStyle::White(), false);
            topDrawn = true;
            line.clear();
            lineStarted = false;
        }
        line = lineStarted ? line + QLatin1Char(' ') + piece : piece;
        lineStarted = true;
    }
    // If the whole sentence fits on one line, the top band stays empty and the sentence is drawn
    // in the middle band.
    if (!line.isEmpty())
        CommonUtil::DrawTextWithFont(&painter, middle, Qt::AlignCenter, line, font, KitStyle::White(), true);
    CommonUtil::DrawTextWithFont(&painter, bottom, Qt::AlignCenter, tr("Please enter the verification code."), font,
                                 KitStyle::White(), true);
    return true;
}

void TwoFactorAuthWidget::PaintCodeEdit()
{
    QPainter painter(codeEdit_);
    LoginFieldPaint::PaintOverlay(painter, codeEdit_);
    // The form's own hint shows only while the field is empty after trimming and no composition is
    // in progress, so it never overlaps text being composed.
    if (codeEdit_->text().trimmed().isEmpty() && preeditText_.isEmpty()) {
        painter.setPen(KitStyle::BrandPale());
        painter.drawText(codeEdit_->rect(), Qt::AlignCenter, tr("Verification code"));
    }
}
