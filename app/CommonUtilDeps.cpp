/*
 * Keeps the screen scale factor and the text-scale percent in file-level values, starting at 1.0
 * and 100; the getters read them and only the test setters change them.
 */
#include "app/CommonUtilDeps.h"

namespace {
float scaleFactor = 1.0f;
int textScalePercent = 100;
}  // namespace

namespace CommonUtilDeps {

float ScaleFactor()
{
    return scaleFactor;
}

int Scale(int value)
{
    if (scaleFactor == 1.0f)
        return value;
    // The result is truncated: 7 at factor 1.5 gives 10.
    return static_cast<int>(static_cast<float>(value) * scaleFactor);
}

int ScaledPointSize(int size)
{
    return static_cast<int>(static_cast<float>(size) * (static_cast<float>(textScalePercent) / 100.0f));
}

int TextScalePercent()
{
    return textScalePercent;
}

void SetScaleFactorForTest(float factor)
{
    scaleFactor = factor;
}

void SetTextScaleForTest(int percent)
{
    textScalePercent = percent;
}

}  // namespace CommonUtilDeps
