#include "widgets/SimpleTextEditDlg.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

SimpleTextEditDlg::SimpleTextEditDlg(QWidget* parent)
    : QDialog(parent),
      textEdit_(new QLineEdit(this)),
      applyButton_(new QPushButton(tr("Apply"), this))
{
    setObjectName(QStringLiteral("SimpleTextEditDlg"));
    textEdit_->setObjectName(QStringLiteral("textEdit_"));
    applyButton_->setObjectName(QStringLiteral("applyButton_"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textEdit_);
    layout->addWidget(applyButton_, 0, Qt::AlignRight);
    connect(applyButton_, &QPushButton::clicked, this, [this] { done(QMessageBox::Ok); });
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void SimpleTextEditDlg::SetText(const QString& text)
{
    textEdit_->setText(text);
    textEdit_->setCursorPosition(text.size());
    textEdit_->setFocus(Qt::OtherFocusReason);
}

QString SimpleTextEditDlg::GetText() const
{
    return textEdit_->text();
}

void SimpleTextEditDlg::showEvent(QShowEvent* event)
{
    textEdit_->setPlaceholderText(guideText_);
    QDialog::showEvent(event);
}
