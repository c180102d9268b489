#pragma once

#include <QtGui/QColor>
#include <QtGui/QFont>

// How an empty list paints its notice (CommonUtil::PaintPlaceholder).
struct PlaceholderStyle
{
    QFont font;
    QColor textColor;
    QColor backgroundColor;
    int spacing = 0;  // between picture and text, in 96-dpi pixels
};
