/*
 * Builds the upload row as a progress bar without text plus a cancel flag, and logs each flag
 * change as "SetCancel:true" or "SetCancel:false".
 */
#include "feed/AttachFilesTransferWidget.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QProgressBar>

AttachFilesTransferWidget::AttachFilesTransferWidget(QWidget* parent)
    : AttachTransferRow(parent),
      progressBar_(new QProgressBar(this))
{
    progressBar_->setObjectName(QStringLiteral("progressBar_"));
    progressBar_->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare height, so the bar sits at the bottom of the row.
    layout->addStretch();
    layout->addWidget(progressBar_);
}

AttachFilesTransferWidget::~AttachFilesTransferWidget() = default;

void AttachFilesTransferWidget::SetCancel(bool cancel)
{
    cancel_ = cancel;
    recorder_.Record(QStringLiteral("SetCancel:%1").arg(cancel ? QStringLiteral("true") : QStringLiteral("false")));
}
