#pragma once

#include <QtCore/QTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class ImageCropper;
class QHBoxLayout;
class QSkinButton;
class QVBoxLayout;

// The square cut-out of a picture for a profile photo: the cropper above, "crop" and "cancel"
// below. "crop" ends the dialog with 1024 (QMessageBox::Ok) and the cut-out at full resolution;
// "cancel" with 4194304 (QMessageBox::Cancel); closing the window with 0. The caller runs it
// window-modally and destroys it afterwards.
class ImageCropDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ImageCropDlg(QWidget* parent = nullptr);
    ~ImageCropDlg() override;

    void SetImage(const QPixmap& pixmap);
    QPixmap GetPixmap() const { return pixmap_; }

    ImageCropper* Cropper() const { return imageWidget_; }
    // The pause after the last resize step before the selection is brought back into view.
    void SetResizeDelayForTest(int ms) { resizeDelayMs_ = ms; }

private slots:
    void OnResizeTimer();
    void OnCropButtonClicked();
    void OnCancelButtonClicked();

protected:
    bool event(QEvent* event) override;

private:
    void BuildForm();

    QVBoxLayout* verticalLayout_ = nullptr;
    ImageCropper* imageWidget_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QHBoxLayout* horizontalLayout_ = nullptr;
    QSkinButton* cropButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
    QPixmap pixmap_;
    QTimer resizeTimer_;
    int resizeDelayMs_;
};
