#include "login/TwoFactorAuthWidget.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TwoFactorAuthWidget::TwoFactorAuthWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TwoFactorAuthWidget"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* backButton = new QPushButton(QStringLiteral("<"), this);
    backButton->setObjectName(QStringLiteral("backButton_"));
    auto* titleLabel = new QLabel(tr("2-step verification"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel_"));
    titleLabel->setAlignment(Qt::AlignCenter);
    auto* closeButton = new QPushButton(QStringLiteral("x"), this);
    closeButton->setObjectName(QStringLiteral("closeButton_"));
    bar->addWidget(backButton);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(closeButton);
    layout->addLayout(bar);
    infoLabel_ = new QLabel(this);
    infoLabel_->setObjectName(QStringLiteral("infoLabel_"));
    infoLabel_->setAlignment(Qt::AlignCenter);
    infoLabel_->setWordWrap(true);
    infoLabel_->setTextFormat(Qt::PlainText);
    layout->addWidget(infoLabel_, 1);
    connect(backButton, &QPushButton::clicked, this, &QWidget::close);
    connect(closeButton, &QPushButton::clicked, this, &TwoFactorAuthWidget::sig_closeButton);
}

void TwoFactorAuthWidget::SetInfo(const QString& username, const QString& password, const QString& otpTo,
                                  int expires)
{
    Q_UNUSED(password)
    recorder_.Record(QStringLiteral("SetInfo:%1,%2,%3").arg(username, otpTo).arg(expires));
    infoLabel_->setText(otpTo);
}
