#include "image/ImageCropDlg.h"

#include <QtWidgets/QMessageBox>

ImageCropDlg::ImageCropDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImageCropDlg"));
}

ImageCropDlg::~ImageCropDlg() = default;

void ImageCropDlg::SetImage(const QPixmap& pixmap)
{
    pixmap_ = pixmap;
    recorder_.Record(QStringLiteral("SetImage:%1x%2").arg(pixmap.width()).arg(pixmap.height()));
}

int ImageCropDlg::exec()
{
    recorder_.Record(QStringLiteral("exec"));
    setResult(QMessageBox::Ok);
    return QMessageBox::Ok;
}
