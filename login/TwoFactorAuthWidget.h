#pragma once

// The panel for the one-time code of the 2-step verification, over the login dialog's face. It
// shows where the code went, counts its validity down once a second, sends the typed code with
// the user's credentials (post_token_otp) and, once the code has expired, asks for a new one by
// repeating the password sign-in. On success it hands the login back with sig_otpComplete and
// closes itself.
//
// The password is kept only enciphered (built-in key) and hex-encoded, and only while the panel
// exists; neither it nor the code reaches the log. Answers are handled after the library's
// callback has returned (ApiCallLater), so the message boxes never run inside its dispatch.

#include "api/Holvikapi.h"

#include <QtCore/QByteArray>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSkinButton;
struct post_token_otp_Ret;
struct post_token_password_Ret;

class TwoFactorAuthWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TwoFactorAuthWidget(QWidget* parent = nullptr);
    ~TwoFactorAuthWidget() override;

    void SetInfo(const QString& username, const QString& password, const QString& otpTo, int expires);

    // "mm:ss"; minutes above 99 take more digits.
    static QString FormatRemainingTime(int seconds);
    // Test seam: the countdown's tick in milliseconds (1000 by default; 0 restores it).
    static void SetTickForTest(int ms);

signals:
    void sig_closeButton();
    void sig_otpComplete(QString username, QString password, QString refresh_token, bool isTokenLogin);

public slots:
    void OnConfirmButtonClicked();
    void OnExpireButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void RetranslateForm();
    // The resend action: the button is there and the code has expired.
    bool CanResend() const;
    void StartCountdown();
    void StopCountdown();
    void ShowExpireTime();
    void SetControlsEnabled(bool enabled);
    // A request the library did not issue: the message, and the controls back.
    void AfterRequest(bool issued);
    QString DecryptedPassword() const;
    void ShowMessage(const QString& text);
    QString ExpiredText() const;
    // The info label painted in three bands (the sentence may wrap into the first two).
    bool PaintInfoLabel();
    void PaintCodeEdit();

    void OnOtpReply(const post_token_otp_Ret& ret);
    void OnResendReply(const post_token_password_Ret& ret);

    QWidget* widget1_ = nullptr;
    QSkinButton* backButton_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QSkinButton* closeButton_ = nullptr;
    QWidget* widget2_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QLineEdit* codeEdit_ = nullptr;
    QSkinButton* confirmButton_ = nullptr;
    QPushButton* expireButton_ = nullptr;

    bool firstShow_ = true;
    QString preeditText_;
    QPixmap background_;
    QString userName_;
    QString otpTo_;
    QByteArray passwordHex_;
    int remainSeconds_ = 0;
    int timerId_ = 0;
    Holvikapi api_;
};
