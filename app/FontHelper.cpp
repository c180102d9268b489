/*
 * Wraps a QFont copied from the application, a painter, a document or a widget, which chained
 * setters change and Font() returns. One global percent scales the point sizes that are asked to
 * be scaled.
 */
#include "app/FontHelper.h"

#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {
int g_textScalePercent = 100;
}  // namespace

FontHelper::FontHelper()
    : font_(QApplication::font())
{
}

// A null source leaves font_ default-constructed instead of taking the application font.
FontHelper::FontHelper(QPainter* painter)
{
    if (painter)
        font_ = painter->font();
}

FontHelper::FontHelper(QTextDocument* document)
{
    if (document)
        font_ = document->defaultFont();
}

FontHelper::FontHelper(QWidget* widget)
{
    if (widget)
        font_ = widget->font();
}

FontHelper& FontHelper::SetPointSize(int size, bool scaled)
{
    // A size of 0 or less leaves the font as it is (Qt would only warn).
    const int points = ScaledSize(size, scaled);
    if (points > 0)
        font_.setPointSize(points);
    return *this;
}

FontHelper& FontHelper::SetBold(bool bold)
{
    // Only Bold or Normal is set; any other weight set earlier is replaced.
    font_.setWeight(bold ? QFont::Bold : QFont::Normal);
    return *this;
}

FontHelper& FontHelper::SetStyleStrategy(QFont::StyleStrategy strategy)
{
    font_.setStyleStrategy(strategy);
    return *this;
}

QFont FontHelper::Font() const
{
    return font_;
}

void FontHelper::SetTextScale(int percent)
{
    g_textScalePercent = percent;
}

int FontHelper::ScaledSize(int size, bool scaled)
{
    if (!scaled)
        return size;
    // The result is truncated toward zero: size 9 at 125 percent gives 11.25, then 11.
    return int(float(size) * (float(g_textScalePercent) / 100.0f));
}
