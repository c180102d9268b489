#pragma once

// The image preview before sending (preview with annotation and crop). This small stand-in keeps
// the picture and records what it is asked until the real preview replaces it; sig_send carries
// the picture to send.

#include "app/CallRecorder.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

class PreViewDlg : public QDialog
{
    Q_OBJECT

public:
    PreViewDlg(const QPixmap& pixmap, QWidget* parent = nullptr);
    ~PreViewDlg() override;

    QPixmap GetPixmap() const { return pixmap_; }
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_send(QPixmap pixmap);

private:
    QPixmap pixmap_;
    CallRecorder recorder_{"PreViewDlg"};
};
