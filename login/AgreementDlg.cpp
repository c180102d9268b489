#include "login/AgreementDlg.h"

#include "app/EditionConfig.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {
int g_resultForTest = -1;
}  // namespace

AgreementDlg::AgreementDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AgreementDlg_"));
    setWindowTitle(EditionConfig::GetProductName());
    auto* text = new QLabel(tr("Do you agree to the terms of use?"), this);
    text->setObjectName(QStringLiteral("text_"));
    auto* agree = new QPushButton(tr("Agree"), this);
    agree->setObjectName(QStringLiteral("agree_"));
    auto* refuse = new QPushButton(tr("Disagree"), this);
    refuse->setObjectName(QStringLiteral("refuse_"));
    connect(agree, &QPushButton::clicked, this, &QDialog::accept);
    connect(refuse, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(agree);
    buttons->addWidget(refuse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    if (g_resultForTest >= 0) {
        const int result = g_resultForTest;
        QTimer::singleShot(0, this, [this, result] { done(result); });
    }
}

void AgreementDlg::SetResultForTest(int result)
{
    g_resultForTest = result;
}
