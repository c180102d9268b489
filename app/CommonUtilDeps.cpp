#include "app/CommonUtilDeps.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>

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

QString ElideText(const QFont& font, const QString& text, Qt::TextElideMode mode, int width)
{
    return QFontMetrics(font).elidedText(text, mode, width);
}

QRect TextBoundingRect(const QFont& font, const QRect& rect, int flags, const QString& text)
{
    return QFontMetrics(font).boundingRect(rect, flags, text);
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
