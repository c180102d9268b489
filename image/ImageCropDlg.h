#pragma once

// The dialog that crops a chosen picture. This small stand-in records what it is asked, shows
// nothing, and accepts the picture unchanged until the real dialog replaces it.

#include "app/CallRecorder.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class ImageCropDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ImageCropDlg(QWidget* parent = nullptr);
    ~ImageCropDlg() override;

    void SetImage(const QPixmap& pixmap);
    QPixmap GetPixmap() const { return pixmap_; }

    // Ends at once with 1024 (accepted), the picture unchanged.
    int exec() override;

    // E.g. "SetImage:2048x1536", "exec".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"ImageCropDlg"};
    QPixmap pixmap_;
};
