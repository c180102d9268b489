#pragma once

// The screen capture overlay (screen capture, drawing canvas). This small stand-in records that
// it was shown and captures nothing until the real overlay replaces it; sig_CaptureImage carries
// a captured picture.

#include "app/CallRecorder.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

class ScreenCaptureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenCaptureWidget(QWidget* parent = nullptr);
    ~ScreenCaptureWidget() override;

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_CaptureImage(QPixmap image);

protected:
    void showEvent(QShowEvent* event) override;

private:
    CallRecorder recorder_{"ScreenCaptureWidget"};
};
