#pragma once

// The panel for the one-time code of the 2-step verification, over the login dialog's face. This
// small stand-in shows where the code went and records the calls it gets until the real panel
// (the countdown, the code request and the resend) replaces it; it never keeps the password.

#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

class QLabel;

class TwoFactorAuthWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TwoFactorAuthWidget(QWidget* parent = nullptr);

    void SetInfo(const QString& username, const QString& password, const QString& otpTo, int expires);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_closeButton();
    void sig_otpComplete(QString username, QString password, QString refresh_token, bool isTokenLogin);

private:
    CallRecorder recorder_{"TwoFactorAuthWidget"};
    QLabel* infoLabel_ = nullptr;
};
