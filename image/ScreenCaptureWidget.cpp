#include "image/ScreenCaptureWidget.h"

ScreenCaptureWidget::ScreenCaptureWidget(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ScreenCaptureWidget"));
}

ScreenCaptureWidget::~ScreenCaptureWidget() = default;

void ScreenCaptureWidget::showEvent(QShowEvent* event)
{
    recorder_.Record(QStringLiteral("show"));
    QWidget::showEvent(event);
}
