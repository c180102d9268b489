#pragma once

// The few outside values the painting, picture and style helpers read: the screen scale factor,
// the user's text-scale percent and font measuring. Kept behind these functions so that the
// helpers build and test on their own; tests set the two values here.

#include <QtCore/Qt>

class QFont;
class QRect;
class QString;

namespace CommonUtilDeps {

// The screen scale factor (1.0 on a 96-dpi screen at text scale 100).
float ScaleFactor();
// A 96-dpi pixel size for this screen: unchanged at factor 1.0, else value x factor truncated.
int Scale(int value);
// A point size multiplied by the user's text-scale percent, truncated.
int ScaledPointSize(int size);
// The user's text-scale percent (100 by default).
int TextScalePercent();

QString ElideText(const QFont& font, const QString& text, Qt::TextElideMode mode, int width);
QRect TextBoundingRect(const QFont& font, const QRect& rect, int flags, const QString& text);

void SetScaleFactorForTest(float factor);
void SetTextScaleForTest(int percent);

}  // namespace CommonUtilDeps
