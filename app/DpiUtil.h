#pragma once

#include <QtCore/QRectF>

#include <functional>

class QWidget;

// One process-wide scale factor for pixel sizes laid out for a 96-dpi screen: the screen's
// logical DPI / 96 times the user's text scale. Set at start-up on the GUI thread, read after.
namespace DpiUtil {

void Initialize();
void ApplyTextScale(int percent);
float ScaleFactor();
int Scale(int value);
void ScaleWidget(QWidget* widget);
// Each widget must pass once: a second pass scales it again.
void ScaleWidgetTree(QWidget* widget);
QRectF MapRect(QWidget* widget, const QRectF& rect);

// Test seams: the logical DPI read by Initialize (an empty function restores the screen's), the
// touch-screen answer, and the factor itself.
void SetLogicalDpiSourceForTest(std::function<qreal()> source);
void SetTouchScreenForTest(bool touch);
void SetScaleFactorForTest(float factor);

}  // namespace DpiUtil
