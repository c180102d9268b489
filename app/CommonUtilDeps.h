#pragma once

// The two outside values the painting, picture and style helpers read: the screen scale factor
// and the user's text-scale percent. Kept behind these functions so that the helpers build and
// test on their own; tests set them here.

namespace CommonUtilDeps {

// The screen scale factor (1.0 on a 96-dpi screen at text scale 100).
float ScaleFactor();
// A 96-dpi pixel size for this screen: unchanged at factor 1.0, else value x factor truncated.
int Scale(int value);
// A point size multiplied by the user's text-scale percent, truncated.
int ScaledPointSize(int size);
// The user's text-scale percent (100 by default).
int TextScalePercent();

void SetScaleFactorForTest(float factor);
void SetTextScaleForTest(int percent);

}  // namespace CommonUtilDeps
