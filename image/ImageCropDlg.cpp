/*
 * Wraps an ImageCropper in a resizable dialog with crop and cancel buttons. Crop stores the
 * cropper's cut-out before it ends the dialog. Each resize restarts a timer, so the selection is
 * brought back inside the view only after resizing pauses.
 */
#include "image/ImageCropDlg.h"

#include "image/ImageCropper.h"
#include "image/ImageStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMessageBox>

ImageCropDlg::ImageCropDlg(QWidget* parent)
    : QDialog(parent)
    , resizeTimer_(this)
    , resizeDelayMs_(PaintStyle::kCropDialogResizeDelayMs)
{
    BuildForm();
    // The flags are added after BuildForm, and they add minimize and maximize buttons to the ones
    // the dialog already has.
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    connect(cropButton_, &QPushButton::clicked, this, &ImageCropDlg::OnCropButtonClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ImageCropDlg::OnCancelButtonClicked);
    connect(&resizeTimer_, &QTimer::timeout, this, &ImageCropDlg::OnResizeTimer);
}

ImageCropDlg::~ImageCropDlg() = default;

void ImageCropDlg::BuildForm()
{
    setObjectName(QStringLiteral("ImageCropDlg"));
    resize(PaintStyle::CropDialogSize());
    setFocusPolicy(Qt::WheelFocus);
    setWindowTitle(tr("ImageCropDlg"));
    verticalLayout_ = new QVBoxLayout(this);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(0, 0, 0, 0);

    imageWidget_ = new ImageCropper(this);
    imageWidget_->setObjectName(QStringLiteral("imageWidget_"));
    imageWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    verticalLayout_->addWidget(imageWidget_);

    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName(QStringLiteral("widget"));
    buttonBar_->setFixedHeight(PaintStyle::kCropButtonBarHeight);
    horizontalLayout_ = new QHBoxLayout(buttonBar_);
    horizontalLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout_->setSpacing(0);
    horizontalLayout_->setContentsMargins(0, 0, 0, 0);
    cropButton_ = new QSkinButton(buttonBar_);
    cropButton_->setObjectName(QStringLiteral("cropButton_"));
    cropButton_->setFixedSize(PaintStyle::CropButtonSize());
    // With autoDefault off, crop does not become the default button when it gets focus, so Return
    // does not press it.
    cropButton_->setAutoDefault(false);
    cropButton_->setText(tr("crop"));
    KitStyle::ApplySkin(cropButton_, PaintStyle::CropSkin());
    cancelButton_ = new QSkinButton(buttonBar_);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    cancelButton_->setFixedSize(PaintStyle::CropButtonSize());
    cancelButton_->setText(tr("cancel"));
    KitStyle::ApplySkin(cancelButton_, PaintStyle::CancelSkin());
    horizontalLayout_->addStretch();
    horizontalLayout_->addWidget(cropButton_);
    horizontalLayout_->addSpacing(PaintStyle::kCropButtonGap);
    horizontalLayout_->addWidget(cancelButton_);
    horizontalLayout_->addStretch();
    verticalLayout_->addWidget(buttonBar_);
}

void ImageCropDlg::SetImage(const QPixmap& pixmap)
{
    imageWidget_->SetImage(pixmap);
}

void ImageCropDlg::OnResizeTimer()
{
    imageWidget_->KeepSelectionInside();
    // Stopping the timer makes it fire once per pause instead of repeating.
    resizeTimer_.stop();
}

void ImageCropDlg::OnCropButtonClicked()
{
    // The cut-out is stored before done(), so GetPixmap returns it once exec returns.
    pixmap_ = imageWidget_->CroppedPixmap();
    done(QMessageBox::Ok);
}

void ImageCropDlg::OnCancelButtonClicked()
{
    done(QMessageBox::Cancel);
}

// The cropper is corrected once the resizing has paused.
bool ImageCropDlg::event(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // Every resize step restarts the countdown. With a delay of 200 ms, for example, a drag of
        // many steps runs KeepSelectionInside once, 200 ms after the last step.
        resizeTimer_.stop();
        resizeTimer_.start(resizeDelayMs_);
    }
    return QDialog::event(event);
}
